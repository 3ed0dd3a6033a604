// The class strength report: boys, girls and others per class and section, for all classes or one.
#include "students/studentstrength.h"
#include "ui_studentstrength.h"

#include "core/database.h"
#include "core/prompts.h"
#include "core/screenwindow.h"
#include "students/studentstrengthdata.h"

#include <QHeaderView>
#include <QSignalBlocker>
#include <QTableWidgetItem>

using namespace StudentStrengthData;

namespace {

// Shown after the class filter is refilled. loadStrength replaces it with its own summary, so it
// stays only when that load fails, because a failed load returns before the label is set.
const QString kResetSummary = QStringLiteral("Gross Institute Strength Overview -> Boys: 0 | Girls: 0 | Total: 0");

// A read-only cell: the flags leave out ItemIsEditable, so a report row can be selected but not
// typed into.
QTableWidgetItem *textItem(const QString &text)
{
    auto *item = new QTableWidgetItem(text);
    item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
    return item;
}

// Counts are right-aligned so they line up. Only the section total column asks for bold.
QTableWidgetItem *countItem(int count, bool bold = false)
{
    QTableWidgetItem *item = textItem(QString::number(count));
    item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    if (bold) {
        QFont font(QStringLiteral("Segoe UI"));
        font.setBold(true);
        item->setFont(font);
    }
    return item;
}

} // namespace

studentstrength::studentstrength(QWidget *parent)
    : QWidget(parent)
    , ui(new Ui::studentstrength)
{
    setWindowFlags(kScreenWindowFlags);
    ui->setupUi(this);
    initDatabase();

    // Six columns, in the order loadStrength fills them: class, section, boys, girls, others,
    // total. The text and total columns stretch; the three counts fit their numbers.
    QTableWidget *table = ui->tableStrength;
    table->setColumnCount(6);
    table->setHorizontalHeaderLabels({QStringLiteral("Class Standard Name"), QStringLiteral("Section Label"),
                                      QStringLiteral("Boys (Male)"), QStringLiteral("Girls (Female)"),
                                      QStringLiteral("Others"), QStringLiteral("Section Cumulative Total")});
    QHeaderView *header = table->horizontalHeader();
    for (int column : {0, 1, 5})
        header->setSectionResizeMode(column, QHeaderView::Stretch);
    for (int column : {2, 3, 4})
        header->setSectionResizeMode(column, QHeaderView::ResizeToContents);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setSelectionMode(QAbstractItemView::SingleSelection);
}

studentstrength::~studentstrength()
{
    delete ui;
}

void studentstrength::initDatabase()
{
    m_db = takeConnection();
}

// The blocker keeps the class box quiet while it is cleared and refilled. Adding the all-classes
// item to the empty box makes it current, and addItems leaves it so. The one load after the block
// therefore reports every class, with fromButton false so an empty result brings no prompt.
void studentstrength::loadClassFilter()
{
    {
        const QSignalBlocker blocker(ui->cmbClass);
        ui->cmbClass->clear();
        ui->cmbClass->addItem(kAllClasses);
        ui->tableStrength->setRowCount(0);
        ui->lblTotalSummary->setText(kResetSummary);
        ui->cmbClass->addItems(loadClassNames(m_db));
    }
    loadStrength(false);
}

void studentstrength::on_btnLoadStrength_clicked()
{
    // sender() is the button only when its click signal made the call; any other caller gets an
    // empty result without a prompt.
    loadStrength(sender() == ui->btnLoadStrength);
}

void studentstrength::loadStrength(bool fromButton)
{
    QTableWidget *table = ui->tableStrength;
    {
        // Table signals stay blocked while the rows are rebuilt. The block ends before the
        // empty-result prompt.
        const QSignalBlocker quiet(table);
        table->setRowCount(0);

        const QString filter = ui->cmbClass->currentText().trimmed();
        // The all-classes item, an empty text and any text holding "---" all become an empty name,
        // which the data layer reads as every class.
        const StrengthReport report = StudentStrengthData::loadStrength(m_db, selectsOneClass(filter) ? filter : QString());
        // On failure the table is already empty and the summary keeps its previous text.
        if (!report.ok) {
            Prompts::critical(this, QStringLiteral("Analytical Fault Exception"),
                              QStringLiteral("Failed to optimize demographic matrix statistics compilation "
                                             "statements: ")
                                  + report.error);
            return;
        }

        // The totals add up the shown rows: rows (10, 12, 1) and (8, 9, 0) give Boys 18, Girls 21,
        // Others 1, Total 40. Zero rows listed from sections_table add nothing.
        int boys = 0;
        int girls = 0;
        int others = 0;
        table->setRowCount(report.rows.size());
        for (int row = 0; row < report.rows.size(); ++row) {
            const StrengthRow &counts = report.rows.at(row);
            table->setItem(row, 0, textItem(counts.className));
            table->setItem(row, 1, textItem(counts.section));
            table->setItem(row, 2, countItem(counts.boys));
            table->setItem(row, 3, countItem(counts.girls));
            table->setItem(row, 4, countItem(counts.others));
            table->setItem(row, 5, countItem(counts.total(), true));
            boys += counts.boys;
            girls += counts.girls;
            others += counts.others;
        }
        ui->lblTotalSummary->setText(QStringLiteral("Gross Institute Strength Overview Summary -> Boys: %1 | "
                                                    "Girls: %2 | Others: %3 | Total Consolidated Enrolled "
                                                    "Strength: %4")
                                         .arg(boys)
                                         .arg(girls)
                                         .arg(others)
                                         .arg(boys + girls + others));
    }
    // A failed load has already returned, so this prompt follows only a successful read with no
    // row, and only after a button press.
    if (table->rowCount() == 0 && fromButton)
        Prompts::information(this, QStringLiteral("Empty Data Pool Registry"),
                             QStringLiteral("No active scholastic registration profiles found logged within target "
                                            "tracking database standard yet."));
}
