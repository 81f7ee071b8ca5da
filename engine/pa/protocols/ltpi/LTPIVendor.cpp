/*
 * Lets users describe vendor bytes of 16-byte LTPI frames in a CSV file and turns those bytes into
 * text. Loading writes a default file if none exists, parses the lines into field descriptions and
 * then replaces the shared table in one assignment. ltpiVendorFieldsFor loads the table on first
 * use, finds the frame's scope and returns the fields that fit. ltpiVendorFieldValue extracts a
 * field's raw number, which the value and meaning functions format. Byte and bit ranges are
 * bounded while parsing, and the later functions rely on those bounds.
 */
#include "engine/pa/protocols/ltpi/LTPIVendor.h"

#include "engine/foundation/TextFields.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <cstdlib>

namespace {
constexpr int kMaxLineBytes = 1023;
constexpr int kMaxNameBytes = 47;
constexpr int kMaxUnitBytes = 15;
constexpr int kMaxEnumNameBytes = 31;
constexpr int kMaxEnumFieldBytes = 511;

// loaded records that a load was attempted, not that the file could be read, so an unreadable file
// is not tried again for each frame.
struct VendorTable {
    QVector<LtpiVendorField> fields;
    bool loaded = false;
};
// The table is created on first use and then shared by all callers in the process.
VendorTable& table() {
    static VendorTable t;
    return t;
}

bool isSpaceOrTab(char c) {
    return c == ' ' || c == '\t';
}
// Line ends are stripped at the tail only; spaces and tabs go from both sides, while those inside
// a field stay.
QByteArray trimField(const QByteArray& s) {
    int a = 0, b = s.size();
    while (a < b && isSpaceOrTab(s[a]))
        ++a;
    while (b > a && (isSpaceOrTab(s[b - 1]) || s[b - 1] == '\r' || s[b - 1] == '\n'))
        --b;
    return s.mid(a, b - a);
}
// An integer with automatic base; what does not parse reads as 0.
int toInt(const QByteArray& s, int base = 0) {
    // Base 0 follows the C prefixes: 0x10 is 16 and 010 is 8. Reading stops at the first character
    // that does not fit, which is how parseBytePart gets 5 from "5[3:0]".
    return int(std::strtoll(s.constData(), nullptr, base));
}
double toDouble(const QByteArray& s) {
    bool ok = false;
    // Unlike toInt, this needs the whole text to be a number; "0.5V" reads as 0.
    const double v = s.trimmed().toDouble(&ok);
    return ok ? v : 0.0;
}
QString cutText(const QByteArray& s, int maxBytes) {
    return QString::fromUtf8(utf8Prefix(s, maxBytes));
}

struct BytePart {
    int byte = 0;
    bool bracket = false;
    int hi = 0;
    int lo = 0;
};
// Splits one end of a position. "5[3:0]" gives byte 5 with hi 3 and lo 0, and "7[3]" gives hi and
// lo both 3. Without a bracket hi and lo stay 0, and the bracket flag tells that case from a
// written [0].
BytePart parseBytePart(const QByteArray& s) {
    BytePart p;
    p.byte = toInt(s);
    const int open = s.indexOf('[');
    if (open < 0)
        return p;
    p.bracket = true;
    int close = s.indexOf(']', open);
    // When the closing bracket is missing, the rest of the text counts as the inside.
    const QByteArray inside = s.mid(open + 1, close < 0 ? -1 : close - open - 1);
    const int colon = inside.indexOf(':');
    p.hi = toInt(colon < 0 ? inside : inside.left(colon));
    p.lo = colon < 0 ? p.hi : toInt(inside.mid(colon + 1));
    return p;
}

// Byte, MSB and LSB columns; false when the first byte or the bit range
// cannot be held by the field's bytes.
bool parsePosition(const QByteArray& byteField, const QByteArray& msbField, const QByteArray& lsbField,
                   LtpiVendorField* out) {
    // Looks for the first separator outside brackets. A run of separator characters counts as one,
    // so 7..8, 7-8 and 7~8 mean the same range.
    int sepStart = -1, sepEnd = -1, depth = 0;
    for (int i = 0; i < byteField.size(); ++i) {
        const char c = byteField[i];
        if (c == '[')
            ++depth;
        else if (c == ']' && depth > 0)
            --depth;
        else if (depth == 0 && (c == '-' || c == '.' || c == '~')) {
            sepStart = i;
            sepEnd = i;
            while (sepEnd < byteField.size() &&
                   (byteField[sepEnd] == '-' || byteField[sepEnd] == '.' || byteField[sepEnd] == '~'))
                ++sepEnd;
            break;
        }
    }
    const BytePart first = parseBytePart(sepStart < 0 ? byteField : byteField.left(sepStart));
    const bool twoParts = sepStart >= 0;
    const BytePart second = twoParts ? parseBytePart(byteField.mid(sepEnd)) : first;
    const int f = first.byte, h = twoParts ? second.byte : first.byte;
    out->firstByte = qMin(f, h);
    out->lastByte = qMax(f, h);
    // The order in which the range is written sets the byte order: 11..12 is big-endian, 12..11
    // little-endian. firstByte is the lower frame index in both cases.
    out->littleEndian = f > h ? 1 : 0;
    if (byteField.contains('[')) {
        if (!twoParts) {
            out->msb = first.hi;
            out->lsb = first.lo;
        } else {
            // The end written first holds the most significant bits. For 7[3]..8[2] lsb is 2 and
            // msb is 3 + 8 * 1 = 11 within the 16-bit value. An end without a bracket reaches its
            // byte's edge, bit 7 for the first and bit 0 for the second.
            out->lsb = second.bracket ? second.lo : 0;
            out->msb = (first.bracket ? first.hi : 7) + 8 * qAbs(f - h);
        }
    } else {
        out->msb = toInt(msbField);
        out->lsb = toInt(lsbField);
    }
    // One negative bound is enough to select the whole value. Both are set to -1, so later code
    // may test msb alone.
    if (out->msb < 0 || out->lsb < 0)
        out->msb = out->lsb = -1;
    if (out->firstByte < 0 || out->firstByte > 15)
        return false;
    // A value is built in 32 bits, so a field keeps at most four bytes, counted from the lowest
    // index, and ends within the frame: 6..12 becomes 6..9.
    out->lastByte = qMin(out->lastByte, qMin(15, out->firstByte + 3));
    // A range past the combined value would shift past it: such a line is
    // as unusable as a bad first byte.
    const int width = 8 * (out->lastByte - out->firstByte + 1);
    if (out->msb >= 0 && (out->msb < out->lsb || out->msb >= width))
        return false;
    return true;
}

void parseFormat(const QByteArray& field, LtpiVendorField* out) {
    const QByteArray lower = field.toLower();
    if (lower.startsWith("scale:")) {
        out->format = kLtpiVendorScale;
        // The parts are cut from the original text, not the lower-case copy, so a unit such as
        // degC keeps its case. Empty parts are dropped, so an offset has to follow a unit. Parts
        // left out keep the field's defaults.
        QList<QByteArray> parts;
        for (const QByteArray& p : field.mid(6).split(':'))
            if (!p.isEmpty())
                parts << p;
        if (parts.size() > 0)
            out->factor = toDouble(parts[0]);
        if (parts.size() > 1)
            out->unit = cutText(parts[1], kMaxUnitBytes);
        if (parts.size() > 2)
            out->offset = toDouble(parts[2]);
        return;
    }
    static const struct {
        const char* text;
        int format;
    } formats[] = {{"dec", kLtpiVendorDec},
                   {"bin", kLtpiVendorBin},
                   {"ascii", kLtpiVendorAscii},
                   {"enum", kLtpiVendorEnum},
                   {"sdec", kLtpiVendorSdec}};
    // Hex is the fallback for a format name that is not in the list.
    out->format = kLtpiVendorHex;
    for (const auto& f : formats)
        if (lower == f.text)
            out->format = f.format;
}

void parseEnum(const QByteArray& field, LtpiVendorField* out) {
    for (const QByteArray& item : utf8Prefix(field, kMaxEnumFieldBytes).split('|')) {
        if (out->enumValues.size() >= kLtpiVendorMaxEnums)
            break;
        // An item without '=' is skipped without ending the list. Value and name are appended
        // together, as ltpiVendorMeaningText uses one index for both lists.
        const int eq = item.indexOf('=');
        if (eq < 0)
            continue;
        out->enumValues << toInt(item.left(eq));
        out->enumNames << cutText(item.mid(eq + 1).trimmed(), kMaxEnumNameBytes);
    }
}

// Width in bits of the extracted value: 16 for a whole two-byte field, 10 for bits 11 to 2.
int valueWidth(const LtpiVendorField& f) {
    return f.msb < 0 || f.lsb < 0 ? 8 * (f.lastByte - f.firstByte + 1) : f.msb - f.lsb + 1;
}
} // namespace

