// The toppers list: every student with marks in one class and exam ranked by overall percentage, with the pass ratio.
#include "exams/topperslist.h"
#include "ui_topperslist.h"

#include "core/masterwidgets.h"
#include "core/database.h"
#include "core/prompts.h"
#include "core/screenwindow.h"
#include "exams/examselection.h"
#include "exams/toppersdata.h"

#include <QHeaderView>
#include <QSignalBlocker>

namespace {

QTableWidgetItem *alignedItem(const QString &text, Qt::Alignment alignment)
{
    QTableWidgetItem *item = readOnlyItem(text);
    item->setTextAlignment(alignment);
    return item;
}

} // namespace

topperslist::topperslist(QWidget *parent)
    : QWidget(parent)
    , ui(new Ui::topperslist)
{
    setWindowFlags(kScreenWindowFlags);
    ui->setupUi(this);
    initDatabase();

    QTableWidget *table = ui->tableToppers;
    table->setColumnCount(6);
    table->setHorizontalHeaderLabels({QStringLiteral("Merit Rank"), QStringLiteral("Admission No"),
                                      QStringLiteral("Student Full Name"), QStringLiteral("Max Marks"),
                                      QStringLiteral("Obtained Marks"), QStringLiteral("Grand Percentage (%)")});
    QHeaderView *header = table->horizontalHeader();
    for (int column : {0, 1, 3, 4})
        header->setSectionResizeMode(column, QHeaderView::ResizeToContents);
    header->setSectionResizeMode(2, QHeaderView::Stretch);
    header->setSectionResizeMode(5, QHeaderView::Stretch);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setSelectionMode(QAbstractItemView::SingleSelection);
}

topperslist::~topperslist()
{
    delete ui;
}

void topperslist::initDatabase()
{
    m_db = ::initDatabase(DbForm::Plain, this);
}

void topperslist::loadFilterCombos()
{
    const QSignalBlocker blockClass(ui->cmbClass);
    const QSignalBlocker blockExam(ui->cmbExamType);
    ui->cmbClass->clear();
    ui->tableToppers->setRowCount(0);
    ui->lblAnalytics->setText(ToppersData::kResetSummary);
    ui->cmbClass->addItem(ExamSelection::kClassPlaceholder);
    ui->cmbClass->addItems(ExamSelection::loadClassNames(m_db));
    ui->cmbClass->setCurrentIndex(0);
    ui->cmbExamType->clear();
    ui->cmbExamType->addItems(ExamSelection::examTypes());
    ui->cmbExamType->setCurrentIndex(0);
}

void topperslist::on_btnGenerateToppers_clicked()
{
    QTableWidget *table = ui->tableToppers;
    table->setRowCount(0);

    const QString className = ui->cmbClass->currentText().trimmed();
    const QString examType = ui->cmbExamType->currentText().trimmed();
    if (!ExamSelection::classChosen(className) || examType.isEmpty()) {
        Prompts::warning(this, QStringLiteral("Selection Required"),
                         QStringLiteral("Please select Class and Exam Type to generate Toppers List."));
        return;
    }

    const ToppersData::Ranking ranking = ToppersData::loadRanking(m_db, className, examType);
    if (!ranking.ok) {
        Prompts::critical(this, QStringLiteral("Query Error"),
                          QStringLiteral("Failed to fetch toppers data:\n") + ranking.error);
        return;
    }

    const Qt::Alignment centred = Qt::AlignCenter;
    const Qt::Alignment right = Qt::AlignRight | Qt::AlignVCenter;
    QFont percentageFont = table->font();
    percentageFont.setFamily(QStringLiteral("Segoe UI"));
    percentageFont.setBold(true);

    table->setRowCount(int(ranking.students.size()));
    for (int row = 0; row < ranking.students.size(); ++row) {
        const ToppersData::RankedStudent &student = ranking.students.at(row);
        table->setItem(row, 0, alignedItem(ToppersData::rankText(row), centred));
        table->setItem(row, 1, alignedItem(student.studentId, centred));
        table->setItem(row, 2, readOnlyItem(student.name));
        table->setItem(row, 3, alignedItem(QString::number(student.totalMax, 'f', 0), right));
        table->setItem(row, 4, alignedItem(QString::number(student.totalObtained, 'f', 1), right));
        QTableWidgetItem *percentage =
            alignedItem(QStringLiteral("%1%").arg(QString::number(student.percentage, 'f', 2)), right);
        percentage->setFont(percentageFont);
        percentage->setForeground(ToppersData::percentageColour(row));
        table->setItem(row, 5, percentage);
    }
    ui->lblAnalytics->setText(ToppersData::summaryText(ranking.students));

    if (ranking.students.isEmpty())
        Prompts::information(this, QStringLiteral("No Records Found"),
                             QStringLiteral("No marks records found for the selected Class and Exam Type."));
}
