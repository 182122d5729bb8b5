// TKalendo: construction, the option setters, the date list and its limits.
#include "tst_tkalendo_fixture.h"

#include <QAbstractItemView>
#include <QMetaProperty>
#include <QSignalSpy>
#include <QStyle>
#include <QStyleFactory>
#include <QStyleOptionComboBox>
#include <QTest>
#include <algorithm>
#include <climits>
#include <limits>
#include <memory>

using namespace tkalendotest;
using namespace Qt::StringLiterals;

namespace {

// Exercises the TKalendo date combo box through its public setters, its list, its text and its
// typed input, against a clock and date settings that the tests control. Most tests make a Window
// holding the control, change the clock, the settings or an option, cause a rebuild, and compare
// the items, the selection, Text, Date and the signals with texts worked out separately by
// expectedText. The clock and the date settings are shared global state, so init resets the
// environment before a test and cleanup gives up the clock. What a test sets before the Window
// exists reaches the constructor; what it sets afterwards shows only at the next rebuild. Setter
// and callSetter let one data table drive three different setters.
enum class Setter { DayScope, DefaultRelativeToday, DisplayWeekday };

// The int serves all three setters so that one table column can hold the value. A rebuild started
// by the setter runs inside this call, so its exceptions reach the caller.
void callSetter(TKalendo &kalendo, Setter setter, int value)
{
    switch (setter) {
    case Setter::DayScope:
        kalendo.SetDayScope(value);
        break;
    case Setter::DefaultRelativeToday:
        kalendo.SetDefaultRelativeToday(value);
        break;
    case Setter::DisplayWeekday:
        // The bool setter takes any nonzero value as true; the tables use 0 and 1.
        kalendo.SetDisplayWeekday(value != 0);
        break;
    }
}

// Copies the texts out, so a list taken before a change can still be compared after it. It needs a
// control with a parent window, because ItemsCount does.
QStringList items(const TKalendo &kalendo)
{
    QStringList texts;
    for (int i = 0; i < kalendo.ItemsCount(); ++i)
        texts << kalendo.ItemsGet(i);
    return texts;
}

// The rows of the open list that are shown whole.
int wholeRowsShown(const QAbstractItemView &list)
{
    int rows = 0;
    for (int row = 0; row < list.model()->rowCount(); ++row) {
        const QRect at = list.visualRect(list.model()->index(row, 0));
        // QRect::bottom() is top + height - 1, so the last pixel line inside the viewport is
        // height - 1. A row cut off at either edge is not counted, and neither is one without a
        // valid rectangle.
        if (at.isValid() && at.top() >= 0 && at.bottom() <= list.viewport()->height() - 1)
            ++rows;
    }
    return rows;
}

} // namespace

// Makes Setter known to the meta-type system, through which addColumn and QFETCH pass it. The
// macro specialises a global template, so it has to stand outside the unnamed namespace.
Q_DECLARE_METATYPE(Setter)

class tst_TKalendoList : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init() { resetEnvironment(); }
    // Runs even when a test has returned early on a failed check. The clock lambda of
    // rebuildAcrossMidnightListsConsecutiveDays refers to a local variable and must not stay
    // installed after that test.
    void cleanup() { kalendo::SetClock({}); }

    // Qt Test runs these slots in the order of declaration. A slot ending in _data fills the table
    // for the slot of the same name without it, and init and cleanup run around each row.
    void construction();
    void publishedProperties();
    void setterRebuildRule_data();
    void setterRebuildRule();
    void listContents_data();
    void listContents();
    void dateTexts_data();
    void dateTexts();
    void dateValidSurvivesRebuild();
    void maxLengthIsThePatternLength_data();
    void maxLengthIsThePatternLength();
    void sortedListIsLeftAlone();
    void styleSwitchKeepsItemsDropsSelection();
    void dropDownCountRowsInEveryStyle_data();
    void dropDownCountRowsInEveryStyle();
    void withoutParentInvalidOperation_data();
    void withoutParentInvalidOperation();
    void extremeValuesAreBounded_data();
    void extremeValuesAreBounded();
    void tooManyDaysOutOfResourcesKeepsPartialState();
    void listNearTheCalendarLimits_data();
    void listNearTheCalendarLimits();
    void sameScopeAfterMidnightMovesTheList();
    void lastMillisecondBeforeMidnightIsTheNextDay();
    void rebuildAcrossMidnightListsConsecutiveDays();
    void clockWithoutADateListsNothing_data();
    void clockWithoutADateListsNothing();
};

void tst_TKalendoList::construction()
{
    // Set before the Window exists, because the control takes its first Date and Text from the
    // clock while it is constructed.
    clockValue() = kNow;
    Window window;
    TKalendo *k = window.kalendo;
    // Before the window is shown: the stored text and the limit, no list.
    QCOMPARE(k->Date(), kNow);
    QVERIFY(k->DateValid());
    QCOMPARE(k->DayScope(), 7);
    QCOMPARE(k->DefaultRelativeToday(), 0);
    QVERIFY(k->DisplayWeekday());
    QCOMPARE(k->ItemsCount(), 0);
    QCOMPARE(k->ItemIndex(), -1);
    QCOMPARE(k->Style(), csDropDown);
    QCOMPARE(k->Text(), u"05.03.2024 (Di)");
    // The limit is the 10 characters of the pattern dd.mm.yyyy, while the text above has 15 with
    // its weekday. The limit holds for typing, not for text the control sets itself.
    QCOMPARE(k->MaxLength(), 10);

    QVERIFY(showAndActivate(window));
    QVERIFY(k->lineEdit());
    QCOMPARE(k->lineEdit()->text(), u"05.03.2024 (Di)");
    QCOMPARE(k->ItemsCount(), 0);
    QCOMPARE(k->Date(), kNow); // only the first rebuild makes it a whole day
}

