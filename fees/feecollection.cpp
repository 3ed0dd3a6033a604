// The fee collection counter: pick a student, fill the cart from the fee structure, take the payment as a receipt.
#include "fees/feecollection.h"
#include "ui_feecollection.h"

#include "core/academicsession.h"
#include "core/clock.h"
#include "core/database.h"
#include "core/masterwidgets.h"
#include "core/prompts.h"
#include "core/proposeddate.h"
#include "core/proposedsession.h"
#include "core/textformat.h"
#include "fees/feecollectiondata.h"
#include "fees/feecollectiontexts.h"
#include "fees/feeledger.h"
#include "fees/feereceipts.h"

#include <QColor>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QStyle>
#include <QSignalBlocker>
#include <QSqlQueryModel>
#include <QTableView>
#include <QTableWidgetItem>
#include <QVBoxLayout>

using FeeLedger::Amount;
using namespace FeeCollectionTexts;

namespace {

// The student box's width in characters. A box sized to its longest item
// measures every student's name as it fills, most of the time of opening
// the counter on a large school; one name and admission number fit.
constexpr int kStudentBoxCharacters = 34;

// The student list's "Student Name" column.
constexpr int kSearchNameColumn = 1;

// Whether nothing was written to the file between the two marks: both were
// read, and they are equal.
bool unchangedSince(const std::optional<DashboardDataMark> &then, const std::optional<DashboardDataMark> &now)
{
    return then && now && *then == *now;
}

// The item data role of a cart line's name that holds what the line is
// (FeeLedger::LineKind).
constexpr int kLineKindRole = Qt::UserRole + 1;

} // namespace

