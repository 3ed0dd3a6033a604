// The identity card screen's rules and SQL: categories, the design a card gets, the card holder's record and the stored default design.
#pragma once

#include "core/masterlists.h"

#include <QByteArray>
#include <QString>

namespace IdCardData {

// The settings table this screen keeps its default design in.
QString createSettingsStatement();

// The category a designation falls in: "ACADEMIC", "ADMINISTRATION",
// "TECHNICAL", "OPERATIONS" or "STANDARD". Keywords are looked for inside the
// lower-cased designation, group by group, the first group with a hit winning.
QString detectCategory(const QString &designation);

// The design a category gets when the layout is chosen automatically:
// ACADEMIC 1, ADMINISTRATION 2, OPERATIONS 3, TECHNICAL 4, anything else 1.
int designForCategory(const QString &category);

// "Academic Sciences" for the academic category, "General Dept" otherwise.
QString departmentForCategory(const QString &category);

// The design of a render: the layout combo's index when it names a design
// (1 to 4), otherwise (Auto) the category's design.
int effectiveDesign(int layoutIndex, const QString &category);

// The filter combo's items, in order.
QStringList roleFilters();
// Whether a staff member of this category is listed under the filter text.
// "All Categories" (or any text it does not know) lists everyone; the
// academic, administrative and technical filters list their category only.
bool categoryMatchesFilter(const QString &category, const QString &filterText);

// One listed staff member: id, name and designation, trimmed.
struct ListedStaff
{
    QString id;
    QString name;
    QString designation;
};

// The Active staff, oldest first. ok is false when the read failed.
bool loadActiveStaff(const QSqlDatabase &db, QList<ListedStaff> *staff);

// What a card shows of one staff record. Columns the table lacks read empty.
struct CardHolder
{
    QString name;
    QString designation;
    QString mobile;
    QString dob;
    QString bloodGroup;
    QString email;
    QByteArray photo;
};

// Reads the record with this id (as the staff list shows it). False when the
// read failed or no row has the id.
bool loadCardHolder(const QSqlDatabase &db, const QString &id, CardHolder *holder);

// Why the texts a card prints of its holder may not be printed, as the
// staff register names them (FieldText::refusal: a control character, half
// a character, past its bound, held by a record an earlier version stored);
// empty when they may.
QString textRefusal(const CardHolder &holder);

// The stored default layout index, when one is stored and lies between 0 and
// count - 1; -1 otherwise (no row, a failed read, a value out of range). A
// stored text that is not a number reads as 0.
int loadDefaultTemplate(const QSqlDatabase &db, int count);

// Stores the layout index as the default ("0" to "4").
WriteResult saveDefaultTemplate(const QSqlDatabase &db, int layoutIndex);

} // namespace IdCardData
