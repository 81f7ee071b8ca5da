// Cursor search by decoded text, on a protocol row decoded by the test
// decoder plug-in (one item per stored change, its text the channel byte).
#include "engine/foundation/SampleStore.h"
#include "engine/la/decode/LaCaptureSession.h"
#include "engine/la/decode/DecoderPluginLists.h"
#include "engine/la/decode/LaDecodeHandler.h"
#include "widgets/waveform/WaveformArea.h"
#include "widgets/waveform/WaveformCursorSearch.h"
#include "tests/common/TestSupport.h"
#include "tests/engine/foundation/EnvFixture.h"
#include "tests/engine/la/LaViewKit.h"
#include "tests/common/ViewKit.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <cstring>
#include <memory>

namespace {

class TextSearch : public EnvFixture {
protected:
    void SetUp() override {
        EnvFixture::SetUp();
        latk::useTestDecoderOnly();
        v = std::make_unique<sxatest::SessionView>(false, 16, 1, nullptr);
        v->resize(900, 400);
        v->relayout(true);
        v->session().setDecodeParameters(200000000, 0);
        latk::fillCountingStore(*v->sampleStore());
        ASSERT_TRUE(latk::addProtocolRow(*v, {0}, 0, "P1", QRect(0, 0, 100, 30)));
        v->onStopCaptureEx(true);
        sxatest::waitFor([&] { return !v->isDecoding(); }, 10000);
        ASSERT_FALSE(v->isDecoding());
        ASSERT_TRUE(v->labelTable().decoder(0)->hasResults());
        QObject::connect(v.get(), &WaveformArea::sig_CursorMoved, [this] { ++moved; });
    }
    void TearDown() override {
        v.reset();
        setDecoderPluginLists(DecoderPluginLists());
        EnvFixture::TearDown();
    }
    std::unique_ptr<WaveformArea> v;
    int moved = 0;
};

TEST_F(TextSearch, FindsItemsContainingTheText) {
    LaDecodeHandler* h = v->labelTable().decoder(0);
    // Items "5" and "15": both cursors placed, the outcome reported.
    v->session().cursorInfo.i64Pos[0] = 0;
    v->session().cursorInfo.fShown[0] = 1;
    v->cursorSearch().onCursorMoveByTextMatch(0, 1, 2, true, 0, QStringLiteral("5"));
    EXPECT_TRUE(v->GetCursorMoveResult());
    EXPECT_EQ(moved, 1);
    EXPECT_EQ(quint64(v->session().cursorInfo.i64Pos[1]), h->itemTime(5));
    EXPECT_EQ(quint64(v->session().cursorInfo.i64Pos[2]), h->itemTime(15));
    // Four wanted, two there: those two move, nothing is emitted.
    v->session().cursorInfo.i64Pos[3] = 0;
    v->session().cursorInfo.i64Pos[4] = 0;
    const qint64 keepF = v->session().cursorInfo.i64Pos[5] = 123;
    v->cursorSearch().onCursorMoveByTextMatch(0, 2, 4, true, 0, QStringLiteral("5"));
    EXPECT_FALSE(v->GetCursorMoveResult());
    EXPECT_EQ(moved, 1);
    EXPECT_EQ(quint64(v->session().cursorInfo.i64Pos[2]), h->itemTime(5));
    EXPECT_EQ(quint64(v->session().cursorInfo.i64Pos[3]), h->itemTime(15));
    EXPECT_EQ(v->session().cursorInfo.i64Pos[5], keepF);
    // Leftward from the end, case-sensitive, nothing: cursors stay.
    v->session().cursorInfo.i64Pos[0] = qint64(h->itemTime(19));
    const qint64 keep = v->session().cursorInfo.i64Pos[1];
    v->cursorSearch().onCursorMoveByTextMatch(0, 1, 1, false, 0, QStringLiteral("x"));
    EXPECT_EQ(v->session().cursorInfo.i64Pos[1], keep);
    EXPECT_FALSE(v->GetCursorMoveResult());
    v->cursorSearch().onCursorMoveByTextMatch(0, 1, 2, false, 0, QStringLiteral("1"));
    EXPECT_TRUE(v->GetCursorMoveResult());
    EXPECT_EQ(quint64(v->session().cursorInfo.i64Pos[1]), h->itemTime(18));
    EXPECT_EQ(quint64(v->session().cursorInfo.i64Pos[2]), h->itemTime(17));
}

} // namespace
