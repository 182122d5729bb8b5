// What the TKalendo tests share: a window with the control between real
// widgets, a clock the test sets, the settings reset, and helpers that drive
// the window the way a user does (keys to the focus widget, Tab, modal boxes).
#pragma once

#include <QApplication>
#include <QDate>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>
#include <functional>
#include <kalendo/datetext.h>
#include <kalendo/tkalendo.h>
#include <memory>
#include <string>

namespace tkalendotest {

// 5 March 2024, a Tuesday, 18:00.
inline constexpr int kToday = 45356;
inline constexpr double kNow = kToday + 0.75;

inline double &clockValue()
{
    static double value = kNow;
    return value;
}

/// Default settings with the German short date format, the clock at kNow.
inline void resetEnvironment()
{
    kalendo::dateSettings() = kalendo::DateSettings {};
    kalendo::dateSettings().ShortDateFormat = "dd.mm.yyyy";
    kalendo::dateSettings().DateSeparator = '.';
    clockValue() = kNow;
    kalendo::SetClock([] { return clockValue(); });
}

inline int dayOf(int year, int month, int day)
{
    return *kalendo::EncodeDate(year, month, day);
}

/// The civil day of a day number, as a QDate.
inline QDate qDay(int day)
{
    return QDate(1899, 12, 30).addDays(day);
}

/// The text the control should show for a value, built from the library.
inline QString expectedText(double value, bool suffix = true)
{
    const auto &settings = kalendo::dateSettings();
    std::string text = kalendo::FormatDatePattern(settings.ShortDateFormat, value);
    if (suffix)
        text += " (" + settings.ShortDayNames[kalendo::WeekdayOf(value)] + ")";
    return QString::fromStdString(text);
}

/// A window holding: a line edit, the control, another combo box (which has
/// OnEnter of its own) and a second line edit, in this tab order.
class Window : public QWidget
{
public:
    Window()
    {
        setObjectName("window");
        auto *layout = new QVBoxLayout(this);
        before = new QLineEdit(this);
        before->setObjectName("before");
        kalendo = new TKalendo(this);
        kalendo->setObjectName("Kalendo1");
        target = new TCustomComboBox(this);
        target->setObjectName("target");
        after = new QLineEdit(this);
        after->setObjectName("after");
        layout->addWidget(before);
        layout->addWidget(kalendo);
        layout->addWidget(target);
        layout->addWidget(after);
        resize(320, 200);
    }

    QLineEdit *before;
    TKalendo *kalendo;
    TCustomComboBox *target;
    QLineEdit *after;
};

inline bool showAndActivate(QWidget &window)
{
    window.show();
    window.activateWindow();
    return QTest::qWaitForWindowActive(&window);
}

/// Whether the input focus lies in the control (its edit field or itself).
inline bool hasFocusIn(QWidget *control)
{
    QWidget *focus = QApplication::focusWidget();
    return focus && (focus == control || control->isAncestorOf(focus));
}

inline QWidget *focusWidget()
{
    return QApplication::focusWidget();
}

/// Moves the focus by Tab from the widget before the control into it.
inline bool tabInto(Window &window)
{
    window.before->setFocus();
    if (!QTest::qWaitFor([&] { return window.before->hasFocus(); }))
        return false;
    QTest::keyClick(focusWidget(), Qt::Key_Tab);
    return QTest::qWaitFor([&] { return hasFocusIn(window.kalendo); });
}

/// Empties the edit field the way a user does it with the typing filter in
/// place (Ctrl+A is swallowed): Home, Shift+End, Backspace.
inline void clearByKeys()
{
    QTest::keyClick(focusWidget(), Qt::Key_Home);
    QTest::keyClick(focusWidget(), Qt::Key_End, Qt::ShiftModifier);
    QTest::keyClick(focusWidget(), Qt::Key_Backspace);
}

/// Answers the next modal widget (a message box) by closing it, after
/// running `inspect` while it is up. Retries until a modal widget shows.
inline void answerNextModal(std::function<void(QWidget *)> inspect = {}, int attemptsLeft = 200)
{
    QTimer::singleShot(10, [inspect = std::move(inspect), attemptsLeft]() mutable {
        QWidget *modal = QApplication::activeModalWidget();
        if (!modal) {
            if (attemptsLeft > 0)
                answerNextModal(std::move(inspect), attemptsLeft - 1);
            return;
        }
        if (inspect)
            inspect(modal);
        modal->close();
    });
}

} // namespace tkalendotest
