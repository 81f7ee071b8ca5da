// The I3C filter panel and its condition editor offscreen: the list of
// conditions up to its limit, deleting a middle one, Apply and Clear on the
// filter's blob, a blob with a bad count or bad indexes, and the editor's
// command list.
#include "engine/pa/framework/PAProtocolInstance.h"
#include "engine/pa/protocols/i3c/cI3CFilter.h"
#include "engine/pa/protocols/i3c/cI3CParam.h"
#include "widgets/pa/protocols/i3c/I3CFilterSettingDlg.h"
#include "widgets/pa/protocols/i3c/I3CFilterWidget.h"
#include "widgets/pa/protocols/i3c/I3CWidgetsRow.h"

#include <QComboBox>
#include <QHeaderView>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardItemModel>
#include <QTableView>
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

namespace {

// Drives the I3C filter panel and its condition editor without anyone at the screen. PanelFixture
// selects the protocol, keeps a pointer to the filter's blob and opens a panel over it; tests may
// edit the blob first to choose what the panel loads. Adding and deleting conditions changes the
// panel's working copy, FilterApply carries that copy to the blob, and FilterClear and
// FilterUpdate2UI are checked against the blob directly. The last test opens the editor alone and
// compares its command list with a table of names.
[[maybe_unused]] const bool kI3CFilterPanelRegistered = (registerI3CWidgets(), true);

struct PanelFixture {
    PAProtocolInstance instance;
    // Declared after instance and so destroyed before it: the panel goes while the filter it works
    // on still exists.
    std::unique_ptr<I3CFilterWidget> panel;
    // Points into the filter owned by instance. Writing through it changes what the next open() or
    // FilterUpdate2UI() shows.
    I3CFilterBlob* blob = nullptr;

