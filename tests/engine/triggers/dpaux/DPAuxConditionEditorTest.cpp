// The DisplayPort AUX condition editor offscreen over a small register table
// with rows before, inside and after the skipped DFP-detail range: the
// address list, the handlers, and store and restore with round trips.
#include "engine/protocols/dpaux/DpcdRegisterTable.h"
#include "engine/triggers/dpaux/DP_AUX_TrigObj.h"
#include "widgets/triggers/dpaux/DP_AUX_TrigObjWidget.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

#include <cstring>
#include <functional>
#include <memory>

namespace {

using W = DP_AUX_TrigObjWidget;

const DpcdRegisterRecord kRecords[] = {
    {0x1FF, 0, 3, 0, "DPCD_REV"},       {0x1FF, 0, 3, 0, "DOWNSTREAM_PORT_0"},
    {0x1FF, 0, 3, 0, "DFP_DETAIL_1"},   {0x1FF, 0, 3, 0, "DFP_DETAIL_15"},
    {0x1FF, 0, 3, 0, "FEC_CAPABILITY"}, {0x1FF, 0, 3, 0, "LINK_BW_SET"},
};
// The rows are in address order and sit on the edges of the skipped range: 80 and 90 must be
// listed, 81 and 8F must not.
const DpcdRegisterEntry kRows[] = {
    {0x00000, 1, &kRecords[0], nullptr}, {0x00080, 1, &kRecords[1], nullptr},
    {0x00081, 1, &kRecords[2], nullptr}, {0x0008F, 1, &kRecords[3], nullptr},
    {0x00090, 1, &kRecords[4], nullptr}, {0x00100, 1, &kRecords[5], nullptr},
};

// Puts the small table in place for the whole suite, so list positions in the tests are fixed: 0
// is any address, 1 to 4 are the registers and 5 is Customize.
class DPAuxEditor : public ::testing::Test {
protected:
    // Runs once, before the first condition of the suite exists, so the editors are built with the
    // test rows and from the installed widget class.
    static void SetUpTestSuite() {
        W::useRegisterRows(kRows, int(sizeof kRows / sizeof kRows[0]));
        W::install();
    }
    // The rows are static state of the widget class, so they are taken out again for tests outside
    // this suite.
    static void TearDownTestSuite() { W::useRegisterRows(nullptr, 0); }

