// SPDX-License-Identifier: MIT
#pragma once

#include <QString>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "platform/messages.h"

class QBoxLayout;
class QDialog;
class QLineEdit;
class QPushButton;

namespace velkora {

/// \brief How many characters of a dialog field are read (the field's limit less its terminating zero).
namespace FieldReadLength {
inline constexpr std::size_t Scale = 19;
inline constexpr std::size_t PlotParameters = 19;
inline constexpr std::size_t ColorBlockSize = 4;
inline constexpr std::size_t Circulation = 24;
inline constexpr std::size_t SingularityEdit = 19;
} // namespace FieldReadLength

/// \brief A real in a printf format, with a negative zero shown as zero ("0.00", never "-0.00").
[[nodiscard]] QString FormatReal(const char* format, double value);

/// \brief The real a field holds: the longest leading number of its first `readLength` characters, 0
/// when none. May be infinite ("1e999"); callers refuse such values.
[[nodiscard]] double ReadRealField(const QLineEdit* field, std::size_t readLength);

/// \brief The integer a field holds, read as the reals are: white space, a sign and the longest run of
/// digits of its first `readLength` characters; 0 when no digit starts the text. Empty when the number
/// does not fit a 32-bit signed integer.
[[nodiscard]] std::optional<std::int32_t> LeadingInteger(std::string_view text, std::size_t readLength);

/// \brief Turns a value down: tells the user why in a stop box owned by the dialog, writes `shownAgain`
/// back into the field and gives it the focus with its text selected, so the dialog stays usable.
void RefuseField(Messages& messages, QLineEdit* field, std::string_view why, const QString& shownAgain);

/// \brief An edit field named after its control number.
[[nodiscard]] QLineEdit* NumberedField(QDialog* dialog, int id);

/// \brief Puts the text into a field selected and focused, as the dialogs do with their first field.
void SelectAndFocus(QLineEdit* field);

/// \brief The OK (1) and Cancel (2) buttons in a row at the end of `layout`; OK is the default button, so
/// Enter presses it. Cancel calls reject(), as Escape and the window's close command do.
struct OkCancel {
    QPushButton* ok;
    QPushButton* cancel;
};
OkCancel AddOkCancel(QDialog* dialog, QBoxLayout* layout);

} // namespace velkora