feecollection::feecollection(QWidget *parent)
    : QWidget(parent)
    , ui(new Ui::feecollection)
{
    // A counter window: it can be minimised and closed, not maximised. The
    // flags are set before the form is built: set afterwards, they re-polish
    // every widget of the form against the style sheets once more.
    setWindowFlags(Qt::Window | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    ui->setupUi(this);

    ui->cmbStudentName->setStyleSheet(QStringLiteral("QComboBox { font-size: 14px; padding: 4px; }"));
    ui->cmbStudentName->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    ui->cmbStudentName->setMinimumContentsLength(kStudentBoxCharacters);
    m_studentChoices = new FeeCollectionData::StudentChoiceModel(QStringLiteral("--- Select Student ---"), this);
    ui->cmbStudentName->setModel(m_studentChoices);
    ui->tableFees->setStyleSheet(QStringLiteral(
        "QTableWidget#tableFees { background-color: #FFFFFF; border: 1px solid #E2E8F0; }"
        "QTableWidget#tableFees::item { padding: 6px; border-bottom: 1px solid #E2E8F0; }"
        "QTableWidget#tableFees::item:selected { background-color: #DBEAFE; color: #1E293B; }"
        "QTableWidget#tableFees QHeaderView::section { background-color: #F1F5F9; color: #475569; "
        "font-weight: bold; padding: 6px; border: none; border-bottom: 1px solid #E2E8F0; }"
        // The rows' delete buttons, styled here once rather than each on its own.
        "QPushButton#btnDeleteFee { background: transparent; border: none; }"
        "QPushButton#btnDeleteFee:hover { background-color: #ff6b81; border-radius: 4px; }"));
    ui->cmbFeeTerm->lineEdit()->setPlaceholderText(QStringLiteral("Type custom fee or select..."));

    QHeaderView *cartHeader = ui->tableFees->horizontalHeader();
    cartHeader->setSectionResizeMode(0, QHeaderView::Stretch);
    cartHeader->setSectionResizeMode(1, QHeaderView::ResizeToContents);
    cartHeader->setSectionResizeMode(2, QHeaderView::Fixed);
    ui->tableFees->setColumnWidth(2, 60);

    // Laid over the empty cart, where the operator looks for the fees.
    m_cartNotice = new QLabel(ui->tableFees->viewport());
    m_cartNotice->setObjectName(QStringLiteral("lblCartNotice"));
    m_cartNotice->setWordWrap(true);
    m_cartNotice->setAlignment(Qt::AlignCenter);
    m_cartNotice->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_cartNotice->setStyleSheet(QStringLiteral("QLabel#lblCartNotice { color: #9A3412; font-weight: bold; }"));
    auto *noticeLayout = new QVBoxLayout(ui->tableFees->viewport());
    noticeLayout->setContentsMargins(12, 8, 12, 8);
    noticeLayout->addWidget(m_cartNotice);
    m_cartNotice->hide();

    // Beside the transaction date, under the figures it explains.
    m_paidAbove = new QLabel(this);
    m_paidAbove->setObjectName(QStringLiteral("lblPaidAbove"));
    m_paidAbove->setWordWrap(true);
    m_paidAbove->setStyleSheet(QStringLiteral("QLabel#lblPaidAbove { color: #047857; font-weight: bold; }"));
    ui->gridLayout_fees->addWidget(m_paidAbove, 6, 2, 1, 2);
    m_paidAbove->hide();

    proposeFromToday(ui->dateTransaction);

    connect(ui->txtPaidAmount, &QLineEdit::returnPressed, this, &feecollection::on_btnSaveReceipt_clicked);
    connect(ui->txtDiscount, &QLineEdit::returnPressed, this, &feecollection::on_btnSaveReceipt_clicked);
    connect(ui->txtFeeAmount, &QLineEdit::returnPressed, this, &feecollection::on_btnAddFee_clicked);

    initDatabase();
    setupSearchWidgets();
    loadStudentCombo();
    loadFeeHeads();
    generateTransactionNumber();

    connect(ui->txtAdmissionNo, &QLineEdit::textChanged, this, &feecollection::fetchStudentDetails);
    connect(ui->txtDiscount, &QLineEdit::textChanged, this, &feecollection::calculateBalance);
    connect(ui->txtPaidAmount, &QLineEdit::textChanged, this, &feecollection::calculateBalance);
    connect(ui->cmbStudentName, &QComboBox::currentIndexChanged, this, &feecollection::onStudentNameSelected);
    connect(ui->cmbFeeTerm, &QComboBox::currentIndexChanged, this, &feecollection::onFeeGroupSelected);
    // The date field's proposal moves on with the calendar (at midnight, and
    // when the screen is shown or activated on a later day): the number
    // offered moves on with it.
    connect(ui->dateTransaction, &QDateEdit::dateChanged, this, &feecollection::followTransactionDate);
}

feecollection::~feecollection()
{
    delete ui;
}

// ---- Schema and numbering ------------------------------------------------------

void feecollection::initDatabase()
{
    m_db = ::initDatabase(DbForm::Plain, this, FeeReceipts::schemaStatements());
    // Without its indexes every student picked reads all receipts ever written.
    FeeReceipts::ensureCounterSchema(m_db);
}

void feecollection::generateTransactionNumber()
{
    if (!m_db.isOpen())
        return;
    m_offeredTransactionNo = FeeReceipts::transactionNumber(m_db, ui->dateTransaction->date());
    ui->txtTransactionNo->setText(m_offeredTransactionNo);
}

void feecollection::followTransactionDate()
{
    // The number offered carries the day of the date the receipt is stored
    // with, so the field shows the number the receipt will carry. A
    // reference the operator typed stays as typed.
    if (m_offeredTransactionNo.isEmpty() || ui->txtTransactionNo->text() != m_offeredTransactionNo)
        return;
    m_offeredTransactionNo =
        FeeReceipts::transactionNumberOn(m_offeredTransactionNo, ui->dateTransaction->date());
    ui->txtTransactionNo->setText(m_offeredTransactionNo);
}

// ---- Lists ------------------------------------------------------------------------

void feecollection::setupSearchWidgets()
{
    // The session box stands among the student's details (the form): the
    // session of the cart shown and of the receipt saved belongs to the
    // student on the counter.
    sessionCombo = ui->sessionCombo;
    // While a student is on the counter the box is the student's: it shows
    // the session being worked on, whatever the day.
    keepSessionWhile(sessionCombo, [this] { return !m_studentAdmissionNo.isEmpty(); });
    proposeGeneralSession();
    connect(sessionCombo, &QComboBox::currentTextChanged, this, &feecollection::onSessionChosen);
    showArrears(std::nullopt);

    searchEdit = new QLineEdit(this);
    searchEdit->setObjectName(QStringLiteral("searchEdit"));
    searchEdit->setPlaceholderText(QStringLiteral("🔍 Search Students by Name or Adm No..."));

    studentView = new QTableView(this);
    studentView->setObjectName(QStringLiteral("studentView"));
    studentView->setMinimumHeight(200);
    studentView->setSelectionBehavior(QAbstractItemView::SelectRows);
    studentView->setSelectionMode(QAbstractItemView::SingleSelection);
    studentView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The admission number, class and section fit their texts; the name
    // takes the rest of the width. (With the last column stretched, the
    // section took 740 px for "A" while the name was cut at 100 px.)
    studentView->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    keepNamesReadable(studentView, {kSearchNameColumn}, ColumnRoom::GivesWayToFigures);
    studentView->setAlternatingRowColors(true);
    studentView->setStyleSheet(QStringLiteral(
        "QTableView#studentView { selection-background-color: #005A9E; selection-color: white; }"));
    studentModel = new QSqlQueryModel(this);
    studentModel->setObjectName(QStringLiteral("studentModel"));

    ui->verticalLayout_main->addWidget(searchEdit);
    ui->verticalLayout_main->addWidget(studentView);

    connect(searchEdit, &QLineEdit::textChanged, this, &feecollection::onSearchTextChanged);
    connect(studentView, &QTableView::doubleClicked, this, &feecollection::onStudentDoubleClicked);

    loadStudentSearch(QString());
}

std::optional<DashboardDataMark> feecollection::dataMark() const
{
    return dashboardDataMark(m_db, Clock::today());
}

bool feecollection::listIsCurrent(const std::optional<DashboardDataMark> &mark, const QString &trimmedText) const
{
    return unchangedSince(m_listMark, mark) && m_listText == trimmedText && studentView->model() == studentModel;
}

void feecollection::loadStudentCombo()
{
    const std::optional<DashboardDataMark> mark = dataMark();
    if (unchangedSince(m_comboMark, mark)) {
        // Nothing was written since the box was filled: it holds what a
        // read would give; back to its placeholder.
        const QSignalBlocker blocker(ui->cmbStudentName);
        ui->cmbStudentName->setCurrentIndex(0);
        return;
    }
    QList<FeeCollectionData::StudentChoice> students;
    bool read = false;
    if (listIsCurrent(mark, QString())) {
        // The list was read just now with every student's number and name;
        // its query holds them all (a copy shares the rows read).
        QSqlQuery rows = studentModel->query();
        students.reserve(studentModel->rowCount());
        for (int row = 0; row < studentModel->rowCount() && rows.seek(row); ++row)
            students << FeeCollectionData::StudentChoice{rows.value(0).toString(), rows.value(1).toString()};
        students = FeeCollectionData::inNameOrder(std::move(students));
        read = true;
    } else {
        students = FeeCollectionData::studentChoices(m_db, &read);
    }
    {
        const QSignalBlocker blocker(ui->cmbStudentName);
        m_studentChoices->setStudents(std::move(students));
        ui->cmbStudentName->setCurrentIndex(0);
    }
    m_comboMark = read ? mark : std::nullopt;
}

void feecollection::loadStudentSearch(const QString &text)
{
    if (!m_db.isOpen())
        return;
    const QString trimmed = text.trimmed();
    const std::optional<DashboardDataMark> mark = dataMark();
    // The list shows these very rows already: nothing was written since it
    // was read for the same text.
    if (listIsCurrent(mark, trimmed))
        return;
    bool ok = false;
    QSqlQuery query = FeeCollectionData::studentSearch(m_db, text, &ok);
    if (!ok)
        return;   // the list keeps what it showed
    studentModel->setQuery(std::move(query));
    // The model reads rows on demand; a cursor left open on a long list would
    // hold a read transaction on the shared connection, and a receipt saved
    // after another connection's write would then fail as "database is locked".
    while (studentModel->canFetchMore())
        studentModel->fetchMore();
    if (studentView->model() != studentModel)
        studentView->setModel(studentModel);
    m_listMark = mark;
    m_listText = trimmed;
}

void feecollection::onSearchTextChanged(QString text)
{
    loadStudentSearch(text);
}

void feecollection::loadFeeHeads()
{
    const QSignalBlocker blocker(ui->cmbFeeTerm);
    const std::optional<DashboardDataMark> mark = dataMark();
    if (unchangedSince(m_feeHeadsMark, mark) && ui->cmbFeeTerm->count() == m_feeHeadsCount) {
        // Nothing was written since the heads were read, and no name typed
        // with Return was put in the box since: it holds what a read would
        // give. It is left as a refill leaves it: no head chosen.
        ui->cmbFeeTerm->setCurrentIndex(-1);
        return;
    }
    ui->cmbFeeTerm->clear();
    ui->cmbFeeTerm->addItem(QStringLiteral("--- Type New Fee or Select ---"), 0.0);
    bool read = false;
    for (const FeeCollectionData::FeeHead &head : FeeCollectionData::feeHeads(m_db, &read))
        ui->cmbFeeTerm->addItem(head.name, head.amount);
    m_feeHeadsMark = read ? mark : std::nullopt;
    m_feeHeadsCount = ui->cmbFeeTerm->count();
}

void feecollection::onFeeGroupSelected(int index)
{
    if (index <= 0) {
        ui->txtFeeAmount->clear();
        return;
    }
    ui->txtFeeAmount->setText(formatMoney(ui->cmbFeeTerm->itemData(index).toDouble()));
}

void feecollection::refreshAll()
{
    // The list before the box: when the file changed, the box is filled from
    // the list's read of every student instead of reading them again.
    loadStudentSearch(searchEdit->text());
    loadStudentCombo();
    loadFeeHeads();
    const QString admissionNo = ui->txtAdmissionNo->text().trimmed();
    // The sessions the file holds may have changed since the box was filled;
    // the look-up below takes the box as it then stands.
    {
        const QSignalBlocker quiet(sessionCombo);
        offerSessions(sessionCombo, generalSessions());
    }
    if (!admissionNo.isEmpty())
        fetchStudentDetails(admissionNo);
}

void feecollection::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    refreshAll();
}

