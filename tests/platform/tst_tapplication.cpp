/*
 * Follows TApplication through the life of its forms: creation, the event loop, reports of
 * exceptions, and destruction at the end. CreateForm fills FormA or FormB with a TestForm, whose
 * layout comes from FakeLayout; a test reaches into that moment through the static duringSetup
 * hook, which must be set before CreateForm. Run, ShowModal and error reports block, so a test
 * first arms a timer or answerErrorReport and afterwards checks what its handlers recorded. The
 * tests share one Application, and cleanup() clears the hook and the forms after each of them.
 */
#include "platformtest.h"

#include <QFile>
#include <QImage>
#include <QMessageBox>
#include <QScreen>
#include <QSignalSpy>
#include <csignal>
#include <kalendo/datetext.h>
#include <kalendo/tapplication.h>
#include <kalendo/tbutton.h>
#include <kalendo/tform.h>
#include <stdexcept>

using namespace Qt::StringLiterals;
using platformtest::whenModal;

namespace {

// Stands in for a uic class: builds two buttons and lets a test look in
// while the layout is being built.
struct FakeLayout
{
    // Static because the form is created inside CreateForm, so a test has no object to set it on
    // beforehand. It applies to every TestForm built until it is replaced or cleared.
    static inline std::function<void(TForm *)> duringSetup;
    TButton *Button1 = nullptr;
    TButton *Button2 = nullptr;

    void setupUi(TForm *form)
    {
        form->resize(300, 200);
        Button1 = new TButton(form);
        Button1->setObjectName(u"Button1"_s);
        Button1->setGeometry(20, 150, 75, 25);
        Button2 = new TButton(form);
        Button2->setObjectName(u"Button2"_s);
        Button2->setGeometry(120, 150, 75, 25);
        // Runs after both buttons exist, so a hook that throws leaves a partly built form to clean
        // up. The check is needed because calling an empty std::function throws as well.
        if (duringSetup)
            duringSetup(form);
    }
};

class TestForm : public TForm, public FakeLayout
{
    Q_OBJECT
public:
    explicit TestForm(QWidget *owner = nullptr)
        : TForm(owner)
    {
        ++alive;
    }
    ~TestForm() override { --alive; }
    // Goes up in the constructor and down in the destructor, so a test can tell that a form was
    // really freed without touching its pointer.
    static inline int alive = 0;
};

// Plain pointers that CreateForm fills. The forms are freed by the time Run() returns, so tests
// copy what they need before that and don't read through these afterwards.
TestForm *FormA = nullptr;
TestForm *FormB = nullptr;

struct ReportedError
{
    QString caption;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    int buttons = 0;
    QString objectName;
};

// Answers the next error report, keeping what it showed.
void answerErrorReport(ReportedError &seen)
{
    // Keeps a reference to seen, so the caller's ReportedError must still exist when the box
    // appears. The fields are copied before the click, which closes the box.
    whenModal([&seen](QWidget *w) {
        auto *box = qobject_cast<QMessageBox *>(w);
        if (!box)
            return;
        seen.caption = box->windowTitle();
        seen.text = box->text();
        seen.icon = box->icon();
        seen.buttons = int(box->buttons().size());
        seen.objectName = box->objectName();
        box->button(QMessageBox::Ok)->click();
    });
}

// A widget whose own event handler throws: nothing of the platform calls it,
// so only the application's notify stands between it and the event loop.
class ThrowingWidget : public QWidget
{
public:
    using QWidget::QWidget;

protected:
    void mousePressEvent(QMouseEvent *) override { throw std::runtime_error("raw handler failed"); }
};

} // namespace

class tst_TApplication : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void cleanup();

    void titleFromFileName_data();
    void titleFromFileName();
    void titleOfThisProgram();
    void iconIsInstalled();

    void createFormSetsReferenceBeforeLayout();
    void firstFormCreatedIsMainForm();
    void failedLayoutClearsReferenceAndFreesForm();
    void formFreedOnItsOwnLeavesTheApplication_data();
    void formFreedOnItsOwnLeavesTheApplication();
    void errorInOnCreateIsReportedAndFormStays();

    void errorInClickHandlerIsReported();
    void errorInAnyEventHandlerIsReported();

    void runShowsMainFormCentredWithFocusOnFirstTabStop();
    void closingMainFormEndsRunAndDestroysLastCreatedFirst();
    void terminateCancelsModalForm();
    void errorInOnDestroyIsReportedAtShutDown();
    void signalEndsRun_data();
    void signalEndsRun();
    void terminateBeforeRunReturnsAtOnce();

    void localeChangeReloadsDateSettings();
};

