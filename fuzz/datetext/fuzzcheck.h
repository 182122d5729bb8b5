// Shared pieces of the fuzz targets: a check that stops the run with a
// readable reason, UTF-8 helpers and a splitter for inputs made of fields.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

namespace kalendo::fuzz {

[[noreturn]] inline void Fail(const char *what, std::string_view detail, const char *file, int line)
{
    std::fprintf(stderr, "%s:%d: property violated: %s\n", file, line, what);
    std::fprintf(stderr, "  detail (%zu bytes): ", detail.size());
    for (unsigned char c : detail.substr(0, 600))
        std::fprintf(stderr, (c >= 32 && c < 127 && c != '\\') ? "%c" : "\\x%02x", c);
    std::fprintf(stderr, "\n");
    std::abort();
}

// abort() rather than assert(): the targets are built with NDEBUG in RelWithDebInfo.
#define KALENDO_FUZZ_CHECK(cond, detail)                                                           \
    do {                                                                                           \
        if (!(cond))                                                                               \
            ::kalendo::fuzz::Fail(#cond, (detail), __FILE__, __LINE__);                            \
    } while (false)

/// Strict UTF-8: no overlong forms, no surrogates, nothing above U+10FFFF.
inline bool IsValidUtf8(std::string_view s)
{
    std::size_t i = 0;
    while (i < s.size()) {
        const auto c = static_cast<unsigned char>(s[i]);
        std::size_t extra = 0;
        char32_t cp = 0;
        if (c < 0x80) {
            ++i;
            continue;
        } else if (c >= 0xC2 && c <= 0xDF) {
            extra = 1, cp = c & 0x1Fu;
        } else if (c >= 0xE0 && c <= 0xEF) {
            extra = 2, cp = c & 0x0Fu;
        } else if (c >= 0xF0 && c <= 0xF4) {
            extra = 3, cp = c & 0x07u;
        } else {
            return false;
        }
        if (s.size() - i <= extra)
            return false;
        for (std::size_t k = 1; k <= extra; ++k) {
            const auto cc = static_cast<unsigned char>(s[i + k]);
            if ((cc & 0xC0u) != 0x80u)
                return false;
            cp = (cp << 6) | (cc & 0x3Fu);
        }
        if ((extra == 2 && (cp < 0x800 || (cp >= 0xD800 && cp <= 0xDFFF)))
            || (extra == 3 && (cp < 0x10000 || cp > 0x10FFFF)))
            return false;
        i += extra + 1;
    }
    return true;
}

/// Number of code points of a valid UTF-8 text.
inline std::size_t CodePointCount(std::string_view s)
{
    std::size_t n = 0;
    for (unsigned char c : s)
        n += (c & 0xC0u) != 0x80u;
    return n;
}

/// Splits at every occurrence of a separator byte; the last field runs to the end.
inline std::vector<std::string_view> SplitFields(std::string_view s, char separator)
{
    std::vector<std::string_view> fields;
    for (;;) {
        const std::size_t at = s.find(separator);
        fields.push_back(s.substr(0, at));
        if (at == std::string_view::npos)
            return fields;
        s.remove_prefix(at + 1);
    }
}

/// An independent day number of a civil date (days since 30 December 1899),
/// written straight from the rule: I*365 + I/4 - I/100 + I/400 + day of year - 693594.
inline int ReferenceDayNumber(int year, int month, int day)
{
    static constexpr int before[] = { 0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334 };
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    const int i = year - 1;
    const int dayOfYear = before[month - 1] + day + (leap && month > 2 ? 1 : 0);
    return i * 365 + i / 4 - i / 100 + i / 400 + dayOfYear - 693594;
}

inline int DaysInMonth(int year, int month)
{
    static constexpr int days[] = { 31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31 };
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return month == 2 && leap ? 29 : days[month - 1];
}

} // namespace kalendo::fuzz