// ---- Picking a student ------------------------------------------------------------

void feecollection::onStudentNameSelected(int index)
{
    if (index <= 0) {
        ui->txtAdmissionNo->clear();
        return;
    }
    ui->txtAdmissionNo->setText(ui->cmbStudentName->itemData(index).toString());
}

void feecollection::onStudentDoubleClicked(QModelIndex index)
{
    if (!index.isValid())
        return;
    ui->txtAdmissionNo->setText(index.sibling(index.row(), 0).data().toString());
    ui->txtPaidAmount->setFocus();
}

void feecollection::forgetStudent()
{
    // The box held that student's sessions: without a student it offers the
    // school's again, on the school's session.
    if (!m_studentAdmissionNo.isEmpty())
        proposeGeneralSession();
    showArrears(std::nullopt);
    m_studentAdmissionNo.clear();
    m_cartSession.clear();
    m_fromLatestReceipt = false;
    m_readFailure.clear();
    {
        const QSignalBlocker blocker(ui->cmbStudentName);
        ui->cmbStudentName->setCurrentIndex(0);
    }
    ui->txtClass->clear();
    ui->txtSection->clear();
    ui->tableFees->setRowCount(0);
    setCartNotice(QString());
    loadPreviouslyPaid(QString(), QString());
    calculateBalance();
}

