// The OEM field overlay: "mctp_oem.txt" rule lines read or skipped, the
// overlay texts of vendor-defined bodies, the file's bounds and its default
// content written only when missing.
#include "engine/plugins/DecodeParams.h"
#include "engine/plugins/PluginInterface.h"
#include "engine/plugins/PluginUtil.h"
#include "plugins/mctp/MctpOemOverlay.h"
#include "plugins/mctp/cVqMCTPAnalysis.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using namespace mctp;

namespace {

// Runs OemOverlay against real rule files in a temporary directory of its own for each test. The
// fixture publishes that directory through the message store, where the overlay looks up its path,
// so SetUp must run before an overlay reads. Tests then write bytes with writeFile, load them
// through readOemFile, a first oemOverlayText call or the decoder's buildDeviceTypeTable, and
// check the parsed rules or the text made for a vendor body. The store is shared state outside the
// fixture, so TearDown resets it and no path to a deleted directory stays behind.
class OemOverlay_ : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_dir.isValid());
        // The trailing slash matters: file names are appended to m_wd directly, here and in the
        // expected paths.
        m_wd = QDir(m_dir.path()).absolutePath() + "/";
        vqplugin::setMsgInfo(VQ_MSG_WORKING_DIRECTORY, m_wd.toUtf8().constData());
    }
    void TearDown() override { vqplugin::resetMsgStore(); }
    // WriteOnly truncates, so each call replaces the whole file. The QFile closes when it goes out
    // of scope, so the bytes are on disk before an overlay reads them. A failed ASSERT leaves only
    // this helper, not the calling test.
    void writeFile(const QByteArray& text) {
        QFile f(m_wd + kOemFileName);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
    }
    // The marker text keeps a file that can't be opened apart from one that is empty.
    QByteArray readFile() {
        QFile f(m_wd + kOemFileName);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }
    QTemporaryDir m_dir;
    QString m_wd;
};

