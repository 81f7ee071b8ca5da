/*
 * Runs I2C device words through the decoder and turns every resulting record into one line of
 * text, so tests can compare whole captures with plain string lists. The decoder path collects its
 * lines through a sink callback; the report-list path first rebuilds the numeric fields from a
 * record's cells. Both end in the same formatter, which is why one expected list can serve either
 * path. The instance has to be created before words are decoded with it.
 */
#include "I2CWordsSupport.h"

#include "engine/pa/framework/PAReportRecord.h"
#include "engine/pa/protocols/i2c/I2COpsRow.h"
#include "engine/pa/protocols/i2c/cI2CParam.h"
#include "engine/pa/protocols/i2c/cPAI2C_FWData.h"

#include <QByteArray>
#include <QString>
#include <cstdio>

namespace i2ctest {

namespace {
std::string hex(const quint8* p, int n) {
    std::string s;
    char b[4];
    for (int i = 0; i < n; ++i) {
        std::snprintf(b, sizeof b, i ? " %02X" : "%02X", p[i]);
        s += b;
    }
    return s;
}

// 32-bit FNV-1a.
quint32 fnv(const quint8* p, int n) {
    quint32 h = 0x811C9DC5u;
    for (int i = 0; i < n; ++i)
        h = (h ^ p[i]) * 0x01000193u;
    return h;
}

// The context is the result vector handed over with the sink. The legend is matched by kind and
// text together, so another record of kind 15 still gets through.
void collect(void* context, const I2CRecordFields& f) {
    if (f.kind == 15 && f.info && std::string(f.info) == "* = NACK")
        return;
    static_cast<std::vector<std::string>*>(context)->push_back(describe(f));
}
} // namespace

std::string describe(const I2CRecordFields& f) {
    std::string s = "t=" + std::to_string(f.time) + " k=" + std::to_string(f.kind);
    if (f.status >= 0)
        s += " s=" + std::to_string(f.status);
    if (f.address >= 0)
        s += " a=" + i2cAddressText(f).toStdString();
    if (f.rw >= 0)
        s += " rw=" + std::to_string(f.rw);
    if (f.dataCount > 32) {
        // The longest text is 46 characters with a ten-digit count, so 64 bytes hold it with its
        // terminator.
        char b[64];
        std::snprintf(b, sizeof b, " d=#%d:%08X/%08X asc=#%08X", f.dataCount, fnv(f.data, f.dataCount),
                      fnv(f.nacks, f.dataCount),
                      fnv(reinterpret_cast<const quint8*>(f.ascii), f.asciiLength));
        s += b;
    } else if (f.dataCount > 0) {
        s += " d=" + hex(f.data, f.dataCount) + "/" + hex(f.nacks, f.dataCount);
        s += " asc=" + std::string(f.ascii, size_t(f.asciiLength));
    }
    if (f.error)
        s += std::string(" e=") + f.error;
    if (f.info)
        s += std::string(" i=") + f.info;
    return s;
}

std::string describeRecord(const PAReportRecord& r) {
    I2CRecordFields f;
    f.time = r.timestamp;
    f.kind = r.kind;
    f.status = r.cells[kI2CCellStatus].isValid() ? r.cells[kI2CCellStatus].toInt() : -1;
    // The Address cell is read back into the numeric fields.
    QString address = r.cells[kI2CCellAddress].toString();
    // "50*" gives addressNack, two digits and address 0x50. The star must go before the digits are
    // counted and parsed.
    if (r.cells[kI2CCellAddress].isValid()) {
        f.addressNack = address.endsWith('*');
        if (f.addressNack)
            address.chop(1);
        f.addressDigits = quint8(address.size());
        f.address = address.toInt(nullptr, 16);
    }
    f.rw = r.cells[kI2CCellRW].isValid() ? r.cells[kI2CCellRW].toInt() : -1;
    const QByteArray packed = r.cells[kI2CCellData].toByteArray();
    const QByteArray ascii = r.cells[kI2CCellAscii].toString().toLatin1();
    // Layout: a byte 2, then n data bytes, then n flags. Five bytes give n = 2, data at 1 and
    // flags at 3. The pointers lead into the local arrays, which must live until describe returns.
    if (packed.size() >= 3 && packed.at(0) == 2) {
        f.dataCount = (packed.size() - 1) / 2;
        f.data = reinterpret_cast<const quint8*>(packed.constData()) + 1;
        f.nacks = f.data + f.dataCount;
        f.ascii = ascii.constData();
        f.asciiLength = ascii.size();
    }
    const QByteArray error = r.cells[kI2CCellError].toString().toLatin1();
    const QByteArray info = r.cells[kI2CCellInfo].toString().toLatin1();
    if (r.cells[kI2CCellError].isValid())
        f.error = error.constData();
    if (r.cells[kI2CCellInfo].isValid())
        f.info = info.constData();
    return describe(f);
}

void createI2C(PAProtocolInstance& instance, int addressMode) {
    instance.freeParts();
    i2cCreateInstance(&instance, 100);
    protocolResetInstance(&instance);
    static_cast<cI2CParam*>(instance.param)->blob().addressMode = addressMode;
}

// 5000 words go in as 2048, 2048 and 904, with phases 3, 2 and 2, then phase 0. An empty list
// still gets its phase 3 call, because the loop tests its condition last.
std::vector<std::string> decodeCore(PAProtocolInstance& instance, const Words& words) {
    std::vector<std::string> out;
    auto* d = static_cast<cPAI2C_FWData*>(instance.decoder);
    d->setRecordSink(collect, &out);
    // Real chunks are 8 KiB; the words go in pieces of that size.
    constexpr size_t kChunk = 2048;
    size_t at = 0;
    int phase = 3;
    do {
        const size_t n = std::min(kChunk, words.size() - at);
        i2cProcessData(&instance, n ? words.data() + at : nullptr, int(n * 4), phase);
        at += n;
        phase = 2;
    } while (at < words.size());
    i2cProcessData(&instance, nullptr, 0, 0);
    // The sink points at the local vector, so it is detached before returning.
    d->setRecordSink(nullptr, nullptr);
    return out;
}

} // namespace i2ctest
