// TKalendo: the typing filter, the caret keys, and the validation when the
// focus leaves the control, all driven through a shown, active window.
#include "pastefixture.h"
#include "tst_tkalendo_fixture.h"

#include <QClipboard>
#include <QMessageBox>
#include <QSignalSpy>
#include <QTest>

using namespace tkalendotest;

namespace {

// Plays a user who enters a TKalendo, edits the text and leaves again, and checks what the control
// makes of it. init() gives each run a new active window on a fixed day; the tests then go in by
// Tab, send keys or paste, and call leave(). Typed text is filtered key by key, but the date is
// judged only when the focus leaves. The outcome is therefore read through recordExits(), whose
// handler stores what OnExit sees, and through event counters and signal spies. Focus changes need
// the event loop, hence the polling after leave().
enum class Leave { ByTab, ByMouse };

// The two ways end on different widgets: Tab moves to target, the next in the tab order, while the
// click goes to the line edit behind it. Tests that run both ways can therefore only ask whether
// the focus has left the control. The function does not wait for the change.
void leave(Window &window, Leave how)
{
    if (how == Leave::ByTab)
        QTest::keyClick(focusWidget(), Qt::Key_Tab);
    else
        QTest::mouseClick(window.after, Qt::LeftButton);
}

// The size is passed because the expected keys contain zero bytes; built from the pointer alone,
// the array would end at the first of them.
QByteArray bytes(const char *text, int size)
{
    return QByteArray(text, size);
}

// Counts exact matches only, so blended pixels at the edges of letters do not count. QColor::rgb()
// reports an opaque colour, which leaves transparency out of the comparison.
int pixelsOf(const QImage &image, const QColor &color)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            count += image.pixelColor(x, y).rgb() == color.rgb() ? 1 : 0;
    }
    return count;
}

// What the control's OnExit handler saw: the state the exit hook left.
struct ExitSeen
{
    // Adds up over all exits, while the other fields hold the values of the latest one.
    int count = 0;
    double date = 0;
    bool valid = false;
    QString text;
    // Also empty when the control has no line edit, as in the list-only style.
    QString selected;
};

// Installs an OnExit handler that copies the control's state into seen, which it holds by
// reference. It replaces a handler set before.
void recordExits(TKalendo *k, ExitSeen &seen)
{
    k->OnExit = [k, &seen](QObject *sender) {
        // A failing QCOMPARE returns from this lambda only. The count then stays as it was, so the
        // test's own check of the count fails too.
        QCOMPARE(sender, k);
        ++seen.count;
        seen.date = k->Date();
        seen.valid = k->DateValid();
        seen.text = k->Text();
        seen.selected = k->lineEdit() ? k->lineEdit()->selectedText() : QString();
    };
}

} // namespace

// Lets Leave travel in a test table column. The macro specialises a Qt template and so has to
// stand outside the unnamed namespace that holds the enum.
Q_DECLARE_METATYPE(Leave)

class tst_TKalendoInput : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Runs before each row. Settings and clock come first, so that the control is built from them;
    // this also undoes a clock moved or a day name changed by an earlier row. Afterwards the
    // control holds 5 March 2024 as a valid date, with 15 items from seven days before to seven
    // days after and today at index 7.
    void init()
    {
        resetEnvironment();
        window = std::make_unique<Window>();
        k = window->kalendo;
        k->RebuildDateList();
        QVERIFY(showAndActivate(*window));
    }
    // Also runs after a failed test. The window goes first, so the control is gone before the
    // clock is taken away.
    void cleanup()
    {
        window.reset();
        kalendo::SetClock({});
    }

    void typingFilter_data();
    void typingFilter();
    void separatorChangeTakesEffectAtTheNextKey();
    void controlCharactersAreSwallowed_data();
    void controlCharactersAreSwallowed();
    void contextMenuPasteIsJudgedOnLeaving();
    void megabytePasteKeepsMaxLength_data();
    void megabytePasteKeepsMaxLength();
    void caretKeysStripTheSuffix_data();
    void caretKeysStripTheSuffix();
    void caretKeyOnBareTextDoesNotRewrite();
    void upDownChangeTheItemNotTheDate_data();
    void upDownChangeTheItemNotTheDate();
    void leavingWithAnItemsTextIsNoPick_data();
    void leavingWithAnItemsTextIsNoPick();
    void validationOnLeaving_data();
    void validationOnLeaving();
    void yearFromTheClock_data();
    void yearFromTheClock();
    void messageBoxDoesNotValidate();
    void listOnlyStyleValidation();
    void exitHandlerTakesTheFocusBack_data();
    void exitHandlerTakesTheFocusBack();
    void selectionIsDrawnOnlyWithTheFocus_data();
    void selectionIsDrawnOnlyWithTheFocus();

private:
    std::unique_ptr<Window> window;
    // Borrowed from window, which owns the control; usable from init() to cleanup().
    TKalendo *k = nullptr;
};

