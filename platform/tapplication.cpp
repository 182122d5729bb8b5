#include "kalendo/tapplication.h"

#include "guarded.h"
#include "kalendo/thint.h"
#include "resources/mainicon.xpm"

#include <QIcon>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPixmap>
#include <QPointer>
#include <QSessionManager>
#include <QSocketNotifier>
#include <QTimer>
#include <QToolTip>
#include <csignal>
#include <fcntl.h>
#include <kalendo/datetext.h>
#include <kalendo/handlerguard.h>
#include <kalendo/tkalendo.h>
#include <sys/socket.h>
#include <unistd.h>

TApplication *Application = nullptr;

namespace {

// SIGTERM and SIGINT reach the event loop through a socket pair: the handler
// may only write a byte, the loop reads it and shuts down as Terminate does.
int signalSockets[2] = { -1, -1 };

extern "C" void onTerminationSignal(int)
{
    const char byte = 1;
    [[maybe_unused]] const auto written = ::write(signalSockets[0], &byte, 1);
}

QString messageOf(const std::exception_ptr &error)
{
    try {
        std::rethrow_exception(error);
    } catch (const std::exception &e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
        return QStringLiteral("Unknown exception");
    }
}

} // namespace

struct TApplication::Private
{
    TApplication *q;
    QString title;
    // Plain pointers: every form takes itself out in its destructor, before
    // anything could see it half destroyed (a QPointer<TForm> read from the
    // form's destroyed signal is a downcast of what is by then a QWidget).
    QList<TForm *> forms;
    bool terminated = false;
    bool quitPosted = false;
    bool running = false; // Run's loop is running
    bool showHint = true;
    QSocketNotifier *signalNotifier = nullptr;

    // Tooltips, timed as on the desktop the program was designed for (Qt's
    // own wake-up rules differ: 700 ms, then 20 ms).
    QTimer hintTimer;
    QPointer<const QWidget> hintControl; // whose tooltip is pending or showing
    QString hintText;
    bool hintShowing = false;

    explicit Private(TApplication *app)
        : q(app)
    {
        hintTimer.setSingleShot(true);
        QObject::connect(&hintTimer, &QTimer::timeout, q, [this] { showPendingHint(); });
    }

    void cancelHint()
    {
        hintTimer.stop();
        if (hintShowing)
            QToolTip::hideText();
        hintShowing = false;
        hintControl = nullptr;
    }

    void pointerMovedOver(QWidget *widget)
    {
        const THint::Source source = THint::HintFor(widget);
        if (source.control && source.control == hintControl) {
            if (!hintShowing)
                hintTimer.start(q->HintPause()); // the pointer has not rested yet
            return;
        }
        const bool fromShowingHint = hintShowing && QToolTip::isVisible();
        cancelHint();
        if (!source.control || source.text.isEmpty())
            return;
        hintControl = source.control;
        hintText = source.text;
        hintTimer.start(fromShowingHint ? q->HintShortPause() : q->HintPause());
    }

    void showPendingHint()
    {
        const QWidget *control = hintControl;
        if (!control || !control->isVisible())
            return;
        QToolTip::showText(
            QCursor::pos(), hintText, const_cast<QWidget *>(control), QRect(), q->HintHidePause());
        hintShowing = true;
    }

    void watchHints(QObject *receiver, QEvent *event)
    {
        switch (event->type()) {
        case QEvent::MouseMove:
            if (receiver->isWidgetType() && static_cast<QMouseEvent *>(event)->buttons() == 0)
                pointerMovedOver(static_cast<QWidget *>(receiver));
            break;
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
        case QEvent::KeyPress:
        case QEvent::Wheel:
        case QEvent::WindowDeactivate:
            if (hintControl)
                cancelHint();
            break;
        case QEvent::Leave:
            if (receiver->isWidgetType() && static_cast<QWidget *>(receiver)->isWindow()
                && hintControl && hintControl->window() == receiver)
                cancelHint();
            break;
        default:
            break;
        }
    }

    void installSignalHandlers()
    {
        if (signalSockets[0] < 0) {
            if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, signalSockets) != 0)
                return;
            ::fcntl(signalSockets[0], F_SETFL, O_NONBLOCK);
        }
        signalNotifier = new QSocketNotifier(signalSockets[1], QSocketNotifier::Read, q);
        QObject::connect(signalNotifier, &QSocketNotifier::activated, q, [this] {
            char buffer[16];
            [[maybe_unused]] const auto got = ::read(signalSockets[1], buffer, sizeof buffer);
            q->Terminate();
        });
        struct sigaction action = {};
        action.sa_handler = onTerminationSignal;
        sigemptyset(&action.sa_mask);
        action.sa_flags = SA_RESTART;
        ::sigaction(SIGTERM, &action, nullptr);
        ::sigaction(SIGINT, &action, nullptr);
    }
};

