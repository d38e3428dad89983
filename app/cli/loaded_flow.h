// SPDX-License-Identifier: MIT
#pragma once

#include <string>

#include "model/flow_model.h"
#include "platform/messages.h"
#include "view/view_transform.h"

namespace velkora::cli {

/// \brief A flow read from a workfile for a command, with its view fitted to a plot window of the size
/// the command draws for (900 x 600 unless it says otherwise).
struct LoadedFlow {
    FlowModel model;
    ViewTransform view;
};

/// \brief The command line has no message boxes: what the window would show goes to stderr as
/// "velkora <command>: <text>" (with the file it concerns when one is given), and the first text is
/// remembered so that a command can tell which refusal it met. With printing off it only remembers.
class StderrMessages final : public Messages {
  public:
    explicit StderrMessages(std::string command = {}, std::string file = {}, bool print = true)
        : command_(std::move(command)), file_(std::move(file)), print_(print) {}
    MessageResult Show(MessageOwner owner, std::string_view text, std::string_view caption, MessageIcon icon,
                       MessageButtons buttons) override;
    std::string first;

  private:
    std::string command_;
    std::string file_;
    bool print_;
};

/// \brief Loads a workfile for a command; on failure prints the reason on stderr, naming the command and
/// the file ("velkora info: cannot open F: No such file or directory", "velkora info: F: not a Velkora
/// workfile"), and returns the exit code (1 cannot be opened, 2 not a workfile), else 0.
[[nodiscard]] int LoadFlow(const char* command, const std::string& path, LoadedFlow& flow,
                           int clientWidth = 900, int clientHeight = 600);

/// \brief Prints a JSON document followed by a newline on stdout; returns the command's exit code: 0, or 1
/// (with a message on stderr) when the output could not be written.
[[nodiscard]] int PrintJson(const std::string& json);

/// \brief Prints "velkora <command>: <text>" on stderr and returns the usage exit code.
[[nodiscard]] int UsageError(const char* command, const std::string& text);

} // namespace velkora::cli
