// The voucher register: vouchers of a date range with a live search, receipt and payment sums, and per-row documents.
#include "accounts/voucher_payments.h"
#include "ui_voucher_payments.h"

#include "accounts/voucherdocuments.h"
#include "core/apppaths.h"
#include "core/csv.h"
#include "core/database.h"
#include "core/documents.h"
#include "core/masterwidgets.h"
#include "core/prompts.h"
#include "core/proposeddate.h"
#include "core/rowsinview.h"
#include "core/screenwindow.h"
#include "core/textformat.h"

#include <QEvent>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QHash>
#include <QHeaderView>
#include <QIcon>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QStyledItemDelegate>
#include <QTableWidgetItem>

#include <memory>

#include <algorithm>

using VoucherRegister::Column;

namespace {

QTableWidgetItem *registerItem(const QString &text, Qt::Alignment horizontal = Qt::AlignLeft)
{
    auto *item = new QTableWidgetItem(text);
    item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
    item->setTextAlignment(horizontal | Qt::AlignVCenter);
    return item;
}

// The "Actions" cell's widget fills its whole cell: the items' padding of
// the list's style would otherwise shrink it below its buttons' height.
class FullCellDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void updateEditorGeometry(QWidget *editor, const QStyleOptionViewItem &option, const QModelIndex &) const override
    {
        editor->setGeometry(option.rect);
    }
};

// Columns sized to their contents ask each cell for its size; through the
// list's style sheet every such answer was a full style computation, a fifth
// of a load. A cell's size is its text's width plus what the style sheet
// adds around the text (padding, borders, margins), which is the same for
// every cell of a column: that part is measured through the style once per
// column and added to each text's width.
class TextWidthDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        const QString text = index.data(Qt::DisplayRole).toString();
        const QFontMetrics metrics(option.font);
        const auto known = m_around.constFind(index.column());
        if (known != m_around.constEnd())
            return QSize(metrics.horizontalAdvance(text) + known->width(), known->height());
        const QSize measured = QStyledItemDelegate::sizeHint(option, index);
        // Before the list is polished its style sheet does not apply yet.
        if (option.widget && option.widget->testAttribute(Qt::WA_WState_Polished))
            m_around.insert(index.column(), QSize(measured.width() - metrics.horizontalAdvance(text) + 1,
                                                  measured.height()));
        return measured;
    }

private:
    mutable QHash<int, QSize> m_around;
};

const char kTableStyle[] =
    "QTableWidget { background-color: #FFFFFF; border: 1px solid #E2E8F0; outline: none; border-radius: 8px; }"
    "QTableWidget::item { padding: 10px 8px; border-bottom: 1px solid #F1F5F9; }"
    "QTableWidget::item:selected { background-color: #DBEAFE; color: #1E293B; }"
    "QHeaderView::section { background-color: #F8FAFC; color: #334155; font-weight: bold; padding: 12px 10px; "
    "border: none; border-bottom: 3px solid #64748B; }";

// The two buttons' looks, in the list's one style sheet (by the buttons'
// names) rather than a sheet of their own on each of a month's hundreds of
// buttons, which would be parsed once per button.
const char kButtonStyles[] =
    "QPushButton#btnCashVoucherPdf { background-color: #ECFDF5; border: 1px solid #10B981; border-radius: 6px; padding: 4px; }"
    "QPushButton#btnCashVoucherPdf:hover { background-color: #D1FAE5; border: 1px solid #059669; }"
    "QPushButton#btnVoucherExcel { background-color: #EFF6FF; border: 1px solid #3B82F6; border-radius: 6px; padding: 4px; }"
    "QPushButton#btnVoucherExcel:hover { background-color: #DBEAFE; border: 1px solid #2563EB; }";

} // namespace

voucher_payments::voucher_payments(QWidget *parent)
    : QWidget(parent)
    , ui(new Ui::voucher_payments)
    , m_pdfIcon(QStringLiteral(":/icons/pdf.png"))
    , m_excelIcon(QStringLiteral(":/icons/excel.png"))
{
    setWindowFlags(kScreenWindowFlags);
    // The form connects the refresh button by its name.
    ui->setupUi(this);
    initDatabase();
    setupTable();

    connect(ui->dateFrom, &QDateEdit::dateChanged, this, &voucher_payments::onFilterChanged);
    connect(ui->dateTo, &QDateEdit::dateChanged, this, &voucher_payments::onFilterChanged);
    connect(ui->txtSearch, &QLineEdit::textChanged, this, &voucher_payments::onFilterChanged);
    connect(ui->tableReport->verticalScrollBar(), &QScrollBar::valueChanged, this,
            &voucher_payments::addVisibleActionButtons);
    ui->tableReport->viewport()->installEventFilter(this);

    ui->tableReport->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    ui->grpGrid->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);

    resetFilters();
}

voucher_payments::~voucher_payments()
{
    delete ui;
}