void tst_TKalendoList::publishedProperties()
{
    Window window;
    TKalendo *k = window.kalendo;
    const QMetaObject *meta = k->metaObject();
    for (const char *name : { "Date", "DateValid" }) {
        // An unknown name gives index -1 and so an invalid QMetaProperty. The isValid() check
        // therefore also catches a property that was renamed.
        const QMetaProperty property = meta->property(meta->indexOfProperty(name));
        QVERIFY2(property.isValid() && !property.isWritable() && property.hasNotifySignal(), name);
    }
    // The write through the property goes through the setter: -3 is stored as 3, and the rebuild
    // gives 2 * 3 + 1 = 7 items at once.
    QVERIFY(k->setProperty("_DayScope", -3));
    QCOMPARE(k->property("_DayScope").toInt(), 3);
    QCOMPARE(k->ItemsCount(), 7);
    QVERIFY(k->setProperty("_DefaultRelativeToday", 2));
    QVERIFY(k->setProperty("_DisplayWeekday", false));
    QCOMPARE(k->property("Date").toDouble(), double(kToday + 2));
    QCOMPARE(k->property("DateValid").toBool(), true);
    QCOMPARE(k->property("Text").toString(), u"07.03.2024");
    // invokeMethod finds a method by name only if it is a slot or marked invokable. These two
    // lines fail if either method stops being reachable that way.
    QVERIFY(QMetaObject::invokeMethod(k, "RebuildDateList"));
    QVERIFY(QMetaObject::invokeMethod(k, "ValidateDateText"));
    QCOMPARE(k->Date(), double(kToday + 2));
}

// A rebuild shows as the list moving to the day the clock says now.
void tst_TKalendoList::setterRebuildRule_data()
{
    QTest::addColumn<Setter>("setter");
    QTest::addColumn<int>("value");
    QTest::addColumn<bool>("rebuilds");
    QTest::addColumn<int>("notifications");
    // Writing _DayScope rebuilds even when the value is equal, unlike the other two setters, but
    // the change signal stays silent.
    QTest::newRow("_DayScope same value") << Setter::DayScope << 7 << true << 0;
    // The sign is dropped before the comparison: -7 becomes 7, which is already stored, so there
    // is no notification.
    QTest::newRow("_DayScope negative of same") << Setter::DayScope << -7 << true << 0;
    QTest::newRow("_DayScope new value") << Setter::DayScope << 3 << true << 1;
    QTest::newRow("_DefaultRelativeToday same") << Setter::DefaultRelativeToday << 0 << false << 0;
    QTest::newRow("_DefaultRelativeToday new") << Setter::DefaultRelativeToday << -1 << true << 1;
    QTest::newRow("_DisplayWeekday same") << Setter::DisplayWeekday << 1 << false << 0;
    QTest::newRow("_DisplayWeekday new") << Setter::DisplayWeekday << 0 << true << 1;
}

void tst_TKalendoList::setterRebuildRule()
{
    QFETCH(Setter, setter);
    QFETCH(int, value);
    QFETCH(bool, rebuilds);
    QFETCH(int, notifications);

    Window window;
    TKalendo *k = window.kalendo;
    // Builds the list for the old day first and before the spies exist, so that signals from this
    // rebuild are not counted.
    k->RebuildDateList();
    const QStringList before = items(*k);
    // Without moving the clock, a rebuild with an equal value would give the same list and could
    // not be told from no rebuild.
    clockValue() = kNow + 1; // the next day

    QSignalSpy scope(k, &TKalendo::DayScopeChanged);
    QSignalSpy offset(k, &TKalendo::DefaultRelativeTodayChanged);
    QSignalSpy weekday(k, &TKalendo::DisplayWeekdayChanged);
    QSignalSpy date(k, &TKalendo::DateChanged);
    callSetter(*k, setter, value);

    // The three counts are added up because a row calls one setter and expects at most one
    // notification from it.
    QCOMPARE(scope.count() + offset.count() + weekday.count(), notifications);
    if (!rebuilds) {
        QCOMPARE(items(*k), before);
        QCOMPARE(k->Date(), double(kToday));
        QCOMPARE(date.count(), 0);
        return;
    }
    const int scopeNow = k->DayScope();
    // The expected default date is the new today plus the stored offset. For the row with offset
    // -1 that is kToday + 1 - 1 = kToday.
    const int day = kToday + 1 + k->DefaultRelativeToday();
    QCOMPARE(k->ItemsCount(), 2 * scopeNow + 1);
    // The list runs from scope days before the default date to scope days after it, so the default
    // date sits at index scope: index 3 of 7 items for scope 3.
    QCOMPARE(k->ItemIndex(), scopeNow);
    QCOMPARE(k->ItemsGet(scopeNow), expectedText(day, k->DisplayWeekday()));
    QCOMPARE(k->Date(), double(day));
    // With offset -1 the new default date equals the Date from before, so DateChanged must not
    // fire. In the other rebuilding rows Date moves from kToday to kToday + 1.
    QCOMPARE(date.count(), day == kToday ? 0 : 1);
}

