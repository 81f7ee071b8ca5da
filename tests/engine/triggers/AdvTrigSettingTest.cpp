// The advanced trigger timing dialog: what it shows from the file, what OK
// stores, the unit buttons, and a save that fails.
#include "tests/engine/foundation/EnvFixture.h"
#include "widgets/triggers/AdvTrigSetting.h"

#include <QCheckBox>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>

namespace {

// Operates the dialog as a user would, through child widgets looked up by object name, and
// compares it with the settings file on disk. The dialog fills its fields from the file while it
// is constructed, so a test stores its content first. OK orders, clamps and saves the values;
// Cancel leaves the file alone. Message boxes are collected by the environment fixture in a list,
// which lets a test check both a reported failure and silence.
class AdvTrigSettingTest : public EnvFixture {
protected:
    QString file() const { return docs + "/Velqor/SXA/UserEnv_PA.vqr"; }
    void store(const QByteArray& content) {
        QDir().mkpath(docs + "/Velqor/SXA");
        QFile f(file());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(content);
    }
    QByteArray stored() const {
        QFile f(file());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // The object names tie these tests to the dialog, so renaming a widget there means changing it
    // here. The failed expectation prints the name that was not found.
    template <class W> static W* child(QWidget& w, const char* name) {
        W* c = w.findChild<W*>(QLatin1String(name));
        EXPECT_NE(c, nullptr) << name;
        return c;
    }
    static QString text(QWidget& w, const char* ed) { return child<QLineEdit>(w, ed)->text(); }
    static QString unit(QWidget& w, const char* bn) { return child<QPushButton>(w, bn)->text(); }
};

TEST_F(AdvTrigSettingTest, ShowsStoredValuesInTheirUnits) {
    store("[AdvTrig_TimeMin]\r\n3000000000;\r\n[AdvTrig_TimeMax]\r\n1500;\r\n[AdvTrig_TimeStep]\r\n2000;\r\n"
          "[AdvTrig_CountMin]\r\n0;\r\n[AdvTrig_CountMax]\r\n99999;\r\n[AdvTrig_Flag]\r\n5;\r\n"
          "[AdvTrig_TimeRandCount]\r\n2000000;\r\n");
    AdvTrigSetting dlg;
    EXPECT_EQ(dlg.windowTitle(), "Dialog");
    // The larger time sits under "AdvTrig_TimeMin".
    EXPECT_EQ(text(dlg, "edMaxTime"), "3");
    EXPECT_EQ(unit(dlg, "bnMaxTimeUnit"), "s");
    EXPECT_EQ(text(dlg, "edMinTime"), "1500");
    EXPECT_EQ(unit(dlg, "bnMinTimeUnit"), "ns");
    EXPECT_EQ(text(dlg, "edTimeStep"), "2");
    EXPECT_EQ(unit(dlg, "bnTimeStepUnit"), "us");
    // The spin boxes hold the values to their own ranges: 0 becomes 1, 99999 becomes 30000 and
    // 2000000 becomes 1000000.
    EXPECT_EQ(child<QSpinBox>(dlg, "spMinCounter")->value(), 1); // clamped into the ranges
    EXPECT_EQ(child<QSpinBox>(dlg, "spMaxCounter")->value(), 30000);
    EXPECT_EQ(child<QSpinBox>(dlg, "spTimeRandCount")->value(), 1000000);
    EXPECT_EQ(child<QSpinBox>(dlg, "spCounterRandCount")->value(), 0); // missing key
    // Flag value 5 has two bits set, and they show up as the checked timer group and the checked
    // random time box.
    EXPECT_TRUE(child<QGroupBox>(dlg, "gbAdjTimer")->isChecked());
    EXPECT_FALSE(child<QGroupBox>(dlg, "gbAdjCounter")->isChecked());
    EXPECT_TRUE(child<QCheckBox>(dlg, "ckRandomTime")->isChecked());
    EXPECT_TRUE(child<QSpinBox>(dlg, "spTimeRandCount")->isEnabled());
    // An unchecked QGroupBox disables its children, and the random counter box is not ticked
    // either.
    EXPECT_FALSE(child<QLabel>(dlg, "lbCounterRand")->isEnabled());
    EXPECT_FALSE(child<QSpinBox>(dlg, "spCounterRandCount")->isEnabled());

    // click() toggles the box and emits its signals as a user's click does, which is what updates
    // the label and the count beside it.
    child<QCheckBox>(dlg, "ckRandomTime")->click();
    EXPECT_FALSE(child<QLabel>(dlg, "lbTimeRand")->isEnabled());
    EXPECT_FALSE(child<QSpinBox>(dlg, "spTimeRandCount")->isEnabled());
}

TEST_F(AdvTrigSettingTest, MissingFileOpensAsZeros) {
    AdvTrigSetting dlg;
    EXPECT_EQ(text(dlg, "edMinTime"), "0");
    EXPECT_EQ(unit(dlg, "bnMinTimeUnit"), "ns");
    // The missing file gives 0, which lies below the spin box's range.
    EXPECT_EQ(child<QSpinBox>(dlg, "spMinCounter")->value(), 1);
    EXPECT_FALSE(child<QGroupBox>(dlg, "gbAdjTimer")->isChecked());
    EXPECT_TRUE(child<QPushButton>(dlg, "bnOK")->isEnabled());
}

TEST_F(AdvTrigSettingTest, OkOrdersClampsAndStores) {
    const struct {
        const char* minText;
        int minClicks; // from ns
        const char* maxText;
        int maxClicks;
        const char* stepText;
        qint64 low, high, step;
    } cases[] = {
        {"10", 2, "2", 2, "0", 2000000, 10000000, 5}, // swapped; a step of 0 becomes 5
        {"5", 3, "7", 0, "3", 7, 5000000000, 5},      // 5 ms clicked on to s
        {"0", 0, "1", 0, "1000", 0, 5, 1000},         // the upper time is at least 5
    };
    for (const auto& c : cases) {
        // The file saved by the case before would bring back its units, and the click counts would
        // then start from the wrong one.
        QFile::remove(file()); // every unit starts at ns
        AdvTrigSetting dlg;
        // With the group off, OK would take no times from the fields.
        child<QGroupBox>(dlg, "gbAdjTimer")->setChecked(true);
        child<QLineEdit>(dlg, "edMinTime")->setText(c.minText);
        child<QLineEdit>(dlg, "edMaxTime")->setText(c.maxText);
        child<QLineEdit>(dlg, "edTimeStep")->setText(c.stepText);
        // Each click moves one unit on: two lead from ns to ms, three to s. In the second case "5"
        // thus becomes 5000000000 ns, which is above the 7 ns of the other field, so the two are
        // swapped.
        for (int i = 0; i < c.minClicks; ++i)
            child<QPushButton>(dlg, "bnMinTimeUnit")->click();
        for (int i = 0; i < c.maxClicks; ++i)
            child<QPushButton>(dlg, "bnMaxTimeUnit")->click();
        EXPECT_EQ(text(dlg, "edMinTime"), c.minText); // a unit click keeps the digits
        // Entered in reverse order on purpose. The counter group stays off, yet its values are
        // ordered and stored all the same.
        child<QSpinBox>(dlg, "spMinCounter")->setValue(300);
        child<QSpinBox>(dlg, "spMaxCounter")->setValue(20);
        child<QPushButton>(dlg, "bnOK")->click();
        EXPECT_EQ(dlg.result(), QDialog::Accepted) << c.minText;
        const AdvTrigRecord r = loadAdvTrigRecord();
        EXPECT_EQ(r.timeLow, c.low) << c.minText;
        EXPECT_EQ(r.timeHigh, c.high) << c.minText;
        EXPECT_EQ(r.timeStep, c.step) << c.minText;
        EXPECT_EQ(r.counterMin, 20);
        EXPECT_EQ(r.counterMax, 300);
        // Only the timer bit is set, so storing the counters has not switched their adjustment on.
        EXPECT_EQ(r.flags, ADVTRIG_ADJUST_TIMER);
    }
    // The file holds the last case: the upper time, raised from 1 to 5, is under "AdvTrig_TimeMin"
    // and the lower time, 0, under "AdvTrig_TimeMax".
    EXPECT_TRUE(stored().contains("[AdvTrig_TimeMin]\r\n5;\r\n[AdvTrig_TimeMax]\r\n0;\r\n"));
    EXPECT_TRUE(boxes.isEmpty());
}

TEST_F(AdvTrigSettingTest, TimeWithoutNumberKeepsOkOffWhileEnabled) {
    AdvTrigSetting dlg;
    auto* ok = child<QPushButton>(dlg, "bnOK");
    auto* step = child<QLineEdit>(dlg, "edTimeStep");
    step->setText("fast");
    EXPECT_TRUE(ok->isEnabled()); // the timer group is off: nothing is taken from it
    // Checking the group has to evaluate the text again, because "fast" was typed while it did not
    // count.
    child<QGroupBox>(dlg, "gbAdjTimer")->setChecked(true);
    EXPECT_FALSE(ok->isEnabled());
    // A field without a number is marked through its own style sheet; an empty sheet means it is
    // accepted.
    EXPECT_FALSE(step->styleSheet().isEmpty());
    step->setText("12");
    EXPECT_TRUE(ok->isEnabled());
    EXPECT_TRUE(step->styleSheet().isEmpty());
}

TEST_F(AdvTrigSettingTest, FailedSaveIsReportedAndKeepsTheDialogOpen) {
    QDir().mkpath(file()); // a folder where the file should be
    AdvTrigSetting dlg;
    child<QPushButton>(dlg, "bnOK")->click();
    // Fatal on purpose, since the next line reads the first entry.
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_TRUE(boxes[0].contains("could not be saved"));
    // Accepting the dialog would have set this result, so OK did not close it.
    EXPECT_NE(dlg.result(), QDialog::Accepted);
    EXPECT_TRUE(QFileInfo(file()).isDir());

    child<QPushButton>(dlg, "bnCancel")->click();
    EXPECT_EQ(dlg.result(), QDialog::Rejected);
}

TEST_F(AdvTrigSettingTest, CancelStoresNothing) {
    store("[AdvTrig_TimeStep]\r\n9;\r\n");
    AdvTrigSetting dlg;
    child<QLineEdit>(dlg, "edTimeStep")->setText("100");
    child<QPushButton>(dlg, "bnCancel")->click();
    // The whole file is compared, so keys added for the missing values would be noticed as well as
    // the changed step.
    EXPECT_EQ(stored(), QByteArray("[AdvTrig_TimeStep]\r\n9;\r\n"));
}

} // namespace
