// Worker threads that read and write dates with settings of their own, while
// the thread that owns the process settings reloads them and replaces the
// clock. Run under ThreadSanitizer (the tsan preset) it shows that the forms
// that take settings share nothing unguarded with that thread.
#include "test_datetext_support.h"

#include <atomic>
#include <string>
#include <thread>
#include <vector>

namespace kalendo::test {
namespace {

struct WorkerFormat
{
    const char *pattern;
    char separator;
};

constexpr WorkerFormat kWorkerFormats[]
    = { { "dd.mm.yyyy", '.' }, { "m/d/yy", '/' }, { "yyyy-mm-dd", '-' }, { "d/m/yyyy", '.' } };
constexpr int kWorkers = 8;

/// What a worker found wrong, with the text it was working on.
struct WorkerResult
{
    int rounds = 0;
    std::string failure;
};

void Work(const DateSettings &mine, const std::atomic<bool> &stop, WorkerResult &result)
{
    const DatePattern pattern(mine.ShortDateFormat, mine);
    const DatePattern withNames("dddd, d. mmmm yyyy hh:nn ampm", mine);
    const int first = Day(2024, 1, 1);
    const int last = Day(2024, 12, 31);
    for (int day = first; !stop.load(std::memory_order_relaxed) || result.rounds == 0; ++day) {
        if (day > last) {
            day = first;
            ++result.rounds;
        }
        const std::string text = pattern.Format(day);
        if (FormatDatePattern(mine.ShortDateFormat, day, mine) != text) {
            result.failure = "FormatDatePattern differs from DatePattern: " + text;
            return;
        }
        const std::optional<TDateTime> read = TryParseShortDate(text, mine);
        if (!read || *read != day || ParseShortDate(text, mine) != day) {
            result.failure = "does not read back: " + text;
            return;
        }
        // Without a year the clock gives it: 2024 from every clock of the test.
        const std::string withoutYear = text.substr(0, text.rfind(mine.DateSeparator));
        if (mine.ShortDateFormat[0] != 'y' && ParseShortDate(withoutYear, mine) != day) {
            result.failure = "does not read back with the current year: " + withoutYear;
            return;
        }
        if (withNames.Format(day + 0.75).find(mine.LongDayNames[std::size_t(WeekdayOf(day))])
            != 0) {
            result.failure = "the long day name is missing: " + withNames.Format(day + 0.75);
            return;
        }
    }
}

TEST_F(DateTextTest, WorkersWithOwnSettingsBesideReloadsAndClockChanges)
{
    // The copies are taken before the workers start, while nothing changes.
    std::vector<DateSettings> copies;
    for (int i = 0; i < kWorkers; ++i) {
        DateSettings copy = dateSettings();
        copy.ShortDateFormat = kWorkerFormats[i % std::size(kWorkerFormats)].pattern;
        copy.DateSeparator = kWorkerFormats[i % std::size(kWorkerFormats)].separator;
        copy.LongDayNames[3] = "Tuesday " + std::to_string(i);
        copies.push_back(copy);
    }

    std::atomic<bool> stop { false };
    std::vector<WorkerResult> results(kWorkers);
    std::vector<std::thread> workers;
    for (int i = 0; i < kWorkers; ++i)
        workers.emplace_back(
            [&, i] { Work(copies[std::size_t(i)], stop, results[std::size_t(i)]); });

    // The owning thread meanwhile does what a GUI thread does on a change of
    // the system's settings, and a test's clock changes.
    for (int i = 0; i < 200; ++i) {
        if (i % 10 == 0)
            LoadDateSettings();
        else
            ReloadDateSettings();
        dateSettings().ShortDateFormat = i % 2 ? "yy/mm/dd" : "dd.mm.yyyy";
        SetNow(Day(2024, 1 + i % 12, 1) + 0.25);
        (void)FormatDatePattern("ddddd", 45356);
        (void)TryParseShortDate("5.3.24");
    }
    stop = true;
    for (std::thread &worker : workers)
        worker.join();

    for (int i = 0; i < kWorkers; ++i) {
        EXPECT_EQ(results[std::size_t(i)].failure, "") << "worker " << i;
        EXPECT_GT(results[std::size_t(i)].rounds, 0) << "worker " << i;
    }
}

} // namespace
} // namespace kalendo::test
