// Key delivery: every key-down and typed character the user produces in the
// focused combo box runs the hooks first, in both styles; what a hook or
// handler sets to 0 never reaches the field or the list.
#include "comboboxfixture.h"

#include <QAbstractItemView>
#include <QClipboard>
#include <QDialog>
#include <QDialogButtonBox>
#include <QInputMethodEvent>
#include <QRegularExpression>
#include <kalendo/datetext.h>
#include <kalendo/tkalendo.h>
#include <optional>

// Sends synthetic key, input-method and shortcut events to a combo box and checks which codes and
// characters its hooks and handlers receive, in what order, and what then lands in the field or
// the list. Tests build a fresh KeyWindow or KeyDialog, show it, wait for the focus, send events
// to whatever widget focused() returns at that moment, and compare the recorded lists. The target
// is looked up again for each event because an open list takes the focus from the combo box. Where
// a test has a partner ending in _data, that function supplies its rows, and the style column
// needs the metatype declared here to travel through QFETCH.
Q_DECLARE_METATYPE(TComboBoxStyle)

namespace {

// Records the hook calls in order, then runs the inherited hooks.
template<typename Base> struct Hooked : Base
{
    using Base::Base;
    // Hook entries are written here by the overrides below, handler entries by the fixtures, so
    // one list shows the order between the two.
    QStringList calls;
    std::function<void(char &)> ownKeyPress; ///< the control's own work, before the base

protected:
    // Logs before calling the base, so a hook entry precedes the entry of the handler that the
    // base raises. Both take the code by reference: a handler that sets it to 0 changes the value
    // the caller gets back, while the log keeps the code as it arrived.
    void HandleKeyDown(quint16 &Key, TShiftState Shift) override
    {
        calls << QStringLiteral("hook down %1").arg(Key);
        Base::HandleKeyDown(Key, Shift);
    }
    // The entry holds the character as delivered, before ownKeyPress can change it. When
    // ownKeyPress turns 'x' into 0, the log reads "hook press 120" and the handler that follows
    // logs "handler press 0". The cast to int makes arg() print the number instead of the
    // character itself.
    void HandleKeyPress(char &Key) override
    {
        calls << QStringLiteral("hook press %1").arg(int(Key));
        // Calling an empty std::function throws, and most tests set none.
        if (ownKeyPress)
            ownKeyPress(Key);
        Base::HandleKeyPress(Key);
    }
    void HandleKeyUp(quint16 &Key, TShiftState Shift) override
    {
        calls << QStringLiteral("hook up %1").arg(Key);
        Base::HandleKeyUp(Key, Shift);
    }
};
using HookedCombo = Hooked<TComboBox>;

// Adds a recording combo box to the fixture's window. The handlers capture this, so the object has
// to stay where it was constructed. The window is the combo's parent and owns it.
struct KeyWindow : ComboWindow
{
    HookedCombo *combo;
    // These lists hold what the handlers receive, that is, the value after the hook has run. downs
    // and shifts grow together, so equal indexes belong to the same key. A test that installs its
    // own handler replaces the recorder, and must append to the list itself if it wants to check
    // it.
    QList<quint16> downs;
    QList<TShiftState> shifts;
    QList<int> presses;
    QList<quint16> ups;

    explicit KeyWindow(TComboBoxStyle style)
        : ComboWindow(style)
    {
        combo = new HookedCombo(&window);
        combo->setObjectName(QStringLiteral("hooked"));
        combo->SetStyle(style);
        window.layout()->addWidget(combo);
        combo->OnKeyDown = [this](QObject *, quint16 &key, TShiftState shift) {
            downs << key;
            shifts << shift;
            combo->calls << QStringLiteral("handler down %1").arg(key);
        };
        combo->OnKeyPress = [this](QObject *, char &key) {
            presses << int(key);
            combo->calls << QStringLiteral("handler press %1").arg(int(key));
        };
        // Key releases go into ups but not into calls, where they appear only as the hook's "hook
        // up" entry.
        combo->OnKeyUp = [this](QObject *, quint16 &key, TShiftState) { ups << key; };
    }
};

// A dialog with OK and Cancel (or Cancel alone, and no button to take
// Enter), a line edit and the control, TComboBox or TKalendo, last in tab order.
struct KeyDialog
{
    QDialog dialog;
    QLineEdit *edit;
    TCustomComboBox *combo;
    // The two Hooked instantiations share no base that has a calls member, so the constructor
    // stores the address of the list inside the control it created. The dialog owns that control,
    // so the pointer is good for as long as the dialog lives.
    QStringList *calls;
    // Stays empty while the dialog is open. An exact comparison with one entry also proves that
    // the dialog finished only once.
    QList<int> finished;

