// The frame decoder against an encoder of its own (no independent decoder
// reads SoundWire): tests/plugins/soundwire/soundwire_encoder.py writes the
// bus as a VCD and the items a receiver has to find, main and detail, with
// their positions.
#include "tests/plugins/soundwire/SoundWireBus.h"

#include <cstring>
#include <string>
#include <vector>

namespace {

using namespace swtest;

// Compares codes and positions pairwise. The count is asserted first so that the indexing stays in
// range; that assertion leaves only this helper, and the calling test goes on.
void expectItems(const char* what, const std::vector<SwItem>& want, paCodeArray& codes,
                 paPositionArray& positions) {
    ASSERT_EQ(codes.count(), int64_t(want.size())) << what;
    for (size_t i = 0; i < want.size(); ++i) {
        const std::string got = hex8(codes.at(int64_t(i)));
        // For this pattern the encoder fixes only the leading byte, so the remaining digits are
        // not compared. The position still is.
        if (want[i].code == "D0??")
            EXPECT_EQ(got.substr(0, 2), "D0") << what << " item " << i;
        else
            EXPECT_EQ(got, want[i].code) << what << " item " << i;
        EXPECT_EQ(positions.at(int64_t(i)), want[i].position) << what << " item " << i << " " << got;
    }
}

// Seven frames without the enclosing brackets, so that scenes with different shapes and delays can
// share them. They mix pings, reads, writes and other opcodes with both answers, set reserved bits
// and one bad parity. The address 4660 is 0x1234, and the reserved value 699050 is the alternating
// pattern 0xAAAAA.
const char* const kSwFrames =
    "{},"
    "{\"op\":\"read\",\"dev\":3,\"addr\":4660,\"data\":90,\"ack\":1,\"preq\":1,\"dyn\":5},"
    "{\"status\":[1,2,3,0,1,2,3,0,1,2,3,1],\"ssp\":1,\"brel\":1,\"resv\":1,\"phy\":1},"
    "{\"op\":\"write\",\"dev\":11,\"addr\":65535,\"data\":255,\"nak\":1,\"dyn\":15},"
    "{\"opcode\":5,\"resv\":699050,\"resv2\":165,\"breq\":1,\"ack\":1},"
    "{\"opcode\":1,\"resv\":1,\"resv2\":128,\"parity_bad\":true},"
    "{\"op\":\"ping\",\"status\":[3,3,3,3,3,3,3,3,3,3,3,3],\"dyn\":9}";

// One scene with the settings it is decoded under. Rows and columns describe the shape at the
// start, so they have to agree with the scene's own.
struct SwCase {
    const char* name;
    std::string scene;
    int rows, cols; // bank 0 in the settings
    int delayNs;    // -1: the default words
    bool packet;
    bool neverSaved; // options word 0
};

} // namespace

TEST(SoundWireFrames, DecodesTheEncodersItemsWithTheirPositions) {
    const std::string f = kSwFrames;
    // In the frame-shape case the data 25 is 3 x 8 + 1, row code 3 and column code 1. The settings
    // stay at 48 x 2, so the later frames are found only if the decoder takes the new shape from
    // the bus.
    const SwCase cases[] = {
        {"48 rows, 2 columns", "{\"frames\":[" + f + "]}", 48, 2, -1, false, false},
        {"clock high at start", "{\"clock_high\":true,\"frames\":[" + f + "]}", 48, 2, -1, false, false},
        {"no sync", "{\"frames\":[{\"sync\":0},{\"sync\":0},{\"sync\":17}]}", 48, 2, -1, false, false},
        {"64 rows, 4 columns", "{\"rows\":64,\"cols\":4,\"frames\":[" + f + "]}", 64, 4, -1, false, false},
        {"16 columns, packet table", "{\"rows\":50,\"cols\":16,\"packet\":true,\"frames\":[" + f + "]}", 50,
         16, -1, true, false},
        {"256 rows, packet table",
         "{\"rows\":256,\"cols\":2,\"packet\":true,\"frames\":[{},{},{\"op\":\"read\"}]}", 256, 2, -1, true,
         false},
        {"lost sync and new search",
         "{\"frames\":[{},{\"op\":\"read\",\"ack\":1},{\"sync\":161},{},{\"op\":\"write\",\"data\":7},{}]}",
         48, 2, -1, false, false},
        {"never saved", "{\"frames\":[" + f + "]}", 48, 2, -1, false, true},
        {"delay 0", "{\"offset\":0,\"frames\":[" + f + "]}", 48, 2, 0, false, false},
        {"delay 90 ns", "{\"offset\":9,\"half\":12,\"frames\":[" + f + "]}", 48, 2, 90, false, false},
        // A broadcast frame-control write (bank 0: row code 3 = 64, column code 1 = 4).
        {"frame-shape write",
         "{\"frames\":[{},{\"op\":\"write\",\"dev\":15,\"addr\":96,\"data\":25,\"ack\":1,\"new_shape\":[64,4]"
         "},"
         "{\"op\":\"read\",\"dev\":2,\"ack\":1},{}]}",
         48, 2, -1, false, false},
    };
    for (const SwCase& c : cases) {
        SCOPED_TRACE(c.name);
        SwExpected want;
        // The encoder also fills the shared capture, so it runs before the bus is built on it.
        ASSERT_TRUE(encodeScene(c.scene, &want));
        SwBus bus;
        bus.shape(c.rows, c.cols);
        uint32_t& options = reinterpret_cast<uint32_t&>(bus.ctx.settingWords[soundwire::kOptions]);
        // The delay takes bits 8 to 15 in whole nanoseconds; 90 becomes 0x5A00. A negative value
        // keeps the default.
        if (c.delayNs >= 0)
            options = (options & ~0xFF00u) | uint32_t(c.delayNs) << 8;
        if (c.packet)
            options |= soundwire::kPacketTable;
        // Comes after the shape and option changes because it wipes them: zero words stand for
        // settings that were never stored.
        if (c.neverSaved) {
            options = 0;
            bus.ctx.settingWords[soundwire::kFrameShapes] = 0;
        }
        EXPECT_TRUE(bus.decoder.decodeRange(&bus.ctx));
        expectItems("main", want.main, bus.decoder.codes, bus.decoder.positions);
        expectItems("detail", want.detail, bus.decoder.detailCodes, bus.decoder.detailPositions);
        // The decoder must have written its default words back into the context, not merely used
        // them.
        if (c.neverSaved) {
            for (int i = 0; i < 7; ++i)
                EXPECT_EQ(uint32_t(bus.ctx.settingWords[i]), soundwire::kDefaultWords[i]) << "word " << i;
        }
        // Progress must have moved, and may not pass 500.
        EXPECT_GT(bus.ctx.progress, 0);
        EXPECT_LE(bus.ctx.progress, 500);
    }
}

