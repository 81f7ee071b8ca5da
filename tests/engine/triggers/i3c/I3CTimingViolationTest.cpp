// The I3C timing-violation dialog offscreen: what OK stores and how the
// dialog reopens on it, Default with Cancel, the validator, the frames on
// the picture, and the limits the I3C trigger dialog encodes from it.
#include "engine/triggers/i3c/I3C_ClauseStruct.h"
#include "widgets/triggers/i3c/I3C_Trigger.h"
#include "widgets/triggers/i3c/cSetI3CTimingViolationDlg.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QtEndian>
#include <cstring>

namespace {

// The rate is set after writeDefaults so that the defaults cannot overwrite it. It decides how
// many nanoseconds one stored limit count is worth.
TRIG violationDefaultsAt(quint64 rate) {
    TRIG t;
    I3C_ClauseStruct::writeDefaults(&t, false);
    t.sampleRate = rate;
    return t;
}

// The timing-violation bit and the eight limit fields of a block copy, as
// dirt that Default or a first opening must clear.
void soilTimingFields(TRIG& t) {
    // Row k has its limit in the two bytes at 347 + 2k, so the 16 bytes filled here end at 362,
    // the second byte of row 7.
    t.bytes()[345] |= 0x20;
    std::memset(t.bytes() + 347, 0x5A, 16);
}

bool timingFieldsClear(const TRIG& t) {
    const quint8* b = t.bytes();
    return !(b[345] & 0x20) && QByteArray(reinterpret_cast<const char*>(b + 347), 16) == QByteArray(16, '\0');
}

// One string for all rows lets a test compare the whole dialog at once, and a failure prints every
// field.
QString rowTexts(const cSetI3CTimingViolationDlg& d) {
    QStringList s;
    for (int k = 0; k < cSetI3CTimingViolationDlg::kRows; ++k)
        s << d.edit(k)->text();
    return s.join(QLatin1Char(' '));
}

// Checked rows as a mask, and a mask of the enabled fields.
int checkedMask(const cSetI3CTimingViolationDlg& d) {
    // Row k is bit k, so 0xA5 means rows 0, 2, 5 and 7.
    int m = 0;
    for (int k = 0; k < cSetI3CTimingViolationDlg::kRows; ++k)
        m |= d.check(k)->isChecked() ? 1 << k : 0;
    return m;
}
int enabledMask(const cSetI3CTimingViolationDlg& d) {
    int m = 0;
    for (int k = 0; k < cSetI3CTimingViolationDlg::kRows; ++k)
        m |= d.edit(k)->isEnabled() ? 1 << k : 0;
    return m;
}

// Texts of a first opening and of Default. Row 3 reads 50 here but 25 when the dialog opens on a
// stored violation with that row unchecked, so the reopen texts below are spelled out separately.
const char* const kDefaultTexts = "800 800 50 50 800 2500 800 300";

TEST(I3CTimingViolation, OpenOkReopen) {
    struct Row {
        int k;
        const char* text;
    };
    const struct {
        const char* name;
        std::vector<Row> rows;
        // False marks the one case that is left through Cancel. The block for it below names rows
        // 1 and 3 directly, so another failing case would need its own checks.
        bool okEnabled;
        bool flag;
        // Limits are counts of 5 ns with the remainder dropped: 12 ns gives 2 and reopens as 10,
        // 286700 ns gives 57340, and 4 ns gives 0.
        std::vector<quint16> limits;
        // Derived from the nonzero limits, so a row checked at 4 ns comes back unchecked. 0xA0 is
        // rows 5 and 7.
        int reopenChecked;
        const char* reopenTexts;
    } cases[] = {
        {"all unchecked", {}, true, false, {0, 0, 0, 0, 0, 0, 0, 0}, 0, kDefaultTexts},
        {"one row",
         {{0, "1000"}},
         true,
         true,
         {200, 0, 0, 0, 0, 0, 0, 0},
         0x01,
         "1000 800 50 25 800 2500 800 300"},
        {"not a multiple of 5",
         {{2, "12"}},
         true,
         true,
         {0, 0, 2, 0, 0, 0, 0, 0},
         0x04,
         "800 800 10 25 800 2500 800 300"},
        {"largest",
         {{5, "286700"}, {7, "305"}},
         true,
         true,
         {0, 0, 0, 0, 0, 57340, 0, 61},
         0xA0,
         "800 800 50 25 800 286700 800 305"},
        {"under the floor",
         {{6, "4"}},
         true,
         true,
         {0, 0, 0, 0, 0, 0, 0, 0},
         0,
         "800 800 50 25 800 2500 800 300"},
        // OK stays disabled: nothing is stored and the next opening is a first one.
        {"checked empty", {{1, ""}, {3, "60"}}, false, false, {0, 0, 0, 0, 0, 0, 0, 0}, 0, kDefaultTexts},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TRIG t = violationDefaultsAt(200000000);
        I3C_ClauseStruct m(&t);
        // The block copy is dirtied before the dialog is built. Otherwise fields that were already
        // zero would pass the cleared check without the dialog having done anything.
        soilTimingFields(m.block());
        {
            cSetI3CTimingViolationDlg d(&m);
            // A first opening.
            EXPECT_EQ(rowTexts(d), QString::fromLatin1(kDefaultTexts));
            EXPECT_EQ(checkedMask(d), 0);
            EXPECT_EQ(enabledMask(d), 0);
            EXPECT_TRUE(d.frameRects().isEmpty());
            EXPECT_TRUE(timingFieldsClear(m.block()));
            EXPECT_TRUE(d.bnOK->isEnabled());

            for (const Row& r : c.rows) {
                // The click has to come first, because it enables the field and makes the row
                // count for the OK check.
                d.check(r.k)->click();
                d.edit(r.k)->setText(QString::fromLatin1(r.text));
            }
            EXPECT_EQ(d.bnOK->isEnabled(), c.okEnabled);
            d.bnOK->click();
            // With OK disabled the click is lost and result() keeps its initial 0, which equals
            // QDialog::Rejected.
            EXPECT_EQ(d.result(), c.okEnabled ? QDialog::Accepted : QDialog::Rejected);
            if (!c.okEnabled) {
                EXPECT_TRUE(d.rowInvalid(1));
                EXPECT_FALSE(d.rowInvalid(3));
                EXPECT_FALSE(d.edit(1)->styleSheet().isEmpty()); // shown red
                EXPECT_TRUE(d.edit(3)->styleSheet().isEmpty());
                // Filling the one invalid row is enough to bring OK back and remove the red.
                // Cancel then leaves the model without limits, so the reopening below is again a
                // first one.
                d.edit(1)->setText(QStringLiteral("5"));
                EXPECT_TRUE(d.bnOK->isEnabled());
                EXPECT_TRUE(d.edit(1)->styleSheet().isEmpty());
                d.bnCancel->click();
            }
        }
        EXPECT_EQ(m.fTimingViolation, c.flag);
        EXPECT_EQ(std::vector<quint16>(m.i16Timing, m.i16Timing + 8), c.limits);

        // Dirtied again for the second opening. In the 4 ns case the flag is set while all limits
        // are 0, and the dirt must survive: the flag, not the limits, decides whether an opening
        // counts as a first one.
        soilTimingFields(m.block());
        cSetI3CTimingViolationDlg d(&m);
        EXPECT_EQ(rowTexts(d), QString::fromLatin1(c.reopenTexts));
        EXPECT_EQ(checkedMask(d), c.reopenChecked);
        EXPECT_EQ(enabledMask(d), c.reopenChecked);
        // Only a first opening runs the defaults, which clear the block copy.
        EXPECT_EQ(timingFieldsClear(m.block()), !c.flag);
    }
}

TEST(I3CTimingViolation, DefaultThenCancelChangesOnlyTheBlockCopy) {
    TRIG t = violationDefaultsAt(200000000);
    I3C_ClauseStruct m(&t);
    m.fTimingViolation = true;
    const quint16 limits[8] = {200, 0, 10, 0, 0, 500, 0, 60};
    std::memcpy(m.i16Timing, limits, sizeof limits);
    soilTimingFields(m.block());
    // Taken after the dirt is in place, so the comparison at the end covers every byte of the
    // block copy, changed or not.
    const TRIG before = m.block();

    cSetI3CTimingViolationDlg d(&m);
    // The nonzero limits are at 0, 2, 5 and 7: 1 + 4 + 32 + 128 = 0xA5, and each checked row has
    // its own frame.
    EXPECT_EQ(checkedMask(d), 0xA5);
    EXPECT_EQ(d.frameRects().size(), 4);
    d.bnDefault->click();
    EXPECT_EQ(rowTexts(d), QString::fromLatin1(kDefaultTexts));
    EXPECT_EQ(checkedMask(d), 0);
    EXPECT_EQ(enabledMask(d), 0);
    EXPECT_TRUE(d.frameRects().isEmpty());
    d.bnCancel->click();
    EXPECT_EQ(d.result(), QDialog::Rejected);

    // Flag and limits in the model are written by OK only, so Cancel after Default keeps them. The
    // block copy was cleared by Default at once, and Cancel does not bring it back.
    EXPECT_TRUE(m.fTimingViolation);
    EXPECT_EQ(std::memcmp(m.i16Timing, limits, sizeof limits), 0);
    EXPECT_TRUE(timingFieldsClear(m.block()));
    // Nothing else of the block copy moved.
    TRIG expected = before;
    expected.bytes()[345] &= quint8(~0x20);
    std::memset(expected.bytes() + 347, 0, 16);
    EXPECT_EQ(std::memcmp(&m.block(), &expected, sizeof expected), 0);
}

TEST(I3CTimingViolation, ValidatorRefusesKeystrokes) {
    TRIG t = violationDefaultsAt(200000000);
    I3C_ClauseStruct m(&t);
    cSetI3CTimingViolationDlg d(&m);
    // The row must be checked first: a disabled line edit ignores key events, and the refusals
    // below would then pass for the wrong reason.
    d.check(4)->click();
    QLineEdit* e = d.edit(4);
    // Real key events are needed because setText() does not consult the validator. It also leaves
    // the cursor at the end, so a typed character is appended.
    auto type = [e](int key, const char* text) {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString::fromLatin1(text));
        QApplication::sendEvent(e, &press);
    };
    e->setText(QStringLiteral("28670"));
    type(Qt::Key_1, "1"); // 286701: past the maximum
    EXPECT_EQ(e->text(), QStringLiteral("28670"));
    type(Qt::Key_A, "a");
    EXPECT_EQ(e->text(), QStringLiteral("28670"));
    type(Qt::Key_0, "0");
    EXPECT_EQ(e->text(), QStringLiteral("286700"));
    e->setText(QString());
    // A validator blocks only input it calls invalid. A lone 3 may still grow into 30, so it is
    // accepted as intermediate.
    type(Qt::Key_3, "3"); // under 5 can stand while typing
    EXPECT_EQ(e->text(), QStringLiteral("3"));
}

