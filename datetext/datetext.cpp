// The settings, the clock, day numbers and the small text operations.
#include "kalendo/datetext.h"

#include "civildate.h"

#include <ctime>
#include <memory>
#include <mutex>
#include <utility>

namespace kalendo {

namespace {

std::string ConvertErrorMessage(std::string_view text)
{
    static constexpr std::string_view tail = "' ist kein g\u00fcltiges Datum";
    std::string message;
    message.reserve(text.size() + 1 + tail.size());
    message += '\'';
    message += text;
    message += tail;
    return message;
}

} // namespace

EConvertError::EConvertError(std::string_view rejectedText)
    : std::runtime_error(ConvertErrorMessage(rejectedText))
{ }

// A namespace-scope object: the loader initialises this library before any
// library or program that links it, so it is ready for their static
// initialisers too, and the library's own hot paths reach it without a call.
DateSettings detail::settings;

DateSettings &dateSettings()
{
    return detail::settings;
}

namespace {

// The clock that SetClock installed, shared so that a reader on another
// thread keeps calling the one it took while SetClock replaces it.
using Clock = std::shared_ptr<const std::function<TDateTime()>>;

struct ClockOverride
{
    std::mutex mutex;
    Clock clock;
};

ClockOverride &clockOverride()
{
    static ClockOverride state;
    return state;
}

Clock installedClock()
{
    ClockOverride &state = clockOverride();
    const std::lock_guard lock(state.mutex);
    return state.clock;
}

TDateTime LocalClock()
{
    timespec now {};
    clock_gettime(CLOCK_REALTIME, &now);
    std::tm local {};
    if (!localtime_r(&now.tv_sec, &local))
        return 0;
    const auto day = EncodeDate(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
    if (!day)
        return 0;
    const int second = local.tm_sec > 59 ? 59 : local.tm_sec; // a leap second stays in its minute
    const std::int64_t ms = local.tm_hour * 3600000LL + local.tm_min * 60000LL + second * 1000LL
        + now.tv_nsec / 1000000;
    return *day + double(ms) / double(detail::kMsPerDay);
}

} // namespace

TDateTime CurrentDateTime()
{
    const Clock clock = installedClock();
    return clock ? (*clock)() : LocalClock();
}

void SetClock(std::function<TDateTime()> clock)
{
    Clock next
        = clock ? std::make_shared<const std::function<TDateTime()>>(std::move(clock)) : nullptr;
    ClockOverride &state = clockOverride();
    {
        const std::lock_guard lock(state.mutex);
        state.clock.swap(next);
    }
    // The old clock goes here, outside the lock: its captures may run code
    // that reads the clock.
}

namespace detail {

int CurrentYear()
{
    try {
        if (const auto date = DecodeDate(CurrentDateTime()))
            return date->year;
    } catch (...) {
        // A test clock that throws must not take the parser down with it.
    }
    return DecodeDate(LocalClock()).value_or(CivilDate {}).year;
}

} // namespace detail

std::optional<int> EncodeDate(int year, int month, int day) noexcept
{
    const int number = detail::CheckedDayNumberOf(year, month, day);
    if (number == detail::kNoDay)
        return std::nullopt;
    return number;
}

std::optional<CivilDate> DecodeDate(TDateTime value) noexcept
{
    const auto split = detail::SplitValue(value);
    if (!split)
        return std::nullopt;
    return detail::CivilOf(split->day);
}

int WeekdayOf(TDateTime value) noexcept
{
    const auto split = detail::SplitValue(value);
    return split ? detail::WeekdayOfDay(split->day) : 0;
}

std::string TrimText(std::string_view text)
{
    const auto isControlOrBlank = [](char c) { return static_cast<unsigned char>(c) <= 32; };
    std::size_t begin = 0;
    std::size_t end = text.size();
    while (begin < end && isControlOrBlank(text[begin]))
        ++begin;
    while (end > begin && isControlOrBlank(text[end - 1]))
        --end;
    return std::string(text.substr(begin, end - begin));
}

std::string StripWeekday(std::string_view text)
{
    const auto marker = text.find(" (");
    if (marker == std::string_view::npos)
        return std::string(text);
    return TrimText(text.substr(0, marker));
}

} // namespace kalendo
