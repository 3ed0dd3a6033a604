// A tiny HTTPS server on 127.0.0.1 with a throw-away self-signed certificate made by the openssl command.
#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QHostAddress>
#include <QList>
#include <QProcess>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslKey>
#include <QSslServer>
#include <QSslSocket>
#include <QString>

// Answers every complete request with 200 and a fixed JSON body, and records
// the request targets. Header-only, so any test can include it.
class TinyTlsServer
{
public:
    // Nothing listens until start() succeeds, so baseUrl() called before that carries port 0.
    TinyTlsServer() = default;
    TinyTlsServer(const TinyTlsServer &) = delete;
    TinyTlsServer &operator=(const TinyTlsServer &) = delete;

    // Makes a certificate for 127.0.0.1 in folder and listens on a free port.
    bool start(const QString &folder, QString *error)
    {
        // The key and certificate are written into the caller's folder, which must already exist,
        // and are read back below.
        const QString keyPath = QDir(folder).filePath(QStringLiteral("tls-key.pem"));
        const QString certPath = QDir(folder).filePath(QStringLiteral("tls-cert.pem"));
        QProcess openssl;
        openssl.start(QStringLiteral("openssl"),
                      {QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"), QStringLiteral("ec"),
                       QStringLiteral("-pkeyopt"), QStringLiteral("ec_paramgen_curve:prime256v1"),
                       QStringLiteral("-nodes"), QStringLiteral("-days"), QStringLiteral("2"),
                       QStringLiteral("-subj"), QStringLiteral("/CN=127.0.0.1"),
                       QStringLiteral("-addext"), QStringLiteral("subjectAltName=IP:127.0.0.1"),
                       QStringLiteral("-keyout"), keyPath, QStringLiteral("-out"), certPath});
        // This waits with no time limit. error must point somewhere, because every failure below
        // writes through it.
        if (!openssl.waitForFinished(-1) || openssl.exitCode() != 0) {
            *error = QStringLiteral("openssl failed: ") + QString::fromLocal8Bit(openssl.readAllStandardError());
            return false;
        }
        QFile keyFile(keyPath);
        QFile certFile(certPath);
        if (!keyFile.open(QIODevice::ReadOnly) || !certFile.open(QIODevice::ReadOnly)) {
            *error = QStringLiteral("certificate files missing");
            return false;
        }
        m_certificate = QSslCertificate(certFile.readAll(), QSsl::Pem);
        // QSsl::Ec must match the key type that openssl was asked for above.
        const QSslKey key(keyFile.readAll(), QSsl::Ec, QSsl::Pem);
        if (m_certificate.isNull() || key.isNull()) {
            *error = QStringLiteral("certificate or key unreadable");
            return false;
        }

        // Starting from the default configuration keeps Qt's protocol defaults; only the server's
        // identity and peer mode are set.
        QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
        configuration.setLocalCertificate(m_certificate);
        configuration.setPrivateKey(key);
        configuration.setPeerVerifyMode(QSslSocket::VerifyNone); // the client shows no certificate
        m_server.setSslConfiguration(configuration);
        // QSslServer signals this once a connection has finished its handshake, so serve() sees
        // only sockets that completed it.
        QObject::connect(&m_server, &QTcpServer::pendingConnectionAvailable, &m_server, [this] {
            while (QTcpSocket *socket = m_server.nextPendingConnection())
                serve(socket);
        });
        if (!m_server.listen(QHostAddress::LocalHost, 0)) {
            *error = m_server.errorString();
            return false;
        }
        return true;
    }

    QString baseUrl() const { return QStringLiteral("https://127.0.0.1:%1").arg(m_server.serverPort()); }
    QSslCertificate certificate() const { return m_certificate; }
    // Path and query of every request that got through the handshake.
    const QList<QByteArray> &targets() const { return m_targets; }

private:
    void serve(QTcpSocket *socket)
    {
        QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
            // operator[] creates an empty buffer on a socket's first read.
            QByteArray &buffer = m_buffers[socket];
            buffer += socket->readAll();
            // Only the header block is awaited. Any body is left unread, and every request gets
            // the same answer.
            if (!buffer.contains("\r\n\r\n"))
                return;
            // The target is the second word of the request line; value(1) gives an empty array
            // when the line has fewer words.
            m_targets << buffer.left(buffer.indexOf("\r\n")).split(' ').value(1);
            m_buffers.remove(socket);
            const QByteArray body = "{\"success\": true}";
            socket->write("HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: "
                          + QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n" + body);
            socket->flush();
            socket->disconnectFromHost();
        });
        QObject::connect(socket, &QTcpSocket::disconnected, socket, [this, socket] {
            // The buffer is also dropped here for sockets that close before sending a full header
            // block, so the map never keeps a pointer to a deleted socket.
            m_buffers.remove(socket);
            socket->deleteLater();
        });
    }

    QSslCertificate m_certificate;
    QList<QByteArray> m_targets;
    QHash<QTcpSocket *, QByteArray> m_buffers;
    // Last, so that its sockets go before the state their handlers touch.
    QSslServer m_server;
};
