// SPDX-License-Identifier: MIT
#include "platform/c_number_format.h"

#include <clocale>
#include <cstdio>
#include <locale.h>

namespace velkora {

namespace {

/// The "C" locale as an object of its own: switching to it for one call on this thread leaves the
/// process-wide locale, and every other thread, as they are.
locale_t CLocale() {
    static const locale_t c = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    return c;
}

/// Selects the "C" locale on this thread while it lives.
class ThreadCLocale {
  public:
    ThreadCLocale() : previous_(CLocale() ? uselocale(CLocale()) : static_cast<locale_t>(nullptr)) {}
    ~ThreadCLocale() {
        if (previous_) uselocale(previous_);
    }
    ThreadCLocale(const ThreadCLocale&) = delete;
    ThreadCLocale& operator=(const ThreadCLocale&) = delete;

  private:
    locale_t previous_;
};

} // namespace

std::string FormatCv(const char* format, std::va_list args) {
    const ThreadCLocale c;
    char small[256];
    std::va_list again;
    va_copy(again, args);
    const int n = std::vsnprintf(small, sizeof small, format, args);
    std::string out;
    if (n < 0) {
        va_end(again);
        return out;
    }
    if (static_cast<std::size_t>(n) < sizeof small) {
        out.assign(small, static_cast<std::size_t>(n));
    } else {
        out.resize(static_cast<std::size_t>(n) + 1);
        (void)std::vsnprintf(out.data(), out.size(), format, again);
        out.resize(static_cast<std::size_t>(n));
    }
    va_end(again);
    return out;
}

std::string FormatC(const char* format, ...) {
    std::va_list args;
    va_start(args, format);
    std::string out = FormatCv(format, args);
    va_end(args);
    return out;
}

} // namespace velkora
