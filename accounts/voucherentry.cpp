// Voucher entry: posts one receipt or payment as a balanced two-line voucher and shows the head's live balance.
#include "accounts/voucherentry.h"
#include "ui_voucherentry.h"

#include "accounts/paymentsources.h"
#include "accounts/voucherbook.h"
#include "accounts/voucherentrydata.h"
#include "core/clock.h"
#include "core/database.h"
#include "core/masterwidgets.h"
#include "core/prompts.h"
#include "core/proposeddate.h"
#include "core/screenwindow.h"
#include "core/textformat.h"

#include <QDateEdit>
#include <QKeySequence>
#include <QShortcut>
#include <QSignalBlocker>

voucherentry::voucherentry(QWidget *parent)
    : QWidget(parent)
    , ui(new Ui::voucherentry)
{
    setWindowFlags(kScreenWindowFlags);
    // The form connects the type choice, save and clear by their names.
    ui->setupUi(this);
    setAttribute(Qt::WA_DeleteOnClose, false);

    proposeFromToday(ui->dateEditVoucher);

    // No keystroke check: the amount keeps every key as typed, and the save
    // refuses what is no amount rather than the field quietly changing it.
    ui->txtAmount->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    initDatabase();
    ensureVoucherSchema();
    loadAccountHeads();

    ui->cmbVoucherType->setCurrentText(QStringLiteral("Receipt"));
    updatePartyFields(ui->cmbVoucherType->currentText());

    generateVoucherNumber();

    // The number takes the month of the voucher's date, whatever the day it
    // was offered on: a date typed, or a proposal that moved on at midnight.
    connect(ui->dateEditVoucher, &QDateEdit::dateChanged, this, [this](const QDate &date) {
        ui->txtVoucherNo->setText(VoucherBook::voucherNumberOn(ui->txtVoucherNo->text(), date));
    });
    connect(ui->cmbAccountHead, &QComboBox::currentTextChanged, this, &voucherentry::refreshBalanceLabel);
    connect(ui->txtAmount, &QLineEdit::returnPressed, this, &voucherentry::on_btnSaveVoucher_clicked);

    auto *save = new QShortcut(QKeySequence(QStringLiteral("Ctrl+S")), this);
    connect(save, &QShortcut::activated, this, &voucherentry::on_btnSaveVoucher_clicked);
    auto *clear = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(clear, &QShortcut::activated, this, &voucherentry::on_btnClear_clicked);
}

voucherentry::~voucherentry()
{
    delete ui;
}

// ---- The book on this screen's connection ------------------------------------

void voucherentry::initDatabase()
{
    // The shared connection with busy timeout, WAL and foreign keys.
    m_db = ::initDatabase(DbForm::Strict, this);
}

void voucherentry::ensureVoucherSchema()
{
    VoucherBook::ensureVoucherSchema(m_db);
}

double voucherentry::liveBalance(const QString &headName) const
{
    return VoucherBook::liveBalance(m_db, headName);
}

bool voucherentry::postVoucher(const QString &number, const QString &date, const QString &type, const QString &head,
                               const QString &party, const QString &category, double amount, QString *storedNumber,
                               QString *refusal)
{
    const QString createdAt = Clock::now().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    // The number shown is a proposal made when the form was cleared; another
    // desk (or payroll) may have posted under it since. The voucher never
    // replaces that one: it goes in under the next free number.
    const VoucherBook::Outcome posted = VoucherBook::postVoucher(
        m_db, VoucherBook::entryVoucher(number, date, type, head, party, category, amount, createdAt),
        VoucherBook::SameNumber::NextByHighestId);
    if (posted.ok && storedNumber)
        *storedNumber = posted.number;
    // The driver's text stays out of the box; a rule of the book that refused
    // the voucher, or another desk holding the file, does not, or the
    // operator cannot tell what to put right or that a retry would work.
    if (refusal && (posted.refused || posted.error == busyDeskMessage()))
        *refusal = posted.error;
    return posted.ok;
}

double voucherentry::parseAmount(const QString &text)
{
    return VoucherEntryData::parseAmount(text);
}

// ---- The form ------------------------------------------------------------------