QString ltpiVendorFilePath() {
    QString dir = QCoreApplication::applicationDirPath();
    // Qt returns an empty directory when there is no application object; the current directory is
    // used then.
    if (dir.isEmpty())
        dir = QDir::currentPath();
    return dir + QStringLiteral("/VqLTPI_Vendor.csv");
}

// The text written to a new vendor file. It goes through the same parser as a user's file, which
// skips the # lines and the column heading, so the sample fields take effect right after the file
// is created.
QByteArray ltpiVendorDefaultText() {
    static const char* const lines[] = {
        "# ==========================================================================",
        "# VqLTPI_Vendor.csv - user-definable OEM/vendor field parsing for LTPI.",
        "# Applies to OEM/vendor regions of LTPI frames that are otherwise 'Reserved'.",
        "# One field per line:  Scope, Byte, MSB, LSB, Name, Format, Enum",
        "#   Scope : ADV_OEM CFG_OEM ACC_OEM DATA_OEM IO_OEM  OP:<hex>  *",
        "#   Byte  : 0..15 | range 6..9(BE)/9..6(LE) | byte.bit span 7[3]..8[2] | single-byte bits 5[3:0].  "
        "Use "
        "'..' NOT '-' (Excel dates 7-8; plain-text edit).",
        "#   MSB,LSB: bit range within the (combined) value; use -1,-1 for the whole (multi-)byte",
        "#   Format: hex | dec | sdec | bin | ascii | enum | scale:<factor>[:<unit>[:<offset>]]",
        "#           sdec = signed; scale = engineering value raw*factor+offset with unit",
        "#   Enum  : (enum only) val=name pairs joined by '|' e.g. 0=Off|1=On|2=Std",
        "# Tier   : single-byte simple fields = BASIC; cross-byte / sdec / scale / little-endian = ADVANCED.",
        "#          The settings 'Advanced' toggle enables advanced fields; Basic applies only single-byte "
        "ones.",
        "# Lines starting with # are comments.  EDIT AS PLAIN TEXT, NOT EXCEL - Excel turns 7-8 into a date, "
        "so "
        "byte ranges are written 7..8 here.",
        "# ==========================================================================",
        "Scope,Byte,MSB,LSB,Name,Format,Enum",
        "",
        "# --- Example: Advertise/Configure/Accept OEM capability bytes (Cap Type >= 0x81) ---",
        "ADV_OEM,5,7,4,Vendor Major Rev,dec,",
        "ADV_OEM,5,3,0,Vendor Minor Rev,dec,",
        "ADV_OEM,6,-1,-1,Vendor Feature Bits,hex,",
        "ADV_OEM,6,0,0,Feature: Secure Boot,enum,0=No|1=Yes",
        "ADV_OEM,7..8,-1,-1,Vendor Board ID (16-bit),dec,",
        "# byte.bit span example: byte7 bit3 (MSB) to byte8 bit2 (LSB); brackets override MSB/LSB cols",
        "ADV_OEM,7[3]..8[2],-1,-1,Vendor SubField,hex,",
        "",
        "# --- Example: Default Data OEM command (command byte 0x05..0xFF) ---",
        "DATA_OEM,5,-1,-1,OEM Command,enum,5=Vendor Ping|6=Vendor Echo|7=Vendor Reset",
        "DATA_OEM,6..9,-1,-1,OEM Address (32-bit BE),hex,",
        "DATA_OEM,10,-1,-1,OEM Arg,hex,",
        "# little-endian multi-byte: write the range high-to-low (12..11 => byte11 = LSByte, byte12 = "
        "MSByte)",
        "DATA_OEM,12..11,-1,-1,OEM Count (16-bit LE),dec,",
        "",
        "# --- Example: Default I/O OEM-Reserved bytes 11..14 ---",
        "IO_OEM,11,-1,-1,OEM Status,hex,",
        "IO_OEM,12,7,7,OEM Alert,enum,0=Clear|1=Alert",
        "IO_OEM,13,-1,-1,OEM Temp (signed),sdec,",
        "IO_OEM,14,-1,-1,OEM Voltage,scale:0.05:V,",
        "",
        "# --- Example: K28.7 OEM operational frame, subtype 0x10 ---",
        "OP:10,2,-1,-1,Custom Field A,hex,",
        "OP:10,3,-1,-1,Custom Field B,ascii,",
        "OP:10,4..5,-1,-1,OEM Sensor,scale:0.1:degC:-40,",
    };
    QByteArray text;
    for (const char* line : lines)
        text.append(line).append('\n');
    return text;
}

