#include "tkalendoplugin.h"

#include <QColor>
#include <QIcon>
#include <QPainter>
#include <QPen>
#include <QPixmap>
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

// A page of a tear-off calendar, drawn here so that the widget box shows the
// control's own icon on any desktop theme.
QIcon TKalendoPlugin::icon() const
{
    QIcon icon;
    for (const int size : { 16, 22, 32, 48 }) {
        QPixmap pixmap(size, size);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        const qreal unit = size / 16.0;
        const QRectF page(unit, 1.5 * unit, 14 * unit, 13 * unit);
        painter.setPen(QPen(QColor(0x55, 0x55, 0x55), unit));
        painter.setBrush(Qt::white);
        painter.drawRoundedRect(page, 1.5 * unit, 1.5 * unit);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(0xc0, 0x39, 0x2b)); // the month's band
        painter.drawRect(QRectF(page.left(), page.top(), page.width(), 3.5 * unit));
        painter.setBrush(QColor(0x44, 0x44, 0x44)); // the days, today marked
        for (int row = 0; row < 3; ++row) {
            for (int column = 0; column < 4; ++column) {
                const QRectF day(3 * unit + column * 2.75 * unit, 6.5 * unit + row * 2.5 * unit,
                    1.75 * unit, 1.5 * unit);
                painter.setBrush(
                    row == 1 && column == 2 ? QColor(0xc0, 0x39, 0x2b) : QColor(0x44, 0x44, 0x44));
                painter.drawRect(day);
            }
        }
        painter.end();
        icon.addPixmap(pixmap);
    }
    return icon;
}

bool TKalendoPlugin::isContainer() const
{
    return false;
}

// The list is built by the options a form sets, in Designer's preview as in
// the compiled form: a control dropped into a form carries _DayScope, whose
// writer always rebuilds, so both show the same 15 days. A form without
// any list option shows an empty list in both.
QString TKalendoPlugin::domXml() const
{
    return QStringLiteral(R"(<ui language="c++">
 <widget class="TKalendo" name="kalendo">
  <property name="_DayScope" stdset="0">
   <number>7</number>
  </property>
 </widget>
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
    // No list of its own here: the form's properties build it (see domXml).
    return new TKalendo(parent);
}
