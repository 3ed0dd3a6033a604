// Reads back a written PDF through poppler's command-line tools: page count, page size and text.
#pragma once

#include <QProcess>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

namespace PdfProbe {

inline QString run(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(20000))
        return QString();
    return QString::fromUtf8(process.readAllStandardOutput());
}

inline QString info(const QString &path)
{
    return run(QStringLiteral("pdfinfo"), {path});
}

inline int pageCount(const QString &path)
{
    const QRegularExpressionMatch match =
        QRegularExpression(QStringLiteral("^Pages:\\s+(\\d+)"), QRegularExpression::MultilineOption)
            .match(info(path));
    return match.hasMatch() ? match.captured(1).toInt() : -1;
}

// "842 x 595 pts (A4)" for an A4 landscape page.
inline QString pageSize(const QString &path)
{
    const QRegularExpressionMatch match =
        QRegularExpression(QStringLiteral("^Page size:\\s+(.+)$"), QRegularExpression::MultilineOption)
            .match(info(path));
    return match.hasMatch() ? match.captured(1).trimmed() : QString();
}

// The text of one page (counted from 1), or of every page when page is 0,
// with runs of white space folded to one blank. Fonts that set "fi" or "ffi"
// as one ligature glyph come back as that glyph; compatibility normalisation
// spells them out, so a check reads the same whichever font drew the page.
inline QString text(const QString &path, int page = 0)
{
    QStringList arguments;
    if (page > 0)
        arguments << QStringLiteral("-f") << QString::number(page) << QStringLiteral("-l") << QString::number(page);
    arguments << path << QStringLiteral("-");
    return run(QStringLiteral("pdftotext"), arguments).normalized(QString::NormalizationForm_KC).simplified();
}

} // namespace PdfProbe
