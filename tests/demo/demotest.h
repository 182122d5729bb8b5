// Helpers of the demo's end-to-end tests: the program's own start-up, message
// boxes answered and read by the test, focus and keys through real windows.
#pragma once

#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QProcess>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>
#include <functional>
#include <kalendo/datetext.h>
#include <kalendo/tapplication.h>
#include <kld_demo.h>
#include <vector>

namespace demotest {

/// 5 March 2024 (a Tuesday), 10:30: the "today" of every test.
inline constexpr int Today = 45356;
inline constexpr kalendo::TDateTime Now = Today + 0.4375;

inline void FixClock(kalendo::TDateTime now = Now)
{
    kalendo::SetClock([now] { return now; });
}

/// A message box as the user saw it.
struct Box
{
    QString caption;
    QString text; ///< exactly as passed to ShowMessage
};

/// Runs `action` and answers every message box it opens with Enter, recording
/// its caption and text. A box left open when the action returns is closed
/// too, so no test hangs on one.
inline std::vector<Box> AnswerBoxes(const std::function<void()> &action)
{
    std::vector<Box> boxes;
    QTimer timer;
    timer.setInterval(5);
    QObject::connect(&timer, &QTimer::timeout, [&boxes] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box || box->property("answered").toBool())
            return;
        box->setProperty("answered", true);
        const QVariant exact = box->property("MessageText");
        boxes.push_back({ box->windowTitle(), exact.isValid() ? exact.toString() : box->text() });
        QTest::keyClick(box, Qt::Key_Return);
    });
    timer.start();
    action();
    timer.stop();
    while (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
        qWarning("a message box was still open after the action");
        box->done(QMessageBox::Ok);
        QCoreApplication::processEvents();
    }
    return boxes;
}

/// Whether the focus is in `control` (an editable combo box hands it to its
/// line edit).
inline bool HasFocusIn(const QWidget *control)
{
    const QWidget *focus = QApplication::focusWidget();
    return focus && (focus == control || control->isAncestorOf(focus));
}

/// Activates a shown window and waits until the system agrees: keys sent to
/// the focus widget afterwards take the real route (style.md pitfall 10).
inline bool Activate(QWidget *window)
{
    window->activateWindow();
    window->raise();
    return QTest::qWaitForWindowActive(window);
}

/// Sends a key to the widget that has the focus, as a keyboard would.
inline void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QWidget *target = QApplication::focusWidget();
    if (!target)
        target = QApplication::activeWindow();
    QTest::keyClick(target, key, modifiers);
}

inline void Type(const QString &text)
{
    for (const QChar c : text)
        QTest::keyClick(QApplication::focusWidget(), c.toLatin1());
}

/// The date text of a day in the current settings, with or without the
/// weekday suffix.
inline QString DayText(int day, bool suffix = true)
{
    const kalendo::DateSettings &s = kalendo::dateSettings();
    std::string text = kalendo::FormatDatePattern(s.ShortDateFormat, day);
    if (suffix)
        text += " (" + s.ShortDayNames[std::size_t(kalendo::WeekdayOf(day))] + ")";
    return QString::fromStdString(text);
}

/// The test program: the application exactly as KLD_DEMO brings it up (with
/// the clock fixed first), both windows created by the program's own start-up
/// code, then the test object run by QTest.
///
/// With `isolated`, a run without arguments starts one child process per test
/// function and data row instead: tests that end the application (the end is
/// final) each get a fresh start-up.
template<typename Test> int Main(int argc, char **argv, bool isolated)
{
    if (isolated && argc == 1) {
        QCoreApplication runner(argc, argv);
        QProcess lister;
        lister.start(QString::fromLocal8Bit(argv[0]), { QStringLiteral("-datatags") });
        lister.waitForFinished(60'000);
        int failures = 0;
        int runs = 0;
        const auto lines = QString::fromLocal8Bit(lister.readAllStandardOutput()).split(u'\n');
        for (const QString &line : lines) {
            // "<class> <function>" or "<class> <function> <tag>"
            const QStringList words = line.trimmed().split(u' ');
            if (words.size() < 2)
                continue;
            QString which = words[1];
            if (words.size() > 2)
                which += u':' + line.trimmed().section(u' ', 2);
            QProcess child;
            child.setProcessChannelMode(QProcess::ForwardedChannels);
            child.start(QString::fromLocal8Bit(argv[0]), { which });
            child.waitForFinished(120'000);
            ++runs;
            if (child.exitStatus() != QProcess::NormalExit || child.exitCode() != 0)
                ++failures;
        }
        if (runs == 0) {
            qWarning("no test functions listed");
            return 1;
        }
        return failures;
    }

    FixClock();
    int appArgc = 1;
    TApplication application(appArgc, argv);
    CreateDemoForms(application);
    Test test;
    return QTest::qExec(&test, argc, argv);
}

} // namespace demotest