void ltpiLoadVendorFile() {
    ltpiLoadVendorFileAt(ltpiVendorFilePath());
}

// Creates the file if needed, then reads it into a separate table. A file that cannot be opened
// gives an empty table that still counts as loaded.
void ltpiLoadVendorFileAt(const QString& path) {
    {
        // NewOnly: an existing file is never rewritten; one that cannot be
        // created is skipped.
        QFile out(path);
        // The data is flushed when out is destroyed at the end of this block, before the same path
        // is opened for reading.
        if (!out.exists() && out.open(QIODevice::WriteOnly | QIODevice::NewOnly | QIODevice::Text))
            out.write(ltpiVendorDefaultText());
    }
    VendorTable fresh;
    fresh.loaded = true;
    QFile in(path);
    if (in.open(QIODevice::ReadOnly)) {
        while (!in.atEnd() && fresh.fields.size() < kLtpiVendorMaxFields) {
            QByteArray line = in.readLine();
            // Over-long lines go on as further lines, cut between characters.
            while (!line.isEmpty() && fresh.fields.size() < kLtpiVendorMaxFields) {
                QByteArray piece = utf8Prefix(line, kMaxLineBytes);
                // An empty prefix would remove nothing from the line and the loop would never end,
                // so raw bytes are cut instead.
                if (piece.isEmpty())
                    piece = line.left(kMaxLineBytes);
                line.remove(0, piece.size());
                LtpiVendorField f;
                if (ltpiParseVendorLine(piece, &f))
                    fresh.fields << f;
            }
        }
    }
    // Replaces all earlier fields at once. A reference from ltpiVendorFields then shows the new
    // contents, so a reload must not happen while a caller iterates over it.
    table() = fresh;
}

