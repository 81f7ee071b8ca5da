/*
 * Manages the memory of label records and fills them with default rows. A record owns its channel
 * array, and the functions that replace the array delete the old one first, so a record must be
 * zeroed or properly filled before it reaches them. The init functions start from initCommon,
 * which clears the record, and then set what differs. The stored form keeps the channel count but
 * not the array.
 */
#include "engine/waveform/ChInfo.h"

#include "engine/foundation/Formatting.h"
#include "engine/foundation/TextFields.h"

#include <cstring>

void zeroChInfo(CHINFO& r) {
    std::memset(&r, 0, sizeof r);
}

void freeChInfo(CHINFO& r) {
    delete[] r.piChList;
    zeroChInfo(r);
}

// The old array is freed before ids is read, so ids must not point into r's own array. A count of
// zero or less leaves a null array and count 0.
void setChannels(CHINFO& r, const qint32* ids, int n) {
    delete[] r.piChList;
    n = qMax(0, n);
    r.piChList = n ? new qint32[size_t(n)]() : nullptr;
    if (n && ids)
        std::memcpy(r.piChList, ids, sizeof(qint32) * size_t(n));
    r.iChCount = n;
}

void copyChInfo(CHINFO& dst, const CHINFO& src) {
    if (&dst == &src)
        return;
    delete[] dst.piChList;
    std::memcpy(&dst, &src, sizeof dst);
    // The memcpy has put src's pointer into dst; without this reset setChannels would delete the
    // array that src still owns.
    dst.piChList = nullptr;
    dst.iChCount = 0;
    // A null array with a nonzero count, as readStoredChInfo can leave, copies as no channels.
    setChannels(dst, src.piChList, src.piChList ? src.iChCount : 0);
}

bool isSameChInfo(const CHINFO& a, const CHINFO& b) {
    // Text fields are compared over their full size, so bytes behind the terminating zero count as
    // well.
    if (std::memcmp(a.szLabelName, b.szLabelName, sizeof a.szLabelName) != 0 ||
        a.iLabelType != b.iLabelType || a.iChCount != b.iChCount ||
        std::memcmp(a.szDecoderName, b.szDecoderName, sizeof a.szDecoderName) != 0 ||
        a.iColorIdx != b.iColorIdx || a.iHeight != b.iHeight || a.iDecoderIdx != b.iDecoderIdx ||
        a.iValueDisplayType != b.iValueDisplayType || a.dwFlags != b.dwFlags ||
        a.i64VoltDiv != b.i64VoltDiv || a.iVoltOffset != b.iVoltOffset)
        return false;
    if (a.iChCount <= 0 || a.piChList == b.piChList)
        return true;
    if (!a.piChList || !b.piChList)
        return false;
    return std::memcmp(a.piChList, b.piChList, sizeof(qint32) * size_t(a.iChCount)) == 0;
}

QString labelName(const CHINFO& r) {
    return utf8Field(r.szLabelName, sizeof r.szLabelName);
}

void setLabelName(CHINFO& r, const QString& name) {
    setUtf8Field(r.szLabelName, sizeof r.szLabelName, name);
}

QString decoderName(const CHINFO& r) {
    return latin1Field(r.szDecoderName, sizeof r.szDecoderName);
}

QString decoderDisplayName(const CHINFO& r) {
    return latin1Field(r.szDecoderDisplayName, sizeof r.szDecoderDisplayName);
}

QString rowValueText(quint64 value, int valueDisplayType, int bits) {
    switch (valueDisplayType) {
    case VALUE_HEX:
    case VALUE_DEC:
    case VALUE_OCT:
    case VALUE_BIN:
    case VALUE_ASCII:
        return formatValue(false, value, valueDisplayType, bits);
    case VALUE_2COMP:
        // With 8 bits, 0xFE has bit 7 set and becomes 254 - 256 = -2, while 0x7E prints 126.
        // Widths outside 1 to 63 print the value unsigned.
        if (bits > 0 && bits < 64 && (value >> (bits - 1)) & 1)
            return QString::number(qint64(value) - (qint64(1) << bits));
        return QString::number(value);
    default:
        return formatValue(false, value, VALUE_HEX, bits);
    }
}

void setDecoderNames(CHINFO& r, const QString& name, const QString& displayName) {
    setLatin1Field(r.szDecoderName, sizeof r.szDecoderName, name);
    setLatin1Field(r.szDecoderDisplayName, sizeof r.szDecoderDisplayName, displayName);
}

QByteArray storedChInfoBytes(const CHINFO& r) {
    QByteArray out(reinterpret_cast<const char*>(&r), int(sizeof r));
    std::memset(out.data() + offsetof(CHINFO, piChList), 0, sizeof r.piChList);
    return out;
}

