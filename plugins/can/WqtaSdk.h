#pragma once
// The capture, analysis and report interface the CAN plug-in exports to other
// programs (prefix wqta): capture and analysis forwarded to six operations of
// a host program, and the binary CAN report read back line by line and item
// by item. All of it lives in one process-wide state record.
//
// Nothing in the plug-in binds the host operations: until a host does (the
// binding below is not exported), the capture and analysis exports fail with
// kWqtaNoHost as their last error.
#include "engine/plugins/PluginInterface.h"

#include <cstdint>

class canBinaryReport;

enum WqtaError : uint32_t {
    kWqtaNoReport = 8193,    // no report open, or a null name buffer
    kWqtaLineBeyond = 8194,  // a line (or an item of a line) past the report's
    kWqtaNullOutput = 8195,  // a null output pointer
    kWqtaNoHost = 8196,      // no host operations bound
    kWqtaPathTooLong = 8197, // a capture path that does not fit its 260 bytes
    kWqtaOtherDecoder = 8198 // the host's decoder is not this plug-in
};

enum WqtaCommand : uint32_t {
    kWqtaCheck = 0x96947217,
    kWqtaDecoderName = 0x96947218,
    kWqtaStartAnalysis = 0x96947219
};

struct WqtaHostOps {
    uint32_t (*lastError)();
    bool (*startCapture)(void* captureBlock);
    int32_t (*stopCapture)();
    int32_t (*captureReady)();
    bool (*command)(uint32_t command, void* data);
    bool (*prepareCapture)(const void* configuration, void* captureBlock);
};

struct WqtaSdkState {
    enum { kPathSize = 260, kCaptureBlockSize = 2144 };
    char capturePath[kPathSize];
    char analysisText[kPathSize];
    bool stop;
    bool finished;
    int32_t analysisProgress; // the SDK caller's, not a decode record's word
    uint32_t lastError;
    canBinaryReport* reader;
    WqtaHostOps host;
};

namespace wqta {
// Binds the host operations (null: none); not exported.
void setHostOps(const WqtaHostOps* ops);
// The path the next binary report is written under; empty for a name of its own.
const char* capturePath();
} // namespace wqta

extern "C" {
VQ_PLUGIN_EXPORT int32_t wqtaSDKInit();
VQ_PLUGIN_EXPORT int32_t wqtaSDKClose();
VQ_PLUGIN_EXPORT int32_t wqtaSDKCapture(const void* configuration, const char* path);
VQ_PLUGIN_EXPORT int32_t wqtaSDKCaptureReady();
VQ_PLUGIN_EXPORT int32_t wqtaSDKCaptureStop();
VQ_PLUGIN_EXPORT int32_t wqtaSDKAnalysis();
VQ_PLUGIN_EXPORT int32_t wqtaSDKAnalysisFinished();
VQ_PLUGIN_EXPORT int32_t wqtaSDKAnalysisStop();
VQ_PLUGIN_EXPORT int32_t wqtaSDKAnalysisProgress();
VQ_PLUGIN_EXPORT uint32_t wqtaSDKGetLastErr();
VQ_PLUGIN_EXPORT int32_t wqtaSDKRdRPTInit(const char* path);
VQ_PLUGIN_EXPORT int32_t wqtaSDKRdRPTClose();
VQ_PLUGIN_EXPORT uint32_t wqtaSDKRdRPTLineNum();
VQ_PLUGIN_EXPORT uint32_t wqtaSDKRdRPTFieldNum();
VQ_PLUGIN_EXPORT int32_t wqtaSDKRdRPTFieldName(uint32_t field, char* name);
VQ_PLUGIN_EXPORT uint32_t wqtaSDKRdRPTFieldID(uint32_t field);
VQ_PLUGIN_EXPORT uint32_t wqtaSDKRdRPTFieldDataSize(uint32_t field);
// The time stamp (sample position) of line 0 .. count - 1; -1 on error.
VQ_PLUGIN_EXPORT int64_t wqtaSDKRdRPTTimestamp(uint32_t line);
// Item `item` of line `line`: its field id in *kind and a pointer to its
// 8-byte little-endian value in *data (null for a field without a value),
// valid until the report is closed; 1, or 0 with the last error set (an item
// past the line's items is kWqtaLineBeyond).
VQ_PLUGIN_EXPORT int32_t wqtaSDKRdRPTData(uint32_t line, uint32_t item, uint8_t* kind, const uint8_t** data);
}
