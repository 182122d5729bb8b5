// Pasting into the field: every way the user pastes or drops text keeps the
// typing limit, cut where a character ends, and leaves the text unfiltered.
#include "comboboxfixture.h"
#include "pastefixture.h"

#include <QClipboard>
#include <QMimeData>

using namespace Qt::StringLiterals;

namespace {

enum class Route { ShiftInsert, CtrlV, ContextMenu, Drop, MiddleClick };

const char *nameOf(Route route)
{
    switch (route) {
    case Route::ShiftInsert:
        return "Shift+Insert";
    case Route::CtrlV:
        return "Ctrl+V";
    case Route::ContextMenu:
        return "context menu";
    case Route::Drop:
        return "drop";
    case Route::MiddleClick:
        return "middle click";
    }
    return "?";
}

constexpr Route kRoutes[]
    = { Route::ShiftInsert, Route::CtrlV, Route::ContextMenu, Route::Drop, Route::MiddleClick };

// A point in the field behind its text: where a drop or a middle click lands
// to add at the end.
QPoint behindTheText(const QLineEdit *edit)
{
    return QPoint(edit->width() - 3, edit->height() / 2);
}

// Pastes `text` by `route` into the focused field of `combo`; a drop answers
// with the action it was accepted for, Qt::IgnoreAction when refused.
Qt::DropAction pasteBy(Route route, TComboBox *combo, const QString &text)
{
    QLineEdit *edit = combo->lineEdit();
    switch (route) {
    case Route::ShiftInsert:
        QGuiApplication::clipboard()->setText(text);
        QTest::keyClick(focused(), Qt::Key_Insert, Qt::ShiftModifier);
        break;
    case Route::CtrlV:
        QGuiApplication::clipboard()->setText(text);
        QTest::keyClick(focused(), Qt::Key_V, Qt::ControlModifier);
        break;
    case Route::ContextMenu:
        QGuiApplication::clipboard()->setText(text);
        pastetest::pasteFromMenu(edit); // a read-only field's menu has no Paste
        break;
    case Route::Drop: {
        QMimeData data;
        data.setText(text);
        // Shift asks for a move, as a user does who takes the text along. The
        // drop goes where the entering drag was accepted.
        const QPoint at = behindTheText(edit);
        const Qt::DropActions actions = Qt::CopyAction | Qt::MoveAction;
        QDragEnterEvent enter(at, actions, &data, Qt::LeftButton, Qt::ShiftModifier);
        QApplication::sendEvent(edit, &enter);
        QDropEvent drop(at, actions, &data, Qt::LeftButton, Qt::ShiftModifier);
        QApplication::sendEvent(edit, &drop);
        return drop.isAccepted() ? drop.dropAction() : Qt::IgnoreAction;
    }
    case Route::MiddleClick:
        QGuiApplication::clipboard()->setText(text, QClipboard::Selection);
        QTest::mouseClick(edit, Qt::MiddleButton, {}, behindTheText(edit));
        break;
    }
    return Qt::IgnoreAction;
}

// A window whose first combo box has `limit` and counts its OnChange.
struct PasteWindow : ComboWindow
{
    int changes = 0;

    explicit PasteWindow(int limit)
    {
        first->SetMaxLength(limit);
        first->OnChange = [this](QObject *) { ++changes; };
    }
};

} // namespace

Q_DECLARE_METATYPE(Route)

class tst_ComboBoxPaste : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void pasteKeepsTheLimit_data();
    void pasteKeepsTheLimit();
    void pasteCutsBetweenCharacters_data();
    void pasteCutsBetweenCharacters();
    void megabytePasteIsCut_data();
    void megabytePasteIsCut();
    void readOnlyFieldTakesNoPaste_data();
    void readOnlyFieldTakesNoPaste();
};

void tst_ComboBoxPaste::pasteKeepsTheLimit_data()
{
    QTest::addColumn<Route>("route");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("selectFrom"); ///< -1: no selection, the caret at the end
    QTest::addColumn<QString>("pasted");
    QTest::addColumn<QString>("expected");
    // The limit is 5 throughout.
    for (const Route route : kRoutes) {
        // Pasting replaces the selection; dropping and the middle click put
        // the caret where they land, behind the text here.
        const bool replaces = route != Route::Drop && route != Route::MiddleClick;
        const char *name = nameOf(route);
        QTest::addRow("%s: cut to the room", name) << route << "12" << -1 << "ab+-x/z"
                                                   << "12ab+";
        QTest::addRow("%s: what fits is taken whole", name) << route << "1" << -1 << "ab"
                                                            << "1ab";
        QTest::addRow("%s: a full field takes nothing", name) << route << "12345" << -1 << "ab"
                                                              << "12345";
        QTest::addRow("%s: a selection", name)
            << route << "1234" << 1 << "abcdef" << (replaces ? "1abc4" : "1234a");
    }
}

