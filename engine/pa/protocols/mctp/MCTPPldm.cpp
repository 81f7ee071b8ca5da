/*
 * Turns the body of a PLDM message into labelled byte rows and gives names to its types, commands
 * and completion codes. decodePldmMessage writes the header rows itself, sets a Cursor on the
 * first byte after them and hands it to layout, which picks a field list by type, command and
 * direction. The cursor's position is the state they share: what layout leaves unread ends up in
 * one summary row. The name tables are built on first use and then only read.
 */
#include "engine/pa/protocols/mctp/MCTPPldm.h"

#include "engine/pa/protocols/mctp/MCTPNameMap.h"
#include "engine/protocols/mctp/MctpHeaderFields.h"
#include "engine/protocols/mctp/MctpPayloadNames.h"

#include <QHash>

namespace {

// Packs the pair into one integer: type 0x02, command 0x51 gives 0x251. The command must fit in 8
// bits, or it spills into the type's bits.
constexpr int cmdKey(int type, int command) {
    return (type << 8) | command;
}

// The function-local static is built on the first call, so the returned reference stays valid for
// the rest of the run. The other name tables here work the same way.
const MCTPNameMap& typeNames() {
    static const MCTPNameMap m = mctpNameMap(mctp::kPldmTypes);
    return m;
}

const MCTPNameMap& pldmCommandNames() {
    static const MCTPNameMap m = [] {
        // The vocabulary has its two bytes the other way round, so they are swapped here: code
        // 0x5102 is type 0x02, command 0x51, and is stored under 0x251. An entry with a null short
        // name ends the list.
        MCTPNameMap names;
        // The vocabulary keys a command as command << 8 | type.
        for (const mctp::MctpValueName* e = mctp::kPldmCommands; e->shortName; ++e)
            names.insert(cmdKey(int(e->code & 0xFF), int(e->code >> 8)), QString::fromLatin1(e->shortName));
        return names;
    }();
    return m;
}

const MCTPNameMap& completionNames() {
    static const MCTPNameMap m = mctpNameMap(mctp::kPldmCompletions);
    return m;
}

// Keyed by command key << 8 | code.
const QHash<qint64, QString>& specificCompletionNames() {
    static const QHash<qint64, QString> m = [] {
        QHash<qint64, QString> h;
        // Files a name under type 0x00 only: command 0x03 with code 0x80 gets the key 0x380.
        // Another type needs the type as a further argument.
        const auto add = [&h](int command, int code, const char* name) {
            h.insert((qint64(cmdKey(0x00, command)) << 8) | code, QString::fromLatin1(name));
        };
        add(0x03, 0x80, "INVALID_DATA_TRANSFER_HANDLE");
        add(0x03, 0x81, "INVALID_TRANSFER_OPERATION_FLAG");
        add(0x03, 0x83, "INVALID_PLDM_TYPE_IN_REQUEST_DATA");
        add(0x05, 0x83, "INVALID_PLDM_TYPE_IN_REQUEST_DATA");
        add(0x05, 0x84, "INVALID_PLDM_VERSION_IN_REQUEST_DATA");
        return h;
    }();
    return m;
}

// A value without a name is shown as its hex byte alone, with no empty parentheses.
QString coded(int value, const QString& name) {
    return name.isEmpty() ? hexByte(value) : hexByte(value) + QStringLiteral(" (") + name + QLatin1Char(')');
}

// Walks the payload one byte row at a time; every step stops at len.
struct Cursor {
    MCTPFieldTable& t;
    const quint8* body;
    int len;
    // Offset shown for body[0]; it affects row labels only, never the reading.
    int base;
    // Index of the next unread byte. The caller reads it back after layout to find out how much
    // was left over.
    int k;

