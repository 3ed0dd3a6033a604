// The figures a file keeps for speed against the same figures built afresh from its rows.
#pragma once

#include <QString>

// Every table of the running figures (the core's and every area's, as
// Schema::RunningFigures declare them) in the file at databasePath, against
// a copy of the file whose figures were built afresh from its rows: empty
// when each table holds the same rows, otherwise which tables differ and
// how. The file is only read.
QString keptFiguresDifference(const QString &databasePath);
