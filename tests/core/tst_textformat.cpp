// Money, dates, CSV and HTML text as every screen writes them.
#include "core/csv.h"
#include "core/textformat.h"
#include "support/formulatexts.h"

#include <QBuffer>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <cmath>

// Each slot pairs with a _data table whose rows give a text or value and what the shared text,
// money, date and spreadsheet helpers must return for it.
class TestTextFormat : public QObject
{
    Q_OBJECT

private slots:
    void moneyHasTwoDecimalsNoGrouping_data();
    void moneyHasTwoDecimalsNoGrouping();
    void storedAmountsAreAddedThenRoundedOnce_data();
    void storedAmountsAreAddedThenRoundedOnce();
    void typedAmountsReadExactlyToThePaisa_data();
    void typedAmountsReadExactlyToThePaisa();
    void amountsBeyondAnyOfficeOrNoNumberRefused_data();
    void amountsBeyondAnyOfficeOrNoNumberRefused();
    void fieldAmountsTakeRupeesAndPaiseOnly_data();
    void fieldAmountsTakeRupeesAndPaiseOnly();
    void typedNumbersKeepTheirDecimals_data();
    void typedNumbersKeepTheirDecimals();
    void plainFiguresReadAsTheGeneralReadingReadsThem();
    void numbersWrittenAsTheGeneralConversionWritesThem_data();
    void numbersWrittenAsTheGeneralConversionWritesThem();
    void minusAmountsToldApart_data();
    void minusAmountsToldApart();
    void storedDatesParseBothShapes_data();
    void storedDatesParseBothShapes();
    void displayDateUsesEnglishMonths();
    void storedTextReadsAsTheFormatParserReadsIt_data();
    void storedTextReadsAsTheFormatParserReadsIt();
    void csvQuotesEveryFieldAndDoublesQuotes_data();
    void csvQuotesEveryFieldAndDoublesQuotes();
    void csvFileIsUtf8AfterByteOrderMark();
    void csvFileReportsUnwritablePath();
    void longFilesAreWrittenWholeAcrossTheirBlocks();
    void moneyFromPaiseReadsAsTheFloatText_data();
    void moneyFromPaiseReadsAsTheFloatText();
    void textThatLooksLikeAFormulaIsKeptText_data();
    void textThatLooksLikeAFormulaIsKeptText();
    void csvFileKeepsNamesTextAndFiguresNumbers();
    void htmlIsEscaped();
};

// formatMoney writes two decimals with no digit grouping, and formatRupees puts "₹ " before that
// same text. The rows pin paisa rounding where the double sits just below a half: 2.675 gives
// "2.68" and 0.1 + 0.2 gives "0.30". A value that rounds to nothing is written "0.00", never
// "-0.00".
void TestTextFormat::moneyHasTwoDecimalsNoGrouping_data()
{
    QTest::addColumn<double>("amount");
    QTest::addColumn<QString>("plain");
    QTest::newRow("half") << 250.5 << "250.50";
    QTest::newRow("zero") << 0.0 << "0.00";
    QTest::newRow("thousands") << 1234567.891 << "1234567.89";
    QTest::newRow("float noise") << 0.1 + 0.2 << "0.30";
    QTest::newRow("half paisa rounds up") << 2.675 << "2.68";
    QTest::newRow("negative") << -45.0 << "-45.00";
    QTest::newRow("tiny negative is zero") << -0.001 << "0.00";
}

void TestTextFormat::moneyHasTwoDecimalsNoGrouping()
{
    QFETCH(double, amount);
    QFETCH(QString, plain);
    QCOMPARE(formatMoney(amount), plain);
    QCOMPARE(formatRupees(amount), QStringLiteral("₹ ") + plain);
}

