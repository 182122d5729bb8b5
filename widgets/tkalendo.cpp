#include "kalendo/tkalendo.h"

#include "civildate.h"

#include <QCalendarWidget>
#include <QCoreApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QScreen>
#include <QSignalBlocker>
#include <QString>
#include <QStringList>
#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <kalendo/handlerguard.h>
#include <limits>
#include <optional>
#include <string>
#include <utility>

namespace {

using kalendo::TDateTime;

// The date library's own range and day length, from its inline header rather
// than a copy of the numbers.
using kalendo::detail::kFirstDay;
using kalendo::detail::kLastDay;
using kalendo::detail::kMsPerDay;
constexpr int kDaySpan = kLastDay - kFirstDay;
static_assert(TKalendo::MaxDayScope == kDaySpan && TKalendo::MaxDefaultRelativeToday == kDaySpan);

// A value taken apart as the date library does: rounded to the millisecond,
// the day the quotient cut toward zero, the time of day the remainder without
// its sign. Nothing for values beyond any sensible clock (NaN, infinities).
struct Moment
{
    std::int64_t day;
    std::int64_t msOfDay;
};

std::optional<Moment> split(TDateTime value) noexcept
{
    if (!(std::fabs(value) < 1e9))
        return std::nullopt;
    const std::int64_t ms = std::llround(value * static_cast<double>(kMsPerDay));
    const std::int64_t rest = ms % kMsPerDay;
    return Moment { ms / kMsPerDay, rest < 0 ? -rest : rest };
}

// The value of a day at a time of day: before day 0 the time counts
// backwards, as a value is taken apart (-1.25 is day -1 at 06:00). Adding
// whole days to such a value would not move it by days around day 0.
TDateTime compose(std::int64_t day, std::int64_t msOfDay) noexcept
{
    const double time = static_cast<double>(msOfDay) / static_cast<double>(kMsPerDay);
    return day < 0 ? static_cast<double>(day) - time : static_cast<double>(day) + time;
}

// The typed-length limit counts characters, not UTF-8 bytes.
int characterCount(std::string_view text) noexcept
{
    const auto count = std::count_if(text.begin(), text.end(),
        [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; });
    return static_cast<int>(std::min<std::ptrdiff_t>(count, INT_MAX));
}

// The weekday marker " (Xx)" behind a date text, in the list and in the text.
void appendWeekday(std::string &text, TDateTime value, const kalendo::DateSettings &settings)
{
    const int weekday = kalendo::WeekdayOf(value);
    text += " (";
    if (weekday >= 1 && weekday <= 7) // always, for the days the library defines
        text += settings.ShortDayNames[static_cast<std::size_t>(weekday)];
    text += ')';
}

// Overwrites a text from UTF-8; an unshared text with room takes no
// allocation, which a list of a thousand items shows.
void assignUtf8(QString &text, std::string_view utf8)
{
    const bool ascii = std::all_of(
        utf8.begin(), utf8.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    if (!ascii) {
        text = QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
        return;
    }
    text.resize(static_cast<qsizetype>(utf8.size()));
    auto *out = reinterpret_cast<char16_t *>(text.data());
    for (const char c : utf8)
        *out++ = static_cast<char16_t>(c);
}

// The whole day of a value as a range bound, or NaN (unset) for a value
// without a day of years 1 to 9999.
double boundDay(double value) noexcept
{
    const auto civil = kalendo::DecodeDate(value);
    if (!civil)
        return std::numeric_limits<double>::quiet_NaN();
    const auto day = kalendo::EncodeDate(civil->year, civil->month, civil->day);
    return day ? double(*day) : std::numeric_limits<double>::quiet_NaN();
}

QDate qDateOf(TDateTime value) noexcept
{
    const auto civil = kalendo::DecodeDate(value);
    return civil ? QDate(civil->year, civil->month, civil->day) : QDate();
}

// NaN never equals itself: two unset bounds are the same bound. Bounds are
// whole days of years 1 to 9999 or NaN, so two bounds differ exactly when
// their QDates (boundDate) do.
bool sameBound(double a, double b) noexcept
{
    return (std::isnan(a) && std::isnan(b)) || a == b;
}

// The day number of a QDate; nothing for an invalid one or one outside years
// 1 to 9999.
std::optional<TDateTime> dayOf(QDate date) noexcept
{
    if (!date.isValid())
        return std::nullopt;
    const auto day = kalendo::EncodeDate(date.year(), date.month(), date.day());
    return day ? std::optional<TDateTime>(double(*day)) : std::nullopt;
}

// A range bound from a QDate: an invalid QDate and the days the library does
// not have leave the side open (NaN), as for MinDate and MaxDate.
double boundOf(QDate date) noexcept
{
    const auto day = dayOf(date);
    return day ? *day : std::numeric_limits<double>::quiet_NaN();
}

QDate boundDate(double bound) noexcept
{
    return std::isnan(bound) ? QDate() : qDateOf(bound);
}

} // namespace

struct TKalendo::State
{
    explicit State(TKalendo *owner)
        : q(owner)
    { }

