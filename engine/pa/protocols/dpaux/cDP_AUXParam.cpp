/*
 * Turns the stored settings blob into the forms its users need: the version selection for the DPCD
 * descriptions, the capture set-up bytes and the LA descriptors. The constructor fills the blob
 * with defaults, and the builders then read it afresh at each call, so a changed setting shows in
 * the next build. Indexes outside their lists and counts too large for their fields are brought
 * into range here.
 */
#include "engine/pa/protocols/dpaux/cDP_AUXParam.h"

#include "engine/pa/framework/PAReportColumns.h"

#include <QtEndian>
#include <algorithm>
#include <cmath>
#include <cstring>

namespace {
// format, value type, name, width, stretch
const PAColumnInfo kColumns[] = {
    kPATimestampColumn,
    {2, 1, "SYNC", 85, false},
    {2, 1, "Command", 250, false},
    {2, 1, "Address", 80, false},
    {2, 1, "Len", 40, false},
    {2, 1, "Data", 300, false},
    {2, 1, "Description", 350, false},
    {2, 1, "Description2", 350, false},
    {2, 1, "Error", 50, false},
    {3, 4, "Raw data", 100, true},
    {},
};

const char kDecoderName[] = "DP_AuxCh";
const char* const kLabelNames[2] = {"Aux", "HPD"};

using namespace PABlobBytes;

// A timing count that does not fit its field saturates.
quint16 fieldU16(double v) {
    // The comparison is made on the double, before narrowing, because converting a double outside
    // the range of int is undefined. 70000.0 gives 65535, and 12.9 gives 12 since the fraction is
    // cut.
    return v >= 65535.0 ? 65535 : quint16(int(v));
}

} // namespace

// A const at namespace scope is local to its file unless declared extern first, so this definition
// relies on the header being included above.
const int kDPAUXColumnOrder[10] = {9, 0, 1, 2, 3, 4, 5, 6, 7, 8};

const PAColumnInfo* dpAuxColumnTable() {
    return kColumns;
}

DpcdSelection dpVersionMasks(const DpVersionBlock& b) {
    const bool valid = b.valid != 0;
    const int dp = valid && b.dpVersionIndex >= 0 && b.dpVersionIndex < kDpVersionCount
                       ? b.dpVersionIndex
                       : kDefaultDpVersionIndex;
    const int edp =
        valid && b.edpVersionIndex >= 0 && b.edpVersionIndex < kEdpVersionCount ? b.edpVersionIndex : 0;
    const int coding =
        valid && b.linkCodingIndex >= 0 && b.linkCodingIndex < kLinkCodingCount ? b.linkCodingIndex : 0;
    // The eDP index counts only in a valid block with edpChosen exactly 1; otherwise -1 is passed
    // in its place. A valid block with DP index 9 reads as index 6.
    return dpcdSelection(dp, valid && b.edpChosen == 1 ? edp : -1, coding);
}

cDP_AUXParam::cDP_AUXParam() {
    setDefaults();
}

void cDP_AUXParam::setDefaults() {
    DPAUXSettingsBlob& s = resetBlob({1600, 0xFFFF, 200000000, 1000000});
    s.hpdChannel = 1;
    s.dpAuxSetupCode = 6;
}

void cDP_AUXParam::fillDeviceConfig(quint8* out) {
    const DPAUXSettingsBlob& s = m_settings;
    std::memset(out, 0, kDPAUXDeviceConfigSize);
    // Channels outside 0-15 give an empty mask rather than a shift past 16 bits.
    appendChannelMask(s.header.extPort ? 15 : s.auxChannel, reinterpret_cast<quint16*>(out));
    // The HPD mask is appended whether or not hpdEnabled is set. Only the first call names a
    // destination, so the two calls must stay in this order.
    appendChannelMask(s.hpdChannel, nullptr);
    m_maskCursor = nullptr; // out belongs to the caller
    const double rate = double(s.header.sampleRate);
    // A data rate of 0 has no bit time: the timing fields stay 0.
    const double samples = s.header.dataRate > 0 ? rate / double(s.header.dataRate) : 0.0;
    // Adding 0.5 rounds to the nearest count, as fieldU16 cuts the fraction: 200 samples a bit
    // give 100 here and 50 in the next field.
    putU16(out, 109, fieldU16(samples / 2 + 0.5));
    putU16(out, 111, fieldU16(samples / 4 + 0.5));
    // A rate of 200000000 gives 312.5, cut to 312. A rate below 640000 gives 0, which the next
    // line writes as 1.
    quint32 unit = quint32(std::min(rate * 400 / 1e6 / 256, 65535.0));
    putU32(out, 113, unit == 0 ? 1 : unit);
}

quint8* cDP_AUXParam::buildDeviceConfig() {
    return newBlock(kDPAUXDeviceConfigSize, [this](quint8* out) { fillDeviceConfig(out); });
}

int cDP_AUXParam::buildDescriptors(quint8* out) const {
    const DPAUXSettingsBlob& s = m_settings;
    const int count = s.hpdEnabled ? 2 : 1;
    // AUX comes first and HPD second, the order of kLabelNames. There is no size check here, so
    // the caller must provide room for both.
    for (int k = 0; k < count; ++k)
        writeLADescriptor(out + k * kDPAUXDescriptorSize,
                          {k == 0 ? 0x13020000u : 0x13021000u, 0x00543210u, 0x02664000u}, 1,
                          {quint16(k == 0 ? (s.header.extPort ? 12 : s.auxChannel) : s.hpdChannel)});
    return count;
}

int cDP_AUXParam::getLADecodeSettings(PAProtocolInstance*, void* out, unsigned len, int** nameOut,
                                      void* extra) {
    const int count = m_settings.hpdEnabled ? 2 : 1;
    writeNameSlots(nameOut, extra, count, kDecoderName, kLabelNames);
    if (!out || len < unsigned(count * kDPAUXDescriptorSize))
        return 0;
    quint8 d[2 * kDPAUXDescriptorSize];
    buildDescriptors(d);
    std::memcpy(out, d, size_t(count * kDPAUXDescriptorSize));
    return count;
}
