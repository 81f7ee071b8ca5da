#pragma once
// The fixed description of the DisplayPort main link: symbol and packet
// kinds, and where each byte of the BS data, the MSA and the secondary-data
// packets lies on one, two or four lanes. Built once at start-up and only
// read afterwards; the numeric codes in it are kept as data and not
// interpreted anywhere.

#include <QString>

#include <cstdint>
#include <vector>

struct MainLinkFieldRecord {
    int16_t msbByte;
    int16_t lsbByte;
    int16_t msbBit;
    int16_t lsbBit;
    int16_t endMark; // -1 in the end record
    uint64_t valueMask;
    uint64_t displayCode;
    const char* name;
    const char* const* valueTexts; // 2^width texts, or mainLinkEmptyTexts
    uint32_t matchFlag;
    uint32_t matchValue;
};

// "" and a null: the texts of every field without value texts.
extern const char* const mainLinkEmptyTexts[2];

struct MainLinkByteRow {
    uint16_t lane; // 0xFFFF in end rows
    uint16_t position;
    const MainLinkFieldRecord* fields; // null in end rows
    uint8_t wholeByte;
    QString name;
};

constexpr uint16_t kMainLinkEndLane = 0xFFFF;

struct MainLinkLayoutEntry {
    const MainLinkByteRow* rows;
    QString label;
};

// Indexed by the lane count: 1, 2 and 4 hold layouts, 0 and 3 are null,
// 5 leads to mainLinkEndRow().
struct MainLinkLayoutSet {
    MainLinkLayoutEntry entries[6];
};

struct MainLinkSymbolEntry {
    const MainLinkLayoutSet* layouts; // null where the kind has none
    int32_t sdpClass;
    int32_t sdpVariant;
    QString name;
    uint32_t nameSlots; // the row index in each of four 6-bit slots
};

constexpr int kMainLinkNameSlots = 64;
constexpr int kMainLinkNamedSlots = 41;
constexpr int kMainLinkSymbolRows = 40;
constexpr int kMainLinkLayoutSets = 18;

// Builds the description; the program calls it once while it starts, before
// the application object and any other thread exist. The lookups below
// build it too when it has not been built yet.
void buildMainLinkDescription();

// 64 names, slots 41 to 63 null.
const QString* mainLinkSymbolNames();
const MainLinkSymbolEntry* mainLinkSymbolTable();
const MainLinkLayoutSet* mainLinkLayoutSets(); // BS Data, MSA, then SDP rows 24-39
const MainLinkByteRow& mainLinkEndRow();

// Built from the placement rule; each kind's three variants share field lists.
struct MainLinkSdpLayouts {
    std::vector<MainLinkByteRow> lanes[3]; // one, two and four lanes
};
std::vector<MainLinkSdpLayouts> buildMainLinkSdpLayouts(); // symbol rows 24 to 39

// Every value-text array with its length, so that the lengths can be checked.
struct MainLinkTextArray {
    const char* const* texts;
    int count;
};
std::vector<MainLinkTextArray> mainLinkValueTextArrays();

// Constant field records for the layouts' sources.
namespace mainlink {

constexpr MainLinkFieldRecord field(const char* name, int msbByte = 0, int lsbByte = 0, int msbBit = 7,
                                    int lsbBit = 0) {
    return {int16_t(msbByte),
            int16_t(lsbByte),
            int16_t(msbBit),
            int16_t(lsbBit),
            0,
            0xFF,
            0x10,
            name,
            mainLinkEmptyTexts,
            0,
            0};
}
constexpr MainLinkFieldRecord fixed(MainLinkFieldRecord f, uint32_t value) {
    f.matchFlag = 1;
    f.matchValue = value;
    return f;
}
constexpr MainLinkFieldRecord texts(MainLinkFieldRecord f, const char* const* valueTexts) {
    f.valueTexts = valueTexts;
    return f;
}
constexpr MainLinkFieldRecord shown(MainLinkFieldRecord f, uint64_t displayCode) {
    f.displayCode = displayCode;
    return f;
}
constexpr MainLinkFieldRecord masked(MainLinkFieldRecord f, uint64_t valueMask) {
    f.valueMask = valueMask;
    return f;
}
constexpr MainLinkFieldRecord endField() {
    return {-1, -1, -1, -1, -1, 0xFFFFFFFFFFFFFFFFull, 0, "", mainLinkEmptyTexts, 0, 0};
}

} // namespace mainlink
