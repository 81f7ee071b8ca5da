// "HDLC Settings" through its object: opening on a fresh, a version-0, a
// version-1 and a current block; Default; the baud rate typed and listed,
// with OK disabled where the text gives no bit time; OK's words; Cancel and
// the close box leaving them; the texts in three languages.
#include "engine/plugins/PluginInterface.h"
#include "plugins/hdlc/HDLCDlg.h"
#include "tests/engine/plugins/FakeHost.h"
#include "widgets/plugins/CColorPicker.h"

#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLocale>
#include <QPushButton>

#include <gtest/gtest.h>

#include <vector>

namespace {

// Drives the settings dialog through its widgets and checks what it reads from and writes to the
// context's three setting words and first channel. The constructor turns the stored block into
// selections, accept() packs the selections back, and reject() or closing leaves the block as it
// was. The outcome is told by dialogResult, which tests set to 0 beforehand so that an old value
// cannot pass. Tests set the words before they build a dialog, because the constructor is what
// loads them.
class HdlcDialog : public ::testing::Test {
protected:
    void SetUp() override {
        fakehost::initContext(&m_ctx, &m_abort);
        m_ctx.channelCount = 16;
    }
    // The default locale belongs to the whole process, so the language test would otherwise leak
    // Chinese into later tests.
    void TearDown() override { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }

    // The selections of the eight colour lists, in the dialog's order.
    static std::vector<int> colours(const HDLCDlg& d) {
        std::vector<int> c;
        for (int i = 0; i < 8; ++i)
            c.push_back(d.colour(i)->currentIndex());
        return c;
    }
    // Mode, parity, address, control and FCS bits, order, From, To, Data.
    static std::vector<int> options(const HDLCDlg& d) {
        return {d.mode()->currentIndex(),        d.parity()->currentIndex(),  d.addressBits()->currentIndex(),
                d.controlBits()->currentIndex(), d.fcsBits()->currentIndex(), d.order()->currentIndex(),
                d.start()->currentIndex(),       d.end()->currentIndex(),     d.data()->currentIndex()};
    }

