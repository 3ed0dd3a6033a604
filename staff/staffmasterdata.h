// The staff register's SQL and rules: the active list, one record, saving, deleting and the photo.
#pragma once

#include "core/masterlists.h"

#include <QByteArray>
#include <QDate>
#include <QImage>
#include <QSize>

#include <optional>

namespace StaffMasterData {

// The register's own CREATE: the shared definition of staff_master, so that a
// table this screen has to create is the one every other screen reads.
QString createTableStatement();

// The fixed choices that follow each combo's placeholder.
QString designationPlaceholder();
QStringList designations();
QString qualificationPlaceholder();
QStringList qualifications();

// One staff_master row as the register reads and writes it. Texts are stored
// trimmed; an unchosen gender or qualification and an unset date are empty.
struct StaffRecord
{
    int id = -1;
    QString name;
    QString designation;
    QString mobile;
    QString email;
    QString gender;
    QString dob;   // "yyyy-MM-dd" or empty
    QString doj;   // "yyyy-MM-dd" or empty
    QString qualification;
    QString currentAddress;
    QString permanentAddress;
    double basicSalary = 0.0;
    QByteArray photo; // PNG bytes, empty when there is none
    QString status;
};

// Name, mobile and designation each hold something besides blanks.
bool requiredPresent(const StaffRecord &record);

// Why the record's texts cannot be stored, in the operator's words
// (FieldText::refusal: a control character, half a character, a text past
// its kind's bound; the addresses may keep their line breaks); empty when
// they may be. insertStaff and updateStaff refuse such a record too.
QString textRefusal(const StaffRecord &record);

// The largest basic salary the field takes: 99999999.99.
inline constexpr qint64 kLargestSalaryPaise = 9'999'999'999;

// The salary field's text as rupees: 0 when empty; nothing when readFieldAmount
// takes it for no amount (a minus, an exponent, a third decimal, text that is
// no number) or it is above kLargestSalaryPaise, so that a mistyped salary is
// refused, never stored as 0 or as some other figure.
std::optional<double> salaryFromText(const QString &text);

// The youngest a staff member is taken to be; a younger date of birth is asked about.
inline constexpr int kYoungestStaffAge = 14;

// The question a date of birth asks before the record is saved, naming the
// person and the date: one today or later, or less than kYoungestStaffAge
// years before today, is no staff member's, and is most often the date the
// form proposed, left untouched. Empty for an older date and for an unset
// one (stored empty).
QString birthDateQuestion(const QString &name, const QDate &birth, const QDate &today);

// id, staff_name, designation, gender, mobile, email, current_address of the
// Active staff, oldest first, each trimmed.
RowsResult loadActiveStaff(const QSqlDatabase &db);

// Reads one row. False when the statement failed (*error holds the driver's
// text) or no row has the id (*error empty).
bool loadStaff(const QSqlDatabase &db, int id, StaffRecord *record, QString *error = nullptr);

// Two staff records of one name are one person to payroll, advances and
// attendance, which know a staff member by name: the name of another record
// than exceptId that equals this one, letter case and outer blanks aside, is
// refused in words asking for a name that tells the two apart. ok when no
// other record bears the name; a failed read is reported.
WriteResult refuseNamesake(const QSqlDatabase &db, const QString &name, int exceptId = -1);

// Adds an Active staff member, refused (WriteResult::refused) when a text
// may not be stored (textRefusal) or another record bears the name
// (refuseNamesake, read in the write transaction). The UNIQUE constraint on
// mobile is the duplicate check, its refusal told as a refusal too.
WriteResult insertStaff(const QSqlDatabase &db, const StaffRecord &record);

// The question a correction of record id's name to `name` asks before it
// is saved, when another record bears the old name too and the name's
// salary set-up and salary months stay with that record while this one's
// advances go with the new name (PayrollNames::splitQuestion). Empty when
// there is nothing to ask: the name is unchanged, no other record bears it,
// it holds no payroll records, or the correction will be refused anyway.
QString nameCorrectionQuestion(const QSqlDatabase &db, int id, const QString &name);

// Rewrites every column but status of the row with this id, refused as
// insertStaff refuses a record. An update that reaches no row (an unknown id, or a record deleted meanwhile) is a failure:
// nothing was saved. A changed name is refused when another record bears it
// (refuseNamesake); a record that already shares its name with another, as
// files of earlier versions may hold, keeps saving under it. A changed name
// takes the staff member's payroll records with it
// (PayrollNames::carryStaffName), in the same transaction, or is refused; a
// correction of one of two namesakes goes through once its question was
// answered Yes (splitConfirmed).
WriteResult updateStaff(const QSqlDatabase &db, int id, const StaffRecord &record, bool splitConfirmed = false);

// Removes the one staff_master row; attendance, leave and exit rows stay. A
// staff member with advances cannot go (the foreign key refuses), and a row
// already gone is reported rather than passed off as deleted.
WriteResult deleteStaff(const QSqlDatabase &db, const QString &idText);

// The size a photo is scaled to: the smallest with its aspect ratio that
// covers the register's 130 x 160 photo frame.
inline constexpr QSize kPhotoFrame{130, 160};
// The profile card's frame.
inline constexpr QSize kProfilePhotoFrame{100, 120};

// The picture scaled smoothly, keeping its aspect ratio, to the smallest size
// that covers the frame (a 400 x 400 picture becomes 160 x 160).
QImage coverScaled(const QImage &picture, const QSize &frame);

// The stored form of an uploaded picture: scaled to cover the photo frame and
// encoded as PNG. Empty for a null picture.
QByteArray photoBytesForUpload(const QImage &picture);

} // namespace StaffMasterData
