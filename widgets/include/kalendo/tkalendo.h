/// @file
/// TKalendo: a date-entry combo box. Pick a day from the list around a default
/// date, or type a date in the process's short date format.
#pragma once

#include <QDate>
#include <QLocale>
#include <kalendo/datetext.h>
#include <kalendo/tcustomcombobox.h>
#include <memory>

namespace kalendo {
/// Fills the process's date settings (kalendo::dateSettings()) from a Qt
/// locale, by the rules of kalendo::LoadDateSettings(): the glibc locale of
/// the same name where the system has it (a short date pattern that reads
/// back, the locale's own names in UTF-8); otherwise QLocale's own data:
/// its day, month and am/pm names and the numeric pattern made of its short
/// date format, as for a locale whose pattern does not read back.
///
/// An application that loads no settings needs no call: when its
/// QCoreApplication is constructed and the settings are still untouched,
/// Kalendo::Widgets loads them from the environment (LoadDateSettings()).
void LoadDateSettings(const QLocale &locale);
} // namespace kalendo

/// A date-entry combo box: the drop-down list holds consecutive days around a
/// default date, the text holds one date. Only the characters of a date can be
/// typed; when the focus leaves the control for another control of the
/// window, the text is read as a date and published as Date and DateValid.
///
/// The options CalendarPopup, MinDate and MaxDate are off (unset) by default;
/// the control then behaves exactly as without them.
class TKalendo : public TCustomComboBox
{
    Q_OBJECT
    Q_PROPERTY(double Date READ Date NOTIFY DateChanged)
    Q_PROPERTY(bool DateValid READ DateValid NOTIFY DateValidChanged)
    Q_PROPERTY(int _DayScope READ DayScope WRITE SetDayScope NOTIFY DayScopeChanged)
    Q_PROPERTY(int _DefaultRelativeToday READ DefaultRelativeToday WRITE SetDefaultRelativeToday
            NOTIFY DefaultRelativeTodayChanged)
    Q_PROPERTY(bool _DisplayWeekday READ DisplayWeekday WRITE SetDisplayWeekday NOTIFY
            DisplayWeekdayChanged)
    Q_PROPERTY(
        bool CalendarPopup READ CalendarPopup WRITE SetCalendarPopup NOTIFY CalendarPopupChanged)
    Q_PROPERTY(
        double MinDate READ MinDate WRITE SetMinDate RESET ResetMinDate NOTIFY MinDateChanged)
    Q_PROPERTY(
        double MaxDate READ MaxDate WRITE SetMaxDate RESET ResetMaxDate NOTIFY MaxDateChanged)
    Q_PROPERTY(QDate selectedDate READ selectedDate NOTIFY selectedDateChanged)

public:
    /// The owner is the Qt parent and owns the control. The list stays empty
    /// until the first RebuildDateList.
    explicit TKalendo(QWidget *owner = nullptr);
    ~TKalendo() override; ///< destroys the calendar popup with the control

    /// The date last taken from the list or the text; -1 means none (see DateValid).
    kalendo::TDateTime Date() const;
    /// Whether the last validation of the text found a date.
    bool DateValid() const;

    /// Largest _DayScope: the days from 1 January 1 to 31 December 9999. A
    /// larger value (the absolute value of INT_MIN among them) is stored as this.
    /// Any scope above ItemCapacity / 2 - 1 asks for more items than the list
    /// takes, so its rebuild ends in EOutOfResources (see RebuildDateList).
    static constexpr int MaxDayScope = 3'652'058;
    /// Largest _DefaultRelativeToday either way: from any day of years 1 to
    /// 9999 every other stays reachable. A value beyond is stored as the bound.
    static constexpr int MaxDefaultRelativeToday = 3'652'058;

    int DayScope() const; ///< days listed before and after the default date (7)
    /// Stores the absolute value (at most MaxDayScope) and always rebuilds the
    /// list, also when the stored value does not change.
    void SetDayScope(int value);
    int DefaultRelativeToday() const; ///< the default date as days from today (0)
    /// Stores the offset (clamped to +-MaxDefaultRelativeToday) and rebuilds the
    /// list when the stored offset changes.
    void SetDefaultRelativeToday(int value);
    bool DisplayWeekday() const; ///< date texts carry the weekday suffix (true)
    /// Rebuilds the list when the flag changes.
    void SetDisplayWeekday(bool value);

    /// @name Calendar popup
    /// Off by default. On, Alt+Down, F4 and the arrow button open a month
    /// calendar (a QCalendarWidget in a popup window of its own, object name
    /// "calendarPopup") instead of the day list, after OnDropDown. It shows
    /// the day of the current text when that reads as a date, else the
    /// default date; the days outside MinDate and MaxDate are greyed out.
    /// Picking a day (a click, or Enter on the keyboard) closes it and is a
    /// user selection: the text becomes that day's date text (FormatDateText,
    /// so with the suffix per _DisplayWeekday), the list item with that text
    /// is selected when there is one (else none), then OnClick and OnChange
    /// are raised. Date and DateValid change only when the control is left
    /// or ValidateDateText runs. Escape or a click elsewhere closes it without
    /// a pick. Opening and closing it is no leaving of the control: no exit
    /// hook, OnExit or OnEnter runs. In the list-only style the day list
    /// opens as before, as a picked day need not be in the list.
    /// @{
    bool CalendarPopup() const; ///< whether the calendar opens instead of the list (false)
    void SetCalendarPopup(bool on); ///< raises CalendarPopupChanged on a change
    /// @}

