// The staff profile dossier: one staff member's record as an A4 PDF page, written from the staff directory.
#pragma once

#include "core/documents.h"
#include "staff/staffmasterdata.h"

#include <QDateTime>
#include <QString>

namespace StaffDossier {

// The save dialog's suggestion: the listed name with every blank as "_",
// then "_Profile.pdf". It names no folder.
QString suggestedFileName(const QString &listedName);

// The basic salary as the dossier prints it after "Rs. ": the shortest text
// that reads back as the stored number, always in fixed notation (750,
// 750.5, 1000000; never "1e+06").
QString salaryText(double basicSalary);

// "dd-MMM-yyyy hh:mm A" with English month names whatever the desktop's
// locale: "10-Jun-2025 03:07 PM".
QString timestamp(const QDateTime &moment);

// The whole document: heading, the thirteen field rows, signature lines and
// the footer. employeeId is the id as the directory lists it. Every stored
// value goes in escaped, so "<" or "&" in a name or address prints as typed.
// A record that would spill onto a second page (wrapped addresses, a font
// with tall lines) has its gaps, then its text, closed up until it fits;
// only a record too long even then flows onto the next page. The heading is
// the institution's name from its profile, or kFallbackHeading when the
// profile names none.
QString html(const StaffMasterData::StaffRecord &record, const QString &employeeId, const QDateTime &generatedAt,
             const QString &institutionName = QString());

inline const QString kFallbackHeading = QStringLiteral("TESSIVAR TECHNOLOGY");

// A4 portrait with 15 mm margins on every side.
PageSetup pageSetup();

// The "Success" box's text once the file is written.
QString successMessage(const QString &listedName, const QString &filePath);

} // namespace StaffDossier
