// Decoded items from a decode's result copies through a stand-in DataConv:
// grouping of results at one position, the visible index range and the text
// search.
#include "engine/foundation/vQListRAM.h"
#include "engine/la/decode/LaDecodeItems.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace {

struct ConvCall {
    bool list;
    std::vector<uint32_t> codes;
};
std::vector<ConvCall> convCalls;

// Text "c<first code>" (or "n=<count>"), red on blue; code 0 is idle.
int32_t fakeDataConv(DecodeDataSetting* s, uint64_t codeOrList, char* text, int32_t size) {
    ConvCall c{(s->displayFlags & VQ_DISPLAY_CODE_LIST) != 0, {}};
    if (c.list) {
        auto* l = reinterpret_cast<const DataConvCodeList*>(quintptr(codeOrList));
        c.codes.assign(l->codes, l->codes + l->count);
        snprintf(text, size_t(size), "n=%d", l->count);
    } else {
        c.codes.push_back(uint32_t(codeOrList));
        snprintf(text, size_t(size), "c%u", unsigned(codeOrList));
    }
    convCalls.push_back(c);
    s->textColour = 0x0000FF;
    s->backColour = 0xFF0000;
    return c.codes[0] != 0;
}

TEST(LaDecodeItems, FindPositionIndex) {
    const int64_t pos[] = {10, 20, 20, 30, 50};
    const struct {
        int64_t key;
        qint64 index;
    } cases[] = {{5, 0}, {10, 0}, {15, 1}, {30, 3}, {40, 4}, {50, 4}, {60, 5}};
    for (const auto& c : cases)
        EXPECT_EQ(vqitems::findPositionIndex(pos, 0, 5, c.key), c.index) << c.key;
    EXPECT_EQ(vqitems::findPositionIndex(pos, 0, 0, 7), 0); // no results: nothing read
}

TEST(LaDecodeItems, ResultsAtOnePositionAreConvertedTogether) {
    // Three results at 100, then 40 at 200 (groups of 31 and 9), one idle at 300.
    std::vector<int64_t> pos = {100, 100, 100};
    std::vector<uint32_t> codes = {1, 2, 3};
    for (int k = 0; k < 40; ++k)
        pos.push_back(200), codes.push_back(uint32_t(10 + k));
    pos.push_back(300), codes.push_back(0);
    DecodeDataSetting setting{};
    vQListRAM<LA_DECODE_DATA> items;
    convCalls.clear();
    vqitems::appendItems(fakeDataConv, &setting, pos.data(), codes.data(), 0, qint64(pos.size()), 1000,
                         &items);

    ASSERT_EQ(items.count(), 4);
    ASSERT_EQ(convCalls.size(), 4u);
    EXPECT_TRUE(convCalls[0].list);
    EXPECT_EQ(convCalls[0].codes, std::vector<uint32_t>({1, 2, 3}));
    EXPECT_EQ(convCalls[1].codes.size(), 31u);
    EXPECT_EQ(convCalls[2].codes.size(), 9u);
    EXPECT_EQ(convCalls[2].codes[0], 41u);
    EXPECT_FALSE(convCalls[3].list);
    EXPECT_EQ(setting.displayFlags & VQ_DISPLAY_CODE_LIST, 0u); // only for the call

    const LA_DECODE_DATA& first = *items.at(0);
    EXPECT_EQ(first.time, 100000u);
    EXPECT_EQ(first.text, QStringLiteral("n=3"));
    EXPECT_EQ(first.textColour, 0x0000FF);
    EXPECT_EQ(first.backColour, 0xFF0000);
    EXPECT_EQ(items.at(1)->time, items.at(2)->time);
    EXPECT_EQ(items.at(3)->text, QStringLiteral("c0"));
    EXPECT_EQ(items.at(3)->idle, 1);
    EXPECT_EQ(first.idle, 0);
}

// Texts by code, for the item list's reuse of texts it made before: the
// same text again, many texts that share its slots, the longest kept and
// one past it, a full buffer without a terminator, UTF-8 and the empty text.
std::string textOfCode(uint32_t code) {
    switch (code) {
    case 1:
        return std::string(23, 'a');
    case 2:
        return std::string(24, 'b');
    case 3:
        return std::string(128, 'c');
    case 4:
        return "\xC2\xB0"
               "C";
    case 5:
        return "";
    default:
        return "v" + std::to_string(code % 3000);
    }
}

int32_t textsDataConv(DecodeDataSetting*, uint64_t code, char* text, int32_t size) {
    const std::string t = textOfCode(uint32_t(code));
    memcpy(text, t.data(), std::min(t.size(), size_t(size))); // 128 bytes: no terminator
    return 1;
}

