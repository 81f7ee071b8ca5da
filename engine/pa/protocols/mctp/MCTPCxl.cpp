#include "engine/pa/protocols/mctp/MCTPCxl.h"

#include "engine/pa/protocols/mctp/MCTPNameMap.h"

namespace {

const MCTPNameMap& fmApiNames() {
    static const MCTPNameMap m = mctpNameMap({{0x0001, "Identify"},
                                              {0x0002, "BgOpStatus"},
                                              {0x0003, "GetRspMsgLimit"},
                                              {0x0004, "SetRspMsgLimit"},
                                              {0x5100, "IdentifySwitchDev"},
                                              {0x5101, "GetPhysPortState"},
                                              {0x5102, "PhysPortControl"},
                                              {0x5103, "SendPPBCfgReq"},
                                              {0x5200, "GetVCSInfo"},
                                              {0x5201, "BindvPPB"},
                                              {0x5202, "UnbindvPPB"},
                                              {0x5203, "GenerateAEREvent"},
                                              {0x5300, "TunnelMgmtCmd"},
                                              {0x5301, "SendLDCfgReq"},
                                              {0x5302, "SendLDMemReq"},
                                              {0x5400, "GetLDInfo"},
                                              {0x5401, "GetLDAllocations"},
                                              {0x5402, "SetLDAllocations"}});
    return m;
}

const MCTPNameMap& cciNames() {
    static const MCTPNameMap m = mctpNameMap({{0x0001, "Identify"},
                                              {0x0002, "BgOpStatus"},
                                              {0x0003, "GetRspMsgLimit"},
                                              {0x0004, "SetRspMsgLimit"},
                                              {0x0100, "GetEventRecords"},
                                              {0x0101, "ClearEventRecords"},
                                              {0x0102, "GetEventIntPolicy"},
                                              {0x0103, "SetEventIntPolicy"},
                                              {0x0200, "GetFWInfo"},
                                              {0x0201, "TransferFW"},
                                              {0x0202, "ActivateFW"},
                                              {0x0400, "GetSupportedLogs"},
                                              {0x0401, "GetLog"},
                                              {0x4000, "IdentifyMemDev"},
                                              {0x4100, "GetPartitionInfo"},
                                              {0x4101, "SetPartitionInfo"},
                                              {0x4102, "GetLSA"},
                                              {0x4103, "SetLSA"},
                                              {0x4200, "GetHealthInfo"}});
    return m;
}

const MCTPNameMap& returnCodeNames() {
    static const MCTPNameMap m = mctpNameMap({{0, "Success"},
                                              {1, "BackgroundCmdStarted"},
                                              {2, "InvalidInput"},
                                              {3, "Unsupported"},
                                              {4, "InternalError"},
                                              {5, "RetryRequired"},
                                              {6, "BusyOrRunning"},
                                              {7, "MediaDisabled"},
                                              {8, "FWTransferInProgress"},
                                              {9, "FWTransferOutOfOrder"},
                                              {10, "FWAuthFailed"},
                                              {11, "InvalidSlot"},
                                              {12, "ActivationFailed"},
                                              {13, "ActivationFailedColdResetReq"},
                                              {14, "InvalidHandle"},
                                              {15, "InvalidPhysicalAddr"},
                                              {16, "InjectPoisonLimitReached"},
                                              {17, "PermanentMediaFailure"},
                                              {18, "Aborted"},
                                              {19, "InvalidSecurityState"},
                                              {20, "IncorrectPassphrase"},
                                              {21, "UnsupportedMailboxCmd"},
                                              {22, "PayloadInvalidLen"}});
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
