// SPDX-License-Identifier: MIT
#include "installer/install_list.h"

#include <cctype>

namespace velkora {

// Reads the installer's list and judges its names by text alone, without touching the file system.
// CopyFiles parses first, then checks both names of a pair before it builds paths from them. For
// "a b c" the parser returns the pair a, b and hands c to `unpaired`.
std::vector<InstallListEntry> ParseInstallList(std::string_view text, std::string* unpaired) {
    std::vector<std::string> tokens;
    std::size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i])))
            ++i;
        const std::size_t start = i;
        while (i < text.size() && !std::isspace(static_cast<unsigned char>(text[i])))
            ++i;
        if (i > start) tokens.emplace_back(text.substr(start, i - start));
    }
    std::vector<InstallListEntry> entries;
    // Testing t + 1 keeps an empty list from underflowing.
    for (std::size_t t = 0; t + 1 < tokens.size(); t += 2)
        entries.push_back({tokens[t], tokens[t + 1]});
    if (unpaired) *unpaired = tokens.size() % 2 == 1 ? tokens.back() : std::string();
    return entries;
}

// No dot is asked for: "mydll" counts as well as "my.dll".
bool GoesToSystemDirectory(std::string_view target) {
    if (target.size() < 3) return false;
    const std::string_view tail = target.substr(target.size() - 3);
    return std::tolower(static_cast<unsigned char>(tail[0])) == 'd' &&
           std::tolower(static_cast<unsigned char>(tail[1])) == 'l' &&
           std::tolower(static_cast<unsigned char>(tail[2])) == 'l';
}

bool StaysInsideTargetFolder(std::string_view target) {
    if (target.empty() || target.front() == '/') return false;
    std::size_t start = 0;
    // Parts are compared whole: "a/../b" is refused, "..a/b" passes. With <= the empty part after
    // a final slash is looked at too.
    while (start <= target.size()) {
        const std::size_t slash = target.find('/', start);
        const std::size_t end = slash == std::string_view::npos ? target.size() : slash;
        if (target.substr(start, end - start) == "..") return false;
        if (slash == std::string_view::npos) break;
        start = slash + 1;
    }
    return true;
}

} // namespace velkora
