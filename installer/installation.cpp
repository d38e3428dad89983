#include "installer/installation.h"

#include <cstdio>
#include <fstream>
#include <memory>
#include <system_error>

#include "installer/install_list.h"
#include "installer/install_texts.h"
#include "platform/data_dir.h"

namespace velkora {

namespace fs = std::filesystem;

namespace {

struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

File Open(const std::string& path, const char* mode) {
    return File(std::fopen(path.c_str(), mode));
}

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

/// Writes a whole text file; false when it cannot be created or written.
bool WriteText(const fs::path& path, const std::string& text) {
    std::error_code ec;
    fs::create_directories(path.parent_path(), ec);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    out.close();
    return static_cast<bool>(out);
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
    // A desktop entry's string values escape the backslash once more.
    std::string value;
    for (char c : quoted) {
        if (c == '\\') value += '\\';
        value += c;
    }
    return value;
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

std::string DesktopEntryText(const std::string& d) {
    return "[Desktop Entry]\n"
           "Type=Application\n"
           "Name=Velkora\n"
           "Comment=Interactive two-dimensional potential-flow simulator\n"
           "Exec=" +
           ExecArgument(d + "/velkora") +
           " %f\n"
           "Icon=" +
           d +
           "/velkora.svg\n"
           "Path=" +
           d +
           "\n"
           "Terminal=false\n"
           "Categories=Education;Science;Physics;\n";
}

int FileCopier::Fail(std::string_view format, const std::string& path, std::string_view caption) {
    (void)messages_.Show(MessageOwner::FocusWindow, Format(format, path), caption, MessageIcon::Stop,
                         MessageButtons::Ok);
    incomplete_ = true;
    return 0;
}

int FileCopier::CopyFiles() {
    std::ifstream list(dirs_.source + "/" + std::string(install::ListFileName), std::ios::binary);
    if (!list) return Fail(install::ListMissing, {}, install::ListCaption);
    const std::string text{std::istreambuf_iterator<char>(list), {}};
    const std::vector<InstallListEntry> entries = ParseInstallList(text);

    // The sizing pass: every source must open, and no target may leave its folder, before anything is
    // copied.
    for (const InstallListEntry& e : entries) {
        if (!StaysInsideTargetFolder(e.target))
            return Fail(install::TargetOutside, e.target, install::ListCaption);
        const File source = Open(dirs_.source + "/" + e.source, "rb");
        std::error_code ec;
        const std::uintmax_t size = fs::file_size(dirs_.source + "/" + e.source, ec);
        if (!source || ec) {
            incomplete_ = true;
            return 0;
        }
        total_ += size;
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
    std::error_code ec;
    if (!Open(source, "rb")) return Newer::Copy;
    const std::uintmax_t size = fs::file_size(source, ec);
    const fs::file_time_type sourceTime = fs::last_write_time(source, ec);
    if (ec || !Open(target, "rb")) return Newer::Copy;
    const fs::file_time_type targetTime = fs::last_write_time(target, ec);
    if (ec || !(sourceTime < targetTime)) return Newer::Copy;
    const MessageResult answer =
        messages_.Show(MessageOwner::FocusWindow, Format(install::NewerQuestion, target, source),
                       install::NewerCaption, MessageIcon::Information, MessageButtons::YesNo);
    if (answer == MessageResult::Yes) return Newer::Copy;
    ShowInstallProgress(size);
    return Newer::Skip;
}

int FileCopier::CopyOneFile(const std::string& source, const std::string& target) {
    if (NewerCheck(source, target) == Newer::Skip) return 1;
    File in = Open(source, "rb");
    if (!in) return Fail(install::CannotLocate, source, install::CopyCaption);
    File out = Open(target, "wb");
    if (!out) return Fail(install::CannotCreate, target, install::CopyCaption);

    char block[4096];
    bool failed = false;
    for (;;) {
        const std::size_t n = std::fread(block, 1, sizeof block, in.get());
        if (std::ferror(in.get()) || std::fwrite(block, 1, n, out.get()) != n) {
            failed = true;
            break;
        }
        ShowInstallProgress(n);
        if (std::feof(in.get())) break;
    }
    // Closing flushes the last block, which can fail as well as any write.
    if (std::fclose(out.release()) != 0) failed = true;
    if (failed) {
        std::error_code ec;
        fs::remove(target, ec); // a half-copied file would pass for a good one
        return Fail(install::CannotWrite, target, install::CopyCaption);
    }
    // The copy keeps the source's permissions, so the program stays a program.
    std::error_code ec;
    const fs::perms mode = fs::status(source, ec).permissions();
    if (!ec) fs::permissions(target, mode & fs::perms::mask, ec);
    return 1;
}

void FileCopier::ShowInstallProgress(std::uint64_t n) {
    copied_ += n;
    progress_.ShowInstallProgress(copied_, total_);
}

InstallOutcome RunInstallation(const InstallDirs& dirs, Messages& messages, InstallProgressView& progress) {
    std::error_code ec;
    fs::create_directories(dirs.destination, ec);
    for (const char* sub : {"/PAL", "/XYB", "/HELP"})
        fs::create_directory(dirs.destination + sub, ec);
    (void)WriteText(dirs.settingsFile, InstallSettingsText(dirs.destination));

    FileCopier copier(dirs, messages, progress);
    if (copier.CopyFiles() == 0) return InstallOutcome::Incomplete;
    // The desktop entry stands for the program group; like the group, a failure goes unreported.
    (void)WriteText(dirs.applicationsDir / "velkora.desktop", DesktopEntryText(dirs.destination));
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
