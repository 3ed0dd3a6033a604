// The fee counter's rules without widgets: sessions, amounts, the cart with its fallback, previously paid, the balance.
#include "core/academicsession.h"
#include "core/textformat.h"
#include "fees/feeledger.h"
#include "feetestutil.h"

using namespace FeeLedger;
using namespace FeeTest;

// Qt Test cases for the fee ledger and academic session rules, run against a TestDatabase fixture
// rather than any screen. Each test builds its own fixture, seeds class structures, receipts and
// students through the FeeTest helpers, then checks what the FeeLedger functions return, with
// every amount held as integer paise. Data-driven tests pair a _data slot, whose rows are read
// back with QFETCH, with the test of the same name. Several tests then drop or rename a table, to
// show that a failed read is reported and not mistaken for an empty result. The metatype
// declaration lets AmountKind be used as a QTest column type.
Q_DECLARE_METATYPE(FeeLedger::AmountKind)

namespace {

// Keeps the lines' order, so a test can compare a cart by its names alone or sort them first.
QStringList names(const QList<CartLine> &lines)
{
    QStringList result;
    for (const CartLine &line : lines)
        result << line.name;
    return result;
}

// Lines written "name:rupees,name:rupees", each with "@kind" after the
// amount where a kind is stored ("Late Fine:200@charged").
QList<CartLine> linesOf(const QString &text)
{
    QList<CartLine> lines;
    // SkipEmptyParts turns an empty string into an empty list, which is how a row writes "no
    // charges expected".
    for (const QString &line : text.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        // Takes everything after the first colon and then cuts it at the '@', so "Late
        // Fine:200@charged" gives "200". The name keeps any spaces it was written with: "TUITION
        // FEE :2500" gives the name "TUITION FEE ".
        const QString amount = line.section(QLatin1Char(':'), 1).section(QLatin1Char('@'), 0, 0);
        // Where lineKindFromStored gives no value for the text after '@' (including when there is
        // no '@'), the line is taken as Structure.
        lines << CartLine{line.section(QLatin1Char(':'), 0, 0), toPaise(amount.toDouble()),
                          lineKindFromStored(line.section(QLatin1Char('@'), 1, 1)).value_or(LineKind::Structure)};
    }
    return lines;
}

// The lines as the counter carries them into a cart.
QList<CartLine> carried(QList<CartLine> lines)
{
    // Takes the list by value, so the caller's list is left unchanged. readEarlierCharges returns
    // each charge with the Carried kind, so expected lists are converted to that kind before
    // comparing.
    for (CartLine &line : lines)
        line.kind = LineKind::Carried;
    return lines;
}

// A receipt with its lines, written as linesOf() reads them: a line without
// "@kind" holds none, as an earlier version wrote it.
void addReceiptWithLines(const TestDatabase &fixture, const QString &admissionNo, const QString &session,
                         const QString &lines)
{
    // Paid and discount are both zero, so this receipt adds nothing to previouslyPaid; only its
    // item rows matter.
    addReceipt(fixture, admissionNo, session, 0, 0);
    // The highest id is the receipt just inserted, so the items below attach to it.
    const QVariant receiptId = fixture.scalar(QStringLiteral("SELECT MAX(id) FROM fee_receipts"));
    const QStringList written = lines.split(QLatin1Char(','), Qt::SkipEmptyParts);
    for (const QString &text : written) {
        // Each piece between commas is a single line, so the parsed list holds exactly one entry.
        const CartLine line = linesOf(text).constFirst();
        // A kind is stored only where the text had "@kind"; otherwise the column is left NULL, the
        // way a receipt written without kinds looks. Example: "Bus Fee:600" stores NULL, while
        // "Bus Fee:600@charged" stores storedLineKind of the parsed kind.
        const QVariant kind = text.contains(QLatin1Char('@')) ? QVariant(storedLineKind(line.kind)) : QVariant();
        // The amount goes back into the table in rupees via fromPaise, matching how the fixture's
        // other rows hold amounts.
        QVERIFY(fixture.exec(QStringLiteral("INSERT INTO fee_receipt_items (receipt_id, fee_name, amount, line_kind) "
                                            "VALUES (?, ?, ?, ?)"),
                             {receiptId, line.name, fromPaise(line.paise), kind}));
    }
}

} // namespace

