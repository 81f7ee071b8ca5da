// Label operations of the waveform view on its label table: default rows and
// their wrap-around, buses, merging, decomposing, repeated names, deletion
// with its confirmation, and the protocol-analyzer label packet.
#include "widgets/foundation/vQMessageBox.h"
#include "engine/la/decode/LaCaptureSession.h"
#include "widgets/waveform/ChannelLabel.h"
#include "widgets/waveform/WaveformArea.h"
#include "widgets/waveform/WaveformLabelOperations.h"
#include "tests/engine/foundation/EnvFixture.h"
#include "tests/common/ViewKit.h"

#include <QAction>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollBar>

#include <cstring>
#include <functional>

namespace {

// "name:kind:ch,ch" per row.
QStringList describe(WaveformArea& v) {
    // Kinds appear as numbers: 0 is a channel, 1 a bus, 2 a protocol row and 5 a scope row, as the
    // expected lists below show.
    QStringList out;
    LaLabelTable& t = v.labelTable();
    for (int i = 0; i < t.count(); ++i) {
        const CHINFO& r = t.row(i);
        QStringList ch;
        for (int k = 0; k < r.iChCount; ++k)
            ch << QString::number(r.piChList[k]);
        out << QStringLiteral("%1:%2:%3").arg(labelName(r)).arg(r.iLabelType).arg(ch.join(','));
    }
    return out;
}

// Puts a record in with exactly the given kind and channels, where the other add calls choose some
// of these themselves. A failed assertion leaves this helper alone, not the calling test, which
// then goes on and fails on its table contents.
void addRecord(WaveformArea& v, int kind, const QString& name, QVector<qint32> ch) {
    CHINFO r{};
    zeroChInfo(r);
    r.iLabelType = kind;
    r.iHeight = 30;
    r.iDecoderIdx = -1;
    setLabelName(r, name);
    setChannels(r, ch.constData(), ch.size());
    ASSERT_TRUE(v.labelOperations().onAddLabel(&r));
    freeChInfo(r);
}

// The click carries the consent, not the return value: the hook that declines in
// DeclinedConfirmationChangesNothing returns 0 too. A box without a Yes button, such as a refusal
// message, passes through untouched.
int clickYes(QMessageBox& box) {
    for (QAbstractButton* b : box.buttons())
        if (b->text() == QStringLiteral("Yes"))
            b->click();
    return 0;
}

class LabelOperationsTest : public EnvFixture {
protected:
    // With the default 16 channels the last one is 15, which the wrap-around cases rely on. The
    // size is set before the layout is computed, so rows are placed for 900 by 400 pixels.
    std::unique_ptr<WaveformArea> makeView(int channels = 16) {
        auto v = std::make_unique<sxatest::SessionView>(false, channels, 1, nullptr);
        v->resize(900, 400);
        v->relayout(true);
        return v;
    }
};

// One row of the table test. Both steps run on the same fresh view and the boxes of both are
// compared with the one expected text, so a setup step must not raise a message itself.
struct Case {
    const char* what;
    std::function<void(WaveformArea&)> setup;
    std::function<void(WaveformArea&)> op;
    QStringList expected;
    QString box; // the message shown, empty for none
};

TEST_F(LabelOperationsTest, OperationsOnTheTable) {
    // Decomposing keeps 28 bytes of the bus name and adds a dash and two digits, 31 bytes in all,
    // the most a label name holds. With 30 bytes this name has to lose its last two.
    const QString name30 = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcd");
    // 30 bytes; the 28-byte cut falls inside the 14th é.
    const QString longUtf8 = "a" + QString(14, QChar(0x00E9)) + "b";
    QString(9, QChar(0x00E9)) + QStringLiteral("0123456789"); // 28 bytes of é, then digits
    // The cases that capture by reference use the two names above, which live until the loop is
    // over. A default bus takes eight channels and is named last channel first, so one that starts
    // at 12 and wraps to 3 reads Bus_[3:12].
    const std::vector<Case> cases = {
        {"next channel skips decode rows",
         [](WaveformArea& v) {
             // The last row is a decode row with placeholder channel 0. Taking the next number
             // from it would give CH-01, so the search has to go back to CH-03 and continue with
             // 4.
             addRecord(v, LABEL_CHANNEL, "CH-03", {3});
             addRecord(v, LABEL_PROTOCOL, "I2C", {0});
         },
         [](WaveformArea& v) { v.labelOperations().onAddDefaultLabel(); },
         {"CH-03:0:3", "I2C:2:0", "CH-04:0:4"},
         {}},
        {"only decode rows start at 0",
         [](WaveformArea& v) { addRecord(v, LABEL_PROTOCOL, "I2C", {0}); },
         [](WaveformArea& v) { v.labelOperations().onAddDefaultLabel(); },
         {"I2C:2:0", "CH-00:0:0"},
         {}},
        {"channel numbering wraps after the last",
         [](WaveformArea& v) { addRecord(v, LABEL_CHANNEL, "X", {15}); },
         [](WaveformArea& v) { v.labelOperations().onAddDefaultLabel(); },
         {"X:0:15", "CH-00:0:0"},
         {}},
        {"bus after a bus ending on the last channel",
         [](WaveformArea& v) {
             // The bus ends on 15, so the next one starts over at 0 instead of at channel 16.
             addRecord(v, LABEL_BUS, "B", {8, 9, 10, 11, 12, 13, 14, 15});
         },
         [](WaveformArea& v) { v.labelOperations().onAddDefaultParallelBus(); },
         {"B:1:8,9,10,11,12,13,14,15", "Bus_[7:0]:1:0,1,2,3,4,5,6,7"},
         {}},
        {"bus wraps past the last channel",
         [](WaveformArea& v) { addRecord(v, LABEL_CHANNEL, "X", {11}); },
         [](WaveformArea& v) { v.labelOperations().onAddDefaultParallelBus(); },
         {"X:0:11", "Bus_[3:12]:1:12,13,14,15,0,1,2,3"},
         {}},
        {"repeated names are made unique",
         [](WaveformArea& v) { v.labelOperations().onAddSpecifiedLabel(3, "SDA"); },
         [](WaveformArea& v) { v.labelOperations().onAddSpecifiedLabel(4, "SDA"); },
         {"SDA:0:3", "SDA(1):0:4"},
         {}},
        {"merge joins the clicked row and the selection",
         [](WaveformArea& v) {
             // Row 0 is clicked but not selected, and still leads the merged bus with its name,
             // place and channel. Z lies between the merged rows, is not selected and must
             // survive.
             addRecord(v, LABEL_CHANNEL, "CLK", {2});
             addRecord(v, LABEL_CHANNEL, "Z", {9});
             addRecord(v, LABEL_BUS, "D", {5, 6});
             v.setRowSelected(2, true);
         },
         [](WaveformArea& v) { v.labelOperations().mergeSelectedLabels(0); },
         {"CLK:1:2,5,6", "Z:0:9"},
         "Do you wish to combine the selected labels?"},
        {"merge below keeps the clicked row's name and order",
         [](WaveformArea& v) {
             // Rows 0 and 1 share channel 1, and the merge keeps the repeat. The clicked row's
             // channel 7 comes first although its row is the lowest, followed by the selection
             // from top to bottom.
             addRecord(v, LABEL_CHANNEL, "A", {1});
             addRecord(v, LABEL_CHANNEL, "B", {1});
             addRecord(v, LABEL_CHANNEL, "C", {7});
             v.setRowSelected(0, true);
             v.setRowSelected(1, true);
         },
         [](WaveformArea& v) { v.labelOperations().mergeSelectedLabels(2); },
         {"C:1:7,1,1"},
         "Do you wish to combine the selected labels?"},
        {"merge refused with a decode row selected",
         [](WaveformArea& v) {
             // One selected decode row is enough to refuse the whole merge: both rows stay as they
             // were and the message replaces the question.
             addRecord(v, LABEL_CHANNEL, "A", {1});
             addRecord(v, LABEL_PROTOCOL, "P", {0});
             v.setRowSelected(1, true);
         },
         [](WaveformArea& v) { v.labelOperations().mergeSelectedLabels(0); },
         {"A:0:1", "P:2:0"},
         "Can't merge Decode or DSO channels"},
        {"decompose puts the channels at the bus position",
         [&](WaveformArea& v) {
             // The bus stands between two channels to show that its parts take its place and push
             // C down, rather than going to the end of the table.
             addRecord(v, LABEL_CHANNEL, "A", {1});
             addRecord(v, LABEL_BUS, name30, {4, 5});
             addRecord(v, LABEL_CHANNEL, "C", {7});
         },
         [](WaveformArea& v) { v.labelOperations().decomposeBusLabel(1); },
         {"A:0:1", name30.left(28) + "-04:0:4", name30.left(28) + "-05:0:5", "C:0:7"},
         {}},
        {"decompose cuts a long name on a character boundary",
         [&](WaveformArea& v) { addRecord(v, LABEL_BUS, longUtf8, {2}); },
         [](WaveformArea& v) { v.labelOperations().decomposeBusLabel(0); },
         {"a" + QString(13, QChar(0x00E9)) + "-02:0:2"},
         {}},
        {"decompose of a channel row is refused",
         [](WaveformArea& v) { addRecord(v, LABEL_CHANNEL, "A", {1}); },
         [](WaveformArea& v) { v.labelOperations().decomposeBusLabel(0); },
         {"A:0:1"},
         "Can't decompose Channel, Protocol or DSO labels"},
        {"delete button removes the selected rows",
         [](WaveformArea& v) {
             // Rows 0 and 2 are not neighbours, so the deletion has to allow for shifting indexes:
             // once R0 is gone, R2 sits at index 1.
             for (int c : {0, 1, 2})
                 v.labelOperations().onAddSpecifiedLabel(c, QString("R%1").arg(c));
             v.setRowSelected(0, true);
             v.setRowSelected(2, true);
         },
         [](WaveformArea& v) { v.labelOperations().onDeleteBnClicked(); },
         {"R1:0:1"},
         "Do you wish to delete all selected labels?"},
        {"device rows replace the table",
         [](WaveformArea& v) { v.labelOperations().onAddSpecifiedLabel(9, "old"); },
         [](WaveformArea& v) {
             // The second list holds scope channels, and scope channel 0 is stored as id 8192. The
             // call replaces the table, so the row named old must be gone.
             v.labelOperations().onAddLabels({0, 1}, {0});
         },
         {"CH-00:0:0", "CH-01:0:1", "DSO CH0:5:8192"},
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The recorded boxes belong to the fixture and would otherwise carry over from the case
        // before.
        boxes.clear();
        boxAnswer = clickYes;
        auto v = makeView();
        c.setup(*v);
        c.op(*v);
        EXPECT_EQ(describe(*v), c.expected);
        // An empty text demands that no box was shown at all, not merely that its text is ignored.
        EXPECT_EQ(boxes, c.box.isEmpty() ? QStringList() : QStringList{c.box});
    }
}

TEST_F(LabelOperationsTest, DeclinedConfirmationChangesNothing) {
    boxAnswer = [](QMessageBox&) { return 0; };
    auto v = makeView();
    v->labelOperations().onAddSpecifiedLabel(1, "A");
    v->labelOperations().onAddSpecifiedLabel(2, "B");
    // Nothing is selected yet, so the question is about all labels. The row is selected after this
    // call for the merge below to have a partner.
    v->labelOperations().onDeleteBnClicked();
    v->setRowSelected(1, true);
    v->labelOperations().mergeSelectedLabels(0);
    EXPECT_EQ(describe(*v), (QStringList{"A:0:1", "B:0:2"}));
    EXPECT_EQ(boxes, (QStringList{"Do you wish to delete all labels?",
                                  "Do you wish to combine the selected labels?"}));
}

TEST_F(LabelOperationsTest, AddMenuPublishesOnlyTheLastTwoAdditions) {
    auto v = makeView();
    int masks = 0, labels = 0;
    qulonglong lastMask = 0;
    QObject::connect(v.get(), &WaveformArea::sig_ChannelMaskUpdate, [&](qulonglong m) {
        ++masks;
        lastMask = m;
    });
    QObject::connect(v.get(), &WaveformArea::sig_LabelUpdate, [&](LPCHINFO, int, LPCHINFO) { ++labels; });
    QAction four(nullptr);
    // The action's number is the count of rows to add.
    four.setData(4);
    v->labelOperations().onAddMenuSelected(&four);
    EXPECT_EQ(v->labelTable().count(), 4);
    EXPECT_FALSE(v->labelOperations().fLabelSignalHold);
    // Each published addition emits from the append and from its own end.
    EXPECT_EQ(masks, labels);
    // Two published additions with two signals each. The first two of the four rows stay silent.
    EXPECT_EQ(masks, 4);
    // The last mask covers channels 0 to 3, so it includes the rows that were added silently.
    EXPECT_EQ(lastMask, 0xFull);
}

TEST_F(LabelOperationsTest, FullTableRefusesAdditions) {
    auto v = makeView();
    QAction many(nullptr);
    many.setData(LaLabelTable::kMaxLabels);
    v->labelOperations().onAddMenuSelected(&many);
    ASSERT_EQ(v->labelTable().count(), LaLabelTable::kMaxLabels);
    EXPECT_FALSE(v->labelOperations().onAddDefaultLabel());
    EXPECT_FALSE(v->labelOperations().onAddDefaultParallelBus());
    EXPECT_FALSE(v->labelOperations().onAddSpecifiedLabel(1, "x"));
    // This call replaces the rows instead of adding to them, so a full table does not stop it and
    // one row is left.
    EXPECT_TRUE(v->labelOperations().onAddLabels({0}, {}));
    EXPECT_EQ(v->labelTable().count(), 1);
}

TEST_F(LabelOperationsTest, LabelUpdateWithTwoSelectedChangesOnlyHeights) {
    auto v = makeView();
    v->labelOperations().onAddSpecifiedLabel(1, "A");
    v->labelOperations().onAddSpecifiedLabel(2, "B");
    v->setRowSelected(0, true);
    v->setRowSelected(1, true);
    v->labelTable().setCurrentRow(0);
    CHINFO r{};
    // Name, channel and height all differ from both rows, so a field copied by mistake would show
    // up.
    initChannelLabel(r, 9, 77);
    setLabelName(r, "NEW");
    v->labelOperations().onLabelUpdate(&r);
    EXPECT_EQ(describe(*v), (QStringList{"A:0:1", "B:0:2"}));
    EXPECT_EQ(v->labelTable().row(0).iHeight, 77);
    EXPECT_EQ(v->labelTable().row(1).iHeight, 77);
    // One selected row takes the whole record.
    v->setRowSelected(1, false);
    // Row 0 is now both the current row and the one selected, so name and channel change too, and
    // the row widget has to show the new name.
    v->labelOperations().onLabelUpdate(&r);
    EXPECT_EQ(describe(*v), (QStringList{"NEW:0:9", "B:0:2"}));
    EXPECT_EQ(v->rowWidget(0)->m_strLabel, "NEW");
    freeChInfo(r);
}

TEST_F(LabelOperationsTest, DeleteMovesTextsUpAndRemovesTheLastWidget) {
    auto v = makeView();
    for (int c : {0, 1, 2})
        v->labelOperations().onAddSpecifiedLabel(c, QString("R%1").arg(c));
    v->labelOperations().onDelLabel(0);
    EXPECT_EQ(describe(*v), (QStringList{"R1:0:1", "R2:0:2"}));
    EXPECT_EQ(v->rowWidget(0)->m_strLabel, "R1");
    // Three rows had three widgets. After the deletion the first two show R1 and R2, and the
    // widget at index 2 is the one that goes.
    EXPECT_EQ(v->rowWidget(2), nullptr);
    v->labelOperations().onDelLabel(5); // outside: nothing
    EXPECT_EQ(v->labelTable().count(), 2);
}

TEST_F(LabelOperationsTest, AnalyzerLabelPacket) {
    auto v = makeView();
    v->labelOperations().onAddSpecifiedLabel(9, "old");
    QByteArray p;
    // After the first byte come the channel count, 2, and the channels 3 and 5. The texts that
    // follow are each preceded by their length: the decoder name, then one name per channel.
    p.append(char(1)).append(char(2)).append(char(3)).append(char(5));
    p.append(char(3)).append("I2C");
    p.append(char(3)).append("SCL").append(char(3)).append("SDA");
    QByteArray quick(390, '\0');
    quick[0] = 1;
    p.append(quick);
    v->labelOperations().onLabelChanged(reinterpret_cast<quint8*>(p.data()));
    // The decode row comes first and lists both channels, then each channel gets its own row. The
    // earlier row is replaced.
    EXPECT_EQ(describe(*v), (QStringList{"Decode:2:3,5", "SCL:0:3", "SDA:0:5"}));
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(v->labelTable().row(i).dwFlags & CHF_MAPPED_PORT);
    // The decoder name can be read from a channel row too, not just from the decode row.
    EXPECT_EQ(decoderName(v->labelTable().row(1)), "I2C");
}

} // namespace

namespace {

// A 390-byte quick-setup record: first settings word, role channels.
QByteArray quickRecord(qint32 word0, QVector<qint16> roles) {
    // The role channels are 16-bit values from byte 132 on and their count fills the last two
    // bytes, at 388. There is room for (388 - 132) / 2 = 128 roles, and a longer list would run
    // into the count.
    QByteArray r(390, '\0');
    r[0] = 1;
    // Byte 1 is not aligned for a 32-bit value, so the word is copied rather than assigned through
    // a cast pointer.
    std::memcpy(r.data() + 1, &word0, 4);
    for (int k = 0; k < roles.size(); ++k)
        std::memcpy(r.data() + 132 + 2 * k, &roles[k], 2);
    const qint16 n = qint16(roles.size());
    std::memcpy(r.data() + 388, &n, 2);
    return r;
}

TEST_F(LabelOperationsTest, AnalyzerPacketWithSeveralDecodersAndPodB) {
    auto v = makeView();
    v->labelOperations().onAddSpecifiedLabel(9, "old");
    QByteArray p;
    // 200 does not fit a signed char, so the reader has to take the bytes as unsigned. It is also
    // beyond the channels and yields no row, while 33 becomes channel 1 under the pod-B mapping.
    p.append(char(3)).append(char(3)).append(char(33)).append(char(200)).append(char(3));
    p.append(char(2)).append("D0").append(char(2)).append("D3"); // no name for 200
    // The records lie end to end, 390 bytes each, and are passed as an array, so their order has
    // to match the kinds and names below.
    const QByteArray records = quickRecord(4, {34}) + quickRecord(0, {33, 2, 40}) + quickRecord(0, {});
    const char* kinds[] = {"LA", "Bus", "NoSuchDecoder"};
    const char* names[] = {"Clock", "Data", "Proto"};
    v->onLabelChangedEx(reinterpret_cast<quint8*>(p.data()), 3,
                        reinterpret_cast<DecodeDataSetting*>(const_cast<char*>(records.constData())), kinds,
                        names, false);
    // The kind text decides the row: LA gives a channel, Bus a bus, and an unknown decoder name a
    // protocol row with placeholder 0. Role channels such as 34 are stored as given, while packet
    // channel 33 becomes 1.
    EXPECT_EQ(describe(*v), (QStringList{"Clock:0:34", "Data:1:33,2,40", "Proto:2:0", "D0:0:1", "D3:0:3"}));
    EXPECT_TRUE(v->podBMapping());
    EXPECT_TRUE(v->session().holdDecode());
    const LaLabelTable& t = v->labelTable();
    // The colour follows the first settings word, 4, and not the role channel 34.
    EXPECT_EQ(t.row(0).iColorIdx, defaultChannelColor(4));
    EXPECT_EQ(t.row(1).iHeight, 3 * t.row(3).iHeight); // H x role count
    EXPECT_EQ(t.row(2).iHeight, t.row(3).iHeight);     // no roles: H
    EXPECT_EQ(t.row(2).iDecoderIdx, -1);
    EXPECT_TRUE(t.row(0).dwFlags & CHF_MAPPED_PORT);
    EXPECT_TRUE(t.row(2).dwFlags & CHF_EXPANDED);
}

} // namespace

// Row widgets in the view's pixels, against the corner buttons.
TEST_F(LabelOperationsTest, NewRowsComeIntoViewClearOfTheCornerButtons) {
    auto v = makeView();
    v->show(); // the buttons' visibility matters, not the window's
    const QRect label = v->mapping().rcLabel;
    // Row widgets are placed relative to the label area, so they are moved by its corner before
    // being compared with the buttons.
    auto inView = [&](int i) { return v->rowWidget(i)->geometry().translated(label.topLeft()); };
    for (int i = 0; i < 40; ++i) {
        ASSERT_TRUE(v->labelOperations().onAddDefaultLabel(true));
        // Read straight after the addition, with no events processed between, so the scrolling
        // must be complete when the call returns.
        const QRect r = inView(i);
        EXPECT_TRUE(label.contains(r)) << i;
        EXPECT_FALSE(r.intersects(v->viewState().pAddLabelBtn->geometry())) << i;
        EXPECT_FALSE(r.intersects(v->viewState().pDelLabelBtn->geometry())) << i;
    }
    // Back at the top the rows under the buttons are a scroll away: at the
    // bar's end the last row sits above them.
    QScrollBar* bar = v->findChild<QScrollBar*>("wdVScrollBar");
    ASSERT_TRUE(bar);
    // A scroll bar reports a change only when its value differs. Going to 0 first makes the jump
    // to the end a real change even if the bar was already there.
    bar->setValue(0);
    bar->setValue(bar->maximum());
    EXPECT_LT(inView(39).bottom(), v->viewState().pDelLabelBtn->geometry().top());
}
