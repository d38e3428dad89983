// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "model/flow_model.h"
#include "platform/status_sink.h"

namespace velkora {

/// Size of the magic plus header, and of one singularity record, in a workfile.
inline constexpr std::size_t WorkfileHeaderBytes = 110;
inline constexpr std::size_t WorkfileRecordBytes = 26;

/// \brief The bytes of a workfile for the model: magic, header and one record per singularity.
[[nodiscard]] std::vector<std::uint8_t> EncodeWorkfile(const FlowModel& model);

/// \brief True when the bytes start with the workfile magic and hold a whole header.
[[nodiscard]] bool IsWorkfile(std::span<const std::uint8_t> bytes);

/// \brief What reading a workfile did.
enum class WorkfileRead {
    Loaded,        ///< the flow definition was replaced by the file's
    LoadedTooMany, ///< loaded, but the file holds more records than the table: the first 160 are in it
    CannotOpen,    ///< the file could not be opened or read; nothing has changed
    NotWorkfile,   ///< wrong magic or shorter than its header; nothing has changed
};

/// \brief True for the two results that replaced the flow definition.
[[nodiscard]] constexpr bool WorkfileLoaded(WorkfileRead r) {
    return r == WorkfileRead::Loaded || r == WorkfileRead::LoadedTooMany;
}

/// \brief Replaces the table and the header values of the model with those of a workfile's bytes (which
/// must pass IsWorkfile); the file's bounds go to fileBounds for the caller to fit the view. Returns
/// LoadedTooMany when the file holds more records than the table, of which the first 160 are loaded.
[[nodiscard]] WorkfileRead DecodeWorkfile(std::span<const std::uint8_t> bytes, FlowModel& model,
                                          ViewBounds& fileBounds);

/// \brief Saves the flow definition. Writes a temporary file beside the target and renames it over the
/// target only when every byte reached the disk, so a failed save leaves the previous file as it was.
/// Returns 1 on success, 0 on failure with a reason in *error when given.
[[nodiscard]] std::int16_t WriteWorkfileBinary(const std::string& path, const FlowModel& model,
                                               StatusSink& status, std::string* error = nullptr);

/// \brief Replaces the flow definition with the file's content, makes the path the current file name and
/// hands the file's bounds to fileBounds, showing "Loading %s ..." and "Done ..." in the status line while
/// it reads. Says what happened and shows nothing else: the caller refits the view and tells the user
/// (OpenFlow does both). A file that cannot be opened or is not a workfile changes nothing.
[[nodiscard]] WorkfileRead ReadWorkfileBinary(const std::string& path, FlowModel& model,
                                              ViewBounds& fileBounds, StatusSink& status);

} // namespace velkora
