// The institution profile screen: identity, access code, contacts, session, logo and dashboard banner.
#include "core/institutionprofile.h"
#include "ui_institutionprofile.h"

#include "core/academicsession.h"
#include "core/accesscode.h"
#include "core/clock.h"
#include "core/database.h"
#include "core/institutionprofiledata.h"
#include "core/masterwidgets.h"
#include "core/prompts.h"
#include "core/screenwindow.h"

#include <QAction>
#include <QComboBox>
#include <QEasingCurve>
#include <QFileInfo>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QIcon>
#include <QParallelAnimationGroup>
#include <QPainter>
#include <QPixmap>
#include <QPropertyAnimation>
#include <QShowEvent>
#include <QSqlError>

namespace {

const QString kImageFilter = QStringLiteral("Images (*.png *.jpg *.jpeg)");
const QString kNoCodePlaceholder = QStringLiteral("4-Digit Security PIN");
const QString kCodeSetPlaceholder = QStringLiteral("Code is set: leave blank to keep it, or type a new one");
const QString kBannerPreviewText = QStringLiteral("Banner Preview (Wide Aspect Ratio)");

// A file that is not a readable picture leaves the preview blank.
void showPicture(QLabel *preview, const QString &path, const QSize &box, Qt::AspectRatioMode mode)
{
    const QPixmap picture(path);
    preview->setPixmap(picture.isNull() ? QPixmap()
                                        : picture.scaled(box, mode, Qt::SmoothTransformation));
}

void showLogo(QLabel *preview, const QString &path)
{
    showPicture(preview, path, QSize(150, 150), Qt::KeepAspectRatio);
}

// The banner picture covers the whole preview box, as on the dashboard.
void showBanner(QLabel *preview, const QString &path)
{
    showPicture(preview, path, QSize(400, 120), Qt::KeepAspectRatioByExpanding);
}

// The style sheet draws the combo box as a flat white field; a drop-down
// that the sheet leaves to the platform would be painted as a raised grey
// button over that frame. The sheet therefore blanks the drop-down and the
// arrow is a chevron laid over the combo's right end (clicks pass through).
void addChevron(QComboBox *combo)
{
    constexpr qreal scale = 2.0; // drawn at twice the size, sharp on high-density screens
    QPixmap chevron(QSize(12, 8) * scale);
    chevron.setDevicePixelRatio(scale);
    chevron.fill(Qt::transparent);
    {
        QPainter painter(&chevron);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(QColor(QStringLiteral("#34495E")), 2.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        const QPointF points[] = {{1.5, 2.0}, {6.0, 6.0}, {10.5, 2.0}};
        painter.drawPolyline(points, 3);
    }

    auto *arrow = new QLabel(combo);
    arrow->setObjectName(QStringLiteral("lblSessionArrow"));
    arrow->setPixmap(chevron);
    arrow->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto *layout = new QHBoxLayout(combo);
    layout->setContentsMargins(0, 0, 14, 0);
    layout->addStretch();
    layout->addWidget(arrow);
}

bool isExistingFile(const QString &path)
{
    return !path.isEmpty() && QFileInfo::exists(path);
}

} // namespace

InstitutionProfile::InstitutionProfile(QWidget *parent)
    : QWidget(parent)
    , ui(new Ui::InstitutionProfile)
{
    setWindowFlags(kScreenWindowFlags);
    ui->setupUi(this);

    addChevron(ui->cmbCurrentSession);
    loadSessions(QString());

    ui->txtAccessCode->setEchoMode(QLineEdit::Password);
    m_eyeAction = ui->txtAccessCode->addAction(QIcon(QStringLiteral(":/icons/eye-on.png")),
                                               QLineEdit::TrailingPosition);
    m_eyeAction->setObjectName(QStringLiteral("actToggleAccessCodeEcho"));
    m_eyeAction->setToolTip(QStringLiteral("Show or hide the code being typed"));
    connect(m_eyeAction, &QAction::triggered, this, &InstitutionProfile::toggleAccessCodeEcho);

    // Switching the lock off and typing a new code exclude each other.
    connect(ui->chkRemoveAccessCode, &QCheckBox::toggled, this, [this](bool removing) {
        if (removing)
            ui->txtAccessCode->clear();
        ui->txtAccessCode->setEnabled(!removing);
    });

    initDatabase();
}

InstitutionProfile::~InstitutionProfile()
{
    delete ui;
}

void InstitutionProfile::initDatabase()
{
    m_db = ::initDatabase(DbForm::Standard, this, institutionProfileStatements());
}

void InstitutionProfile::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    loadProfile();
    playShowAnimation();
}

