// SPDX-License-Identifier: MIT
#include "installer/scripted_install.h"

#include <optional>

#include "installer/installation.h"

namespace velkora {

namespace {

// Runs an installation from command-line arguments, with text streams in place of the window. The
// arguments are parsed completely before anything is installed, so a mistake in them ends the run
// with the usage text and leaves the disk alone. The installation then gets a message sink that
// prints each box and answers the yes/no question from the option, and a progress view that draws
// nothing. Its outcome chooses both the closing message and the exit status.
constexpr const char* Usage =
    "usage: vkinstal [--source DIR --dest DIR [--replace-newer yes|no]]\n"
    "       vkinstal --help | --version\n"
    "Without arguments vkinstal opens its window.\n"
    "Copies the files named in the list velkora.lst, looked for in the current directory first, then in\n"
    "the source directory DIR, into the destination directory (a full path), and writes VELKORA.INI and\n"
    "the desktop entry velkora-personal.desktop. A file of the destination that is newer than its source\n"
    "is replaced only with --replace-newer yes (default no: the newer file is kept).\n"
    "Exit status: 0 complete, 1 incomplete, 64 wrong arguments.\n";

/// Writes each box to the error stream and answers the one question it can be asked.
class StreamMessages final : public Messages {
  public:
    // The stream is borrowed: it must outlive this object and is not closed here.
    StreamMessages(std::FILE* err, bool replaceNewer) : err_(err), replaceNewer_(replaceNewer) {}
    MessageResult Show(MessageOwner, std::string_view text, std::string_view caption, MessageIcon,
                       MessageButtons buttons) override {
        // The precision passes each view's length, because a string_view need not end in a null
        // character.
        std::fprintf(err_, "%.*s: %.*s", static_cast<int>(caption.size()), caption.data(),
                     static_cast<int>(text.size()), text.data());
        // The answer is printed on the question's own line, so a log shows what was decided as
        // well as what was asked.
        if (buttons == MessageButtons::YesNo) {
            std::fprintf(err_, " %s\n", replaceNewer_ ? "yes" : "no");
            return replaceNewer_ ? MessageResult::Yes : MessageResult::No;
        }
        std::fputc('\n', err_);
        return MessageResult::Ok;
    }

  private:
    std::FILE* err_;
    bool replaceNewer_;
};

} // namespace

int RunScriptedInstall(std::span<const std::string> args, const EnvironmentLookup& env, std::FILE* out,
                       std::FILE* err, std::string_view version) {
    std::optional<std::string> source;
    std::optional<std::string> dest;
    bool replaceNewer = false;
    // Returns the exit status as well as printing, so that a caller can report and leave in one
    // statement.
    auto usage = [err](const std::string& why) {
        std::fprintf(err, "vkinstal: %s\n%s", why.c_str(), Usage);
        return InstallExitUsage;
    };
    // Arguments are handled from left to right and the first one that ends the run wins: --help
    // after an unknown argument is never reached. An option given twice keeps its last value.
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--help" || a == "-h") {
            std::fputs(Usage, out);
            return InstallExitComplete;
        }
        if (a == "--version") {
            std::fprintf(out, "vkinstal %.*s\n", static_cast<int>(version.size()), version.data());
            return InstallExitComplete;
        }
        std::string name = a;
        std::optional<std::string> value;
        // The split is at the first '=', so "--dest=/a=b" gives the name "--dest" and the value
        // "/a=b". Only arguments starting with "--" are split.
        if (const std::size_t eq = a.find('='); a.rfind("--", 0) == 0 && eq != std::string::npos) {
            name = a.substr(0, eq);
            value = a.substr(eq + 1);
        }
        if (name != "--source" && name != "--dest" && name != "--replace-newer")
            return usage("unknown argument '" + a + "'");
        if (!value) {
            // The next argument is taken as the value whatever it looks like, so "--source --help"
            // names a source called "--help". The increment keeps the loop from reading it again
            // as an option.
            if (i + 1 >= args.size()) return usage(name + " needs a value");
            value = args[++i];
        }
        if (name == "--source") {
            source = *value;
        } else if (name == "--dest") {
            dest = *value;
        } else if (*value == "yes" || *value == "no") {
            replaceNewer = *value == "yes";
        } else {
            return usage("--replace-newer expects yes or no, not '" + *value + "'");
        }
    }
    // The empty check is needed besides the missing one, since "--source=" does supply a value, an
    // empty one.
    if (!source || !dest || source->empty() || dest->empty()) return usage("--source and --dest are needed");

    StreamMessages messages(err, replaceNewer);
    NoProgressView progress;
    const InstallOutcome outcome =
        RunInstallation(InstallDirsFor(*source, *dest, env), messages, progress, MissingSource::Named);
    // The closing message goes through the same sink, so it becomes the last line on the error
    // stream.
    ShowClosingMessage(messages, outcome);
    return outcome == InstallOutcome::Complete ? InstallExitComplete : InstallExitIncomplete;
}

} // namespace velkora