void voucherentry::loadAccountHeads()
{
    if (!m_db.isOpen())
        return;
    QComboBox *combo = ui->cmbAccountHead;
    const QSignalBlocker blocker(combo);
    const QString remembered = combo->currentText();

    combo->clear();
    combo->addItem(QString::fromUtf8(VoucherEntryData::kHeadPlaceholder));
    combo->addItems(VoucherBook::loadHeadNames(m_db));   // a failed read leaves the placeholder alone

    const int again = combo->findText(remembered, Qt::MatchExactly | Qt::MatchCaseSensitive);
    combo->setCurrentIndex(again >= 0 ? again : 0);
    refreshBalanceLabel(combo->currentText());
}

void voucherentry::generateVoucherNumber()
{
    if (!m_db.isOpen())
        return;
    ui->txtVoucherNo->setText(VoucherBook::nextVoucherNumber(m_db, ui->dateEditVoucher->date()));
    ui->txtVoucherNo->setReadOnly(true);
}

void voucherentry::updatePartyFields(const QString &typeText)
{
    const VoucherEntryData::PartyField field = VoucherEntryData::partyField(typeText);
    ui->lblPaidTo->setText(field.label);
    ui->txtPaidTo->setPlaceholderText(field.placeholder);
}

void voucherentry::refreshBalanceLabel(const QString &headText)
{
    const QString head = headText.trimmed();
    const double balance = VoucherEntryData::isHeadChosen(head) ? liveBalance(head) : 0.0;
    ui->lblAccountHead->setText(VoucherEntryData::headLabel(head, balance));
}

void voucherentry::on_cmbVoucherType_currentTextChanged(const QString &text)
{
    updatePartyFields(text);
}

void voucherentry::on_btnSaveVoucher_clicked()
{
    if (!m_db.isOpen()) {
        Prompts::warning(this, QStringLiteral("Database"), QStringLiteral("Database is not open."));
        return;
    }

    const QString type = ui->cmbVoucherType->currentText().trimmed();
    const QString head = ui->cmbAccountHead->currentText().trimmed();
    const QString category = ui->cmbRemarks->currentText().trimmed();
    const double amount = parseAmount(ui->txtAmount->text());

    const QString problem = VoucherEntryData::validationMessage(type, head, category, amount);
    if (!problem.isEmpty()) {
        Prompts::warning(this, QStringLiteral("Validation"), problem);
        return;
    }
    const QString party = ui->txtPaidTo->text().trimmed();
    // The party and the remarks go into the narrations the books show.
    if (showTextRefusal(this, VoucherEntryData::textRefusal(party, category)))
        return;

    const QDate voucherDate = dateToSave(ui->dateEditVoucher);
    const QString number = VoucherBook::voucherNumberOn(ui->txtVoucherNo->text().trimmed(), voucherDate);
    ui->txtVoucherNo->setText(number);
    const QString date = toStoredDate(voucherDate);

    // A payment out of cash in hand must find the cash there on its date,
    // and leave enough for what is already booked for the days after.
    if (!VoucherBook::isReceiptType(type)
        && !PaymentSources::confirmCashPayment(this, m_db, head, ui->dateEditVoucher->date(), toPaise(amount)))
        return;

    if (Prompts::question(this, QStringLiteral("Confirm Save"),
                          VoucherEntryData::confirmationText(number, voucherDate, type, head, amount, category),
                          QMessageBox::Yes | QMessageBox::No)
        != QMessageBox::Yes)
        return;

    QString stored;
    QString refusal;
    if (!postVoucher(number, date, type, head, party, category, amount, &stored, &refusal)) {
        QString text = QStringLiteral("Failed to save voucher.");
        if (!refusal.isEmpty())
            text += QStringLiteral("\n\n") + refusal;
        Prompts::critical(this, QStringLiteral("Error"), text);
        return;
    }
    QString message = QStringLiteral("Voucher saved successfully.");
    if (stored != number) {
        ui->txtVoucherNo->setText(stored);
        message += QStringLiteral("\n\nVoucher No: %1 (%2 was taken by another voucher meanwhile).")
                       .arg(stored, number);
    }
    Prompts::information(this, QStringLiteral("Success"), message);
    emit databaseUpdated();
    on_btnClear_clicked();
}

void voucherentry::on_btnClear_clicked()
{
    ui->txtAmount->clear();
    ui->txtPaidTo->clear();
    ui->cmbAccountHead->setCurrentIndex(0);   // resets the balance label
    ui->cmbRemarks->setCurrentIndex(0);
    ui->cmbVoucherType->setCurrentText(QStringLiteral("Receipt"));
    updatePartyFields(ui->cmbVoucherType->currentText());
    generateVoucherNumber();
    ui->cmbAccountHead->setFocus();
    // The date stays: the next voucher often belongs to the same day.
}
