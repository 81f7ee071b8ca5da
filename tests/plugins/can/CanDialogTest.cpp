// The CAN settings dialog through its object: what OK writes back, blocks
// with values outside their lists, the CAN FD and automatic-rate coupling,
// Default, Cancel and closing, rate texts that are no number, and its texts
// in Chinese.
#include "plugins/can/VkCan.h"
#include "plugins/can/cVqCANDlgSet.h"
#include "engine/plugins/PluginInterface.h"
#include "widgets/plugins/CColorPicker.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QRadioButton>
#include <QEventLoop>
#include <QSlider>
#include <QSpinBox>
#include <QTimer>

#include <cstring>

namespace {

class CanDialog : public ::testing::Test {
protected:
    void SetUp() override {
        memset(&m_ctx, 0, sizeof m_ctx);
        m_ctx.size = VQ_DECODE_DATA_SETTING_SIZE;
        m_ctx.channelCount = 16;
    }
    void TearDown() override { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }
    template <class T> static T* get(cVqCANDlgSet& d, const char* name) {
        T* w = d.findChild<T*>(QLatin1String(name));
        EXPECT_TRUE(w) << name;
        return w;
    }
    // A block the dialog accepted once: CAN_H, fixed 500 kbit/s.
    void acceptedBlock() {
        m_ctx.settingsFlags = 1u | 1u << 1 | 1u << 5;
        m_ctx.settingWords[0] = int32_t(500u << 16 | 1u << 12);
        m_ctx.settingWords[3] = 80;
        for (int i = 0; i < 14; ++i)
            can::setColourNibble(&m_ctx, i, uint32_t(15 - i));
    }
    DecodeDataSetting m_ctx;
};

// OK stores the rate texts truncated and clamped, the data-phase index, the
// sample point, the line and channels, and the rest of the options word.
TEST_F(CanDialog, OkWritesTheBlock) {
    struct Case {
        const char* name;
        const char* rate;
        const char* dataPhase;
        int samplePoint, line, channel;
        uint32_t kbit, dataIndex;
    } const cases[] = {
        {"fraction truncated", "33.333", "1000", 80, 0, 3, 33, 3},
        {"above the range", "2000", "10000", 75, 1, 7, 1000, 39},
        {"below the range", "1", "100", 70, 2, 15, 5, 0},
        {"blanks and a fraction", " 125.9 ", "2750", 78, 0, 0, 125, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        acceptedBlock();
        m_ctx.settingsFlags |= 1u << 6 | 1u << 15;     // bits the dialog does not own
        m_ctx.settingWords[0] |= int32_t(0xF0000900u); // and these of the range word
        cVqCANDlgSet d(&m_ctx);
        get<QComboBox>(d, "line")->setCurrentIndex(c.line);
        get<QSpinBox>(d, "channel1")->setValue(c.channel);
        get<QCheckBox>(d, "canFd")->click();
        get<QRadioButton>(d, "nonIsoCrc")->setChecked(true);
        get<QComboBox>(d, "rate")->setEditText(QLatin1String(c.rate));
        get<QComboBox>(d, "dataPhase")->setEditText(QLatin1String(c.dataPhase));
        get<QSlider>(d, "samplePoint")->setValue(c.samplePoint);
        get<QComboBox>(d, "reportData")->setCurrentIndex(2);
        get<QCheckBox>(d, "dataFilter")->setChecked(true);
        get<QSpinBox>(d, "filterCount")->setValue(20);
        get<CColorPicker>(d, "colour13")->setCurrentIndex(9);
        get<QComboBox>(d, "rangeFrom")->setCurrentIndex(2);
        get<QComboBox>(d, "rangeTo")->setCurrentIndex(6);
        EXPECT_EQ(get<QLabel>(d, "samplePointText")->text(),
                  QStringLiteral("Sample Point [%1%]").arg(c.samplePoint));
        get<QPushButton>(d, "okButton")->click();
        EXPECT_EQ(d.result(), QDialog::Accepted);
        EXPECT_EQ(m_ctx.dialogResult, VQ_DIALOG_ACCEPTED);
        EXPECT_EQ(m_ctx.roleCount, 1);
        EXPECT_EQ(m_ctx.roleChannels[0], c.channel);
        const uint32_t flags = 1u | uint32_t(c.line + 1) << 1 | 1u << 5 | 1u << 6 | 1u << 7 | 1u << 8 |
                               c.dataIndex << 9 | 1u << 15;
        EXPECT_EQ(m_ctx.settingsFlags, flags);
        EXPECT_EQ(uint32_t(m_ctx.settingWords[0]), 0xF0000900u | c.kbit << 16 | 1u << 12 | 2u | 6u << 4);
        EXPECT_EQ(uint32_t(m_ctx.settingWords[3]), uint32_t(c.samplePoint) | 2u << 8 | 1u << 16 | 20u << 17);
        EXPECT_EQ(can::colourNibble(&m_ctx, 13), 9);
        EXPECT_EQ(can::colourNibble(&m_ctx, 0), 15);
        EXPECT_EQ(can::dataRateFromSettings(m_ctx.settingsFlags, uint32_t(m_ctx.settingWords[0])),
                  250 + 250 * int64_t(c.dataIndex));
    }
}

// A never-confirmed block opens on the defaults; Cancel and closing keep it.
TEST_F(CanDialog, FreshBlockShowsDefaultsThatCancelAndCloseKeep) {
    m_ctx.roleChannels[0] = 9;
    m_ctx.settingWords[0] = int32_t(700u << 16);
    const DecodeDataSetting before = m_ctx;
    for (bool close : {false, true}) {
        SCOPED_TRACE(close ? "close box" : "Cancel");
        cVqCANDlgSet d(&m_ctx);
        EXPECT_EQ(get<QComboBox>(d, "rate")->currentText(), QStringLiteral("125"));
        EXPECT_TRUE(get<QCheckBox>(d, "autoRate")->isChecked());
        EXPECT_FALSE(get<QComboBox>(d, "rate")->isEnabled());
        EXPECT_EQ(get<QComboBox>(d, "line")->currentIndex(), 0);
        EXPECT_EQ(get<QSpinBox>(d, "channel1")->value(), 0);
        EXPECT_EQ(get<QSpinBox>(d, "channel1")->maximum(), 15);
        EXPECT_EQ(get<QLabel>(d, "channelText1")->text(), QStringLiteral(" CH 0"));
        EXPECT_EQ(get<QLabel>(d, "lineCaption1")->text(), QStringLiteral("CAN_H"));
        EXPECT_TRUE(get<QSpinBox>(d, "channel2")->isHidden());
        EXPECT_EQ(get<QComboBox>(d, "dataPhase")->currentText(), QStringLiteral("1000"));
        EXPECT_EQ(get<CColorPicker>(d, "colour12")->currentIndex(), 12);
        EXPECT_EQ(get<CColorPicker>(d, "colour13")->currentIndex(), 14);
        EXPECT_EQ(d.pictureNumber(), 1052);
        if (close) {
            d.show();
            d.close();
        } else {
            get<QPushButton>(d, "cancelButton")->click();
        }
        EXPECT_EQ(d.result(), QDialog::Rejected);
        EXPECT_EQ(m_ctx.dialogResult, VQ_DIALOG_CANCELLED);
        m_ctx.dialogResult = before.dialogResult;
        EXPECT_EQ(memcmp(&m_ctx, &before, sizeof m_ctx), 0) << "the block is untouched";
    }
}

// Values outside their lists open on the fall-backs: the oscilloscope pair as
// CAN_H, a sample point outside 70..80 as 80, a list entry past the end as
// the first, a filter count outside 8..63 at the nearest end.
TEST_F(CanDialog, ValuesOutsideTheirListsOpenOnTheFallBacks) {
    acceptedBlock();
    m_ctx.settingsFlags &= ~uint16_t(3u << 1);             // line 0: the oscilloscope pair
    m_ctx.settingWords[0] = int32_t(0x3E8u << 16 | 0x9Cu); // From 12, To 9
    m_ctx.settingWords[3] = int32_t(60u | 7u << 8 | 1u << 16 | 100u << 17);
    m_ctx.roleChannels[0] = 40; // past the channels offered
    cVqCANDlgSet d(&m_ctx);
    EXPECT_EQ(get<QComboBox>(d, "line")->currentIndex(), 0);
    EXPECT_EQ(get<QSlider>(d, "samplePoint")->value(), 80);
    EXPECT_EQ(get<QComboBox>(d, "reportData")->currentIndex(), 0);
    EXPECT_EQ(get<QComboBox>(d, "rangeFrom")->currentIndex(), 0);
    EXPECT_EQ(get<QComboBox>(d, "rangeTo")->currentIndex(), 0);
    EXPECT_EQ(get<QSpinBox>(d, "filterCount")->value(), 63);
    EXPECT_TRUE(get<QSpinBox>(d, "filterCount")->isEnabled());
    EXPECT_EQ(get<QSpinBox>(d, "channel1")->value(), 15);
    EXPECT_EQ(get<QComboBox>(d, "rate")->currentText(), QStringLiteral("1000.00"));
    EXPECT_EQ(get<CColorPicker>(d, "colour0")->currentIndex(), 15);
    get<QPushButton>(d, "okButton")->click();
    EXPECT_EQ((m_ctx.settingsFlags >> 1) & 3u, 1u) << "stored as CAN_H";
}

// A click on CAN FD turns the automatic rate off and the FD controls on;
// back to classic CAN the automatic rate is on again. Opening a block keeps
// its stored choice of the automatic rate.
TEST_F(CanDialog, CanFdAndAutomaticRateCoupling) {
    acceptedBlock(); // classic, fixed rate
    cVqCANDlgSet d(&m_ctx);
    QCheckBox* fd = get<QCheckBox>(d, "canFd");
    QCheckBox* automatic = get<QCheckBox>(d, "autoRate");
    QComboBox* rate = get<QComboBox>(d, "rate");
    EXPECT_FALSE(automatic->isChecked()) << "the stored fixed rate is kept";
    EXPECT_TRUE(rate->isEnabled());
    EXPECT_EQ(rate->currentText(), QStringLiteral("500.00"));
    EXPECT_FALSE(get<QComboBox>(d, "dataPhase")->isEnabled());
    EXPECT_FALSE(get<QSlider>(d, "samplePoint")->isEnabled());
    fd->click();
    EXPECT_FALSE(automatic->isChecked());
    EXPECT_FALSE(automatic->isEnabled());
    EXPECT_FALSE(get<QCheckBox>(d, "showScale")->isEnabled());
    EXPECT_TRUE(rate->isEnabled());
    for (const char* name : {"isoCrc", "nonIsoCrc"})
        EXPECT_TRUE(get<QRadioButton>(d, name)->isEnabled()) << name;
    EXPECT_TRUE(get<QComboBox>(d, "dataPhase")->isEnabled());
    EXPECT_TRUE(get<QSlider>(d, "samplePoint")->isEnabled());
    fd->click();
    EXPECT_TRUE(automatic->isChecked());
    EXPECT_TRUE(automatic->isEnabled());
    EXPECT_FALSE(rate->isEnabled());
    automatic->click();
    EXPECT_TRUE(rate->isEnabled());
    get<QCheckBox>(d, "dataFilter")->click();
    EXPECT_TRUE(get<QSpinBox>(d, "filterCount")->isEnabled());
}

// Default sets the controls only; the report data and the data filter keep theirs.
TEST_F(CanDialog, DefaultChangesOnlyTheControls) {
    acceptedBlock();
    m_ctx.settingsFlags |= 1u << 7 | 5u << 9;
    m_ctx.settingWords[3] = int32_t(72u | 1u << 8 | 1u << 16 | 30u << 17);
    m_ctx.roleChannels[0] = 5;
    const DecodeDataSetting before = m_ctx;
    cVqCANDlgSet d(&m_ctx);
    EXPECT_EQ(get<QComboBox>(d, "dataPhase")->currentText(), QStringLiteral("1500"));
    get<QComboBox>(d, "line")->setCurrentIndex(2);
    EXPECT_EQ(d.pictureNumber(), 1006);
    EXPECT_EQ(get<QLabel>(d, "lineCaption1")->text(), QStringLiteral("Tx"));
    get<QPushButton>(d, "defaultButton")->click();
    EXPECT_EQ(memcmp(&m_ctx, &before, sizeof m_ctx), 0);
    EXPECT_EQ(get<QComboBox>(d, "line")->currentIndex(), 0);
    EXPECT_EQ(d.pictureNumber(), 1052);
    EXPECT_EQ(get<QSpinBox>(d, "channel1")->value(), 0);
    EXPECT_FALSE(get<QCheckBox>(d, "canFd")->isChecked());
    EXPECT_TRUE(get<QCheckBox>(d, "autoRate")->isChecked());
    EXPECT_EQ(get<QComboBox>(d, "rate")->currentText(), QStringLiteral("125"));
    EXPECT_EQ(get<QComboBox>(d, "dataPhase")->currentText(), QStringLiteral("1000"));
    EXPECT_EQ(get<QSlider>(d, "samplePoint")->value(), 80);
    EXPECT_TRUE(get<QRadioButton>(d, "isoCrc")->isChecked());
    EXPECT_EQ(get<CColorPicker>(d, "colour0")->currentIndex(), 0);
    EXPECT_EQ(get<QComboBox>(d, "reportData")->currentIndex(), 1);
    EXPECT_TRUE(get<QCheckBox>(d, "dataFilter")->isChecked());
    EXPECT_EQ(get<QSpinBox>(d, "filterCount")->value(), 30);
}

// A rate text that is no number holds OK back and stores nothing.
TEST_F(CanDialog, RateTextThatIsNoNumberDisablesOk) {
    acceptedBlock();
    const DecodeDataSetting before = m_ctx;
    cVqCANDlgSet d(&m_ctx);
    QPushButton* ok = get<QPushButton>(d, "okButton");
    EXPECT_TRUE(ok->isEnabled());
    for (const char* name : {"rate", "dataPhase"}) {
        SCOPED_TRACE(name);
        QComboBox* box = get<QComboBox>(d, name);
        const QString good = box->currentText();
        for (const char* bad : {"", "abc", "12k", "inf", "nan"}) {
            box->setEditText(QLatin1String(bad));
            EXPECT_FALSE(ok->isEnabled()) << bad;
        }
        d.accept(); // as if clicked anyway
        EXPECT_NE(d.result(), QDialog::Accepted);
        EXPECT_EQ(memcmp(&m_ctx, &before, sizeof m_ctx), 0);
        box->setEditText(good);
        EXPECT_TRUE(ok->isEnabled());
    }
}

// The DSO note's background blinks with the dialog's timer.
TEST_F(CanDialog, NoteBlinksOnTheTimer) {
    acceptedBlock();
    cVqCANDlgSet d(&m_ctx);
    EXPECT_TRUE(get<QLabel>(d, "dsoNote")->text().isEmpty()) << "cleared when a line is applied";
    QTimer* timer = get<QTimer>(d, "blinkTimer");
    ASSERT_TRUE(timer && timer->isActive());
    const bool first = d.noteHighlighted();
    QEventLoop loop;
    bool ticked = false;
    // Queued: the dialog's own handler of the tick runs first.
    QObject::connect(
        timer, &QTimer::timeout, &loop,
        [&] {
            ticked = true;
            loop.quit();
        },
        Qt::QueuedConnection);
    QTimer::singleShot(5000, &loop, &QEventLoop::quit);
    loop.exec();
    ASSERT_TRUE(ticked);
    EXPECT_NE(d.noteHighlighted(), first);
}

// The dialog's texts follow the host's language, Chinese as UTF-8 translations.
TEST_F(CanDialog, TextsInThreeLanguages) {
    if (!QFile::exists(QStringLiteral(":/can/lang/can_zh_TW.qm")))
        GTEST_SKIP() << "built without lrelease: English only";
    struct Case {
        QLocale locale;
        const char* title;
        const char* autoRate;
        const char* samplePoint;
    } const cases[] = {
        {QLocale(QLocale::English, QLocale::UnitedStates), "CAN Settings", "Auto detect Data Rate",
         "Sample Point [80%]"},
        {QLocale(QLocale::Chinese, QLocale::Taiwan), "CAN 設定", "自動偵測傳輸速率", "取樣點 [80%]"},
        {QLocale(QLocale::Chinese, QLocale::China), "CAN 设置", "自动检测传输速率", "采样点 [80%]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        QLocale::setDefault(c.locale);
        cVqCANDlgSet d(&m_ctx);
        EXPECT_EQ(d.windowTitle(), QString::fromUtf8(c.title));
        EXPECT_EQ(get<QCheckBox>(d, "autoRate")->text(), QString::fromUtf8(c.autoRate));
        EXPECT_EQ(get<QLabel>(d, "samplePointText")->text(), QString::fromUtf8(c.samplePoint));
        EXPECT_EQ(get<QComboBox>(d, "rangeFrom")->count(), 7);
    }
}

} // namespace
