// The transport log screen: one vehicle's daily entry, the filtered log with its totals, and its documents.
#pragma once

#include <QSqlDatabase>
#include <QWidget>

QT_BEGIN_NAMESPACE
namespace Ui {
class transport;
}
QT_END_NAMESPACE

namespace TransportDocuments {
struct ListRow;
}

class transport : public QWidget
{
    Q_OBJECT

public:
    explicit transport(QWidget *parent = nullptr);
    ~transport() override;

public slots:
    void on_btnSave_clicked();
    void on_btnRefresh_clicked();
    void onFilterChanged();
    void downloadPDF(int row);
    void exportToExcel(int row);
    void exportAllToPDF();

private:
    void initDatabase();
    void setupReportTable();
    void loadTransportLogs(const QString &fromDate, const QString &toDate, const QString &search);
    void showRowMenu(const QPoint &position);
    TransportDocuments::ListRow listRow(int row) const;

    Ui::transport *ui;
    QSqlDatabase m_db;
};