void tst_TKalendoInput::typingFilter_data()
{
    QTest::addColumn<char>("separator");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("seen"); // the keys OnKeyPress saw, #0 for a swallowed one
    QTest::newRow("digits and separator") << '.' << "12.3"
                                          << "12.3" << QByteArray("12.3");
    // The literal is cut after each \0 because a following digit would be read as part of the
    // octal escape: "\02" is one character, not two. The four bytes stand for 1, a swallowed a, 2
    // and a swallowed B.
    QTest::newRow("letters") << '.' << "1a2B"
                             << "12"
                             << bytes("1\0"
                                      "2\0",
                                    4);
    QTest::newRow("blank and plus") << '.' << "1 +2"
                                    << "12"
                                    << bytes("1\0\0"
                                             "2",
                                           4);
    // Seven keys, four digits and three refused separators: the text keeps 1234 and the handler
    // sees a zero in each gap.
    QTest::newRow("other separators") << '.' << "1/2-3,4"
                                      << "1234"
                                      << bytes("1\0"
                                               "2\0"
                                               "3\0"
                                               "4",
                                             7);
    // The rule turns round with the setting: the dash now gets through and the dot is refused, so
    // "1-2.3" leaves "1-23".
    QTest::newRow("dash as separator") << '-' << "1-2.3"
                                       << "1-23"
                                       << bytes("1-2\0"
                                                "3",
                                              5);
    // The character outside ASCII must reach the handler as a single zero byte, not as one byte
    // for each byte of some encoding.
    QTest::newRow("non-ASCII") << '.' << u"1\u00e42"_qs << "12"
                               << bytes("1\0"
                                        "2",
                                      3);
}

// Compares two results of the same keys: the text that got through and what OnKeyPress was given
// for each key.
void tst_TKalendoInput::typingFilter()
{
    QFETCH(char, separator);
    QFETCH(QString, typed);
    QFETCH(QString, text);
    QFETCH(QByteArray, seen);

    kalendo::dateSettings().DateSeparator = separator;
    QVERIFY(tabInto(*window));
    clearByKeys();
    QByteArray keys;
    // Installed after clearByKeys(), so only the row's own keys are recorded.
    k->OnKeyPress = [&keys](QObject *, char &key) { keys += key; };
    for (const QChar c : typed) {
        // For the other letters Qt's key code is the upper-case code point, hence toUpper():
        // U+00E4 is sent as key 0xC4, together with the lower-case text.
        if (c.unicode() < 128) // keyClicks takes ASCII only
            QTest::keyClick(focusWidget(), char(c.unicode()));
        else
            QTest::sendKeyEvent(QTest::Click, focusWidget(), Qt::Key(c.toUpper().unicode()),
                QString(c), Qt::NoModifier);
    }
    QCOMPARE(k->Text(), text);
    QCOMPARE(keys, seen);
}

void tst_TKalendoInput::separatorChangeTakesEffectAtTheNextKey()
{
    QVERIFY(tabInto(*window));
    clearByKeys();
    QTest::keyClicks(focusWidget(), "1.2");
    kalendo::dateSettings().DateSeparator = '-';
    // After the change the dot is refused and the dash accepted, so ".-3" adds only "-3". The dot
    // typed earlier stays, which gives "1.2-3": the filter judges new keys, not the text already
    // there.
    QTest::keyClicks(focusWidget(), ".-3");
    QCOMPARE(k->Text(), u"1.2-3");
}

// Each key is pressed with "12" typed and selected and "34" on the clipboard,
// so that a key that got through would change the text or the clipboard.
void tst_TKalendoInput::controlCharactersAreSwallowed_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::newRow("Enter") << int(Qt::Key_Return) << Qt::KeyboardModifiers();
    QTest::newRow("Escape") << int(Qt::Key_Escape) << Qt::KeyboardModifiers();
    QTest::newRow("Ctrl+C") << int(Qt::Key_C) << Qt::KeyboardModifiers(Qt::ControlModifier);
    QTest::newRow("Ctrl+V") << int(Qt::Key_V) << Qt::KeyboardModifiers(Qt::ControlModifier);
    QTest::newRow("Ctrl+X") << int(Qt::Key_X) << Qt::KeyboardModifiers(Qt::ControlModifier);
    QTest::newRow("Ctrl+Z") << int(Qt::Key_Z) << Qt::KeyboardModifiers(Qt::ControlModifier);
}

