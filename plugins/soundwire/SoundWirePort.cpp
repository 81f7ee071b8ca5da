/*
 * Turns register writes and payload bits of data ports into samples, detail codes and port files.
 * Register writes are tracked in one list of ports per bank; switchBankPorts first writes out what
 * the active ports gathered, then copies the new bank's list over them, so tracked settings reach
 * the extraction here at a switch. A port given by the settings goes straight into the active list
 * instead. feedPayload hands a bit slot to the active ports of the current bank, which count
 * slots, skip offsets, cut flow control bits and samples, and send their codes when the sample
 * interval ends.
 */
#include "plugins/soundwire/SoundWirePort.h"

#include "engine/plugins/RateSnap.h"
#include "plugins/soundwire/SoundWireSettings.h"
#include "plugins/soundwire/VkSoundWire.h"

#include <cstring>

using namespace soundwire;

namespace {

constexpr int64_t kStandardRates[] = {8000,  11025, 16000,  22050,  32000,  44100, 48000,
                                      88200, 96000, 176400, 192000, 352800, 384000};

// Returns the port to the start of a sample interval. pendingCodes is left alone, because
// endInterval sends those codes after this call.
void clearInterval(SoundWirePort& p) {
    p.intervalSlotCounter = 0;
    p.currentChannel = 0;
    p.flowControlBits = 0;
    p.flowControlBitCount = 0;
    // A sample left half built must not lend its bits to the next one.
    p.sampleAccumulator = 0;
    memset(p.channelBitCount, 0, sizeof p.channelBitCount);
    memset(p.channelSkipCount, 0, sizeof p.channelSkipCount);
}

} // namespace

// Must run after channelEnabled changes, since the extraction walks channelList and feedPayload
// passes over ports whose hasChannels is 0. Flags 0 and 2 give the list {0, 2}.
void SoundWirePort::rebuildChannelList() {
    channelList.clear();
    for (int i = 0; i < 8; ++i)
        if (channelEnabled[i])
            channelList.push_back(i);
    hasChannels = channelList.empty() ? 0 : 1;
}

void SoundWirePort::computeBlockOffsets() {
    // In block-per-port mode both offsets form one number: offset1 4 and offset2 2 give 2 x 256 +
    // 4 = 516. Entries 1 to 7 then keep their old values, which takePayloadBit does not read in
    // this mode.
    if (blockPackingMode == 0) {
        blockOffset[0] = int32_t(offset2 * 256 + uint32_t(offset1));
    } else {
        blockOffset[0] = offset1;
        for (int i = 1; i < 8; ++i)
            blockOffset[i] = int32_t(offset2);
    }
}

int64_t soundwire::snapSampleRate(int64_t rate) {
    const int i = vqplugin::nearestTableEntry(rate, kStandardRates,
                                              int(sizeof kStandardRates / sizeof *kStandardRates));
    return i < 0 ? rate : kStandardRates[i];
}

// Keeps ports that gathered nothing or hold settings out of range from becoming files.
// writeActivePorts skips them silently, so a port with a 40-bit word length still sends its codes
// but leaves no file.
bool VkSoundWire::checkPortRecord(const SoundWirePort& p) {
    if (p.sampleValues.empty() || p.samplePositions.empty() || p.channelList.empty())
        return false;
    // At most the eight channels, each once and ascending, as the decoder lists them.
    if (p.channelList.size() > 8)
        return false;
    int32_t last = -1;
    for (int32_t c : p.channelList) {
        if (c <= last || c > 7)
            return false;
        last = c;
    }
    return p.wordLength > 0 && p.wordLength <= 32 && p.sampleRate > 0 && p.sampleInterval >= 1 &&
           p.audioFormat >= 0 && p.audioFormat <= 1 && p.dataPort >= 0 && p.dataPort <= 14 && p.device >= 0 &&
           p.device <= 11 && p.bank >= 0 && p.bank <= 1 && p.offset1 >= 0 && p.offset1 <= 255 &&
           p.offset2 <= 255 && p.hStart >= 0 && p.hStart <= 15 && p.hStop >= 0 && p.hStop <= 15 &&
           p.blockPackingMode >= 0 && p.blockPackingMode <= 1 && p.portFlowMode >= 0 && p.portFlowMode <= 3;
}

