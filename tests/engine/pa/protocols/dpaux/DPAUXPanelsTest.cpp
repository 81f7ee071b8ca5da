// The DisplayPort AUX filter panel, settings page and version chooser
// offscreen, through their object names: the lists and boxes as filter-blob
// bytes, the page from default and stored blobs and what OK writes, the
// chooser's rules, and the next capture taking the stored choice.
#include "engine/pa/framework/PAProtocolInstance.h"
#include "engine/pa/protocols/dpaux/cDP_AUXFilter.h"
#include "engine/pa/protocols/dpaux/cDP_AUXParam.h"
#include "engine/pa/protocols/dpaux/cPADP_AUX_FWData.h"
#include "engine/protocols/dpaux/DpcdRegisterTable.h"
#include "tests/engine/pa/protocols/dpaux/DPAUXWordsSupport.h"
#include "widgets/pa/framework/cChannelWidget.h"
#include "widgets/pa/framework/cThresWidget.h"
#include "widgets/pa/protocols/dpaux/DPAUXWidgetsRow.h"
#include "widgets/pa/protocols/dpaux/DP_AUXFilterWidget.h"
#include "widgets/pa/protocols/dpaux/DpVerDlg.h"
#include "widgets/pa/protocols/dpaux/cDP_AUXSetDlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <cstring>
#include <gtest/gtest.h>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace {

// The comma operator runs the registration for its side effect and yields true, so the widgets are
// registered once during static initialisation, ahead of the fixtures that ask the instance for a
// panel or page.
const bool kDPAUXPanelsRegistered = (registerDPAUXWidgets(), true);

// Takes a deep copy of the object's raw bytes, so a snapshot keeps its values when the live blob
// is changed later. T has to be plain data for the bytes to mean anything.
template <class T> QByteArray bytesOf(const T& v) {
    return QByteArray(reinterpret_cast<const char*>(&v), int(sizeof v));
}
// memcpy is used because the offset need not be aligned for a qint32. The value goes in host byte
// order, and the caller keeps at + 4 within the array. data() detaches a shared QByteArray first,
// so writing to a copy of a snapshot leaves the snapshot alone.
void putI32(QByteArray& b, int at, qint32 v) {
    std::memcpy(b.data() + at, &v, 4);
}

// Selects the protocol, remembers the filter blob as it was before a panel existed, and builds the
// panel through the instance. Tests then compare the whole blob with that snapshot plus the bytes
// they expect to differ.
class DPAUXFilterPanel : public ::testing::Test {
protected:
    void SetUp() override {
        (void)kDPAUXPanelsRegistered;
        // Has to come first: the filter object fetched below belongs to the selected protocol, and
        // the static_cast relies on it being the DisplayPort AUX one.
        ASSERT_EQ(1, instance.selectProtocol(kDPAUXProtocolCode));
        filter = static_cast<cDP_AUXFilter*>(instance.filter);
        untouched = bytesOf(filter->blob());
        rebuild();
    }
    // The new panel is created before reset() deletes the old one. qobject_cast gives null for a
    // widget of another class, so the assertion also checks which type the instance made.
    void rebuild() {
        panel.reset(qobject_cast<DP_AUXFilterWidget*>(instance.createFilterWidget(0, 0)));
        ASSERT_TRUE(panel);
    }
    // Object names are the contract between the panel and these helpers. findChild returns null
    // for an unknown name and the callers use the result directly, so a renamed widget has to be
    // renamed here as well.
    QListWidget* list(const char* name) { return panel->findChild<QListWidget*>(name); }
    QCheckBox* box(const char* name) { return panel->findChild<QCheckBox*>(name); }
    void click(const char* name) { panel->findChild<QPushButton*>(name)->click(); }
    int checkedRows(const char* name) {
        int n = 0;
        for (int i = 0; i < list(name)->count(); ++i)
            n += list(name)->item(i)->checkState() == Qt::Checked;
        return n;
    }

