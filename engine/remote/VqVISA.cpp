#include "engine/remote/VqVISA.h"

#include "engine/remote/RemoteCommandTable.h"
#include "engine/remote/RemoteLogModel.h"
#include "engine/remote/VqVISALocal.h"
#include "engine/remote/VqVISAPrivate.h"
#include "engine/remote/VqVISARPC.h"
#include "engine/remote/VqVISATCP.h"

#include <QDateTime>
#include <QMutexLocker>
#include <QRegularExpression>

#include <cstdlib>
#include <cstring>

namespace {

VqVISAPrivate* g_server = nullptr;

QString logTime(qint64 msecs) {
    return QDateTime::fromMSecsSinceEpoch(msecs).toLocalTime().toString(
        QStringLiteral("yyyy-MM-dd hh:mm:ss.zzz"));
}

QString address16(const void* p) {
    return QStringLiteral("0x%1").arg(quintptr(p), 16, 16, QLatin1Char('0'));
}

// Both texts, as the table spells them, match the header keyword.
bool keywordMatches(const RemoteCommandEntry& row, const char* keyword, const QString& header,
                    QStringList* regExpKeywords) {
    if (!keyword)
        return false;
    if (row.matchFlags & MATCH_REGEX) {
        const QRegularExpression re(QString::fromUtf8(keyword));
        if (!re.match(header).hasMatch())
            return false;
        if (regExpKeywords)
            regExpKeywords->append(header);
        return true;
    }
    return header.compare(QString::fromUtf8(keyword), Qt::CaseInsensitive) == 0;
}

} // namespace

// ---------------------------------------------------------------- VqVISA

VqVISA::VqVISA() : QObject(nullptr), d(new VqVISAPrivate(this)) {}

VqVISA::~VqVISA() {
    delete d;
}

void VqVISA::setCommandTable(const RemoteCommandEntry* table, int count) {
    d->m_table = table;
    d->m_tableCount = count;
}

bool VqVISA::startLocalServer(const QString& name) {
    return d->startLocalServer(name);
}

bool VqVISA::startRpcServer(quint16 port, const QString& address) {
    return d->startRpcServer(port, address);
}

void VqVISA::storeResponse(uint uiJobId, uint uiCmdResult, uint uiStatus, QByteArray baResponse) {
    d->storeResponse(uiJobId, uiCmdResult, uiStatus, baResponse);
}

void VqVISA::storeJSONResponse(uint uiJobId, uint uiCmdResult, uint uiStatus, QString strConfigType,
                               QByteArray baResponse) {
    d->storeJSONResponse(uiCmdResult, uiStatus, strConfigType, baResponse);
}

// --------------------------------------------------------- VqVISAPrivate

VqVISAPrivate::VqVISAPrivate(VqVISA* q)
    : QObject(nullptr), q(q),
      m_commandLog(new RemoteLogModel(
          {QStringLiteral("Timestamp"), QStringLiteral("Command"), QStringLiteral("Return")})),
      m_inputLog(new RemoteLogModel({QStringLiteral("Timestamp"), QStringLiteral("Input")})) {
    g_server = this;
}

VqVISAPrivate::~VqVISAPrivate() {
    stopServer(kHostTcp);
    stopServer(kHostRpc);
    stopServer(kHostLocal);
    delete m_commandLog;
    delete m_inputLog;
    if (g_server == this)
        g_server = nullptr;
}

VqVISAPrivate* VqVISAPrivate::instance() {
    return g_server;
}

bool VqVISAPrivate::parseCommand(const QString& text, QStringList* header, QStringList* params) {
    const int blank = text.indexOf(QLatin1Char(' '));
    const QString head = blank < 0 ? text : text.left(blank);
    const QString rest = blank < 0 ? QString() : text.mid(blank + 1);
    *header = head.toUpper().split(QLatin1Char(':'), Qt::KeepEmptyParts);

    auto inner = [](const QString& w) { return w.size() >= 2 ? w.mid(1, w.size() - 2) : QString(); };
    int start = 0;
    bool inQuotes = false;
    bool quoted = false;
    for (int i = 0; i < rest.size(); ++i) {
        const QChar c = rest.at(i);
        if (c == QLatin1Char('"')) {
            inQuotes = !inQuotes;
            quoted = true;
        } else if (c == QLatin1Char(' ') && !inQuotes) {
            const QString word = rest.mid(start, i - start);
            if (quoted)
                params->append(inner(word));
            else if (!word.isEmpty())
                params->append(word);
            start = i + 1;
            quoted = false;
        }
    }
    QString last = rest.mid(start);
    if (!last.isEmpty()) {
        if (last.startsWith(QLatin1Char('"')) && last.endsWith(QLatin1Char('"')))
            last = inner(last);
        params->append(last);
    }
    return !header->isEmpty();
}

