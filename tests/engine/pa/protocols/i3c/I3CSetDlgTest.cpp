// The I3C settings page offscreen: what a new blob opens with, what OK
// stores, the address list and its two files, a write that fails, and the
// packet condition reopened from the blob alone.
#include "engine/pa/framework/PAProtocolInstance.h"
#include "engine/pa/framework/PARecordText.h"
#include "widgets/pa/framework/cChannelWidget.h"
#include "widgets/pa/framework/cThresWidget.h"
#include "engine/pa/protocols/i3c/cI3CParam.h"
#include "widgets/pa/protocols/i3c/I3CSetDlg.h"
#include "widgets/pa/protocols/i3c/I3CWidgetsRow.h"
#include "tests/engine/foundation/EnvFixture.h"
#include "engine/triggers/i3c/I3C_TrigObj.h"
#include "widgets/triggers/i3c/I3C_SingleTrigDlg.h"
#include "widgets/triggers/i3c/I3C_TrigObjWidget.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QGridLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QToolButton>
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>

namespace {

// Runs the registration during static initialisation, so it is done before the fixture asks the
// instance for its settings page.
[[maybe_unused]] const bool kI3CSetDlgRegistered = (registerI3CWidgets(), true);

// The page's controls by their object names.
struct Form {
    // findChild gives null for a name the page does not have, and the tests use these pointers
    // unchecked, so renaming a control in the form breaks them. They stay valid only as long as
    // the page they were taken from.
    explicit Form(QWidget* page)
        : cbStartup(page->findChild<QComboBox*>("cbStartup")),
          gbTrigOn(page->findChild<QGroupBox*>("gbTrigOn")),
          bnI3Cpacket(page->findChild<QToolButton*>("bnI3Cpacket")),
          ckI3Cpacket(page->findChild<QCheckBox*>("ckI3Cpacket")) {}
    QComboBox* cbStartup;
    QGroupBox* gbTrigOn;
    QToolButton* bnI3Cpacket;
    QCheckBox* ckI3Cpacket;
};

class I3CSettingsPage : public EnvFixture {
protected:
    void SetUp() override {
        EnvFixture::SetUp();
        // The work folder is looked up again after the base class has set up its environment; the
        // address files of these tests are read and written there.
        refreshPaWorkFolder();
        folder = paWorkFolder();
        ASSERT_FALSE(folder.isEmpty());
        ASSERT_EQ(instance.selectProtocol(kI3CProtocolCode), 1);
        // Points into the instance's own parameter object, so what a page stores on OK is seen
        // here at once, and what a test sets here is what the next page opens with.
        s = &static_cast<cI3CParam*>(instance.param)->blob();
    }
    void TearDown() override {
        // The page works on the instance's blob and the environment, so it goes first, before the
        // base class takes the environment down.
        page.reset();
        EnvFixture::TearDown();
    }
    // A page on the instance's blob, as the protocol dialog builds it.
    I3CSetDlg* open() {
        // The new page is built before reset() deletes the old one. Any Form or control pointer
        // taken earlier is dead afterwards. A page of another type gives null, which the callers
        // check.
        page.reset(qobject_cast<I3CSetDlg*>(instance.createSettingDlg(0)));
        return page.get();
    }
    cChannelWidget* channels() const { return page->m_channelWidget; }
    // A file that cannot be opened returns a marker text rather than nothing, so it cannot be
    // mistaken for an empty file, which is a valid result here.
    QByteArray fileBytes(const char* name) const {
        QFile f(QDir(folder).filePath(name));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }
    // The QFile goes out of scope at the end and is closed there, so the bytes are on disk before
    // a page is opened.
    void writeFile(const char* name, const QByteArray& bytes) const {
        QFile f(QDir(folder).filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    // A deep copy of the 18 bytes, so a value taken before an action can be compared with the blob
    // after it.
    QByteArray condition() const { return QByteArray(reinterpret_cast<const char*>(s->packetCondition), 18); }

    PAProtocolInstance instance;
    I3CSettingsBlob* s = nullptr;
    QString folder;
    std::unique_ptr<I3CSetDlg> page;
};

TEST_F(I3CSettingsPage, NewBlobOpensOnTheDedicatedPortWithAnEmptyAddressList) {
    ASSERT_TRUE(open());
    const Form f(page.get());
    const Form* ui = &f;
    EXPECT_TRUE(channels()->isExtPortSelected());
    EXPECT_EQ(channels()->channel(0), 0);
    EXPECT_EQ(channels()->channel(1), 1);
    EXPECT_FALSE(page->m_thresWidget->isEnabled());
    EXPECT_EQ(page->m_thresWidget->threshold(), 900);
    EXPECT_EQ(ui->cbStartup->currentText(), "I3C SDR Mode");
    EXPECT_EQ(ui->cbStartup->count(), 5);
    // isHidden() reports an explicit hide. The page is never shown in these tests, so isVisible()
    // would be false for each control and prove nothing.
    EXPECT_TRUE(ui->gbTrigOn->isHidden());
    EXPECT_EQ(s->rateIndex, 2); // set when the page is built
    EXPECT_EQ(ui->bnI3Cpacket->text(), "CMD:Any");
    EXPECT_FALSE(ui->bnI3Cpacket->isEnabled());
    // Building the page sets controls and the rate, but none of that may count as a change by the
    // user.
    EXPECT_FALSE(page->m_changed);

    const QList<QCheckBox*>& addr = page->addressBoxes();
    // One box for each address from 08h to 77h: 119 - 8 + 1 = 112.
    ASSERT_EQ(addr.size(), 112);
    auto* grid = qobject_cast<QGridLayout*>(addr.first()->parentWidget()->layout());
    ASSERT_TRUE(grid);
    for (int n = 0; n < addr.size(); ++n) {
        const int a = 0x08 + n;
        EXPECT_EQ(addr.at(n)->text(), QString::asprintf("%02X", a));
        EXPECT_EQ(addr.at(n)->property("address").toInt(), a);
        EXPECT_FALSE(addr.at(n)->isChecked());
        // Eight boxes to a row in address order. Address 50h is box 72 and so sits in row 9,
        // column 0.
        int row = -1, column = -1, rs, cs;
        grid->getItemPosition(grid->indexOf(addr.at(n)), &row, &column, &rs, &cs);
        EXPECT_EQ(row, n / 8);
        EXPECT_EQ(column, n % 8);
    }
    EXPECT_EQ(page->selectAllButton()->text(), "Select All");
    EXPECT_EQ(page->clearAllButton()->text(), "Clear All");
}

TEST_F(I3CSettingsPage, OkStoresPortsChannelsAndTheForcedRate) {
    struct Case {
        const char* name;
        bool port;
        int scl, sda;
        // For LA channels the mask is (1 << SCL) | (1 << SDA): 3 and 4 give 0018h, 11 and 0 give
        // 0801h, and the order of the two lines does not matter. The dedicated port gives C000h
        // regardless of the channel boxes.
        int mask;
    } cases[] = {
        {"dedicated port", true, 0, 1, 0xC000},
        {"LA channels 3 and 4", false, 3, 4, 0x0018},
        {"LA channels reversed", false, 11, 0, 0x0801},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Rate index, sample rate and shift start from other values, so the results after OK must
        // have been written by the page and cannot be left over from the preceding case.
        s->rateIndex = 1;
        s->header.sampleRate = 10000000;
        s->setupShift = 0;
        // Trigger bytes pass through the hidden group unchanged.
        std::memset(s->triggerOn, 0, sizeof s->triggerOn);
        s->triggerOn[3] = 1;  // TE2
        s->triggerOn[10] = 1; // Read NACK
        ASSERT_TRUE(open());
        channels()->setExtPortSelected(c.port);
        channels()->setChannel(0, c.scl);
        channels()->setChannel(1, c.sda);
        page->m_thresWidget->setThreshold(1800);
        Form(page.get()).cbStartup->setCurrentIndex(3);
        page->SettingOK();
        EXPECT_EQ(s->header.extPort, c.port ? 1 : 0);
        EXPECT_EQ(s->sclChannel, c.scl);
        EXPECT_EQ(s->sdaChannel, c.sda);
        EXPECT_EQ(s->header.channelMask, c.mask);
        EXPECT_EQ(s->rateIndex, 2);
        EXPECT_EQ(s->header.sampleRate, 200000000u);
        EXPECT_EQ(s->setupShift, 5);
        // The page has a single threshold box, and OK copies its value to both the LA and the port
        // field, whichever input is chosen.
        EXPECT_EQ(s->header.laThreshold, 1800);
        EXPECT_EQ(s->header.extThreshold, 1800);
        EXPECT_EQ(s->startupMode, 3);
        // Bytes 3 and 10 come back as set although their controls are hidden. Byte 0 belongs to
        // the packet box, which is unticked here, and stays 0.
        const quint8 trig[11] = {0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 1};
        EXPECT_EQ(std::memcmp(s->triggerOn, trig, 11), 0);
    }
}

TEST_F(I3CSettingsPage, OpensOnAStoredBlobAndDefaultResetsTheForm) {
    s->header.extPort = 0;
    s->sclChannel = 6;
    s->sdaChannel = 2;
    s->header.laThreshold = 1500;
    s->startupMode = 4;
    // Byte 0 of the trigger bytes is what ticks the packet box and enables its button when the
    // page opens.
    s->triggerOn[0] = 1;
    s->packetCondition[2] = 0x8D; // GETPID
    // Byte 2 holds the command code and byte 5 its mask. With FFh all eight bits count, so the
    // button shows 8Dh; a mask of 80h would leave only the top bit, shown as 0XXXXXXXb or
    // 1XXXXXXXb.
    s->packetCondition[5] = 0xFF;
    ASSERT_TRUE(open());
    const Form f(page.get());
    const Form* ui = &f;
    EXPECT_FALSE(channels()->isExtPortSelected());
    EXPECT_EQ(channels()->channel(0), 6);
    EXPECT_EQ(channels()->channel(1), 2);
    EXPECT_TRUE(page->m_thresWidget->isEnabled());
    EXPECT_EQ(page->m_thresWidget->threshold(), 1500);
    EXPECT_EQ(ui->cbStartup->currentIndex(), 4);
    EXPECT_TRUE(ui->ckI3Cpacket->isChecked());
    EXPECT_TRUE(ui->bnI3Cpacket->isEnabled());
    EXPECT_EQ(ui->bnI3Cpacket->text().toStdString(), "CMD:8Dh");

    // Unchecking the packet box closes its button and forgets the text.
    ui->ckI3Cpacket->click();
    EXPECT_FALSE(ui->bnI3Cpacket->isEnabled());
    EXPECT_EQ(ui->bnI3Cpacket->text(), "...");
    EXPECT_TRUE(page->m_changed);

    // The reset is applied to the open page, so the control pointers taken above still hold and
    // can be read again.
    page->SettingDefault();
    EXPECT_TRUE(channels()->isExtPortSelected());
    EXPECT_EQ(channels()->channel(0), 0);
    EXPECT_EQ(channels()->channel(1), 1);
    EXPECT_EQ(page->m_thresWidget->threshold(), 900);
    EXPECT_TRUE(page->m_thresWidget->isEnabled());
    EXPECT_EQ(ui->cbStartup->currentIndex(), 0);
}

TEST_F(I3CSettingsPage, AddressListLoadsSelectsAndWritesBothFiles) {
    // Bytes without a box, and bytes of 80h and above, are passed over.
    writeFile("I3C_CustomStaticAddr.bin", QByteArray::fromHex("05087a90"));
    // 32 different values, none of which has a box. They must not tick anything, and they must
    // reach their own file exactly as they stand in the blob.
    for (int k = 0; k < 32; ++k)
        s->staticAddresses[k] = quint8(0xA0 + k);
    ASSERT_TRUE(open());
    const QList<QCheckBox*>& addr = page->addressBoxes();
    // Of the four bytes only 08h has a box: 05h lies below the range, 7Ah above 77h, and 90h is
    // past 7Fh.
    EXPECT_EQ(page->checkedStaticAddr(), QList<int>{0x08});
    EXPECT_FALSE(page->m_changed); // the file is loaded after the watch

    page->selectAllButton()->click();
    for (QCheckBox* b : addr)
        EXPECT_TRUE(b->isChecked()) << b->text().toStdString();
    page->SettingOK();
    // The file lists the ticked addresses in ascending order, one byte each, so all boxes give 08h
    // to 77h in 112 bytes.
    QByteArray all;
    for (int a = 0x08; a <= 0x77; ++a)
        all.append(char(a));
    EXPECT_EQ(fileBytes("I3C_CustomStaticAddr.bin"), all);
    EXPECT_EQ(fileBytes("I3C_StatAddr.bin"),
              QByteArray(reinterpret_cast<const char*>(s->staticAddresses), 32));

    page->clearAllButton()->click();
    for (QCheckBox* b : addr)
        EXPECT_FALSE(b->isChecked()) << b->text().toStdString();
    // The box index is the address minus 08h, so 50h is box 72.
    addr.at(0x08 - 0x08)->setChecked(true);
    addr.at(0x50 - 0x08)->setChecked(true);
    page->SettingOK();
    // The file shrinks from 112 bytes to two: each OK replaces the whole content and leaves
    // nothing of the longer list behind.
    EXPECT_EQ(fileBytes("I3C_CustomStaticAddr.bin"), QByteArray::fromHex("0850"));

    page->clearAllButton()->click();
    page->SettingOK();
    // With no box ticked the file is still written, with length 0. Leaving the old file in place
    // would bring its addresses back on the next opening.
    EXPECT_EQ(fileBytes("I3C_CustomStaticAddr.bin"), QByteArray());
    // None of the three OKs may have raised a message. The list is joined into the failure text to
    // show what was said.
    EXPECT_TRUE(boxes.isEmpty()) << boxes.join('|').toStdString();
}

TEST_F(I3CSettingsPage, AFileThatCannotBeWrittenIsReportedAndTheOtherStillWritten) {
    // A folder in the file's place: the replacement cannot be renamed over it.
    ASSERT_TRUE(QDir(folder).mkpath("I3C_StatAddr.bin"));
    ASSERT_TRUE(open());
    page->addressBoxes().at(2)->setChecked(true); // 0Ah
    page->SettingOK();
    // One message for the one file that failed, naming it and not the other, so the user is not
    // sent to look at a file that was written.
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_TRUE(boxes.first().contains("I3C_StatAddr.bin")) << boxes.first().toStdString();
    EXPECT_FALSE(boxes.first().contains("I3C_CustomStaticAddr.bin"));
    EXPECT_EQ(fileBytes("I3C_CustomStaticAddr.bin"), QByteArray::fromHex("0a"));
    EXPECT_EQ(s->rateIndex, 2); // the blob is stored whatever the files do
}

// The packet condition: typed into the editor once, then reopened on a new
// page that has nothing but the blob, and confirmed unchanged.
struct PacketCase {
    const char* name;
    // Fills in the editor the way a user would. It runs while the dialog is open, just before OK
    // is clicked.
    std::function<void(I3C_TrigObjWidget*)> type;
    const char* record; // the 18 bytes the first OK stores; null: not checked byte by byte
    bool sameView;      // the reopened editor shows what was typed
    const char* buttonText;
};

// Sums up the editor as one string, so that two dialogs can be compared after the first is gone.
// An offset is written as 0 unless the fixed choice is on, because the number in the box has no
// effect then.
QString editorView(I3C_TrigObjWidget* e) {
    QString v = QString("ccc=%1 t=%2 addr=%3 rw=%4 ack=%5")
                    .arg(e->cbCCC->currentIndex())
                    .arg(e->cbT->currentIndex())
                    .arg(e->edAddr_Value->text())
                    .arg(e->cbAddr_RW->currentIndex())
                    .arg(e->cbAddr_ACK->currentIndex());
    // For the HDR commands the word group replaces the four data boxes, so only its fields are put
    // into the text. isHidden() also works for a dialog that is not on screen.
    if (!e->gbHDRData->isHidden()) {
        v += QString(" hdr=%1 pre=%2 fixed=%3 off=%4")
                 .arg(e->edData_HDR->text())
                 .arg(e->cbPreamble_HDR->currentIndex())
                 .arg(e->raFixOfs_HDR->isChecked())
                 .arg(e->raFixOfs_HDR->isChecked() ? e->spOffset_HDR->value() : 0);
        return v;
    }
    v += QString(" fixed=%1 off=%2 data=")
             .arg(e->raFixOfs->isChecked())
             .arg(e->raFixOfs->isChecked() ? e->spOffset->value() : 0);
    for (int j = 0; j < 4; ++j)
        v += e->edData_Value[j]->text() + "/" + QString::number(e->cbData_ACK[j]->currentIndex()) + " ";
    return v;
}

// Null if the condition has an editor of another type; the callers use the result without a check.
I3C_TrigObjWidget* editorOf(I3C_SingleTrigDlg* dlg) {
    return dynamic_cast<I3C_TrigObjWidget*>(dlg->condition()->editor());
}

TEST_F(I3CSettingsPage, PacketConditionReopensFromTheBlobAndOkKeepsItsBytes) {
    using E = I3CCondEntries;
    // Fills the boxes from the left and touches only as many as are given; the editor has four, so
    // neither list may be longer.
    auto data = [](I3C_TrigObjWidget* e, std::initializer_list<const char*> bytes,
                   std::initializer_list<int> t) {
        int j = 0;
        for (const char* b : bytes)
            e->edData_Value[j++]->setText(b);
        j = 0;
        for (int c : t)
            e->cbData_ACK[j++]->setCurrentIndex(c);
    };
    auto fixed = [](I3C_TrigObjWidget* e, int offset) {
        e->raFixOfs->click();
        e->spOffset->setValue(offset);
    };
    // A preamble of 0 leaves that choice at its default, and a negative word count leaves the
    // position at any offset. An offset of 0 would still select the fixed position.
    auto hdr = [](I3C_TrigObjWidget* e, int entry, const char* word, int preamble, int words) {
        e->cbCCC->setCurrentIndex(entry);
        e->edData_HDR->setText(word);
        if (preamble)
            e->cbPreamble_HDR->setCurrentIndex(preamble);
        if (words >= 0) {
            e->raFixOfs_HDR->click();
            e->spOffset_HDR->setValue(words);
        }
    };
    // In the records bytes 1 and 2 are address and command, with masks in 4 and 5. Bytes 9 to 12
    // are data and 13 to 16 their masks. A fixed offset adds 80h to byte 0, moves the data to the
    // right end and stores in byte 8 the offset plus the data boxes up to the last filled one.
    const PacketCase cases[] = {
        {"address, write, ACK",
         [](I3C_TrigObjWidget* e) {
             // The address is stored shifted left by one with the write bit 0 below it: 2Ah
             // becomes 54h.
             e->edAddr_Value->setText("2Ah");
             e->cbAddr_RW->setCurrentIndex(2);
             e->cbAddr_ACK->setCurrentIndex(1);
         },
         "01 54 00 00 ff 00 00 10 00 00 00 00 00 00 00 00 00 00", true, "CMD:Any"},
        {"fixed offset 3, two bytes with T choices",
         [&](I3C_TrigObjWidget* e) {
             // Offset 3 plus two bytes gives the 05 in byte 8. The open digit in 3Xh is stored as
             // 0 with mask F0h.
             fixed(e, 3);
             data(e, {"12h", "3Xh"}, {2, 1});
         },
         "81 00 00 00 00 00 00 00 05 00 00 12 30 00 00 ff f0 c8", true, "CMD:Any"},
        {"any offset, four bytes, T on the last",
         [&](I3C_TrigObjWidget* e) {
             data(e, {"11h", "22h", "33h", "44h"}, {0, 0, 0, 1});
         },
         "01 00 00 00 00 00 00 00 04 11 22 33 44 ff ff ff ff 10", true, "CMD:Any"},
        {"fixed offset with a leading open byte",
         [&](I3C_TrigObjWidget* e) {
             // The open first byte leaves no trace: 5 + 2 = 7 with A5h at the right end is the
             // same record as A5h alone at offset 6. The reopened editor may therefore look
             // different, while the bytes must not change.
             fixed(e, 5);
             data(e, {"XXh", "A5h"}, {0, 0});
         },
         "81 00 00 00 00 00 00 00 07 00 00 00 a5 00 00 00 ff 00", false, "CMD:Any"},
        {"fixed offset near the end: byte 8 saturates instead of wrapping",
         [&](I3C_TrigObjWidget* e) {
             // 254 + 4 = 258 does not fit in byte 8, which stops at FFh. A plain cut to eight bits
             // would store 2, another position. The typed 254 cannot be recovered from 255, so the
             // views are not compared.
             fixed(e, 254);
             data(e, {"01h", "02h", "03h", "04h"}, {0, 0, 0, 0});
         },
         "81 00 00 00 00 00 00 00 ff 01 02 03 04 ff ff ff ff 00", false, "CMD:Any"},
        {"T choice on an open byte at a fixed offset",
         [&](I3C_TrigObjWidget* e) {
             fixed(e, 2);
             data(e, {"XXh"}, {2});
         },
         "81 00 00 00 00 00 00 00 02 00 00 00 00 00 00 00 00 88", true, "CMD:Any"},
        {"direct GETPID with T(1) and a data byte",
         [&](I3C_TrigObjWidget* e) {
             // Entry 0 of the list is "any", so a command's entry is its code plus one.
             e->cbCCC->setCurrentIndex(0x8D + 1);
             e->cbT->setCurrentIndex(2);
             data(e, {"5Ah"}, {1});
         },
         nullptr, true, "CMD:8Dh"},
        {"all broadcast CCCs", [](I3C_TrigObjWidget* e) { e->cbCCC->setCurrentIndex(E::kAllBroadcast); },
         "02 fc 00 00 ff 80 00 00 00 00 00 00 00 00 00 00 00 00", true, "CMD:0XXXXXXXb"},
        {"all direct CCCs", [](I3C_TrigObjWidget* e) { e->cbCCC->setCurrentIndex(E::kAllDirect); }, nullptr,
         true, "CMD:1XXXXXXXb"},
        {"HDR-DDR word at fixed word 2, preamble 2'b01",
         [&](I3C_TrigObjWidget* e) { hdr(e, E::kHdrDdr, "1234h", 2, 2); }, nullptr, true, "CMD:20h"},
        {"HDR-DDR word with its low byte open",
         [&](I3C_TrigObjWidget* e) { hdr(e, E::kHdrDdr, "A5XXh", 0, 3); }, nullptr, true, "CMD:20h"},
        {"HDR-TSP word with its high byte open",
         [&](I3C_TrigObjWidget* e) { hdr(e, E::kHdrDdr + 1, "XXFFh", 0, 1); }, nullptr, true, "CMD:21h"},
        {"HDR-TSL word at any offset", [&](I3C_TrigObjWidget* e) { hdr(e, E::kHdrDdr + 2, "0FF0h", 0, -1); },
         nullptr, true, "CMD:22h"},
    };
    for (const PacketCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The blob is shared by all cases, so the record, its flag and the byte behind the packet
        // box are cleared; otherwise a case would open on the condition of the one before.
        std::memset(s->packetCondition, 0, sizeof s->packetCondition);
        s->packetConditionSet = 0;
        s->triggerOn[0] = 0;

        ASSERT_TRUE(open());
        QString typed;
        QString title;
        // This hook takes the place of running the dialog modally, which would wait for a user. It
        // receives the finished dialog, works its controls and hands back the result code the page
        // acts on.
        page->runPacketDialog = [&](I3C_SingleTrigDlg* dlg) {
            title = dlg->windowTitle();
            I3C_TrigObjWidget* e = editorOf(dlg);
            c.type(e);
            // Taken before OK is clicked, so it shows what was typed and not anything the editor
            // does on storing.
            typed = editorView(e);
            dlg->bnOK->click();
            return dlg->result();
        };
        page->on_bnI3Cpacket_clicked();
        EXPECT_EQ(title, "MIPI I3C Trigger Settings");
        EXPECT_EQ(s->packetConditionSet, 1);
        EXPECT_TRUE(Form(page.get()).ckI3Cpacket->isChecked());
        EXPECT_EQ(Form(page.get()).bnI3Cpacket->text().toStdString(), c.buttonText);
        // The record is already in the blob once the packet dialog is confirmed, before the page's
        // own OK. Byte 0 of the trigger bytes is checked only after SettingOK, which carries the
        // ticked box over.
        const QByteArray first = condition();
        if (c.record) {
            EXPECT_EQ(first.toHex(' ').toStdString(), c.record);
        }
        page->SettingOK();
        EXPECT_EQ(s->triggerOn[0], 1);

        // A new page knows only the blob.
        ASSERT_TRUE(open());
        QString reopened;
        page->runPacketDialog = [&](I3C_SingleTrigDlg* dlg) {
            reopened = editorView(editorOf(dlg));
            dlg->bnOK->click();
            return dlg->result();
        };
        page->on_bnI3Cpacket_clicked();
        // This holds for each case, also those whose view changes: opening a stored condition and
        // confirming it untouched must give back the same 18 bytes.
        EXPECT_EQ(condition().toHex(' ').toStdString(), first.toHex(' ').toStdString());
        if (c.sameView) {
            EXPECT_EQ(reopened.toStdString(), typed.toStdString());
        }
    }
}

TEST_F(I3CSettingsPage, PacketDialogCancelledLeavesTheBlobAlone) {
    // A non-zero record whose flag is still 0, so the test would notice if cancelling cleared the
    // bytes or set the flag.
    s->packetCondition[0] = 0x81;
    s->packetCondition[8] = 4;
    ASSERT_TRUE(open());
    const QByteArray before = condition();
    page->runPacketDialog = [](I3C_SingleTrigDlg* dlg) {
        // The editor is really changed before Cancel; without an edit, a dialog that stored on
        // Cancel could go unnoticed.
        editorOf(dlg)->edAddr_Value->setText("10h");
        dlg->bnCancel->click();
        return dlg->result();
    };
    page->on_bnI3Cpacket_clicked();
    EXPECT_EQ(condition(), before);
    EXPECT_EQ(s->packetConditionSet, 0);
    EXPECT_FALSE(Form(page.get()).ckI3Cpacket->isChecked());
}

TEST_F(I3CSettingsPage, ARecordFromAFileOpensAndSettlesAfterOneOk) {
    // Not a record the editor writes: a partial CCC mask, a fixed offset
    // smaller than its data, byte 17 with bits in both halves.
    const QByteArray stored = QByteArray::fromHex("9f11223344f00f770155667788ff00ff00ff");
    // F0h in byte 5 is the partial command mask, the top bit of byte 0 marks a fixed offset, and
    // byte 8 is 1 although four data bytes, 55h to 88h, follow.
    std::memcpy(s->packetCondition, stored.constData(), 18);
    s->packetConditionSet = 1;
    // The assertion leaves only this lambda if no page opens; the test body itself would continue.
    auto okOnce = [this] {
        ASSERT_TRUE(open());
        page->runPacketDialog = [](I3C_SingleTrigDlg* dlg) {
            dlg->bnOK->click();
            return dlg->result();
        };
        page->on_bnI3Cpacket_clicked();
    };
    okOnce();
    // The first OK may rewrite the record into a form the editor can express, so its bytes are not
    // compared with the stored ones. The second OK must then change nothing, or the condition
    // would drift each time it is opened.
    const QByteArray settled = condition();
    okOnce();
    EXPECT_EQ(condition().toHex(' ').toStdString(), settled.toHex(' ').toStdString());
    EXPECT_EQ(s->packetConditionSet, 1);
}

} // namespace
