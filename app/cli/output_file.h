// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <span>
#include <string>

class QByteArray;
class QImage;

namespace velkora::cli {

/// \brief Writes a command's whole output file and checks that every byte arrived: a regular file (or a
/// new one) is replaced only once it is complete, so a failed write leaves the previous file as it was; a
/// device, pipe or socket is written in place, with the error of any write or of the close reported.
/// False with a reason naming the path in error.
[[nodiscard]] bool WriteOutputFile(const std::string& path, std::span<const std::uint8_t> bytes,
                                   std::string& error);

/// \brief The bytes of an encoded picture, for WriteOutputFile.
[[nodiscard]] std::span<const std::uint8_t> AsBytes(const QByteArray& bytes);

/// \brief A reason written for a message box ("Cannot create X ...", then the system's reason on a second
/// line) as one line of a command's message.
[[nodiscard]] std::string OneLine(std::string text);

/// \brief Encodes the image as PNG in memory and writes it with WriteOutputFile.
[[nodiscard]] bool WritePng(const QImage& image, const std::string& path, std::string& error);

} // namespace velkora::cli
