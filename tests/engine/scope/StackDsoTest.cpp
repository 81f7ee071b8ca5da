// The abstract scope driver and the state every driver keeps alike: the one
// process-wide driver, the base answers, the sample buffer, the channel mask
// and the level range of 8-bit records.
#include "engine/scope/StackDsoBase.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

const DsoModelRecord kModels[] = {
    {"DSO-X 3034T", 350000000, 5000000000, 4000000, 4, {0, 1, 0, 0, 3}, 3},
    {"2002B", 70000000, 1000000000, 100000, 2, {}, 1},
    {"End", 0, 0, 0, 0, {}, 0},
};

// A driver without an instrument: only what StackDsoBase leaves open.
class TableDso : public StackDsoBase {
public:
    explicit TableDso(int* deleted = nullptr, int model = 0) : StackDsoBase(kModels, 1), m_deleted(deleted) {
        m_modelIndex = model;
    }
    ~TableDso() override {
        if (m_deleted)
            ++*m_deleted;
    }
    bool connectResource(const QString& resource, int type) override {
        lastResource = resource;
        lastType = type;
        return false;
    }
    bool identify() override { return false; }
    bool isAcquisitionDone() override { return false; }
    int armState() override { return 0; }
    bool armTrigger(void*) override { return false; }
    bool readWaveforms() override { return false; }
    double queryProbeAttenuation(int channel) override {
        ++probeQueries;
        return 1.0;
    }

    QString lastResource;
    int lastType = -5;
    int probeQueries = 0;
    int* m_deleted;
};

TEST(StackDso, OneDriverPerProcessReplacedAndUnstacked) {
    int deleted = 0;
    auto* first = new TableDso(&deleted);
    setStackDsoDriver(first);
    EXPECT_EQ(stackDsoDriver(), first);
    setStackDsoDriver(first); // the same driver again is kept, not deleted
    EXPECT_EQ(deleted, 0);
    setStackDsoDriver(new TableDso(&deleted));
    EXPECT_EQ(deleted, 1);
    setStackDsoDriver(nullptr);
    EXPECT_EQ(deleted, 2);
    EXPECT_EQ(stackDsoDriver(), nullptr);
}

TEST(StackDso, BaseOperationsAndConnectionForms) {
    TableDso d;
    StackDso& base = d;
    EXPECT_FALSE(base.optionEnabled());
    EXPECT_EQ(base.probeFactor(0, true), 10);
    EXPECT_EQ(base.probeFactor(0, false), 1);
    EXPECT_EQ(base.measurement(1, 2), 0);
    EXPECT_EQ(base.effectiveValue(3, 77), 77);
    EXPECT_EQ(base.queryProbeAttenuation(0), 1.0);
    EXPECT_TRUE(base.setProbeAttenuation(0, 10.0));
    EXPECT_TRUE(base.queryChannelLabel(0));
    EXPECT_EQ(base.voltsPerDiv(0), 1000000);
    EXPECT_EQ(base.setVoltsPerDiv(0, 5000), 1000000);
    EXPECT_EQ(base.channelOffsetB(0), 0.0);
    EXPECT_EQ(base.mode(), 1);
    EXPECT_FALSE(base.setMode(2));

    // The packed address, first octet lowest; connectAny asks for any kind.
    EXPECT_FALSE(d.connectAddress(0x0301A8C0u, 1));
    EXPECT_EQ(d.lastResource, "192.168.1.3");
    EXPECT_EQ(d.lastType, 1);
    d.connectAny();
    EXPECT_EQ(d.lastResource, "");
    EXPECT_EQ(d.lastType, 2);

    // Model facts of the identified row; nothing before identification.
    QString name;
    int number = -1;
    DsoModelRecord row{};
    ASSERT_TRUE(d.modelName(&name));
    EXPECT_EQ(name, "DSO-X 3034T");
    ASSERT_TRUE(d.modelNumber(&number));
    EXPECT_EQ(number, 0);
    ASSERT_TRUE(d.modelRecord(&row));
    EXPECT_EQ(std::memcmp(&row, &kModels[0], sizeof row), 0);
    EXPECT_EQ(d.recordLength(0), 4000000);
    TableDso numbered(nullptr, 1);
    ASSERT_TRUE(numbered.modelNumber(&number));
    EXPECT_EQ(number, 2002);
    TableDso unknown(nullptr, -1);
    EXPECT_FALSE(unknown.modelName(&name));
    EXPECT_EQ(unknown.channelCount(), 0);

    // A rate sets the period; a rate of 0 leaves it.
    EXPECT_EQ(d.setSampleRate(250000000), 250000000);
    EXPECT_DOUBLE_EQ(d.samplePeriod(), 4e-9);
    d.setSampleRate(0);
    EXPECT_DOUBLE_EQ(d.samplePeriod(), 4e-9);
}

