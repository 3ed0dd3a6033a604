// The verification pattern on the back of a staff identity card: a 21 x 21 grid that looks like a QR code.
#pragma once

#include <QImage>
#include <QString>

#include <array>

namespace IdCardPattern {

// The grid is 21 modules square; rows count from the top, columns from the left.
inline constexpr int kModules = 21;

// Dark (true) or light (false) for every module, indexed [row][column].
using ModuleGrid = std::array<std::array<bool, kModules>, kModules>;

// True for the modules of the three 7 x 7 finder blocks (top left, top right,
// bottom left).
bool isFinderModule(int row, int column);

// True for the modules kept light between the finder blocks: column 6 of
// rows 7 to 13 and row 6 of columns 7 to 13.
bool isReservedModule(int row, int column);

// The grid of a text. The finder blocks are ringed squares; every other
// module, read row by row, takes the next bit of a stream of SHA-256 digests
// (the first of the text's UTF-8 bytes, each next one of the digest before),
// least significant bit of each byte first. It encodes nothing a reader can
// decode: it only changes with the text.
ModuleGrid patternModules(const QString &text);

// The module size in pixels for a wanted picture size: 2 below 63, otherwise
// the size divided by 21 (remainder dropped).
int moduleSize(int size);

// The grid painted black on white, with no quiet zone: 21 module sizes square.
QImage patternImage(const QString &text, int size);

// "data:image/png;base64,..." of the picture encoded as PNG; empty for a null
// picture.
QString imageDataUrl(const QImage &picture);

} // namespace IdCardPattern
