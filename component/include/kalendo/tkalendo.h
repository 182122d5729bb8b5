// TKalendo: a date-entry combo box. Pick a day from the list around a default
// date, or type a date in the process's short date format.
#pragma once

#include <kalendo/datetext.h>
#include <kalendo/tcustomcombobox.h>
#include <memory>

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

public:
    /// The owner is the Qt parent and owns the control. The list stays empty
    /// until the first RebuildDateList.
    explicit TKalendo(QWidget *owner = nullptr);
    ~TKalendo() override;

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

    int DayScope() const;
    /// Stores the absolute value (at most MaxDayScope) and always rebuilds the
    /// list, also when the stored value does not change.
    void SetDayScope(int value);
    int DefaultRelativeToday() const;
    /// Stores the offset (clamped to +-MaxDefaultRelativeToday) and rebuilds the
    /// list when the stored offset changes.
    void SetDefaultRelativeToday(int value);
    bool DisplayWeekday() const;
    /// Rebuilds the list when the flag changes.
    void SetDisplayWeekday(bool value);

    /// Refills the list with the days from today + _DefaultRelativeToday -
    /// _DayScope to today + _DefaultRelativeToday + _DayScope, selects the
    /// default date (position _DayScope) and takes Date from its text (-1 when
    /// the text does not parse back). DateValid is left alone. The clock is
    /// read once per rebuild, so a rebuild across midnight still lists
    /// consecutive days.
    ///
    /// Only days of years 1 to 9999 are listed: near either end the list is
    /// shorter and the default date sits at its own position; a default date
    /// outside those years leaves nothing selected and Date at -1.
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

Q_SIGNALS:
    void DateChanged(double date);
    void DateValidChanged(bool valid);
    void DayScopeChanged(int dayScope);
    void DefaultRelativeTodayChanged(int offset);
    void DisplayWeekdayChanged(bool on);

protected:
    void HandleExit() override;
    void HandleKeyPress(char &Key) override;
    void HandleKeyDown(quint16 &Key, TShiftState Shift) override;

private:
    struct State;
    const std::unique_ptr<State> d;
};
