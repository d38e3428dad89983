#include "platform/safe_save.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace velkora {

namespace {

std::string Describe(const char* what, const std::string& path, int err) {
    return std::string(what) + " " + path + ": " + std::strerror(err);
}

/// Writes all bytes, retrying short writes; false with errno set on any failure.
bool WriteAll(int fd, const std::uint8_t* data, std::size_t size) {
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

std::string FolderOf(const std::string& path) {
    const auto slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

} // namespace

bool WriteFileSafely(const std::string& path, std::span<const std::uint8_t> bytes, std::string* error,
                     const std::function<void()>& started) {
    auto fail = [&](const std::string& why) {
        if (error) *error = why;
        return false;
    };
    if (path.empty()) return fail("No file name given");

    // The temporary file lives in the target's folder so that the final rename cannot cross devices.
    std::string temp = FolderOf(path) + "/.velkora-save-XXXXXX";
    const int fd = ::mkstemp(temp.data());
    if (fd < 0) return fail(Describe("Cannot create a file in the folder of", path, errno));
    if (started) started();

    // Keep the permissions of the file being replaced; a new file gets the usual 0666 less the umask.
    struct stat old {};
    if (::stat(path.c_str(), &old) == 0) {
        (void)::fchmod(fd, old.st_mode & 07777);
    } else {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        (void)::fchmod(fd, 0666 & ~mask);
    }

    const bool written = WriteAll(fd, bytes.data(), bytes.size()) && ::fsync(fd) == 0;
    const int writeErrno = errno;
    const bool closed = ::close(fd) == 0;
    if (!written || !closed) {
        const int err = written ? errno : writeErrno;
        ::unlink(temp.c_str());
        return fail(Describe("Cannot write", path, err));
    }
    if (::rename(temp.c_str(), path.c_str()) != 0) {
        const int err = errno;
        ::unlink(temp.c_str());
        return fail(Describe("Cannot replace", path, err));
    }
    return true;
}

} // namespace velkora