const QVector<LtpiVendorField>& ltpiVendorFields() {
    return table().fields;
}

bool ltpiVendorTableLoaded() {
    return table().loaded;
}

bool ltpiParseVendorLine(const QByteArray& line, LtpiVendorField* out) {
    QByteArray copy = utf8Prefix(line, kMaxLineBytes);
    while (copy.endsWith('\n') || copy.endsWith('\r'))
        copy.chop(1);
    int start = 0;
    while (start < copy.size() && isSpaceOrTab(copy[start]))
        ++start;
    const QByteArray body = copy.mid(start);
    // Blank lines, comments and the column heading are not fields. The heading is recognised by
    // its first five letters in any case.
    if (body.isEmpty() || body.startsWith('#') || body.left(5).toLower() == "scope")
        return false;
    // Commas have no quoting or escape. Six columns are required, the Enum column may be missing,
    // and columns after the seventh are dropped, so a comma inside an enum list cuts off the rest
    // of it.
    QList<QByteArray> fields = copy.split(',');
    if (fields.size() < 6)
        return false;
    while (fields.size() > 7)
        fields.removeLast();
    for (QByteArray& f : fields)
        f = trimField(f);
    *out = LtpiVendorField();

    const QByteArray scope = fields[0].toUpper();
    // A scope is its position here plus 1, so IO_OEM is 5. This order has to match the constants
    // that ltpiVendorScope returns, because ltpiVendorFieldsFor compares the two. Text that fits
    // neither this list nor OP: keeps the field's default scope.
    static const char* const scopes[] = {"ADV_OEM", "CFG_OEM", "ACC_OEM", "DATA_OEM", "IO_OEM"};
    for (int i = 0; i < 5; ++i)
        if (scope == scopes[i])
            out->scope = i + 1;
    if (scope.startsWith("OP:")) {
        out->scope = kLtpiVendorOp;
        // The subtype is read as hex without needing a prefix: OP:10 means 0x10, which is 16.
        out->opSubtype = toInt(fields[0].mid(3), 16) & 0xFF;
    }
    // By now out has been reset and partly filled, so its contents count only when the function
    // returns true.
    if (!parsePosition(fields[1], fields[2], fields[3], out))
        return false;
    out->name = cutText(fields[4], kMaxNameBytes);
    parseFormat(fields[5], out);
    if (out->format == kLtpiVendorEnum && fields.size() == 7)
        parseEnum(fields[6], out);
    return true;
}

