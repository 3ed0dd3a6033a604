// The fee defaulters: students who still owe fees, by class, with a WhatsApp reminder for each.
#include "fees/feedefaulters.h"
#include "ui_feedefaulters.h"

#include "core/clock.h"
#include "core/database.h"
#include "core/gateway.h"
#include "core/prompts.h"
#include "core/textformat.h"
#include "fees/feedefaultersdata.h"
#include "fees/feereceipts.h"
#include "core/masterwidgets.h"
#include "core/rowcellwidgets.h"

#include <QCheckBox>
#include <QDialog>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTableWidgetItem>
#include <QTextEdit>
#include <QVBoxLayout>

namespace {

enum Column { ColAdmissionNo, ColRollNo, ColStudentName, ColTotalFee, ColDiscount, ColPaid, ColOutstanding, ColAction,
              ColumnCount };

constexpr int kRowHeight = 80;

} // namespace

feedefaulters::feedefaulters(QWidget *parent)
    : QWidget(parent)
    , ui(new Ui::feedefaulters)
{
    // "Submit" reaches its slot through setupUi's connection by name, once.
    ui->setupUi(this);
    setWindowTitle(QStringLiteral("Fee Defaulters - Quillmere"));

    initDatabase();
    setupTable();

    connect(ui->cmbClass, &QComboBox::currentTextChanged, this, &feedefaulters::on_btnFetchDefaulters_clicked);

    loadClassFilter();
    on_btnFetchDefaulters_clicked();
}

feedefaulters::~feedefaulters()
{
    delete ui;
}

void feedefaulters::initDatabase()
{
    m_db = ::initDatabase(DbForm::Standard, this);
    // What the list reads by admission number in any letter case; the fee
    // counter makes the same index, but this screen may be opened first.
    if (m_db.isOpen())
        FeeReceipts::ensureIndexes(m_db);
}

void feedefaulters::setupTable()
{
    QTableWidget *table = ui->tableDefaulters;
    table->setColumnCount(ColumnCount);
    table->setHorizontalHeaderLabels({QStringLiteral("Admission No"), QStringLiteral("Roll No"),
                                      QStringLiteral("Student Name"), QStringLiteral("Total Fee (₹)"),
                                      QStringLiteral("Discount (₹)"), QStringLiteral("Paid (₹)"),
                                      QStringLiteral("Outstanding (₹)"), QStringLiteral("Action")});
    QHeaderView *header = table->horizontalHeader();
    for (int column = 0; column < ColumnCount; ++column)
        header->setSectionResizeMode(column, QHeaderView::ResizeToContents);
    header->setSectionResizeMode(ColStudentName, QHeaderView::Stretch);
    header->setSectionResizeMode(ColAction, QHeaderView::Fixed);
    table->setColumnWidth(ColAction, 160);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setSelectionMode(QAbstractItemView::SingleSelection);
    table->setShowGrid(false);
    table->setAlternatingRowColors(true);
    table->verticalHeader()->setMinimumSectionSize(kRowHeight);
    table->verticalHeader()->setDefaultSectionSize(kRowHeight);
    sizeColumnsFromRowsInView(header);
    m_reminderCells = new RowCellWidgets(table, ColAction, [this](int row) { return createReminderCell(row); });
    table->setStyleSheet(QStringLiteral(
        "QTableWidget#tableDefaulters { background-color: white; border: 1px solid #e5e7eb; border-radius: 8px; "
        "font-size: 13px; }"
        "QTableWidget#tableDefaulters::item { padding: 10px 8px; border-bottom: 1px solid #f3f4f6; }"
        "QTableWidget#tableDefaulters::item:selected { background-color: #dbeafe; color: #1e40af; }"
        "QTableWidget#tableDefaulters QHeaderView::section:horizontal { background-color: #f8fafc; color: #334155; "
        "font-weight: bold; padding: 8px; border: none; border-bottom: 2px solid #6366f1; }"
        // The rows' buttons, styled here once rather than each on its own.
        "QPushButton#btnRemind { background-color: #111827; color: white; font-weight: 600; border: none; "
        "border-radius: 6px; padding: 7px 14px; }"
        "QPushButton#btnRemind:hover { background-color: #374151; }"));
}

