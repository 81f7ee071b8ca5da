#include "engine/foundation/SystemTraceLog.h"

#include "platform/sys/SysFiles.h"

#include <QFile>

namespace {
SystemTraceLog* g_current = nullptr;
}

SystemTraceLog::SystemTraceLog(const QString& path) : m_enabled(!path.isEmpty()), m_path(path) {
    // Only a regular file: a pipe put in its place must not hold the start.
    if (m_enabled && QFile::exists(m_path)) {
        QFile f;
        if (vqsys::openRegularFile(f, m_path, QIODevice::WriteOnly))
            f.close();
    }
}

void SystemTraceLog::checkpoint(unsigned module, unsigned number) {
    if (!m_enabled)
        return;
    QFile f;
    if (!vqsys::openRegularFile(f, m_path, QIODevice::WriteOnly | QIODevice::Append))
        return;
    f.write(scramble(QByteArray("File ") + QByteArray::number(module) + ' ' + QByteArray::number(number) +
                     "\r\n"));
}

QByteArray SystemTraceLog::scramble(const QByteArray& bytes) {
    QByteArray out(bytes.size(), '\0');
    for (int i = 0; i < bytes.size(); ++i) {
        const quint8 o = static_cast<quint8>(kKey[m_keyIndex]) ^ m_chain ^ static_cast<quint8>(bytes[i]);
        m_chain = o;
        if (++m_keyIndex >= m_keyLength)
            m_keyIndex = 0;
        out[i] = static_cast<char>(o);
    }
    return out;
}

QByteArray SystemTraceLog::unscramble(const QByteArray& bytes) {
    QByteArray out(bytes.size(), '\0');
    quint8 chain = kChainStart;
    int k = 0;
    for (int i = 0; i < bytes.size(); ++i) {
        const quint8 o = static_cast<quint8>(bytes[i]);
        out[i] = static_cast<char>(static_cast<quint8>(kKey[k]) ^ chain ^ o);
        chain = o;
        if (++k >= kKeyLength)
            k = 0;
    }
    return out;
}

SystemTraceLog* SystemTraceLog::current() {
    return g_current;
}

void SystemTraceLog::setCurrent(SystemTraceLog* log) {
    g_current = log;
}

void traceCheckpoint(unsigned module, unsigned number) {
    if (g_current)
        g_current->checkpoint(module, number);
}
