// The settings dialog through ConfigDialog, driven while it runs modally.
#include "LedCtrlPlugin.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTimer>
#include <cstring>
#include <functional>

namespace {

// ConfigDialog does not return until its dialog closes, so each test passes its steps to run(),
// which carries them out from inside the dialog's event loop.
class LedDialog : public LedCtrlPluginTest {
protected:
    // Runs ConfigDialog; `act` gets the open dialog and must close it.
    void run(const std::function<void(QDialog*)>& act) {
        bool acted = false;
        // Queued before ConfigDialog is called, this fires once the dialog's event loop is
        // running. If no dialog is active by then, `acted` stays false and the check at the end
        // fails.
        QTimer::singleShot(0, [&] {
            QDialog* d = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (!d)
                return;
            acted = true;
            act(d);
        });
        // Never hang on a dialog the test did not find.
        QTimer guard;
        // After five seconds every visible dialog is rejected, which lets ConfigDialog return. The
        // timer is local, so it cannot fire into a later test.
        guard.setSingleShot(true);
        QObject::connect(&guard, &QTimer::timeout, [] {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* d = qobject_cast<QDialog*>(w); d && d->isVisible())
                    d->reject();
        });
        guard.start(5000);
        configDialog(&m_ctx);
        EXPECT_TRUE(acted);
    }
    template <class T> static T* child(QDialog* d, const char* name) {
        T* w = d->findChild<T*>(QLatin1String(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    static int value(QDialog* d, const char* name) { return child<QSpinBox>(d, name)->value(); }
    static QString current(QDialog* d, const char* name) { return child<QComboBox>(d, name)->currentText(); }
    // A choice of the user's in a drop-down list.
    static void choose(QDialog* d, const char* name, int index) {
        // Setting the index from code does not emit activated(), which Qt sends only for a user's
        // choice. It is emitted by hand so that handlers connected to it run too.
        QComboBox* box = child<QComboBox>(d, name);
        box->setCurrentIndex(index);
        emit box->activated(index);
    }
    // stepBy() is what the arrow buttons and keys call, so the dialog's own stepping limits apply;
    // setValue() would pass them by.
    static void press(QDialog* d, const char* name, int steps, int times = 1) {
        for (int i = 0; i < times; ++i)
            child<QAbstractSpinBox>(d, name)->stepBy(steps);
    }
    static void click(QDialog* d, const char* name) { child<QPushButton>(d, name)->click(); }
};

TEST_F(LedDialog, NeverStoredSettingsOpenWithTheDefaultsAndOkStoresThem) {
    memset(m_ctx.settingWords, 0, sizeof m_ctx.settingWords);
    m_ctx.settingsFlags = 0;
    // Channel 5 without a stored flag must be ignored: the dialog shows CH 0, and OK writes 0 over
    // it.
    m_ctx.roleChannels[0] = 5;
    run([](QDialog* d) {
        EXPECT_EQ(d->windowTitle(), "LED_CTRL Settings");
        EXPECT_EQ(current(d, "channel"), " CH 0");
        EXPECT_EQ(current(d, "from"), "Buffer Head");
        EXPECT_EQ(current(d, "to"), "Buffer Tail");
        EXPECT_EQ(current(d, "model"), "Custom");
        EXPECT_EQ(value(d, "t0Min"), 300);
        EXPECT_EQ(value(d, "t0Max"), 400);
        EXPECT_EQ(value(d, "t1Min"), 600);
        EXPECT_EQ(value(d, "t1Max"), 1000);
        EXPECT_EQ(value(d, "resetTime"), 200);
        EXPECT_EQ(current(d, "resetLevel"), "Reset Low");
        EXPECT_EQ(current(d, "bitSize"), "24-bit");
        EXPECT_EQ(current(d, "rgbOrder"), "R-G-B");
        EXPECT_EQ(child<QComboBox>(d, "rgbOrder")->count(), 6);
        EXPECT_TRUE(child<QRadioButton>(d, "valueRadio")->isChecked());
        EXPECT_TRUE(child<QSpinBox>(d, "t0Min")->isEnabled());
        EXPECT_EQ(child<QComboBox>(d, "colourData")->currentIndex(), 10);
        click(d, "okButton");
    });
    EXPECT_EQ(m_ctx.dialogResult, 1);
    EXPECT_EQ(m_ctx.settingsFlags, 3);
    EXPECT_EQ(m_ctx.roleChannels[0], 0);
    EXPECT_EQ(uint32_t(m_ctx.settingWords[0]), 0x00010000u);
    EXPECT_EQ(uint32_t(m_ctx.settingWords[1]), 0x035A9000u);
    EXPECT_EQ(uint32_t(m_ctx.settingWords[2]),
              0x4044442Fu); // what DefaultSettings writes
}

TEST_F(LedDialog, ChipPresetsFillTheTimingsAndLockThem) {
    const struct {
        int model;
        int t0min, t0max, t1min, t1max, reset;
        const char* level;
        const char* size;
        // Times are kept as five-bit codes, (ns - 200) / 100 rounded down, and the reset as (us -
        // 50) / 10. The last row stores 220, 480, 750 and 2000 as codes 0, 2, 5 and 18, and its
        // 300 us as 25.
        uint32_t chipWord; // as OK stores it
    } cases[] = {
        // 650 ns is stored on the 100-ns grid as 600 ns (code 4).
        {1, 310, 410, 650, 1000, 200, "Reset High", "32-bit", 0x6044440Fu},
        {2, 350, 650, 1150, 1350, 50, "Reset Low", "24-bit", 0x404895A0u},
        {3, 200, 500, 550, 850, 50, "Reset Low", "24-bit", 0x40063320u},
        {5, 220, 480, 750, 2000, 300, "Reset Low", "24-bit", 0x40045939u},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.model);
        // Each preset starts from the defaults, so nothing is carried over from the previous one.
        // The last preset stays stored and is what the dialog opens with after the loop.
        defaultSettings(&m_ctx);
        run([&](QDialog* d) {
            choose(d, "model", c.model);
            EXPECT_EQ(value(d, "t0Min"), c.t0min);
            EXPECT_EQ(value(d, "t0Max"), c.t0max);
            EXPECT_EQ(value(d, "t1Min"), c.t1min);
            EXPECT_EQ(value(d, "t1Max"), c.t1max);
            EXPECT_EQ(value(d, "resetTime"), c.reset);
            EXPECT_EQ(current(d, "resetLevel"), c.level);
            EXPECT_EQ(current(d, "bitSize"), c.size);
            for (const char* name :
                 {"t0Min", "t0Max", "t1Min", "t1Max", "resetTime", "resetLevel", "bitSize"})
                EXPECT_FALSE(child<QWidget>(d, name)->isEnabled()) << name;
            // Four letters can be ordered in 24 ways and three in only 6, so the list of orders
            // grows with the 32-bit size.
            if (c.model == 1) {
                EXPECT_EQ(child<QComboBox>(d, "rgbOrder")->count(), 24);
                EXPECT_EQ(current(d, "rgbOrder"), "R-G-B-W");
            }
            click(d, "okButton");
        });
        EXPECT_EQ(uint32_t(m_ctx.settingWords[2]), c.chipWord);
        // The low four bits of this word hold the chosen model's index, which is how a reopened
        // dialog finds its preset again.
        EXPECT_EQ(uint32_t(m_ctx.settingWords[1]) & 0xF, uint32_t(c.model));
    }
    // Back on "Custom" the timings are free again.
    run([](QDialog* d) {
        EXPECT_EQ(current(d, "model"), "HZ0028");
        EXPECT_EQ(value(d, "t1Max"), 2000);
        choose(d, "model", 0);
        EXPECT_TRUE(child<QWidget>(d, "t0Min")->isEnabled());
        // Returning to Custom brings back the default 1000 instead of keeping the preset's 2000.
        EXPECT_EQ(value(d, "t1Max"), 1000);
        click(d, "cancelButton");
    });
}

TEST_F(LedDialog, FortyEightBitWordsShowValuesWithCurrentGain) {
    run([](QDialog* d) {
        // Colour is picked first so that the move to 48 bits has something to undo: it must tick
        // the value choice again as well as lock both buttons.
        child<QRadioButton>(d, "colorRadio")->click();
        EXPECT_FALSE(child<QComboBox>(d, "display")->isEnabled());
        choose(d, "bitSize", 2);
        EXPECT_TRUE(child<QRadioButton>(d, "valueRadio")->isChecked());
        EXPECT_FALSE(child<QRadioButton>(d, "valueRadio")->isEnabled());
        EXPECT_FALSE(child<QRadioButton>(d, "colorRadio")->isEnabled());
        EXPECT_TRUE(child<QComboBox>(d, "display")->isEnabled());
        EXPECT_EQ(child<QLabel>(d, "currentGainLabel")->text(), "Include Current Gain");
        EXPECT_EQ(child<QLabel>(d, "labelC1")->text(), "CG");
        EXPECT_EQ(child<QLabel>(d, "labelC2")->text(), "Data");
        EXPECT_EQ(child<QLabel>(d, "labelData")->text(), "reserved");
        EXPECT_FALSE(child<QLabel>(d, "labelData2")->isEnabled());
        // Going to 32 bits and back shows that the locks and label texts follow the size each
        // time, not only on the first change.
        choose(d, "bitSize", 1);
        EXPECT_TRUE(child<QRadioButton>(d, "colorRadio")->isEnabled());
        EXPECT_EQ(child<QLabel>(d, "currentGainLabel")->text(), "");
        EXPECT_EQ(child<QLabel>(d, "labelData2")->text(), "Data2");
        choose(d, "bitSize", 2);
        click(d, "okButton");
    });
    // Bits 28 and 29 hold the size, and not as the list index: index 2, 48 bits, is stored as 1,
    // while index 1, 32 bits, is stored as 2.
    EXPECT_EQ(uint32_t(m_ctx.settingWords[2]) & 0x30000000u, 0x10000000u);
    EXPECT_EQ(uint32_t(m_ctx.settingWords[1]) & 0x10u, 0u);
}

TEST_F(LedDialog, ArrowsStepWithinTheNeighbouringTimes) {
    run([](QDialog* d) {
        press(d, "t0Min", +1); // 300 cannot rise to T0 max 400
        EXPECT_EQ(value(d, "t0Min"), 300);
        // Five steps are asked for, but the time stops at 200, the lowest its code can express.
        press(d, "t0Min", -1, 5);
        EXPECT_EQ(value(d, "t0Min"), 200);
        press(d, "t0Max", -1, 5); // stays 100 above T0 min
        EXPECT_EQ(value(d, "t0Max"), 300);
        // T1 max stops at 700, 100 above T1 min, and for the same reason T1 min cannot rise from
        // 600 afterwards.
        press(d, "t1Max", -1, 10);
        EXPECT_EQ(value(d, "t1Max"), 700);
        press(d, "t1Min", +1, 5);
        EXPECT_EQ(value(d, "t1Min"), 600);
        press(d, "t1Max", +1, 40);
        EXPECT_EQ(value(d, "t1Max"), 3300);
        // Twenty steps of 10 would lead from 200 to 400. The limit is 360, which is code 31, the
        // largest five bits can hold: 50 + 31 * 10.
        press(d, "resetTime", +1, 20);
        EXPECT_EQ(value(d, "resetTime"), 360);
        press(d, "resetTime", -1);
        EXPECT_EQ(value(d, "resetTime"), 350);
        press(d, "resetTime", -1, 40);
        EXPECT_EQ(value(d, "resetTime"), 50);
        click(d, "okButton");
    });
    // The codes sit in five-bit groups: T0 min from bit 22, T0 max from 17, T1 min from 12, T1 max
    // from 7 and the reset from 0. A T1 max of 3300 is code 31, as 200 + 31 * 100.
    const uint32_t chip = uint32_t(m_ctx.settingWords[2]);
    EXPECT_EQ((chip >> 22) & 0x1F, 0u); // 200 ns
    EXPECT_EQ((chip >> 17) & 0x1F, 1u); // 300 ns
    EXPECT_EQ((chip >> 12) & 0x1F, 4u); // 600 ns
    EXPECT_EQ((chip >> 7) & 0x1F, 31u); // 3300 ns
    EXPECT_EQ(chip & 0x1F, 0u);         // 50 us
}

TEST_F(LedDialog, StoredSettingsReopenAndCancelLeavesThemAlone) {
    m_ctx.channelCount = 32;
    m_ctx.settingsFlags = 3;
    m_ctx.roleChannels[0] = 9;
    // From the low end: channel 9, start selector 2, end selector 3 and, from bit 20, colour order
    // 7, which the dialog shows as G-R-W-B.
    m_ctx.settingWords[0] = int32_t(9u | 2u << 8 | 3u << 12 | 0x10000u | 7u << 20);
    m_ctx.settingWords[1] = int32_t(0x01234000u | 0x10u);
    // The size bits mean 32-bit here. The codes 3, 12 and 4 read back as 500 ns, 1400 ns and 90 us
    // in the checks below.
    m_ctx.settingWords[2] = int32_t(0x60000000u | 3u << 22 | 5u << 17 | 9u << 12 | 12u << 7 | 2u << 5 | 4u);
    DecodeDataSetting before;
    // A byte copy takes any padding along, which the memcmp at the end compares too.
    memcpy(&before, &m_ctx, sizeof before);
    run([](QDialog* d) {
        EXPECT_EQ(current(d, "channel"), " CH 9");
        EXPECT_EQ(current(d, "from"), "Cursor A");
        EXPECT_EQ(current(d, "to"), "Cursor B");
        EXPECT_EQ(current(d, "rgbOrder"), "G-R-W-B");
        EXPECT_TRUE(child<QRadioButton>(d, "colorRadio")->isChecked());
        EXPECT_EQ(value(d, "t0Min"), 500);
        EXPECT_EQ(value(d, "t1Max"), 1400);
        EXPECT_EQ(value(d, "resetTime"), 90);
        EXPECT_EQ(current(d, "resetLevel"), "Reset Low"); // a stored 2
        // Colours take four bits each: 0x01234000 has a 2 in bits 20 to 23, the place of C2.
        EXPECT_EQ(child<QComboBox>(d, "colourC2")->currentIndex(), 2);
        // Taking a preset changes the timings, size and level in the widgets, so Cancel has real
        // edits to throw away.
        choose(d, "model", 3);
        click(d, "cancelButton");
    });
    EXPECT_EQ(m_ctx.dialogResult, 2);
    // Cancel does write its result code, so that one field is put back before the whole record is
    // compared.
    m_ctx.dialogResult = before.dialogResult;
    EXPECT_EQ(memcmp(&before, &m_ctx, sizeof before), 0);
}

} // namespace
