// The decoder host: binding, host messages, capture geometry, settings and
// decode runs, with the I2C plug-in and the misbehaving test plug-ins.
#include "DecodeEnv.h"
#include "engine/foundation/SampleStore.h"
#include "engine/foundation/vQDataStream.h"
#include "engine/la/decode/CustRptColumn.h"
#include "engine/la/decode/CustRptView.h"
#include "engine/la/decode/DecoderPluginLists.h"
#include "engine/la/decode/LaDecodeHandler.h"
#include "engine/la/decode/LaDecodeThread.h"
#include "engine/la/decode/ResultCopyFile.h"
#include "engine/waveform/ChInfo.h"
#include "engine/waveform/LaLabelTable.h"

#include <QBuffer>
#include <QLibrary>
#include <QMutex>
#include <QTemporaryFile>

#include <cstring>
#include <fcntl.h>
#include <memory>
#include <sys/mman.h>
#include <unistd.h>
#include <functional>
#include <thread>
#include <vector>

namespace {

// Fills store with level changes: (time in ps, 2-byte value).
void fillStore(cSampleStore& s, const std::vector<std::pair<quint64, quint16>>& changes) {
    s.allocateRamLists();
    s.recordWidth = 2;
    for (const auto& c : changes) {
        unsigned long long t = c.first;
        s.timestamps->append(&t);
        const unsigned char v[2] = {quint8(c.second), quint8(c.second >> 8)};
        s.values->appendMany(v, 2);
        s.lastTimestamp = t;
    }
    s.finishAndMap();
}

// An I2C write of the given bytes (SCL channel 0, SDA channel 1), one step
// every 10 samples; only changes are stored.
std::vector<std::pair<quint64, quint16>> i2cWrite(const std::vector<quint8>& bytes) {
    std::vector<std::pair<quint64, quint16>> out;
    quint64 t = 0;
    auto level = [&](int scl, int sda) {
        const quint16 v = quint16(scl | (sda << 1));
        if (out.empty() || out.back().second != v)
            out.emplace_back(t, v);
        t += 50000;
    };
    level(1, 1);
    level(1, 0); // START
    level(0, 0);
    for (quint8 b : bytes) {
        for (int i = 7; i >= 0; --i) {
            const int bit = (b >> i) & 1;
            level(0, bit);
            level(1, bit);
            level(0, bit);
        }
        level(0, 0); // ACK
        level(1, 0);
        level(0, 0);
    }
    level(1, 0);
    level(1, 1); // STOP
    level(1, 1);
    return out;
}

template <typename T> T testExport(const char* name, const char* file = "VqTestBrokenDecoder64.so") {
    QLibrary lib(DecodeEnv::pluginDir() + file);
    return reinterpret_cast<T>(lib.resolve(name));
}

// A view of one decode label on a plug-in without report column names.
class TrialDecodeView : public CustRptView {
public:
    explicit TrialDecodeView(cSampleStore* s) : store(s) {
        CHINFO r;
        zeroChInfo(r);
        initProtocolLabel(r, 0, "BRKNOCOL", "BRKNOCOL", 1, 20);
        labels.append(r);
        freeChInfo(r);
    }
    LaLabelTable& custLabels() override { return labels; }
    cSampleStore* custSampleStore() override { return store; }
    bool prepareDecodeHandler(int, LaDecodeHandler*) override { return false; }
    qint64 custTriggerTime() override { return 0; }
    quint64 custCaptureStartMs() override { return 0; }
    quint64 custSampleRate() override { return 200000000; }
    LabelValueFormatter labelValueFormatter() override { return nullptr; }

    LaLabelTable labels;
    cSampleStore* store;
};

class DecodeHost : public DecodeEnv {
protected:
    void SetUp() override {
        DecodeEnv::SetUp();
        // Changes at samples 2, 4, 7, 9 with values 0x11, 0x22, 0x33, 0x44.
        fillStore(store, {{10000, 0x11}, {20000, 0x22}, {35000, 0x33}, {45000, 0x44}});
    }
    void TearDown() override {
        cResultCopyFile::setBudgetSource(nullptr);
        cResultCopyFile::setFreeSpaceSource(nullptr);
        DecodeEnv::TearDown();
    }

    // A handler bound to a plug-in, fed the store, with the view's wiring.
    std::unique_ptr<LaDecodeHandler> handler(const QString& file = "VqTestBrokenDecoder64.so",
                                             int mode = kEcho, int param = 0) {
        auto h = std::make_unique<LaDecodeHandler>();
        QObject::connect(h.get(), &LaDecodeHandler::sig_resultReady, h.get(),
                         &LaDecodeHandler::onThreadFinished, Qt::QueuedConnection);
        QObject::connect(h.get(), &LaDecodeHandler::sig_Exception, h.get(),
                         [this](const QString& text) { errors << text; });
        QObject::connect(h.get(), &LaDecodeHandler::sig_DecodeProgress, h.get(),
                         [this](int p, int f) { progress << qMakePair(p, f); });
        EXPECT_TRUE(h->loadPlugin(pluginDir() + file));
        h->setCaptureData(&store, nullptr, false, kRate, 20000, 0);
        h->loadDefaultSettings();
        h->setting.settingWords[0] = mode;
        h->setting.settingWords[1] = param;
        return h;
    }
    bool run(LaDecodeHandler& h) {
        if (!h.startDecode())
            return false;
        return waitUntil([&] { return !h.isBusy(); });
    }

