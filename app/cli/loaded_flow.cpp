// SPDX-License-Identifier: MIT
#include "app/cli/loaded_flow.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <sys/stat.h>

#include "app/cli/cli.h"
#include "platform/messages.h"
#include "view/open_flow.h"

namespace velkora::cli {

MessageResult StderrMessages::Show(MessageOwner, std::string_view text, std::string_view, MessageIcon,
                                   MessageButtons) {
    if (print_) {
        std::string line = "velkora";
        if (!command_.empty()) line += " " + command_;
        line += ": ";
        if (!file_.empty()) line += file_ + ": ";
        line += text;
        std::fprintf(stderr, "%s\n", line.c_str());
    }
    if (first.empty()) first = std::string(text);
    return MessageResult::Ok;
}

int LoadFlow(const char* command, const std::string& path, LoadedFlow& flow, int clientWidth,
             int clientHeight) {
    // A workfile is a regular file: a FIFO would block the open and a device may never end.
    struct stat st {};
    if (::stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
        std::fprintf(stderr, "velkora %s: cannot open %s: %s\n", command, path.c_str(),
                     S_ISDIR(st.st_mode) ? std::strerror(EISDIR) : "not a regular file");
        return ExitCannotOpen;
    }
    // The window's message about the file is said here with the command and the file's name.
    StderrMessages messages(command, path, false);
    NullStatusSink status;
    errno = 0;
    const WorkfileRead read =
        OpenFlow(path, flow.model, flow.view, clientWidth, clientHeight, status, messages);
    const int err = errno;
    switch (read) {
    case WorkfileRead::Loaded:
        return ExitOk;
    case WorkfileRead::LoadedTooMany:
        // The first 160 records are the flow, as in the window.
        std::fprintf(stderr, "velkora %s: %s: %s\n", command, path.c_str(), messages.first.c_str());
        return ExitOk;
    case WorkfileRead::NotWorkfile:
        std::fprintf(stderr, "velkora %s: %s: not a Velkora workfile (%s)\n", command, path.c_str(),
                     messages.first.c_str());
        return ExitNotWorkfile;
    case WorkfileRead::CannotOpen:
        break;
    }
    std::fprintf(stderr, "velkora %s: cannot open %s: %s\n", command, path.c_str(),
                 err != 0 ? std::strerror(err) : "it cannot be read");
    return ExitCannotOpen;
}

int PrintJson(const std::string& json) {
    std::fwrite(json.data(), 1, json.size(), stdout);
    std::fputc('\n', stdout);
    // A full disk or a closed pipe shows only when the buffer goes out: the result did not arrive.
    if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
        std::fprintf(stderr, "velkora: cannot write the result to standard output\n");
        return ExitCannotOpen;
    }
    return ExitOk;
}

int UsageError(const char* command, const std::string& text) {
    std::fprintf(stderr, "velkora %s: %s\n", command, text.c_str());
    return ExitUsage;
}

} // namespace velkora::cli
