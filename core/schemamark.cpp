// The school file's mark: which version's schema work prepared it and how its schema stood then, so that a start can open a file that needs nothing without planning or writing.
#include "core/schemamark.h"

#include "core/schema.h"

#include <QCryptographicHash>
#include <QSqlDriver>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QSqlResult>
#include <QStringList>

namespace SchemaMark {

namespace {

// A driver that runs nothing: every statement succeeds, reads no row and is
// noted. The schema work takes each of its look-ups for "missing" and so
// runs every statement it would run on a new file, in its order, in a
// fraction of the time SQLite takes to parse and make them.
class RecordingResult : public QSqlResult
{
public:
    RecordingResult(const QSqlDriver *driver, QCryptographicHash *log)
        : QSqlResult(driver)
        , m_log(log)
    {
    }

protected:
    QVariant data(int) override { return QVariant(); }
    bool isNull(int) override { return true; }
    bool reset(const QString &query) override
    {
        // The text as written: values bound to it (a day, a name) are no
        // part of the schema.
        m_log->addData(query.toUtf8());
        m_log->addData(QByteArrayView("\n", 1));
        setActive(true);
        setSelect(false);
        return true;
    }
    bool prepare(const QString &query) override { return QSqlResult::prepare(query); }
    bool exec() override { return reset(lastQuery()); }
    bool fetch(int) override { return false; }
    bool fetchFirst() override { return false; }
    bool fetchLast() override { return false; }
    int size() override { return 0; }
    int numRowsAffected() override { return 0; }
    QSqlRecord record() const override { return QSqlRecord(); }

private:
    QCryptographicHash *m_log;
};

class RecordingDriver : public QSqlDriver
{
public:
    explicit RecordingDriver(QCryptographicHash *log)
        : m_log(log)
    {
    }

    bool hasFeature(DriverFeature feature) const override
    {
        return feature == PreparedQueries || feature == NamedPlaceholders || feature == PositionalPlaceholders;
    }
    bool open(const QString &, const QString &, const QString &, const QString &, int, const QString &) override
    {
        setOpen(true);
        setOpenError(false);
        return true;
    }
    void close() override { setOpen(false); }
    QSqlResult *createResult() const override { return new RecordingResult(this, m_log); }

private:
    QCryptographicHash *m_log;
};

QString recordedProgramDigest()
{
    static int serial = 0;
    const QString name = QStringLiteral("quillmere_schema_record_%1").arg(++serial);
    QCryptographicHash log(QCryptographicHash::Sha256);
    {
        QSqlDatabase recording = QSqlDatabase::addDatabase(new RecordingDriver(&log), name);
        recording.open();
        Schema::makeProgramSchema(recording);
        recording.close();
    }
    QSqlDatabase::removeDatabase(name);
    return QString::fromLatin1(log.result().toHex());
}

constexpr char kMarkTable[] = "schema_mark";

} // namespace

QString tableStatement()
{
    return QStringLiteral("CREATE TABLE IF NOT EXISTS schema_mark (id INTEGER PRIMARY KEY CHECK (id = 1), "
                          "program TEXT NOT NULL, file TEXT NOT NULL)");
}

QString programDigest()
{
    // Worked out again only when other areas are handed over (the program
    // hands them over once, at its start).
    static QString digest;
    static QStringList builtFor;
    QStringList areaNames;
    for (const Schema::Area &area : Schema::programAreas())
        areaNames << area.name;
    if (digest.isEmpty() || builtFor != areaNames) {
        digest = recordedProgramDigest();
        builtFor = areaNames;
    }
    return digest;
}

QString fileDigest(const QSqlDatabase &db, QSqlError *error)
{
    QSqlQuery query(db);
    query.setForwardOnly(true);
    // The page each object starts on is left out: a compaction moves them.
    if (!query.exec(QStringLiteral("SELECT type, name, tbl_name, sql FROM sqlite_master "
                                   "WHERE name NOT LIKE 'sqlite!_%' ESCAPE '!' ORDER BY type, name"))) {
        if (error)
            *error = query.lastError();
        return QString();
    }
    QCryptographicHash hash(QCryptographicHash::Sha256);
    while (query.next()) {
        for (int column = 0; column < 4; ++column) {
            hash.addData(query.value(column).toString().toUtf8());
            hash.addData(QByteArrayView("\0", 1));
        }
    }
    if (query.lastError().isValid()) {
        if (error)
            *error = query.lastError();
        return QString();
    }
    return QString::fromLatin1(hash.result().toHex());
}

bool read(const QSqlDatabase &db, State *state, QSqlError *error)
{
    *state = State::Unvouched;
    QSqlQuery query(db);
    query.setForwardOnly(true);
    if (!query.exec(QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE type = 'table' AND name = '%1'")
                        .arg(QLatin1String(kMarkTable)))
        || !query.next()) {
        if (error)
            *error = query.lastError();
        return false;
    }
    if (query.value(0).toInt() == 0)
        return true;
    if (!query.exec(QStringLiteral("SELECT program, file FROM schema_mark WHERE id = 1"))) {
        if (error)
            *error = query.lastError();
        return false;
    }
    if (!query.next()) {
        // The table without its row: no mark.
        if (!query.lastError().isValid())
            return true;
        if (error)
            *error = query.lastError();
        return false;
    }
    const QString program = query.value(0).toString();
    const QString file = query.value(1).toString();
    query.finish();
    const QString now = fileDigest(db, error);
    if (now.isEmpty())
        return false;
    if (now != file)
        return true;
    *state = program == programDigest() ? State::Current : State::OtherVersion;
    return true;
}

bool write(const QSqlDatabase &db, const QString &program, QSqlError *error)
{
    QSqlQuery query(db);
    if (!query.exec(tableStatement())) {
        if (error)
            *error = query.lastError();
        return false;
    }
    // The file's schema with the mark's table in it.
    const QString file = fileDigest(db, error);
    if (file.isEmpty())
        return false;
    query.prepare(QStringLiteral("INSERT OR REPLACE INTO schema_mark (id, program, file) VALUES (1, ?, ?)"));
    // An empty text, never NULL, for a file no version's work prepared yet.
    query.addBindValue(program.isNull() ? QStringLiteral("") : program);
    query.addBindValue(file);
    if (!query.exec()) {
        if (error)
            *error = query.lastError();
        return false;
    }
    return true;
}

bool remove(const QSqlDatabase &db, QSqlError *error)
{
    QSqlQuery query(db);
    if (!query.exec(QStringLiteral("SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = '%1'")
                        .arg(QLatin1String(kMarkTable)))) {
        if (error)
            *error = query.lastError();
        return false;
    }
    if (!query.next())
        return true;
    query.finish();
    if (!query.exec(QStringLiteral("DELETE FROM schema_mark"))) {
        if (error)
            *error = query.lastError();
        return false;
    }
    return true;
}

} // namespace SchemaMark
