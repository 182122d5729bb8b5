// The published properties under their classic names and what each does to
// the Qt widget; owner-draw rows; the exception hook behind every handler.
#include "comboboxfixture.h"

#include <QAbstractItemView>
#include <QContextMenuEvent>
#include <QMenu>
#include <QPainter>
#include <QRegularExpression>
#include <QToolTip>
#include <functional>

// Checks the combo box's properties from two sides: a value written by name must read back by
// name, and, where a row supplies a reader, the Qt widget underneath must report it too. The tests
// on tab order, parent font and colour, hints, menus and owner-drawn rows build a ComboWindow and
// drive it through setters and Qt events. The last two tests throw from handlers and expect
// warnings instead of an escaping exception. The exception reporter is shared between tests, so
// the one that sets it also resets it.
Q_DECLARE_METATYPE(TComboBoxStyle)

namespace {
using QtSide = std::function<QVariant(TCustomComboBox &)>;
} // namespace

// Qt Test calls the private slots in the order they are declared here. A slot ending in _data
// fills the table for its namesake, which then runs once for each row.
class tst_ComboBoxProperties : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void propertyMapsToQt_data();
    void propertyMapsToQt();
    void maxLengthIsPublishedByTComboBoxOnly();
    void tabOrderMovesTheControlInTheChain();
    void parentFontAndColorFollowTheParent();
    void showHintGatesTheToolTip_data();
    void showHintGatesTheToolTip();
    void popupMenuReplacesContextMenu();
    void ownerDrawRowsUseTheHandlers_data();
    void ownerDrawRowsUseTheHandlers();
    void listOnlyDoubleClickRaisesDblClick();
    void defaultReporterWarns();
    void throwingReporterIsContained();
};

