#pragma once
// Aids shared by the benchmark programs: a document folder of their own and
// generated captures in LA views and sample stores, PA report records.
#include "engine/foundation/EnvSettings.h"
#include "engine/foundation/SampleStore.h"
#include "engine/foundation/SettingsStore.h"
#include "engine/foundation/vQListRAM.h"
#include "engine/waveform/ChInfo.h"
#include "widgets/waveform/WaveformArea.h"
#include "engine/pa/framework/PAReportColumns.h"
#include "engine/pa/framework/PAReportRecord.h"

#include <QFile>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <unistd.h>
#include <QRect>
#include <QString>

#include <vector>

namespace benchkit {

// "EnvConfig.vqr" in dir names <dir>/docs: the environment settings, the
// working directory and the temporary files all live below dir.
inline void useDocumentFolderIn(const QString& dir) {
    setEnvConfigFolder(dir);
    QFile cfg(dir + "/EnvConfig.vqr");
    if (cfg.open(QIODevice::WriteOnly))
        cfg.write("[DocumentFolder]\r\n" + (dir + "/docs").toUtf8() + ";\r\n");
    cfg.close();
    reloadEnvSettings();
}

// The bytes of file src written again to dst with fwrite (default stdio
// buffer) in 64 KiB pieces from its mapping, read once first: the floor of writing a file of
// that size; syncToDisk: as a save that puts its file on the disk before it
// renames it. Best seconds of `rounds`; 0 when a file cannot be used.
inline double fwriteSeconds(const QString& src, const QString& dst, int rounds, bool syncToDisk = false) {
    QFile in(src);
    if (!in.open(QIODevice::ReadOnly))
        return 0;
    const qint64 size = in.size();
    const uchar* data = in.map(0, size);
    if (!data)
        return 0;
    // Read once before timing, so the baseline pays no first touch.
    volatile unsigned sum = 0;
    for (qint64 at = 0; at < size; at += 4096)
        sum = sum + data[at];
    const QByteArray out = dst.toLocal8Bit();
    double best = 1e30;
    for (int r = 0; r < rounds; ++r) {
        const auto t0 = std::chrono::steady_clock::now();
        FILE* f = std::fopen(out.constData(), "wb");
        if (!f)
            return 0;
        for (qint64 at = 0; at < size; at += 65536)
            std::fwrite(data + at, 1, size_t(std::min<qint64>(65536, size - at)), f);
        if (syncToDisk) {
            std::fflush(f);
            fdatasync(fileno(f));
        }
        std::fclose(f);
        best = std::min(best, std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
    }
    in.unmap(const_cast<uchar*>(data));
    QFile::remove(dst);
    return best;
}

// A count the environment variable sets, else the default.
inline quint64 countFromEnv(const char* name, quint64 fallback) {
    const char* e = std::getenv(name);
    const quint64 n = e ? std::strtoull(e, nullptr, 10) : 0;
    return n ? n : fallback;
}

inline qint64 powerOfTen(int k) {
    qint64 n = 1;
    while (k-- > 0)
        n *= 10;
    return n;
}

// n 2-byte records appended a chunk at a time (record i at time(i), its first
// byte bits(i), its second 0), then the store finished and mapped.
template <typename Time, typename Bits> void fillStore(cSampleStore& s, qint64 n, Time time, Bits bits) {
    constexpr int kChunk = 1 << 20;
    std::vector<unsigned long long> ts(kChunk);
    std::vector<unsigned char> vals(size_t(kChunk) * 2);
    for (qint64 base = 0; base < n; base += kChunk) {
        const int m = int(qMin<qint64>(kChunk, n - base));
        for (int k = 0; k < m; ++k) {
            const quint64 i = quint64(base + k);
            ts[size_t(k)] = time(i);
            vals[size_t(k) * 2] = bits(i);
            vals[size_t(k) * 2 + 1] = 0;
        }
        s.timestamps->appendMany(ts.data(), m);
        s.values->appendMany(vals.data(), m * 2);
    }
    s.finishAndMap();
}

// n timestamps time(i) written straight into the chunks of the store's RAM
// list.
template <typename Time> void appendTimestamps(cSampleStore& s, qint64 n, Time time) {
    auto* ts = static_cast<vQListRAM<unsigned long long>*>(s.timestamps);
    for (qint64 i = 0; i < n;) {
        quint64 room = 0;
        unsigned long long* p = ts->appendSpace(&room);
        const quint64 k = qMin<quint64>(room, quint64(n - i));
        for (quint64 j = 0; j < k; ++j)
            p[j] = time(quint64(i) + j);
        ts->commitAppend(k);
        i += qint64(k);
    }
}

// Rows "CH-00" .. for channels 0 .. count - 1, 30 pixels high; the caller
// rebuilds the label widgets once all its rows are in.
inline void addChannelRows(WaveformArea& v, int count) {
    for (int ch = 0; ch < count; ++ch) {
        CHINFO r;
        zeroChInfo(r);
        initChannelLabel(r, ch, 30);
        v.addPendingRow(r, QRect(0, 0, 100, 30));
        freeChInfo(r);
    }
}

// A report column of the given format and value type.
inline PAColumnInfo paColumn(int format, int valueType, const char* name) {
    PAColumnInfo c{};
    c.format = format;
    c.valueType = valueType;
    qstrncpy(c.name, name, sizeof(c.name));
    return c;
}

// Record i with the cells the I2C decoder fills: type, address, direction,
// data bytes with their flag bytes (tag 2), acknowledge.
inline void makeI2CRecord(PAReportRecord* r, quint32 i) {
    r->clearCells();
    r->timestamp = quint64(i) * 2500000;
    r->kind = 15;
    r->cells.setInt(0, int(i & 3));
    r->cells.setInt(1, int(0x50 + (i & 7)));
    r->cells.setInt(2, int(i & 1));
    uchar raw[9] = {2, uchar(i), uchar(i >> 8), uchar(i >> 16), uchar(i >> 24), 0, 0, 0, uchar(i & 1)};
    r->cells.setBytes(3, raw, 9);
    r->cells.setInt(4, 1);
}

// The report columns of those records.
inline const PAReportColumns& i2cColumns() {
    static const PAColumnInfo table[] = {
        paColumn(1, 2, "Time"), paColumn(1, 2, "Type"), paColumn(6, 2, "Address"), paColumn(1, 2, "R/W"),
        paColumn(3, 4, "Data"), paColumn(1, 2, "ACK"),  paColumn(0, 0, "")};
    static const PAReportColumns cols(table);
    return cols;
}

} // namespace benchkit
