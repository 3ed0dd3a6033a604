// The WhatsApp gateway's settings record, its request and how each sender treats the reply.
#include "core/database.h"
#include "core/gateway.h"
#include "support/screentest.h"
#include "support/scriptedprompts.h"
#include "support/testdatabase.h"
#include "support/tinyhttpserver.h"
#include "support/tinytlsserver.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPointer>
#include <QSignalSpy>
#include <QSslConfiguration>
#include <QTcpServer>
#include <QTcpSocket>
#include <QUrlQuery>
#include <QWidget>
#include <QtTest>

namespace {

// Every wait on a request, a prompt or the manager count in this file uses this one limit, so
// changing it here changes all of them at once.
constexpr int kReplyTimeoutMs = ScreenTest::kNoTimeLimit;

// Writes the settings record as row id 1. The token is a QVariant so that a test can store SQL
// NULL by passing an invalid QVariant, as the "SQL NULL" row of storedTokenIsReadTrimmed does.
void storeSettings(TestDatabase &fixture, const QVariant &token, const QString &baseUrl)
{
    QVERIFY(fixture.exec(QStringLiteral("INSERT INTO gateway_settings (id, whatsapp_instance, base_url) VALUES (1, ?, ?)"),
                         {token, baseUrl}));
}

// A port on 127.0.0.1 that nobody listens on.
quint16 closedPort()
{
    // Listening on port 0 lets the system pick a free port. Closing the probe straight away leaves
    // that port with no listener, so a connect to it is expected to be refused.
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    const quint16 port = probe.serverPort();
    probe.close();
    return port;
}

// Counts the QNetworkAccessManager objects under the screen (findChildren searches recursively by
// default). Tests use it to show that a send makes its manager as a child of the given widget, and
// that the manager is gone once the reply is handled.
int managersOf(const QWidget &screen)
{
    return screen.findChildren<QNetworkAccessManager *>().size();
}

// Collects every log line while it lives.
class LogCapture
{
public:
    // Clearing s_lines first means lines() holds only what was logged since this capture began.
    // The previous handler is saved so the destructor can put it back.
    LogCapture() { s_lines.clear(); m_previous = qInstallMessageHandler(&LogCapture::handle); }
    ~LogCapture() { qInstallMessageHandler(m_previous); }
    // Static because a QtMessageHandler is a plain function pointer and cannot reach a capture
    // object.
    static QStringList lines() { return s_lines; }

private:
    // Keeps only the message text, dropping type and context. It does not pass the line on to the
    // previous handler, so captured lines do not appear in the usual output.
    static void handle(QtMsgType, const QMessageLogContext &, const QString &message) { s_lines << message; }
    static inline QStringList s_lines;
    QtMessageHandler m_previous = nullptr;
};

} // namespace

// Slots fall into three groups: reading and saving the settings record, sending and reporting one
// message, and the limits on a reply (deadline, size, redirects, certificates, token masking).
class TestGateway : public QObject
{
    Q_OBJECT

private slots:
    void storedTokenIsReadTrimmed_data();
    void storedTokenIsReadTrimmed();
    void tokenReadFailsToEmpty();
    void settingsAreSavedInRowOne();
    void baseAddressFallsBackToDefault();
    void gatewayAddressMustBeHttpsOrThisComputer_data();
    void gatewayAddressMustBeHttpsOrThisComputer();
    void maskedTokenNeverShowsTheWholeToken_data();
    void maskedTokenNeverShowsTheWholeToken();

    void sendIsOneGetWithEveryValueEncoded_data();
    void sendIsOneGetWithEveryValueEncoded();
    void unconfiguredTokenSendsNothing_data();
    void unconfiguredTokenSendsNothing();
    void blankMobileSendsNothing_data();
    void blankMobileSendsNothing();
    void gatewayAnswerDecidesTheBox_data();
    void gatewayAnswerDecidesTheBox();
    void refusedConnectionShowsFailedWithEmptyResponse();
    void silentNoticeShowsNothingAndCleansUp_data();
    void silentNoticeShowsNothingAndCleansUp();
    void concurrentRemindersEachNameTheirStudent();
    void tokenIsNeverLogged();
    void untrustedCertificateIsRefused_data();
    void untrustedCertificateIsRefused();

    void silentGatewayEndsInATimeout_data();
    void silentGatewayEndsInATimeout();
    void oversizedReplyIsRefusedAndNotShown_data();
    void oversizedReplyIsRefusedAndNotShown();
    void redirectIsFollowedOnlyToTheSameOrigin_data();
    void redirectIsFollowedOnlyToTheSameOrigin();
    void unsafeStoredAddressIsRefusedOnEveryUse_data();
    void unsafeStoredAddressIsRefusedOnEveryUse();
    void tokenIsMaskedInEveryEncoding_data();
    void tokenIsMaskedInEveryEncoding();
    void echoedTokenIsMaskedInTheFailedBox();
};

// Each row gives the stored value, the token expected back after trimming, and whether that token
// counts as configured. "  inst-42\t" comes back as "inst-42" and is configured. "NULL" and " Null
// " come back as text but count as unconfigured. An empty string and SQL NULL both read as "".
void TestGateway::storedTokenIsReadTrimmed_data()
{
    QTest::addColumn<QVariant>("stored");
    QTest::addColumn<QString>("token");
    QTest::addColumn<bool>("configured");
    QTest::newRow("surrounding blanks") << QVariant(QStringLiteral("  inst-42\t")) << "inst-42" << true;
    QTest::newRow("NULL text") << QVariant(QStringLiteral("NULL")) << "NULL" << false;
    QTest::newRow("Null text") << QVariant(QStringLiteral(" Null ")) << "Null" << false;
    QTest::newRow("empty") << QVariant(QString("")) << "" << false;
    QTest::newRow("SQL NULL") << QVariant() << "" << false;
}

