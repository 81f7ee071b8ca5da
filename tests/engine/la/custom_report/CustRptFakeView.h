/*
 * Lets a report build run on data made in memory. Tests fill a label table and a sample store with
 * the helpers, either their own objects or the members of FakeView, which hands those members to
 * the build. Column helpers refer to labels by name, so the names must match the table. To hold a
 * build, a test sets holdFirst before the start, waits on entered and later releases gate; until
 * then the building thread stays blocked.
 */
#pragma once
// A crafted view for the customised report: a label table, a store of
// 2-byte records and, for decode labels, a preparation that can hold the
// builder until the test lets it go.
#include "engine/foundation/SampleStore.h"
#include "engine/la/decode/CustRptColumn.h"
#include "engine/la/decode/CustRptView.h"
#include "engine/capturefiles/LaExportFormat.h"
#include "engine/waveform/ChInfo.h"
#include "engine/waveform/LaLabelTable.h"

#include <QSemaphore>

#include <atomic>
#include <cstring>
#include <initializer_list>
#include <utility>
#include <vector>

namespace custrpt {

inline void addLabel(LaLabelTable& t, const char* name, int kind, std::initializer_list<qint32> channels,
                     const char* protocol = "") {
    CHINFO r;
    zeroChInfo(r);
    r.iLabelType = kind;
    const std::vector<qint32> ch(channels);
    setChannels(r, ch.data(), int(ch.size()));
    std::strcpy(r.szLabelName, name);
    // Copies at most one byte less than the field holds; the zeroed record supplies the closing
    // NUL.
    std::strncpy(r.szDecoderName, protocol, sizeof r.szDecoderName - 1);
    r.iValueDisplayType = VALUE_HEX;
    t.append(r);
    freeChInfo(r);
}

inline void fillStore(cSampleStore& s, const std::vector<std::pair<quint64, quint16>>& samples) {
    // The lists must exist before the first append, and finishAndMap comes after the last one.
    s.allocateRamLists();
    s.recordWidth = 2;
    s.channelBits = 16;
    for (const auto& [t, v] : samples) {
        const unsigned long long ts = t;
        // Low byte first: 0x201 is stored as 01 02, so channel 9 is bit 1 of the second byte.
        const unsigned char rec[2] = {quint8(v), quint8(v >> 8)};
        s.timestamps->append(&ts);
        s.values->appendMany(rec, 2);
        s.lastTimestamp = t;
    }
    s.finishAndMap();
}

inline CustRptColumn valueColumn(const char* label) {
    CustRptColumn c;
    c.setLabel(QString::fromUtf8(label));
    c.setColumnUtf8(QString::fromUtf8(label));
    c.kind = CustRptColumn::kLabelValue;
    return c;
}

inline CustRptColumn decodeColumn(const char* label, const char* protocol, const char* column) {
    CustRptColumn c;
    c.setLabel(QString::fromUtf8(label));
    c.setProtocolLatin1(QString::fromLatin1(protocol));
    c.setColumnLatin1(QString::fromLatin1(column));
    c.kind = CustRptColumn::kDecode;
    return c;
}

class FakeView : public CustRptView {
public:
    LaLabelTable& custLabels() override { return labels; }
    cSampleStore* custSampleStore() override { return &store; }
    bool prepareDecodeHandler(int, LaDecodeHandler*) override {
        ++prepared;
        // The exchange clears the flag as it reads it, so one call waits here and a later build
        // passes straight through.
        if (holdFirst.exchange(false)) {
            entered.release();
            gate.acquire();
        }
        return false;
    }
    qint64 custTriggerTime() override { return 0; }
    quint64 custCaptureStartMs() override { return 0; }
    quint64 custSampleRate() override { return 100000000; }
    LabelValueFormatter labelValueFormatter() override {
        return static_cast<LabelValueFormatter>(&formatLabelValue);
    }

    LaLabelTable labels;
    cSampleStore store;
    // Atomic, like the counter, because the test and the building thread both use them.
    std::atomic<bool> holdFirst{false};
    std::atomic<int> prepared{0};
    QSemaphore entered, gate;
};

} // namespace custrpt
