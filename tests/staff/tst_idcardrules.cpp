// The identity card's rules without the screen: categories, designs, the card HTML and the verification pattern.
#include "staff/idcarddata.h"
#include "staff/idcarddesigns.h"
#include "staff/idcardpattern.h"
#include "staff/staffidgenerator.h"

#include <QAbstractTextDocumentLayout>
#include <QCryptographicHash>
#include <QRegularExpression>
#include <QTextDocument>
#include <QTextFrame>
#include <QtTest>

using namespace IdCardDesigns;
using namespace IdCardPattern;

namespace {

// The text a person reads on a face.
QString plainText(const QString &html)
{
    // QTextDocument parses the HTML and simplified() turns every run of whitespace, including the
    // line breaks between blocks and cells, into one space and trims the ends, so checks like
    // "DEPT : General Dept" match however the face splits its lines.
    QTextDocument document;
    document.setHtml(html);
    return document.toPlainText().simplified();
}

// The size of a face's frame laid out as the card prints it (96 dpi), in
// layout pixels.
QSizeF laidOutFrame(const QString &html)
{
    // A 1x1 image serves only as a paint device with a resolution: 96 / 0.0254 is about 3779.5,
    // rounded to 3780 dots per metre, so point sizes convert to layout pixels as on a 96 dpi
    // print.
    QImage device(1, 1, QImage::Format_RGB32);
    device.setDotsPerMeterX(qRound(96 / 0.0254));
    device.setDotsPerMeterY(qRound(96 / 0.0254));
    QTextDocument document;
    document.documentLayout()->setPaintDevice(&device);
    // With no document margin the root frame adds nothing around the face's own frame.
    document.setDocumentMargin(0);
    document.setHtml(html);
    // A width of 2000 is far wider than any card, so the page width never squeezes the face and a
    // frame that grew past its card shows its true size.
    document.setTextWidth(2000);
    // The face is taken as the first child frame of the root. When there is none the result is the
    // invalid QSizeF of -1 x -1, which fails the one-pixel tolerance in facesKeepTheirCardSize.
    const QList<QTextFrame *> frames = document.rootFrame()->childFrames();
    return frames.isEmpty() ? QSizeF() : document.documentLayout()->frameBoundingRect(frames.first()).size();
}

// The point size the face gives the staff name.
double nameSize(const QString &html, const QString &name)
{
    // The name is escaped so characters such as '.' or '(' match literally. [^>]*> lets more style
    // text follow the bold weight before the tag closes. The captured number is the size declared
    // just before that name's div.
    const QRegularExpressionMatch match =
        QRegularExpression(QStringLiteral("font-size: ([0-9.]+)pt; font-weight: bold;[^>]*>")
                           + QRegularExpression::escape(name) + QStringLiteral("</div>"))
            .match(html);
    // -1 means no match, which the caller's check that both sizes are above zero turns into a
    // failure.
    return match.hasMatch() ? match.captured(1).toDouble() : -1;
}

// A technical lab assistant whose fourth value, "12", shows as "MATRIC : 12" or "ID NO : 12". The
// photo cell has the landscape size 85 x 105; facesKeepTheirCardSize rebuilds it at 95 x 115 for
// portrait designs.
FrontValues sampleFront()
{
    return {QStringLiteral("TECHNICAL"), QStringLiteral("Asha Rao"), QStringLiteral("Lab Assistant"),
            QStringLiteral("12"), QStringLiteral("9876500012"), QStringLiteral("General Dept"),
            buildPhotoHtml({}, 85, 105, QStringLiteral("PHOTO"))};
}

} // namespace

// Covers three groups of rules: mapping designations to categories and designs, the front and back
// HTML faces, and the module grid and picture of the verification pattern.
class TestIdCardRules : public QObject
{
    Q_OBJECT

private slots:
    // Each _data slot runs first and fills a table; the slot of the same name then runs once per
    // row, reading the columns with QFETCH.
    void categoryFromDesignation_data();
    void categoryFromDesignation();
    void categoryGivesDesign_data();
    void categoryGivesDesign();
    void departmentFollowsCategory();
    void roleFilterNarrowsToItsCategory();

