// The identity card desk: lists the active staff by category, previews a card front and back in one of four designs and prints it.
#include "staff/staffidgenerator.h"
#include "ui_staffidgenerator.h"

#include "core/masterwidgets.h"
#include "core/database.h"
#include "core/fieldtext.h"
#include "core/institutionprofiledata.h"
#include "core/prompts.h"
#include "core/screenwindow.h"
#include "staff/idcarddata.h"
#include "staff/idcarddesigns.h"
#include "staff/idcardpattern.h"
#include "staff/idcardprint.h"

#include <QEvent>
#include <QHeaderView>
#include <QIcon>
#include <QListWidgetItem>
#include <QPrintDialog>
#include <QPrinter>
#include <QSignalBlocker>
#include <QWheelEvent>
#include <QtMath>

staffidgenerator::staffidgenerator(QWidget *parent)
    : QWidget(parent)
    , ui(new Ui::staffidgenerator)
{
    ui->setupUi(this);

    setWindowFlags(kScreenWindowFlags);
    setWindowState(Qt::WindowMaximized);

    initDatabase();

    {
        const QSignalBlocker blocker(ui->cmbTemplate);
        ui->cmbTemplate->clear();
        ui->cmbTemplate->addItems(IdCardDesigns::layoutChoices());
        ui->cmbTemplate->setCurrentIndex(0);
    }

    QTableWidget *table = ui->tableStaffList;
    table->setColumnCount(4);
    table->setHorizontalHeaderLabels({QStringLiteral("Staff ID"), QStringLiteral("Employee Name"),
                                      QStringLiteral("Designation"), QStringLiteral("Category")});
    // The name is what the clerk looks for: it keeps the width it needs and
    // the designation takes what is left, ending in "…" (whole on hover)
    // where that is short. With the name stretched and the others
    // sized to their texts, a 1366 x 768 screen left the name 56 px: "oyee N"
    // and "Kavya…"; with the designation stretched, "Designatio".
    table->horizontalHeader()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    table->horizontalHeader()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
    table->horizontalHeader()->setSectionResizeMode(3, QHeaderView::ResizeToContents);
    keepNamesReadable(table, {2}, ColumnRoom::GivesWayToFigures);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setSelectionMode(QAbstractItemView::SingleSelection);
    table->setAlternatingRowColors(true);

    for (QTextEdit *preview : {ui->txtFrontPreview, ui->txtBackPreview}) {
        // The previews never wrap to their own width, but text inside the
        // card wraps as on the printed card: with no wrapping at all a long
        // name would widen the card on screen while the printed card keeps
        // its size. So lines wrap at a fixed width that holds the widest card.
        preview->setLineWrapMode(QTextEdit::FixedPixelWidth);
        preview->setLineWrapColumnOrWidth(qCeil((IdCardDesigns::kCardLongSide + 2) * preview->logicalDpiX() / 96.0
                                                + 2 * preview->document()->documentMargin()));
        preview->setAcceptRichText(true);
        // Wheel events reach the scroll area's viewport, not the edit itself.
        preview->installEventFilter(this);
        preview->viewport()->installEventFilter(this);
    }

    populateDesignList();
    loadDefaultTemplate();
    renderPreviews();
}

staffidgenerator::~staffidgenerator()
{
    delete ui;
}

// ---- The card's rules --------------------------------------------------------

QString staffidgenerator::detectCategory(const QString &designation)
{
    return IdCardData::detectCategory(designation);
}

int staffidgenerator::designForCategory(const QString &category)
{
    return IdCardData::designForCategory(category);
}

QString staffidgenerator::designColor(int design)
{
    return IdCardDesigns::designColor(design);
}

QString staffidgenerator::headerTextColor(int design)
{
    return IdCardDesigns::headerTextColor(design);
}

QPixmap staffidgenerator::designThumbnail(int design)
{
    return QPixmap::fromImage(IdCardDesigns::designThumbnail(design));
}

QString staffidgenerator::buildPhotoHtml(const QByteArray &photo, int width, int height, const QString &placeholder)
{
    return IdCardDesigns::buildPhotoHtml(photo, width, height, placeholder);
}

QString staffidgenerator::buildFrontHtml(int design, const QString &category, const QString &staffName,
                                         const QString &designation, const QString &id, const QString &mobile,
                                         const QString &department, const QString &photoCell,
                                         const QString &institution, const QString &session)
{
    return IdCardDesigns::buildFrontHtml(
        design, {category, staffName, designation, id, mobile, department, photoCell, institution, session});
}

QString staffidgenerator::buildBackHtml(int design, const QString &dob, const QString &bloodGroup,
                                        const QString &email, const QString &patternCell)
{
    return IdCardDesigns::buildBackHtml(design, {dob, bloodGroup, email, patternCell});
}

