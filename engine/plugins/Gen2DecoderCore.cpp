/*
 * Holds what a single-channel decoder needs through a run: beginDecode stores the parameter block
 * and the channel, setRange turns selectors into positions through that block, and beginReport
 * opens the writer over the filled arrays. setRange reads the stored block without a null check,
 * so a successful beginDecode has to come first.
 */
#include "engine/plugins/Gen2DecoderCore.h"
#include "engine/plugins/Gen2Helpers.h"
#include "engine/plugins/paReportWriter.h"

#include <cstdio>

namespace vqplugin {

namespace {
int64_t selectorPosition(const DecodeParams* b, uint32_t selector) {
    return selector < 7 ? int64_t(b->positions[selector]) : 0;
}
} // namespace

bool reservedCodeText(uint32_t code, char* text, int size, int32_t* colour) {
    if (code != kGen2IdleCode && code != kGen2UnknownCode)
        return false;
    snprintf(text, size_t(size), "%s", code == kGen2IdleCode ? "Idle" : "Unknown");
    *colour = code == kGen2IdleCode ? 15 : 14;
    return true;
}

Gen2DecoderCore::~Gen2DecoderCore() {
    if (m_report)
        m_report->close();
    codes.release();
    positions.release();
}

bool Gen2DecoderCore::beginDecode(DecodeParams* params) {
    m_params = params;
    if (!params || (checkAbort() & 1))
        return false;
    m_channel = params->roles[0];
    if (m_channel < 0 || m_channel > 127)
        m_channel = 0;
    return true;
}

void Gen2DecoderCore::setRange(uint32_t startSelector, uint32_t endSelector) {
    m_rangeStart = startSelector == 0 ? 0 : selectorPosition(m_params, startSelector);
    // Selector 0 ends one past entry 0: positions[0] = 999 gives the range 0 to 1000. A marker is
    // taken as it stands.
    m_rangeEnd =
        endSelector == 0 ? int64_t(m_params->positions[0]) + 1 : selectorPosition(m_params, endSelector);
}

bool Gen2DecoderCore::beginReport(DecodeParams* params) {
    m_params = params;
    if (m_report) {
        m_report->close();
        m_report = nullptr;
    }
    if (!params)
        return false;
    // The count is read here, so the items must already be appended. On failure m_report keeps
    // what reportClose returns, for the next beginReport or the destructor to close.
    if (!reportOpen(positions.count(), true)) {
        m_report = reportClose();
        return false;
    }
    return true;
}

} // namespace vqplugin
