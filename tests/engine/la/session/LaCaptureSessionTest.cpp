// The capture session decodes without a view: samples in, a decode label,
// its host's results and the window's signals out.
#include "engine/foundation/SampleStore.h"
#include "engine/la/decode/DecoderPluginLists.h"
#include "engine/la/decode/LaCaptureSession.h"
#include "engine/la/decode/LaDecodeHandler.h"
#include "engine/la/decode/LaDecodeReport.h"
#include "engine/waveform/ChInfo.h"
#include "tests/common/TestSupport.h"
#include "tests/engine/foundation/EnvFixture.h"

#include <gtest/gtest.h>

#include <QAbstractTableModel>
#include <QCoreApplication>
#include <QTimer>

#include <cstring>
#include <vector>

namespace {

constexpr quint64 kSessionRate = 200000000; // 5000 ps per sample
constexpr int kSessionEcho = 0;             // the test decoder's modes (settingWords[0])
constexpr int kSessionWaitAbort = 8;

class CaptureSession : public EnvFixture {
protected:
    void SetUp() override {
        EnvFixture::SetUp();
        DecoderPluginLists lists;
        lists.displayNames = QStringList{"Test decoder"};
        lists.decoderNames = QStringList{"TEST"};
        lists.fileNames = QStringList{sxatest::binDir() + "/plugin/x64/VqTestBrokenDecoder64.so"};
        setDecoderPluginLists(lists);
    }
    void TearDown() override {
        setDecoderPluginLists(DecoderPluginLists());
        EnvFixture::TearDown();
    }

    // Changes at samples 2, 4, 7, 9 with values 0x11, 0x22, 0x33, 0x44.
    static void fillCapture(LaCaptureSession& s) {
        cSampleStore& store = *s.sampleStore();
        store.allocateRamLists();
        store.recordWidth = 2;
        for (const auto& [t, v] : std::vector<std::pair<quint64, quint8>>{
                 {10000, 0x11}, {20000, 0x22}, {35000, 0x33}, {45000, 0x44}}) {
            const unsigned long long ts = t;
            store.timestamps->append(&ts);
            const unsigned char rec[2] = {v, 0};
            store.values->appendMany(rec, 2);
            store.lastTimestamp = t;
        }
        store.finishAndMap();
    }
    // A decode label of the test decoder over channel 0; its row.
    static int addDecodeLabel(LaCaptureSession& s, const char* name) {
        CHINFO row;
        zeroChInfo(row);
        row.iLabelType = LABEL_PROTOCOL;
        const qint32 ch = 0;
        setChannels(row, &ch, 1);
        row.iDecoderIdx = 0;
        std::strcpy(row.szLabelName, name);
        const bool added = s.labels().append(row);
        freeChInfo(row);
        return added ? s.labels().count() - 1 : -1;
    }
};

// What the session announced, signal by signal.
struct SessionSignals {
    explicit SessionSignals(LaCaptureSession& s) {
        QObject::connect(&s, &LaCaptureSession::sig_UpdateDecodeReport, &s,
                         [this](QString name, QAbstractTableModel* model, int*) {
                             reports.push_back({name, model});
                         });
        QObject::connect(&s, &LaCaptureSession::sig_UpdateDecodeProgress, &s, [this](double value, int flag) {
            progress.push_back({value, flag});
        });
        QObject::connect(&s, &LaCaptureSession::sig_SetToolbarDisable, &s,
                         [this](bool f) { toolbar.push_back(f); });
        QObject::connect(&s, &LaCaptureSession::sig_ShowLastSelectedReport, &s, [this] { ++shown; });
        QObject::connect(&s, &LaCaptureSession::sig_LabelUpdate, &s, [this] { ++labels; });
    }
    std::vector<std::pair<QString, QAbstractTableModel*>> reports;
    std::vector<std::pair<double, int>> progress;
    std::vector<bool> toolbar;
    int shown = 0;
    int labels = 0;
};

} // namespace