void tst_ComboBoxProperties::propertyMapsToQt_data()
{
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QtSide>("qtSide"); ///< reads the same value the Qt way; empty: stored only

    // Static because the PopupMenu row keeps the address of this menu in a QVariant that is read
    // after this function has returned. Being local, it is also built only when the application
    // object already exists, which a QWidget needs.
    static QMenu menu;
    const QFont font(QStringLiteral("Sans Serif"), 17);
    // Qt knows only editable or not, so this reader can tell csDropDown from csDropDownList and
    // nothing more. An owner-draw style put in this row would come back as csDropDownList and fail
    // the comparison.
    QTest::newRow("Style") << QByteArray("Style") << QVariant::fromValue(csDropDownList)
                           << QtSide([](TCustomComboBox &c) {
                                  return QVariant::fromValue(
                                      c.isEditable() ? csDropDown : csDropDownList);
                              });
    QTest::newRow("Color") << QByteArray("Color") << QVariant(QColor(Qt::yellow))
                           << QtSide([](TCustomComboBox &c) {
                                  return QVariant(c.palette().color(QPalette::Base));
                              });
    // An empty QtSide means that the value is only written and read back through the property; the
    // test skips the Qt comparison for such a row.
    QTest::newRow("Ctl3D") << QByteArray("Ctl3D") << QVariant(false) << QtSide();
    QTest::newRow("DragMode") << QByteArray("DragMode")
                              << QVariant::fromValue(TCustomComboBox::dmAutomatic) << QtSide();
    QTest::newRow("DragCursor") << QByteArray("DragCursor")
                                << QVariant::fromValue(Qt::PointingHandCursor) << QtSide();
    QTest::newRow("DropDownCount")
        << QByteArray("DropDownCount") << QVariant(12)
        << QtSide([](TCustomComboBox &c) { return QVariant(c.maxVisibleItems()); });
    QTest::newRow("Enabled") << QByteArray("Enabled") << QVariant(false)
                             << QtSide([](TCustomComboBox &c) { return QVariant(c.isEnabled()); });
    QTest::newRow("Font") << QByteArray("Font") << QVariant(font)
                          << QtSide([](TCustomComboBox &c) { return QVariant(c.font()); });
    // Stored only as far as this table goes; the effect on real rows is measured in
    // ownerDrawRowsUseTheHandlers.
    QTest::newRow("ItemHeight") << QByteArray("ItemHeight") << QVariant(31) << QtSide();
    // The strings are deliberately out of alphabetical order: "b" must stay at index 0, so a
    // control that sorted without being told to would fail here.
    QTest::newRow("Items") << QByteArray("Items") << QVariant(QStringList { "b", "a" })
                           << QtSide([](TCustomComboBox &c) {
                                  return QVariant(QStringList { c.itemText(0), c.itemText(1) });
                              });
    QTest::newRow("ParentColor") << QByteArray("ParentColor") << QVariant(true) << QtSide();
    QTest::newRow("ParentCtl3D") << QByteArray("ParentCtl3D") << QVariant(false) << QtSide();
    QTest::newRow("ParentFont") << QByteArray("ParentFont") << QVariant(false) << QtSide();
    QTest::newRow("ParentShowHint") << QByteArray("ParentShowHint") << QVariant(false) << QtSide();
    QTest::newRow("PopupMenu") << QByteArray("PopupMenu") << QVariant::fromValue(&menu) << QtSide();
    QTest::newRow("ShowHint") << QByteArray("ShowHint") << QVariant(true) << QtSide();
    QTest::newRow("Sorted") << QByteArray("Sorted") << QVariant(true) << QtSide();
    QTest::newRow("TabOrder") << QByteArray("TabOrder") << QVariant(0) << QtSide();
    // The mask yields a flags value; the cast to bool makes the variant comparable with the
    // written false.
    QTest::newRow("TabStop") << QByteArray("TabStop") << QVariant(false)
                             << QtSide([](TCustomComboBox &c) {
                                    return QVariant(bool(c.focusPolicy() & Qt::TabFocus));
                                });
    QTest::newRow("Text") << QByteArray("Text") << QVariant(QStringLiteral("typed"))
                          << QtSide([](TCustomComboBox &c) {
                                 (void)c.ItemsCount(); // stored until the window exists
                                 return QVariant(c.currentText());
                             });
    // Uses isHidden() because the parent is never shown. isVisible() would be false whatever was
    // written, and the row could not fail.
    QTest::newRow("Visible") << QByteArray("Visible") << QVariant(false)
                             << QtSide([](TCustomComboBox &c) { return QVariant(!c.isHidden()); });
    QTest::newRow("Name") << QByteArray("Name") << QVariant(QStringLiteral("Kalendo1"))
                          << QtSide([](TCustomComboBox &c) { return QVariant(c.objectName()); });
    QTest::newRow("Tag") << QByteArray("Tag") << QVariant(42) << QtSide();
    QTest::newRow("Left") << QByteArray("Left") << QVariant(13)
                          << QtSide([](TCustomComboBox &c) { return QVariant(c.x()); });
    QTest::newRow("Top") << QByteArray("Top") << QVariant(17)
                         << QtSide([](TCustomComboBox &c) { return QVariant(c.y()); });
    QTest::newRow("Width") << QByteArray("Width") << QVariant(151)
                           << QtSide([](TCustomComboBox &c) { return QVariant(c.width()); });
    QTest::newRow("Height") << QByteArray("Height") << QVariant(33)
                            << QtSide([](TCustomComboBox &c) { return QVariant(c.height()); });
    // Both sides hold a Qt::CursorShape in the variant. The reader takes the shape out of the
    // QCursor so that like is compared with like.
    QTest::newRow("Cursor") << QByteArray("Cursor") << QVariant::fromValue(Qt::WaitCursor)
                            << QtSide([](TCustomComboBox &c) {
                                   return QVariant::fromValue(c.cursor().shape());
                               });
    QTest::newRow("Hint") << QByteArray("Hint") << QVariant(QStringLiteral("Pick a day"))
                          << QtSide([](TCustomComboBox &c) { return QVariant(c.toolTip()); });
    QTest::newRow("HelpContext") << QByteArray("HelpContext") << QVariant(7) << QtSide();
}

// Each row gets a new parent and control, so no value carries over to the next row. The value is
// written by name, read back by name and, if the row has a reader, compared with what Qt itself
// reports.
void tst_ComboBoxProperties::propertyMapsToQt()
{
    QFETCH(QByteArray, name);
    QFETCH(QVariant, value);
    QFETCH(QtSide, qtSide);
    QWidget parent; // no layout, so that geometry stays as written
    TComboBox combo(&parent);
    // Looked up first because setProperty() on an undeclared name creates a dynamic property,
    // which property() would then hand back as written. The message prints the name that was not
    // found.
    QVERIFY2(combo.metaObject()->indexOfProperty(name) >= 0, name.constData());
    QVERIFY(combo.setProperty(name, value));
    QCOMPARE(combo.property(name), value);
    if (qtSide)
        QCOMPARE(qtSide(combo), value);
    combo.setParent(nullptr);
}

// The date control takes the typed-length limit into its own hands.
void tst_ComboBoxProperties::maxLengthIsPublishedByTComboBoxOnly()
{
    // indexOfProperty() searches the base classes too, so -1 means that neither TCustomComboBox
    // nor anything it inherits from declares the property.
    QCOMPARE(TCustomComboBox::staticMetaObject.indexOfProperty("MaxLength"), -1);
    QVERIFY(TComboBox::staticMetaObject.indexOfProperty("MaxLength") >= 0);
    TComboBox combo;
    // Written by name and read through the accessor, which shows that both reach the same value.
    QVERIFY(combo.setProperty("MaxLength", 9));
    QCOMPARE(combo.MaxLength(), 9);
}