// Unpacks one port from the setting words, past the bank lists. A layout word of 0x18030204 gives
// word length 24, channels 0 and 1, offset2 2 and offset1 4, hence a block-per-port offset of
// 0x0204, or 516.
void VkSoundWire::buildManualPort() {
    const uint32_t selection = uint32_t(m_context->settingWords[kAudioSelection]);
    const uint32_t pdmAndPort = uint32_t(m_context->settingWords[kPdmRateAndPort]);
    const uint32_t timing = uint32_t(m_context->settingWords[kPortTiming]);
    const uint32_t layout = uint32_t(m_context->settingWords[kPortLayout]);
    SoundWirePort p;
    p.bank = int32_t((selection >> 19) & 1);
    p.device = int32_t((selection >> 8) & 15);
    p.dataPort = int32_t((pdmAndPort >> 16) & 15);
    p.hStart = int32_t((timing >> 8) & 15);
    p.hStop = int32_t((timing >> 4) & 15);
    // Taken as it stands, whereas the register pair holds the interval less one.
    p.sampleInterval = int32_t((timing >> 12) & 0xFFFF);
    p.blockPackingMode = int32_t((timing >> 2) & 3);
    p.portFlowMode = int32_t(timing & 3);
    p.offset1 = int32_t(layout & 0xFF);
    p.offset2 = (layout >> 8) & 0xFF;
    p.wordLength = int32_t((layout >> 24) & 0x3F);
    if (p.blockPackingMode == 0) {
        p.blockOffset[0] = int32_t(layout & 0xFFFF);
    } else {
        p.blockOffset[0] = p.offset1;
        for (int i = 1; i < 8; ++i)
            p.blockOffset[i] = int32_t(p.offset2);
    }
    for (int i = 0; i < 8; ++i)
        p.channelEnabled[i] = uint8_t((layout >> (16 + i)) & 1);
    p.rebuildChannelList();
    p.audioFormat = int32_t((selection >> 20) & 15);
    p.sampleRate = int32_t(uint32_t(m_context->settingWords[kAudioSampleRate]) & 0xFFFFFF);
    if (p.audioFormat == 1)
        p.pdmRate = int32_t(pdmAndPort & 0xFFFF) * 1000;
    activePorts.push_back(std::move(p));
}

// Applies one register write to the port's record. An existing record is updated even for a
// broadcast or with noCreate set; these two flags only prevent a new one.
void VkSoundWire::trackPortRegister(int dataPort, int offset, int device, bool broadcast, bool noCreate) {
    const int bank = offset >= 0x30 && offset <= 0x38 ? 1 : 0;
    // The word length is kept per device and port, with or without a record.
    if (offset == 0x03)
        wordLengthTable[device][dataPort] = int(m_registerData % 64) + 1;
    std::vector<SoundWirePort>& list = bankPorts[bank & 1];
    SoundWirePort* p = nullptr;
    for (SoundWirePort& r : list)
        if (uint32_t(r.device) == m_deviceAddress && r.dataPort == dataPort) {
            p = &r;
            break;
        }
    if (!p) {
        if (broadcast || noCreate)
            return;
        SoundWirePort r;
        r.bank = bank;
        r.device = int32_t(m_deviceAddress);
        r.dataPort = dataPort;
        list.push_back(std::move(r));
        p = &list.back();
    }
    const uint32_t data = m_registerData;
    switch (offset) {
    case 0x02:
        p->portFlowMode = int32_t(data % 4);
        break;
    case 0x20:
    case 0x30:
        for (int i = 0; i < 8; ++i)
            p->channelEnabled[i] = uint8_t((data >> i) & 1);
        break;
    case 0x22:
    case 0x32:
        p->sampleCtrl1 = data;
        p->sampleCtrl1Written = 1;
        break;
    case 0x23:
    case 0x33:
        p->sampleCtrl2 = data;
        p->sampleCtrl2Written = 1;
        break;
    case 0x24:
    case 0x34:
        p->offset1 = int32_t(data);
        // The offsets are worked out again after either offset or the packing mode changes, so the
        // registers may be written in any order.
        p->computeBlockOffsets();
        break;
    case 0x25:
    case 0x35:
        p->offset2 = data;
        p->computeBlockOffsets();
        break;
    case 0x26:
    case 0x36:
        // A value of 0x17 gives hStart 1 and hStop 7.
        p->hStop = int32_t(data % 16);
        p->hStart = int32_t((data / 16) % 16);
        break;
    case 0x27:
    case 0x37:
        p->blockPackingMode = int32_t(data % 2);
        p->computeBlockOffsets();
        break;
    default:
        break;
    }
    // Waits for both halves, in either order, so that one write alone does not combine with the
    // other's old value. 0xFF and 0x01 give 255 + 256 + 1 = 512 slots.
    if (p->sampleCtrl1Written && p->sampleCtrl2Written) {
        p->sampleCtrl1Written = p->sampleCtrl2Written = 0;
        p->sampleInterval = int32_t(p->sampleCtrl1 + p->sampleCtrl2 * 256 + 1);
    }
}

