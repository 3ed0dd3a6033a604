// Installed memory of the machine, for the about box.
#pragma once

#include <QString>
#include <optional>

// Total physical memory in bytes, or nothing when the system does not say.
std::optional<quint64> totalPhysicalMemory();

// Bytes as gibibytes with one decimal, rounded: 16 GiB -> "16.0 GB".
QString formatMemoryGb(quint64 bytes);
