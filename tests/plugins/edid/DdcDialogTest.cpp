// The DDC(EDID) settings dialog through ConfigDialog, driven while it runs
// modally: stored settings and OK, Default against DefaultSettings, Cancel.
#include "engine/plugins/PluginInterface.h"
#include "plugins/edid/DdcEdidDecoder.h"
#include "tests/common/TestSupport.h"
#include "tests/plugins/PluginLibraryTest.h"
#include "tests/engine/plugins/FakeHost.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>

namespace {

// Opens the library's modal dialog on the fixture's own context, works its widgets by object name,
// then reads the same context back to see what was stored. SetUp resolves the entry points and has
// the library fill in its defaults, so a test seeds only the words it cares about. run() blocks
// until the dialog closes, so expectations on widgets belong in its callback and expectations on
// stored words come after it.
class DdcDialog : public PluginLibraryTest {
protected:
    DdcDialog() : PluginLibraryTest("VqEDID64.so") {}
    void SetUp() override {
        PluginLibraryTest::SetUp();
        // A fatal failure in the base SetUp returns only from that function, so without this check
        // the symbol lookups below would run on a setup that had failed.
        if (HasFatalFailure())
            return;
        configDialog = m_lib.fn<void (*)(DecodeDataSetting*)>("ConfigDialog");
        defaults = m_lib.fn<PFN_DefaultSettings>("DefaultSettings");
        ASSERT_TRUE(configDialog && defaults);
        m_ctx.channelCount = 16;
        ASSERT_EQ(1, defaults(&m_ctx));
    }

