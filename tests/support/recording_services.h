// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "platform/messages.h"
#include "platform/status_sink.h"

namespace velkora::test {

/// Records every message box and answers with a scripted button (Ok unless told otherwise).
class RecordingMessages final : public Messages {
  public:
    struct Box {
        MessageOwner owner;
        std::string text;
        std::string caption;
        MessageIcon icon;
        MessageButtons buttons;
    };
    MessageResult Show(MessageOwner owner, std::string_view text, std::string_view caption, MessageIcon icon,
                       MessageButtons buttons) override {
        boxes.push_back({owner, std::string(text), std::string(caption), icon, buttons});
        return answer;
    }
    std::vector<Box> boxes;
    MessageResult answer = MessageResult::Ok;
};

/// Records the status line: every write and the current text of each pane.
class RecordingStatus final : public StatusSink {
  public:
    using StatusSink::ShowStatus;
    void ShowStatus(int pane, std::string_view text) override {
        writes.emplace_back(pane, std::string(text));
        if (pane >= 0 && pane < 3) panes[pane] = std::string(text);
    }
    std::vector<std::pair<int, std::string>> writes;
    std::string panes[3];
};

} // namespace velkora::test
