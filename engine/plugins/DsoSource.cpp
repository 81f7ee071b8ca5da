/*
 * Runs a plug-in's decoder over a borrowed record of samples and hands the packed results back
 * through the request. One static slot holds the context, the sample pointer and the result
 * arrays: dsoDllInfo resets its context, dsoAnalysis fills it and runs the hooks, dsoSampleReader
 * serves the decoder from it, and dsoFreeRes empties the arrays. The pointers written into a
 * request lead into the slot, so they hold until a later analysis succeeds or the arrays are
 * freed.
 */
#include "engine/plugins/DsoSource.h"

#include <cstdio>
#include <cstring>

namespace vqplugin {

namespace dso {

// Built byte by byte, so neither the alignment of the offset nor the machine's byte order matters:
// 10 27 00 00 gives 10000.
int32_t readI32(const uint8_t* r, int offset) {
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i)
        v |= uint32_t(r[offset + i]) << (8 * i);
    return int32_t(v);
}

uint64_t readU64(const uint8_t* r, int offset) {
    uint64_t v = 0;
    for (int i = 0; i < 8; ++i)
        v |= uint64_t(r[offset + i]) << (8 * i);
    return v;
}

void writeI32(uint8_t* r, int offset, int32_t value) {
    for (int i = 0; i < 4; ++i)
        r[offset + i] = uint8_t(uint32_t(value) >> (8 * i));
}

void writeU64(uint8_t* r, int offset, uint64_t value) {
    for (int i = 0; i < 8; ++i)
        r[offset + i] = uint8_t(value >> (8 * i));
}

void writePointer(uint8_t* r, int offset, const void* pointer) {
    writeU64(r, offset, uint64_t(reinterpret_cast<uintptr_t>(pointer)));
}

// The field is cleared first, so no old bytes remain behind a shorter text. size must be at least
// 1, as one byte is kept for the terminator.
void writeText(uint8_t* r, int offset, int size, const char* text) {
    memset(r + offset, 0, size_t(size));
    if (text)
        memcpy(r + offset, text, strnlen(text, size_t(size) - 1));
}

} // namespace dso

namespace {

// Source 0, the one the oscilloscope programs use.
struct DsoSlot {
    DecodeDataSetting context;
    char name[32];
    uint8_t request[dso::kRequestSize];
    // Borrowed from the caller of dsoAnalysis; the record must outlive the reads made through
    // dsoSampleReader.
    const uint16_t* samples;
    int64_t count;
    int32_t abortWord;
    bool bound;
    std::vector<uint32_t> codes;
    std::vector<uint32_t> positions;
};

DsoSlot& slot() {
    static DsoSlot s = {};
    return s;
}

int32_t neverStop(void*, DecodeDataSetting*, int32_t) {
    return 0;
}

// Swapping with an empty vector gives the storage back, where clear() would keep the capacity.
void freePacked(DsoSlot& s) {
    std::vector<uint32_t>().swap(s.codes);
    std::vector<uint32_t>().swap(s.positions);
}

} // namespace

int64_t dsoSampleReader(int64_t p, uint8_t state[16]) {
    const DsoSlot& s = slot();
    memset(state, 0, 16);
    if (p < 0 || p >= s.count || !s.samples)
        return -1;
    const uint16_t* w = s.samples;
    const uint16_t v = w[p];
    state[0] = uint8_t(v);
    state[1] = uint8_t(v >> 8);
    // Four samples at a time where the record allows it.
    int64_t i = p + 1;
    // The multiplication repeats the word in all four 16-bit lanes: 0x00A5 becomes
    // 0x00A500A500A500A5, so one comparison tests four samples.
    const uint64_t four = 0x0001000100010001ull * v;
    for (; i + 4 <= s.count; i += 4) {
        uint64_t x;
        memcpy(&x, w + i, sizeof x);
        if (x != four)
            break;
    }
    // Finds the exact sample inside the group that differed, or checks the last samples too few
    // for a group.
    for (; i < s.count; ++i)
        if (w[i] != v)
            return i;
    return -1;
}

DecodeDataSetting* dsoContext() {
    return &slot().context;
}

const std::vector<uint32_t>& dsoPackedCodes() {
    return slot().codes;
}