void tst_TApplication::cleanup()
{
    // The hook may hold references to local variables of the test that has just ended, so it is
    // dropped before anything else runs.
    FakeLayout::duringSetup = {};
    Application->DestroyForms();
    // Checks after every test and every data row that DestroyForms left no form behind.
    QCOMPARE(TestForm::alive, 0);
}

// The rule behind the rows: drop everything up to the last slash or backslash, cut at the first
// full stop, and lower all but the first character. "C:\APPS\KLD_DEMO.EXE" becomes "KLD_DEMO.EXE",
// then "KLD_DEMO", then "Kld_demo". The folder goes first, so the stop in "/a.b/" cuts nothing.
void tst_TApplication::titleFromFileName_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("title");

    QTest::newRow("upper case name") << u"/usr/bin/KLD_DEMO"_s << u"Kld_demo"_s;
    QTest::newRow("cut at the first full stop") << u"/opt/DEMO.V2"_s << u"Demo"_s;
    QTest::newRow("backslashes") << u"C:\\APPS\\KLD_DEMO.EXE"_s << u"Kld_demo"_s;
    QTest::newRow("first character unchanged") << u"kLD_DEMO"_s << u"kld_demo"_s;
    QTest::newRow("full stop in a folder") << u"/a.b/KLDDEMO"_s << u"Klddemo"_s;
    QTest::newRow("non-ASCII lowered") << u"/x/ÄPFEL"_s << u"Äpfel"_s;
    QTest::newRow("one character") << u"/x/K"_s << u"K"_s;
    QTest::newRow("leading full stop") << u"/x/.KLD"_s << QString();
    QTest::newRow("trailing slash") << u"/x/"_s << QString();
    QTest::newRow("empty") << QString() << QString();
}

void tst_TApplication::titleFromFileName()
{
    QFETCH(QString, path);
    QFETCH(QString, title);
    QCOMPARE(TApplication::TitleFromFileName(path), title);
}

void tst_TApplication::titleOfThisProgram()
{
    QCOMPARE(Application->Title(), u"tst_tapplication"_s); // first character unchanged
    // Qt would append a display name to every window title.
    QCOMPARE(QGuiApplication::applicationDisplayName(), QCoreApplication::applicationName());
}

void tst_TApplication::iconIsInstalled()
{
    // Built without image plugins: loading them costs every start-up.
    QFile maps(u"/proc/self/maps"_s);
    // This Linux file lists the libraries mapped into the process, plugins included. It is read
    // before the test opens a picture itself, which may load those plugins. Where it can't be
    // opened, the check is skipped.
    if (maps.open(QIODevice::ReadOnly))
        QVERIFY2(!maps.readAll().contains("/imageformats/"), "image plugins loaded at start-up");

    const QIcon icon = QApplication::windowIcon();
    QVERIFY(!icon.isNull());
    QCOMPARE(icon.availableSizes(), QList<QSize> { QSize(32, 32) });
    // The compiled-in picture is the one installed for desktop menus.
    const QImage shown
        = icon.pixmap(32, 32).toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
    // Both pictures are brought to the same pixel format, so that the comparison is about pixels
    // and not about how each was stored.
    const QImage installed = QImage(QStringLiteral(KALENDO_MAINICON_PNG))
                                 .convertToFormat(QImage::Format_ARGB32_Premultiplied);
    // A missing or unreadable file fails here instead of looking like a difference between the
    // pictures.
    QVERIFY(!installed.isNull());
    QCOMPARE(shown, installed);
}

void tst_TApplication::createFormSetsReferenceBeforeLayout()
{
    bool referenceSetDuringLayout = false;
    bool referenceSetInOnCreate = false;
    FakeLayout::duringSetup = [&](TForm *form) {
        referenceSetDuringLayout = FormA == form;
        form->OnCreate = [&](QObject *sender) { referenceSetInOnCreate = FormA == sender; };
    };
    // Cleared first, so that a pointer left by an earlier test can't be taken for the new form.
    FormA = nullptr;
    Application->CreateForm(FormA);
    QVERIFY(referenceSetDuringLayout);
    QVERIFY(FormA);
    QVERIFY(FormA->Button1);
    QVERIFY(referenceSetInOnCreate);
    QVERIFY(!FormA->isVisible());
}

