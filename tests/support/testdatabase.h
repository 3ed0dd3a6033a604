// A fresh database file of its own for each test case, with nothing left behind.
#pragma once

#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QVariant>

class TestDatabase
{
public:
    // Points the program's data folder at a new temporary folder and, unless
    // told otherwise, runs start-up's database steps there (connection,
    // PRAGMAs, the shared tables).
    explicit TestDatabase(bool createSchema = true);
    // Deletes every top-level window, removes the connection and the folder.
    ~TestDatabase();

    TestDatabase(const TestDatabase &) = delete;
    TestDatabase &operator=(const TestDatabase &) = delete;

    QSqlDatabase db() const;
    QString directory() const { return m_dir.path(); }
    QString filePath() const;

    // Runs a statement with bound positional values; returns false (and
    // prints the driver's text) on failure.
    bool exec(const QString &sql, const QVariantList &values = {}) const;
    // First column of the first row, or an invalid value.
    QVariant scalar(const QString &sql, const QVariantList &values = {}) const;
    // All rows, each column as text.
    QList<QStringList> rows(const QString &sql, const QVariantList &values = {}) const;
    int count(const QString &table) const;

private:
    QTemporaryDir m_dir;
};

// A second connection on a database file, standing in for another desk (a
// second computer or window of the program) working on the same school
// file: its own connection name, start-up's connection settings (busy
// timeout, WAL, foreign keys). Removed again when it goes.
class OtherDesk
{
public:
    explicit OtherDesk(const QString &filePath, const QString &connectionName = QStringLiteral("other_desk"));
    ~OtherDesk();

    OtherDesk(const OtherDesk &) = delete;
    OtherDesk &operator=(const OtherDesk &) = delete;

    QSqlDatabase db() const;
    bool isOpen() const { return db().isOpen(); }

private:
    QString m_name;
};

// Closes and deletes every top-level widget (screens are parentless).
void deleteTopLevelWidgets();