    // Runs ConfigDialog; `act` gets the open dialog and must close it.
    void run(const std::function<void(QDialog*)>& act) {
        bool acted = false;
        // configDialog blocks in its own event loop, so the action has to be queued before the
        // call. The zero timer fires once that loop runs, when the dialog is the active modal
        // widget.
        QTimer::singleShot(0, [&] {
            QDialog* d = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (!d)
                return;
            acted = true;
            act(d);
        });
        // A callback that leaves the dialog open would hang the test run. After 5 seconds the
        // guard rejects whatever dialog is still visible, and as a local object it stops when
        // run() returns.
        QTimer guard;
        guard.setSingleShot(true);
        QObject::connect(&guard, &QTimer::timeout, [] {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* d = qobject_cast<QDialog*>(w); d && d->isVisible())
                    d->reject();
        });
        guard.start(5000);
        configDialog(&m_ctx);
        // Without this, a dialog that never came up would skip every expectation inside the
        // callback and go unnoticed.
        EXPECT_TRUE(acted);
    }
    template <class T> static T* child(QDialog* d, const char* name) {
        // The lookup matches widget type and object name together, so renaming a widget or
        // changing its class in the dialog fails here.
        T* w = d->findChild<T*>(QLatin1String(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    static int pick(QDialog* d, const char* name) { return child<QComboBox>(d, name)->currentIndex(); }

    void (*configDialog)(DecodeDataSetting*) = nullptr;
    PFN_DefaultSettings defaults = nullptr;
};

TEST_F(DdcDialog, StoredSettingsOpenAndOkWritesTheWords) {
    m_ctx.roleChannels[0] = 5;
    m_ctx.roleChannels[1] = 6;
    // The lowest nibble is the From entry and the next one the To entry: 0x32 opens with From at 2
    // and To at 3. The flag bits sit above them.
    m_ctx.settingWords[ddc::kWordRange] = int32_t(0x32u | ddc::kRangeStatistics);
    run([](QDialog* d) {
        EXPECT_EQ("DDC(EDID) Setting", d->windowTitle());
        EXPECT_EQ(5, child<QSpinBox>(d, "sclChannel")->value());
        EXPECT_EQ(6, child<QSpinBox>(d, "sdaChannel")->value());
        EXPECT_EQ(2, pick(d, "rangeFrom"));
        EXPECT_EQ(3, pick(d, "rangeTo"));
        EXPECT_EQ("Cursor Trigger (T)", child<QComboBox>(d, "rangeTo")->itemText(1));
        EXPECT_EQ("Buffer Head", child<QComboBox>(d, "rangeTo")->itemText(0));
        EXPECT_TRUE(child<QRadioButton>(d, "sevenBit")->isChecked());
        EXPECT_TRUE(child<QCheckBox>(d, "statistics")->isChecked());
        EXPECT_FALSE(child<QCheckBox>(d, "ignoreGlitch")->isChecked());
        // DefaultSettings: slot n on palette n.
        EXPECT_EQ(4, pick(d, "colourAddress"));
        EXPECT_EQ(3, pick(d, "colourNack"));
        child<QComboBox>(d, "colourData")->setCurrentIndex(12);
        child<QCheckBox>(d, "ignoreGlitch")->setChecked(true);
        child<QRadioButton>(d, "eightBit")->setChecked(true);
        child<QSpinBox>(d, "sdaChannel")->setValue(9);
        child<QPushButton>(d, "okButton")->click();
    });
    EXPECT_EQ(1, m_ctx.dialogResult);
    // Bit 0 marks the settings as written. With it clear the dialog opens on its own defaults, as
    // the next test relies on.
    EXPECT_EQ(1, m_ctx.settingsFlags & 1);
    EXPECT_EQ(2, m_ctx.roleCount);
    EXPECT_EQ(5, m_ctx.roleChannels[0]);
    EXPECT_EQ(9, m_ctx.roleChannels[1]);
    // Both range nibbles and the statistics flag come through untouched. Addressing takes one bit:
    // set for eight bits, clear for seven.
    EXPECT_EQ(0x32u | ddc::kRangeStatistics | ddc::kRangeGlitch | ddc::kRangeEightBit,
              uint32_t(m_ctx.settingWords[ddc::kWordRange]));
    // One nibble per slot, slot 0 lowest. Data is slot 5 and now holds 12 (C); the other seven
    // nibbles still equal their slot numbers.
    EXPECT_EQ(0x76C43210u, uint32_t(m_ctx.settingWords[ddc::kWordColour]));
    EXPECT_EQ(0xF0000008u, uint32_t(m_ctx.settingWords[ddc::kWordColour2]));
}

// Default (and opening on settings never written) differs from DefaultSettings:
// 8-bit addressing and the pickers' own order.
TEST_F(DdcDialog, DefaultAndUnwrittenSettings) {
    for (bool written : {false, true}) {
        SCOPED_TRACE(written ? "Default pressed" : "never written");
        ASSERT_EQ(1, defaults(&m_ctx));
        // With the flag at 0 the seeded words below are ignored on opening. With 1 they are
        // loaded, and pressing Default has to undo them.
        m_ctx.settingsFlags = written ? 1 : 0;
        m_ctx.roleChannels[0] = 7;
        m_ctx.settingWords[ddc::kWordRange] = int32_t(0x21u | ddc::kRangeGlitch);
        run([&](QDialog* d) {
            if (written)
                child<QPushButton>(d, "defaultButton")->click();
            EXPECT_EQ(0, child<QSpinBox>(d, "sclChannel")->value());
            EXPECT_TRUE(child<QLabel>(d, "sdaLabel")->text().endsWith(QLatin1String("1")));
            child<QPushButton>(d, "okButton")->click();
        });
        EXPECT_EQ(0, m_ctx.roleChannels[0]);
        EXPECT_EQ(1, m_ctx.roleChannels[1]);
        // Equality with the lone flag also proves that both range entries went back to 0 and that
        // the seeded glitch flag was cleared.
        EXPECT_EQ(ddc::kRangeEightBit, uint32_t(m_ctx.settingWords[ddc::kWordRange]));
        // Start, Stop, Address, Data, Read/Write, ACK, NACK on 0..6: slots 0,1,4,5,6,2,3.
        EXPECT_EQ(0x74326510u, uint32_t(m_ctx.settingWords[ddc::kWordColour]));
    }
}

TEST_F(DdcDialog, CancelStoresNothing) {
    m_ctx.roleChannels[0] = 4;
    m_ctx.settingWords[ddc::kWordRange] = 0xF0; // a To entry past the list selects its first
    const DecodeDataSetting before = m_ctx;
    run([](QDialog* d) {
        EXPECT_EQ(0, pick(d, "rangeTo"));
        child<QSpinBox>(d, "sclChannel")->setValue(2);
        // Default is pressed on top of an edit so that both kinds of change are pending at Cancel.
        // Neither may reach the context before OK.
        child<QPushButton>(d, "defaultButton")->click();
        child<QPushButton>(d, "cancelButton")->click();
    });
    EXPECT_EQ(2, m_ctx.dialogResult);
    EXPECT_EQ(4, m_ctx.roleChannels[0]);
    // The picker showed entry 0 for the To nibble of 15, yet the stored word keeps 0xF0: falling
    // back on display does not write back.
    EXPECT_EQ(0xF0, m_ctx.settingWords[ddc::kWordRange]);
    EXPECT_EQ(before.settingWords[ddc::kWordColour], m_ctx.settingWords[ddc::kWordColour]);
}

} // namespace
