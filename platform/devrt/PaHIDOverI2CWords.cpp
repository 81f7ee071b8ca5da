// The simulated instrument's HID over I2C bus for protocol-analyzer captures:
// a mouse at 15h on a 100 kHz I2C bus as a host brings it up and uses it,
// turned into I2C device words at the capture's sample rate: the HID
// descriptor read, the report descriptor read, SET_POWER and RESET with the
// device's empty input report after it, GET_REPORT, input report reads with
// pointer movement and an output report write.
#include "PaSMBusSteps.h"
#include "PaWordGenerators.h"

namespace vqsim {

namespace {

using Step = SMBusStep;

constexpr uint8_t kWrite = 0x2A; // 15h, write
constexpr uint8_t kRead = 0x2B;

// The descriptor's registers.
constexpr uint8_t kHidDescRegister = 0x01;
constexpr uint8_t kReportDescRegister = 0x02;
constexpr uint8_t kInputRegister = 0x03;
constexpr uint8_t kOutputRegister = 0x04;
constexpr uint8_t kCommandRegister = 0x05;
constexpr uint8_t kDataRegister = 0x06;

// A three-button mouse (report 1) and an indicator output (report 2).
const std::vector<uint8_t> kReportDescriptor = {
    0x05, 0x01, 0x09, 0x02, 0xA1, 0x01, 0x85, 0x01, 0x09, 0x01, 0xA1, 0x00, 0x05, 0x09, 0x19, 0x01, 0x29,
    0x03, 0x15, 0x00, 0x25, 0x01, 0x95, 0x03, 0x75, 0x01, 0x81, 0x02, 0x95, 0x01, 0x75, 0x05, 0x81, 0x03,
    0x05, 0x01, 0x09, 0x30, 0x09, 0x31, 0x15, 0x81, 0x25, 0x7F, 0x75, 0x08, 0x95, 0x02, 0x81, 0x06, 0xC0,
    0xC0, 0x05, 0x08, 0x09, 0x4B, 0xA1, 0x01, 0x85, 0x02, 0x75, 0x08, 0x95, 0x01, 0x91, 0x02, 0xC0,
};

std::vector<uint8_t> hidDescriptor() {
    const uint16_t fields[] = {
        30,                                 // wHIDDescLength
        0x0100,                             // bcdVersion
        uint16_t(kReportDescriptor.size()), // wReportDescLength
        kReportDescRegister,
        kInputRegister,
        6, // wMaxInputLength: length field, report ID, buttons, X, Y
        kOutputRegister,
        4, // wMaxOutputLength: length field, report ID, indicators
        kCommandRegister,
        kDataRegister,
        0x5358, // wVendorID
        0x0001, // wProductID
        0x0003, // wVersionID
        0,
        0, // reserved
    };
    std::vector<uint8_t> d;
    for (uint16_t f : fields) {
        d.push_back(uint8_t(f));
        d.push_back(uint8_t(f >> 8));
    }
    return d;
}

// START, the write bytes after the write address, then (when read is not
// empty) a repeated START, the read address and the read bytes, the last not
// acknowledged by the host, STOP. No write bytes: a plain read.
std::vector<Step> transaction(const std::vector<uint8_t>& write, const std::vector<uint8_t>& read = {}) {
    std::vector<Step> s{{Step::Start}};
    if (!write.empty()) {
        s.push_back({Step::Byte, kWrite});
        for (uint8_t b : write)
            s.push_back({Step::Byte, b});
    }
    if (!read.empty()) {
        if (!write.empty())
            s.push_back({Step::Restart});
        s.push_back({Step::Byte, kRead});
        for (size_t i = 0; i < read.size(); ++i)
            s.push_back({Step::Byte, read[i], i + 1 == read.size()});
    }
    s.push_back({Step::Stop});
    return s;
}

// An input report of the mouse as the input register gives it.
std::vector<uint8_t> mouseReport(uint8_t buttons, int8_t x, int8_t y) {
    return {0x06, 0x00, 0x01, buttons, uint8_t(x), uint8_t(y)};
}

std::vector<std::vector<Step>> scene() {
    std::vector<std::vector<Step>> parts = {
        transaction({kHidDescRegister, 0x00}, hidDescriptor()),
        transaction({kReportDescRegister, 0x00}, kReportDescriptor),
        transaction({kCommandRegister, 0x00, 0x00, 0x08}), // SET_POWER ON
        transaction({kCommandRegister, 0x00, 0x00, 0x01}), // RESET
        transaction({}, {0x00, 0x00}),                     // the device's answer to RESET
        // GET_REPORT of input report 1 through the data register.
        transaction({kCommandRegister, 0x00, 0x11, 0x02, kDataRegister, 0x00}, mouseReport(0, 0, 0)),
        transaction({}, mouseReport(0x00, 5, -3)),
        transaction({}, mouseReport(0x01, 0, 0)),
        transaction({}, mouseReport(0x00, -12, 7)),
        // Output report 2: the indicator on.
        transaction({kOutputRegister, 0x00, 0x04, 0x00, 0x02, 0x01}),
    };
    return parts;
}

} // namespace

extern const PaWordGenerator kPaHIDOverI2CWordGenerator = smbusSceneGenerator<scene>();

} // namespace vqsim
