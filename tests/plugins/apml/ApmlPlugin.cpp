/*
 * Loads the plug-in's exports and gives each test a context with default settings and an empty
 * report, and computes a PEC by feeding bytes one by one to smbusPecStep from a start value of 0.
 */
#include "ApmlPlugin.h"

#include "engine/protocols/smbus/SMBusPec.h"

#include <cstring>

void ApmlPluginTest::SetUp() {
    loadExports("VqAPML64.so");
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(getPluginInfo && defaultSettings && analysis && dataConv && channelName && columns &&
                displayName && deleteNotify && drawIt && setMsgInfo);

    I2cBus().install();
    fakehost::initContext(&m_ctx, &m_abort);
    m_ctx.sampleRate = 1000000;
    defaultSettings(&m_ctx);
    // Marks the settings as stored, so the dialog keeps them instead of writing its defaults.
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
