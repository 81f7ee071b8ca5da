// The line-code plug-in through its exports as the host loads it: plug-in
// information and texts, the report, the drawing of the decoded items, and the
// settings dialog driven while it runs modally.
#include "LineCode.h"
#include "engine/plugins/VqG_Recorder.h"
#include "tests/plugins/i2c/I2cPlugin.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QImage>
#include <QPainter>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTimer>

#include <cstring>
#include <functional>
#include <vector>

using namespace lctest;
using namespace linecode;

namespace {

// Fixture for the tests that call the plug-in through its function pointers. Each test gets a
// fresh context with the plug-in's own defaults already applied, so a test sets only the words it
// is about.
class LineCodePlugin : public I2cPluginTest {
protected:
    void SetUp() override {
        loadExports("VqDecode64.so");
        // A fatal assertion inside a called function leaves only that function, so SetUp has to
        // check for one itself before it uses the library.
        ASSERT_FALSE(HasFatalFailure());
        drawItQ = m_lib.fn<PFN_DrawItQ>("DrawItQ");
        // The tests call these pointers without checking them again, so a missing export has to
        // stop the test here.
        ASSERT_TRUE(getPluginInfo && defaultSettings && configDialog && analysis && dataConv && channelName &&
                    columns && deleteNotify && drawIt && drawItQ && setMsgInfo);

        Line(10).hold(0, 10).install();
        fakehost::initContext(&m_ctx, &m_abort);
        defaultSettings(&m_ctx);
        m_ctx.reportTextCallback = fakehost::reportText;
        strcpy(m_ctx.reportName, "LineCodeTestReport");
        // The report pieces live in the fake host and not in the fixture, so text from an earlier
        // test would otherwise count as this one's.
        fakehost::reportPieces().clear();
    }