    void frontsCarryTheirDesignsTexts_data();
    void frontsCarryTheirDesignsTexts();
    void facesKeepTheirCardSize_data();
    void facesKeepTheirCardSize();
    void valuesAreShownNotInterpreted();
    void emptyBloodGroupPrintsEmpty_data();
    void emptyBloodGroupPrintsEmpty();
    void emailOnPortraitBackOnly();
    void photoCellIsPictureOrGreyBox();
    void designsDifferOnlyInColourWithinOrientation();
    void thumbnailsShowOrientation();

    void patternForKnownText();
    void patternLeavesReservedModulesLight();
    void patternFollowsIdAndName();
    void patternPictureSize_data();
    void patternPictureSize();
    void patternDataUrlIsPng();
};

void TestIdCardRules::categoryFromDesignation_data()
{
    QTest::addColumn<QString>("designation");
    QTest::addColumn<QString>("category");
    const QString academic = QStringLiteral("ACADEMIC");
    const QString admin = QStringLiteral("ADMINISTRATION");
    const QString technical = QStringLiteral("TECHNICAL");
    const QString operations = QStringLiteral("OPERATIONS");
    const QString standard = QStringLiteral("STANDARD");
    // The staff register's own designations.
    QTest::newRow("PGT") << "PGT Teacher" << academic;
    QTest::newRow("TGT") << "TGT Teacher" << academic;
    QTest::newRow("PRT") << "PRT Teacher" << academic;
    QTest::newRow("clerk") << "Clerk" << admin;
    QTest::newRow("lab assistant") << "Lab Assistant" << technical;
    QTest::newRow("security") << "Security Guard" << operations;
    QTest::newRow("peon") << "Peon / Attendant" << operations;
    QTest::newRow("principal") << "Principal" << standard;
    QTest::newRow("vice principal") << "Vice Principal" << standard;
    QTest::newRow("accountant") << "Accountant" << standard;
    QTest::newRow("warden") << "Hostel Warden" << standard;
    QTest::newRow("driver") << "Bus Driver" << standard;
    QTest::newRow("sweeper") << "Sweeper" << standard;
    // Keywords match inside words, group by group.
    QTest::newRow("system administrator") << "System Administrator" << admin;
    // The text holds both a teaching word and "Admin", yet the expected result is ACADEMIC, so the
    // academic group is tried before the administration group.
    QTest::newRow("head teacher admin") << "Head Teacher (Admin)" << academic;
    QTest::newRow("technician") << "Technician" << technical;
    QTest::newRow("collaborator") << "Collaborator" << technical;
    // Upper case and blanks on both sides still give ACADEMIC, so detection ignores letter case
    // and surrounding spaces.
    QTest::newRow("letter case and blanks") << "  ASSOCIATE PROFESSOR " << academic;
    QTest::newRow("doctor") << "School Doctor" << admin;
    QTest::newRow("support") << "Support Staff" << operations;
    // An empty designation falls through to STANDARD, like any designation that has no keyword.
    QTest::newRow("empty") << "" << standard;
}

void TestIdCardRules::categoryFromDesignation()
{
    QFETCH(QString, designation);
    QFETCH(QString, category);
    // Both detectors are held to the same row, so a keyword change in one must be made in the
    // other.
    QCOMPARE(IdCardData::detectCategory(designation), category);
    QCOMPARE(staffidgenerator::detectCategory(designation), category);
}

void TestIdCardRules::categoryGivesDesign_data()
{
    QTest::addColumn<QString>("category");
    QTest::addColumn<int>("design");
    QTest::newRow("academic") << "ACADEMIC" << 1;
    QTest::newRow("administration") << "ADMINISTRATION" << 2;
    QTest::newRow("operations") << "OPERATIONS" << 3;
    QTest::newRow("technical") << "TECHNICAL" << 4;
    // STANDARD has no design of its own and shares design 1 with ACADEMIC.
    QTest::newRow("standard") << "STANDARD" << 1;
    QTest::newRow("empty") << "" << 1;
    // Category names are compared by exact case: "technical" in lower case is not recognised and
    // falls back to design 1, not 4.
    QTest::newRow("letter case counts") << "technical" << 1;
}