void voucher_payments::initDatabase()
{
    m_db = ::initDatabase(DbForm::Terse, this);
}

void voucher_payments::setupTable()
{
    QTableWidget *table = ui->tableReport;
    table->setColumnCount(VoucherRegister::ColumnCount);
    table->setHorizontalHeaderLabels(VoucherRegister::columnHeaders());
    QHeaderView *header = table->horizontalHeader();
    for (int column : {VoucherRegister::ColNumber, VoucherRegister::ColDate, VoucherRegister::ColType,
                       VoucherRegister::ColAmount, VoucherRegister::ColActions})
        header->setSectionResizeMode(column, QHeaderView::ResizeToContents);
    for (int column : {VoucherRegister::ColHead, VoucherRegister::ColParty, VoucherRegister::ColRemarks})
        header->setSectionResizeMode(column, QHeaderView::Stretch);
    sizeColumnsFromRowsInView(header);
    table->setStyleSheet(QString::fromLatin1(kTableStyle) + QString::fromLatin1(kButtonStyles));
    table->setItemDelegate(new TextWidthDelegate(table));
    table->setItemDelegateForColumn(VoucherRegister::ColActions, new FullCellDelegate(table));
    table->verticalHeader()->setDefaultSectionSize(48);
    table->verticalHeader()->setMinimumSectionSize(42);

    // A year's register holds thousands of rows; their cells are made as the
    // rows come into view, from the rows the load read.
    auto plain = std::shared_ptr<QTableWidgetItem>(registerItem(QString()));
    auto amount = std::shared_ptr<QTableWidgetItem>(registerItem(QString(), Qt::AlignRight));
    m_tableRows = new RowsInView(
        table,
        [this](const QList<qint64> &keys) {
            RowsResult rows;
            const VoucherRegister::RowsOf read = VoucherRegister::rowsOf(m_db, keys);
            rows.ok = read.ok;
            rows.error = read.error;
            rows.rows.reserve(read.rows.size());
            for (const VoucherRegister::Row &row : read.rows)
                rows.rows << QStringList{row.number, row.date, row.type, row.head, row.party, row.amount, row.remarks};
            return rows;
        },
        [table, plain, amount](int row, const QStringList &values) {
            for (int column = VoucherRegister::ColNumber; column < VoucherRegister::ColActions; ++column)
                table->setItem(row, column,
                               copyWithText(column == VoucherRegister::ColAmount ? *amount : *plain, values.value(column)));
        });
}

void voucher_payments::resetFilters()
{
    {
        // Only the one load below counts; the date edits stay quiet meanwhile.
        const QSignalBlocker fromBlocker(ui->dateFrom);
        const QSignalBlocker toBlocker(ui->dateTo);
        const QSignalBlocker searchBlocker(ui->txtSearch);
        proposeFromToday(ui->dateFrom, daysBeforeToday(30));
        proposeFromToday(ui->dateTo);
        ui->txtSearch->clear();
    }
    onFilterChanged();
}

void voucher_payments::onFilterChanged()
{
    loadVoucherRegister(toStoredDate(ui->dateFrom->date()), toStoredDate(ui->dateTo->date()),
                        ui->txtSearch->text().trimmed());
}

void voucher_payments::on_btnRefresh_clicked()
{
    onFilterChanged();
}

void voucher_payments::loadVoucherRegister(const QString &fromDate, const QString &toDate, const QString &search)
{
    if (!m_db.isOpen())
        return;
    m_shown.clear();

    // Years of vouchers are tens of thousands of rows: the list keeps each
    // row's key and the sums, and the texts of the rows in view are read as
    // they come into view.
    const VoucherRegister::Result result = VoucherRegister::loadList(m_db, fromDate, toDate, search);
    if (!result.ok) {
        m_tableRows->setKeys({});
        Prompts::critical(this, QStringLiteral("Query Error"), result.error);
        return;
    }

    m_shown = result.keys;
    // Each row's buttons look up their row when clicked, so those of the
    // rows that stay serve the new rows too.
    m_tableRows->setKeys(m_shown, RowsInView::CellWidgets::KeepForRowsThatStay);
    addVisibleActionButtons();

    const qint64 net = result.netPaise;
    ui->txtTotalReceipt->setText(VoucherRegister::summaryText(result.receiptsPaise));
    ui->txtTotalPayment->setText(VoucherRegister::summaryText(result.paymentsPaise));
    ui->txtNetMovement->setText(VoucherRegister::summaryText(net));
    // Set only when it changes: setting a style sheet polishes the box anew.
    const QString netStyle = VoucherRegister::netStyleSheet(net);
    if (ui->txtNetMovement->styleSheet() != netStyle)
        ui->txtNetMovement->setStyleSheet(netStyle);
}