QPixmap staffidgenerator::generateQrPattern(const QString &text, int size)
{
    return QPixmap::fromImage(IdCardPattern::patternImage(text, size));
}

QString staffidgenerator::pixmapToDataUrl(const QPixmap &pixmap)
{
    return pixmap.isNull() ? QString() : IdCardPattern::imageDataUrl(pixmap.toImage());
}

// ---- Set-up ------------------------------------------------------------------

void staffidgenerator::initDatabase()
{
    m_db = ::initDatabase(DbForm::Reporting, this, {IdCardData::createSettingsStatement()});
}

void staffidgenerator::populateDesignList()
{
    const QSignalBlocker blocker(ui->lstDesigns);
    ui->lstDesigns->clear();
    for (int design = 1; design <= IdCardDesigns::kDesignCount; ++design) {
        auto *item = new QListWidgetItem(QIcon(designThumbnail(design)),
                                         QStringLiteral("%1. %2").arg(design).arg(IdCardDesigns::designListName(design)));
        item->setData(Qt::UserRole, design);
        ui->lstDesigns->addItem(item);
    }
    ui->lstDesigns->setCurrentRow(0);
}

void staffidgenerator::loadDefaultTemplate()
{
    const int stored = IdCardData::loadDefaultTemplate(m_db, ui->cmbTemplate->count());
    if (stored < 0)
        return;
    const QSignalBlocker comboBlocker(ui->cmbTemplate);
    const QSignalBlocker listBlocker(ui->lstDesigns);
    ui->cmbTemplate->setCurrentIndex(stored);
    ui->lstDesigns->setCurrentRow(stored < 1 ? 0 : stored - 1);
}

// ---- The staff list ------------------------------------------------------------

void staffidgenerator::refreshStaffList()
{
    ui->cmbRole->setCurrentIndex(0);
    on_btnFetchStaff_clicked();
}

void staffidgenerator::on_btnFetchStaff_clicked()
{
    QTableWidget *table = ui->tableStaffList;
    // Signals stay live: the selection change renders nothing, no row being current.
    table->setRowCount(0);

    const QString filter = ui->cmbRole->currentText().trimmed();
    QList<IdCardData::ListedStaff> staff;
    if (!IdCardData::loadActiveStaff(m_db, &staff))
        return;

    {
        const QSignalBlocker blocker(table);
        for (const IdCardData::ListedStaff &member : staff) {
            const QString category = detectCategory(member.designation);
            if (!IdCardData::categoryMatchesFilter(category, filter))
                continue;
            const int row = table->rowCount();
            table->insertRow(row);
            table->setItem(row, 0, readOnlyItem(member.id));
            table->setItem(row, 1, readOnlyItem(member.name));
            table->setItem(row, 2, readOnlyItem(member.designation));
            table->setItem(row, 3, readOnlyItem(category));
        }
    }
    showDetectedCategory(QStringLiteral("STANDARD"));
}

void staffidgenerator::on_tableStaffList_itemSelectionChanged()
{
    renderPreviews();
}

// ---- Layout choice -------------------------------------------------------------

void staffidgenerator::on_cmbTemplate_currentIndexChanged(int index)
{
    {
        const QSignalBlocker blocker(ui->lstDesigns);
        ui->lstDesigns->setCurrentRow(index < 1 ? 0 : index - 1);
    }
    renderPreviews();
}

void staffidgenerator::on_lstDesigns_currentRowChanged(int currentRow)
{
    {
        const QSignalBlocker blocker(ui->cmbTemplate);
        ui->cmbTemplate->setCurrentIndex(currentRow < 0 ? 0 : currentRow + 1);
    }
    renderPreviews();
}

void staffidgenerator::syncLayoutSelection(int design)
{
    const QSignalBlocker comboBlocker(ui->cmbTemplate);
    const QSignalBlocker listBlocker(ui->lstDesigns);
    ui->cmbTemplate->setCurrentIndex(design);
    ui->lstDesigns->setCurrentRow(design < 1 ? 0 : design - 1);
}

void staffidgenerator::on_btnSaveDefault_clicked()
{
    if (IdCardData::saveDefaultTemplate(m_db, ui->cmbTemplate->currentIndex()).ok)
        Prompts::information(this, QStringLiteral("Saved"), QStringLiteral("Default template saved successfully."));
}

void staffidgenerator::showDetectedCategory(const QString &category)
{
    ui->lblDetectedType->setText(category);
    ui->frmColorSwatch->setStyleSheet(QStringLiteral("background-color: %1; border: 1px solid #cbd5e1;")
                                          .arg(designColor(designForCategory(category))));
}

// ---- Rendering -----------------------------------------------------------------