// Each private slot is one test. QTest runs a slot ending in _data first and passes each of its
// rows to the slot of the same name without the suffix.
class TestFeeLedger : public QObject
{
    Q_OBJECT

private slots:
    void sessionsOffered_data();
    void sessionsOffered();
    void counterAddsStoredSessionsNewestFirst();
    void amountText_data();
    void amountText();
    void cartTakesClassLinesAboveZeroWithoutAdmission();
    void cartFallsBackToGlobalDefault_data();
    void cartFallsBackToGlobalDefault();
    void previouslyPaidCountsPaymentsAndDiscountsOfTheSession();
    void feesBeyondTheStructureCountOnceEach_data();
    void feesBeyondTheStructureCountOnceEach();
    void earlierChargesReadFromTheSessionsReceipts();
    void earlierChargesReadByTheKindStored_data();
    void earlierChargesReadByTheKindStored();
    void totals_data();
    void totals();
    void studentFoundInAnyLetterCase();
    void chargeIsWhatTheCounterWouldAsk();
};

// The rows sit on both sides of the 31 March / 1 April boundary. On 31 March 2026 the list still
// runs 2024-2025 to 2026-2027, on 1 April 2026 it moves up to 2025-2026 to 2027-2028, and 1
// January 2027 keeps that later list.
void TestFeeLedger::sessionsOffered_data()
{
    QTest::addColumn<QDate>("day");
    QTest::addColumn<QStringList>("sessions");
    QTest::newRow("15 March") << QDate(2026, 3, 15)
                              << QStringList{QStringLiteral("2024-2025"), QStringLiteral("2025-2026"),
                                             QStringLiteral("2026-2027")};
    QTest::newRow("31 March") << QDate(2026, 3, 31)
                              << QStringList{QStringLiteral("2024-2025"), QStringLiteral("2025-2026"),
                                             QStringLiteral("2026-2027")};
    QTest::newRow("1 April") << QDate(2026, 4, 1)
                             << QStringList{QStringLiteral("2025-2026"), QStringLiteral("2026-2027"),
                                            QStringLiteral("2027-2028")};
    QTest::newRow("1 January") << QDate(2027, 1, 1)
                               << QStringList{QStringLiteral("2025-2026"), QStringLiteral("2026-2027"),
                                              QStringLiteral("2027-2028")};
}

void TestFeeLedger::sessionsOffered()
{
    QFETCH(QDate, day);
    QFETCH(QStringList, sessions);
    QCOMPARE(AcademicSession::around(day), sessions);
    // current() must be the entry of around() at kCurrentIndex, so the two can never disagree
    // about the day's session.
    QCOMPARE(AcademicSession::current(day), sessions.at(AcademicSession::kCurrentIndex));
}

// The structures add one session far ahead, one far back, one already in around(), and one with an
// empty session.
void TestFeeLedger::counterAddsStoredSessionsNewestFirst()
{
    TestDatabase fixture;
    addStructure(fixture, QStringLiteral("Class 1"), QStringLiteral("2019-2020"), {{QStringLiteral("Tuition Fee"), 10}});
    addStructure(fixture, QStringLiteral("Class 1"), QStringLiteral("2030-2031"), {{QStringLiteral("Tuition Fee"), 10}});
    addStructure(fixture, QStringLiteral("Class 2"), QStringLiteral("2026-2027"), {{QStringLiteral("Tuition Fee"), 10}});
    addStructure(fixture, QStringLiteral("Class 2"), QString(), {{QStringLiteral("Tuition Fee"), 10}});

    // The three around() sessions come first. After them come stored sessions not already listed,
    // newest first: 2030-2031 comes before 2019-2020. The stored 2026-2027 is not added a second
    // time, and the empty session adds nothing.
    QCOMPARE(counterSessions(fixture.db(), QDate(2026, 4, 1)),
             (QStringList{QStringLiteral("2025-2026"), QStringLiteral("2026-2027"), QStringLiteral("2027-2028"),
                          QStringLiteral("2030-2031"), QStringLiteral("2019-2020")}));

    // With the structure table gone, counterSessions still offers the sessions around the day and
    // does not come back empty.
    fixture.exec(QStringLiteral("DROP TABLE fee_structure_master"));
    QCOMPARE(counterSessions(fixture.db(), QDate(2026, 4, 1)), AcademicSession::around(QDate(2026, 4, 1)));
}

