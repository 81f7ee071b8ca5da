// The single-level trigger dialog driven offscreen: the program from either
// page, one edge per row, pages carrying stage 0 across, Default, Enter, the
// saved page, and the order in which the capture controller drives a basic
// trigger dialog.
#include "CaptureTestKit.h"
#include "engine/la/capture/LaCapture.h"
#include "engine/la/capture/LaLabelModel.h"
#include "engine/la/capture/LaTrigCondition.h"
#include "widgets/la/capture/LaChannelTrigger.h"
#include "widgets/la/capture/LaTrigSingle.h"
#include "widgets/waveform/WaveformArea.h"
#include "tests/engine/foundation/EnvFixture.h"
#include "tests/common/ViewKit.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTimer>
#include <cstring>
#include <memory>

namespace {

// Picks a condition the way a user does: the click opens the row's menu for button i, then the
// action is taken by its index. The order of the menu's actions must therefore match the condition
// codes. A failed ASSERT leaves only this helper, not the test that called it.
void choose(LaChannelTrigger* row, int i, int code) {
    row->button(i)->click();
    ASSERT_EQ(row->openMenuIndex(), i);
    row->conditionMenu()->actions().at(code)->trigger();
}

QPushButton* button(QWidget* dlg, const char* name) {
    return dlg->findChild<QPushButton*>(QLatin1String(name));
}

class LaTrigSingleTest : public EnvFixture {
protected:
    void SetUp() override {
        EnvFixture::SetUp();
        initTriggerBlock(&block);
        LaLabelTable& table = view.labelTable();
        // Starts from an empty table so that the label added below is row 0 of the label model,
        // whatever the view was created with.
        while (table.count() > 0)
            table.removeAt(table.count() - 1);
        CHINFO r;
        zeroChInfo(r);
        initChannelLabel(r, 6, 20);
        ASSERT_TRUE(table.append(r));
        freeChInfo(r);
    }

    // The dialogs made on this block keep its address and write to it on OK, so it has to outlive
    // them. They are locals of the tests and go first.
    TRIG block;
    sxatest::SessionView view{false, 16, 1, nullptr};
};

} // namespace

TEST_F(LaTrigSingleTest, OkOnTheChannelPageBuildsTheSingleLevelProgram) {
    struct Row {
        const char* name;
        std::vector<std::pair<int, int>> choices; // channel, code
        quint16 value, mask, rising, falling;
    };
    const std::vector<Row> rows = {
        {"all any", {}, 0, 0, 0, 0},
        {"ch3 high, ch5 rising", {{3, kTrigHigh}, {5, kTrigRising}}, 0x8, 0x8, 0x20, 0},
        {"ch2 either", {{2, kTrigEither}}, 0, 0, 0x4, 0x4},
        {"ch0 low, ch15 falling", {{0, kTrigLow}, {15, kTrigFalling}}, 0, 0x1, 0, 0x8000},
        // Buttons past 15 have no bit in the stage words.
        {"ch17 high only", {{17, kTrigHigh}}, 0, 0, 0, 0},
    };
    // The block is not reset between rows. OK writes the pass count and the page byte to it but
    // not the program, otherwise the level on channel 3 would still be there in the next row.
    for (const Row& r : rows) {
        // Twenty channels give channel 17 a button to click, though the stage words end at 15.
        LaTrigSingle dlg(&block, 20, false, nullptr);
        dlg.setWaveformArea(&view);
        dlg.setDialogState(block.parameters);
        for (auto [ch, code] : r.choices)
            choose(dlg.channelRow(), ch, code);
        dlg.passCountBox()->setValue(7);
        button(&dlg, "bnOK")->click();
        EXPECT_EQ(dlg.result(), QDialog::Accepted) << r.name;

        LA_TRIG_SETTING want;
        initEmptyTriggerSetting(&want);
        want.words[kLaSetStageEnable] = 1;
        want.words[kLaSetControlA] = 1;
        want.words[kLaSetTriggerStages] = 1;
        // A high level sets the value and mask bits, a low one the mask bit alone, and "either"
        // sets both edge bits. Channel 3 high with channel 5 rising gives value 0x8, mask 0x8 and
        // rising 0x20.
        want.words[kLaSetLevelValue] = r.value;
        want.words[kLaSetLevelMask] = r.mask;
        want.words[kLaSetRising] = r.rising;
        want.words[kLaSetFalling] = r.falling;
        LA_TRIG_SETTING got;
        ASSERT_EQ(dlg.triggerSetting(&got), &got);
        EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(&got), 256).toHex(),
                  QByteArray(reinterpret_cast<const char*>(&want), 256).toHex())
            << r.name;
        EXPECT_EQ(block.passCount, 7u);
        EXPECT_EQ(dlg.passCount, 7u);
        // 0 stands for the Channel page, which was current when OK was clicked.
        EXPECT_EQ(block.parameters[0], 0);
        EXPECT_TRUE(dlg.channelList().isEmpty());
    }
}