void staffidgenerator::renderPreviews()
{
    QTableWidget *table = ui->tableStaffList;
    const int row = table->currentRow();
    if (row < 0)
        return;
    const QString id = trimmedCellText(table, row, 0);
    const QString category = trimmedCellText(table, row, 3);

    IdCardData::CardHolder holder;
    if (!IdCardData::loadCardHolder(m_db, id, &holder))
        return;

    const QString department = IdCardData::departmentForCategory(category);
    const int design = IdCardData::effectiveDesign(ui->cmbTemplate->currentIndex(), category);
    showDetectedCategory(category);
    const bool portrait = IdCardDesigns::isPortrait(design);
    // In Auto the combo moves to the detected design, which later renders
    // keep as a chosen one until Auto is chosen again.
    syncLayoutSelection(design);

    const QString photoCell = buildPhotoHtml(holder.photo, portrait ? 95 : 85, portrait ? 115 : 105,
                                             QStringLiteral("PHOTO"));
    const QString patternUrl = pixmapToDataUrl(generateQrPattern(id + QLatin1Char('|') + holder.name, 80));
    const QString patternCell = QStringLiteral("<img src='%1' width='60' height='60' />").arg(patternUrl);

    const InstitutionProfileRecord profile = loadInstitutionProfile(m_db).value_or(InstitutionProfileRecord());
    frontHtml = buildFrontHtml(design, category, holder.name, holder.designation, id, holder.mobile, department,
                               photoCell, profile.instName, profile.currentSession);
    backHtml = buildBackHtml(design, holder.dob, holder.bloodGroup, holder.email, patternCell);
    renderedDesign = design;
    renderedRefusal = IdCardData::textRefusal(holder);

    ui->txtFrontPreview->setHtml(frontHtml);
    ui->txtBackPreview->setHtml(backHtml);
}

// ---- Zoom ------------------------------------------------------------------------

bool staffidgenerator::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Wheel) {
        QTextEdit *preview = nullptr;
        for (QTextEdit *candidate : {ui->txtFrontPreview, ui->txtBackPreview}) {
            if (watched == candidate || watched == candidate->viewport())
                preview = candidate;
        }
        auto *wheel = static_cast<QWheelEvent *>(event);
        if (preview && (wheel->modifiers() & Qt::ControlModifier)) {
            if (wheel->angleDelta().y() > 0)
                preview->zoomIn(1);
            else
                preview->zoomOut(1);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

QTextEdit *staffidgenerator::currentPreview() const
{
    return ui->tabPreview->currentWidget() == ui->tabBack ? ui->txtBackPreview : ui->txtFrontPreview;
}

void staffidgenerator::on_btnZoomIn_clicked()
{
    currentPreview()->zoomIn(1);
}

void staffidgenerator::on_btnZoomOut_clicked()
{
    currentPreview()->zoomOut(1);
}

// ---- Printing ----------------------------------------------------------------------

bool staffidgenerator::hasRenderedCard() const
{
    return !frontHtml.trimmed().isEmpty() || !backHtml.trimmed().isEmpty();
}

bool staffidgenerator::runPrintDialog(QPrinter *printer, const QString &title)
{
    QPrintDialog dialog(printer, this);
    dialog.setWindowTitle(title);
    return Prompts::execDialog(&dialog) == QDialog::Accepted;
}

bool staffidgenerator::cardReadyToPrint()
{
    // Once silent: the operator clicked and nothing printed, with no word why.
    if (!hasRenderedCard()) {
        Prompts::warning(this, QStringLiteral("Empty Target"),
                         QStringLiteral("Please select an individual from the directory first."));
        return false;
    }
    // A record an earlier version stored with a control character prints
    // as nobody typed it (a name reversed, a line broken): it is put right
    // on the staff register, which refuses such a text, before a card is made.
    if (!renderedRefusal.isEmpty()) {
        Prompts::warning(this, FieldText::refusalTitle(),
                         renderedRefusal
                             + QStringLiteral("\n\nThe card was not printed; correct the staff record on the staff "
                                              "register and print again."));
        return false;
    }
    return true;
}

void staffidgenerator::on_btnPrintCards_clicked()
{
    if (!cardReadyToPrint())
        return;
    // The printer's own page, orientation and margins.
    QPrinter printer(QPrinter::HighResolution);
    if (!runPrintDialog(&printer, QStringLiteral("Print Standard Document (A4/PDF)")))
        return;
    IdCardPrint::printCard(&printer, frontHtml, backHtml);
}

void staffidgenerator::on_btnPrintPVC_clicked()
{
    if (!cardReadyToPrint())
        return;
    QPrinter printer(QPrinter::HighResolution);
    // The card page takes the shape of the card that was rendered, whatever
    // the layout combo shows now.
    applyPageSetup(&printer, IdCardPrint::cr80Page(IdCardDesigns::isPortrait(renderedDesign)));
    if (!runPrintDialog(&printer, QStringLiteral("Direct Export to Formal PVC ID Printer (CR80)")))
        return;
    IdCardPrint::printCard(&printer, frontHtml, backHtml);
}
