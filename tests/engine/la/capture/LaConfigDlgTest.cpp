// The "Memory Usage" dialog through its objects: what a record starts it at,
// and what OK and Cancel hand back.
#include "widgets/la/capture/LaConfigDlg.h"

#include <QComboBox>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QSpinBox>

#include <gtest/gtest.h>

#include <QTimer>

namespace {

// A valid record that each test copies and then changes in the fields it checks. 250 of a 1000 MiB
// budget starts the slider at 25 %, and both channel lists hold just 16, so the channel choice
// cannot disturb a test of another setting.
LaMemorySetting base() {
    LaMemorySetting s;
    s.memory = 250;
    s.memoryBudget = 1000;
    s.triggerPosition = 50;
    s.channelCount = 16;
    s.channelsA = {16};
    s.channelsB = {16};
    s.mapping = -1;
    return s;
}

// click() runs the button's slots before it returns, so neither show() nor an event loop is needed
// and setting() can be read at once. findChild returns null for an unknown object name, so the
// names must match exactly.
LaMemorySetting pressOk(LaConfigDlg& dlg) {
    dlg.findChild<QPushButton*>("okButton")->click();
    EXPECT_EQ(dlg.result(), int(QDialog::Accepted));
    return dlg.setting();
}

TEST(LaConfigDlg, MemoryFromTheSliderAgainstTheBudget) {
    struct Row {
        qint64 budget, stored;
        int startPercent; // where the slider starts
        int percent;      // where the user puts it
        qint64 mib;
    } rows[] = {
        {0, 250, 100, 100, 16},       {0, 250, 100, 1, 16},         // no budget: always 16 MiB
        {1000, 10, 1, 1, 16},         {1000, 20, 2, 2, 20},         // 10 MiB is below 16.4
        {1000, 1000, 100, 100, 1000}, {1000, 5000, 100, 100, 1000}, // above the budget: 100 %
        {1000, 254, 25, 25, 250},     {3333, 1666, 50, 50, 1666},
    };
    // The start percent is rounded to the nearest whole number, and the size is cut to whole MiB
    // with a floor of 16. 1666 of 3333 is 49.98 %, which starts at 50, and 50 % of 3333 is 1666.5,
    // handed back as 1666.
    for (const Row& r : rows) {
        SCOPED_TRACE(r.budget * 100000 + r.stored);
        LaMemorySetting s = base();
        s.memoryBudget = r.budget;
        s.memory = r.stored;
        LaConfigDlg dlg(s);
        EXPECT_EQ(dlg.findChild<QSlider*>("slMemory")->value(), r.startPercent);
        EXPECT_EQ(dlg.findChild<QProgressBar*>("pbMemory")->value(), r.startPercent);
        // Only the second row moves the slider. In the others it already stands at this value, Qt
        // sends no valueChanged, and the size has to be right from the opening state: 254 stored
        // opens at 25 % and comes back as 250.
        dlg.findChild<QSlider*>("slMemory")->setValue(r.percent);
        EXPECT_EQ(dlg.memorySize(), r.mib);
        EXPECT_EQ(pressOk(dlg).memory, r.mib);
    }
}

TEST(LaConfigDlg, BarTextIsTheSizeInMegabytesAndThePercent) {
    LaMemorySetting s = base();
    s.memoryBudget = 4096;
    s.memory = 2048;
    LaConfigDlg dlg(s);
    EXPECT_EQ(dlg.findChild<QProgressBar*>("pbMemory")->text(), "2048 MB (50%)");
}

TEST(LaConfigDlg, TriggerPositionItemsAndUnknownStoredPosition) {
    LaMemorySetting s = base();
    s.triggerPosition = 0;
    LaConfigDlg dlg(s);
    QStringList items;
    for (int i = 0; i < dlg.findChild<QComboBox*>("cbTrigPos")->count(); ++i)
        items << dlg.findChild<QComboBox*>("cbTrigPos")->itemText(i);
    EXPECT_EQ(items, QStringList({"< 1%", "< 10%", "< 20%", "< 30%", "< 40%", "< 50%", "< 60%", "< 70%",
                                  "< 80%", "< 90%", "< 99%"}));
    EXPECT_EQ(dlg.findChild<QComboBox*>("cbTrigPos")->currentIndex(), 0);
    // Stored 0 equals no item's value, so the first item is chosen and OK hands back 1 rather than
    // the 0 it was given.
    EXPECT_EQ(pressOk(dlg).triggerPosition, 1);

    s.triggerPosition = 90;
    LaConfigDlg dlg90(s);
    EXPECT_EQ(dlg90.findChild<QComboBox*>("cbTrigPos")->currentText(), "< 90%");
    EXPECT_EQ(pressOk(dlg90).triggerPosition, 90);
}

TEST(LaConfigDlg, ChannelCountTakesTheFirstEntryLargeEnoughElseTheLast) {
    LaMemorySetting s = base();
    s.channelsA = {8, 16, 32};
    s.channelsB = {4, 9};
    for (auto [count, transitional, expected] :
         {std::tuple<quint32, bool, qint32>{64, false, 32}, {10, false, 16}, {0, false, 8}, {5, true, 9}}) {
        s.channelCount = count;
        // Flag value 2 selects channelsB, so the last case looks for 5 in {4, 9} and gets 9. In
        // list A, 10 gives 16, and 64, above every entry, gives 32.
        s.flags = transitional ? 2 : 0;
        LaConfigDlg dlg(s);
        const LaMemorySetting out = pressOk(dlg);
        EXPECT_EQ(out.channelCount, quint32(expected)) << count;
        EXPECT_EQ(out.flags, transitional ? 2u : 0u);
    }
    // Clicking "Stream to PC RAM" switches to list B.
    s.flags = 0;
    // 16 picks index 1 of list A. That index is not carried over to list B, where it would mean 9.
    s.channelCount = 16;
    LaConfigDlg dlg(s);
    dlg.findChild<QRadioButton*>("raPCRAM")->click();
    const LaMemorySetting out = pressOk(dlg);
    EXPECT_EQ(out.flags, 2u);
    EXPECT_EQ(out.channelCount, 4u); // index B was never set: entry 0
}

TEST(LaConfigDlg, ProtocolPortChoicesFollowTheFeatureBits) {
    // The codes are read from the item data because item order and code order differ: index 4 of
    // the longer list below is code 2.
    auto items = [](LaConfigDlg& d) {
        QList<int> codes;
        for (int i = 0; i < d.findChild<QComboBox*>("cbMapping")->count(); ++i)
            codes << d.findChild<QComboBox*>("cbMapping")->itemData(i).toInt();
        return codes;
    };
    LaMemorySetting s = base();
    s.mappingOffered = true;
    s.deviceFeatures = 0;
    s.mapping = 3;
    {
        LaConfigDlg dlg(s);
        EXPECT_EQ(items(dlg), (QList<int>{-1, 0}));
        EXPECT_EQ(dlg.findChild<QComboBox*>("cbMapping")->itemText(1), "I2C (Ch14, 15)");
        EXPECT_EQ(dlg.findChild<QComboBox*>("cbMapping")->currentText(), "None"); // 3 is not offered
        EXPECT_EQ(pressOk(dlg).mapping, -1);
    }
    s.deviceFeatures = 0x43;
    {
        LaConfigDlg dlg(s);
        EXPECT_EQ(items(dlg), (QList<int>{-1, 1, 3, 0, 2, 4}));
        EXPECT_EQ(dlg.findChild<QComboBox*>("cbMapping")->currentText(), "DP Aux (Ch15)");
        dlg.findChild<QComboBox*>("cbMapping")->setCurrentIndex(4);
        EXPECT_EQ(pressOk(dlg).mapping, 2);
    }
    s.mappingOffered = false;
    LaConfigDlg dlg(s);
    // isVisible() is false for any child of a dialog that is not shown, so without show() the next
    // two checks would prove nothing. With the choice hidden, OK hands back 0, neither the stored
    // 3 nor -1.
    dlg.show();
    EXPECT_FALSE(dlg.findChild<QComboBox*>("cbMapping")->isVisible());
    EXPECT_FALSE(dlg.findChild<QLabel*>("lbExtPort")->isVisible());
    EXPECT_EQ(pressOk(dlg).mapping, 0);
}

TEST(LaConfigDlg, StopControlsFollowTheStopCondition) {
    LaMemorySetting s = base();
    s.stopTime = 0;
    LaConfigDlg dlg(s);
    EXPECT_EQ(dlg.findChild<QSpinBox*>("spStopCaptureTime")->text(), "immediately");
    EXPECT_TRUE(dlg.findChild<QRadioButton*>("raStopWhenFull")->isChecked());
    EXPECT_FALSE(dlg.findChild<QSpinBox*>("spStopCaptureTime")->isEnabled());
    EXPECT_FALSE(dlg.findChild<QLabel*>("lbStopTimeText")->isEnabled());
    dlg.findChild<QRadioButton*>("raStopWithTime")->click();
    EXPECT_TRUE(dlg.findChild<QSpinBox*>("spStopCaptureTime")->isEnabled());
    EXPECT_TRUE(dlg.findChild<QLabel*>("lbStopTimeText")->isEnabled());
    dlg.findChild<QSpinBox*>("spStopCaptureTime")->setValue(1500);
    EXPECT_EQ(dlg.findChild<QSpinBox*>("spStopCaptureTime")->text(), "in 1500 ms");
    const LaMemorySetting out = pressOk(dlg);
    EXPECT_TRUE(out.stopWithTime);
    EXPECT_EQ(out.stopTime, 1500u);
}

TEST(LaConfigDlg, CancelHandsBackTheCallersRecord) {
    LaMemorySetting s = base();
    s.memory = 300;
    LaConfigDlg dlg(s);
    // 90 % of the budget is 900 MiB, far from the 300 stored, so an edit that survived Cancel
    // would show.
    dlg.findChild<QSlider*>("slMemory")->setValue(90);
    QPushButton* cancel = dlg.findChild<QPushButton*>("cancelButton");
    // exec() blocks in its own event loop, so the click is queued first and runs once that loop
    // turns.
    QTimer::singleShot(0, cancel, &QPushButton::click);
    EXPECT_EQ(dlg.exec(), int(QDialog::Rejected));
    EXPECT_EQ(dlg.setting().memory, 300);
}

} // namespace
