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

/// \brief The list's name in the source folder, and the message when it is not there.
inline constexpr std::string_view ListFileName = "velkora.lst";
inline constexpr std::string_view ListMissing = "The file VELKORA.LST is missing.";
inline constexpr std::string_view ListCaption = "VELKORA";
/// \brief A list line whose target would land outside the destination (%s: the target name).
inline constexpr std::string_view TargetOutside =
    "The list names %s, which would leave the destination directory.";

inline constexpr std::string_view CannotLocate = "Cannot locate %s ...";
inline constexpr std::string_view CannotCreate = "Cannot create %s ...";
/// \brief A copy that failed after its target was created (the partial target is removed).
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