    PanelFixture() {
        EXPECT_EQ(instance.selectProtocol(kI3CProtocolCode), 1);
        blob = &static_cast<cI3CFilter*>(instance.filter)->blob();
    }
    // The panel on the blob as it is now.
    I3CFilterWidget* open() {
        // The new panel is built before reset() deletes the old one. The fixture owns it, so child
        // pointers taken from an earlier panel are no longer valid after this call.
        panel.reset(qobject_cast<I3CFilterWidget*>(instance.createFilterWidget(0, 0)));
        return panel.get();
    }
    // Needs open() first, as it looks in the current panel.
    template <typename T> T* child(const char* name) const { return panel->findChild<T*>(name); }
    QPushButton* add() const { return child<QPushButton>("bnAddCondition"); }
    QPushButton* del() const { return child<QPushButton>("bnDelete"); }
    // The list as one text, rows joined by " | ".
    std::string rows() const {
        QStringList out;
        const QStandardItemModel* m = panel->model();
        for (int r = 0; r < m->rowCount(); ++r)
            out << m->item(r, 0)->text() + " / " + m->item(r, 1)->text();
        return out.join(" | ").toStdString();
    }
    // Adds one condition through the editor, choosing frame and ccc (or cancelling).
    void addCondition(int frame, int ccc, bool accept = true) {
        // Stands in for running the dialog: it sets the lists, clicks a button and returns the
        // result, so nothing waits for a user. The lambda stays in the panel after addCondition()
        // returns, which is why it captures by value.
        panel->runConditionDialog = [=](I3CFilterSettingDlg* dlg) {
            EXPECT_EQ(dlg->windowTitle(), "Hide Items Settings");
            auto* frames = dlg->findChild<QComboBox*>("cbFrameFilter");
            auto* commands = dlg->findChild<QComboBox*>("cbCmdFilter");
            EXPECT_EQ(frames->currentIndex(), 0);
            EXPECT_EQ(commands->currentIndex(), 0);
            frames->setCurrentIndex(frame);
            // ccc is a list index, one above the command code, because entry 0 is "---": ENTDAA,
            // code 07h, is entry 8.
            commands->setCurrentIndex(ccc);
            dlg->findChild<QPushButton*>(accept ? "bnOK" : "bnCancel")->click();
            return dlg->result();
        };
        // Calls the slot directly and not through the button, so it also gets through when the Add
        // button is disabled.
        panel->on_bnAddCondition_clicked();
    }
};

TEST(I3CFilterPanel, AddsUpToEightAndDeletesAMiddleRow) {
    PanelFixture fx;
    ASSERT_TRUE(fx.open());
    auto* table = fx.child<QTableView>("tbCondition");
    EXPECT_TRUE(fx.child<QRadioButton>("raHide")->isChecked());
    EXPECT_EQ(fx.rows(), "");
    EXPECT_TRUE(fx.add()->isEnabled());
    EXPECT_FALSE(fx.del()->isEnabled());
    EXPECT_TRUE(table->verticalHeader()->isHidden());
    EXPECT_EQ(fx.panel->model()->headerData(0, Qt::Horizontal).toString(), "Frame");
    EXPECT_EQ(fx.panel->model()->headerData(1, Qt::Horizontal).toString(), "Command");
    EXPECT_EQ(table->columnWidth(0), 212);
    EXPECT_FALSE(fx.panel->m_changed);

    fx.addCondition(0, 0); // accepted as it opens: any frame, any command
    // Cancelled, so the list must still have just the first row.
    fx.addCondition(3, 0x07 + 1, false);
    EXPECT_EQ(fx.rows(), "--- / ---");
    EXPECT_TRUE(fx.panel->m_changed);
    fx.addCondition(3, 0x07 + 1);
    fx.addCondition(5, 0x20 + 1);
    EXPECT_EQ(fx.rows(), "--- / --- | I3C_SDR_Broadcast_Message / 07h ENTDAA | I3C_HDR_Mode / 20h ENTHDR0");
    EXPECT_TRUE(fx.del()->isEnabled());

    // Row 1 of three: conditions 0 and 2 stay, as rows 0 and 1.
    table->setCurrentIndex(fx.panel->model()->index(1, 0));
    fx.del()->click();
    EXPECT_EQ(fx.rows(), "--- / --- | I3C_HDR_Mode / 20h ENTHDR0");
    EXPECT_EQ(fx.panel->workingCopy().conditionCount, 2);
    EXPECT_EQ(fx.panel->workingCopy().frameSelector[1], 5);
    // The selector keeps the list index, so 20h ENTHDR0 is 0x21. Condition 2 has moved down to
    // slot 1, which keeps the used entries together at the front of the arrays.
    EXPECT_EQ(fx.panel->workingCopy().commandSelector[1], 0x21);
    EXPECT_EQ(fx.blob->conditionCount, 0); // nothing reaches the filter before Apply

    // Two rows are left, so six more reach the limit of eight.
    for (int k = 2; k < 8; ++k)
        fx.addCondition(1, k);
    EXPECT_EQ(fx.panel->model()->rowCount(), 8);
    EXPECT_FALSE(fx.add()->isEnabled());
    fx.addCondition(2, 2); // past the limit nothing is added
    EXPECT_EQ(fx.panel->workingCopy().conditionCount, 8);

    // The current cell is in the Command column this time; Delete goes by its row. Dropping to
    // seven has to enable Add again.
    table->setCurrentIndex(fx.panel->model()->index(7, 1));
    fx.del()->click();
    EXPECT_TRUE(fx.add()->isEnabled());
    EXPECT_EQ(fx.panel->model()->rowCount(), 7);

    // Without a current row Delete does nothing.
    table->setCurrentIndex(QModelIndex());
    fx.del()->click();
    EXPECT_EQ(fx.panel->model()->rowCount(), 7);
}

TEST(I3CFilterPanel, ApplyKeepsTheUnusedBytesAndClearWritesAtOnce) {
    PanelFixture fx;
    auto* bytes = reinterpret_cast<quint8*>(fx.blob);
    // Fills bytes 8 to 39 with a pattern before the panel opens, so that an Apply that cleared or
    // rebuilt them would show.
    std::memset(bytes + 8, 0xA5, 32);
    bytes[5] = 0x12; // the enable's upper bytes belong to the filter
    ASSERT_TRUE(fx.open());
    fx.addCondition(2, 0x8D + 1);
    fx.child<QRadioButton>("raShow")->click();
    EXPECT_TRUE(fx.panel->m_changed);
    fx.panel->FilterApply();
    EXPECT_FALSE(fx.panel->m_changed);
    EXPECT_EQ(fx.blob->header.size, 112);
    // Apply may change only the low byte of enable here: byte 4 becomes 1 while the 0x12 in byte 5
    // stays.
    EXPECT_EQ(bytes[4], 1);
    EXPECT_EQ(bytes[5], 0x12);
    EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(bytes + 8), 32), QByteArray(32, char(0xA5)));
    EXPECT_EQ(fx.blob->showMode, 1);
    EXPECT_EQ(fx.blob->conditionCount, 1);
    EXPECT_EQ(fx.blob->frameSelector[0], 2);
    EXPECT_EQ(fx.blob->commandSelector[0], 0x8E);

    // Clear reaches the blob without Apply; the conditions stay behind count 0.
    fx.panel->On_WidgetChange();
    fx.panel->FilterClear();
    EXPECT_EQ(fx.blob->conditionCount, 0);
    EXPECT_EQ(bytes[4], 0);
    EXPECT_EQ(fx.blob->commandSelector[0], 0x8E);
    EXPECT_FALSE(fx.panel->m_changed);
    EXPECT_TRUE(fx.child<QRadioButton>("raHide")->isChecked());
    EXPECT_EQ(fx.rows(), "");
    EXPECT_EQ(fx.panel->workingCopy().showMode, 0);

    // Update shows the blob again.
    fx.blob->showMode = 1;
    // Raising the count is enough to bring the old condition back, since Clear left frame 2 and
    // command 0x8E in slot 0. Entry 0x8E is code 8Dh, GETPID.
    fx.blob->conditionCount = 1;
    fx.panel->On_WidgetChange();
    fx.panel->FilterUpdate2UI();
    EXPECT_TRUE(fx.child<QRadioButton>("raShow")->isChecked());
    EXPECT_EQ(fx.rows(), "Typical_I3C_SDR_Message / 8Dh GETPID");
    EXPECT_FALSE(fx.panel->m_changed);
}