void tst_TKalendoList::listContents_data()
{
    QTest::addColumn<int>("scope");
    QTest::addColumn<int>("offset");
    QTest::addColumn<int>("storedScope");
    QTest::newRow("scope 0: the default date alone") << 0 << 0 << 0;
    QTest::newRow("scope 7") << 7 << 0 << 7;
    QTest::newRow("scope -5 stores 5") << -5 << 0 << 5;
    QTest::newRow("scope 14") << 14 << 0 << 14;
    // The list lies wholly in the past, 30 to 26 days before today: 04.02.2024 to 08.02.2024.
    QTest::newRow("offset -28, scope 2") << 2 << -28 << 2;
    // The list crosses into the next year: 5 March 2024 plus 400 days is 9 April 2025, with three
    // days on either side.
    QTest::newRow("offset 400, scope 3") << 3 << 400 << 3;
}

void tst_TKalendoList::listContents()
{
    QFETCH(int, scope);
    QFETCH(int, offset);
    QFETCH(int, storedScope);

    Window window;
    QVERIFY(showAndActivate(window));
    TKalendo *k = window.kalendo;
    // The offset goes first because an offset of 0 equals the default and rebuilds nothing.
    // SetDayScope rebuilds for any value, so the list is filled in each row whatever the offset.
    k->SetDefaultRelativeToday(offset);
    k->SetDayScope(scope);

    QCOMPARE(k->DayScope(), storedScope);
    QStringList expected;
    // The offsets are counted from today. For offset -28 and scope 2 the loop runs from -30 to
    // -26, which gives 5 texts.
    for (int i = offset - storedScope; i <= offset + storedScope; ++i)
        expected << expectedText(kNow + i);
    QCOMPARE(items(*k), expected);
    QCOMPARE(k->ItemIndex(), storedScope);
    QCOMPARE(k->Text(), expectedText(kNow + offset));
    QCOMPARE(k->lineEdit()->text(), k->Text());
    QCOMPARE(k->Date(), double(kToday + offset));
    QVERIFY(k->DateValid());
}

// The texts of the list for several formats and names, and what Date makes of
// them; the formats whose texts do not parse back leave Date at -1.
void tst_TKalendoList::dateTexts_data()
{
    QTest::addColumn<QString>("format");
    QTest::addColumn<char>("separator");
    QTest::addColumn<bool>("suffix");
    QTest::addColumn<QString>("tuesdayName");
    QTest::addColumn<QString>("todayText");
    QTest::addColumn<double>("date");
    QTest::newRow("dd.mm.yyyy") << "dd.mm.yyyy" << '.' << true << "Di"
                                << "05.03.2024 (Di)" << double(kToday);
    QTest::newRow("no suffix") << "dd.mm.yyyy" << '.' << false << "Di"
                               << "05.03.2024" << double(kToday);
    // A two-digit year is read back into the current century, so 24 becomes 2024 and Date is
    // found.
    QTest::newRow("m/d/yy") << "m/d/yy" << '/' << true << "Di"
                            << "3/5/24 (Di)" << double(kToday);
    QTest::newRow("yyyy-MM-dd") << "yyyy-MM-dd" << '-' << true << "Di"
                                << "2024-03-05 (Di)" << double(kToday);
    // The dots are literal characters of this pattern, so the text keeps them. Reading it back
    // expects the separator '/', finds dots and fails.
    QTest::newRow("separator differs from pattern") << "dd.mm.yyyy" << '/' << true << "Di"
                                                    << "05.03.2024 (Di)" << -1.0;
    // A slash in the pattern stands for the date separator and is written as '-'. Text and
    // separator agree, so the date reads back.
    QTest::newRow("slash written as separator") << "dd/mm/yyyy" << '-' << true << "Di"
                                                << "05-03-2024 (Di)" << double(kToday);
    QTest::newRow("month name does not parse")
        << "dd mmm yyyy" << '.' << true << "Di" << u"05 M\u00e4r 2024 (Di)"_qs << -1.0;
    QTest::newRow("long names") << "dddd, d. mmmm yyyy" << '.' << false << "Di"
                                << u"Dienstag, 5. M\u00e4rz 2024"_qs << -1.0;
    QTest::newRow("quoted text") << "'Tag' d.m.yy" << '.' << true << "Di"
                                 << "Tag 5.3.24 (Di)" << -1.0;
    // After hh the letters mm mean minutes, not the month: the text ends in 18:00 rather than
    // 18:03. The 18:00 comes from the time of day in kNow.
    QTest::newRow("time of day") << "dd.mm.yyyy hh:mm" << '.' << true << "Di"
                                 << "05.03.2024 18:00 (Di)" << -1.0;
    // An empty name still leaves the blank and the brackets. They do not stop the date before them
    // from being read.
    QTest::newRow("empty day name") << "dd.mm.yyyy" << '.' << true << ""
                                    << "05.03.2024 ()" << double(kToday);
    QTest::newRow("non-ASCII day name") << "dd.mm.yyyy" << '.' << true << u"\u0412\u0442"_qs
                                        << u"05.03.2024 (\u0412\u0442)"_qs << double(kToday);
    QTest::newRow("non-ASCII literal") << u"dd\u00b7mm\u00b7yyyy"_qs << '.' << true << "Di"
                                       << u"05\u00b703\u00b72024 (Di)"_qs << -1.0;
}

