// Reads the cells of an xlsx workbook's first sheet as text (libzip for the package, QXmlStreamReader for its parts).
#include "core/xlsxreader.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QList>
#include <QXmlStreamReader>

#include <zip.h>

#include <cmath>

namespace XlsxReader {

namespace {

constexpr int kRowLimit = 1048576;

struct Relationship
{
    QString type;
    QString target; // a part name inside the package, without a leading "/"
};

// The zip package, closed when it goes out of scope.
class Package
{
public:
    explicit Package(const QString &path)
    {
        int errorCode = 0;
        m_zip = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY, &errorCode);
        if (!m_zip) {
            zip_error_t error;
            zip_error_init_with_code(&error, errorCode);
            m_error = QString::fromUtf8(zip_error_strerror(&error));
            zip_error_fini(&error);
        }
    }
    ~Package()
    {
        if (m_zip)
            zip_discard(m_zip);
    }
    Package(const Package &) = delete;
    Package &operator=(const Package &) = delete;

    bool isOpen() const { return m_zip != nullptr; }
    QString errorText() const { return m_error; }

    bool contains(const QString &name) const { return locate(name) >= 0; }

    // The whole part; false when it is missing or cannot be inflated.
    bool read(const QString &name, QByteArray *data, QString *error) const
    {
        const zip_int64_t index = locate(name);
        if (index < 0) {
            *error = QStringLiteral("the part \"%1\" is missing").arg(name);
            return false;
        }
        zip_file_t *file = zip_fopen_index(m_zip, zip_uint64_t(index), 0);
        if (!file) {
            *error = QStringLiteral("the part \"%1\" cannot be opened: %2")
                         .arg(name, QString::fromUtf8(zip_strerror(m_zip)));
            return false;
        }
        data->clear();
        char buffer[65536];
        zip_int64_t got = 0;
        while ((got = zip_fread(file, buffer, sizeof buffer)) > 0)
            data->append(buffer, int(got));
        const bool failed = got < 0;
        if (failed)
            *error = QStringLiteral("the part \"%1\" is damaged: %2")
                         .arg(name, QString::fromUtf8(zip_file_strerror(file)));
        zip_fclose(file);
        return !failed;
    }

private:
    // Part names are matched exactly first; some writers differ in case.
    zip_int64_t locate(const QString &name) const
    {
        const QByteArray encoded = name.toUtf8();
        zip_int64_t index = zip_name_locate(m_zip, encoded.constData(), 0);
        if (index < 0)
            index = zip_name_locate(m_zip, encoded.constData(), ZIP_FL_NOCASE);
        return index;
    }

    zip_t *m_zip = nullptr;
    QString m_error;
};

// "xl/workbook.xml" -> "xl/_rels/workbook.xml.rels"
QString relationshipsPartOf(const QString &part)
{
    const int slash = part.lastIndexOf(QLatin1Char('/'));
    const QString folder = slash < 0 ? QString() : part.left(slash + 1);
    return folder + QStringLiteral("_rels/") + part.mid(slash + 1) + QStringLiteral(".rels");
}

// A relationship's target, relative to the folder of the part that owns it
// unless it starts with "/".
QString resolveTarget(const QString &ownerPart, const QString &target)
{
    if (target.startsWith(QLatin1Char('/')))
        return QDir::cleanPath(target.mid(1));
    const int slash = ownerPart.lastIndexOf(QLatin1Char('/'));
    const QString folder = slash < 0 ? QString() : ownerPart.left(slash + 1);
    return QDir::cleanPath(folder + target);
}

QString xmlError(const QString &part, const QXmlStreamReader &xml)
{
    return QStringLiteral("the part \"%1\" is not valid XML (line %2: %3)")
        .arg(part)
        .arg(xml.lineNumber())
        .arg(xml.errorString());
}

// Relationships of a part by id. A part without relationships gives none.
bool readRelationships(const Package &package, const QString &ownerPart, QHash<QString, Relationship> *result,
                       QString *error)
{
    const QString part = relationshipsPartOf(ownerPart);
    if (!package.contains(part))
        return true;
    QByteArray data;
    if (!package.read(part, &data, error))
        return false;
    QXmlStreamReader xml(data);
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement() && xml.name() == QLatin1String("Relationship")) {
            const QXmlStreamAttributes attributes = xml.attributes();
            if (attributes.value(QLatin1String("TargetMode")) == QLatin1String("External"))
                continue;
            Relationship relationship;
            relationship.type = attributes.value(QLatin1String("Type")).toString();
            relationship.target = resolveTarget(ownerPart, attributes.value(QLatin1String("Target")).toString());
            result->insert(attributes.value(QLatin1String("Id")).toString(), relationship);
        }
    }
    if (xml.hasError()) {
        *error = xmlError(part, xml);
        return false;
    }
    return true;
}

// The relationship id of a sheet element: the "id" attribute in the
// relationships namespace (transitional and strict files differ in its URI).
QString relationshipId(const QXmlStreamAttributes &attributes)
{
    for (const QXmlStreamAttribute &attribute : attributes) {
        if (attribute.name() == QLatin1String("id") && !attribute.namespaceUri().isEmpty())
            return attribute.value().toString();
    }
    return QString();
}

