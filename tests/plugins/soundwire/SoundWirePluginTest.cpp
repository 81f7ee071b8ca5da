// The SoundWire plug-in through its exports, loaded from plugin/x64 as the
// host loads it, and its settings dialog driven offscreen while it runs modally.
#include "engine/plugins/PluginInterface.h"
#include "engine/plugins/VqG_Recorder.h"
#include "plugins/soundwire/SoundWireSettings.h"
#include "tests/common/TestSupport.h"
#include "tests/plugins/PluginLibraryTest.h"
#include "tests/engine/plugins/FakeHost.h"
#include "tests/plugins/PluginDialogKit.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QFocusEvent>
#include <QImage>
#include <QLocale>
#include <QPainter>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <map>
#include <utility>
#include <vector>

namespace {

using namespace soundwire;

// Calls the plug-in's exports in the built library and checks what they return and what they leave
// in the shared record m_ctx. The fixture's SetUp loads the library and looks up ConfigDialog, and
// each test fetches the other exports it needs by name. Dialog tests fill the setting words first,
// then hand run() a function that works the widgets while the dialog is open and closes it, and
// compare the words afterwards. Analysis tests feed a square wave through the fake host and
// compare result arrays, drawing and stream output. Settings come before the call that reads them,
// since the dialog and Analysis both take them from m_ctx.
class SoundWirePlugin : public PluginLibraryTest {
protected:
    SoundWirePlugin() : PluginLibraryTest("VqSoundWire64.so") {}
    void SetUp() override {
        PluginLibraryTest::SetUp();
        // A failed ASSERT in the base SetUp returns only from that function, so without this check
        // the lookup below would run on a library that did not load.
        if (HasFatalFailure())
            return;
        dialog = m_lib.fn<PFN_ConfigDialog>("ConfigDialog");
        ASSERT_TRUE(dialog);
        // Gives the record a channel count wide enough for the low channels used here; the letter
        // mode test raises it to 64 for channel 37.
        m_ctx.channelCount = 16;
    }

