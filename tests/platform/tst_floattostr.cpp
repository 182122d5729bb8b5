/*
 * Checks the text FloatToStr makes of a double: at most 15 significant digits, no trailing zeros,
 * and an exponent once the value is too large or too small for plain notation. Each row of the
 * table passes a value and a separator to the two-argument call and compares the result. The
 * one-argument call takes its separator from the shared dateSettings(), so the test that changes
 * that setting puts it back.
 */
#include <QTest>
#include <cmath>
#include <kalendo/datetext.h>
#include <kalendo/floattostr.h>
#include <limits>

using namespace Qt::StringLiterals;

class tst_FloatToStr : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void table_data();
    void table();
    void followsTheDecimalSeparatorSetting();
};

void tst_FloatToStr::table_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<QChar>("separator");
    QTest::addColumn<QString>("text");

    // Typed as QChar because a row's values must have exactly the types of its columns; a bare
    // u'.' is a char16_t.
    const QChar dot = u'.';
    const QChar comma = u',';
    QTest::newRow("zero") << 0.0 << dot << u"0"_s;
    QTest::newRow("negative zero has no sign") << -0.0 << dot << u"0"_s;
    QTest::newRow("1 January 2000") << 36526.0 << dot << u"36526"_s;
    QTest::newRow("day -1") << -1.0 << dot << u"-1"_s;
    QTest::newRow("1 January of year 1") << -693593.0 << dot << u"-693593"_s;
    QTest::newRow("noon") << 36526.5 << dot << u"36526.5"_s;
    QTest::newRow("noon, comma") << 36526.5 << comma << u"36526,5"_s;
    QTest::newRow("negative fraction") << -0.25 << dot << u"-0.25"_s;
    QTest::newRow("a third: 15 digits") << 1.0 / 3 << dot << u"0.333333333333333"_s;
    QTest::newRow("two thirds rounds up") << 2.0 / 3 << dot << u"0.666666666666667"_s;
    QTest::newRow("binary noise rounded away") << 0.1 + 0.2 << dot << u"0.3"_s;
    QTest::newRow("last millisecond of 9999") << 2958465.99999999 << dot << u"2958465.99999999"_s;
    QTest::newRow("rounds up to a whole") << 0.99999999999999999 << dot << u"1"_s;
    QTest::newRow("smallest plain") << 0.0001 << dot << u"0.0001"_s;
    QTest::newRow("smallest plain, comma") << 0.00012 << comma << u"0,00012"_s;
    QTest::newRow("below 0.0001 is scientific") << 0.00009 << dot << u"9E-5"_s;
    QTest::newRow("scientific with fraction") << 0.000015 << dot << u"1.5E-5"_s;
    QTest::newRow("scientific, comma") << 0.000015 << comma << u"1,5E-5"_s;
    QTest::newRow("negative scientific") << -1.5e-300 << dot << u"-1.5E-300"_s;
    QTest::newRow("15 digits before the point") << 999999999999999.0 << dot << u"999999999999999"_s;
    QTest::newRow("16 digits before the point") << 1e15 << dot << u"1E15"_s;
    // Rounded to 15 digits this value becomes 1000000000000000, which has 16 digits. The choice of
    // an exponent therefore depends on the rounded number: 999999999999999.0 stays plain, this one
    // turns into 1E15.
    QTest::newRow("rounding reaches 16 digits") << 999999999999999.9 << dot << u"1E15"_s;
    QTest::newRow("large") << 1e20 << dot << u"1E20"_s;
    // The sixteenth digit is a 6, so the fifteenth goes up from 5 to 6.
    QTest::newRow("large, 15 significant digits")
        << 123456789012345678.0 << dot << u"1.23456789012346E17"_s;
    QTest::newRow("largest double")
        << std::numeric_limits<double>::max() << dot << u"1.79769313486232E308"_s;
    QTest::newRow("NaN") << std::numeric_limits<double>::quiet_NaN() << dot << u"NAN"_s;
    QTest::newRow("infinity") << std::numeric_limits<double>::infinity() << dot << u"INF"_s;
    QTest::newRow("minus infinity") << -std::numeric_limits<double>::infinity() << dot << u"-INF"_s;
}

void tst_FloatToStr::table()
{
    QFETCH(double, value);
    QFETCH(QChar, separator);
    QFETCH(QString, text);
    QCOMPARE(FloatToStr(value, separator), text);
}

void tst_FloatToStr::followsTheDecimalSeparatorSetting()
{
    const char saved = kalendo::dateSettings().DecimalSeparator;
    kalendo::dateSettings().DecimalSeparator = ',';
    const QString withComma = FloatToStr(36526.75);
    kalendo::dateSettings().DecimalSeparator = '.';
    const QString withDot = FloatToStr(36526.75);
    // Restored before the comparisons, since a failing QCOMPARE returns from the function at once
    // and would leave the changed separator behind.
    kalendo::dateSettings().DecimalSeparator = saved;
    QCOMPARE(withComma, u"36526,75"_s);
    QCOMPARE(withDot, u"36526.75"_s);
}

QTEST_APPLESS_MAIN(tst_FloatToStr)
#include "tst_floattostr.moc"