// A key that got through would leave a trace: paste would put 34 into the text, copy or cut would
// put 12 on the clipboard, and cut or undo would change the text.
void tst_TKalendoInput::controlCharactersAreSwallowed()
{
    QFETCH(int, key);
    QFETCH(Qt::KeyboardModifiers, modifiers);

    ExitSeen exits;
    recordExits(k, exits);
    QVERIFY(tabInto(*window));
    clearByKeys();
    QTest::keyClicks(focusWidget(), "12");
    QTest::keyClick(focusWidget(), Qt::Key_Home);
    QTest::keyClick(focusWidget(), Qt::Key_End, Qt::ShiftModifier);
    QGuiApplication::clipboard()->setText("34");
    QByteArray keys;
    k->OnKeyPress = [&keys](QObject *, char &c) { keys += c; };

    QTest::keyClick(focusWidget(), Qt::Key(key), modifiers);
    // Exactly one byte is expected, also in the Ctrl rows, where Qt Test presses the Ctrl key
    // itself first; that press must raise no OnKeyPress.
    QCOMPARE(keys, QByteArray(1, '\0')); // raised, and already #0 for the handler
    QCOMPARE(k->Text(), u"12");
    QCOMPARE(QGuiApplication::clipboard()->text(), u"34");
    QCOMPARE(k->ItemsCount(), 15); // Enter inserts nothing
    QVERIFY(hasFocusIn(k));
    QCOMPARE(exits.count, 0);
    QCOMPARE(k->Date(), double(kToday));
}

// Pasting from the menu goes past the typing filter, so blanks and other characters can get in.
// Only the length is limited at once; the content is judged when the focus leaves.
void tst_TKalendoInput::contextMenuPasteIsJudgedOnLeaving()
{
    ExitSeen exits;
    recordExits(k, exits);
    QVERIFY(tabInto(*window));
    QGuiApplication::clipboard()->setText(" 1.2.1997 (x");
    QLineEdit *edit = k->lineEdit();
    edit->selectAll();
    QVERIFY(pastetest::pasteFromMenu(edit));

    QCOMPARE(k->Text(), u" 1.2.1997 "); // not filtered, but cut to MaxLength (10)
    QCOMPARE(exits.count, 0); // the menu is not leaving
    QCOMPARE(k->Date(), double(kToday));
    QTRY_VERIFY(hasFocusIn(k));

    // The cut has removed the bracket and left a blank on either side of the date. The validation
    // must accept that and write the date out in full.
    leave(*window, Leave::ByTab);
    QTRY_VERIFY(hasFocusIn(window->target));
    QCOMPARE(exits.count, 1);
    // These 15 characters exceed the MaxLength of 10, so the limit must not cut the text that the
    // control writes itself.
    QCOMPARE(k->Text(), u"01.02.1997 (Sa)");
    QCOMPARE(k->Date(), double(dayOf(1997, 2, 1)));
    QVERIFY(k->DateValid());
}

void tst_TKalendoInput::megabytePasteKeepsMaxLength_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<QByteArray>("round");
    QTest::addColumn<int>("taken"); ///< UTF-16 units taken from the start
    const auto shift = Qt::KeyboardModifiers(Qt::ShiftModifier);
    const QByteArray digits("0123456789");
    // MaxLength is 10, the length of "dd.mm.yyyy".
    QTest::newRow("Shift+Insert, digits") << int(Qt::Key_Insert) << shift << digits << 10;
    // Shows that Shift+Insert skips the character filter: the first ten units arrive as they are,
    // digits or not.
    QTest::newRow("Shift+Insert, mixed, not filtered")
        << int(Qt::Key_Insert) << shift << pastetest::mixedRound() << 10;
    // Nothing is taken, because Ctrl+V is stopped before it can paste; the field stays empty.
    QTest::newRow("Ctrl+V stays swallowed")
        << int(Qt::Key_V) << Qt::KeyboardModifiers(Qt::ControlModifier) << digits << 0;
}

// None of the resulting texts is a date, neither "0123456789" nor the empty one, so each row must
// end invalid with its text unchanged.
void tst_TKalendoInput::megabytePasteKeepsMaxLength()
{
    QFETCH(int, key);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(QByteArray, round);
    QFETCH(int, taken);

    ExitSeen exits;
    recordExits(k, exits);
    QVERIFY(tabInto(*window));
    clearByKeys();
    const QString text = pastetest::megabyteOf(round);
    QGuiApplication::clipboard()->setText(text);
    QTest::keyClick(focusWidget(), Qt::Key(key), modifiers);
    QCOMPARE(k->Text(), text.left(taken));

    // Judged only when the control is left: no date, and the text is kept.
    leave(*window, Leave::ByTab);
    QTRY_COMPARE(exits.count, 1);
    QVERIFY(!k->DateValid());
    QCOMPARE(k->Text(), text.left(taken));
}

void tst_TKalendoInput::caretKeysStripTheSuffix_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    // Expected caret position in the ten characters left after stripping; -1 means that the row
    // does not check it.
    QTest::addColumn<int>("cursor");
    QTest::addColumn<QString>("selected");
    const Qt::KeyboardModifiers none;
    QTest::newRow("End") << int(Qt::Key_End) << none << 10 << "";
    QTest::newRow("Home") << int(Qt::Key_Home) << none << 0 << "";
    // Stripping puts the caret at the end, position 10, and only then does the key act: Left gives
    // 9, while Right has nowhere to go and stays at 10.
    QTest::newRow("Left") << int(Qt::Key_Left) << none << 9 << "";
    QTest::newRow("Right") << int(Qt::Key_Right) << none << 10 << "";
    QTest::newRow("Shift+End") << int(Qt::Key_End) << Qt::KeyboardModifiers(Qt::ShiftModifier) << 10
                               << "";
    // Starts from the end like the others, so extending to the start selects the whole bare date.
    QTest::newRow("Shift+Home") << int(Qt::Key_Home) << Qt::KeyboardModifiers(Qt::ShiftModifier)
                                << 0 << "05.03.2024";
    QTest::newRow("Alt+End") << int(Qt::Key_End) << Qt::KeyboardModifiers(Qt::AltModifier) << -1
                             << "";
    QTest::newRow("Ctrl+Left") << int(Qt::Key_Left) << Qt::KeyboardModifiers(Qt::ControlModifier)
                               << -1 << "";
}