// fetchWhatsAppToken reads without being handed a database, while readWhatsAppToken gets the
// fixture's connection. Both must return the same trimmed text, and the configured check is fed
// the fetched value.
void TestGateway::storedTokenIsReadTrimmed()
{
    QFETCH(QVariant, stored);
    QFETCH(QString, token);
    QFETCH(bool, configured);
    TestDatabase fixture;
    storeSettings(fixture, stored, QString());
    QCOMPARE(fetchWhatsAppToken(), token);
    QCOMPARE(readWhatsAppToken(fixture.db()), token);
    QCOMPARE(isWhatsAppTokenConfigured(fetchWhatsAppToken()), configured);
}

// The three failures are produced in this order because each step destroys what the next one would
// need. No row comes first, then a dropped table makes the statement fail, then the connection
// itself is removed. Every stage, and an invalid QSqlDatabase, gives an empty string rather than
// an error.
void TestGateway::tokenReadFailsToEmpty()
{
    TestDatabase fixture;
    QCOMPARE(fetchWhatsAppToken(), QString()); // no row 1
    QVERIFY(fixture.exec(QStringLiteral("DROP TABLE gateway_settings")));
    QCOMPARE(fetchWhatsAppToken(), QString()); // statement fails
    removeConnection();
    QCOMPARE(fetchWhatsAppToken(), QString()); // no connection
    QCOMPARE(readWhatsAppToken(QSqlDatabase()), QString());
}

void TestGateway::settingsAreSavedInRowOne()
{
    TestDatabase fixture;
    QString error;
    QVERIFY2(saveGatewaySettings(fixture.db(), QStringLiteral("  inst-42  "), QStringLiteral("https://gw.example.org/"), &error),
             qPrintable(error));
    QCOMPARE(fixture.rows(QStringLiteral("SELECT id, whatsapp_instance, base_url FROM gateway_settings")),
             (QList<QStringList>{{"1", "inst-42", "https://gw.example.org"}}));
    QCOMPARE(gatewayBaseAddress(), QStringLiteral("https://gw.example.org"));

    // The link state stays; an empty token field keeps the stored token.
    QVERIFY(fixture.exec(QStringLiteral("UPDATE gateway_settings SET wa_connection_status = 'connected'")));
    // An empty token keeps "inst-42", while an empty base URL is stored as "". The status column
    // set just above survives the save.
    QVERIFY(saveGatewaySettings(fixture.db(), QString(), QString(), &error));
    QCOMPARE(fixture.rows(QStringLiteral("SELECT whatsapp_instance, base_url, wa_connection_status FROM gateway_settings")),
             (QList<QStringList>{{"inst-42", "", "connected"}}));

    // A new token replaces the old one, and the count staying 1 shows that saving updates row 1
    // rather than adding a row.
    QVERIFY(saveGatewaySettings(fixture.db(), QStringLiteral("inst-43"), QString(), &error));
    QCOMPARE(fetchWhatsAppToken(), QStringLiteral("inst-43"));
    QCOMPARE(fixture.count(QStringLiteral("gateway_settings")), 1);
}

// kDefaultGatewayAddress is returned in three cases: no row, a stored address of blanks only, and
// no database connection.
void TestGateway::baseAddressFallsBackToDefault()
{
    TestDatabase fixture;
    const QString fallback = QString::fromLatin1(kDefaultGatewayAddress);
    QCOMPARE(gatewayBaseAddress(), fallback); // no row
    storeSettings(fixture, QStringLiteral("inst-42"), QStringLiteral("   "));
    QCOMPARE(gatewayBaseAddress(), fallback);
    removeConnection();
    QCOMPARE(gatewayBaseAddress(), fallback);
}

void TestGateway::gatewayAddressMustBeHttpsOrThisComputer_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("empty means default") << "" << true;
    QTest::newRow("https") << "https://gw.example.org" << true;
    QTest::newRow("https with port and path") << "https://gw.example.org:8443/api/" << true;
    QTest::newRow("http on this computer") << "http://127.0.0.1:8080" << true;
    QTest::newRow("http localhost") << "http://localhost:8080" << true;
    QTest::newRow("http elsewhere") << "http://gw.example.org" << false;
    QTest::newRow("http on the LAN") << "http://192.168.1.20" << false;
    QTest::newRow("other scheme") << "ftp://gw.example.org" << false;
    QTest::newRow("no scheme") << "gw.example.org" << false;
    QTest::newRow("query") << "https://gw.example.org/?x=1" << false;
}

void TestGateway::gatewayAddressMustBeHttpsOrThisComputer()
{
    QFETCH(QString, address);
    QFETCH(bool, accepted);
    QString reason;
    QCOMPARE(isAcceptableGatewayAddress(address, &reason), accepted);
    // The reason must be empty exactly when the address is accepted, so every refusal carries an
    // explanation and no acceptance carries one.
    QCOMPARE(reason.isEmpty(), accepted);
}

// With the 16-character token the last four characters "WXYZ" follow four bullets. With 4
// characters and with 9 characters only the bullets show.
void TestGateway::maskedTokenNeverShowsTheWholeToken_data()
{
    QTest::addColumn<QString>("token");
    QTest::addColumn<QString>("masked");
    QTest::newRow("long") << "a1b2c3d4e5f6WXYZ" << QStringLiteral("••••WXYZ");
    QTest::newRow("short") << "abcd" << QStringLiteral("••••");
    QTest::newRow("nine") << "123456789" << QStringLiteral("••••");
}

