#pragma once
// Decoded items for painting, searching and exporting, built from a decode's
// host copies (one code and one sample position per result, positions
// sorted) and the plug-in's DataConv. Free of the decoder host's state so the
// host, the view and the tests share one implementation. GUI thread.
#include "engine/plugins/PluginInterface.h"

#include <QString>
#include <QtGlobal>

#include <functional>

template <typename T> class vQListRAM;

// One decoded item for painting.
struct LA_DECODE_DATA {
    quint64 time = 0; // ps (a sample position where a caller says so)
    qint32 textColour = 0;
    qint32 backColour = 0; // both 0x00BBGGRR, as DataConv left them
    QString text;
    quint8 idle = 0;
};
// The chunked list's searches compare whole items.
inline bool operator==(const LA_DECODE_DATA& a, const LA_DECODE_DATA& b) {
    return a.time == b.time && a.textColour == b.textColour && a.backColour == b.backColour &&
           a.idle == b.idle && a.text == b.text;
}

namespace vqitems {

// Results that share a sample position go to DataConv together, this many at most.
constexpr int kMaxGroup = 31;

// Binary search over positions[lo..hi]: the index of key, else the first one
// not below it as far as lo and hi allow.
qint64 findPositionIndex(const int64_t* positions, qint64 lo, qint64 hi, int64_t key);
// The results from start (before end) at start's position, at most kMaxGroup,
// as DataConv's code list; returns their number.
int collectCodeGroup(const int64_t* positions, const uint32_t* codes, qint64 end, qint64 start,
                     DataConvCodeList* out);
// How far apart the two results of an out-of-order pair stand at most (0
// when the positions are sorted): a decoder may place an item before items
// it appended earlier (a pulse train at its start), and a lookup widened by
// this reach still finds every result.
qint64 disorderReach(const int64_t* positions, qint64 count);
// The results [*first, *last) to convert for the visible samples a..b: one
// group more on each side, widened to whole groups, and by `reach` more
// where the positions are not sorted.
void visibleIndexRange(const int64_t* positions, qint64 count, int64_t a, int64_t b, qint64* first,
                       qint64* last, qint64 reach = 0);
// One DataConv call on a group: colours preset to 0xFFFFFF and 0, the code
// itself for one result, else the list with the code-list flag set for the
// call only. Returns what DataConv returned (false when it threw); the text
// and colours it left.
bool convertGroup(PFN_DataConv dataConv, DecodeDataSetting* setting, const DataConvCodeList& group,
                  QString* text, qint32* textColour = nullptr, qint32* backColour = nullptr);
// Appends one item per group of results [first, last) to the list.
void appendItems(PFN_DataConv dataConv, DecodeDataSetting* setting, const int64_t* positions,
                 const uint32_t* codes, qint64 first, qint64 last, quint64 psPerSample,
                 vQListRAM<LA_DECODE_DATA>* list);
// Case-sensitive text search from a time, one test per position: forward the
// first later position, backward the first earlier one whose text matches.
// index/found carry a match into the next call. Returns the match's time in
// ps, or -1.
qint64 findByText(const int64_t* positions, qint64 count, quint64 psPerSample, quint64 timePs, bool forward,
                  const std::function<bool(qint64 index)>& matches, qint32* index, bool* found);

} // namespace vqitems