TEST_F(LaTrigSingleTest, OneEdgeAndPagesCarryStageZeroAcross) {
    LaTrigSingle dlg(&block, 16, false, nullptr);
    dlg.setWaveformArea(&view);
    dlg.setDialogState(block.parameters);
    LaChannelTrigger* row = dlg.channelRow();
    choose(row, 4, kTrigRising);
    // Taking the falling edge on channel 1 sets channel 4 back to don't care. The high level on
    // channel 6 is no edge, so it leaves channel 1 as it is.
    choose(row, 1, kTrigFalling);
    choose(row, 6, kTrigHigh);
    EXPECT_EQ(row->button(4)->condition, kTrigAny);
    EXPECT_EQ(row->button(1)->condition, kTrigFalling);
    dlg.passCountBox()->setValue(12);

    // Channel -> Label: the label of channel 6 shows its level.
    dlg.pages()->setCurrentIndex(1);
    LaLabelModel* model = dlg.labelModel();
    ASSERT_TRUE(model);
    // Switching the page moved both conditions into the model: channel 6 is bit 0x40 of the mask
    // and channel 1 is bit 0x2 of the falling edges.
    EXPECT_EQ(model->block().words[kLaSetLevelMask], 0x40);
    EXPECT_EQ(model->block().words[kLaSetFalling], 0x2);
    // Edited in the table: channel 6 becomes a rising edge, which takes the
    // stage's one edge from channel 1.
    ASSERT_TRUE(model->setData(model->index(0, 2), kTrigRising));

    // Label -> Channel: the buttons show what the table holds.
    dlg.pages()->setCurrentIndex(0);
    EXPECT_EQ(row->button(6)->condition, kTrigRising);
    EXPECT_EQ(row->button(1)->condition, kTrigAny);
    EXPECT_EQ(dlg.passCountBox()->value(), 12);

    // OK from the Label page takes the table's words.
    dlg.pages()->setCurrentIndex(1);
    button(&dlg, "bnOK")->click();
    LA_TRIG_SETTING got;
    dlg.triggerSetting(&got);
    EXPECT_EQ(got.words[kLaSetRising], 0x40);
    // The rising edge on channel 6 replaced its high level, so no mask bit is left.
    EXPECT_EQ(got.words[kLaSetLevelMask], 0);
    EXPECT_EQ(got.words[kLaSetTriggerStages], 1);
    EXPECT_EQ(block.parameters[0], 1);
    EXPECT_EQ(block.passCount, 12u);
}

TEST_F(LaTrigSingleTest, StateComesBackFromTheBlockAndBadPageBytesAreIgnored) {
    // A program applied before: the row and the table load it.
    LA_TRIG_SETTING last;
    initEmptyTriggerSetting(&last);
    setTrigCode(last.words, 0, 6, kTrigLow);
    setTrigCode(last.words, 0, 9, kTrigEither);
    finishSingleLevelSetting(&last);
    std::memcpy(block.program, &last, sizeof last);
    block.passCount = 33;

    // Only a stored 1 opens the Label page; 0 and the unknown values 2 and 0xFF open the Channel
    // page.
    for (auto [stored, page] : std::vector<std::pair<quint8, int>>{{1, 1}, {0, 0}, {2, 0}, {0xFF, 0}}) {
        block.parameters[0] = stored;
        LaTrigSingle dlg(&block, 16, false, nullptr);
        // Checked before any setter runs: the constructor alone fills the row and the pass count
        // from the block.
        EXPECT_EQ(dlg.channelRow()->button(9)->condition, kTrigEither);
        EXPECT_EQ(dlg.channelRow()->button(6)->condition, kTrigLow);
        EXPECT_EQ(dlg.passCountBox()->value(), 33);
        dlg.setWaveformArea(&view);
        dlg.setTriggerSetting(&last);
        dlg.setDialogState(block.parameters);
        EXPECT_EQ(dlg.pages()->currentIndex(), page) << int(stored);
        // Never shown: the program it was given, whichever page is current.
        LA_TRIG_SETTING got;
        dlg.triggerSetting(&got);
        EXPECT_EQ(std::memcmp(&got, &last, sizeof got), 0) << int(stored);
        EXPECT_EQ(block.parameters[0], stored); // only OK writes it
    }
}

