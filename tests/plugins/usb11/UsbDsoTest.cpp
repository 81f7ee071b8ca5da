// The oscilloscope-source side: the compact codes as one table, the sample
// reader over a record, the short texts per row and small buffers, and
// requests that decode nothing; on the framework's slot in this program.
#include "UsbLine.h"
#include "engine/plugins/DsoSource.h"
#include "plugins/usb11/UsbDso.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

namespace dso = vqplugin::dso;

// The hooks are plain functions that carry no object, so they share this one decoder. It lives
// until the program ends, and its state passes from one test to the next.
CVkUsb& dsoDecoder() {
    static CVkUsb d;
    return d;
}
int32_t dsoTestDefaults(DecodeDataSetting* context) {
    usb11::writeDefaults(context);
    return 1;
}
int32_t dsoTestAnalysis(DecodeDataSetting* context) {
    return dsoDecoder().analysis(context);
}
// The settings entry is a lambda without captures, which adds the column width table as the third
// argument that the hook's own signature has no place for.
const vqplugin::DsoHooks kUsbTestHooks = {
    usb11::dsoSourceName,
    [](DecodeDataSetting* c, uint8_t* r) { return usb11::dsoSettings(c, r, usb11::columnWidthTable()); },
    usb11::dsoPackResults, dsoTestDefaults, dsoTestAnalysis};

