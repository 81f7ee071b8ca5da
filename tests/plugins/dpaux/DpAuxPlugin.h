#pragma once
// The DisplayPort AUX plug-in loaded from plugin/x64 as the host loads it,
// with its exports resolved and a context on the fake host.
#include "DpAuxCodes.h"
#include "engine/plugins/PluginInterface.h"
#include "tests/common/TestSupport.h"
#include "tests/engine/plugins/FakeHost.h"

#include <QLibrary>
#include <gtest/gtest.h>

class DpAuxPluginTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_lib.setFileName(sxatest::binDir() + "/plugin/x64/VqDPAuxCh64.so");
        ASSERT_TRUE(m_lib.load()) << qPrintable(m_lib.errorString());
        resolve(getPluginInfo, "GetPluginInfo");
        resolve(defaultSettings, "DefaultSettings");
        resolve(configDialog, "ConfigDialog");
        resolve(dataConv, "DataConv");
        resolve(channelName, "ChannelName");
        resolve(columns, "GetReportColumnStr");
        resolve(quickSet, "GetQuickSetInfo");
        resolve(displayName, "GetDisplayName");
        resolve(drawIt, "DrawIt");
        resolve(deleteNotify, "DeleteNotify");
        fakehost::initContext(&m_ctx, &m_abort);
        m_ctx.channelCount = 16;
    }
    void TearDown() override { m_lib.unload(); }
    template <class F> void resolve(F& f, const char* name) {
        f = reinterpret_cast<F>(m_lib.resolve(name));
        EXPECT_NE(f, nullptr) << name;
    }

    QLibrary m_lib;
    PFN_GetPluginInfo getPluginInfo = nullptr;
    PFN_DefaultSettings defaultSettings = nullptr;
    PFN_ConfigDialog configDialog = nullptr;
    PFN_DataConv dataConv = nullptr;
    PFN_ChannelName channelName = nullptr;
    PFN_GetReportColumnStr columns = nullptr;
    PFN_GetQuickSetInfo quickSet = nullptr;
    PFN_GetDisplayName displayName = nullptr;
    PFN_DrawIt drawIt = nullptr;
    PFN_DeleteNotify deleteNotify = nullptr;
    DecodeDataSetting m_ctx;
    int32_t m_abort = 0;
};
