// CSV files as every export of the program writes them.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// A field in double quotes with inner quotes doubled: a"b -> "a""b".
QString csvField(const QString &value);
// One line of quoted fields joined by commas (no line end).
QString csvRecord(const QStringList &fields);

// Writes the records as UTF-8 without a byte-order mark, one per line,
// every field quoted. Returns false (with the reason) when the file cannot
// be written.
bool writeCsvFile(const QString &path, const QList<QStringList> &records, QString *error = nullptr);
// Writes the text as it stands, UTF-8 without a byte-order mark (".xls"
// HTML exports). The file is replaced only once all of it is written.
bool writeUtf8File(const QString &path, const QString &text, QString *error = nullptr);
// Writes already formed lines (for files with title lines before the header).
bool writeTextFile(const QString &path, const QStringList &lines, QString *error = nullptr);
