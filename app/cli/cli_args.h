// SPDX-License-Identifier: MIT
#pragma once

#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace velkora::cli {

/// \brief One option a command accepts: "--name" (and an optional one-letter alias such as "-o"),
/// followed by arity values (0 for a flag). Repeatable options may be given more than once.
struct OptionSpec {
    std::string_view name;
    std::string_view alias;
    int arity = 1;
    bool repeatable = false;
};

/// \brief Parsed command-line arguments. Anything that reads as a number is never taken for an option,
/// so negative coordinates are plain arguments: "-7.5", "--rect -2 -2 4 4", "--emit=-5,0.5".
struct CliArgs {
    std::vector<std::string> positional;
    std::map<std::string, std::vector<std::vector<std::string>>, std::less<>> options;

    [[nodiscard]] bool has(std::string_view name) const { return options.find(name) != options.end(); }
    /// \brief Values of the first occurrence of an option, or nullptr.
    [[nodiscard]] const std::vector<std::string>* first(std::string_view name) const;
    /// \brief Every occurrence of a repeatable option.
    [[nodiscard]] std::vector<std::vector<std::string>> all(std::string_view name) const;
};

/// \brief Parses tokens against the command's options; nullopt with a message in error on a mistake.
[[nodiscard]] std::optional<CliArgs> ParseArgs(std::span<const std::string> tokens,
                                               std::span<const OptionSpec> specs, std::string& error);

/// \brief A whole token as a real number (strtod syntax); false for anything else or trailing text, and
/// for a number too large for a real. Tiny numbers (subnormal, or rounding to 0) are accepted.
[[nodiscard]] bool ParseNumber(std::string_view text, double& out);
/// \brief Why ParseNumber refused text given for the named argument: "X expects a number, not 'abc'" or
/// "X: '1e999' is too large for a real number".
[[nodiscard]] std::string NumberError(std::string_view argument, std::string_view text);
/// \brief A whole token as an integer.
[[nodiscard]] bool ParseInteger(std::string_view text, long& out);
/// \brief "A<sep>B" as two reals, for "X,Y" pairs.
[[nodiscard]] bool ParseRealPair(std::string_view text, char sep, double& a, double& b);
/// \brief "WxH" as two positive integers.
[[nodiscard]] bool ParseSize(std::string_view text, int& w, int& h);

/// \brief The largest picture a command draws: 16384 pixels a side and 2^28 pixels in all (a 1 GB image).
inline constexpr int MaxPictureSide = 16384;
inline constexpr long long MaxPicturePixels = 1LL << 28;

/// \brief True when a w x h picture (or device) lies within those limits.
[[nodiscard]] bool IsSensiblePictureSize(int w, int h);
/// \brief The limits in words, for the message that refuses a larger size.
[[nodiscard]] std::string PictureSizeLimitText();

/// \brief Reads a size option ("--size", "--device") of the parsed arguments into w and h, which keep
/// their values when the option is absent. False with the message in error when it is not WxH or lies
/// beyond the picture limits: every command that takes a size refuses the same sizes in the same words.
[[nodiscard]] bool ReadSizeOption(const CliArgs& args, std::string_view name, int& w, int& h,
                                  std::string& error);

} // namespace velkora::cli