void TestFeeLedger::amountText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<FeeLedger::AmountKind>("kind");
    QTest::addColumn<qint64>("paise");
    // Empty text and text of blanks alike are Empty, not NotANumber, so a blank field can be told
    // apart from a typo.
    QTest::newRow("empty") << QString() << AmountKind::Empty << qint64(0);
    QTest::newRow("blanks") << QStringLiteral("   ") << AmountKind::Empty << qint64(0);
    QTest::newRow("whole") << QStringLiteral("1500") << AmountKind::Number << qint64(150000);
    QTest::newRow("decimals, padded") << QStringLiteral(" 1500.50 ") << AmountKind::Number << qint64(150050);
    // 0.1 rupee must give exactly 10 paise, with no floating-point drift such as 9.
    QTest::newRow("tenth of a rupee") << QStringLiteral("0.1") << AmountKind::Number << qint64(10);
    // Rupees and paise only, as every amount field reads them: once 10.01 and 1000.00.
    QTest::newRow("third decimal") << QStringLiteral("10.006") << AmountKind::NotANumber << qint64(0);
    // Exponent notation is refused even where the value would be a whole number of rupees.
    QTest::newRow("exponent") << QStringLiteral("1e3") << AmountKind::NotANumber << qint64(0);
    // A leading plus is accepted as an ordinary number.
    QTest::newRow("plus") << QStringLiteral("+250") << AmountKind::Number << qint64(25000);
    // A minus is told apart, so that the screens refuse it as a figure below 0;
    // the figure still counts in a total as typed.
    QTest::newRow("negative") << QStringLiteral("-250") << AmountKind::Negative << qint64(-25000);
    // The sign alone makes "-0" Negative, even though its figure is 0 paise.
    QTest::newRow("minus zero") << QStringLiteral("-0") << AmountKind::Negative << qint64(0);
    QTest::newRow("zero") << QStringLiteral("0.00") << AmountKind::Number << qint64(0);
    QTest::newRow("letters") << QStringLiteral("abc") << AmountKind::NotANumber << qint64(0);
    QTest::newRow("number then letters") << QStringLiteral("12abc") << AmountKind::NotANumber << qint64(0);
    // A comma is accepted between thousands, giving 150000 paise, but a comma used as a decimal
    // mark on the next row is refused.
    QTest::newRow("thousands separator") << QStringLiteral("1,500") << AmountKind::Number << qint64(150000);
    QTest::newRow("decimal comma") << QStringLiteral("1500,50") << AmountKind::NotANumber << qint64(0);
    QTest::newRow("infinity") << QStringLiteral("inf") << AmountKind::NotANumber << qint64(0);
    QTest::newRow("not a number") << QStringLiteral("nan") << AmountKind::NotANumber << qint64(0);
    // 1e300 rupees cannot be held as qint64 paise and is refused like the other non-numbers.
    QTest::newRow("absurdly large") << QStringLiteral("1e300") << AmountKind::NotANumber << qint64(0);
}

void TestFeeLedger::amountText()
{
    QFETCH(QString, text);
    QFETCH(FeeLedger::AmountKind, kind);
    QFETCH(qint64, paise);
    const Amount amount = parseAmount(text);
    QCOMPARE(amount.kind, kind);
    QCOMPARE(amount.paise, paise);
    // paiseOrZero must give the same figure parseAmount does for every row, including 0 for
    // NotANumber and the signed figure for Negative.
    QCOMPARE(paiseOrZero(text), paise);
}

