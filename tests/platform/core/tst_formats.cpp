/*
 * Exercises, with Qt Test, the fixed-point Money type, the VB-style formatting, parsing and
 * rounding helpers, and the numeric-key and number-text checks. Most test slots come in pairs: a
 * _data slot builds a table of named rows with addColumn and addRow, and the slot of the same name
 * without the suffix runs once per row. Each run pulls its columns with QFETCH, using the same
 * names and types. The raw values show Money storing ten-thousandths in a qint64, so raw is the
 * amount times 10000.
 */
#include "platform/core/Money.h"
#include "platform/core/NumericKey.h"
#include "platform/core/VbFormat.h"

#include <QTest>

using plat::Money;
namespace vb = plat::vb;

// Qt Test treats each private slot as a test function, except the _data slots, which only feed
// rows to their partner slot.
class FormatsTest : public QObject
{
    Q_OBJECT

private slots:
    void moneyParse_data();
    void moneyParse();
    void moneyFromDouble_data();
    void moneyFromDouble();
    void moneyArithmetic();
    void moneyFromVariant();
    void formatDouble_data();
    void formatDouble();
    void formatMoney_data();
    void formatMoney();
    void plainNumber_data();
    void plainNumber();
    void val_data();
    void val();
    void roundHalfEven_data();
    void roundHalfEven();
    void dates();
    void numericKeys_data();
    void numericKeys();
    void numberText_data();
    void numberText();
};

void FormatsTest::moneyParse_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<qint64>("raw");
    QTest::addColumn<QString>("plain");
    // Raw is the amount in ten-thousandths, so "12.50" gives 12.50 × 10000 = 125000. Plain is
    // toString, which drops trailing zeros and a point with no digits after it.
    QTest::addRow("whole") << "7" << true << qint64(70000) << "7";
    QTest::addRow("two decimals") << "12.50" << true << qint64(125000) << "12.5";
    QTest::addRow("four decimals") << "-0.0001" << true << qint64(-1) << "-0.0001";
    // A fifth decimal is rounded half to even on parse. 0.00005 is half a unit between raw 0 and
    // 1, so it goes to 0. 0.00015 lies between 1 and 2, so it goes to 2.
    QTest::addRow("fifth decimal half to even down") << "0.00005" << true << qint64(0) << "0";
    QTest::addRow("fifth decimal half to even up") << "0.00015" << true << qint64(2) << "0.0002";
    QTest::addRow("blanks around") << " 3.25 " << true << qint64(32500) << "3.25";
    QTest::addRow("leading dot") << ".5" << true << qint64(5000) << "0.5";
    QTest::addRow("zeros inside the decimals") << "-10.0500" << true << qint64(-100500) << "-10.05";
    QTest::addRow("whole negative") << "-3.000" << true << qint64(-30000) << "-3";
    QTest::addRow("zeros inside the whole") << "1000000.001" << true << qint64(10000000010LL) << "1000000.001";
    // These are the qint64 limits. Raw 9223372036854775807 prints as 922337203685477.5807, and the
    // negative limit is one unit larger in magnitude.
    QTest::addRow("large") << "922337203685477.5807" << true << qint64(9223372036854775807LL) << "922337203685477.5807";
    QTest::addRow("smallest") << "-922337203685477.5808" << true << qint64(-9223372036854775807LL - 1)
                              << "-922337203685477.5808";
    // Beyond 64 bits an amount is refused, never wrapped into another amount.
    QTest::addRow("one unit too large") << "922337203685477.5808" << false << qint64(0) << "";
    QTest::addRow("one unit too small") << "-922337203685477.5809" << false << qint64(0) << "";
    QTest::addRow("seventeen digits") << "99999999999999999" << false << qint64(0) << "";
    // Raw 18446744073709551617 is 2^64 + 1, so unchecked 64-bit arithmetic would leave raw 1. The
    // row requires the text to be refused instead.
    QTest::addRow("wraps to a small amount") << "1844674407370955.1617" << false << qint64(0) << "";
    // Empty text, stray letters, a second point and a bare minus all make parse return an empty
    // optional. The raw and plain columns are then unused.
    QTest::addRow("empty") << "" << false << qint64(0) << "";
    QTest::addRow("letters") << "12a" << false << qint64(0) << "";
    QTest::addRow("two dots") << "1.2.3" << false << qint64(0) << "";
    QTest::addRow("minus only") << "-" << false << qint64(0) << "";
}