TEST_F(LaTrigSingleTest, DefaultEnterAndCancel) {
    LaTrigSingle dlg(&block, 16, false, nullptr);
    dlg.setWaveformArea(&view);
    choose(dlg.channelRow(), 3, kTrigHigh);
    dlg.passCountBox()->setValue(5);
    dlg.show();

    // A QDialog normally clicks its default button on Enter. Here the key must not close the
    // dialog, even when it goes to the spin box, from which an unhandled key passes on to the
    // parent.
    for (int key : {Qt::Key_Enter, Qt::Key_Return}) {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(&dlg, &press);
        QApplication::sendEvent(dlg.passCountBox(), &press);
        // Rejected is 0 too, so result() alone would not reveal a dialog closed by reject(); the
        // visibility does.
        EXPECT_TRUE(dlg.isVisible());
        EXPECT_EQ(dlg.result(), 0);
    }
    // The row fills the Channel page.
    EXPECT_EQ(dlg.channelRow()->size(), dlg.pages()->widget(0)->size());

    button(&dlg, "bnDefault")->click();
    EXPECT_EQ(dlg.channelRow()->button(3)->condition, kTrigAny);
    EXPECT_EQ(dlg.passCountBox()->value(), 0);
    EXPECT_EQ(block.passCount, 0u);

    button(&dlg, "bnCancel")->click();
    EXPECT_EQ(dlg.result(), QDialog::Rejected);
    EXPECT_FALSE(dlg.isVisible());
    EXPECT_EQ(block.parameters[0], 0);
}

namespace {

// A basic dialog that records what the controller calls on it.
class Recorder : public VirtualMultiTrig_UI {
public:
    Recorder(TRIG* block, QStringList* log) : VirtualMultiTrig_UI(block, nullptr), m_log(log) {}
    void setTriggerSetting(const LA_TRIG_SETTING* s) override {
        *m_log << "setTriggerSetting";
        m_setting = *s;
    }
    LA_TRIG_SETTING* triggerSetting(LA_TRIG_SETTING* out) override {
        *m_log << "triggerSetting";
        // A value that nothing else in the test sets: finding 44 in the capture's block afterwards
        // proves that the controller takes the count after this call.
        passCount = 44;
        *out = m_setting;
        return out;
    }
    void setWaveformArea(WaveformArea* v) override {
        *m_log << "setWaveformArea";
        VirtualMultiTrig_UI::setWaveformArea(v);
    }
    // Logs whether the area is the block's own parameters and what the count is at this moment,
    // which shows that the controller sets the count before the dialog state.
    void setDialogState(quint8* area) override {
        *m_log << QStringLiteral("setDialogState %1 pass %2").arg(area == m_trig->parameters).arg(passCount);
        VirtualMultiTrig_UI::setDialogState(area);
    }
    void setSampleRate(qint64 rate) override {
        *m_log << QStringLiteral("setSampleRate %1").arg(rate);
        VirtualMultiTrig_UI::setSampleRate(rate);
    }
    void rebuildSetting() override { *m_log << "rebuildSetting"; }

private:
    QStringList* m_log;
};

// The factory is registered as a plain function pointer and cannot carry a log with it, so the log
// is global and is cleared before each run.
QStringList g_log;

BasicTriggerEditor* makeRecorder(TRIG* block, int, QObject*) {
    return new Recorder(block, &g_log);
}

} // namespace

TEST_F(LaTrigSingleTest, TheControllerDrivesABasicDialogInItsOrder) {
    ctk::Owner owner;
    LaCapture capture(&owner);
    capture.setSampleRate(100000000);
    registerBasicTriggerEditor(2, &makeRecorder);
    g_log.clear();
    // A direct call has no signal sender, so no modal dialog waits for a user.
    capture.on_TriggerSetting(2);
    // No program exists yet, so setTriggerSetting is absent. triggerSetting comes last, after the
    // rebuild, so that it hands back the rebuilt program.
    EXPECT_EQ(g_log, (QStringList{"setWaveformArea", "setSampleRate 100000000", "setDialogState 1 pass 0",
                                  "rebuildSetting", "triggerSetting"}));
    EXPECT_EQ(capture.triggerBlock().passCount, 44u);

    // Once a program exists it is handed back before the dialog state.
    g_log.clear();
    capture.on_TriggerSetting(2);
    EXPECT_EQ(g_log, (QStringList{"setWaveformArea", "setSampleRate 100000000", "setTriggerSetting",
                                  "setDialogState 1 pass 44", "rebuildSetting", "triggerSetting"}));

    // The window's dialogs put the single-level dialog in its place.
    LaTrigSingle::install();
    std::unique_ptr<BasicTriggerEditor> dlg(
        createBasicTriggerEditor(2, capture.triggerBlockPointer(), 16, nullptr));
    // The cast gives null for any other class, so this proves that install() replaced the
    // Recorder.
    auto* single = dynamic_cast<LaTrigSingle*>(dlg.get());
    ASSERT_TRUE(single);
    EXPECT_EQ(single->windowTitle(), "Single Level Trigger Settings");
    // The registration is not tied to an object of this test, so it is cleared for the tests that
    // follow.
    registerBasicTriggerEditor(2, nullptr);
}