void TestGateway::maskedTokenNeverShowsTheWholeToken()
{
    QFETCH(QString, token);
    QFETCH(QString, masked);
    QCOMPARE(maskedToken(token), masked);
    // Besides the exact form, the masked text must never contain the token itself.
    QVERIFY(!maskedToken(token).contains(token));
}

// The raw query fixes the parameter order (api_v1, token, to, message) and the encoding. A space
// becomes %20, not '+'; '+' becomes %2B; '/', '=', '&', '#', '?' and '%' are escaped; CR and LF
// become %0D and %0A. Non-ASCII text is sent as percent-escaped UTF-8. For example "+91 98765
// 43210" becomes %2B91%2098765%2043210.
void TestGateway::sendIsOneGetWithEveryValueEncoded_data()
{
    QTest::addColumn<QString>("token");
    QTest::addColumn<QString>("mobile");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QByteArray>("rawQuery");
    QTest::newRow("plus and blanks in the number")
        << "inst-42" << "+91 98765 43210" << "Fee due"
        << QByteArray("api_v1=send-whatsapp&token=inst-42&to=%2B91%2098765%2043210&message=Fee%20due");
    QTest::newRow("delimiters and line breaks")
        << "tok+en/=1" << "9876543210" << "a&b=c#d?e\nline 2\r\n50% + more"
        << QByteArray("api_v1=send-whatsapp&token=tok%2Ben%2F%3D1&to=9876543210"
                      "&message=a%26b%3Dc%23d%3Fe%0Aline%202%0D%0A50%25%20%2B%20more");
    QTest::newRow("non-ASCII text")
        << "inst-42" << "9876543210" << QStringLiteral("₹ शुल्क")
        << QByteArray("api_v1=send-whatsapp&token=inst-42&to=9876543210"
                      "&message=%E2%82%B9%20%E0%A4%B6%E0%A5%81%E0%A4%B2%E0%A5%8D%E0%A4%95");
}

void TestGateway::sendIsOneGetWithEveryValueEncoded()
{
    QFETCH(QString, token);
    QFETCH(QString, mobile);
    QFETCH(QString, message);
    QFETCH(QByteArray, rawQuery);
    TestDatabase fixture;
    ScriptedPrompts prompts;
    TinyHttpServer server;
    QVERIFY(server.start());
    server.setResponse({200, "{\"success\": true}"});
    // The trailing slash on the stored address must not produce a doubled slash; the request path
    // is checked below to be exactly "/dashboard".
    storeSettings(fixture, token, server.baseUrl() + QStringLiteral("/"));
    QWidget screen;

    QVERIFY(sendGatewayMessage(&screen, token, mobile, message, QStringLiteral("Asha"), GatewayNotice::Reported));
    // Waiting for both the request and the Success box means the reply has been fully handled
    // before the request is inspected.
    QVERIFY(server.waitForRequests(1, kReplyTimeoutMs));
    QTRY_COMPARE_WITH_TIMEOUT(prompts.messageTitles(), QStringList{QStringLiteral("Success")}, kReplyTimeoutMs);

    QCOMPARE(server.requests().size(), 1);
    const HttpRequest &request = server.requests().first();
    QCOMPARE(request.method, QByteArray("GET"));
    QCOMPARE(request.path, QByteArray("/dashboard"));
    QCOMPARE(request.rawQuery, rawQuery);
    // The form content type is sent even though the GET carries no body.
    QCOMPARE(request.headers.value("content-type"), QByteArray("application/x-www-form-urlencoded"));
    QVERIFY(request.body.isEmpty());
    // What any server decodes is exactly what was given.
    const QUrlQuery decoded(QString::fromLatin1(request.rawQuery));
    // QUrlQuery does not turn '+' into a space. The mobile number and message round-trip here only
    // because spaces are sent as %20 and '+' as %2B.
    QCOMPARE(decoded.queryItemValue(QStringLiteral("to"), QUrl::FullyDecoded), mobile);
    QCOMPARE(decoded.queryItemValue(QStringLiteral("message"), QUrl::FullyDecoded), message);
}

void TestGateway::unconfiguredTokenSendsNothing_data()
{
    QTest::addColumn<QString>("token");
    QTest::addColumn<bool>("reported");
    // Every unconfigured spelling (empty, "NULL", "null") is tried both reported and silent. Row
    // names come out as, for example, "'NULL' silent" and "'' reported".
    for (const QString &token : {QString(), QStringLiteral("NULL"), QStringLiteral("null")}) {
        QTest::addRow("'%s' reported", qPrintable(token)) << token << true;
        QTest::addRow("'%s' silent", qPrintable(token)) << token << false;
    }
}

void TestGateway::unconfiguredTokenSendsNothing()
{
    QFETCH(QString, token);
    QFETCH(bool, reported);
    TestDatabase fixture;
    ScriptedPrompts prompts;
    QWidget screen;

    QNetworkReply *reply = sendGatewayMessage(&screen, token, QStringLiteral("9876543210"), QStringLiteral("Hi"),
                                              QStringLiteral("Asha"),
                                              reported ? GatewayNotice::Reported : GatewayNotice::Silent);
    // An unconfigured token is refused before any request: no reply is returned and no manager is
    // created. Only the reported path shows a Warning box.
    QVERIFY(!reply);
    QCOMPARE(managersOf(screen), 0);
    if (!reported) {
        QVERIFY(prompts.messages().isEmpty());
        return;
    }
    QCOMPARE(prompts.messages().size(), 1);
    QCOMPARE(prompts.lastMessage().icon, QMessageBox::Warning);
    QCOMPARE(prompts.lastMessage().title, QStringLiteral("WhatsApp Not Configured"));
    QVERIFY(prompts.lastMessage().text.startsWith(QStringLiteral("No active WhatsApp instance found.\n\n")));
    QVERIFY(prompts.lastMessage().text.contains(QStringLiteral("WhatsApp Gateway")));
}

