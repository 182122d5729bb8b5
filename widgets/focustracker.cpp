#include "focustracker.h"

#include <QApplication>
#include <kalendo/tcustomcombobox.h>

FocusTracker *FocusTracker::instance()
{
    static QPointer<FocusTracker> tracker;
    if (!tracker && qApp)
        tracker = new FocusTracker(qApp);
    return tracker;
}

FocusTracker::FocusTracker(QObject *parent)
    : QObject(parent)
{
    connect(qApp, &QApplication::focusChanged, this, &FocusTracker::focusChanged);
}

// The control a focus widget belongs to: a combo box's line edit counts as the
// combo box, while its popup is a window of its own.
QWidget *FocusTracker::controlOf(QWidget *widget)
{
    for (QWidget *w = widget; w; w = w->parentWidget()) {
        if (qobject_cast<TCustomComboBox *>(w))
            return w;
        if (w->isWindow())
            break;
    }
    return widget;
}

void FocusTracker::forget(QWidget *control)
{
    for (WindowFocus &focus : m_windows) {
        if (focus.active == control)
            focus.active = nullptr;
        if (focus.entered == control)
            focus.entered = nullptr;
    }
}

void FocusTracker::focusChanged(QWidget * /*old*/, QWidget *now)
{
    ++m_focusChanges;
    if (!now)
        return; // the application lost the focus: nothing left any control
    QWidget *control = controlOf(now);
    changeActiveControl(control->window(), control);
}

void FocusTracker::changeActiveControl(QWidget *window, QWidget *target)
{
    const QPointer<QWidget> control = target;
    auto it = m_windows.find(window);
    if (it == m_windows.end()) {
        it = m_windows.insert(window, {});
        connect(window, &QObject::destroyed, this, [this, window] { m_windows.remove(window); });
    }
    // Back from another window (a message box, a popup, another program) to
    // the control that had the focus there: no change of control.
    if (it->active == control)
        return;

    it->active = control;
    const int count = ++it->focusChangeCount;
    const QPointer<QWidget> leaving = it->entered;
    it->entered = nullptr;

    const int changesBefore = m_focusChanges;
    bool exited = true;
    if (leaving && leaving != control) {
        if (auto *combo = qobject_cast<TCustomComboBox *>(leaving.data()))
            exited = combo->deliverExit();
    }

    // The exit hook may have shown a box, moved the focus on or closed the
    // window: look everything up again.
    it = m_windows.find(window);
    if (it == m_windows.end() || !control)
        return;
    // A focus change made meanwhile in this window abandons this one; it has
    // been delivered already.
    if (!exited || it->focusChangeCount != count)
        return;
    // A handler that set the focus while its window was inactive (as a message
    // box leaves it) made no focus change Qt reports now: it is one all the same.
    if (QWidget *set = window->focusWidget()) {
        if (QWidget *moved = controlOf(set); moved != control && moved->window() == window) {
            changeActiveControl(window, moved);
            return;
        }
    }
    // So does any other: a modal box that the handler showed took the focus
    // and gave it back. The target keeps the focus but is not entered, not
    // even when the focus passed back through it.
    if (m_focusChanges != changesBefore)
        return;
    it->entered = control;
    if (auto *combo = qobject_cast<TCustomComboBox *>(control.data()))
        combo->deliverEnter();
}
