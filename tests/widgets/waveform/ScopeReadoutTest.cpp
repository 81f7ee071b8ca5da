// The external-scope readouts of the view: the value at a time by sample
// type with its invalid cases, and the pixel of a value.
#include "engine/waveform/ChInfo.h"
#include "widgets/waveform/WaveformArea.h"
#include "widgets/waveform/WaveformScopeRows.h"
#include "engine/scope/ExternalScopeChannelData.h"
#include "tests/engine/foundation/EnvFixture.h"
#include "tests/common/ViewKit.h"

#include <QImage>
#include <QPainter>

#include <cstring>
#include <memory>

namespace {

class ScopeReadout : public EnvFixture {
protected:
    std::unique_ptr<WaveformArea> makeView() {
        auto v = std::make_unique<sxatest::SessionView>(false, 16, 1, nullptr);
        v->resize(900, 400);
        v->relayout(true);
        return v;
    }
};

template <typename T> QByteArray samples(std::initializer_list<T> values) {
    QByteArray out;
    for (T v : values)
        out.append(reinterpret_cast<const char*>(&v), sizeof v);
    return out;
}

} // namespace

TEST_F(ScopeReadout, ValueAtATimeBySampleType) {
    auto v = makeView();
    ExternalScopeChannelData d;
    d.dbScale = 0.5; // O
    d.dbP = 2;
    d.dbQ = 1;
    d.dbOffset = 0.25; // R
    d.iMultiplier = 2; // N
    d.i64PsPerSample = 1000;
    d.i64TrigIndex = 1;
    struct Case {
        int type;
        int flags;
        QByteArray data;
        double expected; // x 10^6 at sample 2 (t = trigger + 1000 ps)
    } cases[] = {
        // 1: N(O(r-P)+Q)+R, unsigned below flags 2, signed from 2.
        {1, 0, samples<quint16>({0, 0, 0xFFFE}), (2 * (0.5 * (65534 - 2) + 1) + 0.25) * 1e6},
        {1, 2, samples<quint16>({0, 0, 0xFFFE}), (2 * (0.5 * (-2 - 2) + 1) + 0.25) * 1e6},
        // 3: signed, in millivolts.
        {3, 0, samples<qint16>({0, 0, 10}), (2 * (0.5 * (10 - 2) + 1) + 0.25) / 1000 * 1e6},
        // 7: P in millivolts beside the 128 offset.
        {7, 0, QByteArray("\x00\x00\x90", 3), (2 * (0.5 * (144 - 128) + 2.0 / 1000 + 1) + 0.25) / 1000 * 1e6},
        // 8-bit: the offset 128 and P both come off.
        {2, 0, QByteArray("\x00\x00\x90", 3), (2 * (0.5 * (144 - 2 - 128) + 1) + 0.25) / 1000 * 1e6},
        {9, 0, samples<double>({0, 0, 3.5}), (2 * (0.5 * (3.5 - 2) + 1) + 0.25) * 1e6},
        {0, 0, samples<quint16>({0, 0, 7}), 0}, // no rule for type 0
    };
    for (const Case& c : cases) {
        d.iSampleType = c.type;
        d.iFlags = c.flags;
        d.data = c.data;
        d.u64ByteCount = quint64(c.data.size());
        v->scopeRows().setExternalScopeData(&d);
        v->onTrigCursorPosChanged(5000, true);
        double value = -1;
        quint64 at = 0;
        bool current = true, invalid = true;
        ASSERT_TRUE(v->scopeRows().scopeValueAt(4096, v->triggerPosition() + 1000, &value, &at, &current, &invalid))
            << c.type;
        EXPECT_NEAR(value, c.expected, 1e-3) << c.type;
        EXPECT_EQ(at, v->triggerPosition() + 1000) << c.type;
        EXPECT_FALSE(current);
        EXPECT_FALSE(invalid);
    }
    // Invalid: before the first sample, past the count, another channel, a
    // record with O, P and Q all 0; ids from 8192 give 0 without the flag.
    d.iSampleType = 1;
    d.data = samples<quint16>({1, 2, 3});
    d.u64ByteCount = 6;
    bool invalid = false;
    double value = 0;
    for (qint64 dt : {-3000LL, 5000LL}) {
        invalid = false;
        EXPECT_FALSE(v->scopeRows().scopeValueAt(4096, quint64(qint64(v->triggerPosition()) + dt), &value, nullptr,
                                     nullptr, &invalid));
        EXPECT_TRUE(invalid) << dt;
    }
    invalid = false;
    EXPECT_FALSE(v->scopeRows().scopeValueAt(4097, v->triggerPosition(), &value, nullptr, nullptr, &invalid));
    EXPECT_TRUE(invalid);
    invalid = false;
    EXPECT_FALSE(v->scopeRows().scopeValueAt(8192, v->triggerPosition(), &value, nullptr, nullptr, &invalid));
    EXPECT_FALSE(invalid);
    ExternalScopeChannelData blank = d;
    blank.dbScale = blank.dbP = blank.dbQ = 0;
    v->scopeRows().setExternalScopeData(&blank);
    EXPECT_FALSE(v->scopeRows().scopeValueAt(4096, v->triggerPosition(), &value, nullptr, nullptr, &invalid));
    EXPECT_TRUE(invalid);
    // A byte count larger than the data held stops at the data.
    d.u64ByteCount = 600;
    v->scopeRows().setExternalScopeData(&d);
    invalid = false;
    EXPECT_FALSE(v->scopeRows().scopeValueAt(4096, v->triggerPosition() + 10000, &value, nullptr, nullptr, &invalid));
    EXPECT_TRUE(invalid);
    v->scopeRows().setExternalScopeData(nullptr);
}

