// Student photos: one picture per admission number in "student_photos/" beside the database, stored with the record.
#pragma once

#include <QByteArray>
#include <QSqlDatabase>
#include <QString>

#include <optional>

namespace StudentPhoto {

// "student_photos" in the data directory (beside the database file).
QString photoFolder();

// The absolute path of a student's picture: the folder, the admission
// number and ".jpg". Empty (refused) for a number that is empty, fails
// isSafeAdmissionNumber or would otherwise name a file outside the folder:
// the number comes from the form, so the path must not rely on its callers.
QString photoPathFor(const QString &admissionNo);

// The picture a stored photo_path shows: the stored path while it names a
// file; otherwise the file of the same name in the photo folder, or empty
// when there is none. The school's photos go where its file goes (set-up's
// move out of build/, a restore on another computer or into another
// folder), while each record keeps the absolute path it was saved with, as
// other desks and earlier versions read it: a path that no longer exists
// is found by its file name beside the school file, a Windows path (with
// backslashes) included.
QString findPhoto(const QString &storedPath);

// True when a student other than admissionNo has photoPath as its photo,
// stored as that path or as one that no longer exists and so is found by
// its file name in the photo folder (older records may carry a picture
// named after an earlier number). No answer, with the driver's text in
// *readError, when the records could not be read: whose photo the file is
// is then unknown, and it must not be written over.
std::optional<bool> belongsToAnotherStudent(const QSqlDatabase &db, const QString &photoPath,
                                            const QString &admissionNo, QString *readError);

// Puts a byte copy of a chosen picture in place as a student's photo, whatever
// its own format (a PNG keeps its PNG bytes under the ".jpg" name). The file
// is replaced only once all of it is written, and undo() puts back what was
// there before (or removes the new file), for a save that fails afterwards.
class PhotoCopy
{
public:
    bool write(const QString &source, const QString &target, QString *error);
    void undo();

private:
    QString m_target;
    bool m_written = false;
    bool m_hadPrevious = false;
    QByteArray m_previous;
};

// The warning texts of the photo commands.
QString missingNumberText();   // "Please enter Admission Number first."
QString copyFailedText();      // "Failed to save photo."

} // namespace StudentPhoto