// The order matters: the control removes the weekday first, then raises OnKeyDown, and only then
// does the key move the caret. The handler's copy of the text and the final caret position show
// the two halves of that order.
void tst_TKalendoInput::caretKeysStripTheSuffix()
{
    QFETCH(int, key);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(int, cursor);
    QFETCH(QString, selected);

    QVERIFY(tabInto(*window));
    QCOMPARE(k->Text(), u"05.03.2024 (Di)");
    quint16 seenKey = 0;
    QString seenText;
    k->OnKeyDown = [&](QObject *, quint16 &code, TShiftState) {
        if (code >= 35 && code <= 40) { // not the modifier keys' own key-downs
            seenKey = code;
            seenText = k->Text();
        }
    };
    int userEvents = 0; // the strip is the control's own write, not the user's edit
    k->OnChange = [&userEvents](QObject *) { ++userEvents; };
    k->OnClick = [&userEvents](QObject *) { ++userEvents; };
    QTest::keyClick(focusWidget(), Qt::Key(key), modifiers);
    QCOMPARE(k->Text(), u"05.03.2024");
    // seenKey starts at 0, so this also fails if the handler was never raised with a code in the
    // range.
    QVERIFY(seenKey == 35 || seenKey == 36 || seenKey == 37 || seenKey == 39);
    QCOMPARE(seenText, u"05.03.2024"); // the handler sees the stripped text
    if (cursor >= 0)
        QCOMPARE(k->lineEdit()->cursorPosition(), cursor);
    QCOMPARE(k->lineEdit()->selectedText(), selected);

    // Pressed again: nothing left to strip.
    QTest::keyClick(focusWidget(), Qt::Key(key), modifiers);
    QCOMPARE(k->Text(), u"05.03.2024");
    QCOMPARE(k->Date(), double(kToday));
    QCOMPARE(userEvents, 0);
}

// A text without the suffix is not written again: the caret moves from where
// it stood (a rewrite would have put it at the end first).
void tst_TKalendoInput::caretKeyOnBareTextDoesNotRewrite()
{
    // The suffix goes with this first key; from here on the field holds the bare date.
    QVERIFY(tabInto(*window));
    QTest::keyClick(focusWidget(), Qt::Key_Home);
    for (int i = 0; i < 3; ++i)
        QTest::keyClick(focusWidget(), Qt::Key_Right);
    QCOMPARE(k->lineEdit()->cursorPosition(), 3);
    // From 3 the caret must go to 2. A rewrite would first have moved it to the end, and Left
    // would then have given 9.
    QTest::keyClick(focusWidget(), Qt::Key_Left);
    QCOMPARE(k->lineEdit()->cursorPosition(), 2);
    QTest::keyClick(focusWidget(), Qt::Key_End, Qt::ShiftModifier);
    // From position 2 to the end, which confirms that the caret really stood behind the day.
    QCOMPARE(k->lineEdit()->selectedText(), u".03.2024");

    // A text with " (" whose stripped form is equal: "(" without the blank.
    k->SetText("05.03.2024(Di)");
    // Home and two steps to the right must end at 2 with the text untouched; a rewrite on the way
    // would have thrown the caret to the end.
    QTest::keyClick(focusWidget(), Qt::Key_Home);
    QTest::keyClick(focusWidget(), Qt::Key_Right);
    QTest::keyClick(focusWidget(), Qt::Key_Right);
    QCOMPARE(k->Text(), u"05.03.2024(Di)");
    QCOMPARE(k->lineEdit()->cursorPosition(), 2);
}

void tst_TKalendoInput::upDownChangeTheItemNotTheDate_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("index");
    QTest::newRow("Down") << int(Qt::Key_Down) << 8;
    QTest::newRow("Up") << int(Qt::Key_Up) << 6;
}

