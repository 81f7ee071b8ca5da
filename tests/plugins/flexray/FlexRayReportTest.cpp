// The FlexRay report over decoded lines: one table of named fixtures, each
// the lines of rows (after the header) that the items of its line give.
#include "plugins/flexray/cFlexRayDecoder.h"
#include "engine/plugins/PluginInterface.h"
#include "engine/plugins/PluginUtil.h"
#include "tests/plugins/flexray/FlexRayLine.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace flexray;
using flexraytest::Frame;
using flexraytest::Line;
using flexraytest::withPayload;

namespace {

// Decodes a synthetic line with the decoder class itself, without the plug-in library, and
// compares the report text it produces. reportOf() installs the line, decodes it, lets the decoder
// build the report through the fake host's callback and returns the collected pieces as rows. The
// table feeds it one line per fixture, and the header test takes the first piece instead. The last
// test skips decoding and adds items by hand. The collected pieces are shared between tests, so
// they are cleared before a report is built.
std::vector<std::string> reportOf(const Line& line, uint32_t radix = VQ_RADIX_HEX,
                                  std::string* header = nullptr) {
    line.install(10);
    DecodeDataSetting ctx;
    int32_t abortWord = 0;
    fakehost::initContext(&ctx, &abortWord);
    writeDefaults(&ctx);
    // Must follow writeDefaults(), which stores flags of its own and would overwrite these.
    ctx.settingsFlags = 0x05; // RxD at the configured rate
    setConfiguredRate(&ctx, 1000);
    ctx.displayRadix = radix;
    ctx.reportTextCallback = fakehost::reportText;
    fakehost::reportPieces().clear();
    cFlexRayDecoder d;
    d.resetArrays();
    d.decodeRun(&ctx);
    d.buildReport(&ctx, d.itemCount());
    std::vector<std::string> rows;
    const auto& pieces = fakehost::reportPieces();
    for (size_t i = 0; i < pieces.size(); ++i) {
        // Piece 0 is the header and never becomes a row, even when the caller does not ask for it.
        // A piece of nothing but line ends gives npos + 1 = 0 and so an empty row.
        if (i == 0 && header)
            *header = pieces[i];
        else if (i > 0 && pieces[i] != "<end>")
            rows.push_back(pieces[i].substr(0, pieces[i].find_last_not_of("\r\n") + 1));
    }
    return rows;
}

Line oneFrame(const Frame& f) {
    Line l;
    l.idle(80);
    l.frame(f);
    l.idle(80);
    return l;
}

std::vector<uint8_t> reportBytesUpTo(int n) {
    std::vector<uint8_t> v;
    for (int i = 0; i < n; ++i)
        v.push_back(uint8_t(0x30 + i));
    return v;
}

// Every row opens with the column colour pairs: 0 to 4, 5 for the data bytes,
// 6 the CRC, 11 the DTS, 5 the ASCII text and 14 the information.
#define P "|@0123456789ABCDCDCDCDCDCDCDCDEFOPCDUV|@"

struct ReportCase {
    const char* name;
    // A function and not a finished Line, so the line is built when its test runs and not during
    // static initialisation.
    std::function<Line()> line;
    uint32_t radix;
    std::vector<std::string> rows;
};

// The first field is a sample position. A byte takes 10 bits on the line, 100 samples here, so in
// the 20-byte fixture the second row starts 13 bytes (5 of header, 8 of data) after the first: 880
// + 1300 = 2180, and the third 800 later at 2980. Pay Len counts 16-bit words, hence 10, and the
// frame CRC stands in the last row.
const ReportCase kReportCases[] = {
    {"TwoPayloadWordsWithAsciiDots",
     [] {
         return oneFrame(withPayload({0x41, 0x0A, 0x22, 0x5C}));
     },
     VQ_RADIX_HEX,
     {P R"(880,"00110","123","2","308","5","41","0A","22","5C"," "," "," "," ","F9390E"," ","A.\"\\"," ")"}},
    {"LongPayloadOverRows",
     [] { return oneFrame(withPayload(reportBytesUpTo(20))); },
     VQ_RADIX_HEX,
     {P R"(880,"00110","123","10","3AF","5","30","31","32","33","34","35","36","37"," "," ","01234567"," ")",
      P R"(2180," "," "," "," "," ","38","39","3A","3B","3C","3D","3E","3F"," "," ","89:;<=>?"," ")",
      P R"(2980," "," "," "," "," ","40","41","42","43"," "," "," "," ","A4C088"," ","@ABC"," ")"}},
    {"PayloadFillingOneRow",
     [] { return oneFrame(withPayload(reportBytesUpTo(8))); },
     VQ_RADIX_DEC,
     {P
      R"(880,"00110","123","4","193","5","48","49","50","51","52","53","54","55","F5FAA7"," ","01234567"," ")"}},
    {"HeaderCrcError",
     [] {
         Frame f = withPayload({1, 2});
         // Flips the lowest bit of the header CRC: 787 for a one-word payload becomes 786. The row
         // still lists the payload and adds the note.
         f.headerCrcFlip = 1;
         return oneFrame(f);
     },
     VQ_RADIX_ASCII,
     {P
      R"(880,"00110","123","1","786","5","01","02"," "," "," "," "," "," ","78CF36"," ","..","Header CRC Error ")"}},
    {"HeaderCrcErrorWithoutPayload",
     [] {
         Frame f;
         f.headerCrcFlip = 1;
         return oneFrame(f);
     },
     VQ_RADIX_HEX,
     {P
      R"(880,"00110","123","0","403","5"," "," "," "," "," "," "," "," ","75199F"," "," ","Header CRC Error ")"}},
    {"FrameWithoutPayload",
     [] { return oneFrame(Frame{}); },
     VQ_RADIX_HEX,
     {P R"(880,"00110","123","0","402","5"," "," "," "," "," "," "," "," ","426C79"," "," "," ")"}},
    {"DynamicTrailingSequence",
     [] {
         Frame f = withPayload({0xAB, 0xCD});
         f.dts = true;
         return oneFrame(f);
     },
     VQ_RADIX_HEX,
     {P R"(880,"00110","123","1","787","5","AB","CD"," "," "," "," "," "," ","6FD511","X",".."," ")"}},
    {"FssErrorRow",
     [] {
         // A TSS of 2 bits is a TSS; the 4 high bits after it are no FSS.
         Line l = oneFrame(Frame{});
         // These runs add 110 bits. The frame after them must decode normally, which shows that
         // the decoder recovers from the error.
         l.run(0, 2).run(1, 4).run(0, 4).idle(100);
         l.frame(Frame{});
         l.idle(80);
         return l;
     },
     VQ_RADIX_HEX,
     {P R"(880,"00110","123","0","402","5"," "," "," "," "," "," "," "," ","426C79"," "," "," ")",
      P R"(2520," "," "," "," "," "," "," "," "," "," "," "," "," "," "," "," ","Unable to detect FSS ")",
      P R"(3660,"00110","123","0","402","5"," "," "," "," "," "," "," "," ","426C79"," "," "," ")"}},
};

class FlexRayReportRows : public ::testing::TestWithParam<ReportCase> {};

TEST_P(FlexRayReportRows, MatchTheFixture) {
    const ReportCase& c = GetParam();
    const std::vector<std::string> rows = reportOf(c.line(), c.radix);
    EXPECT_EQ(rows, c.rows);
}

INSTANTIATE_TEST_SUITE_P(Fixtures, FlexRayReportRows, ::testing::ValuesIn(kReportCases),
                         [](const ::testing::TestParamInfo<ReportCase>& i) {
                             // GoogleTest builds the test name from this, so fixture names must be
                             // unique and made of letters and digits.
                             return std::string(i.param.name);
                         });

// The header: the fifteen colour pairs of the groups' palette indexes, the
// error pair turned round, and the column names.
TEST(FlexRayReport, HeaderPairsAndColumns) {
    std::string header;
    reportOf(oneFrame(Frame{}), VQ_RADIX_HEX, &header);
    char pairs[16 * 12 + 1] = {};
    int n = 0;
    // The mask keeps a colour at exactly six digits, so fifteen pairs take 180 of the 193 bytes.
    auto hex = [&](uint32_t c) { n += snprintf(pairs + n, sizeof pairs - size_t(n), "%06X", c & 0xFFFFFF); };
    for (int g = 0; g < 15; ++g) {
        const uint32_t t = vqplugin::textColour(g), b = vqplugin::backgroundColour(g);
        hex(g == kErrorGroup ? b : t);
        hex(g == kErrorGroup ? t : b);
    }
    EXPECT_NE(header.find(pairs), std::string::npos) << header;
    EXPECT_NE(header.find("||Clock,RPNCS,Frame Id,Pay Len,HCRC(h),Cyc Cnt,D0,D1,D2,D3,D4,D5,D6,D7,CRC(h),DTS,"
                          "ASCII(D0-D7),Information"),
              std::string::npos);
}

// Notes of a long error run fill the 128-byte note and are cut there.
TEST(FlexRayReport, LongNoteIsCut) {
    DecodeDataSetting ctx;
    int32_t abortWord = 0;
    fakehost::initContext(&ctx, &abortWord);
    writeDefaults(&ctx);
    ctx.reportTextCallback = fakehost::reportText;
    fakehost::reportPieces().clear();
    cFlexRayDecoder d;
    d.resetArrays();
    for (int i = 0; i < 12; ++i) {
        // An error code and its value form a pair at one position. The row is expected to carry
        // the position of the TSS added last, 200, and not that of an error.
        d.addItem(100 + i, kHcrc | kErrorBit);
        d.addItem(100 + i, 0x123);
    }
    d.addItem(200, kTss);
    d.buildReport(&ctx, d.itemCount());
    const auto& pieces = fakehost::reportPieces();
    ASSERT_GE(pieces.size(), 2u);
    std::string note;
    // Twelve notes of 17 characters would need 204. The 127 that fit beside the terminator are
    // seven whole notes and "Header C"; the closing quote in the search proves that nothing
    // follows.
    for (int i = 0; i < 8; ++i)
        note += "Header CRC Error ";
    note = note.substr(0, 127);
    EXPECT_NE(pieces[1].find("|@200,"), std::string::npos) << pieces[1];
    EXPECT_NE(pieces[1].find("\"" + note + "\""), std::string::npos) << pieces[1];
}

} // namespace
