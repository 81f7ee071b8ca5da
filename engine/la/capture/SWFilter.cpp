/*
 * Removes pulses shorter than a width from chosen channels of a capture. filterBlock takes the
 * store block by block: it saves the captured values when fBackup is set, loads them from that
 * backup, flattens short pulses and writes a filtered file. Once this has worked for the whole
 * capture, rebuildStore empties the store and refills it from the files. As values come from the
 * backups, a later pass with another width starts from the captured values. Levels and edge times
 * carry over between blocks, so blocks must go in rising order.
 */
#include "engine/la/capture/SWFilter.h"

#include "engine/foundation/Formatting.h"
#include "engine/foundation/PathHelpers.h"
#include "engine/foundation/SampleStore.h"
#include "engine/foundation/TempFileBuffer.h"

#include <QCoreApplication>
#include <QtEndian>
#include <cstdio>
#include <cstring>
#include <memory>

namespace {

struct FileCloser {
    void operator()(FILE* f) const {
        if (f)
            std::fclose(f);
    }
};
using File = std::unique_ptr<FILE, FileCloser>;

File openBlockFile(const QString& name, const char* mode) {
    return File(openFileUtf8(name.toUtf8().constData(), mode));
}

bool writeAll(FILE* f, const void* data, size_t n) {
    return n == 0 || std::fwrite(data, 1, n, f) == n;
}

bool readAll(FILE* f, void* data, size_t n) {
    return n == 0 || std::fread(data, 1, n, f) == n;
}

} // namespace

// ---- the pass ----

SWFilterThread::SWFilterThread(cSampleStore* store, int windowNumber, QObject* parent)
    : QThread(parent), pStore(store), m_window(windowNumber) {}

// The plus sign here and the underscore in filteredFileName keep the two sets apart in one folder:
// SWFilter12W3+0.bin against SWFilter12W3_0.bin for process 12, window 3.
QString SWFilterThread::backupFileName(int windowNumber, int block) {
    return getTempFolder() + QStringLiteral("SWFilter%1W%2B%3.bin")
                                 .arg(QCoreApplication::applicationPid())
                                 .arg(windowNumber)
                                 .arg(block);
}

QString SWFilterThread::filteredFileName(int windowNumber, int block) {
    return getTempFolder() + QStringLiteral("SWFilter%1W%2_%3.bin")
                                 .arg(QCoreApplication::applicationPid())
                                 .arg(windowNumber)
                                 .arg(block);
}

void SWFilterThread::run() {
    m_error.clear();
    // Done is emitted on this and every other way out, since it hands the store back. A zero width
    // must stop here, as it would make the block size 0 and the block loop endless.
    if (!pStore || u16Width == 0 || !pStore->timestamps || !pStore->values) {
        emit Done();
        return;
    }
    if (getTempFolder().isEmpty()) {
        m_error = tr("The software filter has no temporary folder; the capture was left as it is.");
        emit Done();
        return;
    }
    std::memset(m_prevLevel, 0, sizeof m_prevLevel);
    std::memset(m_pulseLevel, 0, sizeof m_pulseLevel);
    std::memset(m_lastEdgeTime, 0, sizeof m_lastEdgeTime);
    m_total = pStore->timestamps->count();
    // A width of 2 bytes gives 524288 records per block, so 600000 records make one full block and
    // one of 75712.
    m_perBlock = recordsPerBlock(u16Width);
    m_times.resize(int(m_perBlock * sizeof(quint64)));
    m_values.resize(int(m_perBlock * u16Width));

    // Phase 1 leaves the store as it is, so a block that fails here keeps
    // the whole capture unchanged rather than half rebuilt.
    bool complete = true;
    quint32 blocks = 0;
    for (quint64 first = 0; first < m_total; first += m_perBlock, ++blocks) {
        // A failed block does not end the loop; the later blocks still get their files, and the
        // failure only bars the rebuild.
        if (!filterBlock(blocks))
            complete = false;
        emit sig_Load_Processing(double(quint64(blocks + 1) * m_perBlock) * 0.5 / double(m_total));
    }
    if (complete && !rebuildStore(blocks))
        complete = false;
    m_times.clear();
    m_values.clear();
    pStore->finishAndMap();
    // Later passes on this object reuse the backup files. A new capture needs the flag set again,
    // or it would be filtered from the old values.
    fBackup = 0;
    emit Done();
}

