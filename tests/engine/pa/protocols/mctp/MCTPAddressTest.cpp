// The address file: the lines written for set and empty maps, both readers
// over one table of lines, and capture start filling the decoder from it.
#include "MCTPTestSupport.h"

#include "engine/pa/protocols/mctp/MCTPAddressConfig.h"
#include "engine/pa/protocols/mctp/MCTPOpsRow.h"
#include "engine/pa/protocols/mctp/cMCTPParam.h"
#include "engine/pa/protocols/mctp/cPAMCTP_FWData.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstring>
#include <gtest/gtest.h>

using namespace mctptest;

namespace {

// Checks the text written to the address file and what two readers make of such a file, then
// follows a capture start that writes and reads it. Settings hold an endpoint map and a static
// map; the writer turns them into 128 lines, one reader fills flags per address and the other
// fills the maps of empty settings. The flag defined here registers the MCTP operations during
// static initialisation, before a test can start a capture.
[[maybe_unused]] const bool kMCTPAddressRegistered = (registerMCTPOps(), true);

QByteArray readFile(const QString& path) {
    QFile f(path);
    // A file that cannot be opened reads as empty, so the comparisons with expected text fail.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Builds all 128 lines in address order, each with two upper-case hex digits, the type and CRLF,
// as in 0x0A,Reserved. The type comes from a plain function pointer, so the lambdas passed in must
// not capture.
QByteArray expectedFile(const char* (*typeOf)(int)) {
    QByteArray text;
    for (int a = 0; a < 128; ++a)
        text += QByteArray("0x") + QByteArray::number(a, 16).toUpper().rightJustified(2, '0') + ',' +
                typeOf(a) + "\r\n";
    return text;
}

TEST(MCTPAddressFile, WrittenForSetAndEmptyMaps) {
    QTemporaryDir dir;
    MCTPSettings s;
    std::memset(&s, 0, sizeof s);
    mctpMapSet(s.mctpAddrMap, 0x1D);
    mctpMapSet(s.mctpAddrMap, 0x30);
    mctpMapSet(s.staticI2CAddrMap, 0x50);
    mctpMapSet(s.staticI2CAddrMap, 0x30); // an endpoint stays one
    ASSERT_TRUE(mctpWriteAddressFile(s, dir.path()));
    // 30h takes its type from the default range, PLDM; 1Dh lies outside those ranges and is
    // written as Control.
    EXPECT_EQ(expectedFile([](int a) -> const char* {
                  return a == 0x1D ? "Control" : a == 0x30 ? "PLDM" : a == 0x50 ? "StaticI2C" : "Reserved";
              }),
              readFile(dir.filePath("mctp_address.txt")));

    std::memset(&s, 0, sizeof s);
    ASSERT_TRUE(mctpWriteAddressFile(s, dir.path()));
    // With both maps empty the writer falls back to default ranges: 32 addresses from 2Ch to 4Bh
    // and four from 7Ch, 36 in all.
    EXPECT_EQ(expectedFile([](int a) -> const char* {
                  if (a >= 0x2C && a <= 0x2F)
                      return "Control";
                  if (a >= 0x30 && a <= 0x37)
                      return "PLDM";
                  if (a >= 0x38 && a <= 0x3B)
                      return "NCSI";
                  if (a >= 0x3C && a <= 0x3F)
                      return "ETHERNET";
                  if (a >= 0x40 && a <= 0x47)
                      return "NVME";
                  if (a >= 0x48 && a <= 0x4B)
                      return "SPDM";
                  if (a == 0x7C || a == 0x7D)
                      return "VENDOR_PCI";
                  if (a == 0x7E || a == 0x7F)
                      return "VENDOR_IANA";
                  return "Reserved";
              }),
              readFile(dir.filePath("mctp_address.txt")));

    // A folder that is not there: reported, nothing written.
    QString error;
    EXPECT_FALSE(mctpWriteAddressFile(s, dir.filePath("missing/below"), &error));
    EXPECT_FALSE(error.isEmpty());
}

TEST(MCTPAddressFile, BothReadersOnOneTableOfLines) {
    struct Line {
        const char* text;
        // Addresses are read as hex with or without 0x, so 12 means 12h; 80h is past the 7-bit
        // range.
        int address;           // -1: none
        bool configured, mctp; // readAddressFile
        int mapped;            // loadAddressMaps: 0 none, 1 static, 2 endpoint
    } lines[] = {
        {"  0X3a , SPDM ", 0x3A, true, true, 2},
        {"0x3b,spdm", 0x3B, false, false, 2}, // the type is case-sensitive for the first reader only
        {"0x50,StaticI2C\r", 0x50, true, false, 1},
        {"12,NVME", 0x12, true, true, 2},
        {"0x51,Reserved", 0x51, false, false, 0},
        {"0x52,", 0x52, false, false, 0},
        {"0x80,PLDM", -1, false, false, 0},
        {"0x30", 0x30, false, false, 0},
        {"#0x31,PLDM", 0x31, false, false, 0},
        {",PLDM", -1, false, false, 0},
        {"0xZZ,PLDM", -1, false, false, 0},
        {"0x2C,Control\r", 0x2C, true, true, 2},
        {"0x2C,Reserved", 0x2C, true, true, 2}, // a later line cannot take it back
    };
    QTemporaryDir dir;
    QByteArray text;
    for (const Line& l : lines)
        text += QByteArray(l.text) + '\n';
    QFile f(dir.filePath("mctp_address.txt"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(text);
    f.close();

    quint8 configured[256], mctp[128];
    mctpReadAddressFile(dir.path(), configured, mctp);
    MCTPSettings s;
    std::memset(&s, 0, sizeof s);
    ASSERT_TRUE(mctpLoadAddressMaps(s, dir.path()));
    for (int a = 0; a < 128; ++a) {
        bool c = false, m = false;
        int mapped = 0;
        // Several lines may name one address: 2Ch has an entry for Control and one for Reserved.
        // Flags are joined with OR and the map value with the maximum, so the strongest line
        // decides; -1 matches no address.
        for (const Line& l : lines)
            if (l.address == a) {
                c = c || l.configured;
                m = m || l.mctp;
                mapped = qMax(mapped, l.mapped);
            }
        EXPECT_EQ(c, configured[a] != 0) << std::hex << a;
        EXPECT_EQ(m, mctp[a] != 0) << std::hex << a;
        EXPECT_EQ(mapped == 1, mctpMapHas(s.staticI2CAddrMap, a)) << std::hex << a;
        EXPECT_EQ(mapped == 2, mctpMapHas(s.mctpAddrMap, a)) << std::hex << a;
    }
    // Maps already set are left alone; no file, nothing read.
    MCTPSettings set = s;
    EXPECT_FALSE(mctpLoadAddressMaps(set, dir.path()));
    EXPECT_EQ(0, std::memcmp(&set, &s, sizeof s));
    MCTPSettings empty;
    std::memset(&empty, 0, sizeof empty);
    EXPECT_FALSE(mctpLoadAddressMaps(empty, dir.filePath("none")));
    // The earlier read set configured[0x3A], so the 0 below shows that the reader clears its
    // output even without a file.
    mctpReadAddressFile(dir.filePath("none"), configured, mctp);
    EXPECT_EQ(0, configured[0x3A]);
}

// Capture start rewrites a hand-edited file from the settings, then reads it.
TEST(MCTPAddressFile, CaptureStartRewritesAndReadsBack) {
    Capture cap;
    QFile f(cap.folder.filePath("mctp_address.txt"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // 10h lies outside the default ranges, so its flag would show if this line survived the
    // rewrite.
    f.write("0x10,PLDM\n");
    f.close();
    capture(cap, kMCTPOverI3CCode, {}, nullptr);
    auto* d = static_cast<cPAMCTP_FWData*>(cap.instance.decoder);
    EXPECT_EQ(0, d->mctpAddress[0x10]);
    int endpoints = 0;
    for (int a = 0; a < 128; ++a)
        endpoints += d->mctpAddress[a] ? 1 : 0;
    EXPECT_EQ(36, endpoints); // the default ranges
    // 4Bh ends the first default run, so a range cut short by one would show here.
    EXPECT_EQ(1, d->customAddrFlags[0x4B]);
    EXPECT_TRUE(readFile(cap.folder.filePath("mctp_address.txt")).startsWith("0x00,Reserved\r\n"));
}

} // namespace