    cSampleStore store;
    QStringList errors;
    QVector<QPair<int, int>> progress;
};

} // namespace

TEST_F(DecodeHost, SampleStateCallbackWalksAndJumps) {
    LaDecodeThread w(nullptr);
    w.store = &store;
    w.psPerSample = 5000;
    w.lastTime = 45000;
    LaDecodeThread::setCurrent(&w);
    struct {
        qint64 index;
        qint64 next;
        int state; // -1: first 8 bytes zeroed
    } cases[] = {
        {0, 4, 0x11}, // before the first change: its state, the second's index
        {2, 4, 0x11},  {3, 4, 0x11}, {4, 7, 0x22}, {6, 7, 0x22}, {7, 9, 0x33}, {2, 4, 0x11}, // a jump back
        {8, 9, 0x33},  {9, -1, -1}, // the last change and after
        {100, -1, -1}, {-1, -1, -1},
    };
    for (const auto& c : cases) {
        uint8_t state[16];
        std::memset(state, 0xEE, sizeof state);
        EXPECT_EQ(LaDecodeThread::sampleStateCallback(c.index, state), c.next) << c.index;
        if (c.state < 0)
            EXPECT_EQ(QByteArray(reinterpret_cast<char*>(state), 8), QByteArray(8, '\0')) << c.index;
        else
            EXPECT_EQ(state[0], c.state) << c.index;
    }
    EXPECT_EQ(LaDecodeThread::stopCheckCallback(nullptr, nullptr, 1), 0);
    LaDecodeThread::setCurrent(nullptr);
    uint8_t state[16];
    EXPECT_EQ(LaDecodeThread::sampleStateCallback(0, state), -1);
    EXPECT_EQ(LaDecodeThread::stopCheckCallback(nullptr, nullptr, 1), 1);
}

// The messages the plug-in holds after binding: working directory, labels,
// capture times.
TEST_F(DecodeHost, BindingSendsLabelsAndTimes) {
    CHINFO labels[5];
    for (CHINFO& l : labels)
        zeroChInfo(l);
    initChannelLabel(labels[0], 3, 20);
    initBusLabel(labels[1], 4, 3, 20);
    initProtocolLabel(labels[2], 0, "BRKDEC", "BRKDEC", 1, 20);
    initBusLabel(labels[3], 8, 1, 20);
    setLabelName(labels[3], "One");
    labels[2].iValueDisplayType = VALUE_DEC;
    labels[2].iColorIdx = 5;

    auto h = handler();
    h->setLabelTable(labels, 4, 2);
    h->setDeviceCode(0);
    CURSOR_INFO cursors;
    std::memset(&cursors, 0, sizeof cursors);
    cursors.i64Pos[kTriggerCursor] = 20000;
    cursors.i64Pos[0] = 50000;
    h->setMarkerPositions(&cursors);
    h->setCaptureData(&store, nullptr, false, kRate, 20000, 1700000000000ull);

    EXPECT_EQ(h->setting.displayRadix, quint32(VALUE_DEC));
    EXPECT_EQ(h->setting.colourIndex, 5);
    EXPECT_EQ(h->setting.PositionTable[VQ_POS_TRIGGER], 4u);
    EXPECT_EQ(h->setting.PositionTable[VQ_POS_CURSOR_A], 10u);

    auto table = testExport<const ChannelLabelTable* (*)()>("TestLabelTable")();
    ASSERT_EQ(table, h->channelLabelTable());
    struct {
        int channel, kind;
        const char* name;
    } rows[] = {{3, 1, "CH-03"}, {4, 2, "Bus_[6:4]"}, {5, 3, ""}, {6, 9999, ""}, {8, 2, "One"}, {0, 0, ""}};
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(table->rows[i].channel, rows[i].channel) << i;
        EXPECT_EQ(table->rows[i].kind, rows[i].kind) << i;
        EXPECT_STREQ(table->rows[i].name, rows[i].name) << i;
    }
    EXPECT_EQ(QString(testExport<const char* (*)()>("TestWorkDir")()), workDir);

    const CaptureTimeInfo* t = testExport<const CaptureTimeInfo* (*)()>("TestTimeInfo")();
    EXPECT_EQ(t->size, 96u);
    EXPECT_EQ(t->sampleRate, kRate);
    EXPECT_EQ(t->psPerSample, 5000u);
    EXPECT_EQ(t->firstTimePs, 10000u);
    EXPECT_EQ(t->lastTimePs, 45000u);
    EXPECT_EQ(t->startUs, 1700000000000000ull);
    EXPECT_EQ(t->endUs, 1700000000000000ull); // 35 ns truncate to 0 us
    EXPECT_EQ(t->triggerTimePs, 20000u);
    EXPECT_EQ(t->firstPosition, 2u);
    EXPECT_EQ(t->lastPosition, 9u);
    EXPECT_EQ(h->setting.captureStart, 2);
    EXPECT_EQ(h->setting.captureEnd, 9);
    EXPECT_EQ(h->setting.PositionTable[0], 9u);
    EXPECT_EQ(h->setting.sampleCount, 4);
}

