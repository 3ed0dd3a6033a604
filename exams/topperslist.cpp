// The toppers list: every student with marks in one class and exam ranked by overall percentage, with the pass ratio.
#include "exams/topperslist.h"
#include "ui_topperslist.h"

#include "core/masterwidgets.h"
#include "core/database.h"
#include "core/prompts.h"
#include "core/rowsinview.h"
#include "core/screenwindow.h"
#include "exams/examselection.h"

#include <QHeaderView>
#include <QSignalBlocker>

namespace {

// Every cell but the student's name goes through this: a read-only item with the alignment its
// column asks for.
QTableWidgetItem *alignedItem(const QString &text, Qt::Alignment alignment)
{
    QTableWidgetItem *item = readOnlyItem(text);
    item->setTextAlignment(alignment);
    return item;
}

} // namespace

// Builds the six-column grid and hands its rows to a RowsInView, which asks for cells only as rows
// come into view; the keys it works with are row positions in m_ranked.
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

    // A class of a large school ranks hundreds: the cells of a rank are made
    // as it comes into view, and the widths are taken from the rows in view,
    // so that the list costs little more than its read.
    sizeColumnsFromRowsInView(header);
    // The first callback turns keys into the row's texts: key 0 is rank "#1", the maximum shows no
    // decimals, obtained marks one and the percentage two with a "%", e.g. 66.666 becomes
    // "66.67%". The second callback places those texts through makeRow.
    m_rows = new RowsInView(
        table,
        [this](const QList<qint64> &keys) {
            RowsResult cells;
            cells.ok = true;
            for (const qint64 key : keys) {
                // The key indexes m_ranked directly, so it holds only while the keys come from
                // showRanking over the same list.
                const ToppersData::RankedStudent &student = m_ranked.at(key);
                cells.rows << QStringList{ToppersData::rankText(int(key)), student.studentId, student.name,
                                          QString::number(student.totalMax, 'f', 0),
                                          QString::number(student.totalObtained, 'f', 1),
                                          QStringLiteral("%1%").arg(QString::number(student.percentage, 'f', 2))};
            }
            return cells;
        },
        [this](int row, const QStringList &cells) { makeRow(row, cells); });
    // Each session offers its own classes besides today's list.
    connect(ui->cmbSession, &QComboBox::currentTextChanged, this,
            [this](const QString &session) { ExamSelection::fillClassBox(ui->cmbClass, m_db, session); });
}

topperslist::~topperslist()
{
    delete ui;
}

void topperslist::initDatabase()
{
    m_db = ::initDatabase(DbForm::Plain, this);
}

// The class and exam boxes fill unheard, so no handler runs while they are half built. The session
// box is not blocked: its change may refill the class box through the constructor's connection
// before the explicit fill below sets it for the session that ends current.
void topperslist::loadFilterCombos()
{
    const QSignalBlocker blockClass(ui->cmbClass);
    const QSignalBlocker blockExam(ui->cmbExamType);
    ui->cmbClass->clear();
    // The grid and summary go back to empty before the lists are read again.
    showRanking({});
    ui->lblAnalytics->setText(ToppersData::kResetSummary);
    ExamSelection::fillSessionBox(ui->cmbSession, m_db);
    ExamSelection::fillClassBox(ui->cmbClass, m_db, ui->cmbSession->currentText());
    ui->cmbExamType->clear();
    ui->cmbExamType->addItems(ExamSelection::examTypes());
    ui->cmbExamType->setCurrentIndex(0);
}

// The list is stored before the keys are set, because the cell callback reads m_ranked by key.
// Three students give keys 0, 1 and 2; an empty list empties the grid.
void topperslist::showRanking(const QList<ToppersData::RankedStudent> &students)
{
    m_ranked = students;
    QList<qint64> keys;
    keys.reserve(students.size());
    for (qint64 row = 0; row < students.size(); ++row)
        keys << row;
    m_rows->setKeys(keys);
}

void topperslist::makeRow(int row, const QStringList &cells)
{
    QTableWidget *table = ui->tableToppers;
    // The rank and admission number are centred, the figures are right-aligned, and the name keeps
    // the default alignment.
    const Qt::Alignment centred = Qt::AlignCenter;
    const Qt::Alignment right = Qt::AlignRight | Qt::AlignVCenter;
    table->setItem(row, 0, alignedItem(cells.value(0), centred));
    table->setItem(row, 1, alignedItem(cells.value(1), centred));
    table->setItem(row, 2, readOnlyItem(cells.value(2)));
    table->setItem(row, 3, alignedItem(cells.value(3), right));
    table->setItem(row, 4, alignedItem(cells.value(4), right));
    QTableWidgetItem *percentage = alignedItem(cells.value(5), right);
    QFont percentageFont = table->font();
    percentageFont.setFamily(QStringLiteral("Segoe UI"));
    percentageFont.setBold(true);
    percentage->setFont(percentageFont);
    // The colour follows the row position, not the percentage, so the first three rows get the
    // podium colours even with equal figures.
    percentage->setForeground(ToppersData::percentageColour(row));
    table->setItem(row, 5, percentage);
}

void topperslist::on_btnGenerateToppers_clicked()
{
    // The grid is emptied before the checks, so a refused or failed request never leaves an
    // earlier class's ranking on screen.
    showRanking({});

    const QString className = ui->cmbClass->currentText().trimmed();
    const QString examType = ui->cmbExamType->currentText().trimmed();
    const QString session = ui->cmbSession->currentText().trimmed();
    if (!ExamSelection::classChosen(className) || examType.isEmpty() || session.isEmpty()) {
        Prompts::warning(this, QStringLiteral("Selection Required"),
                         QStringLiteral("Please select Class and Exam Type to generate Toppers List."));
        return;
    }

    // A failed read, also one that stops part way, comes back with no students and only the
    // driver's text, so the grid stays empty.
    const ToppersData::Ranking ranking = ToppersData::loadRanking(m_db, className, session, examType);
    if (!ranking.ok) {
        Prompts::critical(this, QStringLiteral("Query Error"),
                          QStringLiteral("Failed to fetch toppers data:\n") + ranking.error);
        return;
    }

    showRanking(ranking.students);
    // E.g. three students with two passing read "Total Students: 3 | Passed: 2 | Pass Ratio:
    // 66.67%".
    ui->lblAnalytics->setText(ToppersData::summaryText(ranking.students));

    // A read that succeeded with no rows still sets the summary to zero counts before saying that
    // nothing was found.
    if (ranking.students.isEmpty())
        Prompts::information(this, QStringLiteral("No Records Found"),
                             QStringLiteral("No marks records found for the selected Class and Exam Type."));
}
