// The Designer plugin as Designer uses it: loaded from its file, asked for its
// widget, and the widget's options written through the property system.
#include <QComboBox>
#include <QMetaProperty>
#include <QPluginLoader>
#include <QXmlStreamReader>
#include <QtTest>
#include <QtUiPlugin/QDesignerCustomWidgetInterface>
#include <exception>
#include <kalendo/datetext.h>
#include <kalendo/tkalendo.h>
#include <memory>

using namespace Qt::StringLiterals;

class tst_DesignerPlugin : public QObject
{
    Q_OBJECT

    QPluginLoader loader { QStringLiteral(KALENDO_DESIGNER_PLUGIN) };
    QDesignerCustomWidgetInterface *plugin = nullptr;

private Q_SLOTS:
    void initTestCase()
    {
        kalendo::DateSettings &s = kalendo::dateSettings();
        s.ShortDateFormat = "dd.mm.yyyy";
        s.DateSeparator = '.';
        kalendo::SetClock([] { return 45356.25; });

        QVERIFY2(loader.load(), qPrintable(loader.errorString()));
        plugin = qobject_cast<QDesignerCustomWidgetInterface *>(loader.instance());
        QVERIFY(plugin);
    }

    void describesTheWidget()
    {
        QCOMPARE(plugin->name(), u"TKalendo"_s);
        QCOMPARE(plugin->includeFile(), u"<kalendo/tkalendo.h>"_s);
        QVERIFY(!plugin->isContainer());
        QXmlStreamReader xml(plugin->domXml());
        while (xml.readNextStartElement() && xml.name() != u"widget"_s) { }
        QVERIFY2(!xml.hasError(), qPrintable(xml.errorString()));
        QCOMPARE(xml.name(), u"widget"_s);
        QCOMPARE(xml.attributes().value(u"class"_s), u"TKalendo"_s);
    }

    void createsTheWidgetOnAForm()
    {
        QWidget form;
        QWidget *widget = plugin->createWidget(&form);
        auto *kalendo = qobject_cast<TKalendo *>(widget);
        QVERIFY(kalendo);
        QCOMPARE(kalendo->parentWidget(), &form);
        QCOMPARE(kalendo->ItemsCount(), 15); // the form shows the days it will list
        QCOMPARE(kalendo->ItemIndex(), 7);
    }

    // Designer also makes a parentless instance and reads every property of
    // it for the default values; nothing may throw there.
    void readsEveryPropertyOfAParentlessInstance()
    {
        std::unique_ptr<QWidget> widget(plugin->createWidget(nullptr));
        QVERIFY(qobject_cast<TKalendo *>(widget.get()));
        QCOMPARE(static_cast<QComboBox *>(widget.get())->count(), 0);
        const QMetaObject *meta = widget->metaObject();
        for (int i = 0; i < meta->propertyCount(); ++i) {
            const QMetaProperty property = meta->property(i);
            try {
                property.read(widget.get());
            } catch (const std::exception &e) {
                QFAIL(qPrintable(u"%1 throws: %2"_s.arg(
                    QLatin1String(property.name()), QLatin1String(e.what()))));
            }
        }
        QCOMPARE(widget->property("_DayScope").toInt(), 7);
    }

    // Designer's property editor offers what is designable and writable, and
    // writes through QObject::setProperty.
    void optionsAreEditable_data()
    {
        QTest::addColumn<QByteArray>("name");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<int>("items");
        QTest::newRow("_DayScope") << "_DayScope"_ba << QVariant(2) << 5;
        QTest::newRow("_DefaultRelativeToday") << "_DefaultRelativeToday"_ba << QVariant(-3) << 15;
        QTest::newRow("_DisplayWeekday") << "_DisplayWeekday"_ba << QVariant(false) << 15;
        QTest::newRow("Style") << "Style"_ba << QVariant::fromValue(TCustomComboBox::csDropDownList)
                               << 15;
    }
    void optionsAreEditable()
    {
        QFETCH(QByteArray, name);
        QFETCH(QVariant, value);
        QFETCH(int, items);
        QWidget form;
        QWidget *widget = plugin->createWidget(&form);
        const QMetaObject *meta = widget->metaObject();
        const int index = meta->indexOfProperty(name.constData());
        QVERIFY(index >= 0);
        const QMetaProperty property = meta->property(index);
        QVERIFY(property.isDesignable());
        QVERIFY(property.isWritable());
        QVERIFY(widget->setProperty(name.constData(), value));
        QCOMPARE(widget->property(name.constData()), value);
        QCOMPARE(static_cast<TKalendo *>(widget)->ItemsCount(), items);
    }

    void resultsAreReadOnly()
    {
        const QMetaObject &meta = TKalendo::staticMetaObject;
        for (const char *name : { "Date", "DateValid" }) {
            const int index = meta.indexOfProperty(name);
            QVERIFY2(index >= 0, name);
            QVERIFY2(!meta.property(index).isWritable(), name);
        }
    }
};

QTEST_MAIN(tst_DesignerPlugin)
#include "tst_designerplugin.moc"
