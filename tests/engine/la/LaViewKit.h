#pragma once
// Aids of the tests that drive the LA view and the LA pages of the real main
// window: a new page, test stores, protocol rows, one capture.
#include "engine/foundation/SampleStore.h"
#include "engine/la/capture/LaCapture.h"
#include "engine/la/capture/LaMemorySetting.h"
#include "widgets/la/capture/LaCaptureDialogs.h"
#include "engine/la/decode/DecoderPluginLists.h"
#include "engine/waveform/ChInfo.h"
#include "widgets/waveform/WaveformArea.h"
#include "windows/la/LaSubWindow.h"
#include "app/SXAMainWindow.h"
#include "tests/common/TestSupport.h"

#include <gtest/gtest.h>

#include <QRect>
#include <QToolButton>

#include <cstring>
#include <initializer_list>
#include <utility>
#include <vector>

namespace latk {

// A page added the way the tool bar's "Add LA" adds it, after its first
// device-watch tick; null when none came.
inline LaSubWindow* addLaPage(SXAMainWindow& main) {
    main.onAddLA_triggered();
    auto* w = qobject_cast<LaSubWindow*>(main.subWindowAt(main.subWindowCount() - 1));
    if (w)
        w->on_ChechVMConnect();
    return w;
}

// The test decoder plug-in as the only decoder (index 0, "TEST").
inline void useTestDecoderOnly() {
    DecoderPluginLists lists;
    lists.displayNames = QStringList{"Test decoder"};
    lists.decoderNames = QStringList{"TEST"};
    lists.fileNames = QStringList{sxatest::binDir() + "/plugin/x64/VqTestBrokenDecoder64.so"};
    setDecoderPluginLists(lists);
}

// Samples of 2-byte records: time in ps, channel bits.
using Samples = std::vector<std::pair<quint64, quint16>>;

// Clears the view's capture and stores the samples as its new one.
inline void storeSamples(WaveformArea& v, const Samples& samples) {
    cSampleStore& s = *v.sampleStore();
    v.onClearWaveform();
    for (const auto& [t, bits] : samples) {
        const unsigned long long ts = t;
        const unsigned char rec[2] = {quint8(bits), quint8(bits >> 8)};
        s.timestamps->append(&ts);
        s.values->append(&rec[0]);
        s.values->append(&rec[1]);
    }
    s.finishAndMap();
}

// Twenty 2-byte records 10 ns apart whose first byte counts 0..19.
inline void fillCountingStore(cSampleStore& s) {
    s.allocateRamLists();
    s.recordWidth = 2;
    for (unsigned long long t = 0; t < 200000; t += 10000) {
        s.timestamps->append(&t);
        const unsigned char val[2] = {quint8(t / 10000), 0};
        s.values->appendMany(val, 2);
        s.lastTimestamp = t;
    }
    s.finishAndMap();
}

// A decode row over the channels, bound to the decoder of that index.
inline bool addProtocolRow(WaveformArea& v, std::initializer_list<qint32> channels, int decoderIdx,
                           const char* name, const QRect& at, quint32 flags = 0) {
    CHINFO row;
    zeroChInfo(row);
    row.iLabelType = LABEL_PROTOCOL;
    const std::vector<qint32> chans(channels);
    setChannels(row, chans.data(), int(chans.size()));
    row.iDecoderIdx = decoderIdx;
    row.iHeight = 30;
    row.dwFlags = flags;
    std::strcpy(row.szLabelName, name);
    const bool added = v.addPendingRow(row, at);
    freeChInfo(row);
    v.rebuildLabelWidgets(false);
    return added;
}

// The simulated scene's I2C bus (SCL channel 0, SDA channel 1) as a row of
// the I2C plug-in; its row number, -1 when it could not be added.
inline int addI2cRow(WaveformArea& v) {
    const int idx = findDecoderIndex("I2C");
    if (idx < 0) {
        ADD_FAILURE() << "no I2C decoder";
        return -1;
    }
    const int at = v.labelTable().count();
    if (!addProtocolRow(v, {0, 1}, idx, "I2C", QRect(0, 200, 100, 30))) {
        ADD_FAILURE() << "the I2C row was not added";
        return -1;
    }
    return at;
}

// Clicks the page's start button and waits for the capture's end; false when
// the button is missing or disabled, or the capture does not end in time.
inline bool captureOnce(LaSubWindow* w, int ms = 30000) {
    auto* start = w->findChild<QToolButton*>("bnLaStart");
    if (!start || !start->isEnabled())
        return false;
    start->click();
    return sxatest::waitFor([w] { return !w->isCapturing(); }, ms);
}

// Sets the page's capture memory to the memory dialog's smallest choice
// (16 MB) through the tool bar's memory button; the dialog's answer stands in
// for the user's, the real dialog is back afterwards. A capture then fills a
// sixteenth of the default memory with the same scene.
inline bool useSmallestMemory(LaSubWindow* w) {
    auto* button = w->findChild<QToolButton*>("bnLaMemory");
    if (!button || !button->isEnabled())
        return false;
    setLaMemoryDialogRunner([](LaMemorySetting* s, QWidget*) {
        s->memory = 16;
        return true;
    });
    button->click();
    installLaCaptureDialogs();
    return w->capture()->memorySize() == (16ll << 20);
}

} // namespace latk
