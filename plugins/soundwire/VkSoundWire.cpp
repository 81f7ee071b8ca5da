#include "plugins/soundwire/VkSoundWire.h"

#include "engine/plugins/PluginUtil.h"
#include "plugins/soundwire/SoundWireSettings.h"

#include <cstdint>
#include <cstring>

using namespace soundwire;

namespace {

constexpr int kBatch = 512;

inline int channelBit(const uint8_t state[16], int channel) {
    return (state[(channel >> 3) & 15] >> (channel & 7)) & 1;
}

// A clock change and its new level.
struct PendingEdge {
    int64_t position;
    int level;
};
// A power of two; at a delay of more clock changes than this an edge is taken early.
constexpr uint32_t kPendingEdges = 1u << 16;

// A batch's changes and where its lines lie in their records.
struct BatchLines {
    const uint8_t (*states)[16];
    int clockByte, dataByte;
    uint8_t clockMask, dataMask;
    int before; // the data level before the batch
    int clockAt(int k) const { return (states[k][clockByte] & clockMask) ? 1 : 0; }
    int dataAt(int k) const { return (states[k][dataByte] & dataMask) ? 1 : 0; }
};

// The data level after the last change at or before a sampling point, where
// change k is known to be one; mostly one or two past it are too.
inline int levelAfter(const int64_t* at, const BatchLines& lines, int k, int64_t limit) {
    int j = k + int(at[k + 1] <= limit) + int(at[k + 2] <= limit);
    while (at[j + 1] <= limit)
        ++j;
    return lines.dataAt(j);
}

// The sync search over a batch's clock edges: the data line's level at the
// last edge, the clock's, the last edge, the slot length and, on a
// two-column bus, its one sync register.
struct SyncSearch {
    int level, clock;
    int64_t before, gap;
    uint8_t reg;
};

// From edge m on, until `match` takes a falling edge's bit as the end of the
// sync byte (true, m past that edge) or an edge waits for the next batch.
template <class Match>
inline bool searchSync(SyncSearch& st, const int64_t* at, const BatchLines& lines, const int* edges, int& m,
                       int n, int64_t last, int64_t delay, Match match) {
    int level = st.level, clock = st.clock;
    int64_t before = st.before, gap = st.gap;
    uint8_t r = st.reg;
    bool found = false;
    int i = m;
    for (; i < n; ++i) {
        const int k = edges[i];
        const int64_t p = at[k], limit = p + delay;
        if (limit >= last)
            break;
        const int sampled = levelAfter(at, lines, k, limit);
        const int bit = sampled ^ level;
        level = sampled;
        gap = p - before;
        before = p;
        // Each edge of the batch turns the clock the other way.
        clock ^= 1;
        if (clock || !match(r, bit))
            continue;
        found = true;
        ++i;
        break;
    }
    st = {level, clock, before, gap, r};
    m = i;
    return found;
}

// The search of a two-column bus, its register kept in st.
__attribute__((noinline)) bool searchTwoColumns(SyncSearch& st, const int64_t* at, const BatchLines& lines,
                                                const int* edges, int& m, int n, int64_t last, int64_t delay) {
    return searchSync(st, at, lines, edges, m, n, last, delay, [](uint8_t& r, int bit) {
        if (r == kSyncByte)
            return true;
        r = uint8_t(r << 1 | bit);
        return false;
    });
}

} // namespace

bool VkSoundWire::decodeRange(DecodeDataSetting* context) {
    m_context = context;
    if (!context)
        return false;
    if (context->stopCheckCallback && (context->stopCheckCallback(this, context, 1) & 1))
        return false;
    m_clockCursor.reset(new paSampleCursor);
    resetArrays();
    detailCodes.reset();
    detailPositions.reset();
    const uint32_t options = uint32_t(context->settingWords[kOptions]);
    selectorRange(context, rangeSelectors(options), &m_start, &m_end);
    if (!(options & kSavedByDialog))
        writeDefaults(true);
    else if (savedMarker(options) == 0)
        writeDefaults(false);
    m_dynamicSyncIndex = 0;
    const bool ok = decodeFrames();
    if (ok && m_saveWav && m_payload)
        writeWavGroups();
    m_clockCursor.reset();
    if (ok && m_displayAudio)
        showAudio(context, m_end);
    return ok;
}

