#include "engine/foundation/ReportFile.h"

ReportFile::ReportFile(const QString& fileName) : m_file(fileName) {}

bool ReportFile::open() {
    m_error = NoError;
    if (!m_file.open(QIODevice::WriteOnly)) {
        m_error = CannotOpen;
        return false;
    }
    return true;
}

void ReportFile::flush(bool always) {
    if (m_pending.size() > kBlockBytes || (always && !m_pending.isEmpty())) {
        // After a failed write nothing more is written: the file is dropped.
        if (m_error == NoError && m_file.write(m_pending) != m_pending.size())
            m_error = CannotWrite;
        m_pending.clear();
    }
}

bool ReportFile::write(const QByteArray& bytes) {
    flush(true);
    if (m_error == NoError && m_file.write(bytes) != bytes.size())
        m_error = CannotWrite;
    return m_error == NoError;
}

bool ReportFile::commit() {
    flush(true);
    if (m_error != NoError || !m_file.isOpen()) {
        cancel();
        if (m_error == NoError)
            m_error = CannotWrite;
        return false;
    }
    if (!m_file.commit()) {
        m_error = CannotWrite;
        return false;
    }
    return true;
}

void ReportFile::cancel() {
    if (m_file.isOpen())
        m_file.cancelWriting();
    m_pending.clear();
}
