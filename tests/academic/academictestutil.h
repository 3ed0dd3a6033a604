// Small helpers the academic screens' tests share: finding widgets, clicking cells, reading combos and lists.
#pragma once

#include "support/screentest.h"
#include "support/testdatabase.h"

#include <QComboBox>
#include <QPushButton>
#include <QTableWidget>
#include <QtTest>

namespace AcademicTest {

using namespace ScreenTest;

// A staff_master row as the staff screens would store it; returns its id.
inline QString addStaff(const TestDatabase &fixture, const QString &name, const QString &designation,
                        const QString &status = QStringLiteral("Active"))
{
    static int mobile = 9000000;
    fixture.exec(QStringLiteral("INSERT INTO staff_master (staff_name, designation, mobile, status) VALUES (?, ?, ?, ?)"),
                 {name, designation, QString::number(++mobile), status});
    return fixture.scalar(QStringLiteral("SELECT MAX(id) FROM staff_master")).toString();
}

} // namespace AcademicTest
