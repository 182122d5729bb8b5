// Translation of strftime-style locale patterns into the date pattern language.
#include "strftimepattern.h"

#include <utility>

namespace kalendo::detail {

namespace {

/// One piece of a strftime pattern: a literal byte, or a conversion with its
/// padding flag ('-' or '_' for none, '0' for zeros, 0 for the default).
struct Token
{
    bool isConversion = false;
    char value = 0; ///< the literal byte, or the conversion letter
    char pad = 0;
};

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}
bool IsLetter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

/// Calls sink(Token) for each piece, the composites %D %F %T %R %r expanded
/// into their parts (so their separators show as literals), until the sink
/// returns false. Modifiers (%E, %O), flags and widths are read and dropped.
template<class Sink> bool Tokenize(std::string_view format, Sink &&sink)
{
    std::size_t i = 0;
    const std::size_t n = format.size();
    while (i < n) {
        if (format[i] != '%') {
            if (!sink(Token { false, format[i], 0 }))
                return false;
            ++i;
            continue;
        }
        std::size_t j = i + 1;
        char pad = 0;
        while (j < n
            && (format[j] == '_' || format[j] == '-' || format[j] == '0' || format[j] == '^'
                || format[j] == '#')) {
            if (format[j] == '_' || format[j] == '-' || format[j] == '0')
                pad = format[j];
            ++j;
        }
        while (j < n && IsDigit(format[j]))
            ++j;
        if (j < n && (format[j] == 'E' || format[j] == 'O'))
            ++j;
        if (j >= n) { // an unfinished conversion stays as it is written
            for (; i < n; ++i)
                if (!sink(Token { false, format[i], 0 }))
                    return false;
            return true;
        }
        const char spec = format[j];
        if (static_cast<unsigned char>(spec) >= 0x80) {
            // No conversion: kept as written, like strftime does, so that the
            // UTF-8 sequence that begins here stays whole.
            for (; i <= j; ++i)
                if (!sink(Token { false, format[i], 0 }))
                    return false;
            continue;
        }
        i = j + 1;
        const char *composite = nullptr;
        switch (spec) {
        case '%':
            composite = "%";
            break;
        case 'n':
            composite = "\n";
            break;
        case 't':
            composite = "\t";
            break;
        case 'D':
            composite = "%m/%d/%y";
            break;
        case 'F':
            composite = "%Y-%m-%d";
            break;
        case 'T':
            composite = "%H:%M:%S";
            break;
        case 'R':
            composite = "%H:%M";
            break;
        case 'r':
            composite = "%I:%M:%S %p";
            break;
        default:
            break;
        }
        if (composite) {
            if (composite[0] != '%' || composite[1] == 0) { // a plain character
                if (!sink(Token { false, composite[0], 0 }))
                    return false;
            } else if (!Tokenize(std::string_view(composite), sink)) {
                return false;
            }
            continue;
        }
        if (!sink(Token { true, spec == 'h' ? 'b' : spec, pad }))
            return false;
    }
    return true;
}

bool IsDateConversion(char spec)
{
    switch (spec) {
    case 'd':
    case 'e':
    case 'm':
    case 'y':
    case 'Y':
    case 'b':
    case 'B':
        return true;
    default:
        return false;
    }
}

bool IsTimeConversion(char spec)
{
    switch (spec) {
    case 'H':
    case 'k':
    case 'I':
    case 'l':
    case 'M':
    case 'S':
        return true;
    default:
        return false;
    }
}

/// The one literal character between the first two conversions that the
/// predicate accepts, when they follow each other with just that between.
template<class IsPart> std::optional<char> SeparatorBetween(std::string_view format, IsPart isPart)
{
    enum { Before, Between, Done } state = Before;
    std::string literal;
    bool found = false;
    Tokenize(format, [&](const Token &token) {
        if (state == Before) {
            if (token.isConversion && isPart(token.value))
                state = Between;
            return true;
        }
        if (!token.isConversion) {
            literal += token.value;
            return literal.size() <= 1; // longer cannot be a separator
        }
        found = isPart(token.value);
        state = Done;
        return false;
    });
    if (!found || literal.size() != 1 || static_cast<unsigned char>(literal[0]) > 127)
        return std::nullopt;
    return literal[0];
}

class PatternWriter
{
public:
    PatternWriter(char dateSeparator, char timeSeparator)
        : dateSeparator(dateSeparator)
        , timeSeparator(timeSeparator)
    { }

