// SPDX-License-Identifier: MIT
#include "app/cli/cli_args.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>

namespace velkora::cli {

// Turns a command's tokens into positional arguments and options, and turns argument text into
// numbers, pairs and sizes. ParseArgs files each occurrence of an option as its own value list
// under the full name, so lookups here must use that name and not the alias. The converters rest
// on strtod and strtol and accept a token only when it is consumed to its end. ReadNumber serves
// ParseNumber, NumberError and the option test in ParseArgs, which keeps them agreed on what
// counts as a number. Failures are returned, with a message where there is an error parameter;
// nothing is printed.
const std::vector<std::string>* CliArgs::first(std::string_view name) const {
    const auto it = options.find(name);
    if (it == options.end() || it->second.empty()) return nullptr;
    return &it->second.front();
}

// Returns a copy, so the result stays valid after the CliArgs is gone; an option that was not
// given yields an empty list.
std::vector<std::vector<std::string>> CliArgs::all(std::string_view name) const {
    const auto it = options.find(name);
    return it == options.end() ? std::vector<std::vector<std::string>>{} : it->second;
}

namespace {

/// How a whole token reads with strtod: not at all, as a real, or as a number too large for a real.
enum class NumberReading { NotANumber, Real, Overflow };

// Writes out only for Real. The text is copied because strtod needs a terminating null, which a
// string_view does not promise. strtod also reads "inf" and "nan", so a Real can be non-finite and
// callers that need a finite value must test for it.
NumberReading ReadNumber(std::string_view text, double& out) {
    if (text.empty()) return NumberReading::NotANumber;
    const std::string s(text);
    char* end = nullptr;
    // strtod sets errno on a range error but does not clear it on success, so a stale ERANGE would
    // otherwise be mistaken for this call's.
    errno = 0;
    const double v = std::strtod(s.c_str(), &end);
    if (end != s.c_str() + s.size()) return NumberReading::NotANumber;
    // A range error is also reported for a result below the normal range (1e-310 is subnormal, 1e-400
    // underflows to 0): those are still the real nearest the text. Only an overflow loses the number.
    if (errno == ERANGE && std::isinf(v)) return NumberReading::Overflow;
    out = v;
    return NumberReading::Real;
}

} // namespace

bool ParseNumber(std::string_view text, double& out) {
    return ReadNumber(text, out) == NumberReading::Real;
}

// Meant for text ParseNumber has already refused: it reads the text again only to choose between
// the two messages, and would complain about a valid number too.
std::string NumberError(std::string_view argument, std::string_view text) {
    double ignored = 0.0;
    const std::string quoted = "'" + std::string(text) + "'";
    if (ReadNumber(text, ignored) == NumberReading::Overflow)
        return std::string(argument) + ": " + quoted + " is too large for a real number";
    return std::string(argument) + " expects a number, not " + quoted;
}

// Base 10 only, so "0x10" stops at the x and is refused, as is "3.5". The range is that of long,
// which differs between platforms; out is untouched on failure.
bool ParseInteger(std::string_view text, long& out) {
    if (text.empty()) return false;
    const std::string s(text);
    char* end = nullptr;
    errno = 0;
    const long v = std::strtol(s.c_str(), &end, 10);
    if (end != s.c_str() + s.size() || errno == ERANGE) return false;
    out = v;
    return true;
}

// Splits at the first separator: "-5,0.5" gives -5 and 0.5, while "1,2,3" fails because "2,3" is
// not a number. When only the second half fails, a has already been overwritten.
bool ParseRealPair(std::string_view text, char sep, double& a, double& b) {
    const auto at = text.find(sep);
    if (at == std::string_view::npos) return false;
    return ParseNumber(text.substr(0, at), a) && ParseNumber(text.substr(at + 1), b);
}

bool ParseSize(std::string_view text, int& w, int& h) {
    const auto at = text.find('x');
    if (at == std::string_view::npos) return false;
    long lw = 0;
    long lh = 0;
    if (!ParseInteger(text.substr(0, at), lw) || !ParseInteger(text.substr(at + 1), lh)) return false;
    // The range is tested while the values are still long, so the casts to int below cannot lose
    // anything, and w and h change only when both sides pass.
    if (lw <= 0 || lh <= 0 || lw > 32767 || lh > 32767) return false;
    w = static_cast<int>(lw);
    h = static_cast<int>(lh);
    return true;
}

// A square at the side limit just fits: 16384 x 16384 is exactly 2^28. The product is taken in
// long long, so raising the side limit would not overflow an int.
bool IsSensiblePictureSize(int w, int h) {
    return w > 0 && h > 0 && w <= MaxPictureSide && h <= MaxPictureSide &&
           static_cast<long long>(w) * h <= MaxPicturePixels;
}

std::string PictureSizeLimitText() {
    return "is too large: at most " + std::to_string(MaxPictureSide) + " pixels a side and " +
           std::to_string(MaxPicturePixels) + " pixels in all";
}

bool ReadSizeOption(const CliArgs& args, std::string_view name, int& w, int& h, std::string& error) {
    const auto* value = args.first(name);
    if (!value) return true;
    // ParseSize stores the size before the picture limits are tested, so 20000x10 is refused with
    // w and h already changed; callers may use them only after a true result.
    if (!ParseSize(value->front(), w, h)) {
        error = std::string(name) + " expects WxH, not '" + value->front() + "'";
        return false;
    }
    if (!IsSensiblePictureSize(w, h)) {
        error = std::string(name) + " " + PictureSizeLimitText();
        return false;
    }
    return true;
}

std::optional<CliArgs> ParseArgs(std::span<const std::string> tokens, std::span<const OptionSpec> specs,
                                 std::string& error) {
    CliArgs args;
    for (std::size_t i = 0; i < tokens.size(); ++i) {
        const std::string& t = tokens[i];
        // A lone "-" is too short to be an option and becomes positional, and so does "-inf",
        // since it reads as a number.
        double ignored = 0.0;
        // Anything that reads as a number, even one too large for a real, is an argument, never an option.
        if (t.size() < 2 || t[0] != '-' || ReadNumber(t, ignored) != NumberReading::NotANumber) {
            args.positional.push_back(t);
            continue;
        }
        std::string_view name = t;
        std::optional<std::string> inlineValue;
        if (const auto eq = name.find('='); eq != std::string_view::npos) {
            inlineValue = std::string(name.substr(eq + 1));
            name = name.substr(0, eq);
        }
        const OptionSpec* rule = nullptr;
        for (const OptionSpec& s : specs) {
            if (name == s.name || (!s.alias.empty() && name == s.alias)) rule = &s;
        }
        if (!rule) {
            error = "unknown option " + std::string(name);
            return std::nullopt;
        }
        std::vector<std::string> values;
        if (inlineValue) {
            // The inline form carries exactly one value, so flags and options with several values
            // refuse it. "--name=" is accepted and gives one empty value.
            if (rule->arity != 1) {
                error = "option " + std::string(rule->name) + " takes " + std::to_string(rule->arity) +
                        " values, not name=value";
                return std::nullopt;
            }
            values.push_back(*inlineValue);
        } else {
            // Values are taken as they come, even when they begin with a dash. The index ends on
            // the last value, and the outer loop then steps to the next token.
            for (int k = 0; k < rule->arity; ++k) {
                if (++i >= tokens.size()) {
                    error = "option " + std::string(rule->name) + " needs " + std::to_string(rule->arity) +
                            (rule->arity == 1 ? " value" : " values");
                    return std::nullopt;
                }
                values.push_back(tokens[i]);
            }
        }
        // A flag stores an empty value list, which still makes the slot non-empty; that is how a
        // repeated flag is noticed and why first() is not null for it. An alias and its full name
        // share one slot, so mixing them counts as a repeat.
        auto& slot = args.options[std::string(rule->name)];
        if (!slot.empty() && !rule->repeatable) {
            error = "option " + std::string(rule->name) + " given twice";
            return std::nullopt;
        }
        slot.push_back(std::move(values));
    }
    return args;
}

} // namespace velkora::cli