TEST(I3CTimingViolation, FramesFollowTheCheckBoxes) {
    TRIG t = violationDefaultsAt(200000000);
    I3C_ClauseStruct m(&t);
    cSetI3CTimingViolationDlg d(&m);
    EXPECT_EQ(QPixmap(QStringLiteral(":/image/res/I3C_Timming.PNG")).size(), QSize(582, 246));
    // The area on the dialog is 581 x 251 while the image is 582 x 246, so the two sizes are
    // checked separately and must not be derived from each other.
    EXPECT_EQ(d.pictureRect(), QRect(330, 50, 581, 251));
    // The expected frames are written relative to the picture's corner and moved by this offset
    // into dialog coordinates.
    const QPoint o(330, 50);

    d.check(5)->click(); // tBUF
    d.check(7)->click(); // tHIGH
    d.check(0)->click(); // tSU;STA
    EXPECT_EQ(d.frameRects(),
              (QVector<QRect>{QRect(35, 90, 45, 35).translated(o), QRect(145, 210, 40, 35).translated(o),
                              QRect(503, 50, 22, 168).translated(o)}));
    // Unchecking row 7 takes away the frame at (145, 210). The new frames for rows 3 and 6 land
    // before (503, 50), which was there already, so the list does not follow the order of the
    // clicks.
    d.check(7)->click();
    d.check(3)->click(); // tHD;DAT
    d.check(6)->click(); // tLOW
    EXPECT_EQ(d.frameRects(),
              (QVector<QRect>{QRect(35, 90, 45, 35).translated(o), QRect(170, 15, 45, 35).translated(o),
                              QRect(185, 210, 40, 35).translated(o), QRect(503, 50, 22, 168).translated(o)}));
    // grab() renders the dialog into a pixmap without showing it, which is how painting can be
    // exercised offscreen.
    EXPECT_FALSE(d.grab().isNull()); // the paint routine runs with the frames
    d.bnDefault->click();
    EXPECT_TRUE(d.frameRects().isEmpty());
}

