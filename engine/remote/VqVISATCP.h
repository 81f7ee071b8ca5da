#pragma once
// The TCP transport. It listens on the loopback address unless another
// address is given.
#include "engine/remote/VqVISAStream.h"

#include <QString>

class QTcpServer;

class VqVISATCP : public VqVISAStream {
    Q_OBJECT
public:
    explicit VqVISATCP(QObject* parent);
    ~VqVISATCP() override;

    // An empty address means 127.0.0.1. False when the port is taken (see
    // probePort), the address does not parse or the listen fails.
    bool start(const QString& address, quint16 port);
    void stop() override;
    bool isListening() const override;
    QString errorString() const override;
    quint16 serverPort() const;
    QString serverAddress() const;

    // True (free) when a connection to the port is refused or fails within
    // the timeout; a port that answers or is still connecting is taken.
    static bool probePort(const QString& address, quint16 port, int timeoutMs);

private slots:
    void slotConnectionEstablished();

private:
    QTcpServer* m_server = nullptr;
};