TEST(StackDso, ChannelMaskAndPerChannelValues) {
    TableDso d; // 4 channels
    struct Case {
        int mask, channel, expected;
    } cases[] = {
        {0, -1, 15},    // an empty mask means every channel of the model
        {0x5, -1, 0x5}, //
        {0x5, 2, 0x4},  // the channel's bit
        {0x5, 1, 0},    //
        {0xFF, 4, 0},   // beyond the model
        {0xFF, -2, 0},
    };
    for (const Case& c : cases) {
        d.setEnabledChannels(c.mask);
        EXPECT_EQ(d.enabledChannels(c.channel), c.expected) << c.mask << " " << c.channel;
    }
    EXPECT_TRUE(d.setCoupling(3, 1));
    EXPECT_FALSE(d.setCoupling(4, 1)); // beyond the model: nothing kept
    EXPECT_EQ(d.coupling(3), 1);
    EXPECT_EQ(d.coupling(4), 0);
    EXPECT_EQ(d.coupling(99), 0);
    EXPECT_TRUE(d.setChannelFactor(1, 2.5));
    EXPECT_EQ(d.clearChannelFactor(1), 2.5); // the base leaves it
    EXPECT_EQ(d.setStateFlags(3), 3);
    EXPECT_TRUE(d.clearStateFlags());
    EXPECT_EQ(d.stateFlags(), 0);
}

TEST(StackDso, SampleBufferGrowsOnlyAndNeverPointsPastItself) {
    TableDso d;
    auto* first = static_cast<quint8*>(d.allocateSamples(100));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(d.samples(1), first + 100);
    // A shorter record keeps the buffer and only changes the length.
    EXPECT_EQ(d.allocateSamples(10), first);
    EXPECT_EQ(d.recordLength(1), 10);
    EXPECT_EQ(d.samples(3), first + 30);
    EXPECT_EQ(d.samples(4), nullptr);
    // A record length beyond the buffer yields no samples to read past it.
    d.setRecordLength(1000);
    EXPECT_EQ(d.samples(0), nullptr);
    // timeToIndex: half the record plus position and time, in samples.
    d.allocateSamples(100);
    d.setSampleRate(1000000);
    const double position = 20e-6;
    d.setHorizontalPosition(&position);
    EXPECT_EQ(d.timeToIndex(-10e-6), 60);
}

TEST(StackDso, LevelRangeOf8BitCodes) {
    TableDso d;
    d.setEnabledChannels(0);
    auto* p = static_cast<quint8*>(d.allocateSamples(3));
    const quint8 codes[4][3] = {{128, 138, 118}, {0, 255, 128}, {128, 128, 128}, {200, 100, 150}};
    std::memcpy(p, codes, sizeof codes);
    for (int i = 0; i < 4; ++i) {
        d.setChannelScale(i, 2.5);
        d.setChannelOffset(i, 100.0);
    }
    d.computeLevelRange();
    EXPECT_EQ(d.probeQueries, 4);
    struct Case {
        int channel, max, min;
    } cases[] = {{0, 125, 75}, {1, 417, -220}, {2, 100, 100}, {3, 280, 30}};
    for (const Case& c : cases) {
        int max = 0, min = 0;
        d.levelRange(c.channel, &max, &min);
        EXPECT_EQ(max, c.max) << c.channel;
        EXPECT_EQ(min, c.min) << c.channel;
    }
    int max = 7, min = 7;
    d.levelRange(12, &max, &min);
    EXPECT_EQ(max, 0);
    EXPECT_EQ(min, 0);
}

} // namespace
