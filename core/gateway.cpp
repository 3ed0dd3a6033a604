// The WhatsApp messaging gateway: its address, its settings record and the one sending routine.
#include "core/gateway.h"

#include "core/database.h"
#include "core/prompts.h"

#include <QHostAddress>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QSqlError>
#include <QSqlQuery>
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

QString gatewayBaseAddress()
{
    const QString stored = withoutTrailingSlashes(readGatewaySettings(sharedConnection()).baseUrl.trimmed());
    return stored.isEmpty() ? QString::fromLatin1(kDefaultGatewayAddress) : stored;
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
            *error = query.lastError().text();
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

QString hideToken(QString text, const QString &token)
{
    if (token.isEmpty())
        return text;
    const QString mask = maskedToken(token);
    const QString encoded = encodedValue(token);
    text.replace(encoded, mask);
    text.replace(token, mask);
    return text;
}

GatewaySendOutcome interpretSendReply(QNetworkReply *reply, const QString &token)
{
    GatewaySendOutcome outcome;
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

    QNetworkRequest request(whatsAppSendUrl(gatewayBaseAddress(), token, mobile, message));
    request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/x-www-form-urlencoded"));

    // Certificate errors are never ignored: a gateway whose certificate does
    // not verify gets no token.
    auto *manager = new QNetworkAccessManager(screen);
    QNetworkReply *reply = manager->get(request);
    const QPointer<QWidget> sender(screen);
    QObject::connect(reply, &QNetworkReply::finished, manager, [=] {
        if (reported) {
            const GatewaySendOutcome outcome = interpretSendReply(reply, token);
            if (outcome.delivered)
                Prompts::information(sender, QStringLiteral("Success"),
                                     QStringLiteral("WhatsApp reminder sent successfully to %1!").arg(recipientName));
            else
                Prompts::critical(sender, QStringLiteral("Failed"),
                                  QStringLiteral("Could not send message:\n") + outcome.errorText
                                      + QStringLiteral("\n\nServer Response: ") + QString::fromUtf8(outcome.body));
        }
        reply->deleteLater();
        manager->deleteLater();
    });
    return reply;
}
