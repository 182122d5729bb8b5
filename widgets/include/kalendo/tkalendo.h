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
///
/// For Qt code the control holds a QDate, as QDateEdit does: the USER property
/// `date` (what QDataWidgetMapper, QStyledItemDelegate and QItemEditorFactory
/// read and write), the range as minimumDate and maximumDate, and readOnly.
///
/// QEvent::LocaleChange, which Qt sends to every widget when the system's
/// locale changes, reloads the date settings (kalendo::ReloadDateSettings)
/// and rebuilds a list that was built before, keeping the day the control
/// held (written in the new form) and validating it. A locale set on the
/// control or a parent with QWidget::setLocale is the widget's own: the
/// settings, which are the whole process's, stay as they are.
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
    // Designer edits the range as minimumDate and maximumDate; NaN would show
    // as a number of 309 digits.
    Q_PROPERTY(double MinDate READ MinDate WRITE SetMinDate RESET ResetMinDate NOTIFY MinDateChanged
            DESIGNABLE false)
    Q_PROPERTY(double MaxDate READ MaxDate WRITE SetMaxDate RESET ResetMaxDate NOTIFY MaxDateChanged
            DESIGNABLE false)
    Q_PROPERTY(QDate selectedDate READ selectedDate NOTIFY selectedDateChanged)
    // After the list options and the range, so that a form sets the date last.
    Q_PROPERTY(QDate minimumDate READ minimumDate WRITE setMinimumDate RESET clearMinimumDate NOTIFY
            minimumDateChanged)
    Q_PROPERTY(QDate maximumDate READ maximumDate WRITE setMaximumDate RESET clearMaximumDate NOTIFY
            maximumDateChanged)
    Q_PROPERTY(bool readOnly READ isReadOnly WRITE setReadOnly)
    Q_PROPERTY(QDate date READ date WRITE setDate NOTIFY dateChanged USER true)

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
    /// date settings, or set the range with setDateRange, which does both.
    /// MinDate after MaxDate is an empty range: no date is admitted and the
    /// list stays empty.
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

    /// @name The Qt-native face
    /// These members never throw, also on a control without a parent: what
    /// needs the list is kept and applied when the control gets a parent.
    /// @{
    /// The day that the current text names under the current date settings,
    /// read afresh at each call with no effect on Date, DateValid or the text:
    /// what the user typed counts at once, before any validation. An invalid
    /// QDate when the text names no day, or one outside minimumDate to
    /// maximumDate.
    QDate date() const;
    /// The earliest admitted day (MinDate); an invalid QDate when unset.
    QDate minimumDate() const;
    /// Sets the earliest admitted day, as setDateRange(day, maximumDate()).
    void setMinimumDate(QDate day);
    void clearMinimumDate(); ///< unsets the earliest day, as setDateRange does
    /// The latest admitted day (MaxDate); an invalid QDate when unset.
    QDate maximumDate() const;
    /// Sets the latest admitted day, as setDateRange(minimumDate(), day).
    void setMaximumDate(QDate day);
    void clearMaximumDate(); ///< unsets the latest day, as setDateRange does
    /// Sets both bounds (MinDate, MaxDate) and applies them at once, unlike
    /// writing MinDate or MaxDate: the list is rebuilt to the range (as
    /// RebuildDateList does), the text held before is kept (in the control's
    /// own form when it names a day) with its list item selected, and the
    /// text is validated. An invalid QDate, or a day outside years 1 to 9999,
    /// leaves that side open; an equal range changes nothing. min after max
    /// admits no day. Without a parent the bounds are stored and the rest is
    /// done when the control gets one.
    void setDateRange(QDate min, QDate max);
    /// Whether the user can change the date (false). Read-only, the text
    /// cannot be typed into, pasted into or cut, neither list nor calendar
    /// opens, and neither keys nor the wheel change the selected item; the
    /// text can still be selected and copied, and the program may still write
    /// it. Kept across changes of Style.
    bool isReadOnly() const;
    void setReadOnly(bool on);
    /// @}

public Q_SLOTS:
    /// Shows a day: writes its date text (FormatDateText, so with the suffix
    /// per _DisplayWeekday), selects the list item with that text (none when
    /// there is none), then validates as ValidateDateText does, so that Date,
    /// DateValid and selectedDate() follow. An invalid QDate, or a day outside
    /// years 1 to 9999, empties the text. A day outside minimumDate to
    /// maximumDate is written all the same and found invalid, as a typed one
    /// would be. In the list-only style only a listed day can be shown;
    /// another selects nothing. Without a parent the text is stored and the
    /// item selected once the control has one and its list.
    void setDate(QDate date);

public:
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
    /// The user committed a date. Raised after each validation on leaving the
    /// control, after the exit hook's ValidateDateText and before OnExit, with
    /// selectedDate() (an invalid QDate when the text held no admitted date);
    /// and after the user picked an item (the list, the wheel, Up or Down) or
    /// a calendar day, after OnChange, with date(), the picked day.
    void dateEntered(const QDate &date);
    /// date() has a new value, whatever changed it: typing, a pick, setDate,
    /// a rebuild, a validation, the range, Style, or the base's SetText and
    /// list operations. Raised once the change is complete, never in the
    /// middle of one. (A change made through QComboBox's own functions, which
    /// the control does not see directly, is reported from the event loop.)
    void dateChanged(QDate date);
    /// date() was changed by the user's own action (typing, pasting, a pick
    /// from the list or calendar, the wheel, Up or Down): raised right after
    /// dateChanged, never for the program's changes.
    void dateEdited(QDate date);
    void minimumDateChanged(QDate day); ///< minimumDate() has a new value
    void maximumDateChanged(QDate day); ///< maximumDate() has a new value

protected:
    void HandleExit() override; ///< ValidateDateText, dateEntered, then OnExit
    void HandleKeyPress(char &Key) override; ///< lets only the characters of a date through
    void HandleKeyDown(quint16 &Key, TShiftState Shift) override; ///< caret keys strip the suffix
    bool eventFilter(QObject *watched, QEvent *event) override; ///< the calendar's closing
    /// A new parent applies what setDate and setDateRange kept; a new line
    /// edit (after a change of Style) is made read-only as the control is;
    /// QEvent::LocaleChange reloads the date settings and rebuilds the list;
    /// the field's text direction is kept that of the control (see the .cpp).
    bool event(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override; ///< read-only: no key changes the item
    void wheelEvent(QWheelEvent *event) override; ///< read-only: ignored
    void textWritten() override; ///< reports dateChanged

private:
    struct State;
    const std::unique_ptr<State> d;
};
