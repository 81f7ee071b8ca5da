#pragma once
// A plug-in library loaded from plugin/x64 as the host loads it, and the test
// of one plug-in through its exports over the fake host's capture and a
// context of its own.
#include "engine/plugins/PluginInterface.h"
#include "tests/common/TestSupport.h"
#include "tests/engine/plugins/FakeHost.h"

#include <gtest/gtest.h>

#include <QLibrary>

#include <string>

// `file`: the library's file name in the test programs' plugin/x64.
class PluginLibrary {
public:
    PluginLibrary() = default;
    explicit PluginLibrary(const QString& file) { setFile(file); }
    bool load() { return m_lib.load(); }
    bool load(const QString& file) {
        setFile(file);
        return m_lib.load();
    }
    // Why the last load failed, for the assertion's message.
    std::string error() const { return m_lib.errorString().toStdString(); }
    bool isLoaded() const { return m_lib.isLoaded(); }
    bool unload() { return m_lib.unload(); }
    void* resolve(const char* name) { return reinterpret_cast<void*>(m_lib.resolve(name)); }
    template <class F> F fn(const char* name) { return reinterpret_cast<F>(m_lib.resolve(name)); }
    // As fn, for an export the plug-in must have: a missing one fails the
    // test here rather than crashing at the call.
    template <class F> F required(const char* name) {
        const F f = fn<F>(name);
        EXPECT_NE(f, nullptr) << name;
        return f;
    }

private:
    void setFile(const QString& file) { m_lib.setFileName(sxatest::binDir() + "/plugin/x64/" + file); }
    QLibrary m_lib;
};

class PluginLibraryTest : public ::testing::Test {
protected:
    // `library`: the file name in plugin/x64; `sampleRate`: the context's, 0 to leave it.
    explicit PluginLibraryTest(const char* library, int64_t sampleRate = 0)
        : m_file(library), m_rate(sampleRate) {}
    void SetUp() override {
        ASSERT_TRUE(m_lib.load(m_file)) << m_lib.error();
        fakehost::capture() = fakehost::Capture();
        fakehost::initContext(&m_ctx, &m_abort);
        if (m_rate)
            m_ctx.sampleRate = m_rate;
    }
    void TearDown() override { m_lib.unload(); }
    template <class F> F fn(const char* name) { return m_lib.fn<F>(name); }
    template <class F> F required(const char* name) { return m_lib.required<F>(name); }
    // The context's capture fields after the fake host's capture changed.
    void captureChanged() {
        m_ctx.sampleCount = int64_t(fakehost::capture().changes.size());
        m_ctx.PositionTable[0] = uint64_t(fakehost::capture().tail);
        m_ctx.captureEnd = fakehost::capture().tail;
    }

    PluginLibrary m_lib;
    DecodeDataSetting m_ctx;
    int32_t m_abort = 0;

private:
    QString m_file;
    int64_t m_rate;
};