quint32 VqVISAPrivate::lookupCommand(const QStringList& header, quint32* flags,
                                     QStringList* regExpKeywords) const {
    return lookupCommand(m_table, m_tableCount, header, flags, regExpKeywords);
}

quint32 VqVISAPrivate::lookupCommand(const RemoteCommandEntry* table, int count, const QStringList& header,
                                     quint32* flags, QStringList* regExpKeywords) {
    *flags = 0;
    int depth = 0;
    for (int i = 0; table && i < count && depth < header.size(); ++i) {
        const RemoteCommandEntry& row = table[i];
        if (row.level > depth)
            continue;
        if (row.level < depth)
            return 0;
        const QString& word = header.at(depth);
        if (!keywordMatches(row, row.keyword, word, regExpKeywords) &&
            !keywordMatches(row, row.shortKeyword, word, regExpKeywords))
            continue;
        ++depth;
        *flags |= row.preconditions;
        if (depth == header.size())
            return row.functionIndex;
    }
    return 0;
}

bool VqVISAPrivate::takeJobId(quint32* jobId, const QString& command) {
    QMutexLocker lock(&m_jobLock);
    if (m_pendingJobs.size() >= kJobIdSpace)
        return false;
    quint32 id = quint32(std::rand()) % kJobIdSpace;
    // A crowded space is searched in order rather than drawn from without end.
    for (int tries = 0; m_pendingJobs.contains(id) && tries < 64; ++tries)
        id = quint32(std::rand()) % kJobIdSpace;
    while (m_pendingJobs.contains(id))
        id = (id + 1) % kJobIdSpace;
    m_pendingJobs.insert(id, command);
    *jobId = id;
    return true;
}

int VqVISAPrivate::pendingJobCount() const {
    QMutexLocker lock(&m_jobLock);
    return m_pendingJobs.size();
}

int VqVISAPrivate::write(quint32* jobId, const char* command) {
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    const QString text = QString::fromUtf8(command ? command : "");
    quint32 id = 0;
    if (!takeJobId(&id, text))
        return kStatusJobsFull;
    if (jobId)
        *jobId = id;
    appendInputLogRow(now, QStringLiteral("ViWrite(%1, \"%2\")").arg(QString::number(id), text));

    QStringList header, params, regExpKeywords;
    parseCommand(text, &header, &params);
    quint32 flags = 0;
    const quint32 index = lookupCommand(header, &flags, &regExpKeywords);

    m_current.time = now;
    m_current.command = text;
    m_current.jobId = id;
    emit q->receivedCommand(id, index, flags, params, regExpKeywords);
    return 0;
}

int VqVISAPrivate::copyResponse(char* buffer, qint64 capacity, qint64* length) const {
    if (capacity <= 0 || !buffer || !length)
        return 9;
    if (m_current.status != 0)
        return int(m_current.status);
    const qint64 n = qMin<qint64>(capacity, m_current.response.size());
    if (n == 0)
        buffer[0] = '\0';
    else
        std::memcpy(buffer, m_current.response.constData(), size_t(n));
    *length = n;
    return 0;
}

int VqVISAPrivate::handleWrite(quint32* jobId, const char* command) {
    VqVISAPrivate* d = g_server;
    return d ? d->write(jobId, command) : 1000;
}

int VqVISAPrivate::handleRead(const quint32* jobId, char* buffer, qint64 capacity, qint64* length) {
    VqVISAPrivate* d = g_server;
    if (!d)
        return 1000;
    d->appendInputLogRow(QDateTime::currentMSecsSinceEpoch(),
                         QStringLiteral("ViRead(%1, %2, %3, %4)")
                             .arg(QString::number(jobId ? *jobId : 0), address16(buffer),
                                  QString::number(capacity), address16(length)));
    if (capacity <= 0)
        return 9;
    return d->copyResponse(buffer, capacity, length);
}

int VqVISAPrivate::handleStatus() {
    VqVISAPrivate* d = g_server;
    return d ? int(d->m_current.status) : 1000;
}

int VqVISAPrivate::handleJsonPush(const quint32* jobId, const char* json) {
    VqVISAPrivate* d = g_server;
    if (!d)
        return 1000;
    d->m_current.time = QDateTime::currentMSecsSinceEpoch();
    d->m_current.jobId = jobId ? *jobId : 0;
    emit d->q->receivedJSONFile(d->m_current.jobId, QByteArray(json ? json : ""));
    return 0;
}

int VqVISAPrivate::handleJsonRequest(const quint32* jobId, qint32 configType, char* buffer, qint64 capacity,
                                     qint64* length) {
    VqVISAPrivate* d = g_server;
    if (!d)
        return 1000;
    emit d->q->requestJSONFile(jobId ? *jobId : 0, configType, capacity);
    if (d->m_current.status != 0)
        return int(d->m_current.status);
    return d->copyResponse(buffer, capacity, length);
}