    // Members are destroyed in reverse order, so the panel goes before the instance that created
    // it.
    PAProtocolInstance instance;
    std::unique_ptr<DP_AUXFilterWidget> panel;
    // Borrowed from the instance; the fixture does not delete it.
    cDP_AUXFilter* filter = nullptr;
    QByteArray untouched;
};

TEST_F(DPAUXFilterPanel, ListsAsBuilt) {
    ASSERT_EQ(8, list("listWidgetReq")->count());
    ASSERT_EQ(6, list("listWidgetRep")->count());
    EXPECT_EQ("I2C Write", list("listWidgetReq")->item(0)->text());
    EXPECT_EQ("Native Read", list("listWidgetReq")->item(7)->text());
    EXPECT_EQ("AUX ACK", list("listWidgetRep")->item(0)->text());
    EXPECT_EQ("I2C DEFER", list("listWidgetRep")->item(5)->text());
    // Every description row has its row (more than the blob has check
    // bytes), and row i stays check byte i.
    QListWidget* regs = list("listWidget");
    // More rows than check bytes is the condition that makes the second bit per byte necessary,
    // which the apply tests below rely on.
    EXPECT_GT(regs->count(), kDPAUXFilterAddresses);
    ASSERT_EQ(dpAuxFilterAddressRows(), regs->count());
    EXPECT_EQ("00000h DPCD_REV", regs->item(0)->text());
    for (const char* name : {"listWidgetReq", "listWidgetRep", "listWidget"})
        EXPECT_EQ(0, checkedRows(name)) << name;
    EXPECT_EQ(QStringLiteral("background-color: rgb(201, 229, 229);"), regs->styleSheet());

    // 00081h-0008Fh are read through the port type in 00080h: no rows.
    int at80 = -1;
    for (int i = 0; i < regs->count(); ++i) {
        const QString t = regs->item(i)->text();
        // Comparing as text works because addresses are zero-padded to five hex digits: "00085h
        // ..." sorts between the two bounds, while "00090h FEC_CAPABILITY_0" is longer than
        // "00090h" and so not below it.
        EXPECT_FALSE(t >= "00081h" && t < "00090h") << t.toStdString();
        if (t.startsWith("00080h"))
            at80 = i;
    }
    ASSERT_GE(at80, 0);
    EXPECT_EQ("00080h DFPX_CAP", regs->item(at80)->text());
    EXPECT_EQ("00090h FEC_CAPABILITY_0", regs->item(at80 + 1)->text());
    EXPECT_EQ(0x90u, dpAuxFilterAddress(at80 + 1));
    // Checks the far end of the directly mapped rows: the address printed in the last row that has
    // its own check byte must equal the table's address for the same index, so the list and the
    // table have not drifted apart.
    EXPECT_EQ(dpAuxFilterAddress(kDPAUXFilterAddresses - 1),
              regs->item(kDPAUXFilterAddresses - 1)->text().left(5).toUInt(nullptr, 16));
}

