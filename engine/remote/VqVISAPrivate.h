#pragma once
// The server's state: transports, command table, the two logs, the current
// record (the answer stored last) and the jobs still to be answered. The
// handlers are plain functions so that an outside library can call them; they
// reach the one server through a process-wide pointer.
#include <QByteArray>
#include <QMap>
#include <QMutex>
#include <QObject>
#include <QString>
#include <QStringList>

struct RemoteCommandEntry;
class RemoteLogModel;
class VqVISA;
class VqVISALocal;
class VqVISARPC;
class VqVISATCP;

struct RemoteCommandRecord {
    qint64 time = 0; // ms since 1970-01-01 UTC
    quint32 jobId = 0;
    QString command;
    quint32 result = 0;
    quint32 status = 0;
    QByteArray response;
};

class VqVISAPrivate : public QObject {
    Q_OBJECT
public:
    // Host types.
    static constexpr uint kHostLocal = 2;
    static constexpr uint kHostTcp = 4;
    static constexpr uint kHostRpc = 8;
    // Job ids are drawn from 0..32767.
    static constexpr int kJobIdSpace = 32768;
    // Rows kept in each log.
    static constexpr int kLogRows = 10000;
    // The write handler's answer when every job id is pending.
    static constexpr int kStatusJobsFull = 1004;
    // Text colour of a command-log row whose command failed.
    static constexpr quint32 kErrorRowRgb = 0xFF0000;

    explicit VqVISAPrivate(VqVISA* q);
    ~VqVISAPrivate() override;

    static VqVISAPrivate* instance();

    // ---- parsing and lookup ----
    // Header keywords (upper-cased, split at ':') into *header, the
    // blank-separated parameters appended to *params.
    static bool parseCommand(const QString& text, QStringList* header, QStringList* params);
    quint32 lookupCommand(const QStringList& header, quint32* flags, QStringList* regExpKeywords) const;
    static quint32 lookupCommand(const RemoteCommandEntry* table, int count, const QStringList& header,
                                 quint32* flags, QStringList* regExpKeywords);

    // ---- handlers ----
    static int handleWrite(quint32* jobId, const char* command);
    static int handleRead(const quint32* jobId, char* buffer, qint64 capacity, qint64* length);
    static int handleStatus();
    static int handleJsonPush(const quint32* jobId, const char* json);
    static int handleJsonRequest(const quint32* jobId, qint32 configType, char* buffer, qint64 capacity,
                                 qint64* length);

    // ---- transports ----
    bool startLocalServer(const QString& name);
    // An empty address listens on 127.0.0.1.
    bool startTcpServer(const QString& address, quint16 port);
    // False while an RPC transport listens; an empty address listens on
    // 127.0.0.1.
    bool startRpcServer(quint16 port, const QString& address = QString());
    bool isServerRunning(uint hostType) const;
    void stopServer(uint hostType);
    QString serverErrorString(uint hostType) const;
    VqVISALocal* localTransport() const { return m_local; }
    VqVISATCP* tcpTransport() const { return m_tcp; }
    VqVISARPC* rpcTransport() const { return m_rpc; }

    // ---- logs and state ----
    RemoteLogModel* commandLogModel() const { return m_commandLog; }
    RemoteLogModel* inputLogModel() const { return m_inputLog; }
    void clearCommandLog();
    void clearInputLog();
    const RemoteCommandRecord& currentRecord() const { return m_current; }
    int pendingJobCount() const;

    void storeResponse(uint uiJobId, uint uiCmdResult, uint uiStatus, const QByteArray& baResponse);
    void storeJSONResponse(uint uiCmdResult, uint uiStatus, const QString& strConfigType,
                           const QByteArray& baResponse);

    const RemoteCommandEntry* m_table = nullptr;
    qint32 m_tableCount = 0;

private:
    int write(quint32* jobId, const char* command);
    int copyResponse(char* buffer, qint64 capacity, qint64* length) const;
    // Draws a free job id and records the command; false when none is free.
    bool takeJobId(quint32* jobId, const QString& command);
    void appendCommandLogRow();
    void appendInputLogRow(qint64 time, const QString& text);

    VqVISA* q;
    VqVISALocal* m_local = nullptr;
    VqVISATCP* m_tcp = nullptr;
    VqVISARPC* m_rpc = nullptr;
    RemoteLogModel* m_commandLog;
    RemoteLogModel* m_inputLog;
    RemoteCommandRecord m_current;
    QMap<quint32, QString> m_pendingJobs;
    mutable QMutex m_jobLock;
};