void tst_TKalendoList::dateTexts()
{
    QFETCH(QString, format);
    QFETCH(char, separator);
    QFETCH(bool, suffix);
    QFETCH(QString, tuesdayName);
    QFETCH(QString, todayText);
    QFETCH(double, date);

    Window window;
    TKalendo *k = window.kalendo;
    // The first rebuild uses the default settings. Changing them afterwards shows that the next
    // rebuild reads them anew instead of keeping what it read before.
    k->RebuildDateList();
    kalendo::dateSettings().ShortDateFormat = format.toStdString();
    kalendo::dateSettings().DateSeparator = separator;
    // The day names are counted from Sunday as 1, which makes Tuesday 3. The changed name shows at
    // indexes 0, 7 and 14, all Tuesdays.
    kalendo::dateSettings().ShortDayNames[3] = tuesdayName.toStdString();
    k->SetDisplayWeekday(suffix);
    // Needed for the rows with a suffix: there SetDisplayWeekday gets the value it already has and
    // does not rebuild.
    k->RebuildDateList();

    QCOMPARE(k->ItemsCount(), 15);
    QCOMPARE(k->ItemIndex(), 7);
    QCOMPARE(k->ItemsGet(7), todayText);
    QCOMPARE(k->Text(), todayText);
    QCOMPARE(QString::fromStdString(k->FormatDateText(kNow)), todayText);
    for (int i = 0; i < 15; ++i)
        QCOMPARE(k->ItemsGet(i), expectedText(kNow + i - 7, suffix));
    QCOMPARE(k->Date(), date);
    QVERIFY(k->DateValid()); // a rebuild does not judge the text
}

void tst_TKalendoList::dateValidSurvivesRebuild()
{
    Window window;
    TKalendo *k = window.kalendo;
    k->RebuildDateList();
    k->SetText("no date");
    QSignalSpy valid(k, &TKalendo::DateValidChanged);
    // SetText alone does not settle whether the text is a date. ValidateDateText makes that
    // judgement and sends the one signal counted below.
    k->ValidateDateText();
    QVERIFY(!k->DateValid());
    QCOMPARE(valid.count(), 1);

    // The rebuild puts a readable date back into the field, yet DateValid stays false until the
    // text is validated again. Text and Date are thus up to date while DateValid still speaks of
    // the old text.
    k->SetDayScope(3);
    QVERIFY(!k->DateValid());
    QCOMPARE(k->Text(), u"05.03.2024 (Di)");
    QCOMPARE(k->Date(), double(kToday));
    QCOMPARE(valid.count(), 1);
}

void tst_TKalendoList::maxLengthIsThePatternLength_data()
{
    QTest::addColumn<QString>("format");
    QTest::addColumn<char>("separator");
    QTest::addColumn<int>("maxLength");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("typedText");
    QTest::addColumn<QString>("listText");
    // The typed text has 11 characters, and the last one, the 5, is dropped at the limit of 10.
    QTest::newRow("dd.mm.yyyy fits a date") << "dd.mm.yyyy" << '.' << 10 << "12.10.20245"
                                            << "12.10.2024"
                                            << "05.03.2024 (Di)";
    // The pattern has 6 characters, but a date written with it can have 8: typing 12/31/24 stops
    // after the second slash. The 11 characters of the list text are not cut.
    QTest::newRow("m/d/yy cuts a long date") << "m/d/yy" << '/' << 6 << "12/31/24"
                                             << "12/31/"
                                             << "3/5/24 (Di)";
    // The pattern has 8 characters but 10 bytes in UTF-8, as each middle dot takes two. The limit
    // must be 8.
    QTest::newRow("characters, not bytes") << u"dd\u00b7mm\u00b7yy"_qs << '.' << 8 << "1234567890"
                                           << "12345678" << u"05\u00b703\u00b724 (Di)"_qs;
}

void tst_TKalendoList::maxLengthIsThePatternLength()
{
    QFETCH(QString, format);
    QFETCH(char, separator);
    QFETCH(int, maxLength);
    QFETCH(QString, typed);
    QFETCH(QString, typedText);
    QFETCH(QString, listText);

    // The settings must be in place before the Window is made, because the constructor already
    // derives the limit from the pattern.
    kalendo::dateSettings().ShortDateFormat = format.toStdString();
    kalendo::dateSettings().DateSeparator = separator;
    Window window;
    TKalendo *k = window.kalendo;
    QCOMPARE(k->MaxLength(), maxLength);
    QVERIFY(showAndActivate(window));
    QCOMPARE(k->lineEdit()->text(), listText); // the program's text is whole
    k->RebuildDateList();
    QCOMPARE(k->lineEdit()->text(), listText);

    // Real key events are needed here: the limit cuts what the user types, while SetText would go
    // in as the program's text.
    QVERIFY(tabInto(window));
    clearByKeys();
    QTest::keyClicks(focusWidget(), typed);
    QCOMPARE(k->Text(), typedText);

    // A rebuild re-applies the limit of the pattern in force now.
    kalendo::dateSettings().ShortDateFormat = "d.m.yyyy";
    kalendo::dateSettings().DateSeparator = '.';
    k->RebuildDateList();
    QCOMPARE(k->MaxLength(), 8);
}

// With Sorted the list is in text order and position _DayScope holds some
// other day: the control selects that position and takes its date anyway.
void tst_TKalendoList::sortedListIsLeftAlone()
{
    Window window;
    QVERIFY(showAndActivate(window));
    TKalendo *k = window.kalendo;
    k->SetSorted(true);
    k->RebuildDateList();
    const QStringList listed = items(*k);
    QCOMPARE(listed.size(), 15);
    QVERIFY(std::is_sorted(listed.begin(), listed.end()));
    // Text order compares the day of the month first. So the twelve March days 01 to 12 come
    // before 27.02, 28.02 and 29.02, although those are earlier.
    QCOMPARE(listed.first(), u"01.03.2024 (Fr)");
    QCOMPARE(listed.last(), u"29.02.2024 (Do)");
    QCOMPARE(k->ItemIndex(), 7);
    // Index 0 is 01.03, so index 7 is 08.03, three days after today.
    QCOMPARE(k->Text(), u"08.03.2024 (Fr)");
    QCOMPARE(k->Date(), double(kToday + 3));
}

