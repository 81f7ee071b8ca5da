// The MCTP filter panels offscreen, reached through the row's filter slot
// for both lists: conditions added through the editor up to the limit, the
// listed row deleted, Apply, Clear and Update; the editor's command box by
// frame kind.
#include "engine/pa/framework/PAProtocolInstance.h"
#include "engine/pa/protocols/mctp/cMCTPFilter.h"
#include "engine/pa/protocols/mctp/cMCTPParam.h"
#include "widgets/pa/protocols/mctp/MCTPFilterSettingDlg.h"
#include "widgets/pa/protocols/mctp/MCTPFilterWidget.h"
#include "widgets/pa/protocols/mctp/MCTPWidgetsRow.h"

#include <QComboBox>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardItemModel>
#include <QTableView>
#include <gtest/gtest.h>

#include <memory>

namespace {

// Runs the registration during static initialisation, so that createFilterWidget() finds the MCTP
// panel when a test asks the instance for it.
[[maybe_unused]] const bool kMCTPFilterPanelRegistered = (registerMCTPWidgets(), true);

// Opens one filter panel the way the program does, through the instance: 0 is the packet list and
// 1 the message list. The instance is declared first and so destroyed last, which lets the panel
// go before the filter it edits.
struct Panel {
    PAProtocolInstance instance;
    std::unique_ptr<MCTPFilterWidget> panel;
    cMCTPFilter* filter = nullptr;

