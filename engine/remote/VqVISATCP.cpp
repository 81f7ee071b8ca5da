#include "engine/remote/VqVISATCP.h"

#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>

VqVISATCP::VqVISATCP(QObject* parent) : VqVISAStream(parent) {}

VqVISATCP::~VqVISATCP() {
    stop();
}

bool VqVISATCP::probePort(const QString& address, quint16 port, int timeoutMs) {
    QTcpSocket probe;
    probe.connectToHost(address, port, QIODevice::ReadWrite);
    probe.waitForConnected(timeoutMs);
    const bool free = probe.state() == QAbstractSocket::UnconnectedState;
    probe.abort();
    return free;
}

bool VqVISATCP::start(const QString& address, quint16 port) {
    stop();
    const QString where = address.isEmpty() ? QStringLiteral("127.0.0.1") : address;
    QHostAddress host;
    if (!host.setAddress(where)) {
        m_error = QStringLiteral("Invalid address %1").arg(where);
        return false;
    }
    if (!probePort(where, port, 500)) {
        m_error = QStringLiteral("Port %1 is in use").arg(port);
        return false;
    }
    m_server = new QTcpServer(this);
    if (!m_server->listen(host, port))
        return listenFailed(m_server);
    m_error.clear();
    connect(m_server, &QTcpServer::newConnection, this, &VqVISATCP::slotConnectionEstablished);
    return true;
}

void VqVISATCP::stop() {
    closeServer(m_server);
}

bool VqVISATCP::isListening() const {
    return serverListening(m_server);
}

QString VqVISATCP::errorString() const {
    return serverError(m_server);
}

quint16 VqVISATCP::serverPort() const {
    return m_server ? m_server->serverPort() : 0;
}

QString VqVISATCP::serverAddress() const {
    return m_server ? m_server->serverAddress().toString() : QString();
}

void VqVISATCP::slotConnectionEstablished() {
    adoptPending(m_server);
}
