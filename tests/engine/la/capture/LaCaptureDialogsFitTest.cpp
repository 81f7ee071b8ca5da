// The memory dialog and the channel, width and timeout trigger dialogs as a
// new page opens them: each shown label, check box and radio button has the room its
// text asks for.
#include "engine/triggerblock/TriggerBlock.h"
#include "widgets/la/capture/LaConfigDlg.h"
#include "widgets/la/capture/LaTrigSingle.h"
#include "widgets/la/capture/LaTrigTimeout.h"
#include "widgets/la/capture/LaTrigWidth.h"
#include "widgets/waveform/WaveformArea.h"
#include "tests/common/TextRoomKit.h"
#include "tests/common/ViewKit.h"

#include <QApplication>
#include <QLayout>

#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

namespace {

TEST(LaCaptureDialogsFit, MemoryDialog) {
    LaMemorySetting s;
    s.memory = 250;
    s.memoryBudget = 1000;
    s.triggerPosition = 50;
    s.channelCount = 16;
    s.channelsA = {16};
    s.channelsB = {16};
    s.mapping = -1;
    LaConfigDlg dlg(s);
    int texts = 0;
    const QStringList faults = sxatest::shownTextFaults(&dlg, &texts);
    EXPECT_GE(texts, 3);
    EXPECT_TRUE(faults.isEmpty()) << faults.join('\n').toStdString();
}

// On a new page's labels, as the trigger controls open them.
TEST(LaCaptureDialogsFit, TriggerDialogs) {
    TRIG block;
    initTriggerBlock(&block);
    sxatest::SessionView view{false, 16, 1, nullptr};
    std::vector<std::pair<const char*, std::unique_ptr<QDialog>>> dialogs;
    auto single = std::make_unique<LaTrigSingle>(&block, 16, false, nullptr);
    single->setWaveformArea(&view);
    single->setDialogState(block.parameters);
    dialogs.emplace_back("single", std::move(single));
    auto width = std::make_unique<LaTrigWidth>(&block, nullptr);
    width->setWaveformArea(&view);
    width->setSampleRate(200000000);
    width->setDialogState(block.parameters);
    dialogs.emplace_back("width", std::move(width));
    auto timeout = std::make_unique<LaTrigTimeout>(&block, nullptr);
    timeout->setWaveformArea(&view);
    timeout->setSampleRate(200000000);
    timeout->setDialogState(block.parameters);
    dialogs.emplace_back("timeout", std::move(timeout));
    for (auto& [name, dlg] : dialogs) {
        int texts = 0;
        const QStringList faults = sxatest::shownTextFaults(dlg.get(), &texts);
        EXPECT_GE(texts, 1) << name;
        EXPECT_TRUE(faults.isEmpty()) << name << ":\n" << faults.join('\n').toStdString();
        dlg->close();
    }
}

} // namespace
