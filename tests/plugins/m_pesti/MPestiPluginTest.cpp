// The M-PESTI plug-in through its exports as the host loads it (identity,
// defaults, Analysis with the report, the stream exports), and its settings
// dialog through its object offscreen (defaults, OK's words, Cancel, the
// channel text forms, the Chinese texts).
#include "engine/plugins/PluginInterface.h"
#include "plugins/m_pesti/MPESTIDlg.h"
#include "plugins/m_pesti/MPestiTexts.h"
#include "plugins/m_pesti/VkMPESTI.h"
#include "tests/common/TestSupport.h"
#include "tests/engine/plugins/FakeHost.h"
#include "tests/plugins/PluginLibraryTest.h"
#include "tests/plugins/m_pesti/MPestiLine.h"
#include "widgets/plugins/CColorPicker.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QLocale>
#include <QSpinBox>

#include <cstring>
#include <vector>

using namespace mpesti;
using namespace mpestitest;

namespace {

// A host keeping the streams in two lists.
struct Streams {
    std::vector<int64_t> positions;
    std::vector<uint32_t> codes;
    HostStreamTable table() {
        HostStreamTable t{};
        t.user = this;
        t.declare = [](void*, int32_t, int32_t) { return int32_t(1); };
        t.streamCall = [](void*, int32_t) { return int32_t(1); };
        t.count = [](void* u, int32_t s) {
            auto* h = static_cast<Streams*>(u);
            return int64_t(s == 0 ? h->positions.size() : h->codes.size());
        };
        t.append = [](void* u, int32_t s, const void* e) {
            auto* h = static_cast<Streams*>(u);
            if (s == 0)
                h->positions.push_back(*static_cast<const int64_t*>(e));
            else
                h->codes.push_back(*static_cast<const uint32_t*>(e));
            return int32_t(1);
        };
        t.last = [](void* u, int32_t s) -> const void* {
            auto* h = static_cast<Streams*>(u);
            if (s == 0)
                return h->positions.empty() ? nullptr : &h->positions.back();
            return h->codes.empty() ? nullptr : &h->codes.back();
        };
        return t;
    }
};

class MPestiPlugin : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_lib.load("VqM_PESTI64.so")) << m_lib.error();
        Line line;
        line.low(50).bytes({0xFF, 0x00}).low(50).bytes({0x01, 0x03});
        line.install();
        fakehost::initContext(&m_ctx, &m_abort);
        m_ctx.sampleRate = kRate;
        m_ctx.reportTextCallback = fakehost::reportText;
        fakehost::reportPieces().clear();
    }
    template <class F> F get(const char* name) { return m_lib.fn<F>(name); }
    int reportRows() const {
        int n = 0;
        for (const std::string& s : fakehost::reportPieces())
            n += s.rfind("|@", 0) == 0;
        return n;
    }
    PluginLibrary m_lib;
    DecodeDataSetting m_ctx;
    int32_t m_abort = 0;
};

TEST_F(MPestiPlugin, IdentityDefaultsAndAnalysis) {
    PluginInfo info;
    std::memset(&info, 0xAB, sizeof info);
    ASSERT_EQ(get<PFN_GetPluginInfo>("GetPluginInfo")(&info), 1);
    EXPECT_EQ(info.size, 176u);
    EXPECT_EQ(info.version, 0x200u);
    EXPECT_EQ(info.flags, 0x4000009Cu);
    EXPECT_EQ(info.roleCount, 1u);
    EXPECT_EQ(info.channelCount2, 64);
    EXPECT_STREQ(info.name, "M-PESTI");
    ASSERT_NE(info.columnWidths, nullptr);
    QuickSetInfo quick{};
    ASSERT_EQ(get<PFN_GetQuickSetInfo>("GetQuickSetInfo")(&quick), 1);
    EXPECT_EQ(quick.channelCount, 1u);
    EXPECT_EQ(quick.level, 1600u);
    EXPECT_EQ(quick.sampleRate, 5000000u);
    char name[32];
    ASSERT_EQ(get<PFN_GetDisplayName>("GetDisplayName")(name), 1);
    EXPECT_STREQ(name, "M-PESTI");
    for (const char* e : {"ChannelName", "DataConv", "GetReportColumnStr", "ConfigDialog", "InitProc",
                          "DecodeProc", "ReportProc", "DeleteNotify", "DrawIt", "SetMsgInfo"})
        EXPECT_NE(m_lib.resolve(e), nullptr) << e;

    std::memset(m_ctx.settingWords, 0x5A, sizeof m_ctx.settingWords);
    ASSERT_EQ(get<PFN_DefaultSettings>("DefaultSettings")(&m_ctx), 1);
    EXPECT_EQ(m_ctx.settingsFlags, 1);
    EXPECT_EQ(m_ctx.roleCount, 1);
    EXPECT_EQ(uint32_t(m_ctx.settingWords[kColourWord]), 0x01312564u);
    EXPECT_EQ(m_ctx.settingWords[kRangeWord], 0x00110000);
    EXPECT_EQ(m_ctx.dialogResult, VQ_DIALOG_ACCEPTED);

    std::strcpy(m_ctx.reportName, "mpesti");
    // break, idle, broadcast, idle, power break, idle, break, idle, command, idle, input, idle
    ASSERT_EQ(get<PFN_Analysis>("Analysis")(&m_ctx), 12);
    EXPECT_EQ(std::vector<uint32_t>(info.columnWidths, info.columnWidths + 5),
              (std::vector<uint32_t>{220, 280, 260, 180, 0}));
    // Break, Broadcast, PWR_BRK, Break, Command, Input with its three field lines.
    EXPECT_EQ(reportRows(), 8);
    char text[64];
    ASSERT_EQ(get<PFN_DataConv>("DataConv")(&m_ctx, m_ctx.resultCodes[2], text, sizeof text), 1);
    EXPECT_STREQ(text, "Broadcast");
}

