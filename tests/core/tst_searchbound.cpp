// Every search box's search answers, however much text is pasted into it, and finds the text as typed.
#include "accounts/voucherregister.h"
#include "core/textformat.h"
#include "fees/dailyfeereportdata.h"
#include "fees/feecollectiondata.h"
#include "services/canteendata.h"
#include "services/transportdata.h"
#include "staff/viewstaffdata.h"
#include "students/studentadmission.h"
#include "students/studentlist.h"
#include "support/screentest.h"
#include "support/scriptedprompts.h"
#include "support/testdatabase.h"

#include <QLineEdit>
#include <QSqlError>
#include <QSqlQuery>
#include <QtTest>
#include <functional>

using ScreenTest::child;

namespace {

struct Answer
{
    bool ok = false;
    QString error;
    int rows = 0;
};

using Search = std::function<Answer(const QSqlDatabase &, const QString &)>;

template <typename Result>
Answer answerOf(const Result &result)
{
    return {result.ok, result.error, int(result.rows.size())};
}

// What a screen's list shows after a search: its rows, every one of them
// read whole (a row whose read failed stays blank), and a failure that a
// box reported.
Answer shownAnswer(const ScriptedPrompts &prompts, QTableWidget *list)
{
    QCoreApplication::processEvents();
    Answer answer{true, QString(), list->rowCount()};
    for (const RecordedPrompt &message : prompts.messages()) {
        if (message.icon == QMessageBox::Critical) {
            answer.ok = false;
            answer.error = message.title + QStringLiteral(": ") + message.text;
        }
    }
    for (int row = 0; row < list->rowCount(); ++row) {
        if (ScreenTest::itemText(list, row, 0).isEmpty())
            return {false, QStringLiteral("row %1 was not read").arg(row), 0};
    }
    return answer;
}

// Types the text into a student screen's search box and presses its button.
template <typename Screen>
Answer searchOnScreen(const QString &text, const char *button, const char *list)
{
    ScriptedPrompts prompts;
    Screen screen;
    screen.show();
    child<QLineEdit>(&screen, "searchLineEdit")->setText(text);
    child<QPushButton>(&screen, button)->click();
    return shownAnswer(prompts, child<QTableWidget>(&screen, list));
}

} // namespace

Q_DECLARE_METATYPE(Search)

class TestSearchBound : public QObject
{
    Q_OBJECT

private slots:
    void patternKeepsTheTextUpToTheBound_data();
    void patternKeepsTheTextUpToTheBound();
    void rowsReadAreSearchedAsTheDatabaseSearches_data();
    void rowsReadAreSearchedAsTheDatabaseSearches();
    void everySearchAnswersAPastedMegabyte_data();
    void everySearchAnswersAPastedMegabyte();
    void everySearchMatchesTheTextAsTyped_data();
    void everySearchMatchesTheTextAsTyped();
};

void TestSearchBound::patternKeepsTheTextUpToTheBound_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("pattern");
    const QString bound(kSearchTextLimit, QLatin1Char('a'));
    QTest::newRow("short text") << "Asha" << "%Asha%";
    // Typed wildcards and the escape character stand for themselves.
    QTest::newRow("wildcards escaped") << "A_h%" << "%A\\_h\\%%";
    QTest::newRow("backslash escaped") << "C:\\fees" << "%C:\\\\fees%";
    QTest::newRow("at the bound") << bound << "%" + bound + "%";
    QTest::newRow("past the bound") << bound + "bcd" << "%" + bound + "%";
    // A character outside the basic plane cut in two is left out whole.
    QTest::newRow("pair at the cut") << bound.left(kSearchTextLimit - 1) + QStringLiteral("\U0001F600")
                                     << "%" + bound.left(kSearchTextLimit - 1) + "%";
}

void TestSearchBound::patternKeepsTheTextUpToTheBound()
{
    QFETCH(QString, text);
    QFETCH(QString, pattern);
    QCOMPARE(containsPattern(text), pattern);
}

