// Small helpers the academic screens' tests share: finding widgets, clicking cells, reading combos and lists.
#pragma once

#include "support/testdatabase.h"

#include <QComboBox>
#include <QPushButton>
#include <QTableWidget>
#include <QtTest>

namespace AcademicTest {

// The named child of a screen; the test fails when the form lacks it.
template<typename T>
T *child(QWidget *screen, const char *name)
{
    T *widget = screen->findChild<T *>(QString::fromLatin1(name));
    if (!widget)
        qFatal("widget %s not found", name);
    return widget;
}

inline QStringList comboItems(const QComboBox *combo)
{
    QStringList items;
    for (int i = 0; i < combo->count(); ++i)
        items << combo->itemText(i);
    return items;
}

// Selects the item with this exact text; false when the combo lacks it.
inline bool choose(QComboBox *combo, const QString &text)
{
    const int index = combo->findText(text);
    if (index < 0)
        return false;
    combo->setCurrentIndex(index);
    return true;
}

inline QStringList columnTexts(const QTableWidget *table, int column)
{
    QStringList texts;
    for (int row = 0; row < table->rowCount(); ++row)
        texts << (table->item(row, column) ? table->item(row, column)->text() : QString());
    return texts;
}

inline QPoint cellCentre(QTableWidget *table, int row, int column)
{
    return table->visualRect(table->model()->index(row, column)).center();
}

// A person's click on a visible cell (the table's screen must be shown).
inline void clickCell(QTableWidget *table, int row, int column)
{
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, cellCentre(table, row, column));
}

// QTest's double click sends only the second press; a person's double click
// starts with a whole first click, which the view needs to know the cell.
inline void doubleClickCell(QTableWidget *table, int row, int column)
{
    const QPoint at = cellCentre(table, row, column);
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(table->viewport(), Qt::LeftButton, {}, at);
}

// The push button placed in a list cell.
inline QPushButton *cellButton(QTableWidget *table, int row, int column)
{
    return qobject_cast<QPushButton *>(table->cellWidget(row, column));
}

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
