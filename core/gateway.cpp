// The WhatsApp messaging gateway: its address, its settings record and the one sending routine.
#include "core/gateway.h"

#include "core/boundedtext.h"
#include "core/database.h"
#include "core/prompts.h"

#include <QHostAddress>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QSqlError>
#include <QSqlQuery>
#include <QTimer>
#include <QUrlQuery>
#include <QWidget>

namespace {

// The shared connection if it is registered (QSqlDatabase::database opens it
// when needed); an invalid handle otherwise.
QSqlDatabase sharedConnection()
{
    const QString name = QLatin1String(kMainConnection);
    return QSqlDatabase::contains(name) ? QSqlDatabase::database(name) : QSqlDatabase();
}

QString withoutTrailingSlashes(QString address)
{
    while (address.endsWith(QLatin1Char('/')))
        address.chop(1);
    return address;
}

QString encodedValue(const QString &value)
{
    // QUrlQuery leaves "+" (and a few other delimiters) alone, and a gateway
    // that decodes its query like a web form would read "+91" as " 91".
    // Handing it fully encoded text makes every value arrive as written.
    return QString::fromLatin1(QUrl::toPercentEncoding(value));
}

QUrl gatewayUrl(const QString &baseAddress, const QString &path, const QList<QPair<QString, QString>> &items)
{
    QUrl url(withoutTrailingSlashes(baseAddress.trimmed()) + path, QUrl::TolerantMode);
    QUrlQuery query;
    for (const auto &item : items)
        query.addQueryItem(item.first, encodedValue(item.second));
    url.setQuery(query);
    return url;
}

bool isLoopbackHost(const QString &host)
{
    if (host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0)
        return true;
    const QHostAddress address(host);
    return !address.isNull() && address.isLoopback();
}

} // namespace

GatewayAddress checkedGatewayAddress()
{
    GatewayAddress checked;
    const QString stored = withoutTrailingSlashes(readGatewaySettings(sharedConnection()).baseUrl.trimmed());
    checked.address = stored.isEmpty() ? QString::fromLatin1(kDefaultGatewayAddress) : stored;
    // The settings screen checks what it saves, but the record can be
    // written by anything that opens the file; the token goes nowhere
    // unchecked.
    checked.acceptable = isAcceptableGatewayAddress(checked.address, &checked.reason);
    return checked;
}

QString gatewayBaseAddress()
{
    const GatewayAddress checked = checkedGatewayAddress();
    return checked.acceptable ? checked.address : QString();
}

GatewaySettings readGatewaySettings(const QSqlDatabase &db)
{
    GatewaySettings settings;
    if (!db.isOpen())
        return settings;
    QSqlQuery query(db);
    if (!query.exec(QStringLiteral("SELECT whatsapp_instance, base_url FROM gateway_settings WHERE id = 1"))
        || !query.next())
        return settings;
    settings.found = true;
    settings.token = query.value(0).toString();
    settings.baseUrl = query.value(1).toString();
    return settings;
}

QString readWhatsAppToken(const QSqlDatabase &db)
{
    return readGatewaySettings(db).token.trimmed();
}

QString fetchWhatsAppToken()
{
    return readWhatsAppToken(sharedConnection());
}

bool isWhatsAppTokenConfigured(const QString &token)
{
    return !token.isEmpty() && token.toLower() != QLatin1String("null");
}

QString maskedToken(const QString &token)
{
    // Short tokens show nothing at all: four characters of six would give
    // most of the secret away.
    const QString bullets(4, QChar(0x2022));
    return token.size() >= 10 ? bullets + token.right(4) : bullets;
}

bool isAcceptableGatewayAddress(const QString &address, QString *reason)
{
    const QString text = address.trimmed();
    if (text.isEmpty())
        return true; // the built-in default
    const QUrl url(text, QUrl::StrictMode);
    QString problem;
    if (!url.isValid() || url.host().isEmpty())
        problem = QStringLiteral("The gateway address must be a full web address, for example %1.")
                      .arg(QLatin1String(kDefaultGatewayAddress));
    else if (url.hasQuery() || url.hasFragment())
        problem = QStringLiteral("The gateway address must not contain \"?\" or \"#\".");
    else if (url.scheme() == QLatin1String("https"))
        problem.clear();
    else if (url.scheme() == QLatin1String("http") && isLoopbackHost(url.host()))
        problem.clear();
    else
        problem = QStringLiteral("The gateway address must start with https:// so that the instance token "
                                 "is never sent unencrypted.");
    if (reason)
        *reason = problem;
    return problem.isEmpty();
}

