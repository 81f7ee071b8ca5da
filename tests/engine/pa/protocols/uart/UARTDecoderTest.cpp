// The UART stream decoder on hand-made device words: line ends by length,
// idle/break, gap and data pattern, the Tx/Rx order of records, names,
// error positions and data widths; and the statistics it counts into.
#include "UARTWordsSupport.h"

#include "engine/pa/framework/PAReportRecord.h"
#include "engine/pa/protocols/uart/UARTOpsRow.h"
#include "engine/pa/protocols/uart/cPAUART_FWData.h"
#include "engine/pa/protocols/uart/cUARTParam.h"
#include "engine/pa/protocols/uart/cUARTStat.h"

#include <QMutexLocker>
#include <functional>
#include <gtest/gtest.h>

using namespace uarttest;

namespace {

// Time words hold the distance from the word before, so joined pieces run on in time: "AB", then
// "C" with a gap of 1250, puts C at 100 + 100 + 1250 = 1450 us.
Words operator+(Words a, const Words& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Each character gap microseconds after the previous word.
Words chars(int ch, const char* s, quint32 gap = 100) {
    Words w;
    for (; *s; ++s) {
        w.push_back(T(gap));
        // The cast keeps characters above 0x7F from turning negative where char is signed. The
        // loop ends at a zero byte, so a value of 0 has to come from values().
        w.push_back(C(ch, static_cast<unsigned char>(*s)));
    }
    return w;
}

// Takes plain ints, so words wider than 8 bits can be built, and gives the same error code to each
// character of the call. Rows that mix codes join several calls.
Words values(int ch, std::initializer_list<int> vs, int error = 0) {
    Words w;
    for (int v : vs) {
        w.push_back(T(100));
        w.push_back(C(ch, v, error));
    }
    return w;
}

// Builds the expected text of a data record. Microseconds become picoseconds, so rec(100, ...)
// starts with t=100000000. Channel 0 is Tx and 1 is Rx, with k two higher than the channel; the
// information rows written out by hand below have k=1. The hex text keeps a space after its last
// character.
std::string rec(quint64 us, int ch, const char* hex, const char* ascii, const char* rest = "") {
    return "t=" + std::to_string(us * 1000000) + " k=" + std::to_string(ch + 2) + " s=" + std::to_string(ch) +
           " d=" + hex + " a=" + ascii + rest;
}

constexpr int kCR = 0x0D, kLF = 0x0A;

struct Case {
    const char* name;
    LineWrap wrap;
    Words words;
    std::vector<std::string> records;
    // Optional change to the settings for one row. It runs after the line wrap is stored, so it
    // has the last word on any setting.
    std::function<void(UARTSettingsBlob&)> set = nullptr;
};

TEST(UARTDecoder, LinesOfHandMadeWords) {
    // The values are, in order, line length, wrap on idle/break, wrap on pattern, pattern is a
    // pair, and the two pattern characters. A length of 128 is more than these rows send, so only
    // the pattern can end a line early.
    const LineWrap crlf{128, false, true, true, kCR, kLF};
    // A record carries the time of its line's first character, except where a completed pair opens
    // the line. With length 1 and "A\rB", A goes out at 100, CR is held at 200, and B at 300 makes
    // CR be placed first. The line is then "0D 42" stamped 300, one character over the length.
    const Case cases[] = {
        {"length 8: 20 characters give 8, 8, then 4 at the end",
         {8},
         chars(0, "ABCDEFGHIJKLMNOPQRST"),
         {rec(100, 0, "41 42 43 44 45 46 47 48 ", "ABCDEFGH"),
          rec(900, 0, "49 4A 4B 4C 4D 4E 4F 50 ", "IJKLMNOP"), rec(1700, 0, "51 52 53 54 ", "QRST")}},
        {"length 1: every character its own line",
         {1},
         chars(1, "AB"),
         {rec(100, 1, "41 ", "A"), rec(200, 1, "42 ", "B")}},
        {"idle/break ends the line and adds nothing to the next",
         {128, true},
         chars(0, "AB") + Words{T(100), Brk(0)} + chars(0, "C"),
         {rec(100, 0, "41 42 ", "AB"), rec(400, 0, "43 ", "C")}},
        {"a pause past two gap units (1249.99 us at 9600, 8 bits) ends the line",
         {128, true},
         chars(0, "AB") + chars(0, "C", 1250) + chars(0, "D", 1249),
         {rec(100, 0, "41 42 ", "AB"), rec(1450, 0, "43 44 ", "CD")}},
        {"without idle/break wrap a pause ends nothing",
         {128},
         chars(0, "AB") + chars(0, "C", 5000),
         {rec(100, 0, "41 42 43 ", "ABC")}},
        {"Rx pending from before the Tx line is emitted first",
         {3},
         chars(1, "X") + chars(0, "ABC"),
         {rec(100, 1, "58 ", "X"), rec(200, 0, "41 42 43 ", "ABC")}},
        {"Rx begun after the Tx line stays pending",
         {3},
         chars(0, "A") + chars(1, "X") + chars(0, "BC"),
         {rec(100, 0, "41 42 43 ", "ABC"), rec(200, 1, "58 ", "X")}},
        {"at the end the earlier start goes first, though the other line emitted since",
         {2},
         chars(0, "A") + chars(1, "X") + chars(0, "BC"),
         {rec(100, 0, "41 42 ", "AB"), rec(200, 1, "58 ", "X"), rec(400, 0, "43 ", "C")}},
        {"equal starts at the end: Tx first",
         {128},
         Words{T(100), C(1, 'X'), C(0, 'A')},
         {rec(100, 0, "41 ", "A"), rec(100, 1, "58 ", "X")}},
        {"a single pattern starts the new line",
         {128, false, true, false, kCR},
         chars(0, "AB\rCD"),
         {rec(100, 0, "41 42 ", "AB"), rec(300, 0, "0D 43 44 ", ".CD")}},
        {"a CR LF pair starts the new line, stamped with the LF",
         crlf,
         chars(0, "AB\r\nCD"),
         {rec(100, 0, "41 42 ", "AB"), rec(400, 0, "0D 0A 43 44 ", "..CD")}},
        {"a held CR without LF is placed before the next character",
         crlf,
         chars(0, "A\rB"),
         {rec(100, 0, "41 0D 42 ", "A.B")}},
        {"a held character counts toward the length",
         {1, false, true, true, kCR, kLF},
         chars(0, "A\rB"),
         {rec(100, 0, "41 ", "A"), rec(300, 0, "0D 42 ", ".B")}},
        {"a hold on Tx is not touched by an Rx character",
         crlf,
         Words{T(100), C(0, 'A'), T(100), C(0, kCR), T(100), C(1, 'X'), T(100), C(0, kLF)},
         {rec(100, 0, "41 ", "A"), rec(300, 1, "58 ", "X"), rec(400, 0, "0D 0A ", "..")}},
        {"a character still held at the end is kept in its line",
         crlf,
         chars(0, "A\r") + chars(1, "\r"),
         {rec(100, 0, "41 0D ", "A."), rec(300, 1, "0D ", ".")}},
        {"parity and stop-bit errors by position; code 3 listed nowhere",
         {128},
         values(0, {'A'}, 1) + values(0, {'B'}) + values(0, {'C'}, 2) + values(0, {'D'}, 3) +
             values(0, {'E'}, 1),
         {rec(100, 0, "41 42 43 44 45 ", "ABCDE", " p=D0 D4  e=D2 ")}},
        {"character names",
         {128},
         values(0, {39, 42, 31, 126, 127, 255}),
         {rec(100, 0, "27 2A 1F 7E 7F FF ", "''* .~..")}},
        {"9 data bits: three hex digits, the name of entry value & 0x1FF",
         {128},
         values(0, {0x141, 0x0FF, 0x3C1}),
         {rec(100, 0, "141 0FF 1C1 ", "A..")},
         [](UARTSettingsBlob& s) { s.dataBitsIndex = 5; }},
        {"16 data bits: values past the 512 names are named by their low byte",
         {128},
         values(0, {0x1241, 0xFFFF, 0x0020}),
         {rec(100, 0, "1241 FFFF 0020 ", "A. ")},
         [](UARTSettingsBlob& s) { s.dataBitsIndex = 12; }},
        {"a stored data-bits index past 12 is 16 data bits",
         {128},
         values(0, {0x1241}),
         {rec(100, 0, "1241 ", "A")},
         [](UARTSettingsBlob& s) { s.dataBitsIndex = 40; }},
        {"baud rate 0: a settings-error row, and pauses end no line",
         {128, true},
         chars(0, "A") + chars(0, "B", 50000),
         {"t=0 k=1 i=*** Settings error: baud rate 0, pauses do not end lines", rec(100, 0, "41 42 ", "AB")},
         [](UARTSettingsBlob& s) { s.baudRate = 0; }},
        {"a data-lost row carries the time of the last word before it",
         {128},
         chars(0, "A") + Words{Lost()} + chars(0, "B"),
         {"t=100000000 k=1 i=*** Data Lost", rec(100, 0, "41 42 ", "AB")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new instance for each row keeps the settings changed by one row out of the next.
        PAProtocolInstance instance;
        createUART(instance);
        setLineWrap(settingsOf(instance), c.wrap);
        if (c.set)
            c.set(settingsOf(instance));
        // Both runs use the same instance, so the second also shows that held characters, open
        // lines and times of the first run do not leak into a new capture.
        EXPECT_EQ(c.records, decode(instance, c.words));
        // The same words in one chunk give the same records.
        EXPECT_EQ(c.records, decode(instance, c.words, 1 << 20));
    }
}

// setLineWrap is left out here, so the stamp stays 0 and the planted length 3 and pattern 'B' must
// have no effect. Ten characters then split by the default length into 8 and 2; a length of 3
// would have given four lines.
TEST(UARTDecoder, BlobWithoutLineWrapStampRunsWithItsDefaults) {
    PAProtocolInstance instance;
    createUART(instance);
    UARTSettingsBlob& s = settingsOf(instance);
    ASSERT_EQ(0, s.lineWrapStamp);
    s.wrapOnIdleBreak = 1; // untrusted without the stamp
    s.lineLength = 3;
    s.wrapOnPattern = 1;
    s.pattern1 = 'B';
    const std::vector<std::string> got = decode(instance, chars(0, "ABCDEFGHIJ") + Words{T(100), Brk(0)});
    EXPECT_EQ((std::vector<std::string>{rec(100, 0, "41 42 43 44 45 46 47 48 ", "ABCDEFGH"),
                                        rec(900, 0, "49 4A ", "IJ")}),
              got);
    // The decoder writes the defaults and the stamp back into the blob, so later readers of the
    // settings see the values that were really used.
    EXPECT_EQ(kUARTLineWrapStamp, s.lineWrapStamp);
    EXPECT_EQ(8, s.lineLength);
    EXPECT_EQ(0, s.wrapOnIdleBreak | s.wrapOnPattern | s.patternPair);
    EXPECT_EQ(0, s.pattern1 | s.pattern2);
}

// The limit is 255, one below the 256 characters a line can reach, because a held pattern
// character and the one after it are added in a single step. 255 itself is in the list as the
// largest length that needs no cut.
TEST(UARTDecoder, StoredLineLengthIsCappedAtTheLineArrays) {
    for (int stored : {255, 256, 1000, 0x7FFFFFFF}) {
        SCOPED_TRACE(stored);
        PAProtocolInstance instance;
        createUART(instance);
        setLineWrap(settingsOf(instance), {stored, false, true, true, 'Z', 'Y'});
        std::string text(300, 'A');
        // Positions 0 to 253 make 254 characters, still under the limit, when Z is held. The next
        // A is not the second pattern character Y, so Z and A are both placed and the line goes
        // out with 256. The other 300 - 256 = 44 form the second record.
        text[254] = 'Z'; // held at position 254, then placed: the line reaches 256
        const std::vector<std::string> got = decode(instance, chars(0, text.c_str()), 1 << 20);
        ASSERT_EQ(2u, got.size());
        // Each character takes three places in the hex text, two digits and a space, so 256 of
        // them fill 768 after the two places of "d=". The 1 stands on both sides and cancels out.
        EXPECT_EQ(2u + 256 * 3 + 1, got[0].find(" a=") - got[0].find("d=") + 1);
        EXPECT_EQ(256 - 1, static_cast<cPAUART_FWData*>(instance.decoder)->lineLengthLimit());
        EXPECT_NE(std::string::npos, got[1].find(std::string(44, 'A')));
    }
}

// The gap unit is the bit time in whole picoseconds, rounded down, times the data bits less 2.
// Index 0 means 4 data bits, so index 4 is 8 bits: 10^12 / 9600 gives 104166666, times 6. Hex
// digits are the data bits divided by 4, rounded up, so 9 bits need 3. The row with baud rate 1
// needs a 64-bit product.
TEST(UARTDecoder, GapUnitAndMasks) {
    struct Row {
        int baud, index;
        quint64 gap;
        quint32 mask;
        int digits;
    } rows[] = {
        {9600, 4, 104166666ull * 6, 0xFF, 2},      // about 0.625 ms
        {115200, 5, 8680555ull * 7, 0x1FF, 3},     // 9 bits
        {921600, 0, 1085069ull * 2, 0xF, 1},       // 4 bits
        {1, 12, 1000000000000ull * 14, 0xFFFF, 4}, // 16 bits
    };
    for (const Row& r : rows) {
        PAProtocolInstance instance;
        createUART(instance);
        settingsOf(instance).baudRate = r.baud;
        settingsOf(instance).dataBitsIndex = r.index;
        // Decoding no words is enough to have the decoder work out its gap unit, mask and digits
        // from the settings changed above. Reading them before this call would not show those
        // changes.
        decode(instance, {});
        auto* d = static_cast<cPAUART_FWData*>(instance.decoder);
        EXPECT_EQ(r.gap, d->charGapUnit()) << r.baud;
        EXPECT_EQ(r.mask, d->dataMask()) << r.baud;
        EXPECT_EQ(r.digits, d->hexDigits()) << r.baud;
    }
}

// The tree: Tx and Rx items, each with "Data" and one child per value.
struct Item {
    std::string caption;
    int key, count, bytes;
    std::vector<int> records;
};
// Copies the tree depth first, each item followed by its children, with two more spaces per level.
// Value captions begin with a space of their own, so they show three spaces while the "Data" item
// beside them shows two.
std::vector<Item> flatten(const QList<PTC_STAT>* list) {
    std::vector<Item> out;
    for (const PTC_STAT& s : *list) {
        out.push_back(
            {s.caption, s.key, s.count, s.bytes, std::vector<int>(s.records.begin(), s.records.end())});
        // Items without children may have a null list here, so it is checked before the recursion.
        if (s.children)
            for (const Item& c : flatten(s.children))
                out.push_back({"  " + c.caption, c.key, c.count, c.bytes, c.records});
    }
    return out;
}
std::string text(const std::vector<Item>& items) {
    std::string s;
    for (const Item& i : items) {
        s += i.caption + " key=" + std::to_string(i.key) + " n=" + std::to_string(i.count) +
             " b=" + std::to_string(i.bytes) + " r=";
        for (int r : i.records)
            s += std::to_string(r) + ",";
        s += "\n";
    }
    return s;
}

// The count goes by characters, the record list by lines. Rx "BB" gives value 42 a count of 2 but
// lists record 1 once, while 41 on Tx is counted in records 0 and 2.
TEST(UARTStatistics, CountsPerLineAndValue) {
    PAProtocolInstance instance;
    createUART(instance);
    setLineWrap(settingsOf(instance), {2});
    // Records: 0 Tx "AB", 1 Rx "BB", 2 Tx "A" (at the end).
    decode(instance, chars(0, "AB") + chars(1, "BB") + chars(0, "A"));
    auto* stat = static_cast<cUARTStat*>(instance.stat);
    // The tree and the lookups below are read under the statistics object's own mutex, held to the
    // end of the test.
    QMutexLocker lock(stat->mutex());
    EXPECT_EQ("UART Tx key=0 n=3 b=-1 r=0,2,\n"
              "  Data key=0 n=-1 b=-1 r=\n"
              "   Data: 41 key=65 n=2 b=-1 r=0,2,\n"
              "   Data: 42 key=66 n=1 b=-1 r=0,\n"
              "UART Rx key=0 n=2 b=-1 r=1,\n"
              "  Data key=0 n=-1 b=-1 r=\n"
              "   Data: 42 key=66 n=2 b=-1 r=1,\n",
              text(flatten(stat->currentTree())));
    // The "Data" item counts too: it has index 0, 41 has 1 and 42 has 2. A value that is not there
    // gives the item count, here 3, so a caller must compare the result with the count before
    // using it as an index.
    EXPECT_EQ(3, stat->valueItemCount(0));
    EXPECT_EQ(2, stat->findValueItem(0x42, 0));
    EXPECT_EQ(3, stat->findValueItem(0x43, 0));
}

// Captions have at least two digits, so 4 data bits show 07 although the decoder writes such a
// value with one digit. Index 8 (12 bits) still has three digits, index 9 (13 bits) has four,
// padded with zeros.
TEST(UARTStatistics, CaptionsPerDataWidth) {
    struct Row {
        int index;
        int value;
        const char* caption;
    } rows[] = {
        {4, 0x41, " Data: 41"},   {0, 0x7, " Data: 07"},      {5, 0x141, " Data: 141"},
        {8, 0xABC, " Data: ABC"}, {9, 0x1ABC, " Data: 1ABC"}, {12, 0x41, " Data: 0041"},
    };
    for (const Row& r : rows) {
        PAProtocolInstance instance;
        createUART(instance);
        settingsOf(instance).dataBitsIndex = r.index;
        decode(instance, values(1, {r.value}));
        auto* stat = static_cast<cUARTStat*>(instance.stat);
        QMutexLocker lock(stat->mutex());
        const QList<PTC_STAT>* rx = stat->currentTree()->at(1).children;
        // The "Data" item and the one value sent. This must be a fatal check, since at(1) on a
        // shorter list is out of range.
        ASSERT_EQ(2, rx->size()) << r.caption;
        EXPECT_STREQ(r.caption, rx->at(1).caption);
        EXPECT_EQ(2, rx->at(1).id);
        EXPECT_EQ(r.value, rx->at(1).key);
    }
}

// The instance is reset once, before both chunks, so the second look shows running totals: 41 goes
// from 1 to 1 + 2 = 3, and record numbers go on from 0 to 1.
TEST(UARTStatistics, TheWindowSeesEveryCountWhileTheCaptureRuns) {
    PAProtocolInstance instance;
    createUART(instance);
    setLineWrap(settingsOf(instance), {2});
    vQListRAM<PAReportRecord> list;
    protocolResetInstance(&instance);
    protocolAttachOutputs(&instance, &list, nullptr, nullptr, nullptr);
    // Two chunks of one capture, each a Tx line; the window looks after each.
    const struct {
        const char* line;
        int phase;
        const char* shown;
    } steps[] = {
        {"AB", 3,
         "UART Tx key=0 n=2 b=-1 r=0,\n  Data key=0 n=-1 b=-1 r=\n   Data: 41 key=65 n=1 b=-1 r=0,\n"
         "   Data: 42 key=66 n=1 b=-1 r=0,\nUART Rx key=0 n=0 b=-1 r=\n  Data key=0 n=-1 b=-1 r=\n"},
        {"AA", 2,
         "UART Tx key=0 n=4 b=-1 r=0,1,\n  Data key=0 n=-1 b=-1 r=\n   Data: 41 key=65 n=3 b=-1 r=0,1,\n"
         "   Data: 42 key=66 n=1 b=-1 r=0,\nUART Rx key=0 n=0 b=-1 r=\n  Data key=0 n=-1 b=-1 r=\n"},
    };
    for (const auto& step : steps) {
        const Words w = chars(0, step.line);
        // The length is given in bytes, four for each word.
        uartProcessData(&instance, w.data(), int(w.size() * 4), step.phase);
        EXPECT_EQ(step.shown, text(flatten(protocolGetStatList(&instance, 0)))) << step.line;
    }
}

TEST(UARTStatistics, ResetTreeIsRebuiltBeforeCounting) {
    PAProtocolInstance instance;
    createUART(instance);
    setLineWrap(settingsOf(instance), {1});
    decode(instance, chars(0, "A"));
    // The next request for the list acts on this flag and hands back an empty tree, without even
    // the Tx and Rx items that counting needs.
    instance.statResetFlag = 1;
    ASSERT_TRUE(protocolGetStatList(&instance, 0)->isEmpty());
    // Counting goes on in a capture that did not reset the instance.
    auto* d = static_cast<cPAUART_FWData*>(instance.decoder);
    vQListRAM<PAReportRecord> list;
    protocolAttachOutputs(&instance, &list, nullptr, nullptr, nullptr);
    const Words w = chars(0, "B");
    uartProcessData(&instance, w.data(), int(w.size() * 4), 2);
    auto* stat = static_cast<cUARTStat*>(instance.stat);
    QMutexLocker lock(stat->mutex());
    ASSERT_EQ(2, stat->currentTree()->size());
    // Only "B" is counted. A 2 would mean that "A" had survived the reset.
    EXPECT_EQ(1, stat->currentTree()->at(0).count);
    // With length 1 the line goes out as soon as its character arrives, so nothing is left open on
    // Tx.
    EXPECT_EQ(0, d->lineCount(0));
}

} // namespace
