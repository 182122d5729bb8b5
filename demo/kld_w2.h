// KLD_W2: the demo window. Hosts one TKalendo, created in code in place of the
// placeholder ComboBox1, and lets the user change the short date format and
// the control's options, check the date it holds and switch on a warning for
// leaving it with an invalid date.
#pragma once

#include "ui_kld_w2.h"

#include <kalendo/tform.h>

class TKalendo;

class TForm2 : public TForm, public Ui::TForm2
{
    Q_OBJECT

public:
    /// Constructs the bare form; TApplication::CreateForm builds the layout
    /// and raises OnCreate (FormCreate).
    explicit TForm2(QWidget *owner = nullptr);
    ~TForm2() override;

    /// Made by FormCreate, freed by FormDestroy; nullptr before and after.
    TKalendo *Kalendo1 = nullptr;

public Q_SLOTS:
    void FormCreate(QObject *Sender);
    void FormDestroy(QObject *Sender);
    void RadioGroupShortDateFormatClick(QObject *Sender);
    void CheckBoxDisplayWeekdayClick(QObject *Sender);
    void RadioGroupDayScopeClick(QObject *Sender);
    void RadioGroupDefaultRelativeNowClick(QObject *Sender);
    void CheckBoxStyleClick(QObject *Sender);
    void ButtonCheckClick(QObject *Sender);
    void ButtonExitClick(QObject *Sender);

private:
    // Bound in code (FormCreate), as Kalendo1 is not part of the layout.
    void Kalendo1Exit(QObject *Sender);
};

/// The demo window; set by CreateForm before the window is built.
extern TForm2 *Form2;
