// The single-level trigger's channel buttons and its label table as the
// trigger dialog shows them: layout, the condition menu, the one-edge rule,
// the condition icons, and the label table edited through its delegate.
#include "engine/la/capture/LaTrigCondition.h"
#include "widgets/la/capture/LaChannelTrigger.h"
#include "widgets/la/capture/LaLabelModelItemDelegate.h"
#include "widgets/waveform/WaveformArea.h"
#include "tests/engine/foundation/EnvFixture.h"
#include "tests/common/ViewKit.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QTableView>

namespace {

QAction* menuAction(QMenu* menu, const char* text) {
    for (QAction* a : menu->actions())
        if (a->text() == QLatin1String(text))
            return a;
    return nullptr;
}

// Clicks channel i's button and picks the condition from its menu.
void choose(LaChannelTrigger& t, int i, const char* text) {
    t.button(i)->click();
    ASSERT_EQ(t.openMenuIndex(), i);
    QAction* a = menuAction(t.conditionMenu(), text);
    ASSERT_TRUE(a);
    a->trigger();
}

bool opaque(const QImage& img, int x, int y) {
    return qAlpha(img.pixel(x, y)) > 0;
}

} // namespace

TEST(LaChannelTrigger, ButtonLayout) {
    struct {
        int w, h, channel;
        QRect geometry;
    } const cases[] = {
        {490, 330, 0, QRect(430, 10, 51, 31)}, {490, 330, 7, QRect(10, 10, 51, 31)},
        {490, 330, 8, QRect(430, 50, 51, 31)}, {490, 330, 15, QRect(10, 50, 51, 31)},
        {250, 170, 9, QRect(190, 30, 21, 11)}, // (250 - 90) / 8 = 20, (170 - 90) / 8 = 10
    };
    for (const auto& c : cases) {
        QWidget page;
        page.resize(c.w, c.h);
        LaChannelTrigger t(16, &page);
        EXPECT_EQ(t.geometry(), QRect(0, 0, c.w, c.h));
        EXPECT_EQ(t.button(c.channel)->geometry(), c.geometry) << c.w << " " << c.channel;
        EXPECT_EQ(t.button(c.channel)->text(), QString::number(c.channel));
    }
    // A page resized later lays the buttons out anew when it shows.
    QWidget page;
    page.resize(100, 100);
    LaChannelTrigger t(16, &page);
    page.resize(490, 330);
    page.show();
    EXPECT_EQ(t.button(0)->geometry(), QRect(430, 10, 51, 31));
}

TEST(LaChannelTrigger, ConditionsThroughTheMenu) {
    QWidget page;
    page.resize(490, 330);
    LaChannelTrigger t(20, &page);
    page.show();
    int edges = 0;
    QObject::connect(&t, &LaChannelTrigger::sig_SelEdgeTrig, [&edges] { ++edges; });

    // A new widget is all don't care: storing clears the stage.
    LA_TRIG_SETTING s;
    std::memset(&s, 0xFF, sizeof s);
    t.storeCondition(0, s.words);
    EXPECT_EQ(s.words[64] | s.words[80] | s.words[96] | s.words[112], 0);
    EXPECT_EQ(s.words[65], 0xFFFF);

    QStringList texts;
    for (QAction* a : t.conditionMenu()->actions())
        texts << a->text();
    EXPECT_EQ(texts, (QStringList{"Low", "High", "Any", "Rising", "Falling", "Either"}));

    choose(t, 1, "High");
    choose(t, 3, "Rising");
    choose(t, 5, "Falling");
    EXPECT_EQ(edges, 2);
    EXPECT_EQ(t.button(3)->condition, kTrigAny);
    EXPECT_EQ(t.button(5)->condition, kTrigFalling);
    EXPECT_EQ(t.button(1)->condition, kTrigHigh);
    choose(t, 17, "Low"); // no bit in the words
    t.storeCondition(0, s.words);
    EXPECT_EQ(s.words[64], 0x2);
    EXPECT_EQ(s.words[80], 0x2);
    EXPECT_EQ(s.words[96], 0);
    EXPECT_EQ(s.words[112], 0x20);

    // Loaded back: channel 17 has no bits and is don't care again.
    LaChannelTrigger other(20, &page);
    other.loadCondition(0, s.words);
    for (int i = 0; i < 20; ++i) {
        const int expect = i == 1 ? kTrigHigh : i == 5 ? kTrigFalling : kTrigAny;
        EXPECT_EQ(other.button(i)->condition, expect) << i;
    }

    t.clearEdgeConditions();
    EXPECT_EQ(t.button(5)->condition, kTrigAny);
    EXPECT_EQ(t.button(1)->condition, kTrigHigh);
    t.setAllDontCare();
    EXPECT_EQ(t.button(1)->condition, kTrigAny);

    // A choice with no button behind it changes nothing.
    t.on_TrigBtnClicked(); // no sender
    EXPECT_EQ(t.openMenuIndex(), -1);
    menuAction(t.conditionMenu(), "Rising")->trigger();
    EXPECT_EQ(edges, 2);
    t.button(2)->setEnabled(false);
    EXPECT_FALSE(t.button(2)->grab().isNull()); // the disabled look paints
}