void TestIdCardRules::categoryGivesDesign()
{
    QFETCH(QString, category);
    QFETCH(int, design);
    QCOMPARE(IdCardData::designForCategory(category), design);
    // Auto (index 0) takes the category's design; a chosen design wins.
    QCOMPARE(IdCardData::effectiveDesign(0, category), design);
    // Any non-zero choice is returned unchanged, even when it differs from the category's own
    // design.
    QCOMPARE(IdCardData::effectiveDesign(3, category), 3);
}

void TestIdCardRules::departmentFollowsCategory()
{
    QCOMPARE(IdCardData::departmentForCategory(QStringLiteral("ACADEMIC")), QStringLiteral("Academic Sciences"));
    QCOMPARE(IdCardData::departmentForCategory(QStringLiteral("TECHNICAL")), QStringLiteral("General Dept"));
    // TECHNICAL and STANDARD share the general department; only ACADEMIC is shown with its own.
    QCOMPARE(IdCardData::departmentForCategory(QStringLiteral("STANDARD")), QStringLiteral("General Dept"));
}

void TestIdCardRules::roleFilterNarrowsToItsCategory()
{
    const QStringList categories{QStringLiteral("ACADEMIC"), QStringLiteral("ADMINISTRATION"),
                                 QStringLiteral("TECHNICAL"), QStringLiteral("OPERATIONS"), QStringLiteral("STANDARD")};
    // The lambda keeps the list order, so each comparison checks both which categories pass and
    // their order.
    const auto listed = [&](const QString &filter) {
        QStringList shown;
        for (const QString &category : categories) {
            if (IdCardData::categoryMatchesFilter(category, filter))
                shown << category;
        }
        return shown;
    };
    // The "All Categories" filter lets every category through.
    QCOMPARE(listed(QStringLiteral("All Categories")), categories);
    QCOMPARE(listed(QStringLiteral("Academic Staff")), QStringList{QStringLiteral("ACADEMIC")});
    QCOMPARE(listed(QStringLiteral("Administrative Staff")), QStringList{QStringLiteral("ADMINISTRATION")});
    QCOMPARE(listed(QStringLiteral("Technical Staff")), QStringList{QStringLiteral("TECHNICAL")});
}

void TestIdCardRules::frontsCarryTheirDesignsTexts_data()
{
    QTest::addColumn<int>("design");
    QTest::addColumn<QStringList>("present");
    QTest::addColumn<QStringList>("absent");
    // Designs 1 and 3 are landscape and 2 and 4 portrait. Each row lists its own orientation's
    // texts as present and the other orientation's as absent.
    const QStringList landscape{QStringLiteral("GLOBAL UNIVERSITY"), QStringLiteral("TECHNICAL IDENTITY CARD"),
                                QStringLiteral("ACADEMIC YEAR 2024/2025"), QStringLiteral("MATRIC : 12")};
    const QStringList portrait{QStringLiteral("GOVERNMENT COLLEGE"), QStringLiteral("OF TECHNOLOGY & SCIENCES"),
                               QStringLiteral("TECHNICAL ID CARD"), QStringLiteral("AUTHORIZED SIGNATURE"),
                               QStringLiteral("ID NO : 12")};
    QTest::newRow("1 blue") << 1 << landscape << portrait;
    QTest::newRow("2 maroon") << 2 << portrait << landscape;
    QTest::newRow("3 charcoal") << 3 << landscape << portrait;
    QTest::newRow("4 teal") << 4 << portrait << landscape;
    // Design 9 is outside 1..kDesignCount and is expected to draw with design 1's landscape texts.
    QTest::newRow("out of range draws as 1") << 9 << landscape << portrait;
}

void TestIdCardRules::frontsCarryTheirDesignsTexts()
{
    QFETCH(int, design);
    QFETCH(QStringList, present);
    QFETCH(QStringList, absent);
    const QString html = buildFrontHtml(design, sampleFront());
    const QString text = plainText(html);
    for (const QString &expected : present)
        QVERIFY2(text.contains(expected), qPrintable(expected + QStringLiteral(" missing from: ") + text));
    for (const QString &unexpected : absent)
        QVERIFY2(!text.contains(unexpected), qPrintable(unexpected));
    // The sample's own values must show on every design, whatever the layout.
    for (const QString &value : {QStringLiteral("Asha Rao"), QStringLiteral("Lab Assistant"),
                                 QStringLiteral("DEPT : General Dept"), QStringLiteral("PHONE : 9876500012")})
        QVERIFY2(text.contains(value), qPrintable(value));
    QVERIFY(html.contains(designColor(design)));
    // The outer size attributes give the card in layout pixels: 340 x 220 for landscape, 220 x 340
    // for portrait.
    const QString size = isPortrait(design) ? QStringLiteral("width='220' height='340'")
                                            : QStringLiteral("width='340' height='220'");
    QVERIFY(html.contains(size));
}

