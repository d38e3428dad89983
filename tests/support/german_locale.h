// SPDX-License-Identifier: MIT
#pragma once

// A locale that writes a decimal comma, for the tests that check the program's numbers keep their point
// whatever the user's locale is.

#include <clocale>
#include <string>

namespace velkora::test {

/// \brief Where a German UTF-8 locale can be had: the system's, or one generated for the tests.
struct GermanLocale {
    std::string name = "de_DE.UTF-8";
    std::string locpath; ///< LOCPATH to give a process for a generated locale; empty for the system's
    std::string why;     ///< why there is none; empty when there is one
    [[nodiscard]] bool available() const { return why.empty(); }
};

/// \brief Finds the system's de_DE.UTF-8, or generates it with localedef into the build tree when the
/// system lacks it (no root needed; the C library finds it through LOCPATH). Generated once per build.
[[nodiscard]] GermanLocale FindGermanLocale();

/// \brief Switches the C library of this process to the German locale, as a toolkit does at start-up
/// for a user with LC_ALL=de_DE.UTF-8, and checks that printf then writes a decimal comma. Empty on
/// success, else why not (the caller skips).
[[nodiscard]] std::string UseGermanLocale();

/// \brief Switches the C library of this process back to "C".
void UseCLocale();

/// \brief The C library's current locale of this process, as setlocale names it.
[[nodiscard]] std::string CurrentLocale();

} // namespace velkora::test

namespace velkora::test {

/// \brief The German locale for the life of a scope, the locale before it again afterwards, even when a
/// check fails.
class GermanLocaleScope {
  public:
    GermanLocaleScope() : before_(CurrentLocale()), why_(UseGermanLocale()) {}
    ~GermanLocaleScope() { std::setlocale(LC_ALL, before_.c_str()); }
    GermanLocaleScope(const GermanLocaleScope&) = delete;
    GermanLocaleScope& operator=(const GermanLocaleScope&) = delete;
    /// \brief Why the locale could not be had; empty when it is in force.
    [[nodiscard]] const std::string& why() const { return why_; }

  private:
    std::string before_;
    std::string why_;
};

} // namespace velkora::test