// parseMoneyText and readMoneyText must agree on every row. They read the text in paise, with half
// a paisa rounding away from zero, blanks, a plus sign and exponents allowed. The bound of
// 10000000000.00 rupees, that is 1e12 paise, is itself accepted.
void TestTextFormat::typedAmountsReadExactlyToThePaisa_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<qint64>("paise");
    // Half a paisa rounds up whatever the double nearest the text would do
    // (1.005 is stored as 1.00499999..., 2.675 as 2.67499999...).
    QTest::newRow("1.005") << "1.005" << qint64(101);
    QTest::newRow("2.675") << "2.675" << qint64(268);
    QTest::newRow("1.0049") << "1.0049" << qint64(100);
    QTest::newRow("0.005") << "0.005" << qint64(1);
    QTest::newRow("0.0049999") << "0.0049999" << qint64(0);
    QTest::newRow("negative half rounds away from 0") << "-2.675" << qint64(-268);
    QTest::newRow("whole") << "1500" << qint64(150000);
    QTest::newRow("blanks and sign") << "  +250.5 " << qint64(25050);
    QTest::newRow("leading point") << ".75" << qint64(75);
    QTest::newRow("trailing point") << "12." << qint64(1200);
    QTest::newRow("leading zeros") << "000120.10" << qint64(12010);
    QTest::newRow("zero") << "0.00" << qint64(0);
    QTest::newRow("exponent") << "1.5e3" << qint64(150000);
    QTest::newRow("negative exponent") << "12345e-2" << qint64(12345);
    QTest::newRow("ten crore crore, the bound") << "10000000000.00" << qint64(1000000000000);
    QTest::newRow("the bound as an exponent") << "1e10" << qint64(1000000000000);
    // Read from the digits, the fraction .99499... is below half a paisa, so it rounds down to
    // 9999999999 paise.
    QTest::newRow("long fraction") << "99999999.99499999999999999" << qint64(9999999999);
    // Digit-grouping commas where offices write them.
    QTest::newRow("a thousand") << "1,000" << qint64(100000);
    QTest::newRow("25,000") << "25,000" << qint64(2500000);
    // Groups of two to the left of a last group of three read as Indian grouping; the commas are
    // dropped before the figure is read.
    QTest::newRow("Indian lakh") << "1,00,000" << qint64(10000000);
    QTest::newRow("Indian ten lakh") << "10,00,000" << qint64(100000000);
    QTest::newRow("Indian crore with paise") << "12,34,56,789.50" << qint64(12345678950);
    // 1,00,000.505 is 10000050.5 paise, and the half rounds up to 10000051.
    QTest::newRow("Indian, half a paisa") << "1,00,000.505" << qint64(10000051);
    QTest::newRow("international hundred thousand") << "100,000" << qint64(10000000);
    QTest::newRow("international millions") << "1,234,567.50" << qint64(123456750);
    // -1,000.125 is -100012.5 paise; rounding away from zero gives -100013.
    QTest::newRow("grouped, signed and padded") << " -1,000.125 " << qint64(-100013);
    QTest::newRow("grouped, trailing point") << "1,000." << qint64(100000);
    QTest::newRow("grouped up to the bound") << "10,000,000,000.00" << qint64(1000000000000);
}

void TestTextFormat::typedAmountsReadExactlyToThePaisa()
{
    QFETCH(QString, text);
    QFETCH(qint64, paise);
    // parseMoneyText gives only the paise, while readMoneyText also gives the kind; both are
    // checked on the same text.
    const std::optional<qint64> read = parseMoneyText(text);
    QVERIFY(read.has_value());
    QCOMPARE(*read, paise);
    QCOMPARE(readMoneyText(text).kind, MoneyTextKind::Amount);
    QCOMPARE(readMoneyText(text).paise, paise);
}

// Every refused text yields no value from parseMoneyText and zero paise from readMoneyText. The
// kind tells a number too large from text that is no number at all. Infinity and NaN count as too
// large, not as no number.
void TestTextFormat::amountsBeyondAnyOfficeOrNoNumberRefused_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("kind");
    const int tooLarge = int(MoneyTextKind::OutOfBounds);
    const int noNumber = int(MoneyTextKind::NotANumber);
    QTest::newRow("1e30") << "1e30" << tooLarge;
    QTest::newRow("-1e30") << "-1e30" << tooLarge;
    QTest::newRow("1e11") << "1e11" << tooLarge;
    QTest::newRow("100000000000") << "100000000000" << tooLarge;
    QTest::newRow("a paisa above the bound") << "10000000000.01" << tooLarge;
    // 10000000000.005 rounds to 1000000000001 paise, one above the bound, so the bound applies to
    // the rounded amount.
    QTest::newRow("rounds above the bound") << "10000000000.005" << tooLarge;
    QTest::newRow("inf") << "inf" << tooLarge;
    QTest::newRow("-inf") << "-inf" << tooLarge;
    QTest::newRow("nan") << "nan" << tooLarge;
    QTest::newRow("huge exponent") << "1e999999999999" << tooLarge;
    QTest::newRow("word") << "abc" << noNumber;
    QTest::newRow("comma decimal") << "12,5" << noNumber;
    QTest::newRow("two points") << "1.2.3" << noNumber;
    QTest::newRow("unit typed along") << "150 Rs" << noNumber;
    QTest::newRow("sign alone") << "-" << noNumber;
    QTest::newRow("point alone") << "." << noNumber;
    QTest::newRow("exponent without digits") << "1e" << noNumber;
    QTest::newRow("hex") << "0x10" << noNumber;
    // Commas anywhere but between digit groups: a decimal comma or a slip
    // of the finger, which read as grouping would be off a thousandfold.
    QTest::newRow("comma before the digits") << ",500" << noNumber;
    QTest::newRow("group of one") << "1,0" << noNumber;
    QTest::newRow("two commas") << "12,,000" << noNumber;
    QTest::newRow("last group of two") << "1,000,00" << noNumber;
    QTest::newRow("last group of four") << "1,0000" << noNumber;
    QTest::newRow("first group of four") << "1000,000" << noNumber;
    QTest::newRow("trailing comma") << "1,000," << noNumber;
    QTest::newRow("leading zero group") << "0,500" << noNumber;
    // Indian grouping puts twos left of the last three, and international grouping uses threes
    // throughout. A figure mixing the two, in either order, is refused.
    QTest::newRow("threes after twos") << "1,00,000,000" << noNumber;
    QTest::newRow("twos after a three") << "123,45,678" << noNumber;
    QTest::newRow("comma in the paise") << "1,000.5,0" << noNumber;
    QTest::newRow("comma after the point") << "1000.000,5" << noNumber;
    QTest::newRow("grouped with exponent") << "1,000e3" << noNumber;
    QTest::newRow("comma alone") << "," << noNumber;
    // The grouping here is well formed, so the kind is OutOfBounds rather than NotANumber.
    QTest::newRow("grouped beyond the bound") << "100,000,000,000" << tooLarge;
    // Text of blanks alone has its own Empty kind.
    QTest::newRow("empty") << "  " << int(MoneyTextKind::Empty);
}