TEST_F(MPestiPlugin, StreamModeDecodesAndReportsTheStreams) {
    Streams host;
    const HostStreamTable t = host.table();
    EXPECT_EQ(get<PFN_DecodeProc>("InitProc")(&m_ctx, &t), 1);
    m_ctx.settingWords[kColourWord] = 0;
    m_ctx.settingWords[kRangeWord] = 1 << 16;
    EXPECT_EQ(get<PFN_DecodeProc>("DecodeProc")(&m_ctx, &t), 1);
    ASSERT_EQ(host.codes.size(), 13u);
    EXPECT_EQ(host.codes[0], 0xF0000000u);
    EXPECT_EQ(host.codes.back(), 0x80000000u);
    // The report ends at the items the streams hold, with no abort flag raised.
    m_ctx.streamWord = 1;
    std::strcpy(m_ctx.reportName, "mpesti");
    EXPECT_EQ(get<PFN_DecodeProc>("ReportProc")(&m_ctx, &t), 1);
    // A stream host hands on only its last element, the closing entry here:
    // the header and the end, and the call returns without an abort.
    EXPECT_EQ(reportRows(), 0);
    ASSERT_EQ(fakehost::reportPieces().size(), 2u);
    EXPECT_NE(fakehost::reportPieces()[0].find("Clock"), std::string::npos);
    // A refused decode: 0.
    m_ctx.stopCheckCallback = [](void*, DecodeDataSetting*, int32_t) -> int32_t { return 1; };
    Streams other;
    const HostStreamTable t2 = other.table();
    EXPECT_EQ(get<PFN_DecodeProc>("DecodeProc")(&m_ctx, &t2), 0);
}

// A host's streams take the items one by one, the arrays a batch at a time:
// over several batches of traffic with breaks, lows too long or too short
// for one, frames whose stop bit is low and parity errors, both hold the
// same items.
TEST_F(MPestiPlugin, StreamsHoldWhatTheArraysHold) {
    Line line;
    for (int k = 0; k < 12; ++k) {
        line.low(50).bytes(discovery(k % 3, 0));
        line.low(50).bytes({0x01, uint8_t(0x30 + k), 0x5A});
        line.byte(0xC3, true).gap(3);
        line.low(8).low(30); // high inside the frame, stop bit low: no break
        line.low(45).bytes({0xFF, uint8_t(k & 1)});
        line.low(70).bytes({0x12, 0x34}); // too long for a break
    }
    line.install();
    fakehost::initContext(&m_ctx, &m_abort);
    m_ctx.sampleRate = kRate;
    m_ctx.settingWords[kRangeWord] = 1 << 16 | 1 << 20;
    const int32_t n = get<PFN_Analysis>("Analysis")(&m_ctx);
    ASSERT_GT(n, 600);
    const std::vector<uint32_t> codes(m_ctx.resultCodes, m_ctx.resultCodes + n + 1);
    const std::vector<int64_t> positions(m_ctx.resultPositions, m_ctx.resultPositions + n + 1);
    Streams host;
    const HostStreamTable t = host.table();
    ASSERT_EQ(get<PFN_DecodeProc>("InitProc")(&m_ctx, &t), 1);
    ASSERT_EQ(get<PFN_DecodeProc>("DecodeProc")(&m_ctx, &t), 1);
    EXPECT_EQ(host.codes, codes);
    EXPECT_EQ(host.positions, positions);
}

