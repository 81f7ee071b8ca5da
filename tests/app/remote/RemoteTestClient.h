#pragma once
// A remote-control client as another program would be one: it writes command
// frames to the program's socket and reads the answer frames back, blocking
// with a time limit. It lives on the thread that made it, so a test can run
// it beside the GUI thread that serves it.
#include "engine/remote/RemoteFrames.h"

#include <QDataStream>
#include <QElapsedTimer>
#include <QLocalSocket>
#include <QThread>
#include <QString>
#include <QtEndian>

#include <memory>

struct RemoteAnswer {
    bool complete = false;
    quint32 result = ~0u;
    quint32 status = ~0u;
    QString text;
    // "result/status" or "result/status:text", for failure messages.
    QString describe() const {
        QString s = QStringLiteral("%1/%2").arg(result).arg(status);
        if (result == 1)
            s += QLatin1Char(':') + text;
        return s;
    }
};

class RemoteTestClient {
public:
    bool connectTo(const QString& path, int timeoutMs = 10000) {
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < timeoutMs) {
            m_socket = std::make_unique<QLocalSocket>();
            m_socket->connectToServer(path);
            if (m_socket->waitForConnected(500))
                return true;
            QThread::msleep(100);
        }
        return false;
    }

    // The limit only guards against a program that never answers: a command
    // that saves or opens a file runs long on a loaded machine.
    RemoteAnswer ask(const QString& command, int timeoutMs = 120000) {
        RemoteAnswer a;
        if (!m_socket)
            return a;
        m_socket->write(remoteframe::textFrame(command));
        m_socket->flush();
        QElapsedTimer t;
        t.start();
        for (;;) {
            if (take(&a))
                return a;
            if (t.elapsed() > timeoutMs || m_socket->state() != QLocalSocket::ConnectedState)
                return a;
            if (!m_socket->waitForReadyRead(100))
                continue;
            m_buffer += m_socket->readAll();
        }
    }

    // Writes a command and does not wait for its answer.
    bool send(const QString& command) {
        if (!m_socket)
            return false;
        m_socket->write(remoteframe::textFrame(command));
        return m_socket->flush() || m_socket->bytesToWrite() == 0;
    }
    // Goes away at once, as a client that gave up waiting does.
    void leave() {
        if (m_socket)
            m_socket->abort();
        m_socket.reset();
    }

    // The text of a text answer; the answer's description otherwise.
    QString text(const QString& command) {
        const RemoteAnswer a = ask(command);
        return a.result == 1 && a.status == 0 ? a.text
                                              : QStringLiteral("<") + a.describe() + QLatin1Char('>');
    }

private:
    // Takes the frames of one answer from the buffer: a data frame, if any,
    // then the status frame that ends it.
    bool take(RemoteAnswer* a) {
        int at = 0;
        while (m_buffer.size() - at >= 16) {
            const auto* p = reinterpret_cast<const uchar*>(m_buffer.constData() + at);
            const qint64 kind = qFromBigEndian<qint64>(p + 8);
            if (kind == remoteframe::kKindStatus) {
                if (m_buffer.size() - at < 24)
                    return false;
                a->result = qFromBigEndian<quint32>(p + 16);
                a->status = qFromBigEndian<quint32>(p + 20);
                a->complete = true;
                m_buffer.remove(0, at + 24);
                return true;
            }
            if (m_buffer.size() - at < 20)
                return false;
            const quint32 n = qFromBigEndian<quint32>(p + 16);
            if (kind == remoteframe::kKindText) {
                const int bytes = n == 0xFFFFFFFFu ? 0 : int(n);
                if (m_buffer.size() - at < 20 + bytes)
                    return false;
                QString t(bytes / 2, Qt::Uninitialized);
                for (int i = 0; i < bytes / 2; ++i)
                    t[i] = QChar(qFromBigEndian<quint16>(p + 20 + 2 * i));
                a->text = t;
                at += 20 + bytes;
            } else {
                // A binary answer: a 64-bit length and the bytes; not expected here.
                if (m_buffer.size() - at < 24)
                    return false;
                const qint64 len = qFromBigEndian<qint64>(p + 16);
                if (m_buffer.size() - at < 24 + len)
                    return false;
                at += 24 + int(len);
            }
        }
        return false;
    }

    std::unique_ptr<QLocalSocket> m_socket;
    QByteArray m_buffer;
};