void InstitutionProfile::loadProfile()
{
    const std::optional<InstitutionProfileRecord> record = loadInstitutionProfile(m_db);
    if (!record)
        return;

    ui->txtAccessCode->clear();
    showAccessCodeState(!record->accessCode.trimmed().isEmpty());
    ui->txtInstName->setText(record->instName);
    ui->txtTagline->setText(record->tagline);
    ui->txtAffiliation->setText(record->affiliation);
    ui->txtContactNo->setText(record->contactNo);
    ui->txtEmail->setText(record->email);
    ui->txtWebsite->setText(record->website);
    ui->txtAddress->setPlainText(record->address);
    loadSessions(record->currentSession);
    ui->txtPrincipal->setText(record->principalName);

    ui->txtLogoPath->setText(record->logoPath);
    if (isExistingFile(record->logoPath))
        showLogo(ui->lblLogoPreview, record->logoPath);
    else
        ui->lblLogoPreview->setText(QStringLiteral("No Logo Found"));

    ui->txtBannerText->setText(record->bannerText);
    ui->txtBannerPath->setText(record->bannerPath);
    if (isExistingFile(record->bannerPath))
        showBanner(ui->lblBannerPreview, record->bannerPath);
    else
        ui->lblBannerPreview->setText(kBannerPreviewText);
}

void InstitutionProfile::loadSessions(const QString &storedSession)
{
    // The list follows today's date, as the fee screens' session boxes do:
    // a fixed pair of sessions left a new school on a session already over
    // and, a year on, could not name the current one at all. The session
    // shown is the one the profile holds, also after its year has ended (the
    // start-up question and the dashboard say so, and moving it on is the
    // office's choice, never a save's side effect); on a new file (none
    // stored) the one running today, so that saving the profile without a
    // look at this tab stores the session the fee structure and the counter
    // work in.
    const QDate today = Clock::today();
    const QString shown = AcademicSession::profileSession(storedSession, today);
    QComboBox *sessions = ui->cmbCurrentSession;
    sessions->clear();
    sessions->addItems(AcademicSession::offered(today, {shown}));
    sessions->setCurrentIndex(sessions->findText(shown, Qt::MatchExactly | Qt::MatchCaseSensitive));
}

void InstitutionProfile::showAccessCodeState(bool codeSet)
{
    ui->chkRemoveAccessCode->setChecked(false);
    ui->chkRemoveAccessCode->setEnabled(codeSet);
    ui->txtAccessCode->setPlaceholderText(codeSet ? kCodeSetPlaceholder : kNoCodePlaceholder);
}

void InstitutionProfile::playShowAnimation()
{
    // A show that interrupts the previous slide-in starts from where that
    // one was heading, so the window does not creep down the screen.
    if (m_showAnimation) {
        m_showAnimation->stop();
        setGeometry(m_restingGeometry);
    }
    m_restingGeometry = geometry();

    auto *effect = new QGraphicsOpacityEffect(this);
    setGraphicsEffect(effect);

    auto *fade = new QPropertyAnimation(effect, "opacity");
    fade->setDuration(500);
    fade->setStartValue(0.0);
    fade->setEndValue(1.0);

    auto *slide = new QPropertyAnimation(this, "geometry");
    slide->setDuration(500);
    slide->setStartValue(m_restingGeometry.translated(0, 40));
    slide->setEndValue(m_restingGeometry);
    slide->setEasingCurve(QEasingCurve::OutCubic);

    m_showAnimation = new QParallelAnimationGroup(this);
    m_showAnimation->addAnimation(fade);
    m_showAnimation->addAnimation(slide);
    m_showAnimation->start(QAbstractAnimation::DeleteWhenStopped);
}

