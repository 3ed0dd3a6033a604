// The class timetable editor: a class section's week built slot by slot, with its PDF, picture and e-mail exports.
#include "academic/classtimetable.h"
#include "ui_classtimetable.h"

#include "academic/timetabledata.h"
#include "academic/timetabledocuments.h"
#include "academic/timetableexport.h"
#include "academic/timetablegrid.h"
#include "core/clock.h"
#include "core/database.h"
#include "core/fieldtext.h"
#include "core/prompts.h"

#include <QDesktopServices>
#include <QHeaderView>
#include <QPixmap>
#include <QShowEvent>
#include <QSignalBlocker>
#include <QTableWidgetItem>

using namespace TimetableData;

namespace {

// The placeholder always goes in at index 0, followed by the values. With no values, the combo
// holds only the placeholder.
void refill(QComboBox *combo, const QString &placeholder, const QStringList &values = {})
{
    combo->clear();
    combo->addItem(placeholder);
    combo->addItems(values);
    // A combo with placeholder text stays at index -1 after a refill; the
    // first item is chosen explicitly so that its text is the current one.
    combo->setCurrentIndex(0);
}

// The flags leave out ItemIsEditable, so the lunch row can be selected but not typed over. The
// muted colours mark it apart from the period cells.
QTableWidgetItem *lunchItem()
{
    auto *item = new QTableWidgetItem(QStringLiteral("LUNCH BREAK"));
    item->setTextAlignment(Qt::AlignCenter);
    item->setBackground(QColor(QStringLiteral("#f1f5f9")));
    item->setForeground(QColor(QStringLiteral("#94a3b8")));
    item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
    return item;
}

QTableWidgetItem *slotItem(const QString &text)
{
    // Fetched slots keep the item's default flags and are only centred.
    auto *item = new QTableWidgetItem(text);
    item->setTextAlignment(Qt::AlignCenter);
    return item;
}

} // namespace

ClassTimetable::ClassTimetable(QWidget *parent)
    : QWidget(parent)
    , ui(new Ui::ClassTimetable)
{
    // The class combo is filled in showEvent, not here, so each showing reads the current classes.
    ui->setupUi(this);
    // The window's own background comes from the style sheet.
    setAttribute(Qt::WA_StyledBackground, true);
    initDatabase();
    setupTimetableGrid();
}

ClassTimetable::~ClassTimetable()
{
    delete ui;
}

void ClassTimetable::initDatabase()
{
    m_db = ::initDatabase(DbForm::Standard, this, {createClassTimetablesStatement()});
}

void ClassTimetable::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // The classes are reread at every showing, so classes added elsewhere appear. This also puts
    // section, subject and teacher back on their placeholders.
    loadClassCombo();
}

void ClassTimetable::setupTimetableGrid()
{
    if (!ui->tableTimetableGrid)
        return;
    // These fixed widths only hold until the Stretch mode below takes over. The existing comment
    // says why.
    for (int c = 0; c < TimetableGrid::kDayCount; ++c)
        ui->tableTimetableGrid->setColumnWidth(c, 130);
    // Fixed 130-pixel columns behind a wide row header hid Saturday and
    // Sunday at the form's size and left a narrow grid in a maximised window.
    // The seven days share the width there is instead, and the rows the
    // height, each down to a readable minimum; the lunch row's long header
    // wraps rather than widening the header column.
    QHeaderView *days = ui->tableTimetableGrid->horizontalHeader();
    days->setMinimumSectionSize(90);
    days->setSectionResizeMode(QHeaderView::Stretch);
    days->setStretchLastSection(false); // it would keep its own width, not an equal share
    QHeaderView *periods = ui->tableTimetableGrid->verticalHeader();
    periods->setMinimumSectionSize(65);
    periods->setSectionResizeMode(QHeaderView::Stretch);
    periods->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter | Qt::Alignment(Qt::TextWordWrap));
    // Capping the row header at 140 pixels is what makes the long lunch-row label wrap instead of
    // widening the column.
    periods->setMaximumWidth(140);
    resetTimetableGrid();
}

void ClassTimetable::resetTimetableGrid()
{
    QTableWidget *grid = ui->tableTimetableGrid;
    if (!grid)
        return;
    // Only the row count is set here. Each cell gets a new item, the lunch row the lunch item and
    // every other row kEmptyCell, replacing what an earlier fetch showed.
    grid->setRowCount(TimetableGrid::kRowCount);
    for (int r = 0; r < TimetableGrid::kRowCount; ++r) {
        for (int c = 0; c < TimetableGrid::kDayCount; ++c)
            grid->setItem(r, c, r == TimetableGrid::kLunchRow ? lunchItem()
                                                               : new QTableWidgetItem(TimetableGrid::kEmptyCell));
    }
}