    explicit Panel(int which) {
        EXPECT_EQ(instance.selectProtocol(kMCTPOverI3CCode), 2);
        filter = static_cast<cMCTPFilter*>(which ? instance.filter2 : instance.filter);
        // The cast gives null if the slot returns nothing or another widget, so each test asserts
        // the panel before using it.
        panel.reset(qobject_cast<MCTPFilterWidget*>(instance.createFilterWidget(0, which)));
    }
    template <typename T> T* child(const char* name) const { return panel->findChild<T*>(name); }
    // One condition through the editor (or cancelled).
    void add(int list, int command, bool accept = true) {
        // The hook takes the place of running the dialog modally. It sets the two boxes, presses a
        // button and hands back the result, so no event loop waits for a user. The arguments are
        // captured by value.
        panel->runConditionDialog = [=](MCTPFilterSettingDlg* dlg) {
            // The command first: a frame kind without commands resets it.
            dlg->findChild<QComboBox*>("cbFrameFilter")->setCurrentIndex(3);
            // Frame kind 3 has just enabled the command box. Choosing the real kind afterwards
            // either leaves this command alone or sets it back to 0.
            dlg->findChild<QComboBox*>("cbCmdFilter")->setCurrentIndex(command);
            dlg->findChild<QComboBox*>("cbFrameFilter")->setCurrentIndex(list);
            dlg->findChild<QPushButton*>(accept ? "bnOK" : "bnCancel")->click();
            return dlg->result();
        };
        panel->on_bnAddCondition_clicked();
    }
    // Gives the table as it is displayed, one "type / command" per row, and an empty string for an
    // empty table.
    std::string rows() const {
        QStringList out;
        const QStandardItemModel* m = panel->model();
        for (int r = 0; r < m->rowCount(); ++r)
            out << m->item(r, 0)->text() + " / " + m->item(r, 1)->text();
        return out.join(" | ").toStdString();
    }
};

TEST(MCTPFilterPanel, PacketConditionsAddDeleteApplyClearUpdate) {
    Panel p(0);
    ASSERT_TRUE(p.panel);
    EXPECT_EQ(p.panel->model()->headerData(0, Qt::Horizontal).toString(), "Type");
    EXPECT_EQ(p.panel->model()->headerData(1, Qt::Horizontal).toString(), "Command");
    EXPECT_EQ(p.child<QTableView>("tbCondition")->columnWidth(0), 254);
    EXPECT_EQ(p.child<QTableView>("tbCondition")->columnWidth(1), 169);

    p.add(4, 8);        // I3C (Direct), ENTDAA
    p.add(0, 0);        // empty: not added
    p.add(5, 8);        // I3C (Private): the command box resets to "---"
    p.add(3, 2, false); // cancelled
    p.add(3, 0);
    // Five attempts leave three rows, because the empty and the cancelled one add nothing.
    EXPECT_EQ(p.rows(), "I3C (Direct) / ENTDAA (07h) | I3C (Private) / --- | I3C (Broadcast) / ---");
    EXPECT_TRUE(p.panel->m_changed);
    EXPECT_FALSE(p.filter->isEnabled()) << "only Apply commits";

    p.child<QTableView>("tbCondition")->setCurrentIndex(p.panel->model()->index(1, 0));
    p.panel->on_bnDelete_clicked();
    EXPECT_EQ(p.rows(), "I3C (Direct) / ENTDAA (07h) | I3C (Broadcast) / ---");
    // The entries behind a deleted one move up: the broadcast condition, index 3, goes from slot 2
    // to slot 1, so the conditions in use stay contiguous from 0.
    EXPECT_EQ(p.panel->workingCopy().listIndex[1], 3);

    p.child<QRadioButton>("raShow")->click();
    p.panel->FilterApply();
    EXPECT_FALSE(p.panel->m_changed);
    // This is a reference to the filter's own blob, so the checks after FilterClear() read the new
    // state through it.
    const MCTPFilterBlob& b = p.filter->blob();
    EXPECT_EQ(b.header.size, kMCTPFilterBlobSize);
    EXPECT_EQ(b.header.enable, 1);
    EXPECT_EQ(b.showMode, 1);
    EXPECT_EQ(b.conditionCount, 2);
    EXPECT_EQ(b.listIndex[0], 4);
    EXPECT_EQ(b.commandIndex[0], 8);

    // Two conditions are left at this point and each accepted dialog adds one, so the loop stops
    // at the limit.
    while (p.panel->workingCopy().conditionCount < kMCTPMaxFilterConditions)
        p.add(7, 0);
    EXPECT_FALSE(p.child<QPushButton>("bnAddCondition")->isEnabled());
    p.add(8, 0); // the slot checks the count again
    EXPECT_EQ(p.panel->workingCopy().conditionCount, kMCTPMaxFilterConditions);

    // Clear reaches the filter at once, without an Apply. With the count at 0 the entries left in
    // the arrays mean nothing.
    p.panel->FilterClear();
    EXPECT_EQ(b.header.enable, 0);
    EXPECT_EQ(b.conditionCount, 0);
    EXPECT_EQ(b.listIndex[0], 4) << "the arrays stay";
    EXPECT_TRUE(p.child<QRadioButton>("raHide")->isChecked());
    EXPECT_EQ(p.rows(), "");
    EXPECT_TRUE(p.filter->match(0, 0));

    p.add(6, 0);
    // Reloads the panel from the blob and so throws away the condition that was added but not
    // applied.
    p.panel->FilterUpdate2UI();
    EXPECT_EQ(p.rows(), "") << "the working copy gives way to the blob";
    EXPECT_FALSE(p.panel->m_changed);
}

TEST(MCTPFilterPanel, MessageConditions) {
    Panel p(1);
    ASSERT_TRUE(p.panel);
    EXPECT_EQ(p.panel->model()->headerData(0, Qt::Horizontal).toString(), "MsgType");
    EXPECT_TRUE(p.child<QTableView>("tbCondition")->isColumnHidden(1));
    p.add(6, 0);
    p.add(0, 0);
    p.add(2, 0);
    // The command cell exists but is empty and its column hidden, which is why each entry ends in
    // a slash and a blank.
    EXPECT_EQ(p.rows(), "SPDM (05h) /  | PLDM (01h) / ");
    p.panel->FilterApply();
    EXPECT_EQ(p.filter->blob().conditionCount, 2);
    EXPECT_EQ(p.filter->blob().commandIndex[0], 0);
    // The radio buttons were not touched, so the default mode Hide, 0, is what Apply writes.
    EXPECT_EQ(p.filter->blob().showMode, 0);
}

TEST(MCTPFilterSettingDlg, CommandBoxFollowsTheFrameKind) {
    MCTPFilterSettingDlg packets(4, 99, 0);
    auto* frames = packets.findChild<QComboBox*>("cbFrameFilter");
    auto* commands = packets.findChild<QComboBox*>("cbCmdFilter");
    EXPECT_EQ(frames->count(), kMCTPFilterFrameCount);
    EXPECT_EQ(commands->count(), kMCTPFilterCccCount);
    // The arguments are frame kind, command and list. The command 99 is beyond the end and becomes
    // the last index, 64.
    EXPECT_EQ(commands->currentIndex(), 64) << "clamped";
    EXPECT_TRUE(commands->isEnabled());
    // Each kind differs from the one before it, starting from the 4 given above. Qt reports an
    // index change only when the index really changes, so a repeated kind would not exercise the
    // box.
    const std::pair<int, bool> kinds[] = {{3, true}, {4, true}, {1, false}, {5, false}, {0, false}};
    for (const auto& k : kinds) {
        // A combo box can be set from code even while disabled, so each round starts from command
        // 8 whatever the last one left.
        commands->setCurrentIndex(8);
        frames->setCurrentIndex(k.first);
        EXPECT_EQ(commands->isEnabled(), k.second) << k.first;
        EXPECT_EQ(commands->currentIndex(), k.second ? 8 : 0) << k.first;
    }

    // For messages the kind 20 is likewise held to the last index, 12. The command 5 that is
    // passed comes to nothing because the box has a single entry.
    MCTPFilterSettingDlg messages(20, 5, 1);
    EXPECT_EQ(messages.findChild<QComboBox*>("cbFrameFilter")->count(), kMCTPFilterMsgTypeCount);
    EXPECT_EQ(messages.findChild<QComboBox*>("cbFrameFilter")->currentIndex(), 12);
    EXPECT_EQ(messages.findChild<QComboBox*>("cbCmdFilter")->count(), 1);
    EXPECT_EQ(messages.commandIndex(), 0);
}

} // namespace