// Each case makes one edit on a fresh panel, applies it and compares the entire blob, so a stray
// write to some other byte fails as well as a missing one.
TEST_F(DPAUXFilterPanel, ApplyWritesCheckBytesCountsAndEnable) {
    int at90 = 0;
    // Ends only because the address table contains 0x90, which ListsAsBuilt checks too.
    while (dpAuxFilterAddress(at90) != 0x90)
        ++at90;
    // The expect functions use raw blob offsets: enable at 4, the three counts at 40, 44 and 48,
    // request checks from 52, reply checks from 60, address checks from 66 and the four box bytes
    // at 1090 to 1093. Native Write is request row 6, so its byte is 52 + 6 = 58; I2C NACK is
    // reply row 4, so 60 + 4 = 64.
    const struct {
        const char* what;
        std::function<void()> edit;
        std::function<void(QByteArray&)> expect;
    } cases[] = {
        {"Native Write", [&] { list("listWidgetReq")->item(6)->setCheckState(Qt::Checked); },
         [](QByteArray& b) { b[58] = 1, putI32(b, 40, 1), b[4] = 1; }},
        {"I2C NACK and AUX DEFER",
         [&] {
             list("listWidgetRep")->item(4)->setCheckState(Qt::Checked);
             list("listWidgetRep")->item(2)->setCheckState(Qt::Checked);
         },
         [](QByteArray& b) { b[64] = 1, b[62] = 1, putI32(b, 44, 2), b[4] = 1; }},
        {"00090h", [&] { list("listWidget")->item(at90)->setCheckState(Qt::Checked); },
         [&](QByteArray& b) { b[66 + at90] = 1, putI32(b, 48, 1), b[4] = 1; }},
        {"Unknown only", [&] { box("cbUnknown")->setChecked(true); },
         [](QByteArray& b) { b[1091] = 1, b[4] = 1; }},
        {"the four boxes",
         [&] {
             // A box is enough to enable the filter, even though all three counts stay 0.
             for (const char* n : {"cbDetail", "cbUnknown", "cbHideWake", "cbHideWakeAck"})
                 box(n)->setChecked(true);
         },
         [](QByteArray& b) { b[1090] = b[1091] = b[1092] = b[1093] = 1, b[4] = 1; }},
        {"Select All Address", [&] { click("pbSelAllAddr"); },
         [](QByteArray& b) {
             // Rows past the 1024 bytes set bit 1 of the byte of row - 1024.
             const int rows = dpAuxFilterAddressRows();
             // Rows below 1024 set bit 0 of their own byte. A later row shares the byte of row -
             // 1024, so with both checked the byte is 1 | 2 = 3; row 1024 turns b[66] into 3. The
             // count still covers every row, not every byte. The scheme holds up to 2048 rows.
             std::memset(b.data() + 66, 1, kDPAUXFilterAddresses);
             for (int i = kDPAUXFilterAddresses; i < rows; ++i)
                 b[66 + i - kDPAUXFilterAddresses] = 3;
             putI32(b, 48, rows), b[4] = 1;
         }},
        {"Select All Source and Sink",
         [&] {
             click("pbSelAllSource");
             click("pbSelAllSink");
         },
         [](QByteArray& b) {
             // Requests and replies lie next to each other, so one run of 8 + 6 = 14 bytes from 52
             // covers both lists.
             std::memset(b.data() + 52, 1, 14);
             putI32(b, 40, 8), putI32(b, 44, 6), b[4] = 1;
         }},
        {"Select All then Delete All",
         [&] {
             // Ends with nothing checked, so applying must give back the untouched blob with the
             // filter not enabled. The changed flag is still expected, because it records that
             // edits happened and not that the result differs.
             click("pbSelAllSource");
             click("pbDelAllSource");
             click("pbSelAllAddr");
             click("pbDelAllAddr");
         },
         [](QByteArray&) {}},
    };
    for (const auto& c : cases) {
        // Copies the snapshot over the live blob in place, so the filter pointer stays good and no
        // case sees what the previous one applied. The panel is rebuilt afterwards to start with
        // nothing checked.
        filter->blob() = *reinterpret_cast<const DPAUXFilterBlob*>(untouched.constData());
        rebuild();
        // Cleared after building, so that a set flag further down can only come from the edit.
        panel->m_changed = false;
        c.edit();
        EXPECT_TRUE(panel->m_changed) << c.what;
        panel->FilterApply();
        EXPECT_FALSE(panel->m_changed) << c.what;
        QByteArray want = untouched;
        c.expect(want);
        EXPECT_EQ(want, bytesOf(filter->blob())) << c.what;
    }
}

