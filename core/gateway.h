// The WhatsApp messaging gateway: its address, its settings record and the one sending routine.
#pragma once

#include <QByteArray>
#include <QSqlDatabase>
#include <QString>
#include <QUrl>

class QNetworkAccessManager;
class QNetworkReply;
class QNetworkRequest;
class QWidget;

// Used when no address is stored in the settings record.
inline constexpr char kDefaultGatewayAddress[] = "https://gateway.quillmere.in";

// The gateway's base address, read from the settings record and checked on
// every use (whatever wrote it): https, or plain http only to this computer.
struct GatewayAddress
{
    bool acceptable = false;
    QString address; // the stored address, or the built-in default when none is stored
    QString reason;  // why an address is not used (empty when acceptable)
};
GatewayAddress checkedGatewayAddress();

// The checked base address; empty when the stored one is not acceptable,
// so that nothing (token or browser) is sent to it. Every request and the
// web-site button read it here.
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

// Replaces every readable form of the token in a text with its masked form:
// as written, percent-encoded (either letter case of the hex digits, fully
// or partly) and form-encoded ("+" for a blank). Qt's network error texts
// quote the whole URL, and a gateway may echo the token in its reply.
QString hideToken(const QString &text, const QString &token);

// ---- Bounds on every gateway request ------------------------------------------

// How long a gateway request may take in all before it is given up and
// reported as failed (20 seconds; tests shorten it).
int gatewayTimeoutMs();
void setGatewayTimeoutMs(int milliseconds);

// The largest reply the program takes from the gateway; a larger one is cut
// off and nothing of it is used.
inline constexpr qint64 kGatewayReplyLimit = 1024 * 1024;

// Sends one GET with the bounds every gateway request has: redirects are
// followed only to the same scheme, host and port (never to another host or
// down to plain http), the request is aborted when the time is up or the
// reply grows past kGatewayReplyLimit. The reply finishes with an error in
// those cases, and gatewayReplyRefusal() says why.
QNetworkReply *startGatewayRequest(QNetworkAccessManager *manager, QNetworkRequest request);

// Why the program gave a reply up (time out, reply too large); empty when it
// did not.
QString gatewayReplyRefusal(const QNetworkReply *reply);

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
// must not be reported as a success. A reply given up for time or size
// keeps no body.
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