void feecollection::showReadFailure(const QString &words)
{
    m_readFailure = words;
    ui->tableFees->setRowCount(0);
    setCartNotice(words);
    calculateBalance();
}

void feecollection::setCartNotice(const QString &text)
{
    m_cartNotice->setText(text);
    showCartNotice();
}

void feecollection::showCartNotice()
{
    m_cartNotice->setVisible(!m_cartNotice->text().isEmpty() && ui->tableFees->rowCount() == 0);
}

void feecollection::fetchStudentDetails(QString admNo)
{
    const QString typed = admNo.trimmed();
    {
        // The box without a student, proposed on an earlier day whose
        // midnight this screen did not see (the machine slept, say),
        // proposes the day's session first.
        const QSignalBlocker quiet(sessionCombo);
        sessionToUse(sessionCombo);
    }
    // The day and the school's session of it, read once for the look-up: a
    // student found is proposed a session by them.
    const QDate today = Clock::today();
    const QString schoolSession = AcademicSession::institution(m_db, today);
    // Text that names no student (an empty field, a number half typed or
    // mistyped) leaves no cart behind: a cart kept from the last student
    // would otherwise be saved under a number that is nobody's.
    QString readError;
    const std::optional<FeeLedger::Student> student = FeeLedger::findStudent(m_db, typed, &readError);
    if (!student) {
        forgetStudent();
        // A student who could not be read is not "no student": an empty cart
        // and 0.00 would pass for the student's figures.
        if (!readError.isEmpty())
            showReadFailure(readFailureText(
                QStringLiteral("The student with the Admission Number \"%1\"").arg(typed), readError));
        return;
    }
    m_readFailure.clear();

    ui->txtClass->setText(student->className);
    ui->txtSection->setText(student->section);

    // Every session of the student by the rule of the dues: the session
    // proposed, the box's items and what the other sessions still owe.
    QString sessionsError;
    const std::optional<QList<FeeDues::StudentSession>> held =
        FeeDues::readStudentSessions(m_db, student->admissionNo, &sessionsError);
    if (!held) {
        forgetStudent();
        showReadFailure(readFailureText(QStringLiteral("The sessions of the student with the Admission Number "
                                                       "\"%1\"").arg(typed),
                                        sessionsError));
        return;
    }

    // A student just picked is charged for the session proposed among the
    // student's own (the running one, else the latest begun: never a year
    // not begun while an earlier one is the student's); a student of no
    // session, for the stored one, else the session the box offers (the one
    // chosen while no student was on the counter, else the school's). The
    // student already on the counter keeps the session being worked on,
    // which the operator may have chosen in the session box to take another
    // session's fees.
    const bool sameStudent = !m_cartSession.isEmpty()
        && QString::compare(m_studentAdmissionNo, student->admissionNo, Qt::CaseInsensitive) == 0;
    const QString offered = m_studentAdmissionNo.isEmpty() ? sessionCombo->currentText() : schoolSession;
    const QString session = sameStudent
        ? m_cartSession
        : FeeCollectionData::proposedSession(*held, schoolSession, FeeLedger::sessionForStudent(*student, offered),
                                             today);
    // The box always shows the session whose cart is shown and saved.
    showSessions(FeeLedger::studentSessionChoices(*held, schoolSession, session), session);
    showArrears(FeeLedger::otherSessionsOwing(*held, session, today),
                FeeLedger::otherSessionsPaidAbove(*held, session));

    {
        const QSignalBlocker blocker(ui->cmbStudentName);
        // The first item whose number equals the student's in any letter case.
        const int index = m_studentChoices->rowOf(student->admissionNo);
        if (index >= 0)
            ui->cmbStudentName->setCurrentIndex(index);
    }

    m_studentAdmissionNo = student->admissionNo;
    m_cartSession = session;
    loadFeeCart(*student, session);
}

