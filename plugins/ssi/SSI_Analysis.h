#pragma once
// The SSI decoder: a frame-synchronised serial interface on three channels
// (SCK, FS, DATA), 8-bit words sampled on the falling SCK edge, most
// significant bit first, in one of four frame rules (Normal or Network frames,
// Transmit or Receive line). Qt-free; the exports are VqSSI64.cpp, the
// settings dialog SSIDlg.
#include "engine/plugins/paBuildReport.h"

#include <cstdint>

struct DecodeDataSetting;
namespace vqplugin {
struct SettingsDeclaration;
}
class paSampleCursor;

namespace ssi {

// Result codes.
enum : uint32_t {
    kFirstWord = 0x08000000u, // + word: the first word of a frame
    kIdle = 0x10000000u,      // the frame ended here
    kLaterWord = 0x20000000u, // + word: a later word of the same frame
    kInvalid = 0x40000000u,   // known to the texts and the report; not decoded
    kUnknown = 0x80000000u    // range start, range end or a word cut short
};

// settingsFlags bits.
enum : uint32_t { kValid = 1, kReceive = 2, kNetwork = 4, kMerge = 8 };
// settingWords: the range word, then the highlight words 1/2 and 3/4.
enum { kRangeWord = 0, kHighlight12 = 1, kHighlight34 = 2 };
enum Mode { kNormalTransmit = 0, kNormalReceive = 2, kNetworkTransmit = 4, kNetworkReceive = 6 };

constexpr uint32_t kDefaultHighlight12 = 2u | 4u << 4 | 0x11u << 8 | 0x22u << 16;
constexpr uint32_t kDefaultHighlight34 = 6u | 8u << 4 | 0x33u << 8 | 0x44u << 16;

// Highlight entry k (0..3): its value and palette colour.
uint32_t highlightValue(const DecodeDataSetting* context, int k);
int highlightColour(const DecodeDataSetting* context, int k);
// The first entry whose value equals `word`; -1 when none does.
int highlightOf(const DecodeDataSetting* context, uint32_t word);

// The settings: what the defaults write and the dialog shows and stores;
// the index of the first of the four highlight values among them.
extern const vqplugin::SettingsDeclaration kSettings;
extern const int kSettingFirstValue;

// Exports' work.
void writeDefaults(DecodeDataSetting* context);
int32_t dataConv(DecodeDataSetting* context, uint64_t code, char* text, int32_t size);
int32_t reportColumnText(const DecodeDataSetting* context, char* text, int32_t size);
int32_t channelName(const DecodeDataSetting* context, int role, char* text, int32_t size);
// The report's ASCII cell: bytes below 0x1E or above 0x7F as '.' (the writer
// escapes quotes and backslashes when it quotes the cell).
int asciiCell(const uint8_t* bytes, int count, char* out, int size);

} // namespace ssi

class SSI_Analysis : public paBuildReport {
public:
    void decode(DecodeDataSetting* context) override;
    void writeReport(paReportWriter* writer, DecodeDataSetting* context) override;
    void buildReport(DecodeDataSetting* context, int64_t items) override;
    // The closing (range end, Unknown) item is not counted.
    int64_t closingItems() const override { return 1; }

    int64_t rangeStart() const { return m_start; }
    int64_t rangeEnd() const { return m_end; }

private:
    // The walk over the bound cursor; false when the host aborted.
    bool walk(DecodeDataSetting* context, paSampleCursor& cursor, int mode);

    int64_t m_start = 0, m_end = 0;
    int m_sck = 0, m_fs = 1, m_data = 2;
};
