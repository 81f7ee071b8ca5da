// The MCTP address list: "mctp_address.txt" read and written, the list in the
// settings block, the checks of the address dialog, and which source the
// decoder's device types come from.
#include "engine/plugins/DecodeParams.h"
#include "engine/plugins/PluginInterface.h"
#include "engine/plugins/PluginUtil.h"
#include "plugins/mctp/MctpAddressList.h"
#include "plugins/mctp/MctpSettingsView.h"
#include "plugins/mctp/cVqMCTPAnalysis.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using namespace mctp;

namespace {

// Gives each test its own temporary folder as the plug-in's working directory and a zeroed
// settings block, so neither an address file nor a stored table is there unless the test makes
// one.
class AddressList_ : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_dir.isValid());
        // File names are appended to this string directly, so it has to end in a slash.
        m_wd = QDir(m_dir.path()).absolutePath() + "/";
        vqplugin::setMsgInfo(VQ_MSG_WORKING_DIRECTORY, m_wd.toUtf8().constData());
        memset(&m_params, 0, sizeof m_params);
    }
    // The message store is shared by the process; without the reset, later tests would be pointed
    // at a folder that is already deleted.
    void TearDown() override { vqplugin::resetMsgStore(); }
    // Replaces the whole file, since WriteOnly truncates it. The QFile closes on return, so the
    // text is on disk before a reader opens it.
    void writeFile(const QByteArray& text) {
        QFile f(m_wd + kAddressFileName);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
    }
    QTemporaryDir m_dir;
    QString m_wd;
    vqplugin::DecodeParams m_params;
};

TEST_F(AddressList_, FileLinesAreReadOrSkippedOneByOne) {
    // A malformed line is skipped without failing the read, while an unknown type name still gives
    // an entry, as Reserved. An address is cut to 8 bits, so 0x130 becomes 0x30, but is not held
    // to 7 bits: 0x85 stays, and validateAddressList is what refuses it.
    const struct {
        const char* name;
        QByteArray line;
        int address; // -1: the line gives no entry
        uint32_t type;
    } cases[] = {
        {"CRLF", "0x30,PLDM\r\n", 0x30, kDevPldm},
        {"LF", "0x31,NVME\n", 0x31, kDevNvme},
        {"no prefix, blanks before", "  2c,Control\n", 0x2C, kDevControl},
        {"name not trimmed", "0x1D, PLDM\n", 0x1D, kDevReserved},
        {"name case matters", "0x1E,pldm\n", 0x1E, kDevReserved},
        {"above 0x7F kept as read", "0x85,PLDM\n", 0x85, kDevPldm},
        {"low 8 bits of a wide number", "0x130,SPDM\n", 0x30, kDevSpdm},
        {"empty line", "\r\n", -1, 0},
        {"no comma", "0x40 NVME\n", -1, 0},
        {"address not hexadecimal", "zz,PLDM\n", -1, 0},
        {"prefix without digits", "0x,PLDM\n", -1, 0},
        {"longer than any real line", "0x41," + QByteArray(400, 'N') + "\n", -1, 0},
    };
    for (const auto& c : cases) {
        writeFile(c.line + "0x7F,VENDOR_IANA\n"); // a good line after it is still read
        AddressList list;
        ASSERT_TRUE(readAddressFile(addressFilePath(), &list)) << c.name;
        // The good line always gives one entry, the tested line one more if it is valid.
        const size_t n = c.address < 0 ? 1 : 2;
        ASSERT_EQ(list.size(), n) << c.name;
        if (c.address >= 0) {
            EXPECT_EQ(list[0].address, uint32_t(c.address)) << c.name;
            EXPECT_EQ(list[0].type, c.type) << c.name;
        }
        EXPECT_EQ(list.back().address, 0x7Fu) << c.name;
    }
    AddressList none;
    QString error;
    EXPECT_FALSE(readAddressFile(m_wd + "missing/" + kAddressFileName, &none, &error));
    // The message gives the bare file name, without the folder.
    EXPECT_EQ(error, "Cannot open mctp_address.txt");
}