// Three rules are checked here: zero-amount lines are left out, lines whose name mentions
// admission in either letter case are left out, and another session's or the global class's lines
// are not mixed in.
void TestFeeLedger::cartTakesClassLinesAboveZeroWithoutAdmission()
{
    TestDatabase fixture;
    addStructure(fixture, QStringLiteral("Class 5"), QStringLiteral("2025-2026"),
                 {{QStringLiteral("Tuition Fee"), 12000},
                  {QStringLiteral("Admission / Readmission Fee"), 5000},
                  {QStringLiteral("Examination Fees"), 1500.5},
                  {QStringLiteral("Library Fee"), 0},
                  {QStringLiteral("Late READMISSION charge"), 300},
                  {QStringLiteral("Magazine"), 250.25}});
    addStructure(fixture, QStringLiteral("Class 5"), QStringLiteral("2024-2025"), {{QStringLiteral("Calendar"), 80}});
    addStructure(fixture, QString::fromLatin1(kGlobalClass), QStringLiteral("2025-2026"), {{QStringLiteral("Calendar"), 80}});

    bool ok = false;
    // ok reports whether the read worked, apart from whether any lines came back.
    const QList<CartLine> lines = classStructureLines(fixture.db(), QStringLiteral("Class 5"),
                                                      QStringLiteral("2025-2026"), &ok);
    QVERIFY(ok);
    QStringList got = names(lines);
    // Sorted so the check does not depend on the order the query returns lines in.
    got.sort();
    QCOMPARE(got, (QStringList{QStringLiteral("Examination Fees"), QStringLiteral("Magazine"),
                               QStringLiteral("Tuition Fee")}));
    // 12000 + 1500.50 + 250.25 rupees gives 1375075 paise. The half-rupee and quarter-rupee
    // amounts show that the paise survive storage.
    QCOMPARE(cartTotal(lines), qint64(1200000 + 150050 + 25025));
    // The cart trims the class it is given, as the student's class is stored.
    QCOMPARE(cartLines(fixture.db(), QStringLiteral(" Class 5 "), QStringLiteral("2025-2026")), lines);

    // After the table is dropped, the call returns an empty list with ok false, so a failed read
    // is not taken for a class with no fees.
    fixture.exec(QStringLiteral("DROP TABLE fee_structure_master"));
    QVERIFY(classStructureLines(fixture.db(), QStringLiteral("Class 5"), QStringLiteral("2025-2026"), &ok).isEmpty());
    QVERIFY(!ok);
}

// Every row except the first leaves Class 3 with no usable line for 2025-2026: none at all, only
// another session's, only an admission line, or only a zero amount. In each of those the cart
// takes the global class's lines. That fallback itself drops its own admission line and its
// 2024-2025 Calendar, leaving only Development Fund.
void TestFeeLedger::cartFallsBackToGlobalDefault_data()
{
    QTest::addColumn<QString>("ownParticular");
    QTest::addColumn<double>("ownAmount");
    QTest::addColumn<QString>("ownSession");
    QTest::addColumn<bool>("globalExists");
    QTest::addColumn<QStringList>("expected");
    const QStringList global{QStringLiteral("Development Fund")};
    QTest::newRow("own structure wins") << QStringLiteral("Tuition Fee") << 900.0 << QStringLiteral("2025-2026")
                                        << true << QStringList{QStringLiteral("Tuition Fee")};
    QTest::newRow("no own structure") << QString() << 0.0 << QString() << true << global;
    QTest::newRow("own only in another session") << QStringLiteral("Tuition Fee") << 900.0
                                                  << QStringLiteral("2024-2025") << true << global;
    QTest::newRow("own only admission") << QStringLiteral("Admission / Readmission Fee") << 900.0
                                        << QStringLiteral("2025-2026") << true << global;
    QTest::newRow("own only zero") << QStringLiteral("Tuition Fee") << 0.0 << QStringLiteral("2025-2026") << true
                                   << global;
    QTest::newRow("neither") << QString() << 0.0 << QString() << false << QStringList();
}

void TestFeeLedger::cartFallsBackToGlobalDefault()
{
    QFETCH(QString, ownParticular);
    QFETCH(double, ownAmount);
    QFETCH(QString, ownSession);
    QFETCH(bool, globalExists);
    QFETCH(QStringList, expected);
    TestDatabase fixture;
    if (!ownParticular.isEmpty())
        addStructure(fixture, QStringLiteral("Class 3"), ownSession, {{ownParticular, ownAmount}});
    // The global class holds an admission line and another session's line, so the expected list
    // shows both are filtered from the fallback too.
    if (globalExists) {
        addStructure(fixture, QString::fromLatin1(kGlobalClass), QStringLiteral("2025-2026"),
                     {{QStringLiteral("Development Fund"), 700}, {QStringLiteral("Admission / Readmission Fee"), 900}});
        addStructure(fixture, QString::fromLatin1(kGlobalClass), QStringLiteral("2024-2025"), {{QStringLiteral("Calendar"), 50}});
    }
    QCOMPARE(names(cartLines(fixture.db(), QStringLiteral("Class 3"), QStringLiteral("2025-2026"))), expected);
}