bool SWFilterThread::filterBlock(quint32 b) {
    const quint64 first = quint64(b) * m_perBlock;
    const quint32 n = quint32(qMin<quint64>(m_perBlock, m_total - first));
    const quint32 w = u16Width;
    emit sig_UpdateSize(int(qMin<quint64>(m_total, 0x7FFFFFFF)));
    uchar* values = reinterpret_cast<uchar*>(m_values.data());
    quint64* times = reinterpret_cast<quint64*>(m_times.data());

    for (quint64 i = 0, total = quint64(n) * w; i < total;) {
        quint64 run = 0;
        const uchar* p = pStore->values->constRun(first * w + i, &run);
        if (!p) {
            m_error = tr("The capture ends before its record count.");
            return false;
        }
        run = qMin(run, total - i);
        std::memcpy(values + i, p, run);
        i += run;
    }
    // Written before any bit is changed, as later passes start from this file.
    if (fBackup) {
        File f = openBlockFile(backupFileName(m_window, int(b)), "wb");
        if (!f || !writeAll(f.get(), values, size_t(n) * w)) {
            m_error = tr("The software filter cannot write its backup file %1.")
                          .arg(backupFileName(m_window, int(b)));
            return false;
        }
    }
    for (int j = u16ChCount; j < 256; ++j)
        iChEnable[j] = 0;
    for (quint64 i = 0; i < n;) {
        quint64 run = 0;
        const unsigned long long* p = pStore->timestamps->constRun(first + i, &run);
        if (!p) {
            m_error = tr("The capture ends before its record count.");
            return false;
        }
        run = qMin<quint64>(run, n - i);
        std::memcpy(times + i, p, run * sizeof(quint64));
        i += run;
    }
    // Replaces the values just copied from the store, which in a repeated pass are already
    // filtered. With width 0 no pulse is too short, so the pass brings the captured values back.
    if (n == 0 || !readBackupBlock(b, n))
        return false;

    for (int j = 0; j < u16ChCount && j < 256; ++j) {
        if (!iChEnable[j])
            continue;
        const quint32 byte = quint32(j) / 8;
        const uchar bit = uchar(1u << (j % 8));
        // Record of the last edge in this block, 0 before there is one; records e to k - 1 form
        // the pulse that ends at k.
        quint32 e = 0;
        for (quint32 k = 0; k < n; ++k) {
            const quint64 t = times[k];
            const quint8 v = (values[size_t(k) * w + byte] & bit) ? 1 : 0;
            if (v == m_prevLevel[j])
                continue;
            // Width 10 with a rise at 100 and a fall at 105: the rise comes 100 after time 0 and
            // is accepted, so m_pulseLevel becomes 1; the fall comes only 5 later, so the high
            // records are rewritten to the opposite level, 0. m_pulseLevel stays 1 through a burst
            // of short pulses, which keeps the whole burst at the level from before it.
            if (dWidthPs > double(t) - double(m_lastEdgeTime[j])) {
                // A pulse shorter than the width: back to the level before it.
                for (quint32 r = e; r < k; ++r) {
                    uchar& c = values[size_t(r) * w + byte];
                    c = m_pulseLevel[j] == 0 ? uchar(c | bit) : uchar(c & ~bit);
                }
            } else {
                m_pulseLevel[j] = v;
            }
            // Time and captured level move on even for a rejected pulse, so the next width is
            // measured from the neighbouring captured edge.
            m_lastEdgeTime[j] = t;
            e = k;
            m_prevLevel[j] = v;
        }
    }

    File f = openBlockFile(filteredFileName(m_window, int(b)), "wb");
    quint8 head[4];
    qToLittleEndian<qint32>(qint32(n), head);
    bool ok = f && writeAll(f.get(), head, 4);
    if (ok && QSysInfo::ByteOrder == QSysInfo::LittleEndian) {
        ok = writeAll(f.get(), times, size_t(n) * 8);
    } else {
        for (quint32 k = 0; ok && k < n; ++k) {
            quint8 t[8];
            qToLittleEndian<quint64>(times[k], t);
            ok = writeAll(f.get(), t, 8);
        }
    }
    // Flushing here brings out a write error, such as a full disk, that closing the file in
    // FileCloser would not report.
    ok = ok && writeAll(f.get(), values, size_t(n) * w) && std::fflush(f.get()) == 0;
    if (!ok) {
        m_error =
            tr("The software filter cannot write its block file %1.").arg(filteredFileName(m_window, int(b)));
        return false;
    }
    return true;
}