// The compact form gives each value kind a single high bit in place of the kind number: frame
// 0x207FF turns into 0x80000000 | 0x7FF. PIDs and the plain marks pass unchanged. Correct and
// wrong CRCs end in the same compact code, so the result no longer tells them apart.
TEST(UsbDso, CompactCodes) {
    struct Case {
        const char* name;
        uint32_t code;
        bool kept;
        uint32_t compact;
    };
    const Case cases[] = {
        {"SYNC", usb11::kSync, true, usb11::kSync},
        {"SOF", 0x1006C, true, 0x1006C},
        {"PRE", 0x10082, true, 0x10082},
        {"EXT left out", 0x100A0, false, 0},
        {"LPM sub-PID left out", 0x10029, false, 0},
        {"LPM attributes left out", 0x801A3, false, 0},
        {"frame", 0x207FF, true, 0x800007FFu},
        {"address", 0x3007F, true, 0x4000007Fu},
        {"endpoint", 0x4000F, true, 0x2000000Fu},
        {"CRC5 correct, flag dropped", 0x5001D | usb11::kCrc5Correct, true, 0x1000001Du},
        {"CRC5 wrong", 0x5001D, true, 0x1000001Du},
        {"CRC16 correct, flag dropped", 0x6BEEF | usb11::kCrc16Correct, true, 0x0800BEEFu},
        {"CRC16 wrong", 0x6BEEF, true, 0x0800BEEFu},
        {"data byte", 0x700A5, true, 0x040000A5u},
        {"EOP", usb11::kEop, true, usb11::kEop},
        {"Idle", usb11::kIdle, true, usb11::kIdle},
        {"Unknown", usb11::kUnknown, true, usb11::kUnknown},
        {"stuffing error", 0x90000, true, 0x90000},
        {"Reset left out", usb11::kReset, false, 0},
        {"direction left out", 0x100080, false, 0},
        {"bRequest left out", 0x800600, false, 0},
        {"wValue left out", 0x31000012, false, 0},
        {"wIndex left out", 0x42000000, false, 0},
        {"wLength left out", 0x04000040, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        uint32_t compact = 0;
        EXPECT_EQ(usb11::dsoCompactCode(c.code, &compact), c.kept);
        // For a code left out only the return value counts; the output is not checked.
        if (c.kept)
            EXPECT_EQ(compact, c.compact);
    }
}

TEST(UsbDso, SampleReaderOverARecord) {
    // Only sample 0 differs from the rest.
    std::vector<uint16_t> record(40, 0x0001);
    record[0] = 0x0002;
    uint8_t request[dso::kRequestSize] = {};
    dso::writeU64(request, dso::kSampleRate, 48000000);
    dso::writeI32(request, dso::kSampleCount, int32_t(record.size()));
    vqplugin::dsoAnalysis(kUsbTestHooks, request, record.data());
    uint8_t state[16];
    // The return value is the index of the next sample that differs, here 1, and state receives
    // the low and high byte of the sample asked for.
    EXPECT_EQ(vqplugin::dsoSampleReader(0, state), 1);
    EXPECT_EQ(state[0], 2);
    EXPECT_EQ(state[1], 0);
    // Samples 1 to 39 are equal, so there is no later change to report. Index 40 lies just past
    // the record and gives -1 as well.
    EXPECT_EQ(vqplugin::dsoSampleReader(1, state), -1);
    EXPECT_EQ(state[0], 1);
    EXPECT_EQ(vqplugin::dsoSampleReader(39, state), -1);
    EXPECT_EQ(vqplugin::dsoSampleReader(40, state), -1);
    // A change in the high byte, past a run of four.
    record[30] = 0x0101;
    // The record was changed after the analysis, and the reader finds the new value at 30, so it
    // works on the caller's buffer and not on a copy. The buffer must stay alive while the reader
    // is used.
    EXPECT_EQ(vqplugin::dsoSampleReader(1, state), 30);
    // Sample 31 is 0x0001 again, which makes it the next change; state[1] holds the high byte of
    // 0x0101.
    EXPECT_EQ(vqplugin::dsoSampleReader(30, state), 31);
    EXPECT_EQ(state[1], 1);
}

TEST(UsbDso, RequestsThatDecodeNothingAndTheSettings) {
    std::vector<uint16_t> record;
    {
        usbline::Line l;
        // The two bytes hold the frame number and CRC5, low bits first: 0x23 with the low three
        // bits of 0xF1 gives 0x123, and 0xF1 >> 3 gives 0x1E. Both values return in the packed
        // codes below.
        l.j(40).packet(0x5, {0x23, 0xF1}, 4).j(40);
    }
    const fakehost::Capture& capture = fakehost::capture();
    record.assign(size_t(capture.tail), 0);
    // Turns the list of changes into one word per sample: each level holds until the next change,
    // and the last one until the tail.
    for (size_t k = 0; k < capture.changes.size(); ++k) {
        const int64_t end = k + 1 < capture.changes.size() ? capture.changes[k + 1].position : capture.tail;
        for (int64_t p = capture.changes[k].position; p < end; ++p)
            record[size_t(p)] = uint16_t(capture.changes[k].levels);
    }
    uint8_t request[dso::kRequestSize] = {};
    dso::writeU64(request, dso::kSampleRate, 48000000);
    dso::writeI32(request, dso::kSampleCount, int32_t(record.size()));
    // D+ needs no entry, since the zeroed request already names channel 0.
    dso::writeI32(request, usb11::kDsoDMinus, 1);
    dso::writeI32(request, usb11::kDsoBytesPerRow, 0x31); // only its own nibble counts
    dso::writeI32(request, usb11::kDsoMarkedPid, 7);
    dso::writeI32(request, usb11::kDsoPidFilter, 0x00FF0001); // the range stays the whole record
    dso::writeI32(request, usb11::kDsoRadix, 9);              // outside 0..3: hexadecimal
    // A null request is turned down with 0 before the valid one runs.
    EXPECT_EQ(vqplugin::dsoAnalysis(kUsbTestHooks, nullptr, record.data()), 0);
    ASSERT_EQ(vqplugin::dsoAnalysis(kUsbTestHooks, request, record.data()), 1);
    const DecodeDataSetting* c = vqplugin::dsoContext();
    EXPECT_EQ(c->settingsFlags, 2);
    EXPECT_EQ(c->roleChannels[1], 1);
    // The marked PID 7 fills the top nibble and the low nibble of 0x31 the one below; the 3 is
    // dropped.
    EXPECT_EQ(uint32_t(c->settingWords[usb11::kWordOption]), 0x71000000u);
    // Of 0x00FF0001 only the low 1 arrives, while the 0xFF does not reach the range word.
    EXPECT_EQ(uint32_t(c->settingWords[usb11::kWordRange]), 0x01000001u);
    EXPECT_EQ(c->displayRadix, uint32_t(VQ_RADIX_HEX));
    EXPECT_STREQ(c->reportName, "USB1.1");
    EXPECT_EQ(dso::readU64(request, dso::kColumnWidths), uint64_t(uintptr_t(usb11::columnWidthTable())));
    const std::vector<uint32_t> first = vqplugin::dsoPackedCodes();
    EXPECT_EQ(first, (std::vector<uint32_t>{usb11::kIdle, usb11::kSync, 0x1006C, 0x80000123u, 0x1000001Eu,
                                            usb11::kEop, usb11::kIdle}));

    // No samples, a count of 0 or less, a rate of 0: nothing decoded, 0 results.
    struct Bad {
        const char* name;
        int32_t count;
        uint64_t rate;
        bool samples;
    };
    // Each entry breaks one condition and keeps the others valid, so a failure points at a single
    // check.
    for (const Bad& b : {Bad{"no samples", 10, 48000000, false}, Bad{"count 0", 0, 48000000, true},
                         Bad{"count below 0", -5, 48000000, true}, Bad{"rate 0", 10, 0, true}}) {
        SCOPED_TRACE(b.name);
        dso::writeI32(request, dso::kSampleCount, b.count);
        dso::writeU64(request, dso::kSampleRate, b.rate);
        EXPECT_EQ(vqplugin::dsoAnalysis(kUsbTestHooks, request, b.samples ? record.data() : nullptr), 0);
        // The request was used for a successful decode before, so the rejecting call itself has to
        // set the count to 0.
        EXPECT_EQ(dso::readI32(request, dso::kPackedCount), 0);
    }
}

TEST(UsbDso, ShortTextsPerRow) {
    DecodeDataSetting ctx = {};
    struct Case {
        const char* name;
        uint32_t code;
        uint32_t radix;
        const char* text;
    };
    // These are compact codes, not the decoder's own. The radix decides the digits and the kind
    // their number: 0x123 reads 291 in decimal, endpoint 5 fills four binary digits and address 5
    // two hexadecimal ones. A code of no row gives an empty text but still returns 1.
    const Case cases[] = {
        {"SYNC", usb11::kSync, VQ_RADIX_HEX, "SYNC"},
        {"a PID", 0x100C6, VQ_RADIX_HEX, "NAK"},
        {"EOP", usb11::kEop, VQ_RADIX_HEX, "EOP"},
        {"Idle", usb11::kIdle, VQ_RADIX_HEX, "I"},
        {"Unknown", usb11::kUnknown, VQ_RADIX_HEX, "U"},
        {"stuffing", 0x90000, VQ_RADIX_HEX, "STUFFING"},
        {"frame", 0x800007FFu, VQ_RADIX_HEX, "FR 7FF"},
        {"frame decimal", 0x80000123u, VQ_RADIX_DEC, "FR 291"},
        {"address", 0x40000005u, VQ_RADIX_HEX, "AD 05"},
        {"endpoint binary", 0x20000005u, VQ_RADIX_BIN, "EP 0101"},
        {"CRC5", 0x1000001Du, VQ_RADIX_HEX, "CRC5 1D"},
        {"CRC16", 0x0800BEEFu, VQ_RADIX_HEX, "CRC16 BEEF"},
        {"data byte", 0x04000041u, VQ_RADIX_HEX, "41"},
        {"ASCII shows hexadecimal", 0x04000041u, VQ_RADIX_ASCII, "41"},
        {"no row", 0x00000123u, VQ_RADIX_HEX, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ctx.displayRadix = c.radix;
        char text[32];
        EXPECT_EQ(usb11::dsoDataConv(&ctx, c.code, text, sizeof text), 1);
        EXPECT_STREQ(text, c.text);
    }
    EXPECT_EQ(ctx.displayRadix, uint32_t(VQ_RADIX_HEX)) << "the ASCII choice stays hexadecimal";

    // Small buffers: never past the end; the value gets size - 10 where there is room.
    char guard[16];
    for (int size : {1, 4, 8, 12}) {
        SCOPED_TRACE(size);
        // The filling marks the bytes from size onward, so a write past the stated size is seen
        // even though it would still fall inside the array.
        memset(guard, '#', sizeof guard);
        EXPECT_EQ(usb11::dsoDataConv(&ctx, 0x0800BEEFu, guard, size), 1);
        // The terminator must lie within size; with size 1 only an empty text can pass.
        EXPECT_LT(strlen(guard), size_t(size));
        for (int i = size; i < int(sizeof guard); ++i)
            EXPECT_EQ(guard[i], '#') << i;
    }
    // A null buffer is accepted and the call still returns 1.
    EXPECT_EQ(usb11::dsoDataConv(&ctx, 0x1006C, nullptr, 8), 1);
}

} // namespace
