// The plug-in catalogue: scanning plugin/x64, the DecodeEnv.vqr cache, lookups
// and quick-set answers.
#include "DecodeEnv.h"
#include "engine/la/decode/DecoderPluginLists.h"
#include "engine/plugins/PluginInterface.h"

#include <QDateTime>
#include <QDir>
#include <QFile>

namespace {

DecoderPluginLists sampleLists() {
    DecoderPluginLists l;
    l.displayNames = QStringList{"I2C (Inter-IC)", "SPI", "UART"};
    l.decoderNames = QStringList{"I2C", "SPI", "Async"};
    l.fileNames = QStringList{"/p/VqI2C64.so", "/p/VqSPI64.so", "/p/VqUART64.so"};
    return l;
}

class Catalogue : public DecodeEnv {
protected:
    void TearDown() override {
        setDecoderPluginFolder(QString());
        setDecoderPluginLists(DecoderPluginLists());
        DecodeEnv::TearDown();
    }
    // A plug-in folder of the test's own.
    QString folder() const { return tmp.path() + "/plugins/"; }
    void copyPlugin(const QString& name) {
        QDir().mkpath(folder());
        ASSERT_TRUE(QFile::copy(pluginDir() + name, folder() + name));
    }
    void writeFile(const QString& name, const QByteArray& bytes) {
        QDir().mkpath(folder());
        QFile f(folder() + name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
};

} // namespace

TEST_F(Catalogue, LookupByShortThenDisplayNameIgnoringCase) {
    setDecoderPluginLists(sampleLists());
    struct {
        const char* name;
        int index;
    } cases[] = {{"i2c", 0}, {"SPI", 1}, {"uart", 2}, {"async", 2}, {"i2c (inter-ic)", 0}, {"CAN", -1}};
    for (const auto& c : cases)
        EXPECT_EQ(findDecoderIndex(c.name), c.index) << c.name;
    EXPECT_EQ(decoderDisplayName("ASYNC"), "UART");
    EXPECT_EQ(decoderDisplayName("CAN"), QString());
    // The file path takes exact names only.
    EXPECT_EQ(decoderFilePath("Async"), "/p/VqUART64.so");
    EXPECT_EQ(decoderFilePath("UART"), "/p/VqUART64.so");
    EXPECT_EQ(decoderFilePath("async"), QString());
}

// The program's own folder holds the product and test plug-ins; the broken
// ones that give no name are left out, and the one whose GetDisplayName fails
// is listed under its short name.
TEST_F(Catalogue, ScanOfTheProgramFolder) {
    const DecoderPluginLists l = scanDecoderPluginFolder(pluginDir());
    for (const char* name : {"I2C", "TEST", "BRKDEC"})
        EXPECT_GE(l.decoderNames.indexOf(name), 0) << name;
    const int brk = l.decoderNames.indexOf("BRKDEC");
    ASSERT_GE(brk, 0);
    EXPECT_EQ(l.displayNames.at(brk), "BRKDEC");
    EXPECT_TRUE(l.fileNames.at(brk).endsWith("/VqTestBrokenDecoder64.so"));
    for (const QString& f : l.fileNames) {
        EXPECT_FALSE(f.endsWith("VqTestBrokenInfoThrows64.so"));
        EXPECT_FALSE(f.endsWith("VqTestBrokenNoExports64.so"));
    }
    for (int k = 1; k < l.count(); ++k)
        EXPECT_LE(l.displayNames.at(k - 1).compare(l.displayNames.at(k), Qt::CaseInsensitive), 0);
    EXPECT_EQ(l.displayNames.size(), l.fileNames.size());
}

TEST_F(Catalogue, CacheRecordsAndTheirRefresh) {
    copyPlugin("VqTestBrokenDecoder64.so");
    copyPlugin("VqTestBrokenInfoThrows64.so");
    writeFile("VqJunk64.so", "not a library");
    setDecoderPluginFolder(folder());
    buildCatalogue();
    const QString cache = workDir + "DecodeEnv.vqr";
    ASSERT_TRUE(QFile::exists(cache));
    const QString key = "/plugin/x64/VqTestBrokenDecoder64.so";
    const QFileInfo fi(folder() + "VqTestBrokenDecoder64.so");

    PluginCacheRecord rec;
    ASSERT_EQ(readPluginCacheEntry(cache, key, &rec, int(sizeof rec)), 0);
    EXPECT_EQ(rec.fileSize, quint64(fi.size()));
    EXPECT_STREQ(rec.shortName, "BRKDEC");
    EXPECT_STREQ(rec.displayName, "BRKDEC");
    EXPECT_EQ(rec.modifiedMs, fi.lastModified().toMSecsSinceEpoch());
    for (const char* skipped : {"/plugin/x64/VqJunk64.so", "/plugin/x64/VqTestBrokenInfoThrows64.so"})
        EXPECT_NE(readPluginCacheEntry(cache, skipped, &rec, int(sizeof rec)), 0) << skipped;
    EXPECT_EQ(decoderPluginLists().decoderNames, QStringList{"BRKDEC"});

    // A record of the same size and time stands for the file: it is not
    // loaded (it could not be: its bytes are no library).
    writeFile("VqFake64.so", QByteArray(300, 'x'));
    const QFileInfo fake(folder() + "VqFake64.so");
    const QString fakeKey = "/plugin/x64/VqFake64.so";
    PluginCacheRecord made;
    std::memset(&made, 0, sizeof made);
    made.fileSize = 300;
    made.modifiedMs = fake.lastModified().toMSecsSinceEpoch();
    std::strcpy(made.shortName, "FAKE");
    std::strcpy(made.displayName, "A fake decoder");
    ASSERT_TRUE(writePluginCacheEntry(cache, fakeKey, reinterpret_cast<const unsigned char*>(&made), 80));
    buildCatalogue();
    EXPECT_EQ(decoderPluginLists().decoderNames, (QStringList{"FAKE", "BRKDEC"}));
    EXPECT_EQ(decoderPluginLists().displayNames, (QStringList{"A fake decoder", "BRKDEC"}));
    EXPECT_EQ(decoderFilePath("FAKE"), fake.absoluteFilePath());

    // Another size: asked again, found wanting, dropped from lists and cache.
    writeFile("VqFake64.so", QByteArray(301, 'x'));
    buildCatalogue();
    EXPECT_EQ(decoderPluginLists().decoderNames, QStringList{"BRKDEC"});
    EXPECT_NE(readPluginCacheEntry(cache, fakeKey, &rec, int(sizeof rec)), 0);
    EXPECT_EQ(readPluginCacheEntry(cache, key, &rec, int(sizeof rec)), 0);
}

// Plug-in files that are not whole libraries (a copy cut short, a header with
// nothing behind it) are refused before they are loaded: a loader would map
// them and fault. The refusal is told once and kept while the file stays as
// it is; a changed file is looked at again.
TEST_F(Catalogue, CutShortPluginFilesAreRefusedOnce) {
    QFile real(pluginDir() + "VqTestBrokenDecoder64.so");
    ASSERT_TRUE(real.open(QIODevice::ReadOnly));
    const QByteArray whole = real.readAll();
    const quint64 mapped = mappedExtent(whole);
    ASSERT_GT(mapped, 64u);
    copyPlugin("VqTestBrokenDecoder64.so");
    const struct {
        const char* file;
        QByteArray bytes;
    } cut[] = {
        {"VqHalf64.so", whole.left(int(mapped / 2))},
        {"VqHeaderOnly64.so", whole.left(64)},
        {"VqOneByteShort64.so", whole.left(int(mapped) - 1)},
    };
    for (const auto& c : cut)
        writeFile(c.file, c.bytes);

    QStringList refusals;
    static QStringList* seen = nullptr;
    seen = &refusals;
    const QtMessageHandler previous =
        qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString& text) {
            if (text.contains("does not load"))
                *seen << text;
        });
    const DecoderPluginLists first = scanDecoderPluginFolder(folder());
    const DecoderPluginLists again = scanDecoderPluginFolder(folder());
    EXPECT_EQ(first.decoderNames, QStringList{"BRKDEC"});
    EXPECT_EQ(again.decoderNames, QStringList{"BRKDEC"});
    EXPECT_EQ(refusals.size(), 3) << refusals.join('\n').toStdString();
    for (const auto& c : cut)
        EXPECT_EQ(refusals.filter(c.file).size(), 1) << c.file;
    EXPECT_EQ(pluginShortName(folder() + "VqHalf64.so"), QString());

