// SPDX-License-Identifier: MIT
#include "platform/settings_file.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <optional>
#include <system_error>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace velkora {

namespace fs = std::filesystem;

namespace {

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

std::string_view Trim(std::string_view s) {
    while (!s.empty() && IsBlank(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && IsBlank(s.back()))
        s.remove_suffix(1);
    return s;
}

bool SameName(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

/// One line of the file without its line end, and the line end it had ("\n", "\r\n" or none at the end).
struct Line {
    std::string text;
    std::string end;
};

std::vector<Line> SplitLines(const std::string& content) {
    std::vector<Line> lines;
    std::size_t pos = 0;
    while (pos < content.size()) {
        const std::size_t nl = content.find('\n', pos);
        if (nl == std::string::npos) {
            lines.push_back({content.substr(pos), ""});
            break;
        }
        std::string text = content.substr(pos, nl - pos);
        std::string end = "\n";
        if (!text.empty() && text.back() == '\r') {
            text.pop_back();
            end = "\r\n";
        }
        lines.push_back({std::move(text), std::move(end)});
        pos = nl + 1;
    }
    return lines;
}

/// The section name of a "[name]" line.
std::optional<std::string_view> SectionName(std::string_view line) {
    const std::string_view t = Trim(line);
    if (t.size() < 2 || t.front() != '[') return std::nullopt;
    const std::size_t close = t.find(']');
    if (close == std::string_view::npos) return std::nullopt;
    return Trim(t.substr(1, close - 1));
}

/// The key and value of a "key=value" line; comments and lines without '=' are no entries.
std::optional<std::pair<std::string_view, std::string_view>> Entry(std::string_view line) {
    const std::string_view t = Trim(line);
    if (t.empty() || t.front() == ';' || t.front() == '[') return std::nullopt;
    const std::size_t eq = t.find('=');
    if (eq == std::string_view::npos) return std::nullopt;
    return std::make_pair(Trim(t.substr(0, eq)), Trim(t.substr(eq + 1)));
}

std::optional<std::string> ReadWhole(const fs::path& file) {
    // Only a regular file is a settings file: a FIFO would block the open and a device such as /dev/zero
    // never ends. The type is checked before a blocking open and again on the descriptor, which cannot
    // change under us; anything else, or a file beyond the bound, counts as a missing file.
    struct stat st {};
    if (::stat(file.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
    const int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    std::string content;
    bool whole = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) &&
                 static_cast<std::uintmax_t>(st.st_size) <= SettingsFileByteLimit;
    if (whole) {
        // Read one byte beyond the bound, so a file that grew after the size check is still caught.
        content.resize(SettingsFileByteLimit + 1);
        std::size_t got = 0;
        while (got < content.size()) {
            const ssize_t n = ::read(fd, content.data() + got, content.size() - got);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) whole = false;
            if (n <= 0) break;
            got += static_cast<std::size_t>(n);
        }
        whole = whole && got <= SettingsFileByteLimit;
        content.resize(got);
    }
    ::close(fd);
    if (!whole) return std::nullopt;
    return content;
}

std::string CutToLimit(std::string_view s) {
    return std::string(s.substr(0, SettingsValueLimit));
}

const char* NonEmpty(const char* s) {
    return s != nullptr && *s != '\0' ? s : nullptr;
}

} // namespace

fs::path SettingsFilePath(const EnvironmentLookup& env) {
    if (const char* dir = NonEmpty(env("VELKORA_CONFIG_DIR"))) return fs::path(dir) / SettingsFileName;
    if (const char* xdg = NonEmpty(env("XDG_CONFIG_HOME")))
        return fs::path(xdg) / "velkora" / SettingsFileName;
    const char* home = NonEmpty(env("HOME"));
    return fs::path(home != nullptr ? home : ".") / ".config" / "velkora" / SettingsFileName;
}

fs::path SettingsFilePath() {
    return SettingsFilePath([](const char* name) -> const char* { return std::getenv(name); });
}

std::string ReadSettingsValue(const fs::path& file, std::string_view section, std::string_view key,
                              std::string_view defaultValue) {
    const std::optional<std::string> content = ReadWhole(file);
    if (!content) return CutToLimit(defaultValue);
    bool inSection = false;
    for (const Line& line : SplitLines(*content)) {
        if (const auto name = SectionName(line.text)) {
            if (inSection) break; // the first section of that name is the one that counts
            inSection = SameName(*name, section);
            continue;
        }
        if (!inSection) continue;
        if (const auto entry = Entry(line.text); entry && SameName(entry->first, key))
            return CutToLimit(entry->second);
    }
    return CutToLimit(defaultValue);
}

bool WriteSettingsValue(const fs::path& file, std::string_view section, std::string_view key,
                        std::string_view value) {
    if (value.find_first_of("\r\n") != std::string_view::npos) return false;
    if (key.empty() || key.find_first_of("=\r\n") != std::string_view::npos) return false;
    if (section.find_first_of("]\r\n") != std::string_view::npos) return false;

    std::error_code ec;
    std::string content;
    if (const std::optional<std::string> existing = ReadWhole(file)) {
        content = *existing;
    } else if (fs::exists(file, ec)) {
        return false; // there but unreadable: never replace what we cannot read
    }

    std::vector<Line> lines = SplitLines(content);
    // New lines take the file's own line end, so a file written with CR LF stays consistent.
    const std::string newline = !lines.empty() && lines.front().end == "\r\n" ? "\r\n" : "\n";
    const std::string keyLine = std::string(key) + "=" + std::string(value);

    std::optional<std::size_t> sectionLine;
    std::size_t lastInSection = 0; // last non-blank line of the section, where a new key goes
    bool replaced = false;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (const auto name = SectionName(lines[i].text)) {
            if (sectionLine) break;
            if (SameName(*name, section)) {
                sectionLine = i;
                lastInSection = i;
            }
            continue;
        }
        if (!sectionLine) continue;
        if (!Trim(lines[i].text).empty()) lastInSection = i;
        if (const auto entry = Entry(lines[i].text); entry && SameName(entry->first, key)) {
            lines[i].text = std::string(entry->first) + "=" + std::string(value);
            replaced = true;
            break;
        }
    }
    if (!replaced) {
        if (sectionLine) {
            Line& before = lines[lastInSection];
            if (before.end.empty()) before.end = newline;
            lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(lastInSection + 1),
                         Line{keyLine, newline});
        } else {
            if (!lines.empty() && lines.back().end.empty()) lines.back().end = newline;
            lines.push_back({"[" + std::string(section) + "]", newline});
            lines.push_back({keyLine, newline});
        }
    }

    std::string out;
    for (const Line& line : lines)
        out += line.text + line.end;

    if (file.has_parent_path()) fs::create_directories(file.parent_path(), ec);
    // Written beside the file and renamed over it, so a failed write never leaves half a settings file.
    fs::path temp = file;
    temp += ".new";
    {
        std::ofstream o(temp, std::ios::binary | std::ios::trunc);
        if (!o) return false;
        o.write(out.data(), static_cast<std::streamsize>(out.size()));
        o.flush();
        if (!o) {
            o.close();
            fs::remove(temp, ec);
            return false;
        }
    }
    fs::rename(temp, file, ec);
    if (ec) {
        fs::remove(temp, ec);
        return false;
    }
    return true;
}

} // namespace velkora
