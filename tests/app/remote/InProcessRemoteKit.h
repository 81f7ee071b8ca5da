#pragma once
// The main window in this process on one simulated instrument, wired to a
// command server whose commands a test hands over directly, as the server's
// transports would.
#include "engine/foundation/DeviceRuntime.h"
#include "engine/la/decode/DecoderPluginLists.h"
#include "engine/remote/RemoteCommandTable.h"
#include "engine/remote/VqVISA.h"
#include "engine/remote/VqVISAPrivate.h"
#include "app/ProgramStartup.h"
#include "app/SXAMainWindow.h"
#include "engine/core/DeviceManager.h"
#include "tests/common/TestSupport.h"
#include "tests/engine/foundation/EnvFixture.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <memory>

class InProcessRemoteFixture : public EnvFixture {
protected:
    // The instrument's channels play the VCD `scene` (a fixture path).
    void startMainWindow(const QString& scene = QStringLiteral("remote/i2c_scene.vcd")) {
        qputenv("VQ_SIM_REAL_DEVICES", "1");
        qputenv("VQ_SIM_SCENE", sxatest::fixturePath(scene).toUtf8());
        EnvFixture::SetUp();
        setDecoderPluginLists(DecoderPluginLists());
        ASSERT_TRUE(bindDeviceRuntime());
        main.reset(new SXAMainWindow(StartupOptions{}));
        main->deviceManager()->quietScan();
        visa.setCommandTable(remoteCommandTable(), remoteCommandTableSize());
        wireMainWindow(*main, visa, *QCoreApplication::instance());
    }
    void TearDown() override {
        main.reset();
        QCoreApplication::processEvents();
        unbindDeviceRuntime();
        qunsetenv("VQ_SIM_REAL_DEVICES");
        qunsetenv("VQ_SIM_SCENE");
        EnvFixture::TearDown();
    }

    // A command handed straight to the server; "result/status[:text]".
    QString run(const QString& command) {
        quint32 job = 0;
        const QByteArray c = command.toUtf8();
        EXPECT_EQ(VqVISAPrivate::handleWrite(&job, c.constData()), 0);
        const RemoteCommandRecord& r = visa.privateData()->currentRecord();
        QString s = QStringLiteral("%1/%2").arg(r.result).arg(r.status);
        if (r.result == 1)
            s += QLatin1Char(':') + QString::fromUtf8(r.response);
        return s;
    }
    QString text(const QString& command) { return run(command).section(':', 1); }

    std::unique_ptr<SXAMainWindow> main;
    VqVISA visa;
};
