// The MDIO condition editor offscreen: the OP lists of each start code, one
// table of forms through the condition that owns the editor (range rows,
// stored fields, record bytes and the texts a restored editor shows), the
// cleared form, and invalid patterns reported instead of read as "any".
#include "engine/triggers/mdio/MDIO_TrigObj.h"
#include "widgets/triggers/mdio/MDIO_TrigObjWidget.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <array>
#include <memory>

namespace {

using W = MDIO_TrigObjWidget;

QStringList items(const QComboBox* c) {
    QStringList out;
    for (int i = 0; i < c->count(); ++i)
        out << c->itemText(i);
    return out;
}

// The widget is installed before the condition is constructed, because the tests expect editor()
// to return it straight after construction. The condition stays the owner, so the returned pointer
// must outlive each use of its editor.
std::unique_ptr<MDIO_TrigObj> condition() {
    W::install();
    auto c = std::make_unique<MDIO_TrigObj>(0, 0);
    return c;
}

// Gives null when the condition has no editor or one of another type, so callers assert on the
// result before they touch the controls.
W* editorOf(const MDIO_TrigObj& c) {
    return dynamic_cast<W*>(c.editor());
}

TEST(MDIOConditionEditor, OpListPerStartCodeAndTheHiddenTaRow) {
    auto c = condition();
    W* e = editorOf(*c);
    ASSERT_TRUE(e);
    EXPECT_EQ(e->objectName(), QStringLiteral("MDIO_TrigObjWidget"));
    EXPECT_TRUE(e->isHidden());
    // The TA row exists but is hidden and disabled, and its text stays at the don't-care pattern
    // of one digit.
    EXPECT_TRUE(e->edTAValue->isHidden());
    EXPECT_TRUE(e->lbTA->isHidden());
    EXPECT_FALSE(e->edTAValue->isEnabled());
    EXPECT_EQ(e->edTAValue->text(), QStringLiteral("Xh"));
    EXPECT_EQ(items(e->cbST), (QStringList{"Any", "00 (Clause45)", "01 (Clause22)"}));
    EXPECT_EQ(items(e->cbPhyAdrRange), (QStringList{"=", "!=", ">=", "<=", "In Range", "Not In Range"}));
    // The rows run in this order on one editor. The last one returns to Any after both clauses, so
    // names left over from Clause 22 would show up there.
    const struct {
        int st;
        QStringList op;
    } cases[] = {
        {0, {"Any", "00", "01", "10", "11"}},
        {1, {"Any", "00 (Address)", "01 (Write)", "10 (Post Read Inc Addr)", "11 (Read)"}},
        // Clause 22 named as IEEE 802.3 does: 01 write, 10 read.
        {2, {"Any", "00", "01 (Write)", "10 (Read)", "11"}},
        {0, {"Any", "00", "01", "10", "11"}},
    };
    for (const auto& tc : cases) {
        // OP is moved off Any first, so that a reset to 0 can be told from an index that never
        // changed.
        e->cbOP->setCurrentIndex(3);
        e->cbST->setCurrentIndex(tc.st);
        EXPECT_EQ(items(e->cbOP), tc.op) << tc.st;
        // The first row selects ST 0 while it is already 0. That changes nothing in the combo box,
        // so OP may stay at 3 and its index is checked for the two clauses only.
        if (tc.st) {
            EXPECT_EQ(e->cbOP->currentIndex(), 0) << tc.st;
        }
    }
}

// Each row goes from the controls to the condition, from there to the block, and back through a
// second condition into a second editor. Both directions are therefore checked against the same
// table, not merely against each other.
TEST(MDIOConditionEditor, FormsStoreRecordsAndRestore) {
    using Rec = std::array<quint8, 9>;
    // One form with its expected results. In the record, byte 0 holds ST and OP, bytes 1-2 the PHY
    // address, 3-4 the register address, 5-6 the data value and 7-8 the data mask. The host bytes
    // hold the comparison index, which the record alone cannot give back.
    struct Case {
        const char* name;
        int st, op, phyCmp, regCmp;
        const char *phy1, *phy2, *reg1, *reg2, *data;
        // label texts of the PHY row, and whether edPhyAdr2 / edRegAdr2 show
        const char *phyLabel1, *phyLabel2, *regLabel2;
        bool phy2Shown, reg2Shown;
        Rec record;
        quint8 phyHost, regHost;
        // texts after a restore
        const char *phy1Back, *phy2Back, *dataBack;
    };
    // Byte 0 traced: OP index 4 sets bit 3 and a compared ST sets 20h, giving 28h; Clause 22 adds
    // 10h and OP index 2 sets bit 1, giving 32h. For an address, "!= 0Ah" becomes 8Ah with mask
    // 1Fh, while "03h to 1Eh, outside" becomes 83h and 1Eh, the second byte being a bound here.
    const Case cases[] = {
        {"all any", 0,       0,     0,     0,      "XXh", "XXh", "XXh",
         "XXh",     "XXXXh", "P =", "",    "",     false, false, {0, 0, 0, 0, 0, 0, 0, 0, 0},
         0,         0,       "XXh", "XXh", "XXXXh"},
        {"clause45 read, phy = 1Fh",
         1,
         4,
         0,
         0,
         "1Fh",
         "XXh",
         "XXh",
         "XXh",
         "1234h",
         "P =",
         "",
         "",
         false,
         false,
         {0x28, 0x1F, 0x1F, 0, 0, 0x12, 0x34, 0xFF, 0xFF},
         0,
         0,
         "1Fh",
         "XXh",
         "1234h"},
        {"clause22 write, phy in range",
         2,
         2,
         4,
         0,
         "02h",
         "05h",
         "XXh",
         "XXh",
         "12X4h",
         "",
         "< P <",
         "",
         true,
         false,
         {0x32, 0x02, 0x05, 0, 0, 0x12, 0x04, 0xFF, 0x0F},
         4,
         0,
         "02h",
         "05h",
         "12X4h"},
        {"phy not in range, reg <=",
         0,
         1,
         5,
         3,
         "03h",
         "1Eh",
         "1Xh",
         "XXh",
         "XXXXh",
         "P >",
         "OR  P <",
         "",
         true,
         false,
         {0x01, 0x83, 0x1E, 0x90, 0x10, 0, 0, 0, 0},
         5,
         3,
         "03h",
         "1Eh",
         "XXXXh"},
        {"phy !=, reg in range",
         0,
         0,
         1,
         4,
         "0Ah",
         "XXh",
         "01h",
         "10h",
         "XXXXh",
         "P !=",
         "",
         "< R <",
         false,
         true,
         {0, 0x8A, 0x1F, 0x01, 0x10, 0, 0, 0, 0},
         1,
         4,
         "0Ah",
         "XXh",
         "XXXXh"},
    };
    for (const Case& tc : cases) {
        SCOPED_TRACE(tc.name);
        auto c = condition();
        W* e = editorOf(*c);
        ASSERT_TRUE(e);
        // ST has to be set before OP, since choosing a clause rebuilds the OP list and puts it
        // back to Any.
        e->cbST->setCurrentIndex(tc.st);
        e->cbOP->setCurrentIndex(tc.op);
        e->cbPhyAdrRange->setCurrentIndex(tc.phyCmp);
        e->cbRegAdrRange->setCurrentIndex(tc.regCmp);
        e->edPhyAdr1->setText(tc.phy1);
        e->edPhyAdr2->setText(tc.phy2);
        e->edRegAdr1->setText(tc.reg1);
        e->edRegAdr2->setText(tc.reg2);
        e->edData_Value1->setText(tc.data);
        EXPECT_EQ(e->lbPhyAdrRange1->text(), tc.phyLabel1);
        EXPECT_EQ(e->lbPhyAdrRange2->text(), tc.phyLabel2);
        EXPECT_EQ(e->lbRegAdrRange2->text(), tc.regLabel2);
        // In Range leaves the first label empty and hides it, because the first edit then stands
        // to the left of "< P <". The first edit itself is shown for every comparison.
        EXPECT_EQ(e->lbPhyAdrRange1->isHidden(), QString(tc.phyLabel1).isEmpty());
        EXPECT_EQ(!e->edPhyAdr2->isHidden(), tc.phy2Shown);
        EXPECT_EQ(!e->edRegAdr2->isHidden(), tc.reg2Shown);
        EXPECT_FALSE(e->edPhyAdr1->isHidden());

        TRIG t;
        initTriggerBlock(&t);
        ASSERT_TRUE(c->encode(true, &t));
        Rec got;
        // Condition 0 has its nine record bytes at 339 to 347; its comparison indexes lie outside
        // them, at 120 for PHY and 112 for the register.
        std::copy(t.bytes() + 339, t.bytes() + 348, got.begin());
        EXPECT_EQ(got, tc.record);
        EXPECT_EQ(t.bytes()[120], tc.phyHost);
        EXPECT_EQ(t.bytes()[112], tc.regHost);

        auto back = condition();
        ASSERT_TRUE(back->encode(false, &t));
        // Decoding fills the fields of the condition; the refresh then brings them into the
        // controls that are read below.
        back->refreshEditor();
        W* r = editorOf(*back);
        EXPECT_EQ(r->cbST->currentIndex(), tc.st);
        EXPECT_EQ(r->cbOP->currentIndex(), tc.op);
        EXPECT_EQ(r->cbPhyAdrRange->currentIndex(), tc.phyCmp);
        EXPECT_EQ(r->cbRegAdrRange->currentIndex(), tc.regCmp);
        EXPECT_EQ(r->edPhyAdr1->text(), tc.phy1Back);
        // The second byte is shown as an address for the range comparisons only. With "= 1Fh" it
        // is also 1Fh, but as a mask, so this edit must come back as XXh.
        EXPECT_EQ(r->edPhyAdr2->text(), tc.phy2Back);
        EXPECT_EQ(r->edData_Value1->text(), tc.dataBack);
    }
}

TEST(MDIOConditionEditor, ClearAndInvalidPatterns) {
    auto c = condition();
    W* e = editorOf(*c);
    ASSERT_TRUE(e);
    int reports = 0;
    bool invalid = false;
    // The lambda keeps the latest state, and the count tells a report that never came from one
    // with the wrong flag.
    QObject::connect(c.get(), &cTrigObj::sig_EditValueErr, [&](QObject*, bool err) {
        ++reports;
        invalid = err;
    });
    e->edPhyAdr1->setText(QStringLiteral("20h")); // past 5 bits
    ASSERT_GT(reports, 0);
    EXPECT_TRUE(invalid);
    // 1Fh is 31, the largest value of five bits, so the error must be withdrawn by a second
    // report.
    e->edPhyAdr1->setText(QStringLiteral("1Fh"));
    EXPECT_FALSE(invalid);
    // G is no hex digit. The text is left in place, so the editor is still in error when it is
    // cleared below.
    e->edData_Value1->setText(QStringLiteral("1234Gh"));
    EXPECT_TRUE(invalid);

    e->cbST->setCurrentIndex(2);
    e->cbOP->setCurrentIndex(3);
    e->cbRegAdrRange->setCurrentIndex(5);
    e->edRegAdr2->setText(QStringLiteral("03h"));
    // Clearing has to do more than reset the controls: the bad data text goes with it, so the
    // error must be withdrawn too, as the last check expects.
    c->clearEditor();
    for (QComboBox* b : {e->cbST, e->cbOP, e->cbPhyAdrRange, e->cbRegAdrRange})
        EXPECT_EQ(b->currentIndex(), 0) << b->objectName().toStdString();
    for (QLineEdit* l : {e->edPhyAdr1, e->edPhyAdr2, e->edRegAdr1, e->edRegAdr2})
        EXPECT_EQ(l->text(), QStringLiteral("XXh"));
    EXPECT_EQ(e->edData_Value1->text(), QStringLiteral("XXXXh"));
    EXPECT_FALSE(invalid);
}

} // namespace
