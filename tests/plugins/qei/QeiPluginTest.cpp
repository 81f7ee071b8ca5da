// The quadrature-encoder plug-in through its exports as the host loads it:
// plug-in information and names, defaults, the report of both modes and of
// live mode, and the settings dialog driven while it runs modally.
#include "QeiSignal.h"
#include "engine/plugins/VqG_Recorder.h"
#include "plugins/qei/cVqQEIAnalysis.h"
#include "tests/common/TestSupport.h"
#include "tests/plugins/PluginDialogKit.h"
#include "tests/plugins/i2c/I2cPlugin.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QImage>
#include <QPainter>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>

#include <cstring>
#include <functional>

using namespace qeitest;
using namespace qei;

namespace {

class QeiPlugin : public I2cPluginTest {
protected:
    void SetUp() override {
        loadExports("VqQEI64.so");
        ASSERT_FALSE(HasFatalFailure());
        searchPattern = m_lib.fn<PFN_SearchPattern>("SearchPattern");
        drawItQ = m_lib.fn<PFN_DrawItQ>("DrawItQ");
        initProc = m_lib.fn<PFN_DecodeProc>("InitProc");
        decodeProc = m_lib.fn<PFN_DecodeProc>("DecodeProc");
        reportProc = m_lib.fn<PFN_DecodeProc>("ReportProc");
        ASSERT_TRUE(getPluginInfo && defaultSettings && configDialog && analysis && dataConv && channelName &&
                    columns && deleteNotify && searchPattern && setMsgInfo && drawIt && drawItQ && initProc &&
                    decodeProc && reportProc);
        // Neither offered: the host then shows the protocol name and asks no quick set-up.
        EXPECT_EQ(m_lib.resolve("GetQuickSetInfo"), nullptr);
        EXPECT_EQ(m_lib.resolve("GetDisplayName"), nullptr);

        // Two counts before the index, index pulse 25..30, counts 40, 50 after it.
        QeiSignal().counts(10, 2, 10).index(25, 1).index(30, 0).counts(40, 2, 10).install(80);
        fakehost::initContext(&m_ctx, &m_abort);
        defaultSettings(&m_ctx);
        m_ctx.reportTextCallback = fakehost::reportText;
        strcpy(m_ctx.reportName, "QeiTestReport");
        fakehost::reportPieces().clear();
    }