void feedefaulters::loadClassFilter()
{
    const QSignalBlocker blocker(ui->cmbClass);
    ui->cmbClass->clear();
    ui->cmbClass->addItem(QStringLiteral("All Classes"), QString());
    for (const QString &name : FeeDefaultersData::classNames(m_db))
        ui->cmbClass->addItem(name, name);
}

void feedefaulters::on_btnFetchDefaulters_clicked()
{
    QTableWidget *table = ui->tableDefaulters;
    table->setRowCount(0);
    m_listed.clear();

    const QString className = ui->cmbClass->currentData().toString().trimmed();
    const FeeDefaultersData::DefaultersResult result =
        FeeDefaultersData::loadDefaulters(m_db, className, Clock::today());
    if (!result.ok)
        return;
    m_listed = result.rows;

    table->setRowCount(int(result.rows.size()));
    {
        // Each cell is a copy of a pattern with its own text (default item
        // flags: an edit in place changes only the text shown); styling
        // every cell afresh costs more than the copy.
        const QTableWidgetItem plain;
        QTableWidgetItem amount;
        amount.setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        QTableWidgetItem outstanding(amount);
        QFont outstandingFont(QStringLiteral("Segoe UI"));
        outstandingFont.setBold(true);
        outstanding.setFont(outstandingFont);
        outstanding.setForeground(QColor(220, 38, 38));
        const auto money = [](qint64 paise) { return formatMoney(fromPaise(paise)); };

        const QuietTableFill fill(table);
        for (int row = 0; row < result.rows.size(); ++row) {
            const FeeDefaultersData::Defaulter &student = result.rows.at(row);
            table->setItem(row, ColAdmissionNo, copyWithText(plain, student.admissionNo));
            table->setItem(row, ColRollNo, copyWithText(plain, student.rollNo));
            table->setItem(row, ColStudentName,
                           copyWithText(plain, student.studentName + QStringLiteral(" (") + student.className
                                                   + QLatin1Char(')')));
            table->setItem(row, ColTotalFee, copyWithText(amount, money(student.totalFee)));
            table->setItem(row, ColDiscount, copyWithText(amount, money(student.discount)));
            table->setItem(row, ColPaid, copyWithText(amount, money(student.paid)));
            table->setItem(row, ColOutstanding, copyWithText(outstanding, money(student.outstanding)));
        }
    }
    m_reminderCells->place();
}

QWidget *feedefaulters::createReminderCell(int row)
{
    auto *cell = new QWidget;
    auto *layout = new QHBoxLayout(cell);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setAlignment(Qt::AlignCenter);
    auto *remind = new QPushButton(QStringLiteral("Remind / Notify"), cell);
    remind->setObjectName(QStringLiteral("btnRemind"));
    remind->setCursor(Qt::PointingHandCursor);
    layout->addWidget(remind);
    // The values are those the search listed; an edit of the row's cells
    // changes only the text shown.
    const FeeDefaultersData::Defaulter &student = m_listed.at(row);
    const QString name = student.studentName;
    const QString mobile = student.mobile;
    const double amount = fromPaise(student.outstanding);
    const QString admissionNo = student.admissionNo;
    connect(remind, &QPushButton::clicked, this,
            [this, name, mobile, amount, admissionNo] { showReminderDialog(name, mobile, amount, admissionNo); });
    return cell;
}

// ---- The reminder ---------------------------------------------------------------------

