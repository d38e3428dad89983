#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>

namespace velkora {

/// \brief Writes a whole file so that a failed save never leaves the user with less than before: the
/// bytes go to a temporary file beside the target, which replaces the target only once every byte has
/// reached the disk. Returns true on success; false with a reason in *error (when given) on failure, and
/// then the previous file is as it was. `started`, when given, runs once the writing has really begun
/// (the caller's "Saving ..." status), not for a save that could not even start.
[[nodiscard]] bool WriteFileSafely(const std::string& path, std::span<const std::uint8_t> bytes,
                                   std::string* error = nullptr, const std::function<void()>& started = {});

} // namespace velkora
