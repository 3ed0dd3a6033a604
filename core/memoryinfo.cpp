// Installed memory of the machine, for the about box.
#include "core/memoryinfo.h"

#include <QFile>
#include <QRegularExpression>

#if defined(Q_OS_UNIX)
#include <unistd.h>
#endif

// Tries Linux's /proc/meminfo first; if it cannot be opened or has no MemTotal line, it falls back
// to sysconf's page count times page size, and returns nothing when neither gives a figure.
std::optional<quint64> totalPhysicalMemory()
{
#if defined(Q_OS_LINUX)
    QFile meminfo(QStringLiteral("/proc/meminfo"));
    if (meminfo.open(QIODevice::ReadOnly | QIODevice::Text)) {
        // MultilineOption lets ^ match MemTotal on any line; the figure is in kB, so 16384000 kB
        // becomes 16777216000 bytes.
        static const QRegularExpression line(QStringLiteral("^MemTotal:\\s+(\\d+)\\s*kB"),
                                             QRegularExpression::MultilineOption);
        const QRegularExpressionMatch match = line.match(QString::fromLatin1(meminfo.readAll()));
        if (match.hasMatch())
            return match.captured(1).toULongLong() * 1024ULL;
    }
#endif
#if defined(Q_OS_UNIX) && defined(_SC_PHYS_PAGES) && defined(_SC_PAGESIZE)
    const long pages = sysconf(_SC_PHYS_PAGES);
    const long pageSize = sysconf(_SC_PAGESIZE);
    // sysconf returns -1 when it cannot say, so a non-positive value leads to nullopt.
    if (pages > 0 && pageSize > 0)
        return static_cast<quint64>(pages) * static_cast<quint64>(pageSize);
#endif
    return std::nullopt;
}

QString formatMemoryGb(quint64 bytes)
{
    // Divides by 2^30, so 17179869184 bytes gives 16.0 once rounded to one decimal.
    const double gib = static_cast<double>(bytes) / (1024.0 * 1024.0 * 1024.0);
    return QString::number(gib, 'f', 1) + QStringLiteral(" GB");
}