void VkSoundWire::switchBankPorts(int bank) {
    // Must come before the copy below, which discards the samples of the old active ports.
    writeActivePorts();
    activePorts = bankPorts[bank];
    const int64_t slotPs = m_slotSamples * m_psPerSample;
    for (SoundWirePort& p : activePorts) {
        p.sampleInterval = int32_t(p.sampleCtrl1 + p.sampleCtrl2 * 256 + 1);
        memset(p.channelBitCount, 0, sizeof p.channelBitCount);
        memset(p.channelSkipCount, 0, sizeof p.channelSkipCount);
        p.rebuildChannelList();
        // No slot length measured yet: no rate, and the record fails its check.
        const int64_t slots = int64_t(p.sampleInterval) * slotPs;
        // With 512 slots of 40000 ps, 10^12 / 20480000 gives 48828 Hz, which snaps to 48000.
        const int64_t rate = slots > 0 ? snapSampleRate(1000000000000LL / slots) : 0;
        p.sampleRate = rate > INT32_MAX ? INT32_MAX : int32_t(rate);
        // Word lengths are tracked per device and port, not per bank, so the copied record takes
        // its own from the table.
        p.wordLength = wordLengthTable[p.device][p.dataPort];
    }
}

void VkSoundWire::writeActivePorts() {
    for (const SoundWirePort& p : activePorts)
        if (checkPortRecord(p))
            writePortFile(p);
}

void VkSoundWire::clearPayloadState() {
    for (SoundWirePort& p : activePorts) {
        p.intervalSlotCounter = 0;
        memset(p.channelBitCount, 0, sizeof p.channelBitCount);
        memset(p.channelSkipCount, 0, sizeof p.channelSkipCount);
        // The interval starts over: no channel, flow bit or sample bit of the
        // lost frames carries into it.
        p.currentChannel = 0;
        p.flowControlBits = p.flowControlBitCount = 0;
        p.sampleAccumulator = 0;
    }
}

void VkSoundWire::feedPayload(int row, int column, int bit, int64_t position) {
    const int n = int(activePorts.size());
    for (int i = 0; i < n; ++i) {
        const SoundWirePort& p = activePorts[size_t(i)];
        if (p.bank == m_bank && p.hasChannels)
            onPayloadBit(i, row, column, m_rows, m_columns, bit, position);
    }
}

void VkSoundWire::onPayloadBit(int index, int row, int column, int, int, int bit, int64_t position) {
    SoundWirePort& p = activePorts[size_t(index)];
    if (p.blockPackingMode == 0)
        extractBlockPerPort(p, row, column, bit, position);
    else if (p.blockPackingMode == 1)
        extractBlockPerChannel(p, row, column, bit, position);
}