TEST(LaDecodeItems, TextsMadeBeforeAreTheSameTexts) {
    std::vector<int64_t> pos;
    std::vector<uint32_t> codes;
    for (uint32_t i = 0; i < 20000; ++i) {
        pos.push_back(int64_t(i));
        codes.push_back(i % 7 == 0 ? 1 + (i / 7) % 5 : 6 + (i * 7919u) % 9000);
    }
    DecodeDataSetting setting;
    memset(&setting, 0, sizeof setting);
    vQListRAM<LA_DECODE_DATA> list;
    vqitems::appendItems(textsDataConv, &setting, pos.data(), codes.data(), 0, qint64(pos.size()), 1, &list);
    ASSERT_EQ(qint64(list.count()), qint64(pos.size()));
    for (quint64 i = 0; i < list.count(); ++i) {
        const std::string t = textOfCode(codes[size_t(i)]);
        ASSERT_EQ(list.constAt(i)->text, QString::fromUtf8(t.data(), int(t.size()))) << i;
    }
}

TEST(LaDecodeItems, VisibleRangeTakesWholeGroupsAndOneMoreOnEachSide) {
    const int64_t pos[] = {10, 20, 20, 30, 40, 40, 50, 60};
    qint64 first = -1, last = -1;
    vqitems::visibleIndexRange(pos, 8, 30, 35, &first, &last);
    EXPECT_EQ(first, 1); // back to the start of the group at 20
    EXPECT_EQ(last, 5);  // to the end of the group at 40 (exclusive of its last)
    vqitems::visibleIndexRange(pos, 8, 0, 1000, &first, &last);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(last, 8);
}

// A decoder may place an item before items it appended earlier (the SWIM
// decoder puts a pulse train's item at the train's start): the lookup,
// widened by the reach measured once a decode, still finds every result of
// a window, where the binary search alone can miss one.
TEST(LaDecodeItems, VisibleRangeFindsResultsPlacedBeforeEarlierOnes) {
    struct Case {
        const char* name;
        std::vector<int64_t> pos;
        qint64 reach;
    } cases[] = {
        {"sorted", {10, 20, 20, 30, 40}, 0},
        {"a pulse train's item before the closing idle of the frame before it",
         {100, 237, 685, 822, 697, 50697},
         1},
        {"one result before five appended earlier", {10, 20, 30, 40, 50, 45, 46, 47, 48, 49, 60, 70}, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const qint64 n = qint64(c.pos.size());
        EXPECT_EQ(vqitems::disorderReach(c.pos.data(), n), c.reach);
        std::vector<int64_t> edges;
        for (int64_t p : c.pos)
            for (int64_t d : {-1, 0, 1})
                edges.push_back(p + d);
        for (int64_t a : edges)
            for (int64_t b : edges) {
                if (b < a)
                    continue;
                qint64 first = -1, last = -1;
                vqitems::visibleIndexRange(c.pos.data(), n, a, b, &first, &last, c.reach);
                for (qint64 k = 0; k < n; ++k)
                    if (c.pos[size_t(k)] >= a && c.pos[size_t(k)] <= b)
                        EXPECT_TRUE(k >= first && k < last) << "result " << k << " in " << a << ".." << b;
            }
    }
    // Without the reach the result at 50 falls out of its own window.
    const int64_t pos[] = {10, 20, 30, 40, 50, 45, 46, 47, 48, 49, 60, 70};
    qint64 first = -1, last = -1;
    vqitems::visibleIndexRange(pos, 12, 50, 50, &first, &last);
    EXPECT_GT(first, 4);
}

TEST(LaDecodeItems, SearchStepsPositionByPositionAndGoesOnFromAMatch) {
    // Texts by index; positions with two results at 20.
    const int64_t pos[] = {10, 20, 20, 30, 40, 50};
    const char* texts[] = {"ACK", "x", "ACK", "NAK", "ACK", "y"};
    std::vector<qint64> tested;
    auto matches = [&](qint64 i) {
        tested.push_back(i);
        return std::strstr(texts[i], "ACK") != nullptr && std::strcmp(texts[i], "NAK") != 0;
    };
    qint32 index = 0;
    bool found = false;
    // Forward from the first item's time: the next matching position, not the same one.
    EXPECT_EQ(vqitems::findByText(pos, 6, 1000, 10000, true, matches, &index, &found), 40000);
    EXPECT_TRUE(found);
    EXPECT_EQ(index, 4);
    EXPECT_EQ(tested, std::vector<qint64>({1, 3, 4})); // one test per position
    EXPECT_EQ(vqitems::findByText(pos, 6, 1000, 40000, true, matches, &index, &found), -1);
    EXPECT_FALSE(found);

    // Backward from 40: the group at 20 is tested by its first result.
    tested.clear();
    found = false;
    EXPECT_EQ(vqitems::findByText(pos, 6, 1000, 40000, false, matches, &index, &found), 10000);
    EXPECT_EQ(tested, std::vector<qint64>({3, 1, 0}));
    EXPECT_EQ(vqitems::findByText(pos, 6, 1000, 10000, false, matches, &index, &found), -1);
}

} // namespace