void VkSoundWire::writeDefaults(bool all) {
    for (int i = 0; i < 7; ++i)
        if (all || i == kFrameShapes || i == kPortTiming || i == kPortLayout)
            m_context->settingWords[i] = int32_t(kDefaultWords[i]);
}

void VkSoundWire::loadSettings() {
    uint32_t options = uint32_t(m_context->settingWords[kOptions]);
    if (savedMarker(options) == 0) {
        writeDefaults(true);
        options = kDefaultWords[kOptions];
    }
    m_bank = (options & kStartBank1) ? 1 : 0;
    const uint32_t selection = uint32_t(m_context->settingWords[kAudioSelection]);
    const uint32_t shapes = uint32_t(m_context->settingWords[kFrameShapes]);
    m_bankRows[0] = bank0Rows(shapes);
    m_bankColumns[0] = bank0Columns(shapes);
    m_bankRows[1] = bank1Rows(shapes);
    m_bankColumns[1] = bank1Columns(shapes);
    m_ignoreFrameCtrl = (options & kIgnoreFrameCtrl) != 0;
    m_packetTable = (options & kPacketTable) != 0;
    m_payload = (options & kPayload) != 0;
    m_displayAudio = (selection & kDisplayAudio) != 0;
    m_playback = (selection & kPlayback) != 0;
    m_saveWav = (shapes & kSaveWav) != 0;
    m_saveTxt = (shapes & kSaveTxt) != 0;
    m_wavFullScale = (shapes & kWavFullScale) != 0;
    const uint32_t pdmAndPort = uint32_t(m_context->settingWords[kPdmRateAndPort]);
    m_selectedBank = int((selection >> 19) & 1);
    m_selectedDevice = int((selection >> 8) & 15);
    m_selectedPort = int((pdmAndPort >> 16) & 15);
    activePorts.clear();
    if (m_payload)
        buildManualPort();
    m_delayPs = int64_t(delayNs(options)) * 1000;
    // A live capture has no whole to draw, play or save.
    vqplugin::takePendingFlags(m_context, &m_displayAudio, &m_playback, &m_saveWav);
}

void VkSoundWire::takeFrameShape() {
    m_rows = m_bankRows[m_bank];
    m_columns = m_bankColumns[m_bank];
    if ((m_columns & 1) || m_columns < 2 || m_columns > 16)
        m_columns = 2;
    if (m_rows < 48 || m_rows > 256)
        m_rows = 48;
}

bool VkSoundWire::matchSyncRegister(int columns, int bit) {
    const int n = columns / 2;
    const uint8_t first = m_syncRegisters[0];
    memmove(m_syncRegisters, m_syncRegisters + 1, size_t(n - 1));
    m_syncRegisters[n - 1] = first;
    if (m_syncRegisters[0] == kSyncByte)
        return true;
    m_syncRegisters[n - 1] = uint8_t(first << 1 | bit);
    return false;
}

