#include "engine/pa/protocols/mctp/MCTPNcsi.h"

#include "engine/pa/protocols/mctp/MCTPNameMap.h"
#include "engine/protocols/mctp/MctpPayloadNames.h"

#include <QHash>
#include <QVector>

namespace {

// Indexed by the 7-bit command type.
const QVector<QString>& commandNames() {
    static const QVector<QString> v = [] {
        QVector<QString> names(128);
        for (const mctp::MctpValueName* e = mctp::kNcsiPacketTypes; e->shortName; ++e)
            names[int(e->code)] = QString::fromLatin1(e->shortName);
        return names;
    }();
    return v;
}

const MCTPNameMap& reasonNames() {
    static const MCTPNameMap m =
        mctpNameMap({{0x0000, "NO_ERROR"},
                     {0x0001, "INTERFACE_INIT_REQUIRED"},
                     {0x0002, "PARAMETER_INVALID"},
                     {0x0003, "CHANNEL_NOT_READY"},
                     {0x0004, "PACKAGE_NOT_READY"},
                     {0x0005, "INVALID_PAYLOAD_LENGTH"},
                     {0x0006, "INFORMATION_NOT_AVAILABLE"},
                     {0x0007, "INTERVENTION_REQUIRED"},
                     {0x0008, "LINK_CMD_FAILED_HW_ACCESS_ERROR"},
                     {0x0009, "COMMAND_TIMEOUT"},
                     {0x000A, "SECONDARY_DEVICE_NOT_POWERED"},
                     {0x0901, "Set Link Host OS/Driver Conflict"},
                     {0x0902, "Set Link Media Conflict"},
                     {0x0903, "Set Link Parameter Conflict"},
                     {0x0904, "Set Link Power Mode Conflict"},
                     {0x0905, "Set Link Speed Conflict"},
                     {0x0906, "Link Command Failed-Hardware Access Error"},
                     {0x0907, "Set Link SerDes Conflict"},
                     {0x0908, "Set Link FEC Conflict"},
                     {0x0909, "Set Link EEE Conflict"},
                     {0x090A, "Set Link LT Conflict"},
                     {0x090B, "Set Link Parallel Detection Conflict"},
                     {0x0A06, "Link Command Failed/Hardware Access Error"},
                     {0x0B07, "VLAN Tag Is Invalid"},
                     {0x0E08, "MAC Address Is Zero"},
                     {0x1409, "Independent transmit and receive enable/disable control is not "
                              "supported"},
                     {0x4C01, "Abort Transfer"},
                     {0x4C02, "Invalid Data Handle"},
                     {0x4C03, "Sequence count error"},
                     {0x4C04, "Insufficient Storage"},
                     {0x4D01, "Abort Transfer"},
                     {0x4D02, "Invalid Handle Value"},
                     {0x4D03, "Sequence count error"},
                     {0x7FFF, "Unknown/Unsupported Command Type"}});
    return m;
}

const MCTPNameMap& aenNames() {
    static const MCTPNameMap m = mctpNameMap({{0x00, "Link Status Change"},
                                              {0x01, "Configuration Required"},
                                              {0x02, "Host NC Driver Status Change"},
                                              {0x03, "Delayed Response Ready"},
                                              {0x04, "InfiniBand Link Status Change"},
                                              {0x05, "Fibre Channel Link Status Change"},
                                              {0x06, "Transceiver Event"},
                                              {0x07, "Request Data Transfer"},
                                              {0x08, "Partition Link Status Change"},
                                              {0x09, "Thermal Shutdown Event"},
                                              {0x70, "Medium Change"},
                                              {0x71, "Pending PLDM Request"},
                                              {0x72, "Pending SPDM Request"}});
    return m;
}

const MCTPNameMap& etherNames() {
    static const MCTPNameMap m = mctpNameMap({{0x0800, "IPv4"},
                                              {0x0806, "ARP"},
                                              {0x8100, "VLAN"},
                                              {0x86DD, "IPv6"},
                                              {0x8809, "LACP/Slow"},
                                              {0x880B, "PPP"},
                                              {0x88A8, "QinQ"},
                                              {0x88CC, "LLDP"},
                                              {0x88F7, "PTP"}});
    return m;
}

// "%1h" of eight lower-case digits.
QString word(quint32 v) {
    return QStringLiteral("%1h").arg(v, 8, 16, QLatin1Char('0'));
}

quint32 be32(const quint8* p) {
    return (quint32(p[0]) << 24) | (quint32(p[1]) << 16) | (quint32(p[2]) << 8) | p[3];
}

// " " and the name, or nothing for an empty name.
QString spaced(const QString& name) {
    return name.isEmpty() ? QString() : QLatin1Char(' ') + name;
}

struct Rows {
    MCTPFieldTable& t;
    const quint8* b;
    int base;