TApplication::TApplication(int &argc, char **argv)
    : QApplication(argc, argv)
    , d(std::make_unique<Private>(this))
{
    Q_ASSERT_X(!Application, "TApplication", "only one application object");
    Application = this;
    // The date settings exist before any window does. Kalendo::Widgets has
    // loaded them as the application object started, unless the program had
    // written some before; this load stands for the platform's own then.
    if (!kalendo::DateSettingsLoaded())
        kalendo::LoadDateSettings();
    d->title = TitleFromFileName(applicationFilePath());
    // Forms are hidden and shown at will; only Terminate ends the program.
    setQuitOnLastWindowClosed(false);
    // Message boxes, tooltips and popups write as the windows do, and only
    // the one face is loaded.
    setFont(TForm::WindowFont());
    // From the XPM array compiled in: a PNG file would have Qt load its image
    // plugins (gif, ico, jpeg and libjpeg with them) at every start.
    setWindowIcon(QIcon(QPixmap(mainicon_xpm)));
    kalendo::setExceptionReporter([](std::exception_ptr error) {
        if (Application)
            Application->ShowException(error);
    });
    // Logging off or shutting the system down ends the program at once,
    // through the same shut-down as every other way.
    connect(this, &QGuiApplication::commitDataRequest, this,
        [this](QSessionManager &) { Terminate(); });
    d->installSignalHandlers();
}

TApplication::~TApplication()
{
    DestroyForms();
    ::signal(SIGTERM, SIG_DFL);
    ::signal(SIGINT, SIG_DFL);
    kalendo::setExceptionReporter({});
    Application = nullptr;
}

QString TApplication::Title() const
{
    return d->title;
}

void TApplication::SetTitle(const QString &title)
{
    d->title = title;
}

QString TApplication::TitleFromFileName(const QString &path)
{
    const qsizetype slash
        = std::max(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\')));
    QString name = path.mid(slash + 1);
    const qsizetype dot = name.indexOf(QLatin1Char('.'));
    if (dot >= 0)
        name.truncate(dot);
    if (name.size() > 1)
        name = name.left(1) + name.mid(1).toLower();
    return name;
}

TForm *TApplication::MainForm() const
{
    return d->forms.isEmpty() ? nullptr : d->forms.first();
}

QList<TForm *> TApplication::Forms() const
{
    return d->forms;
}

int TApplication::Run()
{
    if (!d->terminated) {
        if (TForm *main = MainForm()) {
            main->Show();
            main->raise();
            main->activateWindow();
        }
        d->running = true;
        exec();
        d->running = false;
    }
    DestroyForms();
    return 0;
}

void TApplication::Terminate()
{
    d->terminated = true;
    for (TForm *form : Forms()) {
        if (form->Modal())
            form->SetModalResult(mrCancel);
    }
    // Outside Run there is no loop to end: Run will not start one.
    if (!d->running || d->quitPosted)
        return;
    d->quitPosted = true;
    // Posted, so that the handler in hand finishes first. Like the desktop's
    // quit message it ends every loop that runs: message boxes, modal forms,
    // then Run's.
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (d->running)
                QCoreApplication::exit(0);
        },
        Qt::QueuedConnection);
}

bool TApplication::Terminated() const
{
    return d->terminated;
}

void TApplication::ShowException(std::exception_ptr error)
{
    if (!error)
        return;
    QMessageBox box(
        QMessageBox::Critical, d->title, messageOf(error) + QLatin1Char('.'), QMessageBox::Ok);
    box.setObjectName(QStringLiteral("ErrorReportBox"));
    box.setTextFormat(Qt::PlainText);
    box.setWindowModality(Qt::ApplicationModal);
    box.exec();
}

void TApplication::DestroyForms()
{
    // Each form leaves the list in its destructor, so it is still listed
    // while its OnDestroy runs (as when it is freed on its own), and a form
    // that an OnDestroy frees is gone before the loop could take it.
    while (!d->forms.isEmpty())
        d->forms.last()->Free();
    // With its forms gone the application is back where it started.
    d->terminated = false;
    d->quitPosted = false;
}

bool TApplication::ShowHint() const
{
    return d->showHint;
}

void TApplication::SetShowHint(bool on)
{
    d->showHint = on;
    if (!on)
        d->cancelHint();
}

int TApplication::HintPause() const
{
    return 500;
}

int TApplication::HintShortPause() const
{
    return 50;
}

int TApplication::HintHidePause() const
{
    return 2500;
}

void TApplication::SettingsChanged()
{
    kalendo::platform::guarded([this] {
        kalendo::ReloadDateSettings();
        Q_EMIT DateSettingsReloaded();
    });
}

bool TApplication::notify(QObject *receiver, QEvent *event)
{
    try {
        // On the system's notice the platform reloads the settings itself and
        // the controls keep their texts until their next rebuild; a TKalendo
        // left to itself would rebuild its list, so it does not get the notice.
        if (event->type() == QEvent::LocaleChange && qobject_cast<TKalendo *>(receiver))
            return true;
        if (d->showHint) {
            // Qt's own tooltip requests are replaced by the timing above.
            if (event->type() == QEvent::ToolTip)
                return true;
            d->watchHints(receiver, event);
        }
        return QApplication::notify(receiver, event);
    } catch (...) {
        // Handlers are guarded where they are called; this catches what an
        // event handler of any other widget lets through.
        kalendo::reportException(std::current_exception());
        return true;
    }
}

bool TApplication::event(QEvent *event)
{
    if (event->type() == QEvent::LocaleChange)
        SettingsChanged();
    return QApplication::event(event);
}

void TApplication::AdoptForm(TForm *form)
{
    d->forms << form; // the first one is the main form
    form->FinishLayout();
}

void TApplication::ForgetForm(TForm *form)
{
    d->forms.removeAll(form); // compared by address, never dereferenced
}
