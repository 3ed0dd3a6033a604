// The staff directory: every staff member, narrowed live by search text and designation, with edit and profile PDF.
#include "staff/viewstaff.h"
#include "ui_viewstaff.h"

#include "core/masterwidgets.h"
#include "core/clock.h"
#include "core/database.h"
#include "core/documents.h"
#include "core/institutionprofiledata.h"
#include "core/prompts.h"
#include "core/screenwindow.h"
#include "staff/staffdossier.h"
#include "staff/staffmaster.h"
#include "staff/staffmasterdata.h"
#include "staff/viewstaffdata.h"

#include <QColor>
#include <QFont>
#include <QHeaderView>
#include <QTableWidgetItem>

namespace {

constexpr int kColumnCount = 6;

// An "Active" status stands out in bold green; every other status keeps the
// table's own look.
void markActiveStatus(QTableWidgetItem *item)
{
    if (item->text() != QLatin1String("Active"))
        return;
    QFont font(QStringLiteral("Segoe UI"));
    font.setBold(true);
    item->setFont(font);
    item->setForeground(QColor(QStringLiteral("#16A34A")));
}

} // namespace

viewstaff::viewstaff(QWidget *parent)
    : QWidget(parent)
    , ui(new Ui::viewstaff)
{
    setWindowFlags(kScreenWindowFlags);
    ui->setupUi(this);

    QTableWidget *table = ui->tableStaffView;
    table->setColumnCount(kColumnCount);
    table->setHorizontalHeaderLabels({QStringLiteral("Employee ID"), QStringLiteral("Staff Full Name"),
                                      QStringLiteral("Designation / Role"), QStringLiteral("Mobile Number"),
                                      QStringLiteral("Official Email ID"), QStringLiteral("Profile Status")});
    // The id, mobile number and status fit their texts; the name, the
    // designation and the e-mail address share the rest of the width, a
    // longer one ending in "…" with the whole text on hover. (All six
    // stretched alike, a 40-letter name showed as "Venkatalakshmi
    // Priyadarshini ..." even maximised at 1366 x 768.)
    table->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    keepNamesReadable(table, {1, 2, 4}, ColumnRoom::GivesWayToFigures);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setSelectionMode(QAbstractItemView::SingleSelection);

    initDatabase();
    loadDesignationFilter();
    if (m_db.isOpen())
        loadStaffDirectory();
}

viewstaff::~viewstaff()
{
    delete ui;
}

void viewstaff::initDatabase()
{
    m_db = ::initDatabase(DbForm::Plain, this);
}

void viewstaff::loadDesignationFilter()
{
    QComboBox *combo = ui->cmbFilterDesignation;
    combo->blockSignals(true);
    combo->clear();
    combo->addItems(ViewStaffData::designationFilterItems());
    combo->setCurrentIndex(0);
    combo->blockSignals(false);
}

void viewstaff::loadStaffDirectory()
{
    if (!m_db.isOpen())
        return;

    QTableWidget *table = ui->tableStaffView;
    table->blockSignals(true);
    table->setRowCount(0);

    const RowsResult read = ViewStaffData::loadDirectory(m_db, ui->cmbFilterDesignation->currentText(),
                                                         ui->txtSearch->text());
    if (read.ok) {
        for (const QStringList &values : read.rows) {
            const int row = table->rowCount();
            table->insertRow(row);
            for (int column = 0; column < kColumnCount; ++column)
                table->setItem(row, column, readOnlyItem(values.value(column)));
            table->item(row, 0)->setTextAlignment(Qt::AlignCenter);
            table->item(row, 3)->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            table->item(row, 5)->setTextAlignment(Qt::AlignCenter);
            markActiveStatus(table->item(row, 5));
        }
    } else {
        Prompts::critical(this, QStringLiteral("Query Fail Exception"),
                          QStringLiteral("Failed to compile live directory filtering data arrays: ") + read.error);
    }

    table->blockSignals(false);
    ui->lblTotalCount->setText(QStringLiteral("Total Staff Members: %1").arg(table->rowCount()));
}

void viewstaff::on_txtSearch_textChanged(const QString &arg1)
{
    Q_UNUSED(arg1);
    loadStaffDirectory();
}

void viewstaff::on_cmbFilterDesignation_currentIndexChanged(int index)
{
    Q_UNUSED(index);
    loadStaffDirectory();
}

void viewstaff::on_btnRefresh_clicked()
{
    ui->txtSearch->clear(); // reloads by itself when it held text
    loadDesignationFilter();
    loadStaffDirectory();
}

void viewstaff::on_btnModifyStaff_clicked()
{
    QTableWidget *table = ui->tableStaffView;
    const int row = table->currentRow();
    if (row < 0 || !table->item(row, 0)) {
        Prompts::warning(this, QStringLiteral("Selection Missing"),
                         QStringLiteral("Please highlight a staff profile row from the table first."));
        return;
    }
    const int staffId = table->item(row, 0)->text().toInt(); // 0 when not a whole number

    // A register window of its own for each edit; nobody keeps it, so it
    // goes when it is closed.
    auto *editor = new staffmaster(nullptr);
    editor->setAttribute(Qt::WA_DeleteOnClose);
    editor->setWindowTitle(QStringLiteral("Edit Staff Record"));
    editor->loadStaffById(staffId);
    bringForward(editor);
}

void viewstaff::on_btnPrintList_clicked()
{
    QTableWidget *table = ui->tableStaffView;
    const int row = table->currentRow();
    if (row < 0 || !table->item(row, 0)) {
        Prompts::warning(this, QStringLiteral("Selection Required"),
                         QStringLiteral("Please click on a specific staff member in the table first to print "
                                        "their profile."));
        return;
    }
    const QString idText = table->item(row, 0)->text();
    const QString name = cellText(table, row, 1);

    const QString fileName = Prompts::getSaveFileName(this, QStringLiteral("Save Staff Profile as PDF"),
                                                      StaffDossier::suggestedFileName(name),
                                                      QStringLiteral("PDF Documents (*.pdf)"));
    if (fileName.isEmpty())
        return;

    StaffMasterData::StaffRecord record;
    bool isNumber = false;
    const int staffId = idText.toInt(&isNumber);
    if (!isNumber || !StaffMasterData::loadStaff(m_db, staffId, &record)) {
        Prompts::critical(this, QStringLiteral("Database Error"),
                          QStringLiteral("Could not fetch the profile details from the database."));
        return;
    }

    const QString institution = loadInstitutionProfile(m_db).value_or(InstitutionProfileRecord()).instName;
    if (!writeHtmlPdf(StaffDossier::html(record, idText, Clock::now(), institution), fileName,
                      StaffDossier::pageSetup())) {
        // A file that could not be written is never reported as saved.
        Prompts::critical(this, QStringLiteral("File Error"),
                          QStringLiteral("Could not write the profile PDF:\n\n") + fileName);
        return;
    }
    Prompts::information(this, QStringLiteral("Success"), StaffDossier::successMessage(name, fileName));
}