// Characters XML cannot carry are written as "_xHHHH_" in cell text.
QString decodeEscapes(const QString &text)
{
    if (!text.contains(QLatin1String("_x")))
        return text;
    QString result;
    result.reserve(text.size());
    for (int i = 0; i < text.size(); ++i) {
        if (text.at(i) == QLatin1Char('_') && i + 6 < text.size() && text.at(i + 1) == QLatin1Char('x')
            && text.at(i + 6) == QLatin1Char('_')) {
            bool ok = false;
            const ushort code = text.mid(i + 2, 4).toUShort(&ok, 16);
            if (ok) {
                result += QChar(code);
                i += 6;
                continue;
            }
        }
        result += text.at(i);
    }
    return result;
}

// The text of a string item (<si> or <is>): its own <t> or the <t> of each
// rich-text run. Phonetic guides (<rPh>) are not part of the text. Leaves
// the reader on the item's end element.
QString readStringItem(QXmlStreamReader &xml)
{
    QString text;
    while (xml.readNextStartElement()) {
        if (xml.name() == QLatin1String("t")) {
            text += xml.readElementText();
        } else if (xml.name() == QLatin1String("r")) {
            while (xml.readNextStartElement()) {
                if (xml.name() == QLatin1String("t"))
                    text += xml.readElementText();
                else
                    xml.skipCurrentElement();
            }
        } else {
            xml.skipCurrentElement();
        }
    }
    return decodeEscapes(text);
}

bool readSharedStrings(const Package &package, const QString &part, QStringList *strings, QString *error)
{
    QByteArray data;
    if (!package.read(part, &data, error))
        return false;
    QXmlStreamReader xml(data);
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement() && xml.name() == QLatin1String("si"))
            strings->append(readStringItem(xml));
    }
    if (xml.hasError()) {
        *error = xmlError(part, xml);
        return false;
    }
    return true;
}

// A number as a person reads it: whole numbers as plain digits (a mobile
// number stored as a number must not turn into "9.87654321E9"), others with
// up to fifteen significant digits, as spreadsheets show them.
QString plainNumber(const QString &stored)
{
    bool ok = false;
    const double value = stored.toDouble(&ok);
    if (!ok || !std::isfinite(value))
        return stored;
    if (value == std::floor(value) && std::fabs(value) < 1e15)
        return QString::number(qint64(value));
    return QString::number(value, 'g', 15);
}

// One <c> element; leaves the reader on its end element.
QString readCellValue(QXmlStreamReader &xml, const QString &type, const QStringList &sharedStrings)
{
    QString value;
    bool inlineText = false;
    while (xml.readNextStartElement()) {
        if (xml.name() == QLatin1String("v")) {
            value = xml.readElementText();
        } else if (xml.name() == QLatin1String("is")) {
            value = readStringItem(xml);
            inlineText = true;
        } else {
            xml.skipCurrentElement(); // formulas and extensions
        }
    }
    if (inlineText || type == QLatin1String("inlineStr"))
        return value;
    if (type == QLatin1String("s")) {
        bool ok = false;
        const int index = value.toInt(&ok);
        return ok && index >= 0 && index < sharedStrings.size() ? sharedStrings.at(index) : QString();
    }
    if (type == QLatin1String("b"))
        return value.trimmed() == QLatin1String("1") ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
    if (type == QLatin1String("str") || type == QLatin1String("e") || type == QLatin1String("d"))
        return decodeEscapes(value);
    return value.isEmpty() ? value : plainNumber(value);
}

bool readWorksheet(const Package &package, const QString &part, const QStringList &sharedStrings, Sheet *sheet,
                   QString *error)
{
    QByteArray data;
    if (!package.read(part, &data, error))
        return false;
    QXmlStreamReader xml(data);
    int dimensionRow = 0;
    int dimensionColumn = 0;
    int row = 0;
    int column = 0;
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement())
            continue;
        const QStringView name = xml.name();
        if (name == QLatin1String("dimension")) {
            // "A1:E20" (or a single cell): its last cell ends the used range.
            const QString reference = xml.attributes().value(QLatin1String("ref")).toString();
            parseCellReference(reference.section(QLatin1Char(':'), -1), &dimensionRow, &dimensionColumn);
        } else if (name == QLatin1String("row")) {
            bool ok = false;
            const int given = xml.attributes().value(QLatin1String("r")).toInt(&ok);
            row = ok && given > 0 && given <= kRowLimit ? given : row + 1;
            column = 0;
        } else if (name == QLatin1String("c")) {
            const QXmlStreamAttributes attributes = xml.attributes();
            int cellRow = row;
            int cellColumn = column + 1;
            const QString reference = attributes.value(QLatin1String("r")).toString();
            if (!reference.isEmpty() && !parseCellReference(reference, &cellRow, &cellColumn)) {
                xml.skipCurrentElement();
                continue;
            }
            if (cellRow < 1)
                cellRow = 1;
            column = cellColumn;
            const QString value =
                readCellValue(xml, attributes.value(QLatin1String("t")).toString(), sharedStrings);
            if (cellColumn > kColumnLimit)
                continue;
            if (!value.isEmpty())
                sheet->cells.insert(qint64(cellRow) * kColumnLimit + cellColumn, value);
            sheet->lastRow = qMax(sheet->lastRow, cellRow);
            sheet->lastColumn = qMax(sheet->lastColumn, cellColumn);
        }
    }
    if (xml.hasError()) {
        *error = xmlError(part, xml);
        return false;
    }
    sheet->lastRow = qMax(sheet->lastRow, dimensionRow);
    sheet->lastColumn = qMax(sheet->lastColumn, dimensionColumn);
    return true;
}