    // Runs ConfigDialog; `act` gets the open dialog and closes it (else it is cancelled).
    void run(const std::function<void(QDialog*)>& act) {
        sxatest::runConfigDialog(configDialog, &m_ctx, act);
    }
    template <class T> static T* child(QDialog* d, const char* name) {
        T* w = d->findChild<T*>(QLatin1String(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }

    PFN_DrawItQ drawItQ = nullptr;
    PFN_SearchPattern searchPattern = nullptr;
    PFN_DecodeProc initProc = nullptr;
    PFN_DecodeProc decodeProc = nullptr;
    PFN_DecodeProc reportProc = nullptr;
};

TEST_F(QeiPlugin, InformationNamesAndDefaults) {
    PluginInfo info;
    memset(&info, 0xAB, sizeof info);
    ASSERT_EQ(getPluginInfo(&info), 1);
    EXPECT_EQ(info.size, 176u);
    EXPECT_EQ(info.version, 0x200u);
    EXPECT_EQ(info.flags, 0x4000009Cu);
    EXPECT_EQ(info.roleCount, 3u);
    EXPECT_EQ(info.channelCount2, 3);
    EXPECT_STREQ(info.name, "QEI");
    ASSERT_NE(info.columnWidths, nullptr);
    EXPECT_EQ(std::vector<uint32_t>(info.columnWidths, info.columnWidths + 4),
              (std::vector<uint32_t>{150, 150, 150, 0}));

    char text[64];
    m_ctx.roleChannels[2] = 7;
    const char* roles[] = {"0 QEA", "1 QEB", "7 INDX"};
    for (int r = 0; r < 3; ++r) {
        ASSERT_EQ(channelName(&m_ctx, r, text, sizeof text), 1);
        EXPECT_STREQ(text, roles[r]);
    }
    ASSERT_EQ(columns(&m_ctx, text, sizeof text), 1);
    EXPECT_STREQ(text, "Clock,Angle(Degree),Speed(RPM)");
    m_ctx.settingsFlags = kValid;
    ASSERT_EQ(columns(&m_ctx, text, sizeof text), 1);
    EXPECT_STREQ(text, "Clock,Speed(RPM)");
    EXPECT_EQ(deleteNotify(&m_ctx), 1);
    EXPECT_EQ(searchPattern(&m_ctx), 1);

    memset(&m_ctx.settingWords, 0x5A, sizeof m_ctx.settingWords);
    m_ctx.settingsFlags = 0xFF;
    ASSERT_EQ(defaultSettings(&m_ctx), 1);
    EXPECT_EQ(m_ctx.roleCount, 3);
    EXPECT_EQ(m_ctx.settingsFlags, 3);
    EXPECT_EQ(m_ctx.roleChannels[0], 0);
    EXPECT_EQ(m_ctx.roleChannels[1], 1);
    EXPECT_EQ(m_ctx.roleChannels[2], 2);
    EXPECT_EQ(uint32_t(m_ctx.settingWords[kColourWord]), 0x76543210u);
    EXPECT_EQ(m_ctx.settingWords[kRangeWord], 0);
    EXPECT_EQ(m_ctx.settingWords[kPulseWord], 400);
    EXPECT_EQ(m_ctx.dialogResult, VQ_DIALOG_ACCEPTED);
}

TEST_F(QeiPlugin, ReportRowsOfBothModes) {
    m_ctx.sampleRate = 1000000;
    m_ctx.settingWords[kPulseWord] = 4; // 16 counts a turn: 22.5 degrees, 10 samples = 375000 rpm
    const auto items = decode();
    ASSERT_EQ(items.size(), 6u);
    EXPECT_EQ(m_ctx.progress, 1000);
    EXPECT_EQ(header().find("Angle(Degree)") != std::string::npos, true) << header();
    std::vector<ReportRow> r = rows();
    ASSERT_EQ(r.size(), 3u);
    EXPECT_EQ(r[0].time, 30);
    EXPECT_EQ(r[0].cells, (std::vector<std::string>{"0", "0"}));
    EXPECT_EQ(r[1].time, 40);
    EXPECT_EQ(r[1].cells, (std::vector<std::string>{"22.500", "375000"}));
    EXPECT_EQ(r[2].time, 50);
    EXPECT_EQ(r[2].cells, (std::vector<std::string>{"45.000", "375000"}));
    EXPECT_NE(r[1].colours.substr(0, 1), r[1].colours.substr(1, 1)) << r[1].colours;

    m_ctx.settingsFlags = kValid; // without index: one speed a count
    decode();
    r = rows();
    ASSERT_EQ(r.size(), 3u);
    EXPECT_EQ(header().find("Angle"), std::string::npos) << header();
    const int64_t times[] = {20, 40, 50};
    const char* speeds[] = {"375000", "187500", "375000"};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(r[size_t(i)].time, times[i]);
        EXPECT_EQ(r[size_t(i)].cells, (std::vector<std::string>{speeds[i]}));
    }
}

// A value's text is made once a pass and reused: every row keeps its own angle
// and speed, past the values held ahead too, and a settings error fills every cell.
TEST_F(QeiPlugin, ReportTextsOfEveryRow) {
    const int n = 16390; // counts past the texts made ahead (below 16384)
    QeiSignal s;
    s.index(5, 1).index(8, 0).counts(10, n, 10).count(10 * n + 20000);
    s.install(10 * n + 20100);
    m_ctx.sampleRate = 1000000;
    m_ctx.settingWords[kPulseWord] = 1; // 90 degrees a count
    decode();
    std::vector<ReportRow> r = rows();
    ASSERT_EQ(r.size(), size_t(n) + 2);
    EXPECT_EQ(r[1].cells, (std::vector<std::string>{"90.000", "7500000"})); // 2 samples after the index
    EXPECT_EQ(r[16384].cells, (std::vector<std::string>{"1474560.000", "1500000"}));
    EXPECT_EQ(r[size_t(n) + 1].cells, (std::vector<std::string>{"1475190.000", "750"})); // 20000 samples
    for (size_t k = 2; k <= size_t(n); ++k) {
        char angle[32];
        snprintf(angle, sizeof angle, "%.3f", 90.0 * double(k));
        ASSERT_EQ(r[k].cells, (std::vector<std::string>{angle, "1500000"})) << k;
    }

    m_ctx.settingWords[kPulseWord] = 0;
    decode();
    r = rows();
    ASSERT_EQ(r.size(), size_t(n) + 2);
    const std::string error = "Settings error: Pulse/Rotation is 0";
    for (size_t k = 1; k < r.size(); ++k)
        ASSERT_EQ(r[k].cells, (std::vector<std::string>{error, error})) << k;
}

TEST_F(QeiPlugin, LiveModeOnTheHostStreams) {
    m_ctx.sampleRate = 1000000;
    m_ctx.settingWords[kPulseWord] = 4;
    HostStreams host;
    const HostStreamTable t = host.table();
    EXPECT_EQ(initProc(&m_ctx, &t), 1);
    m_ctx.streamWord = 1;
    EXPECT_EQ(decodeProc(&m_ctx, &t), 1);
    EXPECT_EQ(host.positions, (std::vector<int64_t>{0, 30, 40, 40, 50, 50}));
    EXPECT_EQ(host.codes, (std::vector<uint32_t>{kStartCode, 0, kAngleFlag + 1, 10, kAngleFlag + 2, 10}));

    // A curve asked for in live mode: the note first, at time 0, in the columns' own colours.
    // (The rows after it read the streams' last elements, as a live host hands them on.)
    m_ctx.displayFlags |= kCurveDisplayFlag;
    EXPECT_EQ(reportProc(&m_ctx, &t), 1);
    EXPECT_NE(header().find("Clock,Angle(Degree),Speed(RPM)"), std::string::npos) << header();
    std::vector<ReportRow> r = rows();
    ASSERT_FALSE(r.empty());
    EXPECT_EQ(r[0].time, 0);
    ASSERT_EQ(r[0].cells.size(), 2u);
    EXPECT_EQ(r[0].cells[0].rfind("Live mode does not support waveform drawing", 0), 0u) << r[0].cells[0];
    EXPECT_EQ(r[0].colours, r.back().colours);

    // Without the curve no note.
    fakehost::reportPieces().clear();
    m_ctx.displayFlags &= ~kCurveDisplayFlag;
    EXPECT_EQ(reportProc(&m_ctx, &t), 1);
    r = rows();
    ASSERT_FALSE(r.empty());
    EXPECT_EQ(r[0].cells[0].find("Live mode"), std::string::npos);

    // An abort stops the walk: DecodeProc says so.
    m_abort = 1;
    HostStreams other;
    const HostStreamTable t2 = other.table();
    EXPECT_EQ(decodeProc(&m_ctx, &t2), 0);
}

TEST_F(QeiPlugin, DrawingThroughTheExports) {
    m_ctx.sampleRate = 1000000;
    m_ctx.settingWords[kPulseWord] = 4;
    m_ctx.settingsFlags |= kDrawCurve;
    const auto items = decode();
    ASSERT_EQ(items.size(), 6u);
    // The host's copies of the items, as it hands them to DrawItQ.
    std::vector<uint32_t> codes(m_ctx.resultCodes, m_ctx.resultCodes + items.size());
    std::vector<int64_t> positions(m_ctx.resultPositions, m_ctx.resultPositions + items.size());
    m_ctx.hostResultCodes = codes.data();
    m_ctx.hostResultPositions = positions.data();
    VqG_Recorder rec;
    ASSERT_TRUE(VqG_RecorderInit(&rec));
    const PluginRect rect{0, 0, 400, 120};
    EXPECT_EQ(drawItQ(&m_ctx, &rec, &rect, 0, 80, int32_t(items.size())), 1);
    EXPECT_GT(rec.count, 12);
    // Without a context the host ends its drawing: the recorder is only emptied.
    EXPECT_EQ(drawItQ(nullptr, &rec, &rect, 0, 80, 0), 1);
    EXPECT_EQ(rec.count, 0);
    VqG_RecorderRelease(&rec);

    // DrawIt replays onto the painter it is given, offscreen.
    QImage image(400, 120, QImage::Format_ARGB32);
    image.fill(Qt::black);
    {
        QPainter painter(&image);
        EXPECT_EQ(drawIt(&m_ctx, &painter, &rect, 0, 80), 1);
        // A context that does not carry this plug-in's decode draws nothing.
        DecodeDataSetting other = m_ctx;
        other.resultCodes = codes.data();
        EXPECT_EQ(drawIt(&other, &painter, &rect, 0, 80), 0);
        EXPECT_EQ(drawIt(&m_ctx, nullptr, &rect, 0, 80), 0);
    }
}

TEST_F(QeiPlugin, DialogIndexCouplingAndOk) {
    m_ctx.settingsFlags = kValid | kIndexMode | kRisingZero;
    m_ctx.settingWords[kColourWord] = int32_t(0x76543258u);
    m_ctx.settingWords[kRangeWord] = 0x32;
    m_ctx.roleChannels[2] = 5;
    run([&](QDialog* d) {
        EXPECT_EQ(d->windowTitle(), "QEI Settings");
        auto* useIndex = child<QCheckBox>(d, "useIndex");
        auto* rising = child<QCheckBox>(d, "risingEdge");
        auto* indx = child<QSpinBox>(d, "indxChannel");
        auto* indxLabel = child<QLabel>(d, "indxLabel");
        EXPECT_TRUE(useIndex->isChecked());
        EXPECT_TRUE(rising->isChecked());
        EXPECT_EQ(indx->value(), 5);
        EXPECT_EQ(indxLabel->text(), " CH 5");
        EXPECT_EQ(child<QComboBox>(d, "colourAngle")->currentIndex(), 8);
        EXPECT_EQ(child<QComboBox>(d, "colourSpeed")->currentIndex(), 5);
        EXPECT_EQ(child<QComboBox>(d, "rangeFrom")->currentIndex(), 2);
        EXPECT_EQ(child<QComboBox>(d, "rangeTo")->currentIndex(), 3);
        EXPECT_EQ(child<QLineEdit>(d, "pulses")->text(), "400");
        // Unchecking the index switch disables its controls and the rising start.
        useIndex->setChecked(false);
        EXPECT_FALSE(indx->isEnabled());
        EXPECT_FALSE(indxLabel->isEnabled());
        EXPECT_FALSE(rising->isEnabled());
        EXPECT_FALSE(rising->isChecked());
        indx->setValue(9);
        EXPECT_EQ(indxLabel->text(), " CH 9");
        // A pulse count of 0 or no number holds OK back.
        auto* ok = child<QPushButton>(d, "okButton");
        auto* pulses = child<QLineEdit>(d, "pulses");
        for (const char* bad : {"0", "", "abc", "-4"}) {
            pulses->setText(QLatin1String(bad));
            EXPECT_FALSE(ok->isEnabled()) << bad;
        }
        pulses->setText("1024");
        EXPECT_TRUE(ok->isEnabled());
        child<QCheckBox>(d, "drawCurve")->setChecked(true);
        ok->click();
    });
    EXPECT_EQ(m_ctx.dialogResult, VQ_DIALOG_ACCEPTED);
    EXPECT_EQ(m_ctx.settingsFlags, kValid | kDrawCurve);
    EXPECT_EQ(m_ctx.roleCount, 2);
    EXPECT_EQ(m_ctx.roleChannels[2], 9);
    EXPECT_EQ(m_ctx.settingWords[kPulseWord], 1024);
    EXPECT_EQ(uint32_t(m_ctx.settingWords[kColourWord]), 0x76543258u); // other nibbles kept
    EXPECT_EQ(m_ctx.settingWords[kRangeWord], 0x32);
    EXPECT_TRUE(m_ctx.displayFlags & kCurveDisplayFlag);

    // "Draw Curve" off clears the display flag again; Default shows the defaults without storing.
    run([&](QDialog* d) {
        auto* curve = child<QCheckBox>(d, "drawCurve");
        EXPECT_TRUE(curve->isChecked());
        EXPECT_FALSE(child<QCheckBox>(d, "useIndex")->isChecked());
        child<QPushButton>(d, "defaultButton")->click();
        EXPECT_TRUE(child<QCheckBox>(d, "useIndex")->isChecked());
        EXPECT_FALSE(curve->isChecked());
        EXPECT_EQ(child<QLineEdit>(d, "pulses")->text(), "400");
        EXPECT_EQ(child<QSpinBox>(d, "indxChannel")->value(), 2);
        EXPECT_EQ(child<QComboBox>(d, "colourSpeed")->currentIndex(), 1);
        child<QPushButton>(d, "okButton")->click();
    });
    EXPECT_EQ(m_ctx.settingsFlags, kValid | kIndexMode);
    EXPECT_EQ(m_ctx.roleCount, 3);
    EXPECT_FALSE(m_ctx.displayFlags & kCurveDisplayFlag);
    EXPECT_EQ(uint32_t(m_ctx.settingWords[kColourWord]), 0x76543210u);

    // Cancel stores nothing.
    const DecodeDataSetting before = m_ctx;
    run([&](QDialog* d) {
        child<QLineEdit>(d, "pulses")->setText("5");
        child<QPushButton>(d, "cancelButton")->click();
    });
    EXPECT_EQ(m_ctx.dialogResult, VQ_DIALOG_CANCELLED);
    EXPECT_EQ(m_ctx.settingWords[kPulseWord], before.settingWords[kPulseWord]);

    // Settings never written: the dialog opens on the defaults.
    m_ctx.settingsFlags = 0;
    m_ctx.settingWords[kPulseWord] = 0;
    run([&](QDialog* d) {
        EXPECT_EQ(child<QLineEdit>(d, "pulses")->text(), "400");
        EXPECT_TRUE(child<QPushButton>(d, "okButton")->isEnabled());
        d->reject();
    });
}

} // namespace
