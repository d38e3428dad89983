// SPDX-License-Identifier: MIT
#include "support/german_locale.h"

#include <cerrno>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace velkora::test {

namespace {

namespace fs = std::filesystem;

/// True when the C library of this process can select `name` (leaves the locale as it was).
bool Selectable(const std::string& name) {
    const std::string previous = std::setlocale(LC_ALL, nullptr);
    const bool ok = std::setlocale(LC_ALL, name.c_str()) != nullptr;
    std::setlocale(LC_ALL, previous.c_str());
    return ok;
}

/// Runs localedef for de_DE in UTF-8 into `target`; true when it wrote the locale.
bool RunLocaledef(const fs::path& target) {
    const pid_t child = fork();
    if (child < 0) return false;
    if (child == 0) {
        // Warnings about the locale sources are no failure; its output is not the test's.
        if (std::FILE* quiet = std::freopen("/dev/null", "w", stderr)) (void)quiet;
        execlp("localedef", "localedef", "-i", "de_DE", "-f", "UTF-8", target.c_str(),
               static_cast<char*>(nullptr));
        _exit(127);
    }
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    std::error_code ec;
    // localedef exits with 1 on mere warnings and still writes the locale.
    return WIFEXITED(status) && WEXITSTATUS(status) <= 1 && fs::exists(target / "LC_NUMERIC", ec);
}

} // namespace

GermanLocale FindGermanLocale() {
    GermanLocale found;
    if (Selectable(found.name)) return found;

    const fs::path home = fs::path(VELKORA_BINARY_DIR) / "test-locale";
    std::error_code ec;
    if (!fs::exists(home / found.name / "LC_NUMERIC", ec)) {
        // Generated beside the final folder and moved into place in one step, so that test programs run
        // at the same time never see half a locale.
        const fs::path scratch = home.string() + "." + std::to_string(getpid());
        fs::remove_all(scratch, ec);
        fs::create_directories(scratch, ec);
        if (!RunLocaledef(scratch / found.name)) {
            fs::remove_all(scratch, ec);
            found.why = "the system has no de_DE.UTF-8 and localedef could not generate it (Debian package "
                        "'locales' missing?)";
            return found;
        }
        fs::rename(scratch, home, ec);
        if (ec) fs::remove_all(scratch, ec); // another test program was first
    }
    found.locpath = home.string();
    setenv("LOCPATH", found.locpath.c_str(), 1);
    if (!Selectable(found.name)) found.why = "a generated de_DE.UTF-8 could not be selected";
    return found;
}

std::string UseGermanLocale() {
    const GermanLocale german = FindGermanLocale();
    if (!german.available()) return german.why;
    if (!std::setlocale(LC_ALL, german.name.c_str())) return "de_DE.UTF-8 could not be selected";
    char probe[16];
    std::snprintf(probe, sizeof probe, "%.1f", 1.5);
    if (std::string(probe) != "1,5") {
        UseCLocale();
        return "de_DE.UTF-8 does not write a decimal comma here";
    }
    return {};
}

void UseCLocale() {
    std::setlocale(LC_ALL, "C");
}

std::string CurrentLocale() {
    const char* name = std::setlocale(LC_ALL, nullptr);
    return name != nullptr ? name : "C";
}

} // namespace velkora::test
