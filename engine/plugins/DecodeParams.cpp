#include "engine/plugins/DecodeParams.h"

#include "engine/plugins/PluginInterface.h"

#include <cstring>

namespace vqplugin {

static_assert(sizeof(DecodeParams::roles) == sizeof(DecodeDataSetting::roleChannels), "role table");
static_assert(sizeof(DecodeParams::settingWords) == sizeof(DecodeDataSetting::settingWords), "words");

void fromContext(const DecodeDataSetting* c, DecodeParams* b) {
    if (!b)
        return;
    memset(b, 0, sizeof *b);
    b->size = kDecodeParamsSize;
    if (!c)
        return;
    b->channelCount = c->channelCount;
    memcpy(b->positions, c->PositionTable, sizeof b->positions);
    b->displayRadix = c->displayRadix;
    b->roleCount = c->roleCount;
    b->word168 = c->reserved168;
    b->displayFlags = c->displayFlags;
    b->dialogAccepted = c->dialogResult == VQ_DIALOG_ACCEPTED ? 1 : 0;
    b->sampleRate = c->sampleRate;
    b->word252 = c->reserved252;
    b->settingsFlags = c->settingsFlags;
    memcpy(b->roles, c->roleChannels, sizeof b->roles);
    memcpy(b->settingWords, c->settingWords, sizeof b->settingWords);
}

void toContext(const DecodeParams* b, DecodeDataSetting* c) {
    if (!b || !c)
        return;
    c->channelCount = b->channelCount;
    memcpy(c->PositionTable, b->positions, sizeof b->positions);
    c->displayRadix = b->displayRadix;
    c->roleCount = b->roleCount;
    c->reserved168 = b->word168;
    c->displayFlags = b->displayFlags;
    c->dialogResult = b->dialogAccepted ? VQ_DIALOG_ACCEPTED : VQ_DIALOG_CANCELLED;
    c->sampleRate = b->sampleRate;
    c->reserved252 = b->word252;
    c->settingsFlags = b->settingsFlags;
    memcpy(c->roleChannels, b->roles, sizeof b->roles);
    memcpy(c->settingWords, b->settingWords, sizeof b->settingWords);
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