    void add(int offset, const QString& name, const QString& value, int bits = 8,
             const char* colour = MCTPColour::kPayload) {
        addByteRow(t, QStringLiteral("+%1").arg(base + offset));
        addField(t, name, bits, value, QLatin1String(colour));
    }
    void field(const QString& name, const QString& value, int bits,
               const char* colour = MCTPColour::kPayload) {
        addField(t, name, bits, value, QLatin1String(colour));
    }
    // A 16-bit code over two rows, its name in the first.
    void code(int at, const char* title, const QString& name) {
        const QString t15 = QStringLiteral("%1[15:8]").arg(QLatin1String(title));
        add(at, t15,
            hexByte(b[at]) + QStringLiteral("  (=") + hexByte(b[at]) + hexByte(b[at + 1]) + QLatin1Char('h') +
                spaced(name) + QLatin1Char(')'));
        add(at + 1, QStringLiteral("%1[7:0]").arg(QLatin1String(title)), hexByte(b[at + 1]));
    }
    // A 32-bit value over four rows, its whole value in the first.
    void group(int at, const char* title, const QString& note = QString()) {
        static const char* const bits[] = {"[31:24]", "[23:16]", "[15:8]", "[7:0]"};
        for (int i = 0; i < 4; ++i) {
            QString v = hexByte(b[at + i]);
            if (i == 0)
                v += QStringLiteral("  (=") + word(be32(b + at)) + note + QLatin1Char(')');
            add(at + i, QLatin1String(title) + QLatin1String(bits[i]), v);
        }
    }
};

QString bytesText(int n) {
    return QStringLiteral("%1 bytes").arg(n);
}

} // namespace

QString ncsiCommandName(int type) {
    return type >= 0 && type < 128 ? commandNames().at(type) : QString();
}

QString ncsiResponseCodeName(int code) {
    static const QString names[] = {QStringLiteral("COMMAND_COMPLETED"), QStringLiteral("COMMAND_FAILED"),
                                    QStringLiteral("COMMAND_UNAVAILABLE"),
                                    QStringLiteral("COMMAND_UNSUPPORTED"),
                                    QStringLiteral("DELAYED_RESPONSE")};
    static const QString oem = QStringLiteral("OEM/Vendor Response");
    code &= 0xFFFF;
    if (code <= 4)
        return names[code];
    return code >= 0x8000 ? oem : QString();
}

QString ncsiReasonCodeName(int code) {
    static const QString oem = QStringLiteral("OEM/Vendor Reason");
    code &= 0xFFFF;
    return code >= 0x8000 ? oem : reasonNames().value(code);
}

QString ncsiAenTypeName(int type) {
    static const QString transport = QStringLiteral("Transport-specific AEN");
    static const QString oem = QStringLiteral("OEM AEN");
    if (type >= 0x80 && type <= 0xFF)
        return oem;
    if (type >= 0x73 && type <= 0x7F)
        return transport;
    return aenNames().value(type);
}

QString etherTypeName(int etherType) {
    return etherNames().value(etherType);
}

