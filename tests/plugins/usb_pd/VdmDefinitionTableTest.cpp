// The VDM definitions table as the plug-in loads "USBPD_VDM.txt": one table
// of files (the default copy, single-bit and any-value lines, decimal VDM
// numbers beside hexadecimal values, an unclosed section, continuations,
// lines past each limit), each read with CRLF and with LF line ends.
#include "plugins/usb_pd/VdmDefinitionTable.h"

#include "engine/plugins/PluginInterface.h"
#include "engine/plugins/PluginUtil.h"

#include <QFile>
#include <QFileDevice>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <vector>

namespace {

// One field line as the loader should store it. For "Bits<4:0>,1f,C" that is mask 0x1F, width 5,
// high 4, low 0 and value 0x1F.
struct VdmEntryExpect {
    // Both are zero-based indexes into the store, so definition 1 of the default copy is the one
    // numbered 2.
    int definition, entry;
    const char* key;
    quint32 mask;
    // A header field has header 1 and vdo 0; a VDO field has header 0 and the number from its
    // "#VDO n" marker. A value of -1 stands for any value.
    int width, high, low, header, vdo, value;
    const char* description;
};

struct VdmDefinitionExpect {
    // The index of the last filled entry, not a count: a section with a single entry has 0 here.
    int index, number, lastEntry;
};

struct VdmLoaderCase {
    const char* name;
    QByteArray text; // LF line ends; the CRLF form is made from it
    // The expected definitionCount(), which can be lower than the number of sections listed when
    // one of them is never closed.
    int definitions;
    std::vector<VdmDefinitionExpect> sections;
    std::vector<VdmEntryExpect> entries;
};

// Builds a closed section, in which each marker line appears twice, first to open and then to
// close. The header and vdo arguments must bring their own line ends, or the closing marker would
// run into the last field.
QByteArray vdmSection(const QByteArray& number, const QByteArray& header, const QByteArray& vdo) {
    return "##VDM " + number + "\n#Header\n" + header + "#Header\n#VDO 1\n" + vdo + "#VDO 1\n##VDM " +
           number + "\n";
}

// Brings the default copy to LF, so that the later change to CRLF can't turn an existing "\r\n"
// into "\r\r\n".
QByteArray vdmLf(QByteArray text) {
    return text.replace("\r\n", "\n");
}

std::vector<VdmLoaderCase> vdmLoaderCases() {
    std::vector<VdmLoaderCase> cases;
    cases.push_back(
        {"the default copy",
         vdmLf(defaultVdmDefinitionFile()),
         2,
         {{0, 1, 6}, {1, 2, 3}},
         {{0, 0, "Bits<31:16>", 0xFFFF0000u, 16, 31, 16, 1, 0, 0x8087, "Intel Vendor-defined message"},
          {0, 1, "Bits<4:0>", 0x1Fu, 5, 4, 0, 1, 0, 0x10, "DISCOVER_BUTTONS"},
          {0, 2, "VDO<23:9>", 0x00FFFE00u, 15, 23, 9, 0, 1, -1, "reserved"},
          {0, 3, "VDO<8>", 0x100u, 1, 8, 8, 0, 1, 1, "Sleep button"},
          {0, 6, "VDO<0>", 0x1u, 1, 0, 0, 0, 1, 1, "Power chassis button"},
          {1, 1, "Bits<4:0>", 0x1Fu, 5, 4, 0, 1, 0, 0x1C, "Vendor-defined command"},
          {1, 3, "VDO<0>", 0x1u, 1, 0, 0, 0, 1, 1, "Vendor-defined function ON"}}});
    // The same digits are read in two bases: "##VDM 10" gives number 10, while the value 10 in a
    // field line gives 0x10, which is 16.
    cases.push_back({"a decimal VDM number beside hexadecimal values",
                     vdmSection("10", "Bits<31:16>,10,S\nBits<4:0>,1f,C\n", "VDO<7:0>,10,V\n"),
                     1,
                     {{0, 10, 2}},
                     {{0, 0, "Bits<31:16>", 0xFFFF0000u, 16, 31, 16, 1, 0, 0x10, "S"},
                      {0, 1, "Bits<4:0>", 0x1Fu, 5, 4, 0, 1, 0, 0x1F, "C"},
                      {0, 2, "VDO<7:0>", 0xFFu, 8, 7, 0, 0, 1, 0x10, "V"}}});
    // "VDO<0:5>" keeps its numbers as written, high 0 and low 5, but covers bit 5 alone: mask
    // 0x20, width 1. A blank value becomes -1, and DEADBEEF keeps its 32 bits in a signed int.
    cases.push_back({"single-bit forms, any value and a 32-bit field",
                     vdmSection("1", "Bits<15>, ,any\n", "VDO<0:5>,1,low first\nVDO<31:0>,DEADBEEF,all\n"),
                     1,
                     {{0, 1, 2}},
                     {{0, 0, "Bits<15>", 0x8000u, 1, 15, 15, 1, 0, -1, "any"},
                      {0, 1, "VDO<0:5>", 0x20u, 1, 0, 5, 0, 1, 1, "low first"},
                      {0, 2, "VDO<31:0>", 0xFFFFFFFFu, 32, 31, 0, 0, 1, int(0xDEADBEEF), "all"}}});
    // "7,orphan" has no field before it and takes up no entry, so the four remaining lines fill
    // entries 0 to 3. "2,two" repeats the key, mask and width of "Bits<4:0>".
    cases.push_back({"continuations take the field before them; one without it is skipped",
                     "##VDM 3\n#Header\n7,orphan\nBits<4:0>,1,one\n2,two\n#Header\n#VDO 2\nVDO<3:0>,1,a\n"
                     "F,b\n#VDO 2\n##VDM 3\n",
                     1,
                     {{0, 3, 3}},
                     {{0, 0, "Bits<4:0>", 0x1Fu, 5, 4, 0, 1, 0, 1, "one"},
                      {0, 1, "Bits<4:0>", 0x1Fu, 5, 4, 0, 1, 0, 2, "two"},
                      {0, 2, "VDO<3:0>", 0xFu, 4, 3, 0, 0, 2, 1, "a"},
                      {0, 3, "VDO<3:0>", 0xFu, 4, 3, 0, 0, 2, 0xF, "b"}}});
    // "2,its value" goes with the reversed range above it instead of attaching to another field.
    // One header entry and one VDO entry remain, hence a last index of 1.
    cases.push_back({"ranges reversed or past bit 31 are skipped with their continuations",
                     vdmSection("1", "Bits<3:7>,1,reversed\n2,its value\nBits<4:0>,1,kept\n",
                                "VDO<32>,1,past\nVDO<40:8>,1,past\nVDO<9>,1,kept\n"),
                     1,
                     {{0, 1, 1}},
                     {{0, 0, "Bits<4:0>", 0x1Fu, 5, 4, 0, 1, 0, 1, "kept"},
                      {0, 1, "VDO<9>", 0x200u, 1, 9, 9, 0, 1, 1, "kept"}}});
    // Section 2 lacks its closing markers: its number and entry are in the store at index 1, but
    // the count stays at 1.
    cases.push_back({"an unclosed section is filled but not counted",
                     vdmSection("1", "Bits<4:0>,1,closed\n", "") + "##VDM 2\n#Header\nBits<4:0>,2,open\n",
                     1,
                     {{0, 1, 0}, {1, 2, 0}},
                     {{1, 0, "Bits<4:0>", 0x1Fu, 5, 4, 0, 1, 0, 2, "open"}}});

    // The section number is written in decimal and the value in hexadecimal. Section 32 therefore
    // carries "20", and both must read back as 32 at index 31, the last one kept.
    QByteArray many;
    for (int d = 1; d <= 34; ++d)
        many += vdmSection(QByteArray::number(d), "Bits<4:0>," + QByteArray::number(d, 16) + ",n\n", "");
    cases.push_back({"definitions past 32 are ignored",
                     many,
                     32,
                     {{31, 32, 0}},
                     {{31, 0, "Bits<4:0>", 0x1Fu, 5, 4, 0, 1, 0, 32, "n"}}});
    // Each value equals its own entry index, so value 127 in entry 127 shows that the first 128
    // lines were kept in order.
    QByteArray entries;
    for (int i = 0; i < 130; ++i)
        entries += "VDO<0>," + QByteArray::number(i, 16) + ",e\n";
    // The header block is empty here, and the number expected is 0 although the marker says 1. The
    // next case has the same form and the same expectation.
    cases.push_back({"entries past 128 are ignored",
                     vdmSection("1", "", entries),
                     1,
                     {{0, 0, 127}},
                     {{0, 127, "VDO<0>", 0x1u, 1, 0, 0, 0, 1, 127, "e"}}});
    // 62 bytes, then a two-byte character that would end on byte 64.
    const QByteArray longText = QByteArray(62, 'd') + "\xC3\xA9" + "tail";
    // Cutting at 63 bytes would split the two-byte character, so the description ends after 62.
    // The key is cut to 15 characters, yet mask and width still come from the full range 31:0.
    cases.push_back({"texts are cut on a character boundary",
                     vdmSection("1", "", "VDO<0000000031:0>,1," + longText + "\n"),
                     1,
                     {{0, 0, 0}},
                     {{0, 0, "VDO<0000000031:", 0xFFFFFFFFu, 32, 31, 0, 0, 1, 1,
                       "dddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddd"}}});
    return cases;
}

// Truncating matters because one path is reused for texts of different lengths. The file is closed
// when f goes out of scope, so the bytes are written out before the caller loads them.
bool writeVdmFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

// Checks only what the case lists: the default copy has seven entries in its first definition, and
// five of them are compared. Going through store() is needed because definition() gives null for
// an index at or past the count.
void expectVdmTable(const usb_pd::VdmDefinitionTable& t, const VdmLoaderCase& c) {
    EXPECT_EQ(c.definitions, t.definitionCount());
    for (const VdmDefinitionExpect& d : c.sections) {
        SCOPED_TRACE(testing::Message() << "definition " << d.index);
        // Sections past the count are read straight from the store.
        const VdmDefinition& def = t.store()->definitions[d.index];
        EXPECT_EQ(d.number, def.number);
        EXPECT_EQ(d.lastEntry, def.lastItem);
    }
    for (const VdmEntryExpect& e : c.entries) {
        SCOPED_TRACE(testing::Message() << "definition " << e.definition << " entry " << e.entry);
        const VdmFieldItem& i = t.store()->definitions[e.definition].items[e.entry];
        EXPECT_STREQ(e.key, i.key);
        EXPECT_EQ(e.mask, i.mask);
        EXPECT_EQ(e.width, i.width);
        EXPECT_EQ(e.high, i.highBit);
        EXPECT_EQ(e.low, i.lowBit);
        EXPECT_EQ(e.header, i.inHeader);
        EXPECT_EQ(e.vdo, i.vdoNumber);
        EXPECT_EQ(e.value, i.value);
        EXPECT_STREQ(e.description, i.description);
    }
}

TEST(UsbPdVdmTable, LoadsEachFileWithEitherLineEnd) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("USBPD_VDM.txt"));
    // One table serves all the loads, so leftovers of a longer file, such as the 32 definitions,
    // would show up in the cases after it.
    usb_pd::VdmDefinitionTable table;
    ASSERT_NE(nullptr, table.store());
    for (const VdmLoaderCase& c : vdmLoaderCases()) {
        for (const bool crlf : {false, true}) {
            SCOPED_TRACE(testing::Message() << c.name << (crlf ? " (CRLF)" : " (LF)"));
            QByteArray text = c.text;
            if (crlf)
                text.replace("\n", "\r\n");
            ASSERT_TRUE(writeVdmFile(path, text));
            // Each load starts from an empty table.
            ASSERT_TRUE(table.load(path));
            expectVdmTable(table, c);
        }
    }
}

