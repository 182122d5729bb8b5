// A dialog with a TKalendo and an OK button. "kalendo-embed --check" presses
// OK by itself once the dialog runs, so it can run unattended.
#include <QApplication>
#include <QDialog>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <cstdio>
#include <kalendo/tkalendo.h>

int main(int argc, char *argv[])
{
    kalendo::LoadDateSettings(); // the locale's short date format and day names
    QApplication app(argc, argv);

    QDialog dialog;
    dialog.setWindowTitle(QStringLiteral("Pick a date"));
    auto *layout = new QVBoxLayout(&dialog);
    auto *kalendo = new TKalendo(&dialog);
    kalendo->setAccessibleName(QStringLiteral("Date"));
    kalendo->SetDayScope(10); // fills the list: ten days either side of today
    auto *ok = new QPushButton(QStringLiteral("OK"), &dialog);
    layout->addWidget(kalendo);
    layout->addWidget(ok);
    QObject::connect(ok, &QPushButton::clicked, &dialog, [&] {
        kalendo->ValidateDateText();
        dialog.accept();
    });

    if (app.arguments().contains(QStringLiteral("--check")))
        QTimer::singleShot(0, ok, &QPushButton::click);
    const bool accepted = dialog.exec() == QDialog::Accepted;

    std::printf("%s (%d days listed, %s)\n", kalendo->Text().toUtf8().constData(), kalendo->count(),
        kalendo->DateValid() ? "valid" : "not valid");
    return accepted && kalendo->DateValid() ? 0 : 1;
}
