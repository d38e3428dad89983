// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string>

namespace velkora {

/// \brief Writes a whole file so that a failed save never leaves the user with less than before, where the
/// folder allows it. The file written is the final target of `path` (a symbolic link, or a chain of them,
/// stays a link and its target gets the bytes). A target the user may not write is refused and left as it
/// is. Where the target's folder is writable, the bytes go to a temporary file beside the target, which
/// replaces it only once every byte has reached the disk, taking the target's permissions and owner; where
/// it is not (or the owner could not be kept, or the file has other hard links), the target is written in
/// place, created or truncated, and any failure is reported.
///
/// Returns true on success; false with a reason in *error (when given). A target that cannot be created or
/// opened for writing gives "Cannot create <path> ..." followed by the system's reason on a second line.
/// `started`, when given, runs once the writing has really begun (the caller's "Saving ..." status), not
/// for a save that could not even start.
[[nodiscard]] bool WriteFileSafely(const std::string& path, std::span<const std::uint8_t> bytes,
                                   std::string* error = nullptr, const std::function<void()>& started = {});

/// \brief Writes all `size` bytes to `fd`, retrying short and interrupted writes; false with errno set on
/// any failure.
[[nodiscard]] bool WriteAllBytes(int fd, const void* data, std::size_t size);

/// \brief The folder of a '/'-separated path: "." for a bare name, "/" for a name in the root.
[[nodiscard]] std::string FolderOfPath(const std::string& path);

} // namespace velkora
