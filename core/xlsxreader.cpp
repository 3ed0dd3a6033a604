// Reads the cells of an xlsx workbook's first sheet as text (libzip for the package, QXmlStreamReader for its parts).
#include "core/xlsxreader.h"

#include "core/boundedtext.h"
#include "core/xlsxnumberformats.h"

#include <QByteArray>
#include <QIODevice>
#include <QSet>
#include <QDir>
#include <QFile>
#include <QList>
#include <QXmlStreamReader>

#include <zip.h>

#include <memory>
#include <optional>

namespace XlsxReader {

namespace {

constexpr int kRowLimit = 1048576;
// How deep a part's elements may nest. A sheet's deepest text is seven
// levels down (worksheet, sheetData, row, c, is, r, t) and its extensions a
// few more; nothing a spreadsheet writes comes near this.
constexpr int kNestingLimit = 64;

struct Relationship
{
    QString type;
    QString target; // a part name inside the package, without a leading "/"
};

// One part of the package as a stream of inflated bytes. It fails (and says
// so) once more than the limit has come out, whatever the part's entry claims
// its size to be, so a small file that inflates to gigabytes is never held.
class PartDevice : public QIODevice
{
public:
    PartDevice(zip_file_t *file, qint64 limit, qint64 *total)
        : m_file(file), m_limit(limit), m_total(total)
    {
        open(QIODevice::ReadOnly);
    }
    ~PartDevice() override
    {
        close();
        zip_fclose(m_file);
    }

    bool isSequential() const override { return true; }
    bool tooLarge() const { return m_tooLarge; }
    QString damage() const { return m_damage; }

protected:
    qint64 readData(char *data, qint64 maxSize) override
    {
        if (m_tooLarge || !m_damage.isEmpty())
            return -1;
        // One byte past the limit is enough to know the part passes it.
        const qint64 wanted = qMin(maxSize, m_limit - m_inflated + 1);
        const zip_int64_t got = zip_fread(m_file, data, zip_uint64_t(wanted));
        if (got < 0) {
            m_damage = QString::fromUtf8(zip_file_strerror(m_file));
            return -1;
        }
        m_inflated += got;
        *m_total += got;
        if (m_inflated > m_limit) {
            m_tooLarge = true;
            return -1;
        }
        return got;
    }
    qint64 writeData(const char *, qint64) override { return -1; }

private:
    zip_file_t *m_file;
    qint64 m_limit;
    qint64 m_inflated = 0;
    qint64 *m_total;
    bool m_tooLarge = false;
    QString m_damage;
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

    // The part as a stream; null when it is missing, cannot be opened or
    // says of itself that it inflates past the limit (refused at once,
    // before a byte is inflated).
    std::unique_ptr<PartDevice> open(const QString &name, qint64 limit, qint64 *inflated, Refusal *refusal,
                                     QString *error) const
    {
        const zip_int64_t index = locate(name);
        if (index < 0) {
            *error = QStringLiteral("the part \"%1\" is missing").arg(BoundedText::quoted(name));
            return nullptr;
        }
        zip_stat_t stat;
        zip_stat_init(&stat);
        if (zip_stat_index(m_zip, zip_uint64_t(index), 0, &stat) == 0 && (stat.valid & ZIP_STAT_SIZE)
            && stat.size > zip_uint64_t(limit)) {
            *refusal = Refusal::TooLarge;
            *error = tooLargeText(name, limit);
            return nullptr;
        }
        zip_file_t *file = zip_fopen_index(m_zip, zip_uint64_t(index), 0);
        if (!file) {
            *error = QStringLiteral("the part \"%1\" cannot be opened: %2")
                         .arg(BoundedText::quoted(name), QString::fromUtf8(zip_strerror(m_zip)));
            return nullptr;
        }
        return std::make_unique<PartDevice>(file, limit, inflated);
    }