void TestGateway::blankMobileSendsNothing_data()
{
    QTest::addColumn<QString>("mobile");
    QTest::addColumn<bool>("reported");
    QTest::newRow("empty, reported") << "" << true;
    QTest::newRow("blanks, reported") << "  " << true;
    QTest::newRow("empty, silent") << "" << false;
}

// No settings row is stored here. The blank mobile number is refused before any address is read,
// so no manager exists and the reported warning names the student ("Asha Rao").
void TestGateway::blankMobileSendsNothing()
{
    QFETCH(QString, mobile);
    QFETCH(bool, reported);
    TestDatabase fixture;
    ScriptedPrompts prompts;
    QWidget screen;

    QVERIFY(!sendGatewayMessage(&screen, QStringLiteral("inst-42"), mobile, QStringLiteral("Hi"),
                                QStringLiteral("Asha Rao"), reported ? GatewayNotice::Reported : GatewayNotice::Silent));
    QCOMPARE(managersOf(screen), 0);
    if (!reported) {
        QVERIFY(prompts.messages().isEmpty());
        return;
    }
    QCOMPARE(prompts.messageTitles(), QStringList{QStringLiteral("No Mobile Number")});
    QCOMPARE(prompts.lastMessage().icon, QMessageBox::Warning);
    QVERIFY(prompts.lastMessage().text.contains(QStringLiteral("Asha Rao")));
}

// Only a 200 whose body is not a JSON object with "success": false counts as delivered, so plain
// text "queued" at 200 is a success. A 500 or a 404 fails whatever the body says.
void TestGateway::gatewayAnswerDecidesTheBox_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<bool>("delivered");
    QTest::newRow("200 success true") << 200 << QByteArray("{\"success\": true}") << true;
    QTest::newRow("200 plain text") << 200 << QByteArray("queued") << true;
    QTest::newRow("200 success false") << 200 << QByteArray("{\"success\": false, \"error\": \"not linked\"}") << false;
    QTest::newRow("500 with body") << 500 << QByteArray("gateway exploded") << false;
    QTest::newRow("404 empty") << 404 << QByteArray() << false;
}

void TestGateway::gatewayAnswerDecidesTheBox()
{
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    QFETCH(bool, delivered);
    TestDatabase fixture;
    ScriptedPrompts prompts;
    TinyHttpServer server;
    QVERIFY(server.start());
    server.setResponse({status, body, "text/plain"});
    const QString token = QStringLiteral("SECRET-TOKEN-0042");
    storeSettings(fixture, token, server.baseUrl());
    QWidget screen;

    QVERIFY(sendGatewayMessage(&screen, token, QStringLiteral("9876543210"), QStringLiteral("Fee due"),
                               QStringLiteral("Asha Rao"), GatewayNotice::Reported));
    // Straight after the send there is exactly one manager under the screen. It is made per send
    // and lives until the reply is handled.
    QCOMPARE(managersOf(screen), 1);
    QTRY_COMPARE_WITH_TIMEOUT(prompts.messages().size(), 1, kReplyTimeoutMs);
    const RecordedPrompt box = prompts.lastMessage();
    if (delivered) {
        QCOMPARE(box.icon, QMessageBox::Information);
        QCOMPARE(box.title, QStringLiteral("Success"));
        QCOMPARE(box.text, QStringLiteral("WhatsApp reminder sent successfully to Asha Rao!"));
    } else {
        QCOMPARE(box.icon, QMessageBox::Critical);
        QCOMPARE(box.title, QStringLiteral("Failed"));
        // A failed box is laid out as "Could not send message:\n" + error line + "\n\nServer
        // Response: " + body. Section 1 is that error line, and it must not be empty even for a
        // 200 that says "success": false.
        QVERIFY2(box.text.startsWith(QStringLiteral("Could not send message:\n")), qPrintable(box.text));
        QVERIFY2(box.text.endsWith(QStringLiteral("\n\nServer Response: ") + QString::fromUtf8(body)), qPrintable(box.text));
        const QString error = box.text.section(QLatin1Char('\n'), 1, 1);
        QVERIFY2(!error.isEmpty(), qPrintable(box.text));
    }
    QVERIFY2(!box.text.contains(token), qPrintable(box.text));
    // The manager and the reply go once the reply is handled.
    QTRY_COMPARE_WITH_TIMEOUT(managersOf(screen), 0, kReplyTimeoutMs);
}

void TestGateway::refusedConnectionShowsFailedWithEmptyResponse()
{
    TestDatabase fixture;
    ScriptedPrompts prompts;
    const QString token = QStringLiteral("SECRET-TOKEN-0042");
    storeSettings(fixture, token, QStringLiteral("http://127.0.0.1:%1").arg(closedPort()));
    QWidget screen;

    QVERIFY(sendGatewayMessage(&screen, token, QStringLiteral("9876543210"), QStringLiteral("Fee due"),
                               QStringLiteral("Asha Rao"), GatewayNotice::Reported));
    QTRY_COMPARE_WITH_TIMEOUT(prompts.messages().size(), 1, kReplyTimeoutMs);
    const RecordedPrompt box = prompts.lastMessage();
    QCOMPARE(box.title, QStringLiteral("Failed"));
    QVERIFY2(box.text.startsWith(QStringLiteral("Could not send message:\n")), qPrintable(box.text));
    // A refused connection has no body, so the text ends right after "Server Response: ".
    QVERIFY2(box.text.endsWith(QStringLiteral("\n\nServer Response: ")), qPrintable(box.text));
    // The bare frame with an empty error line would be exactly this string. Being longer proves an
    // error line sits between the two parts.
    QVERIFY(box.text.size() > QStringLiteral("Could not send message:\n\n\nServer Response: ").size());
    QVERIFY(!box.text.contains(token));
    QTRY_COMPARE_WITH_TIMEOUT(managersOf(screen), 0, kReplyTimeoutMs);
}

