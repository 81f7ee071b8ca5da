#pragma once
// The IO-Link decoder of the C/Q line: a character pass that turns the line
// into UART characters with the marks of a message start and of a device
// response (from the gap before each character), and a report pass that cuts
// the characters into M-sequences, checks both checksums, places process and
// on-request data, and gathers ISDUs and events across M-sequences. It
// derives from the UART decoder, whose frame-format detection it uses.
#include "plugins/uart/VkUart.h"

#include <cstdint>
#include <string>
#include <vector>

struct DecodeDataSetting;
class paReportWriter;

namespace iolink {

// Result codes: the UART kinds plus the marks of the character they belong to.
enum : uint32_t {
    kIdleShort = 0x80000000u, // quiet for less than 30 bit times
    kIdleLong = 0x40000000u,
    kResponse = 0x20000000u,
    kBreakStart = 0x10000000u,
    kData = 0x08000000u,
    kStop = 0x04000000u,
    kParity = 0x02000000u,
    kStart = 0x01000000u,
    kMessageStart = 0x2u, // in a data or parity code also the parity error
    kStopError = 0x1u
};

// Settings: +1688 mode and range, +1692 timing limits, +1696 colours.
enum { kModeWord = 0, kTimingWord = 1, kColourWord = 2 };
enum Mode : uint32_t { kEvent = 1, kIsdu = 2, kFrame = 4, kOverview = 8 };

// The mode of the mode word (tested 8, 4, 2, 1); none counts as Overview.
Mode reportMode(const DecodeDataSetting* c);
// The range of the mode word's selectors, in order.
void rangeBounds(const DecodeDataSetting* c, int64_t* start, int64_t* end);
// Bits 0-7 and 16-23 of the timing word: the limits in bit times.
int transmissionTimeout(const DecodeDataSetting* c);
int responseTime(const DecodeDataSetting* c);

// The six-bit IO-Link checksum: 0x52 xor the octets, folded.
uint32_t checksum6(const uint8_t* octets, int count);
// "COM1", "COM2", "COM3" or "COMx" for a bit rate.
const char* comSpeed(double bitRate);

// One gathered ISDU once complete, for the rows.
struct Isdu {
    enum Side { kNone, kMaster, kDevice } side = kNone;
    int kind = 0;
    int iService = 0;
    int lengthNibble = 0;
    int extendedLength = -1; // -1: none
    int total = 0;
    int count = 0;
    uint8_t octets[256] = {};
    uint32_t xorValue = 0;
    int indexOctets = 1, subindexOctets = 0;
    // results
    uint32_t index = 0, subindex = 0, chkpdu = 0;
    bool chkpduValid = false;
    std::vector<uint8_t> payload;
    std::string raw;
};

// One gathered event.
struct Event {
    int masterCount = 0, deviceCount = 0;
    uint8_t master = 0;
    uint8_t device[4] = {};
};

const char* isduKindName(int kind);

} // namespace iolink

class VkIOLink : public VkUart {
public:
    VkIOLink();
    ~VkIOLink() override;

    // The character pass over the range with a detected format; 0 when the
    // host aborted or the range is empty, else 1.
    int characterPass(DecodeDataSetting* c, const UartFrameParams* format);
    // The UART detection over the mode word's range, as Analysis runs it.
    void detect(DecodeDataSetting* c, UartFrameParams* format);
    // The report pass over the items of the last character pass.
    void reportPass(paReportWriter* writer, DecodeDataSetting* c, double bitRate);
    // Closes the last report and writes the report of the last pass.
    void buildReport(DecodeDataSetting* c, double bitRate);

    paResultArray<uint32_t>& itemCodes() { return codes[0]; }
    paResultArray<int64_t>& itemPositions() { return positions[0]; }

    // Two further pairs kept beside the UART ones, and the report's own section.
    paResultArray<uint32_t> extraCodes[2];
    paResultArray<int64_t> extraPositions[2];
    paReportSection ownReport;

private:
    struct Pass;
    void mSequence(Pass& p);
    void isduOctets(Pass& p, iolink::Isdu::Side side, const uint8_t* od, int count);
    void isduComplete(Pass& p);
    void isduOverview(Pass& p);
    void eventOctet(Pass& p, bool master, const uint8_t* od);
};