// Follows a blob to the panel and back: ignored while not enabled, shown once enabled, applied
// again without change, then cleared.
TEST_F(DPAUXFilterPanel, UpdateShowsAnEnabledBlobAndClearZeroesIt) {
    DPAUXFilterBlob& f = filter->blob();
    f.requests[7] = 1;
    f.replies[0] = 1;
    f.addresses[1] = 1;
    f.addresses[kDPAUXFilterAddresses - 1] = 1;
    // The counts agree with the bytes set above, one request, one reply and two addresses.
    // Applying counts the checked rows anew, so the later byte comparison can hold only if they
    // match.
    f.requestCount = f.replyCount = 1;
    f.addressCount = 2;
    f.wakeAck = 1;
    f.hideDetail = 1;
    // Not enabled: the panel is left as it is.
    panel->FilterUpdate2UI();
    EXPECT_EQ(0, checkedRows("listWidget"));
    EXPECT_FALSE(box("cbDetail")->isChecked());

    f.header.enable = 1;
    const QByteArray stored = bytesOf(f);
    // Set by hand so that the check after the update proves the update itself clears it.
    panel->m_changed = true;
    panel->FilterUpdate2UI();
    EXPECT_FALSE(panel->m_changed);
    EXPECT_EQ(Qt::Checked, list("listWidgetReq")->item(7)->checkState());
    EXPECT_EQ(Qt::Checked, list("listWidgetRep")->item(0)->checkState());
    EXPECT_EQ(Qt::Checked, list("listWidget")->item(1)->checkState());
    EXPECT_EQ(Qt::Checked, list("listWidget")->item(kDPAUXFilterAddresses - 1)->checkState());
    // One request, one reply and two addresses make 4, so no row beyond those checked above was
    // ticked.
    EXPECT_EQ(4, checkedRows("listWidgetReq") + checkedRows("listWidgetRep") + checkedRows("listWidget"));
    EXPECT_TRUE(box("cbHideWakeAck")->isChecked());
    EXPECT_TRUE(box("cbDetail")->isChecked());
    EXPECT_FALSE(box("cbHideWake")->isChecked());
    // Shown and applied back: the same bytes.
    panel->FilterApply();
    EXPECT_EQ(stored, bytesOf(filter->blob()));

    // Clearing acts on both sides: the blob returns to its untouched bytes, enable included, and
    // the rows and boxes are unchecked.
    panel->FilterClear();
    EXPECT_EQ(untouched, bytesOf(filter->blob()));
    for (const char* name : {"listWidgetReq", "listWidgetRep", "listWidget"})
        EXPECT_EQ(0, checkedRows(name)) << name;
    EXPECT_FALSE(box("cbHideWakeAck")->isChecked());
    EXPECT_FALSE(panel->m_changed);
}

// F02CDh, past the 1024 check bytes, checked and applied: bit 1 of byte
// row - 1024; shown again from the blob.
TEST_F(DPAUXFilterPanel, ARegisterPastTheCheckBytesAppliesAndShows) {
    QListWidget* regs = list("listWidget");
    int row = 0;
    while (row < regs->count() && !regs->item(row)->text().startsWith("F02CDh"))
        ++row;
    // The search stops at the end of the list when the register is absent, so this has to pass
    // before the row is used.
    ASSERT_LT(row, regs->count());
    ASSERT_GE(row, kDPAUXFilterAddresses);
    regs->item(row)->setCheckState(Qt::Checked);
    panel->FilterApply();
    QByteArray want = untouched;
    // The value is 2 and not 1, because bit 0 of this byte belongs to the earlier row that shares
    // it. That row is not checked here.
    want[66 + row - kDPAUXFilterAddresses] = 2;
    want[48] = 1;
    want[4] = 1;
    EXPECT_EQ(want, bytesOf(filter->blob()));
    // Only the panel is changed; the blob keeps the bit, so the update has to bring the check mark
    // back from there.
    regs->item(row)->setCheckState(Qt::Unchecked);
    panel->FilterUpdate2UI();
    EXPECT_EQ(Qt::Checked, regs->item(row)->checkState());
    // Exactly one row: bit 1 must not also tick the row that owns bit 0 of the same byte.
    EXPECT_EQ(1, checkedRows("listWidget"));
}