TEST_F(DecodeHost, CaptureTimeGeometry) {
    struct {
        quint64 rate;
        quint64 startMs;
        quint64 ps;
        quint64 startUs;
    } cases[] = {
        {kRate, 0, 5000, 0}, {2000000000000ull, 0, 1, 0}, {0, 5, 1, 5000}, {1000000, 7, 1000000, 7000}};
    LaDecodeHandler h;
    for (const auto& c : cases) {
        h.setCaptureData(&store, nullptr, false, c.rate, 30000000, c.startMs);
        EXPECT_EQ(h.ps(), c.ps) << c.rate;
        EXPECT_EQ(h.captureTimeInfo().startUs, c.startUs) << c.rate;
        if (!c.startMs)
            EXPECT_EQ(h.captureTimeInfo().triggerUs + h.captureTimeInfo().endUs, 0u);
        else
            EXPECT_EQ(h.captureTimeInfo().triggerUs, c.startUs + 29); // (30 us - 10 ns) truncated
    }
    cSampleStore empty;
    h.setCaptureData(&empty, nullptr, false, kRate, 7, 9);
    EXPECT_EQ(h.captureTimeInfo().lastTimePs, 0u);
    EXPECT_EQ(h.captureTimeInfo().startUs, 0u);
    EXPECT_EQ(h.captureTimeInfo().triggerTimePs, 7u);
    EXPECT_EQ(h.setting.sampleCount, 0);
}

TEST_F(DecodeHost, BrokenFilesAreReportedNotRun) {
    QFile junk(tmp.path() + "/VqJunk64.so");
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write("not a library");
    junk.close();
    LaDecodeHandler h;
    QStringList seen;
    QObject::connect(&h, &LaDecodeHandler::sig_Exception, [&](const QString& t) { seen << t; });
    EXPECT_FALSE(h.loadPlugin(junk.fileName()));
    EXPECT_FALSE(h.isLoaded());
    ASSERT_EQ(seen.size(), 1);
    EXPECT_TRUE(seen[0].contains("VqJunk64.so"));
    // Half of a real plug-in: refused before the loader maps it (it would fault).
    QFile real(pluginDir() + "VqTestBrokenDecoder64.so");
    ASSERT_TRUE(real.open(QIODevice::ReadOnly));
    QFile half(tmp.path() + "/VqHalf64.so");
    ASSERT_TRUE(half.open(QIODevice::WriteOnly));
    const QByteArray whole = real.readAll();
    half.write(whole.left(int(mappedExtent(whole) / 2)));
    half.close();
    EXPECT_FALSE(h.loadPlugin(half.fileName()));
    EXPECT_FALSE(h.isLoaded());
    ASSERT_EQ(seen.size(), 2);
    EXPECT_TRUE(seen[1].contains("VqHalf64.so"));
    h.setCaptureData(&store, nullptr, false, kRate, 0, 0);
    EXPECT_FALSE(h.startDecode());

    // Loads, but offers nothing to call: every use is skipped.
    ASSERT_TRUE(h.loadPlugin(pluginDir() + "VqTestBrokenNoExports64.so"));
    EXPECT_FALSE(h.startDecode());
    EXPECT_FALSE(h.isBusy());
    EXPECT_EQ(h.channelText(0), QString());
    EXPECT_EQ(h.reportColumnHeader(), QString());
    EXPECT_EQ(h.columnWidthTable(), nullptr);
    EXPECT_FALSE(h.decodeNow(true));

    // A plug-in that throws while asked for its info is bound and survives.
    seen.clear();
    ASSERT_TRUE(h.loadPlugin(pluginDir() + "VqTestBrokenInfoThrows64.so"));
    EXPECT_EQ(seen, QStringList{"Decoder Exception(no info)"});
}

TEST_F(DecodeHost, SwitchingPluginsAndSettingsValidity) {
    auto deleteCount = testExport<int (*)()>("TestDeleteNotifyCount");
    LaDecodeHandler h;
    h.setting.settingWords[5] = 77;
    ASSERT_TRUE(h.loadPlugin(pluginDir() + "VqTestBrokenDecoder64.so"));
    EXPECT_EQ(h.setting.settingWords[5], 77); // a fresh handler gets no defaults
    EXPECT_FALSE(h.isSettingsValid());
    h.loadDefaultSettings();
    h.setting.settingWords[1] = 9;
    ASSERT_TRUE(h.loadPlugin(pluginDir() + "VqTestBrokenDecoder64.so")); // same file: untouched
    EXPECT_EQ(h.setting.settingWords[1], 9);
    EXPECT_TRUE(h.isSettingsValid());

    const int before = deleteCount();
    ASSERT_TRUE(h.loadPlugin(pluginDir() + "VqI2C64.so"));
    EXPECT_EQ(deleteCount(), before + 1);
    EXPECT_EQ(h.setting.roleCount, 2); // the I2C defaults
    EXPECT_FALSE(h.isSettingsValid());
    EXPECT_EQ(h.channelName(1), "DATA");
    EXPECT_TRUE(h.channelText(1).startsWith("1 "));
    EXPECT_TRUE(h.reportColumnHeader().startsWith("Clock"));
}

