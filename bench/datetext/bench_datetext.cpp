// The date text library beside its peers, fed the same inputs. Before any
// timing, every peer is run once and must give the same result as ours;
// bench/ratios turns the medians into the ratios that the README shows.
//
// The peers' own input and output types (QString, icu::UnicodeString) are
// built outside the timed loop and their results are not converted back to
// UTF-8: that favours the peers, so a ratio met here is met in real use too.
#include "datefloor.h"

#include <benchmark/benchmark.h>
#include <cmath>
#include <cstdio>
#include <functional>
#include <kalendo/datetext.h>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#ifdef KALENDO_BENCH_HINNANT
#include <date/date.h>
#endif
#ifdef KALENDO_BENCH_QT
#include <QDate>
#include <QString>
#endif
#ifdef KALENDO_BENCH_ICU
#include <unicode/smpdtfmt.h>
#include <unicode/timezone.h>
#endif

using namespace kalendo;
using namespace kalendo::bench;

namespace {

// CheckPeers uses this one constant both as parser input and as the expected output of the
// writers, so it has to be the zero-padded form that they produce.
const std::string kValidText = "05.03.2024";
// Well formed to the last digit, so ParseDdMmYyyy reads all of it before the day fails the month
// check: February 2024 has 29 days.
const std::string kRejectedText = "31.02.2024";
const std::string kPattern = "dd.mm.yyyy";
// From 1 January 1970 to this date are 19787 days; adding 25569, the number of that day in the
// library, gives 45356.
constexpr double kDay = 45356; // 5 March 2024, a Tuesday
const std::string kItemText = "05.03.2024 (Di)";

// Replaces the whole settings object first, so that nothing set earlier affects a result, then
// fixes pattern and separator to the form the peers use. Has to run before CheckPeers and the
// itemtext benchmarks, which read the settings at call time.
void UseDateSettings()
{
    dateSettings() = DateSettings {};
    dateSettings().ShortDateFormat = kPattern;
    dateSettings().DateSeparator = '.';
}

// The item text as the control's FormatDateText builds it with the weekday shown.
std::string ItemTextWithSuffix(double value)
{
    const DateSettings &s = dateSettings();
    std::string text = FormatDatePattern(s.ShortDateFormat, value);
    text += " (";
    // The result of WeekdayOf is used as the index unchanged. CheckPeers compares the outcome with
    // kItemText, so an index base out of step would show there as a wrong day name.
    text += s.ShortDayNames[static_cast<std::size_t>(WeekdayOf(value))];
    text += ')';
    return text;
}

#ifdef KALENDO_BENCH_HINNANT
// 1 January 1970 in the library's day numbering.
constexpr int kUnixEpochDay = 25569;

// Empty both when the stream fails on the form and when the fields name no real day. For 5 March
// 2024 sys_days counts 19787 days, and 19787 + 25569 is 45356.
std::optional<double> ParseWithHinnant(const std::string &text)
{
    // Made anew for each text, so parse/hinnant includes the cost of building the stream.
    std::istringstream in(text);
    date::year_month_day ymd {};
    in >> date::parse("%d.%m.%Y", ymd);
    if (in.fail() || !ymd.ok())
        return std::nullopt;
    return date::sys_days(ymd).time_since_epoch().count() + kUnixEpochDay;
}
#endif

#ifdef KALENDO_BENCH_QT
// QDate counts Julian days; day 0 of the library is Julian day 2415019.
constexpr qint64 kJulianDayOfDayZero = 2415019;
// Qt patterns write the month as MM and read mm as minutes, unlike kPattern.
const QString kQtPattern = QStringLiteral("dd.MM.yyyy");
#endif

#ifdef KALENDO_BENCH_ICU
constexpr double kMsPerDay = 86400000.0;

// One formatter serves both directions. ICU reports a failed set-up through a status code and not
// by throwing, so ok() has to be asked after construction.
class IcuDates
{
public:
    IcuDates()
        : format(icu::UnicodeString::fromUTF8("dd.MM.yyyy"), icu::Locale::getGerman(), status)
    {
        // Day numbers are cut at midnight GMT. In a local zone the parsed instant would be shifted
        // by the offset, and the floor in parse could land on the day before.
        format.setTimeZone(*icu::TimeZone::getGMT());
        // Lenient parsing would roll 31.02.2024 over to 2 March instead of failing.
        format.setLenient(false);
    }
    bool ok() const { return U_SUCCESS(status); }
    std::optional<double> parse(const icu::UnicodeString &text) const
    {
        icu::ParsePosition pos(0);
        const UDate ms = format.parse(text, pos);
        // Parsing may stop before the end of the text without an error, so the end position is
        // compared with the length to refuse trailing characters.
        if (pos.getErrorIndex() >= 0 || pos.getIndex() != text.length())
            return std::nullopt;
        return std::floor(ms / kMsPerDay) + kUnixEpochDay;
    }
    icu::UnicodeString write(double value) const
    {
        icu::UnicodeString out;
        // For 45356 this is 19787 days or 1709596800000 ms, midnight GMT on 5 March 2024.
        format.format((value - kUnixEpochDay) * kMsPerDay, out);
        return out;
    }

private:
    // Must stay declared before format: members are initialised in this order, and the constructor
    // of format takes status by reference and needs it to hold U_ZERO_ERROR already.
    UErrorCode status = U_ZERO_ERROR;
    icu::SimpleDateFormat format;
};
#endif

// Counted up by Expect; main registers and runs benchmarks only while it is zero.
int failures = 0;

// Counts a mismatch and goes on, so one run names each peer that disagrees. It needs only ==,
// which lets an optional be compared with a plain value; an empty optional then counts as a
// mismatch.
template<typename T, typename U> void Expect(const char *peer, const T &got, const U &expected)
{
    if (!(got == expected)) {
        std::fprintf(stderr, "bench_datetext: %s gives a different result than expected\n", peer);
        ++failures;
    }
}

// Every peer once, before timing: a benchmark of a wrong answer measures nothing.
void CheckPeers()
{
    const std::optional<double> day = kDay;
    Expect("ParseShortDate", ParseShortDate(kValidText), kDay);
    Expect("TryParseShortDate", TryParseShortDate(kValidText), day);
    Expect(
        "TryParseShortDate (rejected text)", TryParseShortDate(kRejectedText).has_value(), false);
    // For a rejected text the exception is the result under test. Only EConvertError counts;
    // another type would leave CheckPeers and end the program.
    bool threw = false;
    try {
        ParseShortDate(kRejectedText);
    } catch (const EConvertError &) {
        threw = true;
    }
    Expect("ParseShortDate (rejected text)", threw, true);
    Expect("strptime", ParseWithStrptime(kValidText.c_str()), day);
    Expect("hand-written parser", ParseDdMmYyyy(kValidText), day);
    Expect("hand-written parser (rejected text)", ParseDdMmYyyy(kRejectedText).has_value(), false);
    Expect("FormatDatePattern", FormatDatePattern(kPattern, kDay), kValidText);
    Expect("DatePattern::Format", DatePattern(kPattern).Format(kDay), kValidText);
    Expect("civil conversion and ten characters", FormatDdMmYyyy(kDay), kValidText);
    Expect("strftime", FormatWithStrftime(kDay), kValidText);
    Expect("hand-written pattern interpreter", FormatByPattern(kPattern, kDay), kValidText);
    Expect("item text with suffix", ItemTextWithSuffix(kDay), kItemText);
#ifdef KALENDO_BENCH_HINNANT
    Expect("date::parse", ParseWithHinnant(kValidText), day);
#endif
#ifdef KALENDO_BENCH_QT
    const QDate qdate = QDate::fromString(QString::fromStdString(kValidText), kQtPattern);
    // The Julian day of 5 March 2024 is 2460375, and 2460375 - 2415019 is 45356.
    Expect("QDate::fromString", qdate.toJulianDay() - kJulianDayOfDayZero, qint64(kDay));
    Expect("QDate::toString",
        QDate::fromJulianDay(qint64(kDay) + kJulianDayOfDayZero).toString(kQtPattern),
        QString::fromStdString(kValidText));
#endif
#ifdef KALENDO_BENCH_ICU
    const IcuDates icu;
    Expect("icu::SimpleDateFormat setup", icu.ok(), true);
    Expect(
        "icu::SimpleDateFormat::parse", icu.parse(icu::UnicodeString::fromUTF8(kValidText)), day);
    Expect(
        "icu::SimpleDateFormat::format", icu.write(kDay), icu::UnicodeString::fromUTF8(kValidText));
#endif
}

// The timing loop lives inside body, so the call through std::function happens once per run and
// not once per iteration. The lambda holds its own copy of body, which therefore outlives this
// call.
void Register(const char *name, std::function<void(benchmark::State &)> body)
{
    benchmark::RegisterBenchmark(name, [body](benchmark::State &state) { body(state); });
}

// The clock starts with the first pass of the state loop, so whatever a body sets up before it is
// not measured. Results go through DoNotOptimize, or the compiler could drop the work. The part of
// a name before the slash groups the variants to compare.
void RegisterAll()
{
    // Reading.
    Register("parse/ours", [](benchmark::State &state) {
        for (auto _ : state)
            benchmark::DoNotOptimize(ParseShortDate(kValidText));
    });
    Register("parse/ours_try", [](benchmark::State &state) {
        for (auto _ : state)
            benchmark::DoNotOptimize(TryParseShortDate(kValidText));
    });
    Register("parse/strptime", [](benchmark::State &state) {
        for (auto _ : state)
            benchmark::DoNotOptimize(ParseWithStrptime(kValidText.c_str()));
    });
#ifdef KALENDO_BENCH_HINNANT
    Register("parse/hinnant", [](benchmark::State &state) {
        for (auto _ : state)
            benchmark::DoNotOptimize(ParseWithHinnant(kValidText));
    });
#endif
#ifdef KALENDO_BENCH_QT
    Register("parse/qt", [](benchmark::State &state) {
        const QString text = QString::fromStdString(kValidText);
        for (auto _ : state)
            benchmark::DoNotOptimize(QDate::fromString(text, kQtPattern));
    });
#endif
#ifdef KALENDO_BENCH_ICU
    Register("parse/icu", [](benchmark::State &state) {
        // Setting up a SimpleDateFormat is far dearer than one parse, so it is kept out of the
        // loop.
        const IcuDates icu;
        const icu::UnicodeString text = icu::UnicodeString::fromUTF8(kValidText);
        for (auto _ : state)
            benchmark::DoNotOptimize(icu.parse(text));
    });
#endif
    Register("parse/floor", [](benchmark::State &state) {
        for (auto _ : state)
            benchmark::DoNotOptimize(ParseDdMmYyyy(kValidText));
    });

    // A text that looks like a date but names no day.
    Register("reject/ours_throw", [](benchmark::State &state) {
        // The try block is inside the loop so that each iteration pays for the throw, the
        // unwinding and the catch.
        for (auto _ : state) {
            try {
                benchmark::DoNotOptimize(ParseShortDate(kRejectedText));
            } catch (const EConvertError &error) {
                benchmark::DoNotOptimize(error.what());
            }
        }
    });
    Register("reject/ours_try", [](benchmark::State &state) {
        for (auto _ : state)
            benchmark::DoNotOptimize(TryParseShortDate(kRejectedText));
    });
    Register("reject/floor", [](benchmark::State &state) {
        for (auto _ : state)
            benchmark::DoNotOptimize(ParseDdMmYyyy(kRejectedText));
    });

    // Writing.
    Register("format/ours", [](benchmark::State &state) {
        for (auto _ : state)
            benchmark::DoNotOptimize(FormatDatePattern(kPattern, kDay));
    });
    Register("format/pattern", [](benchmark::State &state) {
        // The pattern is handed over once here, while format/ours passes it on each call; the two
        // together show what a prepared pattern saves.
        const DatePattern pattern(kPattern);
        for (auto _ : state)
            benchmark::DoNotOptimize(pattern.Format(kDay));
    });
    Register("format/strftime", [](benchmark::State &state) {
        for (auto _ : state)
            benchmark::DoNotOptimize(FormatWithStrftime(kDay));
    });
#ifdef KALENDO_BENCH_QT
    Register("format/qt", [](benchmark::State &state) {
        for (auto _ : state)
            benchmark::DoNotOptimize(
                QDate::fromJulianDay(qint64(kDay) + kJulianDayOfDayZero).toString(kQtPattern));
    });
#endif
#ifdef KALENDO_BENCH_ICU
    Register("format/icu", [](benchmark::State &state) {
        const IcuDates icu;
        for (auto _ : state)
            benchmark::DoNotOptimize(icu.write(kDay));
    });
#endif
    // Scans kPattern on each call, as its counterpart to format/ours; format/fixed_floor reads no
    // pattern and is the mark for format/pattern.
    Register("format/floor", [](benchmark::State &state) {
        for (auto _ : state)
            benchmark::DoNotOptimize(FormatByPattern(kPattern, kDay));
    });
    Register("format/fixed_floor", [](benchmark::State &state) {
        for (auto _ : state)
            benchmark::DoNotOptimize(FormatDdMmYyyy(kDay));
    });

    // The control's list entry: plain date text and the text with its weekday.
    Register("itemtext/plain", [](benchmark::State &state) {
        for (auto _ : state)
            benchmark::DoNotOptimize(FormatDatePattern(dateSettings().ShortDateFormat, kDay));
    });
    // ItemTextWithSuffix begins with the same call that itemtext/plain times, so the difference
    // between the two is the price of the weekday.
    Register("itemtext/suffix", [](benchmark::State &state) {
        for (auto _ : state)
            benchmark::DoNotOptimize(ItemTextWithSuffix(kDay));
    });
}

} // namespace

int main(int argc, char **argv)
{
    // Removes the flags it knows from argv, so whatever is left is an error. Exit code 2 tells
    // that apart from the 1 of a failed check.
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 2;
    UseDateSettings();
    CheckPeers();
    if (failures != 0)
        return 1;
    RegisterAll();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
