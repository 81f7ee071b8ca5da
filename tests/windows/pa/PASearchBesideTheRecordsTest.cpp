// A search pass reads runs of records outside the list's lock: the window
// must end it before it empties or replaces the records (a swap-out's release,
// a body read over them), and the search comes back on the new records.
// Under the thread and address checkers the unmended window reads freed runs.
#include "engine/foundation/DeviceRuntime.h"
#include "engine/foundation/vQDataStream.h"
#include "engine/pa/framework/PAProtocolInstance.h"
#include "windows/pa/PADataModel.h"
#include "windows/pa/PAReportSearch.h"
#include "windows/pa/PASubWindow.h"
#include "app/SXAMainWindow.h"
#include "tests/common/TestSupport.h"
#include "tests/engine/foundation/EnvFixture.h"
#include "tests/windows/pa/PAWindowKit.h"

#include <functional>

namespace {

// Long enough that a pass is still reading when the records go.
constexpr int kRecords = 300000;
constexpr int kEvery = 50000;

class PASearchBesideTheRecords : public pawindowkit::I2CPageFixture {
protected:
    void SetUp() override {
        I2CPageFixture::SetUp();
        if (HasFatalFailure())
            return;
        appendRecords(kRecords, [](int i, PAReportRecord& r) {
            r.timestamp = quint64(i) * 1000;
            r.cells.setText(1, i % kEvery == kEvery - 1 ? QStringLiteral("needle") : QStringLiteral("hay"));
        });
    }
    bool searchSettles(int found) {
        PASearch* s = w->searchPart()->worker(0);
        return sxatest::waitFor([&] { return s->isIdle() && s->foundCount() == found; }, 60000);
    }
};

TEST_F(PASearchBesideTheRecords, RecordsGoOnlyOnceThePassHasEnded) {
    QByteArray body;
    {
        vQDataStream s(&body, QIODevice::WriteOnly);
        ASSERT_TRUE(w->fileBodyPart()->writeBody(s, false, false, -1, -1))
            << w->fileBodyPart()->bodyError().toStdString();
    }
    const struct {
        const char* name;
        std::function<void()> replace;
        int foundAfter; // once the search has settled; -1: not counted
    } cases[] = {
        {"released as on a swap-out", [&] { w->releaseData(); }, 0},
        {"a body read over them",
         [&] {
             vQDataStream s(&body, QIODevice::ReadOnly);
             ASSERT_TRUE(w->fileBodyPart()->readBody(s, false))
                 << w->fileBodyPart()->bodyError().toStdString();
             w->finishReload();
         },
         -1},
    };
    // Before: the search finds every needle.
    w->searchPart()->on_SearchChange(QStringLiteral("needle"), nullptr, 0);
    ASSERT_TRUE(searchSettles(kRecords / kEvery));
    // A page of a file: its reload ends by searching again.
    w->setFileName(QStringLiteral("parked.SXW"), 0);
    PASearch* search = w->searchPart()->worker(0);
    ASSERT_TRUE(search);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (w->reportModel(0)->recordCount() == 0) {
            vQDataStream s(&body, QIODevice::ReadOnly);
            ASSERT_TRUE(w->fileBodyPart()->readBody(s, false));
            w->finishReload();
        }
        w->searchPart()->on_SearchChange(QString(), nullptr, 0);
        ASSERT_TRUE(searchSettles(0));
        w->searchPart()->on_SearchChange(QStringLiteral("needle"), nullptr, 0);
        ASSERT_TRUE(search->hasWork()); // a pass over every record is under way
        c.replace();
        // No pass is left reading the records that went.
        EXPECT_FALSE(search->hasWork());
        // The pass over the loaded records is the window's concern (its
        // filter restored with the body decides what is searched); none is
        // left over the records that went.
        if (c.foundAfter >= 0)
            EXPECT_TRUE(searchSettles(c.foundAfter)) << search->foundCount();
        else
            EXPECT_TRUE(sxatest::waitFor([&] { return search->isIdle(); }, 60000));
    }
}

} // namespace