TEST_F(DecodeHost, SettingsBlockVersionsAndRemapping) {
    LaDecodeHandler a;
    a.setting.settingsFlags = 0x1234;
    a.setting.sampleRate = 123456789;
    for (int i = 0; i < 32; ++i)
        a.setting.settingWords[i] = i * 3 - 7;
    for (int i = 0; i < 256; ++i)
        a.setting.roleChannels[i] = i;
    a.setting.roleCount = 3;
    a.setting.displayFlags = 0x8004;
    struct {
        int version;
        int bytes;
        qint32 roleCount;
        quint32 displayFlags;
    } cases[] = {{101, 1162, 0, 0}, {104, 1170, 3, 0}, {105, 1174, 3, 0x8004}, {107, 1174, 3, 0x8004}};
    for (const auto& c : cases) {
        QByteArray bytes;
        {
            vQDataStream out(&bytes, QIODevice::WriteOnly);
            a.saveSettings(out, c.version);
        }
        EXPECT_EQ(bytes.size(), c.bytes) << c.version;
        EXPECT_EQ(bytes.left(2), QByteArray("\x12\x34", 2)); // the stream is big-endian
        LaDecodeHandler b;
        vQDataStream in(&bytes, QIODevice::ReadOnly);
        ASSERT_TRUE(b.loadSettings(in, c.version)) << c.version;
        EXPECT_TRUE(b.isSettingsValid());
        EXPECT_EQ(b.setting.settingsFlags, 0x1234);
        EXPECT_EQ(b.setting.sampleRate, 123456789);
        EXPECT_EQ(std::memcmp(b.setting.settingWords, a.setting.settingWords, 128), 0);
        EXPECT_EQ(std::memcmp(b.setting.roleChannels, a.setting.roleChannels, 1024), 0);
        EXPECT_EQ(b.setting.roleCount, c.roleCount) << c.version;
        EXPECT_EQ(b.setting.displayFlags, c.displayFlags) << c.version;
        // The load that follows keeps them.
        ASSERT_TRUE(b.loadPlugin(pluginDir() + "VqTestBrokenDecoder64.so"));
        EXPECT_TRUE(b.isSettingsValid());
    }

    // A short block changes nothing.
    QByteArray bytes;
    {
        vQDataStream out(&bytes, QIODevice::WriteOnly);
        a.saveSettings(out, 107);
    }
    bytes.chop(10);
    LaDecodeHandler b;
    b.setting.sampleRate = 42;
    vQDataStream in(&bytes, QIODevice::ReadOnly);
    EXPECT_FALSE(b.loadSettings(in, 107));
    EXPECT_EQ(b.setting.sampleRate, 42);
    EXPECT_FALSE(b.isSettingsValid());

    // Remapped: channels from 16 on move to 2 + (ch - 16 - 1).
    QByteArray remapped;
    {
        vQDataStream out(&remapped, QIODevice::WriteOnly);
        a.saveSettingsRemapped(out, 16, 2, 1, 107);
    }
    LaDecodeHandler c;
    vQDataStream in2(&remapped, QIODevice::ReadOnly);
    ASSERT_TRUE(c.loadSettings(in2, 107));
    EXPECT_EQ(c.setting.roleChannels[15], 15);
    EXPECT_EQ(c.setting.roleChannels[16], 1);
    EXPECT_EQ(c.setting.roleChannels[20], 5);
}

TEST_F(DecodeHost, OffsetModeAndQuickSetting) {
    auto h = handler();
    h->setting.roleChannels[0] = 40;
    h->setChannelOffsetMode(true, false);
    EXPECT_EQ(h->setting.roleChannels[0], 8);
    EXPECT_EQ(h->setting.channelCount, 32);
    h->setChannelOffsetMode(false, false);
    EXPECT_EQ(h->setting.roleChannels[0], 40);
    h->setChannelOffsetMode(true, true);
    EXPECT_EQ(h->setting.roleChannels[0], 40);

    QuickSetting q;
    std::memset(&q, 0, sizeof q);
    q.hasSettingWords = 1;
    q.settingWords[3] = 99;
    q.flagsMode = 2;
    q.flags = 0x10;
    q.roleChannels[0] = -1;
    q.roleChannels[1] = 6;
    q.roleCount = 2;
    h->applyQuickSetting(q, true);
    EXPECT_EQ(h->setting.settingWords[3], 99);
    EXPECT_EQ(h->setting.settingsFlags, 0x11); // defaults' bit 0, ORed bit 4
    EXPECT_EQ(h->setting.roleChannels[0], -1);
    EXPECT_EQ(h->setting.roleChannels[1], 6);
    EXPECT_EQ(h->setting.roleCount, 2);
    EXPECT_TRUE(h->isSettingsValid());

    qint32 roles[2] = {12, 13};
    h->setRoleChannels(roles, 2);
    h->loadDefaultSettings(); // keeps the role channels just set
    EXPECT_EQ(h->setting.roleChannels[0], 12);
    EXPECT_EQ(h->setting.roleCount, 1);
}