    void literal(char c) { pending += c; }

    void conversion(const Token &token)
    {
        flush();
        const bool noPadding = token.pad == '-' || token.pad == '_';
        const bool zeros = token.pad == '0';
        switch (token.value) {
        case 'd':
            run('d', noPadding ? 1 : 2);
            break;
        case 'e':
            run('d', zeros ? 2 : 1);
            break;
        case 'm':
            run('m', noPadding ? 1 : 2);
            break;
        case 'y':
            run('y', 2);
            break;
        case 'Y':
            run('y', 4);
            break;
        case 'b':
            run('m', 3);
            break;
        case 'B':
            run('m', 4);
            break;
        case 'a':
            run('d', 3);
            break;
        case 'A':
            run('d', 4);
            break;
        case 'H':
        case 'I':
            run('h', noPadding ? 1 : 2);
            break;
        case 'k':
        case 'l':
            run('h', zeros ? 2 : 1);
            break;
        case 'M':
            run('n', noPadding ? 1 : 2);
            break;
        case 'S':
            run('s', noPadding ? 1 : 2);
            break;
        case 'p':
        case 'P':
            out += "AMPM";
            break;
        default: // no counterpart in the pattern language (%Z, %j, %x, ...)
            break;
        }
    }

    std::string finish()
    {
        flush();
        return std::move(out);
    }

private:
    void run(char letter, int length)
    {
        // A run takes all equal characters that follow, so a run right behind
        // one of the same letter is written in the other case ("%d%d": ddDD).
        if (!out.empty() && out.back() == letter)
            letter = char(letter - 'a' + 'A');
        out.append(std::size_t(length), letter);
    }

    bool needsQuotes(char c) const
    {
        return IsLetter(c) || c == '\'' || c == '"' || (c == '/' && dateSeparator != '/')
            || (c == ':' && timeSeparator != ':');
    }

    void flush()
    {
        bool quote = false;
        for (const char c : pending)
            quote = quote || needsQuotes(c);
        if (!quote) {
            out += pending;
        } else {
            // Inside quotes everything is literal but the quote itself, so a
            // quote character is written inside the other kind.
            char open = 0;
            for (const char c : pending) {
                if (open == 0 || c == open) {
                    if (open)
                        out += open;
                    open = c == '\'' ? '"' : '\'';
                    out += open;
                }
                out += c;
            }
            out += open;
        }
        pending.clear();
    }

    const char dateSeparator;
    const char timeSeparator;
    std::string pending;
    std::string out;
};

} // namespace

std::string StrftimeToPattern(
    std::string_view strftimePattern, char dateSeparator, char timeSeparator)
{
    PatternWriter writer(dateSeparator, timeSeparator);
    Tokenize(strftimePattern, [&](const Token &token) {
        if (token.isConversion)
            writer.conversion(token);
        else
            writer.literal(token.value);
        return true;
    });
    return writer.finish();
}

std::string StrftimeToPattern(std::string_view strftimePattern)
{
    return StrftimeToPattern(strftimePattern, DateSeparatorOf(strftimePattern).value_or('/'),
        TimeSeparatorOf(strftimePattern).value_or(':'));
}

std::optional<char> DateSeparatorOf(std::string_view strftimePattern)
{
    return SeparatorBetween(strftimePattern, IsDateConversion);
}

std::optional<char> TimeSeparatorOf(std::string_view strftimePattern)
{
    return SeparatorBetween(strftimePattern, IsTimeConversion);
}