TEST_F(AddressList_, FileIsWrittenWholeWithCrLfOrNotAtAll) {
    // Holds a duplicate (0x30) and an address past the table (0x90), to show what the index makes
    // of each: the later type wins, and 0x90 gets no line, as the file ends at 0x7F.
    AddressList list = {{0x2C, kDevControl}, {0x30, kDevPldm}, {0x30, kDevSpdm}, {0x90, kDevNvme}};
    ASSERT_TRUE(writeAddressFile(addressFilePath(), AddressTypeIndex(list)));
    QFile f(addressFilePath());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray text = f.readAll();
    const QList<QByteArray> lines = text.split('\n');
    ASSERT_EQ(lines.size(), 129); // 128 lines and the empty rest after the last
    EXPECT_EQ(lines[0], "0x00,Reserved\r");
    EXPECT_EQ(lines[0x2C], "0x2C,Control\r");
    EXPECT_EQ(lines[0x30], "0x30,SPDM\r"); // the later entry wins
    EXPECT_EQ(lines[0x7F], "0x7F,Reserved\r");
    EXPECT_TRUE(lines[128].isEmpty());
    // Read back: the same types.
    AddressList back;
    ASSERT_TRUE(readAddressFile(addressFilePath(), &back));
    // Reserved lines are read back as entries too, so the list is full although just two addresses
    // have another type.
    ASSERT_EQ(back.size(), 128u);
    EXPECT_EQ(back[0x30].type, kDevSpdm);

    // A folder that does not exist: refused with the text, nothing made.
    QString error;
    EXPECT_FALSE(writeAddressFile(m_wd + "missing/" + kAddressFileName, AddressTypeIndex(list), &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_FALSE(QFile::exists(m_wd + "missing"));
}

// Follows a list through its checks, into the settings words and back out for the dialog.
TEST_F(AddressList_, ListChecksAndSettingsTable) {
    QString error;
    const struct {
        const char* name;
        AddressList list;
        const char* error; // null: valid
    } checks[] = {
        {"empty", {}, nullptr},
        {"good", {{0x2C, 0}, {0x7F, 7}}, nullptr},
        {"above 0x7F", {{0x2C, 0}, {0x85, 1}}, "Address must be in range 0x00..0x7F."},
        {"duplicate", {{0x30, 1}, {0x30, 5}}, "Duplicate address in the list."},
        {"bad type", {{0x30, 9}}, "Invalid device type."},
        {"first fault wins", {{0x30, 9}, {0x90, 1}}, "Invalid device type."},
    };
    for (const auto& c : checks) {
        // Cleared each round, because a valid list must end with an empty text and the one from
        // the round before would still be there.
        error.clear();
        EXPECT_EQ(validateAddressList(c.list, &error), c.error == nullptr) << c.name;
        EXPECT_EQ(error, QString(c.error ? c.error : "")) << c.name;
    }

    AddressList stored;
    // The block is all zero, which must read as "no table stored" and not as a table full of type
    // 0.
    EXPECT_FALSE(loadDeviceTypesFromSettings(&m_params, &stored));
    storeDeviceTypesInSettings(&m_params, {{0x10, kDevNcsi}, {0x90, kDevPldm}});
    ASSERT_TRUE(loadDeviceTypesFromSettings(&m_params, &stored));
    // The table covers 0x00 to 0x7F, so the 0x90 entry is dropped and unlisted addresses come back
    // as Reserved.
    ASSERT_EQ(stored.size(), 128u);
    EXPECT_EQ(stored[0x10].type, kDevNcsi);
    EXPECT_EQ(stored[0x11].type, kDevReserved); // stored as nibble 9
    // Eight addresses share a word, one nibble each, lowest address first: 0x10 is 16, so word 2,
    // bits 0-3, and 0x11 takes bits 4-7. The nibble is the type plus one: NCSI, type 2, is stored
    // as 3 and Reserved as 9. That keeps type 0, Control, apart from a word that was never
    // written.
    EXPECT_EQ(uint32_t(m_params.settingWords[kWordAddressTable + 2]) & 0xF, 3u);
    EXPECT_EQ(uint32_t(m_params.settingWords[kWordAddressTable + 2]) >> 4 & 0xF, 9u);

    // The dialog's list: the settings' table without the Reserved entries.
    const AddressList forDialog = fillAddressListForDialog(&m_params);
    ASSERT_EQ(forDialog.size(), 1u);
    EXPECT_EQ(forDialog[0].address, 0x10u);
}

TEST_F(AddressList_, DeviceTypesComeFromSettingsThenFileThenBuiltIn) {
    cVqMCTPAnalysis dec;
    dec.buildDeviceTypeTable(&m_params); // no table, no file
    EXPECT_EQ(dec.deviceType(0x2C), kDevControl);
    EXPECT_EQ(dec.deviceType(0x7E), kDevVendorIana);
    // An address in none of the built-in ranges is Reserved in the list, and the decoder reports
    // that as not MCTP; 0x90, past the end of the table, gets the same answer.
    EXPECT_EQ(dec.deviceType(0x20), kTypeNotMctp);
    EXPECT_EQ(dec.deviceType(0x90), kTypeNotMctp);

    writeFile("0x20,NVME\r\n0x2C,Reserved\r\n");
    dec.buildDeviceTypeTable(&m_params);
    EXPECT_EQ(dec.deviceType(0x20), kDevNvme);
    // The file overrides the built-in range, which made 0x2C Control before.
    EXPECT_EQ(dec.deviceType(0x2C), kTypeNotMctp);

    storeDeviceTypesInSettings(&m_params, {{0x21, kDevSpdm}});
    dec.buildDeviceTypeTable(&m_params);
    EXPECT_EQ(dec.deviceType(0x21), kDevSpdm);
    // The file still says NVME for 0x20. The stored table wins even where it holds Reserved, so
    // the two sources are not merged.
    EXPECT_EQ(dec.deviceType(0x20), kTypeNotMctp);
}

} // namespace

// The built-in ranges and type words now come from the vocabulary the PA
// module reads too: every address and type as the plug-in's own list gave it.
TEST(AddressListDefaults, RangesAndWordsAsBefore) {
    // The index is the type number, so the order matters: "Control" is 0 and "Reserved" 8.
    const char* const oldNames[9] = {"Control", "PLDM",       "NCSI",        "ETHERNET", "NVME",
                                     "SPDM",    "VENDOR_PCI", "VENDOR_IANA", "Reserved"};
    const AddressList list = defaultDeviceTypes();
    ASSERT_EQ(list.size(), 128u);
    for (uint32_t a = 0; a < 0x80; ++a) {
        // The ranges leave gaps, 0x00-0x2B and 0x4C-0x7B, which keep this starting value.
        uint32_t t = kDevReserved;
        if (a >= 0x2C && a <= 0x2F)
            t = kDevControl;
        else if (a >= 0x30 && a <= 0x37)
            t = kDevPldm;
        else if (a >= 0x38 && a <= 0x3B)
            t = kDevNcsi;
        else if (a >= 0x3C && a <= 0x3F)
            t = kDevEthernet;
        else if (a >= 0x40 && a <= 0x47)
            t = kDevNvme;
        else if (a >= 0x48 && a <= 0x4B)
            t = kDevSpdm;
        else if (a >= 0x7C && a <= 0x7D)
            t = kDevVendorPci;
        else if (a >= 0x7E)
            t = kDevVendorIana;
        EXPECT_EQ(list[a].address, a);
        EXPECT_EQ(list[a].type, t) << a;
    }
    // Runs past the last type on purpose: 8 to 11 must all be named "Reserved", and that name must
    // lead back to kDevReserved, whichever number was asked for.
    for (uint32_t t = 0; t < 12; ++t) {
        EXPECT_STREQ(deviceTypeName(t), oldNames[t < 8 ? t : 8]) << t;
        EXPECT_EQ(deviceTypeFromName(QLatin1String(oldNames[t < 8 ? t : 8])), t < 8 ? t : kDevReserved);
    }
}
