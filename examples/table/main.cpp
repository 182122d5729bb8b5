// A table of tasks whose due dates are QDate cells, edited with TKalendo: an
// item editor factory makes one for every QDate, and the delegate moves the
// date between the cell and the editor's USER property, date.
// "kalendo-table --check" opens the first date, presses Down and Return in it
// by itself and checks that the cell holds the next day, still as a QDate.
#include <QApplication>
#include <QHeaderView>
#include <QItemEditorFactory>
#include <QKeyEvent>
#include <QStandardItemModel>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QTimer>
#include <cstdio>
#include <kalendo/tkalendo.h>

namespace {

// The editor with a list of the days around today; the delegate then writes
// the cell's date into it.
class DueDateEditor : public QItemEditorCreatorBase
{
public:
    QWidget *createWidget(QWidget *parent) const override
    {
        auto *editor = new TKalendo(parent);
        editor->SetDayScope(14);
        return editor;
    }
    QByteArray valuePropertyName() const override { return "date"; }
};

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
    QApplication app(argc, argv);

    const QDate today = QDate::currentDate();
    QStandardItemModel tasks(3, 2);
    tasks.setHorizontalHeaderLabels({ QStringLiteral("Task"), QStringLiteral("Due") });
    const QStringList names { QStringLiteral("Write"), QStringLiteral("Review"),
        QStringLiteral("Ship") };
    for (int row = 0; row < 3; ++row) {
        tasks.setData(tasks.index(row, 0), names[row]);
        tasks.setData(tasks.index(row, 1), today.addDays(2 + 3 * row));
    }

    QItemEditorFactory factory;
    factory.registerEditor(QMetaType::QDate, new DueDateEditor);
    QStyledItemDelegate delegate;
    delegate.setItemEditorFactory(&factory);
    QTableView view;
    view.setWindowTitle(QStringLiteral("Tasks"));
    view.setItemDelegate(&delegate);
    view.setModel(&tasks);
    view.horizontalHeader()->setStretchLastSection(true);
    view.resize(360, 160);
    view.show();

    const bool check = app.arguments().contains(QStringLiteral("--check"));
    const QModelIndex first = tasks.index(0, 1);
    const QDate before = first.data().toDate();
    if (check) {
        QTimer::singleShot(0, &view, [&] {
            view.setCurrentIndex(first);
            view.edit(first);
            auto *editor = view.findChild<TKalendo *>();
            if (!editor) {
                app.exit(1);
                return;
            }
            press(editor, Qt::Key_Down);
            press(editor, Qt::Key_Return); // the delegate commits from the event loop
            QTimer::singleShot(0, &app, &QApplication::quit);
        });
    }
    const int code = app.exec();

    for (int row = 0; row < tasks.rowCount(); ++row) {
        const QVariant due = tasks.index(row, 1).data();
        std::printf("%s: %s (%s)\n", qPrintable(tasks.index(row, 0).data().toString()),
            qPrintable(due.toDate().toString(Qt::ISODate)), due.typeName());
    }
    if (!check)
        return code;
    const QVariant after = first.data();
    return code == 0 && after.typeId() == QMetaType::QDate && after.toDate() == before.addDays(1)
        ? 0
        : 1;
}