void voucher_payments::addVisibleActionButtons()
{
    // A month holds hundreds of vouchers, and the buttons of each row are
    // widgets that the screen's style sheets dress one by one: they are made
    // for the rows in view (and a few around them) as the list is filled,
    // shown, scrolled or resized, so a load costs about the same for a week
    // as for a year. A window not yet shown has no rows in view.
    QTableWidget *table = ui->tableReport;
    const int rows = table->rowCount();
    const int height = table->viewport()->height();
    if (rows == 0 || height <= 0)
        return;
    constexpr int kMargin = 10;
    const int top = std::max(0, table->rowAt(0));
    const int below = table->rowAt(height - 1);   // none when the list ends inside the view
    const int bottom = below < 0 ? rows - 1 : below;
    const int first = std::max(0, top - kMargin);
    const int last = std::min(rows - 1, bottom + kMargin);
    for (int row = first; row <= last; ++row) {
        if (!table->cellWidget(row, VoucherRegister::ColActions))
            table->setCellWidget(row, VoucherRegister::ColActions, createActionButtons(row));
    }
}

bool voucher_payments::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == ui->tableReport->viewport() && event->type() == QEvent::Resize)
        addVisibleActionButtons();
    return QWidget::eventFilter(watched, event);
}

QWidget *voucher_payments::createActionButtons(int row)
{
    // Built on the list itself: taking it in later would re-parent every button.
    auto *cell = new QWidget(ui->tableReport->viewport());
    auto *layout = new QHBoxLayout(cell);
    layout->setContentsMargins(4, 2, 4, 2);
    layout->setSpacing(8);

    const auto makeButton = [cell](const QString &name, const QString &tip, const QIcon &icon) {
        auto *button = new QPushButton(cell);
        button->setObjectName(name);
        button->setToolTip(tip);
        button->setIcon(icon);
        button->setIconSize(QSize(20, 20));
        button->setFixedSize(34, 30);
        button->setCursor(Qt::PointingHandCursor);
        return button;
    };
    QPushButton *pdf = makeButton(QStringLiteral("btnCashVoucherPdf"), QStringLiteral("Download Cash Voucher PDF"),
                                  m_pdfIcon);
    QPushButton *excel = makeButton(QStringLiteral("btnVoucherExcel"), QStringLiteral("Export this Voucher to Excel"),
                                    m_excelIcon);
    // Every load rebuilds all rows, so the index always names this row.
    connect(pdf, &QPushButton::clicked, this, [this, row] { exportCashVoucherPdf(row); });
    connect(excel, &QPushButton::clicked, this, [this, row] { exportRowToExcel(row); });
    layout->addWidget(pdf);
    layout->addWidget(excel);
    layout->addStretch();
    return cell;
}

VoucherRegister::Row voucher_payments::displayedRow(int row) const
{
    // The row as the list shows it, whether or not its cells are made yet.
    if (row < 0 || row >= m_shown.size())
        return VoucherRegister::Row();
    return VoucherRegister::rowsOf(m_db, {m_shown.at(row)}).rows.value(0);
}

void voucher_payments::exportCashVoucherPdf(int row)
{
    if (row < 0 || row >= ui->tableReport->rowCount())
        return;
    const VoucherRegister::Row values = displayedRow(row);
    // The name is used as chosen: the operator may want another extension.
    const QString fileName = Prompts::getSaveFileName(
        this, QStringLiteral("Save Cash Voucher PDF"),
        AppPaths::documentsFilePath(VoucherDocuments::cashVoucherFileName(values.number)),
        QStringLiteral("PDF Files (*.pdf)"));
    if (fileName.isEmpty())
        return;

    if (!writeHtmlPdf(VoucherDocuments::cashVoucherHtml(values), fileName,
                      PageSetup{QPageSize::A4, QPageLayout::Landscape, VoucherDocuments::kCashVoucherMarginsPoints,
                                QPageLayout::Point})) {
        Prompts::warning(this, QStringLiteral("Error"), QStringLiteral("Could not create PDF file."));
        return;
    }
    Prompts::information(this, QStringLiteral("Success"), QStringLiteral("Cash Voucher PDF saved successfully!"));
}

void voucher_payments::exportRowToExcel(int row)
{
    if (row < 0 || row >= ui->tableReport->rowCount())
        return;
    const VoucherRegister::Row values = displayedRow(row);
    const QString fileName = Prompts::getSaveFileName(
        this, QStringLiteral("Export Voucher to Excel"),
        AppPaths::documentsFilePath(VoucherDocuments::xlsFileName(values.number)),
        QStringLiteral("Excel Files (*.xls)"));
    if (fileName.isEmpty())
        return;

    if (!writeSpreadsheetFile(fileName, VoucherDocuments::voucherXlsHtml(values))) {
        Prompts::warning(this, QStringLiteral("Error"), QStringLiteral("Could not create Excel file."));
        return;
    }
    Prompts::information(this, QStringLiteral("Success"), QStringLiteral("Voucher exported to Excel successfully!"));
}
