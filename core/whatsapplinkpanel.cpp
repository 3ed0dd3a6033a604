// The WhatsApp gateway link panel: instance state, phone link state with its QR picture, gateway settings.
#include "core/whatsapplinkpanel.h"
#include "ui_whatsapplinkpanel.h"

#include "core/database.h"
#include "core/gateway.h"
#include "core/prompts.h"
#include "core/screenwindow.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPixmap>
#include <QSqlQuery>

namespace {

const char kStatusConnected[] = "connected";
const char kStatusAwaitingScan[] = "awaiting_scan";

// The shared connection, for the link state only while it is open: a closed
// connection stores nothing and shows nothing from the cache.
QSqlDatabase openSharedConnection()
{
    const QString name = QLatin1String(kMainConnection);
    if (!QSqlDatabase::contains(name))
        return QSqlDatabase();
    const QSqlDatabase db = QSqlDatabase::database(name, false);
    return db.isOpen() ? db : QSqlDatabase();
}

} // namespace

WhatsAppLinkPanel::WhatsAppLinkPanel(QWidget *parent)
    : QWidget(parent)
    , ui(new Ui::WhatsAppLinkPanel)
    , m_statusManager(new QNetworkAccessManager(this))
{
    setWindowFlags(kScreenWindowFlags);
    ui->setupUi(this);
    // The link group stays hidden until showWaInstanceStatus finds a configured token.
    ui->groupBoxWaConnection->hide();
    // The default address shows as a hint only while the field is empty; the field itself is
    // filled from the stored settings.
    ui->txtGatewayAddress->setPlaceholderText(QString::fromLatin1(kDefaultGatewayAddress));
    // One manager sends every link-state request, so every reply comes through
    // onQrNetworkReplyFinished, whichever request it answers.
    connect(m_statusManager, &QNetworkAccessManager::finished, this, &WhatsAppLinkPanel::onQrNetworkReplyFinished);
    // This runs after setupUi because reloading fills the widgets and may start the first request.
    reloadStoredSettings();
}

WhatsAppLinkPanel::~WhatsAppLinkPanel()
{
    delete ui;
}

void WhatsAppLinkPanel::reloadStoredSettings()
{
    // The stored token exactly as read; "null" and empty mean not configured.
    const QString name = QLatin1String(kMainConnection);
    // Unlike openSharedConnection, QSqlDatabase::database(name) opens the connection here if it is
    // closed; a connection never added passes an invalid database instead.
    const GatewaySettings settings =
        readGatewaySettings(QSqlDatabase::contains(name) ? QSqlDatabase::database(name) : QSqlDatabase());
    // The token field is cleared, not filled: the stored token is shown only masked, in the status
    // label.
    ui->txtWaToken->clear();
    ui->txtGatewayAddress->setText(settings.baseUrl.trimmed());
    showWaInstanceStatus(settings.token);
}

void WhatsAppLinkPanel::showWaInstanceStatus(const QString &token)
{
    // The token is kept before the test, so a refresh and the hiding of the token in failure texts
    // both use the token shown last.
    m_currentToken = token;
    if (isWhatsAppTokenConfigured(token)) {
        // The token is a secret: the label only shows enough to tell two apart.
        ui->lblWaStatus->setText(QStringLiteral("Active (%1)").arg(maskedToken(token)));
        ui->lblWaStatus->setStyleSheet(QStringLiteral("color: #10B981; font-weight: bold;"));
        ui->groupBoxWaConnection->show();
        // The group is shown before the request is sent, so its labels show the checking text at
        // once; the answer comes later, in onQrNetworkReplyFinished.
        fetchWaConnectionStatus();
    } else {
        ui->lblWaStatus->setText(QStringLiteral("Not Configured"));
        ui->lblWaStatus->setStyleSheet(QStringLiteral("color: #EF4444; font-weight: bold;"));
        ui->groupBoxWaConnection->hide();
    }
}

