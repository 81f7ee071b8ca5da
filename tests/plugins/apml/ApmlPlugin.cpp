#include "ApmlPlugin.h"

#include "engine/protocols/smbus/SMBusPec.h"
#include "tests/common/TestSupport.h"

#include <cstring>

void ApmlPluginTest::SetUp() {
    m_lib.setFileName(sxatest::binDir() + "/plugin/x64/VqAPML64.so");
    ASSERT_TRUE(m_lib.load()) << qPrintable(m_lib.errorString());
    auto get = [&](const char* name) { return m_lib.resolve(name); };
    getPluginInfo = reinterpret_cast<PFN_GetPluginInfo>(get("GetPluginInfo"));
    defaultSettings = reinterpret_cast<PFN_DefaultSettings>(get("DefaultSettings"));
    analysis = reinterpret_cast<PFN_Analysis>(get("Analysis"));
    dataConv = reinterpret_cast<PFN_DataConv>(get("DataConv"));
    channelName = reinterpret_cast<PFN_ChannelName>(get("ChannelName"));
    columns = reinterpret_cast<PFN_GetReportColumnStr>(get("GetReportColumnStr"));
    displayName = reinterpret_cast<PFN_GetDisplayName>(get("GetDisplayName"));
    deleteNotify = reinterpret_cast<PFN_DeleteNotify>(get("DeleteNotify"));
    drawIt = reinterpret_cast<PFN_DrawIt>(get("DrawIt"));
    setMsgInfo = reinterpret_cast<PFN_SetMsgInfo>(get("SetMsgInfo"));
    ASSERT_TRUE(getPluginInfo && defaultSettings && analysis && dataConv && channelName && columns &&
                displayName && deleteNotify && drawIt && setMsgInfo);

    I2cBus().install();
    fakehost::initContext(&m_ctx, &m_abort);
    m_ctx.sampleRate = 1000000;
    defaultSettings(&m_ctx);
    m_ctx.settingsFlags |= 0x1000;
    m_ctx.reportName[0] = 0;
    fakehost::reportPieces().clear();
}

namespace apmltest {

uint8_t pec(std::initializer_list<uint8_t> bytes) {
    uint8_t crc = 0;
    for (uint8_t b : bytes)
        crc = smbusPecStep(crc, b);
    return crc;
}

} // namespace apmltest