void TestGateway::silentNoticeShowsNothingAndCleansUp_data()
{
    QTest::addColumn<int>("status");
    QTest::newRow("delivered") << 200;
    QTest::newRow("server error") << 500;
}

// Run for both 200 and 500: a silent notice shows no box either way, yet its reply and manager are
// still freed.
void TestGateway::silentNoticeShowsNothingAndCleansUp()
{
    QFETCH(int, status);
    TestDatabase fixture;
    ScriptedPrompts prompts;
    TinyHttpServer server;
    QVERIFY(server.start());
    server.setResponse({status, "{}"});
    storeSettings(fixture, QStringLiteral("inst-42"), server.baseUrl());
    QWidget screen;

    // The QPointer turns null when the reply object is deleted, which is how the test observes
    // that the reply was cleaned up.
    QPointer<QNetworkReply> reply = sendGatewayMessage(&screen, fetchWhatsAppToken(), QStringLiteral("9876500000"),
                                                       QStringLiteral("Salary credited"), QStringLiteral("Ravi"),
                                                       GatewayNotice::Silent);
    QVERIFY(reply);
    QVERIFY(server.waitForRequests(1, kReplyTimeoutMs));
    // "Salary credited" is sent as Salary%20credited, using the token read back from the store.
    QCOMPARE(server.requests().first().rawQuery,
             QByteArray("api_v1=send-whatsapp&token=inst-42&to=9876500000&message=Salary%20credited"));
    QTRY_VERIFY_WITH_TIMEOUT(reply.isNull(), kReplyTimeoutMs);
    QTRY_COMPARE_WITH_TIMEOUT(managersOf(screen), 0, kReplyTimeoutMs);
    QVERIFY(prompts.messages().isEmpty());
}

void TestGateway::concurrentRemindersEachNameTheirStudent()
{
    TestDatabase fixture;
    ScriptedPrompts prompts;
    TinyHttpServer server;
    QVERIFY(server.start());
    // Only the number 222 gets a 500. "to=111" does not contain "to=222", so Asha's send succeeds.
    server.setResponder([](const HttpRequest &request) {
        // The second student's number is refused by the gateway.
        return request.rawQuery.contains("to=222") ? HttpResponse{500, "bad number"} : HttpResponse{200, "{}"};
    });
    storeSettings(fixture, QStringLiteral("inst-42"), server.baseUrl());
    QWidget screen;

    QVERIFY(sendGatewayMessage(&screen, QStringLiteral("inst-42"), QStringLiteral("111"), QStringLiteral("a"),
                               QStringLiteral("Asha"), GatewayNotice::Reported));
    QVERIFY(sendGatewayMessage(&screen, QStringLiteral("inst-42"), QStringLiteral("222"), QStringLiteral("b"),
                               QStringLiteral("Bilal"), GatewayNotice::Reported));
    // Two sends in flight on one screen each have their own manager.
    QCOMPARE(managersOf(screen), 2);
    // The two replies may be handled in either order, so outcomes are compared after sorting. Each
    // is reduced to its title and the first line of its text.
    QTRY_COMPARE_WITH_TIMEOUT(prompts.messages().size(), 2, kReplyTimeoutMs);
    QStringList outcomes;
    for (const RecordedPrompt &box : prompts.messages())
        outcomes << box.title + QLatin1Char('|') + box.text.section(QLatin1Char('\n'), 0, 0);
    outcomes.sort();
    QCOMPARE(outcomes, (QStringList{QStringLiteral("Failed|Could not send message:"),
                                    QStringLiteral("Success|WhatsApp reminder sent successfully to Asha!")}));
    // The failed box must carry the gateway's body "bad number" as its server response.
    QVERIFY(prompts.messages().at(0).text.contains(QStringLiteral("bad number"))
            || prompts.messages().at(1).text.contains(QStringLiteral("bad number")));
    QTRY_COMPARE_WITH_TIMEOUT(managersOf(screen), 0, kReplyTimeoutMs);
}

void TestGateway::tokenIsNeverLogged()
{
    TestDatabase fixture;
    ScriptedPrompts prompts;
    TinyHttpServer server;
    QVERIFY(server.start());
    server.setResponse({500, "nope"});
    const QString token = QStringLiteral("SECRET-TOKEN-0042");
    storeSettings(fixture, token, server.baseUrl());
    QWidget screen;
    {
        LogCapture capture;
        QVERIFY(sendGatewayMessage(&screen, token, QStringLiteral("111"), QStringLiteral("a"), QStringLiteral("Asha"),
                                   GatewayNotice::Reported));
        QTRY_COMPARE_WITH_TIMEOUT(prompts.messages().size(), 1, kReplyTimeoutMs);
        QTRY_COMPARE_WITH_TIMEOUT(managersOf(screen), 0, kReplyTimeoutMs);
        for (const QString &line : LogCapture::lines())
            QVERIFY2(!line.contains(token), qPrintable(line));
    }
}

void TestGateway::untrustedCertificateIsRefused_data()
{
    QTest::addColumn<bool>("trusted");
    QTest::newRow("trusted certificate") << true;
    QTest::newRow("self-signed, untrusted") << false;
}