void feedefaulters::showReminderDialog(const QString &studentName, const QString &mobile, double outstanding,
                                       const QString &admissionNo)
{
    QDialog dialog(this);
    dialog.setObjectName(QStringLiteral("reminderDialog"));
    dialog.setWindowTitle(QStringLiteral("Send Fee Reminder"));
    dialog.setFixedSize(540, 530);
    dialog.setStyleSheet(QStringLiteral("QDialog { background-color: #f8fafc; }"));
    auto *layout = new QVBoxLayout(&dialog);
    layout->setContentsMargins(25, 25, 25, 25);

    auto *heading = new QLabel(QStringLiteral("Send Payment Reminder"), &dialog);
    heading->setStyleSheet(QStringLiteral("font-size: 18px; font-weight: 700; color: #1e2937;"));
    auto *subheading =
        new QLabel(QStringLiteral("This message will be sent via WhatsApp to the parent/guardian."), &dialog);
    subheading->setStyleSheet(QStringLiteral("color: #64748b; margin-bottom: 15px;"));
    layout->addWidget(heading);
    layout->addWidget(subheading);

    const FeeDefaultersData::Signature signature = FeeDefaultersData::readSignature(m_db);

    // The stored values are shown as text, never read as markup.
    auto *recipient = new QGroupBox(QStringLiteral("Recipient Details"), &dialog);
    auto *recipientLayout = new QVBoxLayout(recipient);
    auto *studentLabel = new QLabel(QStringLiteral("<b>Student:</b> ") + htmlEscape(studentName), recipient);
    auto *admissionLabel = new QLabel(QStringLiteral("<b>Admission No:</b> ") + htmlEscape(admissionNo), recipient);
    auto *mobileLabel = new QLabel(QStringLiteral("<b>Mobile:</b> ") + htmlEscape(mobile), recipient);
    mobileLabel->setObjectName(QStringLiteral("lblMobile"));
    mobileLabel->setStyleSheet(QStringLiteral("color: #059669; font-weight: 600;"));
    for (QLabel *label : {studentLabel, admissionLabel, mobileLabel}) {
        label->setTextFormat(Qt::RichText);
        recipientLayout->addWidget(label);
    }
    layout->addWidget(recipient);

    auto *content = new QGroupBox(QStringLiteral("Message Content (Editable)"), &dialog);
    auto *contentLayout = new QVBoxLayout(content);
    auto *message = new QTextEdit(content);
    message->setObjectName(QStringLiteral("txtMessage"));
    message->setAcceptRichText(false);
    message->setStyleSheet(QStringLiteral(
        "QTextEdit { background: white; border: 1px solid #cbd5e1; border-radius: 6px; padding: 8px; }"));
    message->setPlainText(FeeDefaultersData::reminderText(signature, studentName, admissionNo, toPaise(outstanding)));
    auto *saveDefault = new QCheckBox(QStringLiteral("Save this message as default template"), content);
    saveDefault->setObjectName(QStringLiteral("chkSaveDefault"));
    contentLayout->addWidget(message);
    contentLayout->addWidget(saveDefault);
    layout->addWidget(content);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    auto *cancel = new QPushButton(QStringLiteral("Cancel"), &dialog);
    cancel->setObjectName(QStringLiteral("btnCancel"));
    cancel->setStyleSheet(QStringLiteral("background-color: #e5e7eb; padding: 10px 30px; border-radius: 6px;"));
    auto *send = new QPushButton(QStringLiteral("Send Now"), &dialog);
    send->setObjectName(QStringLiteral("btnSendNow"));
    send->setStyleSheet(QStringLiteral("background-color: #111827; color: white; padding: 10px 30px; "
                                       "border-radius: 6px; font-weight: 600;"));
    buttons->addWidget(cancel);
    buttons->addWidget(send);
    layout->addLayout(buttons);

    connect(cancel, &QPushButton::clicked, &dialog, &QDialog::reject);
    connect(send, &QPushButton::clicked, &dialog, [&] {
        const QString text = message->toPlainText();
        if (saveDefault->isChecked())
            FeeDefaultersData::storeDefaultMessage(text);
        sendWhatsAppMessage(mobile, text, studentName);
        dialog.accept();
    });

    Prompts::execDialog(&dialog);
}

void feedefaulters::sendWhatsAppMessage(const QString &mobile, const QString &message, const QString &studentName)
{
    // A student without a mobile number gets no message: the gateway routine
    // tells the operator instead of sending to an empty recipient.
    sendGatewayMessage(this, readWhatsAppToken(m_db), mobile, message, studentName, GatewayNotice::Reported);
}
