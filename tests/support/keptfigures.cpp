// The figures a file keeps for speed against the same figures built afresh from its rows.
#include "support/keptfigures.h"

#include "app/programschema.h"
#include "core/dashboardtotals.h"
#include "core/privateconnection.h"

#include <QDebug>
#include <QDir>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>

namespace {

// Gives the first column of the first row as text, or "failed: " and the error; since callers
// compare with "0", a failed count is reported as a difference.
QString firstValue(QSqlQuery &query, const QString &sql)
{
    if (!query.exec(sql) || !query.next())
        return QStringLiteral("failed: ") + query.lastError().text();
    return query.value(0).toString();
}

} // namespace

QString keptFiguresDifference(const QString &databasePath)
{
    registerProgramSchema();
    // Declared before every connection, so those connections close before the folder and its copy
    // are removed.
    QTemporaryDir folder;
    const QString freshPath = QDir(folder.path()).filePath(QStringLiteral("fresh.db"));
    {
        DatabaseMaintenance::PrivateConnection file(databasePath, true);
        QSqlQuery copy(file.db());
        // VACUUM INTO writes a whole copy of the file at freshPath; the block closes this
        // connection before the copy is opened.
        copy.prepare(QStringLiteral("VACUUM INTO ?"));
        copy.addBindValue(freshPath);
        if (!copy.exec())
            return QStringLiteral("the copy failed: ") + copy.lastError().text();
    }
    {
        DatabaseMaintenance::PrivateConnection fresh(freshPath);
        QSqlQuery query(fresh.db());
        QSqlError error;
        // The triggers are dropped and the figures rebuilt in the copy inside one transaction;
        // both error texts are joined because either step may have failed.
        if (!query.exec(QStringLiteral("BEGIN")) || !DashboardTotals::dropTriggers(fresh.db(), &error)
            || !DashboardTotals::ensure(fresh.db(), &error) || !query.exec(QStringLiteral("COMMIT")))
            return QStringLiteral("the fresh build failed: ") + error.text() + query.lastError().text();
    }

    // Takes the table name from each table statement; statements of any other shape are skipped
    // below.
    static const QRegularExpression tableName(QStringLiteral("^CREATE TABLE IF NOT EXISTS (\\w+) "));
    DatabaseMaintenance::PrivateConnection file(databasePath, true);
    QSqlQuery query(file.db());
    query.prepare(QStringLiteral("ATTACH DATABASE ? AS fresh"));
    query.addBindValue(freshPath);
    if (!query.exec())
        return QStringLiteral("attaching the fresh build failed: ") + query.lastError().text();
    QStringList differences;
    for (const QString &statement : DashboardTotals::tableStatements()) {
        const QString table = tableName.match(statement).captured(1);
        if (table.isEmpty())
            continue;
        // Rows the copy has that the file lacks; EXCEPT compares distinct rows, so these are
        // counts of distinct rows.
        const QString missing =
            firstValue(query, QStringLiteral("SELECT COUNT(*) FROM (SELECT * FROM fresh.%1 EXCEPT SELECT * FROM main.%1)")
                                  .arg(table));
        // Rows the file has that no freshly built row matches.
        const QString extra =
            firstValue(query, QStringLiteral("SELECT COUNT(*) FROM (SELECT * FROM main.%1 EXCEPT SELECT * FROM fresh.%1)")
                                  .arg(table));
        if (missing != QLatin1String("0") || extra != QLatin1String("0"))
            differences << QStringLiteral("%1: %2 rows of the fresh build missing, %3 rows no row supports")
                               .arg(table, missing, extra);
    }
    // Ends the last statement so nothing pending keeps the attached copy in use when it is
    // detached.
    query.finish();
    query.exec(QStringLiteral("DETACH DATABASE fresh"));
    return differences.join(QStringLiteral("; "));
}

SchemaMark::State markOfFile(const QString &databasePath)
{
    DatabaseMaintenance::PrivateConnection file(databasePath, true);
    // Stays Unvouched when the read fails, matching what the header promises.
    SchemaMark::State state = SchemaMark::State::Unvouched;
    if (!SchemaMark::read(file.db(), &state))
        qWarning() << "the mark could not be read";
    return state;
}