void TestIdCardRules::facesKeepTheirCardSize_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("designation");
    QTest::addColumn<QString>("email");
    // The rows grow from ordinary values to a long name, one unbreakable word, and finally long
    // values in every field.
    QTest::newRow("ordinary") << "Asha Rao" << "Lab Assistant" << "asha@school.in";
    QTest::newRow("long name") << "Venkataraman Subramanian Ramachandran Iyer" << "Lab Assistant"
                               << "asha@school.in";
    QTest::newRow("one long word") << "Venkataramanasubramanian" << "Lab Assistant" << "asha@school.in";
    QTest::newRow("everything long") << "Venkataraman Subramanian Ramachandran Iyer Krishnamurthy"
                                     << "Senior Laboratory Assistant and Office Superintendent"
                                     << "venkataraman.subramanian.ramachandran@school-district.edu.in";
}

void TestIdCardRules::facesKeepTheirCardSize()
{
    QFETCH(QString, name);
    QFETCH(QString, designation);
    QFETCH(QString, email);
    // Whatever font answers for Arial, every face fills exactly its card:
    // the text makes room, the frame does not grow.
    for (int design = 1; design <= kDesignCount; ++design) {
        FrontValues front = sampleFront();
        front.name = name;
        front.designation = designation;
        const bool portrait = isPortrait(design);
        // Portrait designs take a 95 x 115 photo and landscape designs an 85 x 105 one, the same
        // sizes sampleFront and the placeholder test use.
        front.photoCell = buildPhotoHtml({}, portrait ? 95 : 85, portrait ? 115 : 105, QStringLiteral("PHOTO"));
        const QSizeF card = portrait ? QSizeF(220, 340) : QSizeF(340, 220);
        const QString frontHtml = buildFrontHtml(design, front);
        // The back values are date of birth, blood group, email and the pattern's HTML. Here the
        // pattern is a bare 60 x 60 image.
        const QString backHtml = buildBackHtml(design, {QStringLiteral("1990-01-01"), QStringLiteral("B+"), email,
                                                        QStringLiteral("<img width='60' height='60' src='' />")});
        for (const QString &html : {frontHtml, backHtml}) {
            const QSizeF frame = laidOutFrame(html);
            // One layout pixel of slack allows for rounding; anything more means the text pushed
            // the frame out.
            QVERIFY2(qAbs(frame.width() - card.width()) <= 1 && qAbs(frame.height() - card.height()) <= 1,
                     qPrintable(QStringLiteral("design %1: %2 x %3").arg(design).arg(frame.width()).arg(frame.height())));
        }
        // Every value is there whole.
        const QString text = plainText(frontHtml);
        QVERIFY2(text.contains(name) && text.contains(designation), qPrintable(text));
        // Only portrait backs carry the email; see emailOnPortraitBackOnly.
        if (portrait)
            QVERIFY(plainText(backHtml).contains(email));

        // A name too long for its line shrinks on its own line.
        FrontValues ordinary = front;
        ordinary.name = QStringLiteral("Asha Rao");
        const double ordinarySize = nameSize(buildFrontHtml(design, ordinary), ordinary.name);
        const double size = nameSize(frontHtml, name);
        QVERIFY(ordinarySize > 0 && size > 0);
        // Names longer than 20 characters must get a smaller size than "Asha Rao". For example,
        // "Venkataramanasubramanian" has 24 characters and must shrink, while the 8-character
        // "Asha Rao" keeps the ordinary size.
        if (name.size() > 20)
            QVERIFY2(size < ordinarySize, qPrintable(QStringLiteral("%1 pt against %2 pt").arg(size).arg(ordinarySize)));
        else
            QCOMPARE(size, ordinarySize);
    }
}

