// The restore of a backup file, as both maintenance desks run it with texts of their own.
#include "core/restoreflow.h"

#include "core/busycursor.h"
#include "core/clock.h"
#include "core/database.h"
#include "core/databasemaintenance.h"
#include "core/prompts.h"
#include "core/restorestaging.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

// The desk's own text, then why on a line of its own.
QString withReason(const QString &text, const QString &reason)
{
    return reason.isEmpty() ? text : text + QStringLiteral("\n\n") + reason;
}

} // namespace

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

    if (!Prompts::confirmDestructive(desk, QStringLiteral("Destructive Overwrite Notice"), texts.confirmation,
                                     QMessageBox::Warning)) {
        if (!texts.cancelledStatus.isEmpty())
            setStatus(texts.cancelledStatus);
        return false;
    }

    BusyCursor busy;
    setStatus(texts.closingStatus);
    if (!texts.copyingStatus.isEmpty())
        setStatus(texts.copyingStatus);

    // Nothing is touched until the chosen file has been read, checked and
    // found to be a database of this program.
    DatabaseMaintenance::StagedRestore staged(chosen, databasePath);
    if (!staged.isReady()) {
        qDebug().noquote() << "Restore refused:" << staged.errorText();
        setStatus(withReason(texts.copyFailedStatus, staged.refusalReason()));
        Prompts::critical(desk, texts.copyFailedTitle, withReason(texts.copyFailedText, staged.refusalReason()));
        return false;
    }

    // The records in use now are kept beside the database before anything
    // replaces them, so a wrong restore can be undone.
    QString safetyCopy;
    if (QFileInfo::exists(databasePath)) {
        const DatabaseMaintenance::BackupResult kept = DatabaseMaintenance::keepSafetyCopy(databasePath, Clock::now());
        if (kept.status != DatabaseMaintenance::BackupStatus::Written) {
            qDebug().noquote() << "Restore refused, no safety copy:" << kept.errorText;
            const QString reason =
                QStringLiteral("Reason: no safety copy of the records in use could be written beside the database (%1).")
                    .arg(kept.errorText);
            setStatus(withReason(texts.copyFailedStatus, reason));
            Prompts::critical(desk, texts.copyFailedTitle, withReason(texts.copyFailedText, reason));
            return false;
        }
        safetyCopy = kept.targetPath;
    }

    const QStringList closed = DatabaseMaintenance::closeConnectionsOn(databasePath);
    if (QFileInfo::exists(databasePath))
        QFile::setPermissions(databasePath, QFileDevice::ReadOwner | QFileDevice::WriteOwner);

    QString error;
    if (!staged.replaceDatabase(&error)) {
        qDebug().noquote() << "Restore blocked:" << error;
        DatabaseMaintenance::reopenConnections(closed);
        const QString reason = QStringLiteral("Reason: %1").arg(error);
        setStatus(withReason(texts.blockedStatus, reason));
        Prompts::critical(desk, texts.blockedTitle, withReason(texts.blockedText, reason));
        return false;
    }
    busy.release();

    QFile::setPermissions(databasePath, QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                            | QFileDevice::ReadUser | QFileDevice::WriteUser);
    // The next start opens the restored file afresh.
    removeConnection();
    setStatus(texts.copiedStatus);
    const QString keptLine = safetyCopy.isEmpty()
        ? QString()
        : QStringLiteral("The records in use before this restore were kept as:\n") + QDir::toNativeSeparators(safetyCopy);
    Prompts::information(desk, QStringLiteral("Restoration Success"), withReason(texts.successText, keptLine));
    QCoreApplication::exit(0);
    return true;
}