// previouslyPaid adds payments and discounts together. For ADM-7 in 2025-2026 that is 3000.10 +
// 500 + 1499.90 = 5000 rupees, or 500000 paise.
void TestFeeLedger::previouslyPaidCountsPaymentsAndDiscountsOfTheSession()
{
    TestDatabase fixture;
    addReceipt(fixture, QStringLiteral("ADM-7"), QStringLiteral("2025-2026"), 3000.10, 500);
    // The lower-case admission number must still count toward ADM-7.
    addReceipt(fixture, QStringLiteral("adm-7"), QStringLiteral("2025-2026"), 1499.90, 0);
    addReceipt(fixture, QStringLiteral("ADM-7"), QStringLiteral("2024-2025"), 9999, 0);
    // ADM-70 must not be counted for ADM-7, so the match is on the whole number, not a prefix.
    addReceipt(fixture, QStringLiteral("ADM-70"), QStringLiteral("2025-2026"), 8888, 0);

    const QSqlDatabase db = fixture.db();
    QCOMPARE(previouslyPaid(db, QStringLiteral("Adm-7"), QStringLiteral("2025-2026")), qint64(500000));
    QCOMPARE(previouslyPaid(db, QStringLiteral("ADM-7"), QStringLiteral("2024-2025")), qint64(999900));
    QCOMPARE(previouslyPaid(db, QStringLiteral("ADM-7"), QStringLiteral("2026-2027")), qint64(0));
    // An empty admission number gives 0 rather than matching any receipt.
    QCOMPARE(previouslyPaid(db, QString(), QStringLiteral("2025-2026")), qint64(0));
}

// In these rows, lines whose name the structure holds never count, in any letter case and at any
// amount. Any other name and amount counts as many times as the one receipt holding it most often
// holds it. For example, Late Fine:200 appears 1, 2 and 2 times, so it counts twice. Bus Fee at
// 600 appears once on two receipts, so it counts once.
void TestFeeLedger::feesBeyondTheStructureCountOnceEach_data()
{
    QTest::addColumn<QString>("receipts");   // each receipt's lines, receipts parted by "|"
    QTest::addColumn<QString>("charges");
    // The structure's cart holds "Tuition Fee" and "Examination Fees".
    QTest::newRow("no receipt") << QString() << QString();
    QTest::newRow("taken by hand, later receipts without it")
        << "Tuition Fee:12000,Admission Fee:5000|Tuition Fee:12000" << "Admission Fee:5000";
    QTest::newRow("carried on every later receipt")
        << "Tuition Fee:12000,Admission Fee:5000|Tuition Fee:12000,Admission Fee:5000|Admission Fee:5000"
        << "Admission Fee:5000";
    QTest::newRow("taken again by hand on an earlier version's receipts")
        << "Admission Fee:5000|Bus Fee:600,Admission Fee:5000|Bus Fee:600" << "Admission Fee:5000,Bus Fee:600";
    QTest::newRow("a second fine beside the carried one")
        << "Late Fine:200|Late Fine:200,Late Fine:200|Late Fine:200,Late Fine:200" << "Late Fine:200,Late Fine:200";
    QTest::newRow("one name, two amounts") << "Late Fine:200|Late Fine:200,Late Fine:250"
                                           << "Late Fine:200,Late Fine:250";
    QTest::newRow("structure lines, whatever their amount then")
        << "Tuition Fee:11000,Examination Fees:1500|Tuition Fee:12000" << QString();
    // A fee whose head the structure holds is charged once, by the
    // structure at its amount, however it was also written by hand.
    QTest::newRow("names compared in any letter case") << "tuition fee:500" << QString();
    QTest::newRow("a structure line's name added by hand")
        << "Tuition Fee:12000,Examination Fees:1500,Tuition Fee:2500|Tuition Fee:12000,Tuition Fee:2500" << QString();
    QTest::newRow("a structure line's name twice by hand") << "Tuition Fee:12000,Tuition Fee:2500,Tuition Fee:2500"
                                                           << QString();
    // A zero-amount line is not a charge, even though its name is not in the structure.
    QTest::newRow("a line of nothing") << "Calendar:0,Late Fine:200" << "Late Fine:200";
}

