// The PA window's included waveform: which LA decoders each display mode
// passes to the view, the channels the protocol's own port feeds, the
// waveform choices a protocol offers and what the conversion into an LA
// window takes from the window.
#include "tests/engine/pa/protocols/i2c/I2CWordsSupport.h"

#include "engine/foundation/SampleStore.h"
#include "engine/la/decode/DecoderPluginLists.h"
#include "engine/la/decode/LaCaptureSession.h"
#include "engine/la/decode/LaDecodeHandler.h"
#include "engine/la/decode/LaDecodeReport.h"
#include "engine/pa/framework/PAProtocolInstance.h"
#include "engine/pa/protocols/i2c/cI2CParam.h"
#include "engine/pa/framework/PAProtocolOps.h"
#include "engine/pa/framework/PAProtocolSettings.h"
#include "engine/pa/framework/cProtocolParam.h"
#include "engine/waveform/ChInfo.h"
#include "engine/waveform/LaLabelTable.h"
#include "subwindow/LaToolBar.h"
#include "engine/la/decode/LaCaptureSession.h"
#include "widgets/waveform/WaveformArea.h"
#include "windows/la/LaSubWindow.h"
#include "windows/pa/PASubWindow.h"
#include "windows/pa/PASubWindowWaveform.h"
#include "PAWindowKit.h"

#include <QDockWidget>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtEndian>

#include <cstring>
#include <string>
#include <vector>