// Checks the numbers first and then the real focus chain, since a stored number alone would not
// move the focus.
void tst_ComboBoxProperties::tabOrderMovesTheControlInTheChain()
{
    ComboWindow w;
    QCOMPARE(w.first->TabOrder(), 0);
    QCOMPARE(w.second->TabOrder(), 1);
    // Taking position 0 pushes the former holder back: second goes from 1 to 0 and first from 0 to
    // 1.
    w.second->SetTabOrder(0);
    QCOMPARE(w.second->TabOrder(), 0);
    QCOMPARE(w.first->TabOrder(), 1);
    QVERIFY(w.showWith(w.second));
    // With second now ahead of first, one Tab from second must land on first.
    QTest::keyClick(focused(), Qt::Key_Tab);
    QCOMPARE(focused(), w.first);
}

// Walks the font through following, own value and following again: 21 from the parent, 9 of its
// own, then 23 from the parent. The colour part then checks the same two switches, ParentColor and
// an explicit colour.
void tst_ComboBoxProperties::parentFontAndColorFollowTheParent()
{
    ComboWindow w;
    QVERIFY(w.first->ParentFont());
    w.window.setFont(QFont(QStringLiteral("Serif"), 21));
    QCOMPARE(w.first->Font().pointSize(), 21);
    w.first->SetFont(QFont(QStringLiteral("Serif"), 9));
    // Writing a font of its own ends the following, so the parent's change to 23 below must leave
    // the control at 9.
    QVERIFY(!w.first->ParentFont());
    w.window.setFont(QFont(QStringLiteral("Serif"), 23));
    QCOMPARE(w.first->Font().pointSize(), 9);
    // Turning the property on again takes over the parent's present font at once, without waiting
    // for the parent to change once more.
    w.first->SetParentFont(true);
    QCOMPARE(w.first->Font().pointSize(), 23);

    QPalette palette = w.window.palette();
    // The colour followed is the one the window paints its background with, hence its
    // backgroundRole() and not a fixed palette role.
    palette.setColor(w.window.backgroundRole(), Qt::darkCyan);
    w.window.setPalette(palette);
    w.first->SetParentColor(true);
    QCOMPARE(w.first->Color(), QColor(Qt::darkCyan));
    w.first->SetColor(Qt::white);
    QVERIFY(!w.first->ParentColor());
    // An editable combo box shows its text in a child line edit, so the colour has to arrive in
    // that child's palette as well.
    QCOMPARE(w.first->lineEdit()->palette().color(QPalette::Base), QColor(Qt::white));
}

void tst_ComboBoxProperties::showHintGatesTheToolTip_data()
{
    QTest::addColumn<bool>("showHint");
    QTest::newRow("ShowHint on") << true;
    QTest::newRow("ShowHint off") << false;
}

// The hint is set in both rows; only ShowHint decides whether it appears. With ShowHint off,
// QToolTip::text() must be empty, as it is when no tip is shown.
void tst_ComboBoxProperties::showHintGatesTheToolTip()
{
    QFETCH(bool, showHint);
    ComboWindow w;
    w.first->SetHint(QStringLiteral("Pick a day"));
    w.first->SetShowHint(showHint);
    QVERIFY(w.showWith(w.first));
    const QPoint at = w.first->rect().center();
    // Sent by hand, so the test does not depend on the mouse resting over the control. The event
    // carries the position twice, in widget and in screen coordinates.
    QHelpEvent help(QEvent::ToolTip, at, w.first->mapToGlobal(at));
    QApplication::sendEvent(w.first, &help);
    QCOMPARE(QToolTip::text(), showHint ? QStringLiteral("Pick a day") : QString());
    QToolTip::hideText();
}

// The control has to open the menu without blocking: sendEvent() must return while the menu is
// still up, because only the lines after it look at the menu and hide it.
void tst_ComboBoxProperties::popupMenuReplacesContextMenu()
{
    ComboWindow w;
    QMenu menu;
    menu.addAction(QStringLiteral("Today"));
    w.first->SetPopupMenu(&menu);
    QVERIFY(w.showWith(w.first));
    const QPoint at = w.first->rect().center();
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, w.first->mapToGlobal(at));
    QApplication::sendEvent(w.first, &event);
    QTRY_VERIFY(menu.isVisible());
    menu.hide();
}

