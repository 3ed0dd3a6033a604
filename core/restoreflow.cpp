// The restore of a backup file, as both maintenance desks run it with texts of their own.
#include "core/restoreflow.h"

#include "core/database.h"
#include "core/databasemaintenance.h"
#include "core/prompts.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>

bool runDatabaseRestore(QWidget *desk, const QString &databasePath, const RestoreTexts &texts,
                        const std::function<void(const QString &)> &setStatus)
{
    const QString chosen = Prompts::getOpenFileName(desk, QStringLiteral("Select Certified System Recovery Snapshot File"),
                                                    QDir::currentPath(), QStringLiteral("Database Backups (*.db)"));
    if (chosen.isEmpty()) {
        if (!texts.noFileStatus.isEmpty())
            setStatus(texts.noFileStatus);
        return false;
    }

    if (Prompts::warning(desk, QStringLiteral("Destructive Overwrite Notice"), texts.confirmation,
                         QMessageBox::Yes | QMessageBox::No, QMessageBox::No) // Enter must not overwrite the data
        != QMessageBox::Yes) {
        if (!texts.cancelledStatus.isEmpty())
            setStatus(texts.cancelledStatus);
        return false;
    }

    setStatus(texts.closingStatus);
    if (!texts.copyingStatus.isEmpty())
        setStatus(texts.copyingStatus);

    // Nothing is touched until the chosen file has been copied and checked.
    DatabaseMaintenance::StagedRestore staged(chosen, databasePath);
    if (!staged.isReady()) {
        qDebug().noquote() << "Restore refused:" << staged.errorText();
        setStatus(texts.copyFailedStatus);
        Prompts::critical(desk, texts.copyFailedTitle, texts.copyFailedText);
        return false;
    }

    const QStringList closed = DatabaseMaintenance::closeConnectionsOn(databasePath);
    if (QFileInfo::exists(databasePath))
        QFile::setPermissions(databasePath, QFileDevice::ReadOwner | QFileDevice::WriteOwner);

    QString error;
    if (!staged.replaceDatabase(&error)) {
        qDebug().noquote() << "Restore blocked:" << error;
        DatabaseMaintenance::reopenConnections(closed);
        setStatus(texts.blockedStatus);
        Prompts::critical(desk, texts.blockedTitle, texts.blockedText);
        return false;
    }

    QFile::setPermissions(databasePath, QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                            | QFileDevice::ReadUser | QFileDevice::WriteUser);
    // The next start opens the restored file afresh.
    removeConnection();
    setStatus(texts.copiedStatus);
    Prompts::information(desk, QStringLiteral("Restoration Success"), texts.successText);
    QCoreApplication::exit(0);
    return true;
}
