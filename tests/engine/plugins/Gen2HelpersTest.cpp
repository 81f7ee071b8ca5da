// The second-generation helper calls: their failures as last-error codes, the
// current context they work on, and the host text conversion.
#include "FakeHost.h"
#include "engine/plugins/DecodeParams.h"
#include "engine/plugins/Gen2Helpers.h"
#include "engine/plugins/PluginInterface.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

using namespace vqplugin;

namespace {

// The helpers take no handle: the current context, the open cursor, the report writer and the last
// error are state shared by all calls. The fixture resets that state before and after each test,
// so nothing stays open on a context that is about to be destroyed.
class Gen2Helpers : public ::testing::Test {
protected:
    void SetUp() override {
        resetHelpers();
        // Channel 2 changes six times, 50 samples apart, at 50, 100 and so on up to 300.
        fakehost::squareWave(2, 6, 50);
        fakehost::initContext(&m_ctx, &m_abort);
        m_ctx.reportTextCallback = fakehost::reportText;
        fakehost::reportPieces().clear();
    }
    void TearDown() override { resetHelpers(); }
    DecodeDataSetting m_ctx;
    int32_t m_abort = 0;
};

TEST_F(Gen2Helpers, FailuresLeaveTheirCodes) {
    uint8_t state[16];
    int64_t pos = 0;
    char text[32];
    struct Case {
        const char* name;
        // May be null, which gives an empty std::function. The loop tests for that, because
        // calling an empty one throws.
        std::function<void(DecodeDataSetting*)> setUp; // before the call
        // The helpers report failure in different ways, as false, 0 or -1, and each lambda turns
        // its own into false. Where a lambda ends in a plain false after the comma, the result
        // says nothing and the error code alone decides the case.
        std::function<bool()> call;                    // true when it reported success
        int32_t error;
    };
    // A row that expects a refused argument or a null output first sets the context and opens the
    // cursor or the report. Otherwise the missing object would be reported instead. The lambdas
    // hold pos, state and text by reference, so those stay declared above the table.
    const Case cases[] = {
        {"cursor without context", nullptr, [] { return cursorOpen(0, 10); }, kErrNoContext},
        {"seek without cursor", nullptr, [&] { return cursorSeek(&pos, state); }, kErrNoObject},
        {"next without cursor", nullptr, [&] { return cursorNext(&pos, state); }, kErrNoObject},
        {"position without cursor", nullptr, [] { return cursorPosition() != -1; }, kErrNoObject},
        {"end without cursor", nullptr, [] { return cursorEnd() != -1; }, kErrNoObject},
        {"bit period without cursor", nullptr, [] { return cursorBitPeriod(0, 1000) != -1; }, kErrNoObject},
        {"range start without cursor", nullptr, [] { return cursorRangeStart() != -1; }, kErrNoObject},
        {"range end without cursor", nullptr, [] { return cursorRangeEnd() != -1; }, kErrNoObject},
        {"batch without cursor", nullptr,
         [] {
             // Real buffers are passed here, so the missing cursor is the one thing left to fail
             // on.
             int64_t p[4];
             uint8_t st[4][16];
             return cursorNextBatch(p, st, 4) != 0;
         },
         kErrNoObject},
        {"batch without output", [](DecodeDataSetting* c) { setCurrentContext(c), cursorOpen(0, 100); },
         [] { return cursorNextBatch(nullptr, nullptr, 4) != 0; }, kErrNullOutput},
        {"seek without output", [](DecodeDataSetting* c) { setCurrentContext(c), cursorOpen(0, 100); },
         [&] { return cursorSeek(&pos, nullptr); }, kErrNullOutput},
        {"next without output", [](DecodeDataSetting* c) { setCurrentContext(c), cursorOpen(0, 100); },
         [&] { return cursorNext(&pos, nullptr); }, kErrNullOutput},
        {"report without context", nullptr, [] { return reportOpen(10, false); }, kErrNoContext},
        {"column name without writer", nullptr, [] { return reportSetColumnName(0, "A"); }, kErrNoObject},
        {"cell without writer", nullptr, [] { return reportSetCell(0, "A"); }, kErrNoObject},
        {"cell of a length without writer", nullptr, [] { return reportSetCell(0, "A", 1); }, kErrNoObject},
        {"pair without writer", nullptr, [] { return reportSetColourPair(0, 1, 2); }, kErrNoObject},
        {"header without writer", nullptr, [] { return reportWriteHeader(); }, kErrNoObject},
        {"row without writer", nullptr, [] { return reportWriteRow(), false; }, kErrNoObject},
        {"time without writer", nullptr, [] { return reportSetTime(5), false; }, kErrNoObject},
        {"column colour without writer", nullptr, [] { return reportSetColumnColour(0, 1); }, kErrNoObject},
        {"null column name", [](DecodeDataSetting* c) { setCurrentContext(c), reportOpen(10, false); },
         [] { return reportSetColumnName(0, nullptr); }, kErrNullText},
        {"null cell", [](DecodeDataSetting* c) { setCurrentContext(c), reportOpen(10, false); },
         [] { return reportSetCell(0, nullptr); }, kErrNullText},
        {"null cell of a length", [](DecodeDataSetting* c) { setCurrentContext(c), reportOpen(10, false); },
         [] { return reportSetCell(0, nullptr, 3); }, kErrNullText},
        {"column past the last", [](DecodeDataSetting* c) { setCurrentContext(c), reportOpen(10, false); },
         [] { return reportSetColumnName(48, "X"); }, kErrRefused},
        {"cell past the last", [](DecodeDataSetting* c) { setCurrentContext(c), reportOpen(10, false); },
         [] { return reportSetCell(-1, "X"); }, kErrRefused},
        {"cell of a length past the last",
         [](DecodeDataSetting* c) { setCurrentContext(c), reportOpen(10, false); },
         [] { return reportSetCell(-1, "X", 1); }, kErrRefused},
        {"negative colour column", [](DecodeDataSetting* c) { setCurrentContext(c), reportOpen(10, false); },
         [] { return reportSetColumnColour(-1, 1); }, kErrRefused},
        {"colour pair 15", [](DecodeDataSetting* c) { setCurrentContext(c), reportOpen(10, false); },
         [] { return reportSetColourPair(15, 1, 2); }, kErrColour},
        {"column colour pair 99", [](DecodeDataSetting* c) { setCurrentContext(c), reportOpen(10, false); },
         [] { return reportSetColumnColour(0, 99); }, kErrColour},
        {"format without context", nullptr, [&] { return formatValueForContext(5, 0, 8, text, 32) != -1; },
         kErrNoContext},
    };
    for (const Case& c : cases) {
        // Without this reset, a cursor or writer opened for one row would still be there for the
        // next, and the rows without an object would no longer fail.
        resetHelpers();
        if (c.setUp)
            c.setUp(&m_ctx);
        // Shows that the last step of the row's setup succeeded. Since each call clears the code
        // first, this says nothing about the steps before it.
        ASSERT_EQ(lastError(), kErrNone) << c.name;
        EXPECT_FALSE(c.call()) << c.name;
        EXPECT_EQ(lastError(), c.error) << c.name;
        // The next call clears the code first.
        setCurrentContext(&m_ctx);
        EXPECT_EQ(lastError(), kErrNone) << c.name;
    }
    // A close without anything open is no failure.
    resetHelpers();
    // After a reset there is no report, so the null result only means there was nothing to hand
    // back. The code checked below stays at none.
    EXPECT_EQ(reportClose(), nullptr);
    EXPECT_EQ(cursorClose(), 1);
    EXPECT_EQ(lastError(), kErrNone);
}

TEST_F(Gen2Helpers, CursorWalksTheCurrentContext) {
    setCurrentContext(&m_ctx);
    // The range ends after the last change at 300, so all six changes lie inside it.
    ASSERT_TRUE(cursorOpen(0, 350));
    EXPECT_EQ(cursorEnd(), 350);
    uint8_t state[16];
    ASSERT_TRUE(cursorSeek(nullptr, state)); // from the range start
    int64_t pos = -1;
    ASSERT_TRUE(cursorNext(&pos, state));
    EXPECT_EQ(pos, 50);
    // Channel 2 is bit 2 of the first state byte, 1 << 2 = 0x04, and it is high after the first
    // change.
    EXPECT_EQ(state[0], 0x04);
    EXPECT_GE(cursorPosition(), 50);
    // The changes of channel 2 are 50 samples apart, and that spacing is the period expected back.
    EXPECT_EQ(cursorBitPeriod(2, 10000000), 50);
    EXPECT_EQ(cursorRangeStart(), 0);
    EXPECT_EQ(cursorRangeEnd(), 350);
    // A batch gives what single steps give.
    const int64_t zero = 0;
    // The single step above has already passed the change at 50. Going back to 0 lets the batch
    // start with that change again.
    ASSERT_TRUE(cursorSeek(&zero, state));
    int64_t batch[8];
    uint8_t states[8][16];
    // Eight are asked for and only six exist before the range ends, so the batch returns short
    // with the true count. Only the first six entries may be read.
    ASSERT_EQ(cursorNextBatch(batch, states, 8), 6);
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(batch[i], 50 * (i + 1)) << i;
    EXPECT_EQ(cursorClose(), 1);
    // A closed cursor gives the same -1 as one that was never opened.
    EXPECT_EQ(cursorPosition(), -1);
}

TEST_F(Gen2Helpers, AbortBitsAndProgressFollowTheCurrentContext) {
    // The result is a set of bits. Bit 0 stands for a missing context or a stop check that fires,
    // bit 1 for the host's abort word. With both causes present the answer is 1 | 2 = 3.
    EXPECT_EQ(checkAbort(), 1u); // no context
    setCurrentContext(&m_ctx);
    EXPECT_EQ(checkAbort(), 0u);
    // The context refers to this variable, so setting it here is seen by the next check without
    // any further call.
    m_abort = 1;
    EXPECT_EQ(checkAbort(), 2u);
    m_ctx.stopCheckCallback = fakehost::stopCheckNothing;
    EXPECT_EQ(checkAbort(), 3u);

    setProgressRange(200, 600, 0);
    setProgress(5);
    EXPECT_EQ(m_ctx.progress, 0); // no span: nothing set
    // A step of 25 out of 100 is a quarter of the way from 200 to 600: 200 + 400 * 25 / 100 = 300.
    setProgressRange(200, 600, 100);
    setProgress(25);
    EXPECT_EQ(m_ctx.progress, 300);
}

TEST_F(Gen2Helpers, ReportGoesToTheHostInItsTextForm) {
    setCurrentContext(&m_ctx);
    // The order matters: open, name the columns, write the header, then for each row set the time
    // and cells before writing it, and close last. Every call between open and close needs the
    // writer that open creates.
    ASSERT_TRUE(reportOpen(4, false));
    EXPECT_TRUE(reportSetColumnName(0, "Name"));
    EXPECT_TRUE(reportSetColourPair(0, 0xFF, 0xFF00));
    EXPECT_TRUE(reportWriteHeader());
    reportSetTime(120);
    EXPECT_TRUE(reportSetCell(0, "\xE2\x82\xAC 5")); // a euro sign
    reportWriteRow();
    reportSetTime(130);
    // The length counts bytes, not characters: three for the euro sign, one for the space and one
    // for the digit.
    EXPECT_TRUE(reportSetCell(0, "\xE2\x82\xAC 6", 5)); // the same with its length
    reportWriteRow();
    EXPECT_NE(reportClose(), nullptr);
    std::string all;
    for (const auto& p : fakehost::reportPieces())
        all += p;
    EXPECT_NE(all.find("Name"), std::string::npos) << all;
    EXPECT_NE(all.find("\xE2\x82\xAC 5"), std::string::npos) << all;
    EXPECT_NE(all.find("\xE2\x82\xAC 6"), std::string::npos) << all;
}

TEST(Gen2HostText, Utf8ToAnsiChecksAndCopies) {
    char out[8];
    struct Case {
        const char* name;
        const char* text;
        int size;
        bool ok;
        const char* result;
    };
    // A false result tells the caller to go on with its own text, which is why plain ASCII counts
    // as false too. In the cut case, size 5 leaves four bytes beside the terminator: a, b and one
    // two-byte character fill them, and the next character is dropped whole.
    const Case cases[] = {
        {"plain ASCII needs nothing", "abc", 8, false, nullptr},
        {"UTF-8 copied", "\xC3\xA9t\xC3\xA9", 8, true, "\xC3\xA9t\xC3\xA9"},
        {"cut on a character", "ab\xC3\xA9\xC3\xA9xx", 5, true, "ab\xC3\xA9"},
        {"broken sequence", "a\xC3(", 8, false, nullptr},
        {"overlong form", "\xC0\xAF", 8, false, nullptr},
        {"size 0", "\xC3\xA9", 0, false, nullptr},
    };
    for (const Case& c : cases) {
        // The fill holds no zero byte, so the string comparison passes only if the call wrote the
        // terminator itself.
        memset(out, 0x55, sizeof out);
        EXPECT_EQ(utf8ToAnsi(c.text, out, c.size), c.ok) << c.name;
        if (c.ok)
            EXPECT_STREQ(out, c.result) << c.name;
    }
    EXPECT_FALSE(utf8ToAnsi(nullptr, out, 8));
    EXPECT_FALSE(utf8ToAnsi("\xC3\xA9", nullptr, 8));

    // In place; a text that is no UTF-8 stays as it was.
    char text[8] = "a\xC3(";
    // C3 opens a two-byte sequence, but the bracket after it cannot continue one, so the text is
    // refused and left alone.
    convertTextForHost(nullptr, text, sizeof text);
    EXPECT_STREQ(text, "a\xC3(");
}

TEST(Gen2Params, RoundTripWritesBackWhatTheBlockHolds) {
    DecodeDataSetting ctx;
    auto* bytes = reinterpret_cast<uint8_t*>(&ctx);
    // The step of 7 gives neighbouring bytes different values, so a field copied from or to a
    // wrong offset shows up. The pointers in the context hold this pattern too, so the conversion
    // may copy them but must not follow them.
    for (size_t i = 0; i < sizeof ctx; ++i)
        bytes[i] = uint8_t(i * 7 + 3);
    // The block keeps the dialog result as a plain yes or no. Both values are tried, because each
    // must turn back into the host's own number.
    for (int32_t result : {VQ_DIALOG_ACCEPTED, VQ_DIALOG_CANCELLED}) {
        ctx.dialogResult = result;
        // Taken after the dialog result is set, so the later comparison covers that field as well.
        DecodeDataSetting before = ctx;
        DecodeParams block;
        memset(&block, 0xEE, sizeof block);
        fromContext(&ctx, &block);
        EXPECT_EQ(block.size, 1256u);
        EXPECT_EQ(block.reserved102[0], 0); // zero-filled
        EXPECT_EQ(block.dialogAccepted, result == VQ_DIALOG_ACCEPTED ? 1 : 0);
        EXPECT_EQ(block.word168, ctx.reserved168);
        EXPECT_EQ(block.roles[255], ctx.roleChannels[255]);
        EXPECT_EQ(block.settingWords[31], ctx.settingWords[31]);
        toContext(&block, &ctx);
        // The whole structure is compared, so a field that is lost on the way there or back is
        // caught even if no line above names it.
        EXPECT_EQ(memcmp(&before, &ctx, sizeof ctx), 0) << "dialog result " << result;

        // A field the decoder changes lands at its own offset, nowhere else.
        block.word252 = 0x0BADCAFE;
        toContext(&block, &ctx);
        EXPECT_EQ(ctx.reserved252, 0x0BADCAFE);
        // Putting back this one field must make the two equal again, which proves that nothing
        // else was written.
        ctx.reserved252 = before.reserved252;
        EXPECT_EQ(memcmp(&before, &ctx, sizeof ctx), 0);
    }
}

TEST(Gen2Params, SettingsWordAccessors) {
    DecodeParams b;
    fromContext(nullptr, &b);
    b.settingWords[0] = int32_t(0xFFFFFF0F);
    // Only bits 4 to 7 of word 0 are replaced: 0xFFFFFF0F with 0xA becomes 0xFFFFFFAF. All other
    // bits start as ones, so a stray clear would show.
    setRangeEnd(&b, 0xA);
    EXPECT_EQ(uint32_t(b.settingWords[0]), 0xFFFFFFAFu);
    struct Case {
        int index, palette;
        int word;
        uint32_t bits;
    };
    // Eight indexes of four bits share a word. Index 7 is the top of word 1, 5 << 28 = 0x50000000.
    // Index 8 begins word 2 at bit 0, and index 15 sits at bit (15 - 8) * 4 = 28.
    const Case cases[] = {
        {0, 0xC, 1, 0xCu}, {7, 0x5, 1, 0x50000000u}, {8, 0xF, 2, 0xFu}, {15, 0x3, 2, 0x30000000u}};
    for (const Case& c : cases) {
        b.settingWords[1] = b.settingWords[2] = 0;
        setColourIndex(&b, c.index, c.palette);
        EXPECT_EQ(uint32_t(b.settingWords[c.word]), c.bits) << c.index;
        // The word is 1 or 2, so 3 minus it is the other one, which must stay clear.
        EXPECT_EQ(b.settingWords[3 - c.word], 0) << c.index;
        EXPECT_EQ(getColourIndex(&b, c.index), c.palette) << c.index;
    }
    setColourIndex(&b, 16, 1); // no such index: nothing changes
    EXPECT_EQ(getColourIndex(&b, 16), 0);
}

} // namespace