// A decode of the crafted capture: results, index bytes and the report
// section arrive; the section is gone once read.
TEST_F(DecodeHost, EchoDecodeFillsTheStore) {
    auto h = handler();
    ASSERT_TRUE(run(*h));
    EXPECT_TRUE(errors.isEmpty()) << qPrintable(errors.join('|'));
    EXPECT_TRUE(h->isDecoded());
    ASSERT_EQ(h->results(), 4u);
    const quint32 codes[] = {0x11, 0x22, 0x33, 0}; // the last change reads as outside
    const qint64 positions[] = {2, 4, 7, 9};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(h->resultCodes()[i], codes[i]) << i;
        EXPECT_EQ(h->resultPositions()[i], positions[i]) << i;
    }
    ASSERT_EQ(h->indexByteCount(), 4u);
    EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(h->indexBytes()), 4), QByteArray(4, '\x01'));
    EXPECT_EQ(progress.first(), qMakePair(0, 5));
    EXPECT_EQ(progress.last(), qMakePair(1000, 6));
    qint64 size = 0;
    bool fromFile = true;
    const char* report = h->reportText(&size, &fromFile);
    ASSERT_NE(report, nullptr);
    EXPECT_EQ(QByteArray(report, int(size)), "REPORT 4");
    EXPECT_FALSE(fromFile);
    const QByteArray name = QByteArray("/") + QByteArray(h->setting.reportName);
    EXPECT_EQ(name.size(), 32); // cut to 31 characters
    EXPECT_EQ(name.left(4), "/TMP");
    EXPECT_EQ(name.mid(12), "_VqTestBrokenDecoder");
    EXPECT_LT(shm_open(name.constData(), O_RDONLY, 0), 0);

    h->clearResults();
    EXPECT_EQ(h->results(), 0u);
    EXPECT_EQ(h->resultCodes(), nullptr);
    EXPECT_EQ(h->indexBytes(), nullptr);
    EXPECT_EQ(h->reportText(&size), nullptr);
}

// A synchronous decode whose caller never opened the report (it stopped, or
// the run found nothing) leaves no section behind in shared memory.
TEST_F(DecodeHost, UnreadSectionGoesWithTheResults) {
    for (const bool destroy : {false, true}) {
        auto h = handler();
        ASSERT_TRUE(h->decodeNow(false)) << destroy;
        const QByteArray name = QByteArray("/") + QByteArray(h->setting.reportName);
        const int fd = shm_open(name.constData(), O_RDONLY, 0);
        ASSERT_GE(fd, 0) << destroy; // the fixture: the plug-in wrote it
        close(fd);
        if (destroy)
            h.reset();
        else
            h->clearResults();
        EXPECT_LT(shm_open(name.constData(), O_RDONLY, 0), 0) << destroy;
    }
}

// Two programs whose handlers sit at one address name their sections apart;
// one program keeps one name a handler.
TEST(DecodeReportSection, NameTellsProcessesApart) {
    const quintptr at = 0x5555abcd1230;
    const QString a = LaDecodeHandler::reportSectionName(at, 100, "VqI2C64.so");
    EXPECT_EQ(a, LaDecodeHandler::reportSectionName(at, 100, "VqI2C64.so"));
    EXPECT_NE(a, LaDecodeHandler::reportSectionName(at, 101, "VqI2C64.so"));
    EXPECT_NE(a, LaDecodeHandler::reportSectionName(at + 0x40, 100, "VqI2C64.so"));
    EXPECT_TRUE(a.startsWith("TMP"));
    EXPECT_EQ(a.mid(11), "_VqI2C64.so");
}

TEST_F(DecodeHost, I2cDecodeOfACraftedBus) {
    fillStore(store, i2cWrite({0xA0, 0xA5}));
    auto h = handler("VqI2C64.so");
    ASSERT_TRUE(run(*h));
    EXPECT_TRUE(errors.isEmpty()) << qPrintable(errors.join('|'));
    ASSERT_GT(h->results(), 0u);
    QStringList texts;
    for (quint32 i = 0; i < h->results(); ++i) {
        char text[128] = {};
        h->pfnDataConv(&h->setting, h->resultCodes()[i], text, 128);
        texts << text;
    }
    const QString all = texts.join('|');
    EXPECT_TRUE(all.contains("50")) << qPrintable(all);
    EXPECT_TRUE(all.contains("A5")) << qPrintable(all);
    qint64 size = 0;
    bool fromFile = false;
    ASSERT_NE(h->reportText(&size, &fromFile), nullptr); // through ReportTextCallback
    EXPECT_TRUE(fromFile);
    EXPECT_GT(size, 0);
}

TEST_F(DecodeHost, MisbehavingAnalysisEndsCleanly) {
    struct {
        int mode;
        const char* error; // contained in the one reported text; null: none
        quint32 results;
    } cases[] = {
        {kThrowStd, "Decoder Exception(bad frame)", 0},      {kThrowOther, "Decoder Exception(Unknown)", 0},
        {kNegative, "Invalid result count -5", 0},           {kAbsurd, "result arrays do not hold them", 0},
        {kBadPointers, "result arrays do not hold them", 0}, {kNullCodes, nullptr, 1000},
    };
    for (const auto& c : cases) {
        errors.clear();
        progress.clear();
        auto h = handler("VqTestBrokenDecoder64.so", c.mode);
        ASSERT_TRUE(run(*h)) << c.mode;
        if (c.error) {
            ASSERT_EQ(errors.size(), 1) << c.mode;
            EXPECT_TRUE(errors[0].contains(c.error)) << qPrintable(errors[0]);
        } else {
            EXPECT_TRUE(errors.isEmpty()) << c.mode;
        }
        EXPECT_EQ(h->results(), c.results) << c.mode;
        EXPECT_EQ(h->resultCodes(), nullptr) << c.mode;
        EXPECT_EQ(h->indexBytes(), nullptr) << c.mode;
        EXPECT_EQ(progress.last(), qMakePair(1000, 6)) << c.mode;
    }
}

