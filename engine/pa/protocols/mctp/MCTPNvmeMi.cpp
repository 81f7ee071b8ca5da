/*
 * Lays out an NVMe-MI message as byte rows and names its statuses and opcodes. decodeNvmeMiMessage
 * reads the direction and message type from the first byte and the status or opcode from the
 * fourth, then picks the layout that these select. Each layout adds its fixed fields through
 * NvmeRows and leaves the offset where free data begins. The end of the function uses that offset
 * to count the data and to split off the integrity check. The names come from hashes built once
 * from the shared vocabulary.
 */
#include "engine/pa/protocols/mctp/MCTPNvmeMi.h"

#include "engine/pa/protocols/mctp/MCTPNameMap.h"
#include "engine/protocols/mctp/MctpPayloadNames.h"

namespace {

const MCTPNameMap& statusNames() {
    static const MCTPNameMap m = mctpNameMap(mctp::kNvmeMiStatus);
    return m;
}

const MCTPNameMap& controlPrimitiveNames() {
    static const MCTPNameMap m = mctpNameMap(mctp::kNvmeMiControlPrimitives);
    return m;
}

const MCTPNameMap& miCommandNames() {
    static const MCTPNameMap m = mctpNameMap(mctp::kNvmeMiOpcodes);
    return m;
}

const MCTPNameMap& adminNames() {
    static const MCTPNameMap m = mctpNameMap(mctp::kNvmeAdminOpcodes);
    return m;
}

const MCTPNameMap& pcieNames() {
    static const MCTPNameMap m = mctpNameMap(mctp::kNvmeMiPcieOpcodes);
    return m;
}

// Looks up once and falls back to the given text, so an unlisted opcode still shows its kind.
QString named(const MCTPNameMap& m, int key, const char* otherwise) {
    const auto it = m.constFind(key);
    return it != m.constEnd() ? it.value() : QString::fromLatin1(otherwise);
}

const char* const kWhite = MCTPColour::kPayload;

// NvmeRows of one byte each, added only for the bytes that are present.
struct NvmeRows {
    MCTPFieldTable& t;
    const quint8* body;
    int count;
    int base;

    // Checks the upper end alone; offsets are expected to be zero or more.
    bool has(int i) const { return i < count; }
    // Adds without a length check, unlike hex(), so callers test the byte first.
    void row(int i, const QString& name, const QString& value, const char* colour = kWhite) {
        addByteRow(t, QStringLiteral("+%1").arg(base + i));
        addField(t, name, 8, value, QLatin1String(colour));
    }
    void hex(int i, const QString& name) {
        if (has(i))
            row(i, name, hexByte(body[i]));
    }
    // Half-open: reserved(4, 7) shows bytes 4, 5 and 6.
    void reserved(int first, int last) {
        for (int i = first; i < last; ++i)
            hex(i, QStringLiteral("Reserved"));
    }
    // A little-endian group of four bytes named by format (dword, high, low)
    // or (high, low) when dword is negative.
    void dword(int first, const char* format, int dword = -1) {
        for (int k = 0; k < 4; ++k) {
            const QString f = QString::fromLatin1(format);
            // Each arg() fills the lowest-numbered marker left, so format needs three markers when
            // dword is given and two when it is not. The first byte is labelled [7:0] and the
            // fourth [31:24].
            hex(first + k, dword < 0 ? f.arg(8 * k + 7).arg(8 * k) : f.arg(dword).arg(8 * k + 7).arg(8 * k));
        }
    }
    // A 16-bit value over two bytes, shown only when both are present.
    void word(int first, const QString& low, const QString& high) {
        // A low byte without its partner gets no row at all. With 34h 12h the second row shows the
        // decimal value 4660.
        if (!has(first + 1))
            return;
        hex(first, low);
        row(first + 1, high,
            hexByte(body[first + 1]) + QStringLiteral(" (%1)").arg(body[first + 1] * 256 + body[first]));
    }
    // Least significant byte first, with each byte checked for presence on its own.
    void mic(int first) {
        static const char* const names[] = {"MIC[7:0] (CRC32C)", "MIC[15:8]", "MIC[23:16]", "MIC[31:24]"};
        for (int k = 0; k < 4; ++k)
            hex(first + k, QLatin1String(names[k]));
    }
    void summary(int at, int n, const QString& title) { row(at, title, QStringLiteral("%1 bytes").arg(n)); }
};

} // namespace

