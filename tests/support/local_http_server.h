#pragma once

#include <QByteArrayList>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>

#include <memory>

// A test that includes this links Qt Network (tests/CMakeLists.txt, network_tests).
namespace quorvel::tests {

// An HTTP server on 127.0.0.1 that answers every request the same way: a status line, headers and a body; or a
// body of ten megabytes, with or without its length declared, sent as fast as the client takes it; or nothing at all.
class LocalHttpServer : public QObject {
public:
    static constexpr qint64 kTenMegabytes = 10 * 1024 * 1024;
    static constexpr qint64 kChunk = 64 * 1024;

    enum class Mode { answer, flood, floodUndeclared, silent };

    LocalHttpServer()
    {
        QVERIFY(m_server.listen(QHostAddress::LocalHost));
        connect(&m_server, &QTcpServer::newConnection, this, &LocalHttpServer::accept);
    }

    QString address() const { return QStringLiteral("http://127.0.0.1:%1").arg(m_server.serverPort()); }

    void answer(int status, const QByteArray &reason, const QByteArray &type, const QByteArray &body)
    {
        m_mode = Mode::answer;
        m_head = "HTTP/1.1 " + QByteArray::number(status) + ' ' + reason + "\r\nContent-Type: " + type +
                 "\r\nContent-Length: " + QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n";
        m_body = body;
    }
    void json(const QByteArray &body) { answer(200, "OK", "application/json", body); }
    void flood(bool declared)
    {
        m_mode = declared ? Mode::flood : Mode::floodUndeclared;
        m_head = "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\n";
        if (declared)
            m_head += "Content-Length: " + QByteArray::number(kTenMegabytes) + "\r\n";
        m_head += "Connection: close\r\n\r\n";
    }
    void stayingSilent() { m_mode = Mode::silent; }

    int connections() const { return m_connections; }
    QByteArrayList requestLines() const { return m_requestLines; }
    qint64 bodyBytesSent() const { return m_sent; }
    bool clientLeft() const { return m_clientLeft; }

private:
    void accept()
    {
        while (QTcpSocket *socket = m_server.nextPendingConnection()) {
            ++m_connections;
            auto request = std::make_shared<QByteArray>();
            connect(socket, &QTcpSocket::readyRead, socket, [this, socket, request] {
                *request += socket->readAll();
                const qsizetype end = request->indexOf("\r\n\r\n");
                if (end < 0 || socket->property("answered").toBool())
                    return;
                socket->setProperty("answered", true);
                m_requestLines << request->left(request->indexOf("\r\n"));
                respond(socket);
            });
            connect(socket, &QTcpSocket::disconnected, socket, [this, socket] {
                m_clientLeft = true;
                socket->deleteLater();
            });
        }
    }

    void respond(QTcpSocket *socket)
    {
        switch (m_mode) {
        case Mode::silent:
            return;
        case Mode::answer:
            socket->write(m_head + m_body);
            socket->disconnectFromHost();
            return;
        case Mode::flood:
        case Mode::floodUndeclared:
            socket->write(m_head);
            connect(socket, &QTcpSocket::bytesWritten, socket, [this, socket] { pour(socket); });
            pour(socket);
            return;
        }
    }

    // Keeps the outgoing buffer topped up while the client takes what is sent.
    void pour(QTcpSocket *socket)
    {
        while (m_sent < kTenMegabytes && socket->state() == QAbstractSocket::ConnectedState &&
               socket->bytesToWrite() < 2 * kChunk) {
            socket->write(QByteArray(kChunk, ' '));
            m_sent += kChunk;
        }
        if (m_sent >= kTenMegabytes)
            socket->disconnectFromHost();
    }

    QTcpServer m_server;
    Mode m_mode = Mode::answer;
    QByteArray m_head;
    QByteArray m_body;
    int m_connections = 0;
    QByteArrayList m_requestLines;
    qint64 m_sent = 0;
    bool m_clientLeft = false;
};

} // namespace quorvel::tests