void tst_TApplication::firstFormCreatedIsMainForm()
{
    Application->CreateForm(FormA);
    Application->CreateForm(FormB);
    QCOMPARE(Application->MainForm(), FormA);
    QCOMPARE(Application->Forms(), (QList<TForm *> { FormA, FormB }));
}

void tst_TApplication::failedLayoutClearsReferenceAndFreesForm()
{
    Application->CreateForm(FormA);
    FakeLayout::duringSetup = [](TForm *) { throw std::runtime_error("layout unreadable"); };
    // A value that is not null and is never followed: FormB can only be null afterwards if
    // CreateForm cleared it.
    FormB = reinterpret_cast<TestForm *>(0x1);
    // An exception from the layout reaches the caller, whereas one from OnCreate is reported in a
    // box and the form stays.
    QVERIFY_THROWS_EXCEPTION(std::runtime_error, Application->CreateForm(FormB));
    QCOMPARE(FormB, nullptr);
    QCOMPARE(TestForm::alive, 1);
    QCOMPARE(Application->Forms(), QList<TForm *> { FormA });
}

void tst_TApplication::formFreedOnItsOwnLeavesTheApplication_data()
{
    QTest::addColumn<bool>("mainForm");
    QTest::addColumn<bool>("throughFree"); // false: plain Qt deletion
    QTest::newRow("main form, Free") << true << true;
    QTest::newRow("main form, delete") << true << false;
    QTest::newRow("second form, Free") << false << true;
    QTest::newRow("second form, delete") << false << false;
}

// Freed while the application still owns it: the form leaves the list at
// once, without anything reading the half-destroyed form (the sanitizer build
// stops on such a read).
void tst_TApplication::formFreedOnItsOwnLeavesTheApplication()
{
    QFETCH(bool, mainForm);
    QFETCH(bool, throughFree);
    Application->CreateForm(FormA);
    Application->CreateForm(FormB);
    TestForm *gone = mainForm ? FormA : FormB;
    TestForm *kept = mainForm ? FormB : FormA;
    int destroyHandlerRuns = 0;
    bool listedInOwnOnDestroy = false;
    gone->OnDestroy = [&](QObject *) {
        ++destroyHandlerRuns;
        listedInOwnOnDestroy = Application->Forms().contains(gone);
    };
    bool keptListedInOwnOnDestroy = false;
    kept->OnDestroy
        = [&](QObject *) { keptListedInOwnOnDestroy = Application->Forms().contains(kept); };
    QList<TForm *> seenWhileDestroyed;
    // destroyed is emitted from QObject's destructor, when the TestForm and TForm parts are
    // already gone. The list must have dropped the form by then; the handler only copies the
    // remaining pointers.
    connect(gone, &QObject::destroyed, this, [&] { seenWhileDestroyed = Application->Forms(); });
    if (throughFree)
        gone->Free();
    else
        delete gone;
    // Free() runs the OnDestroy handler, but a plain delete doesn't, so listedInOwnOnDestroy stays
    // false for delete.
    QCOMPARE(destroyHandlerRuns, throughFree ? 1 : 0);
    QCOMPARE(listedInOwnOnDestroy, throughFree); // still the application's then
    QCOMPARE(seenWhileDestroyed, QList<TForm *> { kept });
    QCOMPARE(Application->Forms(), QList<TForm *> { kept });
    QCOMPARE(Application->MainForm(), kept); // the first form that is left
    QCOMPARE(TestForm::alive, 1);
    // The rest of the shut-down frees only the form that is left.
    Application->DestroyForms();
    QVERIFY(keptListedInOwnOnDestroy);
    QCOMPARE(TestForm::alive, 0);
    QVERIFY(Application->Forms().isEmpty());
}

