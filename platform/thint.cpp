#include "kalendo/thint.h"

#include "kalendo/tapplication.h"

#include <QVarLengthArray>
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

// The controls whose ShowHint getter is being read right now. A platform
// control's getter is EffectiveShowHint itself, and another class's getter
// may ask its parent: a question that comes back for a control on this list
// gets the stored answer and reads no getter again, so no chain of getters
// can loop (only the GUI thread asks).
QVarLengthArray<const QWidget *, 8> resolving;

struct Resolving
{
    explicit Resolving(const QWidget *w) { resolving.push_back(w); }
    ~Resolving() { resolving.pop_back(); }
    Resolving(const Resolving &) = delete;
    Resolving &operator=(const Resolving &) = delete;
};

// The ShowHint a control holds itself, for one that does not follow its parent.
bool ownShowHint(const QWidget *w)
{
    const QVariant stored = w->property("_kalendo_showHint"); // the platform's storage
    if (stored.isValid())
        return stored.toBool();
    if (w->dynamicPropertyNames().contains("ShowHint")) // from a layout
        return w->property("ShowHint").toBool();
    // A class that keeps ShowHint in its own field (the combo box base) is
    // asked through its getter; a platform control's getter comes back here
    // and stops at the list: off by default.
    if (w->metaObject()->indexOfProperty("ShowHint") >= 0 && !resolving.contains(w)) {
        const Resolving guard(w);
        return w->property("ShowHint").toBool();
    }
    return false;
}

} // namespace

bool THint::EffectiveShowHint(const QWidget *control)
{
    if (!control)
        return false;
    for (const QWidget *w = control; w; w = w->parentWidget()) {
        // A control decides for itself unless it follows its parent; a
        // window has no parent to follow.
        if (isManaged(w) && (w->isWindow() || !parentShowHint(w)))
            return ownShowHint(w);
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
