// SPDX-License-Identifier: MIT
#include "app/cli/output_file.h"

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QImageWriter>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/safe_save.h"

namespace velkora::cli {

namespace {

std::string Describe(const char* what, const std::string& path, int err) {
    return std::string(what) + " " + path + ": " + std::strerror(err);
}

/// Writes into an existing file that is not a regular one (/dev/full, a pipe): it cannot be replaced by a
/// temporary file, so the bytes go straight in and every write and the close are checked.
bool WriteInPlace(const std::string& path, std::span<const std::uint8_t> bytes, std::string& error) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
    if (fd < 0) {
        error = Describe("Cannot open", path, errno);
        return false;
    }
    const std::uint8_t* data = bytes.data();
    std::size_t left = bytes.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, data, left);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            error = Describe("Cannot write", path, n < 0 ? errno : EIO);
            (void)::close(fd);
            return false;
        }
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
    if (::stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) return WriteInPlace(path, bytes, error);
    return WriteFileSafely(path, bytes, &error);
}

std::span<const std::uint8_t> AsBytes(const QByteArray& bytes) {
    return {reinterpret_cast<const std::uint8_t*>(bytes.constData()), static_cast<std::size_t>(bytes.size())};
}

std::string OneLine(std::string text) {
    for (char& c : text)
        if (c == '\n') c = ' ';
    return text;
}

bool WritePng(const QImage& image, const std::string& path, std::string& error) {
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "PNG");
    if (!writer.write(image)) {
        error = "Cannot encode the picture as PNG: " + writer.errorString().toStdString();
        return false;
    }
    buffer.close();
    return WriteOutputFile(path, AsBytes(png), error);
}

} // namespace velkora::cli