TEST_F(OemOverlay_, RuleLinesAreReadOrSkippedOneByOne) {
    // Keys are expected in normalised form, an upper-case type and a decimal selector: 0x8086
    // becomes 32902, 0x33 becomes 51 and octal 010 becomes 8. Numbers follow the same prefixes, so
    // the width 0x10 is 16. Out-of-range bits and widths are clamped to 0-7 and 1-32, but a
    // negative start byte drops the rule.
    const struct {
        const char* name;
        QByteArray line;
        const char* key; // nullptr: the line gives no rule
        int32_t startByte, bit, width;
        bool bigEndian;
        const char* fieldName;
    } cases[] = {
        {"CRLF, blanks around tokens", " VPCI:0x8086 , Flags , 2 , 4 , 4 , LE \r\n", "VPCI:32902", 2, 4, 4,
         false, "Flags"},
        {"LF, decimal selector", "VPCI:32902,Flags,2,4,4,BE\n", "VPCI:32902", 2, 4, 4, true, "Flags"},
        {"no prefix is decimal", "VPCI:51,A,2,0,8\n", "VPCI:51", 2, 0, 8, false, "A"},
        {"leading zero is octal", "VPCI:010,A,010,0,0x10\n", "VPCI:8", 8, 0, 16, false, "A"},
        {"type upper-cased, any word kept", "pldm:0x1,A,0,0,8\n", "PLDM:1", 0, 0, 8, false, "A"},
        {"wildcard", "VIANA : * ,A,4,0,8\n", "VIANA:*", 4, 0, 8, false, "A"},
        {"text after the selector ignored", "VPCI:0x33zz,A,2,0,8\n", "VPCI:51", 2, 0, 8, false, "A"},
        {"five tokens: little-endian", "VPCI:1,A,2,0,8\n", "VPCI:1", 2, 0, 8, false, "A"},
        {"endian word starting with b", "VPCI:1,A,2,0,8,big\n", "VPCI:1", 2, 0, 8, true, "A"},
        {"empty endian", "VPCI:1,A,2,0,8,\n", "VPCI:1", 2, 0, 8, false, "A"},
        {"tokens past the endian ignored", "VPCI:1,A,2,0,8,BE,x,y\n", "VPCI:1", 2, 0, 8, true, "A"},
        {"bit 9 and width 40 clamped", "VPCI:1,A,2,9,40\n", "VPCI:1", 2, 7, 32, false, "A"},
        {"negative bit and width 0 clamped", "VPCI:1,A,2,-3,0\n", "VPCI:1", 2, 0, 1, false, "A"},
        {"numbers that are not numbers read 0", "VPCI:1,A,x,y,z\n", "VPCI:1", 0, 0, 1, false, "A"},
        {"huge start byte saturates", "VPCI:1,A,99999999999,0,8\n", "VPCI:1", INT32_MAX, 0, 8, false, "A"},
        {"comment", "#VPCI:1,A,2,0,8\n", nullptr, 0, 0, 0, false, nullptr},
        {"comment after blanks", "  \t# VPCI:1,A,2,0,8\n", nullptr, 0, 0, 0, false, nullptr},
        {"empty line", "\r\n", nullptr, 0, 0, 0, false, nullptr},
        {"four tokens", "VPCI:1,A,2,0\n", nullptr, 0, 0, 0, false, nullptr},
        {"no colon", "VPCI 1,A,2,0,8\n", nullptr, 0, 0, 0, false, nullptr},
        {"empty field name", "VPCI:1, ,2,0,8\n", nullptr, 0, 0, 0, false, nullptr},
        {"negative start byte", "VPCI:1,A,-1,0,8\n", nullptr, 0, 0, 0, false, nullptr},
        {"selector not a number", "VPCI:zz,A,2,0,8\n", nullptr, 0, 0, 0, false, nullptr},
        {"selector empty", "VPCI:,A,2,0,8\n", nullptr, 0, 0, 0, false, nullptr},
        {"longer than the bound", "VPCI:1," + QByteArray(kOemFileMaxLine, 'N') + ",2,0,8\n", nullptr, 0, 0, 0,
         false, nullptr},
    };
    for (const auto& c : cases) {
        // The VIANA:7 line is a sentinel. It shows that a skipped line, even an overlong one, is
        // consumed up to its own line end and does not stop the reading.
        writeFile(c.line + "VIANA:7,Last,4,0,8\n"); // a good line after it is still read
        OemOverlay overlay;
        overlay.readOemFile();
        ASSERT_TRUE(overlay.loaded()) << c.name;
        const OemOverlay::Rules& rules = overlay.rules();
        ASSERT_EQ(rules.count("VIANA:7"), 1u) << c.name;
        EXPECT_EQ(rules.at("VIANA:7").front().fieldName, "Last") << c.name;
        if (!c.key) {
            // The map is counted by key, so a size of 1 means the sentinel stands alone and the
            // tested line added nothing.
            EXPECT_EQ(rules.size(), 1u) << c.name;
            continue;
        }
        // One key for the tested line and one for the sentinel. The ASSERTs come before at(),
        // which would throw on a missing key.
        ASSERT_EQ(rules.size(), 2u) << c.name;
        ASSERT_EQ(rules.count(c.key), 1u) << c.name;
        const OemFieldRule& r = rules.at(c.key).front();
        EXPECT_EQ(r.startByte, c.startByte) << c.name;
        EXPECT_EQ(r.bit, c.bit) << c.name;
        EXPECT_EQ(r.width, c.width) << c.name;
        EXPECT_EQ(r.bigEndian, c.bigEndian) << c.name;
        EXPECT_EQ(r.fieldName, c.fieldName) << c.name;
    }
}