bool VkSoundWire::decodeFrames() {
    DecodeDataSetting* ctx = m_context;
    const int clockChannel = ctx->roleChannels[0] & 127, dataChannel = ctx->roleChannels[1] & 127;
    paSampleCursor& clock = *m_clockCursor;
    clock.setRange(ctx, 0, m_end);
    clock.clearChannels();
    clock.addChannel(clockChannel);
    clock.addChannel(dataChannel);

    bankPorts[0].clear();
    bankPorts[1].clear();
    writtenPortFiles.clear();
    selectedPortFiles.clear();
    portHeaderLines.clear();
    wavFailures.clear();
    // A decode's word lengths come from its own register writes only.
    memset(wordLengthTable, 0, sizeof wordLengthTable);
    m_payloadGate = false;
    m_slotSamples = 0;
    loadSettings();
    takeFrameShape();
    m_writeMain = !m_displayAudio;
    // A rate of 0 is a setting to mend, not a divisor.
    if (ctx->sampleRate <= 0 || m_start >= m_end)
        return false;
    int64_t psPerSample = 1000000000000LL / ctx->sampleRate;
    if (psPerSample == 0)
        psPerSample = 1;
    m_psPerSample = psPerSample;
    const int64_t delaySamples = m_delayPs / psPerSample;

    uint8_t state[16];
    clock.seek(m_start, state);
    paProgress progress(ctx, m_start, m_end, 0);

    // Edge loop state.
    int prevClock = 0;
    int64_t prevChange = m_start;
    bool started = false, synced = false, skipping = false, noSyncDue = true;
    int prevLevel = channelBit(state, dataChannel);
    int syncBits = 0;
    int slot = 0, slotRow = 0, slotColumn = 0; // row and column of a decoded slot
    int parityCounter = 0, levelCount = 0, expectedParity = 0;
    bool firstParityWindow = true;
    // A slot's level counts toward the parity a window's end gives the next
    // control bit; the first window after a sync is only counted out.
    const auto countParity = [&](int sampled, int frameSlots) {
        ++parityCounter;
        if (!firstParityWindow)
            levelCount += sampled;
        if (parityCounter >= frameSlots) {
            if (!firstParityWindow)
                expectedParity = levelCount & 1;
            levelCount = 0;
            parityCounter = 0;
            firstParityWindow = false;
        }
    };
    // The sync byte found: the rest of its frame is only counted.
    const auto takeSync = [&] {
        synced = skipping = true;
        slot = m_columns == 2 ? 65 : 32 * m_columns - 1;
        parityCounter = m_columns == 2 ? 2 * m_rows - 24 : m_columns * (m_rows - 12) - 2;
        firstParityWindow = true;
        levelCount = 0;
    };
    uint32_t rowWord = 0;
    int rowBits = 0;
    bool decodedAny = false;
    int64_t lastDecoded = 0, lastSlotSamples = 0, slotSamples = 0;
    m_syncCount = 0;
    m_rowWordCount = 0;
    m_responsePending = false;

    // One clock change, once the data line is known up to its sampling point.
    const auto edge = [&](int64_t p, int level, int sampled) {
        const bool rising = !prevClock && level, falling = prevClock && !level;
        slotSamples = p - prevChange;
        m_slotSamples = slotSamples;
        prevChange = p;
        prevClock = level;
        if (!rising && !falling)
            return;
        if (!started) {
            if (!falling)
                return;
            started = true;
        }
        const int bit = sampled != prevLevel;
        prevLevel = sampled;
        if (noSyncDue) {
            if (m_writeMain)
                addItem(p, kNoSync);
            noSyncDue = false;
        }
        if (!synced) {
            if (!falling)
                return;
            if (m_syncCount < m_columns / 2) {
                m_syncRegisters[m_syncCount] = uint8_t(m_syncRegisters[m_syncCount] << 1 | bit);
                if (++syncBits == 8) {
                    syncBits = 0;
                    ++m_syncCount;
                }
            } else if (matchSyncRegister(m_columns, bit)) {
                takeSync();
            }
            return;
        }
        const int frameSlots = m_rows * m_columns;
        countParity(sampled, frameSlots);
        if (skipping) {
            if (++slot >= frameSlots) {
                slot = slotRow = slotColumn = 0;
                skipping = false;
            }
            return;
        }
        const int row = slotRow, column = slotColumn;
        if (column == 0 && row <= 47) {
            onControlBit(row, bit, p, m_writeMain, expectedParity);
            m_responsePending = true;
        }
        if (m_payloadGate)
            feedPayload(row, column, bit, p);
        if (m_packetTable) {
            rowWord = rowWord << 1 | uint32_t(bit);
            if (++rowBits == m_columns) {
                if (m_rowWordCount < 256)
                    m_rowWords[m_rowWordCount++] = rowWord;
                rowWord = 0;
                rowBits = 0;
            }
        }
        decodedAny = true;
        lastDecoded = p;
        lastSlotSamples = slotSamples;
        if (column == 0 && row == 48 && m_responsePending)
            writeResponse(p);
        if (slot + 1 < frameSlots) {
            ++slot;
            if (++slotColumn == m_columns) {
                slotColumn = 0;
                ++slotRow;
            }
            return;
        }
        const int oldRows = m_rows, oldColumns = m_columns;
        endFrame(p);
        // A new shape: the parity window still ends at row 44, column 0 of
        // the next frame (the slots of this frame's tail are counted).
        if (m_rows != oldRows || m_columns != oldColumns)
            parityCounter = m_rows * m_columns - (44 * m_columns + 1);
        slot = slotRow = slotColumn = 0;
        rowWord = 0;
        rowBits = 0;
        if (!m_staticSyncOk) {
            clearPayloadState();
            synced = false;
            noSyncDue = true;
            m_syncCount = 0;
            syncBits = 0;
            memset(m_syncRegisters, 0, sizeof m_syncRegisters);
        }
        m_staticSyncOk = false;
    };

    // One more for the end of the batch, past every sampling point.
    int64_t positions[kBatch + 1];
    uint8_t states[kBatch][16];
    // Clock changes wait here until the walk has passed their sampling point:
    // one walk over both lines serves clock and data.
    std::unique_ptr<PendingEdge[]> pending(new PendingEdge[kPendingEdges]);
    uint32_t head = 0, tail = 0;
    // The level at the range start counts as the first change, from a clock of 0.
    int clockLevel = channelBit(state, clockChannel), dataLevel = channelBit(state, dataChannel);
    pending[tail++ & (kPendingEdges - 1)] = {m_start, clockLevel};
    // The edges left from earlier batches, in turn; false when one still waits.
    const auto takeWaiting = [&](const int64_t* at, const BatchLines& lines, int64_t last) {
        while (head != tail) {
            const PendingEdge e = pending[head & (kPendingEdges - 1)];
            const int64_t limit = e.position + delaySamples;
            if (limit >= last)
                return false;
            ++head;
            edge(e.position, e.level, at[0] <= limit ? levelAfter(at, lines, 0, limit) : lines.before);
        }
        return true;
    };
    // The clock edges of a batch (the changes `edges` name); returns how many
    // were taken, the others wait.
    const auto takeBatch = [&](const int64_t* at, const BatchLines& lines,
                               const int* edges, int n, int64_t last) {
        const int64_t delay = delaySamples;
        int m = 0;
        while (m < n) {
            // The search for the sync byte, the common edge of a bus not yet
            // in step, over locals: every edge after the first flips the clock.
            // (No no-sync item due: the first edge has started the bus.)
            if (!synced && !noSyncDue && m_syncCount >= m_columns / 2) {
                SyncSearch st{prevLevel, prevClock, prevChange, slotSamples, m_syncRegisters[0]};
                bool found;
                if (m_columns == 2) {
                    found = searchTwoColumns(st, at, lines, edges, m, n, last, delay);
                    m_syncRegisters[0] = st.reg;
                } else {
                    found = searchSync(st, at, lines, edges, m, n, last, delay, [this](uint8_t&, int bit) {
                        return matchSyncRegister(m_columns, bit);
                    });
                }
                prevLevel = st.level;
                prevClock = st.clock;
                prevChange = st.before;
                slotSamples = m_slotSamples = st.gap;
                if (!found)
                    break;
                takeSync();
                continue;
            }
            // The rest of the frame in which the sync byte was found: its
            // slots only counted, the parity window kept.
            if (skipping) {
                const int frameSlots = m_rows * m_columns;
                bool ended = false;
                for (; m < n && !ended; ++m) {
                    const int k = edges[m];
                    const int64_t p = at[k], limit = p + delay;
                    if (limit >= last)
                        break;
                    const int sampled = levelAfter(at, lines, k, limit);
                    slotSamples = p - prevChange;
                    prevChange = p;
                    prevClock = lines.clockAt(k);
                    prevLevel = sampled;
                    countParity(sampled, frameSlots);
                    if (++slot >= frameSlots) {
                        slot = slotRow = slotColumn = 0;
                        skipping = false;
                        ended = true;
                    }
                }
                m_slotSamples = slotSamples;
                if (!ended)
                    break;
                continue;
            }
            const int k = edges[m];
            const int64_t limit = at[k] + delay;
            if (limit >= last)
                break;
            ++m;
            edge(at[k], lines.clockAt(k), levelAfter(at, lines, k, limit));
        }
        return m;
    };
    int edges[kBatch];
    // Past a delay of this many samples the ring could fill within a batch:
    // each change then waits for its own turn.
    const bool batched = delaySamples < int64_t(kPendingEdges) - 2 * kBatch;
    uint8_t lastState[16];
    memcpy(lastState, state, 16);
    BatchLines lines{states, clockChannel >> 3, dataChannel >> 3, uint8_t(1u << (clockChannel & 7)),
                     uint8_t(1u << (dataChannel & 7)), 0};
    for (bool more = true; more;) {
        int count = clock.nextChanges(positions, states, kBatch);
        if (batched) {
            if (count == 0)
                break;
            if (!progress.update(positions[0]))
                return false;
            lines.before = dataLevel;
            int n = 0;
            for (int k = 0; k < count; ++k) {
                const int c = lines.clockAt(k);
                edges[n] = k;
                n += c != clockLevel;
                clockLevel = c;
            }
            dataLevel = lines.dataAt(count - 1);
            positions[count] = INT64_MAX;
            const int64_t last = positions[count - 1];
            const int taken = takeWaiting(positions, lines, last) ? takeBatch(positions, lines, edges, n, last) : 0;
            // The few edges left wait at the ring's start, so that they are
            // written into memory at hand, not across the whole ring.
            if (head == tail)
                head = tail = 0;
            for (int m = taken; m < n; ++m)
                pending[tail++ & (kPendingEdges - 1)] = {positions[edges[m]], lines.clockAt(edges[m])};
            continue;
        }
        if (count == 0) {
            // The end: a change past every sampling point takes the edges left.
            more = false;
            positions[0] = INT64_MAX;
            memcpy(states[0], lastState, 16);
            count = 1;
        } else {
            // Progress and the abort word once a batch.
            if (!progress.update(positions[0]))
                return false;
            memcpy(lastState, states[count - 1], 16);
        }
        for (int k = 0; k < count; ++k) {
            const int64_t q = positions[k];
            while (head != tail && (q > pending[head & (kPendingEdges - 1)].position + delaySamples ||
                                    tail - head == kPendingEdges)) {
                const PendingEdge e = pending[head++ & (kPendingEdges - 1)];
                edge(e.position, e.level, dataLevel);
            }
            dataLevel = channelBit(states[k], dataChannel);
            const int c = channelBit(states[k], clockChannel);
            if (c != clockLevel) {
                clockLevel = c;
                pending[tail++ & (kPendingEdges - 1)] = {q, c};
            }
        }
    }
    if (batched) {
        // The end: every edge left is sampled at the last level.
        const int64_t end[2] = {INT64_MAX, INT64_MAX};
        lines.before = dataLevel;
        takeWaiting(end, lines, INT64_MAX);
    }
    if (m_writeMain) {
        // Never before an item already placed: the host looks items up in order.
        const int64_t idle = lastDecoded + lastSlotSamples;
        const int64_t n = this->positions.count();
        if (decodedAny && idle < m_end && (n == 0 || idle >= this->positions.at(n - 1)))
            addItem(idle, kIdleCode);
        addItem(m_end, kIdleCode);
    }
    if (m_payload)
        writeActivePorts();
    return true;
}

