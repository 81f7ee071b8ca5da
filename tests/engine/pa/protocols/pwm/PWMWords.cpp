/*
 * Runs hand-made device words through the PWM protocol row and returns the points that each PWM's
 * trace received. It attaches a temporary trace per PWM and a record list, feeds the words either
 * as one block or singly through the decoder, then detaches everything before the locals go away.
 * The points are read back from the bytes each trace saves, grouped by PWM and not merged by time.
 */
#include "PWMWords.h"

#include "engine/foundation/vQListRAM.h"
#include "engine/pa/chart/GraphicTrace.h"
#include "engine/pa/framework/PAReportRecord.h"
#include "engine/pa/protocols/pwm/PWMOpsRow.h"
#include "engine/pa/protocols/pwm/cPAPWM_FWData.h"
#include "engine/pa/protocols/pwm/cPWMParam.h"

#include "engine/foundation/vQDataStream.h"

#include <cstring>
#include <memory>

namespace pwmtest {

std::vector<Point> decode(PAProtocolInstance& instance, const std::vector<quint32>& words, bool perWord) {
    auto* p = static_cast<cPWMParam*>(instance.param);
    std::vector<std::unique_ptr<GraphicTrace>> series;
    for (int k = 0; k < kPWMCount; ++k) {
        series.push_back(std::make_unique<GraphicTrace>(QStringLiteral("PWM #%1").arg(k + 1)));
        p->setSeries(k, series.back().get());
    }
    vQListRAM<PAReportRecord> records;
    pwmAttachOutputs(&instance, &records, nullptr, nullptr, nullptr);
    if (perWord) {
        auto* d = static_cast<cPAPWM_FWData*>(instance.decoder);
        // Sizes are in bytes throughout, four for each word.
        d->startCapture(int(words.size() * 4));
        d->resetWordState();
        if (d->setInput(words.data(), int(words.size() * 4)))
            d->forEachProtocolWord([d] { d->processWord(); });
        d->resetMeasurements();
    } else {
        pwmProcessData(&instance, words.data(), int(words.size() * 4), 3);
        // The empty call with phase 0 ends the capture.
        pwmProcessData(&instance, nullptr, 0, 0);
    }
    pwmAttachOutputs(&instance, nullptr, nullptr, nullptr, nullptr);
    std::vector<Point> out;
    for (int k = 0; k < kPWMCount; ++k) {
        // The settings object outlives this function but the traces do not, so its pointer is
        // cleared.
        p->setSeries(k, nullptr);
        // The trace's own record: 72 bytes, then the 16-byte points in order.
        QByteArray bytes;
        vQDataStream s(&bytes, QIODevice::WriteOnly);
        series[k]->save(s);
        for (int at = GraphicTrace::kRecordBytes; at + 16 <= bytes.size(); at += 16) {
            GraphicPoint g;
            std::memcpy(&g, bytes.constData() + at, sizeof g);
            out.push_back({k, g.time, g.value});
        }
    }
    return out;
}

} // namespace pwmtest