bool saveGatewaySettings(const QSqlDatabase &db, const QString &newToken, const QString &baseUrl,
                         QString *error)
{
    if (!db.isOpen()) {
        if (error)
            *error = db.lastError().text();
        return false;
    }
    // One statement: row 1 is created when missing, and a NULL token keeps
    // the stored one.
    QSqlQuery query(db);
    query.prepare(QStringLiteral(
        "INSERT INTO gateway_settings (id, whatsapp_instance, base_url) VALUES (1, :token, :base) "
        "ON CONFLICT(id) DO UPDATE SET "
        "whatsapp_instance = COALESCE(excluded.whatsapp_instance, gateway_settings.whatsapp_instance), "
        "base_url = excluded.base_url"));
    const QString token = newToken.trimmed();
    query.bindValue(QStringLiteral(":token"), token.isEmpty() ? QVariant() : QVariant(token));
    query.bindValue(QStringLiteral(":base"), withoutTrailingSlashes(baseUrl.trimmed()));
    if (!query.exec()) {
        if (error)
            *error = saveFailureText(query.lastError());
        return false;
    }
    return true;
}

QUrl whatsAppSendUrl(const QString &baseAddress, const QString &token, const QString &to,
                     const QString &message)
{
    return gatewayUrl(baseAddress, QStringLiteral("/dashboard"),
                      {{QStringLiteral("api_v1"), QStringLiteral("send-whatsapp")},
                       {QStringLiteral("token"), token},
                       {QStringLiteral("to"), to},
                       {QStringLiteral("message"), message}});
}

QUrl whatsAppLinkStateUrl(const QString &baseAddress, const QString &token)
{
    return gatewayUrl(baseAddress, QStringLiteral("/dashboard/plovan_qr"), {{QStringLiteral("token"), token}});
}

namespace {

int hexValue(QChar c)
{
    if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
        return c.unicode() - '0';
    if (c >= QLatin1Char('a') && c <= QLatin1Char('f'))
        return c.unicode() - 'a' + 10;
    if (c >= QLatin1Char('A') && c <= QLatin1Char('F'))
        return c.unicode() - 'A' + 10;
    return -1;
}

// The end of a run of text starting at start that decodes to the token's
// UTF-8 bytes from byte k on, each character read as itself, as a "%XY"
// escape or (for a blank) as "+"; -1 when there is none.
qsizetype encodedTokenEnd(const QString &text, qsizetype start, const QByteArray &token, qsizetype k)
{
    if (k == token.size())
        return start;
    if (start >= text.size())
        return -1;
    const QChar c = text.at(start);
    if (c == QLatin1Char('%') && start + 2 < text.size()) {
        const int high = hexValue(text.at(start + 1));
        const int low = hexValue(text.at(start + 2));
        if (high >= 0 && low >= 0 && static_cast<char>(high * 16 + low) == token.at(k)) {
            const qsizetype end = encodedTokenEnd(text, start + 3, token, k + 1);
            if (end >= 0)
                return end;
        }
    }
    if (c == QLatin1Char('+') && token.at(k) == ' ') {
        const qsizetype end = encodedTokenEnd(text, start + 1, token, k + 1);
        if (end >= 0)
            return end;
    }
    const qsizetype width = c.isHighSurrogate() && start + 1 < text.size() ? 2 : 1;
    const QByteArray bytes = text.mid(start, width).toUtf8();
    if (token.mid(k, bytes.size()) != bytes)
        return -1;
    return encodedTokenEnd(text, start + width, token, k + bytes.size());
}

} // namespace

QString hideToken(const QString &text, const QString &token)
{
    if (token.isEmpty())
        return text;
    const QByteArray bytes = token.toUtf8();
    const QString mask = maskedToken(token);
    QString hidden;
    hidden.reserve(text.size());
    for (qsizetype i = 0; i < text.size();) {
        const qsizetype end = encodedTokenEnd(text, i, bytes, 0);
        if (end > i) {
            hidden += mask;
            i = end;
        } else {
            hidden += text.at(i);
            ++i;
        }
    }
    return hidden;
}

// ---- Bounds on every gateway request ------------------------------------------

namespace {

int g_timeoutMs = 20000;
const char kRefusalProperty[] = "quillmereGatewayRefusal";

void giveUp(QNetworkReply *reply, const QString &reason)
{
    if (reply->isFinished() || !reply->property(kRefusalProperty).toString().isEmpty())
        return;
    reply->setProperty(kRefusalProperty, reason);
    reply->abort();
}

QString tooLargeText()
{
    return QStringLiteral("The gateway's reply is larger than 1 MB; it was refused and nothing of it was used.");
}

} // namespace

int gatewayTimeoutMs()
{
    return g_timeoutMs;
}

void setGatewayTimeoutMs(int milliseconds)
{
    g_timeoutMs = milliseconds > 0 ? milliseconds : 20000;
}