    // Any control name other than "TKalendo" gives the plain combo box. It gets two items so that
    // the rows with an open list have something to show: a QComboBox without items opens no popup.
    KeyDialog(const QString &control, TComboBoxStyle style, bool okButton)
    {
        dialog.setObjectName(QStringLiteral("dialog"));
        auto *layout = new QVBoxLayout(&dialog);
        edit = new QLineEdit(&dialog);
        layout->addWidget(edit);
        if (control == u"TKalendo") {
            auto *kalendo = new Hooked<TKalendo>(&dialog);
            calls = &kalendo->calls;
            combo = kalendo;
            kalendo->SetStyle(style);
            kalendo->RebuildDateList();
        } else {
            auto *plain = new HookedCombo(&dialog);
            calls = &plain->calls;
            combo = plain;
            plain->SetStyle(style);
            plain->SetItems({ QStringLiteral("one"), QStringLiteral("two") });
        }
        combo->setObjectName(QStringLiteral("control"));
        layout->addWidget(combo);
        auto *buttons = new QDialogButtonBox(
            okButton ? QDialogButtonBox::Ok | QDialogButtonBox::Cancel : QDialogButtonBox::Cancel,
            &dialog);
        // Push buttons inside a QDialog are auto-default, and a dialog without an explicit default
        // button lets Enter press such a button. Without this loop Cancel would take Enter and
        // reject the dialog, and the row without a default button would test something else. The
        // cast holds because a button box creates its standard buttons as QPushButton.
        if (!okButton) {
            for (QAbstractButton *button : buttons->buttons())
                static_cast<QPushButton *>(button)->setAutoDefault(false);
        }
        layout->addWidget(buttons);
        QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
        QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
        // QDialog passes 1 for accept and 0 for reject, so the -1 in the test rows cannot be
        // mistaken for a real result.
        QObject::connect(&dialog, &QDialog::finished, [this](int result) { finished << result; });
        combo->OnKeyDown = [this](QObject *, quint16 &key, TShiftState) {
            *calls << QStringLiteral("handler down %1").arg(key);
        };
        combo->OnKeyPress = [this](QObject *, char &key) {
            *calls << QStringLiteral("handler press %1").arg(int(key));
        };
    }

    // Waits for activation first, because a widget gets the application's keyboard focus only in
    // the active window. Returns false when either wait times out, so callers wrap it in QVERIFY
    // before they send keys.
    bool showWithControlFocused()
    {
        dialog.show();
        dialog.activateWindow();
        if (!QTest::qWaitForWindowActive(&dialog))
            return false;
        combo->setFocus(Qt::TabFocusReason);
        return QTest::qWaitFor([this] { return focused() == combo; });
    }

    // Drops the "hook up" entries and keeps the order of the rest. Hook and handler entries both
    // match, so an empty result means that neither saw a key-down or a character.
    QStringList downsAndPresses() const
    {
        return calls->filter(QRegularExpression(QStringLiteral("down|press")));
    }
};

} // namespace

// Qt Test runs these private slots in the order of their declaration and finds the rows of a test
// by its name plus _data. A new test has to be declared here to run at all, and a data function
// whose name does not match exactly is not used for its test.
class tst_ComboBoxKeys : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void keyDownCodes_data();
    void keyDownCodes();
    void typedCharacters_data();
    void typedCharacters();
    void tabNeverReachesHooks_data();
    void tabNeverReachesHooks();
    void hookRunsBeforeHandler();
    void swallowedCharacterIsNotTyped_data();
    void swallowedCharacterIsNotTyped();
    void swallowedPasteDoesNotPaste();
    void changedCharacterIsTyped();
    void swallowedKeyDownStopsTheKey_data();
    void swallowedKeyDownStopsTheKey();
    void keyUpRunsItsHook();
    void typingStopsAtMaxLength_data();
    void typingStopsAtMaxLength();
    void inputMethodCommitIsFiltered();
    void keysInOpenList_data();
    void keysInOpenList();
    void typingGoesOnWhileListIsOpen();
    void throwingHandlerIsReportedAndSwallowsKey();
    void altKeyRunsTheHookBeforeTheMnemonic_data();
    void altKeyRunsTheHookBeforeTheMnemonic();
    void enterAndEscapeInADialog_data();
    void enterAndEscapeInADialog();
};

