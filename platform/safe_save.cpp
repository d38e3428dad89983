// SPDX-License-Identifier: MIT
#include "platform/safe_save.h"

#include <cerrno>
#include <climits>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace velkora {

namespace {

std::string CannotCreate(const std::string& path, int err) {
    return "Cannot create " + path + " ...\n" + std::strerror(err);
}

std::string CannotWrite(const std::string& path, int err) {
    return "Cannot write " + path + ": " + std::strerror(err);
}

/// Follows symbolic links from `path` to the file they finally name, which need not exist yet (a new file,
/// or a link whose target is missing). False with errno set for a loop or an unreadable link.
bool FinalTarget(const std::string& path, std::string& target) {
    target = path;
    for (int hops = 0; hops < 40; ++hops) {
        struct stat st {};
        if (::lstat(target.c_str(), &st) != 0) return errno == ENOENT || errno == ENOTDIR;
        if (!S_ISLNK(st.st_mode)) return true;
        std::vector<char> text(PATH_MAX + 1);
        const ssize_t n = ::readlink(target.c_str(), text.data(), text.size() - 1);
        if (n < 0) return false;
        const std::string link(text.data(), static_cast<std::size_t>(n));
        target = !link.empty() && link[0] == '/' ? link : FolderOfPath(target) + "/" + link;
    }
    errno = ELOOP;
    return false;
}

bool MayWrite(const std::string& path, int mode) {
    return ::faccessat(AT_FDCWD, path.c_str(), mode, AT_EACCESS) == 0;
}

/// Writes, flushes and closes `fd`; false with errno set on any failure (the descriptor is closed anyway).
bool FinishWrite(int fd, std::span<const std::uint8_t> bytes) {
    // A device such as /dev/null has nothing to synchronise (EINVAL); that is no failure.
    const bool written =
        WriteAllBytes(fd, bytes.data(), bytes.size()) && (::fsync(fd) == 0 || errno == EINVAL);
    const int writeErrno = errno;
    const bool closed = ::close(fd) == 0;
    if (!written) errno = writeErrno;
    return written && closed;
}

} // namespace

bool WriteFileSafely(const std::string& path, std::span<const std::uint8_t> bytes, std::string* error,
                     const std::function<void()>& started) {
    auto fail = [&](const std::string& why) {
        if (error) *error = why;
        return false;
    };
    if (path.empty()) return fail("No file name given");

    std::string target;
    if (!FinalTarget(path, target)) return fail(CannotCreate(path, errno));
    struct stat old {};
    const bool exists = ::stat(target.c_str(), &old) == 0;
    if (exists && S_ISDIR(old.st_mode)) return fail(CannotCreate(path, EISDIR));
    // A file the user may not write is refused, even where the folder would let a rename replace it.
    if (exists && !MayWrite(target, W_OK)) return fail(CannotCreate(path, errno));

    const std::string folder = FolderOfPath(target);
    const bool replaceable =
        MayWrite(folder, W_OK | X_OK) && (!exists || (S_ISREG(old.st_mode) && old.st_nlink == 1));
    if (replaceable) {
        // The temporary file lives in the target's folder so that the final rename cannot cross devices.
        std::string temp = folder + "/.velkora-save-XXXXXX";
        const int fd = ::mkstemp(temp.data());
        if (fd < 0) return fail(CannotCreate(path, errno));
        bool ownerKept = true;
        if (exists) {
            // The owner first: a change of owner clears the set-id bits that the mode then restores.
            ownerKept = (old.st_uid == ::geteuid() && old.st_gid == ::getegid()) ||
                        ::fchown(fd, old.st_uid, old.st_gid) == 0;
            (void)::fchmod(fd, old.st_mode & 07777);
        } else {
            const mode_t mask = ::umask(0);
            ::umask(mask);
            (void)::fchmod(fd, 0666 & ~mask);
        }
        if (ownerKept) {
            if (started) started();
            if (!FinishWrite(fd, bytes)) {
                const int err = errno;
                ::unlink(temp.c_str());
                return fail(CannotWrite(path, err));
            }
            if (::rename(temp.c_str(), target.c_str()) != 0) {
                const int err = errno;
                ::unlink(temp.c_str());
                return fail(CannotWrite(path, err));
            }
            return true;
        }
        // Someone else's file that the user may write: replacing it would make it the user's. Write it in
        // place instead, which keeps its owner.
        ::close(fd);
        ::unlink(temp.c_str());
    }

    // In place: create or truncate the target itself, as a folder the user cannot write still allows.
    const int flags =
        O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | (exists && !S_ISREG(old.st_mode) ? O_NONBLOCK : 0);
    const int fd = ::open(target.c_str(), flags, 0666);
    if (fd < 0) return fail(CannotCreate(path, errno));
    if (started) started();
    if (!FinishWrite(fd, bytes)) return fail(CannotWrite(path, errno));
    return true;
}

bool WriteAllBytes(int fd, const void* data, std::size_t size) {
    const auto* at = static_cast<const std::uint8_t*>(data);
    while (size > 0) {
        const ssize_t n = ::write(fd, at, size);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        at += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

std::string FolderOfPath(const std::string& path) {
    const auto slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

} // namespace velkora
