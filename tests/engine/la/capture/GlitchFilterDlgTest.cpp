// The hardware glitch filter dialog as the capture controller runs it.
#include "CaptureTestKit.h"
#include "widgets/la/capture/GlitchFilterDlg.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QTimer>

using namespace ctk;

namespace {

TEST(GlitchFilterDlg, DialogOpensAnOffWidthAtOneAndStoresIt) {
    setGlitchFilterDialogRunner(&GlitchFilterDlg::runFor);
    Owner owner;
    LaCapture c(&owner);
    Signals text(&c, &LaCapture::sig_UpdateGlitchFilter);
    int rows = 0;
    // Queued before the dialog opens, because onGlitchFilterChanged() blocks in it. The lambda
    // then runs from the dialog's own event loop, and its click on OK lets the call return.
    QTimer::singleShot(0, [&] {
        auto* dlg = qobject_cast<GlitchFilterDlg*>(QApplication::activeModalWidget());
        ASSERT_TRUE(dlg);
        EXPECT_EQ(dlg->findChild<QSlider*>("hlFilterValue")->value(), 1);
        // The filter was off with width 0, yet the slider opens at 1, which is one step of 5 ns.
        EXPECT_EQ(dlg->findChild<QLabel*>("lbFilterValue")->text(), "5 ns");
        rows = dlg->findChild<QGridLayout*>("glChSet")->rowCount();
        dlg->channelBoxes()[9]->setChecked(true);
        dlg->findChild<QPushButton*>("bnOK")->click();
    });
    QWidget parent;
    c.onGlitchFilterChanged(&parent);
    EXPECT_EQ(rows, 2); // 16 channels, 8 per row
    EXPECT_EQ(c.glitchFilterSetting()[16], 1);
    // Channel 9 is bit 1 of the second mask byte, since 9 = 8 + 1, hence 0x02.
    EXPECT_EQ(c.glitchFilterSetting()[1], 0x02);
    ASSERT_EQ(text.size(), 1);
    EXPECT_EQ(text[0][0].toString(), "5 ns");
}

} // namespace
