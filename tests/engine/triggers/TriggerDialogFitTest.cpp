// Every protocol trigger dialog as a new capture opens it: each shown label,
// check box and radio button has the room its text asks for.
#include "tests/common/TextRoomKit.h"
#include "tests/engine/triggers/TriggerDialogKit.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QLayout>

namespace {

QString trigFitPath(const QWidget* w, const QWidget* top) {
    QStringList names;
    for (; w && w != top; w = w->parentWidget())
        names.prepend(w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className())
                                                : w->objectName());
    return names.join('/');
}

// What is cut on dlg as it is shown now, one line a text; at least a few
// texts must be on it (the first condition's editor is shown with the graph).
void trigFitCheck(QDialog* dlg, const char* name) {
    int texts = 0;
    const QStringList faults = sxatest::shownTextFaults(dlg, &texts, trigFitPath);
    EXPECT_GE(texts, 5) << name;
    EXPECT_TRUE(faults.isEmpty()) << name << ":\n" << faults.join('\n').toStdString();
}

TEST(TriggerDialogFit, EveryTextHasItsRoom) {
    installTriggerDialogs();
    const struct {
        const char* name;
        int type;
    } dialogs[] = {{"I2C", 9},
                   {"HID over I2C", 29},
                   {"I3C", 32},
                   {"SMBus", 27},
                   {"PMBus", 28},
                   {"SPI", 14},
                   {"CAN", 8},
                   {"UART", 15},
                   {"LIN", 11},
                   {"DALI", 31},
                   {"SENT", 44},
                   {"ProfiBus", 13},
                   {"Modbus", 33},
                   {"BiSS-C", kBissCTriggerType},
                   {"DP AUX", kDPAuxTriggerType},
                   {"MDIO", kMDIOTriggerType},
                   {"USB 1.1", kUSB11TriggerType},
                   {"USB PD", kUSBPDTriggerType},
                   {"10BASE-T1S", kT1STriggerType}};
    for (const auto& d : dialogs) {
        TRIG t;
        initTriggerBlock(&t);
        t.sampleRate = 200000000;
        auto dlg = openClauseDialog(d.type, &t);
        ASSERT_TRUE(dlg) << d.name;
        trigFitCheck(dlg.get(), d.name);
    }
    TRIG t;
    initTriggerBlock(&t);
    t.sampleRate = 200000000;
    std::unique_ptr<SimpleTriggerEditor> i2s(createSimpleTriggerEditor(kI2STriggerType, &t, 16, nullptr));
    auto* dlg = dynamic_cast<QDialog*>(i2s.get());
    ASSERT_TRUE(dlg);
    trigFitCheck(dlg, "I2S");
}

} // namespace
