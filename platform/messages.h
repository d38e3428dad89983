// SPDX-License-Identifier: MIT
#pragma once

#include <string_view>

namespace velkora {

enum class MessageIcon { None, Information, Stop, Question, Exclamation };
enum class MessageButtons { Ok, OkCancel, YesNo, YesNoCancel };
enum class MessageResult { Ok, Cancel, Yes, No };
/// \brief Which window owns a box: none, the main window, or whichever window has the focus.
enum class MessageOwner { None, MainWindow, FocusWindow };

/// \brief Message boxes: the only way the program talks to the user about failures and notices.
class Messages {
  public:
    virtual ~Messages() = default;
    virtual MessageResult Show(MessageOwner owner, std::string_view text, std::string_view caption,
                               MessageIcon icon, MessageButtons buttons) = 0;
};

/// \brief The caption of the simulator's message boxes.
inline constexpr std::string_view ProductCaption = "Velkora";

} // namespace velkora
