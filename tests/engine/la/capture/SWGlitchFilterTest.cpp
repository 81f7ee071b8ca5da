// The software glitch filter dialog: units, what counts as a change, device
// pages, and the controller taking an accepted dialog.
#include "CaptureTestKit.h"
#include "engine/la/capture/SWFilterSetting.h"
#include "widgets/la/capture/SWGlitchFilter.h"
#include "tests/engine/foundation/EnvFixture.h"

#include <QApplication>
#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>

using namespace ctk;

namespace {

using SWGlitchFilterTest = EnvFixture;

TEST_F(SWGlitchFilterTest, DialogUnitsChangesAndPages) {
    // Unit "samples" with a stored 0 shows 2; OK then counts as a change.
    {
        SWGlitchFilter dlg;
        dlg.setup(16);
        auto* value = dlg.findChild<QDoubleSpinBox*>("spValue");
        EXPECT_EQ(value->value(), 2.0);
        EXPECT_TRUE(dlg.findChild<QLabel*>("lbFilterTimeLimit")->isHidden());
        dlg.findChild<QPushButton*>("pbOk")->click();
        EXPECT_EQ(dlg.result(), QDialog::Accepted);
        EXPECT_EQ(dlg.dValue, 2.0);
    }
    // Nothing changed: rejected.
    {
        SWGlitchFilter dlg;
        dlg.iType = 3;
        dlg.dValue = 5;
        dlg.fChEnable[2] = 1;
        dlg.setup(16);
        dlg.findChild<QPushButton*>("pbOk")->click();
        EXPECT_EQ(dlg.result(), QDialog::Rejected);
        dlg.chBox[3]->setChecked(true);
        dlg.findChild<QPushButton*>("pbOk")->click();
        EXPECT_EQ(dlg.result(), QDialog::Accepted);
        EXPECT_EQ(dlg.fChEnable[3], 1);
    }
    // More than 128 channels: one page per 128.
    {
        SWGlitchFilter dlg;
        dlg.setup(200);
        ASSERT_TRUE(dlg.tabDevices);
        ASSERT_EQ(dlg.tabDevices->count(), 2);
        EXPECT_EQ(dlg.tabDevices->tabText(0), "Device #1");
        EXPECT_EQ(dlg.tabDevices->tabText(1), "Device #2");
        EXPECT_EQ(dlg.tabDevices->widget(1)->findChildren<QCheckBox*>().size(), 72);
        EXPECT_EQ(dlg.chBox[130]->text(), "Ch 130");
    }
}

TEST_F(SWGlitchFilterTest, AcceptedDialogMarksAChangeAndOnlyTheFlagsTurnTheFilterOn) {
    setSWFilterDialogRunner(&SWGlitchFilter::runFor);
    Owner owner;
    LaCapture c(&owner);
    QTimer::singleShot(0, [] {
        auto* dlg = qobject_cast<SWGlitchFilter*>(QApplication::activeModalWidget());
        ASSERT_TRUE(dlg);
        dlg->chBox[4]->setChecked(true);
        dlg->findChild<QPushButton*>("pbOk")->click();
    });
    QWidget parent;
    c.onSWGlitchFilterChanged(&parent);
    EXPECT_EQ(c.fSWFilterChanged, 1); // no data: no pass started to clear it
    EXPECT_EQ(c.fSWFilterOn, 1);
    EXPECT_EQ(c.swFilterSetting().fEnable[4], 1);
    EXPECT_EQ(c.swFilterSetting().dPara, 2.0);
}

} // namespace