void WhatsAppLinkPanel::fetchWaConnectionStatus()
{
    if (m_currentToken.isEmpty())
        return;
    // These placeholder texts are compared word for word in showRequestFailure and the reply
    // handler to tell whether they still stand, so they must stay identical there.
    setConnectionStatus(QStringLiteral("Checking connection status..."),
                        QStringLiteral("color: #475569; font-weight: bold;"));
    ui->lblQrCode->clear();
    ui->lblQrCode->setText(QStringLiteral("Loading..."));
    const GatewayAddress address = checkedGatewayAddress();
    if (!address.acceptable) {
        // The token is not sent to an address that could expose it.
        showRequestFailure(address.reason);
        return;
    }
    // Certificate errors are never ignored; an unverified gateway counts as
    // unreachable. The request is bounded in time and size.
    startGatewayRequest(m_statusManager, QNetworkRequest(whatsAppLinkStateUrl(address.address, m_currentToken)));
}

void WhatsAppLinkPanel::showRequestFailure(const QString &reason)
{
    // If the connection is closed or row 1 cannot be read, showCachedWaStatus changes nothing, and
    // both placeholders are then replaced below.
    showCachedWaStatus();
    // Whatever the cache held, "Checking..." and "Loading..." do not stay:
    // the operator sees that the request has ended and why.
    if (ui->lblWaConnectionStatus->text() == QLatin1String("Checking connection status..."))
        setConnectionStatus(QStringLiteral("Offline: Unable to verify status."),
                            QStringLiteral("color: #64748B; font-weight: bold;"));
    if (ui->lblQrCode->text() == QLatin1String("Loading..."))
        ui->lblQrCode->setText(hideToken(reason, m_currentToken));
}

void WhatsAppLinkPanel::on_btnRefreshQr_clicked()
{
    fetchWaConnectionStatus();
}

void WhatsAppLinkPanel::onQrNetworkReplyFinished(QNetworkReply *reply)
{
    // A refusal (the request was cut for time or size) is reported in place of the network's own
    // error text.
    const QString refusal = gatewayReplyRefusal(reply);
    if (!refusal.isEmpty() || reply->error() != QNetworkReply::NoError) {
        // Given up for time or size, or a network error: the cache is shown
        // and nothing of the reply is used or stored.
        showRequestFailure(refusal.isEmpty() ? reply->errorString() : refusal);
        reply->deleteLater();
        return;
    }

    // A body that is no JSON object gives an empty object, so success reads false and the
    // invalid-response branch runs.
    const QJsonObject answer = QJsonDocument::fromJson(reply->readAll()).object();
    const bool success = answer.value(QLatin1String("success")).toBool(false);
    const QString status = answer.value(QLatin1String("status")).toString();
    const QString qrText = answer.value(QLatin1String("qr")).toString();

    if (!success) {
        setConnectionStatus(QStringLiteral("Error: Invalid response from server."),
                            QStringLiteral("color: #EF4444; font-weight: bold;"));
        // Only the placeholder is cleared; a picture or text from an earlier answer stays.
        if (ui->lblQrCode->text() == QLatin1String("Loading..."))
            ui->lblQrCode->clear();
    } else if (status == QLatin1String(kStatusConnected)) {
        setConnectionStatus(QStringLiteral("✅ WhatsApp is Connected!"),
                            QStringLiteral("color: #10B981; font-weight: bold; font-size: 14px;"));
        ui->lblQrCode->hide();
        ui->btnRefreshQr->hide();
        // The connected state is stored with an empty QR text, so the cached row no longer holds
        // the last picture.
        saveWaConnectionState(QLatin1String(kStatusConnected), QString());
    } else if (status == QLatin1String(kStatusAwaitingScan)) {
        setConnectionStatus(QStringLiteral("Status: Awaiting Scan"),
                            QStringLiteral("color: #F59E0B; font-weight: bold; font-size: 14px;"));
        ui->lblQrCode->show();
        ui->btnRefreshQr->show();
        renderQrCode(qrText);
        // The QR text is stored even if it failed to render; the cache then shows the same failure
        // text.
        saveWaConnectionState(QLatin1String(kStatusAwaitingScan), qrText);
    } else {
        // A state this program does not know: say so rather than leave
        // "Loading..." standing; nothing is stored.
        setConnectionStatus(QStringLiteral("Error: Unknown status from server."),
                            QStringLiteral("color: #EF4444; font-weight: bold;"));
        ui->lblQrCode->clear();
    }
    // Every path that reads the reply ends by scheduling its deletion, the failure path above
    // included.
    reply->deleteLater();
}

