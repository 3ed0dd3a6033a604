// Writes one table (a header row and text rows) as an xlsx workbook through libxlsxwriter.
#include "core/xlsxtablewriter.h"

#include <QFile>
#include <QSaveFile>
#include <QTemporaryDir>

#include <xlsxwriter.h>

namespace {

// The most characters a workbook cell holds.
constexpr int kCellLimit = 32767;

void writeText(lxw_worksheet *sheet, int row, int column, const QString &text, lxw_format *format)
{
    if (text.isEmpty() && !format)
        return;
    const QByteArray utf8 = text.left(kCellLimit).toUtf8();
    worksheet_write_string(sheet, lxw_row_t(row), lxw_col_t(column), utf8.constData(), format);
}

bool fail(QString *error, const QString &reason)
{
    if (error)
        *error = reason;
    return false;
}

} // namespace

bool writeXlsxTable(const QString &path, const XlsxTable &table, QString *error)
{
    // libxlsxwriter writes straight to its file name; it works in a private
    // folder so that a failure never leaves half a workbook under the name
    // the operator chose.
    QTemporaryDir work;
    if (!work.isValid())
        return fail(error, work.errorString());
    const QString draft = work.filePath(QStringLiteral("draft.xlsx"));

    lxw_workbook *workbook = workbook_new(QFile::encodeName(draft).constData());
    if (!workbook)
        return fail(error, QStringLiteral("The workbook could not be started."));
    lxw_worksheet *sheet = workbook_add_worksheet(workbook, nullptr);
    lxw_format *header = workbook_add_format(workbook);
    format_set_bold(header);
    format_set_pattern(header, LXW_PATTERN_SOLID);
    format_set_bg_color(header, lxw_color_t(table.headerFill.rgb() & 0xFFFFFF));

    if (!table.headers.isEmpty())
        worksheet_set_column(sheet, 0, lxw_col_t(table.headers.size() - 1), table.columnWidth, nullptr);
    for (int column = 0; column < table.headers.size(); ++column)
        writeText(sheet, 0, column, table.headers.at(column), header);
    for (int row = 0; row < table.rows.size(); ++row) {
        const QStringList &values = table.rows.at(row);
        for (int column = 0; column < values.size(); ++column)
            writeText(sheet, row + 1, column, values.at(column), nullptr);
    }

    const lxw_error closed = workbook_close(workbook);
    if (closed != LXW_NO_ERROR)
        return fail(error, QString::fromUtf8(lxw_strerror(closed)));

    QFile written(draft);
    if (!written.open(QIODevice::ReadOnly))
        return fail(error, written.errorString());
    const QByteArray bytes = written.readAll();
    QSaveFile target(path);
    if (!target.open(QIODevice::WriteOnly))
        return fail(error, target.errorString());
    if (target.write(bytes) != bytes.size() || !target.commit())
        return fail(error, target.errorString());
    return true;
}
