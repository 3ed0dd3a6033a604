// The statements' fixtures: ledger heads written directly and the worked school every statement is checked on.
#pragma once

#include "accounts/bookstestutil.h"
#include "accounts/ledgerstore.h"
#include "core/clock.h"
#include "support/csvfile.h"
#include "support/screentest.h"
#include "support/scriptedprompts.h"
#include "support/testdatabase.h"

#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QStringList>
#include <QtTest>

namespace StatementsTest {

using namespace BooksTest;

// The ledger head tables as the head master creates them, with its three
// seeded heads (zero openings) and the ledger accounts copy.
inline void createLedgerHeads(const TestDatabase &fixture)
{
    LedgerStore::ensureLedgerSchema(fixture.db());
}

// A head written straight into account_heads (created first when missing).
inline void addHead(const TestDatabase &fixture, const QString &name, const QString &group, double opening,
                    const QVariant &balanceType, const QVariant &active = 1)
{
    createLedgerHeads(fixture);
    fixture.exec(QStringLiteral("INSERT INTO account_heads (head_name, account_group, opening_balance, balance_type, "
                                "notes, active, created_at, updated_at) VALUES (?, ?, ?, ?, '', ?, '', '')"),
                 {name, group, opening, balanceType, active});
}

// Sets a seeded head's opening and rebuilds the ledger accounts copy, as the
// head master does after a save.
inline void setOpening(const TestDatabase &fixture, const QString &name, double opening, const QString &balanceType)
{
    fixture.exec(QStringLiteral("UPDATE account_heads SET opening_balance = ?, balance_type = ? WHERE head_name = ?"),
                 {opening, balanceType, name});
    LedgerStore::rebuildAccountsMirror(fixture.db());
}

// The worked school: "Cash Account" opens with 8500; fees of 12000 in two
// receipts; a staff advance of 5000; salaries of net 45000 with 5000 of the
// advance recovered; stationery of 500 paid in cash. Every payment leaves
// "Cash Account".
inline void buildWorkedSchool(const TestDatabase &fixture)
{
    createLedgerHeads(fixture);
    setOpening(fixture, QStringLiteral("Cash Account"), 8500, QStringLiteral("Asset/Receivable (+)"));
    addFee(fixture, 1, QStringLiteral("2026-04-01"), 7000);
    addFee(fixture, 2, QStringLiteral("2026-04-02"), 5000);
    addStaffAdvance(fixture, QStringLiteral("ADV-20260403-1"), QStringLiteral("2026-04-03"),
                    QStringLiteral("Cash Account"), 5000);
    addEntryVoucher(fixture, QStringLiteral("VCH-202604-0001"), QStringLiteral("2026-04-04"), QStringLiteral("Payment"),
                    QStringLiteral("Cash Account"), QStringLiteral("Stationery"), 500);
    addSalary(fixture, QStringLiteral("PRL-APR26-1"), QStringLiteral("2026-04-30"), QStringLiteral("Cash Account"),
              45000, 5000);
}

// The file's lines (UTF-8, without the last line end).
inline QStringList fileLines(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // A spreadsheet reads the file as UTF-8 only after the byte-order mark.
    const QByteArray bytes = file.readAll();
    if (!bytes.startsWith("\xEF\xBB\xBF"))
        return {QStringLiteral("<no byte-order mark>")};
    QString text = QString::fromUtf8(bytes.mid(3));
    if (text.endsWith(QLatin1Char('\n')))
        text.chop(1);
    return text.split(QLatin1Char('\n'));
}

// Whether a statement's CSV file gives a typed name as text: a cell of its
// own begins with it after the apostrophe (the statement may add words after
// it), and none holds it bare, as a spreadsheet would run it.
inline bool nameKeptAsText(const QString &path, const QString &typed)
{
    bool kept = false;
    for (const QStringList &record : CsvFile::records(path)) {
        for (const QString &field : record) {
            if (field.simplified() == typed.simplified())
                return false;
            kept = kept
                || (field.startsWith(QLatin1Char('\'')) && field.mid(1).simplified().startsWith(typed.simplified()));
        }
    }
    return kept;
}

// Where a name typed by the office stands in the worked school.
enum class TypedName {
    VoucherHead, // the head of a voucher paid from "Cash Account"
    BankLedger,  // a bank ledger with an opening balance
};

// The worked school with one more name a spreadsheet would run as a
// formula, exported through the statement's button (the screen built anew):
// the file must give the name as text.
template<typename Screen>
void checkExportKeepsNameText(const QString &typed, TypedName where, const char *exportButton)
{
    TestDatabase fixture;
    Clock::setNow(QDateTime(QDate(2026, 5, 3), QTime(10, 0)));
    buildWorkedSchool(fixture);
    if (where == TypedName::VoucherHead) {
        addEntryVoucher(fixture, QStringLiteral("VCH-9"), QStringLiteral("2026-04-09"), QStringLiteral("Payment"),
                        QStringLiteral("Cash Account"), typed, 250);
    } else {
        addHead(fixture, typed, QStringLiteral("Bank Accounts"), 250, QStringLiteral("Asset/Receivable (+)"));
        LedgerStore::rebuildAccountsMirror(fixture.db());
    }
    ScriptedPrompts prompts;
    Screen screen;
    const QString path = QDir(fixture.directory()).filePath(QStringLiteral("statement.csv"));
    prompts.answerFile(path);
    QTest::mouseClick(ScreenTest::child<QPushButton>(&screen, exportButton), Qt::LeftButton);
    QVERIFY2(QFile::exists(path), qPrintable(prompts.lastMessage().text));
    QVERIFY2(nameKeptAsText(path, typed), qPrintable(fileLines(path).join(QLatin1Char('\n'))));
}

} // namespace StatementsTest