void VkSoundWire::extractBlockPerPort(SoundWirePort& p, int row, int column, int bit, int64_t position) {
    takePayloadBit(p, -1, row, column, bit, position);
}

void VkSoundWire::extractBlockPerChannel(SoundWirePort& p, int row, int column, int bit, int64_t position) {
    takePayloadBit(p, 0, row, column, bit, position);
}

// k < 0: the block offset of the whole port, else the channel's own.
void VkSoundWire::takePayloadBit(SoundWirePort& p, int k, int row, int column, int bit, int64_t position) {
    // Counted before the window test: the interval is measured in all slots fed to the port, not
    // just in those of its own columns.
    ++p.intervalSlotCounter;
    if (column >= 1 && row <= 47 && p.hStart <= column && column <= p.hStop &&
        size_t(p.currentChannel) < p.channelList.size()) {
        const int ch = p.channelList[size_t(p.currentChannel)] & 7;
        const int o = k < 0 ? 0 : ch;
        // Order within an interval: offset slots, then two flow bits ahead of the first channel if
        // the flow mode is not 0, then sample bits, highest first. In port mode, offset 4 with
        // flow bits and two 16-bit channels uses 4 + 2 + 16 + 16 = 38 slots of the window. In
        // channel mode each channel skips its own offset before its bits.
        if (p.channelSkipCount[o] < p.blockOffset[o]) {
            ++p.channelSkipCount[o];
        } else if (p.portFlowMode != 0 && p.currentChannel == 0 && p.flowControlBitCount < 2) {
            p.flowControlBits = p.flowControlBits * 2 + uint32_t(bit);
            if (++p.flowControlBitCount == 2)
                p.pendingCodes.push_back((kFlowControlKind + uint32_t(p.portFlowMode & 3)) << 24 |
                                         p.portIndex() << 15 | (p.flowControlBits & 3));
        } else {
            p.sampleAccumulator = p.sampleAccumulator * 2 + uint32_t(bit);
            if (++p.channelBitCount[ch] >= p.wordLength) {
                const uint32_t v = p.sampleAccumulator;
                // Bank 1, device 2, data port 3 has index 227; channel 1 makes it 227 x 8 + 1 =
                // 1817, so the sample code starts with 0x2719.
                const uint32_t n = (p.portIndex() * 8 + uint32_t(ch)) << 16;
                // Stored as raw bits without sign extension: a 24-bit 0x800000 becomes 8388608.
                p.sampleValues.push_back(int32_t(v));
                if (p.wordLength <= 16) {
                    p.pendingCodes.push_back(kSampleCode + n + (v & 0xFFFF));
                } else {
                    p.pendingCodes.push_back(kSampleCode + n + (v >> 16));
                    p.pendingCodes.push_back(kSampleCode + n + (v & 0xFFFF));
                }
                p.sampleAccumulator = 0;
                ++p.currentChannel;
            }
        }
    }
    if (p.intervalSlotCounter >= p.sampleInterval)
        endInterval(p, position);
}

// Sends the header and format codes, then the pending codes in the order they were cut, all
// stamped with the frame's start. A sample still incomplete is dropped by clearInterval.
void VkSoundWire::endInterval(SoundWirePort& p, int64_t position) {
    clearInterval(p);
    const uint32_t index = p.portIndex();
    addDetail(kPortHeaderCode | uint32_t(p.hStart & 15) << 24 | uint32_t(p.hStop & 15) << 20 |
                  (uint32_t(p.sampleRate) & 0xFFFFF),
              m_frameStart);
    addDetail(kPortFormatCode | index << 15 | (p.portFlowMode != 0 ? 0x100u : 0u) |
                  (uint32_t(p.wordLength) & 0xFF),
              m_frameStart);
    for (uint32_t c : p.pendingCodes)
        addDetail(c, m_frameStart);
    p.pendingCodes.clear();
    // One equal position per listed channel, to pair with the values pushed as the samples
    // completed; writePortFile matches the two lists by index.
    p.samplePositions.insert(p.samplePositions.end(), p.channelList.size(), position);
}
