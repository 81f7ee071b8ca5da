#include "engine/plugins/DecodeParams.h"

#include "engine/plugins/PluginInterface.h"

#include <cstring>
#include <type_traits>

namespace vqplugin {

static_assert(sizeof(DecodeParams::roles) == sizeof(DecodeDataSetting::roleChannels), "role table");
static_assert(sizeof(DecodeParams::settingWords) == sizeof(DecodeDataSetting::settingWords), "words");

namespace {
// Copies a field, a table byte for byte.
template <typename T, typename U> void assign(T& to, const U& from) {
    if constexpr (std::is_array_v<T>) {
        static_assert(sizeof to == sizeof from, "table sizes");
        memcpy(to, from, sizeof to);
    } else {
        to = T(from);
    }
}

// The fields the block and the context both carry, listed once for both
// directions; copy is called with the block's field first.
template <typename Block, typename Context, typename Copy>
void sharedFields(Block& b, Context& c, Copy copy) {
    copy(b.channelCount, c.channelCount);
    copy(b.positions, c.PositionTable);
    copy(b.displayRadix, c.displayRadix);
    copy(b.roleCount, c.roleCount);
    copy(b.word168, c.reserved168);
    copy(b.displayFlags, c.displayFlags);
    copy(b.sampleRate, c.sampleRate);
    copy(b.word252, c.reserved252);
    copy(b.settingsFlags, c.settingsFlags);
    copy(b.roles, c.roleChannels);
    copy(b.settingWords, c.settingWords);
}
} // namespace

void fromContext(const DecodeDataSetting* c, DecodeParams* b) {
    if (!b)
        return;
    if (!c) {
        memset(b, 0, sizeof *b);
        b->size = kDecodeParamsSize;
        return;
    }
    // Every field is written below (the block has no padding), so no clearing
    // first: this runs once per item text the host asks for.
    b->size = kDecodeParamsSize;
    sharedFields(*b, *c, [](auto& to, const auto& from) { assign(to, from); });
    b->dialogAccepted = c->dialogResult == VQ_DIALOG_ACCEPTED ? 1 : 0;
    memset(b->reserved102, 0, sizeof b->reserved102);
}

void toContext(const DecodeParams* b, DecodeDataSetting* c) {
    if (!b || !c)
        return;
    sharedFields(*b, *c, [](const auto& from, auto& to) { assign(to, from); });
    c->dialogResult = b->dialogAccepted ? VQ_DIALOG_ACCEPTED : VQ_DIALOG_CANCELLED;
}

void setRangeEnd(DecodeParams* b, int index) {
    if (!b)
        return;
    uint32_t w = uint32_t(b->settingWords[0]);
    w = (w & ~0xF0u) | ((uint32_t(index) & 0xFu) << 4);
    b->settingWords[0] = int32_t(w);
}

void setColourIndex(DecodeParams* b, int i, int paletteIndex) {
    if (!b || i < 0 || i > 15)
        return;
    const int shift = 4 * (i % 8);
    uint32_t w = uint32_t(b->settingWords[1 + (i > 7)]);
    w = (w & ~(0xFu << shift)) | ((uint32_t(paletteIndex) & 0xFu) << shift);
    b->settingWords[1 + (i > 7)] = int32_t(w);
}

int getColourIndex(const DecodeParams* b, int i) {
    if (!b || i < 0 || i > 15)
        return 0;
    return int((uint32_t(b->settingWords[1 + (i > 7)]) >> (4 * (i % 8))) & 0xFu);
}

void setColourIndexes(DecodeParams* b, const int* colours, int count) {
    b->settingWords[1] = 0;
    b->settingWords[2] = 0;
    for (int i = 0; i < count; ++i)
        setColourIndex(b, i, colours[i]);
}

} // namespace vqplugin
