// The SSI plug-in through its exports, loaded from plugin/x64 as the host
// loads it: the records it fills, the item texts with highlights and radix,
// the report of a decoded frame, and the settings dialog run modally.
#include "SsiLine.h"
#include "engine/plugins/PluginUtil.h"
#include "plugins/ssi/SSI_Analysis.h"
#include "tests/plugins/i2c/I2cPlugin.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTimer>
#include <cstring>
#include <functional>

using namespace ssitest;

namespace {

// Drives the plug-in library through its exported functions and one shared host context, m_ctx,
// that the tests preset and then inspect. SetUp installs a quiet capture, prepares the context and
// has the plug-in write its defaults, so a test states just what differs from them. Decoding tests
// install their own Line before calling decode(), then read items or report rows back from the
// fake host. Dialog tests go through run(), which queues the work to do inside the modal dialog
// before the blocking export opens it.
class SsiPlugin : public I2cPluginTest {
protected:
    void SetUp() override {
        loadExports("VqSSI64.so");
        // A fatal assertion inside loadExports() returns from that helper alone, so SetUp has to
        // ask for the failure itself before it uses the export pointers.
        ASSERT_FALSE(HasFatalFailure());
        ASSERT_TRUE(getPluginInfo && defaultSettings && configDialog && analysis && dataConv && channelName &&
                    columns && deleteNotify && drawIt && setMsgInfo);
        // One level throughout and no edges: the tail lies at 100 + 20 = sample 120.
        Line().wait(100).install();
        fakehost::initContext(&m_ctx, &m_abort);
        defaultSettings(&m_ctx);
        m_ctx.reportTextCallback = fakehost::reportText;
        strcpy(m_ctx.reportName, "SsiTestReport");
        // The report pieces are global to the process, so those of an earlier test have to go.
        fakehost::reportPieces().clear();
    }
    void TearDown() override {
        // The default locale is process-wide. Restoring it here rather than in the test that
        // changes it also covers a test that ends early.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        I2cPluginTest::TearDown();
    }

