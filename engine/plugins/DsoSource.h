#pragma once
// The oscilloscope-source interface of a decoder plug-in: an oscilloscope
// program hands over a record of 16-bit samples (bit n = channel n) with a
// 1276-byte request, the plug-in decodes it on a decode context of its own
// (source 0, the only one used) and hands back its results packed into
// 32-bit codes with the low 32 bits of their positions. A plug-in gives its
// hooks (source name, settings from the request, packing) and its own
// DefaultSettings and Analysis; VQ_PLUGIN_DSO_EXPORTS(hooks) makes the
// exports DsoDllInfo, DsoAnalysis and DsoFreeRes.
//
// The request comes from another program: its fields are read and written
// at their offsets with little-endian copies, never through a struct.
#include "engine/plugins/PluginInterface.h"

#include <cstdint>
#include <vector>

namespace vqplugin {

namespace dso {
enum RequestOffset : int {
    kRequestSize = 1276,
    kName = 32,         // char[32], written by the settings hook, then the report name
    kSourceWord = 68,   // u64, copied into the decode context at +168
    kSampleRate = 76,   // u64, Hz
    kSampleCount = 84,  // i32
    kCodes = 88,        // out: pointer to the packed codes
    kPositions = 96,    // out: pointer to the low 32 bits of their positions
    kFreeRequest = 104, // i32: non-zero asks DsoFreeRes to free the packed arrays
    kPackedCount = 112, // out: i32 number of packed entries
    kColumnWidths = 116 // out: pointer (unaligned) to the plug-in's column-width table
};
int32_t readI32(const uint8_t* request, int offset);
uint64_t readU64(const uint8_t* request, int offset);
void writeI32(uint8_t* request, int offset, int32_t value);
void writeU64(uint8_t* request, int offset, uint64_t value);
void writePointer(uint8_t* request, int offset, const void* pointer);
// Copies `text` into a char field of `size` bytes, cut and zero-terminated.
void writeText(uint8_t* request, int offset, int size, const char* text);
} // namespace dso

struct DsoHooks {
    // Writes the source's name into a 32-byte buffer.
    void (*sourceName)(char* name);
    // Writes the decode context's DecoderSettings from the request (after
    // DefaultSettings ran on them) and the request's name and width table.
    bool (*settings)(DecodeDataSetting* context, uint8_t* request);
    // Packs `count` items of the context's views into codes and positions
    // (room for `count` entries each); the number of entries packed.
    int64_t (*pack)(int64_t count, DecodeDataSetting* context, uint32_t* codes, uint32_t* positions,
                    const uint32_t* codeView, const int64_t* positionView);
    PFN_DefaultSettings defaults;
    PFN_Analysis analysis;
};

int32_t dsoDllInfo(const DsoHooks& hooks, char* name, int32_t* ok);
int32_t dsoAnalysis(const DsoHooks& hooks, void* request, const uint16_t* samples);
int32_t dsoFreeRes(void* request);

// The source's host sample callback over the record: sample p's word in the
// state's first two bytes and the index of the next sample whose word
// differs, -1 when none does or p lies outside the record.
int64_t dsoSampleReader(int64_t position, uint8_t state[16]);
// The source's decode context and packed arrays, for tests.
DecodeDataSetting* dsoContext();
const std::vector<uint32_t>& dsoPackedCodes();

} // namespace vqplugin

#define VQ_PLUGIN_DSO_EXPORTS(hooks)                                                                         \
    extern "C" VQ_PLUGIN_EXPORT int32_t DsoDllInfo(char* name, int32_t* ok) {                                \
        return vqplugin::dsoDllInfo(hooks, name, ok);                                                        \
    }                                                                                                        \
    extern "C" VQ_PLUGIN_EXPORT int32_t DsoAnalysis(void* request, const uint16_t* samples) {                \
        return vqplugin::dsoAnalysis(hooks, request, samples);                                               \
    }                                                                                                        \
    extern "C" VQ_PLUGIN_EXPORT int32_t DsoFreeRes(void* request) {                                          \
        return vqplugin::dsoFreeRes(request);                                                                \
    }
