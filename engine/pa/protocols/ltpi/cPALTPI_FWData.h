#pragma once
// The LTPI stream decoder: both lanes of the link into 16-byte frames,
// checked by CRC-8 in the bit order the capture shows, classified, timed and
// written to the main report in time order through a small window.
#include "engine/pa/framework/PADeviceWord.h"
#include "engine/pa/framework/PAReportRecord.h"
#include "engine/pa/protocols/ltpi/LTPITunnels.h"

#include <atomic>
#include <memory>
#include <vector>

class cLTPIParam;
class cLTPIStat;
struct LTPISettingsBlob;

struct LtpiLane {
    quint8 frame[16] = {};
    int count = 0; // 0 = no frame open
    quint64 startTime = 0;
    quint64 endTime = 0;
    quint64 lastByteTime = 0;
    quint64 averageByteTime = 0; // 0 = unknown
    bool anyCodeError = false;
    bool symbolError = false;
    bool disparityError = false;
    int oppositeAdvance = 0;
};

struct LtpiPendingRecord {
    PAReportRecord record;
    int lane = 0;
    int frameKind = 0;
    int statKey = 0;
    int errorMask = 0; // 1 CRC, 2 symbol, 4 disparity, 8 incomplete
    bool marked = false;
    quint64 sequence = 0;
    // A tunnel row waiting among the frame rows of a one-table report: its
    // channel and event (-1: a frame row).
    int tunnelChannel = -1;
    int tunnelEvent = 0;
};

// The frame kind index of a comma and subtype (7: any other pair).
int ltpiFrameKind(quint8 comma, quint8 subtype);
// CRC-8 (polynomial 0x07, initial 0, no final XOR) most-significant bit
// first, and the same least-significant bit first.
quint8 ltpiCrcNormal(const quint8* data, int n);
quint8 ltpiCrcReflected(const quint8* data, int n);
// The link clock table index nearest to a clock in MHz; -1 for 0.
int ltpiClockIndex(double mhz);

class cPALTPI_FWData final : public cPAFWData {
public:
    // Records held back until later frames prove their place in time.
    static constexpr int kWindow = 30;

    cPALTPI_FWData(PAProtocolInstance* instance, int columnCount);
    ~cPALTPI_FWData() override;

    void processWord() override;
    // Decodes the words of the current input to its end.
    void decodeWords();
    // Frames are written as they complete.
    void emitRecord() override {}

    void feedLaneByte(int lane, quint8 byte, bool startsFrame, bool symbolError, bool disparityError,
                      quint64 time);
    void completeFrame(int lane);
    void emitIncompleteFrame(int lane, int reason, quint64 time);
    LtpiPendingRecord& queueRecord(quint64 timestamp);
    void flushPending(bool final);
    // One table: the earliest time a row still to be written will carry (an
    // open UART burst or I2C transaction); rows from it on wait for it.
    quint64 heldFrom() const;
    void finishCapture();

    // The tunnels of one valid Default I/O frame of a lane.
    void decodeTunnels(int lane, const quint8* frame, quint64 time);
    // One secondary record with its statistics. The value and status cells
    // hold what their texts are made from (ltpiTunnelText); warn marks a
    // status that reads "WARN".
    void emitTunnelRecord(int channel, int dirCode, int eventCode, const QByteArray& valueSource,
                          const QByteArray& statusSource, quint64 time, bool error, bool warn,
                          const QByteArray& data);
    void appendTunnelRecord(PAReportRecord& record, int channel, int eventCode, bool error);
    void stepI2c(int channel, quint64 time);
    void emitI2cTransaction(int channel, int endKind);
    void decodeGpio(int lane, const quint8* frame, quint64 time);
    void decodeUart(int lane, const quint8* frame, quint64 time);
    int uartSamplesPerBit(int lane) const;
    void emitUartByte(int uart, int lane, int value, int flags, int frameCounter, quint64 time);
    void flushUartBurst(int uart, int lane);
    void flushUarts();
    void resetTunnels();
    const LtpiI2cChannel& i2cChannel(int c) const { return m_i2c[c]; }
    const LtpiUartLine& uartLine(int uart, int lane) const { return m_uart[uart & 1][lane & 1]; }
    quint64 defaultIoPeriod(int lane) const { return m_dioPeriod[lane & 1]; }