void TestFeeLedger::feesBeyondTheStructureCountOnceEach()
{
    QFETCH(QString, receipts);
    QFETCH(QString, charges);
    TestDatabase fixture;
    // An earlier version's receipts (their lines hold no kind) of a session
    // whose class, Class 5, has these two lines in its cart today.
    addStructure(fixture, QStringLiteral("Class 5"), QStringLiteral("2025-2026"),
                 {{QStringLiteral("Tuition Fee"), 12000}, {QStringLiteral("Examination Fees"), 1500}});
    // Receipts are parted by '|'; each piece becomes one receipt whose lines carry no kind.
    for (const QString &receipt : receipts.split(QLatin1Char('|'), Qt::SkipEmptyParts))
        addReceiptWithLines(fixture, QStringLiteral("ADM-7"), QStringLiteral("2025-2026"), receipt);
    QCOMPARE(readEarlierCharges(fixture.db(), QStringLiteral("ADM-7"), QStringLiteral("2025-2026"),
                                QStringLiteral("Class 5")),
             std::optional<QList<CartLine>>(carried(linesOf(charges))));
}

void TestFeeLedger::earlierChargesReadFromTheSessionsReceipts()
{
    TestDatabase fixture;
    // The structure holds only Tuition Fee, so Admission Fee and Late Fine are charges beyond it.
    addStructure(fixture, QStringLiteral("Class 5"), QStringLiteral("2025-2026"), {{QStringLiteral("Tuition Fee"), 12000}});
    const QString structure = QStringLiteral("Class 5");
    addReceiptWithLines(fixture, QStringLiteral("ADM-7"), QStringLiteral("2025-2026"),
                        QStringLiteral("Tuition Fee:12000,Admission Fee:5000"));
    addReceiptWithLines(fixture, QStringLiteral("adm-7"), QStringLiteral("2025-2026"),
                        QStringLiteral("Tuition Fee:12000,Admission Fee:5000,Late Fine:200"));
    // These two receipts belong to another session and another admission number, and neither may
    // appear in the result.
    addReceiptWithLines(fixture, QStringLiteral("ADM-7"), QStringLiteral("2024-2025"), QStringLiteral("Bus Fee:600"));
    addReceiptWithLines(fixture, QStringLiteral("ADM-70"), QStringLiteral("2025-2026"), QStringLiteral("Picnic:400"));
    const QSqlDatabase db = fixture.db();

    QString error;
    QCOMPARE(readEarlierCharges(db, QStringLiteral("Adm-7"), QStringLiteral("2025-2026"), structure, &error),
             std::optional<QList<CartLine>>(carried(linesOf(QStringLiteral("Admission Fee:5000,Late Fine:200")))));
    QVERIFY(error.isEmpty());
    // A session without receipts gives an empty list that is still present, not nullopt.
    QCOMPARE(readEarlierCharges(db, QStringLiteral("ADM-7"), QStringLiteral("2026-2027"), structure),
             std::optional<QList<CartLine>>(QList<CartLine>()));
    // The charge is what the counter asks for besides the structure's cart.
    addStudent(fixture, QStringLiteral("ADM-7"), QStringLiteral("Asha Rao"), QStringLiteral("Class 5"),
               QStringLiteral("A"), QStringLiteral("2025-2026"));
    const Charge charge = chargeFor(db, *findStudent(db, QStringLiteral("ADM-7")), QStringLiteral("2025-2026"));
    QCOMPARE(charge.earlierCharges, carried(linesOf(QStringLiteral("Admission Fee:5000,Late Fine:200"))));
    // Grand total is the structure's 12000 plus the earlier charges 5000 and 200, which makes
    // 17200 rupees.
    QCOMPARE(charge.grandTotal, toPaise(17200));

    // A read that fails is no empty list of charges.
    QVERIFY(fixture.exec(QStringLiteral("ALTER TABLE fee_receipt_items RENAME TO fee_receipt_items_away")));
    // A failed read returns nullopt, and error names the table that could not be read.
    QVERIFY(!readEarlierCharges(db, QStringLiteral("ADM-7"), QStringLiteral("2025-2026"), structure, &error));
    QVERIFY2(error.contains(QStringLiteral("fee_receipt_items")), qPrintable(error));
}

