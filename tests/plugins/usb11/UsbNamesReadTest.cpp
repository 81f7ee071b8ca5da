// The plug-in's PID and request texts as its own tables had them, against
// what its item texts and waveform names now read from the protocol's names:
// every code of the old tables, letter for letter.
#include "engine/plugins/PluginInterface.h"
#include "plugins/usb11/CVkUsb.h"
#include "plugins/usb11/UsbDso.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct OldUsbText {
    uint32_t code;
    const char* text;
};
// The item texts of the PID codes (kPid + line pattern) and the request codes.
const OldUsbText kOldUsbItemTexts[] = {
    {0x1006Cu, "PID:SOF"},
    {0x10072u, "PID:SETUP"},
    {0x1004Eu, "PID:IN"},
    {0x10050u, "PID:OUT"},
    {0x10028u, "PID:DATA0"},
    {0x10036u, "PID:DATA1"},
    {0x100D8u, "PID:ACK"},
    {0x100C6u, "PID:NAK"},
    {0x100FAu, "PID:STALL"},
    {0x10082u, "PID:PRE"},
    {0x100A0u, "PID:EXT"},
    {0x800100u, "CLEAR_FEATURE"},
    {0x800200u, "GET_CONFIGURATION"},
    {0x800300u, "GET_DESCRIPTOR"},
    {0x800400u, "GET_INTERFACE"},
    {0x800500u, "GET_STATUS"},
    {0x800600u, "SET_ADDRESS"},
    {0x800700u, "SET_CONFIGURATION"},
    {0x800800u, "SET_DESCRIPTOR"},
    {0x800900u, "SET_FEATURE"},
    {0x800A00u, "SET_INTERFACE"},
    {0x800B00u, "SYNCH_FRAME"},
    {0x800C00u, "RESERVED"},
    {0x800D00u, "RESERVED"},
};
// The waveform names of the PID codes.
const OldUsbText kOldUsbDsoNames[] = {
    {0x1006Cu, "SOF"},   {0x10072u, "SETUP"}, {0x1004Eu, "IN"},  {0x10050u, "OUT"},   {0x10028u, "DATA0"},
    {0x10036u, "DATA1"}, {0x100D8u, "ACK"},   {0x100C6u, "NAK"}, {0x100FAu, "STALL"}, {0x10082u, "PRE"},
};

} // namespace

TEST(UsbNamesRead, ItemAndWaveformTextsAsTheOldTables) {
    for (const OldUsbText& old : kOldUsbItemTexts) {
        SCOPED_TRACE(old.text);
        char text[64];
        usb11::usbFormatValue(0, old.code, VQ_RADIX_HEX, 0, text, sizeof text, false);
        EXPECT_STREQ(old.text, text);
    }
    DecodeDataSetting ctx{};
    ctx.displayRadix = VQ_RADIX_HEX;
    for (const OldUsbText& old : kOldUsbDsoNames) {
        SCOPED_TRACE(old.text);
        char text[32];
        EXPECT_EQ(1, usb11::dsoDataConv(&ctx, old.code, text, sizeof text));
        EXPECT_STREQ(old.text, text);
    }
}

TEST(UsbNamesRead, RequestTypeAndRecipientLabels) {
    // bmRequestType codes: the type (bits 6..5) and the recipient (bits 4..0).
    const struct {
        uint32_t code;
        const char* label;
    } cases[] = {
        {usb11::kType | 0x00, "Standard:"},   {usb11::kType | 0x20, "Class:"},
        {usb11::kType | 0x40, "Vendor:"},     {usb11::kType | 0x60, "Reserved:"},
        {usb11::kRecipient | 0, "Device:"},   {usb11::kRecipient | 1, "Interface:"},
        {usb11::kRecipient | 2, "Endpoint:"}, {usb11::kRecipient | 3, "Other:"},
        {usb11::kRecipient | 4, "Reserved:"}, {usb11::kRecipient | 31, "Reserved:"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        char text[64];
        usb11::usbFormatValue(0, c.code, VQ_RADIX_HEX, 0, text, sizeof text, false);
        EXPECT_EQ(0, std::string(text).rfind(c.label, 0)) << text;
        usb11::usbFormatValue(0, c.code, VQ_RADIX_HEX, 0, text, sizeof text, true);
        EXPECT_EQ(std::string::npos, std::string(text).find(':')) << text;
    }
}
