// THint: which tooltip a widget shows. A control's tooltip properties are
// ShowHint, ParentShowHint and Hint (Q_PROPERTYs on the platform's controls
// and forms); widgets without them (other Qt widgets) show their own toolTip
// if they have one and otherwise hand over to their parent.
#pragma once

#include <QString>
#include <QWidget>

class THint
{
public:
    struct Source
    {
        const QWidget *control = nullptr; ///< the control whose tooltip shows; nullptr: none
        QString text;
    };

    /// The tooltip shown over `widget`: walking from it outwards, the first
    /// control whose ShowHint is on gives its Hint (empty: no tooltip); a
    /// control with ShowHint off hands over to its parent. Stops at the window.
    /// Nothing when Application->ShowHint() is off.
    static Source HintFor(const QWidget *widget);

    /// A control's ShowHint as it applies: its own, or with ParentShowHint on
    /// its parent's (false at the window when no control says otherwise).
    static bool EffectiveShowHint(const QWidget *control);

    // Storage behind the platform controls' ShowHint/ParentShowHint/Hint
    // properties (kept on the widget, so HintFor can read any control).
    static bool ShowHint(const QWidget *control); ///< as it applies (EffectiveShowHint)
    static void SetShowHint(QWidget *control, bool on); ///< also clears ParentShowHint
    static bool ParentShowHint(const QWidget *control);
    static void SetParentShowHint(QWidget *control, bool on);
    static QString Hint(const QWidget *control);
    static void SetHint(QWidget *control, const QString &hint);

    THint() = delete;
};

/// The tooltip properties ShowHint, ParentShowHint and Hint of a platform
/// control, kept by THint on the widget. A control derives from it beside its
/// Qt class and declares the three Q_PROPERTYs with these accessors.
/// With ShowHint on, Hint is shown; with it off the control hands the tooltip
/// to the nearest enclosing control that has it on. Writing ShowHint clears
/// ParentShowHint; ParentShowHint (on by default) makes ShowHint follow the
/// parent.
template<class Control> class THintProperties
{
public:
    bool ShowHint() const { return THint::ShowHint(control()); }
    void SetShowHint(bool on) { THint::SetShowHint(control(), on); }
    bool ParentShowHint() const { return THint::ParentShowHint(control()); }
    void SetParentShowHint(bool on) { THint::SetParentShowHint(control(), on); }
    QString Hint() const { return THint::Hint(control()); }
    void SetHint(const QString &hint) { THint::SetHint(control(), hint); }

private:
    const QWidget *control() const { return static_cast<const Control *>(this); }
    QWidget *control() { return static_cast<Control *>(this); }
};