namespace {

// Tests built on PAIncludedWaveform drive the window's waveform part through the tool bar signal
// or its own methods, then read the results from recorded ChannelLabelChanged emissions, the
// view's label table and the parameter blobs. Some of them put fake functions into the built-in
// protocol row, so the expected labels come from this file; the fixture copies that row in SetUp
// and puts it back in TearDown. The capture test uses the program's own decoder lists instead and
// compares one simulated bus as raw samples, as report records and as LA decoder items, then
// follows the samples into a converted LA window.
constexpr int kUART = 102;

// A protocol with one primary and one secondary descriptor; byte 1 of each
// descriptor tells them apart.
int twoSetDescriptors(PAProtocolInstance*, void* out, unsigned len, int** nameOut, void* extra) {
    // Static storage keeps the texts valid after the function returns, whatever the name slots
    // hold of them.
    static const char* const kNames[] = {"PRI", "SEC"};
    static const char* const kTexts[] = {"Primary", "Secondary"};
    // The names are written before the buffer check, so a call without a usable buffer still fills
    // both name slots.
    for (int i = 0; i < 2; ++i) {
        cProtocolParam::writeNameSlot(nameOut, i, kNames[i]);
        cProtocolParam::writeNameSlot(extra, i, kTexts[i]);
    }
    // Two descriptors of 390 bytes need 780 bytes; with a null or shorter buffer nothing is
    // written to it and the result is 0.
    if (!out || len < 2 * 390u)
        return 0;
    auto* d = static_cast<quint8*>(out);
    d[1] = 0xA1;
    d[390 + 1] = 0xB2;
    // Each 16-bit half of the result carries one count: 1 in the low half and 1 in the high half
    // make 0x10001.
    return 1 | (1 << 16);
}

// A descriptor with two channels, 3 and 5, and zeros after them, as the
// I2C-family modules leave their unused entries.
int zeroFilledDescriptor(PAProtocolInstance*, void* out, unsigned len, int**, void*) {
    if (!out || len < 390u)
        return 0;
    auto* d = static_cast<quint8*>(out);
    // The channel table takes bytes 132 to 387, which is 128 entries of 16 bits. The entry count
    // follows at 388 and fills the last two of the 390 bytes. With a count of 2, only the entries
    // at 132 and 134 are channels.
    std::memset(d + 132, 0, 256);
    qToLittleEndian<quint16>(3, d + 132);
    qToLittleEndian<quint16>(5, d + 134);
    qToLittleEndian<quint16>(2, d + 388);
    return 1;
}

struct LabelCall {
    // Starts at -1 so that an unset count differs from 0, the count passed when the decoders are
    // cleared.
    int count = -1;
    std::vector<std::string> names, texts;
    std::vector<int> marks; // byte 1 of each descriptor
    int portEntries = -1;   // byte 1 of the port selection
    bool doAnalysis = false;
};

class PAIncludedWaveform : public pawindowkit::Fixture {
protected:
    // The window must exist before connect() can attach to it, and the row must be copied before a
    // test body replaces one of its functions.
    void SetUp() override {
        pawindowkit::Fixture::SetUp();
        ASSERT_NO_FATAL_FAILURE(openProtocolWindow(kUART));
        saved = *paBuiltinProtocolRow(kUART);
        connect();
    }
    // The row outlives the fixture, so a function pointer left in it would reach later tests. It
    // goes back before the base class tears down, so code that runs there already finds the
    // original functions.
    void TearDown() override {
        *paBuiltinProtocolRow(kUART) = saved;
        pawindowkit::Fixture::TearDown();
    }
    // The window is the context object of both connections, so they end with it and the lambdas,
    // which hold this fixture's pointer, can't run after that.
    void connect() {
        QObject::connect(window->waveformPart(), &PASubWindowWaveform::ChannelLabelChanged, window,
                         [this](quint8* label, int count, DecodeDataSetting* d, const char** names,
                                const char** texts, bool analysis) {
                             LabelCall c;
                             c.count = count;
                             c.portEntries = label[1];
                             c.doAnalysis = analysis;
                             // The signal hands over raw pointers, so the slot copies what the
                             // tests need while the emission is still running. Descriptors lie
                             // back to back, 390 bytes apart: for i = 1 the mark is byte 391, the
                             // one twoSetDescriptors sets to 0xB2.
                             const auto* bytes = reinterpret_cast<const quint8*>(d);
                             for (int i = 0; i < count; ++i) {
                                 c.names.emplace_back(names[i]);
                                 c.texts.emplace_back(texts[i]);
                                 c.marks.push_back(bytes[390 * i + 1]);
                             }
                             calls.push_back(c);
                         });
        QObject::connect(window->includedWaveform(), &WaveformArea::sig_UpdateDecodeProgress, window,
                         [this](double, int flag) { stops += flag == 6; });
    }
    // Reads the window's stored settings, while instanceByte reads the running instance. They are
    // separate copies of the parameters, so a mode change has to be checked in both.
    int storedByte(int at) const {
        return static_cast<const quint8*>(window->protocolSettings()->paramBlob(kUART))[at];
    }
    int instanceByte(int at) const {
        // The buffer has the largest size a parameter blob may have, and bytes the instance
        // doesn't fill read as 0.
        QByteArray blob(kPAMaxParamBlobSize, '\0');
        window->protocolInstance()->getParamBlob(blob.data(), blob.size());
        return quint8(blob.at(at));
    }
    // Changes one byte and hands the rest back as it was read. A failed ASSERT here leaves only
    // this helper, so a test that must stop as well wraps the call in ASSERT_NO_FATAL_FAILURE.
    void setInstanceByte(int at, char value) {
        QByteArray blob(kPAMaxParamBlobSize, '\0');
        window->protocolInstance()->getParamBlob(blob.data(), blob.size());
        blob[at] = value;
        ASSERT_TRUE(window->protocolInstance()->setParamBlob(blob.constData()));
    }