void ClassTimetable::loadClassCombo()
{
    if (!m_db.isOpen())
        return;
    {
        // Each blocker keeps refill's text change from reaching the handlers. Otherwise the class
        // handler would fire and reload sections and subjects. Each blocker ends at its closing
        // brace.
        const QSignalBlocker blocker(ui->cmbClassTimetable);
        refill(ui->cmbClassTimetable, kSelectClass, loadClassNames(m_db));
    }
    {
        const QSignalBlocker blocker(ui->cmbSectionTimetable);
        // Section, subject and teacher keep only their placeholders until a class is chosen.
        refill(ui->cmbSectionTimetable, kSelectSection);
    }
    {
        const QSignalBlocker blocker(ui->cmbEntrySubject);
        refill(ui->cmbEntrySubject, kSelectSubject);
    }
    {
        const QSignalBlocker blocker(ui->cmbEntryTeacher);
        refill(ui->cmbEntryTeacher, kSelectTeacher);
    }
}

void ClassTimetable::on_cmbClassTimetable_currentTextChanged(const QString &arg1)
{
    if (!m_db.isOpen())
        return;
    // The blockers last until the function returns. Refilling with placeholders first means a new
    // class never keeps the previous class's sections or subjects.
    const QSignalBlocker sectionBlocker(ui->cmbSectionTimetable);
    const QSignalBlocker subjectBlocker(ui->cmbEntrySubject);
    const QSignalBlocker teacherBlocker(ui->cmbEntryTeacher);
    refill(ui->cmbSectionTimetable, kSelectSection);
    refill(ui->cmbEntrySubject, kSelectSubject);
    refill(ui->cmbEntryTeacher, kSelectTeacher);
    // On the placeholder or an empty text, the three dependent combos are left holding only their
    // placeholders.
    if (arg1 == kSelectClass || arg1.isEmpty())
        return;
    // Adding items keeps index 0 current, so section and subject still show their placeholders.
    // The teacher waits for a subject.
    ui->cmbSectionTimetable->addItems(loadSections(m_db, arg1));
    ui->cmbEntrySubject->addItems(loadSubjects(m_db, arg1));
}

void ClassTimetable::on_cmbSectionTimetable_currentTextChanged(const QString &)
{
    // The teacher follows the newly chosen section.
    on_cmbEntrySubject_currentTextChanged(ui->cmbEntrySubject->currentText());
}

void ClassTimetable::on_cmbEntrySubject_currentTextChanged(const QString &subject)
{
    if (!m_db.isOpen())
        return;
    const QSignalBlocker blocker(ui->cmbEntryTeacher);
    const QString className = ui->cmbClassTimetable->currentText().trimmed();
    const QString sectionName = ui->cmbSectionTimetable->currentText().trimmed();
    // A teacher is looked up only when class, section and subject are all real choices, not
    // placeholders or empty.
    const bool chosen = !subject.isEmpty() && subject != kSelectSubject && !className.isEmpty()
        && className != kSelectClass && !sectionName.isEmpty() && sectionName != kSelectSection;
    if (!chosen) {
        refill(ui->cmbEntryTeacher, kSelectTeacher);
        return;
    }
    // The teacher combo ends up with exactly one item: the allocated teacher's name, or
    // kUnassignedSubject when allocatedTeacher finds none.
    const std::optional<QString> teacher = allocatedTeacher(m_db, className, sectionName, subject);
    refill(ui->cmbEntryTeacher, teacher ? *teacher : kUnassignedSubject);
}