void tst_TApplication::errorInOnCreateIsReportedAndFormStays()
{
    FakeLayout::duringSetup = [](TForm *form) {
        // Set from within the layout because the form doesn't exist before CreateForm, and
        // OnCreate runs before that call returns.
        form->OnCreate = [](QObject *) { throw std::runtime_error("FormCreate failed"); };
    };
    ReportedError seen;
    answerErrorReport(seen);
    Application->CreateForm(FormA);
    // The report adds a full stop to the exception's text.
    QCOMPARE(seen.text, u"FormCreate failed."_s);
    QVERIFY(FormA);
    QCOMPARE(Application->MainForm(), FormA);
}

void tst_TApplication::errorInClickHandlerIsReported()
{
    Application->CreateForm(FormA);
    int secondClicks = 0;
    FormA->Button1->OnClick = [](QObject *) { throw std::runtime_error("Boom"); };
    FormA->Button2->OnClick = [&](QObject *) { ++secondClicks; };
    FormA->Show();
    QVERIFY(QTest::qWaitForWindowExposed(FormA));

    // The second round shows that the button and the reporting still work after a handler has
    // thrown.
    for (int round = 0; round < 2; ++round) {
        ReportedError seen;
        answerErrorReport(seen);
        QTest::mouseClick(FormA->Button1, Qt::LeftButton);
        // Keeps the event loop turning until the report has been read, so it doesn't matter
        // whether the box opens during the click or later. It also makes sure seen isn't left
        // behind by a pending answer.
        QTRY_COMPARE(seen.text, u"Boom."_s);
        QCOMPARE(seen.caption, Application->Title());
        QCOMPARE(seen.icon, QMessageBox::Critical);
        QCOMPARE(seen.buttons, 1);
        QCOMPARE(seen.objectName, u"ErrorReportBox"_s);
    }
    // The program carries on.
    QTest::mouseClick(FormA->Button2, Qt::LeftButton);
    QCOMPARE(secondClicks, 1);
}

void tst_TApplication::errorInAnyEventHandlerIsReported()
{
    Application->CreateForm(FormA);
    // Created before Show(), which then shows it with the form; a child added to a visible form
    // stays hidden. FormA owns it and frees it.
    auto *raw = new ThrowingWidget(FormA);
    raw->setGeometry(0, 0, 50, 50);
    FormA->Show();
    QVERIFY(QTest::qWaitForWindowExposed(FormA));
    ReportedError seen;
    answerErrorReport(seen);
    QTest::mouseClick(raw, Qt::LeftButton);
    QTRY_COMPARE(seen.text, u"raw handler failed."_s);
    QCOMPARE(seen.icon, QMessageBox::Critical);
}

void tst_TApplication::runShowsMainFormCentredWithFocusOnFirstTabStop()
{
    Application->CreateForm(FormA);
    Application->CreateForm(FormB);
    bool visible = false, active = false, otherHidden = false;
    QString focus;
    QRect frame;
    // Fires once Run() is processing events. The values are only recorded here: a failing QCOMPARE
    // would merely leave the lambda and skip Close(), which ends the run.
    QTimer::singleShot(0, [&] {
        active = QTest::qWaitForWindowActive(FormA);
        visible = FormA->isVisible();
        active = active && FormA->isActiveWindow();
        otherHidden = !FormB->isVisible();
        focus = QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString();
        frame = FormA->frameGeometry();
        FormA->Close();
    });
    QCOMPARE(Application->Run(), 0);
    QVERIFY(visible);
    QVERIFY(active);
    QVERIFY(otherHidden);
    QCOMPARE(TestForm::alive, 0);
    // Button1 was created first, and Qt's tab order follows the order of creation.
    QCOMPARE(focus, u"Button1"_s);
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    // The frame, title bar included, is centred on the whole screen. A 310 x 230 frame on a 1024 x
    // 768 screen would stand at (357, 269).
    QCOMPARE(frame.topLeft(),
        QPoint((screen.width() - frame.width()) / 2, (screen.height() - frame.height()) / 2));
}

void tst_TApplication::closingMainFormEndsRunAndDestroysLastCreatedFirst()
{
    QStringList destroyed;
    Application->CreateForm(FormA);
    Application->CreateForm(FormB);
    FormA->OnDestroy = [&](QObject *) {
        // The other form is gone already, this one's controls not yet.
        destroyed << u"A"_s + (FormA->Button1 ? u" with controls"_s : QString());
    };
    FormB->OnDestroy = [&](QObject *) { destroyed << u"B"_s; };
    QTimer::singleShot(0, [] { FormA->Close(); });
    QCOMPARE(Application->Run(), 0);
    // The reverse order means that FormA still exists while FormB's handler runs.
    QCOMPARE(destroyed, (QStringList { u"B"_s, u"A with controls"_s }));
}