    // Forgets the frames being assembled, the learned CRC order, latch mode
    // and byte times, and the records waiting for their place in time order.
    void resetDecoder();
    int pendingRecordCount() const { return int(m_pending.size()); }
    const LtpiLane& lane(int i) const { return m_lanes[i & 1]; }
    // Read by the record detail on the GUI thread while a capture runs.
    bool crcReflected() const { return m_useReflected.load(std::memory_order_relaxed); }
    bool crcLocked() const { return m_crcLocked; }
    int linkLatchMode() const { return m_linkLatchMode; }

    // Trigger marking of records: off unless the capture's settings enable a
    // trigger (set at capture start).
    void setTriggerMarking(bool on) { m_triggerMarking = on; }
    bool triggerMarking() const { return m_triggerMarking; }
    // Looks up the instance's settings for the words that follow (once a
    // chunk rather than once a word).
    void takeSettings();

private:
    friend void ltpiBeginCapture(cPALTPI_FWData* decoder, int bytes, bool includeWaveform);
    const cLTPIParam* param() const;
    const LTPISettingsBlob* settings() const { return m_settings ? m_settings : currentSettings(); }
    const LTPISettingsBlob* currentSettings() const;
    // The gap after a lane's last byte that ends its open frame: 64 byte
    // times of the lane (else of the other lane), at least 1 us; 0 = none.
    void updateTimeoutLimits();

    // One lane's 16-bit half of a protocol word.
    inline void feedLaneHalf(int lane, quint32 half, quint64 time);

    LtpiLane m_lanes[2];
    int m_normalMatches = 0;
    int m_reflectedMatches = 0;
    std::atomic<bool> m_useReflected{false};
    bool m_crcLocked = false;
    int m_linkLatchMode = -1;
    bool m_mark[2] = {false, false};
    int m_markLane = -1;
    bool m_triggerMarking = false;
    quint64 m_rawSamples = 0;
    std::vector<LtpiPendingRecord*> m_pending;
    // Pending records are reused: a frame costs no heap, and a record's
    // cell block stays with it from frame to frame.
    std::vector<std::unique_ptr<LtpiPendingRecord>> m_pool;
    std::vector<LtpiPendingRecord*> m_free;
    quint64 m_sequence = 0;
    const LTPISettingsBlob* m_settings = nullptr;
    quint64 m_timeoutLimit[2] = {0, 0};
    // The last frame time and latch mode and the clock they gave: a steady
    // link repeats them frame after frame.
    quint64 m_clockTime = ~quint64(0);
    bool m_clockDdr = false;
    int m_clockIndex = -1;

    // Tunnel state.
    LtpiI2cChannel m_i2c[kLtpiI2cChannels];
    LtpiUartLine m_uart[2][2]; // [uart][lane]
    std::unique_ptr<LtpiGpioState> m_gpio;
    quint64 m_dioTime[2] = {0, 0};
    quint64 m_dioPeriod[2] = {0, 0};
    quint32 m_dioCounter[2] = {~0u, ~0u};
    // The bit clock of the last period and baud rate of each lane.
    mutable quint64 m_spbPeriod[2] = {0, 0};
    mutable int m_spbBaud[2] = {0, 0};
    mutable int m_spb[2] = {0, 0};
    QByteArray m_tunnelRaw; // the raw cell being built, its room kept

    // Handed to the base for level logging; both stay 0.
    quint64 m_extraValues[2] = {0, 0};
};

// Capture start (first chunk): the level-logging values, the base's
// re-arming, the statistics' current rows and the decoder state.
void ltpiBeginCapture(cPALTPI_FWData* decoder, int bytes, bool includeWaveform);
