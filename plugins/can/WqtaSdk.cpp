#include "plugins/can/WqtaSdk.h"
#include "engine/plugins/PluginUtil.h"
#include "plugins/can/canBinaryReport.h"

#include <cstring>
#include <new>
#include <strings.h>

namespace {

WqtaSdkState g_state = {};

// The name the host's decoder must have: this plug-in's PluginInfo name.
const char kDecoderName[] = "CAN";

bool bound() {
    const WqtaHostOps& h = g_state.host;
    return h.lastError && h.startCapture && h.stopCapture && h.captureReady && h.command && h.prepareCapture;
}

int32_t hostFailed() {
    g_state.lastError = g_state.host.lastError();
    return 0;
}

int32_t fail(uint32_t error) {
    g_state.lastError = error;
    return 0;
}

} // namespace

namespace wqta {

void setHostOps(const WqtaHostOps* ops) {
    g_state.host = ops ? *ops : WqtaHostOps{};
}

const char* capturePath() {
    return g_state.capturePath;
}

} // namespace wqta

extern "C" {

int32_t wqtaSDKInit() {
    g_state.capturePath[0] = 0;
    return 1;
}

int32_t wqtaSDKClose() {
    return 0;
}

int32_t wqtaSDKCapture(const void* configuration, const char* path) {
    g_state.capturePath[0] = 0;
    // Refused rather than cut: a cut path would name another file.
    if (path && strnlen(path, WqtaSdkState::kPathSize) >= size_t(WqtaSdkState::kPathSize))
        return fail(kWqtaPathTooLong);
    if (path)
        memcpy(g_state.capturePath, path, strlen(path) + 1);
    if (!bound())
        return fail(kWqtaNoHost);
    uint8_t block[WqtaSdkState::kCaptureBlockSize] = {};
    if (!g_state.host.prepareCapture(configuration, block) || !g_state.host.command(kWqtaCheck, nullptr))
        return hostFailed();
    char name[64] = {};
    if (!g_state.host.command(kWqtaDecoderName, name))
        return hostFailed();
    name[sizeof name - 1] = 0;
    if (strcasecmp(name, kDecoderName) != 0)
        return fail(kWqtaOtherDecoder);
    if (!g_state.host.startCapture(block))
        return hostFailed();
    return 1;
}

int32_t wqtaSDKCaptureReady() {
    return bound() ? g_state.host.captureReady() : fail(kWqtaNoHost);
}

int32_t wqtaSDKCaptureStop() {
    return bound() ? g_state.host.stopCapture() : fail(kWqtaNoHost);
}

int32_t wqtaSDKAnalysis() {
    // A new analysis starts unstopped and unfinished.
    g_state.stop = false;
    g_state.finished = false;
    g_state.analysisProgress = 0;
    if (!bound())
        return fail(kWqtaNoHost);
    // The command returns when the host's analysis has ended.
    if (!g_state.host.command(kWqtaStartAnalysis, g_state.analysisText))
        return hostFailed();
    g_state.finished = true;
    g_state.analysisProgress = 1000;
    return 1;
}

int32_t wqtaSDKAnalysisFinished() {
    return g_state.finished ? 1 : 0;
}

int32_t wqtaSDKAnalysisStop() {
    g_state.stop = true;
    return 1;
}

int32_t wqtaSDKAnalysisProgress() {
    return g_state.stop || g_state.finished ? 1000 : g_state.analysisProgress;
}

uint32_t wqtaSDKGetLastErr() {
    return g_state.lastError;
}

int32_t wqtaSDKRdRPTInit(const char* path) {
    delete g_state.reader;
    g_state.reader = new (std::nothrow) canBinaryReport;
    g_state.lastError = 0;
    if (!g_state.reader || !g_state.reader->read(path))
        return fail(kWqtaNoReport);
    return 1;
}

int32_t wqtaSDKRdRPTClose() {
    if (g_state.reader) {
        g_state.lastError = 0;
        delete g_state.reader;
        g_state.reader = nullptr;
    }
    return 0;
}

uint32_t wqtaSDKRdRPTLineNum() {
    if (!g_state.reader)
        return 0;
    g_state.lastError = 0;
    return g_state.reader->frameCount();
}

uint32_t wqtaSDKRdRPTFieldNum() {
    if (!g_state.reader)
        return 0;
    g_state.lastError = 0;
    return uint32_t(g_state.reader->fieldCount());
}

int32_t wqtaSDKRdRPTFieldName(uint32_t field, char* name) {
    if (!g_state.reader)
        return 0;
    g_state.lastError = 0;
    if (field >= uint32_t(g_state.reader->fieldCount()) || field >= uint32_t(canBinaryReport::kFields))
        return 0;
    if (!name)
        return fail(kWqtaNoReport);
    memcpy(name, g_state.reader->fieldName(int(field)), 16);
    return 1;
}

uint32_t wqtaSDKRdRPTFieldID(uint32_t field) {
    if (!g_state.reader || field >= uint32_t(g_state.reader->fieldCount()))
        return 255;
    return g_state.reader->fieldId(int(field));
}

uint32_t wqtaSDKRdRPTFieldDataSize(uint32_t field) {
    if (!g_state.reader)
        return 0xFFFFFFFFu;
    if (field >= uint32_t(g_state.reader->fieldCount()))
        return 255;
    return g_state.reader->fieldSize(int(field));
}

int64_t wqtaSDKRdRPTTimestamp(uint32_t line) {
    if (!g_state.reader)
        return -1;
    if (!g_state.reader->isOpen())
        return fail(kWqtaNoReport) - 1;
    int64_t time = 0;
    if (!g_state.reader->frameTime(line, &time))
        return fail(kWqtaLineBeyond) - 1;
    g_state.lastError = 0;
    return time;
}

int32_t wqtaSDKRdRPTData(uint32_t line, uint32_t item, uint8_t* kind, const uint8_t** data) {
    if (!g_state.reader)
        return 0;
    if (!kind || !data)
        return fail(kWqtaNullOutput);
    if (!g_state.reader->isOpen())
        return fail(kWqtaNoReport);
    if (!g_state.reader->frameItem(line, item, kind, data))
        return fail(kWqtaLineBeyond);
    g_state.lastError = 0;
    return 1;
}

} // extern "C"
