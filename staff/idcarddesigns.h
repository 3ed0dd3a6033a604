// The four staff identity card designs: their colours, names, front and back HTML, photo cell and thumbnails.
#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>
#include <QStringList>

namespace IdCardDesigns {

// Designs are numbered 1 to 4; any other number draws as design 1.
inline constexpr int kDesignCount = 4;

// A card face is 340 x 220 layout pixels (96 to the inch), or 220 x 340
// upright: the frame of every face is exactly that size.
inline constexpr int kCardLongSide = 340;
inline constexpr int kCardShortSide = 220;

// Designs 2 and 4 are portrait cards, 1 and 3 (and any other number) landscape.
bool isPortrait(int design);

// The colour of the header and footer bands: blue, maroon, charcoal or teal.
QString designColor(int design);
// The text colour inside the bands: amber on the charcoal card, white elsewhere.
QString headerTextColor(int design);

// The layout combo's five items: Auto, then designs 1 to 4.
QStringList layoutChoices();
// The design list's short name of a design ("Landscape - University").
QString designListName(int design);

// Printed on the portrait back when a staff record has no e-mail address.
QString placeholderEmail();

// The photo cell of a front: the PNG bytes as an image of the given size, or,
// without a photo, a grey box of that size holding the placeholder text.
QString buildPhotoHtml(const QByteArray &photo, int width, int height, const QString &placeholder);

// What goes on the front of a card. Texts are plain; the builder escapes
// them. The photo cell is HTML and goes in as it is.
struct FrontValues
{
    QString category;
    QString name;
    QString designation;
    QString id;
    QString mobile;
    QString department;
    QString photoCell;
    // From the institution profile; the design's fixed texts stand in for
    // those left empty.
    QString institution;
    QString session;
};

// What goes on the back of a card; the pattern cell is HTML.
struct BackValues
{
    QString dob;
    QString bloodGroup;
    QString email;
    QString patternCell;
};

QString buildFrontHtml(int design, const FrontValues &values);
QString buildBackHtml(int design, const BackValues &values);

// A 90 x 108 picture of a design's shape for the design list.
QImage designThumbnail(int design);

} // namespace IdCardDesigns