void FormatsTest::moneyParse()
{
    QFETCH(QString, text);
    QFETCH(bool, valid);
    QFETCH(qint64, raw);
    QFETCH(QString, plain);
    const auto m = Money::parse(text);
    QCOMPARE(m.has_value(), valid);
    // Only has_value is compared for refused rows, so an empty optional is never dereferenced.
    if (valid) {
        QCOMPARE(m->raw(), raw);
        QCOMPARE(m->toString(), plain);
    }
}

void FormatsTest::moneyFromDouble_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<qint64>("raw");
    QTest::addRow("two decimals exact") << 1234.56 << qint64(12345600);
    // The sum 0.1 + 0.2 is not exactly 0.3 in binary, yet rounding to four decimals lands on raw
    // 3000.
    QTest::addRow("binary noise") << 0.1 + 0.2 << qint64(3000);
    // As written, 0.00025 is 2.5 raw units and is expected to round to even 2, while 0.00035 (3.5
    // units) goes to 4.
    QTest::addRow("tie to even down") << 0.00025 << qint64(2);
    QTest::addRow("tie to even up") << 0.00035 << qint64(4);
    QTest::addRow("negative") << -2.5 << qint64(-25000);
    QTest::addRow("sum of many cents") << 19999.99 << qint64(199999900);
}

void FormatsTest::moneyFromDouble()
{
    QFETCH(double, value);
    QFETCH(qint64, raw);
    QCOMPARE(Money::fromDouble(value).raw(), raw);
}

void FormatsTest::moneyArithmetic()
{
    // The optionals are dereferenced without checks, which holds only because these literals are
    // valid amounts.
    const Money a = *Money::parse("10.10");
    const Money b = *Money::parse("0.20");
    QCOMPARE((a + b).toString(), QStringLiteral("10.3"));
    QCOMPARE((a - b - a).toString(), QStringLiteral("-0.2"));
    // Currency product rounds to four decimals, halves to even.
    QCOMPARE((*Money::parse("0.0005") * *Money::parse("0.5")).raw(), qint64(2));
    // 0.0015 × 0.5 = 0.00075, which is raw 7.5 and goes to even 8. The line above gives 0.00025,
    // raw 2.5, which goes to 2.
    QCOMPARE((*Money::parse("0.0015") * *Money::parse("0.5")).raw(), qint64(8));
    // Dividing Money by Money yields a plain double ratio.
    QCOMPARE(*Money::parse("1") / *Money::parse("4"), 0.25);
    QVERIFY(Money() < b);
    // toSqlText keeps all four decimals, trailing zeros included, unlike toString.
    QCOMPARE(Money::fromInt(3).toSqlText(), QStringLiteral("3.0000"));
    QCOMPARE((-b).toSqlText(), QStringLiteral("-0.2000"));
}

void FormatsTest::moneyFromVariant()
{
    // An invalid variant and a null double variant both read as zero rather than failing.
    QCOMPARE(Money::fromVariant(QVariant()).raw(), qint64(0));
    QCOMPARE(Money::fromVariant(QVariant(QMetaType::fromType<double>())).raw(), qint64(0));
    QCOMPARE(Money::fromVariant(QVariant(12)).raw(), qint64(120000));
    // A REAL sum of cents carries binary noise; it is rounded to four decimals on the way in.
    double sum = 0;
    for (int i = 0; i < 10; ++i)
        sum += 0.1;
    QCOMPARE(Money::fromVariant(QVariant(sum)).raw(), qint64(10000));
    // Text keeps its three decimals exactly: 99.995 becomes raw 999950.
    QCOMPARE(Money::fromVariant(QVariant(QStringLiteral("99.995"))).raw(), qint64(999950));
}