void TestTextFormat::amountsBeyondAnyOfficeOrNoNumberRefused()
{
    QFETCH(QString, text);
    QFETCH(int, kind);
    QVERIFY(!parseMoneyText(text).has_value());
    QCOMPARE(int(readMoneyText(text).kind), kind);
    QCOMPARE(readMoneyText(text).paise, qint64(0));
}

// readFieldAmount is the stricter reading for an amount field. Grouping and a plus sign pass. A
// minus, an exponent, a unit or a third decimal digit, even a trailing zero, make the text no
// number. Anything above largestPaise is too large.
void TestTextFormat::fieldAmountsTakeRupeesAndPaiseOnly_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<qint64>("largestPaise");
    QTest::addColumn<int>("kind");
    QTest::addColumn<qint64>("paise");
    const int amount = int(MoneyTextKind::Amount);
    const int noNumber = int(MoneyTextKind::NotANumber);
    const int tooLarge = int(MoneyTextKind::OutOfBounds);
    // "1,00,00,000" is one crore, 1000000000 paise, exactly one paisa above this limit.
    const qint64 advance = 999'999'999; // 9999999.99
    QTest::newRow("Indian lakh") << "1,00,000" << advance << amount << qint64(10000000);
    QTest::newRow("grouped with paise") << " 25,000.50 " << advance << amount << qint64(2500050);
    QTest::newRow("one decimal") << "1500.5" << advance << amount << qint64(150050);
    QTest::newRow("trailing point") << "12." << advance << amount << qint64(1200);
    QTest::newRow("paise alone") << ".75" << advance << amount << qint64(75);
    QTest::newRow("zero") << "0" << advance << amount << qint64(0);
    QTest::newRow("the largest") << "99,99,999.99" << advance << amount << advance;
    QTest::newRow("a paisa above the largest") << "1,00,00,000" << advance << tooLarge << qint64(0);
    QTest::newRow("rupee sign typed along") << "Rs. 5,000" << advance << noNumber << qint64(0);
    QTest::newRow("comma for the point") << "5000,00" << advance << noNumber << qint64(0);
    QTest::newRow("blank between groups") << "1 000" << advance << noNumber << qint64(0);
    // A minus is refused even on zero, so "-0" cannot pass as an amount.
    QTest::newRow("minus") << "-500" << advance << noNumber << qint64(0);
    QTest::newRow("minus zero") << "-0" << advance << noNumber << qint64(0);
    QTest::newRow("plus") << "+1,500" << advance << amount << qint64(150000);
    QTest::newRow("third decimal") << "45250.759" << advance << noNumber << qint64(0);
    QTest::newRow("zeros past the paise") << "45250.750" << advance << noNumber << qint64(0);
    QTest::newRow("exponent") << "1.5e3" << advance << noNumber << qint64(0);
    QTest::newRow("capital exponent") << "15E2" << advance << noNumber << qint64(0);
    QTest::newRow("word") << "abc" << advance << noNumber << qint64(0);
    // Infinity is OutOfBounds here too, as with parseMoneyText, not NotANumber.
    QTest::newRow("infinity") << "inf" << advance << tooLarge << qint64(0);
    QTest::newRow("empty") << " " << advance << int(MoneyTextKind::Empty) << qint64(0);
}

void TestTextFormat::fieldAmountsTakeRupeesAndPaiseOnly()
{
    QFETCH(QString, text);
    QFETCH(qint64, largestPaise);
    QFETCH(int, kind);
    QFETCH(qint64, paise);
    // Both the kind and the paise are compared, so a refused text must also leave paise at zero.
    const MoneyText read = readFieldAmount(text, largestPaise);
    QCOMPARE(int(read.kind), kind);
    QCOMPARE(read.paise, paise);
}