// A count is brought into the range 0 to 8, so 40 gives eight rows and -3 gives none. An index
// outside its list shows as "---" and does not drop the row.
TEST(I3CFilterPanel, ABlobWithABadCountOrIndexStaysInsideItsLists) {
    struct Case {
        const char* name;
        qint32 count;
        int rows;
        bool addEnabled;
    } cases[] = {
        {"count past the arrays", 40, 8, false},
        {"negative count", -3, 0, true},
        {"count at the limit", 8, 8, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PanelFixture fx;
        for (int i = 0; i < 8; ++i) {
            fx.blob->frameSelector[i] = i == 0 ? 9 : i == 1 ? -1 : 1;
            // The command list has entries 0 to 256, so 257 is the first index past it; 300 and -7
            // lie further out on either side.
            fx.blob->commandSelector[i] = i == 0 ? 300 : i == 1 ? -7 : 257;
        }
        fx.blob->conditionCount = c.count;
        ASSERT_TRUE(fx.open());
        ASSERT_EQ(fx.panel->model()->rowCount(), c.rows);
        if (c.rows > 0) {
            // 51 characters are the first three rows and the separator after them: 9 + 3 + 9 + 3 +
            // 24 + 3. They cover frame 9, frame -1 and the valid frame 1.
            EXPECT_EQ(fx.rows().substr(0, 51), "--- / --- | --- / --- | Legacy_I2C_Message / --- | ");
        }
        EXPECT_EQ(fx.add()->isEnabled(), c.addEnabled);
        // What Apply hands the filter is a count the filter takes.
        fx.panel->FilterApply();
        // The blob now has the corrected count, so 40 has become 8 and -3 has become 0.
        EXPECT_EQ(fx.blob->conditionCount, c.rows);
    }
}

// The command names of the filter, by code: its own names where the one
// command table has later ones.
struct CccRange {
    // Both ends belong to the range; a single command has first equal to last.
    int first, last;
    const char* name;
};
// Covers 00h to FFh without overlap except for 20h to 27h, the ENTHDR commands, whose names the
// test builds in a loop.
const CccRange kFilterNames[] = {
    {0x00, 0x00, "ENEC"},
    {0x01, 0x01, "DISEC"},
    {0x02, 0x02, "ENTAS0"},
    {0x03, 0x03, "ENTAS1"},
    {0x04, 0x04, "ENTAS2"},
    {0x05, 0x05, "ENTAS3"},
    {0x06, 0x06, "RSTDAA"},
    {0x07, 0x07, "ENTDAA"},
    {0x08, 0x08, "DEFSLVS"},
    {0x09, 0x09, "SETMWL"},
    {0x0A, 0x0A, "SETMRL"},
    {0x0B, 0x0B, "ENTTM"},
    {0x0C, 0x0C, "SETBUSCON"},
    {0x0D, 0x11, "MIPI Reserved"},
    {0x12, 0x12, "ENDXFER"},
    {0x13, 0x1F, "MIPI Reserved"},
    {0x28, 0x28, "SETXTIME"},
    {0x29, 0x29, "SETAASA"},
    {0x2A, 0x2A, "RSTACT"},
    {0x2B, 0x2B, "DEFGRPA"},
    {0x2C, 0x2C, "RSTGRPA"},
    {0x2D, 0x2D, "MLANE"},
    {0x2E, 0x48, "MIPI Sensor WG Reserved"},
    {0x49, 0x57, "MIPI Reserved for other WG's"},
    {0x58, 0x5B, "MIPI Debug WG Reserved"},
    {0x5C, 0x60, "MIPI RIO WG Reserved"},
    {0x61, 0x7F, "Vendor Extension"},
    {0x80, 0x80, "ENEC"},
    {0x81, 0x81, "DISEC"},
    {0x82, 0x82, "ENTAS0"},
    {0x83, 0x83, "ENTAS1"},
    {0x84, 0x84, "ENTAS2"},
    {0x85, 0x85, "ENTAS3"},
    {0x86, 0x86, "RSTDAA"},
    {0x87, 0x87, "SETDASA"},
    {0x88, 0x88, "SETNEWDA"},
    {0x89, 0x89, "SETMWL"},
    {0x8A, 0x8A, "SETMRL"},
    {0x8B, 0x8B, "GETMWL"},
    {0x8C, 0x8C, "GETMRL"},
    {0x8D, 0x8D, "GETPID"},
    {0x8E, 0x8E, "GETBCR"},
    {0x8F, 0x8F, "GETDCR"},
    {0x90, 0x90, "GETSTATUS"},
    {0x91, 0x91, "GETACCCR"},
    {0x92, 0x92, "ENDXFER"},
    {0x93, 0x93, "SETBRGTGT"},
    {0x94, 0x94, "GETMXDS"},
    {0x95, 0x95, "GETCAPS"},
    {0x96, 0x96, "SETROUTE"},
    {0x97, 0x97, "D2DXFER"},
    {0x98, 0x98, "SETXTIME"},
    {0x99, 0x99, "GETXTIME"},
    {0x9A, 0x9A, "RSTACT"},
    {0x9B, 0x9B, "SETGRPA"},
    {0x9C, 0x9C, "RSTGRPA"},
    {0x9D, 0x9D, "MLANE"},
    {0x9E, 0xBF, "MIPI Sensor WG Reserved"},
    {0xC0, 0xD6, "MIPI Reserved for other WG's"},
    {0xD7, 0xDA, "MIPI Debug WG Reserved"},
    {0xDB, 0xDF, "MIPI RIO WG Reserved"},
    {0xE0, 0xFE, "Vendor Extension"},
    {0xFF, 0xFF, "MIPI Sensor WG Reserved"},
};

TEST(I3CFilterSettingDlg, ListsTheFramesAndEveryCommandCode) {
    QStringList expected;
    // One entry for "---" and 256 for the codes, each code at its value plus one, so 92h ENDXFER
    // is entry 0x93. A code that neither loop filled would stay empty and fail the comparison.
    for (int i = 0; i < 257; ++i)
        expected << QString();
    expected[0] = "---";
    for (int k = 0; k < 8; ++k)
        expected[0x20 + k + 1] = QString::asprintf("%02Xh ENTHDR%d", 0x20 + k, k);
    for (const CccRange& r : kFilterNames)
        for (int code = r.first; code <= r.last; ++code)
            expected[code + 1] = QString::asprintf("%02Xh %s", code, r.name);

    // Differs from the 0 and 0 the lists open on, so the checks can tell the initial condition
    // from the current selection.
    const I3CFilterCondition initial{4, 9};
    I3CFilterSettingDlg dlg(&initial, nullptr);
    auto* frames = dlg.findChild<QComboBox*>("cbFrameFilter");
    auto* commands = dlg.findChild<QComboBox*>("cbCmdFilter");
    ASSERT_EQ(commands->count(), 257);
    for (int i = 0; i < 257; ++i)
        EXPECT_EQ(commands->itemText(i).toStdString(), expected.at(i).toStdString()) << i;
    ASSERT_EQ(frames->count(), 6);
    EXPECT_EQ(frames->itemText(1), "Legacy_I2C_Message");
    EXPECT_EQ(frames->itemText(5), "I3C_HDR_Mode");
    // The lists open on "---" whatever the initial condition; it is the
    // result until OK.
    EXPECT_EQ(frames->currentIndex(), 0);
    EXPECT_EQ(dlg.condition().frame, 4);
    EXPECT_EQ(dlg.condition().ccc, 9);
    dlg.findChild<QPushButton*>("bnCancel")->click();
    EXPECT_EQ(dlg.condition().ccc, 9);
    // The highest code, FFh, is entry 256, the last in the list. The frame list was left on "---",
    // so OK replaces the initial 4 with 0.
    commands->setCurrentIndex(0xFF + 1);
    dlg.findChild<QPushButton*>("bnOK")->click();
    EXPECT_EQ(dlg.condition().frame, 0);
    EXPECT_EQ(dlg.condition().ccc, 256);
}

} // namespace
