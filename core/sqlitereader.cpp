// A forward-only read of one statement through the connection's own SQLite handle, for lists of hundreds of thousands of rows.
#include "core/sqlitereader.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QSqlDriver>

#include <sqlite3.h>

// Qt's SQLite driver hands over its handle as a QVariant whose type is named "sqlite3*". The name
// check turns away any other driver's handle before the pointer is read out of the variant's
// storage.
sqlite3 *sqliteHandle(const QSqlDatabase &db)
{
    if (!db.isOpen() || !db.driver())
        return nullptr;
    const QVariant handle = db.driver()->handle();
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0)
        return nullptr;
    return *static_cast<sqlite3 *const *>(handle.constData());
}

namespace {

// The driver's own words, in its own translation context, so that a failure
// reads as the same failure read through QSqlQuery does.
QString driverWords(const char *text)
{
    return QCoreApplication::translate("QSQLiteResult", text);
}

} // namespace

// Every failure sets m_error and returns at once. next() checks failed(), so such a reader gives
// no rows. A statement that was prepared but then failed to bind is still finalised by the
// destructor.
SqliteReader::SqliteReader(const QSqlDatabase &db, const QString &sql, const Bindings &values)
    : m_db(sqliteHandle(db))
{
    if (!m_db) {
        m_error = QSqlError(driverWords("Unable to execute statement"), QStringLiteral("Database not open"),
                            QSqlError::ConnectionError);
        return;
    }
    const QByteArray text = sql.toUtf8();
    const char *tail = nullptr;
    // The text goes in as UTF-8 with its byte length. tail is left pointing just past the first
    // statement.
    const int prepared = sqlite3_prepare_v2(m_db, text.constData(), int(text.size()), &m_statement, &tail);
    if (prepared != SQLITE_OK) {
        fail(driverWords("Unable to execute statement"), QSqlError::StatementError, prepared);
        return;
    }
    // Anything but blanks after the first statement is a second one. For "SELECT 1; SELECT 2",
    // tail is " SELECT 2", so the reader fails rather than silently running only the first
    // statement.
    if (tail && !QByteArray(tail).trimmed().isEmpty()) {
        fail(driverWords("Unable to execute multiple statements at a time"), QSqlError::StatementError,
             SQLITE_MISUSE);
        return;
    }
    if (!m_statement)
        return;   // nothing but blanks or a comment: no rows
    // Every value to a name of the statement and every name given a value,
    // as the driver insists.
    QList<int> bound;
    const auto mismatch = [this] {
        m_error = QSqlError(driverWords("Parameter count mismatch"), QString(), QSqlError::StatementError);
    };
    for (const auto &[name, value] : values) {
        // The name is looked up as given, prefix and all (":id", not "id"). Index 0 means the
        // statement has no such name.
        const int index = sqlite3_bind_parameter_index(m_statement, name.toUtf8().constData());
        if (index == 0) {
            mismatch();
            return;
        }
        if (!bindValue(index, value)) {
            fail(driverWords("Unable to bind parameters"), QSqlError::StatementError, sqlite3_errcode(m_db));
            return;
        }
        // Indexes are counted once each, so a name given twice counts once. For a statement with
        // :a and :b given only :a, the count is 1 against 2, and the check below reports a
        // mismatch.
        if (!bound.contains(index))
            bound << index;
    }
    if (bound.size() != sqlite3_bind_parameter_count(m_statement)) {
        mismatch();
        return;
    }
    // One slot per column, so that bytes() can keep a number's text by column index.
    m_numberTexts.resize(sqlite3_column_count(m_statement));
}

bool SqliteReader::bindValue(int index, const QVariant &value)
{
    // As the driver binds: a null value (a null text or date too) as NULL,
    // whole numbers and truth values as integers, bytes as a blob, anything
    // else as its text.
    const auto isNullValue = [&value] {
        // A QVariant holding a null QString or a null date is not itself null. The cases above the
        // default catch these so that they bind as NULL.
        switch (value.typeId()) {
        case QMetaType::QString:
            return value.toString().isNull();
        case QMetaType::QByteArray:
            return value.toByteArray().isNull();
        case QMetaType::QDate:
            return value.toDate().isNull();
        case QMetaType::QTime:
            return value.toTime().isNull();
        case QMetaType::QDateTime:
            return value.toDateTime().isNull();
        default:
            return value.isNull();
        }
    };
    // SQLITE_TRANSIENT makes SQLite copy the bytes before returning. That copy is needed because
    // the local QByteArray is freed when the lambda ends.
    const auto bindText = [this, index](const QString &text) {
        const QByteArray bytes = text.toUtf8();
        return sqlite3_bind_text(m_statement, index, bytes.constData(), int(bytes.size()), SQLITE_TRANSIENT);
    };
    int bound = SQLITE_OK;
    if (isNullValue()) {
        bound = sqlite3_bind_null(m_statement, index);
    } else {
        switch (value.typeId()) {
        case QMetaType::Bool:
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::LongLong:
        case QMetaType::ULongLong:
            // A bool binds as 1 or 0.
            bound = sqlite3_bind_int64(m_statement, index, value.toLongLong());
            break;
        case QMetaType::Double:
            bound = sqlite3_bind_double(m_statement, index, value.toDouble());
            break;
        case QMetaType::QByteArray: {
            const QByteArray bytes = value.toByteArray();
            bound = sqlite3_bind_blob(m_statement, index, bytes.constData(), int(bytes.size()), SQLITE_TRANSIENT);
            break;
        }
        case QMetaType::QDateTime:
            bound = bindText(value.toDateTime().toString(Qt::ISODateWithMs));
            break;
        case QMetaType::QTime:
            // A time of 9:05 binds as "09:05:00.000".
            bound = bindText(value.toTime().toString(QStringLiteral("hh:mm:ss.zzz")));
            break;
        default:
            bound = bindText(value.toString());
            break;
        }
    }
    return bound == SQLITE_OK;
}