void FormatsTest::formatDouble_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QString>("expected");
    QTest::addRow("0.00 plain") << 3.14159 << "0.00" << "3.14";
    QTest::addRow("#0.00 same as 0.00") << 3.14159 << "#0.00" << "3.14";
    // Pattern formatting rounds halves away from zero, so 0.125 becomes 0.13 and -0.125 becomes
    // -0.13.
    QTest::addRow("half away from zero") << 0.125 << "0.00" << "0.13";
    QTest::addRow("negative half away") << -0.125 << "0.00" << "-0.13";
    // The doubles 2.675 and 1.005 sit slightly below their written values in binary. The expected
    // results still follow the decimal value as written.
    QTest::addRow("decimal value 2.675") << 2.675 << "0.00" << "2.68";
    QTest::addRow("1.005") << 1.005 << "0.00" << "1.01";
    QTest::addRow("no grouping") << 1234567.891 << "#0.00" << "1234567.89";
    QTest::addRow("zero") << 0.0 << "0.00" << "0.00";
    // A negative value that rounds to zero is shown without a minus sign.
    QTest::addRow("negative rounds to zero") << -0.001 << "0.00" << "0.00";
    QTest::addRow("whole") << 87.5 << "0" << "88";
    QTest::addRow("whole down") << 87.49 << "0" << "87";
    QTest::addRow("whole half away") << 2.5 << "0" << "3";
    // A trailing % multiplies by 100 before rounding, so 0.87655 × 100 = 87.655 is shown as 87.66.
    QTest::addRow("percent") << 0.8765 << "0.00%" << "87.65%";
    QTest::addRow("percent hash") << 0.87655 << "#0.00%" << "87.66%";
    QTest::addRow("percent over 100") << 1.5 << "#0.00%" << "150.00%";
    QTest::addRow("percent zero") << 0.0 << "0.00%" << "0.00%";
    // A leading minus in the pattern is printed as literal text, so the positive 0.05 shows as
    // -5.00%.
    QTest::addRow("literal minus") << 0.05 << "-0.00%" << "-5.00%";
    QTest::addRow("zero padded") << 42.0 << "000000" << "000042";
    // A pattern of # with no 0 before the point omits the zero in front of the point.
    QTest::addRow("hash without zero") << 0.5 << "#.00" << ".50";
}

void FormatsTest::formatDouble()
{
    QFETCH(double, value);
    QFETCH(QString, pattern);
    QFETCH(QString, expected);
    QCOMPARE(vb::format(value, pattern), expected);
}

void FormatsTest::formatMoney_data()
{
    QTest::addColumn<QString>("amount");
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QString>("expected");
    QTest::addRow("two decimals") << "1234.5" << "#0.00" << "1234.50";
    // Money is formatted from its exact decimal value, so 0.005 is a true tie and goes away from
    // zero.
    QTest::addRow("tie away from zero") << "0.005" << "0.00" << "0.01";
    QTest::addRow("negative tie") << "-0.005" << "0.00" << "-0.01";
    QTest::addRow("below tie") << "0.0049" << "0.00" << "0.00";
    QTest::addRow("rate as percent of hundred") << "0.8765" << "#0.00%" << "87.65%";
    QTest::addRow("rate tie") << "0.87655" << "#0.00%" << "87.66%";
    QTest::addRow("whole") << "99.5" << "0" << "100";
}

void FormatsTest::formatMoney()
{
    QFETCH(QString, amount);
    QFETCH(QString, pattern);
    QFETCH(QString, expected);
    QCOMPARE(vb::format(*Money::parse(amount), pattern), expected);
}