NumericDate NumericDateOf(std::string_view dateFormat)
{
    std::string order; // 'd', 'm', 'y' in their first appearance
    bool fourDigitYear = true;
    Tokenize(dateFormat, [&](const Token &token) {
        if (!token.isConversion)
            return true;
        char part = 0;
        switch (token.value) {
        case 'd':
        case 'e':
            part = 'd';
            break;
        case 'm':
        case 'b':
        case 'B':
            part = 'm';
            break;
        case 'y':
        case 'Y':
            part = 'y';
            break;
        default:
            return true;
        }
        if (order.find(part) == std::string::npos) {
            order += part;
            if (part == 'y')
                fourDigitYear = token.value == 'Y';
        }
        return order.size() < 3;
    });
    NumericDate date;
    if (order.size() == 3) {
        if (order[0] == 'y')
            date.order = NumericDate::Order::YearMonthDay;
        else if (order.find('d') < order.find('m'))
            date.order = NumericDate::Order::DayMonthYear;
        date.fourDigitYear = fourDigitYear;
    }
    return date;
}

HourFlags HourFlagsOf(std::string_view timeFormat)
{
    HourFlags flags;
    Tokenize(timeFormat, [&](const Token &token) {
        if (!token.isConversion)
            return true;
        switch (token.value) {
        case 'H':
        case 'I':
            flags.leadingZero = token.pad != '-' && token.pad != '_';
            flags.twelveHour = token.value == 'I';
            return false;
        case 'k':
        case 'l':
            flags.leadingZero = token.pad == '0';
            flags.twelveHour = token.value == 'l';
            return false;
        default:
            return true;
        }
    });
    return flags;
}

std::string BuildTimePattern(HourFlags flags, bool withSeconds)
{
    std::string pattern = flags.leadingZero ? "hh:mm" : "h:mm";
    if (withSeconds)
        pattern += ":ss";
    if (flags.twelveHour)
        pattern += " AMPM";
    return pattern;
}

std::string LongDatePattern(std::string_view dateTimeFormat, std::string_view dateFormat,
    char dateSeparator, char timeSeparator)
{
    // %x stands for the short date; only the first is expanded, which keeps
    // the cost linear whatever the input.
    std::string expanded;
    bool dateInserted = false;
    for (std::size_t i = 0; i < dateTimeFormat.size(); ++i) {
        const char c = dateTimeFormat[i];
        if (c == '%' && i + 1 < dateTimeFormat.size()) {
            std::size_t spec = i + 1;
            if (dateTimeFormat[spec] == 'E' && spec + 1 < dateTimeFormat.size())
                ++spec;
            if (dateTimeFormat[spec] == 'x') {
                if (!dateInserted)
                    expanded += dateFormat;
                dateInserted = true;
                i = spec;
                continue;
            }
            expanded += c;
            expanded += dateTimeFormat[++i]; // keeps %% from starting a conversion
            continue;
        }
        expanded += c;
    }

    // Keep the words (blank-separated) that hold no time or zone conversion.
    std::string kept;
    bool hasDate = false;
    std::size_t start = 0;
    while (start <= expanded.size()) {
        std::size_t stop = expanded.find(' ', start);
        if (stop == std::string::npos)
            stop = expanded.size();
        const std::string_view word = std::string_view(expanded).substr(start, stop - start);
        bool timeWord = false;
        bool dateWord = false;
        Tokenize(word, [&](const Token &token) {
            if (!token.isConversion)
                return true;
            switch (token.value) {
            case 'H':
            case 'k':
            case 'I':
            case 'l':
            case 'M':
            case 'S':
            case 'X':
            case 'p':
            case 'P':
            case 'Z':
            case 'z':
            case 's':
            case 'c':
                timeWord = true;
                return false;
            case 'a':
            case 'A':
                dateWord = true;
                return true;
            default:
                dateWord = dateWord || IsDateConversion(token.value);
                return true;
            }
        });
        if (!timeWord && !word.empty()) {
            if (!kept.empty())
                kept += ' ';
            kept += word;
            hasDate = hasDate || dateWord;
        }
        start = stop + 1;
    }
    if (!hasDate)
        return {};
    // The punctuation that led over to the time ("%A, %H:%M") goes with it.
    while (!kept.empty() && (kept.back() == ',' || kept.back() == ';' || kept.back() == ' '))
        kept.pop_back();
    return StrftimeToPattern(kept, dateSeparator, timeSeparator);
}

} // namespace kalendo::detail
