#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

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

/// \brief The settings file the installer writes for an installation into D (D without trailing slash).
[[nodiscard]] std::string InstallSettingsText(const std::string& destination);

/// \brief The desktop entry velkora.desktop that stands for the program group: Exec and Icon in D,
/// working directory D.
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

/// \brief The copy stage: the list, the sizing pass, the copies and their progress. Every failure sets
/// the incomplete flag that chooses the closing message.
class FileCopier {
  public:
    enum class Newer { Copy, Skip };

    FileCopier(const InstallDirs& dirs, Messages& messages, InstallProgressView& progress)
        : dirs_(dirs), messages_(messages), progress_(progress) {}

    /// \brief Reads the list, sizes every source, then copies each pair; 1 when all are copied or kept.
    [[nodiscard]] int CopyFiles();
    /// \brief Copies one file in 4096-byte blocks after NewerCheck; 1 on success or a kept file, 0 after
    /// a message. A copy that fails after its target was created removes that partial target.
    [[nodiscard]] int CopyOneFile(const std::string& source, const std::string& target);
    /// \brief Asks before replacing a target newer than its source; No moves the progress on by the
    /// source's size.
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
    std::uint64_t total_ = 0;
    std::uint64_t copied_ = 0;
    bool incomplete_ = false;
};

/// \brief How an installation ended.
enum class InstallOutcome { Complete, Incomplete };

/// \brief The installation after the dialog's Install: makes D, D/PAL, D/XYB and D/HELP (failures
/// ignored), writes the settings file anew (a failure ignored), copies the listed files and, when every
/// copy succeeded, writes the desktop entry.
[[nodiscard]] InstallOutcome RunInstallation(const InstallDirs& dirs, Messages& messages,
                                             InstallProgressView& progress);

/// \brief The closing message: "Installation incomplete. ..." (stop icon, owned by the focus window) or
/// "Installation complete..." (information icon, owned by the installer's window).
void ShowClosingMessage(Messages& messages, InstallOutcome outcome);

} // namespace velkora
