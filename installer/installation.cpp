// SPDX-License-Identifier: MIT
#include "installer/installation.h"

#include <cstdio>
#include <span>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

#include "installer/install_files.h"
#include "installer/install_list.h"
#include "installer/install_texts.h"
#include "platform/data_dir.h"
#include "platform/safe_save.h"

namespace velkora {

namespace fs = std::filesystem;

namespace {

std::string Format(std::string_view format, const std::string& a, const std::string& b = {}) {
    std::string out;
    bool first = true;
    for (std::size_t i = 0; i < format.size(); ++i) {
        if (format[i] == '%' && i + 1 < format.size() && format[i + 1] == 's') {
            out += first ? a : b;
            first = false;
            ++i;
        } else {
            out += format[i];
        }
    }
    return out;
}

const char* NonEmpty(const char* s) {
    return s != nullptr && *s != '\0' ? s : nullptr;
}

std::string HomeDir(const EnvironmentLookup& env) {
    const char* home = NonEmpty(env("HOME"));
    return home != nullptr ? home : ".";
}

/// Writes a whole text file so that a failure leaves the old one whole; false when it cannot be written.
bool WriteText(const fs::path& path, const std::string& text) {
    std::error_code ec;
    fs::create_directories(path.parent_path(), ec);
    return WriteFileSafely(path.string(),
                           std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

/// A desktop entry's string value: the backslash escaped (the destination holds no control character, and
/// a full path starts with no blank).
std::string StringValue(const std::string& text) {
    std::string value;
    for (char c : text) {
        if (c == '\\') value += '\\';
        value += c;
    }
    return value;
}

/// Whether two times of the file system are in that order.
bool Earlier(const timespec& a, const timespec& b) {
    return a.tv_sec < b.tv_sec || (a.tv_sec == b.tv_sec && a.tv_nsec < b.tv_nsec);
}

/// One argument of a desktop entry's Exec line: quoted when it holds anything the launcher would split
/// or expand, with the characters a quoted argument reserves escaped, and '%' doubled.
std::string ExecArgument(const std::string& arg) {
    bool plain = true;
    for (char c : arg)
        if (std::string_view(" \t\n\"'\\><~|&;$*?#()`%").find(c) != std::string_view::npos) plain = false;
    if (plain) return arg;
    std::string quoted = "\"";
    for (char c : arg) {
        if (c == '"' || c == '`' || c == '$' || c == '\\') quoted += '\\';
        if (c == '%') quoted += '%';
        quoted += c;
    }
    quoted += '"';
    return StringValue(quoted);
}

} // namespace

std::string WithoutTrailingSlash(std::string dir) {
    if (dir.size() > 1 && dir.back() == '/') dir.pop_back();
    return dir;
}

/// "~" or "~/..." typed in the dialog means the home folder, as a shell would read it; a relative folder
/// is taken from the current one, since the settings file must name folders the simulator finds from
/// wherever it is started.
static std::string Resolved(std::string dir, const EnvironmentLookup& env) {
    if (dir == "~" || dir.rfind("~/", 0) == 0) dir = HomeDir(env) + dir.substr(1);
    if (!dir.empty() && dir.front() != '/') {
        std::error_code ec;
        const fs::path absolute = fs::absolute(dir, ec);
        if (!ec) dir = absolute.string();
    }
    return dir;
}

InstallDirs InstallDirsFor(std::string source, std::string destination, const EnvironmentLookup& env) {
    InstallDirs d;
    d.source = WithoutTrailingSlash(Resolved(std::move(source), env));
    d.destination = WithoutTrailingSlash(Resolved(std::move(destination), env));
    const char* system = NonEmpty(env("VELKORA_SYSTEM_DIR"));
    d.systemDir = system != nullptr ? std::string(system) : d.destination + "/lib";
    d.settingsFile = SettingsFilePath(env);
    const char* data = NonEmpty(env("XDG_DATA_HOME"));
    d.applicationsDir =
        (data != nullptr ? fs::path(data) : fs::path(HomeDir(env)) / ".local" / "share") / "applications";
    return d;
}

std::string DefaultInstallSource() {
    return DataDirectory().string();
}

std::string DefaultInstallDestination(const EnvironmentLookup& env) {
    return HomeDir(env) + "/velkora";
}

std::string InstallSettingsText(const std::string& d) {
    // The lines of the settings format with '/' paths; this platform's text line end is a line feed.
    return "[PALETTE]\n"
           "originalDir=" +
           d +
           "/PAL\n"
           "defaultPal=" +
           d +
           "/PAL/SYSTEM.PAL\n"
           "\n"
           "[WORKFILES]\n"
           "originalDir=" +
           d +
           "/XYB\n"
           "\n"
           "[HELPFILES]\n"
           "helpDir=" +
           d + "/HELP\n";
}

std::optional<std::string_view> TypedDestinationProblem(std::string_view typed) {
    if (HasControlCharacter(typed)) return install::DestinationControl;
    const std::string d = WithoutSurroundingBlanks(typed);
    if (d.empty()) return install::DestinationNotFull;
    if (d.front() == '/' || d == "~" || d.rfind("~/", 0) == 0) return std::nullopt;
    return install::DestinationNotFull;
}

std::string WithoutSurroundingBlanks(std::string_view text) {
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string_view::npos) return {};
    return std::string(text.substr(first, text.find_last_not_of(' ') - first + 1));
}

bool HasControlCharacter(std::string_view text) {
    for (char c : text)
        if (static_cast<unsigned char>(c) < 32 || c == 127) return true;
    return false;
}

std::string DesktopEntryText(const std::string& d) {
    return "[Desktop Entry]\n"
           "Type=Application\n"
           "Name=Velkora (personal copy)\n"
           "Comment=Interactive two-dimensional potential-flow simulator\n"
           "Exec=" +
           ExecArgument(d + "/velkora") +
           " %f\n"
           "Icon=" +
           StringValue(d + "/velkora.svg") +
           "\n"
           "Path=" +
           StringValue(d) +
           "\n"
           "Terminal=false\n"
           "Categories=Education;Physics;\n"
           "MimeType=application/x-velkora-workfile;\n";
}

int FileCopier::Fail(std::string_view format, const std::string& path, std::string_view caption) {
    (void)messages_.Show(MessageOwner::FocusWindow, Format(format, path), caption, MessageIcon::Stop,
                         MessageButtons::Ok);
    incomplete_ = true;
    return 0;
}

int FileCopier::CopyFiles() {
    // The list of the current folder comes first; the distribution's own is the usual one.
    std::string listPath = dirs_.source + "/" + std::string(install::ListFileName);
    if (struct stat here{}; ::stat(std::string(install::ListFileName).c_str(), &here) == 0) {
        std::error_code ec;
        listPath = fs::absolute(std::string(install::ListFileName), ec).string();
    }
    const RegularFile list(listPath);
    if (list.status() == RegularFile::Status::Missing)
        return Fail(install::ListMissing, {}, install::ListCaption);
    if (list.status() == RegularFile::Status::NotRegular)
        return Fail(install::NotRegular, listPath, install::ListCaption);
    std::string text;
    if (!ReadAtMost(list, MaxListBytes, text))
        return Fail(install::ListTooLarge, listPath, install::ListCaption);
    std::string unpaired;
    const std::vector<InstallListEntry> entries = ParseInstallList(text, &unpaired);
    if (!unpaired.empty()) return Fail(install::ListUnpaired, unpaired, install::ListCaption);

    // The sizing pass: every name stays in its folder, every source opens as a regular file, and no
    // target is a special file, its own source or a way out of its folder, before anything is copied.
    for (const InstallListEntry& e : entries) {
        if (!StaysInsideTargetFolder(e.source))
            return Fail(install::SourceOutside, e.source, install::ListCaption);
        if (!StaysInsideTargetFolder(e.target))
            return Fail(install::TargetOutside, e.target, install::ListCaption);
        const std::string sourcePath = dirs_.source + "/" + e.source;
        const RegularFile source(sourcePath);
        if (source.status() == RegularFile::Status::NotRegular)
            return Fail(install::NotRegular, sourcePath, install::CopyCaption);
        if (source.status() != RegularFile::Status::Open) {
            if (missing_ == MissingSource::Named)
                return Fail(install::CannotLocate, sourcePath, install::CopyCaption);
            incomplete_ = true;
            return 0;
        }
        total_ += static_cast<std::uint64_t>(source.info().st_size);
        const std::string& folder = GoesToSystemDirectory(e.target) ? dirs_.systemDir : dirs_.destination;
        switch (LookAtTarget(folder, e.target, source.info())) {
        case TargetPlace::Free:
            break;
        case TargetPlace::Outside:
            return Fail(install::TargetOutside, e.target, install::ListCaption);
        case TargetPlace::SameAsSource:
            return Fail(install::SameFile, folder + "/" + e.target, install::CopyCaption);
        case TargetPlace::NotRegular:
            return Fail(install::NotRegular, folder + "/" + e.target, install::CopyCaption);
        }
    }

    for (const InstallListEntry& e : entries) {
        const bool system = GoesToSystemDirectory(e.target);
        if (system) {
            std::error_code ec;
            fs::create_directories(dirs_.systemDir, ec); // here the system directory is ours to make
        }
        const std::string& folder = system ? dirs_.systemDir : dirs_.destination;
        if (CopyOneFile(dirs_.source + "/" + e.source, folder + "/" + e.target) == 0) return 0;
    }
    return 1;
}

FileCopier::Newer FileCopier::NewerCheck(const std::string& source, const std::string& target) {
    // Only the files' status is read: opening a target that is a FIFO would wait for a writer.
    struct stat from {};
    if (::stat(source.c_str(), &from) != 0 || !S_ISREG(from.st_mode)) return Newer::Copy;
    struct stat to {};
    if (::lstat(target.c_str(), &to) != 0 || !S_ISREG(to.st_mode)) return Newer::Copy;
    if (!Earlier(from.st_mtim, to.st_mtim)) return Newer::Copy;
    const MessageResult answer =
        messages_.Show(MessageOwner::FocusWindow, Format(install::NewerQuestion, target, source),
                       install::NewerCaption, MessageIcon::Information, MessageButtons::YesNo);
    if (answer == MessageResult::Yes) return Newer::Copy;
    ShowInstallProgress(static_cast<std::uint64_t>(from.st_size));
    return Newer::Skip;
}

int FileCopier::CopyOneFile(const std::string& source, const std::string& target) {
    if (NewerCheck(source, target) == Newer::Skip) return 1;
    const RegularFile in(source);
    if (in.status() == RegularFile::Status::NotRegular)
        return Fail(install::NotRegular, source, install::CopyCaption);
    if (in.status() != RegularFile::Status::Open)
        return Fail(install::CannotLocate, source, install::CopyCaption);
    // Looked at again just before the copy: the sizing pass may be a while ago.
    const auto slash = target.find_last_of('/');
    const std::string folder = slash == std::string::npos ? "." : target.substr(0, slash);
    const std::string name = slash == std::string::npos ? target : target.substr(slash + 1);
    switch (LookAtTarget(folder, name, in.info())) {
    case TargetPlace::Free:
    case TargetPlace::Outside: // the folder is the target's own here; where it lies was checked before
        break;
    case TargetPlace::SameAsSource:
        return Fail(install::SameFile, target, install::CopyCaption);
    case TargetPlace::NotRegular:
        return Fail(install::NotRegular, target, install::CopyCaption);
    }
    // Only the read, write and execute bits: the program stays a program, and never becomes set-id.
    switch (CopyThroughTemporaryFile(in, target, InstalledMode(in.info().st_mode),
                                     [this](std::uint64_t n) { ShowInstallProgress(n); })) {
    case CopyEnd::Done:
        return 1;
    case CopyEnd::CannotCreate:
        return Fail(install::CannotCreate, target, install::CopyCaption);
    case CopyEnd::CannotWrite:
        break;
    }
    return Fail(install::CannotWrite, target, install::CopyCaption);
}

void FileCopier::ShowInstallProgress(std::uint64_t n) {
    copied_ += n;
    progress_.ShowInstallProgress(copied_, total_);
}

InstallOutcome RunInstallation(const InstallDirs& dirs, Messages& messages, InstallProgressView& progress,
                               MissingSource missing) {
    // A line break in D would add lines of its own to the settings file and the desktop entry.
    if (HasControlCharacter(dirs.destination)) {
        (void)messages.Show(MessageOwner::FocusWindow, install::DestinationControl, install::CopyCaption,
                            MessageIcon::Stop, MessageButtons::Ok);
        return InstallOutcome::Incomplete;
    }
    std::error_code ec;
    fs::create_directories(dirs.destination, ec);
    for (const char* sub : {"/PAL", "/XYB", "/HELP"})
        fs::create_directory(dirs.destination + sub, ec);
    (void)WriteText(dirs.settingsFile, InstallSettingsText(dirs.destination));

    FileCopier copier(dirs, messages, progress, missing);
    if (copier.CopyFiles() == 0) return InstallOutcome::Incomplete;
    // The desktop entry stands for the program group; like the group, a failure goes unreported.
    (void)WriteText(dirs.applicationsDir / std::string(PersonalDesktopEntryName),
                    DesktopEntryText(dirs.destination));
    return copier.incomplete() ? InstallOutcome::Incomplete : InstallOutcome::Complete;
}

void ShowClosingMessage(Messages& messages, InstallOutcome outcome) {
    if (outcome == InstallOutcome::Incomplete) {
        (void)messages.Show(MessageOwner::FocusWindow, install::Incomplete, install::IncompleteCaption,
                            MessageIcon::Stop, MessageButtons::Ok);
    } else {
        (void)messages.Show(MessageOwner::MainWindow, install::Complete, install::CompleteCaption,
                            MessageIcon::Information, MessageButtons::Ok);
    }
}

} // namespace velkora