void tst_ComboBoxKeys::keyDownCodes_data()
{
    QTest::addColumn<TComboBoxStyle>("style");
    // Key and modifiers travel as int, since QTest checks each value against the type of its
    // column. The rows cast on the way in and the test casts back to the Qt types.
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<int>("code");
    QTest::addColumn<TShiftState>("shift");
    struct Row
    {
        const char *name;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        int code;
        TShiftState shift;
    };
    // The expected code stands for the key, not for the symbol it produced. With Shift held,
    // Key_Asterisk has to give '8', which is 56, and the section sign '3', which is 51. The
    // modifier can decide as well: Key_5 with KeypadModifier gives 101, outside the range 48 to 57
    // that the rows for 0 and 9 mark out.
    const Row rows[] = {
        { "End", Qt::Key_End, {}, 35, {} },
        { "Home", Qt::Key_Home, {}, 36, {} },
        { "Left", Qt::Key_Left, {}, 37, {} },
        { "Up", Qt::Key_Up, {}, 38, {} },
        { "Right", Qt::Key_Right, {}, 39, {} },
        { "Down", Qt::Key_Down, {}, 40, {} },
        { "Backspace", Qt::Key_Backspace, {}, 8, {} },
        { "Enter", Qt::Key_Return, {}, 13, {} },
        { "Escape", Qt::Key_Escape, {}, 27, {} },
        { "Delete", Qt::Key_Delete, {}, 46, {} },
        { "A", Qt::Key_A, {}, 65, {} },
        { "Z", Qt::Key_Z, {}, 90, {} },
        { "0", Qt::Key_0, {}, 48, {} },
        { "9", Qt::Key_9, {}, 57, {} },
        { "F1", Qt::Key_F1, {}, 112, {} },
        { "F12", Qt::Key_F12, {}, 123, {} },
        { "keypad 5", Qt::Key_5, Qt::KeypadModifier, 101, {} },
        { "Shift+End", Qt::Key_End, Qt::ShiftModifier, 35, ssShift },
        { "Alt+End", Qt::Key_End, Qt::AltModifier, 35, ssAlt },
        { "Ctrl+Home", Qt::Key_Home, Qt::ControlModifier, 36, ssCtrl },
        { "Ctrl+Shift+Left", Qt::Key_Left, Qt::ControlModifier | Qt::ShiftModifier, 37,
            TShiftState(ssCtrl) | ssShift },
        // The keys beside the letters: a symbol typed without Shift on the US
        // or the German layout has that layout's code, another its US key's.
        { "US ;", Qt::Key_Semicolon, {}, 0xBA, {} },
        { "US =", Qt::Key_Equal, {}, 0xBB, {} },
        { "US /", Qt::Key_Slash, {}, 0xBF, {} },
        { "US '", Qt::Key_Apostrophe, {}, 0xDE, {} },
        { "US Shift+8 (*)", Qt::Key_Asterisk, Qt::ShiftModifier, '8', ssShift },
        { "German \u00dc", Qt::Key_Udiaeresis, {}, 0xBA, {} },
        { "German +", Qt::Key_Plus, {}, 0xBB, {} },
        { "German ,", Qt::Key_Comma, {}, 0xBC, {} },
        { "German -", Qt::Key_Minus, {}, 0xBD, {} },
        { "German .", Qt::Key_Period, {}, 0xBE, {} },
        { "German #", Qt::Key_NumberSign, {}, 0xBF, {} },
        { "German \u00d6", Qt::Key_Odiaeresis, {}, 0xC0, {} },
        { "German \u00df", Qt::Key_ssharp, {}, 0xDB, {} },
        { "German ^", Qt::Key_AsciiCircum, {}, 0xDC, {} },
        { "German dead ^", Qt::Key_Dead_Circumflex, {}, 0xDC, {} },
        { "German dead \u00b4", Qt::Key_Dead_Acute, {}, 0xDD, {} },
        { "German \u00c4", Qt::Key_Adiaeresis, {}, 0xDE, {} },
        { "German <", Qt::Key_Less, {}, 0xE2, {} },
        { "German Shift+\u00c4", Qt::Key_Adiaeresis, Qt::ShiftModifier, 0xDE, ssShift },
        { "German Shift+3 (\u00a7)", Qt::Key_section, Qt::ShiftModifier, '3', ssShift },
        { "German Shift+^ (\u00b0)", Qt::Key_degree, Qt::ShiftModifier, 0xDC, ssShift },
        { "Alt+\u00c4", Qt::Key_Adiaeresis, Qt::AltModifier, 0xDE, ssAlt },
        // Any other key still has a code: VK_OEM_8.
        { "euro sign", Qt::Key(0x20AC), {}, 0xDF, {} },
        { "unknown key", Qt::Key_unknown, {}, 0xDF, {} },
        { "volume up", Qt::Key_VolumeUp, {}, 0xAF, {} },
    };
    for (TComboBoxStyle style : { csDropDown, csDropDownList }) {
        for (const Row &row : rows) {
            if (style == csDropDownList && (row.key == Qt::Key_Up || row.key == Qt::Key_Down))
                continue; // covered by the list tests; here they would only change the item
            QTest::addRow("%s, %s", row.name, style == csDropDown ? "editable" : "list-only")
                << style << int(row.key) << int(row.modifiers) << row.code << row.shift;
        }
    }
}

// Compares the code and shift state that reach the handler for one key press. The press is sent
// with an empty text, so the code has to be worked out from the key and modifiers alone.
void tst_ComboBoxKeys::keyDownCodes()
{
    QFETCH(TComboBoxStyle, style);
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(int, code);
    QFETCH(TShiftState, shift);
    KeyWindow w(style);
    QVERIFY(w.showWith(w.combo));

    // No text: QTest cannot make one up for keys such as the dead ones.
    QTest::sendKeyEvent(
        QTest::Press, focused(), Qt::Key(key), QString(), Qt::KeyboardModifiers(modifiers));
    // last() needs a non-empty list. The last entry is the one to check because QTest presses the
    // modifier keys first: Ctrl+Shift+Left records two modifier codes before the 37 of Left.
    QVERIFY(!w.downs.isEmpty());
    QCOMPARE(int(w.downs.last()), code);
    // The rows name only ssShift, ssAlt and ssCtrl, so the flags ssLeft, ssRight and ssMiddle are
    // masked out and cannot make a row fail.
    QCOMPARE(w.shifts.last() & ~(TShiftState(ssLeft) | ssRight | ssMiddle), shift);
    QTest::sendKeyEvent(
        QTest::Release, focused(), Qt::Key(key), QString(), Qt::KeyboardModifiers(modifiers));
}

