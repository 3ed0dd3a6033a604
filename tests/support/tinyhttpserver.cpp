// A tiny HTTP server on 127.0.0.1 that records each request and answers as the test says.
#include "support/tinyhttpserver.h"

#include <QElapsedTimer>
#include <QHostAddress>
#include <QSignalSpy>
#include <QTcpSocket>
#include <QTest>

TinyHttpServer::TinyHttpServer(QObject *parent)
    : QTcpServer(parent)
{
    // One signal may stand for several connections, so the loop takes every pending socket.
    connect(this, &QTcpServer::newConnection, this, [this] {
        while (QTcpSocket *socket = nextPendingConnection())
            serve(socket);
    });
}

bool TinyHttpServer::start()
{
    // Port 0 lets the system choose a free port, which serverPort() and baseUrl() then report.
    return listen(QHostAddress::LocalHost, 0);
}

QString TinyHttpServer::baseUrl() const
{
    return QStringLiteral("http://127.0.0.1:%1").arg(serverPort());
}

bool TinyHttpServer::waitForRequests(int n, int timeoutMs)
{
    QElapsedTimer timer;
    timer.start();
    // qWait keeps events flowing, so sockets are served while this waits. A negative timeout waits
    // until n requests have arrived.
    while (m_requests.size() < n && (timeoutMs < 0 || timer.elapsed() < timeoutMs))
        QTest::qWait(10);
    return m_requests.size() >= n;
}

void TinyHttpServer::serve(QTcpSocket *socket)
{
    // Each socket gets its own heap buffer, which is freed when that socket disconnects. Using the
    // socket as the context ends both handlers along with it.
    auto *buffer = new QByteArray;
    connect(socket, &QTcpSocket::readyRead, socket, [this, socket, buffer] {
        buffer->append(socket->readAll());
        tryAnswer(socket, *buffer);
    });
    connect(socket, &QTcpSocket::disconnected, socket, [socket, buffer] {
        delete buffer;
        socket->deleteLater();
    });
}

bool TinyHttpServer::tryAnswer(QTcpSocket *socket, QByteArray &buffer)
{
    // This returns false until the blank line that ends the headers has arrived; the next
    // readyRead tries again with more bytes.
    const int headerEnd = buffer.indexOf("\r\n\r\n");
    if (headerEnd < 0)
        return false;

    HttpRequest request;
    const QList<QByteArray> lines = buffer.left(headerEnd).split('\n');
    const QList<QByteArray> requestLine = lines.value(0).trimmed().split(' ');
    request.method = requestLine.value(0);
    request.target = requestLine.value(1);
    const int question = request.target.indexOf('?');
    request.path = question < 0 ? request.target : request.target.left(question);
    request.rawQuery = question < 0 ? QByteArray() : request.target.mid(question + 1);
    for (int i = 1; i < lines.size(); ++i) {
        const QByteArray line = lines.at(i).trimmed();
        const int colon = line.indexOf(':');
        if (colon > 0)
            request.headers.insert(line.left(colon).trimmed().toLower(), line.mid(colon + 1).trimmed());
    }
    // A missing Content-Length counts as 0. For example, headers ending at index 40 with
    // Content-Length 5 need 40 + 4 + 5 = 49 bytes before the body is taken.
    const int length = request.headers.value("content-length").toInt();
    if (buffer.size() < headerEnd + 4 + length)
        return false;
    request.body = buffer.mid(headerEnd + 4, length);
    buffer.remove(0, headerEnd + 4 + length);

    // The responder sees the request before it is recorded, and requests() holds the request
    // before requestReceived fires.
    const HttpResponse response = m_responder ? m_responder(request) : m_response;
    m_requests << request;

    QByteArray reply = "HTTP/1.1 " + QByteArray::number(response.status) + " Status\r\n";
    reply += "Content-Type: " + response.contentType + "\r\n";
    reply += "Content-Length: " + QByteArray::number(response.body.size()) + "\r\n";
    for (const auto &header : response.extraHeaders)
        reply += header.first + ": " + header.second + "\r\n";
    // Every reply closes the connection, so each socket carries one request.
    reply += "Connection: close\r\n\r\n";
    reply += response.body;
    socket->write(reply);
    socket->flush();
    socket->disconnectFromHost();
    emit requestReceived();
    return true;
}