void TestSearchBound::rowsReadAreSearchedAsTheDatabaseSearches_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("search");
    const QString bound(kSearchTextLimit, QLatin1Char('a'));
    QTest::newRow("inside, ASCII letters in any case") << "Asha RAO" << "sha rao";
    QTest::newRow("not held") << "Asha Rao" << "Rai";
    QTest::newRow("empty search") << "Asha Rao" << "";
    QTest::newRow("longer than the text") << "Rao" << "Raoul";
    // SQLite's LIKE folds the ASCII letters alone.
    QTest::newRow("accented letter, other case") << "ÉLISE" << "élise";
    QTest::newRow("accented letter, same case") << "Élise Dubois" << "lise D";
    QTest::newRow("Devanagari") << "राम कुमार" << "कुमार";
    QTest::newRow("percent as typed") << "Asha 500" << "50%";
    QTest::newRow("percent held") << "Asha 50% off" << "50%";
    QTest::newRow("underscore as typed") << "ADM-2" << "ADM_2";
    QTest::newRow("backslash") << "C:\\fees" << "\\f";
    QTest::newRow("past the bound") << bound << bound + "xyz";
    QTest::newRow("pair at the cut") << bound << bound.left(kSearchTextLimit - 1) + QStringLiteral("\U0001F600");
}

// A list read once is narrowed at each keystroke without reading it again:
// what it keeps is what the database's search would have found.
void TestSearchBound::rowsReadAreSearchedAsTheDatabaseSearches()
{
    QFETCH(QString, text);
    QFETCH(QString, search);
    TestDatabase fixture;
    const QVariant database =
        fixture.scalar(QStringLiteral("SELECT ? LIKE ? ESCAPE '\\'"), {text, containsPattern(search)});
    QVERIFY(database.isValid());
    QCOMPARE(ContainsSearch(search).foundIn(text), database.toBool());
}

void TestSearchBound::everySearchAnswersAPastedMegabyte_data()
{
    QTest::addColumn<Search>("search");
    QTest::addColumn<QStringList>("seed");
    const QStringList student{QStringLiteral(
        "INSERT INTO student_admissions (admission_no, student_name, class, section, session) "
        "VALUES ('ADM-%2', '%1', 'Class 5', 'A', '2026-2027')")};
    // The two student screens are driven as the clerk uses them: the text
    // typed into the search box, the search button pressed, the rows of
    // the list counted (each read by key as it comes into view).
    QTest::newRow("admission register") << Search([](const QSqlDatabase &, const QString &text) {
        return searchOnScreen<StudentAdmission>(text, "searchButton", "Studenttable");
    }) << student;
    QTest::newRow("student list") << Search([](const QSqlDatabase &, const QString &text) {
        return searchOnScreen<StudentList>(text, "btnSearch", "tableStudentList");
    }) << student;
    QTest::newRow("fee counter") << Search([](const QSqlDatabase &db, const QString &text) {
        bool ok = false;
        QSqlQuery query = FeeCollectionData::studentSearch(db, text, &ok);
        Answer answer{ok, query.lastError().text(), 0};
        while (query.next())
            ++answer.rows;
        return answer;
    }) << student;
    QTest::newRow("daily fee report") << Search([](const QSqlDatabase &db, const QString &text) {
        return answerOf(DailyFeeReportData::loadReceipts(db, QStringLiteral("2000-01-01"), QStringLiteral("2100-01-01"), text));
    }) << student + QStringList{QStringLiteral("INSERT INTO fee_receipts (admission_no, paid_amount, date) VALUES ('ADM-%2', 100, '2026-06-15')")};
    QTest::newRow("staff directory") << Search([](const QSqlDatabase &db, const QString &text) {
        return answerOf(ViewStaffData::loadDirectory(db, QString(), text));
    }) << QStringList{QStringLiteral("INSERT INTO staff_master (staff_name, status) VALUES ('%1', 'Active')")};
    QTest::newRow("transport log") << Search([](const QSqlDatabase &db, const QString &text) {
        const TransportData::LogResult result = TransportData::loadLogs(db, QString(), QString(), text);
        return Answer{result.ok, QString(), int(result.rows.size())};
    }) << QStringList{QStringLiteral("INSERT INTO transport_log (log_date, vehicle_type, vehicle_no, driver_name, remarks) "
                                    "VALUES ('2026-06-15', 'Bus', 'KA-0%2', '%1', '')")};
    QTest::newRow("canteen sales") << Search([](const QSqlDatabase &db, const QString &text) {
        CanteenData::SalesFilter filter;
        filter.search = text;
        return answerOf(CanteenData::loadSales(db, filter));
    }) << QStringList{QStringLiteral("INSERT INTO canteen_transactions (sale_date, payment_mode, grand_total, remarks) "
                                    "VALUES ('2026-06-15', 'Cash', 10, '%1 tea')")};
    QTest::newRow("voucher register") << Search([](const QSqlDatabase &db, const QString &text) {
        return answerOf(VoucherRegister::load(db, QStringLiteral("2000-01-01"), QStringLiteral("2100-01-01"), text));
    }) << QStringList{QStringLiteral("INSERT INTO voucher_headers (voucher_no, voucher_date, voucher_type, party_name, "
                                    "total_amount) VALUES ('VCH-%2', '2026-06-15', 'Receipt', '%1', 10)"),
                    QStringLiteral("INSERT INTO voucher_details (voucher_no, account_name, debit_amt) "
                                    "VALUES ('VCH-%2', 'Cash', 10)")};
}