    // Runs ConfigDialog; `act` gets the open dialog and must close it.
    void run(const std::function<void(QDialog*)>& act) {
        bool acted = false;
        // The timer can fire only once an event loop runs, and that is the dialog's own loop
        // inside configDialog. So the lambda runs while run() is still on the stack, and its
        // captures by reference stay valid.
        QTimer::singleShot(0, [&] {
            QDialog* d = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (!d)
                return;
            acted = true;
            act(d);
        });
        QTimer guard; // never hang on a dialog the test did not find
        guard.setSingleShot(true);
        // If the lambda above finds no modal dialog, configDialog would block for good. After five
        // seconds this rejects every visible top-level dialog, configDialog returns, and `acted`,
        // still false, fails the test.
        QObject::connect(&guard, &QTimer::timeout, [] {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* d = qobject_cast<QDialog*>(w); d && d->isVisible())
                    d->reject();
        });
        guard.start(5000);
        configDialog(&m_ctx);
        EXPECT_TRUE(acted);
    }
    // Finds a widget by type and object name, so the tests depend on those names and not on the
    // layout. The check is an EXPECT because a fatal assertion cannot stand in a function that
    // returns a value.
    template <class T> static T* child(QDialog* d, const char* name) {
        T* w = d->findChild<T*>(QLatin1String(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }

    PFN_DrawItQ drawItQ = nullptr;
};

TEST_F(LineCodePlugin, InformationNamesAndDefaults) {
    EXPECT_EQ(getPluginInfo(nullptr), 0);
    PluginInfo info;
    // The fill makes a field the plug-in leaves unwritten visible: the null columnWidths below
    // passes only if it was really stored, which a zeroed struct would hide.
    memset(&info, 0xAB, sizeof info);
    ASSERT_EQ(getPluginInfo(&info), 1);
    EXPECT_EQ(info.size, 176u);
    EXPECT_EQ(info.version, 0x200u);
    EXPECT_EQ(info.flags, 0x400000DCu);
    EXPECT_EQ(info.roleCount, 1u);
    EXPECT_EQ(info.channelCount2, -1);
    EXPECT_STREQ(info.name, "Line Decoding");
    EXPECT_EQ(info.columnWidths, nullptr);

    char text[64];
    m_ctx.roleChannels[0] = 3;
    ASSERT_EQ(channelName(&m_ctx, 0, text, sizeof text), 1);
    EXPECT_STREQ(text, "3 Data");
    ASSERT_EQ(columns(&m_ctx, text, sizeof text), 1);
    EXPECT_STREQ(text, "Clock,Data");
    EXPECT_EQ(deleteNotify(&m_ctx), 1);

    // Both fills differ from the defaults, so each value checked below must have been written. The
    // flags are replaced, not merged: setting bit 15 in 0x1234 would give 0x9234, not 0x8000. The
    // channel goes from 3 back to 0.
    memset(&m_ctx.settingWords, 0x5A, sizeof m_ctx.settingWords);
    m_ctx.displayFlags = 0x1234;
    ASSERT_EQ(defaultSettings(&m_ctx), 1);
    EXPECT_EQ(m_ctx.settingsFlags, 1);
    EXPECT_EQ(m_ctx.displayFlags, 0x8000u);
    EXPECT_EQ(m_ctx.roleCount, 1);
    EXPECT_EQ(m_ctx.roleChannels[0], 0);
    EXPECT_EQ(m_ctx.settingWords[kRangeWord], 0);
    EXPECT_EQ(m_ctx.settingWords[kModeWord], 0);
    EXPECT_EQ(m_ctx.settingWords[kRateWord], 0);
    EXPECT_EQ(m_ctx.dialogResult, VQ_DIALOG_ACCEPTED);
}

TEST_F(LineCodePlugin, ItemTexts) {
    // The last case passes this list's address as its code, with the flag that says so, so the
    // list must outlive the loop. Its second entry, 0x3C, is the one shown.
    DataConvCodeList list = {};
    list.count = 2;
    list.codes[0] = U;
    list.codes[1] = 0x3C;
    const struct {
        const char* name;
        uint32_t radix, flags;
        uint64_t code;
        const char* text;
    } cases[] = {
        {"unknown", VQ_RADIX_HEX, 0, U, "Unknown"},
        {"no data", VQ_RADIX_HEX, 0, ND, "No Data"},
        {"a byte in hex", VQ_RADIX_HEX, 0, 0xA5, "A5"},
        {"a bit", VQ_RADIX_BIN, 0, 1, "00000001"},
        {"only the low byte is shown", VQ_RADIX_DEC, 0, 0x1FF, "255"},
        {"codes at one position: the last one lasts", VQ_RADIX_HEX, VQ_DISPLAY_CODE_LIST,
         uint64_t(uintptr_t(&list)), "3C"},
    };
    for (const auto& c : cases) {
        m_ctx.displayRadix = c.radix;
        m_ctx.displayFlags = 0x8000u | c.flags;
        // The preset text makes a call that returns 1 but writes nothing fail the comparison
        // instead of reading an uninitialized buffer.
        char text[64] = "x";
        EXPECT_EQ(dataConv(&m_ctx, c.code, text, sizeof text), 1) << c.name;
        EXPECT_STREQ(text, c.text) << c.name;
    }
}

TEST_F(LineCodePlugin, ByteModeReportListsEveryItem) {
    Line l(10, 1);
    l.hold(1, 10);
    const int64_t b = l.now();
    // Two bytes back to back, an idle stretch of 40 units that breaks the run, then a third byte
    // and idle again. Each idle stretch after data gives one Unknown item, hence five items for
    // three bytes.
    l.manchester({0x3C, 0xA5}, true).hold(1, 40).manchester({0x5A}, true).hold(1, 10);
    l.install();
    m_ctx.settingWords[kModeWord] = int32_t(kManchesterIeee | kShowBus);
    m_ctx.displayRadix = VQ_RADIX_HEX;
    const std::vector<::Item> items = decode();
    ASSERT_EQ(items.size(), 5u);
    EXPECT_EQ(header().find("Data") != std::string::npos, true) << header();
    const std::vector<ReportRow> r = rows();
    // The loop indexes the rows, the items and the five expected cells together, so the sizes must
    // agree before it starts.
    ASSERT_EQ(r.size(), items.size());
    const char* cells[] = {"3C", "A5", "Unknown", "5A", "Unknown"};
    for (size_t i = 0; i < r.size(); ++i) {
        EXPECT_EQ(r[i].time, items[i].pos) << i;
        ASSERT_EQ(r[i].cells.size(), 1u) << i;
        EXPECT_EQ(r[i].cells[0], cells[i]) << i;
    }
    EXPECT_EQ(r[0].time, b);

    // Bit 9 of the display flags, or bit mode, gives no report.
    m_ctx.displayFlags |= 0x200;
    EXPECT_EQ(decode().size(), 5u);
    EXPECT_TRUE(rows().empty());
    // The flags go back to their default first, so that the missing kShowBus alone accounts for
    // the empty report.
    m_ctx.displayFlags = 0x8000;
    m_ctx.settingWords[kModeWord] = int32_t(kManchesterIeee);
    EXPECT_FALSE(decode().empty());
    EXPECT_TRUE(rows().empty());
}

// The drawn trace of items for a span: the points of the one polyline.
struct Drawn {
    // The points are filled only when exactly one object was recorded and it is a polyline. Any
    // other drawing leaves them empty and fails the comparison.
    int32_t result = 0;
    int count = 0; // objects recorded
    std::vector<std::pair<int, int>> points;
};

TEST_F(LineCodePlugin, DrawItQTracesTheBitsOfTheSpan) {
    // Items: 0 from 0, 1 from 100, 0 from 200, the end marker at 399.
    std::vector<uint32_t> codes = {0, 1, 0, U};
    std::vector<int64_t> positions = {0, 100, 200, 399};
    // The context keeps raw pointers into the two vectors, so their storage must not move. The
    // later assignment to `positions` has four values again and fits the existing capacity.
    m_ctx.hostResultCodes = codes.data();
    m_ctx.hostResultPositions = positions.data();
    const PluginRect rect = {0, 10, 100, 30};
    auto draw = [&](int64_t first, int64_t last) {
        std::vector<VqG_Object*> table(VQG_MAX_OBJECTS);
        VqG_Recorder rec;
        memset(&rec, 0, sizeof rec);
        rec.objects = table.data();
        Drawn d;
        d.result = drawItQ(&m_ctx, &rec, &rect, first, last, int32_t(codes.size()));
        d.count = rec.count;
        // The points are copied out here because the call below releases the recorded objects,
        // after which the polyline must not be read.
        if (rec.count == 1 && rec.objects[0]->kind == VQG_POLYLINE) {
            auto* p = reinterpret_cast<const VqG_Polyline*>(rec.objects[0]);
            for (int i = 0; i < p->count; ++i)
                d.points.emplace_back(p->points[i].x, p->points[i].y);
        }
        // The host's end of the drawing: the plug-in frees what it recorded.
        EXPECT_EQ(drawItQ(nullptr, &rec, nullptr, 0, 0, 0), 1);
        EXPECT_EQ(rec.count, 0);
        return d;
    };
    using P = std::vector<std::pair<int, int>>;
    // With x = (position - 50) / 2, the marker at 399 lands on 174, beyond the rectangle's right
    // edge at 100, and is not clipped. The item from 0 began before the span, so the trace starts
    // at x 0. Level 1 is at y 10 and level 0 at y 30.
    const Drawn middle = draw(50, 250); // 2 samples a pixel: 100 -> 25, 200 -> 75
    EXPECT_EQ(middle.result, 1);
    // Each column keeps its first, highest, lowest and last point; the end
    // marker past the span closes the trace.
    EXPECT_EQ(middle.points,
              (P{{0, 30}, {25, 30}, {25, 10}, {75, 10}, {75, 30}, {75, 10}, {75, 30}, {174, 30}}));

    // A span wholly past the end marker at 399 still succeeds, but records no object.
    const Drawn after = draw(500, 600);
    EXPECT_EQ(after.result, 1);
    EXPECT_EQ(after.count, 0);

    positions = {1000, 1100, 1200, 1399}; // a span before the first item
    const Drawn before = draw(0, 500);
    EXPECT_EQ(before.result, 1);
    EXPECT_EQ(before.count, 0);
}

TEST_F(LineCodePlugin, DrawItPaintsOnlyTheItemsOfItsLastDecode) {
    Line l(10);
    l.hold(0).hold(1).hold(0, 3).hold(1);
    l.install();
    ASSERT_EQ(decode().size(), 6u);
    QImage image(200, 40, QImage::Format_RGB32);
    image.fill(Qt::black);
    QPainter painter(&image);
    painter.setPen(Qt::white);
    const PluginRect rect = {0, 5, 200, 35};
    EXPECT_EQ(drawIt(&m_ctx, &painter, &rect, 0, 100), 1);
    // A paint device takes one active painter at a time, so this one must end before `again` opens
    // on the same image.
    painter.end();
    // 100 samples over 200 pixels make two pixels a sample, so x 10 is sample 5, and y 5 is the
    // top of the rectangle.
    EXPECT_NE(image.pixel(10, 5), QColor(Qt::black).rgb()); // the 1 from sample 0 is drawn high

    // A context that carries other items than the decode's is not drawn.
    DecodeDataSetting other = m_ctx;
    uint32_t codes[] = {1};
    // The copy is otherwise identical to m_ctx, so this pointer alone makes the call return 0.
    other.resultCodes = codes;
    QPainter again(&image);
    EXPECT_EQ(drawIt(&other, &again, &rect, 0, 100), 0);
    EXPECT_EQ(drawIt(&m_ctx, nullptr, &rect, 0, 100), 0);
}

TEST_F(LineCodePlugin, DialogShowsAndStoresTheSettings) {
    m_ctx.channelCount = 16;
    m_ctx.roleChannels[0] = 5;
    m_ctx.settingWords[kRangeWord] = 0x32;
    m_ctx.settingWords[kModeWord] = int32_t(kManchesterIeee | kShowUnknown | kManualRate);
    m_ctx.settingWords[kRateWord] = 2500000;
    run([&](QDialog* d) {
        EXPECT_EQ(d->windowTitle(), QStringLiteral("Line Decoding Settings"));
        // The list index follows the line code: 3 shows kManchesterIeee, and index 1, chosen
        // below, is stored as kNrziZero.
        EXPECT_EQ(child<QComboBox>(d, "lineCode")->currentIndex(), 3);
        EXPECT_EQ(child<QComboBox>(d, "lineCode")->count(), 9);
        EXPECT_EQ(child<QComboBox>(d, "from")->currentText(), QStringLiteral("Cursor A"));
        EXPECT_EQ(child<QComboBox>(d, "to")->currentText(), QStringLiteral("Cursor B"));
        EXPECT_TRUE(child<QCheckBox>(d, "showUnknown")->isChecked());
        EXPECT_FALSE(child<QCheckBox>(d, "showBus")->isChecked());
        // The box is the inverse of kManualRate: the flag is set, so Auto-Detect is off and the
        // rate field can be edited.
        EXPECT_FALSE(child<QCheckBox>(d, "autoDetect")->isChecked());
        EXPECT_TRUE(child<QLineEdit>(d, "dataRate")->isEnabled());
        EXPECT_EQ(child<QLineEdit>(d, "dataRate")->text(), QStringLiteral("2.50 MHz"));
        EXPECT_EQ(child<QLabel>(d, "channelLabel")->text(), QStringLiteral(" CH 5"));
        // The label has to follow the spin box while the dialog is still open, not only after OK.
        child<QSpinBox>(d, "channel")->stepBy(1);
        EXPECT_EQ(child<QLabel>(d, "channelLabel")->text(), QStringLiteral(" CH 6"));
        child<QComboBox>(d, "lineCode")->setCurrentIndex(1);
        child<QCheckBox>(d, "showBus")->setChecked(true);
        child<QLineEdit>(d, "dataRate")->setText(QStringLiteral("1.5k"));
        child<QPushButton>(d, "ok")->click();
    });
    EXPECT_EQ(m_ctx.dialogResult, VQ_DIALOG_ACCEPTED);
    EXPECT_EQ(m_ctx.roleChannels[0], 6);
    EXPECT_EQ(m_ctx.settingWords[kRangeWord], 0x32);
    EXPECT_EQ(m_ctx.settingWords[kModeWord], int32_t(kNrziZero | kShowUnknown | kShowBus | kManualRate));
    EXPECT_EQ(m_ctx.settingWords[kRateWord], 1500);
    EXPECT_EQ(m_ctx.displayFlags, 0u); // Show Bus clears only bit 15

    // Unchecking Show Bus resets the whole display-flags word.
    m_ctx.displayFlags = 0x1234;
    // The dialog opens with the mode stored by the first run, where Show Bus is on, so unchecking
    // it is a real change.
    run([&](QDialog* d) {
        child<QCheckBox>(d, "showBus")->setChecked(false);
        child<QPushButton>(d, "ok")->click();
    });
    EXPECT_EQ(m_ctx.displayFlags, 0x8000u);
}

TEST_F(LineCodePlugin, DialogRefusesARateThatIsNoNumber) {
    m_ctx.settingWords[kModeWord] = int32_t(kNrziOne | kManualRate);
    m_ctx.settingWords[kRateWord] = 9600;
    run([&](QDialog* d) {
        auto* rate = child<QLineEdit>(d, "dataRate");
        auto* ok = child<QPushButton>(d, "ok");
        rate->setText(QStringLiteral("fast"));
        EXPECT_FALSE(ok->isEnabled());
        // With Auto-Detect on the rate is not read, so OK comes back.
        child<QCheckBox>(d, "autoDetect")->setChecked(true);
        EXPECT_TRUE(ok->isEnabled());
        EXPECT_FALSE(rate->isEnabled());
        child<QPushButton>(d, "cancel")->click();
    });
    // Auto-Detect was checked just before Cancel. Had the dialog written through to the context,
    // kManualRate would be gone from the mode word.
    EXPECT_EQ(m_ctx.dialogResult, VQ_DIALOG_CANCELLED);
    EXPECT_EQ(m_ctx.settingWords[kModeWord], int32_t(kNrziOne | kManualRate)); // Cancel stores nothing
}

TEST(LineCodeRateText, ShownAndRead) {
    // A larger unit appears only where two decimals hold the rate exactly: 1500 is 1.50 KHz, but
    // 1001 would need 1.001 and stays in Hz. Whole numbers drop the decimals, and zero or negative
    // rates show as 1 MHz.
    const struct {
        int32_t rate;
        const char* text;
    } shown[] = {
        {2500000, "2.50 MHz"}, {1234567, "1234567 Hz"}, {48000, "48 KHz"}, {0, "1 MHz"},    {-5, "1 MHz"},
        {3000000, "3 MHz"},    {1500, "1.50 KHz"},      {1001, "1001 Hz"}, {999, "999 Hz"},
    };
    for (const auto& c : shown)
        EXPECT_EQ(rateText(c.rate), c.text) << c.rate;

    // Texts in the form rateText produces must read back to the same rate, next to looser input
    // such as 1.5k. Zero and negative numbers are refused, and so is 5000 MHz: 5,000,000,000
    // exceeds the 2,147,483,647 an int32_t can hold.
    const struct {
        const char* text;
        bool ok;
        int32_t rate;
    } read[] = {
        {"9600", true, 9600},     {"1.5k", true, 1500},
        {"2 MHz", true, 2000000}, {"2.50 MHz", true, 2500000},
        {"48 KHz", true, 48000},  {"1234567 Hz", true, 1234567},
        {"fast", false, 0},       {"", false, 0},
        {"-5", false, 0},         {"0", false, 0},
        {"5000 MHz", false, 0}, // beyond the word
    };
    for (const auto& c : read) {
        int32_t rate = 0;
        EXPECT_EQ(parseRate(c.text, &rate), c.ok) << c.text;
        // For refused text only the return value is checked, so the rate column of those rows has
        // no effect.
        if (c.ok) {
            EXPECT_EQ(rate, c.rate) << c.text;
        }
    }
}

} // namespace
