// The Designer plugin as Designer uses it: loaded from its file, asked for its
// widget, and the widget's options written through the property system; its
// preview against the same form compiled by uic.
#include "ui_droppedform.h"

#include <QComboBox>
#include <QFile>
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

namespace {

// The TKalendo element of a form: from its start tag to its end tag.
QString kalendoElement(const QString &form)
{
    const qsizetype from = form.indexOf(u"<widget class=\"TKalendo\""_s);
    const qsizetype to = form.indexOf(u"</widget>"_s, from);
    return from < 0 || to < 0 ? QString() : form.mid(from, to + 9 - from);
}

struct FormProperty
{
    QByteArray name;
    QString type; ///< the value's element: number, bool, string, ...
    QString value;
};

// The properties an element sets, in their order.
QList<FormProperty> propertiesOf(const QString &element)
{
    QList<FormProperty> properties;
    QXmlStreamReader xml(element);
    QByteArray name;
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement())
            continue;
        if (xml.name() == u"property"_s)
            name = xml.attributes().value(u"name"_s).toLatin1();
        else if (!name.isEmpty())
            properties.append(
                { std::exchange(name, {}), xml.name().toString(), xml.readElementText() });
    }
    return properties;
}

QStringList describe(const QList<FormProperty> &properties)
{
    QStringList described;
    for (const FormProperty &p : properties)
        described << QString::fromLatin1(p.name) + u'=' + p.type + u':' + p.value;
    return described;
}

// A property's value as Designer's form builder makes it from the XML.
QVariant valueOf(const FormProperty &property)
{
    if (property.type == u"number"_s)
        return property.value.toInt();
    if (property.type == u"bool"_s)
        return property.value == u"true"_s;
    return property.value;
}