void TestGateway::untrustedCertificateIsRefused()
{
    QFETCH(bool, trusted);
    // The test needs TLS support in Qt; without it the check fails at once.
    QVERIFY(QSslSocket::supportsSsl());
    TestDatabase fixture;
    ScriptedPrompts prompts;
    TinyTlsServer server;
    QString error;
    QVERIFY2(server.start(fixture.directory(), &error), qPrintable(error));
    storeSettings(fixture, QStringLiteral("inst-42"), server.baseUrl());

    // The trusted row proves the server works, so that the other row's
    // refusal comes from the certificate alone.
    const QSslConfiguration original = QSslConfiguration::defaultConfiguration();
    // Changing the default SSL configuration affects the whole process. Restore's destructor puts
    // the original back even when a failed check returns early.
    struct Restore {
        QSslConfiguration configuration;
        ~Restore() { QSslConfiguration::setDefaultConfiguration(configuration); }
    } restore{original};
    if (trusted) {
        QSslConfiguration withTestCa = original;
        // Only the trusted row adds the test server's own certificate as a CA. The other row keeps
        // the default set, which does not include it.
        withTestCa.addCaCertificate(server.certificate());
        QSslConfiguration::setDefaultConfiguration(withTestCa);
    }

    QWidget screen;
    QVERIFY(sendGatewayMessage(&screen, QStringLiteral("inst-42"), QStringLiteral("9876543210"), QStringLiteral("Hi"),
                               QStringLiteral("Asha"), GatewayNotice::Reported));
    QTRY_COMPARE_WITH_TIMEOUT(prompts.messages().size(), 1, kReplyTimeoutMs);
    if (trusted) {
        QCOMPARE(prompts.lastMessage().title, QStringLiteral("Success"));
        QCOMPARE(server.targets().size(), 1);
        QVERIFY(server.targets().first().startsWith("/dashboard?api_v1=send-whatsapp&token=inst-42&"));
    } else {
        QCOMPARE(prompts.lastMessage().title, QStringLiteral("Failed"));
        // No request target was recorded because the handshake failed before any request was sent.
        QVERIFY(server.targets().isEmpty()); // the token never reached the server
    }
    QTRY_COMPARE_WITH_TIMEOUT(managersOf(screen), 0, kReplyTimeoutMs);
}

void TestGateway::silentGatewayEndsInATimeout_data()
{
    QTest::addColumn<bool>("reported");
    QTest::newRow("fee reminder") << true;
    QTest::newRow("salary notice") << false;
}

// A gateway that takes the connection and never answers: the send gives up
// (the test holds the connection open, so nothing but the deadline ends it),
// says why, and its manager and reply go.
void TestGateway::silentGatewayEndsInATimeout()
{
    // The listener accepts connections and never writes, so only the send's own deadline can end
    // the reply.
    QFETCH(bool, reported);
    TestDatabase fixture;
    ScriptedPrompts prompts;
    QTcpServer silent;
    QVERIFY(silent.listen(QHostAddress::LocalHost, 0));
    QList<QTcpSocket *> held;
    // Collecting the accepted sockets lets the test check below that a connection was really made.
    connect(&silent, &QTcpServer::newConnection, &silent, [&] { held << silent.nextPendingConnection(); });
    storeSettings(fixture, QStringLiteral("inst-42"), QStringLiteral("http://127.0.0.1:%1").arg(silent.serverPort()));
    // A deadline of 400 ms keeps the test short. It is reported as "0.4 seconds" in the refusal
    // text.
    setGatewayTimeoutMs(400);
    QWidget screen;

    QPointer<QNetworkReply> reply = sendGatewayMessage(&screen, QStringLiteral("inst-42"), QStringLiteral("9876543210"),
                                                       QStringLiteral("Fee due"), QStringLiteral("Asha"),
                                                       reported ? GatewayNotice::Reported : GatewayNotice::Silent);
    QVERIFY(reply);
    QString givenUp;
    QNetworkReply::NetworkError ending = QNetworkReply::NoError;
    // Connecting after the send misses nothing, because the reply cannot finish until the event
    // loop runs, which first happens inside QTRY below. The refusal and the error are read inside
    // finished, while the reply still exists.
    connect(reply, &QNetworkReply::finished, this, [&] {
        givenUp = gatewayReplyRefusal(reply);
        ending = reply->error();
    });
    QTRY_COMPARE_WITH_TIMEOUT(managersOf(screen), 0, kReplyTimeoutMs);
    // Replaced as soon as the manager is gone, so the 400 ms deadline does not stay set for the
    // later tests.
    setGatewayTimeoutMs(-1);
    QVERIFY(!held.isEmpty());
    // Given up by the deadline, not ended by the gateway.
    QCOMPARE(ending, QNetworkReply::OperationCanceledError);
    QCOMPARE(givenUp, QStringLiteral("The gateway did not answer within 0.4 seconds."));
    if (!reported) {
        QVERIFY(prompts.messages().isEmpty());
        return;
    }
    QCOMPARE(prompts.messageTitles(), QStringList{QStringLiteral("Failed")});
    QCOMPARE(prompts.lastMessage().text,
             QStringLiteral("Could not send message:\nThe gateway did not answer within 0.4 seconds.\n\nServer Response: "));
}

void TestGateway::oversizedReplyIsRefusedAndNotShown_data()
{
    QTest::addColumn<bool>("declaresLength");
    QTest::newRow("length declared") << true;
    QTest::newRow("streamed without a length") << false;
}