class DPAUXSettingsPage : public ::testing::Test {
protected:
    void SetUp() override {
        (void)kDPAUXPanelsRegistered;
        ASSERT_EQ(1, instance.selectProtocol(kDPAUXProtocolCode));
        param = static_cast<cDP_AUXParam*>(instance.param);
    }
    // Builds a new page from whatever the settings blob holds at that moment, so tests fill the
    // blob first and may call this again to see what was stored. A failed assertion in here leaves
    // only this helper, which is why callers wrap it in ASSERT_NO_FATAL_FAILURE.
    void open() {
        page.reset(qobject_cast<cDP_AUXSetDlg*>(instance.createSettingDlg(0)));
        ASSERT_TRUE(page);
    }
    template <class T> T* child(const char* name) { return page->findChild<T*>(name); }
    QComboBox* combo(const char* name) { return child<QComboBox>(name); }

    PAProtocolInstance instance;
    cDP_AUXParam* param = nullptr;
    std::unique_ptr<cDP_AUXSetDlg> page;
};

TEST_F(DPAUXSettingsPage, FreshDefaultsAndDefault) {
    ASSERT_NO_FATAL_FAILURE(open());
    EXPECT_TRUE(child<QRadioButton>("rbDpVer")->isChecked());
    EXPECT_EQ("1.4a", combo("cbDpVer")->currentText());
    EXPECT_FALSE(combo("cbDpcd00108")->isEnabled());
    EXPECT_EQ("8b/10b", combo("cbDpcd00108")->currentText());
    EXPECT_FALSE(combo("cbEdpVer")->isEnabled());
    cChannelWidget* ch = page->m_channelWidget;
    EXPECT_EQ(0, ch->channel(0));
    EXPECT_EQ(1, ch->channel(1));
    EXPECT_EQ(1600, page->m_thresWidget->threshold());
    EXPECT_FALSE(ch->optionalChannelsChecked());
    EXPECT_FALSE(child<QCheckBox>("ckDeatil")->isChecked());

    // Moves the channels, threshold, HPD check and version away from their defaults, so that what
    // SettingDefault restores can be told from what it leaves.
    ch->setChannel(0, 4);
    ch->setChannel(1, 7);
    page->m_thresWidget->setThreshold(2500);
    ch->setChannelChecked(1, true);
    combo("cbDpVer")->setCurrentIndex(8);
    page->SettingDefault();
    // Differs from a fresh page, where this box starts unchecked: restoring the defaults turns it
    // on.
    EXPECT_TRUE(child<QCheckBox>("ckDeatil")->isChecked());
    EXPECT_EQ(0, ch->channel(0));
    EXPECT_EQ(1, ch->channel(1));
    EXPECT_EQ(1600, page->m_thresWidget->threshold());
    EXPECT_FALSE(ch->optionalChannelsChecked());
    EXPECT_EQ(8, combo("cbDpVer")->currentIndex()); // the chooser is not reset
}

