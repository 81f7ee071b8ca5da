#pragma once
// The byte diagram of an MCTP packet or message: one row per byte, the
// fields of a byte from bit 7 down, each with a short name, a width in bits,
// a value text and a colour; the two HTML renderings of a filled table, and
// the small formatters the decoder, the payload decoders and the detail page
// share.
#include <QString>
#include <QVector>

struct MCTP_FIELD {
    QString name;
    int bits = 0;
    QString value;
    QString colour; // "#RRGGBB"; empty draws "#F0F0F0"
    // The name was taken from captured bytes or a user file: it is escaped in
    // the byte diagram too (built-in names go in as they are).
    bool nameFromData = false;
};

struct MCTP_BYTE_ROW {
    QString label; // "+<offset>", "PEC" or "..."
    QVector<MCTP_FIELD> fields;
};

using MCTPFieldTable = QVector<MCTP_BYTE_ROW>;

// Row colours.
namespace MCTPColour {
constexpr const char* kBinding = "#D6EAF8";
constexpr const char* kTransport = "#D5F5E3";
constexpr const char* kMessageHeader = "#FCF3CF";
constexpr const char* kPayload = "#FFFFFF";
constexpr const char* kBad = "#FADBD8";
constexpr const char* kHidden = "#FEF9E7";
constexpr const char* kNone = "#F0F0F0";
} // namespace MCTPColour

void addByteRow(MCTPFieldTable& table, const QString& label);
// Into the last row; nothing on an empty table.
void addField(MCTPFieldTable& table, const QString& name, int bits, const QString& value,
              const QString& colour);
// The same for a name that came from captured bytes or a user file.
void addDataField(MCTPFieldTable& table, const QString& name, int bits, const QString& value,
                  const QString& colour);

QString hexByte(int v);
QString hexNibble(int v);
QString bitText(int v);
// "FF (Broadcast)" and the like; the two digits alone for other EIDs.
QString eidName(int eid, bool destination);
// The name of a 7-bit message type; "Reserved" for the unnamed ones.
QString messageTypeName(int type);
const char* messageTypeNameLatin1(int type);
// The SMBus packet error code (CRC-8, polynomial 07h, initial 0) of count
// bytes.
quint8 smbusPec(const quint8* bytes, int count);

QString renderByteDiagram(const MCTPFieldTable& table);
QString renderFieldList(const MCTPFieldTable& table);
