// Helpers the identity card tests share: staff rows with card particulars, a print dialog that writes PDF, word boxes and size of a PDF page.
#pragma once

#include "support/pdfprobe.h"
#include "stafftestutil.h"
#include "support/scriptedprompts.h"

#include <QBuffer>
#include <QPrintDialog>
#include <QPrinter>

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

using PdfProbe::Word;

struct PageWords
{
    QSizeF size; // points
    QList<Word> words;
};

// The words of one page (counted from 1) with their boxes, and the page's size.
inline PageWords pageWords(const QString &path, int page)
{
    PageWords result;
    result.words = PdfProbe::words(path, page, &result.size);
    return result;
}

// Millimetres to PDF points.
inline double points(double millimetres)
{
    return millimetres / 25.4 * 72.0;
}

} // namespace IdCardTest
