// The cursor record's bytes and the cursor slots of the view: adding,
// deleting and stepping cursors by time.
#include "engine/foundation/SampleStore.h"
#include "widgets/la/decode/LaCursorMeas.h"
#include "widgets/waveform/WaveformArea.h"
#include "widgets/waveform/WaveformInput.h"
#include "tests/common/TestSupport.h"
#include "tests/engine/foundation/EnvFixture.h"
#include "tests/common/ViewKit.h"

#include <cstring>

namespace {

// Counts the emissions of one signal.
struct Counter {
    int n = 0;
    int count() const { return n; }
    void clear() { n = 0; }
};

class CursorTest : public EnvFixture {
protected:
    void SetUp() override {
        EnvFixture::SetUp();
        v = std::make_unique<sxatest::SessionView>(false, 16, 1, nullptr);
        v->resize(900, 400);
        v->relayout(true);
    }
    // Samples every 1 us from first to last (ps).
    void fill(quint64 first, quint64 last) {
        cSampleStore& s = *v->sampleStore();
        for (quint64 t = first; t <= last; t += 1000000) {
            const unsigned long long ts = t;
            const unsigned char rec[2] = {0, 0};
            s.timestamps->append(&ts);
            s.values->append(&rec[0]);
            s.values->append(&rec[1]);
        }
        s.finishAndMap();
        v->onDataUpdate();
    }
    std::unique_ptr<WaveformArea> v;
};

} // namespace

TEST(CursorRecord, BytesAreTheInMemoryLayout) {
    CURSOR_INFO c;
    std::memset(&c, 0, sizeof c);
    c.fShown[0] = 1;
    c.fShown[kTriggerCursor] = 1;
    c.fShown[25] = 1;
    c.i64Pos[0] = 0x0102030405060708;
    c.i64Pos[kTriggerCursor] = 1500000;
    c.i64Pos[25] = -2;
    const QByteArray bytes(reinterpret_cast<const char*>(&c), sizeof c);
    // Hand-written: shown flags of A, T and Z, six zero bytes, then the
    // little-endian times of A (0x0102...08), T (1.5 us) and Z (-2).
    QByteArray expected = sxatest::hexBytes("01 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00"
                                            "00 00 00 01 00 00 00 00 00 01 00 00 00 00 00 00"
                                            "08 07 06 05 04 03 02 01");
    expected += QByteArray(8 * 18, '\0');
    expected += sxatest::hexBytes("60 e3 16 00 00 00 00 00");
    expected += QByteArray(8 * 5, '\0');
    expected += sxatest::hexBytes("fe ff ff ff ff ff ff ff");
    ASSERT_EQ(expected.size(), 240);
    EXPECT_EQ(bytes.toHex(' '), expected.toHex(' '));
}

TEST_F(CursorTest, InitialCursorsAndColours) {
    for (int i = 0; i < kCursorCount; ++i) {
        EXPECT_EQ(v->session().cursorInfo.i64Pos[i], qint64(i) * 500000000) << i;
        EXPECT_EQ(v->session().cursorInfo.fShown[i], i < 5 ? 1 : 0) << i;
    }
    EXPECT_EQ(CURSOR_COLOR[kTriggerCursor], 2);
    EXPECT_EQ(CURSOR_COLOR[0], 5);
    EXPECT_EQ(CURSOR_COLOR[25], 8);
    EXPECT_EQ(v->input().iDragCursor, -1);
    EXPECT_FALSE(v->GetCursorMoveResult());
}

