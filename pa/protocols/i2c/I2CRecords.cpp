/*
 * Turns the decoder's I2C fields into report records and reads single cells back for the filter.
 * buildI2CRecord fills only the cells whose field is present and takes repeated texts from a cache
 * built on first use. QString shares its data between copies, so many records can refer to one
 * cached text. The address text doubles as data: the I2C filter parses its hex digits and its
 * trailing star, so the format must stay in step with that parser.
 */
#include "pa/protocols/i2c/I2CRecords.h"

#include "pa/framework/PARecordText.h"
#include "pa/framework/PAReportRecord.h"
#include "pa/protocols/i2c/cPAI2C_FWData.h"

#include <QByteArray>
#include <QString>
#include <cstdio>

namespace {
// Shared texts, built once: every record of a capture refers to them
// instead of holding a copy of its own.
struct TextCache {
    static constexpr int kMaxFixed = 32;
    const char* fixedPtr[kMaxFixed] = {};
    QString fixed[kMaxFixed];
    int fixedCount = 0;
    QString two[256][2];
    QString three[1024][2];

    TextCache() {
        int n = 0;
        const char* const* texts = i2cFixedTexts(&n);
        for (int i = 0; i < n && i < kMaxFixed; ++i) {
            fixedPtr[i] = texts[i];
            fixed[i] = QString::fromLatin1(texts[i]);
        }
        // Texts past the limit are not lost; text() converts them anew on each call.
        fixedCount = qMin(n, kMaxFixed);
        char b[8];
        for (int v = 0; v < 256; ++v)
            for (int k = 0; k < 2; ++k) {
                // Index 1 of the second dimension is the not-acknowledged form: two[0x50][1] is
                // "50*". The longest text, "3FF*", fits the buffer with room to spare.
                std::snprintf(b, sizeof b, "%02X%s", v, k ? "*" : "");
                two[v][k] = QString::fromLatin1(b);
            }
        for (int v = 0; v < 1024; ++v)
            for (int k = 0; k < 2; ++k) {
                std::snprintf(b, sizeof b, "%03X%s", v, k ? "*" : "");
                three[v][k] = QString::fromLatin1(b);
            }
    }

    // Compares pointers, not characters, so only the very strings listed by i2cFixedTexts hit the
    // cache. Equal text at another address is still right but gets its own copy.
    QString text(const char* p) const {
        for (int i = 0; i < fixedCount; ++i)
            if (fixedPtr[i] == p)
                return fixed[i];
        return QString::fromLatin1(p);
    }
};

const TextCache& cache() {
    static const TextCache c;
    return c;
}
} // namespace

// A negative address means none and gives an empty string. Values beyond the cached range are
// formatted on the spot, and the width is only a minimum: 0x1A5 with two digits still reads "1A5".
QString i2cAddressText(const I2CRecordFields& f) {
    if (f.address < 0)
        return QString();
    const int k = f.addressNack ? 1 : 0;
    if (f.addressDigits == 3 && f.address < 1024)
        return cache().three[f.address][k];
    if (f.addressDigits != 3 && f.address < 256)
        return cache().two[f.address][k];
    char b[16];
    std::snprintf(b, sizeof b, f.addressDigits == 3 ? "%03X%s" : "%02X%s", f.address, k ? "*" : "");
    return QString::fromLatin1(b);
}

// A negative number, a zero data count or a null text marks an absent field, whose cell is left
// untouched; out should therefore arrive with empty cells.
void buildI2CRecord(const I2CRecordFields& f, PAReportRecord& out) {
    out.timestamp = f.time;
    out.kind = f.kind;
    out.report = 0;
    if (f.status >= 0)
        out.cells[kI2CCellStatus] = f.status;
    if (f.address >= 0)
        out.cells[kI2CCellAddress] = i2cAddressText(f);
    if (f.rw >= 0)
        out.cells[kI2CCellRW] = f.rw;
    if (f.dataCount > 0) {
        out.cells[kI2CCellData] = packRawBytesPair(f.data, f.nacks, f.dataCount);
        out.cells[kI2CCellAscii] = QString::fromLatin1(f.ascii, f.asciiLength);
    }
    if (f.error)
        out.cells[kI2CCellError] = cache().text(f.error);
    if (f.info)
        out.cells[kI2CCellInfo] = cache().text(f.info);
}

QString i2cRecordAddressText(const PAReportRecord& r) {
    return r.cells[kI2CCellAddress].toString();
}

int i2cRecordRW(const PAReportRecord& r) {
    return r.cells[kI2CCellRW].toInt();
}

QByteArray i2cRecordPackedData(const PAReportRecord& r) {
    return r.cells[kI2CCellData].toByteArray();
}