namespace {
// A new transport in place of the old one; null while the old one listens.
template <class Transport>
Transport* replaceTransport(Transport*& slot, QObject* parent, VqWriteHandler handler) {
    if (slot && slot->isListening())
        return nullptr;
    auto* transport = new Transport(parent);
    delete slot;
    slot = transport;
    slot->setWriteHandler(handler);
    return slot;
}
} // namespace

bool VqVISAPrivate::startLocalServer(const QString& name) {
    VqVISALocal* transport = replaceTransport(m_local, this, &VqVISAPrivate::handleWrite);
    return transport && transport->start(name);
}

bool VqVISAPrivate::startTcpServer(const QString& address, quint16 port) {
    VqVISATCP* transport = replaceTransport(m_tcp, this, &VqVISAPrivate::handleWrite);
    return transport && transport->start(address, port);
}

bool VqVISAPrivate::startRpcServer(quint16 port, const QString& address) {
    if (m_rpc && m_rpc->isListening())
        return false;
    auto* transport = new VqVISARPC(this);
    delete m_rpc;
    m_rpc = transport;
    for (int slot = 0; slot < 5; ++slot)
        m_rpc->setHandler(slot, VqVISARPC::serialisedHandler(slot));
    m_rpc->setAddress(address);
    return m_rpc->start(port);
}

bool VqVISAPrivate::isServerRunning(uint hostType) const {
    if (hostType == kHostLocal)
        return m_local && m_local->isListening();
    if (hostType == kHostTcp)
        return m_tcp && m_tcp->isListening();
    if (hostType == kHostRpc)
        return m_rpc && m_rpc->isListening();
    return false;
}

void VqVISAPrivate::stopServer(uint hostType) {
    if (hostType == kHostLocal && m_local) {
        m_local->stop();
        delete m_local;
        m_local = nullptr;
    } else if (hostType == kHostTcp && m_tcp) {
        m_tcp->stop();
        delete m_tcp;
        m_tcp = nullptr;
    } else if (hostType == kHostRpc && m_rpc) {
        if (m_rpc->isListening())
            m_rpc->stop();
        delete m_rpc;
        m_rpc = nullptr;
    }
}

QString VqVISAPrivate::serverErrorString(uint hostType) const {
    if (hostType == kHostLocal && m_local)
        return m_local->errorString();
    if (hostType == kHostTcp && m_tcp)
        return m_tcp->errorString();
    if (hostType == kHostRpc && m_rpc)
        return m_rpc->errorString();
    return QString();
}

void VqVISAPrivate::clearCommandLog() {
    m_commandLog->clear();
}

void VqVISAPrivate::clearInputLog() {
    m_inputLog->clear();
}

void VqVISAPrivate::appendInputLogRow(qint64 time, const QString& text) {
    m_inputLog->appendRow({logTime(time), text});
    m_inputLog->keepLastRows(kLogRows);
}

void VqVISAPrivate::appendCommandLogRow() {
    QString ret;
    if (m_current.result == 2)
        ret = QStringLiteral("Error Code: %1").arg(m_current.status);
    else if (m_current.result == 129)
        ret = QStringLiteral("Large Data");
    else {
        const int nul = m_current.response.indexOf('\0');
        ret = QString::fromUtf8(nul < 0 ? m_current.response : m_current.response.left(nul));
    }
    m_commandLog->appendRow({logTime(m_current.time), m_current.command, ret}, m_current.result == 2,
                            kErrorRowRgb);
    m_commandLog->keepLastRows(kLogRows);
}

void VqVISAPrivate::storeResponse(uint uiJobId, uint uiCmdResult, uint uiStatus,
                                  const QByteArray& baResponse) {
    m_current.result = uiCmdResult;
    m_current.status = uiStatus;
    m_current.response = baResponse;
    appendCommandLogRow();
    {
        QMutexLocker lock(&m_jobLock);
        m_pendingJobs.remove(uiJobId);
    }
    if (m_local && m_local->isListening())
        m_local->receivedResponse(uiJobId, uiCmdResult, uiStatus, baResponse);
    if (m_tcp && m_tcp->isListening())
        m_tcp->receivedResponse(uiJobId, uiCmdResult, uiStatus, baResponse);
}

void VqVISAPrivate::storeJSONResponse(uint uiCmdResult, uint uiStatus, const QString& strConfigType,
                                      const QByteArray& baResponse) {
    m_current.command = QStringLiteral("JSON configuration: %1")
                            .arg(strConfigType.isEmpty() ? QStringLiteral("Unknown") : strConfigType);
    m_current.result = uiCmdResult;
    m_current.status = uiStatus;
    m_current.response = baResponse;
    appendCommandLogRow();
}
