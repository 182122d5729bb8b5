// TApplication: the application object of a Kalendo program. Loads the date
// settings, computes the application title, owns the windows (forms), runs the
// message loop and reports every exception that escapes an event handler.
#pragma once

#include <QApplication>
#include <QString>
#include <exception>
#include <functional>
#include <kalendo/tform.h>
#include <memory>
#include <type_traits>

class TApplication : public QApplication
{
    Q_OBJECT

public:
    /// Brings the platform up, in this order: Qt itself, the date settings
    /// (kalendo::LoadDateSettings), the title, the icon, tooltips, the error
    /// report (installed with kalendo::setExceptionReporter) and the shut-down
    /// paths (SIGTERM, SIGINT, the session's end). Sets the global Application.
    /// Only one may exist at a time.
    TApplication(int &argc, char **argv);
    /// Destroys the forms that are still alive (last created first, each with
    /// its OnDestroy), then the application. Clears Application.
    ~TApplication() override;

    /// The title computed from the executable's file name (see TitleFromFileName).
    /// It captions every message box and the error report. Qt's
    /// applicationDisplayName is left alone on purpose: Qt would append it to
    /// every window title.
    QString Title() const;
    void SetTitle(const QString &title);
    /// The title rule: the part behind the last '/' or '\\', cut at its first
    /// '.', first character unchanged, every further one in lower case.
    /// "/opt/KLD_DEMO" gives "Kld_demo", "DEMO.V2.EXE" gives "Demo".
    static QString TitleFromFileName(const QString &path);

    /// Creates a form of class T and sets `reference` to it before its layout is
    /// built, in two phases: `new T(nullptr)` (the constructor must do nothing
    /// but construct the TForm base), `reference` := the form, then the layout
    /// (T::setupUi(form) when T inherits its uic class; that binds the layout's
    /// <connections> by name), the form's finishing (fixed size, frame, tab
    /// order, see TForm) and its OnCreate (errors there are reported and the form
    /// stays as far as it was built). The first form created is the main form.
    /// When the layout throws, `reference` is cleared, the form freed and the
    /// exception passes on.
    template<typename T> void CreateForm(T *&reference)
    {
        static_assert(std::is_base_of_v<TForm, T>, "CreateForm makes forms (TForm subclasses)");
        T *form = new T(nullptr);
        reference = form;
        try {
            if constexpr (requires(T * f) { f->setupUi(f); })
                form->setupUi(form);
            AdoptForm(form);
        } catch (...) {
            reference = nullptr;
            delete form;
            throw;
        }
        form->DoCreate();
    }

    /// The first form created with CreateForm (or adopted); nullptr before.
    TForm *MainForm() const;
    /// The forms the application owns, in creation order.
    QList<TForm *> Forms() const;

    /// Shows the main form (centred, active, focus on its first tab stop) and
    /// runs the message loop until Terminate; then destroys the forms, last
    /// created first, their OnDestroy handlers running (errors reported).
    /// Returns 0, the process's exit code. Returns at once when Terminate was
    /// called before.
    int Run();
    /// Posts a quit request: the loops that run end, innermost first, like the
    /// desktop's quit message (a form shown modally gets the cancel code first).
    /// Before Run it only marks the application, and Run then returns at once.
    void Terminate();
    /// Whether Terminate has been called.
    bool Terminated() const;

    /// The error report: an application-modal message box with the Critical
    /// icon, caption Title(), text what() followed by "." and one OK button
    /// (object name "ErrorReportBox"). Returns when it has been closed.
    void ShowException(std::exception_ptr error);

    /// Destroys the owned forms, last created first, each through TForm::Free
    /// (OnDestroy runs first). Run calls it after the loop. Afterwards the
    /// application is as before its first CreateForm (Terminated false).
    void DestroyForms();

    /// Whether tooltips are shown at all (on by default); see TForm::ShowHint.
    bool ShowHint() const;
    void SetShowHint(bool on);
    /// Tooltip timing in milliseconds: shown after the pointer rested
    /// HintPause (500) on a control, after HintShortPause (50) when it moves on
    /// from a control whose tooltip is showing; hidden after HintHidePause (2500).
    int HintPause() const;
    int HintShortPause() const;
    int HintHidePause() const;

public Q_SLOTS:
    /// What the system's notice of changed settings runs: reloads part of the
    /// date settings (kalendo::ReloadDateSettings). Qt's LocaleChange event on
    /// the application runs it; tests may call it directly. The notice is not
    /// passed on to TKalendo controls, which would rebuild their lists: under
    /// this application they keep their texts until their next rebuild.
    void SettingsChanged();

Q_SIGNALS:
    /// After SettingsChanged has reloaded the date settings.
    void DateSettingsReloaded();

public:
    /// Every event goes through here: an exception that escapes its handler is
    /// shown by the error report and the program carries on.
    bool notify(QObject *receiver, QEvent *event) override;

protected:
    bool event(QEvent *event) override;

private:
    friend class TForm;
    void AdoptForm(TForm *form);
    /// Called by a form's destructor: it is no longer the application's.
    void ForgetForm(TForm *form);
    struct Private;
    const std::unique_ptr<Private> d;
};

/// The one application object; nullptr when none exists.
extern TApplication *Application;