void tst_TKalendoList::styleSwitchKeepsItemsDropsSelection()
{
    Window window;
    QVERIFY(showAndActivate(window));
    TKalendo *k = window.kalendo;
    k->RebuildDateList();
    const QStringList listed = items(*k);

    k->SetStyle(csDropDownList);
    QCOMPARE(items(*k), listed);
    // The switch keeps the items but not the index, and a list-only field without a selection has
    // no text.
    QCOMPARE(k->ItemIndex(), -1);
    QCOMPARE(k->Text(), QString());
    // Index 7 is today, so index 9 is today plus 2. This gives the field a text to carry over in
    // the switch back.
    k->SetItemIndex(9);
    QCOMPARE(k->Text(), expectedText(kNow + 2));

    k->SetStyle(csDropDown);
    QCOMPARE(items(*k), listed);
    QCOMPARE(k->ItemIndex(), -1);
    QVERIFY(k->lineEdit());
    QCOMPARE(k->Text(), expectedText(kNow + 2)); // what the list-only field showed
    QCOMPARE(k->Date(), double(kToday)); // nothing judged yet

    // The control works on in the new window: a rebuild selects again.
    k->RebuildDateList();
    QCOMPARE(k->ItemIndex(), 7);
    QCOMPARE(k->lineEdit()->text(), expectedText(kNow));
}

// Styles with the "popup" list (Fusion in the list-only style) list every
// item over the field unless told otherwise. The application's style is set
// before the control is made, the widget's own afterwards.
void tst_TKalendoList::dropDownCountRowsInEveryStyle_data()
{
    QTest::addColumn<QString>("applicationStyle"); // empty: the platform's default
    QTest::addColumn<QString>("widgetStyle"); // empty: none of its own
    QTest::addColumn<TComboBoxStyle>("style");
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("rows");
    // The last two pairs give the control a style that differs from the application's, so a result
    // that follows the wrong one of the two shows up.
    const QList<std::pair<QString, QString>> styles { { QString(), QString() },
        { u"Fusion"_s, QString() }, { u"Windows"_s, QString() }, { u"Windows"_s, u"Fusion"_s },
        { u"Fusion"_s, u"Windows"_s } };
    for (const auto &[application, widget] : styles) {
        const QString name = (application.isEmpty() ? u"default"_s : application)
            + (widget.isEmpty() ? QString() : u", widget "_s + widget);
        for (const TComboBoxStyle style : { csDropDown, csDropDownList }) {
            const QString tag
                = name + (style == csDropDown ? u", csDropDown"_s : u", csDropDownList"_s);
            QTest::addRow("%s, 8 of 15", qPrintable(tag))
                << application << widget << style << 8 << 8;
            QTest::addRow("%s, 3 of 15", qPrintable(tag))
                << application << widget << style << 3 << 3;
            // A count above the number of items must not leave empty rows: 20 are allowed, 15
            // exist, 15 are shown.
            QTest::addRow("%s, 20: all 15", qPrintable(tag))
                << application << widget << style << 20 << 15;
        }
    }
}

void tst_TKalendoList::dropDownCountRowsInEveryStyle()
{
    QFETCH(QString, applicationStyle);
    QFETCH(QString, widgetStyle);
    QFETCH(TComboBoxStyle, style);
    QFETCH(int, count);
    QFETCH(int, rows);
    const QString before = QApplication::style()->name();
    // Restores the style even when a failed check returns early. Being declared first, the guard
    // runs last, after the window and the widget's own style are gone.
    const auto restore = qScopeGuard([&] { QApplication::setStyle(before); });
    if (!applicationStyle.isEmpty())
        QApplication::setStyle(applicationStyle);
    // QWidget::setStyle does not take ownership. This pointer is declared before the window and so
    // is destroyed after it, which keeps the style alive as long as the control uses it.
    const std::unique_ptr<QStyle> own(
        widgetStyle.isEmpty() ? nullptr : QStyleFactory::create(widgetStyle));

    Window window;
    TKalendo *k = window.kalendo;
    if (own)
        k->setStyle(own.get());
    k->SetStyle(style);
    k->RebuildDateList();
    k->SetDropDownCount(count);
    window.move(100, 250); // room above and below the field for every row
    QVERIFY(showAndActivate(window));
    k->setFocus();
    QTRY_VERIFY(hasFocusIn(k));

    // Alt+Down opens the list from the keyboard.
    QTest::keyClick(focusWidget(), Qt::Key_Down, Qt::AltModifier);
    QAbstractItemView *list = k->view();
    QTRY_VERIFY(list->isVisible());
    QCOMPARE(list->currentIndex().row(), 7);
    // Retried for a while, since the list may still be laying out its rows just after it becomes
    // visible.
    QTRY_COMPARE(wholeRowsShown(*list), rows);
    // The chosen day is among them.
    const QRect current = list->visualRect(list->currentIndex());
    QVERIFY(current.top() >= 0 && current.bottom() < list->viewport()->height());
    // A style that opens the list over the field keeps the chosen day over it
    // when it shows fewer rows than there are.
    QStyleOptionComboBox option;
    option.initFrom(k);
    // initFrom does not fill in this field, and a style may answer the popup hint differently for
    // an editable field. Fusion uses the popup list only for the list-only style.
    option.editable = k->isEditable();
    if (rows < 15 && k->style()->styleHint(QStyle::SH_ComboBox_Popup, &option, k)) {
        // The list is a window of its own, so both positions are turned into screen coordinates
        // before they are compared.
        const int middle = list->viewport()->mapToGlobal(current.center()).y();
        const QRect field(k->mapToGlobal(QPoint(0, 0)), k->size());
        QVERIFY2(middle >= field.top() && middle <= field.bottom(),
            qPrintable(QString::number(middle) + u" not in the field"_s));
    }
    QTest::keyClick(focusWidget(), Qt::Key_Escape);
    QTRY_VERIFY(!list->isVisible());
}