// Stores a set of choices through OK and compares the blob at raw offsets, then unchecks HPD, and
// last runs a capture to see the decoder pick up the stored version and coding.
TEST_F(DPAUXSettingsPage, OkWritesTheSettingsBytes) {
    DPAUXSettingsBlob& s = param->blob();
    s.header.deviceValue = 0;
    s.auxChannel = 3;
    s.hpdChannel = 5;
    s.hpdEnabled = 1;
    s.header.dataRate = 1000000;
    ASSERT_NO_FATAL_FAILURE(open());
    EXPECT_TRUE(page->m_channelWidget->optionalChannelsChecked());
    EXPECT_EQ(3, page->m_channelWidget->channel(0));
    // Has to precede the coding choice, since the coding box is enabled only from this version on.
    combo("cbDpVer")->setCurrentIndex(7); // "2.0"
    ASSERT_TRUE(combo("cbDpcd00108")->isEnabled());
    combo("cbDpcd00108")->setCurrentIndex(1);
    child<QCheckBox>("ckDeatil")->setChecked(true);
    page->m_thresWidget->setThreshold(1200);
    // Taken before OK, so bytes from offset 120 on that are not patched below must come through
    // unchanged.
    QByteArray want = bytesOf(s);
    page->SettingOK();

    want[8] = 0;                                  // no dedicated port
    std::memcpy(want.data() + 30, "\x28\x00", 2); // channel mask: bits 5 and 3
    putI32(want, 120, 6);                         // set-up code
    putI32(want, 124, 3);                         // AUX
    want[132] = 1;                                // detail rows
    putI32(want, 136, 1), putI32(want, 140, 0);   // valid, DP chosen
    // Version block indices: DP entry 7, eDP entry 0, coding entry 1.
    putI32(want, 144, 7), putI32(want, 148, 0), putI32(want, 152, 1);
    putI32(want, 384, 5), want[388] = 1; // HPD
    const QByteArray got = bytesOf(s);
    // The threshold and rates are the header's own: compared as fields.
    EXPECT_EQ(1200, s.header.laThreshold);
    EXPECT_EQ(200000000u, s.header.sampleRate);
    EXPECT_EQ(1000000, s.header.dataRate);
    for (int at : {8, 30, 31})
        EXPECT_EQ(want[at], got[at]) << at;
    for (int at = 120; at < int(sizeof s); ++at)
        EXPECT_EQ(want[at], got[at]) << at;

    // The HPD row unchecked: hpdEnabled 0, the mask still carries HPD.
    page->m_channelWidget->setChannelChecked(1, false);
    page->SettingOK();
    EXPECT_EQ(0, s.hpdEnabled);
    // 0x28 is channel 3 plus channel 5, 8 + 32. Only the enabled flag drops; the HPD channel's bit
    // stays in the mask.
    EXPECT_EQ(0x28, s.header.channelMask);

    // The next capture takes the stored coding.
    dpauxtest::decodeText(instance, dpauxtest::Stream().time(10).words());
    const auto* d = static_cast<const cPADP_AUX_FWData*>(instance.decoder);
    // The decoder holds masks where the blob holds indices: coding index 1 becomes 1 << 1 = 2, and
    // version index 7 becomes 1 << 7.
    EXPECT_EQ(2u, d->linkCodingMask());
    EXPECT_EQ(1u << 7, d->dpVersionMask());
    EXPECT_TRUE(d->dpcdDecodeEnabled());
}

TEST_F(DPAUXSettingsPage, DedicatedPortOnlyWhereTheInstrumentHasIt) {
    // The masks follow from the stored channels with HPD on 1: the port puts AUX on 15, giving
    // 0x8000 + 0x0002 = 0x8002, while AUX on 2 gives 0x0004 + 0x0002 = 0x0006.
    const struct {
        qint32 device;
        bool portOffered;
        quint8 stored;
        qint32 aux;
        quint16 mask;
    } cases[] = {{kDPAUXDevicePortBit, true, 1, 15, 0x8002}, {0, false, 0, 2, 0x0006}};
    for (const auto& c : cases) {
        DPAUXSettingsBlob& s = param->blob();
        s.header.deviceValue = c.device;
        // Requested in both cases; where the device value lacks the port bit, OK has to store 0
        // instead.
        s.header.extPort = 1;
        s.auxChannel = 2;
        s.hpdChannel = 1;
        ASSERT_NO_FATAL_FAILURE(open());
        cChannelWidget* ch = page->m_channelWidget;
        EXPECT_EQ(c.portOffered, !ch->m_ExtnedPort_Btn->isHidden()) << c.device;
        if (c.portOffered) {
            EXPECT_EQ(0, ch->channel(0));
            EXPECT_FALSE(page->m_thresWidget->isEnabled());
            // A channel picked while the port is chosen has no effect: AUX is still stored as 15.
            ch->setChannel(0, 2);
        }
        page->SettingOK();
        EXPECT_EQ(c.stored, s.header.extPort) << c.device;
        EXPECT_EQ(c.aux, s.auxChannel) << c.device;
        EXPECT_EQ(c.mask, s.header.channelMask) << c.device;
        // Opened again: the threshold is unused while the port is chosen.
        ASSERT_NO_FATAL_FAILURE(open());
        EXPECT_EQ(!c.stored, page->m_thresWidget->isEnabled()) << c.device;
    }
}