void ClassTimetable::on_btnFetchTimetable_clicked()
{
    if (!m_db.isOpen() || !ui->tableTimetableGrid)
        return;
    const QString className = ui->cmbClassTimetable->currentText().trimmed();
    const QString sectionName = ui->cmbSectionTimetable->currentText().trimmed();
    // Index 0 is each combo's placeholder, so both must be past it.
    if (ui->cmbClassTimetable->currentIndex() < 1 || ui->cmbSectionTimetable->currentIndex() < 1) {
        Prompts::warning(this, QStringLiteral("Filters Missing"),
                         QStringLiteral("Please select a valid Class and Section to fetch schedule matrix."));
        return;
    }
    // The grid is reset first, so slots with no record show kEmptyCell instead of the previous
    // class's entries.
    resetTimetableGrid();
    const TimetableGrid::Matrix week = loadClassWeek(m_db, className, sectionName);
    for (int r = 0; r < week.size(); ++r) {
        for (int c = 0; c < week.at(r).size(); ++c) {
            // The loops follow the matrix's own sizes. An empty string leaves the cell the reset
            // put there.
            if (!week.at(r).at(c).isEmpty())
                ui->tableTimetableGrid->setItem(r, c, slotItem(week.at(r).at(c)));
        }
    }
}

void ClassTimetable::on_btnSaveSlot_clicked()
{
    if (!m_db.isOpen())
        return;
    if (ui->cmbClassTimetable->currentIndex() < 1 || ui->cmbSectionTimetable->currentIndex() < 1) {
        Prompts::warning(this, QStringLiteral("Action Denied"),
                         QStringLiteral("Select Target Class and Section before writing slot records."));
        return;
    }
    // The period is taken by its index in the combo; the other five by their shown text.
    const Slot slot = slotFromChoices(ui->cmbClassTimetable->currentText(), ui->cmbSectionTimetable->currentText(),
                                      ui->cmbEntryDay->currentText(), ui->cmbEntryPeriod->currentIndex(),
                                      ui->cmbEntrySubject->currentText(), ui->cmbEntryTeacher->currentText());
    // This runs before any write, so a slot whose teacher cannot be placed never reaches saveSlot.
    if (!hasPlaceableTeacher(slot)) {
        Prompts::warning(this, QStringLiteral("Mapping Missing"),
                         QStringLiteral("You must configure the Faculty Mapping for this Subject in the "
                                        "Allocation Module first."));
        return;
    }
    const SaveResult saved = saveSlot(m_db, slot);
    // refused is tested before ok. A stored-text refusal gets a warning under FieldText's title,
    // and any other failure a critical message.
    if (saved.refused) {
        Prompts::warning(this, FieldText::refusalTitle(), saved.error);
        return;
    }
    if (!saved.ok) {
        Prompts::critical(this, QStringLiteral("Database Error"),
                          QStringLiteral("Failed to insert/update slot: ") + saved.error);
        return;
    }
    Prompts::information(this, QStringLiteral("Success"),
                         QStringLiteral("Timetable slot allocation synchronized successfully."));
    // The subject signal is not blocked here, so returning to the placeholder reruns the subject
    // handler, which puts the teacher back on its placeholder. The refetch then shows the saved
    // slot.
    ui->cmbEntrySubject->setCurrentIndex(0);
    on_btnFetchTimetable_clicked();
}

void ClassTimetable::on_btnReset_clicked()
{
    // Returning the class to its placeholder fires the class handler when the text changes, which
    // empties section, subject and teacher.
    if (ui->cmbClassTimetable)
        ui->cmbClassTimetable->setCurrentIndex(0);
    resetTimetableGrid();
}

void ClassTimetable::on_btnExportPDF_clicked()
{
    // The PDF takes what the grid shows now, through snapshotOf, not a fresh read. A grid never
    // fetched exports as empty cells.
    if (ui->cmbClassTimetable->currentIndex() < 1 || ui->cmbSectionTimetable->currentIndex() < 1) {
        Prompts::warning(this, QStringLiteral("Export Failed"),
                         QStringLiteral("Please select a target Class and Section matrix before generating the "
                                        "document."));
        return;
    }
    const QString className = ui->cmbClassTimetable->currentText().trimmed();
    const QString sectionName = ui->cmbSectionTimetable->currentText().trimmed();
    const QString fileName = Prompts::getSaveFileName(
        this, QStringLiteral("Export Timetable"),
        TimetableGrid::suggestedName(QStringLiteral("Timetable_%1_%2"), {className, sectionName}),
        QStringLiteral("PDF Documents (*.pdf)"));
    // An empty name means the dialog was cancelled; nothing is written.
    if (fileName.isEmpty())
        return;

    // When no institution name is stored, the document's fallback name is used.
    const QString institution =
        TimetableData::institutionName(m_db, TimetableDocuments::kClassFallbackInstitution);
    const TimetableGrid::Snapshot grid = TimetableGrid::snapshotOf(ui->tableTimetableGrid);
    const TimetablePage page =
        TimetableDocuments::classPage(institution, className, sectionName, Clock::now(), grid.columnHeaders,
                                      grid.rowHeaders, pageCellsFromGrid(grid));
    if (!TimetableDocuments::writePages(fileName, {page})) {
        Prompts::critical(this, QStringLiteral("Engine Error"),
                          QStringLiteral("Failed to open canvas tracking pipeline for writing."));
        return;
    }
    Prompts::information(this, QStringLiteral("Success"), QStringLiteral("Document compiled successfully."));
}

