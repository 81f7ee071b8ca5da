// The decoder host's decoded items after a real decode run: the visible
// items with their cache, single items, the export walk, the text search and
// the report model, with the test plug-in's groups and counting modes.
#include "DecodeEnv.h"
#include "engine/foundation/SampleStore.h"
#include "engine/foundation/vQListRAM.h"
#include "engine/la/decode/LaDecodeHandler.h"
#include "engine/la/decode/LaDecodeItems.h"
#include "engine/la/decode/LaDecodeReport.h"

#include <cstring>
#include <memory>

namespace {

constexpr quint64 kPs = 5000;

class DecodedItemsHost : public DecodeEnv {
protected:
    void SetUp() override {
        DecodeEnv::SetUp();
        store.allocateRamLists();
        store.recordWidth = 2;
        for (unsigned long long t : {10000ull, 20000ull, 35000ull, 45000ull}) {
            store.timestamps->append(&t);
            const unsigned char v[2] = {quint8(t / 1000), 0};
            store.values->appendMany(v, 2);
            store.lastTimestamp = t;
        }
        store.finishAndMap();
    }
    std::unique_ptr<LaDecodeHandler> decoded(int mode, int param) {
        auto h = std::make_unique<LaDecodeHandler>();
        QObject::connect(h.get(), &LaDecodeHandler::sig_resultReady, h.get(),
                         &LaDecodeHandler::onThreadFinished, Qt::QueuedConnection);
        EXPECT_TRUE(h->loadPlugin(pluginDir() + "VqTestBrokenDecoder64.so"));
        h->setCaptureData(&store, nullptr, false, kRate, 0, 0);
        h->loadDefaultSettings();
        h->setting.settingWords[0] = mode;
        h->setting.settingWords[1] = param;
        EXPECT_TRUE(h->startDecode());
        EXPECT_TRUE(waitUntil([&] { return !h->isBusy() && h->isDecoded(); }));
        return h;
    }
    cSampleStore store;
};

} // namespace

TEST_F(DecodedItemsHost, EmptyAnswersWithoutADecode) {
    LaDecodeHandler h;
    EXPECT_FALSE(h.hasResults());
    EXPECT_EQ(h.itemTime(0), ~quint64(0));
    EXPECT_EQ(h.buildVisibleItems(0, 1000000)->count(), 0u);
    qint32 first = -1, last = -1;
    EXPECT_FALSE(h.itemRange(0, 100, &first, &last));
    QString text;
    EXPECT_FALSE(h.itemText(0, &text));
    LA_DECODE_DATA item;
    EXPECT_FALSE(h.itemAt(0, &item));
    EXPECT_FALSE(h.nextResultText(nullptr));
    EXPECT_EQ(h.firstResultTime(), 0u);
    qint32 index = 0;
    bool found = false;
    EXPECT_EQ(h.findItemByText(0, true, "1", &index, &found), -1);
    EXPECT_FALSE(found);
    ASSERT_TRUE(h.decodeReport());
    EXPECT_EQ(h.decodeReport()->rowCount(), 0);
}

