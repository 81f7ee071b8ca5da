// Work handed from a worker to the thread an object lives on.
#include "tests/common/TestSupport.h"
#include "engine/foundation/ObjectThread.h"

#include <QCoreApplication>
#include <QObject>
#include <QThread>

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

TEST(ObjectThread, WorkerWaitsForTheWorkOnTheObjectsThread) {
    QObject owner;
    QThread* ran = nullptr;
    int value = 0;
    int seen = -1;
    std::atomic<bool> back{false};
    std::thread worker([&] {
        value = 1;
        runOnObjectThread(&owner, [&] {
            ran = QThread::currentThread();
            seen = value; // the worker's writes before the hand-over are seen
            value = 2;
        });
        // Returns only once the work has run.
        seen = seen * 10 + value;
        back = true;
    });
    EXPECT_TRUE(sxatest::waitFor([&] { return bool(back); }, 10000));
    worker.join();
    EXPECT_EQ(ran, owner.thread());
    EXPECT_EQ(seen, 12);
}

TEST(ObjectThread, OnItsOwnThreadTheWorkRunsAtOnce) {
    QObject owner;
    bool ran = false;
    runOnObjectThread(&owner, [&] { ran = true; });
    EXPECT_TRUE(ran);
}