void tst_ComboBoxProperties::ownerDrawRowsUseTheHandlers_data()
{
    QTest::addColumn<TComboBoxStyle>("style");
    QTest::addColumn<int>("secondRowHeight");
    // Both styles run with the same handlers. Fixed keeps the ItemHeight of 24 for the second row,
    // although OnMeasureItem would make it 40; variable takes the 40.
    QTest::newRow("csOwnerDrawFixed") << csOwnerDrawFixed << 24;
    QTest::newRow("csOwnerDrawVariable") << csOwnerDrawVariable << 40;
}

// Runs an owner-draw style through a real popup and records which rows OnDrawItem is asked to
// paint. It then switches to a plain style and expects the still installed handlers to stay
// silent.
void tst_ComboBoxProperties::ownerDrawRowsUseTheHandlers()
{
    QFETCH(TComboBoxStyle, style);
    QFETCH(int, secondRowHeight);
    ComboWindow w(style);
    QVERIFY(!w.first->lineEdit());
    w.first->SetItemHeight(24);
    w.first->SetItems({ QStringLiteral("one"), QStringLiteral("two") });
    QList<int> drawn;
    w.first->OnDrawItem
        = [&](QObject *, int index, const QRect &rect, TOwnerDrawState, QPainter *canvas) {
              drawn << index;
              canvas->fillRect(rect, Qt::green);
          };
    // The height comes in by reference. Row 0 is left untouched, and the test expects 24 for it,
    // so the value passed in has to be the ItemHeight.
    w.first->OnMeasureItem = [](QObject *, int index, int &height) {
        if (index == 1)
            height = 40;
    };
    QVERIFY(w.showWith(w.first));
    w.first->showPopup();
    QAbstractItemView *list = w.first->view();
    // The list lives in a window of its own, which must be on screen before its rows are painted
    // and their rectangles can be trusted.
    QVERIFY(QTest::qWaitForWindowExposed(list->window()));
    // Polled, since painting happens in the event loop some time after showPopup() has returned.
    QTRY_VERIFY(drawn.contains(0) && drawn.contains(1));
    QCOMPARE(list->visualRect(list->model()->index(0, 0)).height(), 24);
    QCOMPARE(list->visualRect(list->model()->index(1, 0)).height(), secondRowHeight);
    w.first->hidePopup();

    // Back in a plain style, the rows are Qt's again.
    w.first->SetStyle(csDropDownList);
    // Drops the indexes recorded under the old style, so that anything found below was drawn after
    // the switch.
    drawn.clear();
    w.first->showPopup();
    QTRY_VERIFY(list->isVisible());
    // Gives pending paint events their turn; without it the list could be empty merely because
    // nothing had been painted yet.
    QCoreApplication::processEvents();
    QCOMPARE(drawn, QList<int>());
    w.first->hidePopup();
}

// In the list-only style there is no line edit to take the mouse, so the events go to the combo
// box itself. The whole click sequence must raise OnDblClick exactly once.
void tst_ComboBoxProperties::listOnlyDoubleClickRaisesDblClick()
{
    ComboWindow w(csDropDownList);
    int doubleClicks = 0;
    w.first->OnDblClick = [&](QObject *) { ++doubleClicks; };
    QVERIFY(w.showWith(w.first));
    QTest::mouseDClick(w.first, Qt::LeftButton);
    QCOMPARE(doubleClicks, 1);
    // The presses in the sequence may have opened the list; it is closed before the window goes
    // away.
    w.first->hidePopup();
}

void tst_ComboBoxProperties::defaultReporterWarns()
{
    ComboWindow w;
    // No reporter is set in this test, so the exception ends up with the default one, which is
    // expected to print its text as a warning.
    w.first->OnChange = [](QObject *) { throw std::runtime_error("change failed"); };
    QVERIFY(w.showWith(w.first));
    // Must come before the key press that causes the warning. It also works as a check: Qt Test
    // fails the function if the announced message never arrives.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("change failed")));
    QTest::keyClick(focused(), Qt::Key_A);
    QCOMPARE(w.first->Text(), QStringLiteral("a")); // the edit happened before OnChange
}

// A reporter that throws in turn must not let anything out of callHandler(). Both texts are
// expected as warnings, the handler's own and the reporter's, and the call reports failure by
// returning false.
void tst_ComboBoxProperties::throwingReporterIsContained()
{
    kalendo::setExceptionReporter(
        [](std::exception_ptr) { throw std::logic_error("reporter failed"); });
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("handler failed")));
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("reporter failed")));
    const bool completed = kalendo::callHandler(
        std::function<void()>([] { throw std::runtime_error("handler failed"); }));
    // Reset before the check: a failing QVERIFY returns from the function at once and would leave
    // the throwing reporter in place for later tests.
    kalendo::setExceptionReporter({});
    QVERIFY(!completed);
}

QTEST_MAIN(tst_ComboBoxProperties)
#include "tst_comboboxproperties.moc"