void TestGateway::oversizedReplyIsRefusedAndNotShown()
{
    QFETCH(bool, declaresLength);
    TestDatabase fixture;
    ScriptedPrompts prompts;
    // The body is kGatewayReplyLimit + 1000 bytes of padding inside a JSON object that reports
    // success. Without the size limit the box would therefore say Success rather than Failed.
    const QByteArray body = QByteArray("{\"success\": true, \"pad\": \"") + QByteArray(kGatewayReplyLimit + 1000, 'x') + "\"}";
    // A server of its own, so that the reply can come without a length.
    QTcpServer server;
    QVERIFY(server.listen(QHostAddress::LocalHost, 0));
    connect(&server, &QTcpServer::newConnection, &server, [&] {
        QTcpSocket *socket = server.nextPendingConnection();
        connect(socket, &QTcpSocket::readyRead, socket, [socket, body, declaresLength] {
            // The reply is written only once the request's header end "\r\n\r\n" has been read.
            if (!socket->readAll().contains("\r\n\r\n"))
                return;
            QByteArray head = "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nConnection: close\r\n";
            // Without Content-Length, only Connection: close and the disconnect mark the end of
            // the body. This covers the case where the size is known only while reading.
            if (declaresLength)
                head += "Content-Length: " + QByteArray::number(body.size()) + "\r\n";
            socket->write(head + "\r\n" + body);
            socket->disconnectFromHost();
        });
        // Each accepted socket deletes itself once the client side disconnects.
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    });
    storeSettings(fixture, QStringLiteral("inst-42"), QStringLiteral("http://127.0.0.1:%1").arg(server.serverPort()));
    QWidget screen;

    QVERIFY(sendGatewayMessage(&screen, QStringLiteral("inst-42"), QStringLiteral("9876543210"), QStringLiteral("Fee due"),
                               QStringLiteral("Asha"), GatewayNotice::Reported));
    QTRY_COMPARE_WITH_TIMEOUT(prompts.messages().size(), 1, kReplyTimeoutMs);
    QCOMPARE(prompts.lastMessage().title, QStringLiteral("Failed"));
    // The server response part is empty, so none of the oversized body is shown.
    QCOMPARE(prompts.lastMessage().text,
             QStringLiteral("Could not send message:\nThe gateway's reply is larger than 1 MB; it was refused and nothing "
                            "of it was used.\n\nServer Response: "));
    QTRY_COMPARE_WITH_TIMEOUT(managersOf(screen), 0, kReplyTimeoutMs);
}

// "same" redirects to /moved on the gateway itself. "localhost" uses the localhost name with
// elsewhere's port. "port" uses elsewhere's base URL, differing from the gateway by port.
void TestGateway::redirectIsFollowedOnlyToTheSameOrigin_data()
{
    QTest::addColumn<QString>("target");
    QTest::addColumn<bool>("followed");
    QTest::newRow("same host and port") << "same" << true;
    QTest::newRow("another host") << "localhost" << false;
    QTest::newRow("another port") << "port" << false;
}

void TestGateway::redirectIsFollowedOnlyToTheSameOrigin()
{
    QFETCH(QString, target);
    QFETCH(bool, followed);
    TestDatabase fixture;
    ScriptedPrompts prompts;
    TinyHttpServer elsewhere;
    QVERIFY(elsewhere.start());
    elsewhere.setResponse({200, "{\"success\": true}"});
    TinyHttpServer gateway;
    QVERIFY(gateway.start());
    QByteArray location;
    if (target == QLatin1String("same"))
        location = gateway.baseUrl().toLatin1() + "/moved";
    else if (target == QLatin1String("localhost"))
        location = "http://localhost:" + QByteArray::number(elsewhere.port()) + "/collect";
    else
        location = elsewhere.baseUrl().toLatin1() + "/collect";
    gateway.setResponder([location](const HttpRequest &request) {
        if (request.path == "/moved")
            return HttpResponse{200, "{\"success\": true}"};
        // Every other path gets a 302 whose Location carries the original query, token included.
        // Following it to another origin would hand the token over.
        return HttpResponse{302, QByteArray(), "text/plain", {{"Location", location + "?" + request.rawQuery}}};
    });
    const QString token = QStringLiteral("SECRET-TOKEN-0042");
    storeSettings(fixture, token, gateway.baseUrl());
    QWidget screen;

    QVERIFY(sendGatewayMessage(&screen, token, QStringLiteral("9876543210"), QStringLiteral("Fee due"),
                               QStringLiteral("Asha"), GatewayNotice::Reported));
    QTRY_COMPARE_WITH_TIMEOUT(prompts.messages().size(), 1, kReplyTimeoutMs);
    QCOMPARE(prompts.lastMessage().title, followed ? QStringLiteral("Success") : QStringLiteral("Failed"));
    // When followed, the gateway sees the first request and the /moved one; otherwise it sees only
    // the first. In no row may elsewhere get a request.
    QCOMPARE(gateway.requests().size(), followed ? 2 : 1);
    QVERIFY(elsewhere.requests().isEmpty()); // the token never went there
    QVERIFY2(!prompts.lastMessage().text.contains(token), qPrintable(prompts.lastMessage().text));
    QTRY_COMPARE_WITH_TIMEOUT(managersOf(screen), 0, kReplyTimeoutMs);
}

void TestGateway::unsafeStoredAddressIsRefusedOnEveryUse_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<bool>("reported");
    QTest::newRow("plain http elsewhere, reminder") << "http://gw.example.org" << true;
    QTest::newRow("plain http elsewhere, notice") << "http://gw.example.org" << false;
    QTest::newRow("plain http on the LAN") << "http://192.168.1.20:8080" << true;
    QTest::newRow("no scheme") << "gw.example.org" << true;
    QTest::newRow("with a query") << "https://gw.example.org/?token=x" << true;
}

