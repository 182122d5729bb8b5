/*
 * Turns a double into text by rounding it once to 15 significant digits, then splitting that
 * result into sign, digits and exponent. The exponent alone decides whether the digits are laid
 * out plainly or in scientific form. The overload without a separator reads it from the shared
 * date settings on each call and forwards.
 */
#include "kalendo/floattostr.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <kalendo/datetext.h>
#include <string>

namespace {

constexpr int significantDigits = 15;
// Plain notation covers 10^-4 <= |v| < 10^15 (after rounding).
constexpr int lowestPlainExponent = -4;
constexpr int highestPlainExponent = significantDigits - 1;

} // namespace

QString FloatToStr(double value, QChar decimalSeparator)
{
    // NaN and infinities must leave first: to_chars writes them without an exponent, so the
    // parsing below would find no 'e'.
    if (std::isnan(value))
        return QStringLiteral("NAN");
    if (std::isinf(value))
        return value > 0 ? QStringLiteral("INF") : QStringLiteral("-INF");
    if (value == 0)
        return QStringLiteral("0"); // also for -0: no sign on zero

    // to_chars does not depend on the C locale, which Qt sets from the
    // environment (printf would write the locale's comma).
    char buffer[64];
    // One digit before the point plus 14 after it. Rounding comes before the exponent is read, so
    // 999999999999999.9 becomes 1.00000000000000e+15 and ends as "1E15".
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value,
        std::chars_format::scientific, significantDigits - 1);
    // to_chars writes no terminator; the string copy supplies the one atoi needs.
    const std::string text(buffer, result.ptr);
    const bool negative = text.front() == '-';
    const std::size_t mantissaStart = negative ? 1 : 0;
    const std::size_t ePos = text.find('e');

    std::string digits;
    for (std::size_t i = mantissaStart; i < ePos; ++i) {
        if (text[i] != '.')
            digits.push_back(text[i]);
    }
    while (digits.size() > 1 && digits.back() == '0')
        digits.pop_back();
    const int exponent = std::atoi(text.c_str() + ePos + 1);

    QString out;
    if (negative)
        out += QLatin1Char('-');
    if (exponent >= lowestPlainExponent && exponent <= highestPlainExponent) {
        std::string whole;
        std::string fraction;
        if (exponent >= 0) {
            const std::size_t wholeDigits = std::size_t(exponent) + 1;
            whole = digits.substr(0, std::min(wholeDigits, digits.size()));
            // Puts back zeros stripped above: 1200 has digits "12" and exponent 3, so two are
            // appended.
            whole.append(wholeDigits > digits.size() ? wholeDigits - digits.size() : 0, '0');
            if (digits.size() > wholeDigits)
                fraction = digits.substr(wholeDigits);
        } else {
            whole = "0";
            // 0.05 has exponent -2, giving one zero before "5".
            fraction = std::string(std::size_t(-exponent - 1), '0') + digits;
        }
        out += QString::fromLatin1(whole.data(), qsizetype(whole.size()));
        if (!fraction.empty()) {
            out += decimalSeparator;
            out += QString::fromLatin1(fraction.data(), qsizetype(fraction.size()));
        }
        return out;
    }

    out += QLatin1Char(digits.front());
    if (digits.size() > 1) {
        out += decimalSeparator;
        out += QString::fromLatin1(digits.data() + 1, qsizetype(digits.size() - 1));
    }
    out += QLatin1Char('E');
    // Printing the parsed integer drops the plus sign and zero padding: "e-05" becomes "E-5".
    out += QString::number(exponent);
    return out;
}

QString FloatToStr(double value)
{
    return FloatToStr(value, QLatin1Char(kalendo::dateSettings().DecimalSeparator));
}