void ClassTimetable::on_btnExportAllPDF_clicked()
{
    if (!m_db.isOpen()) {
        Prompts::critical(this, QStringLiteral("Database Error"),
                          QStringLiteral("Cannot connect to the database to fetch class data."));
        return;
    }
    bool ok = false;
    // ok separates a failed query from a database with no saved timetables; each gets its own
    // message.
    const QList<ClassSection> classSections = savedClassSections(m_db, &ok);
    if (!ok) {
        Prompts::critical(this, QStringLiteral("Query Error"),
                          QStringLiteral("Failed to retrieve the master list of classes."));
        return;
    }
    if (classSections.isEmpty()) {
        Prompts::information(this, QStringLiteral("No Data"),
                             QStringLiteral("There are no saved timetables to export."));
        return;
    }
    const QString fileName = Prompts::getSaveFileName(
        this, QStringLiteral("Export All Timetables to PDF"),
        QStringLiteral("Master_Academic_Timetables_%1").arg(Clock::today().toString(QStringLiteral("yyyy_MM_dd"))),
        QStringLiteral("PDF Documents (*.pdf)"));
    if (fileName.isEmpty())
        return;

    const QString institution =
        TimetableData::institutionName(m_db, TimetableDocuments::kClassFallbackInstitution);
    // Only the row labels come from the screen; the weeks come from the database.
    QStringList rowLabels;
    for (int r = 0; r < TimetableGrid::kRowCount; ++r) {
        const QTableWidgetItem *header = ui->tableTimetableGrid->verticalHeaderItem(r);
        // A row without a header item falls back to TimetableGrid's label for that row.
        rowLabels << (header ? header->text() : TimetableGrid::fallbackRowLabel(r));
    }
    if (!TimetableDocuments::writeAllClassesPdf(m_db, fileName, classSections, institution, rowLabels)) {
        Prompts::critical(this, QStringLiteral("Engine Error"),
                          QStringLiteral("Failed to open canvas tracking pipeline for writing."));
        return;
    }
    Prompts::information(this, QStringLiteral("Master Export Success"),
                         QStringLiteral("All class timetables have been successfully exported to a single PDF "
                                        "document."));
}