    PAProtocolOps saved{};
    std::vector<LabelCall> calls;
    int stops = 0;
};

TEST_F(PAIncludedWaveform, EachDisplayModePassesItsDecodersAndModeZeroStopsThem) {
    paBuiltinProtocolRow(kUART)->GetLADecodeSettings = twoSetDescriptors;
    struct Case {
        const char* name;
        int mode;
        int count;
        std::vector<std::string> names, texts;
        std::vector<int> marks;
        bool portEntriesCleared;
    };
    // Mode 2 must pick the first descriptor (mark 0xA1) and mode 3 the second (0xB2), each with
    // its own name and text; a mode that took the right count from the wrong half would show in
    // the marks. The -1 of the hidden case is never compared, because that case expects no
    // emission.
    const Case cases[] = {
        {"all", 1, 2, {"PRI", "SEC"}, {"Primary", "Secondary"}, {0xA1, 0xB2}, false},
        {"primary", 2, 1, {"PRI"}, {"Primary"}, {0xA1}, true},
        {"secondary", 3, 1, {"SEC"}, {"Secondary"}, {0xB2}, false},
        {"hidden", 0, -1, {}, {}, {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        calls.clear();
        stops = 0;
        // Sent as the tool bar's own signal, so the connection to the waveform part is tested too.
        // The mode must then agree in three places: the part, the stored blob and the instance
        // blob.
        emit window->toolBar->sig_bnIncludeWavefrom(c.mode, true, true);
        EXPECT_EQ(c.mode, window->waveformPart()->waveformMode());
        EXPECT_EQ(c.mode, storedByte(28));
        EXPECT_EQ(c.mode, instanceByte(28));
        // isHidden tells whether the dock itself was hidden, while isVisible would also be false
        // when only a parent is not shown.
        EXPECT_EQ(c.mode == 0, window->findChild<QDockWidget*>("waveWidget")->isHidden());
        if (c.mode == 0) {
            EXPECT_TRUE(calls.empty());
            EXPECT_EQ(1, stops);
            continue;
        }
        EXPECT_EQ(0, stops);
        ASSERT_EQ(1u, calls.size());
        EXPECT_EQ(c.count, calls[0].count);
        EXPECT_EQ(c.names, calls[0].names);
        EXPECT_EQ(c.texts, calls[0].texts);
        EXPECT_EQ(c.marks, calls[0].marks);
        EXPECT_TRUE(calls[0].doAnalysis);
        if (c.portEntriesCleared) {
            EXPECT_EQ(0, calls[0].portEntries);
        }
    }
    // Neither a label change nor a refresh: the view keeps its decoders.
    calls.clear();
    window->waveformPart()->on_IncludeWavefrom(1, false, false);
    EXPECT_TRUE(calls.empty());
}

TEST_F(PAIncludedWaveform, AProtocolWithoutPortSelectionClearsTheDecoders) {
    paBuiltinProtocolRow(kUART)->GetPortSelection = nullptr;
    window->waveformPart()->on_IncludeWavefrom(1, true, true);
    ASSERT_EQ(1u, calls.size());
    // One emission with count 0 is expected, not silence: without it the view would hear nothing
    // and keep the decoders it had.
    EXPECT_EQ(0, calls[0].count);
    EXPECT_FALSE(calls[0].doAnalysis);
}

TEST(PAProtocolPort, ChannelsByProtocolAndPort) {
    struct Case {
        int code;
        bool port;
        int first;
        QStringList names;
    };
    const Case cases[] = {
        {100, true, 9, {"SCL", "SDA"}}, {125, true, 9, {"SCL", "SDA"}}, {102, true, 4, {"Tx", "Rx"}},
        {117, true, 4, {"Tx", "Rx"}},   {104, true, 11, {"CAN"}},       {112, true, 12, {"Tx", "Rx"}},
        {122, true, 13, {"Tx", "Rx"}},  {126, true, 15, {"Aux"}},       {103, true, -1, {}},
        {100, false, -1, {}},           {104, false, -1, {}},
    };
    for (const Case& c : cases) {
        // The trace number joins code and port flag: 1021 is code 102 with the port, 1000 is code
        // 100 without it.
        SCOPED_TRACE(c.code * 10 + c.port);
        // Both outputs start with values no case expects, so a call that returns false without
        // resetting them fails the test.
        int first = 77;
        QStringList names{"stale"};
        EXPECT_EQ(c.first >= 0, PASubWindowWaveform::protocolPortChannels(c.code, c.port, &first, &names));
        EXPECT_EQ(c.first, first);
        EXPECT_EQ(c.names, names);
    }
}

TEST_F(PAIncludedWaveform, TheViewMarksTheProtocolPortOnlyWhenItIsInUse) {
    WaveformArea* view = window->includedWaveform();
    // The instance's byte 8 alone changes nothing in the view; the on_IncludeWavefrom call after
    // it makes the view take up the port. Testing the marked state first shows that the second
    // half really removes the mark.
    setInstanceByte(8, 1); // the dedicated protocol port
    window->waveformPart()->on_IncludeWavefrom(1, true, false);
    EXPECT_EQ(4, view->labelTable().mappedPortBegin());
    EXPECT_EQ(QStringList({"Tx", "Rx"}), view->labelTable().mappedPortNames());

    setInstanceByte(8, 0); // the LA port
    window->waveformPart()->on_IncludeWavefrom(1, true, false);
    EXPECT_EQ(-1, view->labelTable().mappedPortBegin());
    EXPECT_TRUE(view->labelTable().mappedPortNames().isEmpty());
}

TEST_F(PAIncludedWaveform, SupportKindByProtocolCode) {
    struct Case {
        uint code;
        bool secondary;
        int kind;
        int modeAfter; // from mode 3
    };
    // From mode 3, kind 0 falls back to mode 1, kind 2 to mode 0, and kind 1 keeps mode 3. Code
    // 330 is kind 2 only without a secondary decoder, while code 100 is kind 0 either way.
    const Case cases[] = {
        {330, false, 2, 0}, {3030, false, 2, 0}, {330, true, 0, 1}, {310, false, 0, 1},
        {340, true, 1, 3},  {100, false, 0, 1},  {100, true, 0, 1},
    };
    // SetFWID overwrites the window's protocol code, so the code is kept here and put back after
    // each case.
    const int code = window->protocolCode;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code * 10 + c.secondary);
        EXPECT_EQ(c.kind, PASubWindowWaveform::waveformSupportKind(int(c.code), c.secondary));
        // Each case must start from mode 3 again, as the one before may have left the mode at 0 or
        // 1.
        window->toolBar->setWaveformDisplayMode(3, false, false); // as the menu sets it
        window->waveformPart()->SetFWID(c.code, c.secondary);
        EXPECT_EQ(int(c.code), window->protocolCode);
        EXPECT_EQ(c.kind, window->waveformPart()->waveformSupport());
        EXPECT_EQ(c.modeAfter, window->waveformPart()->waveformMode());
        window->protocolCode = code;
    }
}

TEST_F(PAIncludedWaveform, StoredModeIsRestoredAndAMissingOneLeavesTheChoicePending) {
    // Starting from mode 0 makes the 1 found later a proof that it came from the stored blob.
    window->waveformPart()->on_IncludeWavefrom(0, false, false);
    // The explicit size makes a full copy that doesn't end at the first zero byte. Edits to it
    // reach the settings only through setParamBlob.
    QByteArray stored(static_cast<const char*>(window->protocolSettings()->paramBlob(kUART)),
                      window->protocolSettings()->paramSize(kUART));
    stored[28] = 1; // UART offers show or hide only
    ASSERT_TRUE(window->protocolSettings()->setParamBlob(kUART, stored.data(), stored.size()));
    window->waveformPart()->restoreWaveformMode();
    EXPECT_EQ(1, window->waveformPart()->waveformMode());
    EXPECT_FALSE(window->waveformPart()->waveformModePending());

    // A stored 0 counts as no choice made, not as a wish to hide the waveform, so the restore
    // leaves the mode pending until applyWaveformDisplayMode settles it.
    stored[28] = 0;
    ASSERT_TRUE(window->protocolSettings()->setParamBlob(kUART, stored.data(), stored.size()));
    window->waveformPart()->restoreWaveformMode();
    EXPECT_TRUE(window->waveformPart()->waveformModePending());
    window->waveformPart()->applyWaveformDisplayMode();
    EXPECT_FALSE(window->waveformPart()->waveformModePending());
}

// A choice left pending by the stored blob is applied when a capture starts:
// the instance takes the tool bar's mode and the choice is pending no more.
TEST_F(PAIncludedWaveform, ACaptureStartAppliesThePendingDisplayMode) {
    window->toolBar->setWaveformDisplayMode(1, false, false);
    QByteArray stored(static_cast<const char*>(window->protocolSettings()->paramBlob(kUART)),
                      window->protocolSettings()->paramSize(kUART));
    stored[28] = 0;
    ASSERT_TRUE(window->protocolSettings()->setParamBlob(kUART, stored.data(), stored.size()));
    window->waveformPart()->restoreWaveformMode();
    ASSERT_TRUE(window->waveformPart()->waveformModePending());
    // Tool bar 1, stored blob 0 and instance 0: the 1 read from the instance after the capture can
    // then only come from the tool bar's mode.
    ASSERT_NO_FATAL_FAILURE(setInstanceByte(28, 0));
    ASSERT_NO_FATAL_FAILURE(pawindowkit::captureToEnd(window, 3, false));
    EXPECT_FALSE(window->waveformPart()->waveformModePending());
    EXPECT_EQ(1, instanceByte(28));
    EXPECT_EQ(1, window->waveformPart()->waveformMode());
}

TEST_F(PAIncludedWaveform, ConvertingPreparesTheLabelsOnlyWhenTheWaveformIsHidden) {
    paBuiltinProtocolRow(kUART)->GetLADecodeSettings = twoSetDescriptors;
    int converts = 0;
    QObject::connect(window, &PASubWindow::sig_ConvertLaSave, window,
                     [&](PASubWindow* w, WaveformArea* view, bool stack) {
                         EXPECT_EQ(window, w);
                         EXPECT_EQ(window->includedWaveform(), view);
                         EXPECT_TRUE(stack);
                         ++converts;
                     });
    // Builds the list afresh on each call, so results from before and after a conversion can be
    // compared.
    const auto labelNames = [this] {
        QStringList names;
        const LaLabelTable& t = window->includedWaveform()->labelTable();
        for (int i = 0; i < t.count(); ++i)
            names << labelName(t.row(i));
        return names;
    };
    // Mode 2 shows only the primary set, so a conversion that rebuilt the labels from both
    // descriptors would add Secondary and break the comparison with shown.
    window->waveformPart()->on_IncludeWavefrom(2, true, false); // the view shows the primary decoder
    const QStringList shown = labelNames();
    ASSERT_TRUE(shown.contains("Primary"));
    calls.clear();
    window->waveformPart()->On_ConvertLaSave(true);
    EXPECT_EQ(1, converts);
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(shown, labelNames()); // not rebuilt with both sets

    // With the waveform hidden, the conversion has to fill the labels itself, and with both sets,
    // although no display mode is choosing them.
    window->waveformPart()->on_IncludeWavefrom(0, false, false);
    window->waveformPart()->On_ConvertLaSave(true);
    EXPECT_EQ(2, converts);
    EXPECT_TRUE(calls.empty()); // straight to the view, not through the signal
    EXPECT_TRUE(labelNames().contains("Primary"));
    EXPECT_TRUE(labelNames().contains("Secondary"));
}

TEST_F(PAIncludedWaveform, CaptureFactsTakeOnlyTheDescriptorsChannels) {
    paBuiltinProtocolRow(kUART)->GetLADecodeSettings = zeroFilledDescriptor;
    PAConvertSettings facts;
    ASSERT_TRUE(window->getCaptureSettings(&facts));
    EXPECT_EQ(kUART, facts.protocolCode);
    EXPECT_EQ(3, facts.channels[0]);
    EXPECT_EQ(5, facts.channels[1]);
    EXPECT_EQ(-1, facts.channels[2]); // the zeros after them are no channel 0
}

} // namespace

