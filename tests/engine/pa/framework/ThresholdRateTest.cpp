// Threshold stepping and texts; the bit-rate estimate on hand-made
// transition lists; the detection set-up block.
#include "engine/foundation/SampleStore.h"
#include "engine/foundation/vQListBase.h"
#include "widgets/pa/framework/cDetectDataRate.h"
#include "widgets/pa/framework/cThresWidget.h"

#include <QComboBox>
#include <QProgressBar>
#include <QSlider>

#include <gtest/gtest.h>

#include <vector>

TEST(ThresWidget, StepsAndTexts) {
    cThresWidget w;
    EXPECT_EQ(w.threshold(), 1600);
    EXPECT_EQ(w.m_ThresProgress->format(), "1.60V");
    struct Case {
        short in;
        int out;
        int pos;
        const char* text;
    } cases[] = {
        {1650, 1600, 76, "1.60V"},   {-650, -700, 53, "-0.70V"}, {-100, -100, 59, "-0.10V"},
        {-6000, -6000, 0, "-6.00V"}, {6099, 6000, 120, "6.00V"}, {-6099, -6000, 0, "-6.00V"},
        {0, 0, 60, "0.00V"},         {2500, 2500, 85, "2.50V"},
    };
    for (const Case& c : cases) {
        w.setThreshold(c.in);
        EXPECT_EQ(w.threshold(), c.out) << c.in;
        EXPECT_EQ(w.m_ThresSlider->value(), c.pos) << c.in;
        EXPECT_EQ(w.m_ThresProgress->format(), c.text) << c.in;
    }
    w.setThreshold(900);
    for (short bad : {short(-7000), short(7000), short(6100)}) {
        w.setThreshold(bad);
        EXPECT_EQ(w.threshold(), 900) << bad;
        EXPECT_EQ(w.m_ThresProgress->format(), "0.90V");
    }
}

TEST(ThresWidget, PresetEmitsOnceAndReturnsToQuickSetup) {
    cThresWidget w;
    ASSERT_EQ(w.m_CBSelectThres->count(), 4);
    EXPECT_EQ(w.m_CBSelectThres->itemText(1), "Vcc 5 V   (Threshold 2.5 V)");
    int emitted = 0;
    QObject::connect(&w, &cThresWidget::sig_m_ThresSlider_valueChanged, [&] { ++emitted; });
    w.m_CBSelectThres->setCurrentIndex(3);
    emit w.m_CBSelectThres->activated(3);
    EXPECT_EQ(w.threshold(), 900);
    EXPECT_EQ(emitted, 1);
    EXPECT_EQ(w.m_CBSelectThres->currentIndex(), 0);
    // The preset equal to the current value changes nothing.
    w.setThreshold(1600);
    emitted = 0;
    w.m_CBSelectThres->setCurrentIndex(2);
    EXPECT_EQ(emitted, 0);
    EXPECT_EQ(w.threshold(), 1600);
}

namespace {
// Samples with a level change at every time listed (first sample low at 0).
void fill(cSampleStore& s, const std::vector<unsigned long long>& edges) {
    s.allocateRamLists();
    s.recordWidth = 1;
    unsigned long long t0 = 0;
    unsigned char v = 0;
    s.timestamps->append(&t0);
    s.values->append(&v);
    for (unsigned long long t : edges) {
        v ^= 1;
        s.timestamps->append(&t);
        s.values->append(&v);
    }
}
} // namespace

TEST(RateEstimate, CraftedTransitions) {
    cSampleStore s;
    fill(s, {});
    EXPECT_EQ(paEstimateBitRate(s), -1); // no edges
    fill(s, {17360000});
    EXPECT_EQ(paEstimateBitRate(s), 57600); // one edge: its interval is the cluster
    // 57600 baud edges seen in 5000 ps steps.
    std::vector<unsigned long long> e;
    unsigned long long t = 0;
    for (int i = 0; i < 200; ++i) {
        t += (i % 2) ? 17365000 : 17360000;
        e.push_back(t);
    }
    fill(s, e);
    EXPECT_EQ(paEstimateBitRate(s), 57600);
    // A rare glitch (two short edges out of ~200) does not win.
    e.clear();
    t = 0;
    for (int i = 0; i < 200; ++i) {
        t += 6666666;
        e.push_back(t);
        if (i == 50) {
            e.push_back(t + 50000);
            e.push_back(t + 100000);
        }
    }
    fill(s, e);
    EXPECT_EQ(paEstimateBitRate(s), 150000);
    // Multi-bit runs: the shortest frequent interval is one bit.
    e.clear();
    t = 0;
    for (int i = 0; i < 300; ++i) {
        t += 8680000ULL * (1 + i % 3);
        e.push_back(t);
    }
    fill(s, e);
    EXPECT_EQ(paEstimateBitRate(s), 115200);
}

TEST(RateEstimate, DetectWordsSkipOthersAndNeedElevenSamples) {
    cSampleStore s;
    EXPECT_EQ(paConvertDetectWords(nullptr, 0, 2, 200000000, &s), -1);
    std::vector<uint32_t> w;
    // Channel 2 toggles every 1000 periods (5 us) => 200 kbit/s; other
    // channels' bits and non-detection words must not matter.
    for (int i = 0; i < 40; ++i) {
        w.push_back(0x80000000u | (1000u << 16) | ((i & 1) ? 0x0004u : 0x0001u));
        w.push_back(0x40000000u | 0x0004u); // top bits 01: skipped
    }
    EXPECT_EQ(paConvertDetectWords(w.data(), int(w.size()), 2, 200000000, &s), 200000);
    EXPECT_EQ(s.sampleCount(), 40u);
    EXPECT_EQ(*s.timestamps->constAt(0), 5000000u);
    EXPECT_EQ(paConvertDetectWords(w.data(), 20, 2, 200000000, &s), -1); // 10 samples
}

TEST(RateEstimate, DurationTexts) {
    EXPECT_EQ(paDurationText(8680000), "8.68 us");
    EXPECT_EQ(paDurationText(104000000), "104 us");
    EXPECT_EQ(paDurationText(999), "999 ps");
    EXPECT_EQ(paDurationText(1500000000000ULL), "1.5 S");
    EXPECT_EQ(paDurationText(2000000000ULL), "2 ms");
}

TEST(DetectBlock, Layout) {
    unsigned char b[256];
    paDetectSetupBlock(b, 9);
    unsigned char want[256] = {};
    want[11] = 0x80;
    want[20] = 1;
    for (int i = 52; i < 116; ++i)
        want[i] = 0xFF;
    want[118] = 1;
    want[122] = 1;
    want[193] = 0x02;
    EXPECT_EQ(0, memcmp(b, want, 256));
}