// The chooser's rules: each step from the defaults, then what the boxes show.
TEST(DPAUXVersionChooser, Rules) {
    // The two Choose steps ignore the number paired with them.
    enum Step { DpIndex, EdpIndex, ChooseDp, ChooseEdp, Coding };
    const struct {
        const char* what;
        std::vector<std::pair<Step, int>> steps;
        bool edp;
        // With eDP chosen, the disabled DP box follows the eDP entry: eDP 0 gives DP 2, 2 gives 3,
        // 3 and 4 give 4, and 5 gives 7. Going back to DP sets the eDP entry to 0 and leaves DP at
        // 2, not at the initial 6.
        int dp, edpIndex, coding;
        // The coding is open in the cases that end on DP entry 7 or 8, whether picked directly or
        // through eDP 1.5. Moving to a lower entry closes it and puts it back to 0.
        bool dpOn, edpOn, codingOn;
    } cases[] = {
        {"defaults", {}, false, 6, 0, 0, true, false, false},
        {"DP 2.0 opens the coding", {{DpIndex, 7}, {Coding, 1}}, false, 7, 0, 1, true, false, true},
        {"DP 2.1", {{DpIndex, 8}, {Coding, 1}}, false, 8, 0, 1, true, false, true},
        {"back to DP 1.4 resets the coding",
         {{DpIndex, 8}, {Coding, 1}, {DpIndex, 5}},
         false,
         5,
         0,
         0,
         true,
         false,
         false},
        {"eDP 1.2", {{ChooseEdp, 0}}, true, 2, 0, 0, false, true, false},
        {"eDP 1.4", {{ChooseEdp, 0}, {EdpIndex, 2}}, true, 3, 2, 0, false, true, false},
        {"eDP 1.4b", {{ChooseEdp, 0}, {EdpIndex, 4}}, true, 4, 4, 0, false, true, false},
        {"eDP 1.5 opens the coding",
         {{ChooseEdp, 0}, {EdpIndex, 5}, {Coding, 1}},
         true,
         7,
         5,
         1,
         false,
         true,
         true},
        {"eDP 1.5 then eDP 1.4a",
         {{ChooseEdp, 0}, {EdpIndex, 5}, {Coding, 1}, {EdpIndex, 3}},
         true,
         4,
         3,
         0,
         false,
         true,
         false},
        {"back to DP resets eDP and coding",
         {{ChooseEdp, 0}, {EdpIndex, 5}, {Coding, 1}, {ChooseDp, 0}},
         false,
         2,
         0,
         0,
         true,
         false,
         false},
    };
    for (const auto& c : cases) {
        // A null block starts the chooser from its defaults, and a new one per case keeps steps
        // from carrying over.
        DpVerDlg v(nullptr, false);
        QComboBox* dp = v.findChild<QComboBox*>("cbDpVer");
        QComboBox* edp = v.findChild<QComboBox*>("cbEdpVer");
        QComboBox* coding = v.findChild<QComboBox*>("cbDpcd00108");
        for (const auto& s : c.steps)
            switch (s.first) {
            case DpIndex:
                dp->setCurrentIndex(s.second);
                break;
            case EdpIndex:
                edp->setCurrentIndex(s.second);
                break;
            case ChooseDp:
                v.findChild<QRadioButton*>("rbDpVer")->setChecked(true);
                break;
            case ChooseEdp:
                v.findChild<QRadioButton*>("rbEdpVer")->setChecked(true);
                break;
            case Coding:
                coding->setCurrentIndex(s.second);
                break;
            }
        EXPECT_EQ(c.edp, v.findChild<QRadioButton*>("rbEdpVer")->isChecked()) << c.what;
        EXPECT_EQ(c.dp, dp->currentIndex()) << c.what;
        EXPECT_EQ(c.edpIndex, edp->currentIndex()) << c.what;
        EXPECT_EQ(c.coding, coding->currentIndex()) << c.what;
        EXPECT_EQ(c.dpOn, dp->isEnabled()) << c.what;
        EXPECT_EQ(c.edpOn, edp->isEnabled()) << c.what;
        EXPECT_EQ(c.codingOn, coding->isEnabled()) << c.what;

        DpVersionBlock b;
        // The filler shows which fields storeBlock really writes: those checked below must lose
        // 0xEE, while the first reserved byte must keep it.
        std::memset(&b, 0xEE, sizeof b);
        v.storeBlock(&b);
        EXPECT_EQ(1, b.valid) << c.what;
        EXPECT_EQ(c.edp ? 1 : 0, b.edpChosen) << c.what;
        EXPECT_EQ(c.dp, b.dpVersionIndex) << c.what;
        EXPECT_EQ(c.edpIndex, b.edpVersionIndex) << c.what;
        EXPECT_EQ(c.coding, b.linkCodingIndex) << c.what;
        EXPECT_EQ(quint8(0xEE), b.reserved[0]) << c.what;
    }
}

