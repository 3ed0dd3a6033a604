// Student photos: one picture per admission number in "student_photos/" beside the database, stored with the record.
#include "students/studentphoto.h"

#include "core/apppaths.h"
#include "students/studentnumbering.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QSqlError>
#include <QSqlQuery>

#include <algorithm>

namespace StudentPhoto {

namespace {

// The last part of a stored path, taken apart at slashes and backslashes
// whatever the platform: a file kept on Windows names its folders with the
// latter.
QString fileNameOf(const QString &storedPath)
{
    const qsizetype slash =
        std::max(storedPath.lastIndexOf(QLatin1Char('/')), storedPath.lastIndexOf(QLatin1Char('\\')));
    return storedPath.mid(slash + 1);
}

// Where a stored path's file would be in the photo folder; empty for a path
// whose last part is no file name ("", "." or "..").
QString inPhotoFolder(const QString &storedPath)
{
    const QString name = fileNameOf(storedPath);
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        return QString();
    return QDir(photoFolder()).absoluteFilePath(name);
}

} // namespace

QString photoFolder()
{
    return QDir(AppPaths::dataDirectory()).absoluteFilePath(QStringLiteral("student_photos"));
}

QString photoPathFor(const QString &admissionNo)
{
    if (admissionNo.isEmpty() || !StudentNumbering::isSafeAdmissionNumber(admissionNo))
        return QString();
    const QString folder = QDir::cleanPath(photoFolder());
    const QString path = QDir::cleanPath(QDir(folder).absoluteFilePath(admissionNo + QStringLiteral(".jpg")));
    // Whatever the platform reads into a name (a drive such as "C:" on
    // Windows), the picture is a file directly in the folder.
    if (QFileInfo(path).absolutePath() != folder)
        return QString();
    return path;
}

QString findPhoto(const QString &storedPath)
{
    if (storedPath.trimmed().isEmpty())
        return QString();
    if (QDir::isAbsolutePath(storedPath) && QFileInfo(storedPath).isFile())
        return storedPath;
    const QString candidate = inPhotoFolder(storedPath);
    return !candidate.isEmpty() && QFileInfo(candidate).isFile() ? candidate : QString();
}

std::optional<bool> belongsToAnotherStudent(const QSqlDatabase &db, const QString &photoPath,
                                            const QString &admissionNo, QString *readError)
{
    const QString target = QDir::cleanPath(photoPath);
    const QString name = fileNameOf(photoPath);
    // The records whose stored path ends in the picture's name, in any folder.
    QSqlQuery query(db);
    query.setForwardOnly(true);
    const bool prepared = query.prepare(QStringLiteral("SELECT photo_path FROM student_admissions WHERE admission_no <> ? "
                                                       "AND (photo_path = ? OR substr(photo_path, -length(?)) = ?)"));
    query.addBindValue(admissionNo);
    query.addBindValue(photoPath);
    query.addBindValue(name);
    query.addBindValue(name);
    if (!prepared || !query.exec()) {
        *readError = query.lastError().text();
        return std::nullopt;
    }
    while (query.next()) {
        const QString stored = query.value(0).toString();
        if (stored == photoPath)
            return true;
        // Another file that still exists is that student's own.
        if (QDir::isAbsolutePath(stored) && QFileInfo(stored).isFile())
            continue;
        if (QDir::cleanPath(inPhotoFolder(stored)) == target)
            return true;
    }
    // A read that stopped part way has not looked at every record.
    if (query.lastError().isValid()) {
        *readError = query.lastError().text();
        return std::nullopt;
    }
    return false;
}

bool PhotoCopy::write(const QString &source, const QString &target, QString *error)
{
    QFile chosen(source);
    if (!chosen.open(QIODevice::ReadOnly)) {
        *error = chosen.errorString();
        return false;
    }
    const QByteArray bytes = chosen.readAll(); // read whole first: the source may be the target itself
    chosen.close();

    if (!QDir().mkpath(QFileInfo(target).absolutePath())) {
        *error = QStringLiteral("The folder \"%1\" cannot be created.").arg(QFileInfo(target).absolutePath());
        return false;
    }
    QFile existing(target);
    m_hadPrevious = existing.exists() && existing.open(QIODevice::ReadOnly);
    if (m_hadPrevious)
        m_previous = existing.readAll();
    existing.close();

    QSaveFile file(target);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        *error = file.errorString();
        return false;
    }
    m_target = target;
    m_written = true;
    return true;
}

void PhotoCopy::undo()
{
    if (!m_written)
        return;
    m_written = false;
    if (!m_hadPrevious) {
        QFile::remove(m_target);
        return;
    }
    QSaveFile file(m_target);
    if (file.open(QIODevice::WriteOnly) && file.write(m_previous) == m_previous.size())
        file.commit();
}

QString missingNumberText()
{
    return QStringLiteral("Please enter Admission Number first.");
}

QString copyFailedText()
{
    return QStringLiteral("Failed to save photo.");
}

} // namespace StudentPhoto
