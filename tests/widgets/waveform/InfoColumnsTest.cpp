// The information columns' texts: channel names of rows, the value at the
// active cursor on a crafted capture, trigger conditions from a trigger
// block, and the activity texts of channels that cannot be shown.
#include "engine/foundation/SampleStore.h"
#include "engine/la/capture/LaCapture.h"
#include "engine/la/capture/LaConvertWfmThread.h"
#include "engine/waveform/PixelIndex.h"
#include "widgets/waveform/WaveformArea.h"
#include "widgets/waveform/WaveformRuler.h"
#include "widgets/waveform/WaveformLabelOperations.h"
#include "widgets/waveform/WaveformInfoColumns.h"
#include "tests/engine/foundation/EnvFixture.h"
#include "engine/triggerblock/TriggerBlock.h"
#include "tests/common/ViewKit.h"

#include <QFontMetrics>

#include <cstring>
#include <vector>

namespace {

// Packs one raw capture record: the constant 4 in the top three bits, the delta from bit 16 up,
// the channel levels in the low 16 bits. Nothing is masked, so a value above 0xFFFF would spill
// into the delta, and a delta above 0x1FFF into the top bits. infoWord(1, 2) gives 0x80020001.
quint32 infoWord(quint32 value, quint32 delta) {
    return (4u << 29) | (delta << 16) | value;
}

// The least an LaCapture needs as owner when no instrument is driven: one port of 16 channels.
// sampleRateLimits leaves its outputs unwritten, so a test that reads them needs a fuller stub.
struct Owner : LaCaptureOwner {
    void sampleRateLimits(int, qint64, int*, int*) override {}
    int deviceOptionFlags() override { return 0; }
    int devicePortCount() override { return 1; }
    int channelsPerPort() override { return 16; }
    qint64 memoryBudgetKiB() override { return 0; }
    void breakCapture() override {}
};

// Rows are numbered in the order of these calls, and the tests address them by that number. The
// first entry of ch is bit 0 of the row's value. A failed assertion leaves only this helper, not
// the calling test.
void addRow(WaveformArea& v, int kind, QVector<qint32> ch, int displayType = VALUE_HEX) {
    CHINFO r{};
    r.iLabelType = kind;
    r.iHeight = 30;
    r.iDecoderIdx = -1;
    r.iValueDisplayType = displayType;
    setLabelName(r, "R");
    setChannels(r, ch.constData(), ch.size());
    ASSERT_TRUE(v.labelOperations().onAddLabel(&r));
    freeChInfo(r);
}

class InfoColumnsTest : public EnvFixture {
protected:
    // The view is never shown here, so it is laid out by hand once it has its size; the cursor
    // test takes its scale from the resulting wave rectangle.
    std::unique_ptr<WaveformArea> makeView() {
        auto v = std::make_unique<sxatest::SessionView>(false, 16, 1, nullptr);
        v->resize(900, 400);
        v->relayout(true);
        return v;
    }
};

TEST_F(InfoColumnsTest, ChannelColumnNamesRows) {
    auto v = makeView();
    addRow(*v, LABEL_BUS, {7, 6, 5, 4});
    addRow(*v, LABEL_BUS, {0, 2, 4});
    addRow(*v, LABEL_BUS, {3, 4, 5});
    addRow(*v, LABEL_CHANNEL, {9});
    addRow(*v, LABEL_BUS, {5});
    // Names run from the last entry, the highest bit, to the first. Consecutive numbers in either
    // direction shrink to a range, so {7,6,5,4} reads 4:7 and {3,4,5} reads 5:3; the gaps in
    // {0,2,4} force a list.
    EXPECT_EQ(v->infoColumns().channelColumnText(0), "4:7");
    EXPECT_EQ(v->infoColumns().channelColumnText(1), "4,2,0");
    EXPECT_EQ(v->infoColumns().channelColumnText(2), "5:3");
    EXPECT_EQ(v->infoColumns().channelColumnText(3), "9");
    EXPECT_EQ(v->infoColumns().channelColumnText(4), "5");
    // Only rows 0 to 4 exist; a row number past the end gives an empty text.
    EXPECT_EQ(v->infoColumns().channelColumnText(7), "");
}

TEST_F(InfoColumnsTest, ValueColumnReadsTheSampleInEffectAtTheCursor) {
    auto v = makeView();
    // Channel 0 toggles every record, channel 1 is high from record 8 on.
    std::vector<quint32> rec;
    const int n = 16;
    // The deltas after the first record cycle through 2, 3, 1, so the samples are unevenly spaced
    // and a lookup that assumed a fixed period would miss. Record 8 holds value 2, record 9 value
    // 3.
    for (int i = 0; i < n; ++i)
        rec.push_back(infoWord(quint32(i & 1) | (i >= n / 2 ? 2u : 0u), quint32(i == 0 ? 0 : 1 + i % 3)));
    v->onStartCapture();
    v->onClearWaveform();
    const LaConvertResult r = convertRawCapture(laRecordFormatFor(LaCapture::kLaModeCode),
                                                reinterpret_cast<const uchar*>(rec.data()), rec.size() * 4, 0,
                                                0, 0, v->sampleStore(), 100000000, false);
    // Declared before the controller, which keeps a pointer to it, so that it is destroyed after
    // it. The controller works on the view's own stores and is here only to build the activity
    // summary for samples that no capture delivered.
    Owner owner;
    LaCapture controller(&owner);
    controller.setSampleStore(v->sampleStore());
    controller.setActivitySummary(v->activityStore());
    controller.rebuildActivitySummary();
    v->onTrigCursorPosChanged(r.triggerPosition, r.triggerValid);
    v->setTimeBase(0, 5000);
    v->onStopCaptureEx(false);
    ASSERT_EQ(v->sampleCount(), n);

    addRow(*v, LABEL_BUS, {0, 1}, VALUE_BIN); // bit 0 is channel 0
    addRow(*v, LABEL_BUS, {1, 0}, VALUE_DEC); // bit 0 is channel 1
    addRow(*v, LABEL_CHANNEL, {1}, VALUE_HEX);
    const SampleLocator loc(*v->sampleStore(), nullptr);
    // The value column follows the selected cursor, so this index must match the i64Pos entry
    // moved in the loop.
    v->viewState().iSelectedCursor = 2;
    // The first two samples, both sides of channel 1's change at record 8, and the last sample.
    for (int i : {0, 1, 7, 8, 9, 15}) {
        SCOPED_TRACE(i);
        const int c0 = i & 1, c1 = i >= n / 2;
        // One time unit after a sample its value must still hold, as the next one lies further
        // off. The last sample is tested only at its exact time, because the later time would lie
        // past the data's end.
        for (quint64 t : {loc.timeAt(i), loc.timeAt(i) + 1}) {
            if (i == n - 1 && t != loc.timeAt(i))
                continue;
            v->session().cursorInfo.i64Pos[2] = qint64(t);
            // At i = 8 channel 0 is low and channel 1 high: the binary row reads 10, while the
            // decimal row, with channel 1 as bit 0, reads 1. At i = 7 they read 01 and 2.
            EXPECT_EQ(v->infoColumns().valueColumnText(0), QString("%1%2").arg(c1).arg(c0));
            EXPECT_EQ(v->infoColumns().valueColumnText(1), QString::number(c1 | c0 << 1));
            EXPECT_EQ(v->infoColumns().valueColumnText(2), QString::number(c1));
        }
    }
}

TEST_F(InfoColumnsTest, TriggerColumnShowsConditions) {
    auto v = makeView();
    TRIG t;
    std::memset(&t, 0, sizeof t);
    // The offset counts bytes from the start of the block; bit n of a word written here stands for
    // channel n.
    auto setWord = [&](int off, quint16 w) { std::memcpy(reinterpret_cast<char*>(&t) + off, &w, 2); };
    setWord(400, 0x0003); // channels 0 and 1 level-triggered
    setWord(368, 0x0002); // channel 1 high
    setWord(432, 0x0010); // channel 4 edge A
    setWord(464, 0x0030); // channels 4 and 5 edge B
    v->infoColumns().setTriggerBlock(&t);
    // Channel 0 is level-triggered without its high bit: 0. Channel 1 has both bits: 1. Channel 2
    // has none: 2, don't care. Channel 4 has both edge bits: 5, channel 5 only edge B: 4.
    EXPECT_EQ(v->infoColumns().triggerConditionCode(0), 0);
    EXPECT_EQ(v->infoColumns().triggerConditionCode(1), 1);
    EXPECT_EQ(v->infoColumns().triggerConditionCode(2), 2);
    EXPECT_EQ(v->infoColumns().triggerConditionCode(4), 5);
    EXPECT_EQ(v->infoColumns().triggerConditionCode(5), 4);
    EXPECT_EQ(v->infoColumns().triggerConditionCode(64 + 1), 1); // bit n mod 64
    EXPECT_EQ(v->infoColumns().triggerConditionCode(20), 2);

    addRow(*v, LABEL_BUS, {0, 1}, VALUE_BIN);
    addRow(*v, LABEL_BUS, {20, 21, 22, 23});
    addRow(*v, LABEL_CHANNEL, {22});
    addRow(*v, LABEL_BUS, {0, 2});
    addRow(*v, LABEL_BUS, {0, 4}); // an edge: icons, no text
    addRow(*v, LABEL_STACKED_SCOPE, {8192});
    EXPECT_EQ(v->infoColumns().triggerColumnText(0), "10");
    // A don't-care has no hex digit, so this hex row falls back to one character per channel with
    // a b suffix. The single-channel row below shows a bare X.
    EXPECT_EQ(v->infoColumns().triggerColumnText(1), "XXXXb");
    EXPECT_EQ(v->infoColumns().triggerColumnText(2), "X");
    EXPECT_EQ(v->infoColumns().triggerColumnText(3), "0Xb");
    EXPECT_EQ(v->infoColumns().triggerColumnText(4), "");
    EXPECT_EQ(v->infoColumns().triggerColumnText(5), "");
}

TEST_F(InfoColumnsTest, ActivityOfChannelsNotShown) {
    auto v = makeView();
    v->on_setFwDataWidth(0x1, 0); // channel 0 operates, channel 1 not
    const QFontMetrics fm(QFont("Courier New", 9));
    // Starts as true so that the check below proves the call itself clears it.
    bool icon = true;
    // Without a connected pod the long texts fit a wide column, else the short ones.
    EXPECT_EQ(v->infoColumns().activityText(0, 400, fm, &icon), "Not Connected");
    EXPECT_FALSE(icon);
    EXPECT_EQ(v->infoColumns().activityText(0, 20, fm, &icon), "NC");
    EXPECT_EQ(v->infoColumns().activityText(1, 400, fm, &icon), "Not Included in Setting");
    EXPECT_EQ(v->infoColumns().activityText(1, 20, fm, &icon), "N");
}

} // namespace

