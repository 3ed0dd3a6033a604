// A tiny HTTP server on 127.0.0.1 that records each request and answers as the test says.
#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <QTcpServer>
#include <functional>

struct HttpRequest
{
    QByteArray method;
    QByteArray target;   // path and query exactly as sent
    QByteArray path;     // before '?'
    QByteArray rawQuery; // after '?', still percent-encoded
    QHash<QByteArray, QByteArray> headers; // names lower-cased
    QByteArray body;
};

struct HttpResponse
{
    int status = 200;
    QByteArray body;
    QByteArray contentType = "application/json";
    QList<QPair<QByteArray, QByteArray>> extraHeaders; // for example {"Location", "..."}
};

class TinyHttpServer : public QTcpServer
{
    Q_OBJECT

public:
    explicit TinyHttpServer(QObject *parent = nullptr);

    // Listens on 127.0.0.1 on a free port.
    bool start();
    quint16 port() const { return serverPort(); }
    // "http://127.0.0.1:<port>"
    QString baseUrl() const;

    // Every request gets this answer unless a responder is set.
    void setResponse(const HttpResponse &response) { m_response = response; }
    void setResponder(std::function<HttpResponse(const HttpRequest &)> responder) { m_responder = std::move(responder); }

    const QList<HttpRequest> &requests() const { return m_requests; }
    // Spins the event loop until n requests have arrived; with a time
    // given, no longer than that (a check that none arrives).
    bool waitForRequests(int n, int timeoutMs = -1);

signals:
    void requestReceived();

private:
    void serve(QTcpSocket *socket);
    bool tryAnswer(QTcpSocket *socket, QByteArray &buffer);

    HttpResponse m_response;
    std::function<HttpResponse(const HttpRequest &)> m_responder;
    QList<HttpRequest> m_requests;
};