// readTypedNumber reads the same grammar as the money reading but returns a double with all its
// decimals instead of paise. The texts it refuses here are of the kinds the money reading refuses.
void TestTextFormat::typedNumbersKeepTheirDecimals_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("read");
    QTest::addColumn<double>("number");
    QTest::newRow("a third") << "0.333" << true << 0.333;
    QTest::newRow("grouped") << "1,00,000.125" << true << 100000.125;
    QTest::newRow("trailing point") << " 12. " << true << 12.0;
    QTest::newRow("leading point") << "+.5" << true << 0.5;
    QTest::newRow("exponent") << "1.5e3" << true << 1500.0;
    QTest::newRow("no number") << "abc" << false << 0.0;
    QTest::newRow("misplaced comma") << "1,0" << false << 0.0;
    QTest::newRow("too large") << "1e30" << false << 0.0;
    QTest::newRow("empty") << "" << false << 0.0;
}

void TestTextFormat::typedNumbersKeepTheirDecimals()
{
    QFETCH(QString, text);
    QFETCH(bool, read);
    QFETCH(double, number);
    const std::optional<double> typed = readTypedNumber(text);
    QCOMPARE(typed.has_value(), read);
    // A number is compared only when one was read, so an empty optional is never dereferenced.
    if (read)
        QCOMPARE(*typed, number);
}

// A plain figure (digits and a point) is read straight, to the very number
// the general reading gives, and refused alike: whole numbers, marks with
// decimals, leading zeros, fifteen digits, the bound of whole digits.
void TestTextFormat::plainFiguresReadAsTheGeneralReadingReadsThem()
{
    // Fixed cases cover zeros, a bare leading or trailing point, fifteen digits, the 1e10 bound,
    // figures past it and a lone point.
    QStringList texts{"0", "00", "5.", ".5", "007.25", "0.000000000000001", "123456789.123456",
                      "999999999.999999", "1000000000", "9999999999", "12345678901", "1234567890123456",
                      "0.1", "0.2", "0.3", "2.675", "1.005", "33.333333333333", "100", "33", "19.5", "."};
    // Each i adds four figures: i itself, i with one decimal, i with two decimals, and seven times
    // i with three decimals. i = 1234 gives "1234", "123.4", "12.34" and "8638.042".
    for (int i = 0; i <= 1500; ++i) {
        texts << QString::number(i) << QStringLiteral("%1.%2").arg(i / 10).arg(i % 10)
              << QStringLiteral("%1.%2").arg(i / 100).arg(i % 100, 2, 10, QLatin1Char('0'))
              << QStringLiteral("%1.%2").arg(i * 7).arg(i * 13 % 1000, 3, 10, QLatin1Char('0'));
    }
    for (const QString &text : std::as_const(texts)) {
        // The general reading: an amount parseMoneyText takes, as a double.
        const std::optional<double> general = parseMoneyText(text)
            ? std::optional<double>(text.trimmed().remove(QLatin1Char(',')).toDouble())
            : std::nullopt;
        const std::optional<double> read = readTypedNumber(text);
        // Both readings must accept and refuse together. Where both read, the values must be equal
        // and share the sign bit, so a negative zero on one side alone fails.
        QVERIFY2(read.has_value() == general.has_value(), qPrintable(text));
        if (read)
            QVERIFY2(*read == *general && std::signbit(*read) == std::signbit(*general), qPrintable(text));
    }
}

// The quick forms of fixed and shortest numbers give the very text of the
// general conversion: whole numbers, halves and quarters of marks, tenths
// that are no exact binary fraction, long fractions, ties, negatives,
// negative zero and the edges of the quick forms' range.
void TestTextFormat::numbersWrittenAsTheGeneralConversionWritesThem_data()
{
    // Each row is a list. Every value in it is checked at zero to three fixed decimals and as
    // shortest text, so NaN and HUGE_VAL must also come out as the general conversion writes them.
    QTest::addColumn<QList<double>>("values");
    QTest::newRow("marks") << QList<double>{0, 1, 33, 40.5, 19.25, 99.75, 100, 450, 1250, 66.25, 0.5, 0.05};
    QTest::newRow("tenths and hundredths") << QList<double>{0.1, 0.2, 0.3, 1.1, 2.675, 1.005, 0.15, 0.25, 0.35, 1.45};
    QTest::newRow("fractions") << QList<double>{1.0 / 3, 2.0 / 3, 200.0 / 3, 0.0001, 1e-7, 123456.789};
    QTest::newRow("negatives") << QList<double>{-0.0, -1, -0.04, -0.05, -2.5, -33.333, -1e14};
    QTest::newRow("range edges") << QList<double>{999999999999999.0, 1e15, 1e15 + 2, 123456789012.34, 9.99e14,
                                                  4503599627370495.5, 1e300, std::nan(""), HUGE_VAL};
    QList<double> sweep;
    for (int i = -2000; i <= 2000; ++i)
        sweep << i / 8.0 << i / 100.0 << i * 0.07 << i / 3.0;
    QTest::newRow("sweep") << sweep;
}