void VkSoundWire::writeResponse(int64_t position) {
    const uint32_t c = kResponse + m_nakAck;
    if (m_writeMain)
        addItem(position, c);
    addDetail(c, m_frameStart);
    m_responsePending = false;
}

void VkSoundWire::endFrame(int64_t position) {
    if (m_responsePending)
        writeResponse(position);
    if (m_packetTable) {
        // 256 rows and 16 columns do not fit their fields: they read 0 there.
        const uint32_t header =
            kPacketHeader | uint32_t(m_rows & 0xFF) << 16 | uint32_t(m_columns & 0xF) << 12;
        for (int i = 0; i < m_rowWordCount; ++i) {
            addDetail(header | (i + 1 == m_rowWordCount ? kPacketLastRow : 0), m_frameStart);
            addDetail(m_rowWords[i], m_frameStart);
        }
        m_rowWordCount = 0;
    } else {
        addDetail(kFrameEnd, m_frameStart);
    }
    if (m_opcode == kWrite && m_nakAck == 1) {
        trackRegisterWrite();
        if (!m_ignoreFrameCtrl)
            takeFrameShape();
    }
    if (m_payload && !m_payloadGate && !activePorts.empty()) {
        // Payload starts with a frame whose dynamic sync index fits the first
        // port's interval.
        int s = activePorts[0].sampleInterval / (m_rows * m_columns);
        if (s <= 0)
            s = 1;
        m_payloadGate = m_dynamicSyncIndex % s == 0;
    }
    m_opcode = 0;
    m_deviceAddress = m_registerAddress = m_registerData = 0;
    m_commandOk = false;
    m_reservedRows = 0;
}