// Up and Down choose a neighbouring item and raise the user events, but Date stays where it was
// until the focus leaves the control.
void tst_TKalendoInput::upDownChangeTheItemNotTheDate()
{
    QFETCH(int, key);
    QFETCH(int, index);

    QVERIFY(tabInto(*window));
    QStringList events;
    k->OnClick = [&](QObject *) { events << "OnClick " + k->Text(); };
    k->OnChange = [&](QObject *) { events << "OnChange " + k->Text(); };
    QSignalSpy date(k, &TKalendo::DateChanged);

    QTest::keyClick(focusWidget(), Qt::Key(key));
    // Index 7 is today, so the offset in days is index - 7: index 8 gives the text for 6 March and
    // index 6 the one for 4 March.
    const QString text = expectedText(kNow + index - 7);
    QCOMPARE(k->ItemIndex(), index);
    QCOMPARE(k->Text(), text);
    // Both handlers read the new text, so it has to be in place before the first is raised;
    // OnClick comes before OnChange.
    QCOMPARE(events, QStringList({ "OnClick " + text, "OnChange " + text }));
    QCOMPARE(k->Date(), double(kToday));
    QCOMPARE(date.count(), 0);

    leave(*window, Leave::ByTab);
    QTRY_VERIFY(hasFocusIn(window->target));
    // A whole day number although the clock stands at 18:00: for Down, 45356 + 8 - 7 = 45357.
    QCOMPARE(k->Date(), double(kToday + index - 7));
    QVERIFY(k->DateValid());
    QCOMPARE(k->Text(), text);
    QCOMPARE(events.size(), 2); // the rewrite raised nothing
}

void tst_TKalendoInput::leavingWithAnItemsTextIsNoPick_data()
{
    QTest::addColumn<Leave>("how");
    QTest::newRow("by Tab") << Leave::ByTab;
    QTest::newRow("by mouse") << Leave::ByMouse;
}

