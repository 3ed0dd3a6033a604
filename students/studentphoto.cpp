// Student photos: one picture per admission number in "student_photos/" beside the database, stored with the record.
#include "students/studentphoto.h"

#include "core/apppaths.h"
#include "students/studentnumbering.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QSqlQuery>

namespace StudentPhoto {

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

bool belongsToAnotherStudent(const QSqlDatabase &db, const QString &photoPath, const QString &admissionNo)
{
    QSqlQuery query(db);
    query.prepare(QStringLiteral("SELECT 1 FROM student_admissions WHERE photo_path = ? AND admission_no <> ? LIMIT 1"));
    query.addBindValue(photoPath);
    query.addBindValue(admissionNo);
    return query.exec() && query.next();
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
