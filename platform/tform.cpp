#include "kalendo/tform.h"

#include "guarded.h"
#include "kalendo/tapplication.h"
#include "kalendo/thint.h"

#include <QCloseEvent>
#include <QEventLoop>
#include <QGroupBox>
#include <QPointer>
#include <QScreen>
#include <QShortcut>
#include <QShowEvent>
#include <QTimer>
#include <algorithm>
#include <climits>
#include <kalendo/handlerguard.h>
#include <kalendo/tcustomcombobox.h>
#include <tuple>

struct TForm::Private
{
    QList<QPointer<QWidget>> tabList; // direct children, in tab order
    bool tabListBuilt = false;
    bool shownOnce = false;
    bool modal = false;
    int modalResult = mrNone;
    QEventLoop *modalLoop = nullptr;

    // Centred on the screen: left = (screen width - window width) div 2, top
    // likewise, each at least 0; the window's outer size counts.
    void centre(TForm *form)
    {
        const QScreen *screen = QGuiApplication::primaryScreen();
        if (!screen)
            return;
        const QRect area = screen->geometry();
        const QSize outer = form->frameGeometry().size();
        form->move(area.x() + std::max(0, (area.width() - outer.width()) / 2),
            area.y() + std::max(0, (area.height() - outer.height()) / 2));
    }

    static QList<QWidget *> focusChain(const TForm *form)
    {
        QList<QWidget *> chain;
        for (QWidget *w = form->nextInFocusChain(); w && w != form; w = w->nextInFocusChain()) {
            if (chain.contains(w))
                break; // a chain broken by a reparenting; never loop
            chain << w;
        }
        return chain;
    }

    // Which direct children have a tab order: those that can take the focus,
    // hold controls that can, or are given one by the layout. Labels and other
    // mere pictures have none.
    static bool inSequence(const TForm *form, const QWidget *w)
    {
        if (w->isWindow() || w->parentWidget() != form)
            return false;
        return (w->focusPolicy() & Qt::TabFocus) || qobject_cast<const QGroupBox *>(w)
            || !w->findChildren<QWidget *>(Qt::FindDirectChildrenOnly).isEmpty()
            || w->property("TabOrder").isValid();
    }

    // The widgets that stand for the sequence's controls when Tab moves: the
    // control itself, or its focusable children (a radio group's items).
    QList<QWidget *> tabStops(const TForm *form)
    {
        sync(form);
        QList<QWidget *> stops;
        for (const QPointer<QWidget> &control : tabList) {
            if (control->focusPolicy() != Qt::NoFocus) {
                stops << control;
                continue;
            }
            for (QWidget *w : control->findChildren<QWidget *>()) {
                if (w->focusPolicy() != Qt::NoFocus && !w->focusProxy() && !w->isWindow())
                    stops << w;
            }
        }
        return stops;
    }

    static bool isTabStop(const TForm *form, const QWidget *w)
    {
        return (w->focusPolicy() & Qt::TabFocus) && w->isVisibleTo(form) && w->isEnabled();
    }

    void sync(const TForm *form)
    {
        tabList.removeIf([form](const QPointer<QWidget> &w) {
            return !w || w->parentWidget() != form || w->isWindow();
        });
        QList<QWidget *> fresh;
        for (QObject *child : form->children()) {
            auto *w = qobject_cast<QWidget *>(child);
            if (w && inSequence(form, w) && !tabList.contains(w))
                fresh << w;
        }
        if (!tabListBuilt) {
            // The layout's start order: the "TabOrder" values first, then
            // the rest in Qt's focus chain (the layout's <tabstops>).
            tabListBuilt = true;
            const QList<QWidget *> chain = focusChain(form);
            auto chainIndex = [&chain](QWidget *w) {
                for (qsizetype i = 0; i < chain.size(); ++i) {
                    if (chain[i] == w || w->isAncestorOf(chain[i]))
                        return int(i);
                }
                return INT_MAX;
            };
            std::stable_sort(fresh.begin(), fresh.end(), [&](QWidget *a, QWidget *b) {
                const QVariant ta = a->property("TabOrder");
                const QVariant tb = b->property("TabOrder");
                return std::tuple(!ta.isValid(), ta.isValid() ? ta.toInt() : chainIndex(a))
                    < std::tuple(!tb.isValid(), tb.isValid() ? tb.toInt() : chainIndex(b));
            });
        }
        for (QWidget *w : fresh)
            tabList << w;
    }
};

