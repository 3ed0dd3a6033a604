// Helpers the staff screens' tests share: staff rows, pictures on disk, a fixed day.
#pragma once

#include "academic/academictestutil.h"
#include "core/clock.h"

#include <QColor>
#include <QImage>

namespace StaffTest {

using namespace AcademicTest;

// The day every staff test runs on.
inline QDate testDay()
{
    return QDate(2025, 6, 10);
}

inline void freezeClock()
{
    Clock::setNow(QDateTime(testDay(), QTime(10, 0)));
}

// A staff_master row with the columns the register writes; returns its id.
inline int insertStaffRow(const TestDatabase &fixture, const QString &name, const QString &designation,
                          const QString &mobile, const QString &status = QStringLiteral("Active"))
{
    fixture.exec(QStringLiteral("INSERT INTO staff_master (staff_name, designation, mobile, status) VALUES (?, ?, ?, ?)"),
                 {name, designation, mobile, status});
    return fixture.scalar(QStringLiteral("SELECT MAX(id) FROM staff_master")).toInt();
}

// Writes a picture of this size into the folder and returns its path.
inline QString writePicture(const QString &folder, const QString &fileName, const QSize &size)
{
    QImage picture(size, QImage::Format_RGB32);
    picture.fill(QColor(QStringLiteral("#2563EB")));
    const QString path = folder + QLatin1Char('/') + fileName;
    picture.save(path);
    return path;
}

} // namespace StaffTest