void tst_ComboBoxPaste::pasteKeepsTheLimit()
{
    QFETCH(Route, route);
    QFETCH(QString, typed);
    QFETCH(int, selectFrom);
    QFETCH(QString, pasted);
    QFETCH(QString, expected);
    if (route == Route::MiddleClick && !QGuiApplication::clipboard()->supportsSelection())
        QSKIP("this platform has no selection to paste (ctest runs it again under X11)");

    PasteWindow w(5);
    QVERIFY(w.showWith(w.first));
    QTest::keyClicks(focused(), typed);
    if (selectFrom >= 0)
        w.first->lineEdit()->setSelection(selectFrom, 2);
    w.changes = 0;
    const Qt::DropAction dropped = pasteBy(route, w.first, pasted);

    QCOMPARE(w.first->Text(), expected);
    QCOMPARE(w.changes, expected == typed ? 0 : 1);
    if (route == Route::Drop) {
        // A text that was not taken whole is a copy, so that its source keeps it.
        const Qt::DropAction action = expected == typed ? Qt::IgnoreAction
            : expected.endsWith(pasted)                 ? Qt::MoveAction
                                                        : Qt::CopyAction;
        QCOMPARE(dropped, action);
    }
}

void tst_ComboBoxPaste::pasteCutsBetweenCharacters_data()
{
    QTest::addColumn<int>("limit");
    QTest::addColumn<QString>("pasted");
    QTest::addColumn<QString>("expected");
    const QString grin = u"\U0001F600"_s; // one surrogate pair
    const QString flags = u"\U0001F1E9\U0001F1EA\U0001F1EB\U0001F1F7"_s; // DE FR
    const QString family = u"\U0001F469\u200D\U0001F467"_s; // woman ZWJ girl
    QTest::newRow("a surrogate pair is not split") << 3 << u"ab"_s + grin << u"ab"_s;
    QTest::newRow("a surrogate pair that fits") << 4 << u"ab"_s + grin << u"ab"_s + grin;
    QTest::newRow("a mark stays with its letter") << 2 << u"ae\u0301"_s << u"a"_s;
    QTest::newRow("a letter with its mark") << 3 << u"ae\u0301x"_s << u"ae\u0301"_s;
    QTest::newRow("two marks on one letter") << 2 << u"e\u0301\u0323"_s << QString();
    QTest::newRow("a flag is two regional indicators") << 6 << flags << flags.left(4);
    QTest::newRow("an emoji sequence is one character") << 4 << family << QString();
    QTest::newRow("CR LF is one character") << 2 << u"a\r\n"_s << u"a"_s;
}

void tst_ComboBoxPaste::pasteCutsBetweenCharacters()
{
    QFETCH(int, limit);
    QFETCH(QString, pasted);
    QFETCH(QString, expected);
    PasteWindow w(limit);
    QVERIFY(w.showWith(w.first));
    pasteBy(Route::ShiftInsert, w.first, pasted);
    QCOMPARE(w.first->Text(), expected);
}

void tst_ComboBoxPaste::megabytePasteIsCut_data()
{
    QTest::addColumn<Route>("route");
    QTest::addColumn<QByteArray>("round");
    QTest::addColumn<int>("limit");
    QTest::addColumn<int>("taken"); ///< UTF-16 units taken from the start
    for (const Route route : kRoutes) {
        const char *name = nameOf(route);
        QTest::addRow("%s: digits", name) << route << QByteArray("0123456789") << 10 << 10;
        // Unit 14 lies between the emoji and its skin tone, 18 between the
        // "e" and its combining mark (see pastefixture.h).
        QTest::addRow("%s: mixed, before an emoji", name)
            << route << pastetest::mixedRound() << 14 << 12;
        QTest::addRow("%s: mixed, before a letter with a mark", name)
            << route << pastetest::mixedRound() << 18 << 17;
        QTest::addRow("%s: mixed, a letter with its mark", name)
            << route << pastetest::mixedRound() << 19 << 19;
    }
}

void tst_ComboBoxPaste::megabytePasteIsCut()
{
    QFETCH(Route, route);
    QFETCH(QByteArray, round);
    QFETCH(int, limit);
    QFETCH(int, taken);
    if (route == Route::MiddleClick && !QGuiApplication::clipboard()->supportsSelection())
        QSKIP("this platform has no selection to paste (ctest runs it again under X11)");

    const QString text = pastetest::megabyteOf(round);
    PasteWindow w(limit);
    QVERIFY(w.showWith(w.first));
    pasteBy(route, w.first, text);
    QCOMPARE(w.first->Text(), text.left(taken));
    QCOMPARE(w.changes, 1);
}

void tst_ComboBoxPaste::readOnlyFieldTakesNoPaste_data()
{
    QTest::addColumn<Route>("route");
    for (const Route route : kRoutes)
        QTest::addRow("%s", nameOf(route)) << route;
}

void tst_ComboBoxPaste::readOnlyFieldTakesNoPaste()
{
    QFETCH(Route, route);
    if (route == Route::MiddleClick && !QGuiApplication::clipboard()->supportsSelection())
        QSKIP("this platform has no selection to paste (ctest runs it again under X11)");
    PasteWindow w(5);
    QVERIFY(w.showWith(w.first));
    QTest::keyClicks(focused(), u"12"_s);
    w.first->lineEdit()->setReadOnly(true); // as TKalendo's readOnly does
    w.changes = 0;
    QCOMPARE(pasteBy(route, w.first, u"34"_s), Qt::IgnoreAction);
    QCOMPARE(w.first->Text(), u"12"_s);
    QCOMPARE(w.changes, 0);
}

QTEST_MAIN(tst_ComboBoxPaste)
#include "tst_comboboxpaste.moc"