void FormatsTest::plainNumber_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<bool>("single");
    QTest::addColumn<QString>("expected");
    QTest::addRow("single whole") << 100.0 << true << "100";
    QTest::addRow("single fraction") << 87.5 << true << "87.5";
    // strSingle keeps seven significant digits, so 1234.56789 becomes 1234.568. At 1E+07 and
    // above, and below 0.0001, it switches to an exponent with a sign and two digits.
    QTest::addRow("single 7 digits") << 1234.56789 << true << "1234.568";
    QTest::addRow("single exponent") << 12345678.0 << true << "1.234568E+07";
    QTest::addRow("single 1E7") << 10000000.0 << true << "1E+07";
    QTest::addRow("single below 1E7") << 9999999.0 << true << "9999999";
    QTest::addRow("single small") << 0.0001 << true << "0.0001";
    QTest::addRow("single smaller") << 0.00001 << true << "1E-05";
    QTest::addRow("single negative") << -2.5 << true << "-2.5";
    QTest::addRow("zero") << 0.0 << true << "0";
    // strDouble keeps fifteen significant digits, so one third shows fifteen 3s.
    QTest::addRow("double 15 digits") << 1.0 / 3.0 << false << "0.333333333333333";
    QTest::addRow("double elapsed") << 12.25 << false << "12.25";
    QTest::addRow("double large") << 123456789012.0 << false << "123456789012";
}

void FormatsTest::plainNumber()
{
    QFETCH(double, value);
    QFETCH(bool, single);
    QFETCH(QString, expected);
    // Single rows are narrowed to float before formatting, as a caller of strSingle would do.
    QCOMPARE(single ? vb::strSingle(float(value)) : vb::strDouble(value), expected);
}

void FormatsTest::val_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("expected");
    // val reads the leading numeric prefix and stops at the first character it cannot use, so
    // "75.00%" gives 75.
    QTest::addRow("percent text") << "75.00%" << 75.0;
    QTest::addRow("dash") << QStringLiteral("—") << 0.0;
    QTest::addRow("empty") << "" << 0.0;
    QTest::addRow("letters") << "abc" << 0.0;
    QTest::addRow("leading blanks") << "  12.5xyz" << 12.5;
    QTest::addRow("negative") << "-3.25" << -3.25;
    // Blanks inside the number are skipped, so "1 2" reads as 12. A second point ends the number.
    QTest::addRow("inner blank") << "1 2" << 12.0;
    QTest::addRow("second dot stops") << "1.2.3" << 1.2;
    QTest::addRow("exponent") << "1E3" << 1000.0;
    // Text whose first non-blank character is neither a sign, a digit nor a point yields 0.
    QTest::addRow("check mark text") << QStringLiteral("√(60.00)") << 0.0;
}

void FormatsTest::val()
{
    QFETCH(QString, text);
    QFETCH(double, expected);
    QCOMPARE(vb::val(text), expected);
}

void FormatsTest::roundHalfEven_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<int>("expected");
    // cint rounds halves to even: 438.5 goes down to 438 and 439.5 goes up to 440.
    QTest::addRow("438.5") << 438.5 << 438;
    QTest::addRow("439.5") << 439.5 << 440;
    QTest::addRow("-0.5") << -0.5 << 0;
    QTest::addRow("-1.5") << -1.5 << -2;
    QTest::addRow("2.4999") << 2.4999 << 2;
    // The result is an int, so 40000.5 gives 40000 with no 16-bit limit.
    QTest::addRow("beyond 16 bits") << 40000.5 << 40000;
}

void FormatsTest::roundHalfEven()
{
    QFETCH(double, value);
    QFETCH(int, expected);
    QCOMPARE(vb::cint(value), expected);
}

