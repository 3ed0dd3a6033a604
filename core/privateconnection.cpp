// The short-lived connection of its own that backup, restore and the restore check open on one file.
#include "core/privateconnection.h"

#include <QSqlError>
#include <QSqlQuery>

namespace DatabaseMaintenance {

PrivateConnection::PrivateConnection(const QString &filePath, bool readOnly)
{
    // One count for every file that opens these, so no two live connections
    // ever share a name.
    static int serial = 0;
    m_name = QStringLiteral("quillmere_maintenance_%1").arg(++serial);
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_name);
    db.setDatabaseName(filePath);
    if (readOnly)
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
    m_open = db.open();
    if (m_open)
        QSqlQuery(db).exec(QStringLiteral("PRAGMA busy_timeout = 8000;"));
    else
        m_errorText = db.lastError().text();
}

PrivateConnection::~PrivateConnection()
{
    {
        QSqlDatabase db = QSqlDatabase::database(m_name, false);
        db.close();
    }
    QSqlDatabase::removeDatabase(m_name);
}

} // namespace DatabaseMaintenance
