#pragma once
// The SoundWire frame decoder: bits from the data line at both clock edges
// (NRZI, sampled a delay after the edge), the search for the static sync
// byte, the slots of rows x columns frames in two banks and the 48-bit
// control word of column 0. The control-word fields go to the main arrays
// (codes, positions: what the host draws) at their first bit and to the
// detail arrays at their frame's start, which the report reads.
#include "engine/plugins/paBuildReport.h"
#include "engine/plugins/paSampleCursor.h"
#include "plugins/soundwire/SoundWireFrameSummary.h"
#include "plugins/soundwire/SoundWirePort.h"
#include "plugins/soundwire/SoundWireRegisterTexts.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace soundwire {

// Top byte of a control-word code.
enum CodeKind : uint32_t {
    kPreq = 0x01, kOpcode = 0x02, kReserved = 0x03, kSsp = 0x04, kBreq = 0x05, kBrel = 0x06,
    kStaticSync = 0x07, kPhySync = 0x08, kDynamicSync = 0x09,
    kStatus11 = 0x0A, // kStatus11 + 11 - peripheral, down to 0x15 for peripheral 0
    kDeviceAddress = 0x17, kRegisterData = 0xB0, kRegisterAddress = 0xC0, kParity = 0xD0,
    kNak = 0xE0, kAck = 0xF0
};
constexpr uint32_t kIdleCode = 0;
constexpr uint32_t kResponse = 0xA4000000u; // + NAK x 2 + ACK
constexpr uint32_t kNoSync = 0xA5000000u;
constexpr uint32_t kPacketHeader = 0xFF000000u; // + rows << 16 + columns << 12 (+ 0x100 last row)
constexpr uint32_t kPacketLastRow = 0x100u;
constexpr uint32_t kFrameEnd = 0xFF000100u;
constexpr uint8_t kSyncByte = 0xB1;
enum Opcode { kPing = 0, kRead = 2, kWrite = 3 };

inline uint32_t code(uint32_t kind, uint32_t value) { return kind << 24 | (value & 0xFFFFFF); }

// The DataConv text and colours of a main-array item (or of a group record's
// codes); 0 for an idle code or a kind without a text.
int32_t dataConv(DecodeDataSetting* context, uint64_t codeOrList, char* text, int32_t size);
// "Clock," and the report's seven column names, comma-separated.
int32_t reportColumns(const DecodeDataSetting* context, char* text, int32_t size);

} // namespace soundwire

class VkSoundWire : public paBuildReport {
public:
    VkSoundWire() = default;
    ~VkSoundWire() override = default;

    void decode(DecodeDataSetting* context) override { decodeRange(context); }
    // The idle item at the range end.
    int64_t closingItems() const override { return 1; }
    void writeReport(paReportWriter* writer, DecodeDataSetting* context) override {
        buildReportRows(writer, context);
    }

    // The report of the last decode from the detail arrays, one group of rows
    // a frame; then the decode's port files are deleted unless kept as text.
    void buildReportRows(paReportWriter* writer, DecodeDataSetting* context);
    void collectFrameCode(SoundWireFrameSummary& summary, uint32_t kind, uint32_t value, uint32_t code);

    // Register names and field texts, with the memory kept from run to run.
    SoundWireRegisterTexts registerTexts;

    // One decode of the selected range. False when the host asks to stop
    // first, the sample rate is 0, the range is empty or the loop is aborted;
    // the arrays keep what was appended.
    bool decodeRange(DecodeDataSetting* context);

    // Every field and response once, at the start of its frame.
    paCodeArray detailCodes;
    paPositionArray detailPositions;
    void addDetail(uint32_t code, int64_t position) {
        detailPositions.append(position);
        detailCodes.append(code);
    }

    // The shape of the frames being decoded and the current bank.
    int rows() const { return m_rows; }
    int columns() const { return m_columns; }
    int bank() const { return m_bank; }
    int dynamicSyncIndex() const { return m_dynamicSyncIndex; }

    // One step of the sync search over columns / 2 registers: true when the
    // register that comes first holds the static sync byte (the bit is then dropped).
    bool matchSyncRegister(int columns, int bit);

    // Payload extraction: the records that receive slots, the records each
    // bank's register writes built, and the word length per device and port.
    std::vector<SoundWirePort> activePorts;
    std::vector<SoundWirePort> bankPorts[2];
    int wordLengthTable[12][16] = {};