void feecollection::onSessionChosen()
{
    const QString admissionNo = ui->txtAdmissionNo->text().trimmed();
    if (admissionNo.isEmpty())
        return;
    // The session chosen is the one the counter works on from now on.
    if (!m_studentAdmissionNo.isEmpty())
        m_cartSession = sessionCombo->currentText();
    fetchStudentDetails(admissionNo);
}

void feecollection::showSessions(const QStringList &sessions, const QString &current)
{
    const QSignalBlocker blocker(sessionCombo);
    QStringList shown;
    for (int index = 0; index < sessionCombo->count(); ++index)
        shown << sessionCombo->itemText(index);
    if (shown != sessions) {
        sessionCombo->clear();
        sessionCombo->addItems(sessions);
    }
    sessionCombo->setCurrentIndex(sessions.indexOf(current));
}

SessionsOfDay feecollection::generalSessions()
{
    return [this](const QDate &today) {
        return AcademicSession::Choice{FeeLedger::counterSessions(m_db, today),
                                       AcademicSession::institution(m_db, today)};
    };
}

void feecollection::proposeGeneralSession()
{
    // Unheard: nothing on the counter depends on the box without a student
    // but the look-up, which reads it.
    const QSignalBlocker quiet(sessionCombo);
    proposeSession(sessionCombo, generalSessions());
}

void feecollection::showArrears(const std::optional<QList<FeeDues::StudentSession>> &owing,
                                const QList<FeeDues::StudentSession> &paidAbove)
{
    const auto nameOf = [](const FeeDues::StudentSession &session) {
        return session.session.isEmpty() ? QStringLiteral("Receipts without a session") : session.session;
    };
    // Empty while no student is on the counter.
    QStringList lines;
    for (const FeeDues::StudentSession &session : owing.value_or(QList<FeeDues::StudentSession>()))
        lines << QStringLiteral("%1: %2").arg(nameOf(session), formatRupees(fromPaise(session.duePaise)));
    const bool owingNow = !lines.isEmpty();
    if (owing && !owingNow)
        lines << QStringLiteral("Nothing");
    for (const FeeDues::StudentSession &session : paidAbove)
        lines << QStringLiteral("%1: %2 paid above what is owed")
                     .arg(nameOf(session), formatRupees(fromPaise(session.paidAbovePaise)));
    QLabel *arrears = ui->lblArrears;
    arrears->setText(lines.join(QLatin1Char('\n')));
    if (!arrears->property("owing").isValid() || arrears->property("owing").toBool() != owingNow) {
        arrears->setProperty("owing", owingNow);
        arrears->style()->unpolish(arrears);
        arrears->style()->polish(arrears);
    }
}

// ---- The cart and the figures -------------------------------------------------------