    // Runs ConfigDialog; `act` gets the open dialog and must close it.
    void run(const std::function<void(QDialog*)>& act) { sxatest::runConfigDialog(dialog, &m_ctx, act); }
    // Records the missing object name before the caller uses the pointer, so the log tells which
    // widget was not found. The type counts as well: a widget of that name but of another class is
    // not returned.
    template <class T> static T* child(QDialog* d, const char* name) {
        T* w = d->findChild<T*>(QLatin1String(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    // The words are stored signed. Reading them as unsigned keeps a right shift from dragging the
    // sign bit into a field, such as the column count in the top five bits of the frame shapes.
    uint32_t word(int i) const { return uint32_t(m_ctx.settingWords[i]); }

    PFN_ConfigDialog dialog = nullptr;
};

} // namespace

TEST_F(SoundWirePlugin, InfoNamesColumnsAndDefaults) {
    PluginInfo info;
    ASSERT_EQ(fn<PFN_GetPluginInfo>("GetPluginInfo")(&info), 1);
    EXPECT_EQ(fn<PFN_GetPluginInfo>("GetPluginInfo")(nullptr), 0);
    // A literal rather than sizeof, so a change to the struct's layout cannot move the expected
    // value along with it.
    EXPECT_EQ(info.size, 176u);
    EXPECT_EQ(info.version, 0x200u);
    EXPECT_EQ(info.flags, 0x400000DCu);
    EXPECT_EQ(info.roleCount, 2u);
    EXPECT_STREQ(info.name, "Soundwire");
    ASSERT_NE(info.columnWidths, nullptr);
    QuickSetInfo quick;
    ASSERT_EQ(fn<PFN_GetQuickSetInfo>("GetQuickSetInfo")(&quick), 1);
    EXPECT_EQ(quick.channelCount, 2u);
    EXPECT_EQ(quick.level, 1000u);
    EXPECT_EQ(quick.sampleRate, 200000000ull);
    char name[32] = {};
    ASSERT_EQ(fn<PFN_GetDisplayName>("GetDisplayName")(name), 1);
    EXPECT_STREQ(name, "MIPI SoundWire");
    char text[256] = {};
    ASSERT_EQ(fn<PFN_GetReportColumnStr>("GetReportColumnStr")(&m_ctx, text, sizeof text), 1);
    // Eight titles, the first for the time. The report rows hold the other seven as cells, so cell
    // 0 of a row is OPCode and cell 6 is Information.
    EXPECT_STREQ(text,
                 "Clock,OPCode,Sync,Control Word Information,Slave State,Reg. Data,Payload Data,Information");

    auto channelName = fn<PFN_ChannelName>("ChannelName");
    m_ctx.roleChannels[0] = 3;
    m_ctx.roleChannels[1] = 7;
    const struct {
        int role;
        const char* text;
    } names[] = {{0, "3 Clock"}, {1, "7 Data"}, {2, "untouched"}};
    // The buffer is refilled before each call. Role 2 lies past the two roles of the plug-in: the
    // call still returns 1 but must leave the text alone, which only a known earlier content can
    // show.
    for (const auto& n : names) {
        strcpy(text, "untouched");
        EXPECT_EQ(channelName(&m_ctx, n.role, text, sizeof text), 1);
        EXPECT_STREQ(text, n.text);
    }

    // Defaults only into a record never saved.
    auto defaults = fn<PFN_DefaultSettings>("DefaultSettings");
    EXPECT_EQ(defaults(&m_ctx), 1);
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(word(i), kDefaultWords[i]) << i;
    // The name checks above left channels 3 and 7 here, so 0 and 1 prove that the defaults cover
    // the roles as well as the seven words.
    EXPECT_EQ(m_ctx.roleChannels[0], 0);
    EXPECT_EQ(m_ctx.roleChannels[1], 1);
    // After the first call the record counts as filled. One changed word and one changed channel
    // must both outlive a second call.
    m_ctx.settingWords[kAudioSampleRate] = 96000;
    m_ctx.roleChannels[0] = 5;
    EXPECT_EQ(defaults(&m_ctx), 1);
    EXPECT_EQ(word(kAudioSampleRate), 96000u);
    EXPECT_EQ(m_ctx.roleChannels[0], 5);
}

TEST_F(SoundWirePlugin, AnalysisWithoutTrafficLiveModeAndDrawing) {
    PluginInfo info;
    fn<PFN_GetPluginInfo>("GetPluginInfo")(&info);
    // The pointer leads to storage that Analysis fills later, so this has to be read before the
    // first Analysis. The same pointer is read again below without asking for the info a second
    // time.
    EXPECT_EQ(info.columnWidths[0], 0u);
    fakehost::squareWave(0, 400, 50);
    fakehost::initContext(&m_ctx, &m_abort);
    m_ctx.roleCount = 2;
    m_ctx.roleChannels[1] = 1;
    fn<PFN_DefaultSettings>("DefaultSettings")(&m_ctx);
    auto analysis = fn<PFN_Analysis>("Analysis");
    const int32_t n = analysis(&m_ctx);
    ASSERT_GT(n, 0);
    ASSERT_NE(m_ctx.resultCodes, nullptr);
    EXPECT_EQ(m_ctx.resultCodes[0], 0xA5000000u); // no sync
    EXPECT_EQ(m_ctx.resultCodes[n], 0u);          // the idle item at the range end, not counted
    // Seven widths for the seven report cells after the time; the remaining entries stay 0.
    const uint32_t widths[10] = {80, 50, 280, 200, 250, 250, 250, 0, 0, 0};
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(info.columnWidths[i], widths[i]) << i;

    // DrawIt paints the last decode onto the painter it is given; not another record's.
    auto drawIt = fn<PFN_DrawIt>("DrawIt");
    QImage image(200, 100, QImage::Format_RGB32);
    QPainter painter(&image);
    const PluginRect area = {0, 0, 200, 100};
    // The position of the closing idle item is the end of the range, so the call covers the whole
    // decode.
    EXPECT_EQ(drawIt(&m_ctx, &painter, &area, 0, m_ctx.resultPositions[n]), 1);
    // A copy with its result pointer cleared stands for a record whose decode is not the one held
    // by the plug-in, and the 0 says that nothing was drawn for it.
    DecodeDataSetting other = m_ctx;
    other.resultCodes = nullptr;
    EXPECT_EQ(drawIt(&other, &painter, &area, 0, 10), 0);
    painter.end();

    // A live host gets nothing published.
    m_ctx.streamWord = 1;
    EXPECT_EQ(analysis(&m_ctx), 0);
    // The first run left a result array here, so the null shows that a live run also withdraws
    // earlier results instead of leaving them readable.
    EXPECT_EQ(m_ctx.resultCodes, nullptr);
    m_ctx.streamWord = 0;

    // DrawItQ without a context ends the host's drawing: the recorder is emptied.
    VqG_Recorder rec;
    ASSERT_EQ(VqG_RecorderInit(&rec), 1);
    // One recorded line makes the count of 0 below meaningful; an empty recorder would pass
    // without being emptied.
    VqG_RecordLine(&rec, 0, 0, 5, 5);
    PluginRect rect = {0, 0, 100, 100};
    EXPECT_EQ(fn<PFN_DrawItQ>("DrawItQ")(nullptr, &rec, &rect, 0, 10, 0), 1);
    EXPECT_EQ(rec.count, 0);
    VqG_RecorderRelease(&rec);
}

TEST_F(SoundWirePlugin, DialogOpensNeverSavedSettings) {
    m_ctx.roleChannels[0] = 4;
    run([&](QDialog* d) {
        EXPECT_EQ(d->windowTitle(), "SoundWire Settings");
        for (const char* n : {"rows0", "rows1"})
            EXPECT_EQ(child<QSpinBox>(d, n)->value(), 48) << n;
        for (const char* n : {"columns0", "columns1"})
            EXPECT_EQ(child<QSpinBox>(d, n)->value(), 2) << n;
        EXPECT_EQ(child<QSpinBox>(d, "pdmRate")->text(), "4800");
        EXPECT_EQ(child<QSpinBox>(d, "audioRate")->text(), "48000");
        // The default interval is one default frame: 48 rows × 2 columns = 96 bit slots.
        EXPECT_EQ(child<QSpinBox>(d, "interval")->text(), "96");
        // Never saved: the defaults put the clock on channel 0.
        EXPECT_EQ(child<QLineEdit>(d, "role0")->text(), "0");
        EXPECT_EQ(child<QLineEdit>(d, "role1")->text(), "1");
        d->reject();
    });
    EXPECT_EQ(m_ctx.dialogResult, VQ_DIALOG_CANCELLED);
}

TEST_F(SoundWirePlugin, DialogSpinsEnablingAndOkWords) {
    // Saved settings with 3 columns in bank 0 open as 2; an audio rate out of range as 4000.
    m_ctx.settingWords[kOptions] = int32_t(kDefaultWords[kOptions] | kPayload);
    // From the top: bank 0 columns 3 and rows 50, then bank 1 columns 4 and rows 60. SoundWire
    // allows only even column counts from 2 to 16, so the 3 cannot be shown as it is, while the 4
    // and the 50 can.
    m_ctx.settingWords[kFrameShapes] = int32_t(3u << 27 | 50u << 18 | 4u << 13 | 60u << 4);
    m_ctx.settingWords[kAudioSampleRate] = 1000;
    run([&](QDialog* d) {
        auto* cols = child<QSpinBox>(d, "columns0");
        EXPECT_EQ(cols->value(), 2);
        EXPECT_EQ(child<QSpinBox>(d, "columns1")->value(), 4);
        EXPECT_EQ(child<QSpinBox>(d, "rows0")->value(), 50);
        EXPECT_EQ(child<QSpinBox>(d, "audioRate")->value(), 4000);
        cols->stepBy(-1);
        EXPECT_EQ(cols->value(), 2); // down from 2 stays
        // Seven steps of two lead from 2 to 16; the other three push against the upper end.
        for (int i = 0; i < 10; ++i)
            cols->stepBy(1);
        EXPECT_EQ(cols->value(), 16); // up from 16 stays
        auto* rows = child<QSpinBox>(d, "rows0");
        rows->setValue(256);
        rows->stepBy(1);
        EXPECT_EQ(rows->value(), 256);

        // PCM with payload: the PDM rate is off; PDM turns it on at once.
        auto* type = child<QComboBox>(d, "type");
        // These widgets depend on the payload option, which is set in the saved words above.
        auto* pdm = child<QSpinBox>(d, "pdmRate");
        type->setCurrentIndex(0);
        EXPECT_FALSE(pdm->isEnabled());
        type->setCurrentIndex(1);
        EXPECT_TRUE(pdm->isEnabled());
        auto* five = child<QRadioButton>(d, "length5");
        EXPECT_FALSE(five->isEnabled());
        // Playback has to be ticked before the click below, because click() on a disabled button
        // does nothing and the stored length would stay as it was.
        child<QCheckBox>(d, "playback")->setChecked(true);
        EXPECT_TRUE(five->isEnabled());
        five->click();
        EXPECT_FALSE(child<QRadioButton>(d, "length3")->isChecked());
        // Channels 1 and 8 are the two ends of the channel mask: bit 0 and bit 7 give 0x01 | 0x80
        // = 0x81 in the stored word.
        child<QCheckBox>(d, "ch1")->setChecked(true);
        child<QCheckBox>(d, "ch8")->setChecked(true);
        child<QCheckBox>(d, "displayAudio")->setChecked(true);

        // A delay the stored field cannot hold keeps OK disabled.
        auto* ok = child<QPushButton>(d, "ok");
        auto* delay = child<QSpinBox>(d, "delay");
        delay->setValue(300);
        EXPECT_FALSE(ok->isEnabled());
        // 255 is the largest value of an eight-bit field. Testing both sides of the limit shows
        // that OK comes back once the value fits.
        delay->setValue(255);
        EXPECT_TRUE(ok->isEnabled());
        ok->click();
    });
    EXPECT_EQ(m_ctx.dialogResult, VQ_DIALOG_ACCEPTED);
    EXPECT_EQ((word(kAudioSelection) >> 12) & 15, 2u);
    EXPECT_EQ((word(kPortLayout) >> 16) & 0xFF, 0x81u);
    // Both counts are at their upper limits, 16 and 256, and are read through the same accessors
    // as elsewhere, so a field too narrow for them would show here.
    EXPECT_EQ(bank0Columns(word(kFrameShapes)), 16);
    EXPECT_EQ(bank0Rows(word(kFrameShapes)), 256);
    EXPECT_EQ(delayNs(word(kOptions)), 255u);
    // Marker 2 together with the settings flags of 1 is what lets the dialog trust the manual-port
    // words when it opens again.
    EXPECT_EQ(savedMarker(word(kOptions)), 2u);
    EXPECT_TRUE(word(kOptions) & kSavedByDialog);
    EXPECT_EQ((word(kAudioSelection) >> 20) & 15, 1u);
    EXPECT_TRUE(word(kAudioSelection) & kDisplayAudio);
    EXPECT_TRUE(m_ctx.displayFlags & 0x8000u);
    EXPECT_EQ(m_ctx.settingsFlags, 1u);
    EXPECT_EQ(m_ctx.roleCount, 2);

    // Default then Cancel: only bit 5 of the options may change (the saved
    // settings have it, so the constructor writes nothing).
    const DecodeDataSetting before = m_ctx;
    run([&](QDialog* d) {
        child<QPushButton>(d, "default")->click();
        // The button's rate is 192000, whereas a record never saved opens with 48000: pressing
        // Default is not the same as starting from an empty record.
        EXPECT_EQ(child<QSpinBox>(d, "audioRate")->value(), 192000);
        EXPECT_FALSE(child<QCheckBox>(d, "payload")->isChecked());
        child<QPushButton>(d, "cancel")->click();
    });
    EXPECT_EQ(m_ctx.dialogResult, VQ_DIALOG_CANCELLED);
    // Starts at 1 because the options word is compared on its own below.
    for (int i = 1; i < 7; ++i)
        EXPECT_EQ(m_ctx.settingWords[i], before.settingWords[i]) << i;
    EXPECT_EQ(word(kOptions), uint32_t(before.settingWords[kOptions]));
    EXPECT_EQ(m_ctx.roleChannels[0], before.roleChannels[0]);
}

TEST_F(SoundWirePlugin, ManualPortDefaultAndUnknownLength) {
    // Manual-port words show only when this dialog saved them (flags set, marker 2).
    const uint32_t timing = 200u << 12 | 5u << 8 | 3u << 4 | 1u << 2 | 2u;
    // Bank 1 and the Ping option are set to something other than the plain choice, so it can be
    // seen later that Default leaves them.
    m_ctx.settingWords[kOptions] = int32_t(0x02002820u | kHidePing | kStartBank1);
    m_ctx.settingWords[kPortTiming] = int32_t(timing);
    // Word length 7 in the top byte and channel mask 0x02, which is channel 2 alone.
    m_ctx.settingWords[kPortLayout] = int32_t(7u << 24 | 0x02u << 16);
    m_ctx.settingWords[kAudioSelection] = int32_t(3u << 12 | 1u << 19 | 4u << 8); // no such length
    // In the field layout of the previous test the constant is 48 rows and 2 columns for both
    // banks: 2 << 27, 48 << 18, 2 << 13 and 48 << 4. The low bits left over carry the file
    // options.
    m_ctx.settingWords[kFrameShapes] = int32_t(0x10C04300u | kSaveWav | kWavFullScale | kSaveTxt);
    // The words stay the same in both rounds and only the flags differ. With 0 the dialog shows
    // its defaults, such as interval 96, and with 1 the stored 200. The unknown length leaves all
    // three buttons unchecked either way.
    for (uint16_t flags : {uint16_t(0), uint16_t(1)}) {
        m_ctx.settingsFlags = flags;
        run([&](QDialog* d) {
            EXPECT_EQ(child<QSpinBox>(d, "interval")->value(), flags ? 200 : 96);
            EXPECT_EQ(child<QComboBox>(d, "hStart")->currentIndex(), flags ? 5 : 1);
            EXPECT_EQ(child<QComboBox>(d, "flow")->currentIndex(), flags ? 2 : 0);
            EXPECT_EQ(child<QSpinBox>(d, "wordLength")->value(), flags ? 7 : 0);
            EXPECT_EQ(child<QCheckBox>(d, "ch2")->isChecked(), flags != 0);
            for (const char* n : {"lengthAll", "length3", "length5"})
                EXPECT_FALSE(child<QRadioButton>(d, n)->isChecked()) << n;
            d->reject();
        });
    }
    // The loop leaves the flags at 1, so the next dialog opens with the stored port values and
    // Default has something to replace.
    const DecodeDataSetting before = m_ctx;
    run([&](QDialog* d) {
        child<QPushButton>(d, "default")->click();
        // Default leaves these as they are shown.
        EXPECT_TRUE(child<QRadioButton>(d, "bank1")->isChecked());
        EXPECT_EQ(child<QComboBox>(d, "audioBank")->currentIndex(), 1);
        EXPECT_EQ(child<QComboBox>(d, "device")->currentIndex(), 4);
        EXPECT_TRUE(child<QCheckBox>(d, "hidePing")->isChecked());
        EXPECT_TRUE(child<QCheckBox>(d, "saveWav")->isChecked());
        EXPECT_TRUE(child<QRadioButton>(d, "fileFullScale")->isChecked());
        EXPECT_TRUE(child<QCheckBox>(d, "saveTxt")->isChecked());
        // From here on the button does change the display: no length was checked, the interval was
        // 200 and channel 2 was ticked.
        EXPECT_TRUE(child<QRadioButton>(d, "length3")->isChecked());
        EXPECT_TRUE(child<QRadioButton>(d, "displayOriginal")->isChecked());
        EXPECT_EQ(child<QSpinBox>(d, "interval")->value(), 96);
        EXPECT_FALSE(child<QCheckBox>(d, "ch2")->isChecked());
        child<QPushButton>(d, "cancel")->click();
    });
    EXPECT_EQ(memcmp(before.settingWords, m_ctx.settingWords, sizeof before.settingWords), 0);
    // OK with no length checked stores "All".
    run([&](QDialog* d) { child<QPushButton>(d, "ok")->click(); });
    // The stored length was 3, which has no button, so OK replaces it by 0. The neighbouring bank
    // and device fields in the same word must come through unchanged, as checked below.
    EXPECT_EQ((word(kAudioSelection) >> 12) & 15, 0u);
    EXPECT_EQ(word(kPortTiming), timing);
    EXPECT_EQ(word(kAudioSelection) & (1u << 19 | 15u << 8), 1u << 19 | 4u << 8);
}

TEST_F(SoundWirePlugin, ChannelEditsKeepTheirChannelInLetterMode) {
    m_ctx.settingWords[kOptions] = int32_t(kDefaultWords[kOptions]);
    m_ctx.displayFlags = 0x1000u;
    m_ctx.channelCount = 64;
    // A letter stands for 32 channels, so 37 = 32 + 5 reads as B5.
    m_ctx.roleChannels[0] = 37;
    m_ctx.roleChannels[1] = 2;
    run([&](QDialog* d) {
        auto* clock = child<QLineEdit>(d, "role0");
        EXPECT_EQ(clock->text(), "B5");
        // An untouched label with the host's leading blank keeps its channel.
        clock->setText(" B5");
        // The edit tidies its text when it loses focus. Sending the event directly avoids relying
        // on real focus in an offscreen run, and sendEvent returns only after it was handled, so
        // the text can be read at once.
        QFocusEvent out(QEvent::FocusOut);
        QApplication::sendEvent(clock, &out);
        EXPECT_EQ(clock->text(), "B5");
        child<QPushButton>(d, "ok")->click();
    });
    EXPECT_EQ(m_ctx.roleChannels[0], 37);
    EXPECT_EQ(m_ctx.roleChannels[1], 2);
}

TEST_F(SoundWirePlugin, DialogSpeaksTheHostsLanguage) {
    // The default locale belongs to the whole process, so it is kept here and put back at the end
    // for the tests that follow.
    const QLocale before;
    for (const auto& lang :
         {std::make_pair(QLocale(QLocale::Chinese, QLocale::Taiwan), "SoundWire 設定"),
          std::make_pair(QLocale(QLocale::Chinese, QLocale::China), "SoundWire 设置"),
          std::make_pair(QLocale(QLocale::English, QLocale::UnitedStates), "SoundWire Settings")}) {
        // Set before the dialog is built, since the title is checked as soon as it is open.
        QLocale::setDefault(lang.first);
        run([&](QDialog* d) {
            EXPECT_EQ(d->windowTitle(), QString::fromUtf8(lang.second));
            d->reject();
        });
    }
    QLocale::setDefault(before);
}

TEST_F(SoundWirePlugin, StreamCallsGiveTheItemsOfAnalysis) {
    fakehost::squareWave(0, 400, 50);
    fakehost::initContext(&m_ctx, &m_abort);
    m_ctx.roleCount = 2;
    m_ctx.roleChannels[1] = 1;
    fn<PFN_DefaultSettings>("DefaultSettings")(&m_ctx);
    const int32_t n = fn<PFN_Analysis>("Analysis")(&m_ctx);
    ASSERT_GT(n, 0);
    // Copied out of the record before the stream calls, which work on the same record. The loop
    // runs up to and including n, so the closing idle item is part of the comparison.
    std::vector<std::pair<int64_t, uint32_t>> analysed;
    for (int i = 0; i <= n; ++i)
        analysed.push_back({m_ctx.resultPositions[i], m_ctx.resultCodes[i]});
    fakehost::StreamHost host;
    const HostStreamTable table = fakehost::streamTable(host);
    ASSERT_EQ(fn<PFN_InitProc>("InitProc")(&m_ctx, &table), 1);
    // Element sizes by stream number: 0 and 1 hold the 8-byte positions and 4-byte codes of the
    // items, 3 and 4 a second pair of the same sizes.
    EXPECT_EQ(host.sizes, (std::map<int, int>{{0, 8}, {1, 4}, {3, 8}, {4, 4}}));
    ASSERT_EQ(fn<PFN_DecodeProc>("DecodeProc")(&m_ctx, &table), 1);
    std::vector<std::pair<int64_t, uint32_t>> streamed;
    // Stopping at the shorter stream avoids reading past it; a missing element still fails the
    // comparison below, as the list is then too short.
    for (size_t i = 0; i < host.streams[0].size() && i < host.streams[1].size(); ++i)
        streamed.push_back({host.streams[0][i], uint32_t(host.streams[1][i])});
    EXPECT_EQ(streamed, analysed);
    EXPECT_EQ(host.streams[3].size(), host.streams[4].size());
    m_ctx.reportTextCallback = fakehost::reportText;
    strcpy(m_ctx.reportName, "SWTEST");
    // The fake host gathers report pieces in one shared store, so text from an earlier report must
    // go first.
    fakehost::reportPieces().clear();
    EXPECT_EQ(fn<PFN_ReportProc>("ReportProc")(&m_ctx, &table), 1);
    EXPECT_NE(fakehost::joinedReport().find("OPCode"), std::string::npos);
}