void decodeNcsiMessage(MCTPFieldTable& table, const quint8* b, int len, int baseOffset) {
    if (!b || len < 1)
        return;
    Rows r{table, b, baseOffset};
    r.add(0, QStringLiteral("MC ID"), hexByte(b[0]));
    if (len > 1)
        r.add(1, QStringLiteral("Header Revision"), hexByte(b[1]));
    if (len > 2)
        r.add(2, QStringLiteral("Reserved"), hexByte(b[2]));
    if (len > 3)
        r.add(3, QStringLiteral("Instance ID"), hexByte(b[3]));
    const bool aen = len > 4 && b[4] == 0xFF;
    const bool response = len > 4 && (b[4] & 0x80) && !aen;
    if (len > 4) {
        const int t = b[4];
        QString text = hexByte(t);
        if (t != 0xFF)
            text += (t & 0x80) ? QStringLiteral(" (Rsp)") : QStringLiteral(" (Req)");
        if (t != 0x7F)
            text += spaced(ncsiCommandName(t & 0x7F));
        r.add(4, QStringLiteral("Rsp"), bitText(t >> 7), 1, MCTPColour::kMessageHeader);
        r.field(QStringLiteral("Control Packet Type"), text, 7, MCTPColour::kMessageHeader);
    }
    if (len > 5) {
        r.add(5, QStringLiteral("Pkg"), QString::number(b[5] >> 5), 3);
        r.field(QStringLiteral("Channel"), QString::number(b[5] & 0x1F), 5);
    }
    int n = len;
    int k = -1;
    int payload = 0;
    int pad = 0;
    if (len > 7) {
        payload = ((b[6] & 0x0F) << 8) | b[7];
        pad = (0 - payload) & 3;
        if (aen) {
            r.add(6, QStringLiteral("Reserved"), hexByte(b[6]));
            r.add(7, QStringLiteral("Payload Length"),
                  QStringLiteral("%1 (%2h)").arg(QString::number(b[7]), hexByte(b[7])));
        } else {
            QString flags = QString::number(b[6] >> 4);
            if (b[6] & 0x10)
                flags += QStringLiteral(" (Poll Ind.)");
            r.add(6, QStringLiteral("Flags[7:4]"), flags, 4);
            r.field(QStringLiteral("Payload Length[11:8]"),
                    QStringLiteral("%1 (len=%2)").arg(QString::number(b[6] & 0x0F), QString::number(payload)),
                    4);
            r.add(
                7, QStringLiteral("Payload Length[7:0]"),
                QStringLiteral("%1 (%2%3h)").arg(QString::number(b[7]), hexByte(b[6] & 0x0F), hexByte(b[7])));
        }
        // A length the body cannot hold is a truncated packet.
        if (len >= payload + pad + 20) {
            k = 16 + payload + pad;
            n = 16 + payload;
        }
    }
    for (int i = 8; i < 16 && i < len; ++i)
        r.add(i, QStringLiteral("Reserved Byte %1").arg(i - 8), hexByte(b[i]));
    if (aen) {
        for (int i = 16; i < 19 && i < n; ++i)
            r.add(i, QStringLiteral("Reserved"), hexByte(b[i]));
        if (n > 19) {
            const QString name = ncsiAenTypeName(b[19]);
            r.add(19, QStringLiteral("AEN Type"),
                  name.isEmpty() ? hexByte(b[19])
                                 : hexByte(b[19]) + QStringLiteral(" (") + name + QLatin1Char(')'));
        }
        if (n > 20)
            r.add(20, QStringLiteral("AEN Data"), bytesText(n - 20));
    } else if (response) {
        if (n > 17)
            r.code(16, "Response Code", ncsiResponseCodeName((b[16] << 8) | b[17]));
        if (n > 19)
            r.code(18, "Reason Code", ncsiReasonCodeName((b[18] << 8) | b[19]));
        const int command = b[4] & 0x7F;
        if (command == 0x0A) {
            if (n > 23)
                r.group(20, "Link Status");
            if (n > 27)
                r.group(24, "Other Indications");
            if (n > 31)
                r.group(28, "OEM Link Status");
            if (n > 32)
                r.add(32, QStringLiteral("Response Payload (tail)"), bytesText(n - 32));
        } else if (command == 0x50 && n > 23) {
            r.group(20, "Manufacturer ID");
            if (n > 24)
                r.add(24, QStringLiteral("Return Data"), bytesText(n - 24));
        } else if (n > 20) {
            r.add(20, QStringLiteral("Response Payload"), bytesText(n - 20));
        }
    } else if (n > 16) {
        r.add(16, QStringLiteral("Control Packet Payload"), bytesText(n - 16));
    }
    if (k < 0)
        return;
    if (pad > 0)
        r.add(16 + payload, QStringLiteral("Payload Padding"), bytesText(pad));
    const bool zero = be32(b + k) == 0;
    r.group(k, "Checksum", zero ? QStringLiteral(" (0 = not implemented)") : QString());
    if (len > k + 4)
        r.add(k + 4, QStringLiteral("Pad"), bytesText(len - k - 4));
}

