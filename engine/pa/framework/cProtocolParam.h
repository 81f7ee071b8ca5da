#pragma once
// Settings of a protocol module. The settings blob starts with a common
// 120-byte header (what the capture worker programs into the instrument); the
// protocol's own fields follow. Blobs travel through capture files, the
// per-window settings store and the settings pages, so a blob from outside is
// bounded before any byte of it is used, and an older, smaller blob is
// upgraded to the current layout.
#include "engine/pa/framework/PABlobBytes.h"
#include "engine/pa/framework/PABlobLayout.h"

#include <QtGlobal>
#include <cstddef>
#include <cstring>
#include <initializer_list>

class PAProtocolInstance;
class VqGraphicContainer;

// The common header, little-endian. Bytes not named are reserved: zero in new
// blobs, carried unchanged otherwise.
struct PAParamHeader {
    qint32 size;         // whole blob, header included
    qint32 protocolCode; // kept when the blob is reset
    quint8 extPort;      // non-zero: the dedicated protocol port (extThreshold)
    quint8 formatMark;   // always 17
    quint16 laThreshold; // millivolts
    quint16 extThreshold;
    quint8 layoutSelector; // device value some protocols choose their columns by
    quint8 reserved15;
    quint64 sampleRate; // hertz, at most 200 MHz
    qint32 dataRate;    // bit/s; 0 = not set
    quint8 laMode;      // the instrument also streams the LA channels
    quint8 reserved29;
    quint16 channelMask;
    quint8 reserved32[18];
    quint8 chartMode;
    quint8 reserved51;
    qint32 deviceValue;
    quint8 reserved56[8];
    quint16 headerTag;         // 0x0824
    quint16 headerLength;      // 120
    quint8 captureOptions[48]; // repetition, memory and line limits
    quint8 reserved116[4];
};
PA_BLOB_LAYOUT(PAParamHeader, 120, PA_FIELD_AT(extPort, 8), PA_FIELD_AT(layoutSelector, 14),
               PA_FIELD_AT(sampleRate, 16), PA_FIELD_AT(dataRate, 24), PA_FIELD_AT(laMode, 28),
               PA_FIELD_AT(channelMask, 30), PA_FIELD_AT(chartMode, 50), PA_FIELD_AT(deviceValue, 52),
               PA_FIELD_AT(headerTag, 64), PA_FIELD_AT(captureOptions, 68));

constexpr int kPAParamHeaderSize = 120;
constexpr quint16 kPAParamHeaderTag = 0x0824;
constexpr quint8 kPAParamFormatMark = 17;
// Header of the oldest blobs: the protocol fields followed 64 header bytes.
constexpr int kPAParamOldestHeaderSize = 64;
constexpr quint64 kPAMaxSampleRate = 200000000;
// Largest settings blob any reader takes (the buffer the callers pass).
constexpr int kPAMaxParamBlobSize = 40960;
// The LA decoder's quick set-up record a module hands over for its decoder.
constexpr int kPALADescriptorSize = 390;

// The trigger command holder of the settings objects that build a device
// trigger command (I2C, SMBus, PMBus, I3C, MCTP, LTPI, 10BASE-T1S).
struct ParamBuffer {
    int triggerId = 0;
    quint8* command = nullptr; // new[], owned
    int size = 0;

    ~ParamBuffer() { release(); }
    void init(int id);
    void release();
    // Builds the command of the trigger id from the channel bytes, settings
    // and `count` condition records, keeps it and copies it to dst. Returns
    // its size; 0 (dst untouched) for an id without a command or a dst of
    // fewer than that many bytes.
    int buildCommand(void* dst, int dstCapacity, const quint8* channels, const void* settings,
                     const void* conditions, int count);
};

// What a module's defaults write into the common header of a zeroed blob,
// laMode 1 besides; the rates go through setSampleRate and setDataRate.
struct PAHeaderDefaults {
    quint16 laThreshold;
    quint16 channelMask;
    quint64 sampleRate;
    qint32 dataRate = 0;
    quint8 extPort = 0;
    quint16 extThreshold = 0;
};

