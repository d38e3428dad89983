// SPDX-License-Identifier: MIT
#include "platform/data_dir.h"

#include <cstdlib>
#include <system_error>

namespace velkora {

namespace fs = std::filesystem;

namespace {

bool IsFolder(const fs::path& p) {
    std::error_code ec;
    return fs::is_directory(p, ec);
}

fs::path Canonical(const fs::path& p) {
    std::error_code ec;
    fs::path c = fs::canonical(p, ec);
    return ec ? p.lexically_normal() : c;
}

} // namespace

fs::path FindDataDirectory(const fs::path& executable, const EnvironmentLookup& env) {
    if (const char* dir = env("VELKORA_DATA_DIR"); dir != nullptr && *dir != '\0') return fs::path(dir);
    const fs::path bin = executable.parent_path();
    if (const fs::path beside = bin / "share" / "velkora"; IsFolder(beside)) return Canonical(beside);
    // The installed layout, <prefix>/bin beside <prefix>/share; any folder one level below the data's
    // share counts, so the test programs in a build's tests/ find the build's distribution too.
    if (const fs::path installed = bin.parent_path() / "share" / "velkora"; IsFolder(installed))
        return Canonical(installed);
    return {};
}

fs::path DataDirectory() {
    // The kernel's link names the program itself, with every symbolic link on the way resolved, so a
    // link in /usr/local/bin to an installed program still finds that program's share folder.
    std::error_code ec;
    const fs::path self = fs::read_symlink("/proc/self/exe", ec);
    return FindDataDirectory(ec ? fs::path() : self, [](const char* name) { return std::getenv(name); });
}

} // namespace velkora