TEST_F(DecodeHost, IndexBytesGroupResultsOfOnePosition) {
    auto h = handler("VqTestBrokenDecoder64.so", kGroups, 40);
    ASSERT_TRUE(run(*h));
    ASSERT_EQ(h->indexByteCount(), 41u);
    QByteArray expected = QByteArray(31, char(31)) + QByteArray(9, char(9)) + QByteArray(1, char(0x21));
    EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(h->indexBytes()), 41), expected);
}

// Two handlers: the second waits for the lock while the first decodes; an
// abort of the first ends both, without results.
TEST_F(DecodeHost, AbortWhileWaitingForTheLock) {
    auto waiting = testExport<int (*)()>("TestWaiting");
    auto a = handler("VqTestBrokenDecoder64.so", kWaitAbort);
    auto b = handler("VqTestBrokenDecoder64.so", kEcho);
    int bResults = 0;
    QObject::connect(b.get(), &LaDecodeHandler::sig_resultReady, [&] { ++bResults; });
    ASSERT_TRUE(a->startDecode());
    ASSERT_TRUE(waitUntil([&] { return waiting() == 1; }));
    progress.clear();
    ASSERT_TRUE(b->startDecode());
    QThread::msleep(30);
    QCoreApplication::processEvents();
    EXPECT_EQ(progress, (QVector<QPair<int, int>>{{0, 5}})); // only its start
    EXPECT_FALSE(b->onDecodeProgressTimer());
    EXPECT_TRUE(b->isBusy());

    a->abortDecode();
    EXPECT_FALSE(a->isBusy());
    EXPECT_EQ(waiting(), 0);
    ASSERT_TRUE(waitUntil([&] { return !b->isBusy(); }));
    QCoreApplication::processEvents();
    EXPECT_EQ(bResults, 0);
    EXPECT_EQ(a->results(), 0u);
    EXPECT_EQ(b->results(), 0u);
    EXPECT_FALSE(a->isDecoded());
    EXPECT_FALSE(b->isDecoded());
}

// Starts while a decode runs: the last one waits for it, the ones between
// never run, and the running one's results are dropped.
TEST_F(DecodeHost, StartsWhileRunningQueueOneWorker) {
    auto analyses = testExport<int (*)()>("TestAnalysisCount");
    auto h = handler("VqTestBrokenDecoder64.so", kSlow, 150);
    int ready = 0;
    QObject::connect(h.get(), &LaDecodeHandler::sig_resultReady, [&] { ++ready; });
    const int before = analyses();
    ASSERT_TRUE(h->startDecode());
    ASSERT_TRUE(h->startDecode());
    h->setting.settingWords[0] = kGroups; // what the third start runs
    h->setting.settingWords[1] = 2;
    ASSERT_TRUE(h->startDecode());
    ASSERT_TRUE(waitUntil([&] { return !h->isBusy(); }));
    EXPECT_EQ(analyses() - before, 2);
    EXPECT_EQ(ready, 2);
    EXPECT_EQ(h->results(), 3u); // the groups run's, not the echo's 4
    EXPECT_EQ(h->resultPositions()[2], 9);
}

// The window changes a running decode's settings and cursors: the run keeps
// the ones it started with, and taking its results keeps the window's.
TEST_F(DecodeHost, SettingsChangedWhileDecodingStayTheWindows) {
    auto inside = testExport<int (*)()>("TestInside");
    auto h = handler("VqTestBrokenDecoder64.so", kSlow, 100);
    ASSERT_TRUE(h->startDecode());
    ASSERT_TRUE(waitUntil([&] { return inside() > 0; }));
    h->setting.settingWords[0] = kGroups;
    h->setting.settingWords[1] = 2;
    h->setting.PositionTable[VQ_POS_CURSOR_A] = 123;
    ASSERT_TRUE(waitUntil([&] { return !h->isBusy(); }));
    EXPECT_EQ(h->results(), 4u); // the echo it started as
    EXPECT_EQ(h->resultPositions()[3], 9);
    EXPECT_EQ(h->setting.settingWords[0], int(kGroups));
    EXPECT_EQ(h->setting.PositionTable[VQ_POS_CURSOR_A], 123u);
}