    // A condition with its own editor.
    struct Cond {
        // The test owns the condition alone and reaches the editor through it; the pointer from
        // w() must not be used after the Cond has gone.
        std::unique_ptr<DP_AUX_TrigObj> obj{new DP_AUX_TrigObj(0, 0)};
        W* w() const { return dynamic_cast<W*>(obj->editor()); }
    };
};

QStringList fieldTexts(const W& w, int count = W::kShownFields) {
    QStringList t;
    for (int k = 0; k < count; ++k)
        t << w.edit[k]->text();
    return t;
}

// One character per shown field, so a failed comparison prints the whole pattern instead of a
// single index.
QString enabledFields(const W& w) {
    QString s;
    for (int k = 0; k < W::kShownFields; ++k)
        s += w.edit[k]->isEnabled() ? '1' : '0';
    return s;
}

QByteArray hexOf(const quint8* p, int n) {
    return QByteArray(reinterpret_cast<const char*>(p), n).toHex(' ');
}

// An address typed in one edit, as the edit reports it.
void typeAddress(W& w, const QString& text) {
    // setText() does not emit textEdited, which Qt reserves for user input. The signal is sent by
    // hand, or the handler for typed text would not run.
    w.editAddr->setText(text);
    emit w.editAddr->textEdited(text);
}

// Four of the six rows remain, and with the "any" and Customize entries the list has six items.
TEST_F(DPAuxEditor, TheAddressListSkipsTheDetailRowsAndStartsAtAnyAddress) {
    Cond c;
    W& w = *c.w();
    QStringList items;
    for (int i = 0; i < w.cbAddr->count(); ++i)
        items << w.cbAddr->itemText(i);
    EXPECT_EQ(items, (QStringList{"XXXXXh Any address", "00000h DPCD_REV", "00080h DOWNSTREAM_PORT_0",
                                  "00090h FEC_CAPABILITY", "00100h LINK_BW_SET", "Customize"}));
    EXPECT_EQ(w.customizeItem(), 5);
    // The program's own table lists DPCD_REV first as well.
    QVector<quint32> addresses;
    // Calls the list builder directly on the program's rows, so the two extra entries of the
    // editor are not in the result.
    const QStringList all = W::addressItems(dpcdRowsInOrder(), dpcdRowCount(), &addresses);
    ASSERT_FALSE(all.isEmpty());
    EXPECT_EQ(all.first(), QStringLiteral("00000h DPCD_REV"));
    for (quint32 a : addresses)
        EXPECT_FALSE(a >= 0x81 && a <= 0x8F) << a;
}

// Fixes the starting state that the handler and store cases below build on.
TEST_F(DPAuxEditor, ANewEditorShowsTheRequestViewOfAnyCmd) {
    Cond c;
    W& w = *c.w();
    EXPECT_EQ(w.objectName(), QStringLiteral("DP_AUX_TrigObjWidget"));
    EXPECT_EQ(w.cbTxRx->currentText(), QStringLiteral("Request"));
    EXPECT_EQ(w.cbCmd->count(), 9);
    EXPECT_EQ(w.cbCmd->currentText(), QStringLiteral("Any CMD"));
    // "Any" plus the lengths 1 to 16. The hex number in an item is the length minus one, so 16 is
    // shown as 0Fh.
    EXPECT_EQ(w.cbLen->count(), 17);
    EXPECT_EQ(w.cbLen->itemText(1), QStringLiteral("1 (00h)"));
    EXPECT_EQ(w.cbLen->itemText(16), QStringLiteral("16 (0Fh)"));
    // The size list is hidden in this view and still stands at 16. A store puts that size into the
    // flag word, see the "Any CMD" row with 1048.
    EXPECT_EQ(w.cbDataSize->currentText(), QStringLiteral("16"));
    for (QWidget* hidden :
         std::initializer_list<QWidget*>{w.cbCustome, w.cbDataSize, w.lbCmd, w.lbAddr, w.lbLen, w.editCmd,
                                         w.editAddr, w.editLen, w.cbAddr, w.edit[16]})
        EXPECT_TRUE(hidden->isHidden()) << hidden->objectName().toStdString();
    EXPECT_EQ(enabledFields(w), QString(16, '0'));
    EXPECT_EQ(w.lbRow[0]->text(), QStringLiteral("[ 0: 3]"));
    EXPECT_EQ(w.lbRow[4]->text(), QStringLiteral("[16:19]"));
    // There are more edits than shown fields: the ones from 16 on exist but stay hidden in the
    // normal views.
    EXPECT_EQ(w.edit[19]->placeholderText(), QStringLiteral("D19"));
}

// act drives the editor and check looks at the end state. Some act functions also test states in
// between, as the last step would hide them.
struct HandlerCase {
    const char* name;
    std::function<void(W&)> act;
    std::function<void(W&)> check;
};

TEST_F(DPAuxEditor, HandlersFollowDirectionCommandLengthSizeAndFields) {
    const HandlerCase cases[] = {
        {"Native Read right after Request: all fields off, XX", [](W& w) { w.cbCmd->setCurrentIndex(8); },
         [](W& w) {
             EXPECT_EQ(enabledFields(w), QString(16, '0'));
             // A field that is not compared reads XX, so all 16 are set to it, not merely
             // disabled.
             EXPECT_EQ(fieldTexts(w), QStringList(QVector<QString>(16, "XX").toList()));
             EXPECT_FALSE(w.cbAddr->isHidden());
             EXPECT_FALSE(w.cbLen->isHidden());
             EXPECT_TRUE(w.cbDataSize->isHidden());
             EXPECT_EQ(w.editCmd->text(), QStringLiteral("90"));
         }},
        // The size is 0 already, so no size change disables the fields.
        {"Native Read after I2C Read at size 0: still all off",
         [](W& w) {
             w.cbCmd->setCurrentIndex(2);
             w.cbCmd->setCurrentIndex(8);
         },
         [](W& w) { EXPECT_EQ(enabledFields(w), QString(16, '0')); }},
        {"Native Write and length 4 (03h): fields 0-3",
         [](W& w) {
             // Choosing the command first makes the length list apply. Item 4 stands for length 4,
             // so editLen gets 03 and four data fields open.
             w.cbCmd->setCurrentIndex(7);
             w.cbLen->setCurrentIndex(4);
         },
         [](W& w) {
             EXPECT_EQ(enabledFields(w), QStringLiteral("1111") + QString(12, '0'));
             EXPECT_EQ(w.editLen->text(), QStringLiteral("03"));
             EXPECT_EQ(w.editCmd->text(), QStringLiteral("80"));
         }},
        {"Native Write, Any length: editLen 0", [](W& w) { w.cbCmd->setCurrentIndex(7); },
         [](W& w) { EXPECT_EQ(w.editLen->text(), QStringLiteral("0")); }},
        {"I2C Read: size row at 0, then 3 enables 0-2",
         [](W& w) {
             // I2C requests have no address or length choice; the size list takes their place and
             // starts at 0, so no field is open until a size is chosen.
             w.cbCmd->setCurrentIndex(2);
             EXPECT_FALSE(w.cbDataSize->isHidden());
             EXPECT_EQ(w.cbDataSize->currentText(), QStringLiteral("0"));
             EXPECT_EQ(enabledFields(w), QString(16, '0'));
             EXPECT_TRUE(w.cbAddr->isHidden());
             EXPECT_FALSE(w.cbLen->isEnabled());
             w.cbDataSize->setCurrentIndex(3);
         },
         [](W& w) {
             EXPECT_EQ(enabledFields(w), QStringLiteral("111") + QString(13, '0'));
             EXPECT_EQ(w.editCmd->text(), QStringLiteral("10"));
         }},
        {"Reply: eight codes, size 0, no address", [](W& w) { w.cbTxRx->setCurrentIndex(1); },
         [](W& w) {
             // Replies have their own list of eight codes. The first four belong to AUX and I2C
             // ACK follows at position 4.
             EXPECT_EQ(w.cbCmd->count(), 8);
             EXPECT_EQ(w.cbCmd->itemText(4), QStringLiteral("I2C ACK"));
             EXPECT_EQ(w.cbDataSize->currentText(), QStringLiteral("0"));
             EXPECT_FALSE(w.cbDataSize->isHidden());
             EXPECT_TRUE(w.cbAddr->isHidden());
             EXPECT_EQ(enabledFields(w), QString(16, '0'));
         }},
        {"Reply back to Request: nine commands again",
         [](W& w) {
             // The size went to 0 for the reply, so coming back must restore 16 as well as the
             // nine commands.
             w.cbTxRx->setCurrentIndex(1);
             w.cbTxRx->setCurrentIndex(0);
         },
         [](W& w) {
             EXPECT_EQ(w.cbCmd->count(), 9);
             EXPECT_EQ(w.cbDataSize->currentText(), QStringLiteral("16"));
             EXPECT_TRUE(w.cbDataSize->isHidden());
         }},
        {"data fields filter what is typed",
         [](W& w) {
             // Size 3 opens the three fields used here. Data fields accept X for a nibble that is
             // not compared, so "x1f" becomes X1 after the cut to two characters, while g is
             // dropped.
             w.cbCmd->setCurrentIndex(2);
             w.cbDataSize->setCurrentIndex(3);
             w.edit[0]->setText("a5");
             w.edit[1]->setText("5g");
             w.edit[2]->setText("x1f");
         },
         [](W& w) {
             EXPECT_EQ(fieldTexts(w, 3), (QStringList{"A5", "5", "X1"}));
         }},
        {"register item puts its address; Customize shows and keeps it",
         [](W& w) {
             w.cbCmd->setCurrentIndex(7);
             // Item 3 is the third listed register, 00090. Its address goes into the edit while
             // that is still hidden, so Customize can start from it.
             w.cbAddr->setCurrentIndex(3);
             EXPECT_EQ(w.editAddr->text(), QStringLiteral("00090"));
             EXPECT_TRUE(w.editAddr->isHidden());
             w.cbAddr->setCurrentIndex(w.customizeItem());
         },
         [](W& w) {
             EXPECT_FALSE(w.editAddr->isHidden());
             EXPECT_TRUE(w.editAddr->isEnabled());
             EXPECT_EQ(w.editAddr->text(), QStringLiteral("00090"));
         }},
        {"typed address keeps at most five hex digits",
         [](W& w) {
             w.cbCmd->setCurrentIndex(7);
             w.cbAddr->setCurrentIndex(w.customizeItem());
             typeAddress(w, "6000G");
             EXPECT_EQ(w.editAddr->text(), QStringLiteral("6000"));
             // Wrong characters are removed before the cut to five: "12g34567" gives 12345.
             // Cutting first would leave just 1234.
             typeAddress(w, "12g34567");
         },
         [](W& w) { EXPECT_EQ(w.editAddr->text(), QStringLiteral("12345")); }},
        {"index -1 from a cleared list changes nothing",
         [](W& w) {
             w.cbCmd->setCurrentIndex(7);
             w.cbLen->setCurrentIndex(2);
             // A combo box reports -1 when its list is cleared, which happens while lists are
             // rebuilt. The slots are called directly with it and must ignore it: length item 2
             // stays, with 01 and two open fields.
             w.on_cbCmd_currentIndexChanged(-1);
             w.on_cbLen_currentIndexChanged(-1);
             w.on_cbAddr_currentIndexChanged(-1);
             w.on_cbTxRx_currentIndexChanged(-1);
         },
         [](W& w) {
             EXPECT_EQ(w.editLen->text(), QStringLiteral("01"));
             EXPECT_EQ(enabledFields(w), QStringLiteral("11") + QString(14, '0'));
             EXPECT_EQ(w.cbCmd->count(), 9);
         }},
    };
    for (const HandlerCase& hc : cases) {
        SCOPED_TRACE(hc.name);
        // A new condition per case, because the handlers react to changes and so depend on what
        // was chosen before.
        Cond c;
        hc.act(*c.w());
        hc.check(*c.w());
    }
}

// What a store writes, and what the form shows after a restore.
struct StoreCase {
    const char* name;
    std::function<void(W&)> set;
    int count;
    quint16 flags;
    bool reply, i2cReply;
    const char* value; // leading bytes, hex
    const char* mask;
};

// Fills the first fields only; those after the given texts keep what the editor put there.
void setFields(W& w, const QStringList& texts) {
    for (int k = 0; k < texts.size(); ++k)
        w.edit[k]->setText(texts[k]);
}

TEST_F(DPAuxEditor, StoreWritesTheTransactionAndRestoreShowsItAgain) {
    const StoreCase cases[] = {
        {"Native Read, DPCD_REV, Any length",
         [](W& w) {
             // Item 1 is address 00000, compared in full through the first three mask bytes. The
             // length is "any", so the fourth byte is counted but its mask is 0.
             w.cbCmd->setCurrentIndex(8);
             w.cbAddr->setCurrentIndex(1);
         },
         4, 0x0044, false, false, "90 00 00 00 00 00", "ff ff ff 00 00 00"},
        {"Native Write, typed 68028 (outside the table), length 01h, 12 3X",
         [](W& w) {
             w.cbCmd->setCurrentIndex(7);
             w.cbAddr->setCurrentIndex(w.customizeItem());
             // The top address digit shares the first byte with the command: 80 and 6 give 86,
             // followed by 80 28. Then come the length byte 01 and two data bytes, 4 + 2 = 6 in
             // all. "3X" stores 30 with mask F0.
             typeAddress(w, "68028");
             w.cbLen->setCurrentIndex(2);
             setFields(w, {"12", "3X"});
         },
         6, 0x1044, false, false, "86 80 28 01 12 30", "ff ff ff ff ff f0 00"},
        {"Native Write, any address, length 2 by list",
         [](W& w) {
             // Without an address the first mask is F0, so just the command nibble counts. Item 3
             // means three data bytes, so the count is 7; the third field was not typed and has
             // mask 00.
             w.cbCmd->setCurrentIndex(7);
             w.cbLen->setCurrentIndex(3);
             setFields(w, {"A5", "7"});
         },
         7, 0x1044, false, false, "80 00 00 02 a5 70", "f0 00 00 ff ff ff 00"},
        {"Native Write to FEC_CAPABILITY by list",
         [](W& w) {
             w.cbCmd->setCurrentIndex(7);
             w.cbAddr->setCurrentIndex(3);
             w.cbLen->setCurrentIndex(1);
             // X in the high digit clears the high half of the mask: "X5" stores 05 with mask 0F.
             setFields(w, {"X5"});
         },
         5, 0x1044, false, false, "80 00 90 00 05", "ff ff ff ff 0f 00"},
        {"I2C Read, size 2, 50 XX",
         [](W& w) {
             // An I2C request has no address or length byte in the record: the command byte and
             // two data bytes make 3. The size also appears in the high byte of the flag word,
             // here 02.
             w.cbCmd->setCurrentIndex(2);
             w.cbDataSize->setCurrentIndex(2);
             setFields(w, {"50", "XX"});
         },
         3, 0x0242, false, false, "10 50 00", "ff ff 00 00"},
        {"MOT I2C Write, size 3 with X nibbles and one digit",
         [](W& w) {
             w.cbCmd->setCurrentIndex(4);
             w.cbDataSize->setCurrentIndex(3);
             // A single digit is taken as the high nibble with 0 below it, and the whole byte is
             // compared: "7" gives 70 with mask FF.
             setFields(w, {"X3", "4X", "7"});
         },
         4, 0x0342, false, false, "40 03 40 70", "ff 0f f0 ff 00"},
        {"Reply I2C NACK, size 1, 00",
         [](W& w) {
             // For a reply just the high nibble of the first byte is compared, hence the mask F0.
             // Position 5 is an I2C code, so i2cReply must be set too.
             w.cbTxRx->setCurrentIndex(1);
             w.cbCmd->setCurrentIndex(5);
             w.cbDataSize->setCurrentIndex(1);
             setFields(w, {"00"});
         },
         2, 0x0122, true, true, "40 00", "f0 ff 00"},
        {"Reply AUX ACK, no data", [](W& w) { w.cbTxRx->setCurrentIndex(1); }, 1, 0x0028, true, false, "00",
         "f0 00"},
        {"Reply I2C ACK, no data",
         [](W& w) {
             // I2C ACK and AUX ACK store the same byte 00 with the same mask. Only the flag word
             // (0022 against 0028) and i2cReply tell them apart.
             w.cbTxRx->setCurrentIndex(1);
             w.cbCmd->setCurrentIndex(4);
         },
         1, 0x0022, true, true, "00", "f0 00"},
        {"Any CMD", [](W&) {}, 0, 0x1048, false, false, "00 00 00", "00 00 00"},
    };
    for (const StoreCase& sc : cases) {
        SCOPED_TRACE(sc.name);
        Cond c;
        W& w = *c.w();
        sc.set(w);
        w.saveToCondition();
        const DP_AUX_TrigObj& o = *c.obj;
        EXPECT_EQ(o.byteCount, sc.count);
        EXPECT_EQ(o.flagWord, sc.flags);
        EXPECT_EQ(o.reply, sc.reply);
        EXPECT_EQ(o.i2cReply, sc.i2cReply);
        const QByteArray value(sc.value), mask(sc.mask);
        // A text of n bytes has 3n - 1 characters, so (size + 1) / 3 gives n: "40 00" has 5
        // characters and 2 bytes.
        EXPECT_EQ(hexOf(o.value, (value.size() + 1) / 3), value);
        EXPECT_EQ(hexOf(o.mask, (mask.size() + 1) / 3), mask);

        // Into a fresh editor: the same form, and the same condition again.
        Cond d;
        // Just the stored fields are copied over, so the second form has to be rebuilt from them
        // and not from the state of the first editor.
        d.obj->flagWord = o.flagWord;
        d.obj->byteCount = o.byteCount;
        d.obj->reply = o.reply;
        d.obj->i2cReply = o.i2cReply;
        std::memcpy(d.obj->value, o.value, sizeof o.value);
        std::memcpy(d.obj->mask, o.mask, sizeof o.mask);
        W& r = *d.w();
        r.loadFromCondition();
        EXPECT_EQ(r.cbTxRx->currentIndex(), w.cbTxRx->currentIndex());
        EXPECT_EQ(r.cbCmd->currentText(), w.cbCmd->currentText());
        // Compares the lists that the view uses: address and length for native commands, the size
        // for I2C requests and replies, none for Any CMD. requestMode() is needed because a
        // position in the reply list could also reach NativeWrite.
        if (w.cbCmd->currentIndex() >= W::NativeWrite && w.requestMode()) {
            EXPECT_EQ(r.cbAddr->currentIndex(), w.cbAddr->currentIndex());
            EXPECT_EQ(r.cbLen->currentIndex(), w.cbLen->currentIndex());
            EXPECT_EQ(r.editAddr->isHidden(), w.editAddr->isHidden());
        } else if (w.cbCmd->currentIndex() != W::AnyCmd || !w.requestMode()) {
            EXPECT_EQ(r.cbDataSize->currentIndex(), w.cbDataSize->currentIndex());
        }
        EXPECT_EQ(enabledFields(r), enabledFields(w));
        const int shown = w.cbCmd->currentIndex() == W::AnyCmd && w.requestMode() ? 0 : 3;
        // A one-digit field comes back with its second digit, 0.
        QStringList stored = fieldTexts(w, shown);
        // Brings the typed texts into the form a restore shows, by the same conversion to value
        // and mask: "7" becomes 70.
        for (QString& t : stored) {
            quint8 v = 0, m = 0;
            W::readField(t, &v, &m);
            t = W::fieldText(v, m);
        }
        EXPECT_EQ(fieldTexts(r, shown), stored);
        // Saving the restored form must give the same condition, now over 20 bytes, so bytes past
        // the count must not change either.
        r.saveToCondition();
        EXPECT_EQ(d.obj->byteCount, o.byteCount);
        EXPECT_EQ(d.obj->flagWord, o.flagWord);
        EXPECT_EQ(hexOf(d.obj->value, 20), hexOf(o.value, 20));
        EXPECT_EQ(hexOf(d.obj->mask, 20), hexOf(o.mask, 20));
    }
}

// Sets the condition fields directly, with counts and bytes that the form would not store itself,
// and checks that loading settles on a usable view.
TEST_F(DPAuxEditor, RestoreOfConditionsFromFiles) {
    {
        SCOPED_TRACE("reply byte count past the list: the last size, 16 fields");
        Cond c;
        c.obj->flagWord = DP_AUX_TrigObj::ShownAsReply;
        c.obj->byteCount = 31;
        // 31 is far more than a code byte and 16 data bytes, so the size stops at the last item.
        // The fields past 16 must not appear.
        c.w()->loadFromCondition();
        EXPECT_EQ(c.w()->cbDataSize->currentText(), QStringLiteral("16"));
        EXPECT_EQ(enabledFields(*c.w()), QString(16, '1'));
        EXPECT_TRUE(c.w()->edit[16]->isHidden());
    }
    {
        SCOPED_TRACE("reply byte count 0: no size, fields off");
        Cond c;
        c.obj->flagWord = DP_AUX_TrigObj::ShownAsReply;
        c.obj->byteCount = 0;
        // The size is the count less the code byte. Count 0 leaves no size to select, so the list
        // shows none; saving then writes 1, as the code byte is part of a reply.
        c.w()->loadFromCondition();
        EXPECT_EQ(c.w()->cbDataSize->currentIndex(), -1);
        EXPECT_EQ(enabledFields(*c.w()), QString(16, '0'));
        c.w()->saveToCondition();
        EXPECT_EQ(c.obj->byteCount, 1);
    }
    {
        SCOPED_TRACE("native byte count past the list: 16 (0Fh)");
        Cond c;
        c.obj->flagWord = DP_AUX_TrigObj::ShownAsRequest | DP_AUX_TrigObj::CommandItems7Up;
        c.obj->byteCount = 31;
        c.obj->value[0] = 0x80;
        // Four full mask bytes make the address and length count. The address bytes are 0, so the
        // list finds 00000 at item 1 instead of "any address".
        std::memset(c.obj->mask, 0xFF, 4);
        c.w()->loadFromCondition();
        EXPECT_EQ(c.w()->cbLen->currentText(), QStringLiteral("16 (0Fh)"));
        EXPECT_EQ(c.w()->cbAddr->currentIndex(), 1);
        EXPECT_EQ(enabledFields(*c.w()), QString(16, '1'));
    }
    {
        SCOPED_TRACE("I2C Write with count 1 stays I2C Write");
        Cond c;
        c.obj->flagWord = DP_AUX_TrigObj::ShownAsRequest | DP_AUX_TrigObj::CommandItems1To6;
        // Count 1 is a request of the command byte alone. The group in the flag word decides the
        // view, so it must not turn into a native command with an address.
        c.obj->byteCount = 1;
        c.obj->mask[0] = 0xFF;
        c.w()->loadFromCondition();
        EXPECT_EQ(c.w()->cbCmd->currentText(), QStringLiteral("I2C Write"));
        EXPECT_TRUE(c.w()->cbAddr->isHidden());
    }
    {
        SCOPED_TRACE("I2C request at an address outside the table: no address shown");
        Cond c;
        c.obj->flagWord = DP_AUX_TrigObj::ShownAsRequest | DP_AUX_TrigObj::CommandItems1To6;
        c.obj->byteCount = 3;
        // 50 is the command, and 77 66 are data. Read as a native request they would be address
        // 07766, which is not in the table; the address widgets have to stay hidden.
        const quint8 v[] = {0x50, 0x77, 0x66};
        std::memcpy(c.obj->value, v, 3);
        std::memset(c.obj->mask, 0xFF, 3);
        c.w()->loadFromCondition();
        EXPECT_EQ(c.w()->cbCmd->currentText(), QStringLiteral("MOT I2C Read"));
        EXPECT_TRUE(c.w()->cbAddr->isHidden());
        EXPECT_TRUE(c.w()->editAddr->isHidden());
        EXPECT_EQ(fieldTexts(*c.w(), 2), (QStringList{"77", "66"}));
    }
    {
        SCOPED_TRACE("raw condition: its bytes are shown");
        Cond c;
        // A raw condition has no command byte of its own: field 0 shows byte 0. The size 3 is
        // taken from the high byte of the flag word.
        c.obj->flagWord = DP_AUX_TrigObj::RawCondition | DP_AUX_TrigObj::ShownAsRequest | (3 << 8);
        c.obj->byteCount = 3;
        const quint8 v[] = {0x12, 0xAB, 0x05};
        std::memcpy(c.obj->value, v, 3);
        c.w()->loadFromCondition();
        EXPECT_TRUE(c.w()->cbCustome->isChecked());
        // Raw conditions use a longer size list, 0 to 20 instead of 0 to 16.
        EXPECT_EQ(c.w()->cbDataSize->count(), 21);
        EXPECT_EQ(c.w()->cbDataSize->currentIndex(), 3);
        EXPECT_EQ(fieldTexts(*c.w(), 4), (QStringList{"12", "AB", "05", "XX"}));
        c.w()->saveToCondition();
        EXPECT_EQ(hexOf(c.obj->value, 3), QByteArray("12 ab 05"));
        // The size 3 is in the high byte again, and the low byte C8 is the 48 of the plain Any CMD
        // row plus bit 7.
        EXPECT_EQ(c.obj->flagWord, 0x03C8);
    }
    {
        SCOPED_TRACE("clear returns to Any CMD");
        Cond c;
        c.w()->cbCmd->setCurrentIndex(7);
        c.w()->cbLen->setCurrentIndex(3);
        // The form is filled first, so that clearing has an address row and open fields to take
        // back.
        c.w()->clearFields();
        EXPECT_EQ(c.w()->cbCmd->currentText(), QStringLiteral("Any CMD"));
        EXPECT_TRUE(c.w()->cbAddr->isHidden());
        EXPECT_EQ(enabledFields(*c.w()), QString(16, '0'));
    }
}

// Uses no fixture, because both conversions are static and need neither an editor nor the register
// rows.
TEST(DPAuxEditorFields, FieldTextsAndBytesMapBothWays) {
    // An empty field is not a wildcard: it means 00 compared in full, while XX has mask 00. The
    // shown text has two digits in every row, so "7" comes back as 70.
    struct {
        const char* text;
        quint8 value, mask;
        const char* shown;
    } const cases[] = {
        {"", 0x00, 0xFF, "00"},   {"A5", 0xA5, 0xFF, "A5"}, {"7", 0x70, 0xFF, "70"},
        {"X3", 0x03, 0x0F, "X3"}, {"4X", 0x40, 0xF0, "4X"}, {"XX", 0x00, 0x00, "XX"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // EE is no expected result, so an output that readField() leaves unset is noticed.
        quint8 v = 0xEE, m = 0xEE;
        W::readField(QString::fromLatin1(c.text), &v, &m);
        EXPECT_EQ(v, c.value);
        EXPECT_EQ(m, c.mask);
        EXPECT_EQ(W::fieldText(v, m), QString::fromLatin1(c.shown));
    }
}

} // namespace