TEST(I3CTimingViolation, TriggerDialogEncodesTheLimits) {
    const struct {
        quint64 rate;
        // Expected block fields of rows 0 and 6, in sample periods: 200 units of 5 ns are 200
        // counts at 200 MHz and 100 counts at 100 MHz.
        quint16 field0, field6;
        const char* reopen;
    } cases[] = {
        // 1000 ns and 805 ns are 200 and 161 units of 5 ns.
        {200000000, 200, 161, "1000 800 50 25 800 2500 805 300"},
        // At 100 MHz a field counts 10 ns: 161 / 2 reads back as 800 ns.
        {100000000, 100, 80, "1000 800 50 25 800 2500 800 300"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rate);
        TRIG t = violationDefaultsAt(c.rate);
        {
            I3C_Trigger dlg(&t, 0, 16, nullptr);
            QString title;
            // The hook stands in for running the sub-dialog, so the button click below drives it
            // from code instead of waiting for a user. It returns the result the trigger dialog
            // then acts on.
            I3C_Trigger::runSubDialog = [&title](QDialog* d) {
                title = d->windowTitle();
                auto* v = qobject_cast<cSetI3CTimingViolationDlg*>(d);
                v->check(0)->click();
                v->edit(0)->setText(QStringLiteral("1000"));
                v->check(6)->click();
                v->edit(6)->setText(QStringLiteral("805"));
                v->bnOK->click();
                return d->result();
            };
            dlg.bnTimingViolation->click();
            // The hook is static and the lambda holds a reference to a local, so it must be
            // cleared before that local goes out of scope.
            I3C_Trigger::runSubDialog = nullptr;
            EXPECT_EQ(title, QStringLiteral("Timing Violation Settings"));
            EXPECT_TRUE(dlg.model()->fTimingViolation);
            // The model counts 5 ns units whatever the rate: 805 / 5 = 161 in both cases. Scaling
            // to the sample period shows up in the block after the trigger dialog's own OK.
            EXPECT_EQ(dlg.model()->i16Timing[6], 161);
            dlg.bnOK->click();
        }
        EXPECT_EQ(t.bytes()[345] & 0x20, 0x20);
        EXPECT_EQ(qFromLittleEndian<quint16>(t.bytes() + 347), c.field0);
        // Row 6 is at 347 + 2 * 6 = 359. Row 1, at 349, was left unchecked and must be stored as
        // 0.
        EXPECT_EQ(qFromLittleEndian<quint16>(t.bytes() + 359), c.field6);
        EXPECT_EQ(qFromLittleEndian<quint16>(t.bytes() + 349), 0);

        I3C_Trigger again(&t, 0, 16, nullptr);
        QString texts;
        // No mask can be -1, so the value shows if the hook was not called.
        int checked = -1;
        I3C_Trigger::runSubDialog = [&](QDialog* d) {
            auto* v = qobject_cast<cSetI3CTimingViolationDlg*>(d);
            texts = rowTexts(*v);
            checked = checkedMask(*v);
            v->bnCancel->click();
            return d->result();
        };
        again.bnTimingViolation->click();
        I3C_Trigger::runSubDialog = nullptr;
        EXPECT_EQ(texts, QString::fromLatin1(c.reopen));
        // Bits 0 and 6, the two rows checked before: 1 + 64 = 0x41. Both survive the trip through
        // the block even where the value was rounded.
        EXPECT_EQ(checked, 0x41);
    }
}

} // namespace
