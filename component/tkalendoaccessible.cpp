#include "tkalendoaccessible.h"

#include <QAbstractItemView>
#include <QCoreApplication>
#include <QEvent>
#include <QPointer>
#include <QTimer>
#include <exception>
#include <kalendo/datetext.h>
#include <kalendo/tkalendo.h>
#include <utility>

namespace {

const QString notValidStatement = QStringLiteral("The text is not a valid date");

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
    QPointer<TKalendo> kalendo;
    QString textBeforeExit;
    bool exitPending = false;

    explicit Watch(TKalendo *control)
        : kalendo(control)
    {
        control->installEventFilter(this);
        connect(control, &TKalendo::DateChanged, this, [this] { announce(true); });
        connect(control, &TKalendo::DateValidChanged, this, [this] { announce(true); });
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // A control being destroyed gets a last focus-out from ~QWidget, when
        // its TKalendo part is gone already (and qobject_cast says so).
        if (event->type() == QEvent::FocusOut && !exitPending && watched == kalendo
            && qobject_cast<TKalendo *>(watched)) {
            exitPending = true;
            textBeforeExit = kalendo->Text();
            // Runs once the focus-out and the exit handling it starts are done
            // (or inside the nested loop of a message box that handling opens).
            QTimer::singleShot(0, this, [this] { afterExit(); });
        }
        return false;
    }

    void afterExit()
    {
        exitPending = false;
        if (kalendo && kalendo->Text() != textBeforeExit)
            announce(false);
    }

    void announce(bool descriptionToo)
    {
        if (!kalendo)
            return;
        QAccessibleValueChangeEvent valueChanged(kalendo, kalendo->Text());
        sendEvent(&valueChanged);
        if (descriptionToo) {
            QAccessibleEvent descriptionChanged(kalendo, QAccessible::DescriptionChanged);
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
        return describeDate(kalendo()->Text(), kalendo()->DateValid());
    default:
        return QAccessibleWidget::text(t);
    }
}

QString TKalendoAccessible::describeDate(const QString &text, bool valid)
{
    if (!valid)
        return notValidStatement;
    try {
        const auto value = kalendo::TryParseShortDate(kalendo::StripWeekday(text.toStdString()));
        const auto civil = value ? kalendo::DecodeDate(*value) : std::nullopt;
        if (!civil)
            return notValidStatement;
        const kalendo::DateSettings &settings = kalendo::dateSettings();
        const auto weekday = static_cast<std::size_t>(kalendo::WeekdayOf(*value));
        return QStringLiteral("%1, %2 %3 %4")
            .arg(QString::fromStdString(settings.LongDayNames[weekday]))
            .arg(civil->day)
            .arg(QString::fromStdString(
                settings.LongMonthNames[static_cast<std::size_t>(civil->month)]))
            .arg(civil->year);
    } catch (const std::exception &) {
        // A name list out of range or a failing allocation: say no more than we know.
        return notValidStatement;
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