TEST_F(ScopeReadout, PointOfAValueInItsRow) {
    auto v = makeView();
    CHINFO row;
    zeroChInfo(row);
    initChannelLabel(row, 0, 40);
    ASSERT_TRUE(v->addPendingRow(row, QRect(0, 0, 100, 40)));
    row.iLabelType = LABEL_EXT_SCOPE;
    const qint32 ch = 4096;
    setChannels(row, &ch, 1);
    row.iHeight = 80;
    row.i64VoltDiv = 0; // taken as 1000000
    row.iVoltOffset = 10;
    ASSERT_TRUE(v->addPendingRow(row, QRect(0, 41, 100, 80)));
    freeChInfo(row);
    v->rebuildLabelWidgets(false);
    // 1 division up (1 V) plus an offset of one division: (1 - 6/8) x 80 below
    // the row's top, which is 41 below the waveform's.
    const QPoint p = v->scopeRows().scopePointAt(1, v->xToTime(v->waveRect().left() + 10), 1000000);
    EXPECT_EQ(p.y(), v->waveRect().top() + 41 + 20);
    EXPECT_NEAR(p.x(), v->waveRect().left() + 10, 1);

    // Frames over a record of each sample type, and over a missing one, go
    // through the scope painters.
    ExternalScopeChannelData d;
    d.dbScale = 1;
    d.iMultiplier = 1;
    d.i64PsPerSample = 1000;
    d.data = QByteArray(8000, '\x40');
    d.u64ByteCount = 8000;
    QImage bg(v->size(), QImage::Format_RGB32), ov(v->size(), QImage::Format_ARGB32);
    for (int type : {0, 1, 2, 3, 7, 9, 12}) {
        d.iSampleType = type;
        v->scopeRows().setExternalScopeData(&d);
        QPainter pb(&bg), po(&ov);
        v->drawWaveformLayers(&pb, &po);
    }
    v->scopeRows().setExternalScopeChannelCount(0);
    QPainter pb(&bg), po(&ov);
    v->drawWaveformLayers(&pb, &po);
    v->scopeRows().setExternalScopeData(nullptr);
}
