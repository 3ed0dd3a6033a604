// The WhatsApp messaging gateway: its address, its settings record and the one sending routine.
#pragma once

#include <QByteArray>
#include <QSqlDatabase>
#include <QString>
#include <QUrl>

class QNetworkReply;
class QWidget;

// Used when no address is stored in the settings record.
inline constexpr char kDefaultGatewayAddress[] = "https://gateway.quillmere.in";

// The gateway's base address: the stored deployment setting, or the built-in
// default when none is stored. Every request and the web-site button read it here.
QString gatewayBaseAddress();

// ---- The settings record (gateway_settings, row 1) ----------------------------

struct GatewaySettings
{
    bool found = false;  // row 1 exists and was read
    QString token;       // whatsapp_instance as stored (not trimmed)
    QString baseUrl;     // base_url as stored
};

// Row 1 of gateway_settings on db; found stays false when the connection is
// closed, the read fails or there is no row.
GatewaySettings readGatewaySettings(const QSqlDatabase &db);

// The stored token, trimmed; empty when the connection is closed, the read
// fails or there is no row.
QString readWhatsAppToken(const QSqlDatabase &db);

// The stored token, trimmed, read on the shared connection (opened if needed).
QString fetchWhatsAppToken();

// False for an empty token and for "null" in any letter case.
bool isWhatsAppTokenConfigured(const QString &token);

// The token as the operator may see it: a fixed run of bullets and, for a
// token long enough to keep the rest hidden, its last four characters.
QString maskedToken(const QString &token);

// An address the program will send the token to: https with a host; plain
// http only to this computer (a gateway run locally), since the token would
// otherwise cross the network in the clear. *reason says what is wrong.
bool isAcceptableGatewayAddress(const QString &address, QString *reason = nullptr);

// Stores the settings in row 1 (created when missing). An empty newToken
// keeps the stored token; otherwise it is stored trimmed. An empty address
// means the built-in default. The link state columns are left alone.
bool saveGatewaySettings(const QSqlDatabase &db, const QString &newToken, const QString &baseUrl,
                         QString *error = nullptr);

// ---- Requests -----------------------------------------------------------------

// "<base>/dashboard?api_v1=send-whatsapp&token=..&to=..&message=..", every
// value percent-encoded ("+" included, so that no server reads it as a blank).
QUrl whatsAppSendUrl(const QString &baseAddress, const QString &token, const QString &to,
                     const QString &message);

// "<base>/dashboard/plovan_qr?token=..", the token percent-encoded.
QUrl whatsAppLinkStateUrl(const QString &baseAddress, const QString &token);

// Replaces every readable form of the token in a text with its masked form
// (Qt's network error texts quote the whole URL).
QString hideToken(QString text, const QString &token);

// What became of a send.
struct GatewaySendOutcome
{
    bool delivered = false;
    QString errorText;  // the network error, or the gateway's refusal (token hidden)
    QByteArray body;    // the reply body as received
};

// A send is delivered when the reply finished without a network error (HTTP
// error statuses count as errors) and its body does not say
// {"success": false}: a gateway that answers 200 but refuses the message
// must not be reported as a success.
GatewaySendOutcome interpretSendReply(QNetworkReply *reply, const QString &token);

// How the outcome reaches the operator.
enum class GatewayNotice {
    Reported, // fee reminder: warns when not configured or without a number; "Success"/"Failed" boxes
    Silent,   // salary notice: skips quietly, shows nothing either way
};

// The one sending routine: one GET on a network manager of its own, parented
// to the sending screen; the reply and the manager are deleted when the reply
// has finished. token is used as given (callers read it with
// readWhatsAppToken or fetchWhatsAppToken); mobile and message are sent
// exactly as given. Boxes of the reported form are parented to screen and
// name recipientName. Returns the pending reply, or nullptr when nothing was
// sent (token not configured, or a blank mobile number).
QNetworkReply *sendGatewayMessage(QWidget *screen, const QString &token, const QString &mobile,
                                  const QString &message, const QString &recipientName,
                                  GatewayNotice notice);
