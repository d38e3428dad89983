// SPDX-License-Identifier: MIT
#pragma once

#include <string_view>

namespace velkora::install {

/// \brief The installer's window title and the caption of its dialog.
inline constexpr std::string_view WindowTitle = "Velkora Install";
/// \brief The embossed banner across the installer's window.
inline constexpr std::string_view Banner = "Velkora Installation Program";

inline constexpr std::string_view SourceLabel = "Source Directory :";
inline constexpr std::string_view DestinationLabel = "Destination Directory :";
inline constexpr std::string_view InstallButton = "&Install";
inline constexpr std::string_view ExitButton = "E&xit";

/// \brief The list's name, looked for in the current folder first, then in the source folder; and the
/// message when it is in neither.
inline constexpr std::string_view ListFileName = "velkora.lst";
inline constexpr std::string_view ListMissing = "The file VELKORA.LST is missing.";
inline constexpr std::string_view ListCaption = "VELKORA";
/// \brief A list line whose target would land outside the destination (%s: the target name).
inline constexpr std::string_view TargetOutside =
    "The list names %s, which would leave the destination directory.";

/// \brief A list line whose source lies outside the source directory (%s: the source name).
inline constexpr std::string_view SourceOutside =
    "The list names %s, which would leave the source directory.";
/// \brief A name at the list's end without a target name (%s: that name).
inline constexpr std::string_view ListUnpaired = "The list ends with %s, which has no target name.";
/// \brief A list larger than any list of names (%s: the list's path).
inline constexpr std::string_view ListTooLarge = "The file %s is too large for a list of files.";
/// \brief A list, source or target that is a FIFO, a device or a folder (%s: its path).
inline constexpr std::string_view NotRegular = "%s is not a regular file ...";
/// \brief A target that is the very file it would be copied from (%s: the target path).
inline constexpr std::string_view SameFile = "Cannot copy %s onto itself ...";

/// \brief Destinations refused before anything is made.
inline constexpr std::string_view DestinationNotFull =
    "Please enter the destination directory as a full path, such as /home/user/velkora.";
inline constexpr std::string_view DestinationControl =
    "The destination directory must not contain control characters.";

inline constexpr std::string_view CannotLocate = "Cannot locate %s ...";
inline constexpr std::string_view CannotCreate = "Cannot create %s ...";
/// \brief A copy that failed before it was whole (the old target is left as it was).
inline constexpr std::string_view CannotWrite = "Cannot write %s ...";
inline constexpr std::string_view CopyCaption = "Velkora Install";

/// \brief The newer-file question: the target path first, the source path second.
inline constexpr std::string_view NewerQuestion =
    "The file %s is newer then %s. Do you really want to replace it ?";
inline constexpr std::string_view NewerCaption = "VELKORA-Install";

inline constexpr std::string_view Incomplete = "Installation incomplete. Please check and Run VKINSTAL again";
inline constexpr std::string_view IncompleteCaption = "Velkora V 1.1";
inline constexpr std::string_view Complete = "Installation complete...";
inline constexpr std::string_view CompleteCaption = "Velkora Install";

} // namespace velkora::install
