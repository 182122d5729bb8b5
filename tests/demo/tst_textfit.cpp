// Every caption of both windows fits its control: nothing is clipped by the
// window font, at the layout's fixed sizes. Registered twice, the second time
// at QT_SCALE_FACTOR=2.
#include "demotest.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOption>
#include <kld_w1.h>
#include <kld_w2.h>

using namespace demotest;
using namespace Qt::StringLiterals;

namespace {

// Why a control's caption does not fit; empty when it does.
QString clipping(const QWidget *w)
{
    const QFontMetrics fm = w->fontMetrics();
    const QStyle *style = w->style();
    auto tooNarrow = [&](const QString &text, const QRect &room) -> QString {
        const int needed = fm.horizontalAdvance(text);
        if (room.width() >= needed && room.left() >= 0 && room.right() < w->width())
            return {};
        return QStringLiteral("\"%1\" needs %2 px, has %3 px from x=%4 in %5 px")
            .arg(text)
            .arg(needed)
            .arg(room.width())
            .arg(room.left())
            .arg(w->width());
    };

    if (auto *group = qobject_cast<const QGroupBox *>(w)) {
        QStyleOptionGroupBox opt;
        opt.initFrom(group);
        opt.text = group->title();
        opt.textAlignment = group->alignment();
        opt.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
        opt.lineWidth = 1;
        return tooNarrow(group->title(),
            style->subControlRect(QStyle::CC_GroupBox, &opt, QStyle::SC_GroupBoxLabel, w));
    }
    auto *button = qobject_cast<const QAbstractButton *>(w);
    if (!button || button->text().isEmpty())
        return {};
    QStyleOptionButton opt;
    opt.initFrom(button);
    opt.text = button->text();
    QStyle::SubElement contents = QStyle::SE_PushButtonContents;
    if (qobject_cast<const QRadioButton *>(w))
        contents = QStyle::SE_RadioButtonContents;
    else if (qobject_cast<const QCheckBox *>(w))
        contents = QStyle::SE_CheckBoxContents;
    // The text's room after the indicator and its spacing (radio items, check
    // boxes) or inside the frame (buttons), as the style lays it out. Qt's
    // size hints ask 4 pixels more around the focus frame, which the style
    // clips to the control without touching the text.
    return tooNarrow(button->text(), style->subElementRect(contents, &opt, w));
}

// The control, and the form's direct child that holds it, lie inside the form.
QString outside(const QWidget *w, const QWidget *form)
{
    const QRect inForm(w->mapTo(form, QPoint(0, 0)), w->size());
    const QWidget *parent = w->parentWidget();
    const QRect inParent = w->geometry();
    if (!form->rect().contains(inForm))
        return u"out of the window"_s;
    if (parent && parent != form && !parent->rect().contains(inParent))
        return u"out of its group"_s;
    return {};
}

} // namespace

class TstTextFit : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        // Laid out as when shown; the sizes are fixed by the layout anyway.
        Form1->ensurePolished();
        Form2->ensurePolished();
        Form1->Show();
        Form2->Show();
        QVERIFY(QTest::qWaitForWindowExposed(Form2));
    }

    void cleanupTestCase()
    {
        Form1->Hide();
        Form2->Hide();
    }

    void captionsFit_data()
    {
        QTest::addColumn<QString>("window");
        QTest::newRow("intro window") << u"Form1"_s;
        QTest::newRow("demo window") << u"Form2"_s;
    }
    void captionsFit()
    {
        QFETCH(QString, window);
        TForm *form = window == u"Form1" ? static_cast<TForm *>(Form1) : Form2;
        int checked = 0;
        for (const QWidget *w : form->findChildren<QWidget *>()) {
            if (!w->isVisibleTo(form))
                continue;
            const QString name = w->parentWidget() == form
                ? w->objectName()
                : w->parentWidget()->objectName() + u'.' + w->objectName();
            const QString why = clipping(w);
            QVERIFY2(why.isEmpty(), qPrintable(name + u": "_s + why));
            const QString where = outside(w, form);
            QVERIFY2(where.isEmpty(), qPrintable(name + u": "_s + where));
            if (qobject_cast<const QAbstractButton *>(w) || qobject_cast<const QGroupBox *>(w))
                ++checked;
        }
        QVERIFY(checked >= (window == u"Form1" ? 2 : 17)); // every caption was looked at
    }

    // The format group's first item carries the locale's own pattern: the
    // longest ones the system's locales give must fit too.
    void firstFormatItemFits_data()
    {
        QTest::addColumn<QString>("pattern");
        for (const char *pattern : { "m/d/yy", "mm/dd/yy", "dd.mm.yyyy", "yyyy-mm-dd", "dd/mm/yyyy",
                 "yyyy/mm/dd", "mm/dd/yyyy" })
            QTest::newRow(pattern) << QString::fromLatin1(pattern);
    }
    void firstFormatItemFits()
    {
        QFETCH(QString, pattern);
        QRadioButton *item = Form2->RadioGroupShortDateFormat->Button(0);
        const QString shown = item->text();
        item->setText(pattern + u" (current setting)"_s);
        const QString why = clipping(item);
        item->setText(shown);
        QVERIFY2(why.isEmpty(), qPrintable(why));
    }
};

int main(int argc, char **argv)
{
    return demotest::Main<TstTextFit>(argc, argv, false);
}

#include "tst_textfit.moc"