QFont TForm::WindowFont()
{
    // Where "MS Sans Serif" is missing, Liberation Sans (Arial's widths) comes
    // nearest to its narrow letters: DejaVu Sans, the usual sans-serif face,
    // runs a fifth wider and cuts the fixed-width captions. Without either,
    // fontconfig's sans-serif face. Pixels, so Qt's high-DPI scaling scales it
    // together with the layout's positions.
    QFont font;
    font.setFamilies({ QStringLiteral("MS Sans Serif"), QStringLiteral("Liberation Sans"),
        QStringLiteral("Sans Serif") });
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(11);
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

TForm::TForm(QWidget *owner)
    : QWidget(owner)
    , d(std::make_unique<Private>())
{
    // A dialog frame with a close box only: on X11 the Motif hints ask for no
    // minimise or maximise box, and FinishLayout's fixed size (minimum =
    // maximum in WM_NORMAL_HINTS) forbids resizing and maximising. Openbox
    // still draws a minimise box, and the maximise box's place beside it, on
    // every normal and dialog window: it takes neither from client hints.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint
        | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    setFont(WindowFont());

    // Alt+F4 closes as the close box does; under a window manager the
    // manager takes the keys and sends its close request instead.
    auto *altF4 = new QShortcut(QKeySequence(Qt::ALT | Qt::Key_F4), this);
    altF4->setContext(Qt::WindowShortcut);
    connect(altF4, &QShortcut::activated, this,
        [this] { kalendo::platform::guarded([this] { Close(); }); });
}

TForm::~TForm()
{
    // Out of the application's list before QWidget announces the destruction.
    if (Application)
        Application->ForgetForm(this);
    if (d->modalLoop)
        d->modalLoop->exit();
}

void TForm::Free()
{
    DoDestroy();
    delete this;
}

QString TForm::Caption() const
{
    return windowTitle();
}

void TForm::SetCaption(const QString &caption)
{
    setWindowTitle(caption);
}

void TForm::Show()
{
    show();
}

void TForm::Hide()
{
    hide();
}

int TForm::ShowModal()
{
    if (d->modal || isVisible() || !isEnabled())
        throw EInvalidOperation("Cannot make a visible window modal");

    QList<QPointer<QWidget>> disabled;
    for (QWidget *w : QApplication::topLevelWidgets()) {
        const Qt::WindowType type = w->windowType();
        if (w != this && w->isVisible() && w->isEnabled() && type != Qt::ToolTip
            && type != Qt::Popup) {
            w->setEnabled(false);
            disabled << w;
        }
    }
    QPointer<QWidget> previouslyActive = QApplication::activeWindow();

    QEventLoop loop;
    d->modal = true;
    d->modalResult = mrNone;
    d->modalLoop = &loop;
    auto restore = qScopeGuard([&] {
        d->modalLoop = nullptr;
        d->modal = false;
        hide();
        for (const QPointer<QWidget> &w : disabled) {
            if (w)
                w->setEnabled(true);
        }
        if (previouslyActive && previouslyActive->isVisible())
            previouslyActive->activateWindow();
    });

    show();
    raise();
    activateWindow();
    if (Application && Application->Terminated())
        d->modalResult = mrCancel;
    if (d->modalResult == mrNone)
        loop.exec(QEventLoop::DialogExec);
    // The loop also ends when the application quits; that counts as a cancel.
    if (d->modalResult == mrNone)
        d->modalResult = mrCancel;
    return d->modalResult;
}

bool TForm::Modal() const
{
    return d->modal;
}

int TForm::ModalResult() const
{
    return d->modalResult;
}

void TForm::SetModalResult(int result)
{
    d->modalResult = result;
    if (result != mrNone && d->modalLoop)
        d->modalLoop->quit(); // ends after the event in hand
}

void TForm::Close()
{
    if (d->modal) {
        SetModalResult(mrCancel);
        return;
    }
    if (!CloseQuery())
        return;
    if (Application && Application->MainForm() == this)
        Application->Terminate();
    else
        Hide();
}

bool TForm::CloseQuery()
{
    bool canClose = true;
    if (OnCloseQuery) {
        if (!kalendo::callHandler(OnCloseQuery, this, canClose))
            return false; // a failed query keeps the window
    }
    return canClose;
}

QObject *TForm::FindComponent(const QString &name) const
{
    if (name.isEmpty())
        return nullptr;
    return findChild<QObject *>(name);
}

void TForm::FocusControl(QWidget *control)
{
    if (!control || control->window() != this || !isVisible() || !control->isVisible()
        || !control->isEnabled())
        throw EInvalidOperation("Cannot focus a disabled or invisible window");
    control->setFocus(Qt::OtherFocusReason);
}

QWidget *TForm::ActiveControl() const
{
    return focusWidget();
}

int TForm::TabOrder(const QWidget *control) const
{
    d->sync(this);
    for (qsizetype i = 0; i < d->tabList.size(); ++i) {
        if (d->tabList[i] == control)
            return int(i);
    }
    return -1;
}

void TForm::SetTabOrder(QWidget *control, int position)
{
    d->sync(this);
    const qsizetype from = d->tabList.indexOf(control);
    if (from < 0)
        return;
    d->tabList.removeAt(from);
    position = std::clamp(position, 0, int(d->tabList.size()));
    d->tabList.insert(position, control);
    RefreshTabOrder();
}

QList<QWidget *> TForm::TabSequence() const
{
    d->sync(this);
    QList<QWidget *> sequence;
    for (const QPointer<QWidget> &w : d->tabList)
        sequence << w.data();
    return sequence;
}

void TForm::RefreshTabOrder()
{
    d->sync(this);
}

bool TForm::focusNextPrevChild(bool next)
{
    // Tab and Shift+Tab follow the form's own sequence. Qt's focus chain
    // cannot hold it: QWidget::setTabOrder ignores widgets without focus (a
    // radio group) and items created later land at the chain's end.
    const QList<QWidget *> stops = d->tabStops(this);
    QWidget *current = focusWidget();
    qsizetype at = -1;
    for (qsizetype i = 0; i < stops.size() && current; ++i) {
        if (stops[i] == current || stops[i]->isAncestorOf(current)
            || current->focusProxy() == stops[i]) {
            at = i;
            break;
        }
    }
    const qsizetype n = stops.size();
    for (qsizetype step = 1; step <= n; ++step) {
        const qsizetype i
            = at < 0 ? (next ? step - 1 : n - step) : ((at + (next ? step : -step)) % n + n) % n;
        QWidget *candidate = stops[i];
        if (Private::isTabStop(this, candidate)) {
            candidate->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
            return true;
        }
    }
    return QWidget::focusNextPrevChild(next);
}

TForm *TForm::FormOf(const QWidget *control)
{
    return control ? qobject_cast<TForm *>(control->window()) : nullptr;
}

void TForm::DoCreate()
{
    kalendo::platform::guarded([this] {
        if (OnCreate)
            OnCreate(this);
        Q_EMIT Create(this);
    });
}

void TForm::DoDestroy()
{
    kalendo::platform::guarded([this] {
        if (OnDestroy)
            OnDestroy(this);
        Q_EMIT Destroy(this);
    });
}

void TForm::FinishLayout()
{
    // The layout's size is the client area; the frame cannot be resized.
    setFixedSize(size());
    RefreshTabOrder();
}

bool TForm::event(QEvent *event)
{
    if (event->type() == QEvent::WindowActivate && !focusWidget()) {
        // No active control yet: the first tab stop takes the focus (Qt would
        // pick the first of its own chain right after this event).
        for (QWidget *stop : d->tabStops(this)) {
            if (Private::isTabStop(this, stop)) {
                stop->setFocus(Qt::ActiveWindowFocusReason);
                break;
            }
        }
    }
    return QWidget::event(event);
}

void TForm::closeEvent(QCloseEvent *event)
{
    // Qt's own close would destroy nothing but could quit the application;
    // every way of closing goes through Close instead.
    event->ignore();
    kalendo::platform::guarded([this] { Close(); });
}

void TForm::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (event->spontaneous())
        return;
    RefreshTabOrder();
    if (!d->shownOnce) {
        d->shownOnce = true;
        d->centre(this);
        // The frame's size is known only once the window is mapped; centre
        // again with it, unless the window has been moved meanwhile.
        const QPoint placed = pos();
        QTimer::singleShot(0, this, [this, placed] {
            if (pos() == placed)
                d->centre(this);
        });
    }
}
