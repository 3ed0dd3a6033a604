// What the students' tests share: stored students, a fixed today and the admission screen's widgets.
#pragma once

#include "academic/academictestutil.h"
#include "core/clock.h"
#include "support/scriptedprompts.h"

#include <QDateEdit>
#include <QDialog>
#include <QLineEdit>

namespace StudentTest {

using namespace AcademicTest;

// A fresh database on a fixed day: every students' test runs on 15 June 2026
// (the fixture itself lets the clock run again, so the day is set after it).
class StudentDatabase : public TestDatabase
{
public:
    explicit StudentDatabase(bool createSchema = true)
        : TestDatabase(createSchema)
    {
        Clock::setNow(QDateTime(QDate(2026, 6, 15), QTime(10, 0)));
    }
};

// One student_admissions row with the given columns (the rest NULL).
inline void addStudent(const TestDatabase &fixture, const QVariantHash &columns)
{
    QStringList names;
    QStringList places;
    QVariantList values;
    for (auto it = columns.cbegin(); it != columns.cend(); ++it) {
        names << it.key();
        places << QStringLiteral("?");
        values << it.value();
    }
    QVERIFY(fixture.exec(QStringLiteral("INSERT INTO student_admissions (%1) VALUES (%2)")
                             .arg(names.join(QStringLiteral(", ")), places.join(QStringLiteral(", "))),
                         values));
}

// A student placed in a class, section and session with a roll number.
inline void addPlacedStudent(const TestDatabase &fixture, const QString &admissionNo, const QString &name,
                             const QString &className, const QString &section, const QString &roll,
                             const QString &session)
{
    addStudent(fixture, {{QStringLiteral("admission_no"), admissionNo},
                         {QStringLiteral("student_name"), name},
                         {QStringLiteral("class"), className},
                         {QStringLiteral("section"), section},
                         {QStringLiteral("roll_no"), roll},
                         {QStringLiteral("session"), session}});
}

inline void addStudent(const TestDatabase &fixture, const QString &admissionNo, const QString &name)
{
    addStudent(fixture, {{QStringLiteral("admission_no"), admissionNo}, {QStringLiteral("student_name"), name}});
}

inline void addClassesAndSections(const TestDatabase &fixture)
{
    fixture.exec(QStringLiteral("INSERT INTO classes (class_name, class_code) VALUES ('Class 5', 'C5'), "
                                "('Class 1', 'C1'), ('Class 10', 'C10')"));
    fixture.exec(QStringLiteral("INSERT INTO sections_table (class_name, section_name) VALUES ('Class 5', 'B'), "
                                "('Class 1', 'A'), ('Class 10', 'B'), ('Class 10', 'C')"));
}

inline QLineEdit *edit(QWidget *screen, const char *name)
{
    return child<QLineEdit>(screen, name);
}

inline QComboBox *combo(QWidget *screen, const char *name)
{
    return child<QComboBox>(screen, name);
}

inline QPushButton *button(QWidget *screen, const char *name)
{
    return child<QPushButton>(screen, name);
}

inline QTableWidget *studentTable(QWidget *screen)
{
    return child<QTableWidget>(screen, "Studenttable");
}

// The "View Profile" button of a table row.
inline QPushButton *profileButton(QWidget *screen, int row)
{
    QWidget *cell = studentTable(screen)->cellWidget(row, 25);
    return cell ? cell->findChild<QPushButton *>() : nullptr;
}

// Opens a student's card from the admission table and presses "Edit Record".
inline void editFromTable(ScriptedPrompts &prompts, QWidget *screen, const QString &admissionNo)
{
    prompts.answerDialog([](QDialog *card) {
        card->findChild<QPushButton *>(QStringLiteral("btnProfileEdit"))->click();
        return card->result();
    });
    const int row = columnTexts(studentTable(screen), 0).indexOf(admissionNo);
    QVERIFY(row >= 0);
    profileButton(screen, row)->click();
}

} // namespace StudentTest
