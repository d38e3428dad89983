// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace velkora {

/// \brief One line of the installer's list: a file of the source folder and the name it is installed
/// under.
struct InstallListEntry {
    std::string source;
    std::string target;
};

/// \brief The pairs of a list file's text: names are tokens separated by white space, taken two at a
/// time wherever the line breaks fall. A last token without a partner is no pair; it goes to `unpaired`
/// when given (else empty).
[[nodiscard]] std::vector<InstallListEntry> ParseInstallList(std::string_view text,
                                                             std::string* unpaired = nullptr);

/// \brief True for a target whose name ends in "dll", in any case: it goes to the system directory.
[[nodiscard]] bool GoesToSystemDirectory(std::string_view target);

/// \brief True when a name of the list stays inside its folder (the source folder for a source name, the
/// folder installed into for a target name): not empty, not absolute, and no ".." among its parts. The list
/// comes with the distribution and is trusted neither to read nor to write anywhere.
[[nodiscard]] bool StaysInsideTargetFolder(std::string_view target);

} // namespace velkora
