// The channel-number edit and the entry that ties it to a spin box, and the
// icon blit of settings dialogs.
#include "engine/plugins/PluginInterface.h"
#include "widgets/plugins/BlitBitmap.h"
#include "widgets/plugins/ChannelEntry.h"
#include "widgets/plugins/VqChCEdit.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFocusEvent>
#include <QImage>
#include <QKeyEvent>
#include <QPainter>
#include <QPixmap>
#include <QSpinBox>

namespace {

// The event goes straight to the widget, so no window has to be shown or hold the focus. sendEvent
// returns after the handler has run, and the text can be checked at once.
void focusOut(QWidget* w) {
    QFocusEvent e(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(w, &e);
}

void type(QWidget* w, int key, const QString& text) {
    QKeyEvent e(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(w, &e);
}

TEST(VqChCEdit, TypingFilter) {
    VqChCEdit edit;
    // The caret matters in letter mode only. Position 0 takes a group letter and no digit, and
    // backspace is refused at 0 and 1, because at 1 it would delete the letter that has to stay in
    // front.
    struct Case {
        bool letters;
        const char* text; // "\b" for backspace
        int caret;
        bool taken;
    };
    const Case cases[] = {
        {false, "7", 0, true},  {false, "A", 0, false}, {false, "\b", 0, true}, {false, "-", 1, false},
        {true, "a", 0, true},   {true, "B", 0, true},   {true, "C", 0, false},  {true, "5", 0, false},
        {true, "5", 1, true},   {true, "b", 2, true},   {true, "x", 2, false},  {true, "\b", 0, false},
        {true, "\b", 1, false}, {true, "\b", 2, true},
    };
    for (const Case& c : cases) {
        edit.setLetterMode(c.letters);
        // Backspace is recognised by its key code and comes without text; the other cases pass key
        // 0, so their text alone decides.
        const bool back = c.text[0] == '\b';
        EXPECT_EQ(edit.acceptsKey(back ? Qt::Key_Backspace : 0,
                                  back ? QString() : QString::fromLatin1(c.text), c.caret),
                  c.taken)
            << c.letters << " '" << c.text << "' at " << c.caret;
    }
    // Through the key events: in letter mode only a letter starts the text.
    edit.setLetterMode(true);
    edit.clear();
    // The 5 is refused at the start, b and 1 are taken, and x is refused. The b stays in lower
    // case while typing; capitals come when the focus leaves.
    type(&edit, Qt::Key_5, "5");
    type(&edit, Qt::Key_B, "b");
    type(&edit, Qt::Key_1, "1");
    type(&edit, Qt::Key_X, "x");
    EXPECT_EQ(edit.text(), "b1");
}

TEST(VqChCEdit, LeavingTheFocusTidiesTheText) {
    // The limit is a number of channels, with -1 for none, so the highest channel is one less:
    // "A9" with limit 4 becomes "A3". A limit of 0 still leaves channel 0. An unknown letter turns
    // into A, and empty text into the first channel.
    struct Case {
        bool letters;
        int limit;
        const char* in;
        const char* out;
    };
    const Case cases[] = {
        {true, -1, "c7", "A7"}, {true, 4, "A9", "A3"}, {true, -1, "b12", "B12"}, {true, -1, "", "A0"},
        {false, -1, "", "0"},   {false, 8, "12", "7"}, {false, -1, "007", "7"},  {true, 0, "A5", "A0"},
    };
    for (const Case& c : cases) {
        VqChCEdit edit;
        edit.setLetterMode(c.letters);
        edit.setLimit(c.limit);
        // setText does not pass through the key filter, so texts that could not be typed reach the
        // tidying as well.
        edit.setText(c.in);
        focusOut(&edit);
        EXPECT_EQ(edit.text(), c.out) << c.in << " limit " << c.limit;
    }
}

// More than two groups of 32: the edit takes the letters the channels have
// and keeps them, so the entry reads the channel the text names.
TEST(ChannelEntry, GroupLettersBeyondB) {
    // 96 channels make three groups, named A to C or, with the second flag, B to D. "C5" is 2 * 32
    // + 5 = 69. Counted from B, "C40" is 32 + 40 = 72 and is rewritten as "D8". "C99" would be
    // 163, so it is cut to 95, which is "C31".
    struct Case {
        uint32_t flags;
        const char* typed; // the first key, then the rest as text
        bool taken;
        const char* in;
        const char* out;
        int channel;
    };
    const uint32_t letters = VQ_DISPLAY_GROUP_LETTERS;
    const uint32_t fromB = VQ_DISPLAY_GROUP_LETTERS | VQ_DISPLAY_GROUPS_FROM_B;
    const Case cases[] = {
        {letters, "c", true, "c5", "C5", 69},   {letters, "E", false, "E5", "A5", 5},
        {fromB, "D", true, "D7", "D7", 71},     {fromB, "e", false, "C40", "D8", 72},
        {letters, "B", true, "C99", "C31", 95}, // past the last channel
    };
    for (const Case& c : cases) {
        VqChCEdit edit;
        QSpinBox spin;
        ChannelEntry entry;
        entry.bind(&edit, &spin, 96, c.flags);
        // bind has to come first, since it tells the edit which letters the channels have.
        EXPECT_EQ(edit.acceptsKey(0, c.typed, 0), c.taken) << c.typed;
        edit.setText(c.in);
        focusOut(&edit);
        EXPECT_EQ(edit.text(), c.out) << c.in;
        EXPECT_EQ(entry.get(), c.channel) << c.in;
    }
}

TEST(ChannelEntry, TextAndParse) {
    // Numbers outside the range are cut, not refused: "B3" is 35 but becomes 15 with 16 channels,
    // and "A2" becomes 0 when the groups start at B. A count of 0 allows channels up to 255. A
    // letter without a number, or a number without its letter, names no channel.
    struct Case {
        uint32_t flags;
        int channels;
        const char* text;
        int channel; // -1: no channel
    };
    const uint32_t letters = VQ_DISPLAY_GROUP_LETTERS;
    const uint32_t fromB = VQ_DISPLAY_GROUP_LETTERS | VQ_DISPLAY_GROUPS_FROM_B;
    const Case cases[] = {
        {letters, 64, "B3", 35}, {letters, 64, " \tA7", 7}, {letters, 64, "b31", 63}, {letters, 16, "B3", 15},
        {fromB, 64, "C2", 34},   {fromB, 64, "A2", 0},      {letters, 64, "3", -1},   {letters, 64, "B", -1},
        {0, 64, "42", 42},       {0, 64, "x1", -1},         {0, 0, "300", 255},       {0, 64, "", -1},
    };
    for (const Case& c : cases) {
        // A plain line edit neither filters nor tidies, so parse sees the text exactly as given.
        QLineEdit edit;
        QSpinBox spin;
        ChannelEntry entry;
        entry.bind(&edit, &spin, c.channels, c.flags);
        edit.setText(c.text);
        int n = -1;
        EXPECT_EQ(entry.parse(&n), c.channel >= 0) << c.text;
        if (c.channel >= 0)
            EXPECT_EQ(n, c.channel) << c.text;
    }
    EXPECT_EQ(ChannelEntry::text(35, letters), "B3");
    EXPECT_EQ(ChannelEntry::text(35, fromB), "C3");
    EXPECT_EQ(ChannelEntry::text(35, 0), "35");
}

TEST(ChannelEntry, EditAndSpinBoxStayInStep) {
    VqChCEdit edit;
    QSpinBox spin, other;
    ChannelEntry entry;
    entry.bind(&edit, &spin, 40, VQ_DISPLAY_GROUP_LETTERS);
    EXPECT_EQ(entry.highest(), 39);
    EXPECT_EQ(spin.maximum(), 39);
    EXPECT_TRUE(edit.letterMode());
    EXPECT_EQ(edit.limit(), 40);

    entry.set(33);
    EXPECT_EQ(spin.value(), 33);
    EXPECT_EQ(edit.text(), "B1");
    // 0x10005 keeps its lower 16 bits, 5; without the cut it would end at the highest channel, as
    // 500 does below.
    entry.set(0x10005); // cut to 16 bits
    EXPECT_EQ(entry.get(), 5);
    entry.set(500);
    EXPECT_EQ(entry.get(), 39);

    edit.setText("?");
    EXPECT_EQ(entry.get(), 39); // the spin box's value when the text names none

    int result = 0;
    edit.setText("A30");
    // A spin box that is not the bound one is turned away, and the result stays untouched.
    EXPECT_FALSE(entry.upDown(&other, 1, &result));
    EXPECT_EQ(result, 0);
    // The step starts from the channel that the text names: 30 + 5 = 35, which is "B3".
    EXPECT_TRUE(entry.upDown(&spin, 5, &result));
    EXPECT_EQ(result, 1);
    EXPECT_EQ(spin.value(), 35);
    EXPECT_EQ(edit.text(), "B3");
    EXPECT_TRUE(entry.upDown(&spin, 10, &result));
    EXPECT_EQ(spin.value(), 39); // within the range
    EXPECT_TRUE(entry.upDown(&spin, -100, &result));
    EXPECT_EQ(edit.text(), "A0");

    // No call on the entry is made here, so the text can only change if the entry follows the spin
    // box itself.
    spin.setValue(34); // the spin box's own arrows
    EXPECT_EQ(edit.text(), "B2");
}

TEST(BlitBitmap, RasterOperations) {
    QPixmap source(2, 1);
    source.fill(QColor(0x0F, 0xF0, 0x00));
    struct Case {
        uint32_t op;
        QRgb out;
    };
    // Worked by channel against the target F0 33 33: AND with 0F F0 00 gives 00 30 00, and OR
    // gives FF F3 33.
    const Case cases[] = {{vqplugin::kSrcCopy, qRgb(0x0F, 0xF0, 0x00)},
                          {vqplugin::kSrcAnd, qRgb(0x00, 0x30, 0x00)},
                          {vqplugin::kSrcPaint, qRgb(0xFF, 0xF3, 0x33)}};
    for (const Case& c : cases) {
        QImage target(3, 1, QImage::Format_RGB32);
        target.fill(QColor(0xF0, 0x33, 0x33));
        {
            QPainter p(&target);
            // One pixel goes to x = 1 of the target, so the pixel at x = 0 shows whether the blit
            // keeps to its rectangle.
            vqplugin::blitBitmap(&p, 1, 0, 1, 1, source, 1, 0, c.op);
        }
        EXPECT_EQ(target.pixel(1, 0), c.out) << std::hex << c.op;
        EXPECT_EQ(target.pixel(0, 0), qRgb(0xF0, 0x33, 0x33)) << std::hex << c.op;
    }
    // XOR twice gives the target back.
    QImage target(1, 1, QImage::Format_RGB32);
    target.fill(QColor(0xF0, 0x33, 0x33));
    QPainter p(&target);
    // The first pass turns F0 33 33 into FF C3 33, and the second turns that back: FF ^ 0F = F0
    // and C3 ^ F0 = 33.
    vqplugin::blitBitmap(&p, 0, 0, 1, 1, source, 0, 0, vqplugin::kSrcInvert);
    EXPECT_NE(target.pixel(0, 0), qRgb(0xF0, 0x33, 0x33));
    vqplugin::blitBitmap(&p, 0, 0, 1, 1, source, 0, 0, vqplugin::kSrcInvert);
    p.end();
    EXPECT_EQ(target.pixel(0, 0), qRgb(0xF0, 0x33, 0x33));
}

} // namespace