// What a list shows: its items, the selection and the text.
QStringList shown(TKalendo *kalendo)
{
    return kalendo->Items() << QString::number(kalendo->ItemIndex()) << kalendo->Text();
}

} // namespace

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
        QCOMPARE(kalendo->ItemsCount(), 0); // the form's properties build the list
    }

    // Designer's preview is the plugin's widget with the dropped XML applied;
    // the compiled form is uic's code for the form Designer saves then.
    void previewAndCompiledFormAgree()
    {
        QFile saved(QStringLiteral(KALENDO_DROPPED_FORM));
        QVERIFY(saved.open(QIODevice::ReadOnly));
        const QString dropped = kalendoElement(plugin->domXml());
        QVERIFY(!dropped.isEmpty());
        const QList<FormProperty> properties = propertiesOf(dropped);
        QCOMPARE(describe(propertiesOf(kalendoElement(QString::fromUtf8(saved.readAll())))),
            describe(properties));
        QCOMPARE(describe(properties), QStringList({ u"_DayScope=number:7"_s }));

        // The preview: the plugin's widget on the form, then each property.
        QWidget previewForm;
        auto *previewed = qobject_cast<TKalendo *>(plugin->createWidget(&previewForm));
        QVERIFY(previewed);
        for (const FormProperty &property : properties)
            QVERIFY(previewed->setProperty(property.name.constData(), valueOf(property)));

        QWidget compiledForm;
        Ui::DroppedForm ui;
        ui.setupUi(&compiledForm);
        QCOMPARE(previewed->ItemsCount(), 15);
        QCOMPARE(shown(ui.kalendo), shown(previewed));
        QCOMPARE(ui.kalendo->Date(), previewed->Date());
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
                               << 0;
        // Edited as dates; the range applies at once.
        QTest::newRow("date") << "date"_ba << QVariant(QDate(2024, 3, 7)) << 0;
        QTest::newRow("minimumDate") << "minimumDate"_ba << QVariant(QDate(2024, 3, 3)) << 10;
        QTest::newRow("maximumDate") << "maximumDate"_ba << QVariant(QDate(2024, 3, 6)) << 9;
        QTest::newRow("readOnly") << "readOnly"_ba << QVariant(true) << 0;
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

    // The duplicates of Qt's own properties and PopupMenu stay out of the
    // property editor (and so out of the .ui), while classic code still
    // reaches them.
    void classicDuplicatesAreNotDesignable_data()
    {
        QTest::addColumn<QByteArray>("name");
        QTest::addColumn<QByteArray>("qtName"); // what Designer edits instead
        QTest::addColumn<QVariant>("value");
        QTest::newRow("Enabled") << "Enabled"_ba
                                 << "enabled"_ba << QVariant(false);
        QTest::newRow("Font") << "Font"_ba
                              << "font"_ba << QVariant(QFont(u"Serif"_s, 15));
        QTest::newRow("Left") << "Left"_ba
                              << "geometry"_ba << QVariant(17);
        QTest::newRow("Width") << "Width"_ba
                               << "geometry"_ba << QVariant(123);
        QTest::newRow("Name") << "Name"_ba
                              << "objectName"_ba << QVariant(u"due"_s);
        QTest::newRow("Hint") << "Hint"_ba
                              << "toolTip"_ba << QVariant(u"When"_s);
        QTest::newRow("Color") << "Color"_ba
                               << "palette"_ba << QVariant(QColor(Qt::yellow));
        QTest::newRow("Items") << "Items"_ba
                               << "currentIndex"_ba << QVariant(QStringList { u"a"_s });
        QTest::newRow("DropDownCount") << "DropDownCount"_ba
                                       << "maxVisibleItems"_ba << QVariant(5);
        QTest::newRow("Text") << "Text"_ba
                              << "currentText"_ba << QVariant(u"1.2.1997"_s);
        QTest::newRow("PopupMenu") << "PopupMenu"_ba << QByteArray() << QVariant();
    }
    void classicDuplicatesAreNotDesignable()
    {
        QFETCH(QByteArray, name);
        QFETCH(QByteArray, qtName);
        QFETCH(QVariant, value);
        const QMetaObject &meta = TKalendo::staticMetaObject;
        const QMetaProperty property = meta.property(meta.indexOfProperty(name.constData()));
        QVERIFY(property.isValid());
        QVERIFY(!property.isDesignable());
        QVERIFY(property.isReadable());
        QVERIFY(property.isWritable());
        if (!qtName.isEmpty()) {
            const QMetaProperty qt = meta.property(meta.indexOfProperty(qtName.constData()));
            QVERIFY(qt.isValid() && qt.isDesignable());
        }
        if (value.isValid()) {
            QWidget form;
            QWidget *widget = plugin->createWidget(&form);
            QVERIFY(widget->setProperty(name.constData(), value));
            QCOMPARE(widget->property(name.constData()), value);
        }
    }

    // Designer has an editor for these types only; any other designable
    // property draws "is not supported yet" and cannot be edited.
    void everyDesignablePropertyHasAnEditor()
    {
        const QList<int> edited { QMetaType::Bool, QMetaType::Int, QMetaType::Double,
            QMetaType::QString, QMetaType::QStringList, QMetaType::QColor, QMetaType::QFont,
            QMetaType::QDate };
        const QMetaObject &meta = TKalendo::staticMetaObject;
        for (int i = TCustomComboBox::staticMetaObject.propertyOffset(); i < meta.propertyCount();
             ++i) {
            const QMetaProperty property = meta.property(i);
            if (!property.isDesignable() || !property.isWritable())
                continue;
            QVERIFY2(property.isEnumType() || edited.contains(property.metaType().id()),
                property.name());
        }
    }

    void widgetBoxIconIsOurOwn()
    {
        const QIcon icon = plugin->icon();
        QVERIFY(!icon.isNull());
        QVERIFY(icon.name().isEmpty()); // not a theme's
        QVERIFY(icon.availableSizes().contains(QSize(16, 16)));
        QVERIFY(icon.availableSizes().contains(QSize(32, 32)));
        const QImage image = icon.pixmap(32, 32).toImage();
        QCOMPARE(image.pixelColor(16, 3), QColor(0xc0, 0x39, 0x2b)); // the month's band
        QCOMPARE(image.pixelColor(0, 0).alpha(), 0);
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
