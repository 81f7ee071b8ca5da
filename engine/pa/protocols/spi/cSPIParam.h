#pragma once
// Settings of the SPI module: the 192-byte settings blob (common header,
// then the SPI fields), the 770-byte capture set-up sent to the instrument,
// the LA decode descriptor and the report column layout.
//
// A blob from a file may hold any value in its fields: the values the
// set-up, the descriptor and the decoder use are bounded by the readers
// below, so the blob itself goes back to the file as it came.
#include "engine/pa/framework/cProtocolParam.h"

#include <cstddef>

struct PAColumnInfo;

constexpr int kSPIProtocolCode = 101;

struct SPISettingsBlob {
    PAParamHeader header; // 0
    qint32 modeBit;       // 120: bit set in set-up byte 135; always 3
    qint32 clkChannel;    // 124
    qint32 csChannel;     // 128
    qint32 sdiChannel;    // 132
    qint32 sdoChannel;    // 136
    quint8 reserved140[12];
    qint32 bitOrder;        // 152: 0 MSB first, 1 LSB first
    qint32 csPolarity;      // 156: 0 active low, 1 active high
    qint32 clockEdge;       // 160: data latched on 0 rising, 1 falling edge
    qint32 dataBits;        // 164: bits per word, 4 to 8
    qint32 setupNibbleHigh; // 168
    qint32 setupNibbleLow;  // 172
    qint32 idleTime;        // 176: ns of idle that end a frame; 0 none
    qint32 rateIndex;       // 180: into spiSampleRates()
    qint32 wordWrap;        // 184: 0 packets of 8 words, else one per frame
    quint8 reserved188[4];
};
PA_BLOB_LAYOUT(SPISettingsBlob, 192, PA_FIELD_AT(modeBit, 120), PA_FIELD_AT(clkChannel, 124),
               PA_FIELD_AT(csChannel, 128), PA_FIELD_AT(sdiChannel, 132), PA_FIELD_AT(sdoChannel, 136),
               PA_FIELD_AT(bitOrder, 152), PA_FIELD_AT(csPolarity, 156), PA_FIELD_AT(clockEdge, 160),
               PA_FIELD_AT(dataBits, 164), PA_FIELD_AT(setupNibbleHigh, 168),
               PA_FIELD_AT(setupNibbleLow, 172), PA_FIELD_AT(idleTime, 176), PA_FIELD_AT(rateIndex, 180),
               PA_FIELD_AT(wordWrap, 184));

constexpr int kSPIDeviceConfigSize = 770;
constexpr int kSPIDescriptorSize = kPALADescriptorSize;
// The idle time's field in the set-up (bytes 111-113, 18 bits).
constexpr qint32 kSPIIdleTimeMax = 0x3FFFF;
constexpr int kSPIMinDataBits = 4;
constexpr int kSPIMaxDataBits = 8;
// Words of a packet: 8, or a whole frame of at most 1024 with word wrap.
constexpr int kSPIPacketWords = 8;
constexpr int kSPIFrameWords = 1024;

// The sample rates of rateIndex 0-4 (Hz).
const quint64* spiSampleRates();
constexpr int kSPISampleRateCount = 5;

// Bits per word as used: a stored width outside 4-8 reads as the nearest.
int spiDataBits(const SPISettingsBlob& s);
// The set-up's idle time: a negative time reads as none, one too large for
// its field as the field's largest.
qint32 spiIdleTime(const SPISettingsBlob& s);
// The bit of set-up byte 135: a stored bit outside 0-7 reads as 3.
int spiModeBit(const SPISettingsBlob& s);

class cSPIParam
    : public cOneDescriptorParamOf<cSPIParam, SPISettingsBlob, kSPIDeviceConfigSize, kSPIDescriptorSize> {
public:
    cSPIParam();

    void setDefaults() override;
    // The set-up bytes into out (770 bytes).
    void fillDeviceConfig(quint8* out);
    void buildDescriptor(quint8* out) const;
};

// Report layout (5 columns) and its order {5, 0, 1, 2, 3, 4}.
const PAColumnInfo* spiColumnTable();
extern const int kSPIColumnOrder[6];
