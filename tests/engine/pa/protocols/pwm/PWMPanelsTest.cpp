// The PWM settings page and empty filter panel through their objects: what a
// blob shows, the group chain and RS485 rules, what OK and Default write.
#include "engine/pa/protocols/pwm/cPWMFilter.h"
#include "engine/pa/protocols/pwm/cPWMParam.h"
#include "tests/engine/pa/protocols/PanelKit.h"
#include "widgets/foundation/VqSpinBox.h"
#include "widgets/pa/framework/cThresWidget.h"
#include "widgets/pa/protocols/pwm/PWMFilterWidget.h"
#include "widgets/pa/protocols/pwm/PWMWidgetsRow.h"
#include "widgets/pa/protocols/pwm/cPWMSetDlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>

#include <cstring>
#include <string>

namespace {

// The comma expression runs the registration while the statics of this file are initialised, ahead
// of any test body that builds a Page. The bool itself is not read again, hence maybe_unused.
[[maybe_unused]] const bool kPWMPanelsRegistered = (registerPWMWidgets(), true);

using Blob = PWMSettingsBlob;
using Page = PageKit<cPWMParam, cPWMSetDlg>;

// Object names count from 1 while pulseBox and the blob's arrays count from 0, so group(p, 1)
// belongs with pulseBox(0) and pwmEnable[0].
QGroupBox* group(const Page& p, int k) {
    return p.get<QGroupBox>(("m_GB_PWM" + std::to_string(k)).c_str());
}
QCheckBox* dirBox(const Page& p, int k) {
    return p.get<QCheckBox>(("m_CK_Dir" + std::to_string(k)).c_str());
}
QCheckBox* tx(const Page& p) {
    return p.get<QCheckBox>("m_CK_RS485_TX");
}
QCheckBox* rx(const Page& p) {
    return p.get<QCheckBox>("m_CK_RS485_RX");
}
// Groups 1..6 as 'C' checked, 'o' open (enabled, unchecked), '-' disabled.
std::string groups(const Page& p) {
    // Checked is tested before enabled, so a group that is both checked and disabled still reads
    // 'C'. "Co----" means PWM #1 checked, #2 ready to be checked and #3 to #6 greyed out.
    std::string out;
    for (int k = 1; k <= 6; ++k)
        out += group(p, k)->isChecked() ? 'C' : group(p, k)->isEnabled() ? 'o' : '-';
    return out;
}
std::string dirs(const Page& p) {
    // Reads the check mark alone: a direction box that is checked but greyed out by its group
    // still shows 'D'.
    std::string out;
    for (int k = 1; k <= 6; ++k)
        out += dirBox(p, k)->isChecked() ? 'D' : '.';
    return out;
}

void setEnabled(Blob& s, std::initializer_list<int> on) {
    // Clears what the default blob enables before setting the listed entries, so the list is the
    // complete set and an empty list leaves no PWM measured. The indices count from 0: {0, 1} is
    // PWM #1 and #2.
    std::memset(s.pwmEnable, 0, sizeof s.pwmEnable);
    for (int k : on)
        s.pwmEnable[k] = 1;
}

TEST(PWMSettingsPage, LoadShowsTheBlob) {
    const struct {
        const char* name;
        // Edits the default settings before the page shows them. The lambdas capture nothing,
        // which is what lets them convert to a plain function pointer.
        void (*edit)(Blob&);
        const char* groups;
        // RX is expected to be enabled just in the case where PWM #2 is checked as well, and
        // pulse1 is false where TX has taken over PWM #1's input.
        bool txOn, rxOn, pulse1;
        // Index in the rate list, not a frequency. In OkWritesTheBlob the default index 3 writes
        // 1000000 and index 0 writes 50000.
        int rate;
        const char* mode;
    } cases[] = {
        {"defaults", [](Blob&) {}, "Co----", true, false, true, 3, "m_RD_Duty"},
        {"PWM #1 and #2 measured",
         [](Blob& s) {
             setEnabled(s, {0, 1});
         },
         "CCo---", true, true, true, 3, "m_RD_Duty"},
        {"none measured opens PWM #1 only", [](Blob& s) { setEnabled(s, {}); }, "o-----", false, false, true,
         3, "m_RD_Duty"},
        {"RS485 TX takes PWM #1's input", [](Blob& s) { s.rs485Tx = 1, s.modeFreq = 1, s.modeDuty = 0; },
         "Co----", true, false, false, 3, "m_RD_Freq"},
        {"a rate index outside the list shows 50KHz", [](Blob& s) { s.sampleRateIndex = 12, s.modeRpm = 1; },
         "Co----", true, false, true, 0, "m_RD_RPM"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Page p(kPWMProtocolCode, c.edit);
        // Fatal on purpose, as the checks below go through p.page. A page that was not built ends
        // the whole test, not just this case.
        ASSERT_TRUE(p.page);
        EXPECT_EQ(std::string(c.groups), groups(p));
        EXPECT_EQ(c.txOn, tx(p)->isEnabled());
        EXPECT_EQ(c.rxOn, rx(p)->isEnabled());
        // isEnabledTo leaves out the state of the group itself. With no PWM measured the group is
        // unchecked and greys its contents, yet the box still counts as enabled here; a box
        // disabled on its own, as with RS485 TX, does not.
        EXPECT_EQ(c.pulse1, p.page->pulseBox(0)->isEnabledTo(group(p, 1)));
        EXPECT_EQ(c.rate, p.get<QComboBox>("m_CB_SampleRate")->currentIndex());
        // The last case sets modeRpm without clearing modeDuty, and the RPM button is the one
        // expected to be on.
        EXPECT_TRUE(p.get<QRadioButton>(c.mode)->isChecked());
        for (int k = 0; k < 6; ++k) {
            // PWM #k starts on input 2k-2, so PWM #3 (k = 2 here) shows 4. The range ends at input
            // 15.
            EXPECT_EQ(2 * k, p.page->pulseBox(k)->value());
            EXPECT_EQ(15, p.page->pulseBox(k)->maximum());
        }
        // The mode pictures are the program's own.
        EXPECT_FALSE(p.get<QLabel>("m_LB_Duty")->pixmap()->isNull());
    }
}

TEST(PWMSettingsPage, ChainAndRS485Rules) {
    const struct {
        const char* name;
        // setChecked does not emit clicked, so an action first sets the box and then calls the
        // slot itself, in the order of a real click: the state has already changed when the slot
        // runs.
        void (*act)(Page&);
        const char* groups;
        const char* dirs;
        bool txOn, txChecked, rxOn, rxChecked;
    } cases[] = {
        {"checking PWM #2 opens #3",
         [](Page& p) { group(p, 2)->setChecked(true), p.page->on_m_GB_PWM2_clicked(true); }, "CCo---",
         "......", true, false, true, false},
        {"unchecking PWM #2 closes #3 to #6 with their directions",
         [](Page& p) {
             // Checks #2 and then #3, so that unchecking #2 below has a checked group further down
             // the chain to close.
             for (int k = 2; k <= 3; ++k)
                 group(p, k)->setChecked(true), p.page->on_m_GB_PWM2_clicked(true),
                     p.page->on_m_GB_PWM3_clicked(true);
             // Directions go on for #1 to #4, and "D....." expects just the first to stay: #2
             // loses its own direction along with those after it.
             for (int k = 1; k <= 4; ++k)
                 dirBox(p, k)->setChecked(true);
             group(p, 2)->setChecked(false);
             p.page->on_m_GB_PWM2_clicked(false);
         },
         "Co----", "D.....", true, false, false, false},
        {"unchecking PWM #1 unchecks and disables both RS485 boxes",
         [](Page& p) {
             group(p, 2)->setChecked(true), p.page->on_m_GB_PWM2_clicked(true);
             // Both boxes are put into the checked and enabled state first, so that the four
             // expected false values can come only from the PWM #1 slot.
             tx(p)->setChecked(true), rx(p)->setChecked(true), rx(p)->setEnabled(true);
             group(p, 1)->setChecked(false);
             p.page->on_m_GB_PWM1_clicked(false);
         },
         "o-----", "......", false, false, false, false},
        {"RS485 RX disables PWM #2's inputs only",
         [](Page& p) {
             group(p, 2)->setChecked(true), p.page->on_m_GB_PWM2_clicked(true);
             p.page->on_m_GB_PWM2_clicked(true);
             rx(p)->setEnabled(true), rx(p)->setChecked(true), p.page->on_m_CK_RS485_RX_clicked(true);
             // Group #2 stays 'C' in the expected string, so the disabling has to be found on the
             // boxes inside it. Non-fatal checks are used because a fatal one would merely return
             // from the lambda.
             EXPECT_FALSE(p.page->pulseBox(1)->isEnabledTo(group(p, 2)));
             EXPECT_FALSE(dirBox(p, 2)->isEnabledTo(group(p, 2)));
             EXPECT_TRUE(p.page->pulseBox(0)->isEnabledTo(group(p, 1)));
         },
         "CCo---", "......", true, false, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Page p(kPWMProtocolCode);
        ASSERT_TRUE(p.page);
        c.act(p);
        EXPECT_EQ(std::string(c.groups), groups(p));
        EXPECT_EQ(std::string(c.dirs), dirs(p));
        EXPECT_EQ(c.txOn, tx(p)->isEnabled());
        EXPECT_EQ(c.txChecked, tx(p)->isChecked());
        EXPECT_EQ(c.rxOn, rx(p)->isEnabled());
        EXPECT_EQ(c.rxChecked, rx(p)->isChecked());
    }
}

TEST(PWMSettingsPage, OkWritesTheBlob) {
    const struct {
        const char* name;
        void (*edit)(Blob&);
        // Runs after the page has loaded the blob and before OK; null where the loaded state is
        // written back untouched.
        void (*act)(Page&);
        quint8 port;
        // Covers the inputs of all twelve pulse and direction boxes, measured or not. With
        // channels 2 and 3 moved to 9 and 12, inputs 2 and 3 drop out, 12 comes in and 9 was there
        // already: 0x0FFF becomes 0x1FF3. RS485 replaces this with bits 14 and 15, 0xC000.
        quint16 mask;
        // count is the measured PWMs, signalCount adds the checked direction boxes: two PWMs with
        // one direction give 2 and 3.
        int count, signalCount;
        // Pulse input, then direction input, for each PWM; 0xFF stands for not used. An unmeasured
        // PWM keeps 0xFF in both places even when its direction box is checked.
        quint8 bits[6][2];
        quint64 rate;
    } cases[] = {
        {"defaults: PWM #1 on input 0",
         [](Blob&) {},
         nullptr,
         0,
         0x0FFF,
         1,
         1,
         {{0, 0xFF}, {0xFF, 0xFF}, {0xFF, 0xFF}, {0xFF, 0xFF}, {0xFF, 0xFF}, {0xFF, 0xFF}},
         1000000},
        {"RS485 TX: the port, its mask and bit 14",
         [](Blob& s) { s.rs485Tx = 1; },
         nullptr,
         1,
         0xC000,
         1,
         1,
         {{14, 0xFF}, {0xFF, 0xFF}, {0xFF, 0xFF}, {0xFF, 0xFF}, {0xFF, 0xFF}, {0xFF, 0xFF}},
         1000000},
        {"TX unchecked again: the inputs' mask and bits",
         [](Blob& s) { s.rs485Tx = 1; },
         [](Page& p) { tx(p)->setChecked(false), p.page->on_m_CK_RS485_TX_clicked(false); },
         0,
         0x0FFF,
         1,
         1,
         {{0, 0xFF}, {0xFF, 0xFF}, {0xFF, 0xFF}, {0xFF, 0xFF}, {0xFF, 0xFF}, {0xFF, 0xFF}},
         1000000},
        {"two PWMs with a direction, inputs moved, 50KHz",
         [](Blob& s) {
             // pwmChannels alternates pulse and direction, so entries 2 and 3 are PWM #2's pair
             // and come out as {9, 12}.
             setEnabled(s, {0, 1}), s.dirEnable[1] = 1, s.pwmChannels[2] = 9, s.pwmChannels[3] = 12;
         },
         [](Page& p) { p.get<QComboBox>("m_CB_SampleRate")->setCurrentIndex(0); },
         0,
         0x1FF3,
         2,
         3,
         {{0, 0xFF}, {9, 12}, {0xFF, 0xFF}, {0xFF, 0xFF}, {0xFF, 0xFF}, {0xFF, 0xFF}},
         50000},
        {"a checked direction box of an unmeasured PWM still counts",
         [](Blob& s) { s.dirEnable[3] = 1; },
         nullptr,
         0,
         0x0FFF,
         1,
         2,
         {{0, 0xFF}, {0xFF, 0xFF}, {0xFF, 0xFF}, {0xFF, 0xFF}, {0xFF, 0xFF}, {0xFF, 0xFF}},
         1000000},
        {"Default puts inputs 2k-2 and 2k-1 back",
         [](Blob& s) {
             // Moves every input to 15 and changes direction and mode too, so the expected
             // defaults can come only from SettingDefault.
             for (int i = 0; i < 12; ++i)
                 s.pwmChannels[i] = 15;
             s.dirEnable[0] = 1, s.modeRpm = 1, s.modeDuty = 0;
         },
         [](Page& p) { p.page->SettingDefault(); },
         0,
         0x0FFF,
         1,
         1,
         {{0, 0xFF}, {0xFF, 0xFF}, {0xFF, 0xFF}, {0xFF, 0xFF}, {0xFF, 0xFF}, {0xFF, 0xFF}},
         1000000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Page p(kPWMProtocolCode, c.edit);
        ASSERT_TRUE(p.page);
        if (c.act)
            c.act(p);
        // The blob is read after this call, since OK is what carries the widgets' state into it.
        p.page->SettingOK();
        const Blob& s = p.blob();
        EXPECT_EQ(c.port, s.header.extPort);
        EXPECT_EQ(c.mask, s.header.channelMask);
        EXPECT_EQ(c.count, s.pwmCount);
        EXPECT_EQ(c.signalCount, s.signalCount);
        EXPECT_EQ(c.rate, s.header.sampleRate);
        for (int k = 0; k < 6; ++k) {
            EXPECT_EQ(c.bits[k][0], s.pwmBitIndex[k][0]) << k;
            EXPECT_EQ(c.bits[k][1], s.pwmBitIndex[k][1]) << k;
            // pwmSignalUsed interleaves the two enable arrays: PWM #2 has its pulse flag at 2 and
            // its direction flag at 3.
            EXPECT_EQ(s.pwmEnable[k], s.pwmSignalUsed[2 * k]);
            EXPECT_EQ(s.dirEnable[k], s.pwmSignalUsed[2 * k + 1]);
        }
        // One measurement mode exactly: none set or two set would both miss the sum of 1.
        EXPECT_EQ(1, s.modeDuty + s.modeFreq + s.modeRpm);
        EXPECT_EQ(1600, s.header.laThreshold);
    }
}

TEST(PWMFilterPanel, AnEmptyFormThatChangesNothing) {
    // The enable flag is set so that a FilterClear that reset the header would show up in the byte
    // comparison.
    PanelKit<cPWMFilter, PWMFilterWidget> p(kPWMProtocolCode, [](PWMFilterBlob& f) { f.header.enable = 1; });
    ASSERT_TRUE(p.panel);
    // A deep copy of the whole blob, taken before the three calls; a view of the same memory would
    // compare equal whatever they did.
    const QByteArray before(reinterpret_cast<const char*>(&p.blob()), sizeof(PWMFilterBlob));
    p.panel->FilterApply();
    p.panel->FilterClear();
    p.panel->FilterUpdate2UI();
    EXPECT_EQ(before, QByteArray(reinterpret_cast<const char*>(&p.blob()), sizeof(PWMFilterBlob)));
    EXPECT_TRUE(p.panel->findChildren<QWidget*>().isEmpty());
    EXPECT_FALSE(p.panel->m_changed);
}

} // namespace