void TestIdCardRules::valuesAreShownNotInterpreted()
{
    FrontValues values = sampleFront();
    // The values carry markup, quotes, an ampersand and %n markers, none of which the face may act
    // on.
    values.name = QStringLiteral("Rao & <b>Sons</b> \"%3\"");
    values.designation = QStringLiteral("Lab <i>Tech</i> %1");
    const QString front = buildFrontHtml(1, values);
    QVERIFY(!front.contains(QStringLiteral("<b>Sons")));
    // &, <, > and " are escaped, and "%3" survives unchanged. Filling one value into the template
    // therefore never expands markers inside another value.
    QVERIFY(front.contains(QStringLiteral("Rao &amp; &lt;b&gt;Sons&lt;/b&gt; &quot;%3&quot;")));
    const QString text = plainText(front);
    // After parsing, a reader sees the values exactly as typed, with the markup as visible text.
    QVERIFY(text.contains(QStringLiteral("Rao & <b>Sons</b> \"%3\"")));
    QVERIFY(text.contains(QStringLiteral("Lab <i>Tech</i> %1")));

    // The back escapes the blood group and email the same way; an empty pattern string is
    // accepted.
    const QString back = buildBackHtml(2, {QStringLiteral("1990-01-01"), QStringLiteral("<AB+>"),
                                           QStringLiteral("a&b@example.org"), QString()});
    QVERIFY(plainText(back).contains(QStringLiteral("B.G: <AB+>")));
    QVERIFY(plainText(back).contains(QStringLiteral("a&b@example.org")));
}

void TestIdCardRules::emptyBloodGroupPrintsEmpty_data()
{
    QTest::addColumn<int>("design");
    // The rows run over the four designs by number.
    for (int design = 1; design <= 4; ++design)
        QTest::newRow(qPrintable(QStringLiteral("design %1").arg(design))) << design;
}

void TestIdCardRules::emptyBloodGroupPrintsEmpty()
{
    QFETCH(int, design);
    const QString empty = plainText(buildBackHtml(design, {QStringLiteral("1990-01-01"), QString(), QString(), QString()}));
    // An empty blood group must not be filled with a default such as O+; the label alone is
    // printed.
    QVERIFY2(!empty.contains(QStringLiteral("O+")), qPrintable(empty));
    QVERIFY(empty.contains(QStringLiteral("DOB: 1990-01-01")));
    QVERIFY(empty.contains(QStringLiteral("B.G:")));

    // An empty date of birth does not stop the blood group from printing.
    const QString stored = plainText(buildBackHtml(design, {QString(), QStringLiteral("AB-"), QString(), QString()}));
    QVERIFY(stored.contains(QStringLiteral("B.G: AB-")));
}

void TestIdCardRules::emailOnPortraitBackOnly()
{
    const BackValues withEmail{QStringLiteral("1990-01-01"), QStringLiteral("B+"), QStringLiteral("asha@school.in"),
                               QStringLiteral("<b>PATTERN</b>")};
    const BackValues withoutEmail{QStringLiteral("1990-01-01"), QStringLiteral("B+"), QString(),
                                  QStringLiteral("<b>PATTERN</b>")};
    // Designs 2 and 4 are the portrait ones. They print the email, or placeholderEmail() when none
    // is stored, and their own return line.
    for (int design : {2, 4}) {
        const QString text = plainText(buildBackHtml(design, withEmail));
        QVERIFY(text.contains(QStringLiteral("EMAIL: asha@school.in")));
        QVERIFY(text.contains(QStringLiteral("PATTERN SCAN TO VERIFY")));
        QVERIFY(text.contains(QStringLiteral("IF FOUND, RETURN TO REGISTRAR")));
        QVERIFY(plainText(buildBackHtml(design, withoutEmail)).contains(placeholderEmail()));
    }
    // The landscape designs 1 and 3 print no email line at all, not even the placeholder, and have
    // the longer university return line.
    for (int design : {1, 3}) {
        const QString text = plainText(buildBackHtml(design, withEmail));
        QVERIFY(!text.contains(QStringLiteral("asha@school.in")));
        QVERIFY(!text.contains(QStringLiteral("EMAIL")));
        QVERIFY(!plainText(buildBackHtml(design, withoutEmail)).contains(placeholderEmail()));
        QVERIFY(text.contains(QStringLiteral("DOB: 1990-01-01")));
        QVERIFY(text.contains(QStringLiteral("PATTERN")));
        QVERIFY(text.contains(QStringLiteral("IF FOUND, PLEASE RETURN TO UNIVERSITY REGISTRAR")));
    }
    const QString terms = plainText(buildBackHtml(1, withEmail));
    QVERIFY(terms.contains(QStringLiteral("TERMS & CONDITIONS")));
    // The terms must appear in this order on the back.
    QVERIFY(terms.indexOf(QStringLiteral("This card is non-transferable."))
            < terms.indexOf(QStringLiteral("Report loss immediately to authorities.")));
    QVERIFY(terms.indexOf(QStringLiteral("Report loss immediately to authorities."))
            < terms.indexOf(QStringLiteral("Must be returned upon departure.")));
}