void feecollection::loadFeeCart(const FeeLedger::Student &student, const QString &session)
{
    // What the student owes for the session, by the rule every reader of
    // dues uses: the structure of the class held in that session with the
    // fees its receipts charged by hand (left out, what was paid towards
    // them would count against the structure's fees), or an unrecorded
    // session's latest receipt.
    FeeLedger::ChargeFailure failure = FeeLedger::ChargeFailure::None;
    QString error;
    const std::optional<FeeLedger::Charge> charge = FeeLedger::readCharge(m_db, student, session, &failure, &error);
    if (!charge) {
        showReadFailure(failure == FeeLedger::ChargeFailure::Structure
                            ? structureNotReadText(student.className, session, error)
                            : receiptsNotReadText(session, error));
        return;
    }
    m_fromLatestReceipt = charge->basis.fromLatestReceipt();
    // The class and section shown are those of the session whose cart is
    // shown: last year's arrears are last year's class's fees.
    if (charge->basis.recorded) {
        ui->txtClass->setText(charge->basis.recordedClass);
        ui->txtSection->setText(charge->basis.recordedSection);
    }
    const qsizetype structureLines = charge->lines.size() - charge->earlierCharges.size();
    setCartNotice(structureLines == 0 && !m_fromLatestReceipt ? noStructureText(charge->className, session)
                                                              : QString());
    // The rows made at once, then filled: each row inserted on its own has
    // the view lay itself out again.
    ui->tableFees->setRowCount(0);
    ui->tableFees->setRowCount(int(charge->lines.size()));
    int row = 0;
    for (const FeeLedger::CartLine &line : charge->lines)
        fillFeeRow(row++, line);
    ui->txtPreviouslyPaid->setText(formatMoney(fromPaise(charge->previouslyPaid)));
    calculateBalance();
}

void feecollection::addFeeRow(const QString &name, qint64 paise)
{
    const int row = ui->tableFees->rowCount();
    ui->tableFees->insertRow(row);
    fillFeeRow(row, FeeLedger::CartLine{name, paise, FeeLedger::LineKind::Charged});
}

void feecollection::fillFeeRow(int row, const FeeLedger::CartLine &line)
{
    QTableWidget *cart = ui->tableFees;
    cart->setRowHeight(row, 40);
    auto *fee = new QTableWidgetItem(line.name);
    // What the line is goes with it into the receipt.
    fee->setData(kLineKindRole, int(line.kind));
    cart->setItem(row, 0, fee);
    auto *amount = new QTableWidgetItem(formatMoney(fromPaise(line.paise)));
    amount->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    cart->setItem(row, 1, amount);

    if (line.kind == FeeLedger::LineKind::Carried) {
        // Taken out of the cart it would still be owed, and the receipt
        // would store a balance short of it: the line has no delete button.
        auto *earlier = new QTableWidgetItem(QStringLiteral("Earlier"));
        earlier->setTextAlignment(Qt::AlignCenter);
        earlier->setForeground(QColor(0x64, 0x74, 0x8B));
        for (QTableWidgetItem *item : {fee, amount, earlier})
            item->setToolTip(chargedEarlierText());
        cart->setItem(row, 2, earlier);
        return;
    }

    auto *holder = new QWidget(cart);
    auto *layout = new QHBoxLayout(holder);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setAlignment(Qt::AlignCenter);
    auto *remove = new QPushButton(holder);
    remove->setObjectName(QStringLiteral("btnDeleteFee"));
    static const QIcon trash(QStringLiteral(":/icons/trash.png"));
    remove->setIcon(trash);
    remove->setIconSize(QSize(18, 18));
    remove->setToolTip(QStringLiteral("Delete Fee"));
    remove->setCursor(Qt::PointingHandCursor);
    layout->addWidget(remove);
    cart->setCellWidget(row, 2, holder);

    connect(remove, &QPushButton::clicked, this, [this, remove] {
        QTableWidget *table = ui->tableFees;
        for (int r = 0; r < table->rowCount(); ++r) {
            QWidget *cell = table->cellWidget(r, 2);
            if (cell && cell->isAncestorOf(remove)) {
                table->removeRow(r);
                break;
            }
        }
        calculateBalance();
    });
}

void feecollection::loadPreviouslyPaid(const QString &admissionNo, const QString &session)
{
    if (admissionNo.isEmpty()) {
        ui->txtPreviouslyPaid->setText(formatMoney(0.0));
        return;
    }
    QString error;
    const std::optional<qint64> settled = FeeLedger::readPreviouslyPaid(m_db, admissionNo, session, &error);
    if (!settled) {
        showReadFailure(receiptsNotReadText(session, error));
        return;
    }
    ui->txtPreviouslyPaid->setText(formatMoney(fromPaise(*settled)));
    calculateBalance();
}

QList<FeeLedger::CartLine> feecollection::structureLines() const
{
    QList<FeeLedger::CartLine> lines;
    const QTableWidget *cart = ui->tableFees;
    for (int row = 0; row < cart->rowCount(); ++row) {
        const QTableWidgetItem *fee = cart->item(row, 0);
        if (fee && FeeLedger::LineKind(fee->data(kLineKindRole).toInt()) == FeeLedger::LineKind::Structure)
            lines << FeeLedger::CartLine{fee->text(), FeeLedger::paiseOrZero(cellText(cart, row, 1))};
    }
    return lines;
}

