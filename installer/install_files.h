// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <sys/stat.h>

namespace velkora {

/// \brief A file opened for reading only when it is a regular file: FIFOs, devices and folders are never
/// opened, so that reading them can neither wait for a writer nor go on without end.
class RegularFile {
  public:
    enum class Status { Open, Missing, NotRegular };

    /// \brief Opens `path` (links followed) for reading.
    explicit RegularFile(const std::string& path);
    ~RegularFile();
    RegularFile(const RegularFile&) = delete;
    RegularFile& operator=(const RegularFile&) = delete;

    [[nodiscard]] Status status() const { return status_; }
    [[nodiscard]] int fd() const { return fd_; }
    /// \brief The open file's status (size, device and inode); meaningful only when open.
    [[nodiscard]] const struct stat& info() const { return info_; }

  private:
    int fd_ = -1;
    Status status_ = Status::Missing;
    struct stat info_ {};
};

/// \brief Reads the whole of an open file into `text` unless it holds more than `limit` bytes; false for a
/// file that is larger or cannot be read.
[[nodiscard]] bool ReadAtMost(const RegularFile& file, std::size_t limit, std::string& text);

/// \brief What stands at a target's place before it is written.
enum class TargetPlace {
    Free,         ///< nothing, a regular file, or a symbolic link (which is replaced, never written through)
    Outside,      ///< its folder, links resolved, leaves the folder it is installed into
    SameAsSource, ///< the very file (device and inode, links followed) that would be copied onto it
    NotRegular,   ///< a FIFO, a device or a folder
};

/// \brief Looks at `folder`/`name` before anything is copied: where its folder really lies (links in
/// `folder` itself are allowed, links below it must stay inside it), whether it is the source `source`
/// itself, and what kind of file it is.
[[nodiscard]] TargetPlace LookAtTarget(const std::string& folder, const std::string& name,
                                       const struct stat& source);

/// \brief How a copy through a temporary file ended.
enum class CopyEnd { Done, CannotCreate, CannotWrite };

/// \brief Copies the open `source` into a temporary file in the target's folder, in 4096-byte blocks
/// (`block` runs after each with its size, the end's 0 included), gives it `mode`, brings it to the disk and
/// only then renames it over `target`; a link at `target` is replaced, not followed. Whatever fails, the
/// old target stays as it was and the temporary file is removed.
[[nodiscard]] CopyEnd CopyThroughTemporaryFile(const RegularFile& source, const std::string& target,
                                               mode_t mode, const std::function<void(std::uint64_t)>& block);

/// \brief The mode a copy of a file with mode `sourceMode` gets: its read, write and execute bits under
/// the process's umask; never a set-id or sticky bit.
[[nodiscard]] mode_t InstalledMode(mode_t sourceMode);

} // namespace velkora
