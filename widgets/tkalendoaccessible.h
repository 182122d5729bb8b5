// TKalendoAccessible: what assistive technology (screen readers, through
// QAccessible and AT-SPI) learns about a TKalendo. Not API: the library
// installs its factory itself when the application object starts.
#pragma once

#include <QAccessibleWidget>
#include <memory>

class TKalendo;

class TKalendoAccessible : public QAccessibleWidget
{
public:
    explicit TKalendoAccessible(TKalendo *kalendo);

    /// The factory for QAccessible::installFactory: an interface for TKalendo only.
    static QAccessibleInterface *create(const QString &className, QObject *object);

    /// Name: the accessible name, else the buddy label's text, else the object name.
    /// Value: the text. Description: the text's date in words with its weekday,
    /// from the locale's full names, or that the text is not a valid date.
    QString text(QAccessible::Text t) const override;
    QAccessible::State state() const override;

    QStringList actionNames() const override;
    void doAction(const QString &actionName) override;

    /// Where the interface sends its change events; nullptr (the default) is
    /// QAccessible::updateAccessibility. Qt passes events on only while an
    /// assistive technology is active, which the offscreen platform of the
    /// tests never is, so they read the events here. Returns the previous sink.
    using EventSink = void (*)(QAccessibleEvent *event);
    static EventSink setEventSink(EventSink sink);

    /// The description for a text under the current date settings ("Tuesday,
    /// 5 March 2024"); the invalid-date statement when valid is false or the
    /// text holds no date.
    static QString describeDate(const QString &text, bool valid);

protected:
    ~TKalendoAccessible() override;

private:
    TKalendo *kalendo() const;

    struct Watch;
    const std::unique_ptr<Watch> watch;
};