void tst_ComboBoxKeys::typedCharacters_data()
{
    QTest::addColumn<TComboBoxStyle>("style");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("character"); ///< -1: no key-press at all
    struct Row
    {
        const char *name;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        const char16_t *text;
        int character;
    };
    // Ctrl with a letter gives the letter's place in the alphabet, so C is 3 and Z is 26. Ctrl+V
    // has to give 22 whether the event carries "v" or the control character itself. A character
    // outside ASCII still causes a key-press, with the value 0. That is why "no key-press" is
    // marked by -1, and why Delete expects none although its event carries a text.
    const Row rows[] = {
        { "letter", Qt::Key_A, {}, u"a", 'a' },
        { "capital", Qt::Key_A, Qt::ShiftModifier, u"A", 'A' },
        { "digit", Qt::Key_5, {}, u"5", '5' },
        { "separator", Qt::Key_Period, {}, u".", '.' },
        { "blank", Qt::Key_Space, {}, u" ", ' ' },
        { "Backspace", Qt::Key_Backspace, {}, u"\b", 8 },
        { "Enter", Qt::Key_Return, {}, u"\r", 13 },
        { "keypad Enter", Qt::Key_Enter, Qt::KeypadModifier, u"\r", 13 },
        { "Escape", Qt::Key_Escape, {}, u"\x1b", 27 },
        { "Ctrl+C", Qt::Key_C, Qt::ControlModifier, u"c", 3 },
        { "Ctrl+V as QTest sends it", Qt::Key_V, Qt::ControlModifier, u"v", 22 },
        { "Ctrl+V as X11 sends it", Qt::Key_V, Qt::ControlModifier, u"\x16", 22 },
        { "Ctrl+X", Qt::Key_X, Qt::ControlModifier, u"x", 24 },
        { "Ctrl+Z", Qt::Key_Z, Qt::ControlModifier, u"z", 26 },
        { "non-ASCII letter", Qt::Key_Adiaeresis, {}, u"\u00e4", 0 },
        { "non-ASCII sign", Qt::Key_unknown, {}, u"\u20ac", 0 },
        { "Delete types nothing", Qt::Key_Delete, {}, u"\x7f", -1 },
        { "Left types nothing", Qt::Key_Left, {}, u"", -1 },
        { "Alt+letter types nothing", Qt::Key_A, Qt::AltModifier, u"a", -1 },
        { "F2 types nothing", Qt::Key_F2, {}, u"", -1 },
    };
    for (TComboBoxStyle style : { csDropDown, csDropDownList }) {
        for (const Row &row : rows) {
            QTest::addRow("%s, %s", row.name, style == csDropDown ? "editable" : "list-only")
                << style << int(row.key) << int(row.modifiers) << QString::fromUtf16(row.text)
                << row.character;
        }
    }
}

void tst_ComboBoxKeys::typedCharacters()
{
    QFETCH(TComboBoxStyle, style);
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(QString, text);
    QFETCH(int, character);
    KeyWindow w(style);
    QVERIFY(w.showWith(w.combo));

    // The event is built by hand so that exactly the row's text arrives and no separate press of a
    // modifier key goes before it.
    QKeyEvent press(QEvent::KeyPress, key, Qt::KeyboardModifiers(modifiers), text);
    QApplication::sendEvent(focused(), &press);
    if (character < 0)
        QCOMPARE(w.presses, QList<int>());
    else
        QCOMPARE(w.presses, QList<int> { character });
}

void tst_ComboBoxKeys::tabNeverReachesHooks_data()
{
    QTest::addColumn<TComboBoxStyle>("style");
    QTest::addColumn<bool>("backwards");
    QTest::newRow("Tab, editable") << csDropDown << false;
    QTest::newRow("Shift+Tab, editable") << csDropDown << true;
    QTest::newRow("Tab, list-only") << csDropDownList << false;
    QTest::newRow("Shift+Tab, list-only") << csDropDownList << true;
}

// Shift+Tab is sent as Key_Backtab, the key Qt reports for that combination. The test wants both
// halves: the focus has to leave the combo box, and neither the code 9 nor any character may reach
// the handlers on the way.
void tst_ComboBoxKeys::tabNeverReachesHooks()
{
    QFETCH(TComboBoxStyle, style);
    QFETCH(bool, backwards);
    KeyWindow w(style);
    QVERIFY(w.showWith(w.combo));
    if (backwards)
        QTest::keyPress(focused(), Qt::Key_Backtab, Qt::ShiftModifier);
    else
        QTest::keyPress(focused(), Qt::Key_Tab);
    QVERIFY(focused() != w.combo);
    QVERIFY(!w.downs.contains(9)); // the Shift key itself does reach the hook
    QCOMPARE(w.presses, QList<int>());
}