void VkSoundWire::trackRegisterWrite() {
    if (m_deviceAddress == 15) {
        for (int d = 0; d < 12; ++d)
            if (trackDeviceRegister(d, true, d == 0))
                break;
    } else if (m_deviceAddress <= 11) {
        trackDeviceRegister(int(m_deviceAddress), false, false);
    }
}

// Page 0 holds frame control (0x60/0x61 bank 0, 0x70/0x71 bank 1) and data
// port 0, pages 1-14 the data ports, page 15 all of them. True when the frame
// shape changed.
bool VkSoundWire::trackDeviceRegister(int device, bool broadcast, bool first) {
    const int page = int(m_registerAddress >> 8), offset = int(m_registerAddress & 0xFF);
    if (page == 0) {
        if (offset == 0x60 || offset == 0x61 || offset == 0x70 || offset == 0x71) {
            const int b = offset >= 0x70 ? 1 : 0;
            m_bankRows[b] = kRowTable[(m_registerData >> 3) & 31];
            m_bankColumns[b] = kColumnTable[m_registerData & 7];
            m_bank = b;
            if (m_payload && broadcast && first)
                switchBankPorts(b);
            return true;
        }
        if (offset >= 0x62 && offset <= 0x6F)
            return false;
        trackPortRegister(0, offset, device, broadcast, false);
    } else if (page <= 14) {
        trackPortRegister(page, offset, device, broadcast, false);
    } else if (page == 15) {
        for (int port = 1; port <= 14; ++port)
            trackPortRegister(port, offset, device, broadcast, true);
    }
    return false;
}