QNetworkReply *startGatewayRequest(QNetworkAccessManager *manager, QNetworkRequest request)
{
    // Another host (or plain http) could be anyone: the token in the query
    // must not follow a redirect there.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::SameOriginRedirectPolicy);
    QNetworkReply *reply = manager->get(request);

    // One deadline for the whole request: a gateway that accepts the
    // connection and then says nothing (or trickles) must not leave the
    // operator waiting for ever.
    const int timeoutMs = gatewayTimeoutMs();
    auto *deadline = new QTimer(reply);
    deadline->setSingleShot(true);
    QObject::connect(deadline, &QTimer::timeout, reply, [reply, timeoutMs] {
        giveUp(reply, QStringLiteral("The gateway did not answer within %1 seconds.")
                          .arg(QLocale::c().toString(timeoutMs / 1000.0, 'g', 3)));
    });
    QObject::connect(reply, &QNetworkReply::finished, deadline, &QTimer::stop);
    deadline->start(timeoutMs);

    QObject::connect(reply, &QNetworkReply::metaDataChanged, reply, [reply] {
        const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
        if (length.isValid() && length.toLongLong() > kGatewayReplyLimit)
            giveUp(reply, tooLargeText());
    });
    // Nothing is read until the reply has finished, so what is buffered is
    // all that came. The buffer is bounded (a huge reply never fills the
    // memory) but with room past the limit: the network layer stops filling
    // it a chunk short of its size, and the reply must still be seen to
    // pass the limit rather than wait for the deadline.
    reply->setReadBufferSize(2 * kGatewayReplyLimit);
    const auto checkSize = [reply] {
        if (reply->bytesAvailable() > kGatewayReplyLimit)
            giveUp(reply, tooLargeText());
    };
    QObject::connect(reply, &QNetworkReply::readyRead, reply, checkSize);
    QObject::connect(reply, &QNetworkReply::downloadProgress, reply, [reply](qint64 received, qint64) {
        if (received > kGatewayReplyLimit)
            giveUp(reply, tooLargeText());
    });
    return reply;
}

QString gatewayReplyRefusal(const QNetworkReply *reply)
{
    const QString refusal = reply->property(kRefusalProperty).toString();
    if (refusal.isEmpty() && reply->bytesAvailable() > kGatewayReplyLimit)
        return tooLargeText();
    return refusal;
}

GatewaySendOutcome interpretSendReply(QNetworkReply *reply, const QString &token)
{
    GatewaySendOutcome outcome;
    const QString refusal = gatewayReplyRefusal(reply);
    if (!refusal.isEmpty()) {
        outcome.errorText = refusal;
        return outcome;
    }
    outcome.body = reply->readAll();
    if (reply->error() != QNetworkReply::NoError) {
        outcome.errorText = hideToken(reply->errorString(), token);
        return outcome;
    }
    const QJsonDocument document = QJsonDocument::fromJson(outcome.body);
    const QJsonValue success = document.object().value(QLatin1String("success"));
    if (document.isObject() && success.isBool() && !success.toBool()) {
        outcome.errorText = QStringLiteral("The gateway did not accept the message.");
        return outcome;
    }
    outcome.delivered = true;
    return outcome;
}

QNetworkReply *sendGatewayMessage(QWidget *screen, const QString &token, const QString &mobile,
                                  const QString &message, const QString &recipientName,
                                  GatewayNotice notice)
{
    const bool reported = notice == GatewayNotice::Reported;
    if (!isWhatsAppTokenConfigured(token)) {
        if (reported)
            Prompts::warning(screen, QStringLiteral("WhatsApp Not Configured"),
                             QStringLiteral("No active WhatsApp instance found.\n\n"
                                            "Open Profile > WhatsApp Gateway and connect the WhatsApp "
                                            "device before sending messages."));
        return nullptr;
    }
    // A blank number would only let the gateway guess; nothing is sent.
    if (mobile.trimmed().isEmpty()) {
        if (reported)
            Prompts::warning(screen, QStringLiteral("No Mobile Number"),
                             QStringLiteral("No mobile number is recorded for %1.\n\n"
                                            "The WhatsApp message was not sent.")
                                 .arg(recipientName));
        return nullptr;
    }

    const GatewayAddress address = checkedGatewayAddress();
    if (!address.acceptable) {
        // The token is not sent to an address that could expose it.
        if (reported)
            Prompts::critical(screen, QStringLiteral("Failed"),
                              QStringLiteral("Could not send message:\n") + address.reason
                                  + QStringLiteral("\n\nServer Response: "));
        return nullptr;
    }

    QNetworkRequest request(whatsAppSendUrl(address.address, token, mobile, message));
    request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/x-www-form-urlencoded"));

    // Certificate errors are never ignored: a gateway whose certificate does
    // not verify gets no token.
    auto *manager = new QNetworkAccessManager(screen);
    QNetworkReply *reply = startGatewayRequest(manager, request);
    const QPointer<QWidget> sender(screen);
    QObject::connect(reply, &QNetworkReply::finished, manager, [=] {
        if (reported) {
            const GatewaySendOutcome outcome = interpretSendReply(reply, token);
            if (outcome.delivered)
                Prompts::information(sender, QStringLiteral("Success"),
                                     QStringLiteral("WhatsApp reminder sent successfully to %1!").arg(recipientName));
            else
                // The whole text, the gateway's answer included, shows the
                // token only masked; of a long answer only its start (the
                // token is masked before the answer is cut, so no piece of
                // it is left unmasked).
                Prompts::critical(sender, QStringLiteral("Failed"),
                                  hideToken(QStringLiteral("Could not send message:\n") + outcome.errorText
                                                + QStringLiteral("\n\nServer Response: ")
                                                + BoundedText::excerpt(hideToken(QString::fromUtf8(outcome.body), token)),
                                            token));
        }
        reply->deleteLater();
        manager->deleteLater();
    });
    return reply;
}
