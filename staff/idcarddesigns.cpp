// The four staff identity card designs: their colours, names, front and back HTML, photo cell and thumbnails.
#include "staff/idcarddesigns.h"

#include "core/documents.h"
#include "core/textformat.h"
#include "staff/idcardpattern.h"

#include <QAbstractTextDocumentLayout>
#include <QColor>
#include <QFont>
#include <QPainter>
#include <QTextBlock>
#include <QTextLayout>
#include <QTextDocument>
#include <QTextFrame>
#include <QtMath>

namespace IdCardDesigns {

namespace {

constexpr int kLongSide = kCardLongSide;
constexpr int kShortSide = kCardShortSide;

// One face before it is framed: its three cells' contents and styles. The
// body's bottom padding is left open (%%PADBOTTOM%%) for the card's spare
// height, the name's size (%%NAMEPT%%) for a long name, and every vertical
// gap is written {v:N} (N pixels) so that a crowded face can close them up.
struct Face
{
    QString headerCell;
    QString bodyCell;
    QString footerCell;
};

// The outer frame every face shares: header band, body, footer band. A
// height of 0 leaves the frame as tall as its rows.
QString cardFrame(int design, const Face &face, int height, int bodyPadBottom)
{
    const bool portrait = isPortrait(design);
    const QString heightAttribute = height > 0 ? QStringLiteral(" height='%1'").arg(height) : QString();
    QString body = face.bodyCell;
    body.replace(QStringLiteral("%%PADBOTTOM%%"), QString::number(bodyPadBottom));
    return QStringLiteral("<table width='%1'%2 cellpadding='0' cellspacing='0' "
                          "style='border: 1px solid #94a3b8; background-color: #ffffff; "
                          "font-family: Arial, sans-serif;'>"
                          "<tr>%3</tr><tr>%4</tr><tr>%5</tr></table>")
        .arg(QString::number(portrait ? kShortSide : kLongSide), heightAttribute, face.headerCell, body,
             face.footerCell);
}

// The thin rule between the designation and the details: a one-pixel line
// with 8 px above and below. (Qt's rich text draws no border under a block
// and drops an empty one, so the line is the block's own background.)
QString divider()
{
    return QStringLiteral("<div style='margin-top: {v:8}px; margin-bottom: {v:8}px; border-bottom: 1px solid #cbd5e1; "
                          "background-color: #cbd5e1; font-size: 1px; line-height: 1px;'>&nbsp;</div>");
}

// The terms box: a light panel with a thin border, 8 px padding and 10 px
// below. (A one-cell table, as Qt's rich text gives a block neither border
// nor padding, and spreads a block's background over the whole cell.)
QString termsBox()
{
    return QStringLiteral(
        "<table width='100%' border='1' cellpadding='8' cellspacing='0' "
        "style='background-color: #f8fafc; border-color: #cbd5e1; border-style: solid; border-collapse: collapse; "
        "margin-bottom: {v:10}px;'><tr><td>"
        "<ol style='margin: 0; padding-left: 16px; font-size: 7.5pt; line-height: 1.5; color: #1e293b;'>"
        "<li>This card is non-transferable.</li>"
        "<li>Report loss immediately to authorities.</li>"
        "<li>Must be returned upon departure.</li>"
        "</ol></td></tr></table>");
}

// Qt's rich text gives a table row the height of its content and ignores a
// cell's height, so the bands reach their heights (header 55, 50 or 35,
// footer 24) through vertical padding around their text instead.
QString footerCell(const QString &align, const QString &sidePadding, const QString &text, const QString &fontSize,
                   bool letterSpacing)
{
    return QStringLiteral("<td height='24' align='%1' valign='middle' "
                          "style='background-color: %%COLOR%%; padding: {v:6}px %2 {v:7}px %2;'>"
                          "<span style='font-size: %3; font-weight: bold;%4 color: %%TEXT%%;'>%5</span></td>")
        .arg(align, sidePadding, fontSize, letterSpacing ? QStringLiteral(" letter-spacing: 1px;") : QString(), text);
}

// Puts the two band colours, the rule and the terms into a face. They are
// fixed texts of this file, so a plain replacement cannot meet a staff
// member's value: the values go in afterwards, in one pass.
QString withFixedParts(QString html, int design)
{
    html.replace(QStringLiteral("%%COLOR%%"), designColor(design));
    html.replace(QStringLiteral("%%TEXT%%"), headerTextColor(design));
    html.replace(QStringLiteral("%%DIVIDER%%"), divider());
    html.replace(QStringLiteral("%%TERMS%%"), termsBox());
    return html;
}

Face withFixedParts(Face face, int design)
{
    face.headerCell = withFixedParts(face.headerCell, design);
    face.bodyCell = withFixedParts(face.bodyCell, design);
    face.footerCell = withFixedParts(face.footerCell, design);
    return face;
}

Face landscapeFront()
{
    Face face;
    face.headerCell = QStringLiteral(
        "<td height='55' align='left' valign='middle' "
        "style='background-color: %%COLOR%%; padding: {v:11}px 15px {v:12}px 15px;'>"
        "<div style='font-size: 13pt; font-weight: bold; letter-spacing: 1px; color: %%TEXT%%;'>%8</div>"
        "<div style='font-size: 7.5pt; font-weight: bold; color: %%TEXT%%;'>%1 IDENTITY CARD</div></td>");
    face.bodyCell = QStringLiteral(
        "<td valign='top' style='padding: {v:12}px 15px %%PADBOTTOM%%px 15px;'>"
        "<table width='100%' cellpadding='0' cellspacing='0'><tr>"
        "<td width='90' valign='top'>%7</td>"
        "<td valign='top' style='padding-left: 14px;'>"
        "<div style='color: %%COLOR%%; font-size: %%NAMEPT%%pt; font-weight: bold;'>%2</div>"
        "<div style='color: #475569; font-size: 9pt; font-weight: bold; margin-top: {v:3}px;'>%3</div>"
        "%%DIVIDER%%"
        "<table cellpadding='2' cellspacing='0' style='font-size: 8pt; color: #1e293b;'>"
        "<tr><td width='55'><b>MATRIC</b></td><td>: %4</td></tr>"
        "<tr><td><b>DEPT</b></td><td>: %6</td></tr>"
        "<tr><td><b>PHONE</b></td><td>: %5</td></tr>"
        "</table></td></tr></table></td>");
    face.footerCell = footerCell(QStringLiteral("right"), QStringLiteral("15px"),
                                 QStringLiteral("ACADEMIC YEAR %9"), QStringLiteral("7pt"), true);
    return face;
}

Face portraitFront()
{
    Face face;
    face.headerCell = QStringLiteral(
        "<td height='50' align='center' valign='middle' "
        "style='background-color: %%COLOR%%; padding: {v:10}px 5px {v:11}px 5px;'>"
        "<div align='center' style='font-size: 11pt; font-weight: bold; color: %%TEXT%%;'>%8</div>"
        "<div align='center' style='font-size: 7pt; color: %%TEXT%%;'>%9</div></td>");
    // The photo stands in a block of its own: inline after the category
    // line, Qt's rich text would put it on that line.
    face.bodyCell = QStringLiteral(
        "<td valign='top' align='center' style='padding: {v:12}px 12px %%PADBOTTOM%%px 12px;'>"
        "<div align='center' style='color: %%COLOR%%; font-size: 8pt; font-weight: bold; margin-bottom: {v:10}px;'>"
        "%1 ID CARD</div>"
        "<div align='center'>%7</div>"
        "<div align='center' style='color: %%COLOR%%; font-size: %%NAMEPT%%pt; font-weight: bold; margin-top: {v:10}px;'>%2</div>"
        "<div align='center' style='color: #475569; font-size: 9pt; font-weight: bold; margin-top: {v:2}px;'>%3</div>"
        "%%DIVIDER%%"
        "<table width='100%' cellpadding='2' cellspacing='0' "
        "style='font-size: 7.5pt; color: #1e293b; text-align: left;'>"
        "<tr><td width='50'><b>ID NO</b></td><td>: %4</td></tr>"
        "<tr><td><b>DEPT</b></td><td>: %6</td></tr>"
        "<tr><td><b>PHONE</b></td><td>: %5</td></tr>"
        "</table></td>");
    face.footerCell = footerCell(QStringLiteral("center"), QStringLiteral("5px"),
                                 QStringLiteral("AUTHORIZED SIGNATURE"), QStringLiteral("7pt"), true);
    return face;
}

Face landscapeBack()
{
    Face face;
    face.headerCell = QStringLiteral(
        "<td height='35' align='left' valign='middle' "
        "style='background-color: %%COLOR%%; padding: {v:9}px 15px {v:10}px 15px;'>"
        "<span style='font-size: 10pt; font-weight: bold; letter-spacing: 1px; color: %%TEXT%%;'>"
        "TERMS &amp; CONDITIONS</span></td>");
    face.bodyCell = QStringLiteral(
        "<td valign='top' style='padding: {v:12}px 15px %%PADBOTTOM%%px 15px;'>"
        "<table width='100%' cellpadding='0' cellspacing='0'><tr>"
        "<td valign='top'>%%TERMS%%"
        "<div style='font-size: 8pt; color: #1e293b;'><b>DOB:</b> %1 &nbsp;&nbsp; <b>B.G:</b> %2</div></td>"
        "<td width='80' valign='top' align='right'>%3"
        "<div align='center' style='font-size: 6.5pt; font-weight: bold; color: %%COLOR%%; margin-top: {v:4}px;'>"
        "SCAN TO VERIFY</div></td>"
        "</tr></table></td>");
    face.footerCell = footerCell(QStringLiteral("center"), QStringLiteral("5px"),
                                 QStringLiteral("IF FOUND, PLEASE RETURN TO UNIVERSITY REGISTRAR"),
                                 QStringLiteral("7pt"), true);
    return face;
}

Face portraitBack()
{
    Face face;
    face.headerCell = QStringLiteral(
        "<td height='35' align='center' valign='middle' "
        "style='background-color: %%COLOR%%; padding: {v:10}px 5px {v:10}px 5px;'>"
        "<span style='font-size: 9pt; font-weight: bold; letter-spacing: 1px; color: %%TEXT%%;'>"
        "TERMS &amp; CONDITIONS</span></td>");
    face.bodyCell = QStringLiteral(
        "<td valign='top' style='padding: {v:12}px 12px %%PADBOTTOM%%px 12px;'>%%TERMS%%"
        "<div style='font-size: 8pt; color: #1e293b; line-height: 1.4;'>"
        "<b>DOB:</b> %1<br/><b>B.G:</b> %2<br/><b>EMAIL:</b><br/>%3</div>"
        "<div align='center' style='margin-top: {v:15}px;'>%4</div>"
        "<div align='center' style='font-size: 7pt; font-weight: bold; color: %%COLOR%%; margin-top: {v:4}px;'>"
        "SCAN TO VERIFY</div></td>");
    face.footerCell = footerCell(QStringLiteral("center"), QStringLiteral("5px"),
                                 QStringLiteral("IF FOUND, RETURN TO REGISTRAR"), QStringLiteral("6.5pt"), false);
    return face;
}

// The photo box of a card without a photo, drawn at three times its size
// so that it prints sharp: light grey with a thin border and the
// placeholder text, 10 px high, in the middle.
QImage placeholderPicture(int width, int height, const QString &text)
{
    constexpr int kSharpness = 3;
    QImage picture(qMax(1, width) * kSharpness, qMax(1, height) * kSharpness, QImage::Format_RGB32);
    picture.fill(QColor(QStringLiteral("#f1f5f9")));
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    painter.setPen(QPen(QColor(QStringLiteral("#cbd5e1")), kSharpness));
    painter.drawRect(QRectF(picture.rect()).adjusted(kSharpness / 2.0, kSharpness / 2.0, -kSharpness / 2.0,
                                                     -kSharpness / 2.0));
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(10 * kSharpness);
    painter.setFont(font);
    painter.setPen(QColor(QStringLiteral("#64748b")));
    painter.drawText(picture.rect(), Qt::AlignCenter, text);
    painter.end();
    return picture;
}

// Name sizes: the front's own size, and the smallest a long name shrinks to
// before it wraps instead.
constexpr double kLandscapeNamePt = 15;
constexpr double kPortraitNamePt = 14;
constexpr double kSmallestNamePt = 10;
constexpr double kNameStepPt = 0.5;
// How far a face's vertical gaps may close up, and then its text shrink as
// a whole, to stay inside its card.
constexpr CloseUpSteps kCloseUp{0.4, 0.1, 0.6, 0.05};
constexpr int kBodyPadding = 12;

// A face as it comes out of the layout: the frame's size and the number of
// lines the staff name takes (0 where the face shows no name).
struct LaidOut
{
    QSizeF frame;
    int nameLines = 0;
};

// Lays a face out as the card is printed (96 dpi), the frame as tall as its
// rows.
LaidOut layOut(const QString &html, const QString &name, double namePt)
{
    QImage layoutDevice(1, 1, QImage::Format_RGB32);
    const int dotsPerMeter = qRound(96 / 0.0254);
    layoutDevice.setDotsPerMeterX(dotsPerMeter);
    layoutDevice.setDotsPerMeterY(dotsPerMeter);
    QTextDocument document;
    document.documentLayout()->setPaintDevice(&layoutDevice);
    document.setDocumentMargin(0);
    document.setHtml(html);
    document.setTextWidth(4 * kLongSide);
    LaidOut result;
    const QList<QTextFrame *> frames = document.rootFrame()->childFrames();
    if (!frames.isEmpty()) {
        const QRectF box = document.documentLayout()->frameBoundingRect(frames.first());
        result.frame = QSizeF(qCeil(box.width()), qCeil(box.height()));
    }
    // The name is the block holding exactly its text at the name's size.
    const QString shown = name.simplified();
    for (QTextBlock block = document.begin(); block.isValid() && !shown.isEmpty(); block = block.next()) {
        if (block.text().simplified() != shown || !block.begin().fragment().isValid())
            continue;
        const QTextCharFormat format = block.begin().fragment().charFormat();
        if (format.fontWeight() >= QFont::Bold && qAbs(format.fontPointSize() - namePt) < 0.01) {
            result.nameLines = block.layout()->lineCount();
            break;
        }
    }
    return result;
}

// Frames a face at its card size, so that it fills its card on screen and on
// the card page whatever font answers for Arial. Qt's rich text does not
// stretch rows to a table's height, nor keep a table to it: a face shorter
// than its card would end in a blank strip under the footer band, and a
// taller one would run out of its frame. So a long name first shrinks on its
// own line (and wraps once it reaches the smallest name size); a face still
// too tall for its card (a font with tall lines, a wrapped name, a long
// e-mail address) then closes up its vertical gaps and, if that is not
// enough, shrinks all its text together, in small steps. The body's bottom
// padding finally takes up the height the card has to spare.
template<typename FillValues>
QString framedFace(int design, const Face &face, const QString &name, FillValues fill)
{
    const bool portrait = isPortrait(design);
    const QSizeF card = portrait ? QSizeF(kShortSide, kLongSide) : QSizeF(kLongSide, kShortSide);

    struct Sizes
    {
        double namePt;
        double gaps = 1.0;
        double text = 1.0;
    };
    const auto compose = [&](const Sizes &sizes, int height, int spare) {
        Face sized = face;
        for (QString *cell : {&sized.headerCell, &sized.bodyCell, &sized.footerCell}) {
            cell->replace(QStringLiteral("%%NAMEPT%%"), QString::number(sizes.namePt));
            *cell = withTextSizesScaled(withGapsScaled(*cell, sizes.gaps), sizes.text);
        }
        return fill(cardFrame(design, sized, height, qRound(kBodyPadding * sizes.gaps) + spare));
    };
    const auto measure = [&](const Sizes &sizes) {
        return layOut(compose(sizes, 0, 0), name, qRound(sizes.namePt * sizes.text * 100) / 100.0);
    };
    const auto fits = [&card](const LaidOut &face) {
        return face.frame.height() <= card.height() && face.frame.width() <= card.width();
    };
    constexpr double kRounding = 0.001;

    Sizes sizes{portrait ? kPortraitNamePt : kLandscapeNamePt};
    LaidOut laidOut = measure(sizes);
    while (laidOut.nameLines > 1 && sizes.namePt - kNameStepPt >= kSmallestNamePt - kRounding) {
        sizes.namePt -= kNameStepPt;
        laidOut = measure(sizes);
    }
    closeUp(sizes.gaps, sizes.text, fits(laidOut), kCloseUp, [&] {
        laidOut = measure(sizes);
        return fits(laidOut);
    });
    const int natural = qCeil(laidOut.frame.height());
    return compose(sizes, qMax(int(card.height()), natural), qMax(0, int(card.height()) - natural));
}

} // namespace

bool isPortrait(int design)
{
    return design == 2 || design == 4;
}

QString designColor(int design)
{
    switch (design) {
    case 2:
        return QStringLiteral("#7f1d1d");
    case 3:
        return QStringLiteral("#334155");
    case 4:
        return QStringLiteral("#0f766e");
    default:
        return QStringLiteral("#1e3a8a");
    }
}

QString headerTextColor(int design)
{
    return design == 3 ? QStringLiteral("#fbbf24") : QStringLiteral("#ffffff");
}

QStringList layoutChoices()
{
    return {QStringLiteral("Auto-Categorize by Staff Role"), QStringLiteral("Landscape - University Standard (Blue)"),
            QStringLiteral("Portrait - Medical/Govt (Maroon)"), QStringLiteral("Landscape - Corporate Exec (Charcoal)"),
            QStringLiteral("Portrait - Modern Tech (Teal)")};
}

QString designListName(int design)
{
    switch (design) {
    case 2:
        return QStringLiteral("Portrait - Medical/Govt");
    case 3:
        return QStringLiteral("Landscape - Corporate");
    case 4:
        return QStringLiteral("Portrait - Tech/Modern");
    default:
        return QStringLiteral("Landscape - University");
    }
}

QString placeholderEmail()
{
    return QStringLiteral("not.provided@example.org");
}

QString buildPhotoHtml(const QByteArray &photo, int width, int height, const QString &placeholder)
{
    if (!photo.isEmpty()) {
        return QStringLiteral("<img src='data:image/png;base64,%1' width='%2' height='%3' "
                              "style='border: 1px solid #cbd5e1; object-fit: cover;' />")
            .arg(QString::fromLatin1(photo.toBase64()), QString::number(width), QString::number(height));
    }
    // The grey box is a picture: Qt's rich text keeps neither the width nor
    // the height of a small table (the box would print as a thin bar
    // across the column), while it sizes a picture exactly.
    return QStringLiteral("<img src='%1' width='%2' height='%3' alt='%4' />")
        .arg(IdCardPattern::imageDataUrl(placeholderPicture(width, height, placeholder)), QString::number(width),
             QString::number(height), htmlEscape(placeholder));
}

QString buildFrontHtml(int design, const FrontValues &values)
{
    const bool portrait = isPortrait(design);
    const Face face = withFixedParts(portrait ? portraitFront() : landscapeFront(), design);
    // The card names the school that issues it. The fixed name (and the
    // portrait card's second line, which belongs to it) and the fixed year
    // stand only where the profile has none.
    const QString institution = values.institution.trimmed();
    const QString session = values.session.trimmed();
    const QString heading = institution.isEmpty()
        ? (portrait ? QStringLiteral("GOVERNMENT COLLEGE") : QStringLiteral("GLOBAL UNIVERSITY"))
        : institution;
    const QString lastValue = portrait
        ? (institution.isEmpty() ? QStringLiteral("OF TECHNOLOGY & SCIENCES") : QString())
        : (session.isEmpty() ? QStringLiteral("2024/2025") : session);
    // One pass: a value holding "%3" stays as it is.
    return framedFace(design, face, values.name, [&](const QString &html) {
        return html.arg(htmlEscape(values.category), htmlEscape(values.name), htmlEscape(values.designation),
                        htmlEscape(values.id), htmlEscape(values.mobile), htmlEscape(values.department),
                        values.photoCell, htmlEscape(heading), htmlEscape(lastValue));
    });
}

QString buildBackHtml(int design, const BackValues &values)
{
    const bool portrait = isPortrait(design);
    const Face face = withFixedParts(portrait ? portraitBack() : landscapeBack(), design);
    // An empty blood group stays empty: printing a made-up group on an
    // identity card would be dangerous in an emergency.
    if (!portrait) { // the landscape back shows no e-mail address
        return framedFace(design, face, QString(), [&values](const QString &html) {
            return html.arg(htmlEscape(values.dob), htmlEscape(values.bloodGroup), values.patternCell);
        });
    }
    const QString email = values.email.isEmpty() ? placeholderEmail() : values.email;
    return framedFace(design, face, QString(), [&values, &email](const QString &html) {
        return html.arg(htmlEscape(values.dob), htmlEscape(values.bloodGroup), htmlEscape(email), values.patternCell);
    });
}

QImage designThumbnail(int design)
{
    QImage picture(90, 108, QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::white);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing, true);

    const bool portrait = isPortrait(design);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(designColor(design)));
    painter.drawRect(portrait ? QRect(15, 10, 60, 20) : QRect(10, 25, 70, 15));
    painter.setBrush(QColor(QStringLiteral("#cbd5e1")));
    painter.drawRect(portrait ? QRect(30, 40, 30, 35) : QRect(15, 45, 20, 25));

    QFont font = painter.font();
    font.setPointSize(10);
    font.setWeight(QFont::Bold);
    painter.setFont(font);
    painter.setPen(QColor(QStringLiteral("#1e293b")));
    painter.drawText(QRect(0, 85, 90, 20), Qt::AlignCenter,
                     portrait ? QStringLiteral("PORTRAIT") : QStringLiteral("LANDSCAPE"));

    painter.setBrush(Qt::NoBrush);
    painter.setPen(QColor(QStringLiteral("#cbd5e1")));
    painter.drawRect(QRect(3, 3, 84, 102));
    painter.end();
    return picture;
}

} // namespace IdCardDesigns