    DecodeDataSetting m_ctx;
    int32_t m_abort = 0;
};

// In the dialog's order: Flag, Address, Control, I, S, U, Information, FCS. The stored word orders
// them differently.
const std::vector<int> kHdlcDefaultColourItems = {5, 4, 6, 3, 2, 1, 12, 8};

// Bits 24 to 27 of the first word tell the version. Version 0 opens with the defaults whatever
// colours, rate or channel are stored. Version 1 takes five colours from 0x9ABCDEF7 (9, A, B, C,
// D) and shows the defaults 3, 2, 1 for I, S and U, while the current version reads those from the
// last three digits, E, F and 7. In 0x3E805 the upper part is the rate, 0x3E80 = 16000, and the
// low four bits are two-way options.
TEST_F(HdlcDialog, OpensOnEachBlockVersion) {
    struct Case {
        const char* name;
        bool defaults; // the block DefaultSettings writes
        uint32_t w0, w1, w2;
        int channel;
        std::vector<int> colours, options;
        const char* baud;
    } const cases[] = {
        {"fresh", true, 0, 0, 0, 0, kHdlcDefaultColourItems, {0, 0, 0, 0, 0, 0, 0, 0, 0}, "9600"},
        {"version 0, any colours",
         false,
         0x60,
         0x12345678,
         0x12345,
         3,
         kHdlcDefaultColourItems,
         {0, 0, 0, 0, 0, 0, 0, 0, 0},
         "9600"},
        {"version 1",
         false,
         0x11234000u | 0x60,
         0x9ABCDEF7u,
         0x4B00F,
         5,
         {9, 10, 11, 3, 2, 1, 12, 13},
         {4, 1, 1, 1, 1, 1, 2, 3, 5},
         "19200"},
        {"current",
         false,
         0x02342000u,
         0x9ABCDEF7u,
         0x3E805,
         7,
         {9, 10, 11, 14, 15, 7, 12, 13},
         {2, 0, 0, 1, 0, 1, 3, 4, 7},
         "16000"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        if (k.defaults) {
            // Junk in the words makes sure that loadDefaults() writes all three.
            memset(m_ctx.settingWords, 0x55, sizeof m_ctx.settingWords);
            m_ctx.dialogResult = 0;
            HDLCDlg::loadDefaults(&m_ctx);
            EXPECT_EQ(m_ctx.roleCount, 1);
            EXPECT_EQ(m_ctx.roleChannels[0], 0);
            EXPECT_EQ(m_ctx.settingWords[0], 0x60);
            EXPECT_EQ(uint32_t(m_ctx.settingWords[1]), 0x546C8ABEu);
            EXPECT_EQ(m_ctx.settingWords[2], 0);
            EXPECT_EQ(m_ctx.dialogResult, VQ_DIALOG_ACCEPTED);
        } else {
            m_ctx.settingWords[0] = int32_t(k.w0);
            m_ctx.settingWords[1] = int32_t(k.w1);
            m_ctx.settingWords[2] = int32_t(k.w2);
            m_ctx.roleChannels[0] = k.channel;
        }
        HDLCDlg d(&m_ctx);
        EXPECT_EQ(d.windowTitle(), QStringLiteral("HDLC Settings"));
        EXPECT_EQ(colours(d), k.colours);
        EXPECT_EQ(options(d), k.options);
        EXPECT_EQ(d.baud()->currentText(), QLatin1String(k.baud));
        EXPECT_EQ(d.data()->count(), 16);
        EXPECT_EQ(d.data()->itemText(2), QStringLiteral(" CH 2"));
        EXPECT_TRUE(d.okButton()->isEnabled());
    }
}

TEST_F(HdlcDialog, OkWritesTheWordsAndDefaultPutsTheDefaultsBack) {
    m_ctx.settingWords[0] = 0x02000000;
    m_ctx.settingWords[2] = int32_t(9600u << 4);
    HDLCDlg d(&m_ctx);
    d.mode()->setCurrentIndex(3);
    d.parity()->setCurrentIndex(1);
    d.addressBits()->setCurrentIndex(1);
    d.controlBits()->setCurrentIndex(1);
    d.fcsBits()->setCurrentIndex(1);
    d.order()->setCurrentIndex(1);
    d.start()->setCurrentIndex(2);
    d.end()->setCurrentIndex(6);
    d.data()->setCurrentIndex(9);
    for (int i = 0; i < 8; ++i)
        d.colour(i)->setCurrentIndex(i + 1);
    d.baud()->setEditText(QStringLiteral("250000"));
    m_ctx.dialogResult = 0;
    d.accept();
    EXPECT_EQ(m_ctx.dialogResult, VQ_DIALOG_ACCEPTED);
    // The Data selection is stored as the channel of role 0 and not in the setting words.
    EXPECT_EQ(m_ctx.roleChannels[0], 9);
    // From the top: 1 is one of the two-way options, 2 the version, 2 From, 6 To and 3 the mode.
    EXPECT_EQ(uint32_t(m_ctx.settingWords[0]), 0x12263000u);
    // Flag 1, Address 2, Control 3, I 4, S 5, U 6, Information 7, FCS 8.
    EXPECT_EQ(uint32_t(m_ctx.settingWords[1]), 0x12378456u);
    // The rate sits above four option bits. With five two-way options set, four fill the 0xF here
    // and the fifth is the top digit of the first word.
    EXPECT_EQ(uint32_t(m_ctx.settingWords[2]), 250000u << 4 | 0xF);

    d.onDefault();
    EXPECT_EQ(colours(d), kHdlcDefaultColourItems);
    EXPECT_EQ(d.baud()->currentIndex(), 6);
    d.accept();
    // Default followed by OK stores a current block: version 2 and real colours for I, S and U.
    // This differs from the version-0 block that loadDefaults() writes, though both open with the
    // same selections.
    EXPECT_EQ(uint32_t(m_ctx.settingWords[0]), 0x02000000u);
    EXPECT_EQ(uint32_t(m_ctx.settingWords[1]), 0x546C8321u);
    EXPECT_EQ(uint32_t(m_ctx.settingWords[2]), 9600u << 4);
    EXPECT_EQ(m_ctx.roleChannels[0], 0);

    // A listed rate.
    d.baud()->setCurrentIndex(13);
    d.accept();
    EXPECT_EQ(uint32_t(m_ctx.settingWords[2]), 921600u << 4);
}

// A text that gives no bit time keeps OK disabled (the 20-bit field's
// largest value is the top).
TEST_F(HdlcDialog, BaudTextsThatGiveNoBitTimeKeepOkDisabled) {
    // 1048575 is 2^20 - 1, the most the rate field holds; one more must give 0. Blanks around a
    // number are accepted, but a sign, a fraction or a letter O in place of a zero is not.
    const struct {
        const char* text;
        int baud;
    } cases[] = {{"9600", 9600}, {" 300 ", 300}, {"1048575", 1048575}, {"1048576", 0},
                 {"0", 0},       {"", 0},        {"abc", 0},           {"96OO", 0},
                 {"-9600", 0},   {"9600.5", 0},  {"12345678", 0}};
    m_ctx.settingWords[0] = 0x02000000;
    m_ctx.settingWords[2] = int32_t(1200u << 4);
    HDLCDlg d(&m_ctx);
    for (const auto& k : cases) {
        SCOPED_TRACE(k.text);
        EXPECT_EQ(HDLCDlg::baudOfText(QLatin1String(k.text)), k.baud);
        d.baud()->setEditText(QLatin1String(k.text));
        EXPECT_EQ(d.okButton()->isEnabled(), k.baud > 0);
    }
    // Even an accept() from elsewhere writes nothing then.
    d.baud()->setEditText(QStringLiteral("0"));
    m_ctx.dialogResult = 0;
    d.accept();
    // Still 0: a refused accept() reports neither acceptance nor cancellation.
    EXPECT_EQ(m_ctx.dialogResult, 0);
    EXPECT_EQ(uint32_t(m_ctx.settingWords[2]), 1200u << 4);
}

TEST_F(HdlcDialog, CancelAndTheCloseBoxLeaveTheWords) {
    m_ctx.settingWords[0] = 0x02003000;
    m_ctx.settingWords[1] = 0x11111111;
    m_ctx.settingWords[2] = int32_t(1200u << 4);
    m_ctx.roleChannels[0] = 4;
    for (int way = 0; way < 2; ++way) {
        SCOPED_TRACE(way ? "close box" : "Cancel");
        HDLCDlg d(&m_ctx);
        // Moves the controls away from the stored values, so that anything written on the way out
        // would show in the checks below.
        d.mode()->setCurrentIndex(0);
        d.colour(0)->setCurrentIndex(9);
        d.baud()->setEditText(QStringLiteral("57600"));
        d.data()->setCurrentIndex(1);
        m_ctx.dialogResult = 0;
        if (way) {
            // QDialog turns a close into reject() only while it is visible, so the dialog has to
            // be shown first.
            d.show();
            d.close();
        } else
            d.reject();
        EXPECT_EQ(m_ctx.dialogResult, VQ_DIALOG_CANCELLED);
        EXPECT_EQ(m_ctx.settingWords[0], 0x02003000);
        EXPECT_EQ(m_ctx.settingWords[1], 0x11111111);
        EXPECT_EQ(m_ctx.settingWords[2], int32_t(1200u << 4));
        EXPECT_EQ(m_ctx.roleChannels[0], 4);
    }
}

// The three sections: their titles and the places of their icons, one
// above the other.
TEST_F(HdlcDialog, SectionsAndTextsInThreeLanguages) {
    struct Case {
        QLocale locale;
        const char* title;
        const char* sections[3];
    } const cases[] = {
        {QLocale(QLocale::English, QLocale::UnitedStates), "HDLC Settings", {"Parameter", "Color", "Range"}},
        {QLocale(QLocale::Chinese, QLocale::Taiwan), "HDLC 設定", {"參數", "顏色", "範圍"}},
        {QLocale(QLocale::Chinese, QLocale::China), "HDLC 设置", {"参数", "颜色", "范围"}},
    };
    // The Taiwan file stands for both Chinese translations: without it both cases are skipped.
    const bool translated = QFile::exists(QStringLiteral(":/hdlc/lang/hdlc_zh_TW.qm"));
    for (const Case& k : cases) {
        if (!translated && k.locale.language() == QLocale::Chinese)
            continue; // built without lrelease: English only
        SCOPED_TRACE(k.title);
        // Set before the dialog is built, as its texts are checked straight after construction.
        QLocale::setDefault(k.locale);
        HDLCDlg d(&m_ctx);
        // Lays the dialog out without showing it; the icon positions compared below mean nothing
        // before that.
        d.adjustSize();
        EXPECT_EQ(d.windowTitle(), QString::fromUtf8(k.title));
        const int ids[3] = {4017, 4018, 4019};
        // Starts below any valid top, so the first icon passes even at 0, and each later one must
        // lie lower than the one before.
        int lastTop = -1;
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(d.caption(i)->objectName(), QStringLiteral("caption%1").arg(ids[i]));
            EXPECT_EQ(d.caption(i)->text(), QString::fromUtf8(k.sections[i]));
            EXPECT_EQ(d.icon(i)->objectName(), QStringLiteral("icon%1").arg(4014 + i));
            EXPECT_EQ(d.icon(i)->size(), QSize(32, 32));
            EXPECT_GT(d.icon(i)->geometry().top(), lastTop);
            lastTop = d.icon(i)->geometry().top();
        }
        EXPECT_EQ(d.start()->count(), 7);
    }
}

} // namespace
