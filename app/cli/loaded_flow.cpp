#include "app/cli/loaded_flow.h"

#include <cstdio>

#include "app/cli/cli.h"
#include "model/workfile.h"
#include "platform/messages.h"
#include "platform/string_table.h"

namespace velkora::cli {

namespace {

/// Message boxes become lines on stderr; the reader's one refusal is remembered for the exit code.
class StderrMessages final : public Messages {
public:
    MessageResult Show(MessageOwner, std::string_view text, std::string_view, MessageIcon,
                       MessageButtons) override {
        std::fprintf(stderr, "%.*s\n", static_cast<int>(text.size()), text.data());
        if (text == LoadString(StringId::UnknownFileType)) notWorkfile = true;
        return MessageResult::Ok;
    }
    bool notWorkfile = false;
};

} // namespace

int LoadFlow(const std::string& path, LoadedFlow& flow, int clientWidth, int clientHeight) {
    StderrMessages messages;
    NullStatusSink status;
    if (ReadWorkfileBinary(path, flow.model, flow.view, clientWidth, clientHeight, status, messages) == 1)
        return ExitOk;
    if (messages.notWorkfile) return ExitNotWorkfile;
    std::fprintf(stderr, "Cannot open %s\n", path.c_str());
    return ExitCannotOpen;
}

void PrintJson(const std::string& json) {
    std::fwrite(json.data(), 1, json.size(), stdout);
    std::fputc('\n', stdout);
}

int UsageError(const char* command, const std::string& text) {
    std::fprintf(stderr, "velkora %s: %s\n", command, text.c_str());
    return ExitUsage;
}

} // namespace velkora::cli
