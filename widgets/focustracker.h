// Not API. Raises the combo boxes' enter and exit hooks from the application's
// focus changes, one record per top-level window, instead of from Qt's
// FocusIn/FocusOut: those arrive after the focus widget has changed already,
// go missing when a FocusOut handler moves the focus back, and also come for
// popups and message boxes, which are not a change of control.
#pragma once

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QWidget>

class FocusTracker : public QObject
{
    Q_OBJECT

public:
    /// The tracker of this application, made on first use.
    static FocusTracker *instance();

    /// Forgets a control that is going away, so that no hook of it runs.
    void forget(QWidget *control);

private:
    explicit FocusTracker(QObject *parent);
    void focusChanged(QWidget *old, QWidget *now);
    void changeActiveControl(QWidget *window, QWidget *control);
    static QWidget *controlOf(QWidget *widget);

    struct WindowFocus
    {
        QPointer<QWidget> active; ///< has the focus within the window
        QPointer<QWidget> entered; ///< got its enter notification, not yet its exit
        int focusChangeCount = 0;
    };
    QHash<QWidget *, WindowFocus> m_windows;
    int m_focusChanges = 0; ///< in the whole application, to other windows too
};
