// The IST plug-in through its exports, loaded from plugin/x64 as the host
// loads it: the records it fills, the item texts and colours, the report rows
// and the settings dialog run modally.
#include "IstLine.h"
#include "engine/plugins/PluginUtil.h"
#include "plugins/ist/VkIST.h"
#include "tests/plugins/i2c/I2cPlugin.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QPushButton>
#include <QTimer>
#include <cstring>
#include <functional>

using namespace isttest;

namespace {

constexpr int64_t H = 10;
const Frame kWrite = {false, 0x12, 0xA5, 0}; // CRCs from ist_crc3.py
const Frame kRead = {true, 0x5A, 0x3C, 0, 2};

uint32_t code(uint32_t type, const Frame& f) {
    return type << 28 | ist::frameFields(f.read, f.address, f.data, f.crc);
}

// The two report colour codes of pair p.
std::string pairCode(int p) {
    static const char digits[] = "0123456789ABCDEFGHIJKLMNOPQRSTUV";
    return {digits[2 + 2 * p], digits[3 + 2 * p]};
}

class IstPlugin : public I2cPluginTest {
protected:
    void SetUp() override {
        loadExports("VqIST64.so");
        ASSERT_FALSE(HasFatalFailure());
        ASSERT_TRUE(getPluginInfo && defaultSettings && configDialog && analysis && dataConv && channelName &&
                    columns && displayName && deleteNotify && drawIt && setMsgInfo);
        Line(H).rest(100).install(100);
        fakehost::initContext(&m_ctx, &m_abort);
        defaultSettings(&m_ctx);
        m_ctx.reportTextCallback = fakehost::reportText;
        strcpy(m_ctx.reportName, "IstTestReport");
        fakehost::reportPieces().clear();
    }

    // Runs ConfigDialog; `act` gets the open dialog and must close it.
    void run(const std::function<void(QDialog*)>& act) {
        bool acted = false;
        QTimer::singleShot(0, [&] {
            if (QDialog* d = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
                acted = true;
                act(d);
            }
        });
        QTimer guard; // never hang on a dialog the test did not find
        guard.setSingleShot(true);
        QObject::connect(&guard, &QTimer::timeout, [] {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* d = qobject_cast<QDialog*>(w); d && d->isVisible())
                    d->reject();
        });
        guard.start(5000);
        configDialog(&m_ctx);
        EXPECT_TRUE(acted);
    }
    static QComboBox* box(QDialog* d, const char* name) {
        auto* b = d->findChild<QComboBox*>(QLatin1String(name));
        EXPECT_NE(b, nullptr) << name;
        return b;
    }
    static std::vector<int> colours(QDialog* d) {
        std::vector<int> v;
        for (const char* n : {"colourSync", "colourReadWrite", "colourAddress", "colourDummy", "colourData",
                              "colourCrcOk", "colourCrcErr"})
            v.push_back(box(d, n)->currentIndex());
        return v;
    }
    static void click(QDialog* d, const char* name) {
        d->findChild<QPushButton*>(QLatin1String(name))->click();
    }
};

} // namespace

TEST_F(IstPlugin, RecordsTheExportsFill) {
    PluginInfo info;
    memset(&info, 0xEE, sizeof info);
    ASSERT_EQ(getPluginInfo(&info), 1);
    EXPECT_EQ(info.size, 176u);
    EXPECT_EQ(info.version, 0x200u);
    EXPECT_EQ(info.flags, 0x400000DCu);
    EXPECT_EQ(info.roleCount, 1u);
    EXPECT_EQ(info.channelCount2, -1);
    EXPECT_STREQ(info.name, "IST");
    ASSERT_NE(info.columnWidths, nullptr);
    // Zeros until a decode finds items, then the six widths.
    EXPECT_EQ(info.columnWidths[0], 0u);
    EXPECT_EQ(getPluginInfo(nullptr), 0);

    char name[32] = {};
    EXPECT_EQ(displayName(name), 1);
    EXPECT_STREQ(name, "IST Manchester");
    m_ctx.roleChannels[0] = 7;
    char text[64] = {};
    EXPECT_EQ(channelName(&m_ctx, 1, text, sizeof text), 1);
    EXPECT_STREQ(text, "7 OUTPUT"); // whatever role is asked
    EXPECT_EQ(columns(&m_ctx, text, sizeof text), 1);
    EXPECT_STREQ(text, "Clock,R/W,Address,Data,CRC,Status");
    EXPECT_EQ(deleteNotify(&m_ctx), 1);
    EXPECT_EQ(drawIt(&m_ctx, nullptr, nullptr, 0, 0), 1);
    for (const char* absent : {"GetQuickSetInfo", "SearchPattern", "DrawItQ", "InitProc"})
        EXPECT_EQ(m_lib.resolve(absent), nullptr) << absent;

    // The defaults routine over a record with other values.
    m_ctx.roleCount = 3;
    m_ctx.settingWords[0] = 0x1234;
    m_ctx.settingWords[1] = 0;
    m_ctx.settingWords[2] = 99;
    m_ctx.settingsFlags = 0x55;
    EXPECT_EQ(defaultSettings(&m_ctx), 1);
    EXPECT_EQ(m_ctx.roleCount, 1);
    EXPECT_EQ(m_ctx.roleChannels[0], 0);
    EXPECT_EQ(m_ctx.settingWords[0], 0);
    EXPECT_EQ(uint32_t(m_ctx.settingWords[1]), 0x18AD6538u);
    EXPECT_EQ(m_ctx.settingWords[2], 0);
    EXPECT_EQ(m_ctx.settingsFlags, 0x55);

    Line l(H);
    l.rest(200).frame(kWrite).rest(300);
    l.install(l.now());
    m_ctx.PositionTable[0] = uint64_t(l.now());
    m_ctx.captureEnd = l.now();
    EXPECT_EQ(analysis(&m_ctx), 8);
    const uint32_t widths[] = {90, 130, 130, 90, 150, 0};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(info.columnWidths[i], widths[i]) << i;
}

