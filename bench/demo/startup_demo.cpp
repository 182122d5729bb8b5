// KLD_DEMO's own start-up and windows (Kalendo::Demo), ending once the intro
// window has been painted for the first time. bench/startup-ratio runs it
// beside startup_minimal; the shipped executable has no such exit.
#include <QEvent>
#include <kalendo/tapplication.h>
#include <kld_demo.h>
#include <kld_w1.h>

namespace {

// Terminates after the first paint: Terminate only posts the quit, so the
// paint in hand completes (and is flushed) first.
class TerminateAfterPaint : public QObject
{
public:
    using QObject::QObject;
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && !done) {
            done = true;
            QMetaObject::invokeMethod(
                Application, [] { Application->Terminate(); }, Qt::QueuedConnection);
        }
        return QObject::eventFilter(watched, event);
    }

private:
    bool done = false;
};

} // namespace

int main(int argc, char **argv)
{
    TerminateAfterPaint terminator;
    return RunDemo(argc, argv, [&](TApplication &) { Form1->installEventFilter(&terminator); });
}
