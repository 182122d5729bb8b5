// KLD_W1: the intro window. A read-only introduction and the two buttons that
// either hand the run over to the demo window or end the program.
#pragma once

#include "ui_kld_w1.h"

#include <kalendo/tform.h>

class TForm1 : public TForm, public Ui::TForm1
{
    Q_OBJECT

public:
    /// Constructs the bare form; TApplication::CreateForm builds the layout.
    explicit TForm1(QWidget *owner = nullptr);

public Q_SLOTS:
    /// "Continue >>": hides this window, shows the demo window modally and,
    /// once that has been closed, closes this one, which ends the program.
    void Button1Click(QObject *Sender);
    /// "Exit": closes this window, which ends the program.
    void Button2Click(QObject *Sender);
};

/// The intro window; set by CreateForm before the window is built.
extern TForm1 *Form1;
