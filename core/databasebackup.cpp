// The backup desk: a time-stamped copy of the database into a chosen folder, and a restore button.
#include "core/databasebackup.h"
#include "ui_databasebackup.h"

#include "core/apppaths.h"
#include "core/busycursor.h"
#include "core/clock.h"
#include "core/databasemaintenance.h"
#include "core/prompts.h"
#include "core/restoreflow.h"
#include "core/screenwindow.h"

#include <QDir>
#include <QFileInfo>

// The database path is read once here, and both the backup and the restore buttons act on that
// same path for the life of the screen.
databasebackup::databasebackup(QWidget *parent)
    : QWidget(parent)
    , ui(new Ui::databasebackup)
{
    setWindowFlags(kScreenWindowFlags);
    ui->setupUi(this);
    m_databasePath = AppPaths::databaseFilePath();
}

databasebackup::~databasebackup()
{
    // The generated form is held through a raw pointer, so it is deleted here by hand; its widgets
    // are children of this screen.
    delete ui;
}

void databasebackup::setStatus(const QString &text)
{
    ui->lblStatus->setText(text);
    // The copy blocks the window; the step shows before it starts.
    ui->lblStatus->repaint();
}

void databasebackup::on_btnExecuteBackup_clicked()
{
    // The file is checked before any folder is asked for, so the operator is never sent through
    // the dialog when there is nothing to copy.
    if (!QFileInfo::exists(m_databasePath)) {
        setStatus(QStringLiteral("I/O Error: Main master source database 'quillmere.db' not found."));
        Prompts::critical(this, QStringLiteral("I/O Error"),
                          QStringLiteral("Source database file is missing from application root layout directory."));
        return;
    }

    const QString folder = Prompts::getExistingDirectory(
        this, QStringLiteral("Select Manual Target Directory Location to Save Your Backup File"), QDir::currentPath(),
        QFileDialog::ShowDirsOnly | QFileDialog::DontResolveSymlinks);
    // An empty folder name ends the backup here with only a status line; no file is written and no
    // box is shown.
    if (folder.isEmpty()) {
        setStatus(QStringLiteral("Operation Aborted: No target folder selected by the user desk."));
        return;
    }

    setStatus(QStringLiteral("Streaming stream blocks... Writing backup file to user chosen path..."));
    // A school's file of years takes seconds to copy.
    BusyCursor busy;
    // The moment fixes the backup's name down to the second: a backup taken at 14:05:09 gets a
    // name ending in "_140509.db".
    const DatabaseMaintenance::BackupResult result =
        DatabaseMaintenance::backupDatabase(m_databasePath, folder, Clock::now());
    // The busy cursor is released as soon as the copy returns, before any status line or box,
    // whatever the result was.
    busy.release();

    if (result.status == DatabaseMaintenance::BackupStatus::Written) {
        setStatus(QStringLiteral("Success: Manual offline snapshot written perfectly at:\n") + result.targetPath);
        Prompts::information(this, QStringLiteral("Manual Storage Locked"),
                             QStringLiteral("Database backup clone created successfully at your chosen custom folder destination path."));
        return;
    }

    // These are the opening words of both failure boxes below; a clash of names adds its reason
    // after them.
    const QString failureText = QStringLiteral("Local system blocked file compilation at target vector location directory.");
    if (result.status == DatabaseMaintenance::BackupStatus::TargetExists) {
        // Names carry the second; a second backup within it is no write
        // failure, and the file already there is left as it was.
        setStatus(QStringLiteral("Backup Not Written: A backup of this second already exists at:\n") + result.targetPath);
        Prompts::critical(this, QStringLiteral("Storage Failure"),
                          failureText + QStringLiteral("\n\nReason: a backup of this second already exists (")
                              + QFileInfo(result.targetPath).fileName()
                              + QStringLiteral("). Wait a moment and back up again."));
        return;
    }
    // Every other status ends here: Failed, or SourceMissing if the file went away after the check
    // above. This box shows only the fixed words and not result.errorText.
    setStatus(QStringLiteral("Write Permission Exception: Access denied or storage full at selected drive pathway destination."));
    Prompts::critical(this, QStringLiteral("Storage Failure"), failureText);
}

void databasebackup::on_btnExecuteRestore_clicked()
{
    // Every text the shared restore routine shows, from the confirmation to the box after a failed
    // copy, is this screen's own wording, collected here.
    RestoreTexts texts;
    texts.confirmation = QStringLiteral("Are you absolutely sure you want to perform records restoration?\n"
                                        "All your current inputs from last data sync session will be overwritten permanently!");
    texts.closingStatus = QStringLiteral("Closing active connection descriptors nodes... Wiping cache allocations...");
    texts.blockedStatus = QStringLiteral("Fatal Engine Exception: Active system thread handle is locking master SQLite data file.");
    texts.blockedTitle = QStringLiteral("Recovery Blocked");
    texts.blockedText = QStringLiteral("System file resources are currently locked by application process pipeline.\n\n"
                                       "Please restart software application to enforce disaster recovery compilation paths.");
    texts.copiedStatus = QStringLiteral("Restoration completely compiled! Relinking internal pipelines...");
    texts.successText = QStringLiteral("Database records rollback processed fully.\n\n"
                                       "The system must now close to initialize fresh storage connections framework. Please open application again.");
    texts.copyFailedStatus = QStringLiteral("Recovery Failure: Certified snapshot file bit-stream extraction crashed.");
    texts.copyFailedTitle = QStringLiteral("Fatal Restoring Crash");
    texts.copyFailedText = QStringLiteral("Binary reconstruction aborted. Please check source backup structure integrity path.");

    // The lambda sends each step's status to setStatus, so every step is repainted on this screen
    // before the blocking work that follows it.
    runDatabaseRestore(this, m_databasePath, texts, [this](const QString &text) { setStatus(text); });
}
