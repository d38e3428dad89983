#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "model/flow_model.h"
#include "platform/messages.h"
#include "platform/status_sink.h"
#include "view/view_transform.h"

namespace velkora {

/// Size of the magic plus header, and of one singularity record, in a workfile.
inline constexpr std::size_t WorkfileHeaderBytes = 110;
inline constexpr std::size_t WorkfileRecordBytes = 26;

/// \brief The bytes of a workfile for the model: magic, header and one record per singularity.
[[nodiscard]] std::vector<std::uint8_t> EncodeWorkfile(const FlowModel& model);

/// \brief True when the bytes start with the workfile magic and hold a whole header.
[[nodiscard]] bool IsWorkfile(std::span<const std::uint8_t> bytes);

/// \brief Replaces the table and the header values of the model with those of a workfile's bytes (which
/// must pass IsWorkfile); the file's bounds go to fileBounds for the caller to fit the view. Returns false
/// when the file holds more records than the table, of which the first 160 are loaded.
[[nodiscard]] bool DecodeWorkfile(std::span<const std::uint8_t> bytes, FlowModel& model,
                                  ViewBounds& fileBounds);

/// \brief Saves the flow definition. Writes a temporary file beside the target and renames it over the
/// target only when every byte reached the disk, so a failed save leaves the previous file as it was.
/// Returns 1 on success, 0 on failure with a reason in *error when given.
[[nodiscard]] std::int16_t WriteWorkfileBinary(const std::string& path, const FlowModel& model,
                                               StatusSink& status, std::string* error = nullptr);

/// \brief Replaces the flow definition with the file's content and refits the view to its bounds for a
/// plot window of clientWidth x clientHeight pixels. Returns 1 on success; 0 when the file cannot be
/// opened (no message) or is not a workfile ("Unknown File Type ..."), and then nothing has changed.
/// A file with more records than the table holds loads the first 160 and says "Too many Singularities.".
/// The caller shows the new uniform flow in its edit boxes, clears the modified flag and redraws.
[[nodiscard]] std::int16_t ReadWorkfileBinary(const std::string& path, FlowModel& model, ViewTransform& view,
                                              int clientWidth, int clientHeight, StatusSink& status,
                                              Messages& messages);

} // namespace velkora
