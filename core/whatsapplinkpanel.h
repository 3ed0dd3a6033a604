// The WhatsApp gateway link panel: instance state, phone link state with its QR picture, gateway settings.
#pragma once

#include <QString>
#include <QWidget>

class QNetworkAccessManager;
class QNetworkReply;

QT_BEGIN_NAMESPACE
namespace Ui {
class WhatsAppLinkPanel;
}
QT_END_NAMESPACE

class WhatsAppLinkPanel : public QWidget
{
    Q_OBJECT

public:
    // Reads the stored token and shows its state (asking the gateway when it is active).
    explicit WhatsAppLinkPanel(QWidget *parent = nullptr);
    ~WhatsAppLinkPanel() override;

    // Shows the instance state for a token and, when it is active, asks the
    // gateway for the link state.
    void showWaInstanceStatus(const QString &token);
    // Shows a QR picture (base64, optionally a data URL) in the QR label.
    void renderQrCode(const QString &qrText);
    // Shows the link state last stored, marked "(Offline Cache)".
    void showCachedWaStatus();
    // Stores the link state in row 1 of the gateway settings.
    void saveWaConnectionState(const QString &status, const QString &qrText);

    // Reads the stored token and address again and shows them (each time the
    // panel is asked for, and after the settings are saved).
    void reloadStoredSettings();

public slots:
    // Sends one link-state request for the current token.
    void fetchWaConnectionStatus();
    void on_btnRefreshQr_clicked();
    // Handles one link-state reply.
    void onQrNetworkReplyFinished(QNetworkReply *reply);

private slots:
    void on_btnSaveGatewaySettings_clicked();

private:
    void setConnectionStatus(const QString &text, const QString &style);
    // A link-state request that ended without an answer: the stored state,
    // and the reason where "Loading..." stood.
    void showRequestFailure(const QString &reason);

    Ui::WhatsAppLinkPanel *ui;
    QString m_currentToken;
    QNetworkAccessManager *m_statusManager;
};
