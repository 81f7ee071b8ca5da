// Replay of plug-in drawings: objects laid out by hand byte by byte are read
// at their offsets, and a DrawItQ recorded through the framework is replayed
// with the visible range's correction.
#include "RecordingPainter.h"

#include "widgets/waveform/VqGReplay.h"
#include "engine/plugins/VqG_Recorder.h"

#include <gtest/gtest.h>

#include <QPainter>

#include <cstring>
#include <stdexcept>

namespace {

// An object as the plug-in's bytes: little-endian fields written one by one.
struct Obj {
    // The bytes are read through a VqG_Object pointer, hence the alignment for 8-byte pointers.
    // The size fits the largest object built here, the text, whose last field ends at byte 1060,
    // rounded up to 8.
    alignas(8) unsigned char b[1064] = {};
    void i32(int off, qint32 v) {
        for (int k = 0; k < 4; ++k)
            b[off + k] = quint8(quint32(v) >> (8 * k));
    }
    void ptr(int off, const void* p) {
        const quint64 v = quint64(reinterpret_cast<quintptr>(p));
        for (int k = 0; k < 8; ++k)
            b[off + k] = quint8(v >> (8 * k));
    }
    VqG_Object* obj() { return reinterpret_cast<VqG_Object*>(b); }
};

// Log of the destroy calls in their order. The objects live on the stack, so countDestroy only
// notes them and frees nothing.
std::vector<std::pair<VqG_Object*, int>> destroyed;
void countDestroy(VqG_Object* o, int32_t flags) {
    destroyed.push_back({o, flags});
}
const VqG_ObjectOps kCountOps = {countDestroy};

// The operations pointer is at byte 0 and the kind at byte 8. Fields a test does not set stay
// zero.
Obj make(int kind) {
    Obj o;
    o.ptr(0, &kCountOps);
    o.i32(8, kind);
    return o;
}

QPolygon points(std::initializer_list<QPoint> list) {
    return QPolygon(QVector<QPoint>(list));
}

QByteArray bytesOf(const void* p, int off, int n) {
    return QByteArray(static_cast<const char*>(p) + off, n);
}

TEST(VqGReplay, InitWritesTheHostValuesAtTheirOffsets) {
    VqG_Recorder rec;
    // A fill pattern other than the expected values shows whether init really writes each field
    // checked below.
    std::memset(&rec, 0x5A, sizeof rec);
    ASSERT_TRUE(vqg::init(&rec));
    EXPECT_EQ(bytesOf(&rec, 0, 12), QByteArray(12, '\0'));
    EXPECT_NE(rec.objects, nullptr);
    EXPECT_EQ(bytesOf(&rec, 24, 4), QByteArray("\xFF\xFF\xFF\x00", 4));
    EXPECT_EQ(bytesOf(&rec, 28, 16), QByteArray(16, '\xFF'));
    EXPECT_EQ(bytesOf(&rec, 44, 256), QByteArray(256, '\x08'));
    EXPECT_EQ(bytesOf(&rec, 300, 4), QByteArray("\x12\x00\x00\x00", 4));
    // The table must start out zeroed, because replay takes a null entry as nothing to draw.
    EXPECT_EQ(bytesOf(rec.objects, 0, 1 << 20), QByteArray(1 << 20, '\0'));
    vqg::release(&rec);
    EXPECT_EQ(rec.objects, nullptr);
}

// The eleven table entries give six drawings: one each for the line-to, the line, the polyline and
// the text, and two for the last object with its two groups of points. Moves, selects and colours
// only change state, and kinds 12 and 99 as well as a select without a pen must be passed over
// without upsetting the rest.
TEST(VqGReplay, HandMadeObjectsAreReadAtTheirBytes) {
    Obj pen = make(10);
    pen.i32(24, 1); // dash
    pen.i32(28, 3);
    pen.b[32] = 10, pen.b[33] = 20, pen.b[34] = 30;
    Obj select = make(11);
    select.ptr(16, pen.b);
    Obj move = make(13), lineTo = make(14), line = make(17);
    move.i32(24, 5), move.i32(28, 6);
    lineTo.i32(24, 7), lineTo.i32(28, 8);
    line.i32(24, 1), line.i32(28, 2), line.i32(32, 3), line.i32(36, 4);
    const qint32 pts[] = {10, 1, 20, 2, 30, 3};
    Obj poly = make(15);
    poly.ptr(24, pts), poly.i32(32, 3);
    Obj colour = make(18);
    colour.i32(24, 0x0000FF); // red as 0x00BBGGRR
    Obj text = make(16);
    std::memcpy(text.b + 24, "ABCDEF", 6);
    // Position at 1048 and 1052, length at 1056. The length decides where the text ends, so 3
    // gives ABC although more characters follow.
    text.i32(1048, 40), text.i32(1052, 50), text.i32(1056, 3);
    const qint32 ppPts[] = {1, 1, 2, 2, 3, 3, 4, 4};
    const qint32 ppCounts[] = {2, 2};
    Obj pp = make(19);
    // One run of points is divided by the counts: 2 and 2 make two separate polylines out of four
    // points.
    pp.ptr(24, ppPts), pp.ptr(32, ppCounts), pp.i32(40, 2);
    Obj none = make(12), unknown = make(99), bareSelect = make(11);

    VqG_Recorder rec;
    ASSERT_TRUE(vqg::init(&rec));
    Obj* table[] = {&select, &move, &lineTo, &line, &poly, &colour, &text, &pp, &none, &unknown, &bareSelect};
    for (Obj* o : table)
        rec.objects[rec.count++] = o->obj();

    RecordingDevice dev;
    {
        QPainter painter(&dev);
        // The last two arguments are the scale and shift for the x of polylines: 10 * 1.0 - 2.0 =
        // 8. Single lines and move/line-to pairs keep their x.
        vqg::replay(&rec, &painter, 0, 1.0, -2.0);
    }
    const auto& ops = dev.engine.ops;
    ASSERT_EQ(ops.size(), 6u);
    EXPECT_EQ(ops[0].kind, DrawOp::Path);
    EXPECT_EQ(ops[0].points, points({QPoint(5, 6), QPoint(7, 8)}));
    EXPECT_EQ(ops[0].pen.style(), Qt::DashLine);
    EXPECT_EQ(ops[0].pen.width(), 3);
    EXPECT_EQ(ops[0].pen.color(), QColor(10, 20, 30));
    EXPECT_EQ(ops[1].points, points({QPoint(1, 2), QPoint(3, 4)})); // lines are not shifted
    EXPECT_EQ(ops[2].kind, DrawOp::Polyline);
    EXPECT_EQ(ops[2].points, points({QPoint(8, 1), QPoint(18, 2), QPoint(28, 3)}));
    EXPECT_EQ(ops[3].kind, DrawOp::Text);
    EXPECT_EQ(ops[3].text, QStringLiteral("ABC"));
    EXPECT_EQ(ops[3].pen.color(), QColor(255, 0, 0));
    // Text has its own solid pen in the text colour; the dashed pen selected earlier does not
    // reach it.
    EXPECT_EQ(ops[3].pen.style(), Qt::SolidLine);
    EXPECT_EQ(ops[4].points, points({QPoint(-1, 1), QPoint(0, 2)}));
    EXPECT_EQ(ops[5].points, points({QPoint(1, 3), QPoint(2, 4)}));

    destroyed.clear();
    vqg::release(&rec);
    // The pen hangs on the select object without being in the table, so release must not destroy
    // it.
    ASSERT_EQ(destroyed.size(), std::size(table)); // attached objects are the plug-in's to free
    for (size_t i = 0; i < destroyed.size(); ++i) {
        EXPECT_EQ(destroyed[i].first, table[i]->obj());
        EXPECT_EQ(destroyed[i].second, 1);
    }
}

// Each line-to also moves the current point. The second one therefore starts at (10, 0), where the
// first ended, not at the move's (0, 0).
TEST(VqGReplay, LineToGoesOnFromTheLastPoint) {
    Obj a = make(13), b = make(14), c = make(14);
    a.i32(24, 0), a.i32(28, 0);
    b.i32(24, 10), b.i32(28, 0);
    c.i32(24, 10), c.i32(28, 10);
    VqG_Recorder rec;
    ASSERT_TRUE(vqg::init(&rec));
    for (Obj* o : {&a, &b, &c})
        rec.objects[rec.count++] = o->obj();
    RecordingDevice dev;
    {
        QPainter painter(&dev);
        vqg::replay(&rec, &painter, 0, 1.0, 0.0);
    }
    rec.count = 0; // stack objects: nothing to destroy
    vqg::release(&rec);
    ASSERT_EQ(dev.engine.ops.size(), 2u);
    EXPECT_EQ(dev.engine.ops[1].points, points({QPoint(10, 0), QPoint(10, 10)}));
}

// Codes 0 to 4 each have a Qt style; other values, negative ones included, draw no line.
TEST(VqGReplay, PenStylesMapFromWindowsCodes) {
    const struct {
        int code;
        Qt::PenStyle style;
    } cases[] = {{0, Qt::SolidLine},      {1, Qt::DashLine}, {2, Qt::DotLine}, {3, Qt::DashDotLine},
                 {4, Qt::DashDotDotLine}, {5, Qt::NoPen},    {7, Qt::NoPen},   {-1, Qt::NoPen}};
    for (const auto& c : cases)
        EXPECT_EQ(vqg::penStyle(c.code), c.style) << c.code;
}

// The count is in memory a plug-in can write, so both replay and release have to stop at the
// table's size instead of reading behind it.
TEST(VqGReplay, CountBeyondTheTableIsNotFollowed) {
    VqG_Recorder rec;
    ASSERT_TRUE(vqg::init(&rec));
    rec.count = int(VQG_MAX_OBJECTS) + 1000; // all entries null
    RecordingDevice dev;
    {
        QPainter painter(&dev);
        vqg::replay(&rec, &painter, 0, 1.0, 0.0);
    }
    vqg::release(&rec);
    EXPECT_TRUE(dev.engine.ops.empty());
    EXPECT_EQ(rec.count, 0);
}

// ---- one paint through DrawItQ ----

struct Call {
    bool context, rect;
    PluginRect frame;
    qint64 first, last;
    qint32 count;
    void* recorder;
    quint32 textColour;
    qint32 startCount;
    quint8 glyphW;
    qint32 fontHeight;
};
// DrawItQ is a plain function pointer and cannot carry state, so the fake shares these globals
// with the tests, and DrawItems::SetUp resets them.
std::vector<Call> calls;
bool drawSomething = true;
bool throwOnDraw = false;

// Stands in for a plug-in. A call with a context records three items, or throws; a call without
// one is the closing call and only gets logged. Logging comes before the throw, so a failed call
// is still counted, and the recorder is read in both calls, so it must live until the closing one
// returns.
int32_t fakeDrawItQ(DecodeDataSetting* ctx, void* recorder, const PluginRect* rect, int64_t first,
                    int64_t last, int32_t count) {
    auto* rec = static_cast<VqG_Recorder*>(recorder);
    calls.push_back({ctx != nullptr, rect != nullptr, rect ? *rect : PluginRect{}, first, last, count,
                     recorder, rec->textColour, rec->count, rec->glyphWidths['W'], rec->fontHeight});
    if (ctx && throwOnDraw)
        throw std::runtime_error("boom");
    if (ctx && drawSomething) {
        const VqG_PointXY pts[] = {{100, 5}, {200, 5}};
        VqG_RecordPolyline(rec, pts, 2);
        VqG_RecordLine(rec, 100, 0, 200, 0);
        VqG_RecordTextOut(rec, 100, 0, "Hi", 2);
    }
    return 1;
}

class DrawItems : public ::testing::Test {
protected:
    void SetUp() override {
        calls.clear();
        drawSomething = true;
        throwOnDraw = false;
    }
    // Paints into an area at (0, 10) that is 20 high, with 1000 ps a sample and 42 as the count
    // handed through. The painter ends on return, before the operations are checked.
    bool paint(PFN_DrawItQ fn, int width, quint64 from, quint64 to, QString* error = nullptr) {
        QPainter painter(&dev);
        return vqg::drawPluginItems(fn, &setting, &painter, 0, 10, width, 20, from, to, 1000, 42, error);
    }
    DecodeDataSetting setting{};
    RecordingDevice dev;
};

TEST_F(DrawItems, RangeStartingInsideASampleShiftsPolylinesOnly) {
    // 2.5 samples in, 9.5 samples wide: the first sample starts 5 px left of
    // the area and whole samples cover 9000 of the 9500 ps.
    ASSERT_TRUE(paint(fakeDrawItQ, 100, 2500, 12000));
    ASSERT_EQ(calls.size(), 2u);
    const Call& c = calls[0];
    EXPECT_TRUE(c.context && c.rect);
    EXPECT_EQ(c.frame.left, 0);
    EXPECT_EQ(c.frame.top, 10);
    EXPECT_EQ(c.frame.right, 100);
    EXPECT_EQ(c.frame.bottom, 30);
    // The start, 2500 ps, falls in sample 2, and the width of 9500 ps holds 9 whole samples, so
    // the last one is 2 + 9 = 11 and not 12.
    EXPECT_EQ(c.first, 2);
    EXPECT_EQ(c.last, 11);
    EXPECT_EQ(c.count, 42);
    EXPECT_EQ(c.textColour, 0xFFFFFFu);
    EXPECT_EQ(c.startCount, 0);
    EXPECT_GT(c.glyphW, 0); // measured with the painter's font
    EXPECT_GT(c.fontHeight, 0);
    EXPECT_FALSE(calls[1].context || calls[1].rect);
    // The OR is zero just when all three values are zero.
    EXPECT_EQ(calls[1].first | calls[1].last | calls[1].count, 0);
    EXPECT_EQ(calls[1].recorder, c.recorder);

    const auto& ops = dev.engine.ops;
    ASSERT_EQ(ops.size(), 3u);
    // trunc(100 * 9000 / 9500 - 5) = 89, trunc(200 * 0.947 - 5) = 184
    EXPECT_EQ(ops[0].points, points({QPoint(89, 5), QPoint(184, 5)}));
    EXPECT_EQ(ops[1].points, points({QPoint(100, 0), QPoint(200, 0)}));
    EXPECT_EQ(ops[2].text, QStringLiteral("Hi"));
}

TEST_F(DrawItems, EmptyRecordingDrawsNothingAndStillCloses) {
    drawSomething = false;
    // Neither the zero width nor the empty time span may lead to a division by zero, and having
    // nothing to draw still counts as success.
    EXPECT_TRUE(paint(fakeDrawItQ, 0, 1000, 1000));
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].frame.right, 1); // a zero width still gives a one-pixel frame
    EXPECT_FALSE(calls[1].context);
    EXPECT_TRUE(dev.engine.ops.empty());
}

TEST_F(DrawItems, WithoutDrawItQNothingHappens) {
    EXPECT_FALSE(paint(nullptr, 100, 0, 1000));
    EXPECT_TRUE(dev.engine.ops.empty());
}

// The exception must not leave drawPluginItems: it becomes a false result and a message around its
// what() text. The plug-in still gets its closing call, and nothing is painted.
TEST_F(DrawItems, ThrowingPluginIsReportedAndTheRecordingIsStillClosed) {
    throwOnDraw = true;
    QString error;
    EXPECT_FALSE(paint(fakeDrawItQ, 100, 0, 1000, &error));
    EXPECT_EQ(error, QStringLiteral("Decoder Exception(boom)"));
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_FALSE(calls[1].context);
    EXPECT_TRUE(dev.engine.ops.empty());
}

} // namespace
