// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "platform/messages.h"
#include "platform/settings_file.h"

namespace velkora {

/// \brief The folders of one installation. Source and destination are used as typed, without one
/// trailing slash; the others follow from the environment (InstallDirsFor).
struct InstallDirs {
    std::string source;                    ///< the distribution: velkora.lst and the listed files
    std::string destination;               ///< D: the program, D/PAL, D/XYB, D/HELP
    std::string systemDir;                 ///< where targets ending in "dll" go
    std::filesystem::path settingsFile;    ///< the VELKORA.INI the simulator reads
    std::filesystem::path applicationsDir; ///< where the desktop entry goes
};

/// \brief Removes one trailing '/' (not the root's own): "/home/u/velkora/" -> "/home/u/velkora".
[[nodiscard]] std::string WithoutTrailingSlash(std::string dir);

/// \brief The folders for a source and destination as typed: the settings file where the simulator looks
/// for it; the system directory $VELKORA_SYSTEM_DIR, else D/lib; the desktop entry in
/// $XDG_DATA_HOME/applications, else ~/.local/share/applications.
[[nodiscard]] InstallDirs InstallDirsFor(std::string source, std::string destination,
                                         const EnvironmentLookup& env);

/// \brief The default source (the folder that holds the list, the distribution's data folder) and
/// destination (~/velkora) the dialog offers.
[[nodiscard]] std::string DefaultInstallSource();
[[nodiscard]] std::string DefaultInstallDestination(const EnvironmentLookup& env);

/// \brief Why a destination typed in the dialog cannot be installed into, or nothing when it can: a control
/// character anywhere, or, blanks around it dropped, nothing or no full path (starting with '/', "~" or
/// "~/").
[[nodiscard]] std::optional<std::string_view> TypedDestinationProblem(std::string_view typed);

/// \brief Text without the blanks (spaces) around it.
[[nodiscard]] std::string WithoutSurroundingBlanks(std::string_view text);

/// \brief True when a text holds a control character (below 32, or 127), which would start lines of its own
/// in the settings file and the desktop entry.
[[nodiscard]] bool HasControlCharacter(std::string_view text);

/// \brief The settings file the installer writes for an installation into D (D without trailing slash).
[[nodiscard]] std::string InstallSettingsText(const std::string& destination);

/// \brief The file name of the personal copy's desktop entry: an id of its own, so that it neither hides
/// nor is hidden by the package's velkora.desktop.
inline constexpr std::string_view PersonalDesktopEntryName = "velkora-personal.desktop";

/// \brief The desktop entry that stands for the program group: "Velkora (personal copy)", Exec and Icon in
/// D, working directory D, the workfile type; every value quoted and escaped as desktop entries require.
[[nodiscard]] std::string DesktopEntryText(const std::string& destination);

/// \brief Draws the copying's progress: called after every block with the bytes copied so far.
class InstallProgressView {
  public:
    virtual ~InstallProgressView() = default;
    virtual void ShowInstallProgress(std::uint64_t copied, std::uint64_t total) = 0;
};

/// \brief Shows nothing: the scripted installation has no window.
class NoProgressView final : public InstallProgressView {
  public:
    void ShowInstallProgress(std::uint64_t, std::uint64_t) override {}
};

/// \brief Whether a source that cannot be opened in the sizing pass gets a message of its own: the window
/// says only that the installation is incomplete, a script's log names the file.
enum class MissingSource { Silent, Named };

/// \brief The largest list read; a list of names is far smaller, anything larger is refused unread.
inline constexpr std::size_t MaxListBytes = 1 << 20;

/// \brief The copy stage: the list, the sizing pass, the copies and their progress. Every failure sets
/// the incomplete flag that chooses the closing message.
class FileCopier {
  public:
    enum class Newer { Copy, Skip };

    FileCopier(const InstallDirs& dirs, Messages& messages, InstallProgressView& progress,
               MissingSource missing = MissingSource::Silent)
        : dirs_(dirs), messages_(messages), progress_(progress), missing_(missing) {}

    /// \brief Reads the list (velkora.lst in the current folder, else in the source folder; only a regular
    /// file of at most MaxListBytes), then the sizing pass: every name stays inside its folder, every source
    /// is a regular file, no target leaves its folder through a link, is its own source or is a special
    /// file; only then copies each pair. 1 when all are copied or kept.
    [[nodiscard]] int CopyFiles();
    /// \brief Copies one file after NewerCheck through a temporary file beside the target, which replaces
    /// the target (a link there included) only once it is whole, with the source's read, write and execute
    /// bits under the umask. 1 on success or a kept file, 0 after a message; the old target then stays.
    [[nodiscard]] int CopyOneFile(const std::string& source, const std::string& target);
    /// \brief Asks before replacing a regular target newer than its source; No moves the progress on by the
    /// source's size. Neither file is opened.
    [[nodiscard]] Newer NewerCheck(const std::string& source, const std::string& target);
    /// \brief Adds n bytes to the copied count and draws the progress.
    void ShowInstallProgress(std::uint64_t n);

    [[nodiscard]] bool incomplete() const { return incomplete_; }
    [[nodiscard]] std::uint64_t copied() const { return copied_; }
    [[nodiscard]] std::uint64_t total() const { return total_; }

  private:
    int Fail(std::string_view format, const std::string& path, std::string_view caption);

    InstallDirs dirs_;
    Messages& messages_;
    InstallProgressView& progress_;
    MissingSource missing_;
    std::uint64_t total_ = 0;
    std::uint64_t copied_ = 0;
    bool incomplete_ = false;
};

/// \brief How an installation ended.
enum class InstallOutcome { Complete, Incomplete };

/// \brief The installation after the dialog's Install: refuses a destination with a control character
/// before anything is made; makes D, D/PAL, D/XYB and D/HELP (failures ignored), writes the settings file
/// anew (a failure ignored), copies the listed files and, when every copy succeeded, writes the desktop
/// entry.
[[nodiscard]] InstallOutcome RunInstallation(const InstallDirs& dirs, Messages& messages,
                                             InstallProgressView& progress,
                                             MissingSource missing = MissingSource::Silent);

/// \brief The closing message: "Installation incomplete. ..." (stop icon, owned by the focus window) or
/// "Installation complete..." (information icon, owned by the installer's window).
void ShowClosingMessage(Messages& messages, InstallOutcome outcome);

} // namespace velkora