// Joins the field's bytes with the most significant one first, then cuts out the bit range. Bytes
// 0x12 and 0x34 at 7 and 8 give 0x1234 for 7..8; for 8..7 the loop starts at byte 8 and gives
// 0x3412.
quint32 ltpiVendorFieldValue(const LtpiVendorField& f, const quint8 frame[16]) {
    quint32 v = 0;
    if (!f.littleEndian) {
        for (int i = f.firstByte; i <= f.lastByte && i < 16; ++i)
            v = (v << 8) | frame[i];
    } else {
        for (int i = qMin(f.lastByte, 15); i >= f.firstByte; --i)
            v = (v << 8) | frame[i];
    }
    // Bits 11 to 2 of 0x1234: shifting right by 2 gives 0x48D, and the ten-bit mask 0x3FF leaves
    // 0x08D.
    if (f.msb >= 0 && f.lsb >= 0 && f.lsb < 32) {
        v >>= f.lsb;
        const int width = f.msb - f.lsb + 1;
        // Shifting a 32-bit number by 32 is undefined in C++, and a full-width value needs no
        // mask.
        if (width < 32)
            v &= (quint32(1) << width) - 1;
    }
    return v;
}

QString ltpiVendorValueText(const LtpiVendorField& f, quint32 v) {
    const int w = valueWidth(f);
    switch (f.format) {
    case kLtpiVendorDec:
    // A scaled field shows its raw number here; the converted value comes from
    // ltpiVendorMeaningText.
    case kLtpiVendorScale:
        return QString::number(v);
    case kLtpiVendorBin: {
        QString digits;
        for (int b = qMin(w, 32) - 1; b >= 0; --b)
            digits += QLatin1Char(v & (quint32(1) << b) ? '1' : '0');
        return QStringLiteral("0b") + digits;
    }
    case kLtpiVendorAscii:
        // The test covers the whole combined value, so a multi-byte field is shown as a character
        // only when its upper bytes are zero.
        if (v >= 32 && v <= 126)
            return QString::asprintf("'%c' (0x%02X)", char(v), v);
        return QString::asprintf("0x%02X", v);
    case kLtpiVendorSdec: {
        qint64 s = v;
        // Below 32 bits the sign bit is bit w - 1, and a set one subtracts 2^w: 0xF6 in eight bits
        // is 246 - 256 = -10. At 32 bits the cast to qint32 does the same.
        if (w < 32 && (v & (quint32(1) << (w - 1))))
            s -= qint64(1) << w;
        else if (w >= 32)
            s = qint32(v);
        return QString::number(s);
    }
    default:
        // Also used for enum fields. One digit per started group of four bits, so a ten-bit value
        // of 0x8D prints as 0x08D.
        return QString::asprintf("0x%0*X", qMax(1, (w + 3) / 4), v);
    }
}

QString ltpiVendorMeaningText(const LtpiVendorField& f, quint32 v) {
    if (f.format == kLtpiVendorEnum) {
        // The first matching entry wins when a value is listed twice. Values are compared as
        // unsigned, so an entry of -1 matches 0xFFFFFFFF.
        for (int i = 0; i < f.enumValues.size(); ++i)
            if (quint32(f.enumValues[i]) == v)
                return f.enumNames[i];
        return QString();
    }
    if (f.format == kLtpiVendorScale) {
        // The raw value is taken as unsigned. With scale:0.1:degC:-40 a raw 650 becomes 65 - 40
        // and reads "25 degC".
        const QString x = QString::asprintf("%g", double(v) * f.factor + f.offset);
        return f.unit.isEmpty() ? x : x + QLatin1Char(' ') + f.unit;
    }
    return QString();
}