    /// @name Date range
    /// Both unset by default (NaN, HasMinDate() false): every day of years 1
    /// to 9999 is admitted. A bound holds a whole day number (TDateTime): a
    /// written value is cut to its day (kalendo::DecodeDate); NaN, the
    /// infinities and values outside years 1 to 9999 unset it, as the reset
    /// does. The bounds themselves are inside the range. A date that
    /// ValidateDateText reads and that lies outside the range counts as no
    /// date: Date -1, DateValid false, the text left as it is and selected
    /// whole, as for an unreadable text. RebuildDateList lists only the days
    /// inside the range (a default date outside it leaves nothing selected
    /// and Date at -1); the calendar popup greys out the rest. Writing a
    /// bound neither rebuilds the list nor validates the text: call
    /// RebuildDateList (and ValidateDateText) to apply it there, as for the
    /// date settings. MinDate after MaxDate is an empty range: no date is
    /// admitted and the list stays empty.
    /// @{
    double MinDate() const; ///< the earliest admitted day, NaN when unset
    void SetMinDate(double day); ///< raises MinDateChanged on a change
    void ResetMinDate(); ///< unsets the bound
    bool HasMinDate() const; ///< whether MinDate is set
    double MaxDate() const; ///< the latest admitted day, NaN when unset
    void SetMaxDate(double day); ///< raises MaxDateChanged on a change
    void ResetMaxDate(); ///< unsets the bound
    bool HasMaxDate() const; ///< whether MaxDate is set
    /// @}

    /// The date held, for Qt code: an invalid QDate when DateValid is false,
    /// else the civil day of Date (kalendo::DecodeDate; Date -1 with DateValid
    /// true is 29 December 1899).
    QDate selectedDate() const;

    /// Refills the list with the days from today + _DefaultRelativeToday -
    /// _DayScope to today + _DefaultRelativeToday + _DayScope, selects the
    /// default date (position _DayScope) and takes Date from its text (-1 when
    /// the text does not parse back). DateValid is left alone. The clock is
    /// read once per rebuild, so a rebuild across midnight still lists
    /// consecutive days.
    ///
    /// Only days of years 1 to 9999 and inside MinDate to MaxDate are listed:
    /// near either end the list is shorter and the default date sits at its
    /// own position; a default date outside them leaves nothing selected and
    /// Date at -1.
    ///
    /// Needs a parent: without one, EInvalidOperation before anything changes.
    /// More days than TCustomComboBox::ItemCapacity: EOutOfResources, with the
    /// items appended so far listed, nothing selected, the text as before and
    /// Date and the typed-length limit unchanged.
    Q_INVOKABLE void RebuildDateList();
    /// Reads the text as a date: sets Date and DateValid and rewrites a valid
    /// text in the control's own form. Never throws.
    Q_INVOKABLE void ValidateDateText();

    /// The text the control shows for a date: the short date format, with the
    /// weekday suffix " (Xx)" when _DisplayWeekday is set.
    std::string FormatDateText(kalendo::TDateTime value) const;
    /// The text without its weekday suffix (kalendo::StripWeekday).
    static std::string StripWeekday(std::string_view text);

    /// Opens the calendar when CalendarPopup is on (in csDropDown), else the
    /// day list; OnDropDown first either way.
    void showPopup() override;
    /// Closes the calendar or the day list, whichever is open.
    void hidePopup() override;

Q_SIGNALS:
    void DateChanged(double date); ///< Date has a new value
    void DateValidChanged(bool valid); ///< DateValid has a new value
    void DayScopeChanged(int dayScope); ///< _DayScope stores a new value
    void DefaultRelativeTodayChanged(int offset); ///< _DefaultRelativeToday stores a new value
    void DisplayWeekdayChanged(bool on); ///< _DisplayWeekday stores a new value
    void CalendarPopupChanged(bool on); ///< CalendarPopup stores a new value
    void MinDateChanged(double day); ///< MinDate stores a new value (NaN: unset)
    void MaxDateChanged(double day); ///< MaxDate stores a new value (NaN: unset)
    void selectedDateChanged(const QDate &date); ///< selectedDate() has a new value
    /// Raised after each validation on leaving the control, after the exit
    /// hook's ValidateDateText and before OnExit, with selectedDate(): an
    /// invalid QDate when the text held no admitted date.
    void dateEntered(const QDate &date);

protected:
    void HandleExit() override; ///< ValidateDateText, dateEntered, then OnExit
    void HandleKeyPress(char &Key) override; ///< lets only the characters of a date through
    void HandleKeyDown(quint16 &Key, TShiftState Shift) override; ///< caret keys strip the suffix
    bool eventFilter(QObject *watched, QEvent *event) override; ///< the calendar's closing

private:
    struct State;
    const std::unique_ptr<State> d;
};
