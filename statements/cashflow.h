// The cash flow statement: the cash and bank opening, operating, investing and financing flows with their nets, and the closing balance.
#pragma once

#include <QSqlDatabase>
#include <QWidget>

QT_BEGIN_NAMESPACE
namespace Ui {
class cashflow;
}
QT_END_NAMESPACE

class cashflow : public QWidget
{
    Q_OBJECT

public:
    explicit cashflow(QWidget *parent = nullptr);
    ~cashflow() override;

    // Rebuilds the table and the readout.
    void calculateCashFlow();
    bool tableExists(const QString &table) const;
    // Appends a section heading row.
    void addSectionHeader(const QString &heading);
    // Inserts a flow row at the position and advances it.
    void addFlowRow(const QString &name, double inflow, double outflow, int &row);

public slots:
    void on_btnCalculateCF_clicked();
    void on_btnPrintCF_clicked();

private:
    void initDatabase();

    Ui::cashflow *ui;
    QSqlDatabase m_db;
};
