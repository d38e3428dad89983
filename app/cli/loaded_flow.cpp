#include "app/cli/loaded_flow.h"

#include <cstdio>

#include "app/cli/cli.h"
#include "platform/messages.h"
#include "view/open_flow.h"

namespace velkora::cli {

MessageResult StderrMessages::Show(MessageOwner, std::string_view text, std::string_view, MessageIcon,
                                   MessageButtons) {
    std::fprintf(stderr, "%.*s\n", static_cast<int>(text.size()), text.data());
    if (first.empty()) first = std::string(text);
    return MessageResult::Ok;
}

int LoadFlow(const std::string& path, LoadedFlow& flow, int clientWidth, int clientHeight) {
    StderrMessages messages;
    NullStatusSink status;
    switch (OpenFlow(path, flow.model, flow.view, clientWidth, clientHeight, status, messages)) {
    case WorkfileRead::Loaded:
    case WorkfileRead::LoadedTooMany:
        return ExitOk;
    case WorkfileRead::NotWorkfile:
        return ExitNotWorkfile;
    case WorkfileRead::CannotOpen:
        break;
    }
    std::fprintf(stderr, "Cannot open %s\n", path.c_str());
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
