#include "tkalendoplugin.h"

#include <QIcon>
#include <exception>
#include <kalendo/tkalendo.h>

TKalendoPlugin::TKalendoPlugin(QObject *parent)
    : QObject(parent)
{ }

QString TKalendoPlugin::name() const
{
    return QStringLiteral("TKalendo");
}

QString TKalendoPlugin::group() const
{
    return QStringLiteral("Input Widgets");
}

QString TKalendoPlugin::toolTip() const
{
    return QStringLiteral("Date-entry combo box");
}

QString TKalendoPlugin::whatsThis() const
{
    return QStringLiteral("A combo box whose list holds the days around a default date and whose "
                          "text holds one date in the short date format.");
}

QString TKalendoPlugin::includeFile() const
{
    // Angle brackets make uic write a global include, as for an installed header.
    return QStringLiteral("<kalendo/tkalendo.h>");
}

QIcon TKalendoPlugin::icon() const
{
    return QIcon::fromTheme(QStringLiteral("x-office-calendar"));
}

bool TKalendoPlugin::isContainer() const
{
    return false;
}

QString TKalendoPlugin::domXml() const
{
    return QStringLiteral(R"(<ui language="c++">
 <widget class="TKalendo" name="kalendo"/>
</ui>
)");
}

bool TKalendoPlugin::isInitialized() const
{
    return initialized;
}

void TKalendoPlugin::initialize(QDesignerFormEditorInterface *)
{
    initialized = true;
}

QWidget *TKalendoPlugin::createWidget(QWidget *parent)
{
    if (!parent) {
        // Designer makes a parentless instance to read every property's
        // default value, and the list properties need a parent window. A
        // hidden holder stands in; it goes when Designer deletes the control.
        auto *holder = new QWidget;
        auto *kalendo = new TKalendo(holder);
        QObject::connect(kalendo, &QObject::destroyed, holder, &QObject::deleteLater);
        return kalendo;
    }
    auto *kalendo = new TKalendo(parent);
    // The form shows the days the control will list at run time. Nothing
    // thrown may reach Designer.
    try {
        kalendo->RebuildDateList();
    } catch (const std::exception &) { }
    return kalendo;
}