// A channel's bit of a 16-bit channel mask: none for a channel outside 0-15
// (a stored value from a file) rather than a shift past 16 bits.
constexpr quint16 paChannelBit(int channel) {
    return channel >= 0 && channel < 16 ? quint16(1u << channel) : quint16(0);
}

class cProtocolParam {
public:
    // The subclass's inline blob; bound for the object's life.
    explicit cProtocolParam(void* blob);
    virtual ~cProtocolParam();
    cProtocolParam(const cProtocolParam&) = delete;
    cProtocolParam& operator=(const cProtocolParam&) = delete;

    // Subclasses apply their defaults for a null blob and call this rule
    // otherwise: equal size copied, larger refused, smaller upgraded.
    virtual bool setParam(const void* blob);
    // {1 or 0, 0}: whether the dedicated port is used. The shared answer;
    // a module whose port byte means more writes its own.
    virtual bool getPortSelection(char* out, int len);
    virtual int getLADecodeSettings(PAProtocolInstance* instance, void* out, unsigned len, int** nameOut,
                                    void* extra) = 0;
    virtual bool attachGraph(VqGraphicContainer* chart);

    // With zero the blob is cleared first, keeping protocolCode. size must
    // be at least the header's.
    static void initBlobHeader(void* blob, int size, bool zero);
    static bool writePortSelection(char* out, bool port);
    // Writes name, terminator included, into text buffer index of a list of
    // them (the decoder or label names asked with the LA decode settings); a
    // null list or buffer is skipped.
    static void writeNameSlot(void* list, int index, const char* name);
    // The decoder name into the first count slots of decoderNames and
    // labels[i] into slot i of labelNames, as writeNameSlot writes them.
    static void writeNameSlots(void* decoderNames, void* labelNames, int count, const char* decoderName,
                               const char* const* labels);
    // The sample rate a blob from outside stores (every stored form keeps it
    // at 16); 0 for a blob too short to hold it.
    static quint64 storedSampleRate(const void* blob);

    // min(len, size) bytes; that count (0 for a null or empty out).
    int copyBlob(void* out, int len) const;
    PAParamHeader* header() const { return m_blob; }
    int blobSize() const { return m_blob->size; }

    // The reason the last blob was refused as a settings error; null after
    // one was taken, and for modules that refuse none that way.
    const char* settingsError() const { return m_error; }

    quint64 sampleRate() const { return m_blob->sampleRate; }
    int dataRate() const { return m_blob->dataRate; }
    void setDataRate(int rate) { m_blob->dataRate = rate; }
    // Limited to 200 MHz and raised to the next supported rate; returns the
    // stored rate, or 0 (rate stored as it is) below 10 kHz.
    quint64 setSampleRate(quint64 rate);
    // Samples per bit at the sample rate taken as a whole divisor of 200 MHz;
    // 0 when either rate is unusable.
    quint64 samplesPerBit() const;
    // Stores 1 << channel (0 from channel 16 on) at the list cursor; a
    // listStart restarts the list there.
    void appendChannelMask(int channel, quint16* listStart);
    int channelMaskCount() const { return m_maskCount; }

protected:
    // The channel masks at the start of a two-line set-up: first and second,
    // or the dedicated port's channels 14 and 15 with port.
    void putChannelPair(quint8* area, int first, int second, bool port);
    void applyHeaderDefaults(const PAHeaderDefaults& d);
    // The quick set-up record into d, zero but for: valid (1) at 0, the
    // settings words from byte 1, the flags that replace the decoder's at
    // 129 and 130, the role channels from 132 and their count at 388.
    static void writeLADescriptor(quint8* d, std::initializer_list<quint32> words, quint16 flags,
                                  std::initializer_list<quint16> roles);
    // A new[] copy of n bytes; the caller frees it.
    static quint8* newCopy(const quint8* src, int n);
    // A new[] block of n bytes written by fill; the caller frees it.
    template <class Fill> static quint8* newBlock(int n, Fill fill) {
        auto* out = new quint8[n];
        fill(out);
        return out;
    }
    // One LA descriptor of size bytes built by build into out, the decoder
    // name into slot 0 first; 0 without room for it.
    template <class Build>
    static int answerOneDescriptor(void* out, unsigned len, int** nameOut, const char* name, int size,
                                   Build build) {
        writeNameSlot(nameOut, 0, name);
        if (!out || len < unsigned(size))
            return 0;
        build(static_cast<quint8*>(out));
        return 1;
    }