// A block is taken whole or not at all: one bad field sends every box and the radio choice back to
// the defaults. A valid block is not tidied up, so eDP entry 3 survives with DP chosen, although
// clicking back to DP would set it to 0.
TEST(DPAUXVersionChooser, StoredBlocksLoadAsTheyAreOrAsTheDefaults) {
    const struct {
        DpVersionBlock block;
        bool edp;
        int dp, edpIndex, coding;
    } cases[] = {
        {{1, 1, 7, 5, 1, {}}, true, 7, 5, 1},                                          // kept as stored
        {{1, 0, 8, 3, 1, {}}, false, 8, 3, 1},  {{0, 1, 2, 2, 1, {}}, false, 6, 0, 0}, // not valid
        {{1, 1, 9, 0, 0, {}}, false, 6, 0, 0},  // DP index past the list
        {{1, 1, 0, -1, 0, {}}, false, 6, 0, 0}, // eDP index -1
        {{1, 0, 7, 0, 2, {}}, false, 6, 0, 0},  // coding past the list
    };
    for (const auto& c : cases) {
        DpVerDlg v(&c.block, false);
        EXPECT_EQ(c.edp, v.findChild<QRadioButton*>("rbEdpVer")->isChecked());
        EXPECT_EQ(c.dp, v.findChild<QComboBox*>("cbDpVer")->currentIndex());
        EXPECT_EQ(c.edpIndex, v.findChild<QComboBox*>("cbEdpVer")->currentIndex());
        EXPECT_EQ(c.coding, v.findChild<QComboBox*>("cbDpcd00108")->currentIndex());
        // Zeroed first because storeBlock leaves reserved bytes alone and the comparison covers
        // the whole block. A rejected block is therefore written back as the valid defaults 1, 0,
        // 6, 0, 0.
        DpVersionBlock b{};
        v.storeBlock(&b);
        EXPECT_EQ(bytesOf(DpVersionBlock{1, c.edp, c.dp, c.edpIndex, c.coding, {}}), bytesOf(b));
    }
    // The coding hidden: left at "8b/10b".
    const DpVersionBlock b{1, 0, 8, 0, 1, {}};
    DpVerDlg hidden(&b, true);
    // isHidden reports the widget's own hidden state. isVisible would be false in any case here,
    // because the dialog is not shown.
    EXPECT_TRUE(hidden.findChild<QComboBox*>("cbDpcd00108")->isHidden());
    EXPECT_TRUE(hidden.findChild<QLabel*>("lbDpcd00108")->isHidden());
    EXPECT_EQ(0, hidden.findChild<QComboBox*>("cbDpcd00108")->currentIndex());
}

} // namespace