namespace {

// The bytes of each transfer an I2C bus carries on two channels of the
// samples, START to STOP (a repeated START begins a new transfer); the
// acknowledge bit follows each byte as bit 8.
std::vector<std::vector<int>> busTransfers(const cSampleStore& store, int sclBit, int sdaBit, int limit) {
    std::vector<std::vector<int>> transfers;
    // Both lines start high, as on an idle bus, so a first sample with both high counts as no
    // edge.
    bool scl = true, sda = true, open = false;
    int bits = 0, value = 0;
    // The loop runs on until transfer limit + 1 has opened, so the first limit transfers are
    // complete. With a limit of 4 the result can hold a fifth, empty entry; if the samples end
    // sooner, the last transfer may be cut short.
    for (quint64 i = 0; i < store.sampleCount() && int(transfers.size()) <= limit; ++i) {
        quint16 v = 0;
        store.valueAt(i, &v);
        const bool c = (v >> sclBit) & 1, d = (v >> sdaBit) & 1;
        // The clock must be high in this sample and the one before. A data change then is no data
        // bit: falling is START, rising is STOP.
        if (c && scl && d != sda) { // START or STOP
            if (!d) {
                transfers.emplace_back();
                open = true;
            } else {
                open = false;
            }
            // The clock rise before a STOP or repeated START has already been taken as a data bit
            // by the branch below. Dropping it here lets the next byte start at bit 0.
            bits = value = 0;
        } else if (c && !scl && open) {
            // A bit is taken on the rising clock edge, highest bit first, and only inside a
            // transfer. After nine bits, 0xA0 with an acknowledge has become 0x140, and 0x3F with
            // a NACK 0x7F.
            value = value << 1 | int(d);
            if (++bits == 9) {
                transfers.back().push_back(value);
                bits = value = 0;
            }
        }
        scl = c;
        sda = d;
    }
    return transfers;
}

class PAIncludedWaveformCapture : public pawindowkit::Fixture {
protected:
    void SetUp() override {
        setDecoderPluginLists(DecoderPluginLists()); // the program's own catalogue
        pawindowkit::Fixture::SetUp();
    }
};

TEST_F(PAIncludedWaveformCapture, AnI2CCaptureWithItsWaveformShowsTheBusOfItsRecords) {
    main->onAddPA_triggered();
    ASSERT_EQ(main->subWindowCount(), 1);
    window = qobject_cast<PASubWindow*>(main->subWindowAt(0));
    ASSERT_TRUE(window && window->protocolInstance()->param);
    // The LA channels of the lines as the protocol's LA decoder reads them.
    I2CSettingsBlob& s = static_cast<cI2CParam*>(window->protocolInstance()->param)->blob();
    s.stretchDetect = 1; // as the records of the scene were taken
    s.timeoutCheck = 1;
    s.timeoutNs = 1000000;
    // With the external port, the lines are channels 9 and 10, as protocolPortChannels gives them
    // for code 100; otherwise the settings name the channels.
    const int scl = s.header.extPort ? 9 : s.sclChannel, sda = s.header.extPort ? 10 : s.sdaChannel;
    emit window->toolBar->sig_bnIncludeWavefrom(1, true, false);
    ASSERT_NO_FATAL_FAILURE(pawindowkit::captureToEnd(window, 14, false));

    const cSampleStore* store = window->includedWaveform()->sampleStore();
    ASSERT_TRUE(store);
    ASSERT_GT(store->sampleCount(), 0u);
    // Bytes shifted left by one with the acknowledge bit (1: NACK) below.
    const auto b = [](int byte, bool nack = false) { return byte << 1 | int(nack); };
    // The first byte is the 7-bit address with the read bit below it: 0xA0 and 0xA1 are a write to
    // and a read from 0x50, and 0x78 is a write to 0x3C that nobody acknowledges.
    const std::vector<std::vector<int>> expected = {
        {b(0xA0), b(0x00), b(0x10), b(0x48), b(0x69)},
        {b(0xA0), b(0x00), b(0x10)},
        {b(0xA1), b(0x48), b(0x69), b(0x21), b(0x3F, true)},
        {b(0x78, true)},
    };
    const auto got = busTransfers(*store, scl, sda, 4);
    ASSERT_GE(got.size(), expected.size());
    EXPECT_EQ(expected, std::vector<std::vector<int>>(got.begin(), got.begin() + 4));
    // The records are those of a capture without the waveform.
    const std::vector<std::string> rows = sxatest::fixtureRows("pa/i2c/sim_bus_records.txt");
    const PARecordList* list = window->reportModel(0)->recordList();
    // The start row and the legend come first, so fixture row i is record i + 2.
    ASSERT_GE(list->count(), quint64(rows.size() + 2));
    for (size_t i = 0; i < rows.size(); ++i)
        EXPECT_EQ(rows[i], i2ctest::describeRecord(*list->at(i + 2))) << i;

    // The protocol's LA decoder decodes the waveform.
    WaveformArea* v = window->includedWaveform();
    window->waveformPart()->applyWaveformDecoders(true);
    int row = -1;
    for (int i = 0; i < v->labelTable().count() && row < 0; ++i)
        if (v->labelTable().decoder(i))
            row = i;
    ASSERT_GE(row, 0);
    LaDecodeHandler* host = v->labelTable().decoder(row);
    // The view may also report no decoding before the work has begun, so the handler's own
    // finished state is needed as well.
    ASSERT_TRUE(sxatest::waitFor([&] { return !v->isDecoding() && host->isDecoded(); }));
    // Its transfers (START or repeated START on) are the report's first ones:
    // address, data bytes and start time.
    struct Transfer {
        quint64 ps = 0;
        QString address, data;
    };
    std::vector<Transfer> la;
    // Reading goes on until a fifth START is seen; stopping at the fourth would lose that
    // transfer's address and data.
    for (quint32 i = 0; i < host->results() && la.size() <= 4; ++i) {
        QString t;
        ASSERT_TRUE(host->itemText(qint32(i), &t));
        if (t == "S" || t == "Sr") {
            la.push_back({host->itemTime(i), {}, {}});
        } else if (!la.empty() && t.startsWith("Addr(7b):")) {
            // The prefix has nine characters, so mid(9) leaves just the hex address.
            la.back().address = t.mid(9);
        } else if (!la.empty() && QRegularExpression("^[0-9A-F]{2}$").match(t).hasMatch()) {
            // Only texts of exactly two hex digits count as data, which keeps other items out. A
            // single space between the bytes matches the way the records write them, such as 48
            // 69.
            la.back().data += (la.back().data.isEmpty() ? "" : " ") + t;
        }
    }
    ASSERT_EQ(5u, la.size()); // the fifth only ends the fourth
    la.pop_back();
    // Capture 2 is the address without a trailing star, and capture 4 the bytes up to the slash.
    // The data group is optional: a record without data gives an empty capture, which equals the
    // empty data of its LA transfer.
    const QRegularExpression fields("^t=(\\d+) .* a=([0-9A-F]+)\\*? rw=\\d( d=([0-9A-F ]+)/)?");
    for (size_t i = 0; i < la.size(); ++i) {
        SCOPED_TRACE(rows[i]);
        const QRegularExpressionMatch m = fields.match(QString::fromStdString(rows[i]));
        ASSERT_TRUE(m.hasMatch());
        EXPECT_EQ(m.captured(2), la[i].address);
        EXPECT_EQ(m.captured(4), la[i].data);
        // The LA decoder's START lies within one bit time of the report's.
        EXPECT_LE(qAbs(qint64(la[i].ps) - m.captured(1).toLongLong()), 10000000);
    }

    // Converted into an LA window: the file it opens from holds the same
    // samples and the protocol's decoder row.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // The name must be set before the conversion, which derives the LA file's name from it:
    // bus.SXW becomes bus(LA).SXW.
    window->setFileName(dir.filePath("bus.SXW"), 0);
    // The page gives its samples up to its swap file once the LA page is in front.
    const cSampleStore* shown = window->includedWaveform()->sampleStore();
    const quint64 samples = shown->sampleCount();
    // Times and values are copied out before the conversion, so the later comparison doesn't read
    // the page's own store. As 997 is prime, the step doesn't fall in with round block sizes.
    std::vector<std::pair<quint64, quint16>> every997;
    for (quint64 i = 0; i < samples; i += 997) {
        quint16 v = 0;
        shown->valueAt(i, &v);
        every997.emplace_back(*shown->timestamps->constAt(i), v);
    }
    // The page count before the conversion is also the index of the page it adds.
    const int pages = main->subWindowCount();
    window->waveformPart()->On_ConvertLaSave(false);
    ASSERT_EQ(pages + 1, main->subWindowCount()) << qPrintable(boxes.join('|'));
    auto* converted = qobject_cast<LaSubWindow*>(main->subWindowAt(pages));
    ASSERT_TRUE(converted && converted->waveform);
    EXPECT_TRUE(converted->fileName().endsWith("bus(LA).SXW")) << qPrintable(converted->fileName());
    const cSampleStore* file = converted->waveform->sampleStore();
    // Equal sample counts are asserted first, so index k * 997 exists in the file for each value
    // kept.
    ASSERT_EQ(samples, file->sampleCount());
    for (size_t k = 0; k < every997.size(); ++k) {
        quint16 v = 0;
        file->valueAt(k * 997, &v);
        ASSERT_EQ(every997[k].first, *file->timestamps->constAt(k * 997)) << k;
        ASSERT_EQ(every997[k].second, v) << k;
    }
    // Comparing the whole list means that exactly one protocol row may exist; rows of other label
    // types are skipped.
    QStringList decoders;
    const LaLabelTable& labels = converted->waveform->labelTable();
    for (int i = 0; i < labels.count(); ++i)
        if (labels.row(i).iLabelType == LABEL_PROTOCOL)
            decoders << labelName(labels.row(i)) + "/" + decoderName(labels.row(i));
    EXPECT_EQ(QStringList{"Decode/I2C"}, decoders);
}

} // namespace

TEST_F(PAIncludedWaveform, TheWindowOwnsTheWaveformsSessionAtItsRate) {
    LaCaptureSession& s = window->includedWaveform()->session();
    EXPECT_EQ(s.parent(), window);
    // The clamp comes before the cast: a rate of -1 would otherwise turn into the largest 64-bit
    // number instead of 0.
    EXPECT_EQ(s.captureSampleRate(), quint64(qMax<qint64>(0, window->sampleRate())));
}