void tst_TKalendoList::withoutParentInvalidOperation_data()
{
    QTest::addColumn<int>("operation"); // 0 rebuild, else a setter + 1
    QTest::newRow("RebuildDateList") << 0;
    QTest::newRow("SetDayScope") << 1;
    QTest::newRow("SetDefaultRelativeToday") << 2;
    QTest::newRow("SetDisplayWeekday") << 3;
}

void tst_TKalendoList::withoutParentInvalidOperation()
{
    QFETCH(int, operation);
    // Without a parent there is no window to hold a list, so the rebuild throws. Each case also
    // checks that the setter stored its value before that.
    TKalendo k;
    QSignalSpy date(&k, &TKalendo::DateChanged);
    switch (operation) {
    case 0:
        QVERIFY_THROWS_EXCEPTION(EInvalidOperation, k.RebuildDateList());
        break;
    case 1:
        QVERIFY_THROWS_EXCEPTION(EInvalidOperation, k.SetDayScope(-3));
        QCOMPARE(k.DayScope(), 3); // stored before the rebuild failed
        break;
    case 2:
        QVERIFY_THROWS_EXCEPTION(EInvalidOperation, k.SetDefaultRelativeToday(4));
        QCOMPARE(k.DefaultRelativeToday(), 4);
        break;
    case 3:
        QVERIFY_THROWS_EXCEPTION(EInvalidOperation, k.SetDisplayWeekday(false));
        QVERIFY(!k.DisplayWeekday());
        break;
    }
    QCOMPARE(k.count(), 0); // ItemsCount itself needs the window
    QCOMPARE(k.Text(), u"05.03.2024 (Di)");
    // Still has its time of day. A rebuild that got as far as setting Date would have left a whole
    // day here.
    QCOMPARE(k.Date(), kNow);
    QCOMPARE(date.count(), 0);
    // The limit comes from the constructor, so it is in place although no rebuild has succeeded.
    QCOMPARE(k.MaxLength(), 10);
    QVERIFY(k.DateValid());
    QVERIFY_THROWS_EXCEPTION(EInvalidOperation, k.RebuildDateList()); // and again
}

// INT_MIN and INT_MAX are bounded (no overflow of abs(INT_MIN)), stored as the
// bounds, and a rebuild with them ends quickly: the offsets lie beyond year
// 9999 or before year 1 (nothing to list), or the scope asks for more days
// than the list takes (EOutOfResources, tested on its own below).
void tst_TKalendoList::extremeValuesAreBounded_data()
{
    QTest::addColumn<Setter>("setter");
    QTest::addColumn<int>("value");
    QTest::addColumn<int>("stored");
    QTest::addColumn<bool>("outOfResources");
    QTest::newRow("_DayScope INT_MIN")
        << Setter::DayScope << INT_MIN << TKalendo::MaxDayScope << true;
    QTest::newRow("_DayScope INT_MAX")
        << Setter::DayScope << INT_MAX << TKalendo::MaxDayScope << true;
    QTest::newRow("_DayScope -INT_MAX")
        << Setter::DayScope << -INT_MAX << TKalendo::MaxDayScope << true;
    // The offset keeps its sign, so INT_MIN lands on the negative bound, whereas a scope becomes
    // positive.
    QTest::newRow("_DefaultRelativeToday INT_MIN")
        << Setter::DefaultRelativeToday << INT_MIN << -TKalendo::MaxDefaultRelativeToday << false;
    QTest::newRow("_DefaultRelativeToday INT_MAX")
        << Setter::DefaultRelativeToday << INT_MAX << TKalendo::MaxDefaultRelativeToday << false;
}

void tst_TKalendoList::extremeValuesAreBounded()
{
    QFETCH(Setter, setter);
    QFETCH(int, value);
    QFETCH(int, stored);
    QFETCH(bool, outOfResources);

    Window window;
    TKalendo *k = window.kalendo;
    k->RebuildDateList();
    if (outOfResources) {
        // The setter stores the bounded scope first, then the rebuild fills the list to its
        // capacity and throws at the next item.
        QVERIFY_THROWS_EXCEPTION(EOutOfResources, callSetter(*k, setter, value));
        QCOMPARE(k->DayScope(), stored);
        QCOMPARE(k->ItemsCount(), TCustomComboBox::ItemCapacity);
        return;
    }
    callSetter(*k, setter, value);
    QCOMPARE(k->DefaultRelativeToday(), stored);
    QCOMPARE(k->ItemsCount(), 0); // every day of the range lies outside years 1 to 9999
    QCOMPARE(k->ItemIndex(), -1);
    // Date becomes -1 although the text kept below is a readable date: with nothing selected, the
    // rebuild does not fall back on the text.
    QCOMPARE(k->Date(), -1.0);
    QCOMPARE(k->Text(), u"05.03.2024 (Di)"); // kept, as nothing was selected

    // Writing the bound again is an equal value; back to sane values works.
    QSignalSpy offset(k, &TKalendo::DefaultRelativeTodayChanged);
    callSetter(*k, setter, stored);
    QCOMPARE(offset.count(), 0);
    k->SetDefaultRelativeToday(0);
    QCOMPARE(k->ItemsCount(), 15);
    QCOMPARE(k->Date(), double(kToday));
}

