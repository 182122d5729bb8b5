// The peer of the demo's start-up: a plain Qt Widgets program with the same
// kinds of widgets as the two windows of KLD_DEMO, exiting after the first
// paint of its first window. bench/startup-ratio runs it beside startup_demo.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QGroupBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <QWidget>

namespace {

// Quits once the watched window has been painted: the quit is queued, so the
// paint that triggered it completes (and is flushed) first.
class QuitAfterPaint : public QObject
{
public:
    using QObject::QObject;
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && !queued) {
            queued = true;
            QMetaObject::invokeMethod(qApp, &QCoreApplication::quit, Qt::QueuedConnection);
        }
        return QObject::eventFilter(watched, event);
    }

private:
    bool queued = false;
};

QGroupBox *radioGroup(QWidget *parent, const QString &title, const QStringList &items, int x, int w)
{
    auto *box = new QGroupBox(title, parent);
    box->setGeometry(x, 15, w, 105);
    auto *layout = new QVBoxLayout(box);
    for (const QString &item : items)
        layout->addWidget(new QRadioButton(item, box));
    qobject_cast<QRadioButton *>(layout->itemAt(0)->widget())->setChecked(true);
    return box;
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);

    QWidget intro;
    intro.setWindowTitle(QStringLiteral("Intro"));
    intro.setFixedSize(427, 273);
    auto *memo = new QPlainTextEdit(&intro);
    memo->setGeometry(10, 10, 406, 181);
    memo->setReadOnly(true);
    QStringList lines;
    for (int i = 0; i < 29; ++i)
        lines << QStringLiteral("A line of introduction text, about as long as the real ones.");
    memo->setPlainText(lines.join(u'\n'));
    (new QPushButton(QStringLiteral("Continue >>"), &intro))->setGeometry(30, 215, 75, 25);
    (new QPushButton(QStringLiteral("Exit"), &intro))->setGeometry(145, 215, 75, 25);

    // The second window is built but stays hidden, as the demo window does.
    QWidget demo;
    demo.setFixedSize(528, 335);
    radioGroup(&demo, QStringLiteral("ShortDateFormat"),
        { QStringLiteral("dd.MM.yyyy (current setting)"), QStringLiteral("mm-dd-yyyy"),
            QStringLiteral("dd.mm.yy"), QStringLiteral("dd.mm.yyyy") },
        25, 171);
    radioGroup(&demo, QStringLiteral("_DayScope"),
        { QStringLiteral("14"), QStringLiteral("7"), QStringLiteral("2"), QStringLiteral("0") },
        223, 81);
    radioGroup(&demo, QStringLiteral("_DefaultRelativeToday"),
        { QStringLiteral("0  (Today)"), QStringLiteral("1  (Tomorrow)"),
            QStringLiteral("-1  (Yesterday)"), QStringLiteral("-28  (4 weeks ago)") },
        330, 171);
    for (int i = 0; i < 3; ++i)
        (new QCheckBox(QStringLiteral("a check box"), &demo))
            ->setGeometry(25, 130 + 25 * i, 376, 17);
    auto *placeholder = new QComboBox(&demo);
    placeholder->setEditable(true);
    placeholder->hide();
    auto *dates = new QComboBox(&demo);
    dates->setEditable(true);
    dates->setGeometry(25, 215, 145, 21);
    for (int i = 0; i < 15; ++i)
        dates->addItem(QStringLiteral("%1.03.2024 (Mo)").arg(i + 1, 2, 10, QLatin1Char('0')));
    dates->setCurrentIndex(7);
    (new QPushButton(QStringLiteral("Check/Display Date"), &demo))->setGeometry(25, 265, 136, 25);
    (new QPushButton(QStringLiteral("Exit"), &demo))->setGeometry(226, 265, 75, 25);

    QuitAfterPaint quitter;
    intro.installEventFilter(&quitter);
    intro.show();
    return app.exec();
}