void VkSoundWire::put(uint32_t kind, uint32_t value, int64_t mainPosition) {
    const uint32_t c = code(kind, value);
    addDetail(c, m_frameStart);
    if (m_writeMain)
        addItem(mainPosition, c);
}

void VkSoundWire::onControlBit(int row, int bit, int64_t position, bool writeMain, int expectedParity) {
    m_writeMain = writeMain;
    if (row == 0)
        m_frameStart = position;
    // Fields of several bits: first bit first, started at their first row.
    const bool fieldStart = row == 1 || row == 24 || row == 41;
    if (fieldStart) {
        m_fieldStart = position;
        m_field = 0;
    }
    switch (row) {
    case 0:
        put(kPreq, uint32_t(bit), position);
        return;
    case 1:
    case 2:
    case 3:
        m_opcode = (row == 1 ? 0 : m_opcode << 1) | uint32_t(bit);
        if (row == 3) {
            put(kOpcode, m_opcode, m_fieldStart);
        }
        return;
    case 32:
        put(kPhySync, uint32_t(bit), position);
        return;
    case 45:
        put(kParity, uint32_t(expectedParity * 2 + bit), position);
        return;
    case 46:
        put(kNak, uint32_t(bit), position);
        m_nakAck = uint32_t(bit) * 2;
        return;
    case 47:
        put(kAck, uint32_t(bit), position);
        m_nakAck += uint32_t(bit);
        m_commandOk = m_nakAck == 1;
        return;
    default:
        break;
    }
    if (row >= 24 && row <= 31) {
        m_field = m_field << 1 | uint32_t(bit);
        if (row == 31) {
            put(kStaticSync, m_field, m_fieldStart);
            m_staticSyncOk = m_field == kSyncByte;
        }
        return;
    }
    if (row >= 41 && row <= 44) {
        m_field = m_field << 1 | uint32_t(bit);
        if (row == 44) {
            put(kDynamicSync, m_field, m_fieldStart);
            m_dynamicSyncIndex = kDynamicSyncIndex[m_field & 15];
        }
        return;
    }
    if (m_opcode == kPing)
        onPingBit(row, bit, position);
    else if (m_opcode == kRead || m_opcode == kWrite)
        onReadWriteBit(row, bit, position);
    else
        onReservedBit(row, bit, position);
}

