// The figures a file keeps for speed against the same figures built afresh from its rows.
#pragma once

#include "core/schemamark.h"

#include <QString>

// Every table of the running figures (the core's and every area's, as
// Schema::RunningFigures declare them) in the file at databasePath, against
// a copy of the file whose figures were built afresh from its rows: empty
// when each table holds the same rows, otherwise which tables differ and
// how. The file is only read.
QString keptFiguresDifference(const QString &databasePath);

// The mark of the file at databasePath (SchemaMark), read on a connection
// of its own; Unvouched when it cannot be read.
SchemaMark::State markOfFile(const QString &databasePath);
