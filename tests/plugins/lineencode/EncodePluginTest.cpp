// The line-code encoder plug-in through its exports as the host loads it:
// information, texts and defaults, the drawing of two- and three-level codes
// as recorded primitives, and the settings dialog run modally offscreen.
#include "EncodeKit.h"
#include "engine/plugins/VqG_Recorder.h"
#include "plugins/linecode/LineCodeCommon.h"
#include "plugins/lineencode/EncodeDlg.h"
#include "tests/common/TestSupport.h"
#include "tests/plugins/PluginLibraryTest.h"
#include "tests/plugins/PluginDialogKit.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <vector>

using namespace lineencode;

namespace {

// Fixture that holds the exports as typed function pointers. SetUp resolves them afresh for each
// test, and the tests then call them with m_ctx, whose words carry the settings in and the
// dialog's results out.
class EncodePlugin : public PluginLibraryTest {
protected:
    EncodePlugin() : PluginLibraryTest("VqEncode64.so") {}
    void SetUp() override {
        PluginLibraryTest::SetUp();
        // A fatal assertion in the base SetUp returns from that function alone, so its failure has
        // to be checked here before symbols are looked up in the library.
        if (HasFatalFailure())
            return;
        auto get = [&](const char* name) { return m_lib.resolve(name); };
        info = reinterpret_cast<PFN_GetPluginInfo>(get("GetPluginInfo"));
        defaults = reinterpret_cast<PFN_DefaultSettings>(get("DefaultSettings"));
        dialog = reinterpret_cast<PFN_ConfigDialog>(get("ConfigDialog"));
        dataConv = reinterpret_cast<PFN_DataConv>(get("DataConv"));
        channelName = reinterpret_cast<PFN_ChannelName>(get("ChannelName"));
        columns = reinterpret_cast<PFN_GetReportColumnStr>(get("GetReportColumnStr"));
        drawItQ = reinterpret_cast<PFN_DrawItQ>(get("DrawItQ"));
        // The last five exports are checked for presence here and have no pointer of their own. A
        // missing one stops the test before its body runs.
        ASSERT_TRUE(info && defaults && dialog && dataConv && channelName && columns && drawItQ &&
                    get("DrawIt") && get("DeleteNotify") && get("SetMsgInfo") && get("Analysis"));
        enctest::installBits("0101");
        captureChanged();
        m_ctx.channelCount = 16;
    }
    void run(const std::function<void(QDialog*)>& act) { sxatest::runConfigDialog(dialog, &m_ctx, act); }
    // Widgets are looked up by object name, so renaming one in the dialog breaks these tests. The
    // check is EXPECT because ASSERT needs a function returning void.
    template <class T> static T* child(QDialog* d, const char* name) {
        T* w = d->findChild<T*>(QLatin1String(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    // The polyline DrawItQ records for the items over [first, last].
    std::vector<std::pair<int, int>> drawn(int code, std::vector<uint32_t> codes,
                                           std::vector<int64_t> positions, int64_t first, int64_t last) {
        // The whole mode word is replaced by the bare code, so the drawing sees none of the flags
        // or channel bits that the dialog stores above it.
        m_ctx.settingWords[linecode::kModeWord] = code;
        // The context gets raw pointers into the by-value parameters. They stay valid for the
        // drawing call below but dangle once this function returns, so a later draw has to set
        // them again.
        m_ctx.hostResultCodes = codes.data();
        m_ctx.hostResultPositions = positions.data();
        // The rectangle spans x 0 to 100 and y 10 to 30, with y growing downwards: the top level
        // is drawn at 10, the middle at 20 and the bottom at 30.
        const PluginRect rect = {0, 10, 100, 30};
        std::vector<VqG_Object*> table(VQG_MAX_OBJECTS);
        VqG_Recorder rec;
        memset(&rec, 0, sizeof rec);
        rec.objects = table.data();
        EXPECT_EQ(drawItQ(&m_ctx, &rec, &rect, first, last, int32_t(codes.size())), 1);
        std::vector<std::pair<int, int>> points;
        // Anything but one single polyline leaves the points empty, so the caller's comparison
        // fails instead of reading an object of another kind.
        if (rec.count == 1 && rec.objects[0]->kind == VQG_POLYLINE) {
            auto* p = reinterpret_cast<const VqG_Polyline*>(rec.objects[0]);
            for (int i = 0; i < p->count; ++i)
                points.emplace_back(p->points[i].x, p->points[i].y);
        }
        // A null context must still give 1, with no rectangle and no items to draw.
        EXPECT_EQ(drawItQ(nullptr, &rec, nullptr, 0, 0, 0), 1);
        return points;
    }

    PFN_GetPluginInfo info = nullptr;
    PFN_DefaultSettings defaults = nullptr;
    PFN_ConfigDialog dialog = nullptr;
    PFN_DataConv dataConv = nullptr;
    PFN_ChannelName channelName = nullptr;
    PFN_GetReportColumnStr columns = nullptr;
    PFN_DrawItQ drawItQ = nullptr;
};

TEST_F(EncodePlugin, InformationTextsAndDefaults) {
    PluginInfo pi;
    // The filler makes sure that the values checked below were written by the export and were not
    // there as leftover zeros.
    memset(&pi, 0xAA, sizeof pi);
    ASSERT_EQ(info(&pi), 1);
    EXPECT_EQ(pi.size, 176u);
    EXPECT_EQ(pi.flags, 0x400000DCu);
    EXPECT_EQ(pi.roleCount, 1u);
    EXPECT_EQ(pi.channelCount2, 64);
    EXPECT_STREQ(pi.name, "Line Encoding");
    EXPECT_EQ(info(nullptr), 0);
    // The buffer starts with text so that the empty string expected next shows that DataConv wrote
    // to it.
    char t[64] = "unchanged";
    EXPECT_EQ(dataConv(&m_ctx, 1, t, sizeof t), 1);
    EXPECT_STREQ(t, "");
    ASSERT_EQ(columns(&m_ctx, t, sizeof t), 1);
    EXPECT_STREQ(t, "Clock");
    m_ctx.roleChannels[0] = 6;
    ASSERT_EQ(channelName(&m_ctx, 0, t, sizeof t), 1);
    EXPECT_STREQ(t, "6 Data");
    // Filled with a non-zero pattern so that the zeros expected below come from DefaultSettings.
    // The role channel, set to 6 above, serves the same end: it must go back to 0.
    memset(m_ctx.settingWords, 0x55, sizeof m_ctx.settingWords);
    ASSERT_EQ(defaults(&m_ctx), 1);
    EXPECT_EQ(m_ctx.displayFlags, 0x8000u);
    EXPECT_EQ(m_ctx.roleCount, 1);
    EXPECT_EQ(m_ctx.roleChannels[0], 0);
    for (int w = 0; w < 3; ++w)
        EXPECT_EQ(m_ctx.settingWords[w], 0) << w;
    EXPECT_EQ(m_ctx.dialogResult, 1);
}

// Three levels for AMI(B8ZS): positive marks at the top, negative at the
// bottom, zeros and the framing items in the middle; no skipping at the left.
TEST_F(EncodePlugin, ThreeLevelTrace) {
    using P = std::vector<std::pair<int, int>>;
    const P points = drawn(kAmiB8zs, {1, 0, 2, linecode::kUnknown}, {0, 100, 200, 399}, 0, 400);
    // 4 samples a pixel: 100 -> 25, 200 -> 50, 399 -> 99; middle at 20. Each
    // column keeps its first, highest, lowest and last point.
    EXPECT_EQ(points, (P{{0, 10},
                         {25, 10},
                         {25, 20},
                         {25, 10},
                         {25, 20},
                         {50, 20},
                         {50, 30},
                         {50, 20},
                         {50, 30},
                         {99, 30},
                         {99, 20}}));
}

// Two levels for Biphase Mark and CMI: any code but 1 is low, and the trace
// starts at the first visible item, not at the left edge, from item 0's
// level when the span starts before it.
TEST_F(EncodePlugin, TwoLevelTrace) {
    using P = std::vector<std::pair<int, int>>;
    // The first item at sample 100 lies at 4 samples a pixel on x 25, where the trace begins. The
    // end marker counts as low, which gives the drop at x 99.
    const P bmc = drawn(kBiphaseMark, {1, 0, 1, linecode::kUnknown}, {100, 200, 300, 399}, 0, 400);
    EXPECT_EQ(bmc, (P{{25, 10},
                      {50, 10},
                      {50, 30},
                      {50, 10},
                      {50, 30},
                      {75, 30},
                      {75, 10},
                      {99, 10},
                      {99, 30},
                      {99, 10},
                      {99, 30}}));
    // Code 2 would be the bottom level in a three-level trace and is plain low here, so the line
    // starts at y 30.
    const P cmi = drawn(kCmi, {2, 1, linecode::kUnknown}, {100, 200, 399}, 0, 400);
    EXPECT_EQ(cmi, (P{{25, 30}, {50, 30}, {50, 10}, {99, 10}, {99, 30}, {99, 10}, {99, 30}}));
}

TEST_F(EncodePlugin, DialogWritesItsWords) {
    defaults(&m_ctx);
    // The rate is set while Auto-Detect is still on from the defaults: the dialog must show it as
    // 2.50 MHz although the field is disabled.
    m_ctx.settingWords[linecode::kRateWord] = 2500000;
    run([](QDialog* d) {
        EXPECT_EQ(d->windowTitle(), "Line Encoding Settings");
        auto* code = child<QComboBox>(d, "outputCode");
        ASSERT_EQ(code->count(), kOutputCodes);
        EXPECT_EQ(code->itemText(11), "Biphase MarkEncode");
        EXPECT_TRUE(child<QCheckBox>(d, "autoDetect")->isChecked());
        EXPECT_FALSE(child<QLineEdit>(d, "dataRate")->isEnabled());
        EXPECT_EQ(child<QLineEdit>(d, "dataRate")->text(), "2.50 MHz");
        // The list index is the output code itself, so the order of the entries has to follow the
        // code constants.
        code->setCurrentIndex(kAmiHdb3);
        child<QCheckBox>(d, "autoDetect")->setChecked(false);
        child<QLineEdit>(d, "dataRate")->setText("abc");
        EXPECT_FALSE(child<QPushButton>(d, "ok")->isEnabled()); // not a number
        child<QLineEdit>(d, "dataRate")->setText("115.2K");
        EXPECT_TRUE(child<QPushButton>(d, "ok")->isEnabled());
        child<QSpinBox>(d, "channel")->setValue(5);
        child<QComboBox>(d, "from")->setCurrentIndex(2);
        child<QComboBox>(d, "to")->setCurrentIndex(1);
        child<QPushButton>(d, "ok")->click();
    });
    EXPECT_EQ(m_ctx.dialogResult, 1);
    EXPECT_EQ(m_ctx.roleChannels[0], 5);
    // From sits in the low four bits and To in the next four: indices 2 and 1 give 1 * 16 + 2 =
    // 18.
    EXPECT_EQ(m_ctx.settingWords[linecode::kRangeWord], 1 * 16 + 2);
    // The code, Auto-Detect off and the label's channel number.
    EXPECT_EQ(uint32_t(m_ctx.settingWords[linecode::kModeWord]), uint32_t(kAmiHdb3) | 0x100u | 5u << 16);
    // The K suffix multiplies by a thousand, so "115.2K" is stored as 115200.
    EXPECT_EQ(m_ctx.settingWords[linecode::kRateWord], 115200);
    EXPECT_EQ(m_ctx.displayFlags, 0x8000u);

    // The second run opens on the context the first one wrote, so it checks that the dialog reads
    // back its own words. Cancel then leaves 2 in dialogResult where OK left 1.
    run([](QDialog* d) {
        EXPECT_EQ(child<QComboBox>(d, "outputCode")->currentIndex(), int(kAmiHdb3));
        EXPECT_FALSE(child<QCheckBox>(d, "autoDetect")->isChecked());
        EXPECT_EQ(child<QLineEdit>(d, "dataRate")->text(), "115.20 KHz");
        child<QPushButton>(d, "cancel")->click();
    });
    EXPECT_EQ(m_ctx.dialogResult, 2);
}

TEST(EncodeDialogParts, LabelNumbersAndPictures) {
    EXPECT_EQ(EncodeDlg::labelNumber(" CH 5"), 5u);
    // The number is cut to eight bits: 300 becomes 44. Labels without the CH prefix, as in the two
    // lines below, give 0.
    EXPECT_EQ(EncodeDlg::labelNumber(" CH 300"), 300u & 0xFFu);
    EXPECT_EQ(EncodeDlg::labelNumber(" DSO 1"), 0u);
    EXPECT_EQ(EncodeDlg::labelNumber(" A3"), 0u);
    // Bits 0 1 1 0 1 0 0 1, four levels a bit.
    const std::vector<int> mlt = EncodeDlg::pictureLevels(kMlt3);
    ASSERT_EQ(mlt.size(), 32u);
    // MLT-3 steps through 0, 1, 0, 2 on each 1 and holds on each 0, with 2 as the negative level.
    // The bits 0 1 1 0 1 0 0 1 therefore start at 0, 1, 0, 0, 2, 2, 2, 0; index 4 * b picks the
    // first of each bit's four levels.
    const int starts[] = {0, 1, 0, 0, 2, 2, 2, 0};
    for (int b = 0; b < 8; ++b)
        EXPECT_EQ(mlt[size_t(4 * b)], starts[b]) << b;
    for (int code = 0; code < kOutputCodes; ++code)
        EXPECT_FALSE(EncodeDlg::picture(code).isNull()) << code;
}

} // namespace

namespace {

// The host's language chooses the dialog's texts; the code names stay.
TEST(EncodeDialogParts, ChineseTexts) {
    // A default-constructed QLocale takes the current default, which is kept here and put back at
    // the end because it is process-wide and would change the texts in later tests.
    const QLocale before;
    for (const auto& c : {std::make_pair(QLocale::SimplifiedChineseScript, "线路编码设置"),
                          std::make_pair(QLocale::TraditionalChineseScript, "線路編碼設定")}) {
        // The locale is set before the dialog is built, since the title is read straight after
        // construction.
        QLocale::setDefault(
            QLocale(QLocale::Chinese, c.first,
                    c.first == QLocale::SimplifiedChineseScript ? QLocale::China : QLocale::Taiwan));
        DecodeDataSetting ctx;
        int32_t abortWord = 0;
        fakehost::initContext(&ctx, &abortWord);
        EncodeDlg d(&ctx);
        EXPECT_EQ(d.windowTitle(), QString::fromUtf8(c.second));
        EXPECT_EQ(d.findChild<QComboBox*>("outputCode")->itemText(11), "Biphase MarkEncode");
    }
    QLocale::setDefault(before);
}

} // namespace
