// The access-code lock asked once at start-up when a code is set.
#include "core/pindialog.h"
#include "ui_pindialog.h"

#include "core/accesscode.h"
#include "core/database.h"
#include "core/prompts.h"

namespace {
bool g_lockPassed = false;
}

bool PinDialog::passedThisRun()
{
    return g_lockPassed;
}

void PinDialog::setPassedThisRun(bool passed)
{
    g_lockPassed = passed;
}

PinDialog::PinDialog(QWidget *parent)
    : QDialog(parent)
    , ui(new Ui::PinDialog)
{
    ui->setupUi(this);
    setWindowModality(Qt::ApplicationModal);
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::CustomizeWindowHint);
    setWindowTitle(QStringLiteral("Security Lock"));
    ui->txtPin->setEchoMode(QLineEdit::Password);
    ui->txtPin->setMaxLength(4);
}

PinDialog::~PinDialog()
{
    delete ui;
}

void PinDialog::reject()
{
    // Dismissing the lock ends the program; main() returns 0 once the main
    // window's constructor sees the rejection (the event loop is not running
    // yet, so quitting it would do nothing).
    QDialog::reject();
}

void PinDialog::on_btnUnlock_clicked()
{
    const QString typed = ui->txtPin->text().trimmed();
    const QSqlDatabase db = QSqlDatabase::database(QLatin1String(kMainConnection), true);

    QString stored;
    // Fails closed: a code that cannot be read never lets anyone in.
    const bool readable = AccessCode::readStored(db, &stored);
    if (readable && stored.isEmpty()) {
        accept();
        return;
    }
    if (readable && AccessCode::matches(typed, stored)) {
        // A code left in plain text by an older file is re-stored hashed.
        if (!AccessCode::isHashed(stored))
            AccessCode::storeHashed(db, typed);
        accept();
        return;
    }

    QString text = QStringLiteral("Incorrect 4-Digit Access Code.");
    if (!readable)
        text += QStringLiteral("\n\nThe stored access code cannot be read; the program stays locked until it can be.");
    Prompts::critical(this, QStringLiteral("Access Denied"), text);
    ui->txtPin->clear();
    ui->txtPin->setFocus();
}
