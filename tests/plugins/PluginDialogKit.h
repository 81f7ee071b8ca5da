#pragma once
// A plug-in loaded from plugin/x64 as the host loads it, with its settings
// dialog run through ConfigDialog and driven offscreen while it is modal.
#include "engine/plugins/PluginInterface.h"
#include "tests/common/ModalAnswer.h"
#include "tests/common/TestSupport.h"
#include "tests/engine/plugins/FakeHost.h"
#include "tests/plugins/PluginLibraryTest.h"

#include <QDialog>
#include <QImage>
#include <QPushButton>
#include <gtest/gtest.h>

#include <cstring>
#include <functional>

namespace sxatest {

// Runs `dialog` on `ctx`; `act` gets the open dialog and must close it.
inline void runConfigDialog(PFN_ConfigDialog dialog, DecodeDataSetting* ctx,
                            const std::function<void(QDialog*)>& act) {
    bool acted = false;
    sxatest::answerNextModal(
        [&](QWidget* w) {
            auto* d = qobject_cast<QDialog*>(w);
            if (!d)
                return false;
            acted = true;
            act(d);
            if (d->isVisible())
                d->reject(); // never hang on a dialog the test left open
            return true;
        },
        10000);
    dialog(ctx);
    EXPECT_TRUE(acted);
}

class PluginDialogKit : public ::testing::Test {
protected:
    // `module`: the plug-in's file name without ".so".
    void load(const char* module) {
        ASSERT_TRUE(m_lib.load(QLatin1String(module) + ".so")) << m_lib.error();
        m_dialog = fn<PFN_ConfigDialog>("ConfigDialog");
        ASSERT_TRUE(m_dialog);
        fakehost::initContext(&ctx, &m_abort);
        ctx.channelCount = 16;
    }
    void TearDown() override { m_lib.unload(); }
    template <class F> F fn(const char* name) { return m_lib.fn<F>(name); }

    // Runs ConfigDialog; `act` gets the open dialog and must close it.
    void run(const std::function<void(QDialog*)>& act) { runConfigDialog(m_dialog, &ctx, act); }
    template <class T> static T* child(QDialog* d, const char* name) {
        T* w = d->findChild<T*>(QLatin1String(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    // The etched rule above the buttons, grey over white, as painted.
    static bool paintsRuleAboveButtons(QDialog* d) {
        const QImage image = d->grab().toImage();
        const QPushButton* cancel = child<QPushButton>(d, "cancelButton");
        const int y = cancel->geometry().top() - 10;
        const int x = d->width() / 2;
        return image.pixelColor(x, y) == QColor(0x80, 0x80, 0x80) && image.pixelColor(x, y + 1) == Qt::white;
    }
    uint32_t word(int i) const { return uint32_t(ctx.settingWords[i]); }
    // Whether the record's settings are byte for byte `before`'s.
    bool settingsAsIn(const DecodeDataSetting& before) const {
        return ctx.roleCount == before.roleCount && ctx.displayFlags == before.displayFlags &&
               ctx.settingsFlags == before.settingsFlags &&
               !memcmp(ctx.roleChannels, before.roleChannels, sizeof ctx.roleChannels) &&
               !memcmp(ctx.settingWords, before.settingWords, sizeof ctx.settingWords);
    }

    DecodeDataSetting ctx;

private:
    PluginLibrary m_lib;
    PFN_ConfigDialog m_dialog = nullptr;
    int32_t m_abort = 0;
};

} // namespace sxatest
