// Tests' view into xlsx packages: building small workbooks part by part and reading a part of a written one.
#pragma once

#include <QByteArray>
#include <QFile>
#include <QMap>
#include <QString>

#include <zip.h>

namespace XlsxPackage {

namespace Detail {

// A new, empty package at path (anything there before is replaced).
inline zip_t *createPackage(const QString &path)
{
    QFile::remove(path);
    int error = 0;
    return zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
}

// Adds the parts (name -> bytes) to an open package; on failure the package
// is discarded.
inline bool addParts(zip_t *zip, const QMap<QString, QByteArray> &parts)
{
    for (auto it = parts.cbegin(); it != parts.cend(); ++it) {
        // libzip reads the bytes when the archive is closed: hand it a copy it frees itself.
        void *copy = malloc(size_t(it.value().size()) + 1);
        memcpy(copy, it.value().constData(), size_t(it.value().size()));
        zip_source_t *source = zip_source_buffer(zip, copy, zip_uint64_t(it.value().size()), 1);
        if (!source || zip_file_add(zip, it.key().toUtf8().constData(), source, ZIP_FL_OVERWRITE) < 0) {
            zip_source_free(source);
            zip_discard(zip);
            return false;
        }
    }
    return true;
}

} // namespace Detail

// Writes a zip package holding exactly these parts (name -> bytes).
inline bool writePackage(const QString &path, const QMap<QString, QByteArray> &parts)
{
    zip_t *zip = Detail::createPackage(path);
    if (!zip || !Detail::addParts(zip, parts))
        return false;
    return zip_close(zip) == 0;
}

// A part made of a head, one unit repeated and a tail, produced while the
// package is written: a part of many megabytes costs no memory to build.
struct RepeatedPart
{
    QByteArray head;
    QByteArray unit;
    qint64 count = 0;
    QByteArray tail;

    qint64 size() const { return head.size() + unit.size() * count + tail.size(); }
};

namespace Detail {

struct RepeatedSource
{
    RepeatedPart part;
    qint64 position = 0;
    zip_error_t error;
};

inline zip_int64_t repeatedSourceCallback(void *userdata, void *data, zip_uint64_t length, zip_source_cmd_t command)
{
    auto *source = static_cast<RepeatedSource *>(userdata);
    switch (command) {
    case ZIP_SOURCE_OPEN:
        source->position = 0;
        return 0;
    case ZIP_SOURCE_READ: {
        char *out = static_cast<char *>(data);
        zip_uint64_t written = 0;
        const RepeatedPart &part = source->part;
        while (written < length && source->position < part.size()) {
            qint64 at = source->position;
            const char *from = nullptr;
            qint64 left = 0;
            if (at < part.head.size()) {
                from = part.head.constData() + at;
                left = part.head.size() - at;
            } else if ((at -= part.head.size()) < part.unit.size() * part.count) {
                from = part.unit.constData() + at % part.unit.size();
                left = part.unit.size() - at % part.unit.size();
            } else {
                at -= part.unit.size() * part.count;
                from = part.tail.constData() + at;
                left = part.tail.size() - at;
            }
            const qint64 take = qMin<qint64>(left, qint64(length - written));
            memcpy(out + written, from, size_t(take));
            written += zip_uint64_t(take);
            source->position += take;
        }
        return zip_int64_t(written);
    }
    case ZIP_SOURCE_CLOSE:
        return 0;
    case ZIP_SOURCE_STAT: {
        auto *stat = static_cast<zip_stat_t *>(data);
        zip_stat_init(stat);
        stat->size = zip_uint64_t(source->part.size());
        stat->valid |= ZIP_STAT_SIZE;
        return sizeof(zip_stat_t);
    }
    case ZIP_SOURCE_ERROR:
        return zip_error_to_data(&source->error, data, length);
    case ZIP_SOURCE_FREE:
        zip_error_fini(&source->error);
        delete source;
        return 0;
    case ZIP_SOURCE_SUPPORTS:
        return zip_source_make_command_bitmap(ZIP_SOURCE_OPEN, ZIP_SOURCE_READ, ZIP_SOURCE_CLOSE, ZIP_SOURCE_STAT,
                                              ZIP_SOURCE_ERROR, ZIP_SOURCE_FREE, -1);
    default:
        zip_error_set(&source->error, ZIP_ER_OPNOTSUPP, 0);
        return -1;
    }
}

} // namespace Detail

// Writes a package of the parts and one more part, name, made while it is
// compressed.
inline bool writePackageWithRepeatedPart(const QString &path, const QMap<QString, QByteArray> &parts,
                                         const QString &name, const RepeatedPart &repeated)
{
    QMap<QString, QByteArray> others = parts;
    others.remove(name);
    zip_t *zip = Detail::createPackage(path);
    if (!zip || !Detail::addParts(zip, others))
        return false;
    auto *state = new Detail::RepeatedSource{repeated, 0, {}};
    zip_error_init(&state->error);
    zip_source_t *source = zip_source_function(zip, Detail::repeatedSourceCallback, state);
    if (!source) {
        zip_error_fini(&state->error);
        delete state;
        zip_discard(zip);
        return false;
    }
    if (zip_file_add(zip, name.toUtf8().constData(), source, ZIP_FL_OVERWRITE) < 0) {
        zip_source_free(source);
        zip_discard(zip);
        return false;
    }
    return zip_close(zip) == 0;
}

// The sheet part of minimalWorkbook around a repeated run of rows.
inline RepeatedPart repeatedSheet(const QByteArray &row, qint64 count)
{
    return {"<?xml version=\"1.0\"?><worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">"
            "<sheetData>",
            row, count, "</sheetData></worksheet>"};
}

// One part of a package; empty when it is missing.
inline QByteArray readPart(const QString &path, const QString &name)
{
    int error = 0;
    zip_t *zip = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY, &error);
    if (!zip)
        return {};
    QByteArray data;
    if (zip_file_t *file = zip_fopen(zip, name.toUtf8().constData(), 0)) {
        char buffer[8192];
        zip_int64_t got = 0;
        while ((got = zip_fread(file, buffer, sizeof buffer)) > 0)
            data.append(buffer, int(got));
        zip_fclose(file);
    }
    zip_discard(zip);
    return data;
}