    bool more() const { return k < len; }
    // Adds one row and moves on. At the end of the body it adds nothing, leaves k alone and
    // returns false, which is why loops can use it as their condition and a field list needs no
    // length checks of its own.
    bool one(const QString& name) {
        if (k >= len)
            return false;
        addByteRow(t, QStringLiteral("+%1").arg(base + k));
        addField(t, name, 8, hexByte(body[k]), QLatin1String(MCTPColour::kPayload));
        ++k;
        return true;
    }
    bool one(const char* name) { return one(QString::fromLatin1(name)); }
    // Gives up to n bytes the same name. Unlike pair it also takes a part of the field: with one
    // byte left, bytes(2, ...) still shows that byte.
    void bytes(int n, const char* name) {
        for (int i = 0; i < n && one(name); ++i) {
        }
    }
    // Both bytes or none: a single byte left goes to the next field.
    void pair(const char* name) {
        if (k + 1 < len) {
            one(name);
            one(name);
        }
    }
    // Terminates because each successful call to one moves k forward.
    void rest(const char* name) {
        while (one(name)) {
        }
    }
};

// Adds the rows of the fields that follow the header and, in a response, the completion code. A
// field list may be longer than the message, as the cursor stops at its end, or shorter, as the
// caller reports the remainder.
void layout(Cursor& c, int type, int command, bool request) {
    const quint8* b = c.body;
    // Bit 16 marks a request. A type is at most 0x3F, so the plain key stays below 0x4000 and the
    // mark cannot collide with it: type 0x02, command 0x51 is 0x10251 as a request and 0x251 as a
    // response.
    switch (cmdKey(type, command) | (request ? 0x10000 : 0)) {
    case cmdKey(0x00, 0x01) | 0x10000:
    case cmdKey(0x00, 0x02):
        c.one("TID");
        break;
    case cmdKey(0x00, 0x03) | 0x10000:
        c.bytes(4, "DataTransferHandle");
        c.one("TransferOperationFlag");
        c.one("PLDMType");
        break;
    case cmdKey(0x00, 0x03):
        c.bytes(4, "NextDataTransferHandle");
        c.one("TransferFlag");
        c.rest("PLDMVersionData");
        break;
    case cmdKey(0x00, 0x04):
        // At most eight rows; the loop condition does the work and also ends the loop when the
        // body runs out.
        for (int i = 0; i < 8 && c.one(QStringLiteral("PLDMTypes[%1]").arg(i)); ++i) {
        }
        break;
    case cmdKey(0x00, 0x05) | 0x10000:
        c.one("PLDMType");
        c.bytes(4, "Version");
        break;
    case cmdKey(0x00, 0x05):
        for (int i = 0; i < 32 && c.one(QStringLiteral("PLDMCommands[%1]").arg(i)); ++i) {
        }
        break;
    case cmdKey(0x02, 0x0A) | 0x10000:
        c.one("formatVersion");
        c.one("TID");
        c.one("eventClass");
        c.rest("eventData");
        break;
    case cmdKey(0x02, 0x11) | 0x10000:
        c.pair("SensorID");
        c.one("RearmEventState");
        break;
    case cmdKey(0x02, 0x21) | 0x10000:
        c.pair("SensorID");
        c.one("SensorRearm");
        c.one("reserved");
        break;
    case cmdKey(0x02, 0x31) | 0x10000:
        c.pair("EffecterID");
        c.one("EffecterDataSize");
        c.rest("EffecterValue");
        break;
    case cmdKey(0x02, 0x39) | 0x10000: {
        c.pair("effecterID");
        // The index is saved before the cursor moves past the count byte. It may be used only
        // after one has returned true, since otherwise it lies at the end of the body.
        const int at = c.k;
        if (!c.one("compositeEffecterCount"))
            break;
        const int n = b[at];
        // The count comes from the message and may promise more than is there. With a count of 3
        // and four bytes left, two pairs are shown and more ends the loop.
        for (int i = 0; i < n && c.more(); ++i) {
            c.one(QStringLiteral("setRequest[%1]").arg(i));
            c.one(QStringLiteral("effecterState[%1]").arg(i));
        }
        break;
    }
    case cmdKey(0x02, 0x51) | 0x10000:
        c.bytes(4, "RecordHandle");
        c.bytes(4, "DataTransferHandle");
        c.one("TransferOperationFlag");
        c.bytes(2, "RequestCount");
        c.bytes(2, "RecordChangeNumber");
        break;
    case cmdKey(0x02, 0x11):
        c.one("sensorDataSize");
        c.one("sensorOperationalState");
        c.one("sensorEventMessageEnable");
        c.one("presentState");
        c.one("previousState");
        c.one("eventState");
        c.rest("presentReading");
        break;
    case cmdKey(0x02, 0x21): {
        const int at = c.k;
        if (!c.one("compositeSensorCount"))
            break;
        const int n = b[at];
        // Four rows per sensor. With a count of 2 and five bytes left, the second sensor shows
        // only its first field.
        for (int i = 0; i < n && c.more(); ++i) {
            c.one(QStringLiteral("sensorOperationalState[%1]").arg(i));
            c.one(QStringLiteral("presentState[%1]").arg(i));
            c.one(QStringLiteral("previousState[%1]").arg(i));
            c.one(QStringLiteral("eventState[%1]").arg(i));
        }
        break;
    }
    case cmdKey(0x02, 0x51): {
        c.bytes(4, "nextRecordHandle");
        c.bytes(4, "nextDataTransferHandle");
        const int flagAt = c.k;
        if (!c.one("transferFlag"))
            break;
        const int flag = b[flagAt];
        const int countAt = c.k;
        c.bytes(2, "responseCount");
        // Low byte first: 0x10 0x01 gives 0x0110, or 272. When the body ends inside the field, the
        // count is 0 and neither byte is combined.
        const int count = c.k - countAt == 2 ? b[countAt] | (b[countAt + 1] << 8) : 0;
        // A count larger than the remaining bytes is cut by the cursor, so the CRC row below then
        // finds nothing to show.
        c.bytes(count, "recordData");
        if (flag == 0x04)
            c.one("transferCRC");
        break;
    }
    case cmdKey(0x04, 0x02) | 0x10000:
        c.bytes(4, "DataTransferHandle");
        c.one("TransferOperationFlag");
        break;
    case cmdKey(0x05, 0x10) | 0x10000:
        c.bytes(4, "MaxTransferSize");
        c.bytes(2, "NumberOfComponents");
        c.one("MaxOutstandingTransferReq");
        c.bytes(2, "PackageDataLength");
        c.one("CompImgSetVerStrType");
        c.one("CompImgSetVerStrLen");
        c.rest("CompImgSetVerStr");
        break;
    case cmdKey(0x05, 0x14) | 0x10000:
        c.bytes(2, "ComponentClassification");
        c.bytes(2, "ComponentIdentifier");
        c.one("ComponentClassificationIndex");
        c.bytes(4, "ComparisonStamp");
        c.bytes(4, "ComponentImageSize");
        c.bytes(4, "UpdateOptionFlags");
        c.one("CompVerStrType");
        c.one("CompVerStrLen");
        c.rest("CompVerStr");
        break;
    case cmdKey(0x05, 0x1B):
        c.one("CurrentState");
        c.one("PreviousState");
        c.one("AuxState");
        c.one("AuxStateStatus");
        c.one("ProgressPercent");
        c.one("ReasonCode");
        c.bytes(4, "UpdateOptionFlagsEnabled");
        break;
    // Without a field list the cursor does not move, and the caller shows everything after the
    // header as one row.
    default:
        break;
    }
}

} // namespace