void tst_TKalendoList::tooManyDaysOutOfResourcesKeepsPartialState()
{
    Window window;
    QVERIFY(showAndActivate(window));
    TKalendo *k = window.kalendo;
    k->RebuildDateList();
    // A scope of s asks for 2 * s + 1 days. With a capacity of 10, for example, the scope would be
    // 5 and the list would need 11 places.
    const int scope = TCustomComboBox::ItemCapacity / 2; // one item too many
    clockValue() = kNow + 1; // a full rebuild would move Date
    kalendo::dateSettings().ShortDateFormat = "d.m.yyyy"; // and shorten the limit
    QSignalSpy date(k, &TKalendo::DateChanged);

    QVERIFY_THROWS_EXCEPTION(EOutOfResources, k->SetDayScope(scope));
    QCOMPARE(k->DayScope(), scope);
    QCOMPARE(k->ItemsCount(), TCustomComboBox::ItemCapacity);
    QCOMPARE(k->ItemsGet(0), expectedText(kToday + 1 - scope));
    // The first item is kToday + 1 - scope, and the last one that fits lies 2 * scope - 1 days
    // later, at kToday + scope. Only the final day of the range is missing.
    QCOMPARE(k->ItemsGet(TCustomComboBox::ItemCapacity - 1), expectedText(kNow + scope));
    QCOMPARE(k->ItemIndex(), -1);
    QCOMPARE(k->Text(), u"05.03.2024 (Di)");
    QCOMPARE(k->Date(), double(kToday));
    QCOMPARE(date.count(), 0);
    // Still the length of the old pattern. The selection, Date and the limit are left as they were
    // when filling the list fails.
    QCOMPARE(k->MaxLength(), 10);

    // One day less fits.
    k->SetDayScope(scope - 1);
    // Here 2 * (scope - 1) + 1 is one less than the capacity. The rebuild now completes, so Date
    // moves to the new day and the limit becomes the 8 characters of d.m.yyyy.
    QCOMPARE(k->ItemsCount(), TCustomComboBox::ItemCapacity - 1);
    QCOMPARE(k->ItemIndex(), scope - 1);
    QCOMPARE(k->Date(), double(kToday + 1));
    QCOMPARE(k->MaxLength(), 8);
}

// Days outside years 1 to 9999 are not listed: the list is shorter and the
// default date keeps its own item (none when it lies outside itself).
void tst_TKalendoList::listNearTheCalendarLimits_data()
{
    QTest::addColumn<int>("defaultDay");
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("selected");
    QTest::addColumn<QString>("firstText");
    QTest::addColumn<QString>("lastText");
    QTest::addColumn<double>("date");
    const int last = dayOf(9999, 12, 31);
    const int first = dayOf(1, 1, 1);
    // The range would be last - 10 to last + 4. The four days after the end are left out, which
    // leaves 11, and the default date keeps index 7 because nothing is missing before it.
    QTest::newRow("three days before the last") << last - 3 << 11 << 7 << "21.12.9999 (Di)"
                                                << "31.12.9999 (Fr)" << double(last - 3);
    QTest::newRow("the last day") << last << 8 << 7 << "24.12.9999 (Fr)"
                                  << "31.12.9999 (Fr)" << double(last);
    // The list still holds the 7 days from last - 6 to last, but the default date is not among
    // them. So nothing is selected and Date is -1.
    QTest::newRow("a day after the last") << last + 1 << 7 << -1 << "25.12.9999 (Sa)"
                                          << "31.12.9999 (Fr)" << -1.0;
    // Years below 100 read back into the current century, as typed ones do.
    QTest::newRow("two days after the first") << first + 2 << 10 << 2 << "01.01.0001 (Mo)"
                                              << "10.01.0001 (Mi)" << double(dayOf(2001, 1, 3));
    // Before day 0 a value's time of day counts backwards; the list still
    // holds consecutive days there.
    QTest::newRow("around day 0") << 0 << 15 << 7 << "23.12.1899 (Sa)"
                                  << "06.01.1900 (Sa)" << 0.0;
    // The mirror case at the start: the default date and the days before it are left out, and the
    // 7 days after it remain.
    QTest::newRow("a day before the first") << first - 1 << 7 << -1 << "01.01.0001 (Mo)"
                                            << "07.01.0001 (So)" << -1.0;
}

