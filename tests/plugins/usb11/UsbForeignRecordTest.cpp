// A record of another layout given to the settings dialog: nothing of it is
// written, Default and OK included.
#include "UsbLine.h"
#include "engine/plugins/PluginInterface.h"
#include "plugins/usb11/CUsbDlg.h"

#include <gtest/gtest.h>

#include <cstring>

TEST(UsbForeignRecord, DefaultAndOkLeaveItAsItWas) {
    DecodeDataSetting ctx;
    int32_t abortWord = 0;
    fakehost::initContext(&ctx, &abortWord);
    ctx.size = 1024;
    ctx.roleChannels[0] = 7;
    ctx.settingWords[1] = 0x1111;
    DecodeDataSetting before;
    memcpy(&before, &ctx, sizeof ctx);
    CUsbDlg d(&ctx);
    d.onDefault();
    d.accept();
    EXPECT_EQ(memcmp(&before, &ctx, sizeof ctx), 0);
}