void VkSoundWire::onPingBit(int row, int bit, int64_t position) {
    switch (row) {
    case 4:
        put(kReserved, uint32_t(bit), position);
        return;
    case 5:
        put(kSsp, uint32_t(bit), position);
        return;
    case 6:
        put(kBreq, uint32_t(bit), position);
        return;
    case 7:
        put(kBrel, uint32_t(bit), position);
        return;
    default:
        break;
    }
    // Two rows a peripheral: 11 to 4 in rows 8-23, 3 to 0 in rows 33-40.
    const int base = row <= 23 ? 8 : 33, top = row <= 23 ? 11 : 3;
    const int peripheral = top - (row - base) / 2;
    if (((row - base) & 1) == 0) {
        m_fieldStart = position;
        m_field = uint32_t(bit);
    } else {
        m_field = m_field << 1 | uint32_t(bit);
        put(kStatus11 + 11 - uint32_t(peripheral), m_field, m_fieldStart);
    }
}

void VkSoundWire::onReadWriteBit(int row, int bit, int64_t position) {
    if (row == 4 || row == 8 || row == 33) {
        m_fieldStart = position;
        m_field = 0;
    }
    m_field = m_field << 1 | uint32_t(bit);
    if (row == 7) {
        m_deviceAddress = m_field;
        put(kDeviceAddress, m_field, m_fieldStart);
    } else if (row == 23) {
        m_registerAddress = m_field;
        put(kRegisterAddress, m_field, m_fieldStart);
    } else if (row == 40) {
        m_registerData = m_field;
        put(kRegisterData, m_field, m_fieldStart);
    }
}

void VkSoundWire::onReservedBit(int, int bit, int64_t position) {
    if (m_reservedRows == 0 || m_reservedRows == 20) {
        m_fieldStart = position;
        m_field = 0;
    }
    m_field = m_field << 1 | uint32_t(bit);
    ++m_reservedRows;
    if (m_reservedRows == 20 || m_reservedRows == 28)
        put(kReserved, m_field, m_fieldStart);
}
