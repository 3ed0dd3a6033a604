// The verification pattern on the back of a staff identity card: a 21 x 21 grid that looks like a QR code.
#include "staff/idcardpattern.h"

#include <QBuffer>
#include <QByteArray>
#include <QCryptographicHash>
#include <QPainter>

namespace IdCardPattern {

namespace {

constexpr int kFinderSize = 7;

// Top-left modules of the three finder blocks.
constexpr int kFinderOrigins[3][2] = {{0, 0}, {0, 14}, {14, 0}};

// True when the module at the local row and column of a finder block is dark:
// the outer ring and the 3 x 3 centre.
bool finderModuleDark(int localRow, int localColumn)
{
    const bool ring = localRow == 0 || localRow == kFinderSize - 1 || localColumn == 0
                      || localColumn == kFinderSize - 1;
    const bool centre = localRow >= 2 && localRow <= 4 && localColumn >= 2 && localColumn <= 4;
    return ring || centre;
}

// Hands out the bits of the digest stream one at a time.
class DigestBits
{
public:
    explicit DigestBits(const QByteArray &seed)
        : m_digest(QCryptographicHash::hash(seed, QCryptographicHash::Sha256))
    {
    }

    bool next()
    {
        if (m_bit == m_digest.size() * 8) {
            m_digest = QCryptographicHash::hash(m_digest, QCryptographicHash::Sha256);
            m_bit = 0;
        }
        const auto byte = static_cast<unsigned char>(m_digest.at(m_bit / 8));
        const bool set = (byte >> (m_bit % 8)) & 1U;
        ++m_bit;
        return set;
    }

private:
    QByteArray m_digest;
    int m_bit = 0;
};

} // namespace

bool isFinderModule(int row, int column)
{
    for (const auto &origin : kFinderOrigins) {
        if (row >= origin[0] && row < origin[0] + kFinderSize && column >= origin[1]
            && column < origin[1] + kFinderSize)
            return true;
    }
    return false;
}

bool isReservedModule(int row, int column)
{
    return (column == 6 && row >= 7 && row <= 13) || (row == 6 && column >= 7 && column <= 13);
}

ModuleGrid patternModules(const QString &text)
{
    ModuleGrid grid{};
    for (const auto &origin : kFinderOrigins) {
        for (int i = 0; i < kFinderSize; ++i) {
            for (int j = 0; j < kFinderSize; ++j)
                grid[origin[0] + i][origin[1] + j] = finderModuleDark(i, j);
        }
    }

    DigestBits bits(text.toUtf8());
    for (int row = 0; row < kModules; ++row) {
        for (int column = 0; column < kModules; ++column) {
            if (isFinderModule(row, column) || isReservedModule(row, column))
                continue;
            grid[row][column] = bits.next();
        }
    }
    return grid;
}

int moduleSize(int size)
{
    return size < 63 ? 2 : size / kModules;
}

QImage patternImage(const QString &text, int size)
{
    const int module = moduleSize(size);
    QImage picture(kModules * module, kModules * module, QImage::Format_RGB32);
    picture.fill(Qt::white);

    const ModuleGrid grid = patternModules(text);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing, false);
    for (int row = 0; row < kModules; ++row) {
        for (int column = 0; column < kModules; ++column) {
            if (grid[row][column])
                painter.fillRect(column * module, row * module, module, module, Qt::black);
        }
    }
    painter.end();
    return picture;
}

QString imageDataUrl(const QImage &picture)
{
    if (picture.isNull())
        return QString();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "PNG");
    return QStringLiteral("data:image/png;base64,%1").arg(QString::fromLatin1(bytes.toBase64()));
}

} // namespace IdCardPattern