// A typed date that the validation rewrites to another item's text: neither
// that leave nor the next one picks the item.
void tst_TKalendoInput::leavingWithAnItemsTextIsNoPick()
{
    QFETCH(Leave, how);
    QVERIFY(tabInto(*window));
    clearByKeys();
    QTest::keyClicks(focusWidget(), "7.3.2024");
    // Recording starts after the typing, so any entry in the list comes from leaving or returning.
    QStringList events;
    k->OnClick = [&](QObject *) { events << "OnClick"; };
    k->OnChange = [&](QObject *) { events << "OnChange"; };
    // 7 March is two days after today, hence item 7 + 2 = 9.
    const QString item9 = k->ItemsGet(9);
    QCOMPARE(item9, expectedText(kToday + 2));

    leave(*window, how);
    QTRY_VERIFY(!hasFocusIn(k));
    QCOMPARE(k->Text(), item9);
    // The text now equals that of item 9, yet the index stays at today's item: the rewrite must
    // not look up and select a matching row.
    QCOMPARE(k->ItemIndex(), 7);

    if (how == Leave::ByTab)
        QTest::keyClick(focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
    else
        QTest::mouseClick(k->lineEdit(), Qt::LeftButton);
    QTRY_VERIFY(hasFocusIn(k));
    // The second leave is the harder case, because the field now holds the item's exact text from
    // the moment it is entered.
    leave(*window, how);
    QTRY_VERIFY(!hasFocusIn(k));
    QCOMPARE(events, QStringList());
    QCOMPARE(k->ItemIndex(), 7);
    QCOMPARE(k->Text(), item9);
    QCOMPARE(k->Date(), double(kToday + 2));
}

void tst_TKalendoInput::validationOnLeaving_data()
{
    // Writing through SetText() lets a row hold what the typing filter would refuse, such as
    // blanks and letters, or more than ten characters.
    QTest::addColumn<bool>("typed"); // else written by the program before leaving
    QTest::addColumn<QString>("input");
    QTest::addColumn<bool>("suffix");
    QTest::addColumn<Leave>("how");
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("date");
    QTest::addColumn<bool>("valid");
    // An invalid text is selected whole when the control is left; a valid one is rewritten and not
    // selected.
    QTest::addColumn<bool>("selectedAll");
    const Leave tab = Leave::ByTab;
    const double saturday = dayOf(1997, 2, 1);
    QTest::newRow("typed 1.2.1997")
        << true << "1.2.1997" << true << tab << "01.02.1997 (Sa)" << saturday << true << false;
    QTest::newRow("typed, left by mouse") << true << "1.2.1997" << true << Leave::ByMouse
                                          << "01.02.1997 (Sa)" << saturday << true << false;
    // Three typed characters grow to 15 with the year taken from the clock, past the MaxLength of
    // 10, and must not be cut.
    QTest::newRow("typed, longer than MaxLength once rewritten")
        << true << "5.3" << true << tab << "05.03.2024 (Di)" << double(kToday) << true << false;
    // Each number is plausible alone but February has no 31st: the text stays, Date becomes -1 and
    // the text is selected.
    QTest::newRow("typed, no such day")
        << true << "31.02.2024" << true << tab << "31.02.2024" << -1.0 << false << true;
    // Invalid like the row above, but with no characters there is nothing to select.
    QTest::newRow("typed, empty") << true << "" << true << tab << "" << -1.0 << false << false;
    QTest::newRow("blanks") << false << "   " << true << tab << "   " << -1.0 << false << true;
    // The suffix begins with a blank and a bracket together. Without the blank the bracket belongs
    // to the text, which is then no date.
    QTest::newRow("'(' without blank")
        << false << "05.03.2024(Di)" << true << tab << "05.03.2024(Di)" << -1.0 << false << true;
    QTest::newRow("date and ' (anything'") << false << "1.2.1997 (whatever" << true << tab
                                           << "01.02.1997 (Sa)" << saturday << true << false;
    // What stands in the brackets is not read: the date decides, and the right weekday is written
    // behind it.
    QTest::newRow("wrong weekday corrected")
        << false << "05.03.2024 (Mo)" << true << tab << "05.03.2024 (Di)" << double(kToday) << true
        << false;
    // The date ends at the first marker, so the second one goes along with the rest.
    QTest::newRow("two markers") << false << "5.3.2024 (Mo) (Fr)" << true << tab
                                 << "05.03.2024 (Di)" << double(kToday) << true << false;
    // Day 0 is 30 December 1899, so the day before it is -1, the same value that Date has for an
    // invalid text. Only DateValid tells the two apart.
    QTest::newRow("29.12.1899 is day -1 and valid")
        << false << "29.12.1899" << true << tab << "29.12.1899 (Fr)" << -1.0 << true << false;
    QTest::newRow("blanks around, no marker")
        << false << " 5.3.2024 " << true << tab << "05.03.2024 (Di)" << double(kToday) << true
        << false;
    // With the weekday display off a suffix in the input is still understood and removed, but none
    // is written back.
    QTest::newRow("suffix off") << false << "1.2.1997 (Sa)" << false << tab << "01.02.1997"
                                << saturday << true << false;
    QTest::newRow("letters") << false << "morgen" << true << Leave::ByMouse << "morgen" << -1.0
                             << false << true;
}

// Enters the text by keys or by program, leaves once and compares the state twice: as OnExit saw
// it and as it is afterwards. Equal results show that the validation was finished before the
// handler ran.
void tst_TKalendoInput::validationOnLeaving()
{
    QFETCH(bool, typed);
    QFETCH(QString, input);
    QFETCH(bool, suffix);
    QFETCH(Leave, how);
    QFETCH(QString, text);
    QFETCH(double, date);
    QFETCH(bool, valid);
    QFETCH(bool, selectedAll);

    k->SetDisplayWeekday(suffix);
    ExitSeen exits;
    recordExits(k, exits);
    QVERIFY(tabInto(*window));
    if (typed) {
        clearByKeys();
        QTest::keyClicks(focusWidget(), input);
    } else {
        k->SetText(input);
    }
    // Makes sure that the input really arrived whole, since a filtered or cut text would test
    // something else.
    QCOMPARE(k->Text(), input);
    // Created after the input, so the spies count only what leaving causes.
    QSignalSpy dateSpy(k, &TKalendo::DateChanged);
    QSignalSpy validSpy(k, &TKalendo::DateValidChanged);
    int userEvents = 0; // the rewrite and the selection are the control's own
    k->OnChange = [&userEvents](QObject *) { ++userEvents; };
    k->OnClick = [&userEvents](QObject *) { ++userEvents; };

    leave(*window, how);
    QTRY_VERIFY(!hasFocusIn(k));
    QCOMPARE(exits.count, 1);
    QCOMPARE(exits.text, text); // OnExit runs after the hook
    QCOMPARE(exits.date, date);
    QCOMPARE(exits.valid, valid);
    QCOMPARE(exits.selected, selectedAll ? input : QString());
    QCOMPARE(k->Text(), text);
    QCOMPARE(k->Date(), date);
    QCOMPARE(k->DateValid(), valid);
    // The control starts at today, so a row that ends there must signal nothing; each other result
    // is one change, also the fall to -1.
    QCOMPARE(dateSpy.count(), date == kToday ? 0 : 1);
    // The control starts valid, hence one signal for a row that ends invalid and none otherwise.
    QCOMPARE(validSpy.count(), valid ? 0 : 1);
    QCOMPARE(userEvents, 0);
}

// Dates with fewer numbers take the year and the century from the clock.
void tst_TKalendoInput::yearFromTheClock_data()
{
    QTest::addColumn<double>("clock");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("text");
    QTest::newRow("day and month in 2023") << double(dayOf(2023, 6, 1)) + 0.5 << "5.3"
                                           << "05.03.2023 (So)";
    // The century is the clock's own: 99 in the year 2000 becomes 2099, not the nearer 1999.
    QTest::newRow("two-digit year in 2000") << double(dayOf(2000, 6, 1)) << "5.3.99"
                                            << "05.03.2099 (Do)";
}

void tst_TKalendoInput::yearFromTheClock()
{
    QFETCH(double, clock);
    QFETCH(QString, typed);
    QFETCH(QString, text);

    // Set after init() has built the control, so the expected year can only come from reading the
    // clock again later.
    clockValue() = clock;
    QVERIFY(tabInto(*window));
    clearByKeys();
    QTest::keyClicks(focusWidget(), typed);
    leave(*window, Leave::ByTab);
    QTRY_VERIFY(!hasFocusIn(k));
    QCOMPARE(k->Text(), text);
    QVERIFY(k->DateValid());
}

// The focus going to a message box is no leaving, and coming back no entering.
void tst_TKalendoInput::messageBoxDoesNotValidate()
{
    ExitSeen exits;
    recordExits(k, exits);
    int enters = 0;
    k->OnEnter = [&enters](QObject *) { ++enters; };
    QVERIFY(tabInto(*window));
    const int entersBefore = enters;
    // A text that is no date: had the message box triggered the validation, DateValid would turn
    // false and Date would become -1.
    k->SetText("no date");

    bool inspected = false;
    // Has to be arranged before exec(), which blocks; the timer behind it fires in the event loop
    // of the box.
    answerNextModal([&](QWidget *) {
        inspected = true;
        QCOMPARE(exits.count, 0);
        QVERIFY(k->DateValid());
    });
    QMessageBox box(QMessageBox::NoIcon, "Kalendo", "A message", QMessageBox::Ok, window.get());
    box.exec();
    // Without this the test could pass although the lambda with its checks had never run.
    QVERIFY(inspected);

    window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window.get()));
    QTRY_VERIFY(hasFocusIn(k));
    QCOMPARE(exits.count, 0);
    QCOMPARE(enters, entersBefore);
    QVERIFY(k->DateValid());
    QCOMPARE(k->Date(), double(kToday));
    QCOMPARE(k->Text(), u"no date");
}