FeeLedger::Totals feecollection::currentTotals() const
{
    const QTableWidget *cart = ui->tableFees;
    qint64 grandTotal = 0;
    for (int row = 0; row < cart->rowCount(); ++row)
        grandTotal += FeeLedger::paiseOrZero(cellText(cart, row, 1));
    return FeeLedger::computeTotals(grandTotal, FeeLedger::paiseOrZero(ui->txtPreviouslyPaid->text()),
                                    FeeLedger::paiseOrZero(ui->txtDiscount->text()),
                                    FeeLedger::paiseOrZero(ui->txtPaidAmount->text()));
}

void feecollection::calculateBalance()
{
    if (!m_readFailure.isEmpty()) {
        for (QLineEdit *field : {ui->txtGrandTotal, ui->txtPreviouslyPaid, ui->txtNetPayable, ui->txtBalanceDue})
            field->setText(notReadText());
        m_paidAbove->hide();
        showCartNotice();
        return;
    }
    const FeeLedger::Totals totals = currentTotals();
    ui->txtGrandTotal->setText(formatMoney(fromPaise(totals.grandTotal)));
    ui->txtNetPayable->setText(formatMoney(fromPaise(totals.netPayable)));
    ui->txtBalanceDue->setText(formatMoney(fromPaise(totals.balance)));
    // The net payable stops at 0: money paid beyond the fees is said.
    m_paidAbove->setText(QStringLiteral("Paid above what is owed: %1").arg(formatRupees(fromPaise(totals.paidAbove))));
    m_paidAbove->setVisible(totals.paidAbove > 0);
    // Every change of the cart ends here: a line added by hand covers the
    // notice, and taking it out again shows it.
    showCartNotice();
}

// ---- Extra fee lines ----------------------------------------------------------------

bool feecollection::saveCustomFeeHead(const QString &name, qint64 paise)
{
    bool added = false;
    const WriteResult saved = FeeCollectionData::saveCustomFeeHead(m_db, name, paise, &added);
    if (!saved.ok) {
        // The line is not put in the cart either: the operator sees the name
        // and amount still in their fields and can add them again.
        showSaveFailure(this, saved, QStringLiteral("Database Error"),
                        QStringLiteral("The fee \"%1\" was not added: ").arg(name));
        return false;
    }
    if (added) {
        loadFeeHeads();
        ui->cmbFeeTerm->setEditText(name);
    }
    return true;
}

void feecollection::on_btnAddFee_clicked()
{
    const QString name = ui->cmbFeeTerm->currentText().trimmed();
    const Amount amount = FeeLedger::parseAmount(ui->txtFeeAmount->text());
    if (name.isEmpty() || name.startsWith(QLatin1String("---")) || !amount.isNumber() || amount.paise <= 0) {
        Prompts::warning(this, QStringLiteral("Input Error"), QStringLiteral("Please provide a valid Fee Name and amount."));
        return;
    }

    // A fee the cart's structure charges is charged once, by the structure.
    if (const std::optional<FeeLedger::CartLine> line = FeeLedger::lineOfHead(structureLines(), name)) {
        Prompts::warning(this, QStringLiteral("Input Error"), inStructureText(name, *line));
        return;
    }

    if (!saveCustomFeeHead(name, amount.paise))
        return;
    addFeeRow(name, amount.paise);

    ui->cmbFeeTerm->setCurrentIndex(0);
    ui->cmbFeeTerm->setEditText(ui->cmbFeeTerm->itemText(0));
    ui->txtFeeAmount->clear();
    ui->cmbFeeTerm->setFocus();
    calculateBalance();
}

// ---- Saving and clearing -------------------------------------------------------------