// The settings screen checks what it saves, but the record may have been
// written by anything: every send checks the address again.
void TestGateway::unsafeStoredAddressIsRefusedOnEveryUse()
{
    QFETCH(QString, address);
    QFETCH(bool, reported);
    TestDatabase fixture;
    ScriptedPrompts prompts;
    storeSettings(fixture, QStringLiteral("inst-42"), address);
    QWidget screen;

    QVERIFY(gatewayBaseAddress().isEmpty());
    QVERIFY(!checkedGatewayAddress().acceptable);
    QVERIFY(!sendGatewayMessage(&screen, QStringLiteral("inst-42"), QStringLiteral("9876543210"), QStringLiteral("Fee due"),
                                QStringLiteral("Asha"), reported ? GatewayNotice::Reported : GatewayNotice::Silent));
    QCOMPARE(managersOf(screen), 0);
    if (!reported) {
        QVERIFY(prompts.messages().isEmpty());
        return;
    }
    QCOMPARE(prompts.messageTitles(), QStringList{QStringLiteral("Failed")});
    QVERIFY(prompts.lastMessage().text.startsWith(QStringLiteral("Could not send message:\nThe gateway address must")));
}

void TestGateway::tokenIsMaskedInEveryEncoding_data()
{
    QTest::addColumn<QString>("token");
    QTest::addColumn<QString>("text");
    // This token holds every character that changes under encoding: '+', '/', space, '=', '%' and
    // '&'. The rows show it raw, with upper- and lower-case escapes, form-encoded (space as '+'),
    // partly encoded as a URL might print it, and a token appearing twice, once raw and once with
    // '-' as %2D.
    const QString token = QStringLiteral("ab+c/d e=f%1&g");
    QTest::newRow("as written") << token << QStringLiteral("token=ab+c/d e=f%1&g!");
    QTest::newRow("percent-encoded") << token << QStringLiteral("token=ab%2Bc%2Fd%20e%3Df%251%26g&to=1");
    QTest::newRow("lower-case escapes") << token << QStringLiteral("token=ab%2bc%2fd%20e%3df%251%26g&to=1");
    QTest::newRow("form-encoded") << token << QStringLiteral("token=ab%2Bc%2Fd+e%3Df%251%26g&to=1");
    QTest::newRow("partly encoded, as QUrl shows it") << token << QStringLiteral("Error transferring http://h/d?token=ab%2Bc/d%20e%3Df%251%26g - refused");
    QTest::newRow("twice") << QStringLiteral("SECRET-TOKEN-0042")
                           << QStringLiteral("SECRET-TOKEN-0042 and SECRET%2DTOKEN%2D0042");
}

void TestGateway::tokenIsMaskedInEveryEncoding()
{
    QFETCH(QString, token);
    QFETCH(QString, text);
    const QString hidden = hideToken(text, token);
    QVERIFY2(hidden.contains(maskedToken(token)), qPrintable(hidden));
    QVERIFY2(!hidden.contains(token), qPrintable(hidden));
    // Nothing that decodes to the token is left.
    const QString decoded = QUrl::fromPercentEncoding(hidden.toUtf8());
    QVERIFY2(!decoded.contains(token), qPrintable(decoded));
    // Form decoding turns '+' back into a space first, which catches a leftover
    // "ab%2Bc%2Fd+e%3Df%251%26g".
    QString formDecoded = hidden;
    formDecoded.replace(QLatin1Char('+'), QLatin1Char(' '));
    QVERIFY2(!QUrl::fromPercentEncoding(formDecoded.toUtf8()).contains(token), qPrintable(formDecoded));
    // Text around it stays.
    QVERIFY(hideToken(QStringLiteral("nothing secret here"), token) == QStringLiteral("nothing secret here"));
}

// A gateway that echoes the request in its error page does not get the
// token shown.
void TestGateway::echoedTokenIsMaskedInTheFailedBox()
{
    TestDatabase fixture;
    ScriptedPrompts prompts;
    TinyHttpServer server;
    QVERIFY(server.start());
    // The error page echoes the raw query, the decoded token, and the decoded token with spaces as
    // '+'. With "SECRET TOKEN+0042" these are three different spellings: percent-encoded, raw, and
    // "SECRET+TOKEN+0042".
    server.setResponder([](const HttpRequest &request) {
        const QByteArray token = QUrlQuery(QString::fromLatin1(request.rawQuery))
                                     .queryItemValue(QStringLiteral("token"), QUrl::FullyDecoded)
                                     .toUtf8();
        return HttpResponse{400, "bad request " + request.rawQuery + " for " + token + " / " + QByteArray(token).replace(' ', '+'),
                            "text/plain"};
    });
    const QString token = QStringLiteral("SECRET TOKEN+0042");
    storeSettings(fixture, token, server.baseUrl());
    QWidget screen;

    QVERIFY(sendGatewayMessage(&screen, token, QStringLiteral("9876543210"), QStringLiteral("Fee due"),
                               QStringLiteral("Asha"), GatewayNotice::Reported));
    QTRY_COMPARE_WITH_TIMEOUT(prompts.messages().size(), 1, kReplyTimeoutMs);
    const QString text = prompts.lastMessage().text;
    QCOMPARE(prompts.lastMessage().title, QStringLiteral("Failed"));
    QVERIFY2(text.contains(QStringLiteral("Server Response: bad request")), qPrintable(text));
    QVERIFY(text.count(maskedToken(token)) >= 4); // Qt's error text quotes the URL, the body has three forms
    // No "SECRET" anywhere shows that no partial spelling of the token slipped past the masking.
    QVERIFY2(!text.contains(QStringLiteral("SECRET")), qPrintable(text));
}

// The tests build QWidget screens and show message boxes, so QTEST_MAIN must create a
// QApplication. It does so when the widgets module is linked.
QTEST_MAIN(TestGateway)
#include "tst_gateway.moc"