// The control's own hook works first, then the base raises the event with
// the key as the hook left it.
void tst_ComboBoxKeys::hookRunsBeforeHandler()
{
    KeyWindow w(csDropDown);
    // The hook's own work swallows the x. The handler still runs after it and sees the 0.
    w.combo->ownKeyPress = [](char &key) { key = key == 'x' ? '\0' : key; };
    QVERIFY(w.showWith(w.combo));
    QTest::keyClick(focused(), Qt::Key_X);
    // Only the first four entries count here; the click's release adds a "hook up" entry after
    // them. The key-down carries the code of the key, 88 for X, and the character that follows is
    // the lower-case 'x', 120.
    QCOMPARE(w.combo->calls.mid(0, 4),
        (QStringList { "hook down 88", "handler down 88", "hook press 120", "handler press 0" }));
    QCOMPARE(w.combo->Text(), QString());
}

void tst_ComboBoxKeys::swallowedCharacterIsNotTyped_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("before");
    QTest::newRow("letter") << int(Qt::Key_Q) << QStringLiteral("12");
    QTest::newRow("Backspace") << int(Qt::Key_Backspace) << QStringLiteral("12");
    QTest::newRow("Enter") << int(Qt::Key_Return) << QStringLiteral("12");
}

// Works in two rounds with a handler that zeroes every character. First, typing into the empty
// field has to leave it empty. Then SetText, which does not pass through the handler, puts "12"
// there and the key must not change it: a working Q would add a letter, Backspace would leave "1",
// and Enter could select the matching item, which the final index of -1 rules out.
void tst_ComboBoxKeys::swallowedCharacterIsNotTyped()
{
    QFETCH(int, key);
    QFETCH(QString, before);
    KeyWindow w(csDropDown);
    w.combo->SetItems({ before }); // so that Enter would have something to select
    w.combo->OnKeyPress = [](QObject *, char &ch) { ch = '\0'; };
    QVERIFY(w.showWith(w.combo));
    QTest::keyClicks(focused(), before);
    QTest::keyClick(focused(), Qt::Key(key));
    QCOMPARE(w.combo->Text(), QString());
    w.combo->SetText(before);
    QTest::keyClick(focused(), Qt::Key(key));
    QCOMPARE(w.combo->Text(), before);
    QCOMPARE(w.combo->ItemIndex(), -1);
}

// QTest's Ctrl+V carries the text "v": the character #22 is swallowed, and
// so is the paste.
void tst_ComboBoxKeys::swallowedPasteDoesNotPaste()
{
    KeyWindow w(csDropDown);
    QGuiApplication::clipboard()->setText(QStringLiteral("pasted"));
    QVERIFY(w.showWith(w.combo));
    // Only character 22 is set to 0, so other characters would pass.
    w.combo->OnKeyPress = [](QObject *, char &ch) { ch = ch == 22 ? '\0' : ch; };
    QTest::keyClick(focused(), Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(w.combo->Text(), QString());
    // The counter-check: without the handler the same keystroke pastes, which shows that the empty
    // field above came from the swallowed character and not from an empty clipboard or a lost key.
    w.combo->OnKeyPress = nullptr;
    QTest::keyClick(focused(), Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(w.combo->Text(), QStringLiteral("pasted"));
}

// The field has to take the character as the handler left it, not the text of the key event. The
// 'a' becomes 'b', and the umlaut arrives as 0 and leaves as '?', so the field ends up with "b?".
// A 0 therefore swallows the key only if it is still 0 after the handler.
void tst_ComboBoxKeys::changedCharacterIsTyped()
{
    KeyWindow w(csDropDown);
    w.combo->OnKeyPress = [](QObject *, char &ch) {
        if (ch == 'a')
            ch = 'b';
        else if (ch == '\0')
            ch = '?'; // a non-ASCII character the handler turns into one
    };
    QVERIFY(w.showWith(w.combo));
    QTest::keyClick(focused(), Qt::Key_A);
    QKeyEvent umlaut(QEvent::KeyPress, Qt::Key_Adiaeresis, {}, QStringLiteral("\u00e4"));
    QApplication::sendEvent(focused(), &umlaut);
    QCOMPARE(w.combo->Text(), QStringLiteral("b?"));
}

void tst_ComboBoxKeys::swallowedKeyDownStopsTheKey_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("caretAtStart");
    QTest::addColumn<QString>("expected");
    // The x typed at the end marks the caret. Starting from "ab", a Home that worked would give
    // "xab" and a Left that worked "axb". In the Delete row the caret starts in front, where a
    // working Delete would leave "xb".
    QTest::newRow("Home does not move the caret")
        << int(Qt::Key_Home) << false << QStringLiteral("abx");
    QTest::newRow("Left does not move the caret")
        << int(Qt::Key_Left) << false << QStringLiteral("abx");
    QTest::newRow("Delete deletes nothing") << int(Qt::Key_Delete) << true << QStringLiteral("xab");
    // A key-down set to 0 stops the key, not the character it types, which
    // arrives as a message of its own on the classic control.
    QTest::newRow("a letter is still typed") << int(Qt::Key_C) << false << QStringLiteral("abcx");
}

void tst_ComboBoxKeys::swallowedKeyDownStopsTheKey()
{
    QFETCH(int, key);
    QFETCH(bool, caretAtStart);
    QFETCH(QString, expected);
    KeyWindow w(csDropDown);
    QVERIFY(w.showWith(w.combo));
    QTest::keyClicks(focused(), QStringLiteral("ab"));
    if (caretAtStart)
        w.combo->lineEdit()->setCursorPosition(0);
    // Installed only after "ab" has been typed and the caret placed, so the setup runs with
    // untouched keys. The marker key X keeps its code, while every other key-down is set to 0.
    w.combo->OnKeyDown = [](QObject *, quint16 &code, TShiftState) {
        if (code != 'X')
            code = 0;
    };
    QTest::keyClick(focused(), Qt::Key(key));
    QTest::keyClick(focused(), Qt::Key_X);
    QCOMPARE(w.combo->Text(), expected);
}

// Each click sends one press and one release, so exactly one code per key is expected, in click
// order: 35 for End and 116 for F5.
void tst_ComboBoxKeys::keyUpRunsItsHook()
{
    KeyWindow w(csDropDownList);
    QVERIFY(w.showWith(w.combo));
    QTest::keyClick(focused(), Qt::Key_End);
    QTest::keyClick(focused(), Qt::Key_F5);
    QCOMPARE(w.ups, (QList<quint16> { 35, 116 }));
}

void tst_ComboBoxKeys::typingStopsAtMaxLength_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("selectFirst");
    QTest::addColumn<QString>("expected");
    // The limit in the test is 3. The fourth letter of "abcd" is dropped. In the second row the
    // field is already full with "abc", but all of it is selected, so typing x leaves one
    // character and has to be let through.
    QTest::newRow("stops at the limit") << QStringLiteral("abcd") << false << QStringLiteral("abc");
    QTest::newRow("a selection is replaced") << QStringLiteral("x") << true << QStringLiteral("x");
}