TEST_F(CursorTest, AddingPlacesTheFirstHiddenCursorFifteenPixelsOn) {
    fill(0, 4000000000ull);
    v->mapping().i64ViewLeft = 1000000000; // E, at 2 us, in view
    const int W = v->waveRect().width();
    const qint64 step = qint64(v->mapping().i64ViewSpan) * 15 / W;
    Counter updates;
    QObject::connect(v.get(), &WaveformArea::sig_CursorUpdate, [&](LPCURSOR_INFO) { ++updates.n; });

    v->session().cursorInfo.fShown[kTriggerCursor] = 1;
    v->onAddNewCursor(); // A..E and T shown: F after E
    EXPECT_TRUE(v->session().cursorInfo.fShown[5]);
    EXPECT_EQ(v->session().cursorInfo.i64Pos[5], v->session().cursorInfo.i64Pos[4] + step);
    EXPECT_EQ(updates.count(), 1);

    v->session().cursorInfo.fShown[0] = 0; // A hidden: A from the left edge
    v->onAddNewCursor();
    EXPECT_TRUE(v->session().cursorInfo.fShown[0]);
    EXPECT_EQ(v->session().cursorInfo.i64Pos[0], qint64(v->mapping().i64ViewLeft) + step);

    // The previous letter too near the data end: the middle of the view.
    v->session().cursorInfo.i64Pos[5] = qint64(v->mapping().i64DataEnd) - step + 1;
    v->onAddNewCursor();
    EXPECT_EQ(v->session().cursorInfo.i64Pos[6],
              qint64(v->mapping().i64ViewLeft + v->mapping().i64ViewSpan / 2));

    // All shown: nothing happens.
    std::memset(v->session().cursorInfo.fShown, 1, kCursorCount);
    updates.clear();
    const CURSOR_INFO before = v->session().cursorInfo;
    v->onAddNewCursor();
    EXPECT_EQ(std::memcmp(&before, &v->session().cursorInfo, sizeof before), 0);
    EXPECT_EQ(updates.count(), 0);
}

TEST_F(CursorTest, AnAddedCursorLandsInViewAfterOneOutOfIt) {
    fill(0, 4000000000ull);
    // A..E are shown at 0.5 us steps; E, the previous letter, sits left of
    // the view and then right of it.
    const quint64 left[] = {2500000000ull, 100000000ull};
    const qint64 e[] = {2000000000, 100000000 + qint64(v->mapping().i64ViewSpan) + 1000000};
    for (int c = 0; c < 2; ++c) {
        v->mapping().i64ViewLeft = left[c];
        v->session().cursorInfo.fShown[5] = 0;
        v->session().cursorInfo.i64Pos[4] = e[c];
        v->onAddNewCursor();
        ASSERT_TRUE(v->session().cursorInfo.fShown[5]) << c;
        EXPECT_EQ(v->session().cursorInfo.i64Pos[5],
                  qint64(v->mapping().i64ViewLeft + v->mapping().i64ViewSpan / 2))
            << c;
    }
}

TEST_F(CursorTest, CursorsAtPixelsGiveWholeDifferences) {
    fill(0, 4000000000ull);
    // 20 us over 600 pixels: the pixel at 123 is at 4.1 us exactly, which a
    // double quotient misses by a picosecond.
    v->resize(v->width() + 600 - v->waveRect().width(), v->height());
    v->relayout(true);
    const QRect a = v->waveRect();
    ASSERT_EQ(a.width(), 600);
    v->mapping().i64ViewLeft = 0;
    v->mapping().i64ViewSpan = 20000000;
    const qint64 W = a.width();
    for (int x = a.left(); x <= a.right(); ++x)
        ASSERT_EQ(v->xToTime(x), quint64((x - a.left()) * qint64(v->mapping().i64ViewSpan) / W)) << x;
    // Two cursors 4.1 us apart read so in the measurement bar.
    const int x = a.left() + 123;
    v->placeCursorAt(QPoint(a.left(), a.center().y()), 0);
    v->placeCursorAt(QPoint(x, a.center().y()), 1);
    LaCursorMeas_Unit unit(0);
    unit.setCursorInfo(&v->session().cursorInfo);
    unit.setCursorPair(0, 1);
    unit.setViewMode(1);
    EXPECT_EQ(unit.valueText(), "4.1us");
}

