#include "engine/pa/protocols/i2c/I2CRecords.h"

#include "engine/foundation/HexDigit.h"
#include "engine/pa/framework/PARecordText.h"
#include "engine/pa/framework/PAReportRecord.h"
#include "engine/pa/protocols/i2c/cPAI2C_FWData.h"

#include <QByteArray>
#include <QString>
#include <QVarLengthArray>
#include <cstdio>
#include <cstring>

namespace {
// The address texts, built once and shared by every caller.
struct TextCache {
    QString two[256][2];
    QString three[1024][2];

    TextCache() {
        char b[8];
        for (int v = 0; v < 256; ++v)
            for (int k = 0; k < 2; ++k) {
                std::snprintf(b, sizeof b, "%02X%s", v, k ? "*" : "");
                two[v][k] = QString::fromLatin1(b);
            }
        for (int v = 0; v < 1024; ++v)
            for (int k = 0; k < 2; ++k) {
                std::snprintf(b, sizeof b, "%03X%s", v, k ? "*" : "");
                three[v][k] = QString::fromLatin1(b);
            }
    }
};

const TextCache& cache() {
    static const TextCache c;
    return c;
}
} // namespace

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

namespace {
// The Address text as characters ("28", "055*"); returns their count.
int addressChars(const I2CRecordFields& f, char* out) {
    static const char digits[] = "0123456789ABCDEF";
    const int width = f.addressDigits == 3 ? 3 : 2;
    unsigned v = unsigned(f.address);
    int n = 0;
    for (unsigned rest = v >> (4 * width); rest; rest >>= 4)
        ++n; // wider than the format: every digit shows
    n += width;
    for (int k = n - 1; k >= 0; --k, v >>= 4)
        out[k] = digits[v & 15];
    if (f.addressNack)
        out[n++] = '*';
    return n;
}
} // namespace

void buildI2CRecord(const I2CRecordFields& f, PAReportRecord& out) {
    out.timestamp = f.time;
    out.kind = f.kind;
    out.report = 0;
    // Cells in increasing index order: each is appended in place.
    PARecordCells& c = out.cells;
    if (f.status >= 0)
        c.setInt(kI2CCellStatus, f.status);
    if (f.address >= 0) {
        char text[16];
        c.setLatin1(kI2CCellAddress, text, addressChars(f, text));
    }
    if (f.rw >= 0)
        c.setInt(kI2CCellRW, f.rw);
    if (f.dataCount > 0) {
        // The raw-data pair: tag 2, the data bytes, then their NACK marks.
        setRawBytesPairCell(c, kI2CCellData, f.data, f.nacks, f.dataCount);
        c.setLatin1(kI2CCellAscii, f.ascii, f.ascii ? f.asciiLength : 0);
    }
    if (f.error)
        c.setLatin1(kI2CCellError, f.error, int(std::strlen(f.error)));
    if (f.info)
        c.setLatin1(kI2CCellInfo, f.info, int(std::strlen(f.info)));
}

QString i2cRecordAddressText(const PAReportRecord& r) {
    return r.cells.value(kI2CCellAddress).toString();
}

int i2cRecordRW(const PAReportRecord& r) {
    return r.cells.toInt(kI2CCellRW);
}

QByteArray i2cRecordPackedData(const PAReportRecord& r) {
    const uchar* p = nullptr;
    int n = 0;
    if (r.cells.bytesView(kI2CCellData, &p, &n))
        return QByteArray(reinterpret_cast<const char*>(p), n);
    return r.cells.value(kI2CCellData).toByteArray();
}

namespace {
// Two to seven hex digits and maybe a trailing "*", as the decoder writes
// them; false for any other text.
template <typename Char> bool plainHexAddress(const Char* u, int size, int* address, bool* nack) {
    const bool star = size > 0 && u[size - 1] == '*';
    const int digits = star ? size - 1 : size;
    if (digits < 1 || digits > 7)
        return false;
    int v = 0;
    for (int k = 0; k < digits; ++k) {
        const int d = hexDigitValue(ushort(u[k]));
        if (d < 0)
            return false;
        v = (v << 4) | d;
    }
    *address = v;
    *nack = star;
    return true;
}
} // namespace

bool i2cRecordAddress(const PAReportRecord& r, int* address, bool* nack) {
    *address = 0;
    *nack = false;
    const char* chars = nullptr;
    int size = 0;
    if (r.cells.textView(kI2CCellAddress, &chars, &size)) {
        if (size == 0)
            return false;
        if (plainHexAddress(chars, size, address, nack))
            return true;
    }
    if (r.cells.isNull(kI2CCellAddress))
        return false;
    const QString text = r.cells.value(kI2CCellAddress).toString();
    if (text.isEmpty())
        return false;
    if (plainHexAddress(text.utf16(), text.size(), address, nack))
        return true;
    // Anything else as the display text parsed back: a "*" anywhere drops
    // the last character, and what does not parse reads as 0.
    QString hex = text;
    *nack = text.contains(QLatin1Char('*'));
    if (*nack)
        hex.chop(1);
    bool ok = false;
    const int v = hex.toInt(&ok, 16);
    *address = ok ? v : 0;
    return true;
}

const uchar* i2cRecordDataBytes(const PAReportRecord& r, int* n) {
    const uchar* p = nullptr;
    int size = 0;
    if (!r.cells.bytesView(kI2CCellData, &p, &size) || size < 1) {
        // A cell kept in another form is read the slow way by the caller.
        *n = 0;
        return nullptr;
    }
    *n = (size - 1) / 2;
    return p + 1;
}
