// SPDX-License-Identifier: MIT
#include "gui/edit_box_number.h"
#include "model/angles.h"

#include <charconv>
#include <cmath>
#include <string>

namespace velkora {

namespace {

// Reads the number at the start of an edit box's text and converts degrees to radians.
// EditBoxNumber measures the longest stretch that forms a number by hand, using the two character
// tests here, and gives only that stretch to std::from_chars, so the locale has no say in either
// step.
bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

} // namespace

double EditBoxNumber(std::string_view text, std::size_t readLength) {
    // A longer number is cut, not refused: with nine characters, "1234567890" reads as 123456789.
    text = text.substr(0, readLength);
    std::size_t i = 0;
    while (i < text.size() && IsBlank(text[i]))
        ++i;
    const std::size_t start = i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    // Digits before and after the point count together, so "5." and ".5" are numbers but "." is
    // not.
    std::size_t digits = 0;
    while (i < text.size() && IsDigit(text[i]))
        ++i, ++digits;
    if (i < text.size() && text[i] == '.') {
        ++i;
        while (i < text.size() && IsDigit(text[i]))
            ++i, ++digits;
    }
    if (digits == 0) return 0.0;
    std::size_t end = i;
    // An exponent counts only when at least one digit follows its sign.
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        // `j` looks ahead while `end` stays behind the mantissa, so "1e+" still reads as 1.
        std::size_t j = i + 1;
        if (j < text.size() && (text[j] == '+' || text[j] == '-')) ++j;
        if (j < text.size() && IsDigit(text[j])) {
            while (j < text.size() && IsDigit(text[j]))
                ++j;
            end = j;
        }
    }
    // from_chars takes no leading '+'.
    std::string number(text.substr(start, end - start));
    if (number[0] == '+') number.erase(0, 1);
    double value = 0.0;
    const auto result = std::from_chars(number.data(), number.data() + number.size(), value);
    // from_chars leaves `value` untouched on this error, so without this branch "1e999" would come
    // back as 0.
    if (result.ec == std::errc::result_out_of_range) {
        // Overflow gives the signed infinity, underflow zero, as the run time's conversion does.
        const bool negative = number[0] == '-';
        const bool tiny =
            number.find_first_of("eE") != std::string::npos && number[number.find_first_of("eE") + 1] == '-';
        if (tiny) return negative ? -0.0 : 0.0;
        return negative ? -HUGE_VAL : HUGE_VAL;
    }
    return value;
}

double DegreesToRadians(double degrees) {
    // The product and the quotient stay in long double, so the result is rounded to double only
    // once, at the end.
    return static_cast<double>(static_cast<long double>(degrees) * PiExtended / static_cast<float>(180.0f));
}

} // namespace velkora