namespace {

// The whole grid as a picture, whatever part of it the window shows: every
// period row and every day, each cell wide and tall enough for its text
// (a slot's subject and teacher, a header), never less than on screen. At
// 1366 x 768 the window once left the last period scrolled out of view and
// the names elided. The grid is drawn at that size for the picture and
// handed back to its layout unchanged.
QPixmap wholeGridImage(QTableWidget *grid)
{
    constexpr int kCellRoom = 24; // the style's padding and the grid lines
    QHeaderView *days = grid->horizontalHeader();
    QHeaderView *periods = grid->verticalHeader();
    // The sizes start from the headers' minimums: 90 for days and 65 for periods as set up. Every
    // column then shares the widest need and every row the tallest.
    int columnWidth = days->minimumSectionSize();
    int rowHeight = periods->minimumSectionSize();
    for (int c = 0; c < grid->columnCount(); ++c) {
        // Starting from each section's current size keeps the picture no smaller than the screen.
        columnWidth = qMax(columnWidth, days->sectionSize(c));
        if (const QTableWidgetItem *header = grid->horizontalHeaderItem(c))
            columnWidth = qMax(columnWidth, QFontMetrics(days->font()).horizontalAdvance(header->text()) + kCellRoom);
    }
    for (int r = 0; r < grid->rowCount(); ++r) {
        rowHeight = qMax(rowHeight, periods->sectionSize(r));
        for (int c = 0; c < grid->columnCount(); ++c) {
            const QTableWidgetItem *item = grid->item(r, c);
            if (!item)
                continue;
            const QFontMetrics metrics(item->font());
            const QStringList lines = item->text().split(QLatin1Char('\n'));
            for (const QString &line : lines)
                columnWidth = qMax(columnWidth, metrics.horizontalAdvance(line) + kCellRoom);
            // The height counts the lines. A two-line cell at a line spacing of 16 needs 2 × 16 +
            // 24 = 56, below the 65 minimum, so the row stays 65 high.
            rowHeight = qMax(rowHeight, int(lines.size()) * metrics.lineSpacing() + kCellRoom);
        }
    }

    const QSize shown = grid->size();
    // Only section 0's modes are saved. Setting a mode without an index applies it to every
    // section, so restoring it puts all of them back.
    const QHeaderView::ResizeMode dayMode = days->sectionResizeMode(0);
    const QHeaderView::ResizeMode periodMode = periods->sectionResizeMode(0);
    const Qt::ScrollBarPolicy across = grid->horizontalScrollBarPolicy();
    const Qt::ScrollBarPolicy down = grid->verticalScrollBarPolicy();
    grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    grid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Fixed mode keeps Stretch from overriding the resizeSection calls that follow.
    days->setSectionResizeMode(QHeaderView::Fixed);
    periods->setSectionResizeMode(QHeaderView::Fixed);
    for (int c = 0; c < grid->columnCount(); ++c)
        days->resizeSection(c, columnWidth);
    for (int r = 0; r < grid->rowCount(); ++r)
        periods->resizeSection(r, rowHeight);
    const int frame = 2 * grid->frameWidth();
    // The width is the row header, plus the total length of all columns, plus the frame on both
    // sides. With seven 130-pixel columns, a 140-pixel header and a 1-pixel frame, that is 140 +
    // 910 + 2 = 1052.
    grid->resize(periods->width() + days->length() + frame, days->height() + periods->length() + frame);
    // Scrolling to the top makes the grab start at the first period.
    grid->scrollToTop();
    const QPixmap image = grid->grab();

    // Restoring Stretch lays the sections out again, so their sizes return to the window's layout
    // without being saved.
    days->setSectionResizeMode(dayMode);
    periods->setSectionResizeMode(periodMode);
    grid->setHorizontalScrollBarPolicy(across);
    grid->setVerticalScrollBarPolicy(down);
    grid->resize(shown);
    return image;
}

} // namespace

void ClassTimetable::on_btnExportImage_clicked()
{
    // No file name is suggested. The filter offers PNG and JPEG.
    const QString fileName = Prompts::getSaveFileName(this, QStringLiteral("Save Timetable Snapshot"), QString(),
                                                      QStringLiteral("PNG Images (*.png);;JPEG Images (*.jpg)"));
    if (fileName.isEmpty())
        return;
    // The format follows the file name's extension; a name without an image
    // extension is refused by the writer.
    const QPixmap snapshot = wholeGridImage(ui->tableTimetableGrid);
    // save returns false when the writer fails or knows no format for the extension.
    if (snapshot.save(fileName))
        Prompts::information(this, QStringLiteral("Success"), QStringLiteral("Snapshot saved successfully."));
    else
        Prompts::warning(this, QStringLiteral("Export Failed"), QStringLiteral("Failed to compile layout image."));
}

void ClassTimetable::on_btnEmailTimetable_clicked()
{
    if (ui->cmbClassTimetable->currentIndex() < 1 || ui->cmbSectionTimetable->currentIndex() < 1) {
        Prompts::warning(this, QStringLiteral("Action Blocked"),
                         QStringLiteral("Select specific timetable metrics before triggering transmissions."));
        return;
    }
    const QString className = ui->cmbClassTimetable->currentText().trimmed();
    const QString sectionName = ui->cmbSectionTimetable->currentText().trimmed();

    bool ok = false;
    // The address is only a prefill. A cancel sets ok false, and an empty address also stops the
    // mail.
    const QString recipient =
        Prompts::getText(this, QStringLiteral("Transmit ERP Timetable"), QStringLiteral("Recipient Email:"),
                         QLineEdit::Normal, QStringLiteral("parent@example.com"), &ok);
    if (!ok || recipient.isEmpty())
        return;

    // The body is built from the grid as it shows now, like the single-class PDF.
    const QString body =
        TimetableExport::mailBody(className, sectionName, TimetableGrid::snapshotOf(ui->tableTimetableGrid));
    const QUrl link =
        TimetableExport::mailUrl(recipient, TimetableExport::mailSubject(className, sectionName), body);
    // openUrl returns false when no program handles the mailto link.
    if (!QDesktopServices::openUrl(link))
        Prompts::critical(this, QStringLiteral("Error"), QStringLiteral("Could not locate a system email client."));
}
