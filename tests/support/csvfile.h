// A CSV file an export wrote, read back record by record by the program's own reader.
#pragma once

#include "core/csv.h"

#include <QFile>
#include <QList>
#include <QString>
#include <QStringList>

namespace CsvFile {

// The fields of each record of the file, in order; empty when the file
// cannot be opened.
inline QList<QStringList> records(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    CsvReader reader(&file);
    CsvRecord record;
    QList<QStringList> records;
    while (reader.readNext(&record))
        records << record.fields;
    return records;
}

} // namespace CsvFile