std::vector<int> pickers(const MPESTIDlg& d) {
    std::vector<int> v;
    for (int i = 0; i < 6; ++i)
        v.push_back(d.colour(i)->currentIndex());
    return v;
}

TEST_F(MPestiPlugin, DialogDefaultsOkAndCancel) {
    // Without the valid bit: the defaults, whatever the words hold.
    m_ctx.settingsFlags = 0;
    m_ctx.settingWords[kColourWord] = int32_t(0x00FEDCBAu);
    {
        MPESTIDlg d(&m_ctx);
        EXPECT_EQ(d.windowTitle(), QStringLiteral("M-PESTI Setting"));
        EXPECT_EQ(pickers(d), (std::vector<int>{4, 6, 5, 2, 1, 3}));
        EXPECT_TRUE(d.detail()->isChecked());
        EXPECT_EQ(d.toTarget()->currentIndex(), 1);
        EXPECT_EQ(d.toInitiator()->count(), 15);
        EXPECT_EQ(d.channel()->maximum(), 15);
        EXPECT_EQ(d.channelText()->text(), QStringLiteral(" CH 0"));
        EXPECT_EQ(d.from()->itemText(0), QStringLiteral("Buffer Head"));
        EXPECT_EQ(d.to()->itemText(6), QStringLiteral("Cursor E"));
        EXPECT_FALSE(d.grab().isNull());
        d.channel()->setValue(7);
        EXPECT_EQ(d.channelText()->text(), QStringLiteral("CH 7"));
        d.colour(5)->setCurrentIndex(9);
        d.detail()->setChecked(false);
        d.from()->setCurrentIndex(2);
        d.to()->setCurrentIndex(3);
        d.toTarget()->setCurrentIndex(14);
        d.toInitiator()->setCurrentIndex(0);
        d.accept();
    }
    EXPECT_EQ(m_ctx.settingsFlags, 1);
    EXPECT_EQ(m_ctx.roleChannels[0], 7);
    EXPECT_EQ(uint32_t(m_ctx.settingWords[kColourWord]), 0x00912564u);
    EXPECT_EQ(uint32_t(m_ctx.settingWords[kRangeWord]), 0x000E3200u);
    EXPECT_EQ(m_ctx.settingWords[kModeWord], 0);
    EXPECT_EQ(m_ctx.dialogResult, VQ_DIALOG_ACCEPTED);

    // Opened on the stored words; Cancel keeps them.
    const std::vector<int32_t> before(m_ctx.settingWords, m_ctx.settingWords + 32);
    m_ctx.displayFlags = VQ_DISPLAY_GROUP_LETTERS;
    {
        MPESTIDlg d(&m_ctx);
        EXPECT_EQ(d.channel()->value(), 7);
        EXPECT_EQ(d.channelText()->text(), QStringLiteral(" A7"));
        EXPECT_EQ(pickers(d), (std::vector<int>{4, 6, 5, 2, 1, 9}));
        EXPECT_FALSE(d.detail()->isChecked());
        EXPECT_EQ(d.toTarget()->currentIndex(), 14);
        d.channel()->setValue(2);
        EXPECT_EQ(d.channelText()->text(), QStringLiteral("A2"));
        d.reject();
    }
    EXPECT_EQ(std::vector<int32_t>(m_ctx.settingWords, m_ctx.settingWords + 32), before);
    EXPECT_EQ(m_ctx.roleChannels[0], 7);
    EXPECT_EQ(m_ctx.dialogResult, VQ_DIALOG_CANCELLED);

    const QLocale saved;
    QLocale::setDefault(QLocale(QStringLiteral("zh_CN")));
    {
        MPESTIDlg d(&m_ctx);
        EXPECT_EQ(d.windowTitle(), QString::fromUtf8("M-PESTI 设置"));
    }
    QLocale::setDefault(QLocale(QStringLiteral("zh_TW")));
    {
        MPESTIDlg d(&m_ctx);
        EXPECT_EQ(d.windowTitle(), QString::fromUtf8("M-PESTI 設定"));
    }
    QLocale::setDefault(saved);
}

} // namespace