void tst_TApplication::terminateCancelsModalForm()
{
    Application->CreateForm(FormA);
    Application->CreateForm(FormB);
    int result = -1;
    bool closedAfterModal = false;
    QTimer::singleShot(0, [&] {
        // Hidden and not closed, because closing the main form would end the run by itself.
        FormA->Hide();
        // Armed before ShowModal, which blocks; it fires in the modal form's own loop. Terminate
        // has to end that loop with mrCancel first, and only then can Run() return.
        QTimer::singleShot(50, [] { Application->Terminate(); });
        result = FormB->ShowModal();
        closedAfterModal = true;
    });
    QCOMPARE(Application->Run(), 0);
    QVERIFY(closedAfterModal);
    QCOMPARE(result, int(mrCancel));
}

void tst_TApplication::errorInOnDestroyIsReportedAtShutDown()
{
    Application->CreateForm(FormA);
    Application->CreateForm(FormB);
    bool firstDestroyed = false;
    // FormB is destroyed first, so its exception comes before FormA's turn, and firstDestroyed
    // shows that the shut-down went on.
    FormB->OnDestroy = [](QObject *) { throw std::runtime_error("FormDestroy failed"); };
    FormA->OnDestroy = [&](QObject *) { firstDestroyed = true; };
    ReportedError seen;
    answerErrorReport(seen);
    QTimer::singleShot(0, [] { FormA->Close(); });
    QCOMPARE(Application->Run(), 0);
    QCOMPARE(seen.text, u"FormDestroy failed."_s);
    QVERIFY(firstDestroyed);
}

void tst_TApplication::signalEndsRun_data()
{
    QTest::addColumn<int>("signalNumber");
    QTest::newRow("SIGTERM") << SIGTERM;
    QTest::newRow("SIGINT") << SIGINT;
}

void tst_TApplication::signalEndsRun()
{
    QFETCH(int, signalNumber);
    Application->CreateForm(FormA);
    bool destroyHandlerRan = false;
    FormA->OnDestroy = [&](QObject *) { destroyHandlerRan = true; };
    // By default either signal would kill the process. Here Run() must return 0 and the form's
    // OnDestroy must still run.
    QTimer::singleShot(0, [signalNumber] { ::raise(signalNumber); });
    QCOMPARE(Application->Run(), 0);
    QVERIFY(destroyHandlerRan);
}

void tst_TApplication::terminateBeforeRunReturnsAtOnce()
{
    Application->CreateForm(FormA);
    Application->Terminate();
    QVERIFY(Application->Terminated());
    QCOMPARE(Application->Run(), 0);
    QCOMPARE(TestForm::alive, 0);
    // Run() resets the flag on its way out; otherwise the next Run() on this shared Application
    // would return at once too.
    QVERIFY(!Application->Terminated());
}

void tst_TApplication::localeChangeReloadsDateSettings()
{
    QSignalSpy reloaded(Application, &TApplication::DateSettingsReloaded);
    const std::string loaded = kalendo::dateSettings().ShortDateFormat;
    // A changed value shows that the reload really overwrote the setting. The locale itself hasn't
    // changed, so the reload must bring back the format saved above.
    kalendo::dateSettings().ShortDateFormat = "yyyy";
    QEvent change(QEvent::LocaleChange);
    QCoreApplication::sendEvent(Application, &change);
    QCOMPARE(reloaded.size(), 1);
    QCOMPARE(kalendo::dateSettings().ShortDateFormat, loaded);

    kalendo::dateSettings().ShortDateFormat = "yyyy";
    // The direct call must do the same as the event: load the settings again and emit the signal
    // once more, so the spy counts 2.
    Application->SettingsChanged();
    QCOMPARE(reloaded.size(), 2);
    QCOMPARE(kalendo::dateSettings().ShortDateFormat, loaded);
}

// QTest's crash handler would take SIGTERM and SIGINT from the application.
KALENDO_PLATFORM_TEST_MAIN_OWN_SIGNALS(tst_TApplication)
#include "tst_tapplication.moc"
