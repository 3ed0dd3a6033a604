// Shared records and screen handles for the timetable tests.
#pragma once

#include "academic/classtimetable.h"
#include "support/testdatabase.h"

#include <QComboBox>
#include <QPushButton>
#include <QTableWidget>
#include <QtTest>

// Two classes with sections and subjects; Maths and English of Class 10 A
// and Maths of Class 10 B have teachers, Science has none.
inline void seedAcademicRecords(const TestDatabase &fixture)
{
    // Each insert is wrapped in QVERIFY, which on failure returns only from this helper, so a
    // caller continues with whatever rows were stored before the failing insert.
    QVERIFY(fixture.exec(QStringLiteral("INSERT INTO classes (class_name, class_code) VALUES "
                                        "('Class 10', 'C10'), ('Class 9', 'C9')")));
    // Section B of Class 10 is inserted before A, so a screen that lists A first has sorted the
    // sections rather than kept the insertion order.
    QVERIFY(fixture.exec(QStringLiteral("INSERT INTO sections_table (class_name, section_name) VALUES "
                                        "('Class 10', 'B'), ('Class 10', 'A'), ('Class 9', 'A')")));
    // Science gets no subject_teacher_mapping row below, and Art belongs to Class 9 alone, so
    // Class 10's subject list has three entries and Class 9's has one.
    QVERIFY(fixture.exec(QStringLiteral("INSERT INTO subjects (class_name, subject_name, subject_code) VALUES "
                                        "('Class 10', 'Maths', 'M10'), ('Class 10', 'Science', 'S10'), "
                                        "('Class 10', 'English', 'E10'), ('Class 9', 'Art', 'A9')")));
    // The teacher name ' Ravi Kumar ' keeps a blank at each end, so a reader of this mapping gets
    // untrimmed text unless it trims. Teacher ids are stored as strings.
    QVERIFY(fixture.exec(QStringLiteral(
        "INSERT INTO subject_teacher_mapping (class_name, section_name, subject_name, teacher_id, teacher_name) "
        "VALUES ('Class 10', 'A', 'Maths', '1', 'Anita Rao'), ('Class 10', 'A', 'English', '2', ' Ravi Kumar '), "
        "('Class 10', 'B', 'Maths', '3', 'Vikram Sen')")));
}

// One class_timetables row per call, bound positionally in column order. Like the seeding helper,
// a failed insert returns from this helper only, not from the test that called it.
inline void insertSlot(const TestDatabase &fixture, const QString &className, const QString &section,
                       const QString &day, int period, const QString &subject, const QString &teacher)
{
    QVERIFY(fixture.exec(QStringLiteral("INSERT INTO class_timetables (class_name, section_name, day_name, "
                                        "period_index, subject_name, teacher_name) VALUES (?, ?, ?, ?, ?, ?)"),
                         {className, section, day, period, subject, teacher}));
}

// The class timetable screen, shown (which fills the class list), with its widgets.
struct ClassTimetableScreen
{
    // Built without a parent, so the screen is its own top-level window.
    ClassTimetable *screen = new ClassTimetable(nullptr);

    ClassTimetableScreen() { screen->show(); }

    // findChild looks the widget up by object name and gives null when no child carries that name.
    // The accessors below hand that null straight to the caller.
    QComboBox *combo(const char *name) const { return screen->findChild<QComboBox *>(QLatin1String(name)); }
    QComboBox *classes() const { return combo("cmbClassTimetable"); }
    QComboBox *sections() const { return combo("cmbSectionTimetable"); }
    QComboBox *days() const { return combo("cmbEntryDay"); }
    QComboBox *periods() const { return combo("cmbEntryPeriod"); }
    QComboBox *subjects() const { return combo("cmbEntrySubject"); }
    QComboBox *teachers() const { return combo("cmbEntryTeacher"); }
    QTableWidget *grid() const { return screen->findChild<QTableWidget *>(QStringLiteral("tableTimetableGrid")); }

    // QVERIFY2 reports the button's object name when it is missing and then returns from click
    // alone, so nothing is clicked.
    void click(const char *button) const
    {
        QPushButton *target = screen->findChild<QPushButton *>(QLatin1String(button));
        QVERIFY2(target, button);
        target->click();
    }

    // Chooses the class and section by their texts.
    void choose(const QString &className, const QString &section) const
    {
        // On a combo box that cannot be edited, setCurrentText selects the item with that exact
        // text and leaves the current index alone when no item matches. The class is set before
        // the section.
        classes()->setCurrentText(className);
        sections()->setCurrentText(section);
    }

    // Chooses a class section and loads its week.
    void load(const QString &className, const QString &section) const
    {
        choose(className, section);
        click("btnFetchTimetable");
    }

    // The "<no item>" text makes a cell with no QTableWidgetItem compare unequal to any real text
    // instead of dereferencing null.
    QString cell(int row, int column) const
    {
        const QTableWidgetItem *item = grid()->item(row, column);
        return item ? item->text() : QStringLiteral("<no item>");
    }

    // Every cell of the grid that is not "-" or the lunch row, as "row,column=text".
    QStringList filledCells() const
    {
        QStringList filled;
        for (int r = 0; r < grid()->rowCount(); ++r) {
            for (int c = 0; c < grid()->columnCount(); ++c) {
                // Row 4 is expected to read "LUNCH BREAK" in every column, and any other text
                // there counts as filled. In every other row, anything but "-" counts, "<no item>"
                // included. For example, "Maths" at row 0, column 2 yields "0,2=Maths".
                if (r == 4 ? cell(r, c) != QLatin1String("LUNCH BREAK") : cell(r, c) != QLatin1String("-"))
                    filled << QStringLiteral("%1,%2=%3").arg(r).arg(c).arg(cell(r, c));
            }
        }
        return filled;
    }
};

// Item texts in index order, the placeholder at index 0 included.
inline QStringList comboItems(const QComboBox *combo)
{
    QStringList items;
    for (int i = 0; i < combo->count(); ++i)
        items << combo->itemText(i);
    return items;
}
