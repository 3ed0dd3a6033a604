// The section list's SQL and rules: class choices, loading, adding and deleting sections.
#pragma once

#include "core/masterlists.h"

namespace SectionMasterData {

// The class combo's first item, and the item added when no class exists.
inline const QString kClassPlaceholder = QStringLiteral("--- Select Class ---");
inline const QString kClassMasterEmpty = QStringLiteral("Class Master Is Empty");

// The screen's own CREATE statement (the same text start-up runs).
QString createTableStatement();

// Each non-empty class name once, in the order the classes were added,
// trimmed. *ok is false when the read failed.
QStringList loadClassNames(const QSqlDatabase &db, bool *ok = nullptr);

// id, class_name, section_name of every section, by class name and then
// section name as text.
RowsResult loadSections(const QSqlDatabase &db);

// Sections are kept in capitals without surrounding blanks.
QString normaliseSection(const QString &typed);

// A class was chosen (not the placeholder or the empty-master item) and a
// section typed.
bool inputValid(const QString &className, const QString &section);

// Adds one section row; the same pair may be stored more than once. Refused
// (WriteResult::refused) when a text may not be stored (FieldText).
WriteResult insertSection(const QSqlDatabase &db, const QString &className, const QString &section);

// Removes the one sections_table row.
WriteResult deleteSection(const QSqlDatabase &db, const QString &idText);

} // namespace SectionMasterData