// Without an edit field the date comes from the selected item alone. No selection means an invalid
// date; a selected item gives its day, and its text is left as it is.
void tst_TKalendoInput::listOnlyStyleValidation()
{
    k->SetStyle(csDropDownList);
    QCOMPARE(k->ItemIndex(), -1);
    ExitSeen exits;
    recordExits(k, exits);

    // Nothing selected: no date, whether validated directly (as after a
    // change of style) or on leaving; each starts from a valid date.
    QCOMPARE(k->Date(), double(kToday));
    QVERIFY(k->DateValid());
    k->ValidateDateText();
    QCOMPARE(k->Date(), -1.0);
    QVERIFY(!k->DateValid());
    // Goes back to the editable style to get a valid date again, so that the change made by
    // leaving can be seen.
    k->SetStyle(csDropDown);
    k->SetText("1.2.1997");
    k->ValidateDateText();
    QVERIFY(k->DateValid());
    k->SetStyle(csDropDownList);
    QCOMPARE(k->ItemIndex(), -1);
    QVERIFY(tabInto(*window));
    leave(*window, Leave::ByTab);
    QTRY_VERIFY(hasFocusIn(window->target));
    QCOMPARE(exits.count, 1);
    QCOMPARE(k->Date(), -1.0);
    QVERIFY(!k->DateValid());

    // An item picked by the keyboard: its date, the text as the item has it.
    QVERIFY(tabInto(*window));
    QTest::keyClick(focusWidget(), Qt::Key_Down);
    QVERIFY(k->ItemIndex() >= 0);
    const QString picked = k->ItemsGet(k->ItemIndex());
    // Index 1 is Sunday, so 3 is Tuesday. The first item lies a week before today, a Tuesday, and
    // is one as well, so a rewritten text would differ there.
    kalendo::dateSettings().ShortDayNames[3] = "Tu"; // a rewrite would show this
    leave(*window, Leave::ByTab);
    QTRY_VERIFY(hasFocusIn(window->target));
    QCOMPARE(exits.count, 2);
    QVERIFY(k->DateValid());
    // Item 0 is seven days before today, so the index is added to kToday - 7.
    QCOMPARE(k->Date(), double(kToday - 7 + k->ItemIndex()));
    QCOMPARE(k->Text(), picked);
}

// An OnExit handler that finds no valid date takes the focus back, directly
// or after a modal message box that the test answers.
void tst_TKalendoInput::exitHandlerTakesTheFocusBack_data()
{
    QTest::addColumn<bool>("showBox");
    QTest::newRow("refocus") << false;
    QTest::newRow("message box, then refocus") << true;
}

