#pragma once
// The remote-control server. Other programs reach the application through it;
// each received command becomes a job whose answer the main window stores back
// here. Only the signals and slots the main window is wired to exist so far:
// no transport is opened.
#include <QByteArray>
#include <QHash>
#include <QObject>
#include <QString>
#include <QStringList>

class VqVISA : public QObject {
    Q_OBJECT
public:
    VqVISA();
    ~VqVISA() override;

    // Answers stored for jobs that have not been sent back yet (no transport).
    QByteArray pendingResponse(uint uiJobId) const { return m_responses.value(uiJobId); }

signals:
    void receivedCommand(uint uiJobId, uint uiFnpIndex, uint uiFlag, QStringList iaPara,
                         QStringList iaRegExpStr);
    void receivedJSONFile(uint uiJobId, QByteArray baPayload);
    void requestJSONFile(uint uiJobId, int iConfigType, qlonglong i64Count);

public slots:
    void storeResponse(uint uiJobId, uint uiCmdResult, uint uiStatus, QByteArray baResponse);
    void storeJSONResponse(uint uiJobId, uint uiCmdResult, uint uiStatus, QString strConfigType,
                           QByteArray baResponse);

private:
    QHash<uint, QByteArray> m_responses;
};