TEST(SoundWireFrames, RefusesBeforeDecodingAndStopsOnAbort) {
    SwExpected want;
    // All blocks below decode this one capture, each with a fresh bus, so no block sees the state
    // of another.
    ASSERT_TRUE(encodeScene(std::string("{\"frames\":[") + kSwFrames + "]}", &want));
    {
        SCOPED_TRACE("abort");
        SwBus bus;
        // Set before the decode starts, so not even a detail item may appear.
        bus.abortWord = 1;
        EXPECT_FALSE(bus.decoder.decodeRange(&bus.ctx));
        EXPECT_EQ(bus.decoder.detailCodes.count(), 0);
    }
    {
        SCOPED_TRACE("sample rate 0: a settings error, no division");
        SwBus bus;
        bus.ctx.sampleRate = 0;
        EXPECT_FALSE(bus.decoder.decodeRange(&bus.ctx));
        EXPECT_EQ(bus.decoder.codes.count(), 0);
    }
    {
        SCOPED_TRACE("stop check");
        SwBus bus;
        bus.ctx.stopCheckCallback = fakehost::stopCheckNothing;
        EXPECT_FALSE(bus.decoder.decodeRange(&bus.ctx));
    }
    {
        SCOPED_TRACE("selectors above 6 read as head and tail; the same items");
        SwBus bus;
        // The two four-bit selectors receive 15 and 9. Both stay above 6 whatever bits were set
        // before, since 9 already holds the 8.
        bus.ctx.settingWords[soundwire::kOptions] |= 0x9F << 16;
        EXPECT_TRUE(bus.decoder.decodeRange(&bus.ctx));
        expectItems("main", want.main, bus.decoder.codes, bus.decoder.positions);
    }
    {
        SCOPED_TRACE("live mode: audio display and output switched off, main items kept");
        SwBus bus;
        // A nonzero stream word marks live mode. The display is requested as well, yet the main
        // items must be those of the frames and not audio samples.
        bus.ctx.streamWord = 1;
        bus.ctx.settingWords[soundwire::kAudioSelection] |= int32_t(soundwire::kDisplayAudio);
        EXPECT_TRUE(bus.decoder.decodeRange(&bus.ctx));
        expectItems("main", want.main, bus.decoder.codes, bus.decoder.positions);
    }
}

TEST(SoundWireFrames, ADelayOfManyThousandSamplesSamplesAlike) {
    // At 1 THz a delay of 90 ns spans more samples than the edges kept
    // waiting: the bus of the 90 ns case, ten thousand times as fine.
    SwExpected want;
    ASSERT_TRUE(encodeScene(std::string("{\"offset\":9,\"half\":12,\"frames\":[") + kSwFrames + "]}", &want));
    // The scaled rate is 1 THz, where 90 ns are 90,000 samples instead of 9.
    constexpr int64_t kScale = 10000;
    fakehost::Capture& c = fakehost::capture();
    // Positions and tail are stretched in the shared capture before the bus is built, so that its
    // range covers the stretched length.
    for (auto& change : c.changes)
        change.position *= kScale;
    c.tail *= kScale;
    SwBus bus;
    // Rate and positions grow by the same factor, so every time on the bus stays as it was.
    bus.ctx.sampleRate *= kScale;
    uint32_t& options = reinterpret_cast<uint32_t&>(bus.ctx.settingWords[soundwire::kOptions]);
    options = (options & ~0xFF00u) | 90u << 8;
    EXPECT_TRUE(bus.decoder.decodeRange(&bus.ctx));
    // The encoder's expected positions still count the unscaled samples.
    for (SwItem& item : want.main)
        item.position *= kScale;
    // The closing idle item lies at the range end, which was scaled with the capture.
    expectItems("main", want.main, bus.decoder.codes, bus.decoder.positions);
}
