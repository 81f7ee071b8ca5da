#pragma once
// The label record: one row of the waveform view. 160 plain bytes, copied
// whole, except for the channel array it owns. Label save and recall store the
// 160 bytes as they lie in memory (little-endian), so the layout is fixed.
#include <QByteArray>
#include <QString>
#include <QtGlobal>
#include <cstddef>

struct CHINFO {
    char szLabelName[32];          // UTF-8, NUL-terminated
    qint32 iLabelType;             // LABEL_* kind
    qint32 iChCount;               // entries of piChList
    qint32* piChList;              // new[]-allocated channel ids
    qint32 iColorIdx;              // index into the label colour table
    qint32 iHeight;                // row height in pixels
    qint32 iDecoderIdx;            // index into the decoder plug-in lists, -1 none
    char szDecoderName[16];        // Latin-1, protocol name of the decoder
    char szDecoderDisplayName[48]; // Latin-1
    qint32 iValueDisplayType;      // VALUE_* of bus and decode rows
    quint32 dwFlags;               // CHF_* bits
    quint8 padding132[4];
    qint64 i64VoltDiv;  // scope rows: microvolts per division
    qint32 iVoltOffset; // scope rows: tenths of a division
    quint8 reserved148[12];
};
typedef CHINFO* LPCHINFO;

static_assert(sizeof(CHINFO) == 160, "CHINFO size");
static_assert(offsetof(CHINFO, iLabelType) == 32, "offset");
static_assert(offsetof(CHINFO, iChCount) == 36, "offset");
static_assert(offsetof(CHINFO, piChList) == 40, "offset");
static_assert(offsetof(CHINFO, iColorIdx) == 48, "offset");
static_assert(offsetof(CHINFO, iHeight) == 52, "offset");
static_assert(offsetof(CHINFO, iDecoderIdx) == 56, "offset");
static_assert(offsetof(CHINFO, szDecoderName) == 60, "offset");
static_assert(offsetof(CHINFO, szDecoderDisplayName) == 76, "offset");
static_assert(offsetof(CHINFO, iValueDisplayType) == 124, "offset");
static_assert(offsetof(CHINFO, dwFlags) == 128, "offset");
static_assert(offsetof(CHINFO, i64VoltDiv) == 136, "offset");
static_assert(offsetof(CHINFO, iVoltOffset) == 144, "offset");
static_assert(Q_BYTE_ORDER == Q_LITTLE_ENDIAN, "the stored record is the in-memory one");

enum : qint32 {
    LABEL_CHANNEL = 0,
    LABEL_BUS = 1,
    LABEL_PROTOCOL = 2,
    LABEL_EXT_SCOPE = 4,
    LABEL_STACKED_SCOPE = 5,
};

enum : quint32 {
    CHF_MAPPED_PORT = 1u << 0,
    CHF_EXPANDED = 1u << 1,
    CHF_INVERSE = 1u << 2,
    CHF_SUSPEND_DECODE = 1u << 3,
    CHF_SWAP_MSB_LSB = 1u << 6,
    CHF_CUSTOM_CHANNELS = 1u << 7,
    CHF_SYNC_SCOPE = 1u << 9,
};

enum : qint32 {
    VALUE_HEX = 0,
    VALUE_DEC = 1,
    VALUE_OCT = 2,
    VALUE_BIN = 3,
    VALUE_ASCII = 4,
    VALUE_ANALOG = 6,
    VALUE_ANALOG_2COMP = 7,
    VALUE_2COMP = 8,
};

// Channel id ranges.
constexpr int kExtScopeChannelBase = 4096;     // + n: external scope channel n + 1
constexpr int kStackedScopeChannelBase = 8192; // + n: stacked scope channel n

constexpr int kLabelNameSize = 32;
constexpr int kMaxLabelNameBytes = kLabelNameSize - 1;

inline bool isChannelKind(int kind) {
    return kind == LABEL_CHANNEL || kind == LABEL_EXT_SCOPE || kind == LABEL_STACKED_SCOPE;
}
inline bool isScopeKind(int kind) {
    return kind == LABEL_EXT_SCOPE || kind == LABEL_STACKED_SCOPE;
}

// Zero-fills the record (after freeing nothing: call on raw or freed records).
void zeroChInfo(CHINFO& r);
// Frees the channel array and zero-fills the record.
void freeChInfo(CHINFO& r);
// Gives r a new channel array of n entries copied from ids (zero when null).
void setChannels(CHINFO& r, const qint32* ids, int n);
// Frees dst's channel array, copies the 160 bytes and gives dst its own copy
// of src's channel array.
void copyChInfo(CHINFO& dst, const CHINFO& src);
// Equal in everything shown or stored except the decoder display name.
bool isSameChInfo(const CHINFO& a, const CHINFO& b);

QString labelName(const CHINFO& r);
void setLabelName(CHINFO& r, const QString& name); // cut on a character boundary
QString decoderName(const CHINFO& r);
QString decoderDisplayName(const CHINFO& r);
void setDecoderNames(CHINFO& r, const QString& name, const QString& displayName);
// The value of a channel or bus row (bit k from its k-th channel) in the
// row's VALUE_* display type; other types show hex.
QString rowValueText(quint64 value, int valueDisplayType, int bits);

// The 160 bytes as stored, with the channel-array pointer zeroed.
QByteArray storedChInfoBytes(const CHINFO& r);
// Fills r (channel array freed, none given) from 160 stored bytes; the count
// stays as stored for the caller that reads the list and checks it against
// the bytes that follow. False when fewer bytes.
bool readStoredChInfo(CHINFO& r, const char* bytes, int size);

// Default records. Heights are given by the caller (environment setting 0).
int defaultChannelColor(int ch);
int stackedScopeColor(int number);
int externalScopeColor(int n); // n from 0
// Logic channel ch: "CH-%02d".
void initChannelLabel(CHINFO& r, int ch, int height);
// Bus of count consecutive channels from first: "Bus_[last:first]" with the
// channel names.
void initBusLabel(CHINFO& r, int first, int count, int height);
// External scope channel n + 1 (id 4096 + n).
void initExtScopeLabel(CHINFO& r, int n);
// Stacked scope channel n (id 8192 + n); with stacked-scope numbering the
// channels are numbered from 1 and coloured from the scope table.
void initStackedScopeLabel(CHINFO& r, int n, bool stackedNumbering, int height);
// Protocol row of decoder plug-in decoderIdx: "BUS_" with the display name
// cut before its first "(".
void initProtocolLabel(CHINFO& r, int decoderIdx, const QString& decoderName, const QString& displayName,
                       int pluginChannels, int defaultHeight);
