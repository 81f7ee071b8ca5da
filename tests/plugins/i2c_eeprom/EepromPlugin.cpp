#include "EepromPlugin.h"
#include "tests/common/TestSupport.h"

#include <cstring>

void EepromPluginTest::SetUp() {
    m_lib.setFileName(sxatest::binDir() + "/plugin/x64/VqI2CEEPROM64.so");
    ASSERT_TRUE(m_lib.load()) << qPrintable(m_lib.errorString());
    auto get = [&](const char* name) { return m_lib.resolve(name); };
    getPluginInfo = reinterpret_cast<PFN_GetPluginInfo>(get("GetPluginInfo"));
    defaultSettings = reinterpret_cast<PFN_DefaultSettings>(get("DefaultSettings"));
    configDialog = reinterpret_cast<PFN_ConfigDialog>(get("ConfigDialog"));
    analysis = reinterpret_cast<PFN_Analysis>(get("Analysis"));
    dataConv = reinterpret_cast<PFN_DataConv>(get("DataConv"));
    channelName = reinterpret_cast<PFN_ChannelName>(get("ChannelName"));
    columns = reinterpret_cast<PFN_GetReportColumnStr>(get("GetReportColumnStr"));
    deleteNotify = reinterpret_cast<PFN_DeleteNotify>(get("DeleteNotify"));
    drawIt = reinterpret_cast<PFN_DrawIt>(get("DrawIt"));
    setMsgInfo = reinterpret_cast<PFN_SetMsgInfo>(get("SetMsgInfo"));
    ASSERT_TRUE(getPluginInfo && defaultSettings && configDialog && analysis && dataConv && channelName &&
                columns && deleteNotify && drawIt && setMsgInfo);

    I2cBus().install();
    fakehost::initContext(&m_ctx, &m_abort);
    m_ctx.sampleRate = 1000000; // 1 MHz: the 5 ms bus-idle limit is 5000 samples
    defaultSettings(&m_ctx);
    m_ctx.settingsFlags = uint16_t(eepromtest::kOk | eepromtest::kControl | eepromtest::kWidth8);
    m_ctx.reportTextCallback = fakehost::reportText;
    strcpy(m_ctx.reportName, "EepromTestReport");
    fakehost::reportPieces().clear();
}

std::vector<Item> EepromPluginTest::decodeAll(int32_t* counted) {
    fakehost::reportPieces().clear();
    m_ctx.sampleCount = int64_t(fakehost::capture().changes.size());
    m_ctx.PositionTable[0] = uint64_t(fakehost::capture().tail);
    m_ctx.captureEnd = fakehost::capture().tail;
    const int32_t n = analysis(&m_ctx);
    if (counted)
        *counted = n;
    std::vector<Item> items;
    if (n > 0 && m_ctx.resultCodes && m_ctx.resultPositions)
        for (int32_t i = 0; i <= n; ++i)
            items.push_back({m_ctx.resultPositions[i], m_ctx.resultCodes[i]});
    return items;
}

std::string EepromPluginTest::pairCode(int pair) {
    static const char digits[] = "0123456789ABCDEFGHIJKLMNOPQRSTUV";
    return {digits[2 + 2 * pair], digits[3 + 2 * pair]};
}

std::string EepromPluginTest::columnCode(const ReportRow& row, int column) {
    return row.colours.substr(size_t(2 + 2 * column), 2);
}
