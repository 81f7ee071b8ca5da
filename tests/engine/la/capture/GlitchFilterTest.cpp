// The hardware glitch filter: its width text by sample rate and the channels
// of a mapped protocol port kept from the device.
#include "CaptureTestKit.h"
#include "engine/la/capture/GlitchFilterSetting.h"
#include "engine/triggers/TriggerEditor.h"

#include <gtest/gtest.h>

using namespace ctk;

namespace {

TEST(GlitchFilter, WidthTextBySampleRate) {
    // The width counts clock periods: 3 x 5 ns at 200 MHz is 15 ns, and 3 x 4 ns at 250 MHz is 12
    // ns. An empty channel mask or a width of 0 each disable the filter on their own.
    struct Row {
        qint64 rate;
        quint8 channels, width;
        const char* text;
    } rows[] = {
        {200000000, 1, 3, "15 ns"},
        {1000000000, 1, 3, "12 ns"}, // a multiple of 250 MHz: clock 250 MHz
        {200000000, 0, 3, "Disabled"},
        {200000000, 1, 0, "Disabled"},
    };
    for (const Row& r : rows) {
        // The channel mask starts at byte 0 with eight channels per byte, and the width is byte
        // 16. Setting s[1] to 1 therefore selects channel 8.
        quint8 s[24] = {};
        s[1] = r.channels;
        s[16] = r.width;
        EXPECT_EQ(glitchFilterText(triggerClockFromSampleRate(r.rate), s), QString(r.text)) << r.rate;
        Owner owner;
        LaCapture c(&owner);
        c.setGlitchFilterSetting(s);
        // Attached after the setting is stored, so only the signal caused by the rate change is
        // counted.
        Signals text(&c, &LaCapture::sig_UpdateGlitchFilter);
        c.setSampleRate(r.rate);
        ASSERT_EQ(text.size(), 1);
        EXPECT_EQ(text[0][0].toString(), QString(r.text));
        EXPECT_EQ(text[0][1].toBool(), QString(r.text) == "Disabled");
    }
}

// Only the mapping answers matter here: two ports starting at channel 14 occupy channels 14 and
// 15. The rest are stubs that satisfy the interface.
struct MappedI2c : ClauseTriggerEditor {
    bool runEditor() override { return true; }
    void setEditorTitle(const QString&) override {}
    int commandSize() override { return 172; }
    // Zero-filled and exactly as long as commandSize() reports.
    quint8* buildCommand() override { return new quint8[172](); }
    void transferBlock(bool) override {}
    void writeDefaults(TRIG*, bool) override {}
    void recomputeBitTiming() override {}
    void resetClauseModel() override {}
    bool mappingFlag() override { return true; }
    QStringList portNames() override { return {"SCL", "SDA"}; }
    int channelMapBegin() override { return 14; }
    void writeDefaultsFromParameters(TRIG*, const qint16*, quint32, bool, const quint8*, int) override {}
};

TEST(GlitchFilter, MappedPortChannelsAreKeptFromTheDeviceOnly) {
    // The registry is global, so this entry for type 9 is taken out again once the trigger has
    // been set.
    registerClauseTriggerEditor(
        9, [](TRIG*, int, bool, QObject*) -> ClauseTriggerEditor* { return new MappedI2c; });
    Owner owner;
    LaCapture c(&owner);
    SimDevice sim;
    ASSERT_TRUE(sim.connect());
    c.setVMIndex(sim.slot);
    quint8 s[24] = {0x01, 0xC0}; // channels 0, 14 and 15
    s[16] = 2;
    c.setGlitchFilterSetting(s);
    QByteArray shown;
    // The bytes are copied inside the handler, so the check does not depend on how long the
    // sender's buffer lives.
    QObject::connect(&c, &LaCapture::sig_UpdateGlitchFilterData, [&](quint8* bytes, int size, int) {
        shown = QByteArray(reinterpret_cast<char*>(bytes), size);
    });
    c.on_TriggerSetting(9);
    registerClauseTriggerEditor(9, nullptr);
    // Byte 1 went from 0xC0 to 00 because both of its channels belong to the mapped port. Channel
    // 0 stays.
    EXPECT_EQ(shown.toHex(), "01000000000000000000000000000000");
    EXPECT_EQ(c.glitchFilterSetting()[1], 0xC0); // the stored setting keeps all three

    // Connected before the start, so the end of the run cannot be missed.
    Signals done(&c, &LaCapture::ClearRunning);
    c.startCapture();
    // The command reaches the simulated device some time after startCapture() returns, so the log
    // is polled.
    ASSERT_TRUE(waitUntil([&] { return sim.log().find("paSetGlitchFilter 16,2") != std::string::npos; }));
    EXPECT_EQ(sim.lastCommand(-2).toHex(), "01000000000000000000000000000000");
    c.stopCapture();
    // Waits for the run to end before the device and the capture go out of scope.
    ASSERT_TRUE(waitUntil([&] { return !done.isEmpty(); }));
}

} // namespace