// The customised report's column listing learns a plug-in's columns from a
// trial decode; one of the same plug-in may be running for the label (a
// remote listing beside a decode): the trial waits for it, as a plug-in
// decodes one capture at a time.
TEST_F(DecodeHost, TrialDecodeOfTheColumnListingWaitsForARunningDecode) {
    const char* file = "VqTestBrokenNoColumns64.so";
    DecoderPluginLists lists;
    lists.displayNames = QStringList{"BRKNOCOL"};
    lists.decoderNames = QStringList{"BRKNOCOL"};
    lists.fileNames = QStringList{pluginDir() + file};
    setDecoderPluginLists(lists);
    auto analyses = testExport<int (*)()>("TestAnalysisCount", file);
    auto overlaps = testExport<int (*)()>("TestOverlaps", file);
    auto inside = testExport<int (*)()>("TestInside", file);
    ASSERT_TRUE(analyses && overlaps && inside);
    auto h = handler(file, kSlow, 400);
    const int before = analyses();
    ASSERT_TRUE(h->startDecode());
    ASSERT_TRUE(waitUntil([&] { return inside() > 0; })); // the decode runs in the plug-in now
    TrialDecodeView view(&store);
    const QList<CustRptSource> sources = customReportSources(view);
    setDecoderPluginLists(DecoderPluginLists());
    ASSERT_TRUE(waitUntil([&] { return !h->isBusy(); }));
    EXPECT_EQ(analyses() - before, 2); // the running decode and the trial
    EXPECT_EQ(overlaps(), 0);
    ASSERT_EQ(sources.size(), 1);
    EXPECT_TRUE(sources[0].isDecode);
}

// The window sets a trigger time or capture while a decode runs: the plug-in's
// messages change only once the run is done (its label table neither freed
// nor rewritten under it), and a synchronous decode waits for the run too.
TEST_F(DecodeHost, HostMessagesWaitForARunningDecode) {
    auto waiting = testExport<int (*)()>("TestWaiting");
    auto release = testExport<void (*)()>("TestRelease");
    auto changed = testExport<int (*)()>("TestMessagesChanged");
    auto told = testExport<const CaptureTimeInfo* (*)()>("TestTimeInfo");
    ASSERT_TRUE(waiting && release && changed && told);
    CHINFO labels[1];
    zeroChInfo(labels[0]);
    initChannelLabel(labels[0], 3, 20);
    auto h = handler("VqTestBrokenDecoder64.so", kHoldMessages);
    h->setLabelTable(labels, 1, 0);
    auto other = handler();
    const struct {
        const char* name;
        std::function<void()> change;
    } cases[] = {
        {"trigger time", [&] { h->setTriggerTime(30000); }},
        {"capture", [&] { h->setCaptureData(&store, nullptr, false, kRate, 25000, 0); }},
        {"another handler's capture",
         [&] { other->setCaptureData(&store, nullptr, false, kRate, 15000, 0); }},
        {"synchronous decode", [&] { other->decodeNow(false); }},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(h->startDecode()) << c.name;
        ASSERT_TRUE(waitUntil([&] { return waiting() == 1; })) << c.name;
        std::atomic<bool> done{false};
        std::thread t([&] {
            c.change();
            done = true;
        });
        EXPECT_FALSE(waitUntil([&] { return done.load(); }, 200)) << c.name;
        release();
        t.join();
        ASSERT_TRUE(waitUntil([&] { return !h->isBusy(); })) << c.name;
        EXPECT_EQ(changed(), 0) << c.name;
    }
    h->setTriggerTime(40000);
    EXPECT_EQ(told()->triggerTimePs, 40000u);
    freeChInfo(labels[0]);
}