void tst_ComboBoxKeys::typingStopsAtMaxLength()
{
    QFETCH(QString, typed);
    QFETCH(bool, selectFirst);
    QFETCH(QString, expected);
    KeyWindow w(csDropDown);
    w.combo->SetMaxLength(3);
    QVERIFY(w.showWith(w.combo));
    if (selectFirst) {
        QTest::keyClicks(focused(), QStringLiteral("abc"));
        w.combo->SelectAll();
    }
    QTest::keyClicks(focused(), typed);
    QCOMPARE(w.combo->Text(), expected);
    // Backspace is no typing into the text and passes at the limit.
    QTest::keyClick(focused(), Qt::Key_Backspace);
    // Each row ends one character shorter: "abc" becomes "ab", and "x" becomes the empty string.
    QCOMPARE(w.combo->Text(), expected.chopped(1));
}

// An input method delivers its text as one commit, not as key events. Each character of that
// commit still has to pass the key-press handler on its own, and only the ones it leaves non-zero
// may be inserted.
void tst_ComboBoxKeys::inputMethodCommitIsFiltered()
{
    KeyWindow w(csDropDown);
    w.combo->SetMaxLength(3);
    w.combo->OnKeyPress = [&w](QObject *, char &ch) {
        w.presses << int(ch);
        ch = (ch >= '0' && ch <= '9') ? ch : '\0';
    };
    QVERIFY(w.showWith(w.combo));
    QInputMethodEvent commit;
    commit.setCommitString(QStringLiteral("1a2\u00e434"));
    QApplication::sendEvent(focused(), &commit);
    // All six characters reach the handler, the umlaut as 0. The filter keeps 1, 2, 3 and 4. The 4
    // is in this list although the field has no room for it, so the handler runs before the limit
    // is applied.
    QCOMPARE(w.presses, (QList<int> { '1', 'a', '2', 0, '3', '4' }));
    QCOMPARE(w.combo->Text(), QStringLiteral("123")); // the limit took the 4
}

void tst_ComboBoxKeys::keysInOpenList_data()
{
    QTest::addColumn<TComboBoxStyle>("style");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("code");
    QTest::addColumn<bool>("closes");
    for (TComboBoxStyle style : { csDropDown, csDropDownList }) {
        const char *name = style == csDropDown ? "editable" : "list-only";
        // Down and End move within the list and leave it open. Escape and Enter close it, in both
        // styles.
        QTest::addRow("Down, %s", name) << style << int(Qt::Key_Down) << 40 << false;
        QTest::addRow("End, %s", name) << style << int(Qt::Key_End) << 35 << false;
        QTest::addRow("Escape, %s", name) << style << int(Qt::Key_Escape) << 27 << true;
        QTest::addRow("Enter, %s", name) << style << int(Qt::Key_Return) << 13 << true;
    }
}