TEST(UsbPdVdmTable, ReadsAReadOnlyFileAndFailsOnAMissingOne) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("USBPD_VDM.txt"));
    usb_pd::VdmDefinitionTable table;
    // Nothing has been written to the new directory yet, so this path names no file. Both failed
    // loads must leave the table empty, with definition(0) null.
    EXPECT_FALSE(table.load(path));
    EXPECT_FALSE(table.load(QString()));
    EXPECT_EQ(0, table.definitionCount());
    EXPECT_EQ(nullptr, table.definition(0));

    ASSERT_TRUE(writeVdmFile(path, defaultVdmDefinitionFile()));
    // With only read permission left, a load that also asked for write access could be refused.
    ASSERT_TRUE(QFile::setPermissions(path, QFileDevice::ReadOwner));
    ASSERT_TRUE(table.load(path));
    EXPECT_EQ(2, table.definitionCount());
    ASSERT_NE(nullptr, table.definition(1));
    EXPECT_EQ(2, table.definition(1)->number);
    EXPECT_EQ(nullptr, table.definition(2));
    // Loading must leave the file's bytes as they were. If the file can't be opened the lambda
    // returns an empty array, which fails the comparison.
    EXPECT_EQ(defaultVdmDefinitionFile(), [&] {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }());
}

TEST(UsbPdVdmTable, FileIsNamedInTheHostsDirectory) {
    // The message store is shared state. It is cleared first so that the bare file name is
    // expected with no directory set, and cleared again at the end so that "/work/dir" doesn't
    // reach later tests.
    vqplugin::resetMsgStore();
    EXPECT_EQ(QStringLiteral("USBPD_VDM.txt"), usb_pd::vdmFilePath());
    // With or without the trailing slash, the directory must give the same path, with exactly one
    // separator before the file name.
    for (const char* dir : {"/work/dir/", "/work/dir"}) {
        SCOPED_TRACE(dir);
        vqplugin::setMsgInfo(VQ_MSG_WORKING_DIRECTORY, dir);
        EXPECT_EQ(QStringLiteral("/work/dir/USBPD_VDM.txt"), usb_pd::vdmFilePath());
    }
    vqplugin::resetMsgStore();
}

} // namespace
