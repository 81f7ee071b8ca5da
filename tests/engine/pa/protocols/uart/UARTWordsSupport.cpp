/*
 * Feeds device words to the UART row functions and turns the records they append into text that
 * tests can compare. The settings helpers write straight into the instance's blob, so they have to
 * run before decode. decode resets the instance, attaches a list of its own, sends the words in
 * chunks, makes the closing call and detaches the list again, so one instance can serve several
 * runs.
 */
#include "UARTWordsSupport.h"

#include "engine/foundation/vQListRAM.h"
#include "engine/pa/framework/PAReportRecord.h"
#include "engine/pa/protocols/uart/UARTOpsRow.h"
#include "engine/pa/protocols/uart/cPAUART_FWData.h"
#include "engine/pa/protocols/uart/cUARTParam.h"
#include "tests/common/SparseFixture.h"
#include "tests/common/TestSupport.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <gtest/gtest.h>

namespace uarttest {

std::string describeRecord(const PAReportRecord& r) {
    std::string s = "t=" + std::to_string(r.timestamp) + " k=" + std::to_string(r.kind);
    if (!r.cells.isNull(kUARTCellStatus))
        s += " s=" + std::to_string(r.cells.toInt(kUARTCellStatus));
    // Indexed by cell number, so the order has to follow the cell constants from kUARTCellHex to
    // kUARTCellInfo.
    static const char* const names[] = {nullptr, " d=", " a=", " p=", " e=", " i="};
    for (int c = kUARTCellHex; c <= kUARTCellInfo; ++c)
        if (!r.cells.isNull(c))
            s += names[c] + r.cells.value(c).toString().toStdString();
    return s;
}

void setLineWrap(UARTSettingsBlob& s, const LineWrap& w) {
    s.lineLength = w.length;
    s.wrapOnIdleBreak = w.idleBreak;
    // A pair needs the pattern wrap as well, so asking for the pair alone turns on both.
    s.wrapOnPattern = w.pattern || w.pair;
    s.patternPair = w.pair;
    s.pattern1 = w.first;
    s.pattern2 = w.second;
    s.lineWrapStamp = kUARTLineWrapStamp;
}

void createUART(PAProtocolInstance& instance) {
    uartCreateInstance(&instance, kUARTProtocolCode);
    settingsOf(instance).header.sampleRate = 1000000;
}

UARTSettingsBlob& settingsOf(PAProtocolInstance& instance) {
    return static_cast<cUARTParam*>(instance.param)->blob();
}

std::vector<std::string> decode(PAProtocolInstance& instance, const Words& words, int chunkWords) {
    vQListRAM<PAReportRecord> list;
    protocolResetInstance(&instance);
    protocolAttachOutputs(&instance, &list, nullptr, nullptr, nullptr);
    int phase = 3;
    // Phase 3 goes with the first chunk and 2 with the later ones: 7 words in chunks of 3 are sent
    // as 12, 12 and 4 bytes with phases 3, 2, 2.
    for (size_t at = 0; at < words.size(); at += size_t(chunkWords)) {
        const size_t k = std::min(size_t(chunkWords), words.size() - at);
        uartProcessData(&instance, words.data() + at, int(k * 4), phase);
        phase = 2;
    }
    if (phase == 3) // no words: the capture still starts
        uartProcessData(&instance, words.data(), 0, 3);
    uartProcessData(&instance, nullptr, 0, 0);
    std::vector<std::string> out;
    for (quint64 i = 0; i < list.size(); ++i)
        out.push_back(describeRecord(*list.at(i)));
    // The list is local, so the instance must not keep its address after the return.
    protocolAttachOutputs(&instance, nullptr, nullptr, nullptr, nullptr);
    return out;
}

std::vector<quint8> sparseBytes(const char* fixture, int size) {
    bool ok = false;
    const QByteArray bytes = sxatest::sparseFixtureBytes(QString::fromLatin1("pa/uart/") + fixture, size, &ok);
    EXPECT_TRUE(ok) << fixture;
    return std::vector<quint8>(bytes.begin(), bytes.end());
}

} // namespace uarttest
