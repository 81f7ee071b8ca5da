#pragma once
// Start-up trace log: numbered checkpoints ("File <module> <checkpoint>\r\n")
// appended to the file that "SystemLogFile" names, scrambled as one chained
// stream per run so that the file is not plain text.
#include <QByteArray>
#include <QString>

class SystemTraceLog {
public:
    // The fixed key and starting chain value; a reading tool needs the same.
    static constexpr const char* kKey = "StrandixTraceLogKey!?";
    static constexpr int kKeyLength = 21;
    static constexpr quint8 kChainStart = 0x5A;

    // Enabled when path is not empty; an existing file is emptied.
    explicit SystemTraceLog(const QString& path);

    // Appends the record when enabled; a file that cannot be opened loses it.
    void checkpoint(unsigned module, unsigned number);
    // Scrambles bytes, moving the key position and the chain on.
    QByteArray scramble(const QByteArray& bytes);
    // The reverse walk over a whole file from its first byte.
    static QByteArray unscramble(const QByteArray& bytes);

    bool isEnabled() const { return m_enabled; }
    QString path() const { return m_path; }

    // The log of this run, published by main; null outside its life.
    static SystemTraceLog* current();
    static void setCurrent(SystemTraceLog* log);

private:
    bool m_enabled;
    QString m_path;
    qint32 m_keyIndex = 0;
    qint32 m_keyLength = kKeyLength;
    quint8 m_chain = kChainStart;
};

// Records a checkpoint in the current log, when there is one.
void traceCheckpoint(unsigned module, unsigned number);
