// The decoder plug-ins the program ships, each loaded from plugin/x64 as the
// host loads it: what the interface asks of every one of them alike.
#include "FakeHost.h"
#include "engine/plugins/PluginInterface.h"
#include "tests/common/TestSupport.h"

#include <gtest/gtest.h>

#include <QLibrary>
#include <dlfcn.h>

namespace {

// The decoders with the whole export list.
const char* const kProductPlugins[] = {
    "VqAPML64",
    "VqCan64",
    "VqCBUS64",
    "VqCXPI64",
    "VqDALI64",
    "VqDecode64",
    "VqDMX51264",
    "VqDPAuxCh64",
    "VqFlexRay64",
    "VqHIDoverI2C64",
    "VqI2C64",
    "VqIOLink64",
    "VqIST64",
    "VqJ185064",
    "VqLED_Ctrl64",
    "VqMBus64",
    "VqM_PESTI64",
    "VqMCTPoverI2C64",
    "VqMipiDsiLP64",
    "VqPECI64",
    "VqPMBus64",
    "VqProfiBus64",
    "VqPSI564",
    "VqQEI64",
    "VqSENT64",
    "VqSSI64",
    "VqUart64",
};

} // namespace

// The host sets the dialog result to 0 before it asks for the defaults, and
// keeps settings only under a result of 1.
TEST(ProductPlugins, DefaultSettingsAcceptTheDefaults) {
    for (const char* name : kProductPlugins) {
        SCOPED_TRACE(name);
        QLibrary lib(sxatest::binDir() + "/plugin/x64/" + name + ".so");
        ASSERT_TRUE(lib.load()) << qPrintable(lib.errorString());
        auto defaults = reinterpret_cast<PFN_DefaultSettings>(lib.resolve("DefaultSettings"));
        EXPECT_NE(defaults, nullptr);
        if (defaults) {
            DecodeDataSetting ctx;
            int32_t abortWord = 0;
            fakehost::initContext(&ctx, &abortWord);
            ctx.roleCount = 0;
            ctx.dialogResult = 0;
            EXPECT_EQ(defaults(&ctx), 1);
            EXPECT_EQ(ctx.dialogResult, VQ_DIALOG_ACCEPTED);
        }
        lib.unload();
    }
}

// The host's unload ends a plug-in's life: its destructors delete its spill
// files. A GNU-unique symbol would keep the library in the process instead.
TEST(ProductPlugins, UnloadTakesTheLibraryOutOfTheProcess) {
    for (const char* name : kProductPlugins) {
        SCOPED_TRACE(name);
        const QString path = sxatest::binDir() + "/plugin/x64/" + name + ".so";
        QLibrary lib(path);
        ASSERT_TRUE(lib.load()) << qPrintable(lib.errorString());
        ASSERT_TRUE(lib.unload());
        void* still = dlopen(path.toUtf8().constData(), RTLD_NOW | RTLD_NOLOAD);
        EXPECT_EQ(still, nullptr);
        if (still)
            dlclose(still);
    }
}