void TestIdCardRules::photoCellIsPictureOrGreyBox()
{
    // Without a photo: a grey box of the asked size with the placeholder in it.
    const QString box = buildPhotoHtml({}, 95, 115, QStringLiteral("<PHOTO>"));
    QVERIFY(box.contains(QStringLiteral("width='95' height='115'")));
    // The placeholder text is escaped in the alt attribute as well.
    QVERIFY(box.contains(QStringLiteral("alt='&lt;PHOTO&gt;'")));
    const QRegularExpressionMatch source =
        QRegularExpression(QStringLiteral("src='data:image/png;base64,([^']+)'")).match(box);
    QVERIFY(source.hasMatch());
    const QImage picture = QImage::fromData(QByteArray::fromBase64(source.captured(1).toLatin1()), "PNG");
    // Cross-multiplying checks the 95:115 proportion without fixing the resolution: 95 x 115
    // passes, and so would 190 x 230.
    QCOMPARE(picture.width() * 115, picture.height() * 95);
    // A point a quarter of the way in lies in the fill; the left edge at mid-height lies on the
    // border.
    QCOMPARE(picture.pixelColor(picture.width() / 4, picture.height() / 4).name(), QStringLiteral("#f1f5f9"));
    QCOMPARE(picture.pixelColor(0, picture.height() / 2).name(), QStringLiteral("#cbd5e1"));
    bool lettered = false; // the placeholder is written across the middle
    // The middle row must contain a pixel with lightness below 200 out of 255, which the light
    // fill and border are not.
    for (int x = 0; x < picture.width() && !lettered; ++x)
        lettered = picture.pixelColor(x, picture.height() / 2).lightness() < 200;
    QVERIFY(lettered);

    // With a photo: the stored bytes as they are, at the asked size.
    const QByteArray bytes("\x89PNG fake");
    const QString photo = buildPhotoHtml(bytes, 85, 105, QStringLiteral("PHOTO"));
    QVERIFY(photo.contains(QStringLiteral("<img src='data:image/png;base64,") + QString::fromLatin1(bytes.toBase64())
                           + QLatin1Char('\'')));
    QVERIFY(photo.contains(QStringLiteral("width='85' height='105'")));
    // With a real photo no placeholder text is written.
    QVERIFY(!photo.contains(QStringLiteral("PHOTO")));
}

void TestIdCardRules::designsDifferOnlyInColourWithinOrientation()
{
    // Design 3 recoloured as design 1 and design 4 as design 2 read the same.
    const auto recoloured = [](int design, int like, const QString &html) {
        QString text = html;
        text.replace(designColor(design), designColor(like));
        text.replace(headerTextColor(design), headerTextColor(like));
        return text;
    };
    const BackValues back{QStringLiteral("1990-01-01"), QStringLiteral("B+"), QString(), QString()};
    QCOMPARE(recoloured(3, 1, buildFrontHtml(3, sampleFront())), buildFrontHtml(1, sampleFront()));
    QCOMPARE(recoloured(4, 2, buildFrontHtml(4, sampleFront())), buildFrontHtml(2, sampleFront()));
    QCOMPARE(recoloured(3, 1, buildBackHtml(3, back)), buildBackHtml(1, back));
    QCOMPARE(recoloured(4, 2, buildBackHtml(4, back)), buildBackHtml(2, back));
    // Designs 1 and 2 differ in more than colour, since their orientations differ.
    QVERIFY(buildFrontHtml(1, sampleFront()) != buildFrontHtml(2, sampleFront()));
    QCOMPARE(headerTextColor(3), QStringLiteral("#fbbf24"));
    // designColor(0) falls back to design 1's colour.
    QCOMPARE((QStringList{designColor(1), designColor(2), designColor(3), designColor(4), designColor(0)}),
             (QStringList{"#1e3a8a", "#7f1d1d", "#334155", "#0f766e", "#1e3a8a"}));
}