    ParamBuffer* m_paramBuffer = nullptr; // owned
    int m_maskCount = 0;
    quint16* m_maskCursor = nullptr;
    const char* m_error = nullptr;
    PAParamHeader* m_blob;
};

// The operations a module's settings class writes over cProtocolParamOf:
// its LA decode settings, its defaults and its capture set-up as new[] bytes
// the caller frees. The module says above the line what its answers hold.
#define PA_PROTOCOL_PARAM_OPERATIONS                                                                         \
    int getLADecodeSettings(PAProtocolInstance* instance, void* out, unsigned len, int** nameOut,            \
                            void* extra) override;                                                           \
    void setDefaults() override;                                                                             \
    quint8* buildDeviceConfig()

// A module's settings with its blob inline, zeroed before the module sets its
// defaults; blob() gives it typed.
template <class Blob> class cProtocolParamOf : public cProtocolParam {
public:
    // A null blob restores the defaults (true); any other goes to takeParam.
    bool setParam(const void* blob) override {
        if (!blob) {
            setDefaults();
            m_error = nullptr;
            return true;
        }
        return takeParam(blob);
    }
    virtual void setDefaults() = 0;

    Blob& blob() { return m_settings; }
    const Blob& blob() const { return m_settings; }

protected:
    cProtocolParamOf() : cProtocolParam(&m_settings) { std::memset(&m_settings, 0, sizeof m_settings); }

    // A blob from outside, never null: the base rule. Modules that ready,
    // check or normalise a taken blob write their own.
    virtual bool takeParam(const void* blob) { return cProtocolParam::setParam(blob); }

    // takeParam of a module that refuses blobs the base rule takes: ready()
    // sets what the base keeps where a blob holds 0, check(storedRate) names
    // what leaves the taken settings unusable (null: nothing). A refused blob
    // leaves the settings as they were; settingsError() then says why.
    template <class Ready, class Check> bool takeChecked(const void* blob, Ready ready, Check check) {
        const quint64 storedRate = storedSampleRate(blob);
        const Blob saved = m_settings;
        ready();
        if (!cProtocolParam::setParam(blob)) {
            m_settings = saved;
            return false;
        }
        if (const char* why = check(storedRate)) {
            m_settings = saved;
            m_error = why;
            return false;
        }
        m_error = nullptr;
        return true;
    }

    // The blob zeroed (keeping protocolCode) and stamped, for setDefaults.
    Blob& resetBlob() {
        initBlobHeader(&m_settings, int(sizeof m_settings), true);
        return m_settings;
    }
    Blob& resetBlob(const PAHeaderDefaults& d) {
        resetBlob();
        applyHeaderDefaults(d);
        return m_settings;
    }

    Blob m_settings;
};

// A module with one LA descriptor of DescriptorSize bytes and a capture
// set-up of ConfigSize bytes, which Derived's buildDescriptor and
// fillDeviceConfig write into the caller's bytes.
template <class Derived, class Blob, int ConfigSize, int DescriptorSize>
class cOneDescriptorParamOf : public cProtocolParamOf<Blob> {
public:
    // nameOut, when given, points at a text buffer that gets the decoder
    // name; 0 without room for the descriptor.
    int getLADecodeSettings(PAProtocolInstance*, void* out, unsigned len, int** nameOut, void*) override {
        return cProtocolParam::answerOneDescriptor(out, len, nameOut, m_decoderName, DescriptorSize,
                                                   [this](quint8* d) { self()->buildDescriptor(d); });
    }
    // The capture set-up, as new[] bytes the caller frees.
    quint8* buildDeviceConfig() {
        return cProtocolParam::newBlock(ConfigSize, [this](quint8* o) { self()->fillDeviceConfig(o); });
    }

protected:
    explicit cOneDescriptorParamOf(const char* decoderName) : m_decoderName(decoderName) {}

private:
    Derived* self() { return static_cast<Derived*>(this); }

    const char* m_decoderName;
};

// The instrument's sample rate for a bus bit rate.
int sampleRateForBitRate(quint64 bitRate);
