// The program's run from the message loop to the end: closing each window in
// every way ends it with exit code 0, the windows destroyed last created first.
// Each case runs in its own process (an ended application stays ended).
#include "demotest.h"

#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QScrollBar>
#include <QTemporaryDir>
#include <csignal>
#include <kalendo/tkalendo.h>
#include <kld_w1.h>
#include <kld_w2.h>

using namespace demotest;
using namespace Qt::StringLiterals;

namespace {

void CloseWindow(TForm *window, const QString &way)
{
    if (way == u"Exit button") {
        QWidget *exit = window == Form1 ? static_cast<QWidget *>(Form1->Button2)
                                        : static_cast<QWidget *>(Form2->ButtonExit);
        QTest::mouseClick(exit, Qt::LeftButton, {}, exit->rect().center());
    } else if (way == u"close box") {
        window->close(); // the window manager's close: a QCloseEvent
    } else {
        Key(Qt::Key_F4, Qt::AltModifier);
    }
}

// Whether the process has installed a handler for the signal (SigCgt).
bool CatchesSignal(qint64 pid, int signal)
{
    QFile status(u"/proc/%1/status"_s.arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return false;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("SigCgt:"))
            return (line.mid(7).trimmed().toULongLong(nullptr, 16) >> (signal - 1)) & 1;
    }
    return false;
}

} // namespace

class TstLifecycle : public QObject
{
    Q_OBJECT

    // Runs the message loop as the program does, with `inLoop` called once
    // the intro window is up; returns Run's exit code.
    int run(const std::function<void()> &inLoop)
    {
        QTimer watchdog; // a loop that never ends fails instead of hanging
        watchdog.setSingleShot(true);
        QObject::connect(&watchdog, &QTimer::timeout, [] {
            QWARN("the message loop did not end");
            Application->Terminate();
        });
        watchdog.start(30'000);
        QTimer::singleShot(0, [&] {
            QVERIFY(QTest::qWaitForWindowActive(Form1));
            inLoop();
        });
        return Application->Run();
    }

private Q_SLOTS:
    void init() { QVERIFY(!Application->Terminated()); }

    void introWindow()
    {
        QPointer<TKalendo> kalendo = Form2->Kalendo1;
        const int rc = run([] {
            QVERIFY(Form1->isVisible());
            QVERIFY(!Form2->isVisible());
            QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(Form1->Memo1));
            QCOMPARE(Form1->Memo1->verticalScrollBar()->value(), 0);
            // Typing, pasting or deleting in the read-only text changes nothing.
            const QString text = Form1->Memo1->toPlainText();
            QApplication::clipboard()->setText(u"pasted"_s);
            Type(u"abc"_s);
            Key(Qt::Key_V, Qt::ControlModifier);
            Key(Qt::Key_Insert, Qt::ShiftModifier);
            Key(Qt::Key_Delete);
            Key(Qt::Key_Backspace);
            QCOMPARE(Form1->Memo1->toPlainText(), text);
            for (QWidget *next :
                { static_cast<QWidget *>(Form1->Button1), static_cast<QWidget *>(Form1->Button2),
                    static_cast<QWidget *>(Form1->Memo1) }) {
                Key(Qt::Key_Tab);
                QTRY_COMPARE(QApplication::focusWidget(), next);
            }
            // The window is centred on the screen.
            const QRect screen = Form1->screen()->geometry();
            const QRect frame = Form1->frameGeometry();
            QVERIFY(qAbs(frame.center().x() - screen.center().x()) <= 1);
            QVERIFY(qAbs(frame.center().y() - screen.center().y()) <= 1);
            CloseWindow(Form1, u"Exit button"_s);
        });
        QCOMPARE(rc, 0);
        QVERIFY(kalendo.isNull()); // the demo window was destroyed too, its control freed
        QVERIFY(Application->Forms().isEmpty());
    }

