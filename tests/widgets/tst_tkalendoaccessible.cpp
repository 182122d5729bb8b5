// What a screen reader learns about TKalendo through QAccessible: name, value,
// the date in words, and the announcement when validation rewrites the text.
#include "tkalendoaccessible.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>
#include <QWidget>
#include <QtTest>
#include <kalendo/datetext.h>
#include <kalendo/tkalendo.h>
#include <memory>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

constexpr kalendo::TDateTime day5March2024 = 45356;

struct RecordedEvent
{
    QAccessible::Event type;
    QObject *object;
    QString value;
};
std::vector<RecordedEvent> recorded;

void recordEvent(QAccessibleEvent *event)
{
    QString value;
    if (event->type() == QAccessible::ValueChanged)
        value = static_cast<QAccessibleValueChangeEvent *>(event)->value().toString();
    recorded.push_back({ event->type(), event->object(), value });
}

std::vector<QString> valueChangesOf(QObject *object)
{
    std::vector<QString> values;
    for (const RecordedEvent &e : recorded)
        if (e.object == object && e.type == QAccessible::ValueChanged)
            values.push_back(e.value);
    return values;
}

bool hasEvent(QObject *object, QAccessible::Event type)
{
    for (const RecordedEvent &e : recorded)
        if (e.object == object && e.type == type)
            return true;
    return false;
}

} // namespace

class tst_TKalendoAccessible : public QObject
{
    Q_OBJECT

    // A window with the control, a label for it and a second field to leave to.
    std::unique_ptr<QWidget> window;
    TKalendo *kalendo = nullptr;
    QLabel *label = nullptr;
    QLineEdit *other = nullptr;

    QAccessibleInterface *iface() const { return QAccessible::queryAccessibleInterface(kalendo); }

private Q_SLOTS:
    void initTestCase()
    {
        kalendo::DateSettings &s = kalendo::dateSettings();
        s.ShortDateFormat = "dd.mm.yyyy";
        s.DateSeparator = '.';
        s.ShortDayNames = { { "Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat" } };
        s.LongDayNames
            = { { "Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday" } };
        s.LongMonthNames = { { "January", "February", "March", "April", "May", "June", "July",
            "August", "September", "October", "November", "December" } };
        s.LocaleName.clear(); // settings of no locale: their own names
        kalendo::SetClock([] { return day5March2024 + 0.5; });
        TKalendoAccessible::setEventSink(&recordEvent);
    }

    void init()
    {
        window = std::make_unique<QWidget>();
        auto *layout = new QVBoxLayout(window.get());
        label = new QLabel(window.get());
        kalendo = new TKalendo(window.get());
        kalendo->setObjectName(u"Kalendo1"_s);
        other = new QLineEdit(window.get());
        other->setObjectName(u"other"_s);
        layout->addWidget(label);
        layout->addWidget(kalendo);
        layout->addWidget(other);
        kalendo->RebuildDateList();
        recorded.clear();
    }

    void cleanup()
    {
        window.reset();
        recorded.clear();
    }

    void nameFollowsAccessibleNameLabelThenObjectName_data()
    {
        QTest::addColumn<QString>("accessibleName");
        QTest::addColumn<QString>("labelText");
        QTest::addColumn<QString>("expected");
        QTest::newRow("accessible name wins") << u"Start date"_s << u"&From:"_s << u"Start date"_s;
        QTest::newRow("buddy label") << QString() << u"&From:"_s << u"From:"_s;
        QTest::newRow("object name last") << QString() << QString() << u"Kalendo1"_s;
    }
    void nameFollowsAccessibleNameLabelThenObjectName()
    {
        QFETCH(QString, accessibleName);
        QFETCH(QString, labelText);
        QFETCH(QString, expected);
        kalendo->setAccessibleName(accessibleName);
        if (!labelText.isEmpty()) {
            label->setText(labelText);
            label->setBuddy(kalendo);
        }
        QVERIFY(iface());
        QCOMPARE(iface()->role(), QAccessible::ComboBox);
        QCOMPARE(iface()->text(QAccessible::Name), expected);
    }