void WhatsAppLinkPanel::renderQrCode(const QString &qrText)
{
    // A data URL such as "data:image/png;base64,XYZ" gives the text after its first comma, "XYZ";
    // text without a comma is used whole.
    const int comma = qrText.indexOf(QLatin1Char(','));
    const QString base64 = comma >= 0 ? qrText.mid(comma + 1) : qrText;
    QPixmap picture;
    // Empty text goes straight to the failure text; so do bytes that form no image the pixmap can
    // read.
    if (!base64.isEmpty() && picture.loadFromData(QByteArray::fromBase64(base64.toLatin1()))) {
        // The picture is fitted within 200 by 200: a 400 by 300 picture shows as 200 by 150.
        ui->lblQrCode->setPixmap(picture.scaled(200, 200, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    } else {
        ui->lblQrCode->setText(QStringLiteral("Failed to render QR Code."));
    }
}

void WhatsAppLinkPanel::showCachedWaStatus()
{
    const QSqlDatabase db = openSharedConnection();
    if (!db.isValid())
        return;
    QSqlQuery query(db);
    // Only row 1 is read; if the query fails or finds no row, the labels are left as they were.
    if (!query.exec(QStringLiteral("SELECT wa_connection_status, wa_qr_code FROM gateway_settings WHERE id = 1"))
        || !query.next())
        return;
    const QString status = query.value(0).toString();
    const QString qrText = query.value(1).toString();

    if (status == QLatin1String(kStatusConnected)) {
        setConnectionStatus(QStringLiteral("✅ WhatsApp Connected (Offline Cache)"),
                            QStringLiteral("color: #10B981; font-weight: bold; font-size: 14px;"));
        ui->lblQrCode->hide();
        // Unlike the live connected state, refresh stays visible so the operator can check again
        // once the gateway answers.
        ui->btnRefreshQr->show();
    } else if (status == QLatin1String(kStatusAwaitingScan)) {
        setConnectionStatus(QStringLiteral("Status: Awaiting Scan (Offline Cache)"),
                            QStringLiteral("color: #F59E0B; font-weight: bold; font-size: 14px;"));
        ui->lblQrCode->show();
        ui->btnRefreshQr->show();
        renderQrCode(qrText);
    } else {
        // Any other stored status, an empty one included, shows as offline.
        setConnectionStatus(QStringLiteral("Offline: Unable to verify status."),
                            QStringLiteral("color: #64748B; font-weight: bold;"));
    }
}

void WhatsAppLinkPanel::saveWaConnectionState(const QString &status, const QString &qrText)
{
    const QSqlDatabase db = openSharedConnection();
    if (!db.isValid())
        return;
    QSqlQuery query(db);
    // This updates row 1 and inserts nothing, so where that row is missing no link state is kept.
    query.prepare(QStringLiteral("UPDATE gateway_settings SET wa_connection_status = :status, wa_qr_code = :qr WHERE id = 1"));
    query.bindValue(QStringLiteral(":status"), status);
    query.bindValue(QStringLiteral(":qr"), qrText);
    query.exec();
}

void WhatsAppLinkPanel::on_btnSaveGatewaySettings_clicked()
{
    const QString address = ui->txtGatewayAddress->text().trimmed();
    QString reason;
    // The address is checked before anything is stored; the token is passed as typed, untrimmed.
    if (!isAcceptableGatewayAddress(address, &reason)) {
        Prompts::warning(this, QStringLiteral("Gateway Settings"), reason);
        return;
    }
    QString error;
    if (!saveGatewaySettings(takeConnection(), ui->txtWaToken->text(), address, &error)) {
        Prompts::critical(this, QStringLiteral("Gateway Settings"),
                          QStringLiteral("The gateway settings could not be saved.\n\n") + error);
        return;
    }
    Prompts::information(this, QStringLiteral("Gateway Settings"), QStringLiteral("The gateway settings were saved."));
    // Reloading clears the token field and, for a configured token, sends a fresh link-state
    // request.
    reloadStoredSettings();
}

void WhatsAppLinkPanel::setConnectionStatus(const QString &text, const QString &style)
{
    // Text and style are always set together, so the label never keeps an earlier state's colour.
    ui->lblWaConnectionStatus->setText(text);
    ui->lblWaConnectionStatus->setStyleSheet(style);
}