void TestTextFormat::numbersWrittenAsTheGeneralConversionWritesThem()
{
    QFETCH(QList<double>, values);
    for (const double value : values) {
        // QString::number with 'f', and with 'g' at 15 digits, is the reference; the helpers must
        // match its text for every value and decimal count.
        for (int decimals = 0; decimals <= 3; ++decimals)
            QCOMPARE(fixedNumber(value, decimals), QString::number(value, 'f', decimals));
        QCOMPARE(shortestNumber(value), QString::number(value, 'g', 15));
    }
}

// What a screen refusing negative figures in its own words refuses as one:
// every number typed with a minus, those that round to 0 included.
void TestTextFormat::minusAmountsToldApart_data()
{
    // isMinusAmount is true for an in-bound amount whose sign is a minus, even one rounding to
    // zero paise. A minus before no number, before an amount past the bound, or inside the text
    // gives false.
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("minus");
    QTest::newRow("minus") << "-500" << true;
    QTest::newRow("minus zero") << " -0 " << true;
    QTest::newRow("minus zero, paise") << "-0.00" << true;
    // -0.004 is -0.4 paise and rounds to zero, yet still counts as minus.
    QTest::newRow("rounds to minus zero") << "-0.004" << true;
    QTest::newRow("minus, grouped") << "-1,500.00" << true;
    QTest::newRow("minus, exponent") << "-1e3" << true;
    QTest::newRow("plus") << "+500" << false;
    QTest::newRow("no sign") << "0" << false;
    QTest::newRow("minus before no number") << "-abc" << false;
    QTest::newRow("minus beyond any bound") << "-1e30" << false;
    QTest::newRow("minus inside") << "5-0" << false;
}

void TestTextFormat::minusAmountsToldApart()
{
    QFETCH(QString, text);
    QFETCH(bool, minus);
    QCOMPARE(isMinusAmount(text), minus);
}

// parseStoredDate trims blanks, then takes yyyy-MM-dd, with or without a time after it, or
// dd-MM-yyyy; anything else gives an invalid QDate.
void TestTextFormat::storedDatesParseBothShapes_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QDate>("date");
    QTest::newRow("iso") << "2026-03-05" << QDate(2026, 3, 5);
    QTest::newRow("iso with time") << "2026-03-05 10:15:00" << QDate(2026, 3, 5);
    QTest::newRow("day first") << "05-03-2026" << QDate(2026, 3, 5);
    QTest::newRow("blanks") << "  2026-12-13 " << QDate(2026, 12, 13);
    QTest::newRow("garbage") << "yesterday" << QDate();
    QTest::newRow("empty") << "" << QDate();
}

void TestTextFormat::storedDatesParseBothShapes()
{
    QFETCH(QString, text);
    QFETCH(QDate, date);
    QCOMPARE(parseStoredDate(text), date);
}

void TestTextFormat::displayDateUsesEnglishMonths()
{
    // Under a Hindi default locale the month must still be English. The default is set back to C
    // afterwards so that later tests in this process are not formatted under Hindi.
    QLocale::setDefault(QLocale(QLocale::Hindi, QLocale::India));
    QCOMPARE(displayDate(QDate(2026, 3, 5)), QStringLiteral("05-Mar-2026"));
    QCOMPARE(toStoredDate(QDate(2026, 3, 5)), QStringLiteral("2026-03-05"));
    QLocale::setDefault(QLocale::c());
}

// Row names are the texts themselves, covering leap days, impossible months and days, single-digit
// parts, padding blanks, other separators and non-digits.
void TestTextFormat::storedTextReadsAsTheFormatParserReadsIt_data()
{
    QTest::addColumn<QString>("text");
    for (const char *text : {"2026-03-05", "2024-02-29", "2023-02-29", "2026-02-30", "2026-13-01", "2026-00-10",
                             "0000-01-01", "0999-12-31", "9999-12-31", "2026-3-05", "2026-03-5", " 2026-03-05",
                             "2026-03-05 ", "2026/03/05", "05-03-2026", "2026-03-05 10:00:00", "abcd-ef-gh", "",
                             "2026-0a-05", "+026-03-05"})
        QTest::newRow(text) << QString::fromLatin1(text);
}

