// SPDX-License-Identifier: MIT
#include "app/cli/output_file.h"

#include <QByteArray>
#include <QImage>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "platform/qt/png_writer.h"
#include "platform/safe_save.h"

namespace velkora::cli {

namespace {

// The error number comes in as an argument, so it is read from errno before the string building
// here can disturb it.
std::string Describe(const char* what, const std::string& path, int err) {
    return std::string(what) + " " + path + ": " + std::strerror(err);
}

/// Writes into an existing file that is not a regular one (/dev/full, a pipe): it cannot be replaced by a
/// temporary file, so the bytes go straight in and every write and the close are checked.
bool WriteInPlace(const std::string& path, std::span<const std::uint8_t> bytes, std::string& error) {
    // There is no O_CREAT: the path is expected to exist, as WriteOutputFile has just found with
    // stat.
    const int fd = ::open(path.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
    if (fd < 0) {
        error = Describe("Cannot open", path, errno);
        return false;
    }
    const std::uint8_t* data = bytes.data();
    std::size_t left = bytes.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, data, left);
        // A signal arrived before any byte was taken, so the same range is tried again.
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            // A return of 0 sets no errno, so EIO stands in for it. The text is built before
            // close, which could change errno.
            error = Describe("Cannot write", path, n < 0 ? errno : EIO);
            (void)::close(fd);
            return false;
        }
        // A write may be partial: if a pipe takes 4096 of 10000 bytes, the next turn offers the
        // remaining 5904.
        data += n;
        left -= static_cast<std::size_t>(n);
    }
    if (::close(fd) != 0) {
        error = Describe("Cannot write", path, errno);
        return false;
    }
    return true;
}

} // namespace

bool WriteOutputFile(const std::string& path, std::span<const std::uint8_t> bytes, std::string& error) {
    struct stat st {};
    // stat follows symbolic links, so a link to a device counts as the device. A path that stat
    // cannot read, such as a new file, goes to WriteFileSafely.
    if (::stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) return WriteInPlace(path, bytes, error);
    return WriteFileSafely(path, bytes, &error);
}

std::span<const std::uint8_t> AsBytes(const QByteArray& bytes) {
    // The span only points into the array, which must outlive it and stay unmodified meanwhile.
    return {reinterpret_cast<const std::uint8_t*>(bytes.constData()), static_cast<std::size_t>(bytes.size())};
}

std::string OneLine(std::string text) {
    for (char& c : text)
        if (c == '\n') c = ' ';
    return text;
}

bool WritePng(const QImage& image, const std::string& path, std::string& error) {
    std::vector<std::uint8_t> png;
    // Encoding comes first, so a failure here leaves the output path untouched.
    if (!EncodePng(image, png)) {
        error = "Cannot encode the picture as PNG";
        return false;
    }
    return WriteOutputFile(path, png, error);
}

} // namespace velkora::cli
