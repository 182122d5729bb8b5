#include "tkalendoaccessible.h"

#include <QAbstractItemView>
#include <QCoreApplication>
#include <QEvent>
#include <QItemSelectionModel>
#include <QLineEdit>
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

    QPointer<QObject> popup; ///< the window the list opens in
    bool selectionPending = false;

    explicit Watch(TKalendo *control)
        : watched(control)
    {
        control->installEventFilter(this);
        connect(control, &TKalendo::DateChanged, this, [this] { announce(true); });
        connect(control, &TKalendo::DateValidChanged, this, [this] { announce(true); });
        // The list's selection shows the chosen day. The user's Up and Down
        // in the closed field come as signals; the control's own selections
        // are silent and are caught when the rows change and when a reader
        // asks for the list.
        connect(control, &QComboBox::currentIndexChanged, this, [this] { selectCurrentItem(); });
        popup = control->view()->parentWidget();
        if (popup)
            popup->installEventFilter(this);
        QAbstractItemModel *items = control->model();
        connect(items, &QAbstractItemModel::rowsInserted, this, [this] { listChanged(); });
        connect(items, &QAbstractItemModel::rowsRemoved, this, [this] { listChanged(); });
        connect(items, &QAbstractItemModel::modelReset, this, [this] { listChanged(); });
        connect(items, &QAbstractItemModel::layoutChanged, this, [this] { listChanged(); });
    }

    /// The control, or nullptr once its destruction has begun.
    TKalendo *kalendo() const { return qobject_cast<TKalendo *>(watched.data()); }

    bool eventFilter(QObject *object, QEvent *event) override
    {
        // The list closes: an item the user only moved to is not the chosen one.
        if (event->type() == QEvent::Hide && object == popup.data())
            selectCurrentItem();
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

    /// Selects the current entry in the list's view while the list is closed,
    /// so that the items tell which day is chosen; Qt 6.4 does this only when
    /// the list opens. Selecting without making the item current keeps the
    /// combo box's highlighted() signal for the user's moves in the open list.
    void selectCurrentItem()
    {
        TKalendo *control = kalendo();
        QAbstractItemView *list = control ? control->view() : nullptr;
        QItemSelectionModel *selection = list ? list->selectionModel() : nullptr;
        // The popup window, not the view: while the window hides, the view
        // still counts as shown.
        if (!selection || list->window()->isVisible())
            return;
        const QModelIndex current = control->model()->index(
            control->currentIndex(), control->modelColumn(), control->rootModelIndex());
        const QModelIndexList selected = selection->selectedIndexes();
        if (current.isValid() ? selected == QModelIndexList { current } : selected.isEmpty())
            return;
        if (current.isValid())
            selection->select(current, QItemSelectionModel::ClearAndSelect);
        else
            selection->clearSelection();
    }

    void listChanged()
    {
        TKalendo *control = kalendo();
        if (!control)
            return;
        // While no assistive technology is active, the view tells its
        // interface nothing of the change, and the interface would go on
        // handing out the items of rows that are gone. They are dropped; the
        // next reader gets the new rows. (An active one gets the view's own
        // notices, which keep the items that stay.)
        if (!QAccessible::isActive()) {
            QAccessibleInterface *list = QAccessible::queryAccessibleInterface(control->view());
            if (QAccessibleTableInterface *table = list ? list->tableInterface() : nullptr) {
                QAccessibleTableModelChangeEvent reset(
                    control->view(), QAccessibleTableModelChangeEvent::ModelReset);
                table->modelChange(&reset);
            }
        }
        // A rebuild selects its default date silently after replacing the
        // rows: the view's selection follows once the rebuild is done.
        if (!selectionPending) {
            selectionPending = true;
            QTimer::singleShot(0, this, [this] {
                selectionPending = false;
                selectCurrentItem();
            });
        }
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

int TKalendoAccessible::childCount() const
{
    return kalendo()->isEditable() ? 2 : 1;
}

QAccessibleInterface *TKalendoAccessible::child(int index) const
{
    if (index == 0) {
        watch->selectCurrentItem();
        return QAccessible::queryAccessibleInterface(kalendo()->view());
    }
    if (index == 1 && kalendo()->lineEdit())
        return QAccessible::queryAccessibleInterface(kalendo()->lineEdit());
    return nullptr;
}

int TKalendoAccessible::indexOfChild(const QAccessibleInterface *child) const
{
    if (!child)
        return -1;
    if (child->object() && child->object() == kalendo()->view())
        return 0;
    if (child->object() && child->object() == kalendo()->lineEdit())
        return 1;
    return -1;
}

QAccessibleInterface *TKalendoAccessible::childAt(int x, int y) const
{
    const QPoint at(x, y);
    if (const QAbstractItemView *list = kalendo()->view();
        list && list->isVisible() && list->rect().contains(list->mapFromGlobal(at)))
        return child(0);
    if (const QLineEdit *edit = kalendo()->lineEdit();
        edit && edit->rect().contains(edit->mapFromGlobal(at)))
        return child(1);
    return nullptr;
}

QAccessibleInterface *TKalendoAccessible::focusChild() const
{
    return kalendo()->lineEdit() ? child(1) : nullptr;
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