void InstitutionProfile::toggleAccessCodeEcho()
{
    if (ui->txtAccessCode->echoMode() == QLineEdit::Password) {
        ui->txtAccessCode->setEchoMode(QLineEdit::Normal);
        m_eyeAction->setIcon(QIcon(QStringLiteral(":/icons/eye-off.png")));
    } else {
        ui->txtAccessCode->setEchoMode(QLineEdit::Password);
        m_eyeAction->setIcon(QIcon(QStringLiteral(":/icons/eye-on.png")));
    }
}

void InstitutionProfile::on_btnBrowseLogo_clicked()
{
    const QString path =
        Prompts::getOpenFileName(this, QStringLiteral("Select Institution Logo"), QString(), kImageFilter);
    if (path.isEmpty())
        return;
    ui->txtLogoPath->setText(path);
    showLogo(ui->lblLogoPreview, path);
}

void InstitutionProfile::on_btnBrowseBanner_clicked()
{
    const QString path =
        Prompts::getOpenFileName(this, QStringLiteral("Select Dashboard Banner"), QString(), kImageFilter);
    if (path.isEmpty())
        return;
    ui->txtBannerPath->setText(path);
    showBanner(ui->lblBannerPreview, path);
}

void InstitutionProfile::on_btnSaveProfile_clicked()
{
    if (ui->txtInstName->text().trimmed().isEmpty()) {
        Prompts::warning(this, QStringLiteral("Validation Error"), QStringLiteral("Institution Name is mandatory."));
        return;
    }

    const QString failurePrefix = QStringLiteral("Failed to update profile: ");
    const bool removeCode = ui->chkRemoveAccessCode->isChecked();
    const QString typedCode = ui->txtAccessCode->text().trimmed();

    // Keeping the code means writing back what is stored now; if that
    // cannot be read, nothing is written (an empty value would silently
    // switch the lock off).
    QString storedCode;
    if (!removeCode && typedCode.isEmpty() && !AccessCode::readStored(m_db, &storedCode)) {
        QString error = m_db.lastError().text();
        if (error.trimmed().isEmpty())
            error = QStringLiteral("The stored access code could not be read.");
        Prompts::critical(this, QStringLiteral("Database Error"), failurePrefix + error);
        return;
    }

    InstitutionProfileRecord record;
    record.instName = ui->txtInstName->text();
    record.tagline = ui->txtTagline->text();
    record.affiliation = ui->txtAffiliation->text();
    record.contactNo = ui->txtContactNo->text();
    record.email = ui->txtEmail->text();
    record.website = ui->txtWebsite->text();
    record.address = ui->txtAddress->toPlainText();
    record.currentSession = ui->cmbCurrentSession->currentText();
    record.principalName = ui->txtPrincipal->text();
    record.logoPath = ui->txtLogoPath->text();
    record.bannerText = ui->txtBannerText->text();
    record.bannerPath = ui->txtBannerPath->text();
    record = trimmedForSaving(record);
    record.accessCode = accessCodeToStore(typedCode, removeCode, storedCode);

    const WriteResult saved = saveInstitutionProfile(m_db, record);
    if (!saved.ok) {
        showSaveFailure(this, saved, QStringLiteral("Database Error"), failurePrefix);
        return;
    }

    // The typed code is not left in the field once it is stored.
    ui->txtAccessCode->clear();
    showAccessCodeState(!record.accessCode.isEmpty());

    Prompts::information(this, QStringLiteral("Success"),
                         QStringLiteral("Institution Profile & Master Settings updated successfully!\n\n"
                                        "Please click 'Refresh' on your Dashboard to update the Main Window Banner."));
    emit profileUpdated();
}
