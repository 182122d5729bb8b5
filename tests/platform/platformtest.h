// Shared by the platform tests: a main with the real application object, and
// a way to answer the modal box a test provokes.
#pragma once

#include <QApplication>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <functional>
#include <kalendo/tapplication.h>

namespace platformtest {

// Calls `answer` with the next application-modal widget once it is visible,
// from the event loop that the box runs. The timer gives up with the box
// still open only when the test has failed anyway.
inline void whenModal(std::function<void(QWidget *)> answer)
{
    auto *timer = new QTimer(qApp);
    timer->setInterval(5);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, answer] {
        QWidget *box = QApplication::activeModalWidget();
        if (!box || !box->isVisible())
            return;
        timer->stop();
        timer->deleteLater();
        answer(box);
    });
    QTimer::singleShot(5000, timer, [timer] {
        timer->stop();
        timer->deleteLater();
    });
    timer->start();
}

} // namespace platformtest

#define KALENDO_PLATFORM_TEST_MAIN(TestClass)                                                      \
    int main(int argc, char **argv)                                                                \
    {                                                                                              \
        TApplication app(argc, argv);                                                              \
        TestClass test;                                                                            \
        return QTest::qExec(&test, argc, argv);                                                    \
    }

#define KALENDO_PLATFORM_TEST_MAIN_OWN_SIGNALS(TestClass)                                          \
    int main(int argc, char **argv)                                                                \
    {                                                                                              \
        TApplication app(argc, argv);                                                              \
        TestClass test;                                                                            \
        QStringList args = app.arguments();                                                        \
        args.insert(1, QStringLiteral("-nocrashhandler"));                                         \
        return QTest::qExec(&test, args);                                                          \
    }