    TKalendo *const q;

    // The fields in their published order.
    TDateTime date = -1;
    int dayScope = 7;
    int defaultRelativeToday = 0;
    bool displayWeekday = true;
    bool dateValid = true;

    // The texts of the last rebuild, overwritten by the next one: the base
    // copies them into its list, so their buffers can be reused.
    QStringList texts;

    bool calendarPopup = false;
    double minDay = std::numeric_limits<double>::quiet_NaN(); ///< NaN: unset
    double maxDay = std::numeric_limits<double>::quiet_NaN();
    QPointer<QCalendarWidget> calendar; ///< made on its first opening

    // The Qt-native side.
    QDate reportedDate; ///< date() as dateChanged last told it
    int operationDepth = 0; ///< operations of the control's own under way
    bool reportQueued = false;
    bool picked = false; ///< the user's change under way is a pick of a day
    bool listBuilt = false; ///< a RebuildDateList has run
    bool rebuildPending = false; ///< a range kept for when the control has a parent
    std::optional<QDate> pendingDate; ///< a setDate kept for the same
    QString pendingText; ///< the text that setDate wrote then
    bool readOnly = false;

    bool admits(double day) const noexcept
    {
        return (std::isnan(minDay) || day >= minDay) && (std::isnan(maxDay) || day <= maxDay);
    }

    void announceDate(TDateTime oldDate, bool oldValid, const QDate &oldSelected) const;
    void reportDate(bool byUser);
    void queueReport();
    void setMinDay(double bound);
    void setMaxDay(double bound);
    void rebuildKeepingDay(std::optional<TDateTime> held);
    void selectItemOf(const QString &text);
    std::optional<TDateTime> dayOfText() const noexcept;
    void applyPending();
    void applyReadOnly() const;
    void followLocale();

    // Reports date() once an operation of the control's own is done: the
    // operation may write the text several times, and listeners must not
    // run in the middle of it. Nested operations report once, from the
    // outermost; a user's action reports dateEdited too.
    class Operation
    {
    public:
        explicit Operation(TKalendo *control, bool byUser = false)
            : self(control)
            , byUser(byUser)
        {
            ++control->d->operationDepth;
        }
        ~Operation()
        {
            if (self && --self->d->operationDepth == 0)
                self->d->reportDate(byUser);
        }
        Operation(const Operation &) = delete;
        Operation &operator=(const Operation &) = delete;

    private:
        QPointer<TKalendo> self;
        bool byUser;
    };

