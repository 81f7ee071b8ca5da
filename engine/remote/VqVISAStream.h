#pragma once
// What the local-socket and the TCP transport share: the accepted
// connections, their command frames and the answers pushed back as frames.
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QVector>

#include <map>

#include "engine/remote/RemoteFrames.h"

class QIODevice;

// The server's write handler: takes a NUL-terminated command, gives its job id.
using VqWriteHandler = int (*)(quint32* jobId, const char* command);

class VqVISAStream : public QObject {
    Q_OBJECT
public:
    explicit VqVISAStream(QObject* parent);
    ~VqVISAStream() override;

    virtual bool isListening() const = 0;
    virtual QString errorString() const = 0;
    virtual void stop() = 0;

    void setWriteHandler(VqWriteHandler handler) { m_writeHandler = handler; }
    // The most recently accepted connection; null when none.
    QIODevice* client() const { return m_client; }
    // One frame to the current client; dropped without one.
    void sendStatus(quint32 result, quint32 status);
    void sendData(qint64 kind, const QByteArray& response);

public slots:
    // An answer of the interpreter: frames by result code, sent to the
    // connection its command came from. Answers to other transports' jobs
    // are not ours and are ignored.
    void receivedResponse(uint uiJobId, uint uiCmdResult, uint uiStatus, QByteArray baResponse);

protected:
    // Takes an accepted socket (QLocalSocket or QTcpSocket) as the client.
    void adoptConnection(QIODevice* socket);
    // Before the server and its sockets go.
    void forgetConnections();

    // What both transports do with their server (QLocalServer or QTcpServer).
    template <class Server> void closeServer(Server*& server) {
        if (!server)
            return;
        forgetConnections();
        server->close();
        delete server;
        server = nullptr;
    }
    // A listen that failed: keeps the reason and drops the server.
    template <class Server> bool listenFailed(Server*& server) {
        m_error = server->errorString();
        delete server;
        server = nullptr;
        return false;
    }
    template <class Server> static bool serverListening(const Server* server) {
        return server && server->isListening();
    }
    template <class Server> QString serverError(const Server* server) const {
        return server ? server->errorString() : m_error;
    }
    template <class Server> void adoptPending(Server* server) {
        while (auto* socket = server->nextPendingConnection())
            adoptConnection(socket);
    }

    // Why the last start failed.
    QString m_error;

private:
    struct InFlight {
        QPointer<QIODevice> socket;
        const quint32* jobId;
        bool answered;
    };

    void readCommandFrame(QIODevice* socket);
    void runFrames(QIODevice* socket, const QPointer<QIODevice>& guard);
    void runCommand(QIODevice* socket, const QString& text);
    void writeTo(QIODevice* socket, const QByteArray& frames);
    void dropConnection(QIODevice* socket);
    void connectionGone(QIODevice* socket);
    // Deletes a socket that has gone, once no command of its own runs.
    void releaseSocket(QIODevice* socket);

    VqWriteHandler m_writeHandler = nullptr;
    QPointer<QIODevice> m_client;
    std::map<QIODevice*, remoteframe::CommandFrameReader> m_readers;
    // Commands inside the write handler now (nested while a handler runs a
    // dialog), and commands handed on whose answer is still to come.
    QVector<InFlight*> m_inFlight;
    QHash<quint32, QPointer<QIODevice>> m_awaiting;
    // Reads of a socket on the stack now (a command's dialog nests them), and
    // sockets that went while one ran.
    QHash<QIODevice*, int> m_readDepth;
    QSet<QIODevice*> m_releaseWhenIdle;
};