void feecollection::on_btnSaveReceipt_clicked()
{
    // No receipt on figures the counter could not read.
    if (!m_readFailure.isEmpty()) {
        Prompts::critical(this, QStringLiteral("Database Error"), m_readFailure);
        return;
    }
    const QString typed = ui->txtAdmissionNo->text().trimmed();
    const Amount paid = FeeLedger::parseAmount(ui->txtPaidAmount->text());
    const Amount discount = FeeLedger::parseAmount(ui->txtDiscount->text());
    QTableWidget *cart = ui->tableFees;

    const QString title = QStringLiteral("Validation Failure");
    if (typed.isEmpty() || cart->rowCount() == 0 || paid.isNegative()) {
        Prompts::warning(this, title,
                         QStringLiteral("Ensure a valid Admission Number, loaded fees, and a valid Paid Amount."));
        return;
    }
    if (m_studentAdmissionNo.isEmpty()) {
        Prompts::warning(this, title,
                         QStringLiteral("No student has the Admission Number \"%1\".\n\nPick the student from the "
                                        "list or type an existing Admission Number.")
                             .arg(typed));
        return;
    }
    // A mistyped figure must not go into the books as 0.
    if (!paid.isUsable()) {
        Prompts::warning(this, title,
                         QStringLiteral("The Amount Paid Now is not a number: \"%1\".\n\nType the amount in rupees, "
                                        "for example 1500 or 1500.50.")
                             .arg(ui->txtPaidAmount->text().trimmed()));
        return;
    }
    if (!discount.isUsable()) {
        Prompts::warning(this, title,
                         QStringLiteral("The Current Discount must be an amount of 0 or more: \"%1\".\n\nType the "
                                        "amount in rupees, for example 500 or 500.50, or leave it empty.")
                             .arg(ui->txtDiscount->text().trimmed()));
        return;
    }

    const FeeLedger::Totals totals = currentTotals();
    FeeReceipts::Receipt receipt;
    // The date first: a proposal of an earlier day brought up to today
    // takes the number offered with it.
    receipt.date = dateToSave(ui->dateTransaction);
    receipt.admissionNo = m_studentAdmissionNo;
    receipt.discount = discount.paise;
    receipt.paid = paid.paise;
    receipt.paymentMode = ui->cmbPaymentMode->currentText();
    receipt.refNo = ui->txtTransactionNo->text();
    receipt.offeredRefNo = m_offeredTransactionNo;
    receipt.session = m_cartSession;
    receipt.fromLatestReceipt = m_fromLatestReceipt;
    for (int row = 0; row < cart->rowCount(); ++row) {
        const QTableWidgetItem *fee = cart->item(row, 0);
        const auto kind = FeeLedger::LineKind(fee ? fee->data(kLineKindRole).toInt() : 0);
        receipt.lines << FeeLedger::CartLine{cellText(cart, row, 0), FeeLedger::paiseOrZero(cellText(cart, row, 1)),
                                             kind};
    }

    const FeeReceipts::SaveResult saved = FeeReceipts::saveReceipt(m_db, receipt);
    if (saved.failure == FeeReceipts::SaveResult::NothingPaid) {
        Prompts::warning(this, QStringLiteral("Nothing Paid"), nothingPaidText());
        return;
    }
    if (saved.failure == FeeReceipts::SaveResult::Overpaid) {
        // The due is shown as it stands now, beside the figures typed.
        loadPreviouslyPaid(m_studentAdmissionNo, m_cartSession);
        Prompts::warning(this, title, overpaymentText(saved, receipt, totals.netPayable));
        return;
    }
    if (saved.failure == FeeReceipts::SaveResult::ChargedByStructure) {
        Prompts::warning(this, title, chargedByStructureText(saved.error, receipt.session));
        return;
    }
    if (saved.failure == FeeReceipts::SaveResult::StudentGone) {
        Prompts::warning(this, title, studentGoneText(receipt.admissionNo));
        // The lists and the cart follow the register as it stands now.
        refreshAll();
        return;
    }
    if (!saved.ok) {
        const QString prefix = saved.failure == FeeReceipts::SaveResult::Item ? QStringLiteral("Item failed: ")
                                                                              : QStringLiteral("Receipt failed: ");
        Prompts::critical(this, QStringLiteral("Database Error"), prefix + saved.error);
        return;
    }

    // The field shows the number the receipt carries while its words are
    // read (the next free one when another desk took the one offered).
    if (receipt.keepsOfferedNumber())
        ui->txtTransactionNo->setText(saved.refNo);
    const QString message = FeeCollectionTexts::savedText(receipt, saved, totals.balance);
    Prompts::information(this, QStringLiteral("Success"), message);
    refreshAll();
    on_btnClear_clicked();
}

void feecollection::on_btnClear_clicked()
{
    ui->txtAdmissionNo->clear();
    ui->txtClass->clear();
    ui->txtSection->clear();

    ui->cmbStudentName->setCurrentIndex(0);
    ui->cmbFeeTerm->setCurrentIndex(0);
    ui->cmbFeeTerm->setEditText(ui->cmbFeeTerm->itemText(0));

    ui->txtFeeAmount->clear();
    ui->txtDiscount->clear();
    ui->txtPaidAmount->clear();
    ui->txtTransactionNo->clear();
    ui->cmbPaymentMode->setCurrentIndex(0);
    proposeFromToday(ui->dateTransaction);

    generateTransactionNumber();
    // The session box proposes the day's session again.
    proposeGeneralSession();

    ui->txtPreviouslyPaid->clear();
    ui->txtNetPayable->clear();
    ui->tableFees->setRowCount(0);
    calculateBalance();

    searchEdit->clear();
    ui->txtAdmissionNo->setFocus();
}
