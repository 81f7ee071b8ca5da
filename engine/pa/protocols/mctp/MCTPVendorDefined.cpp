/*
 * Draws the vendor's identity at the start of a vendor-defined message, one row per byte, and sums
 * up the rest as a byte count. The message type picks a four-byte enterprise number or a two-byte
 * PCI ID, both with the highest byte first. The whole number and its name, if known, go into the
 * row of the first byte. A message too short for its ID shows all its bytes as payload.
 */
#include "engine/pa/protocols/mctp/MCTPVendorDefined.h"

#include "engine/pa/protocols/mctp/MCTPNameMap.h"

#include <QHash>

namespace {

const MCTPNameMap& pciVendorNames() {
    static const MCTPNameMap m = mctpNameMap({{0x1000, "Broadcom-LSI"},
                                              {0x1002, "AMD/ATI"},
                                              {0x1014, "IBM"},
                                              {0x1022, "AMD"},
                                              {0x104C, "TI"},
                                              {0x10DE, "NVIDIA"},
                                              {0x144D, "Samsung"},
                                              {0x14E4, "Broadcom"},
                                              {0x15B3, "Mellanox"},
                                              {0x1B96, "Western Digital"},
                                              {0x1F47, "Marvell"},
                                              {0x8086, "Intel"}});
    return m;
}

// Keyed by the unsigned 32-bit number: MCTPNameMap's int key would turn the
// numbers with bit 31 set negative.
const QHash<quint32, QString>& enterpriseNames() {
    // The map is filled once, on the first call; the listed keys are small positive numbers, so
    // the cast keeps their values.
    static const QHash<quint32, QString> m = [] {
        QHash<quint32, QString> h;
        for (const MCTPNamed& e :
             {MCTPNamed{311, "Microsoft"}, MCTPNamed{343, "Intel"}, MCTPNamed{674, "Dell"},
              MCTPNamed{6876, "VMware"}, MCTPNamed{8072, "Net-SNMP"}, MCTPNamed{11129, "Google"},
              MCTPNamed{19046, "Lenovo"}, MCTPNamed{25502, "Marvell"}, MCTPNamed{27490, "Mellanox/NVIDIA"},
              MCTPNamed{40310, "Cavium"}})
            h.insert(quint32(e.key), QString::fromLatin1(e.name));
        return h;
    }();
    return m;
}

} // namespace

void decodeVendorDefinedMessage(MCTPFieldTable& t, const quint8* body, int len, int baseOffset, int msgType) {
    if (!body || len < 1)
        return;
    const QString header = QLatin1String(MCTPColour::kMessageHeader);
    const auto row = [&](int i, const QString& name, const QString& value, const QString& colour) {
        addByteRow(t, QStringLiteral("+%1").arg(baseOffset + i));
        addField(t, name, 8, value, colour);
    };
    // Counts the bytes used by the ID. It stays 0 when the ID is incomplete, so the payload row
    // then starts at the first byte.
    int d = 0;
    if (msgType == 0x7F) {
        if (len >= 4) {
            // Each byte is widened before the shift, because a byte of 80h or more shifted by 24
            // as an int would reach the sign bit. Bytes 00h 00h 01h 37h give 256 + 55 = 311.
            const quint32 number =
                quint32(body[0]) << 24 | quint32(body[1]) << 16 | quint32(body[2]) << 8 | quint32(body[3]);
            QString text = hexByte(body[0]) + hexByte(body[1]) + hexByte(body[2]) + hexByte(body[3]) +
                           QStringLiteral("h (BE)(%1").arg(number);
            const QString name = enterpriseNames().value(number);
            if (!name.isEmpty())
                text += QStringLiteral(", ") + name;
            text += QLatin1Char(')');
            row(0, QStringLiteral("IANA Enterprise[31:24] (0x7F)"),
                hexByte(body[0]) + QStringLiteral(" (") + text + QLatin1Char(')'), header);
            row(1, QStringLiteral("IANA Enterprise[23:16]"), hexByte(body[1]), header);
            row(2, QStringLiteral("IANA Enterprise[15:8]"), hexByte(body[2]), header);
            row(3, QStringLiteral("IANA Enterprise[7:0]"), hexByte(body[3]), header);
            d = 4;
        }
    } else if (len >= 2) {
        QString text = hexByte(body[0]) + hexByte(body[1]) + QLatin1Char('h');
        // The high byte comes first: 10h 22h gives 16 * 256 + 34 = 4130, the key 1022h. An
        // unlisted ID is shown without a name.
        const QString name = pciVendorNames().value(body[0] * 256 + body[1]);
        if (!name.isEmpty())
            text += QLatin1Char('(') + name + QLatin1Char(')');
        row(0, QStringLiteral("PCI Vendor ID[15:8] (0x7E)"),
            hexByte(body[0]) + QStringLiteral(" (") + text + QLatin1Char(')'), header);
        row(1, QStringLiteral("PCI Vendor ID[7:0]"), hexByte(body[1]), header);
        d = 2;
    }
    // No payload row is drawn when the ID takes up the whole message.
    if (d < len)
        row(d, QStringLiteral("Payload"), QStringLiteral("%1 bytes").arg(len - d),
            QLatin1String(MCTPColour::kPayload));
}
