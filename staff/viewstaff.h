// The staff directory: every staff member, narrowed live by search text and designation, with edit and profile PDF.
#pragma once

#include <QSqlDatabase>
#include <QString>
#include <QWidget>

QT_BEGIN_NAMESPACE
namespace Ui {
class viewstaff;
}
QT_END_NAMESPACE

class viewstaff : public QWidget
{
    Q_OBJECT

public:
    explicit viewstaff(QWidget *parent = nullptr);
    ~viewstaff() override;

    // Puts the designation filter back on "--- All Designations ---" without
    // reloading the list.
    void loadDesignationFilter();
    // Rebuilds the list from the search text and designation in the filters
    // and updates the count; the main window calls it before every showing.
    void loadStaffDirectory();

public slots:
    void on_txtSearch_textChanged(const QString &arg1);
    void on_cmbFilterDesignation_currentIndexChanged(int index);
    void on_btnRefresh_clicked();
    void on_btnModifyStaff_clicked();
    // Writes the profile dossier of the member in the current row as a PDF.
    void on_btnPrintList_clicked();

private:
    void initDatabase();

    Ui::viewstaff *ui;
    QSqlDatabase m_db;
};