TEST_F(OemOverlay_, OverlayTextsOfVendorBodies) {
    // Start bytes count from the start of the body, vendor ID included, so byte 2 is the first
    // after a PCI ID. For the first body, 0x35 gives Flags 3 (bits 7-4) and Enable 1 (bit 0).
    // Caps12 reads 35 34 as little-endian 0x3435 and shifts by 4, leaving 0x343. The hex and
    // decimal spellings of 0x8086 share one list, shown in file order.
    writeFile("VPCI:0x8086, Flags, 2, 4, 4, LE\r\n"
              "VPCI:0x8086, Enable, 2, 0, 1, LE\r\n"
              "VPCI:32902, LenLE, 3, 0, 16\r\n"
              "VPCI:0x8086, LenBE, 3, 0, 16, BE\r\n"
              "VPCI:0x8086, Caps12, 2, 4, 12, LE\r\n"
              "VPCI:0x8086, Far, 6, 0, 8\r\n"
              "VPCI:51, Dec51, 2, 0, 8\r\n"
              "VPCI:*, Op, 2, 0, 8\r\n"
              "VIANA:0x00001F7B, Cmd, 4, 0, 8, LE\r\n"
              "VIANA:0x00001F7B, Payload, 5, 0, 32, BE\r\n"
              "PLDM:0x01, Never, 0, 0, 8\r\n");
    OemOverlay overlay; // reads the file on first use
    const struct {
        const char* name;
        uint32_t type;
        std::vector<uint8_t> body;
        const char* text;
    } cases[] = {
        {"both keys of one selector apply, the wildcard not; a field past the body shows ?",
         0x7E,
         {0x80, 0x86, 0x35, 0x34, 0x12},
         "OEM[ Flags:3 Enable:1 LenLE:1234 LenBE:3412 Caps12:343 Far:? ]"},
        {"decimal 51 is vendor 0x0033", 0x7E, {0x00, 0x33, 0xAB}, "OEM[ Dec51:AB ]"},
        {"vendor 0x0051 falls to the wildcard", 0x7E, {0x00, 0x51, 0x7F}, "OEM[ Op:7F ]"},
        {"wildcard field past the body", 0x7E, {0x12, 0x34}, "OEM[ Op:? ]"},
        {"Vendor IANA, 32-bit big-endian",
         0x7F,
         {0x00, 0x00, 0x1F, 0x7B, 0x05, 0xDE, 0xAD, 0xBE, 0xEF},
         "OEM[ Cmd:5 Payload:DEADBEEF ]"},
        {"Vendor IANA without a rule list", 0x7F, {0x00, 0x00, 0x1F, 0x7C, 0x05}, ""},
        {"Vendor PCI body too short", 0x7E, {0x80}, ""},
        {"Vendor IANA body too short", 0x7F, {0x00, 0x00, 0x1F}, ""},
        {"other message types never", 0x01, {0x01, 0x00, 0x00}, ""},
        {"empty body", 0x7E, {}, ""},
    };
    // One overlay serves all the cases, so the file is read once and no case may depend on state
    // left by another. The empty body passes length 0 with a pointer that may be null.
    for (const auto& c : cases)
        EXPECT_EQ(overlay.oemOverlayText(c.type, c.body.data(), int64_t(c.body.size())), c.text) << c.name;
    EXPECT_TRUE(overlay.loaded());
}

// Fills one key first and then the whole table, so both limits are reached in a single file. The
// order of the lines decides which rules survive, since later ones are skipped.
TEST_F(OemOverlay_, BoundsOfTheFileAndOfTheText) {
    // Rules past the count of one key, and past the total, are skipped;
    // each piece of the text is cut, never inside a UTF-8 sequence.
    QByteArray text = "VPCI:1," + QByteArray(90, 'N') + ",2,0,8\n";
    // The piece is a space, 77 letters and a two-byte character, 80 bytes in all. A cut at 79
    // would keep half of that character, so the whole of it goes and 78 bytes remain.
    text += "VPCI:1," + QByteArray(77, 'M') + "\xC3\xA9,2,0,8\n"; // " M..Mé" crosses the cut
    // The two long-named rules already count towards VPCI:1, so the last two of these go past the
    // limit for one key.
    for (int i = 0; i < kOemMaxRulesPerKey; ++i)
        text += "VPCI:1,X,2,0,8\n";
    // Each VIANA key gets exactly the permitted number of rules. With VPCI:1 already full, the
    // total is reached before this loop's lines run out, so only the total limit can reject them.
    for (int i = 0; i < kOemMaxRules; ++i)
        text += "VIANA:" + QByteArray::number(i / kOemMaxRulesPerKey) + ",Y,4,0,8\n";
    writeFile(text);
    OemOverlay overlay;
    overlay.readOemFile();
    size_t total = 0;
    for (const auto& k : overlay.rules()) {
        EXPECT_LE(k.second.size(), size_t(kOemMaxRulesPerKey)) << k.first;
        total += k.second.size();
    }
    EXPECT_EQ(total, size_t(kOemMaxRules));
    ASSERT_EQ(overlay.rules().at("VPCI:1").size(), size_t(kOemMaxRulesPerKey));
    // Vendor 0x0001 selects VPCI:1, and byte 2 is the value that the X rules show as 2A.
    const uint8_t body[] = {0x00, 0x01, 0x2A};
    const std::string t = overlay.oemOverlayText(0x7E, body, 3);
    // The first piece is a space and 78 letters, 79 bytes, so its colon and value are cut off too.
    // Only the start and the end are compared, as the number of X pieces between them follows
    // kOemMaxRulesPerKey.
    const std::string expect =
        "OEM[ " + std::string(78, 'N') + " " + std::string(77, 'M') + " X:2A"; // cut pieces, then the rest
    EXPECT_EQ(t.substr(0, expect.size()), expect);
    // The closing bracket must still be there when a key holds its full number of rules.
    EXPECT_EQ(t.substr(t.size() - 7), " X:2A ]");
}

