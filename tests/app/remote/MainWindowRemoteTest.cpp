// Remote commands through the server into the real main window and its
// sub-windows: the interpreter reads the window states the way the
// preconditions ask.
#include "engine/foundation/DeviceRuntime.h"
#include "windows/la/LaSubWindow.h"
#include "windows/pa/PASubWindow.h"
#include "engine/remote/RemoteCommandTable.h"
#include "engine/remote/VqVISA.h"
#include "engine/remote/VqVISAPrivate.h"
#include "app/SXAMainWindow.h"
#include "tests/engine/foundation/EnvFixture.h"

#include <QMdiArea>
#include <QMdiSubWindow>

namespace {

class MainWindowRemoteTest : public EnvFixture {
protected:
    void SetUp() override {
        EnvFixture::SetUp();
        main.reset(new SXAMainWindow(StartupOptions{}));
        visa.setCommandTable(remoteCommandTable(), remoteCommandTableSize());
        wireMainWindow(*main, visa, *QCoreApplication::instance());
    }
    void TearDown() override {
        main.reset();
        EnvFixture::TearDown();
    }
    // Result and status of a command, as a stream client would get them.
    std::pair<uint, uint> run(const char* command) {
        quint32 job = 0;
        EXPECT_EQ(VqVISAPrivate::handleWrite(&job, command), 0);
        EXPECT_EQ(visa.privateData()->pendingJobCount(), 0) << command; // answered at once
        const RemoteCommandRecord& r = visa.privateData()->currentRecord();
        return {r.result, r.status};
    }

    std::unique_ptr<SXAMainWindow> main;
    VqVISA visa;
};

TEST_F(MainWindowRemoteTest, PreconditionsFollowTheSubWindows) {
    using R = std::pair<uint, uint>;
    EXPECT_EQ(run("*IDN?"), R(2, 1002));
    EXPECT_EQ(run("*FILE:CLOSE"), R(2, 1002));
    EXPECT_EQ(run("*WINDOW:SIZE?"), R(2, 1002)); // passes the check; the handler needs a page

    auto* pa = new PASubWindow(main.get());
    QMdiSubWindow* paSub = main->addToArea(pa);
    EXPECT_EQ(run("*LA:CAPTURE:STOP"), R(2, 1005));
    EXPECT_EQ(run("*PA:CAPTURE:STOP"), R(2, 1012));
    EXPECT_EQ(run("*IDN?"), R(1, 0));
    EXPECT_EQ(visa.privateData()->currentRecord().response, "Model: Demo, Serial No.: Demo;");

    auto* la = new LaSubWindow(main.get());
    QMdiSubWindow* laSub = main->addToArea(la);
    main->mdiArea->setActiveSubWindow(laSub);
    EXPECT_EQ(run("*LA:CONNECTION:SKEW"), R(2, 9998));
    EXPECT_EQ(run("*PA:CAPTURE:STOP"), R(2, 1006));
    la->busy = true;
    EXPECT_EQ(run("*LA:CAPTURE:START"), R(2, 1004));
    EXPECT_EQ(run("*LA:CAPTURE:STOP"), R(2, 1012)); // allowed while busy; nothing runs
    la->busy = false;
    // No report panel is shown yet.
    EXPECT_EQ(run("*LA:DECODEREPORT:DATA?"), R(2, 1007));

    main->mdiArea->setActiveSubWindow(paSub);
    EXPECT_EQ(main->checkRemotePreconditions(PRE_PA_WINDOW), 0u);
    main->addToArea(new PASubWindow(main.get()));
    main->addToArea(new LaSubWindow(main.get()));
    EXPECT_EQ(run("*FILE:LOAD x"), R(2, 1003));

    // JSON files are answered by the main window too.
    const quint32 job = 3;
    EXPECT_EQ(VqVISAPrivate::handleJsonPush(&job, R"({"importSchema":"Power Sequence"})"), 0);
    EXPECT_EQ(visa.privateData()->currentRecord().status, 1000u);
    EXPECT_EQ(visa.privateData()->currentRecord().command, "JSON configuration: Power Sequence");
}

} // namespace
