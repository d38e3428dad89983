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
/// time wherever the line breaks fall; a last token without a partner is ignored.
[[nodiscard]] std::vector<InstallListEntry> ParseInstallList(std::string_view text);

/// \brief True for a target whose name ends in "dll", in any case: it goes to the system directory.
[[nodiscard]] bool GoesToSystemDirectory(std::string_view target);

/// \brief True when a target name stays inside the folder it is installed into: not empty, not absolute,
/// and no ".." among its parts. The list comes with the distribution and is not trusted to write anywhere.
[[nodiscard]] bool StaysInsideTargetFolder(std::string_view target);

} // namespace velkora