SqliteReader::~SqliteReader()
{
    // Finalising a null statement does nothing, so a reader that never prepared anything is
    // destroyed without harm.
    sqlite3_finalize(m_statement);
}

void SqliteReader::fail(const QString &driverText, QSqlError::ErrorType type, int code)
{
    // sqlite3_errmsg holds the message of the connection's latest call. fail() must therefore run
    // before any other call on the handle, which is why next() calls it before its reset.
    m_error = QSqlError(driverText, QString::fromUtf8(sqlite3_errmsg(m_db)), type, QString::number(code));
}

void SqliteReader::reset()
{
    if (m_statement)
        sqlite3_reset(m_statement);
}

bool SqliteReader::next()
{
    // Forward only: a read that ended stays ended (a step after the reset
    // would read the rows again from the first).
    if (!m_statement || failed() || m_ended)
        return false;
    const int step = sqlite3_step(m_statement);
    if (step == SQLITE_ROW)
        return true;
    // This is set before the reset. Without it, a later next() would step the reset statement and
    // read the rows again from the first.
    m_ended = true;
    if (step == SQLITE_DONE) {
        // Resetting at the end lets go of the statement's read of the file straight away, not only
        // when the reader is destroyed.
        reset();
        return false;
    }
    // A generic error tells its cause only once the statement is reset.
    const int code = step == SQLITE_ERROR || step == SQLITE_CONSTRAINT ? sqlite3_reset(m_statement) : step;
    fail(driverWords("Unable to fetch row"), QSqlError::ConnectionError, code);
    reset();
    return false;
}

void SqliteReader::finish()
{
    // A call after the read has ended or failed only resets again, which does no harm.
    m_ended = true;
    reset();
}

int SqliteReader::columnCount() const
{
    return m_statement ? sqlite3_column_count(m_statement) : 0;
}

bool SqliteReader::isNull(int column) const
{
    // This and the getters below expect the reader to stand on a row, which means next() has just
    // returned true, and a column from 0 to columnCount() - 1.
    return sqlite3_column_type(m_statement, column) == SQLITE_NULL;
}

qint64 SqliteReader::toLongLong(int column) const
{
    if (sqlite3_column_type(m_statement, column) == SQLITE_INTEGER)
        return sqlite3_column_int64(m_statement, column);
    // For a value that is not an integer, Qt's conversion decides. Text "12" gives 12, and a NULL
    // (a null text) gives 0, as the driver's value would.
    return value(column).toLongLong();
}

double SqliteReader::toDouble(int column) const
{
    switch (sqlite3_column_type(m_statement, column)) {
    case SQLITE_FLOAT:
        return sqlite3_column_double(m_statement, column);
    case SQLITE_INTEGER:
        return double(sqlite3_column_int64(m_statement, column));
    case SQLITE_NULL:
        // A NULL gives 0.0, as value() would give for its null text.
        return 0.0;
    default:
        // An amount stored as text reads as the driver's text did.
        return value(column).toDouble();
    }
}

QString SqliteReader::toString(int column) const
{
    switch (sqlite3_column_type(m_statement, column)) {
    case SQLITE_TEXT:
        // The text is fetched before its byte count, the order SQLite requires, since fetching the
        // text may convert the stored value.
        return QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(m_statement, column)),
                                 sqlite3_column_bytes(m_statement, column));
    case SQLITE_NULL:
        return QString();
    default:
        return value(column).toString();
    }
}

QByteArrayView SqliteReader::bytes(int column) const
{
    switch (sqlite3_column_type(m_statement, column)) {
    case SQLITE_TEXT: {
        const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(m_statement, column));
        return QByteArrayView(text, sqlite3_column_bytes(m_statement, column));
    }
    case SQLITE_BLOB: {
        const auto *blob = static_cast<const char *>(sqlite3_column_blob(m_statement, column));
        return QByteArrayView(blob, sqlite3_column_bytes(m_statement, column));
    }
    case SQLITE_NULL:
        return QByteArrayView();
    default:
        // A number's text must outlive this call, so it is kept in the column's slot. An INTEGER
        // 42 gives "42". The view stays valid until the next bytes() call on the same column.
        m_numberTexts[column] = value(column).toByteArray();
        return m_numberTexts.at(column);
    }
}

QByteArrayView SqliteReader::blob(int column) const
{
    // A NULL gives a null pointer and 0 bytes, the same view an empty blob gives. SQLite turns a
    // number into its text here.
    const auto *data = static_cast<const char *>(sqlite3_column_blob(m_statement, column));
    return QByteArrayView(data, sqlite3_column_bytes(m_statement, column));
}

QVariant SqliteReader::value(int column) const
{
    switch (sqlite3_column_type(m_statement, column)) {
    case SQLITE_INTEGER:
        // The whole number is kept as qint64, so toLongLong() on it loses nothing.
        return QVariant(qint64(sqlite3_column_int64(m_statement, column)));
    case SQLITE_FLOAT:
        return QVariant(sqlite3_column_double(m_statement, column));
    case SQLITE_BLOB:
        return QVariant(QByteArray(static_cast<const char *>(sqlite3_column_blob(m_statement, column)),
                                   sqlite3_column_bytes(m_statement, column)));
    case SQLITE_NULL:
        return QVariant(QMetaType::fromType<QString>());
    default:
        return QVariant(QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(m_statement, column)),
                                          sqlite3_column_bytes(m_statement, column)));
    }
}
