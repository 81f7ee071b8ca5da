#include "PmbusPlugin.h"
#include "tests/common/TestSupport.h"

#include <cstring>

void PmbusPluginTest::SetUp() {
    m_lib.setFileName(sxatest::binDir() + "/plugin/x64/VqPMBus64.so");
    ASSERT_TRUE(m_lib.load()) << qPrintable(m_lib.errorString());
    auto get = [&](const char* name) { return m_lib.resolve(name); };
    getPluginInfo = reinterpret_cast<PFN_GetPluginInfo>(get("GetPluginInfo"));
    defaultSettings = reinterpret_cast<PFN_DefaultSettings>(get("DefaultSettings"));
    configDialog = reinterpret_cast<PFN_ConfigDialog>(get("ConfigDialog"));
    analysis = reinterpret_cast<PFN_Analysis>(get("Analysis"));
    dataConv = reinterpret_cast<PFN_DataConv>(get("DataConv"));
    channelName = reinterpret_cast<PFN_ChannelName>(get("ChannelName"));
    columns = reinterpret_cast<PFN_GetReportColumnStr>(get("GetReportColumnStr"));
    quickSet = reinterpret_cast<PFN_GetQuickSetInfo>(get("GetQuickSetInfo"));
    displayName = reinterpret_cast<PFN_GetDisplayName>(get("GetDisplayName"));
    deleteNotify = reinterpret_cast<PFN_DeleteNotify>(get("DeleteNotify"));
    drawIt = reinterpret_cast<PFN_DrawIt>(get("DrawIt"));
    setMsgInfo = reinterpret_cast<PFN_SetMsgInfo>(get("SetMsgInfo"));
    ASSERT_TRUE(getPluginInfo && defaultSettings && configDialog && analysis && dataConv && channelName &&
                columns && quickSet && displayName && deleteNotify && drawIt && setMsgInfo);

    I2cBus().install();
    fakehost::initContext(&m_ctx, &m_abort);
    m_ctx.sampleRate = 1000000;
    defaultSettings(&m_ctx);
    m_ctx.settingsFlags |= 1;
    m_ctx.reportTextCallback = fakehost::reportText;
    strcpy(m_ctx.reportName, "PmbusTestReport");
    fakehost::reportPieces().clear();
}

namespace pmbustest {

uint8_t pec(std::initializer_list<uint8_t> bytes) {
    // Long division by x^8 + x^2 + x + 1 over the message followed by 8 zero bits.
    uint32_t r = 0;
    auto feed = [&](int bit) {
        r = (r << 1) | uint32_t(bit);
        if (r & 0x100)
            r ^= 0x107;
    };
    for (uint8_t b : bytes)
        for (int i = 7; i >= 0; --i)
            feed((b >> i) & 1);
    for (int i = 0; i < 8; ++i)
        feed(0);
    return uint8_t(r);
}

} // namespace pmbustest