// Where receipts store a kind, the kind decides. Charged lines count once each time they appear,
// while carried and structure lines never count. Receipts without kinds on the same student are
// still read by the name rules of feesBeyondTheStructureCountOnceEach.
void TestFeeLedger::earlierChargesReadByTheKindStored_data()
{
    QTest::addColumn<QString>("receipts");   // each receipt's lines, receipts parted by "|"
    QTest::addColumn<QString>("charges");
    // The structure's cart holds "Tuition Fee" today.
    QTest::newRow("charged lines count each, carried and structure lines none")
        << "Tuition Fee:12000@structure,Late Fine:100@charged"
           "|Tuition Fee:12000@structure,Late Fine:100@carried,Late Fine:100@charged"
        << "Late Fine:100,Late Fine:100";
    QTest::newRow("a structure line under a name the structure has no more")
        << "School / College Dues:12000@structure|School / College Dues:12000@structure" << QString();
    // Charged by hand, a fee keeps the amount it was charged at, whether
    // the structure holds its head or not (the structure's line gives way
    // to it: structureBeside).
    QTest::newRow("a fee charged under a structure line's name")
        << "Tuition Fee:12000@structure,Tuition Fee:2500@charged|Tuition Fee:12000@structure,Tuition Fee:2500@carried"
        << "Tuition Fee:2500";
    QTest::newRow("a fee charged before its head was put into the structure")
        << "Tuition Fee:12000@structure,TUITION FEE :2500@charged" << "TUITION FEE :2500";
    QTest::newRow("an earlier version's receipts, then this version's")
        << "Tuition Fee:12000,Admission Fee:5000|Tuition Fee:12000@structure,Admission Fee:5000@carried,"
           "Bus Fee:600@charged"
        << "Admission Fee:5000,Bus Fee:600";
    QTest::newRow("an earlier version's line of a name the structure has no more")
        << "School / College Dues:12000" << "School / College Dues:12000";
}

void TestFeeLedger::earlierChargesReadByTheKindStored()
{
    QFETCH(QString, receipts);
    QFETCH(QString, charges);
    TestDatabase fixture;
    addStructure(fixture, QStringLiteral("Class 5"), QStringLiteral("2025-2026"), {{QStringLiteral("Tuition Fee"), 12000}});
    // Same receipt building as in feesBeyondTheStructureCountOnceEach, but here lines may carry
    // "@kind".
    for (const QString &receipt : receipts.split(QLatin1Char('|'), Qt::SkipEmptyParts))
        addReceiptWithLines(fixture, QStringLiteral("ADM-7"), QStringLiteral("2025-2026"), receipt);
    QCOMPARE(readEarlierCharges(fixture.db(), QStringLiteral("ADM-7"), QStringLiteral("2025-2026"),
                                QStringLiteral("Class 5")),
             std::optional<QList<CartLine>>(carried(linesOf(charges))));
}

// As the rows show, netPayable is grandTotal minus previouslyPaid, floored at zero. Balance is
// netPayable minus discount minus paid, and it may go below zero. First row: 1350000 − 500000 =
// 850000, then 850000 − 50000 − 300000 = 500000. In the fourth row, 100000 − 150000 floors to 0,
// so the balance is 0 − 1000 − 2000 = −3000.
void TestFeeLedger::totals_data()
{
    QTest::addColumn<qint64>("grandTotal");
    QTest::addColumn<qint64>("previous");
    QTest::addColumn<qint64>("discount");
    QTest::addColumn<qint64>("paid");
    QTest::addColumn<qint64>("netPayable");
    QTest::addColumn<qint64>("balance");
    QTest::newRow("the counter's example") << qint64(1350000) << qint64(500000) << qint64(50000) << qint64(300000)
                                           << qint64(850000) << qint64(500000);
    QTest::newRow("paid in full") << qint64(1350000) << qint64(0) << qint64(0) << qint64(1350000) << qint64(1350000)
                                  << qint64(0);
    QTest::newRow("overpaid today") << qint64(100000) << qint64(0) << qint64(0) << qint64(120000) << qint64(100000)
                                    << qint64(-20000);
    QTest::newRow("earlier receipts exceed the cart") << qint64(100000) << qint64(150000) << qint64(1000)
                                                      << qint64(2000) << qint64(0) << qint64(-3000);
    QTest::newRow("paise add up exactly") << qint64(10 + 20) << qint64(0) << qint64(0) << qint64(30) << qint64(30)
                                          << qint64(0);
}

void TestFeeLedger::totals()
{
    QFETCH(qint64, grandTotal);
    QFETCH(qint64, previous);
    QFETCH(qint64, discount);
    QFETCH(qint64, paid);
    QFETCH(qint64, netPayable);
    QFETCH(qint64, balance);
    // The discount goes in but is not read back; its effect shows only in the balance.
    const Totals totals = computeTotals(grandTotal, previous, discount, paid);
    QCOMPARE(totals.grandTotal, grandTotal);
    QCOMPARE(totals.previouslyPaid, previous);
    QCOMPARE(totals.netPayable, netPayable);
    QCOMPARE(totals.balance, balance);
}