void decodeEthernetMessage(MCTPFieldTable& table, const quint8* b, int len, int baseOffset) {
    if (!b || len < 1)
        return;
    Rows r{table, b, baseOffset};
    for (int j = 0; j < 12 && j < len; ++j) {
        const int p = j % 6;
        r.add(j,
              QStringLiteral("%1 Address[%2:%3]")
                  .arg(j < 6 ? QStringLiteral("Destination") : QStringLiteral("Source"))
                  .arg(47 - 8 * p)
                  .arg(40 - 8 * p),
              hexByte(b[j]));
    }
    int i = 12;
    for (int tags = 0; tags < 2 && i + 1 < len; ++tags) {
        const int tpid = (b[i] << 8) | b[i + 1];
        const char* kind = tpid == 0x8100 ? "802.1Q" : tpid == 0x88A8 ? "802.1ad" : nullptr;
        if (!kind)
            break;
        r.add(i, QStringLiteral("L2 Tag TPID[15:8]"),
              hexByte(b[i]) + QStringLiteral("  (=") + hexByte(b[i]) + hexByte(b[i + 1]) +
                  QStringLiteral("h ") + QLatin1String(kind) + QLatin1Char(')'));
        r.add(i + 1, QStringLiteral("L2 Tag TPID[7:0]"), hexByte(b[i + 1]));
        int shown = 2;
        if (i + 2 < len) {
            QString v = hexByte(b[i + 2]);
            if (i + 3 < len) {
                const int tci = (b[i + 2] << 8) | b[i + 3];
                v += QStringLiteral("  (PCP %1, DEI %2, VID %3)")
                         .arg(tci >> 13)
                         .arg((tci >> 12) & 1)
                         .arg(tci & 0xFFF);
            }
            r.add(i + 2, QStringLiteral("L2 Tag TCI[15:8]"), v);
            shown = 3;
        }
        if (i + 3 < len) {
            r.add(i + 3, QStringLiteral("L2 Tag TCI[7:0]"), hexByte(b[i + 3]));
            shown = 4;
        }
        i += shown;
    }
    if (i < len) {
        QString v = hexByte(b[i]);
        if (i + 1 < len)
            v += QStringLiteral("  (=") + hexByte(b[i]) + hexByte(b[i + 1]) + QLatin1Char('h') +
                 spaced(etherTypeName((b[i] << 8) | b[i + 1])) + QLatin1Char(')');
        r.add(i, QStringLiteral("Ethertype[15:8]"), v);
    }
    if (i + 1 < len)
        r.add(i + 1, QStringLiteral("Ethertype[7:0]"), hexByte(b[i + 1]));
    if (i + 2 < len)
        r.add(i + 2, QStringLiteral("Ethernet Payload"), bytesText(len - i - 2));
}