TEST_F(OemOverlay_, DefaultFileIsWrittenOnlyWhenMissing) {
    OemOverlay overlay;
    overlay.readOemFile();
    EXPECT_TRUE(overlay.rules().empty());
    const QByteArray written = readFile();
    // Splitting at each line feed leaves one empty element after the last, hence 57 elements for
    // 56 lines.
    const QList<QByteArray> lines = written.split('\n');
    ASSERT_EQ(lines.size(), 57); // 56 lines, each ending CR LF
    EXPECT_TRUE(lines.last().isEmpty());
    for (int i = 0; i < 56; ++i) {
        ASSERT_TRUE(lines[i].endsWith('\r')) << i;
        // Blank or commented lines only: the default file must not switch on an overlay by itself.
        EXPECT_TRUE(lines[i] == "\r" || lines[i].startsWith('#')) << i;
    }
    EXPECT_EQ(lines[1], "# MCTP OEM custom field overlay config (mctp_oem.txt)\r");
    EXPECT_EQ(lines[30], "#VPCI:0x8086, Flags, 2, 4, 4, LE\r");
    EXPECT_EQ(lines[55], "#VIANA:0x00001F7B, Payload, 5, 0, 32, BE\r");
    EXPECT_EQ(QDir(m_wd).entryList(QDir::Files), QStringList{kOemFileName}); // no temporary left

    // The default file read back: no rule. A file of the user's is kept as it
    // stands, also when it holds no rule at all.
    overlay.readOemFile();
    EXPECT_TRUE(overlay.rules().empty());
    writeFile("# mine\n");
    overlay.readOemFile();
    // An existing file makes the writer return false and leave the content alone.
    EXPECT_FALSE(writeDefaultOemFile(m_wd + kOemFileName));
    EXPECT_EQ(readFile(), "# mine\n");

    // Uncommenting an example gives its rule.
    writeFile(QByteArray(written).replace("#VPCI:0x8086, Flags", "VPCI:0x8086, Flags"));
    overlay.readOemFile();
    const uint8_t body[] = {0x80, 0x86, 0x35};
    EXPECT_EQ(overlay.oemOverlayText(0x7E, body, 3), "OEM[ Flags:3 ]");
}

TEST_F(OemOverlay_, NoFileWhereNoneCanBeMade) {
    // A directory that does not exist, and no working directory at all: no
    // rules, no overlay, nothing written.
    OemOverlay overlay;
    // The missing parent directory must not be created just to hold a default file.
    overlay.readOemFile(m_wd + "missing/" + kOemFileName);
    // loaded() tells that a read was tried, not that rules were found.
    EXPECT_TRUE(overlay.loaded());
    EXPECT_TRUE(overlay.rules().empty());
    EXPECT_FALSE(QDir(m_wd + "missing").exists());
    // Dropping the stored working directory leaves the path empty. The new overlay below then does
    // its first read with no path at all.
    vqplugin::resetMsgStore();
    EXPECT_TRUE(oemFilePath().isEmpty());
    OemOverlay none;
    const uint8_t body[] = {0x80, 0x86, 0x35};
    EXPECT_EQ(none.oemOverlayText(0x7E, body, 3), "");
    EXPECT_TRUE(none.loaded());
    EXPECT_TRUE(QDir(m_wd).entryList(QDir::Files).isEmpty());
}

// Goes through the decoder instead of a bare overlay: buildDeviceTypeTable is the step that
// reloads the rules, and between two such calls the loaded set stays as it is.
TEST_F(OemOverlay_, EveryDecodeReadsTheRulesAgain) {
    // The first decode writes the default file; later ones take the user's
    // edits, and a rule removed from the file stops applying.
    vqplugin::DecodeParams params;
    memset(&params, 0, sizeof params);
    cVqMCTPAnalysis dec;
    dec.buildDeviceTypeTable(&params);
    EXPECT_TRUE(dec.oemOverlay().loaded());
    EXPECT_TRUE(dec.oemOverlay().rules().empty());
    EXPECT_TRUE(readFile().startsWith("# ====="));
    const uint8_t body[] = {0x80, 0x86, 0x35};
    writeFile("VPCI:0x8086, Flags, 2, 4, 4\n");
    EXPECT_EQ(dec.oemOverlay().oemOverlayText(0x7E, body, 3), ""); // not before the next decode
    dec.buildDeviceTypeTable(&params);
    EXPECT_EQ(dec.oemOverlay().oemOverlayText(0x7E, body, 3), "OEM[ Flags:3 ]");
    writeFile("VPCI:0x8086, Enable, 2, 0, 1\n");
    dec.buildDeviceTypeTable(&params);
    // Had the reload added to the old rules, Flags:3 would still stand before Enable:1.
    EXPECT_EQ(dec.oemOverlay().oemOverlayText(0x7E, body, 3), "OEM[ Enable:1 ]");
}

} // namespace
