// TForm: a top-level window of a Kalendo program, built from a Qt Designer
// layout (.ui) and owned by the application.
//
// A form class derives from TForm and from its uic class, declares the
// handlers that the layout names as slots taking the sender, and has a
// constructor that does nothing but construct the base:
//
//     class TForm1 : public TForm, public Ui::TForm1 {
//         Q_OBJECT
//     public:
//         explicit TForm1(QWidget *owner = nullptr) : TForm(owner) {}
//     public Q_SLOTS:
//         void Button1Click(QObject *Sender);
//     };
//
// TApplication::CreateForm then runs setupUi (which connects the layout's
// <connections>, e.g. Button1 Click(QObject*) -> Form1 Button1Click(QObject*),
// by name), finishes the form and raises OnCreate. The layout binds
// OnCreate/OnDestroy the same way: a connection from the form's own
// Create(QObject*)/Destroy(QObject*) signals to its FormCreate(QObject*)/
// FormDestroy(QObject*) slots.
#pragma once

#include <QFont>
#include <QWidget>
#include <functional>
#include <kalendo/notifyevent.h>
#include <kalendo/thint.h>
#include <memory>

/// Result codes of ShowModal.
enum TModalResult : int {
    mrNone = 0,
    mrOk = 1,
    mrCancel = 2,
    mrAbort = 3,
    mrRetry = 4,
    mrIgnore = 5,
    mrYes = 6,
    mrNo = 7,
};

class TForm : public QWidget, public THintProperties<TForm>
{
    Q_OBJECT
    Q_PROPERTY(QString Caption READ Caption WRITE SetCaption)
    /// Whether the form's controls that follow it (ParentShowHint) show their
    /// tooltips. Off by default.
    Q_PROPERTY(bool ShowHint READ ShowHint WRITE SetShowHint)
    Q_PROPERTY(bool ParentShowHint READ ParentShowHint WRITE SetParentShowHint)
    Q_PROPERTY(QString Hint READ Hint WRITE SetHint)
    Q_PROPERTY(int ModalResult READ ModalResult WRITE SetModalResult)

public:
    /// A top-level window with a fixed dialog frame (title bar with a close box
    /// only), the window font (nearest sans-serif face, 11 pixels), hidden.
    /// `owner` is kept as the Qt parent only when given (forms normally have
    /// none: the application owns them).
    explicit TForm(QWidget *owner = nullptr);
    /// Qt's destruction: children first removed by QWidget. Does not run
    /// OnDestroy (the derived part is gone by then); use Free.
    ~TForm() override;

    /// Runs OnDestroy (errors reported), then deletes the form and with it every
    /// control on it. A control freed before removes itself from the form.
    void Free();

    QString Caption() const; ///< the window title
    void SetCaption(const QString &caption);

    void Show(); ///< makes the form visible
    void Hide(); ///< invisible; contents and state kept

    /// Shows the form modally: only for a hidden, enabled form (else
    /// EInvalidOperation). Disables every other visible window, shows and
    /// activates the form, runs a nested event loop until ModalResult is set
    /// (Close and Application->Terminate set mrCancel), then hides the form,
    /// enables the other windows again and returns the result.
    int ShowModal();
    /// Whether ShowModal is running for this form.
    bool Modal() const;
    int ModalResult() const;
    /// A non-zero value ends a running ShowModal once the event in hand is done.
    void SetModalResult(int result);

    /// Closes the form: while modal, ModalResult := mrCancel and nothing more.
    /// Otherwise asks CloseQuery; then the main form terminates the application
    /// and any other form is hidden. The close box, the window manager's close
    /// command and Alt+F4 come here too (Qt's own close is never taken).
    void Close();
    /// Whether the form may close: OnCloseQuery decides (default true).
    virtual bool CloseQuery();

    /// The component (widget or object) owned by the form with this object
    /// name, searched through the whole form; nullptr when there is none.
    QObject *FindComponent(const QString &name) const;

    /// Gives `control` the input focus and makes it the form's active control.
    /// Raises EInvalidOperation when it cannot take the focus: hidden or
    /// disabled (itself or an enclosing control), or its form not shown.
    void FocusControl(QWidget *control);
    /// The control that has, or last had, the focus on this form.
    QWidget *ActiveControl() const;

    /// Tab order of a control on the form: its position in the form's tab
    /// sequence (its direct children that can take the focus or hold controls
    /// that can), -1 for a widget not in it. A control placed on the form later
    /// joins at the end.
    int TabOrder(const QWidget *control) const;
    /// Takes the control out of the sequence and puts it back at `position`,
    /// clamped to 0..count-1, the others moving up or down; Tab and Shift+Tab
    /// follow the sequence (hidden and disabled controls are skipped). On the
    /// layout, a dynamic property "TabOrder" (stdset="0") gives the start order.
    void SetTabOrder(QWidget *control, int position);
    /// The tab sequence, first to last.
    QList<QWidget *> TabSequence() const;
    /// Takes in controls placed on the form since the last look and drops freed
    /// ones; every tab order call does this itself.
    void RefreshTabOrder();
    /// The form that holds `control` (nullptr when it is on none).
    static TForm *FormOf(const QWidget *control);
    /// The window font of every form (and the application's): the nearest
    /// face to "MS Sans Serif" at 11 pixels, regular.
    static QFont WindowFont();

    // Events; each also raises the signal of the same name. Handler errors are
    // reported by the application's error report.
    TNotifyEvent OnCreate; ///< once, after the layout was built
    TNotifyEvent OnDestroy; ///< once, in Free, before the controls go
    std::function<void(QObject *Sender, bool &CanClose)> OnCloseQuery;

    /// Raises OnCreate (CreateForm calls it once the layout is built).
    void DoCreate();
    /// Raises OnDestroy (Free calls it).
    void DoDestroy();
    /// Finishes a form built from a layout: fixed client size from its current
    /// size, tab sequence from the layout. CreateForm calls it; a form made in
    /// code outside CreateForm calls it after building its controls.
    void FinishLayout();

Q_SIGNALS:
    void Create(QObject *Sender); ///< with OnCreate; layouts bind FormCreate here
    void Destroy(QObject *Sender); ///< with OnDestroy; layouts bind FormDestroy here

protected:
    bool event(QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;
    bool focusNextPrevChild(bool next) override;

private:
    struct Private;
    const std::unique_ptr<Private> d;
};