TEST_F(IstPlugin, TextsAndColoursPerType) {
    const Frame bad = {false, 0x12, 0xA5, 5};
    struct {
        uint32_t code;
        const char* text;
        int colour; // palette index of the defaults; -1 none
    } const cases[] = {
        {code(ist::kSync, kWrite), "SYNC", 8},
        {code(ist::kReadWrite, kWrite), "Write", 3},
        {code(ist::kReadWrite, kRead), "Read", 3},
        {code(ist::kAddress, kWrite), "Addr:12h", 5},
        {code(ist::kDummy, kRead), "DUM", 6},
        {code(ist::kData, kWrite), "Data:A5h", 13},
        {code(ist::kCrcOk, kWrite), "CRC:0h OK", 10},
        {code(ist::kCrcError, bad), "CRC:5h Error(Exp 0h)", 8},
        {ist::kFramingErrorCode, "Framing Err", 8},
        {ist::kIdleCode, "", -1},
        {0x10000000u, "", -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        m_ctx.colourValid = 99;
        int32_t r = -1;
        EXPECT_EQ(text(c.code, &r), c.text);
        EXPECT_EQ(r, c.colour >= 0 ? 1 : 0);
        if (c.colour >= 0) {
            EXPECT_EQ(m_ctx.colourValid, 24u);
            EXPECT_EQ(m_ctx.textColour, vqplugin::textColour(c.colour));
            EXPECT_EQ(m_ctx.backColour, vqplugin::backgroundColour(c.colour));
        } else {
            EXPECT_EQ(m_ctx.colourValid, 0u);
        }
    }
    // Items sharing a position come as a list; the first speaks.
    DataConvCodeList list = {};
    list.count = 2;
    list.codes[0] = code(ist::kData, kWrite);
    list.codes[1] = ist::kIdleCode;
    m_ctx.displayFlags |= VQ_DISPLAY_CODE_LIST;
    char buf[64] = {};
    EXPECT_EQ(dataConv(&m_ctx, uint64_t(uintptr_t(&list)), buf, sizeof buf), 1);
    EXPECT_STREQ(buf, "Data:A5h");
    // A short buffer gets what fits.
    m_ctx.displayFlags = 0;
    EXPECT_EQ(dataConv(&m_ctx, code(ist::kCrcError, bad), buf, 6), 1);
    EXPECT_STREQ(buf, "CRC:5");
}

// One row a frame; a framing error's row stands alone (closed where its
// frame ends) and the frame after it opens its own.
TEST_F(IstPlugin, ReportRows) {
    Line l(H);
    std::vector<int> broken = frameBits(kWrite);
    broken[6] = 2;
    const Frame badCrc = {true, 0x5A, 0x3C, 6, 2};
    // Fields below 10h keep their leading zero; its CRC should be 7 (ist_crc3.py).
    const Frame small = {false, 0x05, 0x0E, 2};
    l.rest(200).frame(kWrite).rest(200).bits(broken).rest(200).frame(badCrc).rest(200).frame(small).rest(300);
    l.install(l.now());
    const size_t second = frameBits(kWrite).size(), third = second + broken.size();
    const size_t fourth = third + frameBits(badCrc).size();
    // R/W in palette index 15, which the writer has no pair for.
    m_ctx.settingWords[1] = int32_t((0x18AD6538u & ~0xF0u) | 0xF0u);
    decode();
    EXPECT_EQ(header().substr(0, 14), "||000000FFFFFF");
    // The default pair and 15 more (pairs 0-14: index 15 has none).
    EXPECT_EQ(header().find("||Clock,R/W,Address,Data,CRC,Status"), size_t(14 + 15 * 12)) << header();
    const auto r = rows();
    ASSERT_EQ(r.size(), 4u);
    EXPECT_EQ(r[0].time, l.starts[0]);
    EXPECT_EQ(r[0].cells, (std::vector<std::string>{"Write", "12h", "A5h", "0h", "OK"}));
    EXPECT_EQ(r[0].colours, "01" + pairCode(0) + pairCode(5) + pairCode(13) + pairCode(10) + pairCode(10));
    EXPECT_EQ(r[1].time, l.starts[second]);
    EXPECT_EQ(r[1].cells, (std::vector<std::string>{"", "", "", "", "Framing Err"}));
    EXPECT_EQ(r[1].colours.substr(10, 2), pairCode(8));
    EXPECT_EQ(r[2].time, l.starts[third]);
    EXPECT_EQ(r[2].cells, (std::vector<std::string>{"Read", "5Ah", "3Ch", "6h", "Error (Exp 0h)"}));
    EXPECT_EQ(r[2].colours, "01" + pairCode(0) + pairCode(5) + pairCode(13) + pairCode(8) + pairCode(8));
    EXPECT_EQ(r[3].time, l.starts[fourth]);
    EXPECT_EQ(r[3].cells, (std::vector<std::string>{"Write", "05h", "0Eh", "2h", "Error (Exp 7h)"}));

    // No report without a name or under display-flag bit 9.
    m_ctx.displayFlags = 0x200;
    decode();
    EXPECT_TRUE(fakehost::reportPieces().empty());
    m_ctx.displayFlags = 0;
    m_ctx.reportName[0] = 0;
    decode();
    EXPECT_TRUE(fakehost::reportPieces().empty());
}

TEST_F(IstPlugin, DialogShowsStoredColoursOrTheDefaults) {
    // Stored (top nibble 1): each combo from its nibble.
    m_ctx.settingWords[0] = 3 | 2 << 8 | 4 << 12;
    m_ctx.settingWords[1] = int32_t(0x17654321u);
    run([](QDialog* d) {
        EXPECT_EQ(d->windowTitle(), "IST Manchester Settings");
        EXPECT_EQ(colours(d), (std::vector<int>{1, 2, 3, 4, 5, 6, 7}));
        EXPECT_EQ(box(d, "channel")->currentIndex(), 3);
        EXPECT_EQ(box(d, "channel")->count(), 16);
        EXPECT_EQ(box(d, "rangeFrom")->currentText(), "Cursor A");
        EXPECT_EQ(box(d, "rangeTo")->currentText(), "Cursor C");
        d->reject();
    });
    EXPECT_EQ(m_ctx.dialogResult, VQ_DIALOG_CANCELLED);
    EXPECT_EQ(uint32_t(m_ctx.settingWords[1]), 0x17654321u);

    // Never stored: the defaults, and the lists on their first entries.
    m_ctx.settingWords[1] = 0;
    run([](QDialog* d) {
        EXPECT_EQ(colours(d), (std::vector<int>{8, 3, 5, 6, 13, 10, 8}));
        EXPECT_EQ(box(d, "channel")->currentIndex(), 0);
        EXPECT_EQ(box(d, "rangeFrom")->currentIndex(), 0);
        EXPECT_EQ(box(d, "rangeTo")->currentIndex(), 0);
        d->reject();
    });
}

TEST_F(IstPlugin, DialogDefaultSelectsOnlyAndOkWritesItsWords) {
    m_ctx.settingWords[0] = 5 | 1 << 8 | 6 << 12;
    m_ctx.settingWords[1] = int32_t(0x17654321u);
    m_ctx.settingsFlags = 0x1234;
    m_ctx.roleCount = 4;
    run([](QDialog* d) {
        click(d, "defaultButton");
        EXPECT_EQ(colours(d), (std::vector<int>{8, 3, 5, 6, 13, 10, 8}));
        EXPECT_EQ(box(d, "channel")->currentIndex(), 0);
        box(d, "channel")->setCurrentIndex(9);
        box(d, "rangeTo")->setCurrentIndex(3);
        d->reject();
    });
    // Default wrote nothing.
    EXPECT_EQ(m_ctx.settingWords[0], 5 | 1 << 8 | 6 << 12);
    EXPECT_EQ(m_ctx.settingsFlags, 0x1234);

    run([](QDialog* d) {
        box(d, "channel")->setCurrentIndex(9);
        box(d, "rangeFrom")->setCurrentIndex(2);
        box(d, "rangeTo")->setCurrentIndex(1);
        box(d, "colourCrcErr")->setCurrentIndex(14);
        click(d, "okButton");
    });
    EXPECT_EQ(m_ctx.dialogResult, VQ_DIALOG_ACCEPTED);
    EXPECT_EQ(m_ctx.settingsFlags, 0x2001);
    EXPECT_EQ(m_ctx.roleCount, 1);
    EXPECT_EQ(m_ctx.roleChannels[0], 9);
    EXPECT_EQ(m_ctx.settingWords[0], 9 | 2 << 8 | 1 << 12);
    EXPECT_EQ(uint32_t(m_ctx.settingWords[1]), 0x1E654321u);

    // A stored channel the capture does not have opens on the first one, and
    // OK stores it (never -1 with every range bit set).
    m_ctx.settingWords[0] = 40;
    run([](QDialog* d) {
        EXPECT_EQ(box(d, "channel")->currentIndex(), 0);
        click(d, "okButton");
    });
    EXPECT_EQ(m_ctx.roleChannels[0], 0);
    EXPECT_EQ(m_ctx.settingWords[0], 0);
}