QString nvmeMiStatusName(int status) {
    return statusNames().value(status);
}

QString nvmeMiOpcodeName(int nmimt, int opcode) {
    // A negative opcode is tested before any lookup, since it asks for the type's own name. Vendor
    // ranges start at F0h for type 0 and C0h for type 1; types 2 and 4 go straight to their
    // tables.
    switch (nmimt) {
    case 0:
        if (opcode < 0)
            return QStringLiteral("Control Primitive");
        return opcode >= 0xF0 ? QStringLiteral("CtrlPrim VendorSpecific")
                              : named(controlPrimitiveNames(), opcode, "Control Primitive");
    case 1:
        if (opcode < 0)
            return QStringLiteral("NVMe-MI Command");
        return opcode >= 0xC0 ? QStringLiteral("NVMe-MI VendorSpecific")
                              : named(miCommandNames(), opcode, "NVMe-MI Command");
    case 2:
        return opcode < 0 ? QStringLiteral("NVMe Admin Command")
                          : named(adminNames(), opcode, "NVMe Admin Command");
    case 4:
        return opcode < 0 ? QStringLiteral("PCIe Command") : named(pcieNames(), opcode, "Reserved");
    default:
        return QString();
    }
}

// Bytes 0 to 3 have one layout for all messages; from byte 4 on it depends on direction, type and
// status.
void decodeNvmeMiMessage(MCTPFieldTable& table, const quint8* body, int count, int baseOffset, bool ic) {
    if (!body || count <= 0)
        return;
    NvmeRows r{table, body, count, baseOffset};
    const QString header = QLatin1String(MCTPColour::kMessageHeader);
    const bool response = body[0] & 0x80;
    // Bits 6 to 3. A first byte of 88h is a response of type 1.
    const int nmimt = (body[0] >> 3) & 0x0F;
    addByteRow(table, QStringLiteral("+%1").arg(baseOffset));
    addField(table, QStringLiteral("ROR"), 1, bitText(body[0] >> 7), header);
    addField(table, QStringLiteral("NMIMT"), 4, hexByte(nmimt), header);
    addField(table, QStringLiteral("Rsvd"), 2, hexByte((body[0] >> 1) & 3), header);
    addField(table, QStringLiteral("CSI"), 1, bitText(body[0]), header);
    if (count > 1) {
        addByteRow(table, QStringLiteral("+%1").arg(baseOffset + 1));
        addField(table, QStringLiteral("Rsvd"), 7, hexByte(body[1] >> 1), QLatin1String(kWhite));
        addField(table, QStringLiteral("MEB"), 1, bitText(body[1]), QLatin1String(kWhite));
    }
    r.hex(2, QStringLiteral("Reserved"));
    // Stays 0 for a request and for a response cut before its status byte, so both take the same
    // path as success in the tests below.
    int status = 0;
    if (count > 3) {
        const QString name = response ? nvmeMiStatusName(body[3]) : nvmeMiOpcodeName(nmimt, body[3]);
        const QString field = response     ? QStringLiteral("Status")
                              : nmimt == 0 ? QStringLiteral("CtrlPrim Opcode")
                                           : QStringLiteral("Opcode");
        r.row(3, field,
              hexByte(body[3]) +
                  (name.isEmpty() ? QString() : QStringLiteral(" (") + name + QLatin1Char(')')),
              MCTPColour::kMessageHeader);
        if (response)
            status = body[3];
    }

    // Control primitives have a fixed short form and end here. One that failed goes on to the
    // error layouts below, which do not depend on the type.
    if (nmimt == 0 && status == 0) {
        r.hex(4, QStringLiteral("Tag"));
        const char* p = response ? "CPSR" : "CPSP";
        r.word(5, QStringLiteral("%1[7:0]").arg(QLatin1String(p)),
               QStringLiteral("%1[15:8]").arg(QLatin1String(p)));
        // The check fills bytes 7 to 10, so eleven bytes are needed to show it whole.
        if (count >= 11)
            r.mic(7);
        return;
    }

    // h is the offset of the first byte that has no named field. Each branch must set it just past
    // its own rows, or data would be counted twice or dropped.
    int h = 4;
    QString title = QStringLiteral("Message Data");
    // This status carries the place of the faulty parameter: a bit and a byte number in bytes 4 to
    // 6. The test must stand before the general error branch, which would show them as reserved.
    if (response && status == 0x04) {
        if (r.has(4)) {
            addByteRow(table, QStringLiteral("+%1").arg(baseOffset + 4));
            addField(table, QStringLiteral("PEL Reserved"), 5, hexByte(body[4] >> 3), QLatin1String(kWhite));
            addField(table, QStringLiteral("PEL Error Bit"), 3, hexByte(body[4] & 7), QLatin1String(kWhite));
        }
        r.word(5, QStringLiteral("PEL Error Byte[7:0]"), QStringLiteral("PEL Error Byte[15:8]"));
        h = 7;
    } else if (response && status >= 0xE0) {
        title = QStringLiteral("Response Data (vendor-specific format)");
    } else if (response && status != 0) {
        r.reserved(4, 7);
        h = 7;
    } else if (response) {
        // Success: type 1 has three response bytes, type 2 three reserved bytes and three
        // completion dwords up to byte 18, type 4 three reserved bytes. Other types keep h at 4.
        title = QStringLiteral("Response Data");
        if (nmimt == 1) {
            for (int k = 0; k < 3; ++k)
                r.hex(4 + k, QStringLiteral("NMRESP[%1:%2]").arg(8 * k + 7).arg(8 * k));
            h = 7;
        } else if (nmimt == 2) {
            r.reserved(4, 7);
            r.dword(7, "CQE Dword %1[%2:%3]", 0);
            r.dword(11, "CQE Dword %1[%2:%3]", 1);
            // The dwords are numbered 0, 1 and 3; there is no row for a dword 2.
            r.dword(15, "CQE Dword %1[%2:%3]", 3);
            h = 19;
        } else if (nmimt == 4) {
            r.reserved(4, 7);
            h = 7;
        }
    } else if (nmimt == 1) {
        r.reserved(4, 7);
        r.dword(7, "NMD0[%1:%2]");
        r.dword(11, "NMD1[%1:%2]");
        h = 15;
        title = QStringLiteral("Request Data");
    } else if (nmimt == 2) {
        r.hex(4, QStringLiteral("Command Flags"));
        r.word(5, QStringLiteral("Controller ID[7:0]"), QStringLiteral("Controller ID[15:8]"));
        // Twenty bytes, 7 to 26, are summed up in one row; qMin gives the smaller count for a body
        // that ends inside them.
        if (count > 7)
            r.summary(7, qMin(count - 7, 20), QStringLiteral("SQE Dword 1-5"));
        r.dword(27, "Data Offset (DOFST)[%1:%2]");
        r.dword(31, "Data Length (DLEN)[%1:%2]");
        if (count > 35)
            r.summary(35, qMin(count - 35, 8), QStringLiteral("Reserved"));
        if (count > 43)
            r.summary(43, qMin(count - 43, 24), QStringLiteral("SQE Dword 10-15"));
        // 43 + 24. The fixed part is 67 bytes even if the body is shorter, in which case no data
        // row follows.
        h = 67;
        title = QStringLiteral("Request Data");
    } else if (nmimt == 4) {
        r.hex(4, QStringLiteral("Reserved"));
        r.word(5, QStringLiteral("Controller ID[7:0]"), QStringLiteral("Controller ID[15:8]"));
        for (int d = 0; d < 3; ++d)
            r.dword(7 + 4 * d, "PCIe Request Dword %1[%2:%3]", d);
        h = 19;
        title = QStringLiteral("Request Data (REQD)");
    }

    // The trailer is split off only if it fits behind the fixed fields. A type 1 request with h =
    // 15 and 27 bytes gets end = 23: 8 data bytes, then the check at 23 to 26. With 17 bytes it is
    // not split, and the row says so.
    const int end = ic && count >= h + 4 ? count - 4 : count;
    if (end > h) {
        QString v = QStringLiteral("%1 bytes").arg(end - h);
        if (ic && end == count)
            v += QStringLiteral(" (IC=1: incl. 4B MIC trailer)");
        r.row(h, title, v);
    }
    // end < count means the split was made, so the four bytes exist and overlap no named field.
    if (ic && end < count)
        r.mic(count - 4);
}