    // Runs ConfigDialog; `act` gets the open dialog and must close it.
    void run(const std::function<void(QDialog*)>& act) {
        bool acted = false;
        // configDialog() blocks until the dialog closes, so the work is queued first and runs from
        // the dialog's own event loop.
        QTimer::singleShot(0, [&] {
            // With no modal dialog open the cast gives null, `acted` stays false and the check
            // after configDialog() reports it.
            if (QDialog* d = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
                acted = true;
                act(d);
            }
        });
        QTimer guard; // never hang on a dialog the test did not find
        guard.setSingleShot(true);
        // Rejecting the visible dialogs ends their modal loop, so configDialog() returns after
        // five seconds even when `act` closed nothing.
        QObject::connect(&guard, &QTimer::timeout, [] {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* d = qobject_cast<QDialog*>(w); d && d->isVisible())
                    d->reject();
        });
        guard.start(5000);
        configDialog(&m_ctx);
        EXPECT_TRUE(acted);
    }
    // Looks a widget up by object name and class, so renaming one in the dialog breaks these
    // tests. EXPECT is used because gtest's fatal assertions need a function returning void.
    template <class T> static T* child(QDialog* d, const char* name) {
        T* w = d->findChild<T*>(QLatin1String(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
};

} // namespace

TEST_F(SsiPlugin, RecordsTheExportsFill) {
    PluginInfo info;
    // A non-zero fill shows up fields the export leaves alone: columnWidths below can be null only
    // if it was written.
    memset(&info, 0xEE, sizeof info);
    ASSERT_EQ(getPluginInfo(&info), 1);
    EXPECT_EQ(info.size, 176u);
    EXPECT_EQ(info.version, 0x200u);
    EXPECT_EQ(info.flags, 0x4000009Cu);
    EXPECT_EQ(info.roleCount, 3u);
    EXPECT_EQ(info.channelCount2, 3);
    EXPECT_STREQ(info.name, "SSI");
    EXPECT_EQ(info.columnWidths, nullptr);
    for (const char* absent : {"GetQuickSetInfo", "GetDisplayName", "DrawItQ"})
        EXPECT_EQ(m_lib.resolve(absent), nullptr) << absent;
    for (const char* present : {"InitProc", "DecodeProc", "ReportProc"})
        EXPECT_NE(m_lib.resolve(present), nullptr) << present;

    char text[128] = {};
    // Channel 12 differs from the role index 1, so the text proves that the channel number comes
    // from the role table.
    m_ctx.roleChannels[1] = 12;
    EXPECT_EQ(channelName(&m_ctx, 1, text, sizeof text), 1);
    EXPECT_STREQ(text, "12 FS");
    EXPECT_EQ(columns(&m_ctx, text, sizeof text), 1);
    EXPECT_STREQ(text, "Clock,Event,D0,D1,D2,D3,D4,D5,D6,D7,ASCII");
    EXPECT_EQ(deleteNotify(&m_ctx), 1);
    EXPECT_EQ(drawIt(&m_ctx, nullptr, nullptr, 0, 0), 1);

    // Every value starts out wrong: the words hold a pattern, and 0xFE has the valid bit clear and
    // other bits set. Flags of exactly 1 afterwards show that they are replaced, not merged.
    memset(&m_ctx.settingWords, 0x5A, sizeof m_ctx.settingWords);
    m_ctx.settingsFlags = 0xFE;
    m_ctx.dialogResult = 0;
    EXPECT_EQ(defaultSettings(&m_ctx), 1);
    EXPECT_EQ(m_ctx.settingsFlags, 1);
    EXPECT_EQ(m_ctx.roleCount, 3);
    EXPECT_EQ(m_ctx.roleChannels[0], 0);
    EXPECT_EQ(m_ctx.roleChannels[1], 1);
    EXPECT_EQ(m_ctx.roleChannels[2], 2);
    EXPECT_EQ(m_ctx.settingWords[0], 0);
    // Each highlight word packs two entries: two colour nibbles, then two value bytes. 0x00221142
    // is colour 2 for value 0x11 and colour 4 for 0x22; the next word is colour 6 for 0x33 and
    // colour 8 for 0x44.
    EXPECT_EQ(uint32_t(m_ctx.settingWords[1]), 0x00221142u);
    EXPECT_EQ(uint32_t(m_ctx.settingWords[2]), 0x00443386u);
    EXPECT_EQ(m_ctx.dialogResult, VQ_DIALOG_ACCEPTED);
}

TEST_F(SsiPlugin, TextsWithHighlightsAndRadix) {
    // 0x33 is highlight value 1 (colour 5) and 3 (colour 9): entry 1 wins.
    m_ctx.settingWords[1] = int32_t(5u | 4u << 4 | 0x33u << 8 | 0x22u << 16);
    // This word holds entries 3 and 4. Entry 4 gives 0x44 the colour 8, which the second case
    // below reaches.
    m_ctx.settingWords[2] = int32_t(9u | 8u << 4 | 0x33u << 8 | 0x44u << 16);
    struct {
        uint32_t code;
        uint32_t radix;
        const char* text;
        int32_t result;
        int colour; // -1: no colour
    } const cases[] = {
        {ssi::kFirstWord + 0x33, VQ_RADIX_HEX, "33", 1, 5},
        {ssi::kLaterWord + 0x44, VQ_RADIX_HEX, "44", 1, 8},
        {ssi::kLaterWord + 0x41, VQ_RADIX_DEC, "65", 1, -1},
        {ssi::kFirstWord + 0x41, VQ_RADIX_ASCII, "'A'", 1, -1},
        {ssi::kFirstWord + 0x00, VQ_RADIX_ASCII, "<NUL>", 1, -1},
        {ssi::kInvalid, VQ_RADIX_HEX, "Invalid", 1, -1},
        {ssi::kUnknown, VQ_RADIX_HEX, "Unknown", 1, -1},
        {ssi::kIdle, VQ_RADIX_HEX, "Idle", 0, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        m_ctx.displayRadix = c.radix;
        // Starts at a value that no case expects.
        int32_t r = -1;
        EXPECT_EQ(text(c.code, &r), c.text);
        // Idle still has a text but returns 0, unlike the other codes.
        EXPECT_EQ(r, c.result);
        EXPECT_EQ(m_ctx.colourValid, c.colour >= 0 ? 24u : 0u);
        // Without a highlight the colour fields are compared too, against palette entry 0.
        const int index = c.colour >= 0 ? c.colour : 0;
        EXPECT_EQ(m_ctx.textColour, vqplugin::textColour(index));
        EXPECT_EQ(m_ctx.backColour, vqplugin::backgroundColour(index));
    }
}

// A decoded frame of ten words in the report: eight in the first row, two in
// the second timed at the ninth; hexadecimal D cells under radix ASCII; the
// quotes of the ASCII cell escaped once by the writer.
TEST_F(SsiPlugin, ReportOfADecodedFrame) {
    Line l;
    l.wait(20).fs(1);
    // The first row carries the time of the rising FS edge, sample 20, not that of the first bit.
    const int64_t start = l.now();
    l.wait(3);
    for (int i = 0; i < 8; ++i)
        l.word(0x22);
    l.word(0x5C).word(0x7F).fs(0).wait(10).install();
    m_ctx.displayRadix = VQ_RADIX_ASCII;
    decode();
    const auto r = rows();
    ASSERT_EQ(r.size(), 2u);
    EXPECT_EQ(r[0].time, start);
    EXPECT_EQ(r[0].cells, (std::vector<std::string>{"", "22", "22", "22", "22", "22", "22", "22", "22",
                                                    std::string(8, '"')}));
    // Eight words of eight bits use falls[0] to falls[63], so falls[64] samples the first bit of
    // the ninth word: 23 + 64 * 10 + 5 = 668.
    EXPECT_EQ(r[1].time, l.falls[64]);
    EXPECT_EQ(r[1].cells, (std::vector<std::string>{"", "5C", "7F", "", "", "", "", "", "", "\\\x7F"}));
    // The ASCII cell as written: sixteen characters, each quote after a backslash.
    const std::string& line = fakehost::reportPieces()[1];
    // 0x22 is the quote character, so a full row of them makes the writer escape every character
    // of the cell.
    const std::string escaped = "\\\"\\\"\\\"\\\"\\\"\\\"\\\"\\\"";
    EXPECT_EQ(escaped.size(), 16u);
    EXPECT_NE(line.find(",\"" + escaped + "\""), std::string::npos) << line;

    m_ctx.displayFlags = 0x200; // no report
    decode();
    EXPECT_TRUE(fakehost::reportPieces().empty());
}

TEST_F(SsiPlugin, DialogLoadsDefaultsAndStoresItsWords) {
    // Never stored: the defaults.
    m_ctx.settingsFlags = 0;
    run([](QDialog* d) {
        EXPECT_EQ(d->windowTitle(), "SSI Settings");
        EXPECT_EQ(child<QSpinBox>(d, "sckChannel")->value(), 0);
        EXPECT_EQ(child<QSpinBox>(d, "fsChannel")->value(), 1);
        EXPECT_EQ(child<QSpinBox>(d, "dataChannel")->value(), 2);
        EXPECT_TRUE(child<QRadioButton>(d, "normal")->isChecked());
        EXPECT_TRUE(child<QRadioButton>(d, "transmit")->isChecked());
        EXPECT_FALSE(child<QCheckBox>(d, "merge")->isEnabled());
        EXPECT_EQ(child<QLineEdit>(d, "value3")->text(), "33");
        EXPECT_EQ(child<QComboBox>(d, "colour4")->currentIndex(), 8);
        d->reject();
    });
    // Cancelling leaves the valid bit clear, although the dialog was showing defaults.
    EXPECT_EQ(m_ctx.dialogResult, VQ_DIALOG_CANCELLED);
    EXPECT_EQ(m_ctx.settingsFlags, 0);

    // Stored values, a one-digit value shown again without leading zero;
    // merge enabled only under Network and Receive, its check kept.
    m_ctx.settingsFlags = 1 | 2 | 4 | 8;
    m_ctx.roleChannels[0] = 5;
    // The low nibble is the From index and the next one the To index, here 2 and 3.
    m_ctx.settingWords[0] = 2 | 3 << 4;
    m_ctx.settingWords[1] = int32_t(1u | 3u << 4 | 0x0Au << 8 | 0xF0u << 16);
    run([](QDialog* d) {
        EXPECT_EQ(child<QSpinBox>(d, "sckChannel")->value(), 5);
        EXPECT_EQ(child<QLineEdit>(d, "value1")->text(), "a");
        EXPECT_EQ(child<QLineEdit>(d, "value2")->text(), "f0");
        EXPECT_EQ(child<QComboBox>(d, "rangeFrom")->currentIndex(), 2);
        EXPECT_EQ(child<QComboBox>(d, "rangeTo")->currentIndex(), 3);
        QCheckBox* merge = child<QCheckBox>(d, "merge");
        EXPECT_TRUE(merge->isEnabled());
        EXPECT_TRUE(merge->isChecked());
        // Switching to Transmit disables the merge box without clearing it, so its flag can still
        // be stored.
        child<QRadioButton>(d, "transmit")->click();
        EXPECT_FALSE(merge->isEnabled());
        EXPECT_TRUE(merge->isChecked());
        // Two hexadecimal characters at most; others are dropped as typed.
        QLineEdit* v3 = child<QLineEdit>(d, "value3");
        v3->clear();
        for (char ch : std::string("4g7z9"))
            v3->insert(QString(QChar(ch)));
        // The letters g and z are refused and 4 and 7 fill the two places, which leaves no room
        // for the 9.
        EXPECT_EQ(v3->text(), "47");
        child<QLineEdit>(d, "value4")->setText("c");
        child<QPushButton>(d, "okButton")->click();
    });
    EXPECT_EQ(m_ctx.dialogResult, VQ_DIALOG_ACCEPTED);
    // Bit 2 went with the click on Transmit; the merge flag survives its disabled box.
    EXPECT_EQ(m_ctx.settingsFlags, 1 | 4 | 8);
    EXPECT_EQ(m_ctx.roleChannels[0], 5);
    EXPECT_EQ(m_ctx.settingWords[0], 2 | 3 << 4);
    EXPECT_EQ(uint32_t(m_ctx.settingWords[1]), 1u | 3u << 4 | 0x0Au << 8 | 0xF0u << 16);
    // The colours 6 and 8 are still the defaults from SetUp; the values are the two entered above,
    // with the single digit c stored as 0x0C.
    EXPECT_EQ(uint32_t(m_ctx.settingWords[2]), 6u | 8u << 4 | 0x47u << 8 | 0x0Cu << 16);
}

TEST_F(SsiPlugin, DialogDefaultSelectsOnlyAndSpeaksChinese) {
    m_ctx.settingsFlags = 1 | 2;
    m_ctx.roleChannels[2] = 9;
    run([](QDialog* d) {
        // The button resets the widgets alone. Rejecting afterwards must leave channel 9 and the
        // Receive flag in the context.
        child<QPushButton>(d, "defaultButton")->click();
        EXPECT_EQ(child<QSpinBox>(d, "dataChannel")->value(), 2);
        EXPECT_TRUE(child<QRadioButton>(d, "transmit")->isChecked());
        d->reject();
    });
    EXPECT_EQ(m_ctx.roleChannels[2], 9);
    EXPECT_EQ(m_ctx.settingsFlags, 1 | 2);

    // The titles differ between the simplified and the traditional text while the Receive label is
    // the same in both, so the title is what tells the two apart.
    const struct {
        QLocale locale;
        const char* title;
        const char* receive;
    } languages[] = {{QLocale(QLocale::Chinese, QLocale::China), "SSI 设置", "接收"},
                     {QLocale(QLocale::Chinese, QLocale::Taiwan), "SSI 設定", "接收"}};
    for (const auto& l : languages) {
        // Set before run(), because the dialog is opened inside it.
        QLocale::setDefault(l.locale);
        run([&](QDialog* d) {
            EXPECT_EQ(d->windowTitle(), QString::fromUtf8(l.title));
            EXPECT_EQ(child<QRadioButton>(d, "receive")->text(), QString::fromUtf8(l.receive));
            d->reject();
        });
    }
}
