/*
 * Tests the name lookup over the installed decoder lists and the folder scan that builds such
 * lists from plug-in files. The lists run in parallel: one index picks the same decoder in each.
 * The lookup test installs hand-made lists that would outlast it, so a guard clears them, while
 * the scan tests check only the lists returned to them.
 */
#include "la/decode/DecoderPluginLists.h"

#include "tests/common/TestSupport.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

DecoderPluginLists sampleLists() {
    DecoderPluginLists l;
    l.displayNames = QStringList{"I2C (Inter-IC)", "SPI", "UART"};
    l.decoderNames = QStringList{"I2C", "SPI", "Async"};
    l.fileNames = QStringList{"/p/VqI2C64.so", "/p/VqSPI64.so", "/p/VqUART64.so"};
    l.channelCounts = {2, 4, 1};
    return l;
}

struct ListsGuard {
    // Runs on every way out of the test scope, so later tests start with empty lists.
    ~ListsGuard() { setDecoderPluginLists(DecoderPluginLists()); }
};

} // namespace

TEST(DecoderPluginLists, LookupByProtocolThenDisplayNameIgnoringCase) {
    ListsGuard guard;
    setDecoderPluginLists(sampleLists());
    struct {
        const char* name;
        // "uart" is no protocol name here and matches only as a display name; "async" reaches the
        // same index 2 by protocol name.
        int index;
    } cases[] = {{"i2c", 0},  {"SPI", 1}, {"uart", 2}, {"async", 2}, {"i2c (inter-ic)", 0},
                 {"CAN", -1}, {"", -1}};
    for (const auto& c : cases)
        EXPECT_EQ(findDecoderIndex(c.name), c.index) << c.name;
    EXPECT_EQ(decoderDisplayNameOf("ASYNC"), "UART");
    EXPECT_EQ(decoderDisplayNameOf("CAN"), QString());
}

// The test decoder built beside the tests gives a protocol name but no
// display name: it is listed under its protocol name.
TEST(DecoderPluginLists, ScanAsksEveryPluginFile) {
    const DecoderPluginLists l = scanDecoderPluginFolder(sxatest::binDir() + "/plugin/x64/");
    // Looked up by name, as the folder may hold other plug-ins and the order depends on them.
    const int i = l.decoderNames.indexOf("TEST");
    ASSERT_GE(i, 0);
    EXPECT_EQ(l.displayNames.at(i), "TEST");
    EXPECT_EQ(l.channelCounts.at(i), 1);
    EXPECT_TRUE(l.fileNames.at(i).endsWith("/VqTestDecoder64.so"));
    ASSERT_EQ(l.displayNames.size(), l.count());
    for (int k = 1; k < l.count(); ++k)
        EXPECT_LE(l.displayNames.at(k - 1).compare(l.displayNames.at(k), Qt::CaseInsensitive), 0);
}

TEST(DecoderPluginLists, FilesThatAreNoPluginsAreLeftOut) {
    QTemporaryDir dir;
    QFile junk(dir.path() + "/VqJunk64.so");
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write("not a library");
    junk.close();
    EXPECT_TRUE(scanDecoderPluginFolder(dir.path()).isEmpty());
    EXPECT_TRUE(scanDecoderPluginFolder(dir.path() + "/missing").isEmpty());
}