    static QString tooLargeText(const QString &name, qint64 limit)
    {
        return QStringLiteral("The workbook is too large: its part \"%1\" holds more than %2 MB of data.")
            .arg(BoundedText::quoted(name))
            .arg(limit / (1024 * 1024));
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

// One reading of a package: the package, the limits and how it failed.
struct Reading
{
    const Package &package;
    Limits limits;
    Refusal refusal = Refusal::None;
    QString error; // for a refusal the whole message, otherwise the reason
    qint64 inflated = 0;
};

// Streams a part through an XML reader: open() starts it, finish() tells
// whether the whole part was read well (a part cut off by the limit or by
// damage is reported as such, not as bad XML).
//
// Every step goes through here so that the nesting is counted: the reader
// keeps a record of each open element, and a small part of millions of
// elements, each inside the one before, would hold gigabytes of them before
// the document ended. No workbook nests deeper than kNestingLimit; a part
// that does is refused at the first element past it.
class PartXml
{
public:
    PartXml(Reading &reading, const QString &part) : m_reading(reading), m_part(part) {}

    bool open()
    {
        m_device = m_reading.package.open(m_part, m_reading.limits.partBytes, &m_reading.inflated, &m_reading.refusal,
                                            &m_reading.error);
        if (!m_device)
            return false;
        m_xml.setDevice(m_device.get());
        // Up to the root element. A document type declaration has no place
        // in a workbook; its entities could name files outside the package
        // (which would read as nothing), so the part is refused instead.
        while (!m_xml.atEnd() && !m_xml.isStartElement()) {
            readNext();
            if (m_xml.isDTD()) {
                m_reading.error = QStringLiteral("the part \"%1\" declares a document type, which no workbook "
                                                 "holds (its entities could point outside the workbook)")
                                      .arg(BoundedText::quoted(m_part));
                return false;
            }
        }
        return true;
    }

    // The next token; false at the end of the part or on an error.
    bool readNext()
    {
        if (m_xml.atEnd())
            return false;
        m_xml.readNext();
        if (m_xml.isStartElement()) {
            if (++m_depth > kNestingLimit) {
                m_xml.raiseError(QStringLiteral("elements are nested more than %1 deep").arg(kNestingLimit));
                return false;
            }
        } else if (m_xml.isEndElement()) {
            --m_depth;
        }
        return !m_xml.atEnd();
    }

    // As QXmlStreamReader::readNextStartElement: true on the next child's
    // start, false on the current element's end (or the part's).
    bool readNextStartElement()
    {
        while (readNext()) {
            if (m_xml.isEndElement())
                return false;
            if (m_xml.isStartElement())
                return true;
        }
        return false;
    }

    // Reads past the end of the current element, its children included.
    void skipCurrentElement()
    {
        int depth = 1;
        while (depth > 0 && readNext()) {
            if (m_xml.isStartElement())
                ++depth;
            else if (m_xml.isEndElement())
                --depth;
        }
    }

    // The text of the current element, which holds no child element (one
    // is an error); leaves the reader on its end.
    QString readElementText()
    {
        const QString text = m_xml.readElementText();
        if (m_xml.isEndElement())
            --m_depth;
        return text;
    }

    bool isStartElement() const { return m_xml.isStartElement(); }
    QStringView name() const { return m_xml.name(); }
    QXmlStreamAttributes attributes() const { return m_xml.attributes(); }

    bool finish()
    {
        if (m_device->tooLarge()) {
            m_reading.refusal = Refusal::TooLarge;
            m_reading.error = Package::tooLargeText(m_part, m_reading.limits.partBytes);
            return false;
        }
        if (!m_device->damage().isEmpty()) {
            m_reading.error = QStringLiteral("the part \"%1\" is damaged: %2")
                                  .arg(BoundedText::quoted(m_part), m_device->damage());
            return false;
        }
        if (m_xml.hasError()) {
            m_reading.error = QStringLiteral("the part \"%1\" is not valid XML (line %2: %3)")
                                  .arg(BoundedText::quoted(m_part))
                                  .arg(m_xml.lineNumber())
                                  .arg(BoundedText::quoted(m_xml.errorString(), BoundedText::kItemCharacters));
            return false;
        }
        return true;
    }

private:
    Reading &m_reading;
    QString m_part;
    std::unique_ptr<PartDevice> m_device;
    QXmlStreamReader m_xml;
    int m_depth = 0;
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

// Relationships of a part by id. A part without relationships gives none.
bool readRelationships(Reading &reading, const QString &ownerPart, QHash<QString, Relationship> *result)
{
    const QString part = relationshipsPartOf(ownerPart);
    if (!reading.package.contains(part))
        return true;
    PartXml xml(reading, part);
    if (!xml.open())
        return false;
    while (xml.readNext()) {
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
    return xml.finish();
}

// The part named by the first of the relationships whose type ends so
// ("/styles"); none when no relationship has that type.
std::optional<QString> partOfType(const QHash<QString, Relationship> &relations, QLatin1String type)
{
    for (const Relationship &relationship : relations) {
        if (relationship.type.endsWith(type))
            return relationship.target;
    }
    return std::nullopt;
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
QString readStringItem(PartXml &xml)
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

bool readSharedStrings(Reading &reading, const QString &part, QStringList *strings)
{
    PartXml xml(reading, part);
    if (!xml.open())
        return false;
    while (xml.readNext()) {
        if (xml.isStartElement() && xml.name() == QLatin1String("si"))
            strings->append(readStringItem(xml));
    }
    return xml.finish();
}

bool readStyles(Reading &reading, const QString &part, Styles *styles)
{
    PartXml xml(reading, part);
    if (!xml.open())
        return false;
    while (xml.readNext()) {
        if (!xml.isStartElement())
            continue;
        if (xml.name() == QLatin1String("numFmt")) {
            bool ok = false;
            const QXmlStreamAttributes attributes = xml.attributes();
            const int id = attributes.value(QLatin1String("numFmtId")).toInt(&ok);
            if (ok)
                styles->formatCodes.insert(id, attributes.value(QLatin1String("formatCode")).toString());
        } else if (xml.name() == QLatin1String("cellXfs")) {
            while (xml.readNextStartElement()) {
                if (xml.name() == QLatin1String("xf"))
                    styles->cellFormats << xml.attributes().value(QLatin1String("numFmtId")).toInt();
                xml.skipCurrentElement();
            }
        }
    }
    return xml.finish();
}

// One <c> element; leaves the reader on its end element.
CellValue readCellValue(PartXml &xml, const QString &type, const QStringList &sharedStrings)
{
    QString value;
    bool hasFormula = false;
    bool inlineText = false;
    while (xml.readNextStartElement()) {
        if (xml.name() == QLatin1String("v")) {
            value = xml.readElementText();
        } else if (xml.name() == QLatin1String("is")) {
            value = readStringItem(xml);
            inlineText = true;
        } else {
            if (xml.name() == QLatin1String("f"))
                hasFormula = true;
            xml.skipCurrentElement(); // formulas and extensions
        }
    }
    CellValue cell;
    // A formula's stored result is what the sheet worked out when it was
    // last saved, not a value anybody typed: a link typed as
    // =HYPERLINK("http://x","Click") where a name belongs was taken as the
    // student "Click", a sum or a look-up as what it last came to. The cell
    // is refused as one that cannot be read, whatever its result.
    if (hasFormula) {
        cell.problem = QStringLiteral("it holds a formula");
        return cell;
    }
    if (inlineText || type == QLatin1String("inlineStr")) {
        cell.text = value;
    } else if (type == QLatin1String("s")) {
        bool ok = false;
        const int index = value.trimmed().toInt(&ok);
        if (!ok || index < 0 || index >= sharedStrings.size())
            cell.problem = QStringLiteral("it points to shared text \"%1\", which the workbook does not hold").arg(value);
        else
            cell.text = sharedStrings.at(index);
    } else if (type == QLatin1String("b")) {
        cell.text = value.trimmed() == QLatin1String("1") ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
        cell.kind = CellKind::Boolean;
    } else if (type == QLatin1String("e")) {
        // "#REF!" or "#N/A" is what a broken formula left, not a value
        // anybody typed: the cell is as unreadable as the formula itself.
        cell.problem = QStringLiteral("it holds the error %1").arg(BoundedText::quoted(value.trimmed()));
    } else if (type == QLatin1String("str")) {
        cell.text = decodeEscapes(value);
    } else if (type == QLatin1String("d")) {
        cell.text = decodeEscapes(value);
        readWrittenMoment(&cell, cell.text);
    } else {
        cell.text = value.isEmpty() ? value : plainNumber(value);
        cell.kind = CellKind::Number;
        cell.number = value;
    }
    return cell;
}

bool readWorksheet(Reading &reading, const QString &part, const QStringList &sharedStrings, const Styles &styles,
                   Sheet *sheet)
{
    PartXml xml(reading, part);
    if (!xml.open())
        return false;
    int dimensionRow = 0;
    int dimensionColumn = 0;
    int row = 0;
    int column = 0;
    QSet<int> filledRows;
    while (xml.readNext()) {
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
            row = ok && given > 0 && given <= kRowLimit ? given : qMin(row + 1, kRowLimit);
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
            CellValue value = readCellValue(xml, attributes.value(QLatin1String("t")).toString(), sharedStrings);
            // A number in a date format is the date the sheet shows, never
            // the count of days it is kept as.
            if (value.problem.isEmpty() && !value.number.isEmpty()) {
                bool styled = false;
                const int style = attributes.value(QLatin1String("s")).toInt(&styled);
                const Shape shape = styles.shapeOf(styled ? style : 0);
                if (shape.date || shape.time)
                    readAsMoment(&value, shape, styles.date1904);
            }
            if (cellColumn > kColumnLimit)
                continue;
            const qint64 key = qint64(cellRow) * kColumnLimit + cellColumn;
            sheet->kinds.remove(key);
            if (!value.problem.isEmpty()) {
                sheet->problems.insert(key, value.problem);
            } else if (!value.text.isEmpty()) {
                sheet->cells.insert(key, value.text);
                if (value.kind != CellKind::Text)
                    sheet->kinds.insert(key, value.kind);
            } else {
                sheet->cells.remove(key);
            }
            if (!value.problem.isEmpty() || !value.text.isEmpty()) {
                filledRows.insert(cellRow);
                // Reading stops at the first row past the bound: a sheet of
                // a million rows is refused, not held.
                if (reading.limits.filledRows > 0 && filledRows.size() > reading.limits.filledRows) {
                    reading.refusal = Refusal::TooManyRows;
                    reading.error = QStringLiteral("The sheet holds more than %1 filled rows.")
                                        .arg(reading.limits.filledRows);
                    return false;
                }
            }
            sheet->lastRow = qMax(sheet->lastRow, cellRow);
            sheet->lastColumn = qMax(sheet->lastColumn, cellColumn);
        }
    }
    if (!xml.finish())
        return false;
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

CellKind Sheet::kind(int row, int column) const
{
    if (row < 1 || column < 1 || column > kColumnLimit)
        return CellKind::Text;
    return kinds.value(qint64(row) * kColumnLimit + column, CellKind::Text);
}

QString Sheet::problem(int row, int column) const
{
    if (row < 1 || column < 1 || column > kColumnLimit)
        return QString();
    return problems.value(qint64(row) * kColumnLimit + column);
}

Sheet readFirstSheet(const QString &path, const Limits &limits)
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
    Reading reading{package, limits, Refusal::None, QString(), 0};
    // A refusal says itself what passed which limit; any other failure is
    // a reason why the file is no readable workbook.
    const auto failed = [&sheet, &reading]() -> Sheet & {
        sheet.ok = false;
        sheet.inflatedBytes = reading.inflated;
        sheet.cells.clear();
        sheet.problems.clear();
        sheet.kinds.clear();
        sheet.refusal = reading.refusal;
        sheet.error = reading.refusal == Refusal::None ? failure(reading.error) : reading.error;
        return sheet;
    };

    // The package's own relationships name the workbook part.
    QHash<QString, Relationship> packageRelations;
    if (!readRelationships(reading, QString(), &packageRelations))
        return failed();
    const QString workbookPart =
        partOfType(packageRelations, QLatin1String("/officeDocument")).value_or(QStringLiteral("xl/workbook.xml"));
    if (!package.contains(workbookPart)) {
        reading.error = QStringLiteral("it holds no workbook");
        return failed();
    }

    QHash<QString, Relationship> workbookRelations;
    if (!readRelationships(reading, workbookPart, &workbookRelations))
        return failed();

    QStringList sheetIds;
    Styles styles;
    {
        PartXml xml(reading, workbookPart);
        if (!xml.open())
            return failed();
        while (xml.readNext()) {
            if (xml.isStartElement() && xml.name() == QLatin1String("sheet")) {
                sheet.sheetNames << xml.attributes().value(QLatin1String("name")).toString();
                sheetIds << relationshipId(xml.attributes());
            } else if (xml.isStartElement() && xml.name() == QLatin1String("workbookPr")) {
                const QStringView date1904 = xml.attributes().value(QLatin1String("date1904"));
                styles.date1904 = date1904 == QLatin1String("1") || date1904 == QLatin1String("true");
            }
        }
        if (!xml.finish()) {
            sheet.sheetNames.clear();
            return failed();
        }
    }
    sheet.ok = true;
    sheet.inflatedBytes = reading.inflated;
    if (sheet.sheetNames.isEmpty())
        return sheet;
    sheet.name = sheet.sheetNames.first();

    QStringList sharedStrings;
    if (const std::optional<QString> part = partOfType(workbookRelations, QLatin1String("/sharedStrings"));
        part && !readSharedStrings(reading, *part, &sharedStrings))
        return failed();
    if (const std::optional<QString> part = partOfType(workbookRelations, QLatin1String("/styles"));
        part && !readStyles(reading, *part, &styles))
        return failed();

    const Relationship first = workbookRelations.value(sheetIds.first());
    if (first.target.isEmpty()) {
        reading.error = QStringLiteral("the sheet \"%1\" has no part").arg(BoundedText::quoted(sheet.name));
        return failed();
    }
    if (!readWorksheet(reading, first.target, sharedStrings, styles, &sheet))
        return failed();
    sheet.inflatedBytes = reading.inflated;
    return sheet;
}

} // namespace XlsxReader