bool SWFilterThread::readBackupBlock(quint32 b, quint32 n) {
    const QString name = backupFileName(m_window, int(b));
    File f = openBlockFile(name, "rb");
    if (!f) {
        m_error =
            tr("The software filter backup file %1 is missing; the capture was left as it is.").arg(name);
        return false;
    }
    // A short file would mix filtered and captured values: it restores nothing.
    if (!readAll(f.get(), m_values.data(), size_t(n) * u16Width)) {
        m_error = tr("The software filter backup file %1 is short; the capture was left as it is.").arg(name);
        return false;
    }
    return true;
}

bool SWFilterThread::rebuildStore(quint32 blocks) {
    const quint32 w = u16Width;
    // Every block file is checked before the store is emptied.
    for (quint32 b = 0; b < blocks; ++b) {
        const quint64 first = quint64(b) * m_perBlock;
        const quint64 n = qMin<quint64>(m_perBlock, m_total - first);
        File f = openBlockFile(filteredFileName(m_window, int(b)), "rb");
        quint8 head[4];
        // The length must fit the header exactly: 1000 records of 2 bytes need 4 + 8000 + 2000 =
        // 10004 bytes.
        if (!f || !readAll(f.get(), head, 4) || quint64(qFromLittleEndian<qint32>(head)) != n ||
            std::fseek(f.get(), 0, SEEK_END) != 0 || quint64(std::ftell(f.get())) != 4 + n * 8 + n * w) {
            m_error = tr("The software filter block file %1 cannot be read; the capture was left as it is.")
                          .arg(filteredFileName(m_window, int(b)));
            return false;
        }
    }
    pStore->timestamps->clear();
    pStore->values->clear();
    // All bits set stands for no timestamp yet; the loop below tests for it before it compares.
    pStore->lastTimestamp = ~quint64(0);
    uchar* values = reinterpret_cast<uchar*>(m_values.data());
    quint64* times = reinterpret_cast<quint64*>(m_times.data());
    for (quint32 b = 0; b < blocks; ++b) {
        File f = openBlockFile(filteredFileName(m_window, int(b)), "rb");
        quint8 head[4];
        if (!f || !readAll(f.get(), head, 4)) {
            m_error = tr("The software filter block file %1 vanished during the pass.")
                          .arg(filteredFileName(m_window, int(b)));
            return false;
        }
        const quint32 n = quint32(qFromLittleEndian<qint32>(head));
        if (!readAll(f.get(), times, size_t(n) * 8) || !readAll(f.get(), values, size_t(n) * w)) {
            m_error = tr("The software filter block file %1 vanished during the pass.")
                          .arg(filteredFileName(m_window, int(b)));
            return false;
        }
        for (quint32 k = 0; k < n; ++k) {
            const quint64 t = qFromLittleEndian<quint64>(reinterpret_cast<const uchar*>(times + k));
            // Keeps timestamps strictly rising: 10, 20, 20, 30 stores three records. The values of
            // a dropped record go with it, so both lists keep the same record count.
            if (pStore->lastTimestamp != ~quint64(0) && pStore->lastTimestamp >= t)
                continue;
            unsigned long long ts = t;
            pStore->timestamps->append(&ts);
            pStore->values->appendMany(values + size_t(k) * w, int(w));
            pStore->lastTimestamp = t;
        }
        emit sig_Load_Processing(double(b) * 0.5 / double(blocks) + 0.5);
    }
    return true;
}