// Looks only at the low six bits, so 0x41 is named like type 1.
QString pldmTypeName(unsigned int type) {
    static const QString unknown = QStringLiteral("?");
    return typeNames().value(int(type & 0x3F), unknown);
}

// The range check keeps keys unique: type 0 with command 0x102 would otherwise give the key of
// type 1, command 0x02.
QString pldmCommandName(int type, int command) {
    if (type < 0 || type > 0x3F || command < 0 || command > 0xFF)
        return QString();
    return pldmCommandNames().value(cmdKey(type, command));
}

QString pldmCompletionCodeName(unsigned int code) {
    return code > 0xFF ? QString() : completionNames().value(int(code));
}

// An out-of-range type or command skips only the specific lookup; the generic name is still tried.
// A negative code is caught before the conversion to unsigned.
QString pldmCompletionName(int type, int command, int code) {
    if (type >= 0 && type <= 0x3F && command >= 0 && command <= 0xFF && code >= 0 && code <= 0xFF) {
        const QString specific = specificCompletionNames().value((qint64(cmdKey(type, command)) << 8) | code);
        if (!specific.isEmpty())
            return specific;
    }
    return code < 0 ? QString() : pldmCompletionCodeName(unsigned(code));
}

// Each header byte is read only after its own length check, so a short message yields the rows it
// has bytes for and then stops.
void decodePldmMessage(MCTPFieldTable& table, const quint8* body, int len, int baseOffset) {
    if (!body || len < 1)
        return;
    const QString header = QLatin1String(MCTPColour::kMessageHeader);
    const auto row = [&](int k) { addByteRow(table, QStringLiteral("+%1").arg(baseOffset + k)); };
    // Name and bit width come from the shared header table, so the id must match the bits passed
    // as value.
    const auto field = [&](mctp::PldmHeaderFieldId id, const QString& value, const QString& colour) {
        const mctp::HeaderField& f = mctp::kPldmHeaderFields[id];
        addField(table, QLatin1String(f.moduleName), f.moduleBits, value, colour);
    };
    const int b0 = body[0];
    row(0);
    field(mctp::kPldmRequestField, bitText(b0 >> 7), header);
    field(mctp::kPldmDatagramField, bitText(b0 >> 6), header);
    field(mctp::kPldmReservedField, bitText(b0 >> 5), header);
    field(mctp::kPldmInstanceField, hexByte(b0 & 0x1F), header);
    if (len < 2)
        return;
    const int type = body[1] & 0x3F;
    row(1);
    field(mctp::kPldmHeaderVersionField, QString::number(body[1] >> 6), header);
    field(mctp::kPldmTypeField, coded(type, pldmTypeName(unsigned(type))), header);
    if (len < 3)
        return;
    const int command = body[2];
    row(2);
    field(mctp::kPldmCommandField, coded(command, pldmCommandName(type, command)), header);
    const bool request = b0 & 0x80;
    // A response carries its completion code in byte 3, so its fields start at 4; those of a
    // request start at 3.
    int p = 3;
    if (!request) {
        if (len < 4)
            return;
        row(3);
        field(mctp::kPldmCompletionField, coded(body[3], pldmCompletionName(type, command, body[3])), header);
        p = 4;
    }
    Cursor c{table, body, len, baseOffset, p};
    layout(c, type, command, request);
    // Example: a request of type 0x00, command 0x04 has no field list, so with len 5 the cursor
    // stays at 3 and the row reads "2 bytes".
    if (c.k < len) {
        row(c.k);
        field(mctp::kPldmPayloadField, QStringLiteral("%1 bytes").arg(len - c.k),
              QLatin1String(MCTPColour::kPayload));
    }
}
