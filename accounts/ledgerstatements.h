// The ledger statement: one ledger account's movements between two dates, like a passbook, with opening, running and closing balances.
#pragma once

#include "accounts/ledgerstatementdata.h"

#include <QSqlDatabase>
#include <QTableWidgetItem>
#include <QWidget>

#include <memory>

QT_BEGIN_NAMESPACE
namespace Ui {
class ledgerstatements;
}
QT_END_NAMESPACE

class RowsInView;

class ledgerstatements : public QWidget
{
    Q_OBJECT

public:
    explicit ledgerstatements(QWidget *parent = nullptr);
    ~ledgerstatements() override;

public slots:
    void on_btnSearch_clicked();
    void on_btnPrint_clicked();

private:
    void initDatabase();
    void loadLedgerCombo();
    void buildStatement();
    void makeRow(int row, const QStringList &texts);

    Ui::ledgerstatements *ui;
    QSqlDatabase m_db;
    // The statement shown and its side words: the table makes the cells of
    // the rows in view from it, and the export writes it.
    std::shared_ptr<const LedgerStatementData::Statement> m_statement;
    LedgerStatementData::SideWords m_words;
    RowsInView *m_rows = nullptr;
    // Each cell starts as a copy of a styled pattern and only its text is
    // set: styling every item afresh costs more than the copy.
    QTableWidgetItem m_plain;
    QTableWidgetItem m_debitAmount;
    QTableWidgetItem m_creditAmount;
    QTableWidgetItem m_balance;
    QTableWidgetItem m_overdrawn;
};