TEST_F(CursorTest, Deleting) {
    Counter updates;
    QObject::connect(v.get(), &WaveformArea::sig_CursorUpdate, [&](LPCURSOR_INFO) { ++updates.n; });
    v->session().cursorInfo.fShown[kTriggerCursor] = 1;
    v->viewState().iSelectedCursor = 3;

    v->onDelCursor(7); // hidden, not selected: silent
    EXPECT_EQ(updates.count(), 0);
    EXPECT_EQ(v->viewState().iSelectedCursor, 3);

    v->session().cursorInfo.fShown[0] = 0;
    v->onDelCursor(3); // the selected one: A becomes selected though hidden
    EXPECT_FALSE(v->session().cursorInfo.fShown[3]);
    EXPECT_EQ(v->viewState().iSelectedCursor, 0);
    EXPECT_EQ(updates.count(), 1);
    EXPECT_EQ(v->session().cursorInfo.i64Pos[3], 3 * qint64(500000000)); // a hidden cursor keeps its time

    v->viewState().iSelectedCursor = 4;
    v->onDelCursor(-1); // all, T too
    for (int i = 0; i < kCursorCount; ++i)
        EXPECT_FALSE(v->session().cursorInfo.fShown[i]) << i;
    EXPECT_EQ(v->viewState().iSelectedCursor, 0);
    EXPECT_EQ(updates.count(), 2);

    v->onDelCursor(26); // outside the letters: nothing
    v->onDelCursor(-5);
    EXPECT_EQ(updates.count(), 2);

    v->onTrigCursorPosChanged(1000, true); // the next trigger shows T again
    EXPECT_TRUE(v->session().cursorInfo.fShown[kTriggerCursor]);
}

TEST_F(CursorTest, MovingByTimeStopsAtTheEndsOfTheData) {
    fill(2000000, 100000000); // 2 us .. 100 us
    const qint64 end = qint64(v->mapping().i64DataEnd);
    Counter moved;
    QObject::connect(v.get(), &WaveformArea::sig_CursorMoved, [&] { ++moved.n; });
    struct Case {
        const char* name;
        int ref;
        bool refShown;
        qint64 refTime;
        int first, count;
        bool right;
        quint64 step;
        std::vector<qint64> expected;
    };
    const Case cases[] = {
        {"right, 1.5 us before the end",
         0,
         true,
         end - 1500000,
         1,
         3,
         true,
         1000000,
         {end - 500000, end, end}},
        {"left, 2.5 us after the first sample",
         0,
         true,
         4500000,
         2,
         3,
         false,
         1000000,
         {3500000, 2500000, 2000000}},
        {"hidden reference counts as 0, clamped to the first sample",
         9,
         false,
         50000000,
         3,
         2,
         false,
         1000,
         {2000000, 2000000}},
        {"hidden reference, moving right from 0",
         9,
         false,
         50000000,
         3,
         2,
         true,
         1000000,
         {1000000, 2000000}},
        {"past Z: what fits", 0, true, 10000000, 24, 5, true, 1000000, {11000000, 12000000}},
    };
    for (const Case& c : cases) {
        v->session().cursorInfo.fShown[c.ref] = c.refShown;
        v->session().cursorInfo.i64Pos[c.ref] = c.refTime;
        v->viewState().fCursorMoveResult = false;
        moved.clear();
        v->onCursorMoveByTime(c.ref, c.first, c.count, c.right, c.step);
        EXPECT_TRUE(v->GetCursorMoveResult()) << c.name;
        EXPECT_EQ(moved.count(), 1) << c.name;
        for (size_t k = 0; k < c.expected.size(); ++k) {
            EXPECT_TRUE(v->session().cursorInfo.fShown[c.first + int(k)]) << c.name << " " << k;
            EXPECT_EQ(v->session().cursorInfo.i64Pos[c.first + int(k)], c.expected[k]) << c.name << " " << k;
        }
    }
    // The view is centred on the first placed cursor.
    v->session().cursorInfo.fShown[0] = 1;
    v->session().cursorInfo.i64Pos[0] = 50000000;
    v->onCursorMoveByTime(0, 1, 1, true, 1000000);
    EXPECT_LE(v->mapping().i64ViewLeft, 51000000u);
    EXPECT_GE(v->mapping().i64ViewLeft + v->mapping().i64ViewSpan, 51000000u);
}
