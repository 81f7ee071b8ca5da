// The hide worker beside a running I2C capture: the decoder appends records
// on its own thread while the worker judges them with the protocol's filter
// and the table's thread refreshes. Nothing the decoder changes while it runs
// may be read unguarded by the worker (run under a thread sanitizer this
// shows it), and the rows kept are those of the finished list.
#include "../pa/protocols/i2c/I2CWordsSupport.h"

#include "engine/pa/framework/PAProtocolInstance.h"
#include "engine/pa/framework/PARecordSource.h"
#include "engine/pa/framework/PAReportRecord.h"
#include "engine/pa/protocols/i2c/I2COpsRow.h"
#include "engine/pa/protocols/i2c/cI2CFilter.h"
#include "engine/pa/protocols/i2c/cPAI2C_FWData.h"
#include "engine/reports/PAFilterModel.h"

#include <gtest/gtest.h>

#include <QAbstractTableModel>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QMutex>
#include <QThread>

#include <atomic>
#include <functional>
#include <thread>
#include <vector>

namespace {

using namespace i2ctest;

// The report model as the capture and the filter see it: a list, its lock
// and the protocol behind it; rows are announced on refresh.
class RecordSource : public QAbstractTableModel, public PARecordSource {
public:
    explicit RecordSource(PAProtocolInstance* instance) : m_instance(instance) {}

    int rowCount(const QModelIndex& parent = QModelIndex()) const override {
        return parent.isValid() ? 0 : m_rows;
    }
    int columnCount(const QModelIndex& parent = QModelIndex()) const override {
        return parent.isValid() ? 0 : 1;
    }
    QVariant data(const QModelIndex&, int) const override { return QVariant(); }

    PARecordList* recordList() override { return &m_list; }
    QMutex* listMutex() const override { return &m_mutex; }
    PAProtocolInstance* protocolInstance() const override { return m_instance; }
    int report() const override { return 0; }
    void setCaptureStartTime(const QDateTime&) override {}

    quint64 count() const {
        QMutexLocker lock(&m_mutex);
        return m_list.count();
    }
    void announce() {
        const int n = int(count());
        if (n <= m_rows)
            return;
        beginInsertRows(QModelIndex(), m_rows, n - 1);
        m_rows = n;
        endInsertRows();
    }

private:
    PAProtocolInstance* m_instance;
    PARecordList m_list;
    mutable QMutex m_mutex;
    int m_rows = 0;
};

// One chunk of bus traffic: 7-bit transfers to 0x50 and to others, and
// 10-bit ones, so the decoder's per-transfer state changes all the time.
Words trafficChunk() {
    Words w;
    for (int k = 0; k < 64; ++k) {
        const Words t[] = {
            {S(), B(0xA0), B(k & 0xFF), P()},
            {S(), B(0x90 + 2 * (k % 5)), B(0x11), B(0x22, true), P()},
            {S(), B(0xF0), B(0x55), Sr(), B(0xF1), B(0x22), P()},
            {S(), B(0xA1, true), P()},
        };
        for (const Words& part : t) {
            w.push_back(T(3));
            w.insert(w.end(), part.begin(), part.end());
        }
    }
    return w;
}

TEST(cHideItemsCapture, HidingBesideTheDecoderKeepsWhatTheFinishedListGives) {
    registerI2COps();
    PAProtocolInstance instance;
    ASSERT_EQ(1, instance.selectProtocol(100));
    RecordSource source(&instance);
    PARecordList* list = source.recordList();
    instance.decoder->setRecordLists(source.listMutex(), source.listMutex(), list, list);
    auto* i2c = static_cast<cI2CFilter*>(instance.filter);
    ASSERT_TRUE(i2c->canMatchListed(list, 0));
    I2CFilterBlob& b = i2c->blob();
    b.header.enable = 1;
    b.address7On = 1;
    b.address7 = 0x50;

    PAFilterModel filter;
    filter.setSourceModel(&source);
    filter.resetFilterModel(list);
    filter.applyFilter();

    const Words chunk = trafficChunk();
    constexpr int kChunks = 400;
    std::atomic<bool> captured{false};
    std::thread capture([&] {
        for (int k = 0; k < kChunks; ++k) {
            instance.processData(chunk.data(), int(chunk.size() * 4), k == 0 ? 3 : 2);
            std::this_thread::yield();
        }
        instance.processData(nullptr, 0, 0);
        captured = true;
    });

    // The window's refresh: rows announced, the worker woken, examined rows
    // tested again by the table.
    auto refresh = [&] {
        source.announce();
        filter.UpdateRecordSize();
        int previous = 0, current = 0;
        if (filter.takeHideProgress(&previous, &current) == 1 && current > previous)
            emit source.dataChanged(source.index(previous, 0), source.index(current - 1, 0));
        QCoreApplication::processEvents();
    };
    auto pumpUntil = [&](const std::function<bool()>& done) {
        QElapsedTimer clock;
        clock.start();
        while (!done()) {
            if (clock.elapsed() > 60000)
                return false;
            refresh();
            QThread::msleep(1);
        }
        refresh();
        return true;
    };
    // Applied again now and then while the capture runs: each stop of a busy
    // worker is a stop of one that deletes itself as it ends.
    int rounds = 0;
    const bool ended = pumpUntil([&] {
        if (++rounds % 16 == 0)
            filter.applyFilter();
        return captured.load();
    });
    capture.join();
    ASSERT_TRUE(ended);
    ASSERT_TRUE(pumpUntil([&] { return filter.hideRowsExamined() == int(source.count()); }));
    filter.invalidate();

    // The legend row, then five records a step, two of them for 0x50.
    ASSERT_EQ(source.count(), quint64(1 + kChunks * 64 * 5));
    std::vector<int> expected;
    for (int r = 0; r < int(source.count()); ++r)
        if (r == 0 || instance.matchRecord(r, 0))
            expected.push_back(r);
    ASSERT_EQ(expected.size(), size_t(1 + kChunks * 64 * 3));
    ASSERT_EQ(filter.acceptedCount(), int(expected.size()));
    ASSERT_EQ(filter.rowCount(), int(expected.size()));
    for (size_t i = 0; i < expected.size(); i += 101)
        ASSERT_EQ(filter.proxyRowToSource(int(i)), expected[i]) << i;
    filter.clearFilter();
}

} // namespace