void FormatsTest::dates()
{
    const QDate d(2024, 3, 7);
    // Lower- and upper-case year, month and day tokens both give zero-padded fields, and every
    // other character passes through unchanged.
    QCOMPARE(vb::formatDate(d, QStringLiteral("yyyy年mm月dd日")), QStringLiteral("2024年03月07日"));
    QCOMPARE(vb::formatDate(d, QStringLiteral("YYYY-MM-DD")), QStringLiteral("2024-03-07"));
    QCOMPARE(vb::formatDate(d, QStringLiteral("YYYYMM")), QStringLiteral("202403"));
    QCOMPARE(vb::formatDate(d, QStringLiteral("YYYYMMDD")), QStringLiteral("20240307"));
    QCOMPARE(vb::formatDate(d, QStringLiteral("YYYY/MM/DD")), QStringLiteral("2024/03/07"));
    QCOMPARE(vb::formatDate(d, QStringLiteral("YYYY年MM月")), QStringLiteral("2024年03月"));
    // dateText leaves out the time when it is exactly midnight.
    QCOMPARE(vb::dateText(QDateTime(d, QTime(0, 0))), QStringLiteral("2024-03-07"));
    QCOMPARE(vb::dateText(QDateTime(d, QTime(15, 4, 5))), QStringLiteral("2024-03-07 15:04:05"));
    QCOMPARE(vb::parseDateTime(QStringLiteral("2024-03-07")), QDateTime(d, QTime(0, 0)));
    QCOMPARE(vb::parseDateTime(QStringLiteral("2024-03-07 15:04:05")), QDateTime(d, QTime(15, 4, 5)));
    // parseDateTime accepts a space or a T before the time, and ignores milliseconds. An
    // impossible month gives an invalid QDateTime rather than a clamped one.
    QCOMPARE(vb::parseDateTime(QStringLiteral("2024-03-07T15:04:05.000")), QDateTime(d, QTime(15, 4, 5)));
    QVERIFY(!vb::parseDateTime(QStringLiteral("2024-13-07")).isValid());
    // codeOf returns the text before the first blank, or the whole text when it has no blank.
    QCOMPARE(vb::codeOf(QStringLiteral("01 东区管理处")), QStringLiteral("01"));
    QCOMPARE(vb::codeOf(QStringLiteral("01")), QStringLiteral("01"));
}

void FormatsTest::numericKeys_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("verdict");
    // Keys are character codes. The control codes 8 and 13 (Backspace and Enter) are kept.
    QTest::addRow("digit") << int('7') << "12" << int(plat::NumericKeyVerdict::Keep);
    QTest::addRow("backspace") << 8 << "12" << int(plat::NumericKeyVerdict::Keep);
    QTest::addRow("enter") << 13 << "12" << int(plat::NumericKeyVerdict::Keep);
    // A minus key is kept even when the text already holds minus signs. Only the point is judged
    // against the text, and it is refused once a point is present.
    QTest::addRow("minus twice") << int('-') << "-1-" << int(plat::NumericKeyVerdict::Keep);
    QTest::addRow("first dot") << int('.') << "12" << int(plat::NumericKeyVerdict::Keep);
    QTest::addRow("second dot") << int('.') << "1.2" << int(plat::NumericKeyVerdict::SecondDecimalPoint);
    QTest::addRow("letter") << int('a') << "" << int(plat::NumericKeyVerdict::NotNumeric);
    QTest::addRow("blank") << int(' ') << "" << int(plat::NumericKeyVerdict::NotNumeric);
}

void FormatsTest::numericKeys()
{
    QFETCH(int, key);
    QFETCH(QString, text);
    QFETCH(int, verdict);
    QCOMPARE(int(plat::checkNumericKey(key, text)), verdict);
}

void FormatsTest::numberText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("valid");
    QTest::addRow("whole") << "12" << true;
    QTest::addRow("decimal") << "12.50" << true;
    QTest::addRow("negative") << "-3" << true;
    QTest::addRow("trailing dot") << "3." << true;
    // isNumberText allows one leading minus and a trailing point, but it needs at least one digit.
    QTest::addRow("minus inside") << "1-2" << false;
    QTest::addRow("two minus") << "--3" << false;
    QTest::addRow("minus only") << "-" << false;
    QTest::addRow("empty") << "" << false;
    QTest::addRow("dot only") << "." << false;
}

void FormatsTest::numberText()
{
    QFETCH(QString, text);
    QFETCH(bool, valid);
    QCOMPARE(plat::isNumberText(text), valid);
}

// Runs the tests without an application object, so none of them may rely on one.
QTEST_APPLESS_MAIN(FormatsTest)
#include "tst_formats.moc"
