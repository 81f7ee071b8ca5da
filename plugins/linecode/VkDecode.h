#pragma once
// The line-code decoder: one channel carrying NRZI, Manchester, differential
// Manchester, Biphase Mark, Miller, Modified Miller or NRZ-Space back into
// bits or bytes, the texts of its items,
// its report, the data-rate texts of its dialog and the trace it draws.
#include "engine/plugins/paBuildReport.h"
#include "engine/plugins/paSampleCursor.h"
#include "plugins/linecode/LineCodeCommon.h"

#include <cstdint>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

struct DecodeDataSetting;
struct PluginRect;
struct VqG_Recorder;
struct VqG_XScale;
class paSampleCursor;

namespace vqplugin {
struct SettingsDeclaration;
struct SettingBoxLayout;
} // namespace vqplugin

namespace linecode {

// Mode word bits.
enum : uint32_t {
    kCodeMask = 0xF,
    kShowUnknown = 0x20,
    kShowBus = 0x40,   // bytes instead of bits, and a report
    kManualRate = 0x80 // Auto-Detect off: the unit interval comes from the rate word
};

enum LineCode {
    kNrziOne = 0,  // a transition is a 1
    kNrziZero = 1, // a transition is a 0
    kManchesterThomas = 2,
    kManchesterIeee = 3,
    kDiffManchester = 4,
    kBiphaseMark = 5,
    kMiller = 6,
    kModifiedMiller = 7,
    kNrzSpace = 8,
    kLineCodes = 9
};

// The display-flags bit that keeps the host from asking for a report.
constexpr uint32_t kNoReportFlag = 0x200u;

// The settings, declared once, and the dialog's boxes; the indexes the
// dialog's hook reads.
extern const vqplugin::SettingsDeclaration kSettings;
extern const vqplugin::SettingBoxLayout kSettingsLayout;
enum SettingIndex { kSetCode = 0, kSetShowBus = 2 };
void writeDecodeDefaults(DecodeDataSetting* context);

inline bool isData(uint32_t code) {
    return code != kUnknown && code != kNoData;
}

int32_t dataConv(DecodeDataSetting* context, uint64_t codeOrList, char* text, int32_t size);

} // namespace linecode

class VkDecode : public paBuildReport {
public:
    VkDecode();
    ~VkDecode() override;

    void decode(DecodeDataSetting* context) override;
    void buildReport(DecodeDataSetting* context, int64_t items) override;

    int32_t runAnalysis(DecodeDataSetting* context) { return analysis(context); }

    // Transitions kept in memory before the file-backed array takes them (tests).
    void setRamTransitionLimit(size_t n) { m_ramLimit = n; }

    // What the last decode found, for tests and the benchmark.
    int32_t unitInterval() const { return m_p; }
    int64_t transitionCount() const { return m_ram ? int64_t(m_ramCount) : m_transitions.count(); }

private:
    // The half-bit unit of a line whose intervals are 2, 3 and 4 of them,
    // from the distances counted (distance, count), of which the rare ones
    // and the gaps are passed over; 0 when no unit fits them all.
    static int32_t halfBitFit(const std::vector<std::pair<int32_t, int64_t>>& distances);
    // All transitions of the range, or with `pausesOnly` those to low only.
    bool collectTransitions(bool pausesOnly);
    // `inPlace`: they were read into the buffer's end.
    void takeTransitions(const int64_t* positions, int n, bool counting, bool inPlace);
    // Counts a distance past the table of short ones.
    bool estimateUnitInterval();
    int levelAt(int64_t position);
    int64_t units(int64_t a, int64_t b) const { return m_unit.quotient(b - a + (m_p >> 1)); }
    int64_t t(int64_t k) const { return m_ram ? m_ramTransitions[size_t(k)] : m_transitions.at(k); }
    void leading();
    void trailer();
    // An item never placed before the last one.
    void addAfterLast(int64_t position, uint32_t code);
    void decodeNrzi(int lineCode);
    void decodeManchester(int lineCode);
    void manchesterBits(int pol);
    void manchesterBytes(int lineCode);
    void applyDifferential();
    // Runs run(T, k0, n, codes, ends) over the transitions from `from` on in
    // chunks, with room for roomEach items a transition; run returns its count.
    template <class Run> void inChunks(int64_t from, int64_t roomEach, Run run);
    void decodeBiphaseMark();
    void decodeMiller();
    void millerBytes();
    void millerBits();
    // The first run of valid pause distances from index b that holds a
    // two-bit one: its first index and whether a mid-bit pause starts it.
    bool findPausePhase(int64_t b, int64_t* rs, bool* even) const;
    void decodeModifiedMiller();
    void decodeNrzSpace();

    // The transitions stay in memory up to m_ramLimit; a range with more
    // moves them to the file-backed array, whose spill file costs a write.
    size_t m_ramLimit = size_t(1) << 24;
    std::vector<int64_t> m_ramTransitions; // the first m_ramCount are this decode's
    size_t m_ramCount = 0;
    paPositionArray m_transitions;
    bool m_ram = true;
    paSampleCursor* m_cursor = nullptr;
    DecodeDataSetting* m_context = nullptr;
    int m_channel = 0;
    int64_t m_start = 0;
    int64_t m_end = 0;
    int64_t m_last = 0; // the capture's last sample index
    int32_t m_p = 0;    // unit interval in samples
    paDivider m_unit;   // by m_p: a division per transition was most of a decode
    bool m_byteMode = false;
    int64_t m_lastPosition = 0;
    uint32_t m_startLevel = 0; // the level at the range start
    uint32_t m_lastLevel = 0;  // the level after the last transition

    linecode::DistanceCount m_distances;
    std::vector<uint8_t> m_nrzUnits; // NRZ-Space: the whole units of each short distance
    int64_t m_counted = 0;           // transitions counted
    int64_t m_lastCounted = 0;
};