int32_t dsoDllInfo(const DsoHooks& hooks, char* name, int32_t* ok) {
    DsoSlot& s = slot();
    char source[32] = {};
    if (hooks.sourceName)
        hooks.sourceName(source);
    // Ends the name even if the hook filled all 32 bytes.
    source[sizeof source - 1] = 0;
    if (name)
        memcpy(name, source, sizeof source);
    if (ok)
        *ok = 1;
    // Wipes settings and result pointers of earlier runs too, so the callbacks and the abort flag
    // have to be set again after it.
    memset(&s.context, 0, sizeof s.context);
    s.context.size = VQ_DECODE_DATA_SETTING_SIZE;
    s.context.sampleStateCallback = dsoSampleReader;
    s.context.stopCheckCallback = neverStop;
    s.context.channelCount = 16;
    s.abortWord = 0;
    s.context.abortFlag = &s.abortWord;
    snprintf(s.name, sizeof s.name, "%s_%d", source, 0);
    s.bound = true;
    // The slot is bound even when this gives 0; dsoAnalysis relies on that when it passes null for
    // both.
    return name && ok ? 1 : 0;
}

int32_t dsoAnalysis(const DsoHooks& hooks, void* requestPointer, const uint16_t* samples) {
    if (!requestPointer)
        return 0;
    DsoSlot& s = slot();
    if (!s.bound)
        dsoDllInfo(hooks, nullptr, nullptr);
    uint8_t* request = static_cast<uint8_t*>(requestPointer);
    // What the last request handed back stays until this one has results to
    // replace it: the oscilloscope may still show them.
    dso::writePointer(request, dso::kCodes, nullptr);
    dso::writePointer(request, dso::kPositions, nullptr);
    dso::writeI32(request, dso::kPackedCount, 0);
    memcpy(s.request, request, sizeof s.request);
    const int32_t count = dso::readI32(request, dso::kSampleCount);
    const uint64_t rate = dso::readU64(request, dso::kSampleRate);
    // Nothing to decode, and no rate to decode it at: no division, no items.
    if (!samples || count <= 0 || rate == 0 || rate > uint64_t(INT64_MAX) || !hooks.defaults ||
        !hooks.analysis || !hooks.pack)
        return 0;
    s.samples = samples;
    s.count = count;
    DecodeDataSetting& c = s.context;
    c.reserved168 = dso::readU64(request, dso::kSourceWord);
    c.sampleCount = count;
    c.PositionTable[0] = uint64_t(count);
    c.captureEnd = count;
    c.sampleRate = int64_t(rate);
    c.abortFlag = &s.abortWord;
    s.abortWord = 0;
    int32_t items = 0;
    try {
        hooks.defaults(&c);
        if (hooks.settings && !hooks.settings(&c, request))
            return 0;
        memcpy(c.reportName, request + dso::kName, sizeof c.reportName);
        c.reportName[sizeof c.reportName - 1] = 0;
        items = hooks.analysis(&c);
        if (items <= 0 || !c.resultCodes || !c.resultPositions)
            return 0;
        // Packing goes into local arrays that are swapped in only at the end, so an exception on
        // the way leaves the slot's arrays as they were.
        std::vector<uint32_t> codes(static_cast<size_t>(items)), positions(static_cast<size_t>(items));
        int64_t packed =
            hooks.pack(items, &c, codes.data(), positions.data(), c.resultCodes, c.resultPositions);
        if (packed < 0)
            packed = 0;
        if (packed > items)
            packed = items;
        codes.resize(size_t(packed));
        positions.resize(size_t(packed));
        s.codes.swap(codes);
        s.positions.swap(positions);
    } catch (...) {
        // Exceptions stop here and become a plain 0, with the request's result fields still
        // cleared.
        return 0;
    }
    dso::writePointer(request, dso::kCodes, s.codes.data());
    dso::writePointer(request, dso::kPositions, s.positions.data());
    dso::writeI32(request, dso::kPackedCount, int32_t(s.codes.size()));
    return 1;
}

int32_t dsoFreeRes(void* requestPointer) {
    uint8_t* request = static_cast<uint8_t*>(requestPointer);
    if (request && dso::readI32(request, dso::kFreeRequest) != 0) {
        freePacked(slot());
        // The request no longer points at what was freed.
        dso::writePointer(request, dso::kCodes, nullptr);
        dso::writePointer(request, dso::kPositions, nullptr);
        dso::writeI32(request, dso::kPackedCount, 0);
    }
    return 1;
}

} // namespace vqplugin
