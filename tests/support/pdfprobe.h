// Reads back a written PDF through poppler's command-line tools: page count, page size and text.
#pragma once

#include <QDir>
#include <QImage>
#include <QList>
#include <QProcess>
#include <QRectF>
#include <QRegularExpression>
#include <QTemporaryDir>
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

// One word of a page and where it stands, in points from the page's top-left corner.
struct Word
{
    QString text;
    QRectF box;
};

// The words of one page (counted from 1) in reading order, as poppler finds them.
inline QList<Word> words(const QString &path, int page = 1)
{
    const QString xhtml = run(QStringLiteral("pdftotext"),
                              {QStringLiteral("-bbox"), QStringLiteral("-f"), QString::number(page), QStringLiteral("-l"),
                               QString::number(page), path, QStringLiteral("-")});
    static const QRegularExpression wordPattern(QStringLiteral(
        "<word xMin=\"([-\\d.]+)\" yMin=\"([-\\d.]+)\" xMax=\"([-\\d.]+)\" yMax=\"([-\\d.]+)\">([^<]*)</word>"));
    QList<Word> found;
    for (auto it = wordPattern.globalMatch(xhtml); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        QString text = match.captured(5);
        text.replace(QLatin1String("&lt;"), QLatin1String("<"));
        text.replace(QLatin1String("&gt;"), QLatin1String(">"));
        text.replace(QLatin1String("&quot;"), QLatin1String("\""));
        text.replace(QLatin1String("&apos;"), QLatin1String("'"));
        text.replace(QLatin1String("&amp;"), QLatin1String("&"));
        found.append({text.normalized(QString::NormalizationForm_KC),
                      QRectF(QPointF(match.captured(1).toDouble(), match.captured(2).toDouble()),
                             QPointF(match.captured(3).toDouble(), match.captured(4).toDouble()))});
    }
    return found;
}

// One page drawn in shades of grey at 72 dpi (a pixel a point), for checks on
// where ink falls; a null image when it cannot be drawn.
inline QImage pageImage(const QString &path, int page = 1)
{
    QTemporaryDir folder;
    if (!folder.isValid())
        return QImage();
    const QString prefix = folder.filePath(QStringLiteral("page"));
    run(QStringLiteral("pdftoppm"), {QStringLiteral("-gray"), QStringLiteral("-r"), QStringLiteral("72"),
                                     QStringLiteral("-png"), QStringLiteral("-singlefile"), QStringLiteral("-f"),
                                     QString::number(page), QStringLiteral("-l"), QString::number(page), path, prefix});
    return QImage(prefix + QStringLiteral(".png")).convertToFormat(QImage::Format_Grayscale8);
}

// Pixels of the image inside the rectangle that are not white.
inline int inkIn(const QImage &image, const QRect &rect)
{
    int ink = 0;
    const QRect inside = rect.intersected(image.rect());
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        const uchar *line = image.constScanLine(y);
        for (int x = inside.left(); x <= inside.right(); ++x)
            ink += line[x] < 255 ? 1 : 0;
    }
    return ink;
}

} // namespace PdfProbe
