// The vendor-defined-message definition store: the default file's bytes,
// the parser on it and on malformed, continuation and limit lines, and the
// header and VDO lookups on a user's file.
#include "engine/protocols/usb_pd/VdmDefinitionStore.h"

#include "tests/common/TestSupport.h"

#include <QTemporaryDir>

#include <cstring>
#include <gtest/gtest.h>
#include <memory>

namespace {

// The store lives on the heap and is cleared before the parse, so items that no line filled read
// as empty keys and texts, which later tests check. A call such as *parsed(text) inside one
// expression stays valid until that expression ends.
std::unique_ptr<VdmDefinitionStore> parsed(const QByteArray& text) {
    auto s = std::make_unique<VdmDefinitionStore>();
    s->clear();
    s->parse(text);
    return s;
}

QByteArray defaultText() {
    // The array below holds pointers into this buffer through QByteArray's conversion to const
    // char*, so it has to stay alive and unchanged until the loop has joined the lines.
    const QByteArray eq(53, '=');
    const char* const lines[] = {
        eq,
        "Velqor USB PD VDM v1.01",
        "All the number is HEX mode",
        "Format = VDM Header + VDO(s)",
        "Maximum VDM size is 32 (e.g. VDM 1 ~ VDM 32)",
        "Support Header Structured VDM only (SVID / Command Items)",
        "Each Vendor-defined command has a corresponding VDO(s), e.g. 10,DISCOVER_BUTTONS command and VDO 1",
        eq,
        "",
        "##VDM 1",
        "#Header",
        "Bits<31:16>,8087,Intel Vendor-defined message",
        "Bits<4:0>,10,DISCOVER_BUTTONS",
        "#Header",
        "#VDO 1",
        "VDO<23:9>, ,reserved",
        "VDO<8>,1,Sleep button",
        "VDO<7>,1,Eject button",
        "VDO<6:1>, ,reserved",
        "VDO<0>,1,Power chassis button",
        "#VDO 1",
        "",
        "#VDO 2",
        "#VDO 2",
        "",
        "##VDM 1",
        "",
        eq,
        "",
        "##VDM 2",
        "#Header",
        "Bits<31:16>,8087,Intel Vendor-defined message",
        "Bits<4:0>,1C,Vendor-defined command",
        "#Header",
        "#VDO 1",
        "VDO<23:9>, ,reserved",
        "VDO<0>,1,Vendor-defined function ON",
        "#VDO 1",
        "",
        "#VDO 2",
        "#VDO 2",
        "",
        "##VDM 2",
        "",
        eq};
    QByteArray t;
    // Line ends are put between lines and not after the last one, which fits the default file's
    // ending without a newline. The later rulers point at the same buffer as lines[0], so the
    // pointer test alone would drop the separator before them; the check for empty text prevents
    // that.
    for (const char* l : lines)
        t += (t.isEmpty() && l == lines[0] ? QByteArray() : QByteArray("\r\n")) + l;
    return t;
}

TEST(VdmDefinitionStore, DefaultFileIsItsBytes) {
    const QByteArray text = defaultVdmDefinitionFile();
    // Size and ending are checked apart from the text, so a lost carriage return or an added last
    // newline shows up directly and not just as a long text difference.
    EXPECT_EQ(999, text.size());
    EXPECT_FALSE(text.endsWith('\n'));
    EXPECT_EQ(defaultText().toStdString(), text.toStdString());
}

struct ItemExpect {
    // Both are zero-based array indices, unlike the numbers written in the file: definition 0 is
    // the section "##VDM 1".
    int definition, item;
    const char* key;
    quint32 mask;
    // For a header item inHeader is 1 and vdo is 0; for a VDO item inHeader is 0 and vdo is the
    // block's number. A value field of one space is expected as -1.
    int width, high, low, inHeader, vdo, value;
    const char* description;
};

void expectItems(const VdmDefinitionStore& s, std::initializer_list<ItemExpect> items) {
    for (const ItemExpect& e : items) {
        SCOPED_TRACE(testing::Message() << "definition " << e.definition << " item " << e.item);
        // The arrays are indexed without a look at the counts, so callers list only slots that
        // exist in the store, whether or not a line filled them.
        const VdmFieldItem& i = s.definitions[e.definition].items[e.item];
        EXPECT_STREQ(e.key, i.key);
        EXPECT_EQ(e.mask, i.mask);
        EXPECT_EQ(e.width, i.width);
        EXPECT_EQ(e.high, i.highBit);
        EXPECT_EQ(e.low, i.lowBit);
        EXPECT_EQ(e.inHeader, i.inHeader);
        EXPECT_EQ(e.vdo, i.vdoNumber);
        EXPECT_EQ(e.value, i.value);
        EXPECT_STREQ(e.description, i.description);
    }
}

void expectDefaultDefinitions(const VdmDefinitionStore& s) {
    EXPECT_DOUBLE_EQ(1.01, s.version);
    // A failed ASSERT leaves only this helper, not the test that called it; the item checks below
    // are then skipped.
    ASSERT_EQ(2, s.definitionCount);
    EXPECT_EQ(1, s.definitions[0].number);
    // lastItem is the index of the last item and not a count: two header lines and five VDO lines
    // make seven items, 0 to 6.
    EXPECT_EQ(6, s.definitions[0].lastItem);
    EXPECT_EQ(2, s.definitions[1].number);
    EXPECT_EQ(3, s.definitions[1].lastItem);
    expectItems(
        s, {
               {0, 0, "Bits<31:16>", 0xFFFF0000, 16, 31, 16, 1, 0, 0x8087, "Intel Vendor-defined message"},
               {0, 1, "Bits<4:0>", 0x1F, 5, 4, 0, 1, 0, 0x10, "DISCOVER_BUTTONS"},
               {0, 2, "VDO<23:9>", 0x00FFFE00, 15, 23, 9, 0, 1, -1, "reserved"},
               {0, 3, "VDO<8>", 0x100, 1, 8, 8, 0, 1, 1, "Sleep button"},
               {0, 6, "VDO<0>", 0x1, 1, 0, 0, 0, 1, 1, "Power chassis button"},
               {1, 1, "Bits<4:0>", 0x1F, 5, 4, 0, 1, 0, 0x1C, "Vendor-defined command"},
               {1, 3, "VDO<0>", 0x1, 1, 0, 0, 0, 1, 1, "Vendor-defined function ON"},
           });
}

TEST(VdmDefinitionStore, ParsesTheDefaultFileWithEitherLineEnd) {
    const QByteArray crlf = defaultVdmDefinitionFile();
    expectDefaultDefinitions(*parsed(crlf));
    // The replacement works on a temporary copy, so the same text is parsed once with CR LF and
    // once with LF alone, and both must give equal definitions.
    expectDefaultDefinitions(*parsed(QByteArray(crlf).replace("\r\n", "\n")));
}

TEST(VdmDefinitionStore, LooksUpTheDefaultFile) {
    const auto s = parsed(defaultVdmDefinitionFile());
    char svid[64] = {}, command[64] = {};
    // The upper half 0x8087 gives the first name and the low five bits 0x10 the second. Bit 15 is
    // also set here, and since no item covers it, it must not disturb the match.
    EXPECT_TRUE(s->matchHeader(0x80878010u, svid, command));
    EXPECT_STREQ("Intel Vendor-defined message", svid);
    EXPECT_STREQ("DISCOVER_BUTTONS", command);
    char out[128] = {};
    // In 0x100 only bit 8 is set, so "Sleep button" matches while the items for bits 7 and 0,
    // which want a 1, stay out. The two reserved ranges accept any value and are listed in file
    // order around it.
    EXPECT_TRUE(s->matchVdo(0x10, 1, 0x100, out, sizeof out));
    EXPECT_STREQ("reserved\nSleep button\nreserved\n", out);
    char none[16] = {};
    // Block 2 of this definition has no items, and command 0x11 stands in no definition. Both
    // lookups report false and leave the buffer empty.
    EXPECT_FALSE(s->matchVdo(0x10, 2, 0x100, none, sizeof none));
    EXPECT_FALSE(s->matchVdo(0x11, 1, 0x100, none, sizeof none));
    EXPECT_STREQ("", none);
}

// One definition around the lines; `block` names the block they stand in.
QByteArray definitionWith(const char* block, const QByteArray& lines) {
    // The same line opens and closes a block, so it is written before and after the field lines.
    // Any name not starting with H selects VDO block 1.
    const QByteArray open = block[0] == 'H' ? "#Header\n" : "#VDO 1\n";
    return "##VDM 1\n" + open + lines + open + "##VDM 1\n";
}

TEST(VdmDefinitionStore, MalformedContinuationAndRangeLines) {
    {
        SCOPED_TRACE("two commas: the name is read as the value");
        const auto s = parsed(definitionWith("H", "Bits<4:0>,,DISCOVER\n"));
        expectItems(*s, {{0, 0, "Bits<4:0>", 0x1F, 5, 4, 0, 1, 0, 0xD, ""}});
    }
    {
        SCOPED_TRACE("continuation of a header field");
        const auto s = parsed(definitionWith("H", "Bits<4:0>,10,FIRST\n1F,SECOND\n"));
        // The continuation becomes an item of its own, at index 1, and takes key, mask and bit
        // range from the item before it.
        EXPECT_EQ(1, s->definitions[0].lastItem);
        expectItems(*s, {{0, 1, "Bits<4:0>", 0x1F, 5, 4, 0, 1, 0, 0x1F, "SECOND"}});
    }
    {
        SCOPED_TRACE("a continuation without a previous item is skipped");
        const auto s = parsed(definitionWith("V", "3,orphan\nVDO<2>,1,kept\n"));
        EXPECT_EQ(0, s->definitions[0].lastItem);
        expectItems(*s, {{0, 0, "VDO<2>", 0x4, 1, 2, 2, 0, 1, 1, "kept"}});
    }
    {
        SCOPED_TRACE(
            "ranges: low first, 32 bits; beyond bit 31 or reversed are dropped with their continuations");
        const auto s = parsed(definitionWith("V", "VDO<0:5>,1,a\nVDO<31:0>,1234,b\nVDO<40:0>,1,c\n2,c2\n"
                                                  "VDO<3:7>,1,d\nVDO<32>,1,e\nVDO<-1>,1,f\nVDO<9>,1,g\n"));
        // Seven fields and one continuation leave three items. 0:5 is kept as the single bit 5,
        // while 3:7, 40:0 with its continuation, 32 and -1 take no slot, so bit 9 lands at index
        // 2.
        EXPECT_EQ(2, s->definitions[0].lastItem);
        expectItems(*s, {{0, 0, "VDO<0:5>", 0x20, 1, 0, 5, 0, 1, 1, "a"},
                         {0, 1, "VDO<31:0>", 0xFFFFFFFF, 32, 31, 0, 0, 1, 0x1234, "b"},
                         {0, 2, "VDO<9>", 0x200, 1, 9, 9, 0, 1, 1, "g"}});
    }
    {
        SCOPED_TRACE("a long key and description are cut on a character boundary");
        // The two-byte character fills offsets 62 and 63. A cut after 63 bytes would keep its
        // first half, so the whole character goes and 62 letters remain.
        const QByteArray longName = QByteArray(62, 'a') + "\xC3\xA9" + "tail";
        const auto s = parsed(definitionWith("V", "VDO<0000000031:0>,1," + longName + "\n"));
        const VdmFieldItem& i = s->definitions[0].items[0];
        EXPECT_STREQ("VDO<0000000031:", i.key);
        // The stored key is cut before the low bit, yet the mask is complete: the range is read
        // from the full line and not from the shortened key.
        EXPECT_EQ(0xFFFFFFFFu, i.mask);
        EXPECT_EQ(QByteArray(62, 'a'), QByteArray(i.description));
    }
    {
        SCOPED_TRACE("a line holding its prefix twice is not of that kind");
        const auto s = parsed("##VDM 1 ##VDM\n#Header\nBits<4:0>,10,X\n#Header\n##VDM 1\n");
        // Since the first line opens nothing, the closing line is the one that opens a section,
        // and it is never paired. lastItem is 0 both for one item and for none, so the empty key
        // is what shows that nothing was stored.
        EXPECT_EQ(0, s->definitionCount);
        EXPECT_EQ(0, s->definitions[0].lastItem);
        EXPECT_STREQ("", s->definitions[0].items[0].key);
    }
    {
        SCOPED_TRACE("field lines outside a section or block are ignored");
        const auto s = parsed("Bits<4:0>,10,X\n#Header\n##VDM 1\nVDO<1>,1,Y\n##VDM 1\n");
        EXPECT_EQ(1, s->definitionCount);
        EXPECT_STREQ("", s->definitions[0].items[0].key);
    }
    {
        SCOPED_TRACE("an unpaired last definition is not counted");
        const auto s = parsed(definitionWith("H", "Bits<4:0>,10,X\n") + "##VDM 2\n#Header\nBits<4:0>,11,Y\n");
        EXPECT_EQ(1, s->definitionCount);
        // The second section's item is already in its slot although the section is not counted.
        // The lookup below must therefore go by definitionCount and not find command 0x11.
        EXPECT_STREQ("Y", s->definitions[1].items[0].description);
        char svid[64] = {}, command[64] = {};
        EXPECT_FALSE(s->matchHeader(0x11, svid, command));
    }
    {
        SCOPED_TRACE("the version after the last v");
        EXPECT_DOUBLE_EQ(2.5, parsed("Velqor USB PD VDM v2.5\n")->version);
    }
}

TEST(VdmDefinitionStore, LimitsOfTheStore) {
    QByteArray many;
    // One definition more than the store holds. All 32 kept ones match the same header, and the
    // last match gives the name, so N31 also shows that N32 overwrote nothing.
    for (int d = 0; d < 33; ++d)
        many += definitionWith("H", "Bits<31:16>,8087,N" + QByteArray::number(d) + "\n");
    const auto s = parsed(many);
    EXPECT_EQ(32, s->definitionCount);
    char svid[64] = {}, command[64] = {};
    EXPECT_TRUE(s->matchHeader(0x80870000u, svid, command));
    EXPECT_STREQ("N31", svid);

    QByteArray items;
    // Two items more than the 128 slots. I127 must stay in the last slot, with I128 and I129
    // dropped.
    for (int i = 0; i < 130; ++i)
        items += "VDO<0>,1,I" + QByteArray::number(i) + "\n";
    const auto t = parsed(definitionWith("V", items));
    EXPECT_EQ(127, t->definitions[0].lastItem);
    EXPECT_STREQ("I127", t->definitions[0].items[127].description);
}

// A value field of one space is "any value", but a header item does not
// treat it so: it stands for all bits from the item's low bit up.
TEST(VdmDefinitionStore, HeaderItemOfAnyValue) {
    const auto s = parsed(definitionWith("H", "Bits<31:16>, ,ANY\n"));
    char svid[64] = {}, command[64] = {};
    // 0x7FFF0000 lacks only bit 31 of the sixteen bits that have to be set, which is enough to
    // refuse it.
    EXPECT_FALSE(s->matchHeader(0x7FFF0000u, svid, command));
    EXPECT_TRUE(s->matchHeader(0xFFFF0000u, svid, command));
    EXPECT_STREQ("ANY", svid);
}

// The caller's limit holds, the terminating zero included; a description is
// cut on a character boundary.
TEST(VdmDefinitionStore, VdoLookupKeepsTheCallersLimit) {
    const auto s = parsed(defaultVdmDefinitionFile());
    char out[20];
    std::memset(out, '#', sizeof out);
    out[0] = 0;
    // "reserved" with its newline takes 9 bytes, "Sl" 2 and the zero 1, which makes 12. The mark
    // at out[12] shows that nothing was written past the limit.
    EXPECT_TRUE(s->matchVdo(0x10, 1, 0x100, out, 12));
    EXPECT_STREQ("reserved\nSl", out);
    EXPECT_EQ('#', out[12]);

    const auto u = parsed("##VDM 1\n#Header\nBits<31:16>,1,S\nBits<4:0>,2,C\n#Header\n#VDO 1\n"
                          "VDO<0>, ,ab\xC3\xA9\n#VDO 1\n##VDM 1\n");
    std::memset(out, '#', sizeof out);
    out[0] = 0;
    // With 4 bytes there is room for "ab", one more byte and the zero. The next character needs
    // two bytes, so it is left out as a whole.
    EXPECT_TRUE(u->matchVdo(2, 1, 0, out, 4));
    EXPECT_STREQ("ab", out);
    EXPECT_EQ('#', out[4]);
    EXPECT_FALSE(u->matchVdo(2, 1, 0, out, 3));
}

TEST(VdmDefinitionStore, LoadsAUserFile) {
    auto s = std::make_unique<VdmDefinitionStore>();
    s->clear();
    ASSERT_TRUE(s->load(sxatest::fixturePath("pa/usb_pd/vdm_definitions.txt")));
    EXPECT_DOUBLE_EQ(2.5, s->version);
    ASSERT_EQ(2, s->definitionCount);
    // The number comes from the file's section line, not from the position in the store.
    EXPECT_EQ(3, s->definitions[0].number);
    EXPECT_EQ(7, s->definitions[0].lastItem);
    EXPECT_EQ(0, s->definitions[1].lastItem);

    // The continuation's value matches, and the single-item definition after
    // it gives the last name.
    char svid[64] = {}, command[64] = {};
    EXPECT_TRUE(s->matchHeader(0x12348012u, svid, command));
    EXPECT_STREQ("Acme Devices", svid);
    EXPECT_STREQ("RESET_TOO", command);
    char command2[64] = {}, svid2[64] = {};
    // The upper half is 0 here and names no vendor, yet a match of the command alone returns true.
    // Fresh buffers are used so that the empty name can't be confused with the text of the lookup
    // before.
    EXPECT_TRUE(s->matchHeader(0x00000011u, svid2, command2));
    EXPECT_STREQ("", svid2);
    EXPECT_STREQ("ACME_STATUS", command2);

    char out[128] = {};
    EXPECT_TRUE(s->matchVdo(0x11, 1, 0x0000A5FF, out, sizeof out));
    EXPECT_STREQ("raw word\nmagic\n", out);
    // Emptied before each further lookup, so that the text compared comes from that lookup alone.
    out[0] = 0;
    EXPECT_TRUE(s->matchVdo(0x11, 2, 0x1, out, sizeof out));
    EXPECT_STREQ("busy\n", out);
    out[0] = 0;
    EXPECT_FALSE(s->matchVdo(0x12, 1, 0x0000A5FF, out, sizeof out));
}

TEST(VdmDefinitionStore, MissingFileLoadsNothing) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    auto s = std::make_unique<VdmDefinitionStore>();
    s->clear();
    // The directory has just been created and is empty, so no file of this name can exist in it.
    // The store must stay as clear() left it.
    EXPECT_FALSE(s->load(dir.filePath(kVdmDefinitionFileName)));
    EXPECT_EQ(0, s->definitionCount);
    EXPECT_EQ(0.0, s->version);
}

} // namespace