    void applyCalendarRange() const
    {
        if (!calendar)
            return;
        const QDate first = qDateOf(std::isnan(minDay) ? double(kFirstDay) : minDay);
        const QDate last = qDateOf(std::isnan(maxDay) ? double(kLastDay) : maxDay);
        // An empty range shows its first day only; admits() refuses the pick.
        calendar->setDateRange(first, std::max(first, last));
    }
};

namespace {
// Lists longer than this are made afresh, not kept between rebuilds.
constexpr qsizetype kKeptTexts = 2048;
} // namespace

namespace {
void fixTextDirection(QLineEdit *edit, Qt::LayoutDirection direction);
} // namespace

TKalendo::TKalendo(QWidget *owner)
    : TCustomComboBox(owner)
    , d(std::make_unique<State>(this))
{
    // The base made its field before this class could see it polished.
    if (QLineEdit *edit = lineEdit())
        fixTextDirection(edit, layoutDirection());
    d->defaultRelativeToday = 0;
    d->date = kalendo::CurrentDateTime();
    d->dateValid = true;
    d->dayScope = 7;
    d->displayWeekday = true;
    // Both are kept by the base until the window exists.
    SetMaxLength(characterCount(kalendo::dateSettings().ShortDateFormat));
    SetText(QString::fromStdString(FormatDateText(kalendo::CurrentDateTime())));
    d->reportedDate = date();

    // The user's own changes, each after its OnChange: typing, pasting, a
    // pick from the list, the wheel, Up and Down, a calendar day.
    connect(this, &TCustomComboBox::Clicked, this, [this] { d->picked = true; });
    connect(this, &TCustomComboBox::Changed, this, [this] {
        const bool picked = std::exchange(d->picked, false);
        const QPointer<TKalendo> self(this);
        d->reportDate(true);
        if (self && picked) {
            try {
                Q_EMIT dateEntered(date());
            } catch (...) {
                kalendo::reportException(std::current_exception());
            }
        }
    });
    // QComboBox's own functions write the text without the base: told from
    // the event loop, so that a pick is reported as the user's first.
    connect(this, &QComboBox::editTextChanged, this, [this] { d->queueReport(); });
    connect(this, &QComboBox::currentIndexChanged, this, [this] { d->queueReport(); });
}

TKalendo::~TKalendo()
{
    // The combo box's own destruction may still signal; the state is gone.
    disconnect(this, nullptr, this, nullptr);
}

kalendo::TDateTime TKalendo::Date() const
{
    return d->date;
}

bool TKalendo::DateValid() const
{
    return d->dateValid;
}

int TKalendo::DayScope() const
{
    return d->dayScope;
}

void TKalendo::SetDayScope(int value)
{
    // Through 64 bits, as the absolute value of INT_MIN does not fit an int.
    const int scope
        = static_cast<int>(std::min<std::int64_t>(std::abs(std::int64_t { value }), MaxDayScope));
    if (scope != d->dayScope) {
        d->dayScope = scope;
        Q_EMIT DayScopeChanged(scope);
    }
    RebuildDateList(); // also for an equal value: a rebuild after midnight moves the list
}

int TKalendo::DefaultRelativeToday() const
{
    return d->defaultRelativeToday;
}

void TKalendo::SetDefaultRelativeToday(int value)
{
    const int offset = std::clamp(value, -MaxDefaultRelativeToday, MaxDefaultRelativeToday);
    if (offset == d->defaultRelativeToday)
        return;
    d->defaultRelativeToday = offset;
    Q_EMIT DefaultRelativeTodayChanged(offset);
    RebuildDateList();
}

bool TKalendo::DisplayWeekday() const
{
    return d->displayWeekday;
}

void TKalendo::SetDisplayWeekday(bool value)
{
    if (value == d->displayWeekday)
        return;
    d->displayWeekday = value;
    Q_EMIT DisplayWeekdayChanged(value);
    RebuildDateList();
}

void TKalendo::RebuildDateList()
{
    // Without a parent every list operation raises EInvalidOperation; asking
    // early spares making the texts. Nothing has changed at that point.
    (void)ItemsCount();
    const State::Operation operation(this);
    d->listBuilt = true;

    // One reading of the clock for the whole list: read per item, a rebuild
    // that spans midnight would list one day twice or skip one.
    const auto now = split(kalendo::CurrentDateTime());
    const std::int64_t lower = std::int64_t { d->defaultRelativeToday } - d->dayScope;
    const std::int64_t upper = std::int64_t { d->defaultRelativeToday } + d->dayScope;

    // Only days of years 1 to 9999 are listed; the rest of the range is cut
    // off, so the list may be shorter than 2 * _DayScope + 1 near either end.
    std::int64_t firstDay = 0;
    std::int64_t count = 0;
    if (now) {
        firstDay = std::max<std::int64_t>(now->day + lower, kFirstDay);
        std::int64_t lastDay = std::min<std::int64_t>(now->day + upper, kLastDay);
        // Bounds are whole days of years 1 to 9999, so they convert exactly.
        if (!std::isnan(d->minDay))
            firstDay = std::max(firstDay, static_cast<std::int64_t>(d->minDay));
        if (!std::isnan(d->maxDay))
            lastDay = std::min(lastDay, static_cast<std::int64_t>(d->maxDay));
        count = std::max<std::int64_t>(0, lastDay - firstDay + 1);
    }

    const kalendo::DateSettings &settings = kalendo::dateSettings();
    // The short date pattern read once for the whole list.
    const kalendo::DatePattern pattern(settings.ShortDateFormat);

    // One replacement of the whole list (the edit text kept, nothing
    // selected). At most one text beyond the capacity is made: the base keeps
    // what fits and refuses the rest with EOutOfResources.
    const std::int64_t made = std::min<std::int64_t>(count, std::int64_t { ItemCapacity } + 1);
    QStringList fresh;
    QStringList &texts = made <= kKeptTexts ? d->texts : fresh;
    texts.resize(static_cast<qsizetype>(made));
    std::string text;
    for (qsizetype i = 0; i < texts.size(); ++i) {
        // As FormatDateText writes it.
        const TDateTime value = compose(firstDay + i, now->msOfDay);
        text = pattern.Format(value);
        if (d->displayWeekday)
            appendWeekday(text, value, settings);
        assignUtf8(texts[i], text);
    }
    if (made > kKeptTexts)
        d->texts = QStringList();

    // The default date sits at position _DayScope, unless the range was cut
    // before it or it lies itself outside years 1 to 9999 (then nothing is
    // selected and Date becomes -1). Replacing and selecting in one step
    // writes the field once.
    const std::int64_t defaultIndex
        = now ? now->day + d->defaultRelativeToday - firstDay : std::int64_t { -1 };
    const bool selectable = count > 0 && defaultIndex >= 0 && defaultIndex < made;
    ReplaceItems(texts, selectable ? static_cast<int>(defaultIndex) : -1);

    TDateTime date = -1;
    try {
        date = kalendo::ParseShortDate(StripWeekday(ItemsGet(ItemIndex()).toStdString()));
    } catch (...) {
        date = -1; // as a rule: the format's texts do not parse back
    }
    const TDateTime oldDate = d->date;
    const QDate oldSelected = selectedDate();
    d->date = date;
    d->announceDate(oldDate, d->dateValid, oldSelected);

    SetMaxLength(characterCount(settings.ShortDateFormat));
}

void TKalendo::ValidateDateText()
{
    const State::Operation operation(this);
    const TDateTime oldDate = d->date;
    const bool oldValid = d->dateValid;
    const QDate oldSelected = selectedDate();
    d->date = -1;
    try {
        const QString text = Text();
        if (text.isEmpty()) {
            d->dateValid = false;
        } else {
            try {
                const TDateTime value = kalendo::ParseShortDate(StripWeekday(text.toStdString()));
                if (d->admits(value)) {
                    d->date = value;
                    SetText(QString::fromStdString(FormatDateText(value)));
                    d->dateValid = true;
                } else {
                    // A day outside MinDate..MaxDate is no date, as an unreadable text.
                    d->dateValid = false;
                    SelectAll();
                }
            } catch (...) {
                d->date = -1;
                d->dateValid = false;
                SelectAll();
            }
        }
    } catch (...) {
        d->date = -1;
        d->dateValid = false;
    }

    // Listeners run user code; whatever they throw must not leave this function.
    try {
        d->announceDate(oldDate, oldValid, oldSelected);
    } catch (...) {
        kalendo::reportException(std::current_exception());
    }
}

std::string TKalendo::FormatDateText(kalendo::TDateTime value) const
{
    const kalendo::DateSettings &settings = kalendo::dateSettings();
    std::string text = kalendo::FormatDatePattern(settings.ShortDateFormat, value);
    if (d->displayWeekday)
        appendWeekday(text, value, settings);
    return text;
}

std::string TKalendo::StripWeekday(std::string_view text)
{
    return kalendo::StripWeekday(text);
}

void TKalendo::HandleExit()
{
    ValidateDateText();
    const QPointer<TKalendo> self(this);
    // As in ValidateDateText: what a listener throws stays here, so that the
    // focus change and OnExit go on.
    try {
        Q_EMIT dateEntered(selectedDate());
    } catch (...) {
        kalendo::reportException(std::current_exception());
    }
    if (self)
        TCustomComboBox::HandleExit();
}

bool TKalendo::CalendarPopup() const
{
    return d->calendarPopup;
}

void TKalendo::SetCalendarPopup(bool on)
{
    if (on == d->calendarPopup)
        return;
    d->calendarPopup = on;
    if (!on && d->calendar)
        d->calendar->hide();
    Q_EMIT CalendarPopupChanged(on);
}

double TKalendo::MinDate() const
{
    return d->minDay;
}

void TKalendo::SetMinDate(double day)
{
    const State::Operation operation(this); // a text outside the range no longer names a date
    d->setMinDay(boundDay(day));
}

void TKalendo::State::setMinDay(double bound)
{
    if (sameBound(bound, minDay))
        return;
    minDay = bound;
    applyCalendarRange();
    Q_EMIT q->MinDateChanged(bound);
    Q_EMIT q->minimumDateChanged(boundDate(bound));
}

void TKalendo::ResetMinDate()
{
    SetMinDate(std::numeric_limits<double>::quiet_NaN());
}

bool TKalendo::HasMinDate() const
{
    return !std::isnan(d->minDay);
}

double TKalendo::MaxDate() const
{
    return d->maxDay;
}

void TKalendo::SetMaxDate(double day)
{
    const State::Operation operation(this);
    d->setMaxDay(boundDay(day));
}

void TKalendo::State::setMaxDay(double bound)
{
    if (sameBound(bound, maxDay))
        return;
    maxDay = bound;
    applyCalendarRange();
    Q_EMIT q->MaxDateChanged(bound);
    Q_EMIT q->maximumDateChanged(boundDate(bound));
}

void TKalendo::ResetMaxDate()
{
    SetMaxDate(std::numeric_limits<double>::quiet_NaN());
}

bool TKalendo::HasMaxDate() const
{
    return !std::isnan(d->maxDay);
}

QDate TKalendo::selectedDate() const
{
    return d->dateValid ? qDateOf(d->date) : QDate();
}

void TKalendo::showPopup()
{
    if (d->readOnly)
        return;
    // In the list-only style a picked day would have to be an item: the list it is.
    if (!d->calendarPopup || Style() != csDropDown) {
        TCustomComboBox::showPopup();
        return;
    }
    if (!NotifyDropDown())
        return;

    if (!d->calendar) {
        // A popup window of its own: the focus tracker takes a move into it
        // for a change of window, not of control, so nothing is left or entered.
        auto *calendar = new QCalendarWidget(this);
        calendar->setWindowFlags(Qt::Popup);
        calendar->setObjectName(QStringLiteral("calendarPopup"));
        //: accessible name of the month calendar that opens below the date field
        calendar->setAccessibleName(tr("Calendar"));
        calendar->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
        const auto pick = [this](QDate date) {
            if (d->calendar)
                d->calendar->hide();
            const auto day = dayOf(date);
            if (!day || !d->admits(*day))
                return;
            const State::Operation operation(this, true);
            const QString text = QString::fromStdString(FormatDateText(*day));
            {
                // The list keeps in step, so Up and Down go on from the picked day.
                const QSignalBlocker blocker(this);
                const int index = findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
                if (index != currentIndex())
                    setCurrentIndex(index);
            }
            SetText(text);
            NotifyUserSelection();
        };
        calendar->installEventFilter(this);
        connect(calendar, &QCalendarWidget::clicked, this, pick);
        connect(calendar, &QCalendarWidget::activated, this, pick);
        d->calendar = calendar;
    }
    QCalendarWidget *calendar = d->calendar;
    d->applyCalendarRange();

    // The day of the text when it reads as one, else the default date.
    QDate shown;
    if (const auto typed = d->dayOfText())
        shown = qDateOf(*typed);
    if (!shown.isValid()) {
        if (const auto now = split(kalendo::CurrentDateTime())) {
            const std::int64_t day
                = std::clamp<std::int64_t>(now->day + d->defaultRelativeToday, kFirstDay, kLastDay);
            shown = qDateOf(double(day));
        }
    }
    if (shown.isValid())
        calendar->setSelectedDate(shown); // clamped into the range by the calendar

    // Below the control, or above it where the screen ends.
    const QSize size = calendar->sizeHint();
    QPoint at = mapToGlobal(QPoint(0, height()));
    if (const QScreen *where = screen()) {
        const QRect room = where->availableGeometry();
        if (at.y() + size.height() > room.bottom() + 1)
            at.setY(mapToGlobal(QPoint(0, 0)).y() - size.height());
        at.setX(std::clamp(
            at.x(), room.left(), std::max(room.left(), room.right() + 1 - size.width())));
    }
    calendar->resize(size);
    calendar->move(at);
    calendar->show();
    calendar->setFocus(Qt::PopupFocusReason);
}

bool TKalendo::eventFilter(QObject *watched, QEvent *event)
{
    // However the calendar closes (a pick, Escape, a click elsewhere), the
    // arrow button that a mouse press sank comes up again: the combo box's own
    // hidePopup resets it, and with its list closed does nothing else.
    if (watched == d->calendar && event->type() == QEvent::Hide)
        QComboBox::hidePopup();
    return TCustomComboBox::eventFilter(watched, event);
}

namespace {

// QLineEdit lays its text out in the direction of the text's first strong
// character until told otherwise, while the list's delegate draws every item
// in the view's layout direction. A date with Arabic day names would then
// read "(name) date" in a left-to-right field and a date with Latin names
// "date (name)" in a right-to-left one, unlike the list below it. The line
// control takes a fixed direction only from the direction keys, handed here
// straight to the field's own handler: no event filter, hook or OnKeyDown
// sees them, and the text stays as it is.
void fixTextDirection(QLineEdit *edit, Qt::LayoutDirection direction)
{
    QKeyEvent key(QEvent::KeyPress,
        direction == Qt::RightToLeft ? Qt::Key_Direction_R : Qt::Key_Direction_L, Qt::NoModifier);
    static_cast<QObject *>(edit)->event(&key);
}

} // namespace

void TKalendo::hidePopup()
{
    if (d->calendar && d->calendar->isVisible()) {
        d->calendar->hide();
        return;
    }
    TCustomComboBox::hidePopup();
}

void TKalendo::HandleKeyPress(char &Key)
{
    const bool passes = Key == kalendo::dateSettings().DateSeparator || Key == '\b' || Key == '\t'
        || (Key >= '0' && Key <= '9');
    if (!passes)
        Key = '\0';
    TCustomComboBox::HandleKeyPress(Key);
}

void TKalendo::HandleKeyDown(quint16 &Key, TShiftState Shift)
{
    constexpr quint16 vkEnd = 35, vkHome = 36, vkLeft = 37, vkRight = 39;
    const bool caretKey = Key == vkEnd || Key == vkHome || Key == vkLeft || Key == vkRight;
    if (caretKey && !d->readOnly) { // a read-only text is not written by the user's keys
        const QString text = Text();
        const QString stripped = QString::fromStdString(StripWeekday(text.toStdString()));
        if (stripped != text)
            SetText(stripped);
    }
    TCustomComboBox::HandleKeyDown(Key, Shift);
}

// Raises the change signals of Date, DateValid and selectedDate() for what
// differs from the values before.
void TKalendo::State::announceDate(TDateTime oldDate, bool oldValid, const QDate &oldSelected) const
{
    if (date != oldDate)
        Q_EMIT q->DateChanged(date);
    if (dateValid != oldValid)
        Q_EMIT q->DateValidChanged(dateValid);
    if (q->selectedDate() != oldSelected)
        Q_EMIT q->selectedDateChanged(q->selectedDate());
}

// --- the Qt-native face -----------------------------------------------------

void TKalendo::State::reportDate(bool byUser)
{
    const QDate now = q->date();
    if (now == reportedDate)
        return;
    reportedDate = now;
    // What a listener throws stays here, as for the other signals.
    const QPointer<TKalendo> self(q);
    try {
        Q_EMIT q->dateChanged(now);
        if (self && byUser)
            Q_EMIT q->dateEdited(now);
    } catch (...) {
        kalendo::reportException(std::current_exception());
    }
}

void TKalendo::State::queueReport()
{
    if (reportQueued || operationDepth > 0)
        return;
    reportQueued = true;
    QMetaObject::invokeMethod(
        q,
        [this] {
            reportQueued = false;
            reportDate(false);
        },
        Qt::QueuedConnection);
}

void TKalendo::textWritten()
{
    if (d->operationDepth == 0)
        d->reportDate(false);
}

QDate TKalendo::date() const
{
    const auto day = d->dayOfText();
    return day && d->admits(*day) ? qDateOf(*day) : QDate();
}

void TKalendo::setDate(QDate date)
{
    const State::Operation operation(this);
    try {
        const auto day = dayOf(date);
        const QString text = day ? QString::fromStdString(FormatDateText(*day)) : QString();
        if (parentWidget()) {
            d->pendingDate.reset();
            d->selectItemOf(text);
        } else {
            d->pendingDate = date;
            d->pendingText = text;
        }
        SetText(text);
        ValidateDateText();
    } catch (...) {
        kalendo::reportException(std::current_exception());
    }
}

QDate TKalendo::minimumDate() const
{
    return boundDate(d->minDay);
}

void TKalendo::setMinimumDate(QDate day)
{
    setDateRange(day, maximumDate());
}

void TKalendo::clearMinimumDate()
{
    setDateRange(QDate(), maximumDate());
}

QDate TKalendo::maximumDate() const
{
    return boundDate(d->maxDay);
}

void TKalendo::setMaximumDate(QDate day)
{
    setDateRange(minimumDate(), day);
}

void TKalendo::clearMaximumDate()
{
    setDateRange(minimumDate(), QDate());
}

void TKalendo::setDateRange(QDate min, QDate max)
{
    const double first = boundOf(min);
    const double last = boundOf(max);
    if (sameBound(first, d->minDay) && sameBound(last, d->maxDay))
        return;
    const State::Operation operation(this);
    try {
        d->setMinDay(first);
        d->setMaxDay(last);
        if (parentWidget())
            d->rebuildKeepingDay(d->dayOfText());
        else
            d->rebuildPending = true;
    } catch (...) {
        kalendo::reportException(std::current_exception());
    }
}

// A rebuild selects the default date; the day the control held is kept
// instead, written anew (the settings may have changed), and validated. A
// text that names no day is kept as it is.
void TKalendo::State::rebuildKeepingDay(std::optional<TDateTime> held)
{
    const Operation operation(q);
    const QString before = q->Text();
    q->RebuildDateList();
    const QString text = held ? QString::fromStdString(q->FormatDateText(*held)) : before;
    selectItemOf(text);
    q->SetText(text);
    q->ValidateDateText();
}

// Selects the list item that shows the text, none when there is none: then
// the field is emptied, and the caller writes the text.
void TKalendo::State::selectItemOf(const QString &text)
{
    const int index
        = text.isEmpty() ? -1 : q->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (index != q->currentIndex())
        q->SetItemIndex(index);
}

// The day the text names under the current settings, the range aside.
std::optional<TDateTime> TKalendo::State::dayOfText() const noexcept
{
    try {
        return kalendo::TryParseShortDate(kalendo::StripWeekday(q->Text().toStdString()));
    } catch (...) {
        return std::nullopt; // as a rule bad_alloc
    }
}

void TKalendo::State::applyPending()
{
    try {
        if (std::exchange(rebuildPending, false))
            rebuildKeepingDay(dayOfText());
        // Unless the program wrote another text meanwhile, the day's list item
        // is selected now that there can be a list.
        if (const auto date = std::exchange(pendingDate, std::nullopt);
            date && q->Text() == pendingText)
            q->setDate(*date);
    } catch (...) {
        kalendo::reportException(std::current_exception());
    }
}

bool TKalendo::isReadOnly() const
{
    return d->readOnly;
}

void TKalendo::setReadOnly(bool on)
{
    if (on == d->readOnly)
        return;
    d->readOnly = on;
    d->applyReadOnly();
    if (on)
        hidePopup();
}

void TKalendo::State::applyReadOnly() const
{
    if (QLineEdit *edit = q->lineEdit())
        edit->setReadOnly(readOnly);
}

// The settings are process-wide; each control rebuilds its own list with
// them, keeping its day. A list never built stays empty, as it would without
// the notice.
void TKalendo::State::followLocale()
{
    try {
        // The text was written under the old settings, which another control
        // may have reloaded already: the day last reported stands for it.
        const auto held = reportedDate.isValid() ? dayOf(reportedDate) : dayOfText();
        kalendo::ReloadDateSettings();
        if (listBuilt && q->parentWidget())
            rebuildKeepingDay(held);
    } catch (...) {
        kalendo::reportException(std::current_exception());
    }
}

bool TKalendo::event(QEvent *event)
{
    switch (event->type()) {
    case QEvent::ParentChange:
        if (parentWidget()) {
            const bool handled = TCustomComboBox::event(event);
            d->applyPending();
            return handled;
        }
        break;
    case QEvent::ChildPolished:
        // A change of Style makes a fresh line edit, which is polished before
        // the user can reach it.
        d->applyReadOnly();
        if (QLineEdit *edit = lineEdit();
            edit && static_cast<QChildEvent *>(event)->child() == edit)
            fixTextDirection(edit, layoutDirection());
        break;
    case QEvent::LayoutDirectionChange:
        if (QLineEdit *edit = lineEdit())
            fixTextDirection(edit, layoutDirection());
        break;
    case QEvent::LocaleChange:
        // The system's notice gives every widget the application's locale; a
        // locale set on this widget or a parent (QWidget::setLocale) is the
        // widget's own and leaves the process-wide settings alone.
        if (locale() == QLocale())
            d->followLocale();
        break;
    default:
        break;
    }
    return TCustomComboBox::event(event);
}

void TKalendo::keyPressEvent(QKeyEvent *event)
{
    if (d->readOnly) {
        // The keys with which QComboBox changes the item or opens the list;
        // in the list-only style also its search by typed letters. The rest
        // reaches the read-only line edit, which still selects and copies.
        const bool listOnly = !lineEdit();
        const bool alt = event->modifiers() & Qt::AltModifier;
        // The typing filter swallows the characters of Ctrl+C and Ctrl+A; with
        // nothing to type, the line edit copies and selects as it would.
        if (!listOnly
            && (event->matches(QKeySequence::Copy) || event->matches(QKeySequence::SelectAll))) {
            QCoreApplication::sendEvent(lineEdit(), event);
            return;
        }
        switch (event->key()) {
        case Qt::Key_Up:
        case Qt::Key_Down:
        case Qt::Key_PageUp:
        case Qt::Key_PageDown:
        case Qt::Key_F4:
            event->accept();
            return;
        case Qt::Key_Home:
        case Qt::Key_End:
        case Qt::Key_Space:
            if (listOnly) {
                event->accept();
                return;
            }
            break;
        default:
            if (listOnly && !alt && !event->text().isEmpty() && event->text().at(0).isPrint()) {
                event->accept();
                return;
            }
            break;
        }
    }
    TCustomComboBox::keyPressEvent(event);
}

void TKalendo::wheelEvent(QWheelEvent *event)
{
    if (d->readOnly) {
        event->ignore();
        return;
    }
    TCustomComboBox::wheelEvent(event);
}