void tst_TKalendoList::listNearTheCalendarLimits()
{
    QFETCH(int, defaultDay);
    QFETCH(int, count);
    QFETCH(int, selected);
    QFETCH(QString, firstText);
    QFETCH(QString, lastText);
    QFETCH(double, date);

    Window window;
    TKalendo *k = window.kalendo;
    // The setter takes an offset from today, so the wanted day is turned into its distance from
    // kToday.
    k->SetDefaultRelativeToday(defaultDay - kToday);
    QCOMPARE(k->ItemsCount(), count);
    QCOMPARE(k->ItemIndex(), selected);
    QCOMPARE(k->ItemsGet(0), firstText);
    QCOMPARE(k->ItemsGet(count - 1), lastText);
    // Works out the first listed day separately: seven days before the default date, but not
    // before 01.01.0001. For the row two days after the first, that cuts off five days and puts
    // the default date at index 2.
    const int firstDay = std::max(defaultDay - 7, dayOf(1, 1, 1));
    for (int i = 0; i < count; ++i)
        QCOMPARE(k->ItemsGet(i), expectedText(firstDay + i));
    QCOMPARE(k->Date(), date);
    if (selected >= 0)
        QCOMPARE(k->Text(), k->ItemsGet(selected));
}

void tst_TKalendoList::sameScopeAfterMidnightMovesTheList()
{
    // About a minute and a half before midnight.
    clockValue() = kToday + 0.999;
    Window window;
    TKalendo *k = window.kalendo;
    k->RebuildDateList();
    QCOMPARE(k->Text(), u"05.03.2024 (Di)");

    clockValue() = kToday + 1.01; // just after midnight
    k->SetDefaultRelativeToday(0);
    k->SetDisplayWeekday(true);
    QCOMPARE(k->Text(), u"05.03.2024 (Di)"); // equal values: no rebuild
    QCOMPARE(k->Date(), double(kToday));
    // An equal scope still rebuilds, which makes it the one setter of the three that moves a stale
    // list to the new day without a change of value.
    k->SetDayScope(7);
    QCOMPARE(k->Text(), u"06.03.2024 (Mi)");
    QCOMPARE(k->ItemsGet(0), u"28.02.2024 (Mi)");
    QCOMPARE(k->Date(), double(kToday + 1));
}

void tst_TKalendoList::lastMillisecondBeforeMidnightIsTheNextDay()
{
    // A value this close to midnight rounds to the next day when taken to whole milliseconds.
    // Text, list and Date must all round alike; cutting off the fraction in one of them would
    // leave it at 5 March.
    clockValue() = kToday + 1 - 0.4 / 86'400'000; // 0.4 ms before midnight
    Window window;
    TKalendo *k = window.kalendo;
    QCOMPARE(k->Text(), u"06.03.2024 (Mi)");
    k->RebuildDateList();
    QCOMPARE(k->ItemsGet(7), u"06.03.2024 (Mi)");
    QCOMPARE(k->ItemsGet(0), u"28.02.2024 (Mi)");
    QCOMPARE(k->Date(), double(kToday + 1));
}

// A clock that crosses midnight while the list is built must not make the
// list skip or repeat a day: the clock is read once per rebuild.
void tst_TKalendoList::rebuildAcrossMidnightListsConsecutiveDays()
{
    Window window;
    TKalendo *k = window.kalendo;
    // Declared outside the lambda because the readings change it. The clock is installed only
    // after the Window is made, so the constructor uses up none of the three seconds.
    double next = kToday + 1 - 3.0 / 86'400; // three seconds before midnight
    kalendo::SetClock([&next] {
        const double now = next;
        // The fourth reading reaches midnight. A rebuild that read the clock for each of its 15
        // items would therefore change day within the list.
        next += 1.0 / 86'400; // a second per reading
        return now;
    });
    k->RebuildDateList();
    QCOMPARE(k->ItemsCount(), 15);
    const double day = k->Date();
    // Either day is right, depending on which reading the rebuild uses. What matters is that the
    // items below all follow from that same day.
    QVERIFY(day == kToday || day == kToday + 1);
    for (int i = 0; i < 15; ++i)
        QCOMPARE(k->ItemsGet(i), expectedText(day + i - 7));
}

// A clock that yields no day of the calendar: nothing to list, no date, no
// crash; a sane clock afterwards works as before.
void tst_TKalendoList::clockWithoutADateListsNothing_data()
{
    QTest::addColumn<double>("clock");
    // Comparisons with NaN are false, so it passes a test that only asks whether the value is too
    // small or too large.
    QTest::newRow("NaN") << std::numeric_limits<double>::quiet_NaN();
    QTest::newRow("infinity") << std::numeric_limits<double>::infinity();
    // The 100 days of distance keep the whole range out of the calendar: even three days earlier
    // is still after the last day.
    QTest::newRow("after year 9999") << double(dayOf(9999, 12, 31) + 100);
    // Finite, but far beyond what an int can hold, so it must be ruled out before it is converted
    // to a day number.
    QTest::newRow("huge") << 1e300;
}

void tst_TKalendoList::clockWithoutADateListsNothing()
{
    QFETCH(double, clock);
    // Set before the Window is made, so the constructor meets this clock too, not just the
    // rebuild.
    clockValue() = clock;
    Window window;
    TKalendo *k = window.kalendo;
    k->SetDayScope(3);
    QCOMPARE(k->ItemsCount(), 0);
    QCOMPARE(k->ItemIndex(), -1);
    QCOMPARE(k->Date(), -1.0);

    clockValue() = kNow;
    k->RebuildDateList();
    // The scope of 3 was stored although nothing could be listed, so the next rebuild gives 2 * 3
    // + 1 = 7 items.
    QCOMPARE(k->ItemsCount(), 7);
    QCOMPARE(k->Text(), u"05.03.2024 (Di)");
    QCOMPARE(k->Date(), double(kToday));
}

// Supplies main with the application object that the widgets need, then runs the slots of the
// class.
QTEST_MAIN(tst_TKalendoList)
#include "tst_tkalendo_list.moc"
