// The WhatsApp gateway link panel: instance state, link states with the QR picture, offline cache, settings.
#include "app/actionrouting.h"
#include "core/gateway.h"
#include "app/mainwindow.h"
#include "core/whatsapplinkpanel.h"
#include "support/screentest.h"
#include "support/scriptedprompts.h"
#include "support/testdatabase.h"
#include "support/tinyhttpserver.h"

#include <QAction>
#include <QBuffer>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTcpServer>
#include <QTcpSocket>
#include <QUrlQuery>
#include <QtTest>

namespace {

// Every polling comparison below waits with this one limit, so how long a test waits for the panel
// to settle is set in one place.
constexpr int kReplyTimeoutMs = ScreenTest::kNoTimeLimit;
// Stored as the instance token in most tests; the panel is expected to show only its last four
// characters, and the save test checks that no label ever shows the whole token.
const QString kToken = QStringLiteral("INSTANCE-TOKEN-7781");

// A small picture standing in for a QR code, as the gateway sends it.
QByteArray qrPictureBase64()
{
    // Two black squares sit in opposite corners of a white field, so after scaling one sample
    // point lands on black and another on white. The picture is encoded as PNG and then as base64
    // text, the form the gateway's qr field carries.
    QImage image(64, 64, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.fillRect(8, 8, 20, 20, Qt::black);
    painter.fillRect(36, 36, 20, 20, Qt::black);
    painter.end();
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    // Writing through a QBuffer keeps the PNG in memory; no file is written.
    image.save(&buffer, "PNG");
    return png.toBase64();
}

// Builds a body the panel accepts, with success as the JSON value true plus the given status. The
// values are pasted in without escaping, so callers pass only text without quotes or backslashes.
QByteArray linkReply(const QByteArray &status, const QByteArray &qr = QByteArray())
{
    QByteArray body = "{\"success\": true, \"status\": \"" + status + "\"";
    // isNull rather than isEmpty: with the default argument, linkReply("connected") has no qr key
    // at all, not an empty one.
    if (!qr.isNull())
        body += ", \"qr\": \"" + qr + "\"";
    return body + "}";
}

// Inserts row 1, the row the panel reads and storedState checks. A null QVariant is written as SQL
// NULL, so a missing status can be told apart from an empty string. A failed insert ends only this
// helper, but QtTest has already recorded the failure.
void storeSettings(TestDatabase &fixture, const QVariant &token, const QString &baseUrl,
                   const QVariant &status = QVariant(), const QVariant &qr = QVariant())
{
    QVERIFY(fixture.exec(QStringLiteral("INSERT INTO gateway_settings (id, whatsapp_instance, base_url, "
                                        "wa_connection_status, wa_qr_code) VALUES (1, ?, ?, ?, ?)"),
                         {token, baseUrl, status, qr}));
}

QStringList storedState(TestDatabase &fixture)
{
    // Reads the status and QR text of row 1; value(0) gives an empty list when the row is missing.
    // The comparisons below expect a NULL column to read back as an empty string, e.g. {"", ""}
    // right after a plain storeSettings.
    return fixture.rows(QStringLiteral("SELECT wa_connection_status, wa_qr_code FROM gateway_settings WHERE id = 1")).value(0);
}

template<typename T>
T *child(QWidget &panel, const char *name)
{
    // Finds the widget by object name anywhere under the panel. A missing one stops the whole run
    // with qFatal, so a renamed widget shows up as "missing widget" plus its name instead of a
    // null dereference later.
    T *widget = panel.findChild<T *>(QLatin1String(name));
    if (!widget)
        qFatal("missing widget %s", name);
    return widget;
}

QString connectionText(QWidget &panel)
{
    // The status label is what most tests poll, since its text changes only once a reply or
    // failure has been handled.
    return child<QLabel>(panel, "lblWaConnectionStatus")->text();
}

// The address of a gateway that is not running.
QString deadGatewayAddress()
{
    // Port 0 asks the system for a free local port; the listener is closed at once, so connecting
    // to that port is refused rather than left waiting.
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    const quint16 port = probe.serverPort();
    probe.close();
    return QStringLiteral("http://127.0.0.1:%1").arg(port);
}

void pointGatewayAt(TestDatabase &fixture, const QString &address)
{
    // Only the address changes; the token and the status stored by earlier replies stay, so the
    // next fetch shows what was stored before.
    QVERIFY(fixture.exec(QStringLiteral("UPDATE gateway_settings SET base_url = ? WHERE id = 1"), {address}));
}

} // namespace

// Each slot builds its own TestDatabase and, where it needs one, its own TinyHttpServer, so no
// stored settings pass from one test to the next; a slot with a _data twin runs once per row of
// that table.
class TestWhatsAppLinkPanel : public QObject
{
    Q_OBJECT

private slots:
    void unconfiguredTokenAsksNothing_data();
    void unconfiguredTokenAsksNothing();
    void activeTokenIsShownMaskedAndAskedFor();
    void connectedReplyHidesQrAndIsStored();
    void awaitingScanShowsTheQrPicture_data();
    void awaitingScanShowsTheQrPicture();
    void undecodableQrIsReportedButStored();
    void invalidReplyChangesNothing_data();
    void invalidReplyChangesNothing();
    void unknownStatusIsReportedNotStored();
    void unreachableGatewayShowsTheOfflineCache_data();
    void unreachableGatewayShowsTheOfflineCache();
    void closedConnectionStoresNothing();
    void silentGatewayEndsInATimeout_data();
    void silentGatewayEndsInATimeout();
    void oversizedReplyIsStoredNowhere();
    void unsafeStoredAddressIsNeverAsked_data();
    void unsafeStoredAddressIsNeverAsked();
    void refreshButtonAsksAgain();
    void savedSettingsAreUsedAndTokenNeverShownBack();
    void unsafeAddressIsRefused();
    void mainWindowOpensOnePanelFromTheProfileMenu();
};

void TestWhatsAppLinkPanel::unconfiguredTokenAsksNothing_data()
{
    // The rows cover no settings row at all, an empty token, and the literal words null and NULL;
    // every one is expected to count as no token.
    QTest::addColumn<bool>("hasRow");
    QTest::addColumn<QString>("token");
    QTest::newRow("no row") << false << QString();
    QTest::newRow("empty") << true << QString("");
    QTest::newRow("null") << true << QStringLiteral("null");
    QTest::newRow("NULL") << true << QStringLiteral("NULL");
}

void TestWhatsAppLinkPanel::unconfiguredTokenAsksNothing()
{
    QFETCH(bool, hasRow);
    QFETCH(QString, token);
    TestDatabase fixture;
    TinyHttpServer server;
    QVERIFY(server.start());
    if (hasRow)
        storeSettings(fixture, token, server.baseUrl());

    // The panel reads the settings when it is built, so the row must already exist before this
    // line.
    WhatsAppLinkPanel panel;
    QCOMPARE(child<QLabel>(panel, "lblWaStatus")->text(), QStringLiteral("Not Configured"));
    QCOMPARE(child<QLabel>(panel, "lblWaStatus")->styleSheet(), QStringLiteral("color: #EF4444; font-weight: bold;"));
    QVERIFY(child<QGroupBox>(panel, "groupBoxWaConnection")->isHidden());
    // Gives any request the panel might have started 50 ms to reach the server before checking
    // that none arrived.
    QTest::qWait(50);
    QVERIFY(server.requests().isEmpty());
}

void TestWhatsAppLinkPanel::activeTokenIsShownMaskedAndAskedFor()
{
    TestDatabase fixture;
    TinyHttpServer server;
    QVERIFY(server.start());
    server.setResponse({200, linkReply("connected")});
    // The +, / and = characters must be percent-encoded in a query; the check below expects %2B,
    // %2F and %3D, which shows the token is encoded, not pasted in raw.
    const QString token = QStringLiteral("tok+en/=7781");
    storeSettings(fixture, token, server.baseUrl());

    WhatsAppLinkPanel panel;
    QCOMPARE(child<QLabel>(panel, "lblWaStatus")->text(), QStringLiteral("Active (••••7781)"));
    QCOMPARE(child<QLabel>(panel, "lblWaStatus")->styleSheet(), QStringLiteral("color: #10B981; font-weight: bold;"));
    QVERIFY(!child<QGroupBox>(panel, "groupBoxWaConnection")->isHidden());
    // Straight after construction the request has only been sent, so both labels still show their
    // waiting text; the reply is handled later in the event loop.
    QCOMPARE(connectionText(panel), QStringLiteral("Checking connection status..."));
    QCOMPARE(child<QLabel>(panel, "lblQrCode")->text(), QStringLiteral("Loading..."));

    QVERIFY(server.waitForRequests(1, kReplyTimeoutMs));
    const HttpRequest &request = server.requests().first();
    QCOMPARE(request.method, QByteArray("GET"));
    QCOMPARE(request.path, QByteArray("/dashboard/plovan_qr"));
    QCOMPARE(request.rawQuery, QByteArray("token=tok%2Ben%2F%3D7781"));
}

void TestWhatsAppLinkPanel::connectedReplyHidesQrAndIsStored()
{
    TestDatabase fixture;
    TinyHttpServer server;
    QVERIFY(server.start());
    server.setResponse({200, linkReply("connected")});
    // Starts from a stored awaiting-scan state holding a picture, so the connected reply must
    // overwrite both columns: the status becomes connected and the QR text is emptied.
    storeSettings(fixture, kToken, server.baseUrl(), QStringLiteral("awaiting_scan"), QString::fromLatin1(qrPictureBase64()));

    WhatsAppLinkPanel panel;
    panel.show();
    QTRY_COMPARE_WITH_TIMEOUT(connectionText(panel), QStringLiteral("✅ WhatsApp is Connected!"), kReplyTimeoutMs);
    QCOMPARE(child<QLabel>(panel, "lblWaConnectionStatus")->styleSheet(),
             QStringLiteral("color: #10B981; font-weight: bold; font-size: 14px;"));
    QVERIFY(child<QLabel>(panel, "lblQrCode")->isHidden());
    QVERIFY(child<QPushButton>(panel, "btnRefreshQr")->isHidden());
    QCOMPARE(storedState(fixture), (QStringList{"connected", ""}));

    // The gateway goes away: the stored state speaks, and the operator may try again.
    pointGatewayAt(fixture, deadGatewayAddress());
    // Called directly to force a second round trip; with the port refusing the connection, the
    // label falls back to the status the first reply stored.
    panel.fetchWaConnectionStatus();
    QTRY_COMPARE_WITH_TIMEOUT(connectionText(panel), QStringLiteral("✅ WhatsApp Connected (Offline Cache)"), kReplyTimeoutMs);
    QVERIFY(child<QLabel>(panel, "lblQrCode")->isHidden());
    // The refresh button was hidden while connected but is shown again offline, so the operator
    // can retry.
    QVERIFY(!child<QPushButton>(panel, "btnRefreshQr")->isHidden());
    QCOMPARE(storedState(fixture), (QStringList{"connected", ""}));
}

void TestWhatsAppLinkPanel::awaitingScanShowsTheQrPicture_data()
{
    QTest::addColumn<QByteArray>("qr");
    // Plain base64 and a data URL must draw the same picture; the stored QR is compared with
    // exactly what the gateway sent, prefix included.
    QTest::newRow("bare base64") << qrPictureBase64();
    QTest::newRow("data URL") << QByteArray("data:image/png;base64," + qrPictureBase64());
}

void TestWhatsAppLinkPanel::awaitingScanShowsTheQrPicture()
{
    QFETCH(QByteArray, qr);
    TestDatabase fixture;
    TinyHttpServer server;
    QVERIFY(server.start());
    server.setResponse({200, linkReply("awaiting_scan", qr)});
    storeSettings(fixture, kToken, server.baseUrl());

    WhatsAppLinkPanel panel;
    panel.show();
    QTRY_COMPARE_WITH_TIMEOUT(connectionText(panel), QStringLiteral("Status: Awaiting Scan"), kReplyTimeoutMs);
    QCOMPARE(child<QLabel>(panel, "lblWaConnectionStatus")->styleSheet(),
             QStringLiteral("color: #F59E0B; font-weight: bold; font-size: 14px;"));
    QLabel *qrLabel = child<QLabel>(panel, "lblQrCode");
    QVERIFY(!qrLabel->isHidden());
    QVERIFY(!child<QPushButton>(panel, "btnRefreshQr")->isHidden());
    const QImage shown = qrLabel->pixmap().toImage();
    QCOMPARE(shown.size(), QSize(200, 200)); // 64 x 64 scaled to fit, square kept
    // The 64-pixel square is scaled by 200/64 = 3.125, so the first black square, at 8 to 28,
    // covers about 25 to 87; (40,40) lands in it. (150,40) maps back to about (48,13), where the
    // top-right area is white.
    QCOMPARE(shown.pixelColor(40, 40), QColor(Qt::black));
    QCOMPARE(shown.pixelColor(150, 40), QColor(Qt::white));
    QCOMPARE(storedState(fixture), (QStringList{"awaiting_scan", QString::fromLatin1(qr)}));

    // Offline, the stored picture is shown again.
    qrLabel->clear();
    pointGatewayAt(fixture, deadGatewayAddress());
    panel.fetchWaConnectionStatus();
    QTRY_COMPARE_WITH_TIMEOUT(connectionText(panel), QStringLiteral("Status: Awaiting Scan (Offline Cache)"), kReplyTimeoutMs);
    // This can match only if the offline path drew the stored picture again, because the label was
    // cleared before the fetch.
    QCOMPARE(qrLabel->pixmap().toImage(), shown);
    QVERIFY(!qrLabel->isHidden());
}

void TestWhatsAppLinkPanel::undecodableQrIsReportedButStored()
{
    TestDatabase fixture;
    TinyHttpServer server;
    QVERIFY(server.start());
    // The data URL carries base64 that does not decode to an image, so drawing it fails while the
    // status is still stored.
    server.setResponse({200, linkReply("awaiting_scan", "data:image/png;base64,bm90IGEgcGljdHVyZQ==")});
    storeSettings(fixture, kToken, server.baseUrl());

    WhatsAppLinkPanel panel;
    QTRY_COMPARE_WITH_TIMEOUT(connectionText(panel), QStringLiteral("Status: Awaiting Scan"), kReplyTimeoutMs);
    QCOMPARE(child<QLabel>(panel, "lblQrCode")->text(), QStringLiteral("Failed to render QR Code."));
    // Only the status column is checked here; the stored QR text is not compared.
    QCOMPARE(storedState(fixture).value(0), QStringLiteral("awaiting_scan"));

    // An empty string gives the same failure text, so renderQrCode can be handed whatever the
    // cache holds.
    panel.renderQrCode(QString());
    QCOMPARE(child<QLabel>(panel, "lblQrCode")->text(), QStringLiteral("Failed to render QR Code."));
}

void TestWhatsAppLinkPanel::invalidReplyChangesNothing_data()
{
    // Only a JSON object whose success field is the boolean true is accepted; an HTML page, an
    // array, the text "true", false and a missing field all take the invalid-response path.
    QTest::addColumn<QByteArray>("body");
    QTest::newRow("not JSON") << QByteArray("<html>Welcome</html>");
    QTest::newRow("JSON array") << QByteArray("[true]");
    QTest::newRow("success as text") << QByteArray("{\"success\": \"true\", \"status\": \"connected\"}");
    QTest::newRow("success false") << QByteArray("{\"success\": false, \"status\": \"connected\"}");
    QTest::newRow("success missing") << QByteArray("{\"status\": \"connected\"}");
}

void TestWhatsAppLinkPanel::invalidReplyChangesNothing()
{
    QFETCH(QByteArray, body);
    TestDatabase fixture;
    TinyHttpServer server;
    QVERIFY(server.start());
    server.setResponse({200, body, "text/html"});
    storeSettings(fixture, kToken, server.baseUrl(), QStringLiteral("connected"), QString(""));

    WhatsAppLinkPanel panel;
    panel.show();
    QTRY_COMPARE_WITH_TIMEOUT(connectionText(panel), QStringLiteral("Error: Invalid response from server."), kReplyTimeoutMs);
    QCOMPARE(child<QLabel>(panel, "lblWaConnectionStatus")->styleSheet(), QStringLiteral("color: #EF4444; font-weight: bold;"));
    QCOMPARE(child<QLabel>(panel, "lblQrCode")->text(), QString()); // "Loading..." ends with the answer
    QVERIFY(!child<QPushButton>(panel, "btnRefreshQr")->isHidden());
    // An invalid reply leaves the stored status and the empty QR text untouched.
    QCOMPARE(storedState(fixture), (QStringList{"connected", ""}));
}

void TestWhatsAppLinkPanel::unknownStatusIsReportedNotStored()
{
    TestDatabase fixture;
    TinyHttpServer server;
    QVERIFY(server.start());
    server.setResponse({200, linkReply("Connected")}); // letter case counts
    storeSettings(fixture, kToken, server.baseUrl(), QStringLiteral("awaiting_scan"), QStringLiteral("abc"));

    WhatsAppLinkPanel panel;
    QTRY_COMPARE_WITH_TIMEOUT(connectionText(panel), QStringLiteral("Error: Unknown status from server."), kReplyTimeoutMs);
    QCOMPARE(child<QLabel>(panel, "lblQrCode")->text(), QString());
    // The unknown status leaves the status and QR text stored earlier exactly as they were.
    QCOMPARE(storedState(fixture), (QStringList{"awaiting_scan", "abc"}));
}

void TestWhatsAppLinkPanel::unreachableGatewayShowsTheOfflineCache_data()
{
    QTest::addColumn<bool>("serverUp");
    QTest::addColumn<QVariant>("storedStatus");
    QTest::addColumn<QString>("expected");
    // A refused connection with an empty or a NULL stored status gives the plain offline text. An
    // HTTP 500 counts as unreachable, so a stored connected status is shown as the offline cache
    // even though the 500 body carried a QR.
    QTest::newRow("refused, nothing stored") << false << QVariant(QString("")) << "Offline: Unable to verify status.";
    QTest::newRow("refused, status NULL") << false << QVariant() << "Offline: Unable to verify status.";
    QTest::newRow("HTTP 500, connected stored") << true << QVariant(QStringLiteral("connected"))
                                                << "✅ WhatsApp Connected (Offline Cache)";
}

void TestWhatsAppLinkPanel::unreachableGatewayShowsTheOfflineCache()
{
    QFETCH(bool, serverUp);
    QFETCH(QVariant, storedStatus);
    QFETCH(QString, expected);
    TestDatabase fixture;
    TinyHttpServer server;
    QVERIFY(server.start());
    // The server is started in every row, but only the serverUp row points the settings at it.
    server.setResponse({500, linkReply("awaiting_scan", qrPictureBase64())});
    storeSettings(fixture, kToken, serverUp ? server.baseUrl() : deadGatewayAddress(), storedStatus, QVariant());

    WhatsAppLinkPanel panel;
    QTRY_COMPARE_WITH_TIMEOUT(connectionText(panel), expected, kReplyTimeoutMs);
    if (expected.startsWith(QLatin1String("Offline"))) {
        QCOMPARE(child<QLabel>(panel, "lblWaConnectionStatus")->styleSheet(), QStringLiteral("color: #64748B; font-weight: bold;"));
        // "Loading..." gives way to why nothing came.
        QCOMPARE(child<QLabel>(panel, "lblQrCode")->text(), QStringLiteral("Connection refused"));
    }
    // A failed fetch never changes the stored status; toString turns a null QVariant into an empty
    // string, which matches how a NULL column reads back.
    QCOMPARE(storedState(fixture).value(0), storedStatus.toString());
}

void TestWhatsAppLinkPanel::closedConnectionStoresNothing()
{
    TestDatabase fixture;
    TinyHttpServer server;
    QVERIFY(server.start());
    server.setResponse({200, linkReply("connected")});
    storeSettings(fixture, kToken, server.baseUrl());

    WhatsAppLinkPanel panel;
    fixture.db().close(); // before the reply arrives
    QTRY_COMPARE_WITH_TIMEOUT(connectionText(panel), QStringLiteral("✅ WhatsApp is Connected!"), kReplyTimeoutMs);
    // The label still follows the reply, but with the connection closed nothing is written, so the
    // row reads back as blank as it was inserted.
    QCOMPARE(storedState(fixture), (QStringList{"", ""}));
}

void TestWhatsAppLinkPanel::silentGatewayEndsInATimeout_data()
{
    QTest::addColumn<QVariant>("storedStatus");
    QTest::addColumn<QString>("expected");
    QTest::newRow("nothing stored") << QVariant() << "Offline: Unable to verify status.";
    QTest::newRow("connected stored") << QVariant(QStringLiteral("connected")) << "✅ WhatsApp Connected (Offline Cache)";
}

// A gateway that takes the connection and never answers.
void TestWhatsAppLinkPanel::silentGatewayEndsInATimeout()
{
    QFETCH(QVariant, storedStatus);
    QFETCH(QString, expected);
    TestDatabase fixture;
    QTcpServer silent;
    QVERIFY(silent.listen(QHostAddress::LocalHost, 0));
    QList<QTcpSocket *> held;
    // Each accepted socket is kept in held, so the connection stays open and the panel has to give
    // up on its own timer instead of seeing the connection close.
    connect(&silent, &QTcpServer::newConnection, &silent, [&] { held << silent.nextPendingConnection(); });
    storeSettings(fixture, kToken, QStringLiteral("http://127.0.0.1:%1").arg(silent.serverPort()), storedStatus, QVariant());
    // Shortened to 400 ms so the test ends quickly; the message checked below states it as 0.4
    // seconds.
    setGatewayTimeoutMs(400);

    WhatsAppLinkPanel panel;
    QCOMPARE(child<QLabel>(panel, "lblQrCode")->text(), QStringLiteral("Loading..."));
    QTRY_COMPARE_WITH_TIMEOUT(connectionText(panel), expected, kReplyTimeoutMs);
    // Put back with -1 once the panel has given up, before later tests build their panels.
    setGatewayTimeoutMs(-1);
    QVERIFY(!held.isEmpty()); // it was asked, and said nothing
    if (storedStatus.isNull())
        QCOMPARE(child<QLabel>(panel, "lblQrCode")->text(), QStringLiteral("The gateway did not answer within 0.4 seconds."));
    QCOMPARE(storedState(fixture).value(0), storedStatus.toString());
}

// A reply over the limit is cut off: neither shown nor stored.
void TestWhatsAppLinkPanel::oversizedReplyIsStoredNowhere()
{
    TestDatabase fixture;
    TinyHttpServer server;
    QVERIFY(server.start());
    // With n = limit / size rounded down, n + 1 copies are always larger than kGatewayReplyLimit;
    // for example, a limit of 1000 and a size of 300 give n = 3, so 4 copies make 1200 bytes.
    const QByteArray hugeQr = qrPictureBase64().repeated(1 + int(kGatewayReplyLimit / qrPictureBase64().size()));
    server.setResponse({200, linkReply("awaiting_scan", hugeQr)});
    storeSettings(fixture, kToken, server.baseUrl(), QStringLiteral("connected"), QString(""));

    WhatsAppLinkPanel panel;
    QTRY_COMPARE_WITH_TIMEOUT(connectionText(panel), QStringLiteral("✅ WhatsApp Connected (Offline Cache)"), kReplyTimeoutMs);
    // Exactly one request: the cut-off reply is not retried.
    QCOMPARE(server.requests().size(), 1);
    QCOMPARE(storedState(fixture), (QStringList{"connected", ""}));
}

void TestWhatsAppLinkPanel::unsafeStoredAddressIsNeverAsked_data()
{
    QTest::addColumn<QString>("address");
    // Plain http to a remote host, plain http on a private network, and a scheme other than http
    // are all expected to be turned away before any request is sent.
    QTest::newRow("plain http elsewhere") << "http://gw.example.org";
    QTest::newRow("plain http on the LAN") << "http://192.168.1.20:8080";
    QTest::newRow("another scheme") << "ftp://gw.example.org";
}

// Whatever wrote the stored address, the token goes only to https (or to
// this computer).
void TestWhatsAppLinkPanel::unsafeStoredAddressIsNeverAsked()
{
    QFETCH(QString, address);
    TestDatabase fixture;
    storeSettings(fixture, kToken, address);
    WhatsAppLinkPanel panel;
    // A QNetworkReply is a child of its manager, so finding no replies under the panel's manager
    // means no request was started.
    QNetworkAccessManager *manager = panel.findChild<QNetworkAccessManager *>();
    QVERIFY(manager);
    QVERIFY(manager->findChildren<QNetworkReply *>().isEmpty()); // nothing was sent
    QCOMPARE(connectionText(panel), QStringLiteral("Offline: Unable to verify status."));
    QVERIFY2(child<QLabel>(panel, "lblQrCode")->text().contains(QStringLiteral("https://")),
             qPrintable(child<QLabel>(panel, "lblQrCode")->text()));
    // gatewayBaseAddress also gives an empty string when the stored address is one of these.
    QVERIFY(gatewayBaseAddress().isEmpty());
}

void TestWhatsAppLinkPanel::refreshButtonAsksAgain()
{
    TestDatabase fixture;
    TinyHttpServer server;
    QVERIFY(server.start());
    server.setResponse({200, linkReply("awaiting_scan", qrPictureBase64())});
    storeSettings(fixture, kToken, server.baseUrl());

    WhatsAppLinkPanel panel;
    panel.show();
    QTRY_COMPARE_WITH_TIMEOUT(connectionText(panel), QStringLiteral("Status: Awaiting Scan"), kReplyTimeoutMs);
    server.setResponse({200, linkReply("connected")});
    QTest::mouseClick(child<QPushButton>(panel, "btnRefreshQr"), Qt::LeftButton);
    // The click resets the label to the waiting text at once, before the second reply arrives; two
    // requests in all show that the button sent a new one.
    QCOMPARE(connectionText(panel), QStringLiteral("Checking connection status..."));
    QTRY_COMPARE_WITH_TIMEOUT(connectionText(panel), QStringLiteral("✅ WhatsApp is Connected!"), kReplyTimeoutMs);
    QCOMPARE(server.requests().size(), 2);
}

void TestWhatsAppLinkPanel::savedSettingsAreUsedAndTokenNeverShownBack()
{
    TestDatabase fixture;
    // The message boxes are answered by script and recorded, so the titles and icons of the save's
    // notices can be checked below.
    ScriptedPrompts prompts;
    TinyHttpServer server;
    QVERIFY(server.start());
    server.setResponse({200, linkReply("connected")});

    WhatsAppLinkPanel panel;
    panel.show();
    QLineEdit *tokenField = child<QLineEdit>(panel, "txtWaToken");
    QCOMPARE(tokenField->echoMode(), QLineEdit::Password);
    QCOMPARE(child<QLabel>(panel, "lblWaStatus")->text(), QStringLiteral("Not Configured"));

    // The spaces around the typed token are expected to be trimmed: the stored token must equal
    // kToken exactly.
    QTest::keyClicks(tokenField, QStringLiteral(" ") + kToken + QStringLiteral(" "));
    child<QLineEdit>(panel, "txtGatewayAddress")->setText(server.baseUrl());
    QTest::mouseClick(child<QPushButton>(panel, "btnSaveGatewaySettings"), Qt::LeftButton);

    QCOMPARE(prompts.messageTitles(), QStringList{QStringLiteral("Gateway Settings")});
    QCOMPARE(prompts.lastMessage().icon, QMessageBox::Information);
    QCOMPARE(fixture.rows(QStringLiteral("SELECT whatsapp_instance, base_url FROM gateway_settings")),
             (QList<QStringList>{{kToken, server.baseUrl()}}));
    // The field is emptied after saving, so the token is not left in the form.
    QVERIFY(tokenField->text().isEmpty());
    QCOMPARE(child<QLabel>(panel, "lblWaStatus")->text(), QStringLiteral("Active (••••7781)"));
    QTRY_COMPARE_WITH_TIMEOUT(connectionText(panel), QStringLiteral("✅ WhatsApp is Connected!"), kReplyTimeoutMs);
    // kToken holds only letters, digits and hyphens, which need no percent-encoding, so the raw
    // query is "token=" followed by the token unchanged.
    QCOMPARE(server.requests().first().rawQuery, "token=" + kToken.toLatin1());

    // Saving again with an empty token field keeps the token.
    QTest::mouseClick(child<QPushButton>(panel, "btnSaveGatewaySettings"), Qt::LeftButton);
    // The stored token still equals the first one after a save with an empty token field.
    QCOMPARE(fetchWhatsAppToken(), kToken);
    // Every label is searched for the full token, so only the masked form may ever appear.
    for (const QLabel *label : panel.findChildren<QLabel *>())
        QVERIFY2(!label->text().contains(kToken), qPrintable(label->objectName()));
}

void TestWhatsAppLinkPanel::unsafeAddressIsRefused()
{
    TestDatabase fixture;
    ScriptedPrompts prompts;
    storeSettings(fixture, kToken, QStringLiteral("https://gw.example.org"));
    WhatsAppLinkPanel panel;
    QCOMPARE(child<QLineEdit>(panel, "txtGatewayAddress")->text(), QStringLiteral("https://gw.example.org"));

    child<QLineEdit>(panel, "txtWaToken")->setText(QStringLiteral("other-token-0000"));
    // A new token together with a plain-http remote address: the whole save is refused, so neither
    // value reaches the row.
    child<QLineEdit>(panel, "txtGatewayAddress")->setText(QStringLiteral("http://gw.example.org"));
    QTest::mouseClick(child<QPushButton>(panel, "btnSaveGatewaySettings"), Qt::LeftButton);
    QCOMPARE(prompts.lastMessage().icon, QMessageBox::Warning);
    QCOMPARE(prompts.lastMessage().title, QStringLiteral("Gateway Settings"));
    QCOMPARE(fixture.rows(QStringLiteral("SELECT whatsapp_instance, base_url FROM gateway_settings")),
             (QList<QStringList>{{kToken, "https://gw.example.org"}}));
}

void TestWhatsAppLinkPanel::mainWindowOpensOnePanelFromTheProfileMenu()
{
    TestDatabase fixture;
    ScriptedPrompts prompts;
    TinyHttpServer server;
    QVERIFY(server.start());
    server.setResponse({200, linkReply("connected")});
    // The literal text null counts as no token, so the panel opens as not configured.
    storeSettings(fixture, QStringLiteral("null"), server.baseUrl());

    MainWindow window;
    QAction *action = window.findChild<QAction *>(QStringLiteral("actionWhatsApp_Gateway"));
    QVERIFY(action);
    QCOMPARE(action->text(), QStringLiteral("WhatsApp Gateway"));
    QMenu *profileMenu = window.findChild<QMenu *>(QStringLiteral("menuAccount"));
    QVERIFY(profileMenu);
    // The action must be the last entry of the account menu.
    QCOMPARE(profileMenu->actions().last(), action);
    QVERIFY(!routeForAction(action->text(), action->objectName())); // reached outside the keyword table

    action->trigger();
    // Collects the panels among the top-level widgets; the one the action opened has no parent
    // widget, so it is listed there.
    const QList<WhatsAppLinkPanel *> panels = [] {
        QList<WhatsAppLinkPanel *> found;
        for (QWidget *widget : QApplication::topLevelWidgets())
            if (auto *panel = qobject_cast<WhatsAppLinkPanel *>(widget))
                found << panel;
        return found;
    }();
    QCOMPARE(panels.size(), 1);
    WhatsAppLinkPanel *panel = panels.first();
    QVERIFY(!panel->parentWidget());
    QVERIFY(panel->isVisible());
    QCOMPARE(panel->windowTitle(), QStringLiteral("WhatsApp Gateway"));
    QCOMPARE(child<QLabel>(*panel, "lblWaStatus")->text(), QStringLiteral("Not Configured"));

    // Asked for again, the same panel reads the stored instance anew.
    QVERIFY(fixture.exec(QStringLiteral("UPDATE gateway_settings SET whatsapp_instance = ?"), {kToken}));
    // Hidden and then asked for again: the same panel is shown, reads the row anew, shows the
    // masked token and sends a new request.
    panel->hide();
    window.triggerWhatsAppLinkPanel();
    QVERIFY(panel->isVisible());
    QCOMPARE(child<QLabel>(*panel, "lblWaStatus")->text(), QStringLiteral("Active (••••7781)"));
    QTRY_COMPARE_WITH_TIMEOUT(connectionText(*panel), QStringLiteral("✅ WhatsApp is Connected!"), kReplyTimeoutMs);
    int count = 0;
    for (QWidget *widget : QApplication::topLevelWidgets())
        count += qobject_cast<WhatsAppLinkPanel *>(widget) ? 1 : 0;
    // Still exactly one panel, so asking for it twice reuses it instead of opening a second one.
    QCOMPARE(count, 1);
}

// QTEST_MAIN creates the application object and runs every slot, once for each data row where a
// slot has a _data table.
QTEST_MAIN(TestWhatsAppLinkPanel)
#include "tst_whatsapplinkpanel.moc"