// With the list open, the key goes to the list view and not to the combo box, yet the combo's
// hooks have to see it. Since the handler zeroes every character, the rows for Escape and Enter
// also show that a swallowed character does not keep the list from closing.
void tst_ComboBoxKeys::keysInOpenList()
{
    QFETCH(TComboBoxStyle, style);
    QFETCH(int, key);
    QFETCH(int, code);
    QFETCH(bool, closes);
    KeyWindow w(style);
    w.combo->SetItems({ QStringLiteral("1"), QStringLiteral("2") });
    // Swallow every character, as a date filter does with Enter and Escape.
    w.combo->OnKeyPress = [&w](QObject *, char &ch) {
        w.presses << int(ch);
        ch = '\0';
    };
    QVERIFY(w.showWith(w.combo));
    w.combo->showPopup();
    QAbstractItemView *list = w.combo->view();
    // The key may be sent only once the popup is on screen and its view has the focus. Sent
    // earlier, it would go to the combo box and test the closed list instead.
    QVERIFY(QTest::qWaitForWindowExposed(list->window()));
    QTRY_COMPARE(focused(), list);

    QTest::keyClick(focused(), Qt::Key(key));
    // Exactly one entry: a key that passes through both the list and the combo box must not be
    // reported twice.
    QCOMPARE(w.downs, QList<quint16> { quint16(code) });
    if (key == Qt::Key_Escape || key == Qt::Key_Return)
        QCOMPARE(w.presses, QList<int> { code }); // their characters reach the hook too
    QCOMPARE(!list->isVisible(), closes);
    // The rows for Down and End leave the list open, so it is closed before the window is
    // destroyed.
    w.combo->hidePopup();
}

// The focus is on the list, but typed characters still have to go through the handler and into the
// field. The limit of 2 applies there as well: 7, 8 and 9 are all reported, and the field keeps
// "78".
void tst_ComboBoxKeys::typingGoesOnWhileListIsOpen()
{
    KeyWindow w(csDropDown);
    w.combo->SetItems({ QStringLiteral("1"), QStringLiteral("2") });
    w.combo->SetMaxLength(2);
    QVERIFY(w.showWith(w.combo));
    w.combo->showPopup();
    QAbstractItemView *list = w.combo->view();
    QTRY_COMPARE(focused(), list);
    QTest::keyClicks(focused(), QStringLiteral("789"));
    QCOMPARE(w.presses, (QList<int> { '7', '8', '9' }));
    QCOMPARE(w.combo->Text(), QStringLiteral("78"));
    w.combo->hidePopup();
}

// An exception from a handler must not travel on through Qt's event delivery. It has to end up
// once in the reported messages, and its character counts as swallowed. The second key, typed
// without the handler, shows that the control still works afterwards.
void tst_ComboBoxKeys::throwingHandlerIsReportedAndSwallowsKey()
{
    ReportedErrors reported;
    KeyWindow w(csDropDown);
    w.combo->OnKeyPress = [](QObject *, char &) { throw std::runtime_error("handler failed"); };
    QVERIFY(w.showWith(w.combo));
    QTest::keyClick(focused(), Qt::Key_A);
    QCOMPARE(reported.messages, QStringList { "handler failed" });
    QCOMPARE(w.combo->Text(), QString());
    w.combo->OnKeyPress = nullptr;
    QTest::keyClick(focused(), Qt::Key_B);
    QCOMPARE(w.combo->Text(), QStringLiteral("b"));
}

void tst_ComboBoxKeys::altKeyRunsTheHookBeforeTheMnemonic_data()
{
    QTest::addColumn<TComboBoxStyle>("style");
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("swallow");
    QTest::addColumn<int>("clicks");
    for (TComboBoxStyle style : { csDropDown, csDropDownList }) {
        const char *name = style == csDropDown ? "editable" : "list-only";
        QTest::addRow("Alt+A, the mnemonic, %s", name) << style << int(Qt::Key_A) << false << 1;
        // Differs from a swallowed ordinary key: setting the Alt key-down to 0 does not hold back
        // the shortcut, so one click is still expected.
        QTest::addRow("Alt+A set to 0, the mnemonic all the same, %s", name)
            << style << int(Qt::Key_A) << true << 1;
        QTest::addRow("Alt+B, no mnemonic, %s", name) << style << int(Qt::Key_B) << false << 0;
    }
}

// Qt's shortcut map takes a mnemonic's key before the focus widget sees it;
// the key-down hook runs first all the same, once, and the mnemonic acts.
void tst_ComboBoxKeys::altKeyRunsTheHookBeforeTheMnemonic()
{
    QFETCH(TComboBoxStyle, style);
    QFETCH(int, key);
    QFETCH(bool, swallow);
    QFETCH(int, clicks);
    KeyWindow w(style);
    auto *apply = new QPushButton(QStringLiteral("&Apply"), &w.window);
    w.window.layout()->addWidget(apply);
    int clicked = 0;
    QObject::connect(apply, &QPushButton::clicked, [&clicked] { ++clicked; });
    // This handler replaces the recorder of KeyWindow, so it fills downs and shifts itself. The
    // checks below can then be the same for every row.
    if (swallow) {
        w.combo->OnKeyDown = [&w](QObject *, quint16 &code, TShiftState shift) {
            w.downs << code;
            w.shifts << shift;
            code = 0;
        };
    }
    QVERIFY(w.showWith(w.combo));

    QTest::keyClick(focused(), Qt::Key(key), Qt::AltModifier);
    // Turns the Qt key into the expected code: Key_A gives 65 and Key_B gives 66. This works for
    // letter keys only.
    const int code = key - Qt::Key_A + 'A';
    QCOMPARE(w.downs, (QList<quint16> { 18, quint16(code) })); // Alt, then the letter
    QVERIFY(w.shifts.last().testFlag(ssAlt));
    // A mnemonic clicks its button with a short animation, so the click can arrive after the key
    // event has returned. For a row that expects no clicks this check passes at once, so the wait
    // and the second comparison are needed to catch a late or a repeated click.
    QTRY_COMPARE(clicked, clicks);
    QTest::qWait(150); // the button's animated click
    QCOMPARE(clicked, clicks);
    QCOMPARE(focused(), w.combo);
}

