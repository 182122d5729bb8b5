// TKalendoAccessible: what assistive technology (screen readers, through
// QAccessible and AT-SPI) learns about a TKalendo. Not API: the library
// installs its factory itself when the application object starts.
#pragma once

#include <QAccessibleWidget>
#include <QDate>
#include <memory>

class TKalendo;

class TKalendoAccessible : public QAccessibleWidget
{
public:
    explicit TKalendoAccessible(TKalendo *kalendo);

    /// The factory for QAccessible::installFactory: an interface for TKalendo only.
    static QAccessibleInterface *create(const QString &className, QObject *object);

    /// Name: the accessible name, else the buddy label's text, else the object name.
    /// Value: the text. Description: see describeDate.
    QString text(QAccessible::Text t) const override;
    QAccessible::State state() const override;

    /// Children as Qt's own combo box interface has them: first the drop-down
    /// list (the popup's view, as Qt's interface for it: one item per entry,
    /// named by its text, the current entry selected, focus and selection
    /// following the user through the open list), then, in the editable
    /// style, the edit field.
    int childCount() const override;
    QAccessibleInterface *child(int index) const override;
    int indexOfChild(const QAccessibleInterface *child) const override;
    QAccessibleInterface *childAt(int x, int y) const override;
    /// The edit field in the editable style (the control is its focus proxy,
    /// so the field itself never holds the focus), else none.
    QAccessibleInterface *focusChild() const override;

    QStringList actionNames() const override;
    void doAction(const QString &actionName) override;

    /// Where the interface sends its change events; nullptr (the default) is
    /// QAccessible::updateAccessibility. Qt passes events on only while an
    /// assistive technology is active, which the offscreen platform of the
    /// tests never is, so they read the events here. Returns the previous sink.
    using EventSink = void (*)(QAccessibleEvent *event);
    static EventSink setEventSink(EventSink sink);

    /// The description: while valid (DateValid) is true, the day the text
    /// reads as under the current settings, else the day held, in the long
    /// date format of the locale the settings came from (QLocale, as the rest
    /// of a Qt application writes dates: "Dienstag, 5. März 2024", "Tuesday,
    /// March 5, 2024", "2024年3月5日火曜日"); for
    /// settings of no locale (written by hand) with their own full names,
    /// "Tuesday, 5 March 2024". While valid is false, the translated
    /// statement that the text is not a valid date.
    static QString describeDate(const QString &text, bool valid, const QDate &held);

protected:
    ~TKalendoAccessible() override;

private:
    TKalendo *kalendo() const;

    struct Watch;
    const std::unique_ptr<Watch> watch;
};
