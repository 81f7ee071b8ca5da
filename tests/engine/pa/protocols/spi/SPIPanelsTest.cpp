// The SPI settings page and filter panel through their objects: what a blob
// shows, what OK and Default write, the hidden idle controls, and the
// panel's Apply, Update and Clear on the filter blob.
#include "engine/pa/protocols/spi/cSPIFilter.h"
#include "engine/pa/protocols/spi/cSPIParam.h"
#include "tests/engine/pa/protocols/PanelKit.h"
#include "widgets/pa/framework/cChannelWidget.h"
#include "widgets/pa/framework/cThresWidget.h"
#include "widgets/pa/protocols/spi/SPIFilterWidget.h"
#include "widgets/pa/protocols/spi/SPIWidgetsRow.h"
#include "widgets/pa/protocols/spi/cSPISetDlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>

#include <vector>

namespace {

// The comma expression calls the registration for its effect and yields true. As a global placed
// above the tests, it is initialised before they are registered, so the widgets are known by the
// time a page or panel is built.
[[maybe_unused]] const bool kSPIPanelsRegistered = (registerSPIWidgets(), true);

using Blob = SPISettingsBlob;
using Page = PageKit<cSPIParam, cSPISetDlg>;
using Panel = PanelKit<cSPIFilter, SPIFilterWidget>;

// Expected combo box indexes, not stored values. The initialisers are those of the default blob,
// so {} in a row means unchanged: bits 4 stands for 8 data bits and speed 2 for 50 MHz.
struct Combos {
    int clk = 0, bits = 4, msb = 0, cs = 0, speed = 2, fmt = 0;
};

// Loads an edited blob into the page, checks the controls, presses OK without touching anything
// and checks what is written. OK thus also repairs a blob: a width of 12 shows entry 0 and is
// stored as 4.
TEST(SPISettingsPage, LoadAndOkOverBlobs) {
    struct Case {
        const char* name;
        void (*edit)(Blob&);
        Combos shown;
        quint16 mask;
        quint64 rate;
        const char* unit; // the hidden idle unit the blob's time gives
    } cases[] = {
        {"defaults", [](Blob&) {}, {}, 0x000F, 50000000, "ns"},
        {"inputs 4 to 7",
         [](Blob& s) { s.clkChannel = 4, s.csChannel = 5, s.sdiChannel = 6, s.sdoChannel = 7; },
         {},
         0x00F0,
         50000000,
         "ns"},
        {"every option on its second entry",
         [](Blob& s) { s.clockEdge = 1, s.bitOrder = 1, s.csPolarity = 1, s.wordWrap = 1, s.dataBits = 5; },
         {1, 1, 1, 1, 2, 1},
         0x000F,
         50000000,
         "ns"},
        {"100 MHz", [](Blob& s) { s.rateIndex = 3; }, {0, 4, 0, 0, 3, 0}, 0x000F, 100000000, "ns"},
        {"indexes outside the lists show their first entries",
         [](Blob& s) { s.rateIndex = 9, s.dataBits = 12, s.wordWrap = -1, s.clockEdge = 2; },
         {0, 0, 0, 0, 0, 0},
         0x000F,
         10000000,
         "ns"},
        {"an idle time in microseconds, still stored as none",
         [](Blob& s) { s.idleTime = 20000; },
         {},
         0x000F,
         50000000,
         "us"},
        {"the protocol port is no choice here",
         [](Blob& s) { s.header.extPort = 1; },
         {},
         0x000F,
         50000000,
         "ns"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The edit reaches the blob before the page reads it, so the checks that follow see the
        // page's first loading.
        Page p(kSPIProtocolCode, c.edit);
        ASSERT_TRUE(p.page);
        EXPECT_EQ(c.shown.clk, p.get<QComboBox>("m_CB_CLK")->currentIndex());
        EXPECT_EQ(c.shown.bits, p.get<QComboBox>("m_CB_Bits")->currentIndex());
        EXPECT_EQ(c.shown.msb, p.get<QComboBox>("m_CB_MSB")->currentIndex());
        EXPECT_EQ(c.shown.cs, p.get<QComboBox>("m_CB_CS")->currentIndex());
        EXPECT_EQ(c.shown.speed, p.get<QComboBox>("m_CB_Speed")->currentIndex());
        EXPECT_EQ(c.shown.fmt, p.get<QComboBox>("m_CB_RpFmt")->currentIndex());
        EXPECT_EQ(QString::fromLatin1(c.unit), p.get<QPushButton>("m_btnIdleUnit")->text());
        // The slider stays at 0 even though the blob holds 50 or 20000 ns; the stored time decides
        // the unit's text alone. This is why OK writes an idle time of 0.
        EXPECT_EQ(0, p.get<QSlider>("m_SL_Idle")->value());
        for (const char* hidden : {"m_SL_Idle", "m_btnIdleUnit", "m_edIdleValue", "m_txtIdle"})
            EXPECT_TRUE(p.get<QWidget>(hidden)->isHidden()) << hidden;

        p.page->SettingOK();
        const Blob& s = p.blob();
        EXPECT_EQ(0, s.header.extPort);
        // The mask is rebuilt from the four inputs: channels 0 to 3 give 0x000F and 4 to 7 give
        // 0x00F0, in place of the wider mask of a default blob.
        EXPECT_EQ(c.mask, s.header.channelMask);
        // The rate follows from the speed entry, not from the rate stored before: entry 0 is 10
        // MHz, 2 is 50 MHz and 3 is 100 MHz.
        EXPECT_EQ(c.rate, s.header.sampleRate);
        EXPECT_EQ(c.shown.speed, s.rateIndex);
        EXPECT_EQ(c.shown.bits + 4, s.dataBits);
        EXPECT_EQ(c.shown.clk, s.clockEdge);
        EXPECT_EQ(c.shown.msb, s.bitOrder);
        EXPECT_EQ(c.shown.cs, s.csPolarity);
        EXPECT_EQ(c.shown.fmt, s.wordWrap);
        EXPECT_EQ(0, s.idleTime);
        EXPECT_EQ(3, s.modeBit);
        // No idle time: the set-up's idle bit stays clear.
        std::vector<quint8> setup(kSPIDeviceConfigSize);
        // The function fills a buffer owned by the caller, which must have kSPIDeviceConfigSize
        // bytes.
        static_cast<cSPIParam*>(p.instance.param)->fillDeviceConfig(setup.data());
        EXPECT_EQ(0, setup[109] & 0x20);
    }
}

// Follows the idle controls, which stay hidden from the user but still work, and then Default,
// which changes the controls and leaves the blob to OK.
TEST(SPISettingsPage, IdleHelpersAndDefault) {
    Page p(kSPIProtocolCode, [](Blob& s) {
        s.clkChannel = 9, s.rateIndex = 4, s.dataBits = 6, s.bitOrder = 1, s.header.laThreshold = 2500;
    });
    ASSERT_TRUE(p.page);
    // Unit 1 is ns with 5 ns a step, unit 0 is us with 5000 ns a step. 1000 ns is the last value
    // in ns, position 200; 1001 changes the unit and rounds down to position 0.
    const struct {
        int ns, position, unit;
    } idle[] = {{0, 0, 1}, {50, 10, 1}, {1000, 200, 1}, {1001, 0, 0}, {5000, 1, 0}, {1000000, 200, 0}};
    for (const auto& c : idle) {
        EXPECT_EQ(c.position, p.page->GetIdleValue(c.ns)) << c.ns;
        EXPECT_EQ(c.unit, p.page->GetIdleUnit(c.ns)) << c.ns;
    }
    // The slider reads in the button's unit, and blocks chip select while moved.
    auto* slider = p.get<QSlider>("m_SL_Idle");
    // Position 10 is 50 ns while the button reads ns. The click below changes the unit and not the
    // position, so the same 10 then means 50000 ns.
    slider->setValue(10);
    EXPECT_EQ(50, p.page->IdleValue());
    EXPECT_EQ(QStringLiteral("50"), p.get<QLabel>("m_edIdleValue")->text());
    EXPECT_FALSE(p.page->m_channelWidget->m_spin[1]->isEnabled());
    p.get<QPushButton>("m_btnIdleUnit")->click();
    EXPECT_EQ(50000, p.page->IdleValue());

    p.page->SettingDefault();
    EXPECT_EQ(9, p.blob().clkChannel) << "Default alone writes nothing";
    // Default leaves the unit as the click set it, but chip select can be chosen again and OK
    // stores an idle time of 0.
    EXPECT_EQ(QStringLiteral("us"), p.get<QPushButton>("m_btnIdleUnit")->text());
    EXPECT_TRUE(p.page->m_channelWidget->m_spin[1]->isEnabled());
    p.page->SettingOK();
    const Blob& s = p.blob();
    EXPECT_EQ(0, s.clkChannel);
    EXPECT_EQ(3, s.sdoChannel);
    EXPECT_EQ(2, s.rateIndex);
    EXPECT_EQ(50000000u, s.header.sampleRate);
    EXPECT_EQ(8, s.dataBits);
    EXPECT_EQ(0, s.bitOrder);
    EXPECT_EQ(0, s.idleTime);
    // Shared header fields go back as well: the threshold of 2500 set above returns to the default
    // 1600.
    EXPECT_EQ(1600, s.header.laThreshold);
}

// The panel reads hexadecimal digits, and any of the other characters used here ends a value: "41h
// 42h,4" gives 41, 42 and 4. Separators in a row add no empty value. The filter switches itself on
// when a value or a channel is given.
TEST(SPIFilterPanel, ApplyUpdateAndClear) {
    const struct {
        const char* name;
        const char* sdi;
        // A null pointer here stands for the long text built below.
        const char* sdo;
        int channel;
        bool notSdi;
        std::vector<qint32> sdiValues;
        int sdoCount;
        qint32 enable;
    } cases[] = {
        {"values ended by blanks, letters and the text's end",
         "41h 42h,4",
         "",
         0,
         false,
         {0x41, 0x42, 0x4},
         0,
         1},
        {"nothing set leaves the filter off", "", "", 0, false, {}, 0, 0},
        {"a channel alone", "", "", 2, false, {}, 0, 1},
        {"Not with lower-case digits", "ff;0a", "", 0, true, {0xFF, 0x0A}, 0, 1},
        {"separators alone give no value", " ,;h ", "", 0, false, {}, 0, 0},
        {"130 SDO values keep the first 128", "", nullptr, 0, false, {}, 128, 1},
    };
    // Value i is the number i, from 0 to 0x81, so after the cut to 128 the last one kept must be
    // 0x7F at index 127.
    QString many;
    for (int i = 0; i < 130; ++i)
        many += QString::number(i & 0xFF, 16) + QLatin1Char(' ');
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Panel p(kSPIProtocolCode);
        ASSERT_TRUE(p.panel);
        p.get<QLineEdit>("m_leSDI")->setText(QString::fromLatin1(c.sdi));
        p.get<QLineEdit>("m_leSDO")->setText(c.sdo ? QString::fromLatin1(c.sdo) : many);
        p.get<QComboBox>("m_cbCh")->setCurrentIndex(c.channel);
        p.get<QCheckBox>("m_ckNotSDI")->setChecked(c.notSdi);
        p.panel->FilterApply();
        // Filling in the controls counts as an edit; Apply has to clear the mark once the blob is
        // written.
        EXPECT_FALSE(p.panel->m_changed);
        const SPIFilterBlob& f = p.blob();
        EXPECT_EQ(c.enable, f.header.enable);
        ASSERT_EQ(int(c.sdiValues.size()), f.sdiCount);
        for (size_t i = 0; i < c.sdiValues.size(); ++i)
            EXPECT_EQ(c.sdiValues[i], f.sdiValues[i]);
        EXPECT_EQ(c.sdiValues.empty() ? 0 : 1, f.sdiOn);
        EXPECT_EQ(c.sdoCount, f.sdoCount);
        if (c.sdoCount == 128)
            EXPECT_EQ(0x7F, f.sdoValues[127]);
        EXPECT_EQ(c.channel, f.hideChannel);
        EXPECT_EQ(c.notSdi ? 1 : 0, f.sdiNot);

        // Update shows an active filter on cleared controls.
        p.get<QLineEdit>("m_leSDI")->setText(QStringLiteral("99"));
        p.get<QComboBox>("m_cbCh")->setCurrentIndex(1);
        p.panel->FilterUpdate2UI();
        if (c.enable) {
            // The text returns as typed, with its h, comma or lower case, and is not rebuilt from
            // the values. An SDI pattern that is off shows an empty field.
            EXPECT_EQ(f.sdiOn ? QString::fromLatin1(c.sdi) : QString(), p.get<QLineEdit>("m_leSDI")->text());
            EXPECT_EQ(c.channel, p.get<QComboBox>("m_cbCh")->currentIndex());
            EXPECT_EQ(c.notSdi, p.get<QCheckBox>("m_ckNotSDI")->isChecked());
        }
        EXPECT_FALSE(p.panel->m_changed);

        // Clear acts on the blob at once and needs no Apply after it.
        p.panel->FilterClear();
        EXPECT_EQ(0, p.blob().header.enable);
        EXPECT_TRUE(p.get<QLineEdit>("m_leSDI")->text().isEmpty());
        EXPECT_EQ(0, p.get<QComboBox>("m_cbCh")->currentIndex());
    }
}

// Building the panel wipes the values, their counts and switches and the channel from the blob,
// but leaves header.enable and the two Not flags as they were stored.
TEST(SPIFilterPanel, ANewPanelStartsWithoutPatterns) {
    Panel p(kSPIProtocolCode, [](SPIFilterBlob& f) {
        f.header.enable = 1, f.sdiCount = 2, f.sdiValues[0] = 0x41, f.sdoValues[127] = 7, f.sdiOn = 1,
        f.sdoOn = 1;
        f.sdiNot = 1, f.sdoNot = 1, f.hideChannel = 2;
    });
    const SPIFilterBlob& f = p.blob();
    EXPECT_EQ(0, f.sdiCount + f.sdoCount + f.sdiOn + f.sdoOn + f.hideChannel + f.sdiValues[0] +
                     f.sdoValues[127]);
    EXPECT_EQ(1, f.header.enable);
    EXPECT_EQ(1, f.sdiNot);
    EXPECT_EQ(1, f.sdoNot);
}

} // namespace
