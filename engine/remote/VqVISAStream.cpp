#include "engine/remote/VqVISAStream.h"

#include <QAbstractSocket>
#include <QLocalSocket>

namespace {
// Job ids are 15-bit; this one marks "not drawn yet".
constexpr quint32 kNoJob = 0xFFFFFFFFu;
} // namespace

VqVISAStream::VqVISAStream(QObject* parent) : QObject(parent) {}

VqVISAStream::~VqVISAStream() = default;

void VqVISAStream::sendStatus(quint32 result, quint32 status) {
    writeTo(m_client, remoteframe::statusFrame(result, status));
}

void VqVISAStream::sendData(qint64 kind, const QByteArray& response) {
    writeTo(m_client, remoteframe::dataFrame(kind, response));
}

void VqVISAStream::receivedResponse(uint uiJobId, uint uiCmdResult, uint uiStatus, QByteArray baResponse) {
    QPointer<QIODevice> target;
    bool ours = false;
    for (int i = m_inFlight.size() - 1; i >= 0; --i) {
        InFlight* f = m_inFlight[i];
        if (!f->answered && *f->jobId == uiJobId) {
            f->answered = true;
            target = f->socket;
            ours = true;
            break;
        }
    }
    if (!ours) {
        auto it = m_awaiting.find(uiJobId);
        if (it == m_awaiting.end())
            return;
        target = it.value();
        m_awaiting.erase(it);
    }
    QByteArray frames;
    if (uiCmdResult == 1)
        frames = remoteframe::dataFrame(remoteframe::kKindText, baResponse);
    else if (uiCmdResult == 129)
        frames = remoteframe::dataFrame(remoteframe::kKindBinary, baResponse);
    frames += remoteframe::statusFrame(uiCmdResult, uiStatus);
    writeTo(target, frames);
}

void VqVISAStream::adoptConnection(QIODevice* socket) {
    // The previous client stays connected; its answers still reach it.
    m_client = socket;
    m_readers[socket];
    connect(socket, &QIODevice::readyRead, this, [this, socket] { readCommandFrame(socket); });
    auto gone = [this, socket] { connectionGone(socket); };
    if (auto* local = qobject_cast<QLocalSocket*>(socket))
        connect(local, &QLocalSocket::disconnected, this, gone);
    else if (auto* tcp = qobject_cast<QAbstractSocket*>(socket))
        connect(tcp, &QAbstractSocket::disconnected, this, gone);
    // A socket deleted with its server leaves no reader behind.
    connect(socket, &QObject::destroyed, this, [this, socket] {
        m_readers.erase(socket);
        m_releaseWhenIdle.remove(socket);
    });
    if (socket->bytesAvailable() > 0)
        readCommandFrame(socket);
}

void VqVISAStream::forgetConnections() {
    m_readers.clear();
    m_client = nullptr;
}

void VqVISAStream::connectionGone(QIODevice* socket) {
    m_readers.erase(socket);
    if (m_client == socket)
        m_client = nullptr;
    releaseSocket(socket);
}

void VqVISAStream::releaseSocket(QIODevice* socket) {
    // A command of this socket runs a dialog whose event loop saw it go: the
    // socket's own read notification is still on the stack below that loop,
    // and a deferred delete would run inside the loop. It goes once the
    // command has returned.
    if (m_readDepth.value(socket) > 0) {
        m_releaseWhenIdle.insert(socket);
        return;
    }
    socket->deleteLater();
}

void VqVISAStream::readCommandFrame(QIODevice* socket) {
    auto it = m_readers.find(socket);
    if (it == m_readers.end())
        return;
    it->second.append(socket->readAll());
    QPointer<QIODevice> guard(socket);
    ++m_readDepth[socket];
    runFrames(socket, guard);
    // The outermost read of this socket lets it go, when it went meanwhile.
    if (--m_readDepth[socket] > 0)
        return;
    m_readDepth.remove(socket);
    if (m_releaseWhenIdle.remove(socket) && guard)
        guard->deleteLater();
}

void VqVISAStream::runFrames(QIODevice* socket, const QPointer<QIODevice>& guard) {
    // Every complete frame is run in order; a handler may run a dialog whose
    // event loop reads more of this socket, so the reader is looked up anew.
    for (;;) {
        if (!guard)
            return;
        const auto it = m_readers.find(socket);
        if (it == m_readers.end())
            return;
        QString text;
        const auto got = it->second.next(&text);
        if (got == remoteframe::CommandFrameReader::NeedMore)
            return;
        if (got == remoteframe::CommandFrameReader::Malformed) {
            dropConnection(socket);
            return;
        }
        runCommand(socket, text);
    }
}

void VqVISAStream::runCommand(QIODevice* socket, const QString& text) {
    quint32 jobId = kNoJob;
    InFlight flight{socket, &jobId, false};
    m_inFlight.push_back(&flight);
    const QByteArray bytes = text.toUtf8();
    const int rc = m_writeHandler ? m_writeHandler(&jobId, bytes.constData()) : 1000;
    m_inFlight.removeOne(&flight);
    if (rc != 0) {
        // The command was not handed on (no job id free); say so at once.
        writeTo(flight.socket, remoteframe::statusFrame(2, quint32(rc)));
        return;
    }
    if (!flight.answered && jobId != kNoJob)
        m_awaiting.insert(jobId, flight.socket);
}

void VqVISAStream::writeTo(QIODevice* socket, const QByteArray& frames) {
    if (!socket || !socket->isOpen())
        return;
    socket->write(frames);
    if (auto* local = qobject_cast<QLocalSocket*>(socket))
        local->flush();
    else if (auto* tcp = qobject_cast<QAbstractSocket*>(socket))
        tcp->flush();
}

void VqVISAStream::dropConnection(QIODevice* socket) {
    m_readers.erase(socket);
    if (auto* local = qobject_cast<QLocalSocket*>(socket))
        local->abort();
    else if (auto* tcp = qobject_cast<QAbstractSocket*>(socket))
        tcp->abort();
    if (m_client == socket)
        m_client = nullptr;
    releaseSocket(socket);
}
