#pragma once
// The texts of LTPI report cells. Records keep display codes (ints whose low
// byte selects a text) and byte arrays; these tables and pure functions turn
// them into text when the window paints them. No state.
#include <QString>
#include <QtGlobal>

// A value/mask name: a byte b matches when (b & mask) == match; the first
// match of a table wins; a table ends with mask 0 and no text.
struct LtpiValueName {
    quint8 match;
    quint8 mask;
    const char* text;
};
// The text of the first entry of table matching b; null when none does.
const char* ltpiLookupName(const LtpiValueName* table, quint8 b);

// Display codes (low byte of an int cell).
enum LtpiDisplayCode {
    kLtpiCodeTx = 0,
    kLtpiCodeRx = 1,
    kLtpiCodeOk = 2,
    kLtpiCodeError = 3,
    kLtpiCodeNotApplicable = 4,
    kLtpiCodeComma = 5, // comma in bits 15..8
    kLtpiCodeIncomplete = 6,
    kLtpiCodeSubtype = 7, // comma bits 15..8, subtype 23..16, bit 24 timeout
    kLtpiCodeNoSubtype = 8,
    kLtpiCodeTimeout = 9,
    kLtpiCodeControllerToTarget = 10,
    kLtpiCodeTargetToController = 11,
    kLtpiCodeBus = 12,
    kLtpiCodeChannelFirst = 16, // 16..24: I2C0..I2C5, GPIO, UART0, UART1
    kLtpiCodeChannelLast = 24,
    kLtpiCodeEventFirst = 32, // 32..48: event k = code - 32, n in bits 23..8
    kLtpiCodeEventLast = 48,
};
constexpr int kLtpiSubtypeTimeoutBit = 1 << 24;

// Frame kinds: the comma/subtype pairs every LTPI part classifies by.
enum LtpiFrameKindIndex {
    kLtpiKindLinkDetect = 0,
    kLtpiKindLinkSpeed = 1,
    kLtpiKindAdvertise = 2,
    kLtpiKindConfigure = 3,
    kLtpiKindAccept = 4,
    kLtpiKindDefaultIO = 5,
    kLtpiKindDefaultData = 6,
    kLtpiKindOther = 7,
    kLtpiKindCount = 8,
};

// Information cell forms (first byte).
constexpr quint8 kLtpiFrameInfoTag = 0xA1;      // kind, clock index + 1, flags, 16 frame bytes
constexpr quint8 kLtpiIncompleteInfoTag = 0xA2; // bytes collected, reason
constexpr quint8 kLtpiInfoFlagDdr = 0x01;
constexpr quint8 kLtpiInfoFlagCodeError = 0x02;

struct LtpiLinkClock {
    quint64 mhz;
    const char* label;
};
constexpr int kLtpiLinkClockCount = 9;
extern const LtpiLinkClock kLtpiLinkClocks[kLtpiLinkClockCount];
// Default Data command names over frame byte 5.
extern const LtpiValueName ltpiCommandNames[];
// Comma names and the subtype names under each known comma.
extern const LtpiValueName* const ltpiCommaNames;
extern const LtpiValueName* const ltpiSubtypeNamesBC;
extern const LtpiValueName* const ltpiSubtypeNamesDC;
extern const LtpiValueName* const ltpiSubtypeNamesFC;

QString ltpiCodeText(int code);
// "K28.5", "K28.6", "K28.7"; else "UNKNOWN (0X..)".
QString ltpiFrameTypeText(quint8 comma);
QString ltpiSubtypeText(quint8 comma, quint8 subtype);
QString ltpiEventText(int k, quint16 n);
// The kind of the (comma, subtype) pair.
int ltpiFrameKindOf(quint8 comma, quint8 subtype);
// Kind and subtype text of a 16-byte frame (either pointer may be null);
// returns the comma name.
QString ltpiFrameKind(const quint8* frame, int* kind, QString* subtypeText);
// The filter panel's name of a kind 0..7; empty outside.
QString ltpiFrameKindName(int kind);
// Tunnel channel 0..8 ("I2C0" .. "UART1"); empty outside.
QString ltpiChannelName(int channel);
QString ltpiFrameSummaryText(const quint8* frame, int kind);
QString ltpiDescribeRawData(const QByteArray* raw);
