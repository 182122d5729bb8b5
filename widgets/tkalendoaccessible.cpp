#include "tkalendoaccessible.h"

#include <QAbstractItemView>
#include <QCoreApplication>
#include <QEvent>
#include <QLocale>
#include <QPointer>
#include <QTimer>
#include <exception>
#include <kalendo/datetext.h>
#include <kalendo/tkalendo.h>
#include <optional>
#include <utility>

namespace {

QString notValidStatement()
{
    //: accessible description of the date field while its text names no date
    return QCoreApplication::translate("TKalendoAccessible", "The text is not a valid date");
}

// The locale the settings came from, in Qt's terms: glibc's name with its
// character set and modifier is one QLocale reads; none means the settings
// were written by hand.
std::optional<QLocale> settingsLocale()
{
    const std::string &name = kalendo::dateSettings().LocaleName;
    if (name.empty())
        return std::nullopt;
    return QLocale(QString::fromStdString(name));
}

TKalendoAccessible::EventSink eventSink = nullptr;

void sendEvent(QAccessibleEvent *event)
{
    if (eventSink)
        eventSink(event);
    else
        QAccessible::updateAccessibility(event);
}

// The library announces itself: every application that links it gets the
// interface without a call of its own.
void installTKalendoAccessible()
{
    QAccessible::installFactory(&TKalendoAccessible::create);
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(installTKalendoAccessible)

// Tells assistive technology when validation rewrites the text or changes the
// date. The control raises no signal for a rewrite that keeps the date, so the
// text is compared right after the control has handled its focus-out, which is
// when the exit validation runs. Typing is not announced here: the edit field's
// own interface reports it.
struct TKalendoAccessible::Watch : QObject
{
    // Held as a plain QObject: while ~QWidget runs, the object is no TKalendo
    // any more, and only qobject_cast may say what it is.
    QPointer<QObject> watched;
    QString textBeforeExit;
    bool exitPending = false;

    explicit Watch(TKalendo *control)
        : watched(control)
    {
        control->installEventFilter(this);
        connect(control, &TKalendo::DateChanged, this, [this] { announce(true); });
        connect(control, &TKalendo::DateValidChanged, this, [this] { announce(true); });
    }

    /// The control, or nullptr once its destruction has begun.
    TKalendo *kalendo() const { return qobject_cast<TKalendo *>(watched.data()); }

    bool eventFilter(QObject *object, QEvent *event) override
    {
        // A control being destroyed gets a last focus-out from ~QWidget, when
        // its TKalendo part is gone already.
        if (event->type() == QEvent::FocusOut && !exitPending && object == watched.data()) {
            if (TKalendo *control = kalendo()) {
                exitPending = true;
                textBeforeExit = control->Text();
                // Runs once the focus-out and the exit handling it starts are
                // done (or in the nested loop of a message box that opens).
                QTimer::singleShot(0, this, [this] { afterExit(); });
            }
        }
        return false;
    }

    void afterExit()
    {
        exitPending = false;
        if (TKalendo *control = kalendo(); control && control->Text() != textBeforeExit)
            announce(false);
    }

    void announce(bool descriptionToo)
    {
        TKalendo *control = kalendo();
        if (!control)
            return;
        QAccessibleValueChangeEvent valueChanged(control, control->Text());
        sendEvent(&valueChanged);
        if (descriptionToo) {
            QAccessibleEvent descriptionChanged(control, QAccessible::DescriptionChanged);
            sendEvent(&descriptionChanged);
        }
    }
};

TKalendoAccessible::TKalendoAccessible(TKalendo *kalendo)
    : QAccessibleWidget(kalendo, QAccessible::ComboBox)
    , watch(std::make_unique<Watch>(kalendo))
{ }

TKalendoAccessible::~TKalendoAccessible() = default;

QAccessibleInterface *TKalendoAccessible::create(const QString &className, QObject *object)
{
    if (className != QLatin1String(TKalendo::staticMetaObject.className()))
        return nullptr;
    if (auto *kalendo = qobject_cast<TKalendo *>(object))
        return new TKalendoAccessible(kalendo);
    return nullptr;
}

TKalendoAccessible::EventSink TKalendoAccessible::setEventSink(EventSink sink)
{
    return std::exchange(eventSink, sink);
}

TKalendo *TKalendoAccessible::kalendo() const
{
    return static_cast<TKalendo *>(widget());
}

QString TKalendoAccessible::text(QAccessible::Text t) const
{
    switch (t) {
    case QAccessible::Name: {
        // QAccessibleWidget gives the accessible name or the buddy label's text.
        const QString name = QAccessibleWidget::text(t);
        return name.isEmpty() ? kalendo()->objectName() : name;
    }
    case QAccessible::Value:
        return kalendo()->Text();
    case QAccessible::Description:
        if (!kalendo()->accessibleDescription().isEmpty())
            return kalendo()->accessibleDescription();
        return describeDate(kalendo()->Text(), kalendo()->DateValid(), kalendo()->selectedDate());
    default:
        return QAccessibleWidget::text(t);
    }
}

QString TKalendoAccessible::describeDate(const QString &text, bool valid, const QDate &held)
{
    if (!valid)
        return notValidStatement();
    try {
        // The day the text shows (a pick from the list changes the text before
        // Date), else the day held: while DateValid is true there is a date.
        QDate date;
        if (const auto value
            = kalendo::TryParseShortDate(kalendo::StripWeekday(text.toStdString()))) {
            if (const auto civil = kalendo::DecodeDate(*value))
                date = QDate(civil->year, civil->month, civil->day);
        }
        if (!date.isValid())
            date = held;
        if (!date.isValid())
            return QString();
        if (const auto locale = settingsLocale())
            return locale->toString(date, QLocale::LongFormat);
        // Settings of no locale: their own names.
        const kalendo::DateSettings &settings = kalendo::dateSettings();
        return QStringLiteral("%1, %2 %3 %4")
            .arg(QString::fromStdString(
                settings.LongDayNames[std::size_t(date.dayOfWeek() % 7 + 1)]))
            .arg(date.day())
            .arg(QString::fromStdString(settings.LongMonthNames[std::size_t(date.month())]))
            .arg(date.year());
    } catch (const std::exception &) {
        // A failing allocation: say no more than we know.
        return QString();
    }
}

QAccessible::State TKalendoAccessible::state() const
{
    // Qt's State::invalid means a defunct object and reaches no AT-SPI state,
    // so an invalid date is told in the description only.
    QAccessible::State st = QAccessibleWidget::state();
    st.expandable = true;
    const bool open = kalendo()->view() && kalendo()->view()->isVisible();
    st.expanded = open;
    st.collapsed = !open;
    st.editable = kalendo()->isEditable();
    return st;
}

QStringList TKalendoAccessible::actionNames() const
{
    return QStringList { showMenuAction() } + QAccessibleWidget::actionNames();
}

void TKalendoAccessible::doAction(const QString &actionName)
{
    if (actionName != showMenuAction()) {
        QAccessibleWidget::doAction(actionName);
        return;
    }
    if (kalendo()->view() && kalendo()->view()->isVisible())
        kalendo()->hidePopup();
    else
        kalendo()->showPopup();
}
