// Both windows as assistive technology reads them: every control's accessible
// name holds the caption the screen shows (label in name), so that a user of
// voice control can say what they see, and every control has a name.
#include "demotest.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QRegularExpression>
#include <kld_w1.h>
#include <kld_w2.h>

using namespace demotest;
using namespace Qt::StringLiterals;

namespace {

// The caption as it is said: the mnemonic marker goes ("&&" is a plain "&"),
// and so do arrows and the like at either end ("Continue >>").
QString spokenCaption(const QString &caption)
{
    QString spoken;
    for (qsizetype i = 0; i < caption.size(); ++i) {
        if (caption[i] == u'&' && i + 1 < caption.size())
            ++i;
        spoken += caption[i];
    }
    static const QRegularExpression symbolsAtEnds(u"^[\\s<>«»←→…]+|[\\s<>«»←→…]+$"_s);
    return spoken.remove(symbolsAtEnds);
}

QString captionOf(const QWidget *w)
{
    if (w->isWindow())
        return w->windowTitle();
    if (const auto *button = qobject_cast<const QAbstractButton *>(w))
        return button->text();
    if (const auto *group = qobject_cast<const QGroupBox *>(w))
        return group->title();
    if (const auto *label = qobject_cast<const QLabel *>(w))
        return label->text();
    return {}; // an edit field, a list, a combo box: what they show is their value
}

// The window and the controls on it that the user can see: the parts of a
// combo box (its field, its list) and of a scroll area belong to it.
QList<QWidget *> controlsOf(QWidget *window)
{
    QList<QWidget *> controls { window };
    for (QWidget *w : window->findChildren<QWidget *>()) {
        if (w->isWindow() || !w->isVisibleTo(window))
            continue;
        bool part = false;
        for (QWidget *up = w->parentWidget(); up && up != window; up = up->parentWidget())
            part = part || qobject_cast<QComboBox *>(up) || qobject_cast<QAbstractScrollArea *>(up);
        if (part)
            continue;
        if (w->focusPolicy() != Qt::NoFocus || !captionOf(w).isEmpty())
            controls.append(w);
    }
    return controls;
}

} // namespace

class TstAccessibility : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        // Form2 shows the control that its creation handler put in place.
        Form2->Show();
        QVERIFY(QTest::qWaitForWindowExposed(Form2));
    }

    void cleanupTestCase() { Form2->Hide(); }

    void captionIsInTheName_data()
    {
        QTest::addColumn<QWidget *>("control");
        for (QWidget *window : { static_cast<QWidget *>(Form1), static_cast<QWidget *>(Form2) }) {
            for (QWidget *w : controlsOf(window)) {
                QString tag = w->objectName();
                for (QWidget *up = w->parentWidget(); up && w != window; up = up->parentWidget()) {
                    tag.prepend(up->objectName() + u'/');
                    if (up == window)
                        break;
                }
                QTest::newRow(qPrintable(tag)) << w;
            }
        }
    }
    void captionIsInTheName()
    {
        QFETCH(QWidget *, control);
        QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(control);
        QVERIFY(iface);
        const QString name = iface->text(QAccessible::Name);
        QVERIFY2(!name.trimmed().isEmpty(), "every control has a name");
        const QString caption = spokenCaption(captionOf(control));
        QVERIFY2(name.contains(caption),
            qPrintable(u"name \""_s + name + u"\", caption \""_s + caption + u'"'));
    }

    // The test itself: what it reads as a caption is what the screen shows.
    void spokenCaptionOfATestCaption_data()
    {
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("spoken");
        QTest::newRow("arrows after") << u"Continue >>"_s << u"Continue"_s;
        QTest::newRow("mnemonic") << u"E&xit"_s << u"Exit"_s;
        QTest::newRow("escaped ampersand") << u"Check && Display"_s << u"Check & Display"_s;
        QTest::newRow("brackets stay") << u"0  (Today)"_s << u"0  (Today)"_s;
    }
    void spokenCaptionOfATestCaption()
    {
        QFETCH(QString, caption);
        QFETCH(QString, spoken);
        QCOMPARE(spokenCaption(caption), spoken);
    }

    // Both windows have the controls the test is about, so that an empty
    // list cannot pass the test above.
    void controlsAreFound()
    {
        QCOMPARE(controlsOf(Form1).size(), 4); // the window, the memo, two buttons
        // The window, three groups of four items, three check boxes, two
        // buttons and Kalendo1 (the placeholder is hidden).
        QCOMPARE(controlsOf(Form2).size(), 1 + 3 * 5 + 3 + 2 + 1);
    }
};

int main(int argc, char **argv)
{
    return demotest::Main<TstAccessibility>(argc, argv, false);
}

#include "tst_accessibility.moc"