// The parts of a minimal workbook whose one sheet holds sheetXml's
// <sheetData> content; sharedStrings (an <sst> body) is added when given.
inline QMap<QString, QByteArray> minimalWorkbook(const QByteArray &sheetData, const QByteArray &sharedStrings = {},
                                                 const QByteArray &beforeSheetData = {})
{
    const QByteArray main = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
    const QByteArray rel = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
    QMap<QString, QByteArray> parts;
    parts.insert(QStringLiteral("[Content_Types].xml"),
                 "<?xml version=\"1.0\"?><Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\"/>");
    parts.insert(QStringLiteral("_rels/.rels"),
                 "<?xml version=\"1.0\"?><Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
                 "<Relationship Id=\"rId1\" Type=\"" + rel + "/officeDocument\" Target=\"xl/workbook.xml\"/></Relationships>");
    parts.insert(QStringLiteral("xl/workbook.xml"),
                 "<?xml version=\"1.0\"?><workbook xmlns=\"" + main + "\" xmlns:r=\"" + rel + "\"><sheets>"
                 "<sheet name=\"Data\" sheetId=\"1\" r:id=\"rId1\"/></sheets></workbook>");
    QByteArray rels = "<?xml version=\"1.0\"?><Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
                      "<Relationship Id=\"rId1\" Type=\"" + rel + "/worksheet\" Target=\"worksheets/sheet1.xml\"/>";
    if (!sharedStrings.isEmpty()) {
        rels += "<Relationship Id=\"rId2\" Type=\"" + rel + "/sharedStrings\" Target=\"sharedStrings.xml\"/>";
        parts.insert(QStringLiteral("xl/sharedStrings.xml"),
                     "<?xml version=\"1.0\"?><sst xmlns=\"" + main + "\">" + sharedStrings + "</sst>");
    }
    rels += "</Relationships>";
    parts.insert(QStringLiteral("xl/_rels/workbook.xml.rels"), rels);
    parts.insert(QStringLiteral("xl/worksheets/sheet1.xml"),
                 "<?xml version=\"1.0\"?><worksheet xmlns=\"" + main + "\">" + beforeSheetData + "<sheetData>"
                     + sheetData + "</sheetData></worksheet>");
    return parts;
}

// The parts of a minimal workbook with number formats: cellXfs (the <xf>
// elements of its cell styles, the cells' "s" counting from 0) and numFmts
// (its own <numFmt> codes) in a styles part; date1904 counts its days from
// 1904, as older Mac workbooks do.
inline QMap<QString, QByteArray> styledWorkbook(const QByteArray &sheetData, const QByteArray &cellXfs,
                                                const QByteArray &numFmts = {}, bool date1904 = false)
{
    const QByteArray main = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
    const QByteArray rel = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
    QMap<QString, QByteArray> parts = minimalWorkbook(sheetData);
    parts.insert(QStringLiteral("xl/workbook.xml"),
                 "<?xml version=\"1.0\"?><workbook xmlns=\"" + main + "\" xmlns:r=\"" + rel + "\">"
                     + (date1904 ? QByteArray("<workbookPr date1904=\"1\"/>") : QByteArray("<workbookPr/>"))
                     + "<sheets><sheet name=\"Data\" sheetId=\"1\" r:id=\"rId1\"/></sheets></workbook>");
    QByteArray rels = parts.value(QStringLiteral("xl/_rels/workbook.xml.rels"));
    rels.replace("</Relationships>", "<Relationship Id=\"rId3\" Type=\"" + rel
                                         + "/styles\" Target=\"styles.xml\"/></Relationships>");
    parts.insert(QStringLiteral("xl/_rels/workbook.xml.rels"), rels);
    parts.insert(QStringLiteral("xl/styles.xml"),
                 "<?xml version=\"1.0\"?><styleSheet xmlns=\"" + main + "\">"
                     + (numFmts.isEmpty() ? QByteArray() : "<numFmts>" + numFmts + "</numFmts>")
                     + "<cellStyleXfs count=\"1\"><xf numFmtId=\"14\"/></cellStyleXfs>"
                     + "<cellXfs>" + cellXfs + "</cellXfs></styleSheet>");
    return parts;
}

} // namespace XlsxPackage
