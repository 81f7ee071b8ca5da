#include "engine/pa/protocols/mctp/MCTPCxl.h"

#include "engine/pa/protocols/mctp/MCTPNameMap.h"
#include "engine/protocols/mctp/MctpPayloadNames.h"

namespace {

// The module's names of one command set, made once from the vocabulary.
MCTPNameMap opcodeNames(uint32_t messageType, const mctp::MctpValueName* table) {
    MCTPNameMap m;
    for (const mctp::MctpValueName* e = table; e->shortName; ++e)
        if (const char* name = mctp::cxlOpcodeName(messageType, e->code, mctp::CxlReading::Module))
            m.insert(int(e->code), QString::fromLatin1(name));
    return m;
}

const MCTPNameMap& fmApiNames() {
    static const MCTPNameMap m = opcodeNames(7, mctp::kCxlFmApiOpcodes);
    return m;
}

const MCTPNameMap& cciNames() {
    static const MCTPNameMap m = opcodeNames(8, mctp::kCxlComponentOpcodes);
    return m;
}

const MCTPNameMap& returnCodeNames() {
    static const MCTPNameMap m = mctpNameMap(mctp::kCxlReturnCodes);
    return m;
}

// "HHLL", then " (name)" when there is one.
QString codeText(int high, int low, const QString& name) {
    QString s = hexByte(high) + hexByte(low);
    if (!name.isEmpty())
        s += QStringLiteral(" (") + name + QLatin1Char(')');
    return s;
}

} // namespace

QString cxlFmApiCommandName(int opcode) {
    return fmApiNames().value(opcode);
}

QString cxlCciCommandName(int opcode) {
    return cciNames().value(opcode);
}

QString cxlReturnCodeName(unsigned int code) {
    return code <= 22 ? returnCodeNames().value(int(code)) : QString();
}

void decodeCxlMessage(MCTPFieldTable& t, const quint8* body, int len, int baseOffset, int fmApi) {
    if (!body || len < 1)
        return;
    const QString header = QLatin1String(MCTPColour::kMessageHeader);
    const QString white = QLatin1String(MCTPColour::kPayload);
    const auto row = [&](int i, const QString& name, const QString& value, const QString& colour) {
        addByteRow(t, QStringLiteral("+%1").arg(baseOffset + i));
        addField(t, name, 8, value, colour);
    };
    const bool response = body[0] & 1;
    row(0, QStringLiteral("Category"),
        hexByte(body[0]) + (response ? QStringLiteral(" (Rsp)") : QStringLiteral(" (Req)")), header);
    if (len >= 2)
        row(1, QStringLiteral("Msg Tag"), hexByte(body[1]), header);
    if (len >= 3)
        row(2, QStringLiteral("Resv"), hexByte(body[2]), white);
    if (len >= 5) {
        const int opcode = body[4] * 256 + body[3];
        const QString name = fmApi ? cxlFmApiCommandName(opcode) : cxlCciCommandName(opcode);
        row(3, QStringLiteral("Opcode[7:0]"),
            hexByte(body[3]) + QStringLiteral(" (") + codeText(body[4], body[3], name) + QLatin1Char(')'),
            header);
        row(4, QStringLiteral("Opcode[15:8]"), hexByte(body[4]), header);
    } else if (len == 4) {
        row(3, QStringLiteral("Command"), hexByte(body[3]), header);
    }
    if (len >= 8) {
        const int payloadLength = (body[7] * 65536 + body[6] * 256 + body[5]) & 0x1FFFFF;
        row(5, QStringLiteral("Payload Length[7:0]"),
            hexByte(body[5]) + QStringLiteral(" (len=%1)").arg(payloadLength), white);
        row(6, QStringLiteral("Payload Length[15:8]"), hexByte(body[6]), white);
        addByteRow(t, QStringLiteral("+%1").arg(baseOffset + 7));
        addField(t, QStringLiteral("BgOp[23]"), 1, bitText(body[7] >> 7), white);
        addField(t, QStringLiteral("Resv[22:21]"), 2, QString::number((body[7] >> 5) & 3), white);
        addField(t, QStringLiteral("Payload Length[20:16]"), 5, QString::number(body[7] & 0x1F), white);
    } else {
        for (int i = 5; i < len; ++i)
            row(i, QStringLiteral("Payload Length"), hexByte(body[i]), white);
    }
    if (response) {
        if (len >= 10) {
            const unsigned code = body[9] * 256u + body[8];
            row(8, QStringLiteral("Return Code[7:0]"),
                hexByte(body[8]) + QStringLiteral(" (") +
                    codeText(body[9], body[8], cxlReturnCodeName(code)) + QLatin1Char(')'),
                header);
            row(9, QStringLiteral("Return Code[15:8]"), hexByte(body[9]), header);
        }
        if (len >= 12) {
            row(10, QStringLiteral("Vendor Status[7:0]"), hexByte(body[10]), white);
            row(11, QStringLiteral("Vendor Status[15:8]"), hexByte(body[11]), white);
        }
    } else {
        for (int i = 8; i < qMin(len, 12); ++i)
            row(i, QStringLiteral("Reserved (RC/VendorStatus in Rsp)"), hexByte(body[i]), white);
    }
    if (len >= 13)
        row(12, QStringLiteral("Payload"), QStringLiteral("%1 bytes").arg(len - 12), white);
}