TEST(LaChannelTrigger, ConditionIcons) {
    // Each icon shows its glyph and lets the background through.
    const QImage low = LaChannelTrigger::buttonIcon(kTrigLow).toImage();
    ASSERT_EQ(low.size(), QSize(12, 16));
    EXPECT_TRUE(opaque(low, 5, 12));
    EXPECT_FALSE(opaque(low, 5, 3));
    const QImage strip = LaChannelTrigger::conditionStrip({kTrigLow, kTrigHigh, kTrigAny}).toImage();
    ASSERT_EQ(strip.size(), QSize(36, 16));
    EXPECT_TRUE(opaque(strip, 5, 12));
    EXPECT_FALSE(opaque(strip, 5, 3));
    EXPECT_TRUE(opaque(strip, 12 + 5, 3));
    EXPECT_FALSE(opaque(strip, 12 + 5, 12));
    EXPECT_TRUE(LaChannelTrigger::conditionStrip({}).isNull());
    EXPECT_FALSE(LaChannelTrigger::menuIcon(kTrigEither).isNull());
}

class LabelTableTest : public EnvFixture {};

TEST_F(LabelTableTest, RowsOfTheViewEditedInTheTable) {
    sxatest::SessionView view(false, 16, 1, nullptr);
    LaLabelTable& table = view.labelTable();
    while (table.count() > 0)
        table.removeAt(table.count() - 1);
    CHINFO r;
    zeroChInfo(r);
    initChannelLabel(r, 2, 20);
    ASSERT_TRUE(table.append(r));
    freeChInfo(r);
    initBusLabel(r, 0, 8, 20);
    ASSERT_TRUE(table.append(r));
    freeChInfo(r);
    initStackedScopeLabel(r, 0, false, 20);
    ASSERT_TRUE(table.append(r));
    freeChInfo(r);
    zeroChInfo(r);
    r.iLabelType = LABEL_PROTOCOL;
    setLabelName(r, "BUS_I2C");
    ASSERT_TRUE(table.append(r));
    freeChInfo(r);

    const QVector<LaLabelRow> rows = labelRowsOfView(&view);
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(rows[0].channels, QVector<qint32>{2});
    EXPECT_EQ(rows[1].kind, 1);
    EXPECT_EQ(rows[1].channels.size(), 8);
    EXPECT_EQ(rows[2].name, "BUS_I2C");
    EXPECT_TRUE(rows[2].channels.isEmpty()); // no decoder gives its channels
    EXPECT_TRUE(labelRowsOfView(nullptr).isEmpty());

    LA_TRIG_SETTING block{};
    QTableView tv;
    LaLabelModel model(rows, &block, 0);
    LaLabelModelItemDelegate delegate(&model, &tv, &tv);
    tv.setModel(&model);
    tv.setItemDelegate(&delegate);
    tv.resize(500, 300);
    tv.show();
    EXPECT_FALSE(tv.grab().isNull()); // every kind of cell paints

    // A channel row: the condition menu.
    tv.edit(model.index(0, 2));
    QPointer<QMenu> menu = tv.viewport()->findChild<QMenu*>();
    ASSERT_TRUE(menu);
    ASSERT_EQ(menu->actions().size(), 6);
    EXPECT_EQ(menu->actions().at(3)->data().toInt(), 0 << 8 | 3);
    menu->actions().at(3)->trigger();
    EXPECT_EQ(model.block().words[96], 0x4);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(menu.isNull());

    // A menu closed without a choice ends the edit as well.
    tv.edit(model.index(0, 2));
    menu = tv.viewport()->findChild<QMenu*>();
    ASSERT_TRUE(menu);
    menu->hide();
    for (int i = 0; i < 5 && menu; ++i) {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    EXPECT_TRUE(menu.isNull());
    EXPECT_EQ(model.block().words[96], 0x4);

    // A bus row: the value edit, committed on Return.
    tv.edit(model.index(1, 2));
    QPointer<QLineEdit> edit = tv.viewport()->findChild<QLineEdit*>();
    ASSERT_TRUE(edit);
    EXPECT_EQ(edit->text(), "XXh");
    EXPECT_EQ(edit->toolTip(), LaLabelModel::syntaxText());
    edit->setText("5Ah");
    emit edit->returnPressed();
    EXPECT_EQ(model.block().words[64], 0x5A);
    EXPECT_EQ(model.block().words[80], 0xFF);
    EXPECT_EQ(model.data(model.index(1, 2), LaLabelModel::ValueTextRole).toString(), "5Ah");
    EXPECT_EQ(model.block().words[96], 0x4); // the edge stays
    // Only the value column has an editor.
    EXPECT_EQ(delegate.createEditor(tv.viewport(), QStyleOptionViewItem(), model.index(1, 0)), nullptr);
}