QString ltpiVendorPositionText(const LtpiVendorField& f) {
    if (f.msb >= 0 && f.firstByte < f.lastByte) {
        // Maps a bit of the combined value back to its frame byte, reversing parsePosition. For
        // big-endian bytes 7 to 8, bit 11 lies in byte 8 - 1 = 7 as bit 3 and bit 2 in byte 8,
        // which restores 7[3]..8[2].
        auto byteOf = [&f](int bit) { return f.littleEndian ? f.firstByte + bit / 8 : f.lastByte - bit / 8; };
        return QString::asprintf("%d[%d]..%d[%d]", byteOf(f.msb), f.msb % 8, byteOf(f.lsb), f.lsb % 8);
    }
    if (f.firstByte < f.lastByte)
        return f.littleEndian ? QString::asprintf("%d..%d", f.lastByte, f.firstByte)
                              : QString::asprintf("%d..%d", f.firstByte, f.lastByte);
    return QString::number(f.firstByte);
}

QString ltpiVendorBitsText(const LtpiVendorField& f) {
    if (f.msb < 0)
        return QStringLiteral("[7:0]");
    // A bit range across bytes gives no text here, since ltpiVendorPositionText already shows its
    // bits.
    if (f.firstByte < f.lastByte)
        return QString();
    if (f.msb == f.lsb)
        return QString::asprintf("[%d]", f.msb);
    return QString::asprintf("[%d:%d]", f.msb, f.lsb);
}

// Returns the scope of the frame's vendor region, or -1 if it has none. opSubtype may be null and
// is written only for operational frames, so a caller that needs it sets a start value first.
int ltpiVendorScope(const quint8 frame[16], int* opSubtype) {
    const int comma = frame[0], subtype = frame[1];
    if (comma == 0xDC) {
        // The capability type sits at byte 4 for subtype 0 and at byte 2 otherwise; values below
        // 0x81 are not vendor types.
        const int capType = subtype == 0 ? frame[4] : frame[2];
        if (capType < 0x81)
            return -1;
        return subtype == 0   ? kLtpiVendorAdvOem
               : subtype == 1 ? kLtpiVendorCfgOem
               : subtype == 2 ? kLtpiVendorAccOem
                              : -1;
    }
    if (comma == 0xFC) {
        if (subtype == 0)
            return kLtpiVendorIoOem;
        if (subtype == 1)
            return frame[5] >= 5 ? kLtpiVendorDataOem : -1;
        if (subtype >= 0x10) {
            if (opSubtype)
                *opSubtype = subtype;
            return kLtpiVendorOp;
        }
    }
    return -1;
}

QVector<LtpiVendorField> ltpiVendorFieldsFor(const quint8 frame[16], bool advanced) {
    if (!ltpiVendorTableLoaded())
        ltpiLoadVendorFile();
    QVector<LtpiVendorField> shown;
    int opSubtype = -1;
    const int s = ltpiVendorScope(frame, &opSubtype);
    // A frame without a vendor region gets no fields, not even those whose scope is any.
    if (s < 0)
        return shown;
    // Fields keep the order of the file. An operational field must also match the subtype, unless
    // its own is negative and so fits all of them.
    for (const LtpiVendorField& f : ltpiVendorFields()) {
        const bool scoped =
            f.scope == kLtpiVendorAny ||
            (f.scope == s && (s != kLtpiVendorOp || f.opSubtype < 0 || f.opSubtype == opSubtype));
        if (!scoped || f.lastByte >= 16)
            continue;
        // Basic mode leaves out fields that span bytes, carry a sign or are scaled; advanced mode
        // returns every field in scope.
        const bool basic = f.lastByte == f.firstByte && !f.littleEndian && f.format != kLtpiVendorSdec &&
                           f.format != kLtpiVendorScale;
        if (advanced || basic)
            shown << f;
    }
    return shown;
}