void TestTextFormat::storedTextReadsAsTheFormatParserReadsIt()
{
    QFETCH(QString, text);
    // Qt's own format parser is the reference, so dateFromStoredText must accept and refuse
    // exactly what it does: 2024-02-29 reads, 2023-02-29 does not.
    const QDate expected = QDate::fromString(text, QStringLiteral("yyyy-MM-dd"));
    QCOMPARE(dateFromStoredText(text), expected);
    // Shown as the C locale writes it, whatever the date.
    QCOMPARE(displayDate(expected), QLocale::c().toString(expected, QStringLiteral("dd-MMM-yyyy")));
}

// csvRecord quotes every field whether or not it needs it, doubles inner quotes and keeps commas
// and newlines inside the quotes; the record carries no line end.
void TestTextFormat::csvQuotesEveryFieldAndDoublesQuotes_data()
{
    QTest::addColumn<QStringList>("fields");
    QTest::addColumn<QString>("line");
    QTest::newRow("plain") << QStringList{"a", "b"} << "\"a\",\"b\"";
    QTest::newRow("inner quote") << QStringList{"6\" ruler"} << "\"6\"\" ruler\"";
    QTest::newRow("comma and newline") << QStringList{"x,y", "l1\nl2"} << "\"x,y\",\"l1\nl2\"";
    QTest::newRow("empty field") << QStringList{"", "z"} << "\"\",\"z\"";
}

void TestTextFormat::csvQuotesEveryFieldAndDoublesQuotes()
{
    QFETCH(QStringList, fields);
    QFETCH(QString, line);
    QCOMPARE(csvRecord(spreadsheetRow(fields)), line);
}

void TestTextFormat::csvFileIsUtf8AfterByteOrderMark()
{
    // Without the mark a spreadsheet reads "Śrī" and "₹" in its own code page.
    QTemporaryDir dir;
    // The file starts with the UTF-8 byte order mark, then each record followed by a single line
    // feed.
    const QString path = dir.filePath(QStringLiteral("out.csv"));
    QVERIFY(writeCsvFile(path, {{"Name", "Amount"}, {"Śrī", "₹ 5.00"}}));
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), "\xEF\xBB\xBF" + QStringLiteral("\"Name\",\"Amount\"\n\"Śrī\",\"₹ 5.00\"\n").toUtf8());
}

void TestTextFormat::csvFileReportsUnwritablePath()
{
    QTemporaryDir dir;
    QString error;
    // Missing parent folders are not created: the write fails, returns false and fills the error
    // text.
    QVERIFY(!writeCsvFile(dir.filePath(QStringLiteral("missing/folder/out.csv")), {{"a"}}, &error));
    QVERIFY(!error.isEmpty());
}

// Lists of years are written in blocks as their records come: the file is
// every record as csvRecord writes it, a character falling across a block's
// end written whole.
void TestTextFormat::longFilesAreWrittenWholeAcrossTheirBlocks()
{
    QTemporaryDir dir;
    QList<SpreadsheetRow> records;
    QString expected;
    // Each record mixes a quote to double, a formula-looking text, a negative figure, an empty
    // cell and an emoji of two UTF-16 units, so a block boundary can fall inside any kind of
    // field.
    for (int i = 0; i < 20000; ++i) {
        const SpreadsheetRow record{QStringLiteral("Śrī \"%1\"").arg(i), QStringLiteral("=HYPERLINK(%1)").arg(i),
                                    SpreadsheetCell::figure(QStringLiteral("-%1.50").arg(i)), QString(),
                                    QStringLiteral("😀 %1").arg(i)};
        records << record;
        // The expected file is built record by record with csvRecord, so the block-wise writer
        // must give the same bytes as writing every record at once.
        expected += csvRecord(record) + QLatin1Char('\n');
    }
    const QString csv = dir.filePath(QStringLiteral("long.csv"));
    QVERIFY(writeCsvFile(csv, records));
    QFile file(csv);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), kUtf8ByteOrderMark + expected.toUtf8());
    file.close();

    // A character of two halves across the first block's end.
    QString text(64 * 1024 - 1, QLatin1Char('x'));
    text += QStringLiteral("😀₹") + QString(70 * 1024, QLatin1Char('y'));
    const QString xls = dir.filePath(QStringLiteral("long.xls"));
    // writeSpreadsheetFile also puts the byte order mark before the text.
    QVERIFY(writeSpreadsheetFile(xls, text));
    QFile sheet(xls);
    QVERIFY(sheet.open(QIODevice::ReadOnly));
    QCOMPARE(sheet.readAll(), kUtf8ByteOrderMark + text.toUtf8());
}

void TestTextFormat::moneyFromPaiseReadsAsTheFloatText_data()
{
    QTest::addColumn<qint64>("paise");
    // Rows reach 2^52 - 1, 2^52 and -2^53 paise, where a double still holds every whole number,
    // plus a large figure of each sign. Each row is named by its paise count.
    for (qint64 paise : {qint64(0), qint64(5), qint64(-5), qint64(99), qint64(100), qint64(-12345),
                         qint64(84724475988), qint64(-84724475988), (qint64(1) << 52) - 1, -(qint64(1) << 52) + 1,
                         qint64(1) << 52, -(qint64(1) << 53)})
        QTest::addRow("%lld", static_cast<long long>(paise)) << paise;
}

