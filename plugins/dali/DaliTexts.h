#pragma once
// The item texts and colours of the DALI plug-in, over the protocol's
// vocabulary (engine/protocols/dali). Qt-free, UTF-8.
#include "engine/protocols/dali/DaliVocabulary.h"

#include <cstddef>
#include <cstdint>

struct DecodeDataSetting;

namespace vqplugin {
struct SettingsDeclaration;
}

namespace dali {

// The palette index of a byte segment of value `value` from the colour word.
int colourOf(uint32_t value, uint32_t colourWord);
// The colour pair of a report row of a frame of value `value`.
int reportColourOf(uint32_t value, uint32_t colourWord);

// Exports' work.
int32_t dataConv(DecodeDataSetting* context, uint64_t code, char* text, int32_t size);
int32_t channelName(DecodeDataSetting* context, int32_t role, char* text, int32_t size);
int32_t reportColumnText(const DecodeDataSetting* context, char* text, int32_t size);
// The settings: the channel, seven colours and the decode range.
extern const vqplugin::SettingsDeclaration kSettings;
// DefaultSettings: the declared defaults.
void writeDefaults(DecodeDataSetting* context);
constexpr uint32_t kDefaultColours = 0x18AD6538u;

} // namespace dali
