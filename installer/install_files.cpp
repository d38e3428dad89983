// SPDX-License-Identifier: MIT
#include "installer/install_files.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <unistd.h>

#include "platform/safe_save.h"

namespace velkora {

namespace fs = std::filesystem;

namespace {

/// Reads up to `size` bytes, retrying interrupted reads; -1 on failure.
ssize_t ReadSome(int fd, char* data, std::size_t size) {
    for (;;) {
        const ssize_t n = ::read(fd, data, size);
        if (n >= 0 || errno != EINTR) return n;
    }
}

/// A folder with every link resolved, as far as it exists; without a trailing separator.
fs::path Resolved(const fs::path& folder, std::error_code& ec) {
    fs::path p = fs::weakly_canonical(folder, ec).lexically_normal();
    if (!p.has_filename() && p.has_relative_path()) p = p.parent_path();
    return p;
}

bool Within(const fs::path& inner, const fs::path& outer) {
    return std::mismatch(outer.begin(), outer.end(), inner.begin(), inner.end()).first == outer.end();
}

} // namespace

RegularFile::RegularFile(const std::string& path) {
    // The kind is looked at before the file is opened: opening a FIFO for reading waits for a writer, and
    // opening a device can have effects of its own.
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return;
    if (!S_ISREG(st.st_mode)) {
        status_ = Status::NotRegular;
        return;
    }
    // Not blocking, and looked at again once open, for a file swapped for a FIFO meanwhile.
    fd_ = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd_ < 0) return;
    if (::fstat(fd_, &info_) != 0 || !S_ISREG(info_.st_mode)) {
        ::close(fd_);
        fd_ = -1;
        status_ = Status::NotRegular;
        return;
    }
    status_ = Status::Open;
}

RegularFile::~RegularFile() {
    if (fd_ >= 0) ::close(fd_);
}

bool ReadAtMost(const RegularFile& file, std::size_t limit, std::string& text) {
    text.clear();
    if (file.status() != RegularFile::Status::Open) return false;
    char block[4096];
    for (;;) {
        const ssize_t n = ReadSome(file.fd(), block, sizeof block);
        if (n < 0) return false;
        if (n == 0) return true;
        if (text.size() + static_cast<std::size_t>(n) > limit) return false;
        text.append(block, static_cast<std::size_t>(n));
    }
}

TargetPlace LookAtTarget(const std::string& folder, const std::string& name, const struct stat& source) {
    const fs::path full = fs::path(folder) / name;
    std::error_code ec;
    const fs::path root = Resolved(folder, ec);
    if (ec) return TargetPlace::Outside;
    const fs::path parent = Resolved(full.parent_path(), ec);
    if (ec || !Within(parent, root)) return TargetPlace::Outside;

    struct stat here {};
    if (::lstat(full.c_str(), &here) != 0) return TargetPlace::Free;
    struct stat followed {};
    if (::stat(full.c_str(), &followed) == 0 && followed.st_dev == source.st_dev &&
        followed.st_ino == source.st_ino)
        return TargetPlace::SameAsSource;
    if (S_ISREG(here.st_mode) || S_ISLNK(here.st_mode)) return TargetPlace::Free;
    return TargetPlace::NotRegular;
}

CopyEnd CopyThroughTemporaryFile(const RegularFile& source, const std::string& target, mode_t mode,
                                 const std::function<void(std::uint64_t)>& block) {
    // Beside the target, so that the rename stays on one file system and replaces the target in one step.
    std::string temp = FolderOfPath(target) + "/.velkora-install-XXXXXX";
    const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0) return CopyEnd::CannotCreate;
    bool ok = ::fchmod(fd, mode) == 0;
    char buffer[4096];
    while (ok) {
        const ssize_t n = ReadSome(source.fd(), buffer, sizeof buffer);
        if (n < 0 || !WriteAllBytes(fd, buffer, static_cast<std::size_t>(n))) {
            ok = false;
            break;
        }
        if (block) block(static_cast<std::uint64_t>(n));
        if (n == 0) break;
    }
    ok = ok && ::fsync(fd) == 0;
    ok = ::close(fd) == 0 && ok;
    if (ok && ::rename(temp.c_str(), target.c_str()) == 0) return CopyEnd::Done;
    ::unlink(temp.c_str());
    return CopyEnd::CannotWrite;
}

mode_t InstalledMode(mode_t sourceMode) {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return sourceMode & 0777 & ~mask;
}

} // namespace velkora