bool readStoredChInfo(CHINFO& r, const char* bytes, int size) {
    // Tested before r is touched, so a failed read leaves the record and its array as they were.
    if (!bytes || size < int(sizeof(CHINFO)))
        return false;
    delete[] r.piChList;
    std::memcpy(&r, bytes, sizeof r);
    // The copied bytes include a stored pointer value; if it stayed, the next call that frees the
    // array would delete it.
    r.piChList = nullptr;
    // Stored texts need not end in a zero; the record's texts always do.
    r.szLabelName[sizeof r.szLabelName - 1] = 0;
    r.szDecoderName[sizeof r.szDecoderName - 1] = 0;
    r.szDecoderDisplayName[sizeof r.szDecoderDisplayName - 1] = 0;
    std::memset(r.padding132, 0, sizeof r.padding132);
    std::memset(r.reserved148, 0, sizeof r.reserved148);
    return true;
}

int defaultChannelColor(int ch) {
    static const int kColors[12] = {0, 2, 3, 4, 5, 6, 7, 9, 10, 11, 12, 13};
    // The second modulo keeps the index in 0..11 for negative channels too: channel 0 takes entry
    // 8, colour 10, and channel -9 takes entry 11, colour 13.
    return kColors[((ch + 8) % 12 + 12) % 12];
}

int stackedScopeColor(int number) {
    static const int kColors[16] = {4, 13, 5, 7, 12, 3, 9, 0, 6, 10, 1, 8, 2, 15, 14, 11};
    return kColors[(number % 16 + 16) % 16];
}

int externalScopeColor(int n) {
    static const int kColors[6] = {4, 13, 5, 7, 6, 2};
    return kColors[(n % 6 + 6) % 6];
}

namespace {

void initCommon(CHINFO& r, int kind, int height) {
    delete[] r.piChList;
    zeroChInfo(r);
    r.iLabelType = kind;
    r.iHeight = height;
    r.iDecoderIdx = -1;
}

void setOneChannel(CHINFO& r, qint32 id) {
    setChannels(r, &id, 1);
}

} // namespace

void initChannelLabel(CHINFO& r, int ch, int height) {
    initCommon(r, LABEL_CHANNEL, height);
    setLabelName(r, QString::asprintf("CH-%02d", ch));
    r.iColorIdx = defaultChannelColor(ch);
    setOneChannel(r, ch);
}

void initBusLabel(CHINFO& r, int first, int count, int height) {
    initCommon(r, LABEL_BUS, height);
    count = qMax(1, count);
    // Null ids allocate zeroed entries for the loop to fill; first 8 with count 4 gives 8, 9, 10,
    // 11.
    setChannels(r, nullptr, count);
    for (int i = 0; i < count; ++i)
        r.piChList[i] = first + i;
    setLabelName(r, QStringLiteral("Bus_[%1:%2]").arg(channelName(first + count - 1), channelName(first)));
    r.iColorIdx = defaultChannelColor(first);
}

void initExtScopeLabel(CHINFO& r, int n) {
    initCommon(r, LABEL_EXT_SCOPE, 75);
    setLabelName(r, QString::asprintf("EXT DSO CH%d", n + 1));
    setOneChannel(r, kExtScopeChannelBase + n);
    r.iColorIdx = externalScopeColor(n);
    r.i64VoltDiv = 1000000;
    r.iVoltOffset = -20;
}

void initStackedScopeLabel(CHINFO& r, int n, bool stackedNumbering, int height) {
    initCommon(r, LABEL_STACKED_SCOPE, height);
    // Only the shown number and the colour depend on the numbering: n = 0 has id 8192 either way,
    // but reads CH1 in colour 13 with stacked numbering and CH0 in colour 10 without.
    const int number = stackedNumbering ? n + 1 : n;
    setLabelName(r, QString::asprintf("DSO CH%d", number));
    setOneChannel(r, kStackedScopeChannelBase + n);
    r.iColorIdx = stackedNumbering ? stackedScopeColor(number) : defaultChannelColor(n);
    r.i64VoltDiv = 1000000;
    r.iVoltOffset = 0;
}

void initProtocolLabel(CHINFO& r, int decoderIdx, const QString& decoderName, const QString& displayName,
                       int pluginChannels, int defaultHeight) {
    // One share of at least 40 pixels for each plug-in channel plus one more, halved from six
    // channels on: with a default of 30, five channels give 240 and six give 140.
    int height = qMax(40, defaultHeight) * (pluginChannels + 1);
    if (pluginChannels >= 6)
        height /= 2;
    initCommon(r, LABEL_PROTOCOL, height);
    const int paren = displayName.indexOf(QLatin1Char('('));
    setLabelName(r, QStringLiteral("BUS_") + (paren < 0 ? displayName : displayName.left(paren)));
    setOneChannel(r, 0);
    r.iColorIdx = 10;
    r.dwFlags = CHF_EXPANDED;
    r.iDecoderIdx = decoderIdx;
    setDecoderNames(r, decoderName, displayName);
}