void TestIdCardRules::thumbnailsShowOrientation()
{
    for (int design = 1; design <= 4; ++design) {
        const QImage thumbnail = designThumbnail(design);
        // Every thumbnail has the same 90 x 108 size, whatever the orientation.
        QCOMPARE(thumbnail.size(), QSize(90, 108));
        const QColor bar(designColor(design));
        // The colour bar stands higher and narrower on the portrait designs.
        const QPoint inBar = isPortrait(design) ? QPoint(45, 15) : QPoint(45, 32);
        const QPoint outsideBar = isPortrait(design) ? QPoint(12, 32) : QPoint(45, 15);
        QCOMPARE(thumbnail.pixelColor(inBar).rgb(), bar.rgb());
        QCOMPARE(thumbnail.pixelColor(outsideBar).rgb(), QColor(Qt::white).rgb());
    }
}

void TestIdCardRules::patternForKnownText()
{
    const ModuleGrid grid = patternModules(QStringLiteral("abc"));
    // The first digest byte of "abc" is 0xba: bits 0..6 fill row 0, columns 7..13.
    const bool expected[7] = {false, true, false, true, true, true, false};
    for (int i = 0; i < 7; ++i)
        QCOMPARE(grid[0][7 + i], expected[i]);
    QCOMPARE(grid[1][7], true); // bit 7 of 0xba

    // Every data module follows the digest stream, the second digest hashing the first.
    const QByteArray first = QCryptographicHash::hash("abc", QCryptographicHash::Sha256);
    // There are 280 data modules, which is 35 bytes. That is more than one 32-byte SHA-256 digest,
    // so the stream goes on with the hash of the first digest.
    const QByteArray stream = first + QCryptographicHash::hash(first, QCryptographicHash::Sha256);
    int bit = 0;
    // The scan runs row by row, left to right, and skips finder and reserved modules without using
    // a bit. This is the fill order patternModules must follow.
    for (int row = 0; row < kModules; ++row) {
        for (int column = 0; column < kModules; ++column) {
            if (isFinderModule(row, column) || isReservedModule(row, column))
                continue;
            // Bit n is bit n % 8 of byte n / 8, counted from the lowest bit.
            const bool set = (static_cast<unsigned char>(stream.at(bit / 8)) >> (bit % 8)) & 1U;
            QCOMPARE(grid[row][column], set);
            ++bit;
        }
    }
    QCOMPARE(bit, 280);

    // Finder blocks: ring dark, the ring inside it light, the centre dark.
    for (const QPoint origin : {QPoint(0, 0), QPoint(14, 0), QPoint(0, 14)}) {
        const int top = origin.y();
        const int left = origin.x();
        // The four corners of the 7 x 7 block are dark.
        QVERIFY(grid[top][left] && grid[top + 6][left + 6] && grid[top][left + 6] && grid[top + 6][left]);
        // The second ring is light, and the three centre diagonal modules are dark.
        QVERIFY(!grid[top + 1][left + 1] && !grid[top + 5][left + 3]);
        QVERIFY(grid[top + 2][left + 2] && grid[top + 3][left + 3] && grid[top + 4][left + 4]);
    }
}

void TestIdCardRules::patternLeavesReservedModulesLight()
{
    // The texts include one with an empty name after the separator, which must still leave the
    // strips light.
    for (const QString &text : {QStringLiteral("1|Asha Rao"), QStringLiteral("abc"), QStringLiteral("77|")}) {
        const ModuleGrid grid = patternModules(text);
        // Row 6 and column 6 between the finders, from 7 to 13, stay light for any text;
        // patternForKnownText also skips them when it counts data bits.
        for (int i = 7; i <= 13; ++i) {
            QVERIFY(!grid[6][i]);
            QVERIFY(!grid[i][6]);
        }
    }
}