TEST_F(CaptureSession, DecodesALabelAndAnnouncesItsReport) {
    LaCaptureSession s;
    fillCapture(s);
    const int row = addDecodeLabel(s, "Dec");
    ASSERT_EQ(row, 0);
    s.setDecodeParameters(kSessionRate, 0);
    SessionSignals seen(s);

    s.runDecode(-1);
    EXPECT_TRUE(s.isDecoding());
    ASSERT_TRUE(sxatest::waitFor([&] { return !s.isDecoding(); }));
    LaDecodeHandler* h = s.labels().decoder(row);
    ASSERT_TRUE(h);
    EXPECT_EQ(h->parent(), &s);
    ASSERT_TRUE(sxatest::waitFor([&] { return h->isDecoded() && !h->isBusy(); }));
    ASSERT_EQ(h->results(), 4u);
    const quint32 codes[] = {0x11, 0x22, 0x33, 0};
    const qint64 positions[] = {2, 4, 7, 9};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(h->resultCodes()[i], codes[i]) << i;
        EXPECT_EQ(h->resultPositions()[i], positions[i]) << i;
    }
    // The row took the decoder's names; the report goes out under them.
    EXPECT_STREQ(s.labels().row(row).szDecoderName, "TEST");
    EXPECT_EQ(s.decodeLabelNames(), QStringList{"Dec(Test decoder)"});
    EXPECT_TRUE(s.hasDecoders());
    ASSERT_EQ(seen.reports.size(), 1u);
    EXPECT_EQ(seen.reports[0].first, "Dec(Test decoder)");
    EXPECT_EQ(seen.reports[0].second, s.decodeReportModel(row));
    ASSERT_GE(seen.toolbar.size(), 2u);
    EXPECT_TRUE(seen.toolbar.front());
    EXPECT_FALSE(seen.toolbar.back());
    ASSERT_FALSE(seen.progress.empty());
    EXPECT_EQ(seen.progress.back(), std::make_pair(1.0, 6));
    EXPECT_EQ(seen.shown, 1);
    EXPECT_EQ(seen.labels, 1);
    int n = 0;
    const int* roles = s.decoderChannels(row, &n);
    ASSERT_EQ(n, 1);
    EXPECT_EQ(roles[0], 0);

    // A new capture starts from nothing: the hosts lose their results first.
    s.clearSamples();
    EXPECT_EQ(s.sampleCount(), 0);
    EXPECT_EQ(h->results(), 0u);
    EXPECT_FALSE(s.isDecoding());
}

TEST_F(CaptureSession, RunsOnlyWithARateAndEmbeddedOnlyWithQuickSetRecords) {
    LaCaptureSession s;
    fillCapture(s);
    ASSERT_EQ(addDecodeLabel(s, "Dec"), 0);
    // No rate of its own and no capture rate: nothing starts.
    s.runDecode(-1);
    EXPECT_FALSE(s.isDecoding());
    EXPECT_EQ(s.labels().decoder(0), nullptr);
    // A capture at a rate of 0 (or a bad negative one) stands for none.
    int asked = 0;
    for (qint64 bad : {qint64(0), qint64(-5)}) {
        s.setCaptureRate([&asked, bad] {
            ++asked;
            return bad;
        });
        s.runDecode(-1);
        EXPECT_FALSE(s.isDecoding()) << bad;
    }
    EXPECT_EQ(asked, 2);
    // An embedded session decodes only after its quick set-up records come.
    s.setCaptureRate([] { return qint64(kSessionRate); });
    s.setEmbedded(true);
    s.runDecode(-1);
    EXPECT_FALSE(s.isDecoding());
    s.setEmbedded(false);
    s.runDecode(-1);
    EXPECT_TRUE(s.isDecoding());
    ASSERT_TRUE(sxatest::waitFor([&] { return !s.isDecoding(); }));
    ASSERT_TRUE(s.labels().decoder(0));
    EXPECT_EQ(s.labels().decoder(0)->results(), 4u);
}

TEST_F(CaptureSession, StopEndsARunningDecodeAndAHeldRunOnlyBinds) {
    LaCaptureSession s;
    fillCapture(s);
    ASSERT_EQ(addDecodeLabel(s, "Dec"), 0);
    s.setDecodeParameters(kSessionRate, 0);
    // Held: the plug-in is bound and its settings set, nothing runs.
    s.setHoldDecode(true);
    s.runDecode(-1);
    EXPECT_FALSE(s.isDecoding());
    LaDecodeHandler* h = s.labels().decoder(0);
    ASSERT_TRUE(h);
    ASSERT_TRUE(h->isLoaded());
    EXPECT_EQ(h->decodeSetting().settingWords[0], kSessionEcho);
    h->decodeSetting().settingWords[0] = kSessionWaitAbort;
    s.setHoldDecode(false);

    SessionSignals seen(s);
    s.runDecode(-1);
    EXPECT_EQ(s.decodeRunCount(), 1);
    EXPECT_TRUE(s.decodeProgressTimer()->isActive());
    ASSERT_TRUE(sxatest::waitFor([&] { return h->isBusy(); }));
    s.stopDecode();
    EXPECT_FALSE(s.isDecoding());
    EXPECT_FALSE(s.decodeProgressTimer()->isActive());
    EXPECT_EQ(seen.toolbar, (std::vector<bool>{true, false}));
    ASSERT_FALSE(seen.progress.empty());
    EXPECT_EQ(seen.progress.back(), std::make_pair(1.0, 6));
    ASSERT_TRUE(sxatest::waitFor([&] { return !h->isBusy(); }));

    // A deleted row's host goes with it; the session deletes the rest.
    s.deleteDecodeHandler(0);
    EXPECT_EQ(s.labels().decoder(0), nullptr);
    EXPECT_FALSE(s.hasDecoders());
}
