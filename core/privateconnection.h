// The short-lived connection of its own that backup, restore and the restore check open on one file.
#pragma once

#include <QSqlDatabase>
#include <QString>

namespace DatabaseMaintenance {

// A short-lived connection of its own on one file, so that maintenance never
// changes the state of the shared connection the screens use. Queries on it
// must be gone before it is.
class PrivateConnection
{
public:
    explicit PrivateConnection(const QString &filePath, bool readOnly = false);
    ~PrivateConnection();

    PrivateConnection(const PrivateConnection &) = delete;
    PrivateConnection &operator=(const PrivateConnection &) = delete;

    bool isOpen() const { return m_open; }
    QString errorText() const { return m_errorText; }
    QSqlDatabase db() const { return QSqlDatabase::database(m_name, false); }

private:
    QString m_name;
    bool m_open = false;
    QString m_errorText;
};

} // namespace DatabaseMaintenance
