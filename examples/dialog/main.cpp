// A dialog that asks for a due date within the next four weeks, written with
// TKalendo's Qt-native members: the range, the date, and the accept slot that
// reads it. "kalendo-dialog --check" presses Down and Return in the field by
// itself once the dialog runs, so that it can run unattended, and checks
// that the dialog was accepted with the day after the one it showed.
#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <cstdio>
#include <kalendo/tkalendo.h>

namespace {

void press(QWidget *target, Qt::Key key)
{
    QKeyEvent down(QEvent::KeyPress, key, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &down);
    QKeyEvent up(QEvent::KeyRelease, key, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &up);
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv); // loads the environment's date settings

    QDialog dialog;
    dialog.setWindowTitle(QStringLiteral("Due date"));
    auto *layout = new QVBoxLayout(&dialog);
    auto *label = new QLabel(QStringLiteral("&Due:"), &dialog);
    // Created with its parent, as Qt widgets usually are: the list needs a window.
    auto *due = new TKalendo(&dialog);
    due->setAccessibleName(QStringLiteral("Due date"));
    label->setBuddy(due);
    due->SetDefaultRelativeToday(14); // the list: the four weeks from today
    due->SetDayScope(14);
    const QDate today = QDate::currentDate();
    due->setDateRange(today, today.addDays(28)); // typed days outside are no date
    due->setDate(today.addDays(7));
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    QPushButton *cancel = buttons->button(QDialogButtonBox::Cancel);
    layout->addWidget(label);
    layout->addWidget(due);
    layout->addWidget(buttons);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);

    // Leaving the field without a day of the range warns, unless for Cancel.
    QObject::connect(due, &TKalendo::dateEntered, &dialog, [&](QDate day) {
        if (day.isValid() || QApplication::focusWidget() == cancel)
            return;
        QMessageBox::warning(&dialog, dialog.windowTitle(),
            QStringLiteral("Not a day of the next four weeks: ") + due->currentText());
        due->setFocus();
    });
    // Return accepts with the focus still in the field: date() reads the text.
    QDate accepted;
    QObject::connect(&dialog, &QDialog::accepted, &dialog, [&] { accepted = due->date(); });

    const bool check = app.arguments().contains(QStringLiteral("--check"));
    if (check) {
        due->setFocus();
        QTimer::singleShot(0, due, [due] {
            press(due, Qt::Key_Down); // the next day of the list
            press(due, Qt::Key_Return);
        });
    }
    const bool ok = dialog.exec() == QDialog::Accepted;

    std::printf("%s\n",
        ok ? qPrintable(QStringLiteral("due ") + accepted.toString(Qt::ISODate)) : "cancelled");
    if (check)
        return ok && accepted == today.addDays(8) ? 0 : 1;
    return ok && accepted.isValid() ? 0 : 1;
}
