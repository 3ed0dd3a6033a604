// The restore desk: puts a backup file in place of the database and ends the program.
#include "core/databaserestore.h"
#include "ui_databaserestore.h"

#include "core/apppaths.h"
#include "core/restoreflow.h"
#include "core/screenwindow.h"

// The database path is read once, here, so a restore started later writes over the file that was
// current when the window opened. The window flags are set before setupUi builds the form.
databaserestore::databaserestore(QWidget *parent)
    : QWidget(parent)
    , ui(new Ui::databaserestore)
{
    setWindowFlags(kScreenWindowFlags);
    ui->setupUi(this);
    m_databasePath = AppPaths::databaseFilePath();
}

databaserestore::~databaserestore()
{
    // The window owns the generated form, which the constructor created with new, and deletes it
    // here.
    delete ui;
}

void databaserestore::setStatus(const QString &text)
{
    ui->lblStatus->setText(text);
    // The copy blocks the window; the step shows before it starts.
    ui->lblStatus->repaint();
}

// Qt's connectSlotsByName, which setupUi calls, ties this slot to the button through its name, so
// renaming the button or the slot silently breaks the link.
void databaserestore::on_btnExecuteRestore_clicked()
{
    // Only the words are chosen here. Which step shows which text, and when the program ends, is
    // left to runDatabaseRestore.
    RestoreTexts texts;
    texts.noFileStatus = QStringLiteral("Operation Aborted: No backup snapshot file was chosen.");
    texts.confirmation = QStringLiteral("Are you absolutely sure you want to perform records restoration?\n"
                                        "All your current configurations from the last session will be permanently overwritten!");
    texts.cancelledStatus = QStringLiteral("Restoration Cancelled: Thread aborted safely by user command.");
    texts.closingStatus = QStringLiteral("Closing active connection descriptors... Releasing SQLite thread locks...");
    texts.copyingStatus = QStringLiteral("Decompressing bit streams... Overwriting system dataset clusters...");
    texts.blockedStatus = QStringLiteral("Fatal Error: Main active system instance file 'quillmere.db' is locked by another process thread.");
    texts.blockedTitle = QStringLiteral("Restoration Blocked");
    texts.blockedText = QStringLiteral("System core resources are currently locked by application memory channels.\n\n"
                                       "Please close any open active components or secondary SQL tools and restart the software application to enforce restoration pathways.");
    texts.copiedStatus = QStringLiteral("Restoration successfully compiled! Relinking internal tables pipeline nodes...");
    texts.successText = QStringLiteral("Database records rollback processed fully.\n\n"
                                       "The application will now automatically close to complete connection relinking. Please restart your software application now.");
    texts.copyFailedStatus = QStringLiteral("Fatal Recovery Failure: Binary reconstruction of the selected backup file failed.");
    texts.copyFailedTitle = QStringLiteral("File Write Error");
    texts.copyFailedText = QStringLiteral("Bit stream extraction crashed due to write permission issues or target space limitations.");

    // setStatus goes in as the status callback, so each step's text is painted at once, before any
    // blocking work that follows it.
    runDatabaseRestore(this, m_databasePath, texts, [this](const QString &text) { setStatus(text); });
}