    // Made whole again: asked, and listed.
    refusals.clear();
    writeFile("VqHalf64.so", whole);
    EXPECT_EQ(scanDecoderPluginFolder(folder()).decoderNames, (QStringList{"BRKDEC", "BRKDEC"}));
    EXPECT_TRUE(refusals.filter("VqHalf64.so").isEmpty());
    qInstallMessageHandler(previous);
    seen = nullptr;
}

TEST_F(Catalogue, FoldersWithoutPlugins) {
    writeFile("VqJunk64.so", "not a library");
    EXPECT_TRUE(scanDecoderPluginFolder(folder()).isEmpty());
    EXPECT_TRUE(scanDecoderPluginFolder(folder() + "missing/").isEmpty());
}

TEST_F(Catalogue, AskingOnePluginFile) {
    EXPECT_EQ(pluginShortName(pluginDir() + "VqI2C64.so"), "I2C");
    EXPECT_EQ(pluginDisplayName(pluginDir() + "VqI2C64.so"), "I2C");
    EXPECT_EQ(pluginRoleCount(pluginDir() + "VqI2C64.so"), 2);
    for (const char* bad : {"VqTestBrokenInfoThrows64.so", "VqTestBrokenNoExports64.so", "VqMissing64.so"}) {
        EXPECT_EQ(pluginShortName(pluginDir() + bad), QString()) << bad;
        EXPECT_EQ(pluginRoleCount(pluginDir() + bad), 0) << bad;
    }
}

TEST_F(Catalogue, QuickSetAnswers) {
    // SDIO needs no plug-in at all: the lists are empty here.
    setDecoderPluginFolder(folder());
    setDecoderPluginLists(DecoderPluginLists());
    QuickSetInfo q;
    std::memset(&q, 0xAB, sizeof q);
    ASSERT_TRUE(getPluginQuickSetInfo("sdio", &q));
    EXPECT_EQ(q.channelCount, 6u);
    EXPECT_EQ(q.level, 800u);
    EXPECT_EQ(q.sampleRate, 0u);

    setDecoderPluginFolder(pluginDir());
    scanPlugins(QString());
    ASSERT_TRUE(getPluginQuickSetInfo("I2C", &q)); // its own GetQuickSetInfo
    EXPECT_EQ(q.channelCount, 2u);
    EXPECT_EQ(q.level, 1600u);
    EXPECT_EQ(q.sampleRate, 50000000u);
    ASSERT_TRUE(getPluginQuickSetInfo("BRKDEC", &q)); // from PluginInfo
    EXPECT_EQ(q.channelCount, 1u);
    EXPECT_EQ(q.level, 1600u);
    EXPECT_EQ(q.sampleRate, 0u);
    EXPECT_FALSE(getPluginQuickSetInfo("NOSUCH", &q));
}
