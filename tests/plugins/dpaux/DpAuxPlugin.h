/*
 * Gives plug-in tests a fixture with the library loaded and its entry points ready to call. SetUp
 * runs the base fixture first, then looks up ten exports by name and keeps them as typed function
 * pointers. Tests call these pointers with the context held in m_ctx. Derived fixtures must call
 * this SetUp before they change the context.
 */
#pragma once
// The DisplayPort AUX plug-in loaded from plugin/x64 as the host loads it,
// with its exports resolved and a context on the fake host.
#include "DpAuxCodes.h"
#include "engine/plugins/PluginInterface.h"
#include "tests/plugins/PluginLibraryTest.h"

#include <gtest/gtest.h>

class DpAuxPluginTest : public PluginLibraryTest {
protected:
    DpAuxPluginTest() : PluginLibraryTest("VqDPAuxCh64.so") {}
    void SetUp() override {
        PluginLibraryTest::SetUp();
        // A fatal assertion in the base SetUp ends only that function, so it is tested here before
        // any export is looked up.
        if (HasFatalFailure())
            return;
        getPluginInfo = required<PFN_GetPluginInfo>("GetPluginInfo");
        defaultSettings = required<PFN_DefaultSettings>("DefaultSettings");
        configDialog = required<PFN_ConfigDialog>("ConfigDialog");
        dataConv = required<PFN_DataConv>("DataConv");
        channelName = required<PFN_ChannelName>("ChannelName");
        columns = required<PFN_GetReportColumnStr>("GetReportColumnStr");
        quickSet = required<PFN_GetQuickSetInfo>("GetQuickSetInfo");
        displayName = required<PFN_GetDisplayName>("GetDisplayName");
        drawIt = required<PFN_DrawIt>("DrawIt");
        deleteNotify = required<PFN_DeleteNotify>("DeleteNotify");
        m_ctx.channelCount = 16;
    }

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
};