void TestTextFormat::moneyFromPaiseReadsAsTheFloatText()
{
    QFETCH(qint64, paise);
    // formatMoneyPaise must give the text that the same rupees held as a double give at two
    // decimals.
    QCOMPARE(formatMoneyPaise(paise), QString::number(fromPaise(paise), 'f', 2));
    // An amount is rounded to the paisa first, then written the same way.
    const double amount = fromPaise(paise);
    QCOMPARE(formatMoney(amount), QString::number(fromPaise(toPaise(amount)), 'f', 2));
}

// spreadsheetText adds an apostrophe before text a spreadsheet would run: a leading formula sign,
// tab or carriage return, even after blanks. A lone minus or a name after other blanks stays as it
// is, but a tab or carriage return in front always earns the apostrophe.
void TestTextFormat::textThatLooksLikeAFormulaIsKeptText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("written");
    // FormulaTexts supplies the formula-like texts and their escaped forms, and rowName gives each
    // a printable row name.
    for (const QString &formula : FormulaTexts::all())
        QTest::newRow(qPrintable(FormulaTexts::rowName(formula))) << formula << FormulaTexts::asText(formula);
    QTest::newRow("tab") << "\tcalc" << "'\tcalc";
    QTest::newRow("carriage return") << "\rcalc" << "'\rcalc";
    QTest::newRow("minus word") << "-Rao" << "'-Rao";
    QTest::newRow("lone minus") << "-" << "-";
    QTest::newRow("empty") << "" << "";
    QTest::newRow("plain name") << "Asha Rao" << "Asha Rao";
    QTest::newRow("sign inside") << "Class 5 - A" << "Class 5 - A";
    // Blanks before the sign, which a spreadsheet drops before it runs the rest.
    const QList<std::pair<const char *, QString>> blanks{{"space", QStringLiteral(" ")},
                                                        {"spaces", QStringLiteral("   ")},
                                                        {"no-break space", QStringLiteral("\u00A0")},
                                                        {"narrow no-break space", QStringLiteral("\u202F")},
                                                        {"tab", QStringLiteral("\t")},
                                                        {"line feed", QStringLiteral("\n")},
                                                        {"carriage return and line feed", QStringLiteral("\r\n")},
                                                        {"space and line feed", QStringLiteral(" \n ")}};
    // Eight kinds of leading blank, each before four formula signs, a lone minus and a name, give
    // 48 rows.
    for (const auto &[name, blank] : blanks) {
        for (const QString &sign : {QStringLiteral("=1+1"), QStringLiteral("+1+1"), QStringLiteral("-1+1"),
                                    QStringLiteral("@SUM(1+1)")})
            QTest::newRow(qPrintable(QStringLiteral("%1 before %2").arg(QLatin1String(name), sign.left(1))))
                << blank + sign << QLatin1Char('\'') + blank + sign;
        QTest::newRow(qPrintable(QStringLiteral("%1 before a lone minus").arg(QLatin1String(name))))
            << blank + QStringLiteral("-") << (blank.startsWith(QLatin1Char('\t')) || blank.startsWith(QLatin1Char('\r'))
                                                   ? QLatin1Char('\'') + blank + QStringLiteral("-")
                                                   : blank + QStringLiteral("-"));
        QTest::newRow(qPrintable(QStringLiteral("%1 before a name").arg(QLatin1String(name))))
            << blank + QStringLiteral("Asha") << (blank.startsWith(QLatin1Char('\t')) || blank.startsWith(QLatin1Char('\r'))
                                                      ? QLatin1Char('\'') + blank + QStringLiteral("Asha")
                                                      : blank + QStringLiteral("Asha"));
    }
    // In these rows, text already opening with an apostrophe gets a second one exactly when the
    // rest would be escaped on its own. So "'Tis Rao" and "'-" stay as typed.
    QTest::newRow("blank after an apostrophe") << "' =1+1" << "'' =1+1";
    QTest::newRow("blanks alone") << " \u00A0 " << " \u00A0 ";
    QTest::newRow("apostrophe word") << "'Tis Rao" << "'Tis Rao";
    // Typed with an apostrophe already: one more, so it reads back as typed.
    QTest::newRow("typed mark") << "'=1+1" << "''=1+1";
    QTest::newRow("apostrophe and lone minus") << "'-" << "'-";
}

