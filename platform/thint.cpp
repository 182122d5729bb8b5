#include "kalendo/thint.h"

#include "kalendo/tapplication.h"

#include <QVariant>
#include <QWidget>

namespace {

// The tooltip properties are read by name, so any widget can carry them: the
// platform's controls as Q_PROPERTYs, others as dynamic properties from a layout.
// Asked without reading: a control's ShowHint getter comes back here.
bool isManaged(const QWidget *w)
{
    if (w->metaObject()->indexOfProperty("ShowHint") >= 0)
        return true;
    const QList<QByteArray> dynamic = w->dynamicPropertyNames();
    return dynamic.contains("ShowHint") || dynamic.contains("ParentShowHint")
        || dynamic.contains("Hint");
}

bool parentShowHint(const QWidget *w)
{
    const QVariant v = w->property("ParentShowHint");
    return v.isValid() ? v.toBool() : true;
}

} // namespace

bool THint::EffectiveShowHint(const QWidget *control)
{
    for (const QWidget *w = control; w; w = w->parentWidget()) {
        if (isManaged(w) && !(parentShowHint(w) && !w->isWindow())) {
            // A control that decides for itself. Its own ShowHint getter would
            // come back here, so the stored value is read.
            const QVariant own = w->property("_kalendo_showHint");
            if (own.isValid())
                return own.toBool();
            // Off by default; a layout's dynamic ShowHint on another widget counts.
            return w->metaObject()->indexOfProperty("ShowHint") < 0
                && w->property("ShowHint").toBool();
        }
        if (w->isWindow())
            return false;
    }
    return false;
}

THint::Source THint::HintFor(const QWidget *widget)
{
    if (Application && !Application->ShowHint())
        return {};
    for (const QWidget *w = widget; w; w = w->isWindow() ? nullptr : w->parentWidget()) {
        if (isManaged(w)) {
            if (EffectiveShowHint(w))
                return { w, w->property("Hint").toString() };
            continue; // ShowHint off: the enclosing control speaks
        }
        if (!w->toolTip().isEmpty())
            return { w, w->toolTip() };
    }
    return {};
}

bool THint::ShowHint(const QWidget *control)
{
    return EffectiveShowHint(control);
}

void THint::SetShowHint(QWidget *control, bool on)
{
    control->setProperty("_kalendo_showHint", on);
    control->setProperty("_kalendo_parentShowHint", false);
}

bool THint::ParentShowHint(const QWidget *control)
{
    const QVariant v = control->property("_kalendo_parentShowHint");
    return v.isValid() ? v.toBool() : !control->isWindow();
}

void THint::SetParentShowHint(QWidget *control, bool on)
{
    control->setProperty("_kalendo_parentShowHint", on);
}

QString THint::Hint(const QWidget *control)
{
    return control->property("_kalendo_hint").toString();
}

void THint::SetHint(QWidget *control, const QString &hint)
{
    control->setProperty("_kalendo_hint", hint);
}
