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
#include "core/rowsinview.h"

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

#include <algorithm>
#include <numeric>

namespace {

enum Column { ColAdmissionNo, ColRollNo, ColStudentName, ColTotalFee, ColDiscount, ColPaid, ColOutstanding, ColAction,
              ColumnCount };

constexpr int kRowHeight = 80;
// Rows of that height that a tall window shows: those made before the
// window is first laid out (the rest are made as they come into view), and
// those the columns sized to their contents are measured on.
constexpr int kRowsATallWindowShows = 10;

// Whether a row's particulars, read by the student's id, found no student
// (deleted since the list was read): every one of them empty.
bool isGone(const QStringList &particulars)
{
    return std::all_of(particulars.cbegin(), particulars.cend(), [](const QString &text) { return text.isEmpty(); });
}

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
    m_outstandingFont = QFont(QStringLiteral("Segoe UI"));
    m_outstandingFont.setBold(true);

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
    // Thousands of students owe in a large school: the items of a row and
    // its reminder button are made as the row comes into view, and the
    // widths are taken from the rows in view, so that the list costs little
    // more than its read.
    sizeColumnsFromRowsInView(header, kRowsATallWindowShows);
    m_rows = new RowsInView(
        table, [this](const QList<qint64> &keys) { return listedCells(keys); },
        [this](int row, const QStringList &cells) { makeRow(row, cells); }, kRowsATallWindowShows);
    // The particulars are read as the rows come into view, long after the
    // list was filled: a read that fails then is said, not left as blank
    // rows.
    m_rows->setReadFailedHandler([this](const QString &error) {
        Prompts::critical(this, QStringLiteral("Load Error"), rowsNotReadText(error));
    });
    m_reminderCells = new RowCellWidgets(
        table, ColAction, [this](int row) { return createReminderCell(row); }, kRowsATallWindowShows);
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
    const QString className = ui->cmbClass->currentData().toString().trimmed();
    FeeDefaultersData::ListedDuesResult result =
        FeeDefaultersData::loadListedDues(m_db, className, Clock::today());
    if (!result.ok) {
        m_rows->setKeys({});
        m_listed.clear();
        m_particulars.clear();
        // An empty list would say that nobody owes anything. (A file that
        // could not be opened was said when the screen was built.)
        if (m_db.isOpen())
            Prompts::critical(this, QStringLiteral("Load Error"),
                              QStringLiteral("The defaulters could not be read, so the list is empty; this does not "
                                             "mean that nobody owes fees.\n\n")
                                  + result.error);
        return;
    }
    m_listed = std::move(result.rows);
    m_particulars = QList<QStringList>(m_listed.size());

    QList<qint64> keys(m_listed.size());
    std::iota(keys.begin(), keys.end(), qint64(0));
    // A reminder button takes its row's values from the list when clicked,
    // so the buttons of the rows that stay serve the new rows too.
    m_rows->setKeys(keys, RowsInView::CellWidgets::KeepForRowsThatStay);
    m_reminderCells->place();
}

RowsResult feedefaulters::listedCells(const QList<qint64> &keys)
{
    QList<qint64> ids;
    ids.reserve(keys.size());
    for (const qint64 key : keys)
        ids << m_listed.at(key).studentId;
    RowsResult cells = FeeDefaultersData::readParticulars(m_db, ids);
    if (!cells.ok)
        return cells;
    const auto money = [](qint64 paise) { return formatMoney(fromPaise(paise)); };
    for (int i = 0; i < keys.size(); ++i) {
        QStringList &texts = cells.rows[i];
        m_particulars[keys.at(i)] = texts;
        // A student deleted at another desk since the list was read: the
        // row stays, blank, until the next search.
        if (isGone(texts)) {
            texts = QStringList(ColOutstanding + 1);
            continue;
        }
        const FeeDefaultersData::ListedDues &dues = m_listed.at(keys.at(i));
        texts = QStringList{texts.at(FeeDefaultersData::AdmissionNo),
                            texts.at(FeeDefaultersData::RollNo),
                            texts.at(FeeDefaultersData::StudentName) + QStringLiteral(" (")
                                + texts.at(FeeDefaultersData::ClassName) + QLatin1Char(')'),
                            money(dues.totalFee),
                            money(dues.discount),
                            money(dues.paid),
                            money(dues.outstanding)};
    }
    return cells;
}

void feedefaulters::makeRow(int row, const QStringList &cells)
{
    // Items keep the default flags: an edit in place changes only the text
    // shown.
    QTableWidget *table = ui->tableDefaulters;
    for (int column = ColAdmissionNo; column <= ColOutstanding; ++column) {
        auto *item = new QTableWidgetItem(cells.value(column));
        if (column >= ColTotalFee)
            item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        if (column == ColOutstanding) {
            item->setFont(m_outstandingFont);
            item->setForeground(QColor(220, 38, 38));
        }
        table->setItem(row, column, item);
    }
}

QWidget *feedefaulters::createReminderCell(int row)
{
    // Built on the list itself: taken in later, it would be dressed by the
    // style sheets once more.
    auto *cell = new QWidget(ui->tableDefaulters->viewport());
    auto *layout = new QHBoxLayout(cell);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setAlignment(Qt::AlignCenter);
    auto *remind = new QPushButton(QStringLiteral("Remind / Notify"), cell);
    remind->setObjectName(QStringLiteral("btnRemind"));
    remind->setCursor(Qt::PointingHandCursor);
    layout->addWidget(remind);
    // The values are those of the student the last search listed in this
    // row (each search lists its rows afresh, so the row names the student
    // shown there), as read when the row was made; an edit of the row's
    // cells changes only the text shown.
    connect(remind, &QPushButton::clicked, this, [this, row] {
        if (row >= m_listed.size())
            return;
        // The row made, its particulars are known; not read (the read
        // failed, and was told), they are read now.
        m_rows->ensureRow(row);
        const QStringList particulars = m_particulars.at(row);
        if (particulars.isEmpty())
            return;
        if (isGone(particulars)) {
            Prompts::warning(this, QStringLiteral("Student Not Found"),
                             QStringLiteral("This student is no longer on the register: the record was deleted at "
                                            "another desk after the list was read.\n\nPress Submit to list the "
                                            "defaulters again."));
            return;
        }
        showReminderDialog(particulars.at(FeeDefaultersData::StudentName),
                           particulars.at(FeeDefaultersData::Mobile), fromPaise(m_listed.at(row).outstanding),
                           particulars.at(FeeDefaultersData::AdmissionNo));
    });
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
