#include "engine/pa/protocols/mctp/MCTPControl.h"

#include "engine/protocols/mctp/MctpHeaderFields.h"
#include "engine/protocols/mctp/MctpPayloadNames.h"

#include <initializer_list>

namespace {
struct SubField {
    const char* name;
    int bits;
    int index = -1; // >= 0: the name is a format of the list index
};

// Walks a control message one byte row at a time from k; no row is added at
// or beyond len.
class ControlRows {
public:
    ControlRows(MCTPFieldTable& t, const quint8* b, int len, int base)
        : m_t(t), m_b(b), m_len(len), m_base(base) {}

    int k = 0;
    bool more() const { return k < m_len; }
    int remaining() const { return m_len - k; }
    int current() const { return m_b[k]; }

    // The byte at k as one field: its hex digits, then note.
    bool put(const QString& name, const QString& note = QString()) {
        if (!more())
            return false;
        row();
        addField(m_t, name, 8, hexByte(m_b[k]) + note, QLatin1String(MCTPColour::kPayload));
        ++k;
        return true;
    }
    bool put(const char* name, const QString& note = QString()) { return put(QLatin1String(name), note); }
    bool putIndexed(const char* format, int i) { return put(QString::fromLatin1(format).arg(i)); }
    // The byte at k split into fields, most significant first.
    bool split(std::initializer_list<SubField> fields) {
        if (!more())
            return false;
        row();
        int shift = 8;
        for (const SubField& f : fields) {
            shift -= f.bits;
            const int v = (m_b[k] >> shift) & ((1 << f.bits) - 1);
            const QString name =
                f.index >= 0 ? QString::fromLatin1(f.name).arg(f.index) : QLatin1String(f.name);
            addField(m_t, name, f.bits, f.bits == 1 ? bitText(v) : hexByte(v),
                     QLatin1String(MCTPColour::kPayload));
        }
        ++k;
        return true;
    }
    // A field of three or four bytes, most significant byte first.
    bool group(const char* format, int bytes) {
        static const char* const kSuffix[] = {"[31:24]", "[23:16]", "[15:8]", "[7:0]"};
        for (int i = 4 - bytes; i < 4; ++i)
            if (!put(QString::fromLatin1(format).arg(QLatin1String(kSuffix[i]))))
                return false;
        return true;
    }
    // Up to max bytes named by format with their index.
    void list(const char* format, int max) {
        for (int i = 0; i < max && putIndexed(format, i); ++i) {
        }
    }
    void rest(const char* name) {
        while (put(name)) {
        }
    }
    // The bytes from k on summarised in one row.
    void finish() {
        if (!more())
            return;
        row();
        const mctp::HeaderField& f = mctp::kControlHeaderFields[mctp::kControlDataField];
        addField(m_t, QLatin1String(f.moduleName), f.moduleBits, QStringLiteral("%1 bytes").arg(m_len - k),
                 QLatin1String(MCTPColour::kPayload));
        k = m_len;
    }
    void header(mctp::ControlHeaderFieldId id, const QString& value) {
        const mctp::HeaderField& f = mctp::kControlHeaderFields[id];
        addField(m_t, QLatin1String(f.moduleName), f.moduleBits, value,
                 QLatin1String(MCTPColour::kMessageHeader));
    }
    void row() { addByteRow(m_t, QStringLiteral("+%1").arg(m_base + k)); }

private:
    MCTPFieldTable& m_t;
    const quint8* m_b;
    int m_len;
    int m_base;
};

QString noteIf(bool on, const char* note) {
    return on ? QString::fromLatin1(note) : QString();
}

// The binding, the medium and a physical address of the size given, each
// row while bytes remain.
void physicalAddress(ControlRows& r) {
    r.put("PHY-Transport Binding ID") && r.put("PHY-Media Type ID");
    if (!r.more())
        return;
    const int size = r.current();
    r.put("Physical Address Size");
    for (int i = 0; i < size && r.put("Physical Address"); ++i) {
    }
}

// A handle, an entry count and the entries, each opened by its indexed key
// byte; an entry without room for its key ends the table.
void entryTable(ControlRows& r, const char* countName, const char* keyFormat, void (*entry)(ControlRows&)) {
    if (!r.more())
        return;
    r.put("Next Entry Handle", noteIf(r.current() == 0xFF, " (no more)"));
    if (!r.more())
        return;
    const int n = r.current();
    r.put(countName);
    for (int j = 0; j < n && r.putIndexed(keyFormat, j); ++j)
        entry(r);
}

// Each layout leaves k where the closing "Payload" row starts; one that
// stops leaves it at len.
void payload(ControlRows& r, int command, bool request) {
    switch (command) {
    case 0x01:
        if (request) {
            if (r.split({{"rsvd", 6}, {"Operation", 2}}) && r.more())
                r.put("Endpoint ID", noteIf(r.current() == 0x00 || r.current() == 0xFF, " (illegal)"));
        } else {
            r.split({{"rsvd", 2}, {"EID assignment status", 2}, {"rsvd", 2}, {"EID allocation status", 2}}) &&
                r.put("EID Setting") && r.put("EID Pool Size");
        }
        break;
    case 0x02:
        if (!request)
            r.put("Endpoint ID") &&
                r.split({{"rsvd", 2}, {"Endpoint Type", 2}, {"rsvd", 2}, {"Endpoint ID Type", 2}}) &&
                r.split({{"Medium-Specific Info rsvd[7:1]", 7}, {"Fairness arbitration support[0]", 1}});
        break;
    case 0x03:
    case 0x0E:
        if (!request)
            r.list("UUID[%1]", 16);
        break;
    case 0x04:
        if (request) {
            r.put("Message Type Number");
        } else if (r.more()) {
            const int n = r.current();
            r.put("Version Entry Count");
            for (int i = 0; i < n && r.remaining() >= 4; ++i)
                r.putIndexed("Major[%1]", i) && r.putIndexed("Minor[%1]", i) &&
                    r.putIndexed("Update[%1]", i) && r.putIndexed("Vozav[%1]", i);
        }
        break;
    case 0x05:
        if (!request && r.more()) {
            const int n = r.current();
            r.put("Msg Type Count");
            for (int i = 0; i < n && r.more(); ++i) {
                const int type = r.current();
                r.put(QStringLiteral("Msg Type[%1]").arg(i),
                      QStringLiteral(" (%1)").arg(messageTypeName(type)));
            }
        }
        break;
    case 0x06:
        if (request) {
            r.put("Vendor ID Set Selector");
        } else if (r.put("Vendor ID Set Selector") && r.more()) {
            const int format = r.current();
            r.put("Vendor ID Format", noteIf(format == 0, " (PCI)") + noteIf(format != 0, " (IANA)"));
            const bool pci = format == 0;
            for (int i = 0; i < (pci ? 2 : 4) && r.put(pci ? "PCI Vendor ID" : "IANA Enterprise No"); ++i) {
            }
            r.put("16-bit value/bitfield") && r.put("16-bit value/bitfield");
        }
        break;
    case 0x07:
        if (request) {
            r.put("Target Endpoint ID");
        } else {
            r.put("Bridge Endpoint ID");
            r.rest("Physical Address");
        }
        break;
    case 0x08:
        if (request)
            r.split({{"rsvd", 6}, {"Operation", 2}}) && r.put("Number of Endpoint IDs") &&
                r.put("Starting Endpoint ID");
        else
            r.split({{"rsvd", 6}, {"Allocation", 2}}) && r.put("EID Pool Size") && r.put("First Endpoint ID");
        break;
    case 0x09:
        if (request && r.more()) {
            const int n = r.current();
            r.put("Count of update entries");
            for (int i = 0; i < n && r.split({{"rsvd", 4}, {"Entry Type[%1]", 4, i}}); ++i)
                r.put("Size of EID Range") && r.put("First EID in Range") && r.put("Physical Address");
        }
        break;
    case 0x0A:
        if (request) {
            r.put("Entry Handle");
        } else {
            entryTable(r, "Number of entries", "Size of EID range[%1]", [](ControlRows& e) {
                if (e.put("Starting EID") &&
                    e.split({{"Entry Type", 2}, {"Dyn/Static", 1}, {"Port number", 5}}))
                    physicalAddress(e);
            });
        }
        break;
    case 0x0F:
        if (request) {
            r.put("Target Endpoint ID") && r.put("MCTP Message Type");
        } else if (r.put("Next Bridge EID") && r.more()) {
            const int type = r.current();
            r.put("Message Type", type == 0xFF ? QStringLiteral(" (all message types)")
                                               : QStringLiteral(" (%1)").arg(messageTypeName(type)));
            r.put("Max Incoming Txn Unit[15:8]") && r.put("Max Incoming Txn Unit[7:0]") &&
                r.put("Max Outgoing Txn Unit[15:8]") && r.put("Max Outgoing Txn Unit[7:0]");
        }
        break;
    case 0x10:
        if (request) {
            r.list("UUID[%1]", 16);
            if (!r.more())
                break;
            r.put("Entry Handle", noteIf(r.current() == 0x00, " (first entries)"));
        } else {
            entryTable(r, "Number of EID entries", "EID[%1]", physicalAddress);
        }
        break;
    case 0x11:
        if (!request) {
            static const struct {
                const char* name;
                int bytes;
            } kGroups[] = {{"Rx Buffer Size%1", 4},           {"Max Rx Data Rate%1", 4},
                           {"Max Supported TX Rate%1", 4},    {"Min Supported TX Rate%1", 4},
                           {"Max Supported Burst Size%1", 3}, {"Present TX Burst Setting%1", 3},
                           {"Present TX Data Rate%1", 4}};
            bool whole = true;
            for (const auto& g : kGroups)
                if (!(whole = r.group(g.name, g.bytes)))
                    break;
            if (whole)
                r.split({{"rsvd", 6}, {"Transmit Rate limiting", 1}, {"Rate limiting Support", 1}});
        }
        break;
    case 0x12:
        if (request)
            r.group("EID TX Max Burst Size%1", 3) && r.group("EID TX Max Data Rate%1", 4);
        else
            r.group("EID TX Burst Size%1", 4) && r.group("EID TX Data Rate Limit%1", 4);
        break;
    case 0x13:
        if (request)
            r.group("EID TX Burst Size%1", 3) && r.group("EID TX Data Rate Limit%1", 4);
        break;
    case 0x14:
        if (!request && r.more()) {
            const int n = r.current();
            r.put("Supported Interfaces Count");
            for (int i = 0; i < n && r.putIndexed("Interface Type[%1]", i); ++i)
                r.putIndexed("Interface EID[%1]", i);
        }
        break;
    default:
        if (command >= 0xF0 && request) {
            r.put("PHY-Transport Binding ID") && r.put("PHY-Media Type ID");
            r.rest("Transport Specific Data");
        }
        break;
    }
    r.finish();
}
} // namespace

