/*
 * Lays out a secured message as rows: session ID, sequence number, length, a second length where
 * there is room, and one row for the encrypted rest. Nothing is decrypted. The fields have fixed
 * offsets, and the decoder stops at the first one that does not fit.
 */
#include "engine/pa/protocols/mctp/MCTPSecured.h"

namespace {
void byteField(MCTPFieldTable& t, const quint8* body, int base, int k, const QString& name,
               const char* colour) {
    addByteRow(t, QStringLiteral("+%1").arg(base + k));
    addField(t, name, 8, hexByte(body[k]), QLatin1String(colour));
}

void payloadRow(MCTPFieldTable& t, int base, int k, int count) {
    addByteRow(t, QStringLiteral("+%1").arg(base + k));
    addField(t, QStringLiteral("Payload"), 8, QStringLiteral("%1 bytes").arg(count),
             QLatin1String(MCTPColour::kPayload));
}

// Low byte first: "SeqNum" gives SeqNum[7:0] and then SeqNum[15:8]. The caller must make sure that
// both bytes exist.
void pair(MCTPFieldTable& t, const quint8* body, int base, int k, const char* stem, const char* suffix = "") {
    for (int i = 0; i < 2; ++i)
        byteField(t, body, base, k + i,
                  QStringLiteral("%1[%2:%3]%4")
                      .arg(QLatin1String(stem))
                      .arg(8 * i + 7)
                      .arg(8 * i)
                      .arg(QLatin1String(suffix)),
                  MCTPColour::kPayload);
}
} // namespace

void decodeSecuredMessage(MCTPFieldTable& t, const quint8* body, int len, int base) {
    // An incomplete session ID is shown without bit ranges; an empty body adds no row.
    if (len < 4) {
        for (int k = 0; k < len; ++k)
            byteField(t, body, base, k, QStringLiteral("SessionID"), MCTPColour::kMessageHeader);
        return;
    }
    static const char* const kSession[4] = {"SessionID[7:0]", "SessionID[15:8]", "SessionID[23:16]",
                                            "SessionID[31:24]"};
    for (int k = 0; k < 4; ++k)
        byteField(t, body, base, k, QLatin1String(kSession[k]), MCTPColour::kMessageHeader);
    // A single byte cannot form a sequence number, so it is shown as payload. The test for 7 below
    // does the same for the length field.
    if (len == 5)
        payloadRow(t, base, 4, len - 4);
    if (len < 6)
        return;
    pair(t, body, base, 4, "SeqNum");
    if (len == 7)
        payloadRow(t, base, 6, len - 6);
    if (len < 8)
        return;
    pair(t, body, base, 6, "Length");
    // 0x20 0x01 gives 0x0120, or 288. The value is only displayed; the row below counts the bytes
    // really present.
    const int length = body[6] | body[7] << 8;
    int r = 8;
    if (len >= 10) {
        pair(t, body, base, 8, "Application Data Length", " (enc-mode, encrypted)");
        r = 10;
    }
    // With exactly 8 or 10 bytes nothing follows the last field, and the row is left out.
    if (r < len) {
        addByteRow(t, QStringLiteral("+%1").arg(base + r));
        addField(t, QStringLiteral("ApplicationData (+RandomData) + MAC"), 8,
                 QStringLiteral("Len=%1, %2 bytes (encrypted)").arg(length).arg(len - r),
                 QLatin1String(MCTPColour::kPayload));
    }
}
