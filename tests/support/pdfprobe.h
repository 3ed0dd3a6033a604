// Reads back a written PDF through poppler's command-line tools: page count, page size and text.
#pragma once

#include <algorithm>
#include <cmath>

#include <QDir>
#include <QImage>
#include <QList>
#include <QPair>
#include <QProcess>
#include <QRectF>
#include <QRegularExpression>
#include <QSizeF>
#include <QTemporaryDir>
#include <QString>
#include <QStringList>

namespace PdfProbe {

inline QString run(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(-1))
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

// The words of one page (counted from 1) in reading order, as poppler finds
// them; the page's own size in points too, when asked for.
inline QList<Word> words(const QString &path, int page = 1, QSizeF *pageSize = nullptr)
{
    const QString xhtml = run(QStringLiteral("pdftotext"),
                              {QStringLiteral("-bbox"), QStringLiteral("-f"), QString::number(page), QStringLiteral("-l"),
                               QString::number(page), path, QStringLiteral("-")});
    if (pageSize) {
        const QRegularExpressionMatch size =
            QRegularExpression(QStringLiteral("<page width=\"([\\d.]+)\" height=\"([\\d.]+)\"")).match(xhtml);
        *pageSize = size.hasMatch() ? QSizeF(size.captured(1).toDouble(), size.captured(2).toDouble()) : QSizeF();
    }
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

// The lines of one page as a reader sees them: words that stand level, the
// middle of each within the other's height, share a line, read left to
// right, lines top to bottom, each a string with one blank between words.
// Unlike text(), the order does not depend on how poppler splits the page
// into blocks (which changes with the font's widths), so a label and its value
// in two cells of one row stay together. Lines start from the smallest words,
// and a word more than twice the height of a line's first word stands on a
// line of its own: a watermark's large letters neither join the text they
// cross nor draw the words around them into one line.
inline QStringList lines(const QString &path, int page = 1)
{
    QList<Word> all = words(path, page);
    std::stable_sort(all.begin(), all.end(),
                     [](const Word &a, const Word &b) { return a.box.height() < b.box.height(); });
    const auto within = [](double y, const QRectF &box) { return y >= box.top() && y <= box.bottom(); };
    QList<QRectF> seeds; // each line's first word
    QList<QList<Word>> rows;
    for (const Word &word : all) {
        const double middle = word.box.center().y();
        int found = -1;
        for (int i = 0; i < seeds.size(); ++i) {
            if (within(middle, seeds[i]) && within(seeds[i].center().y(), word.box)
                && word.box.height() <= 2 * seeds[i].height()
                && (found < 0
                    || std::abs(seeds[i].center().y() - middle) < std::abs(seeds[found].center().y() - middle)))
                found = i;
        }
        if (found < 0) {
            seeds.append(word.box);
            rows.append({word});
        } else {
            rows[found].append(word);
        }
    }
    QList<int> order;
    for (int i = 0; i < rows.size(); ++i)
        order << i;
    std::stable_sort(order.begin(), order.end(),
                     [&](int a, int b) { return seeds[a].center().y() < seeds[b].center().y(); });
    QStringList read;
    for (int index : order) {
        QList<Word> row = rows[index];
        std::stable_sort(row.begin(), row.end(),
                         [](const Word &a, const Word &b) { return a.box.left() < b.box.left(); });
        QStringList texts;
        for (const Word &word : row)
            texts << word.text;
        read << texts.join(QLatin1Char(' '));
    }
    return read;
}

// Whether one line of the page holds `right` somewhere after `left`: a label
// and its value in two cells of one row. A label that wraps at a blank keeps
// its first word on the line of its value, so `left` can be that first word.
inline bool onOneLine(const QStringList &pageLines, const QString &left, const QString &right)
{
    for (const QString &line : pageLines) {
        const int at = line.indexOf(left);
        if (at >= 0 && line.indexOf(right, at + left.size()) >= 0)
            return true;
    }
    return false;
}

// One page drawn at the given resolution, by default in shades of grey at
// 72 dpi (a pixel a point), for checks on where ink falls; in colour when
// asked, for checks on what colour it is. A null image when it cannot be drawn.
enum class Colours { Grey, Full };

inline QImage pageImage(const QString &path, int page = 1, int dpi = 72, Colours colours = Colours::Grey)
{
    QTemporaryDir folder;
    if (!folder.isValid())
        return QImage();
    const QString prefix = folder.filePath(QStringLiteral("page"));
    QStringList arguments;
    if (colours == Colours::Grey)
        arguments << QStringLiteral("-gray");
    arguments << QStringLiteral("-r") << QString::number(dpi) << QStringLiteral("-png") << QStringLiteral("-singlefile")
              << QStringLiteral("-f") << QString::number(page) << QStringLiteral("-l") << QString::number(page) << path
              << prefix;
    run(QStringLiteral("pdftoppm"), arguments);
    const QImage image(prefix + QStringLiteral(".png"));
    return colours == Colours::Grey ? image.convertToFormat(QImage::Format_Grayscale8) : image;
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

// The sides of the image with ink within margin pixels of the edge, each with
// its count ("top 12, left 3"); empty when all four strips are white.
inline QString inkAtEdges(const QImage &image, int margin)
{
    const int width = image.width();
    const int height = image.height();
    const QList<QPair<QString, QRect>> strips{{QStringLiteral("top"), QRect(0, 0, width, margin)},
                                              {QStringLiteral("bottom"), QRect(0, height - margin, width, margin)},
                                              {QStringLiteral("left"), QRect(0, 0, margin, height)},
                                              {QStringLiteral("right"), QRect(width - margin, 0, margin, height)}};
    QStringList inked;
    for (const auto &[side, strip] : strips) {
        if (const int ink = inkIn(image, strip))
            inked << QStringLiteral("%1 %2").arg(side).arg(ink);
    }
    return inked.join(QStringLiteral(", "));
}

} // namespace PdfProbe