void TestTextFormat::textThatLooksLikeAFormulaIsKeptText()
{
    QFETCH(QString, text);
    QFETCH(QString, written);
    // Escaping through the free function and through SpreadsheetCell must agree, and
    // typedSpreadsheetText must turn the written form back into the text as typed.
    QCOMPARE(spreadsheetText(text), written);
    QCOMPARE(SpreadsheetCell(text).written(), written);
    QCOMPARE(typedSpreadsheetText(written), text);
    // A figure the program wrote goes out as it stands, whatever it begins with.
    QCOMPARE(SpreadsheetCell::figure(text).written(), text);
}

void TestTextFormat::csvFileKeepsNamesTextAndFiguresNumbers()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("out.csv"));
    // A header, one row per formula text beside a negative figure, then a row whose only figure is
    // index 1. There "-6000.00" stays bare, while "+5", left as text, gains an apostrophe.
    QList<SpreadsheetRow> records{{"Name", "Amount"}};
    for (const QString &name : FormulaTexts::all())
        records << SpreadsheetRow{name, SpreadsheetCell::figure(QStringLiteral("-1500.00"))};
    records << spreadsheetRow({"Total", "-6000.00", "+5"}, {1});
    QVERIFY(writeCsvFile(path, records));

    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // Read back through CsvReader, each name keeps its apostrophe in the file, and
    // typedSpreadsheetText removes it again. readNext returns false once the records run out.
    CsvReader reader(&file);
    CsvRecord record;
    QVERIFY(reader.readNext(&record));
    QCOMPARE(record.fields, (QStringList{"Name", "Amount"}));
    for (const QString &name : FormulaTexts::all()) {
        QVERIFY(reader.readNext(&record));
        QCOMPARE(record.fields, (QStringList{FormulaTexts::asText(name), "-1500.00"}));
        QCOMPARE(typedSpreadsheetText(record.fields.at(0)), name);
    }
    QVERIFY(reader.readNext(&record));
    QCOMPARE(record.fields, (QStringList{"Total", "-6000.00", "'+5"}));
    QVERIFY(!reader.readNext(&record));
}

void TestTextFormat::htmlIsEscaped()
{
    // Angle brackets, the ampersand and the double quote each become their entity.
    QCOMPARE(htmlEscape(QStringLiteral("<b>A & B \"C\"</b>")),
             QStringLiteral("&lt;b&gt;A &amp; B &quot;C&quot;&lt;/b&gt;"));
}

// MoneySum adds amounts before rounding once to paise. Three 0.333 give 0.999 rupees, 99.9 paise,
// which rounds to 100, where rounding each amount first would give 99.
void TestTextFormat::storedAmountsAreAddedThenRoundedOnce_data()
{
    QTest::addColumn<QList<double>>("amounts");
    QTest::addColumn<qint64>("paise");
    QTest::newRow("three thirds of a paisa's worth") << QList<double>{0.333, 0.333, 0.333} << qint64(100);
    QTest::newRow("the same taken out") << QList<double>{-0.333, -0.333, -0.333} << qint64(-100);
    // 50000 - 100.5 - 0.999 = 49898.501 rupees, or 4989850.1 paise, which rounds to 4989850.
    QTest::newRow("an opening less three of them") << QList<double>{50000, -100.5, -0.333, -0.333, -0.333}
                                                   << qint64(4989850);
    QTest::newRow("half a paisa goes away from zero") << QList<double>{0.004, 0.001} << qint64(1);
    QTest::newRow("below zero too") << QList<double>{-0.004, -0.001} << qint64(-1);
    // 0.005 - 1.0 = -0.995 rupees, or -99.5 paise, and the half goes away from zero to -100.
    QTest::newRow("a half paisa across zero") << QList<double>{0.005, -1.0} << qint64(-100);
    QTest::newRow("one amount as toPaise rounds it") << QList<double>{2.675} << toPaise(2.675);
    // A million amounts of 0.1 rupee must total exactly 10000000 paise.
    QTest::newRow("a million whole paise stay exact") << QList<double>(1000000, 0.1) << qint64(10000000);
    // NaN and infinity add nothing, so only the 12.5 rupees count.
    QTest::newRow("what is no number counts as nothing") << QList<double>{12.5, std::nan(""), HUGE_VAL}
                                                         << qint64(1250);
}

void TestTextFormat::storedAmountsAreAddedThenRoundedOnce()
{
    QFETCH(QList<double>, amounts);
    QFETCH(qint64, paise);
    MoneySum sum;
    for (double amount : amounts)
        sum += MoneySum::ofRupees(amount);
    QCOMPARE(sum.paise(), paise);
    // Taken away again, nothing is left; negated, the sign turns.
    QCOMPARE((-sum).paise(), -paise);
    // Taking every amount away again from a copy must leave exactly zero paise.
    MoneySum back = sum;
    for (double amount : amounts)
        back -= MoneySum::ofRupees(amount);
    QCOMPARE(back.paise(), 0);
}

QTEST_MAIN(TestTextFormat)
#include "tst_textformat.moc"
