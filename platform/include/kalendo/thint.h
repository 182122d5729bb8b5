// THint: which tooltip a widget shows. A control's tooltip properties are
// ShowHint, ParentShowHint and Hint (Q_PROPERTYs on the platform's controls
// and forms); widgets without them (other Qt widgets) show their own toolTip
// if they have one and otherwise hand over to their parent.
#pragma once

#include <QString>

class QWidget;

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