void tst_ComboBoxKeys::enterAndEscapeInADialog_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<TComboBoxStyle>("style");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<bool>("okButton");
    QTest::addColumn<bool>("listOpen");
    QTest::addColumn<int>("result"); ///< -1: the dialog stays open, the hooks see the key
    struct Row
    {
        const char *name;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        bool okButton;
        bool listOpen;
        int result;
    };
    // Each row runs for both controls in both styles. Shift+Return stays with the control because
    // QDialog takes Return only without modifiers; keypad Enter is its one exception. With an open
    // list the same keys that would finish the dialog have to close the list and leave the dialog
    // alone.
    const Row rows[] = {
        { "Return accepts", Qt::Key_Return, {}, true, false, QDialog::Accepted },
        { "keypad Enter accepts", Qt::Key_Enter, Qt::KeypadModifier, true, false,
            QDialog::Accepted },
        { "Escape rejects", Qt::Key_Escape, {}, true, false, QDialog::Rejected },
        { "Escape rejects without OK", Qt::Key_Escape, {}, false, false, QDialog::Rejected },
        { "Return without a default button", Qt::Key_Return, {}, false, false, -1 },
        { "Shift+Return", Qt::Key_Return, Qt::ShiftModifier, true, false, -1 },
        { "Return in the open list", Qt::Key_Return, {}, true, true, -1 },
        { "Escape in the open list", Qt::Key_Escape, {}, true, true, -1 },
    };
    for (const char *control : { "TComboBox", "TKalendo" }) {
        for (TComboBoxStyle style : { csDropDown, csDropDownList }) {
            for (const Row &row : rows) {
                QTest::addRow(
                    "%s, %s, %s", row.name, control, style == csDropDown ? "editable" : "list-only")
                    << QString::fromLatin1(control) << style << int(row.key) << int(row.modifiers)
                    << row.okButton << row.listOpen << row.result;
            }
        }
    }
}

// Inside a dialog Enter and Escape go to its default button and its reject
// before the hooks, while the list is closed; otherwise the hooks see them.
void tst_ComboBoxKeys::enterAndEscapeInADialog()
{
    QFETCH(QString, control);
    QFETCH(TComboBoxStyle, style);
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(bool, okButton);
    QFETCH(bool, listOpen);
    QFETCH(int, result);
    KeyDialog w(control, style, okButton);
    QVERIFY(w.showWithControlFocused());
    // A list-only control has no field to type into. In the editable one, typing first proves that
    // keystrokes reach the field and that the key under test meets a field with text in it. The
    // field is cleared beforehand so that the comparison does not depend on what the control
    // showed at the start.
    if (style == csDropDown) {
        const QChar separator = QLatin1Char(kalendo::dateSettings().DateSeparator);
        w.combo->SetText(QString());
        QTest::keyClicks(focused(), QStringLiteral("1%12%12024").arg(separator));
        QCOMPARE(w.combo->Text(), QStringLiteral("1%12%12024").arg(separator));
    }
    if (listOpen) {
        w.combo->showPopup();
        QTRY_COMPARE(focused(), w.combo->view());
    }
    // The typing above has already filled the log. Without clearing it, the check for an empty log
    // would fail and the other checks could match old entries.
    w.calls->clear();

    // Only the press is sent, because the press alone decides whether the dialog finishes.
    QTest::keyPress(focused(), Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    if (result >= 0) {
        QCOMPARE(w.finished, QList<int> { result });
        QCOMPARE(w.downsAndPresses(), QStringList());
    } else {
        // The dialog must neither finish nor hide, and the key has to reach the hook as well as
        // the handler. The code is searched for rather than compared with the whole log, which
        // also holds characters and modifier keys.
        QCOMPARE(w.finished, QList<int>());
        QVERIFY(w.dialog.isVisible());
        const int code = key == Qt::Key_Escape ? 27 : 13;
        const QStringList seen = w.downsAndPresses(); // Shift's own key-down comes first
        QVERIFY2(
            seen.contains(QStringLiteral("hook down %1").arg(code)), qPrintable(seen.join(", ")));
        QVERIFY(seen.contains(QStringLiteral("handler down %1").arg(code)));
    }
    if (listOpen)
        QTRY_VERIFY(!w.combo->view()->isVisible()); // both keys close the list
}

// Creates the QApplication that widgets need and runs the slots. The moc include after it is
// required because the class with Q_OBJECT is defined in a source file and not in a header.
QTEST_MAIN(tst_ComboBoxKeys)
#include "tst_comboboxkeys.moc"