QString failure(const QString &reason)
{
    return QStringLiteral("The file is not a readable xlsx workbook: %1.").arg(reason);
}

} // namespace

QString Sheet::cell(int row, int column) const
{
    if (row < 1 || column < 1 || column > kColumnLimit)
        return QString();
    return cells.value(qint64(row) * kColumnLimit + column);
}

bool parseCellReference(const QString &reference, int *row, int *column)
{
    int i = 0;
    qint64 letters = 0;
    const int length = reference.size();
    if (i < length && reference.at(i) == QLatin1Char('$'))
        ++i;
    const int lettersStart = i;
    while (i < length && reference.at(i).isLetter() && reference.at(i).unicode() < 128) {
        letters = letters * 26 + (reference.at(i).toUpper().unicode() - 'A' + 1);
        if (letters > kColumnLimit)
            return false;
        ++i;
    }
    if (i == lettersStart)
        return false;
    if (i < length && reference.at(i) == QLatin1Char('$'))
        ++i;
    bool ok = false;
    const int digits = reference.mid(i).toInt(&ok);
    if (!ok || digits < 1 || digits > kRowLimit || reference.at(i) == QLatin1Char('+'))
        return false;
    *row = digits;
    *column = int(letters);
    return true;
}

Sheet readFirstSheet(const QString &path)
{
    Sheet sheet;
    if (!QFile::exists(path)) {
        sheet.error = failure(QStringLiteral("the file does not exist"));
        return sheet;
    }
    Package package(path);
    if (!package.isOpen()) {
        sheet.error = failure(QStringLiteral("it is not a zip package (%1)").arg(package.errorText()));
        return sheet;
    }

    // The package's own relationships name the workbook part.
    QString error;
    QHash<QString, Relationship> packageRelations;
    if (!readRelationships(package, QString(), &packageRelations, &error)) {
        sheet.error = failure(error);
        return sheet;
    }
    QString workbookPart = QStringLiteral("xl/workbook.xml");
    for (const Relationship &relationship : std::as_const(packageRelations)) {
        if (relationship.type.endsWith(QLatin1String("/officeDocument"))) {
            workbookPart = relationship.target;
            break;
        }
    }
    if (!package.contains(workbookPart)) {
        sheet.error = failure(QStringLiteral("it holds no workbook"));
        return sheet;
    }

    QHash<QString, Relationship> workbookRelations;
    if (!readRelationships(package, workbookPart, &workbookRelations, &error)) {
        sheet.error = failure(error);
        return sheet;
    }

    QByteArray data;
    if (!package.read(workbookPart, &data, &error)) {
        sheet.error = failure(error);
        return sheet;
    }
    QStringList sheetIds;
    {
        QXmlStreamReader xml(data);
        while (!xml.atEnd()) {
            xml.readNext();
            if (xml.isStartElement() && xml.name() == QLatin1String("sheet")) {
                sheet.sheetNames << xml.attributes().value(QLatin1String("name")).toString();
                sheetIds << relationshipId(xml.attributes());
            }
        }
        if (xml.hasError()) {
            sheet.error = failure(xmlError(workbookPart, xml));
            return sheet;
        }
    }
    sheet.ok = true;
    if (sheet.sheetNames.isEmpty())
        return sheet;
    sheet.name = sheet.sheetNames.first();

    QStringList sharedStrings;
    for (const Relationship &relationship : std::as_const(workbookRelations)) {
        if (relationship.type.endsWith(QLatin1String("/sharedStrings"))) {
            if (!readSharedStrings(package, relationship.target, &sharedStrings, &error)) {
                sheet.ok = false;
                sheet.error = failure(error);
                return sheet;
            }
            break;
        }
    }

    const Relationship first = workbookRelations.value(sheetIds.first());
    if (first.target.isEmpty()) {
        sheet.ok = false;
        sheet.error = failure(QStringLiteral("the sheet \"%1\" has no part").arg(sheet.name));
        return sheet;
    }
    if (!readWorksheet(package, first.target, sharedStrings, &sheet, &error)) {
        sheet.ok = false;
        sheet.cells.clear();
        sheet.error = failure(error);
    }
    return sheet;
}

} // namespace XlsxReader