// Counts enters and exits while the handler sends the focus back. The control must leave once and
// be entered again once, and target must not be told of a focus that it did not keep.
void tst_TKalendoInput::exitHandlerTakesTheFocusBack()
{
    QFETCH(bool, showBox);

    int exits = 0;
    int enters = 0;
    int targetEnters = 0;
    QString boxText;
    k->OnEnter = [&](QObject *) { ++enters; };
    window->target->OnEnter = [&](QObject *) { ++targetEnters; };
    k->OnExit = [&](QObject *) {
        ++exits;
        // Lets the second, corrected leave through; otherwise the handler would hold the focus for
        // good.
        if (k->DateValid())
            return;
        if (showBox) {
            // Arranged before the box opens, because exec() returns only when something has closed
            // it. The text is read while the box still exists.
            answerNextModal([&](QWidget *modal) {
                if (auto *box = qobject_cast<QMessageBox *>(modal))
                    boxText = box->text();
            });
            QMessageBox box(
                QMessageBox::NoIcon, "Kalendo", "Date not valid!", QMessageBox::Ok, window.get());
            box.exec();
        }
        k->setFocus();
    };

    QVERIFY(tabInto(*window));
    QCOMPARE(enters, 1);
    clearByKeys();
    QTest::keyClicks(focusWidget(), "99");
    leave(*window, Leave::ByTab);
    if (showBox) {
        QTRY_COMPARE(boxText, u"Date not valid!");
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
    }
    QTRY_VERIFY(hasFocusIn(k));
    QTest::qWait(20); // give a stray focus event the chance to show up
    QVERIFY(hasFocusIn(k));
    // Still 1, so taking the focus back inside the handler has not raised a second exit.
    QCOMPARE(exits, 1);
    QCOMPARE(targetEnters, 0);
    // One for the first Tab and one for the return: coming back after a real exit counts as
    // entering, unlike coming back from a box opened in between.
    QCOMPARE(enters, 2);
    QVERIFY(!k->DateValid());
    QCOMPARE(k->Text(), u"99");

    // Corrected, the next Tab gets through.
    clearByKeys();
    QTest::keyClicks(focusWidget(), "1.2.1997");
    leave(*window, Leave::ByTab);
    QTRY_VERIFY(hasFocusIn(window->target));
    // The second exit finds a valid date, so this time target receives its OnEnter.
    QCOMPARE(exits, 2);
    QCOMPARE(targetEnters, 1);
    QVERIFY(k->DateValid());
    QCOMPARE(k->Text(), u"01.02.1997 (Sa)");
}

// Leaving with an invalid text selects it whole and keeps it selected; like a
// desktop edit field the control draws the selection only while it has the
// focus, so that the next control alone looks focused.
void tst_TKalendoInput::selectionIsDrawnOnlyWithTheFocus_data()
{
    QTest::addColumn<Leave>("how");
    QTest::addColumn<bool>("backByTab"); // else a program gives the focus back
    QTest::addColumn<bool>("recolour"); // Color is written while the control is away
    QTest::newRow("Tab away, Shift+Tab back") << Leave::ByTab << true << false;
    // The click ends on the last line edit, from where Shift+Tab would reach target and not the
    // control; a setFocus() call brings the focus back here.
    QTest::newRow("click away, focus given back") << Leave::ByMouse << false << false;
    QTest::newRow("Tab away, recoloured, Shift+Tab back") << Leave::ByTab << true << true;
}

// Compares pictures of the control, since selectedText() is the same with and without the focus
// and cannot show what is drawn.
void tst_TKalendoInput::selectionIsDrawnOnlyWithTheFocus()
{
    QFETCH(Leave, how);
    QFETCH(bool, backByTab);
    QFETCH(bool, recolour);
    QVERIFY(tabInto(*window));
    clearByKeys();
    QTest::keyClicks(focusWidget(), "31.02.2024");
    QLineEdit *edit = k->lineEdit();
    // The colour of an active selection, taken before leaving; the pictures made later are
    // searched for it.
    const QColor highlight = edit->palette().color(QPalette::Active, QPalette::Highlight);

    leave(*window, how);
    QTRY_VERIFY(!hasFocusIn(k));
    QVERIFY(!k->DateValid());
    QCOMPARE(edit->selectedText(), u"31.02.2024"); // selected as before
    const QImage away = k->grab().toImage();
    QCOMPARE(pixelsOf(away, highlight), 0);
    // Drawn exactly as the same text without a selection.
    edit->deselect();
    const QImage plain = k->grab().toImage();
    // Restores the selection that was lifted for the comparison picture, because it must still be
    // there when the focus returns.
    edit->selectAll();
    QCOMPARE(away, plain);
    const QColor yellow(255, 255, 0);
    // Writing a colour touches the palette while the selection is hidden. The new colour must show
    // at once and the highlight must stay away.
    if (recolour) {
        k->SetColor(yellow);
        const QImage recoloured = k->grab().toImage();
        QVERIFY(pixelsOf(recoloured, yellow) > 0);
        QCOMPARE(pixelsOf(recoloured, highlight), 0);
    }

    if (backByTab)
        QTest::keyClick(focusWidget(), Qt::Key_Backtab);
    else
        k->setFocus(Qt::OtherFocusReason);
    QTRY_VERIFY(hasFocusIn(k));
    QCOMPARE(edit->selectedText(), u"31.02.2024");
    const QImage back = k->grab().toImage();
    // With the focus back the same selection must be visible again.
    QVERIFY(pixelsOf(back, highlight) > 0);
    // Works in both directions: yellow must have survived the return if it was set, and must not
    // appear if it was not.
    QCOMPARE(pixelsOf(back, yellow) > 0, recolour);
}

QTEST_MAIN(tst_TKalendoInput)
#include "tst_tkalendo_input.moc"
