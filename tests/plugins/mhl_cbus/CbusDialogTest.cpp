// The CBUS settings dialog through ConfigDialog, driven while it runs
// modally: opening on stored and never-written settings, Default, OK, Cancel.
#include "engine/plugins/PluginInterface.h"
#include "tests/common/TestSupport.h"
#include "tests/plugins/PluginLibraryTest.h"
#include "tests/engine/plugins/FakeHost.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>

namespace {

// Opens the plug-in's modal settings dialog on a prepared context, lets a callback work the
// widgets, and then checks what the dialog left in the context. SetUp fetches the exports; run()
// queues the callback before ConfigDialog blocks, so it executes inside the dialog's own event
// loop. Widgets are found by object name, which makes those names part of what is checked. Each
// test calls DefaultSettings first and then overwrites the fields it is about.
class CbusDialog : public PluginLibraryTest {
protected:
    CbusDialog() : PluginLibraryTest("VqCBUS64.so") {}
    void SetUp() override {
        PluginLibraryTest::SetUp();
        // A fatal assertion in the base SetUp returns only from that function, so without this
        // check m_lib would be used after a failed setup.
        if (HasFatalFailure())
            return;
        configDialog = m_lib.fn<void (*)(DecodeDataSetting*)>("ConfigDialog");
        defaults = m_lib.fn<PFN_DefaultSettings>("DefaultSettings");
        ASSERT_TRUE(configDialog && defaults);
        m_ctx.channelCount = 16;
    }

    // Runs ConfigDialog; `act` gets the open dialog and must close it.
    void run(const std::function<void(QDialog*)>& act) {
        bool acted = false;
        // A zero timer fires only once an event loop runs, and here that is the loop ConfigDialog
        // enters. The captures by reference hold because run() is still blocked in that call.
        QTimer::singleShot(0, [&] {
            QDialog* d = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (!d)
                return;
            acted = true;
            act(d);
        });
        // Keeps a failed test from hanging: after five seconds the visible dialogs are rejected,
        // ConfigDialog returns and the expectations can report.
        QTimer guard;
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
    static int pick(QDialog* d, const char* name) { return child<QComboBox>(d, name)->currentIndex(); }

    void (*configDialog)(DecodeDataSetting*) = nullptr;
    PFN_DefaultSettings defaults = nullptr;
};

TEST_F(CbusDialog, StoredSettingsOpenAndOkWritesTheWords) {
    ASSERT_EQ(1, defaults(&m_ctx));
    m_ctx.roleChannels[0] = 5;
    // The low digit is the From entry and the next one the To entry, so 0x32 opens with 2 and 3.
    m_ctx.settingWords[0] = 0x32;
    run([](QDialog* d) {
        EXPECT_EQ("CBUS Settings", d->windowTitle());
        EXPECT_EQ(16, child<QComboBox>(d, "channel")->count());
        EXPECT_EQ(5, pick(d, "channel"));
        EXPECT_EQ(2, pick(d, "rangeFrom"));
        EXPECT_EQ(3, pick(d, "rangeTo"));
        // DefaultSettings' arbitration colour is 0.
        EXPECT_EQ(0, pick(d, "colourArbitration"));
        EXPECT_EQ(4, pick(d, "colourCmdData"));
        child<QComboBox>(d, "colourSync")->setCurrentIndex(12);
        child<QComboBox>(d, "channel")->setCurrentIndex(7);
        child<QPushButton>(d, "okButton")->click();
    });
    EXPECT_EQ(1, m_ctx.dialogResult);
    EXPECT_EQ(1, m_ctx.settingsFlags);
    EXPECT_EQ(1, m_ctx.roleCount);
    EXPECT_EQ(7, m_ctx.roleChannels[0]);
    EXPECT_EQ(0x32, m_ctx.settingWords[0]);
    // The lowest digit, SYNC's, goes from 0 to 12 (0xC); the other digits of 0x06543210 come back
    // unchanged.
    EXPECT_EQ(0x0654321C, m_ctx.settingWords[1]);
    EXPECT_EQ(0, m_ctx.settingWords[2]);
}

TEST_F(CbusDialog, DefaultAndUnwrittenSettings) {
    struct Case {
        const char* name;
        bool written;
        bool pressDefault;
    } cases[] = {{"never written: the Default choices", false, false},
                 {"Default pressed over stored settings", true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(1, defaults(&m_ctx));
        // With 0 the stored channel 9 and range 0x21 must be ignored; with 1 they count as stored
        // and the Default button has to replace them.
        m_ctx.settingsFlags = c.written ? 1 : 0;
        m_ctx.roleChannels[0] = 9;
        m_ctx.settingWords[0] = 0x21;
        run([&](QDialog* d) {
            if (c.pressDefault)
                child<QPushButton>(d, "defaultButton")->click();
            EXPECT_EQ(0, pick(d, "channel"));
            EXPECT_EQ(0, pick(d, "rangeFrom"));
            EXPECT_EQ(0, pick(d, "rangeTo"));
            EXPECT_EQ(9, pick(d, "colourArbitration"));
            child<QPushButton>(d, "okButton")->click();
        });
        EXPECT_EQ(0, m_ctx.roleChannels[0]);
        EXPECT_EQ(0, m_ctx.settingWords[0]);
        // The dialog's Default picks 9 for arbitration, the top digit, where DefaultSettings
        // leaves 0.
        EXPECT_EQ(0x96543210u, uint32_t(m_ctx.settingWords[1]));
    }
}

TEST_F(CbusDialog, CancelStoresNothingButDefaultsRoleCount) {
    ASSERT_EQ(1, defaults(&m_ctx));
    m_ctx.roleChannels[0] = 4;
    m_ctx.settingWords[0] = 0xF0; // a To entry past the list selects its first
    run([](QDialog* d) {
        EXPECT_EQ(0, pick(d, "rangeTo"));
        child<QComboBox>(d, "channel")->setCurrentIndex(2);
        child<QPushButton>(d, "defaultButton")->click();
        child<QPushButton>(d, "cancelButton")->click();
    });
    EXPECT_EQ(2, m_ctx.dialogResult);
    EXPECT_EQ(4, m_ctx.roleChannels[0]);
    EXPECT_EQ(0xF0, m_ctx.settingWords[0]);
    // DefaultSettings had set one role, so 0 shows that Cancel still writes this field.
    EXPECT_EQ(0, m_ctx.roleCount);
}

} // namespace