QString controlCommandName(unsigned int code) {
    return QLatin1String(mctp::controlCommandName(code, mctp::ControlReading::Module));
}

QString completionCodeName(int code) {
    return QLatin1String(mctp::controlCompletionName(code));
}

QString controlCompletionName(int command, int code) {
    if (const char* specific = mctp::controlSpecificCompletionName(uint32_t(command), uint32_t(code)))
        return QLatin1String(specific);
    return completionCodeName(code);
}

void decodeControlMessage(MCTPFieldTable& table, const quint8* body, int len, int baseOffset) {
    if (!body || len < 1)
        return;
    ControlRows r(table, body, len, baseOffset);
    r.row();
    const int h = body[0];
    const bool request = h & 0x80;
    r.header(mctp::kControlRequestField, bitText(h >> 7 & 1));
    r.header(mctp::kControlDatagramField, bitText(h >> 6 & 1));
    r.header(mctp::kControlReservedField, bitText(h >> 5 & 1));
    r.header(mctp::kControlInstanceField, hexByte(h & 0x1F));
    if (len < 2)
        return;
    const int command = body[1];
    r.k = 1;
    r.row();
    r.header(mctp::kControlCommandField, hexByte(command) + QStringLiteral(" (") +
                                             controlCommandName(unsigned(command)) + QLatin1Char(')'));
    r.k = 2;
    if (!request) {
        if (len < 3)
            return;
        const int code = body[2];
        r.row();
        r.header(mctp::kControlCompletionField, hexByte(code) + QStringLiteral(" (") +
                                                    controlCompletionName(command, code) + QLatin1Char(')'));
        r.k = 3;
    }
    payload(r, command, request);
}