// 40 results at sample 5 and an idle one at 9: items of 31, 9 and 1 codes.
TEST_F(DecodedItemsHost, GroupsBecomeItemsAndTheRangeIsCached) {
    auto h = decoded(kGroups, 40);
    ASSERT_TRUE(h->hasResults());
    EXPECT_EQ(h->itemTime(0), 5 * kPs);
    EXPECT_EQ(h->itemTime(40), 9 * kPs);
    EXPECT_EQ(h->itemTime(41), ~quint64(0));
    EXPECT_EQ(h->firstResultTime(), 5 * kPs);

    vQListRAM<LA_DECODE_DATA>* list = h->buildVisibleItems(0, 20 * kPs);
    ASSERT_EQ(list->count(), 3u);
    EXPECT_EQ(list->at(0)->text, "group of 31");
    EXPECT_EQ(list->at(1)->text, "group of 9");
    EXPECT_EQ(list->at(1)->time, 5 * kPs);
    EXPECT_EQ(list->at(2)->text, "gap");
    EXPECT_EQ(list->at(2)->time, 9 * kPs);
    EXPECT_TRUE(list->at(2)->idle);
    EXPECT_EQ(list->at(0)->textColour, 0xFFFFFF);
    // The same range returns the list untouched (a marker survives); another
    // range rebuilds it.
    list->at(0)->text = "kept";
    EXPECT_EQ(h->buildVisibleItems(0, 20 * kPs)->at(0)->text, "kept");
    EXPECT_EQ(h->buildVisibleItems(0, 21 * kPs)->at(0)->text, "group of 31");

    // itemAt takes the group size from the index byte; the time is the position.
    LA_DECODE_DATA item;
    ASSERT_TRUE(h->itemAt(31, &item));
    EXPECT_EQ(item.text, "group of 9");
    EXPECT_EQ(item.time, 5u);
    EXPECT_FALSE(item.idle);
    ASSERT_TRUE(h->itemAt(40, &item));
    EXPECT_TRUE(item.idle);
    QString text;
    ASSERT_TRUE(h->itemText(0, &text));
    EXPECT_EQ(text, "group of 31");
    EXPECT_FALSE(h->itemText(41, &text));
    qint32 first = -1, last = -1;
    ASSERT_TRUE(h->itemRange(0, 20 * kPs, &first, &last));
    EXPECT_EQ(first, 0);
    EXPECT_EQ(last, 40);

    // A new decode drops the cache: the next build reads the new results.
    h->clearResults();
    EXPECT_EQ(h->buildVisibleItems(0, 20 * kPs)->count(), 0u);
    EXPECT_FALSE(h->hasResults());
}

TEST_F(DecodedItemsHost, ExportWalkEndsAtTheCapturesLastChange) {
    auto h = decoded(kGroups, 40);
    ASSERT_TRUE(h->nextResultText(nullptr));
    struct {
        quint64 start, end;
        const char* text;
    } expected[] = {
        {5 * kPs, 5 * kPs, "group of 31"}, {5 * kPs, 9 * kPs, "group of 9"}, {9 * kPs, 45000, "gap"}};
    DecodeExportRecord rec;
    for (const auto& e : expected) {
        ASSERT_TRUE(h->nextResultText(&rec));
        EXPECT_EQ(rec.startTime, e.start);
        EXPECT_EQ(rec.endTime, e.end);
        EXPECT_STREQ(rec.text, e.text);
    }
    EXPECT_FALSE(h->nextResultText(&rec));
    // A rewind starts over.
    ASSERT_TRUE(h->nextResultText(nullptr));
    ASSERT_TRUE(h->nextResultText(&rec));
    EXPECT_STREQ(rec.text, "group of 31");
}

// Codes 0..99 at samples 0..99: the texts are the numbers.
TEST_F(DecodedItemsHost, TextSearchContinuesFromTheLastMatch) {
    auto h = decoded(kMany, 100);
    qint32 index = 0;
    bool found = false;
    // Forward from the time of a match finds the next one, not the same.
    EXPECT_EQ(h->findItemByText(7 * kPs, true, "7", &index, &found), qint64(17 * kPs));
    EXPECT_TRUE(found);
    EXPECT_EQ(index, 17);
    EXPECT_EQ(h->findItemByText(17 * kPs, true, "7", &index, &found), qint64(27 * kPs));
    found = false;
    EXPECT_EQ(h->findItemByText(50 * kPs, false, "7", &index, &found), qint64(47 * kPs));
    found = false;
    EXPECT_EQ(h->findItemByText(0, true, "x", &index, &found), -1);
    EXPECT_FALSE(found);
}

// The echo mode writes a report; the model shows it and goes with the results.
TEST_F(DecodedItemsHost, ReportModelFollowsTheResults) {
    auto h = decoded(kEcho, 0);
    ASSERT_TRUE(h->hasResults());
    qint64 size = 0;
    ASSERT_NE(h->reportText(&size), nullptr);
    LaDecodeReport* m = h->decodeReport();
    EXPECT_GT(m->rowCount() + m->columnNames().size(), 0);
    h->clearResults();
    EXPECT_EQ(m->rowCount(), 0);
}