    void valueIsTheText_data()
    {
        QTest::addColumn<TComboBoxStyle>("style");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        QTest::newRow("typed, editable") << csDropDown << u"5.3."_s << u"5.3."_s;
        QTest::newRow("list only shows the selected item")
            << csDropDownList << QString() << u"05.03.2024 (Tue)"_s;
    }
    void valueIsTheText()
    {
        QFETCH(TComboBoxStyle, style);
        QFETCH(QString, text);
        QFETCH(QString, expected);
        kalendo->SetStyle(style);
        if (style == csDropDownList)
            kalendo->RebuildDateList(); // a style switch leaves nothing selected
        else
            kalendo->SetText(text);
        QCOMPARE(iface()->text(QAccessible::Value), expected);
        QCOMPARE(iface()->state().editable, style == csDropDown);
        QVERIFY(iface()->state().expandable);
        QVERIFY(iface()->state().collapsed);
    }

    void descriptionIsTheDateInWords_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("validate");
        QTest::addColumn<QString>("expected");
        const QString invalid = u"The text is not a valid date"_s;
        QTest::newRow("shown with suffix")
            << u"05.03.2024 (Tue)"_s << false << u"Tuesday, 5 March 2024"_s;
        QTest::newRow("typed short, validated")
            << u"5.3.2024"_s << true << u"Tuesday, 5 March 2024"_s;
        QTest::newRow("leap day") << u"29.02.2000"_s << true << u"Tuesday, 29 February 2000"_s;
        QTest::newRow("last day") << u"31.12.9999"_s << true << u"Friday, 31 December 9999"_s;
        QTest::newRow("no such day, validated") << u"31.02.2024"_s << true << invalid;
        QTest::newRow("empty, validated") << QString() << true << invalid;
        // DateValid is still true: the day held, never "not valid".
        QTest::newRow("half typed, the day held")
            << u"5.3."_s << false << u"Tuesday, 5 March 2024"_s;
    }
    void descriptionIsTheDateInWords()
    {
        QFETCH(QString, text);
        QFETCH(bool, validate);
        QFETCH(QString, expected);
        kalendo->SetText(text);
        if (validate)
            kalendo->ValidateDateText();
        QCOMPARE(iface()->text(QAccessible::Description), expected);
    }

    void descriptionStaysInvalidUntilTheNextValidation()
    {
        kalendo->SetText(u"31.02.2024"_s);
        kalendo->ValidateDateText();
        QVERIFY(!kalendo->DateValid());
        kalendo->SetText(u"05.03.2024 (Tue)"_s); // a valid text, not yet validated
        QCOMPARE(iface()->text(QAccessible::Description), u"The text is not a valid date"_s);
        kalendo->ValidateDateText();
        QCOMPARE(iface()->text(QAccessible::Description), u"Tuesday, 5 March 2024"_s);
    }

    void descriptionUsesTheNamesOfHandWrittenSettings()
    {
        kalendo::DateSettings &s = kalendo::dateSettings();
        const kalendo::DateSettings saved = s;
        s.LongDayNames[3] = "Dienstag";
        s.LongMonthNames[3] = "M\u00e4rz";
        kalendo->SetText(u"05.03.2024"_s);
        const QString description = iface()->text(QAccessible::Description);
        s = saved;
        QCOMPARE(description, u"Dienstag, 5 M\u00e4rz 2024"_s);
    }

    // Settings loaded from a locale: its long date format, as QLocale writes it.
    void descriptionInTheLocalesLongFormat_data()
    {
        QTest::addColumn<QLocale>("locale");
        QTest::addColumn<QString>("expected");
        QTest::newRow("de_DE") << QLocale(u"de_DE"_s) << u"Dienstag, 5. M\u00e4rz 2024"_s;
        QTest::newRow("en_US") << QLocale(u"en_US"_s) << u"Tuesday, March 5, 2024"_s;
        QTest::newRow("ja_JP") << QLocale(u"ja_JP"_s)
                               << u"2024\u5e743\u67085\u65e5\u706b\u66dc\u65e5"_s;
        QTest::newRow("fr_FR") << QLocale(u"fr_FR"_s) << u"mardi 5 mars 2024"_s;
        QTest::newRow("es_ES") << QLocale(u"es_ES"_s) << u"martes, 5 de marzo de 2024"_s;
        QTest::newRow("en_DE, no glibc locale")
            << QLocale(QLocale::English, QLocale::Germany) << u"Tuesday, 5 March 2024"_s;
    }
    void descriptionInTheLocalesLongFormat()
    {
        QFETCH(QLocale, locale);
        QFETCH(QString, expected);
        const kalendo::DateSettings saved = kalendo::dateSettings();
        kalendo::LoadDateSettings(locale);
        kalendo->RebuildDateList();
        const QString listed = iface()->text(QAccessible::Description);
        kalendo->SetText(QString::fromStdString(kalendo->FormatDateText(day5March2024 - 1)));
        kalendo->ValidateDateText();
        const QString validated = iface()->text(QAccessible::Description);
        kalendo::dateSettings() = saved;
        QCOMPARE(listed, expected);
        QCOMPARE(validated, QLocale(locale).toString(QDate(2024, 3, 4), QLocale::LongFormat));
    }

    void validationAnnouncesTheRewrittenText()
    {
        QVERIFY(iface()); // the screen reader has looked at the control
        kalendo->SetText(u"1.1.2024"_s);
        kalendo->ValidateDateText();
        QVERIFY(!valueChangesOf(kalendo).empty());
        QCOMPARE(valueChangesOf(kalendo).back(), u"01.01.2024 (Mon)"_s);
        QVERIFY(hasEvent(kalendo, QAccessible::DescriptionChanged));

        recorded.clear();
        kalendo->SetText(u"xx"_s);
        kalendo->ValidateDateText(); // DateValid turns false
        QVERIFY(hasEvent(kalendo, QAccessible::DescriptionChanged));
    }

    // Leaving rewrites "5.3.2024" as "05.03.2024 (Tue)" while Date stays the
    // same day, so no date signal runs: the announcement must still come.
    void leavingAnnouncesARewriteThatKeepsTheDate_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("announced");
        QTest::newRow("rewritten") << u"5.3.2024"_s << true;
        QTest::newRow("already in form") << u"05.03.2024 (Tue)"_s << false;
    }
    void leavingAnnouncesARewriteThatKeepsTheDate()
    {
        QFETCH(QString, typed);
        QFETCH(bool, announced);
        QVERIFY(iface());
        window->show();
        QApplication::setActiveWindow(window.get());
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
        kalendo->setFocus(Qt::OtherFocusReason);
        QTRY_COMPARE(QApplication::focusWidget() == kalendo
                || kalendo->isAncestorOf(QApplication::focusWidget()),
            true);
        QCOMPARE(kalendo->Date(), day5March2024);

        kalendo->SetText(typed);
        recorded.clear();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QTRY_COMPARE(QApplication::focusWidget(), other);
        QCOMPARE(kalendo->Text(), u"05.03.2024 (Tue)"_s);
        QCOMPARE(kalendo->Date(), day5March2024);
        if (announced) {
            QTRY_VERIFY(!valueChangesOf(kalendo).empty());
            QCOMPARE(valueChangesOf(kalendo).back(), u"05.03.2024 (Tue)"_s);
        } else {
            QTest::qWait(0);
            QCoreApplication::processEvents();
            QVERIFY(valueChangesOf(kalendo).empty());
        }
    }

    // ~QWidget sends a focused control a last focus-out after its TKalendo
    // part is gone; the interface must not read the control then.
    void destroyingAFocusedControlWithItsInterface()
    {
        QVERIFY(iface());
        window->show();
        QApplication::setActiveWindow(window.get());
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
        kalendo->setFocus(Qt::OtherFocusReason);
        QTRY_VERIFY(kalendo->hasFocus());
        delete kalendo;
        kalendo = nullptr;
        QCoreApplication::processEvents();
    }

    void showMenuActionOpensTheList()
    {
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        QAccessibleActionInterface *actions = iface()->actionInterface();
        QVERIFY(actions);
        QVERIFY(actions->actionNames().contains(QAccessibleActionInterface::showMenuAction()));
        actions->doAction(QAccessibleActionInterface::showMenuAction());
        QTRY_VERIFY(kalendo->view()->isVisible());
        QVERIFY(iface()->state().expanded);
        actions->doAction(QAccessibleActionInterface::showMenuAction());
        QTRY_VERIFY(!kalendo->view()->isVisible());
    }
};

QTEST_MAIN(tst_TKalendoAccessible)
#include "tst_tkalendoaccessible.moc"
