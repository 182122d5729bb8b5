#include "kld_w1.h"

#include "kld_w2.h"

TForm1 *Form1 = nullptr;

TForm1::TForm1(QWidget *owner)
    : TForm(owner)
{ }

void TForm1::Button1Click(QObject * /*Sender*/)
{
    // Acts on the global references, not on `this`: the run is handed over
    // to Form2 and ends with Form1, whichever window called.
    Form1->Hide();
    Form2->ShowModal();
    Form1->Close();
}

void TForm1::Button2Click(QObject * /*Sender*/)
{
    Close();
}
