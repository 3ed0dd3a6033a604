// Fixtures the staff directory and dossier tests share: complete staff rows and the directory's widgets.
#pragma once

#include "stafftestutil.h"

#include <QLabel>
#include <QLineEdit>

namespace DirectoryTest {

using namespace StaffTest;

// A staff_master row with every column the dossier prints; returns its id.
struct StaffRow
{
    QString name;
    QString designation;
    QString mobile;
    QString email;
    QString status = QStringLiteral("Active");
    QString gender;
    QString dob;
    QString doj;
    QString qualification;
    QString currentAddress;
    QString permanentAddress;
    double salary = 0.0;
};

inline int insertFullRow(const TestDatabase &fixture, const StaffRow &row)
{
    fixture.exec(QStringLiteral("INSERT INTO staff_master (staff_name, designation, mobile, email, status, gender, dob, "
                                "doj, qualification, current_address, permanent_address, basic_salary) "
                                "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                 {row.name, row.designation, row.mobile, row.email, row.status, row.gender, row.dob, row.doj,
                  row.qualification, row.currentAddress, row.permanentAddress, row.salary});
    return fixture.scalar(QStringLiteral("SELECT MAX(id) FROM staff_master")).toInt();
}

// The directory's widgets by object name.
struct Directory
{
    explicit Directory(QWidget *screen)
        : search(child<QLineEdit>(screen, "txtSearch"))
        , designation(child<QComboBox>(screen, "cmbFilterDesignation"))
        , table(child<QTableWidget>(screen, "tableStaffView"))
        , count(child<QLabel>(screen, "lblTotalCount"))
        , refresh(child<QPushButton>(screen, "btnRefresh"))
        , edit(child<QPushButton>(screen, "btnModifyStaff"))
        , print(child<QPushButton>(screen, "btnPrintList"))
    {
    }

    // Makes the listed row with this id the current one, as a click would.
    bool pick(int id)
    {
        const int row = rowWith(table, 0, QString::number(id));
        if (row < 0)
            return false;
        table->setCurrentCell(row, 1);
        return true;
    }

    QLineEdit *search;
    QComboBox *designation;
    QTableWidget *table;
    QLabel *count;
    QPushButton *refresh, *edit, *print;
};

} // namespace DirectoryTest