void TestFeeLedger::studentFoundInAnyLetterCase()
{
    TestDatabase fixture;
    addStudent(fixture, QStringLiteral("ADM-2025-001"), QStringLiteral("Asha Rao"), QStringLiteral("Class 5"),
               QStringLiteral("A"), QStringLiteral("2025-2026"));

    // Leading and trailing blanks are trimmed and letter case is ignored, while the result carries
    // the stored spelling.
    const std::optional<Student> found = findStudent(fixture.db(), QStringLiteral("  adm-2025-001 "));
    QVERIFY(found.has_value());
    QCOMPARE(found->admissionNo, QStringLiteral("ADM-2025-001"));
    QCOMPARE(found->name, QStringLiteral("Asha Rao"));
    QCOMPARE(found->className, QStringLiteral("Class 5"));
    QCOMPARE(found->section, QStringLiteral("A"));
    QCOMPARE(found->session, QStringLiteral("2025-2026"));

    // The error starts out non-empty to prove that a plain not-found clears it.
    QString error = QStringLiteral("stale");
    // One character short of a real admission number finds nothing, so matching is not by prefix.
    QVERIFY(!findStudent(fixture.db(), QStringLiteral("ADM-2025-00"), &error).has_value());
    QVERIFY(error.isEmpty());
    QVERIFY(!findStudent(fixture.db(), QStringLiteral("   ")).has_value());
    // The student's stored session wins over the one passed in; the passed session is used only
    // when the stored one is empty.
    QCOMPARE(sessionForStudent(*found, QStringLiteral("2026-2027")), QStringLiteral("2025-2026"));
    Student noSession = *found;
    noSession.session.clear();
    QCOMPARE(sessionForStudent(noSession, QStringLiteral("2026-2027")), QStringLiteral("2026-2027"));

    // A student who cannot be read is told apart from no student.
    QVERIFY(fixture.exec(QStringLiteral("ALTER TABLE student_admissions RENAME TO students_away")));
    QVERIFY(!findStudent(fixture.db(), QStringLiteral("ADM-2025-001"), &error).has_value());
    QVERIFY2(error.contains(QStringLiteral("student_admissions")), qPrintable(error));
}

void TestFeeLedger::chargeIsWhatTheCounterWouldAsk()
{
    TestDatabase fixture;
    addStudent(fixture, QStringLiteral("ADM-2025-001"), QStringLiteral("Asha Rao"), QStringLiteral("Class 5"),
               QStringLiteral("A"), QStringLiteral("2025-2026"));
    addStructure(fixture, QStringLiteral("Class 5"), QStringLiteral("2025-2026"),
                 {{QStringLiteral("Tuition Fee"), 12000}, {QStringLiteral("Examination Fees"), 1500},
                  {QStringLiteral("Admission / Readmission Fee"), 5000}});
    // The receipt's admission number differs in case from the student's, and it must still be
    // counted: 4500 paid plus 500 discount makes 500000 paise.
    addReceipt(fixture, QStringLiteral("adm-2025-001"), QStringLiteral("2025-2026"), 4500, 500);

    const Student student = *findStudent(fixture.db(), QStringLiteral("ADM-2025-001"));
    // An empty fallback session is fine here, since the student's stored 2025-2026 is used.
    const Charge charge = chargeFor(fixture.db(), student, sessionForStudent(student, QString()));
    QCOMPARE(charge.session, QStringLiteral("2025-2026"));
    // The admission line is left out, leaving Tuition and Examination: 12000 + 1500 = 13500
    // rupees, or 1350000 paise.
    QCOMPARE(charge.lines.size(), 2);
    QCOMPARE(charge.grandTotal, qint64(1350000));
    QCOMPARE(charge.previouslyPaid, qint64(500000));
    // 1350000 − 500000 = 850000 paise still payable.
    QCOMPARE(charge.netPayable, qint64(850000));
}

// QTEST_MAIN provides main(). The moc include is needed because the Q_OBJECT class is declared in
// this .cpp file.
QTEST_MAIN(TestFeeLedger)
#include "tst_feeledger.moc"