// A pasted megabyte once failed with "LIKE or GLOB pattern too complex" and
// the list came back empty as if nothing matched; the first characters of
// the text are searched instead, and a short search still finds its rows.
void TestSearchBound::everySearchAnswersAPastedMegabyte()
{
    QFETCH(Search, search);
    QFETCH(QStringList, seed);
    TestDatabase fixture;
    for (const QString &statement : seed)
        QVERIFY(fixture.exec(statement.arg(QStringLiteral("Asha Verma"), QStringLiteral("1"))));

    const Answer found = search(fixture.db(), QStringLiteral("Asha"));
    QVERIFY2(found.ok, qPrintable(found.error));
    QCOMPARE(found.rows, 1);
    // The stored row is compared with the pattern: only then does the
    // database weigh its length.
    const QString megabyte(1024 * 1024, QLatin1Char('x'));
    const Answer answer = search(fixture.db(), QStringLiteral("Asha") + megabyte);
    QVERIFY2(answer.ok, qPrintable(answer.error));
    QCOMPARE(answer.rows, 0);
}

void TestSearchBound::everySearchMatchesTheTextAsTyped_data()
{
    everySearchAnswersAPastedMegabyte_data();
}

// "50%" once found every row ("%" and "_" acted as wildcards): each search
// finds the text as typed, "%", "_" and "\\" included.
void TestSearchBound::everySearchMatchesTheTextAsTyped()
{
    QFETCH(Search, search);
    QFETCH(QStringList, seed);
    TestDatabase fixture;
    const QStringList names{QStringLiteral("Asha 50% off"), QStringLiteral("Asha 500 off"),
                            QStringLiteral("Asha 5_0 \\ off"), QStringLiteral("Asha 550 off")};
    for (int i = 0; i < names.size(); ++i) {
        for (const QString &statement : seed)
            QVERIFY(fixture.exec(statement.arg(names.at(i), QString::number(i + 1))));
    }
    const QList<QPair<QString, int>> expected{{QStringLiteral("50%"), 1}, {QStringLiteral("5_0"), 1},
                                              {QStringLiteral("\\"), 1}, {QStringLiteral("_"), 1},
                                              {QStringLiteral("50"), 3}, {QStringLiteral("Asha"), 4}};
    for (const auto &[text, rows] : expected) {
        const Answer answer = search(fixture.db(), text);
        QVERIFY2(answer.ok, qPrintable(answer.error));
        QVERIFY2(answer.rows == rows, qPrintable(QStringLiteral("\"%1\" found %2 rows").arg(text).arg(answer.rows)));
    }
}

QTEST_MAIN(TestSearchBound)
#include "tst_searchbound.moc"
