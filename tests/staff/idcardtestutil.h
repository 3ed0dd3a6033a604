// Helpers the identity card tests share: staff rows with card particulars, a print dialog that writes PDF, word boxes of a PDF page.
#pragma once

#include "support/pdfprobe.h"
#include "stafftestutil.h"
#include "support/scriptedprompts.h"

#include <QBuffer>
#include <QPrintDialog>
#include <QPrinter>
#include <QRegularExpression>

namespace IdCardTest {

using namespace StaffTest;

// PNG bytes of a plain picture, as the staff register stores photos.
inline QByteArray photoBytes(const QSize &size = QSize(130, 160))
{
    QImage picture(size, QImage::Format_RGB32);
    picture.fill(QColor(QStringLiteral("#16a34a")));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "PNG");
    return bytes;
}

struct CardRow
{
    QString name;
    QString designation;
    QString mobile;
    QString email;
    QString dob;
    QString bloodGroup;
    QByteArray photo;
    QString status = QStringLiteral("Active");
};

// A staff_master row with every column a card shows; returns its id as text.
inline QString insertCardRow(const TestDatabase &fixture, const CardRow &row)
{
    fixture.exec(QStringLiteral("INSERT INTO staff_master (staff_name, designation, mobile, email, dob, blood_group, "
                                "photo, status) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
                 {row.name, row.designation, row.mobile.isEmpty() ? QVariant() : QVariant(row.mobile), row.email,
                  row.dob, row.bloodGroup, row.photo.isEmpty() ? QVariant(QByteArray()) : QVariant(row.photo),
                  row.status});
    return fixture.scalar(QStringLiteral("SELECT MAX(id) FROM staff_master")).toString();
}

// What a print dialog saw and where its output went.
struct PrintCapture
{
    QString title;
    QPageLayout layout;
    int dialogs = 0;
};

// Answers the next dialog as an accepted print dialog writing into path.
inline void acceptPrintInto(ScriptedPrompts &prompts, const QString &path, PrintCapture *capture)
{
    prompts.answerDialog([path, capture](QDialog *dialog) {
        auto *printDialog = qobject_cast<QPrintDialog *>(dialog);
        if (!printDialog)
            return int(QDialog::Rejected);
        ++capture->dialogs;
        capture->title = dialog->windowTitle();
        capture->layout = printDialog->printer()->pageLayout();
        printDialog->printer()->setOutputFormat(QPrinter::PdfFormat);
        printDialog->printer()->setOutputFileName(path);
        return int(QDialog::Accepted);
    });
}

// One word of a PDF page with its box, in points from the top left.
struct Word
{
    QString text;
    QRectF box;
};

struct PageWords
{
    QSizeF size; // points
    QList<Word> words;
};

// The words of one page (counted from 1) with their boxes.
inline PageWords pageWords(const QString &path, int page)
{
    const QString html = PdfProbe::run(QStringLiteral("pdftotext"),
                                       {QStringLiteral("-bbox"), QStringLiteral("-f"), QString::number(page),
                                        QStringLiteral("-l"), QString::number(page), path, QStringLiteral("-")});
    PageWords result;
    const QRegularExpressionMatch pageMatch =
        QRegularExpression(QStringLiteral("<page width=\"([\\d.]+)\" height=\"([\\d.]+)\"")).match(html);
    if (pageMatch.hasMatch())
        result.size = QSizeF(pageMatch.captured(1).toDouble(), pageMatch.captured(2).toDouble());
    const QRegularExpression wordPattern(QStringLiteral(
        "<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" xMax=\"([\\d.]+)\" yMax=\"([\\d.]+)\">([^<]*)</word>"));
    auto it = wordPattern.globalMatch(html);
    while (it.hasNext()) {
        const QRegularExpressionMatch match = it.next();
        const QPointF topLeft(match.captured(1).toDouble(), match.captured(2).toDouble());
        const QPointF bottomRight(match.captured(3).toDouble(), match.captured(4).toDouble());
        result.words << Word{match.captured(5), QRectF(topLeft, bottomRight)};
    }
    return result;
}

// One page (counted from 1) of a PDF as a picture at the given resolution.
inline QImage pageImage(const QString &path, int page, int dpi)
{
    const QString prefix = path + QStringLiteral("-page%1").arg(page);
    PdfProbe::run(QStringLiteral("pdftoppm"),
                  {QStringLiteral("-r"), QString::number(dpi), QStringLiteral("-f"), QString::number(page),
                   QStringLiteral("-l"), QString::number(page), QStringLiteral("-singlefile"), QStringLiteral("-png"),
                   path, prefix});
    return QImage(prefix + QStringLiteral(".png"));
}

// Millimetres to PDF points.
inline double points(double millimetres)
{
    return millimetres / 25.4 * 72.0;
}

} // namespace IdCardTest
