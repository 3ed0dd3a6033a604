// The reset console: drops the record tables after a typed phrase and a confirmation, and creates them again empty.
#include "core/clearallrecords.h"
#include "ui_clearallrecords.h"

#include "core/database.h"
#include "core/databasereset.h"
#include "core/prompts.h"
#include "core/screenwindow.h"

clearallrecords::clearallrecords(QWidget *parent)
    : QWidget(parent)
    , ui(new Ui::clearallrecords)
{
    setWindowFlags(kScreenWindowFlags);
    ui->setupUi(this);
    // The connection is made once here and kept in m_db for the widget's life; the click handler
    // takes another connection only if this one is not open.
    initDatabase();
}

clearallrecords::~clearallrecords()
{
    // ui is a plain pointer made in the constructor, so the widget deletes it itself.
    delete ui;
}

void clearallrecords::initDatabase()
{
    // The global function is named with :: because an unqualified initDatabase inside this member
    // would call the member itself.
    m_db = ::initDatabase(DbForm::Standard, this);
}

void clearallrecords::setStatus(const QString &text)
{
    ui->lblStatus->setText(text);
    // repaint() paints the label at once instead of at the next event-loop pass, so each status
    // shows before the reset work that follows blocks the window.
    ui->lblStatus->repaint();
}

void clearallrecords::on_btnExecuteTruncate_clicked()
{
    // First gate: a wrong phrase stops here, before the confirmation is asked and before the
    // database is touched.
    if (!DatabaseMaintenance::isResetPhrase(ui->txtVerifyCode->text())) {
        setStatus(QStringLiteral("Authorization Failed: Type 'JSLRA IAG' to confirm."));
        Prompts::critical(this, QStringLiteral("Access Denied"),
                          QStringLiteral("Please type exactly 'JSLRA IAG' in capital letters to confirm database format parameters truncation."));
        return;
    }

    // Second gate: cancelling returns before resetRecords is called, so nothing is dropped.
    if (!Prompts::confirmDestructive(
            this, QStringLiteral("CRITICAL TOTAL RESET NOTICE \u26A0\uFE0F"),
            QStringLiteral("This will permanently delete ALL entries: Admissions, Student Profiles, Classes master, "
                           "Sections master, Staff directories, and all Accounts records.\n\n"
                           "Are you absolutely sure you want a 100% blank database?"),
            QMessageBox::Critical)) {
        setStatus(QStringLiteral("Operation Canceled."));
        return;
    }

    setStatus(QStringLiteral("Executing independent absolute purge sequences..."));
    // A console built while the file could not be opened tries again.
    if (!m_db.isOpen())
        m_db = takeConnection();
    // The lambda only sets the rebuild status line; resetRecords decides when to call it.
    const DatabaseMaintenance::ResetResult result = DatabaseMaintenance::resetRecords(
        m_db, [this] { setStatus(QStringLiteral("Reconstructing absolute blank database schema tables...")); });

    if (!result.ok) {
        setStatus(QStringLiteral("Schema Warning: Reconstruction issue -> ") + result.errorText);
        const QString ownWords = QStringLiteral("Failed to build clean system tables block matrices framework.");
        // A refused reset shows its error text as it stands after the message; any other failure
        // goes through withBusyDeskReason.
        Prompts::critical(this, QStringLiteral("Build Error"),
                          result.refused ? ownWords + QStringLiteral("\n\n") + result.errorText
                                         : withBusyDeskReason(ownWords, result.errorText));
        return;
    }

    // The typed phrase is cleared only after a success; after a failure it stays for another try.
    ui->txtVerifyCode->clear();
    setStatus(QStringLiteral("SUCCESS: Database formatted 100% cleanly! All records deleted."));
    // The box names what the reset keeps: "every master profile" was not
    // true of the institution's own profile or of the ledger heads.
    Prompts::information(this, QStringLiteral("Format Complete"),
                         QStringLiteral("Every master profile and transactional record has been deleted, except "
                                        "what is kept as it was: the institution profile and settings, the ledger "
                                        "heads with their opening balances, the fee heads offered by \"+ Add Fee\" "
                                        "and the class timetables.\n"
                                        "All other forms are empty and reset to zero meter!"));
}