    void closing_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("way");
        for (const QString &window : { u"intro"_s, u"demo"_s })
            for (const QString &way : { u"Exit button"_s, u"close box"_s, u"Alt+F4"_s })
                QTest::addRow("%s, %s", qPrintable(window), qPrintable(way)) << window << way;
    }
    void closing()
    {
        QFETCH(QString, window);
        QFETCH(QString, way);
        QPointer<TForm1> form1 = Form1;
        QPointer<TForm2> form2 = Form2;
        QPointer<TKalendo> kalendo = Form2->Kalendo1;
        std::vector<QString> order;
        QObject::connect(Form1, &TForm::Destroy, [&](QObject *) { order.push_back(u"Form1"_s); });
        QObject::connect(Form2, &TForm::Destroy, [&](QObject *) { order.push_back(u"Form2"_s); });

        const int rc = run([&] {
            if (window == u"intro") {
                CloseWindow(Form1, way);
                return;
            }
            QTimer::singleShot(0, [&] {
                QVERIFY(QTest::qWaitForWindowActive(Form2));
                QVERIFY(Form2->Modal());
                QVERIFY(!Form1->isVisible());
                const QRect screen = Form2->screen()->geometry();
                QVERIFY(qAbs(Form2->frameGeometry().center().x() - screen.center().x()) <= 1);
                QVERIFY(qAbs(Form2->frameGeometry().center().y() - screen.center().y()) <= 1);
                CloseWindow(Form2, way);
            });
            QTest::mouseClick(Form1->Button1, Qt::LeftButton, {}, Form1->Button1->rect().center());
            // "Continue >>" has returned: the demo window is closed, the intro
            // window does not come back.
            QVERIFY(!Form2->isVisible());
            QVERIFY(!Form1->isVisible());
            QVERIFY(Application->Terminated());
        });
        QCOMPARE(rc, 0);
        QVERIFY(form1.isNull());
        QVERIFY(form2.isNull());
        QVERIFY(kalendo.isNull());
        QCOMPARE(order, (std::vector<QString> { u"Form2"_s, u"Form1"_s }));
    }

    // The demo window is prepared at start-up: shown on a later day, it still
    // lists the days around the start-up day.
    void continueShowsWhatStartUpPrepared()
    {
        FixClock(Now + 1);
        const int rc = run([] {
            QTimer::singleShot(0, [] {
                QVERIFY(QTest::qWaitForWindowActive(Form2));
                QCOMPARE(Form2->Kalendo1->Date(), double(Today));
                QCOMPARE(Form2->Kalendo1->ItemsGet(7), Form2->Kalendo1->Text());
                QCOMPARE(Form2->Kalendo1->Text(), DayText(Today));
                Form2->ButtonExit->click();
            });
            QTest::mouseClick(Form1->Button1, Qt::LeftButton, {}, Form1->Button1->rect().center());
        });
        QCOMPARE(rc, 0);
    }

    void title_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("title");
        QTest::newRow("KLD_DEMO") << u"/opt/kalendo/KLD_DEMO"_s << u"Kld_demo"_s;
        QTest::newRow("KLD_DEMO.EXE") << u"C:\\KLD\\KLD_DEMO.EXE"_s << u"Kld_demo"_s;
        QTest::newRow("DEMO.V2") << u"/tmp/DEMO.V2"_s << u"Demo"_s;
        QTest::newRow("DEMO.V2.EXE") << u"DEMO.V2.EXE"_s << u"Demo"_s;
    }
    void title()
    {
        QFETCH(QString, file);
        QFETCH(QString, title);
        QCOMPARE(TApplication::TitleFromFileName(file), title);
    }

    // The real executable, also under another name: a termination request
    // goes through the ordinary shut-down and the exit code is 0.
    void processEndsWithZero_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("signal");
        QTest::newRow("KLD_DEMO, SIGTERM") << u"KLD_DEMO"_s << SIGTERM;
        QTest::newRow("KLD_DEMO, SIGINT") << u"KLD_DEMO"_s << SIGINT;
        QTest::newRow("DEMO.V2, SIGTERM") << u"DEMO.V2"_s << SIGTERM;
    }
    void processEndsWithZero()
    {
        QFETCH(QString, name);
        QFETCH(int, signal);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString exe = dir.filePath(name);
        QVERIFY(QFile::copy(QStringLiteral(KLD_DEMO_PATH), exe));
        QVERIFY(QFile::setPermissions(exe, QFile::permissions(QStringLiteral(KLD_DEMO_PATH))));

        QProcess demo;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(u"QT_QPA_PLATFORM"_s, u"offscreen"_s);
        demo.setProcessEnvironment(env);
        demo.start(exe, {});
        QVERIFY(demo.waitForStarted());
        QTRY_VERIFY_WITH_TIMEOUT(CatchesSignal(demo.processId(), signal), 20'000);
        QTest::qWait(200); // let it reach its message loop; the outcome must not depend on it
        ::kill(pid_t(demo.processId()), signal);
        QVERIFY(demo.waitForFinished(20'000));
        QCOMPARE(demo.exitStatus(), QProcess::NormalExit);
        QCOMPARE(demo.exitCode(), 0);
    }
};

int main(int argc, char **argv)
{
    return demotest::Main<TstLifecycle>(argc, argv, true);
}

#include "tst_lifecycle.moc"