void TestIdCardRules::patternFollowsIdAndName()
{
    // Equal texts give equal grids, and changing either the number before '|' or the name changes
    // the grid.
    QVERIFY(patternModules(QStringLiteral("5|Asha Rao")) == patternModules(QStringLiteral("5|Asha Rao")));
    QVERIFY(patternModules(QStringLiteral("5|Asha Rao")) != patternModules(QStringLiteral("5|Asha Rao-Iyer")));
    QVERIFY(patternModules(QStringLiteral("5|Asha Rao")) != patternModules(QStringLiteral("6|Asha Rao")));

    // Letters outside ASCII are hashed as UTF-8.
    const QString name = QStringLiteral("5|Zoë Ñúñez");
    // The first digest byte of the UTF-8 bytes fills row 0, columns 7..13, in the same
    // low-bit-first order.
    const QByteArray utf8Digest = QCryptographicHash::hash(name.toUtf8(), QCryptographicHash::Sha256);
    const ModuleGrid grid = patternModules(name);
    const auto firstByte = static_cast<unsigned char>(utf8Digest.at(0));
    for (int i = 0; i < 7; ++i)
        QCOMPARE(grid[0][7 + i], bool((firstByte >> i) & 1U));

    // The picture shows the grid: module (row 0, column 7) is dark where the grid says so.
    const QImage picture = patternImage(QStringLiteral("abc"), 80);
    QCOMPARE(picture.pixelColor(8 * 3 + 1, 1).rgb(), QColor(Qt::black).rgb());  // row 0, column 8
    QCOMPARE(picture.pixelColor(7 * 3 + 1, 1).rgb(), QColor(Qt::white).rgb());  // row 0, column 7
    // Column 6, row 10 is in the reserved strip.
    QCOMPARE(picture.pixelColor(6 * 3 + 1, 10 * 3 + 1).rgb(), QColor(Qt::white).rgb()); // reserved
}

void TestIdCardRules::patternPictureSize_data()
{
    QTest::addColumn<int>("size");
    QTest::addColumn<int>("pixels");
    // The sides are whole multiples of 21: 80 gives 63 (3 per module) and 62 gives 42 (2 per
    // module). Even 10 gives 42, so the picture never drops below 2 pixels per module.
    QTest::newRow("card size 80") << 80 << 63;
    QTest::newRow("62") << 62 << 42;
    QTest::newRow("63") << 63 << 63;
    QTest::newRow("10") << 10 << 42;
    QTest::newRow("105") << 105 << 105;
}

void TestIdCardRules::patternPictureSize()
{
    QFETCH(int, size);
    QFETCH(int, pixels);
    QCOMPARE(patternImage(QStringLiteral("1|A"), size).size(), QSize(pixels, pixels));
    // The generator's pattern must have the same size as patternImage for the same request.
    QCOMPARE(staffidgenerator::generateQrPattern(QStringLiteral("1|A"), size).size(), QSize(pixels, pixels));
}

void TestIdCardRules::patternDataUrlIsPng()
{
    const QString url = staffidgenerator::pixmapToDataUrl(staffidgenerator::generateQrPattern(QStringLiteral("1|A"), 80));
    QVERIFY(url.startsWith(QStringLiteral("data:image/png;base64,")));
    // mid(22) skips the 22-character prefix "data:image/png;base64," before decoding.
    const QImage decoded = QImage::fromData(QByteArray::fromBase64(url.mid(22).toLatin1()), "PNG");
    // Size 80 gives the 63-pixel picture, as in patternPictureSize.
    QCOMPARE(decoded.size(), QSize(63, 63));
    // A null pixmap gives an empty string rather than a bare prefix.
    QCOMPARE(staffidgenerator::pixmapToDataUrl(QPixmap()), QString());
}

// QTEST_MAIN creates the application object and runs every private slot. The moc include is needed
// because the Q_OBJECT class is defined in this source file.
QTEST_MAIN(TestIdCardRules)
#include "tst_idcardrules.moc"