TEST_F(DecodeHost, ResultCopiesFollowTheMemoryBudget) {
    std::vector<quint32> data(5000);
    for (size_t i = 0; i < data.size(); ++i)
        data[i] = quint32(i * 7);
    const quint64 bytes = data.size() * 4;
    struct {
        qint64 budgetKiB;
        bool onHeap;
    } cases[] = {{0, false}, {19, false}, {20, true}, {1 << 20, true}};
    for (const auto& c : cases) {
        cResultCopyFile::setBudgetSource([&] { return c.budgetKiB; });
        cResultCopyFile copy;
        cResultCopyFile::Status st;
        const void* p = copy.store(data.data(), bytes, &st);
        ASSERT_NE(p, nullptr) << c.budgetKiB;
        EXPECT_EQ(st, cResultCopyFile::Copied);
        EXPECT_EQ(copy.onHeap(), c.onHeap) << c.budgetKiB;
        EXPECT_EQ(std::memcmp(p, data.data(), bytes), 0);
        EXPECT_EQ(QFileInfo(copy.fileName()).size(), c.onHeap ? 0 : qint64(bytes)) << c.budgetKiB;
        EXPECT_TRUE(copy.fileName().startsWith(workDir + "Temp/Vq"));
        copy.release();
        EXPECT_EQ(copy.copy(), nullptr);
    }

    // Memory that is not there: refused on both roads.
    void* page = mmap(nullptr, 8192, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    ASSERT_NE(page, MAP_FAILED);
    munmap(static_cast<char*>(page) + 4096, 4096);
    for (qint64 budget : {qint64(0), qint64(1 << 20)}) {
        cResultCopyFile::setBudgetSource([&] { return budget; });
        cResultCopyFile copy;
        cResultCopyFile::Status st;
        EXPECT_EQ(copy.store(static_cast<char*>(page) + 4000, 200, &st), nullptr);
        EXPECT_EQ(st, cResultCopyFile::Unreadable);
    }
    munmap(page, 4096);

    // A decode with no budget keeps its results in mapped files.
    cResultCopyFile::setBudgetSource([] { return qint64(0); });
    auto h = handler("VqTestBrokenDecoder64.so", kMany, 300000);
    ASSERT_TRUE(run(*h));
    ASSERT_EQ(h->results(), 300000u);
    EXPECT_FALSE(h->codeCopy->onHeap());
    EXPECT_EQ(QFileInfo(h->positionCopy->fileName()).size(), 300000 * 8);
    EXPECT_EQ(h->resultCodes()[299999], 299999u);
    EXPECT_EQ(h->resultPositions()[123456], 123456);
}

// A plug-in's claim is held against the one mapping its array lies in: what
// runs on into the neighbouring mappings is refused before anything is
// copied, however readable they are, and a copy the disk cannot take is
// refused before the disk is filled.
TEST_F(DecodeHost, ResultClaimsStopAtTheArraysMapping) {
    const size_t page = size_t(sysconf(_SC_PAGESIZE));
    QTemporaryFile backing;
    ASSERT_TRUE(backing.open());
    ASSERT_TRUE(backing.resize(qint64(3 * page)));
    const int fd = int(backing.handle());
    // An anonymous page, the file's first two pages right behind it.
    auto* anon = static_cast<char*>(
        mmap(nullptr, 3 * page, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0));
    ASSERT_NE(anon, MAP_FAILED);
    ASSERT_NE(mmap(anon + page, 2 * page, PROT_READ, MAP_SHARED | MAP_FIXED, fd, 0), MAP_FAILED);
    // The whole file, its middle page made read-only: three pieces of one mapping.
    auto* split = static_cast<char*>(mmap(nullptr, 3 * page, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0));
    ASSERT_NE(split, MAP_FAILED);
    ASSERT_EQ(mprotect(split + page, page, PROT_READ), 0);
    std::memset(split, 0x5a, page);

    struct {
        const char* name;
        const void* data;
        quint64 bytes;
        bool copied;
    } cases[] = {
        {"inside the anonymous page", anon + 100, page - 100, true},
        {"on into the file behind it", anon + 100, page, false},
        {"across the pieces of one file mapping", split, 3 * page, true},
        {"past the file mapping's end", split + page, 2 * page + 8, false},
        {"a count of 2^31 positions", anon, quint64(1) << 34, false},
    };
    for (qint64 budget : {qint64(0), qint64(1 << 20)}) {
        cResultCopyFile::setBudgetSource([&] { return budget; });
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (budget ? ", heap" : ", file"));
            cResultCopyFile copy;
            cResultCopyFile::Status st;
            const void* p = copy.store(c.data, c.bytes, &st);
            EXPECT_EQ(p != nullptr, c.copied);
            EXPECT_EQ(st, c.copied ? cResultCopyFile::Copied : cResultCopyFile::Unreadable);
            if (p)
                EXPECT_EQ(std::memcmp(p, c.data, size_t(c.bytes)), 0);
            else
                EXPECT_EQ(QFileInfo(copy.fileName()).size(), 0);
        }
    }
    munmap(split, 3 * page);
    munmap(anon, 3 * page);

    // Beyond the budget the copy goes to a file: a disk with too little room
    // refuses it unwritten; room that cannot be told does not refuse.
    std::vector<quint32> data(5000, 7);
    const quint64 bytes = data.size() * 4;
    cResultCopyFile::setBudgetSource([] { return qint64(0); });
    struct {
        qint64 room;
        cResultCopyFile::Status status;
    } rooms[] = {{qint64(bytes) - 1, cResultCopyFile::NoMemory},
                 {qint64(bytes), cResultCopyFile::Copied},
                 {-1, cResultCopyFile::Copied}};
    for (const auto& r : rooms) {
        QString asked;
        cResultCopyFile::setFreeSpaceSource([&](const QString& folder) {
            asked = folder;
            return r.room;
        });
        cResultCopyFile copy;
        cResultCopyFile::Status st;
        const void* p = copy.store(data.data(), bytes, &st);
        EXPECT_EQ(st, r.status) << r.room;
        EXPECT_EQ(p != nullptr, r.status == cResultCopyFile::Copied) << r.room;
        EXPECT_EQ(QFileInfo(copy.fileName()).size(), p ? qint64(bytes) : 0) << r.room;
        EXPECT_EQ(asked + "/", workDir + "Temp/");
    }
    cResultCopyFile::setFreeSpaceSource(nullptr);
}

TEST_F(DecodeHost, DecodeNowRunsOnTheCallingThread) {
    auto h = handler();
    ASSERT_TRUE(h->decodeNow(true));
    EXPECT_TRUE(h->isDecoded());
    EXPECT_EQ(h->results(), 4u);
    EXPECT_EQ(h->resultCodes(), nullptr); // no host copies: callers read the plug-in's arrays
    ASSERT_NE(h->setting.resultCodes, nullptr);
    EXPECT_EQ(h->setting.resultCodes[1], 0x22u);

    h->setting.settingWords[0] = kThrowStd;
    EXPECT_FALSE(h->decodeNow(true));
    EXPECT_EQ(errors.last(), "Decoder Exception(bad frame)");
}