    // Port files of this decode, in writing order; those of the selected port;
    // the header lines readPortFiles collected.
    std::vector<std::string> writtenPortFiles, selectedPortFiles, portHeaderLines;
    // The message of every WAV group that could not be saved in this decode.
    std::vector<std::string> wavFailures;

    static bool checkPortRecord(const SoundWirePort& p);
    // Writes the record's port file; false when it cannot be created or written
    // (its name stays in the lists).
    bool writePortFile(const SoundWirePort& p);
    // The selected port's files read back into `p`, their samples concatenated.
    void readPortFiles(SoundWirePort& p);
    // Port files of equal headers, port by port, saved as WAV files.
    void writeWavGroups();
    // Deletes every port file of this decode and empties the list, unless
    // they are kept as text files.
    void deletePortFiles();

    void onPayloadBit(int index, int row, int column, int rows, int columns, int bit, int64_t position);

    // "Display Audio": the selected port's samples replace the main arrays
    // (an idle item at the range end last), the drawing's parameter file is
    // rewritten and drawInfo gives the width and the enabled channels; then
    // playback when asked. Reads the port files named in selectedPortFiles.
    void showAudio(DecodeDataSetting* context, int64_t rangeEnd);
    // drawInfo of the last display: a host that decodes on a copy of its
    // record keeps its own settings words, without it.
    uint32_t lastDrawInfo = 0;
    // "Playback": the selected port's stream played as a WAV file.
    void playAudio(DecodeDataSetting* context);

private:
    bool decodeFrames();
    void loadSettings();
    void takeFrameShape();
    void writeDefaults(bool all);
    void onControlBit(int row, int bit, int64_t position, bool writeMain, int expectedParity);
    void onPingBit(int row, int bit, int64_t position);
    void onReadWriteBit(int row, int bit, int64_t position);
    void onReservedBit(int row, int bit, int64_t position);
    void put(uint32_t kind, uint32_t value, int64_t mainPosition);
    void writeResponse(int64_t position);
    void endFrame(int64_t position);
    void trackRegisterWrite();
    bool trackDeviceRegister(int device, bool broadcast, bool first);
    void trackPortRegister(int dataPort, int offset, int device, bool broadcast, bool noCreate);
    void switchBankPorts(int bank);
    void buildManualPort();
    void extractBlockPerPort(SoundWirePort& p, int row, int column, int bit, int64_t position);
    void extractBlockPerChannel(SoundWirePort& p, int row, int column, int bit, int64_t position);
    void takePayloadBit(SoundWirePort& p, int k, int row, int column, int bit, int64_t position);
    void endInterval(SoundWirePort& p, int64_t position);
    void clearPayloadState();
    void writeActivePorts();
    void feedPayload(int row, int column, int bit, int64_t position);
    void writeFrameRows(paReportWriter* writer, const SoundWireFrameSummary& summary);

    DecodeDataSetting* m_context = nullptr;
    // One walk over the clock and the data line.
    std::unique_ptr<paSampleCursor> m_clockCursor;

    int m_bankRows[2] = {48, 48}, m_bankColumns[2] = {2, 2};
    int m_rows = 48, m_columns = 2, m_bank = 0;

    bool m_ignoreFrameCtrl = false, m_packetTable = false, m_payload = false;
    bool m_displayAudio = false, m_playback = false, m_saveWav = false;
    bool m_saveTxt = false, m_wavFullScale = false, m_payloadGate = false;
    int m_selectedBank = 0, m_selectedDevice = 0, m_selectedPort = 0;
    int64_t m_psPerSample = 0, m_slotSamples = 0;
    bool m_hidePing = false;
    // The report pass: the frame being gathered, word length and flow flag a port.
    SoundWireFrameSummary m_summary;
    uint8_t m_portWidths[512] = {};
    bool m_portFlow[512] = {};
    bool m_writeMain = true;
    int64_t m_delayPs = 0;
    int64_t m_start = 0, m_end = 0;

    // Control-word scratch of the current frame.
    int64_t m_frameStart = 0, m_fieldStart = 0;
    uint32_t m_opcode = 0, m_field = 0;
    int m_reservedRows = 0;
    uint32_t m_deviceAddress = 0, m_registerAddress = 0, m_registerData = 0;
    uint32_t m_nakAck = 0;
    bool m_commandOk = false, m_staticSyncOk = false, m_responsePending = false;
    int m_dynamicSyncIndex = 0;

    uint8_t m_syncRegisters[8] = {};
    int m_syncCount = 0;

    uint32_t m_rowWords[256] = {};
    int m_rowWordCount = 0;
};