namespace {

TEST_F(InfoColumnsTest, StackedCursorsShareOneLineAndStackTheirFlags) {
    auto v = makeView();
    const int W = v->mapping().rcWave.width();
    v->mapping().i64ViewLeft = 0;
    // A scale of 1000 time units per pixel.
    v->mapping().i64ViewSpan = quint64(W) * 1000;
    std::memset(&v->session().cursorInfo, 0, sizeof v->session().cursorInfo);
    for (int j : {1, 4, 7}) { // B, E, H at one time
        v->session().cursorInfo.fShown[j] = 1;
        v->session().cursorInfo.i64Pos[j] = 50000;
    }
    v->session().cursorInfo.fShown[0] = 1; // A left of the view sits on the left edge
    v->session().cursorInfo.i64Pos[0] = 0;
    // The view now starts one pixel after cursor A, which must stay on the left edge instead of
    // vanishing. The three stacked cursors land at (50000 - 1000) / 1000 = 49 pixels into the
    // view.
    v->mapping().i64ViewLeft = 1000;
    const auto flags = v->ruler().cursorFlags(W);
    ASSERT_EQ(flags.size(), 4);
    // Drawn from Z down: H, E, B, A.
    EXPECT_EQ(flags[0].iCursor, 7);
    EXPECT_EQ(flags[1].iCursor, 4);
    EXPECT_EQ(flags[2].iCursor, 1);
    EXPECT_EQ(flags[3].iCursor, 0);
    EXPECT_EQ(flags[3].x, v->mapping().rcWave.left());
    // A shares its position with no other cursor, so its flag keeps the full height of 18.
    EXPECT_EQ(flags[3].iHeight, 18);
    EXPECT_TRUE(flags[3].fLine);
    EXPECT_EQ(flags[0].x, flags[2].x);
    // One line and letter (B), pieces of decreasing height drawn later.
    EXPECT_FALSE(flags[0].fLine);
    EXPECT_FALSE(flags[1].fLine);
    EXPECT_TRUE(flags[2].fLine);
    // Three flags share the 18 pixels, so each one drawn later is 18 / 3 = 6 shorter and leaves a
    // strip of the earlier ones visible.
    EXPECT_EQ(flags[0].iHeight, 18);      // p 2: 18 + 18 * 0 / 3
    EXPECT_EQ(flags[1].iHeight, 18 - 6);  // p 1
    EXPECT_EQ(flags[2].iHeight, 18 - 12); // p 0
}

} // namespace
