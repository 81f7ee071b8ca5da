#pragma once
// A stacked LA capture on the simulated instrument: a main window and an LA
// page, a connected scope driver handed over as the stacking dialog would,
// stacked-scope rows beside the logic rows, and one capture run to its end.
#include "engine/foundation/DeviceRuntime.h"
#include "engine/la/capture/LaCapture.h"
#include "engine/waveform/ChInfo.h"
#include "widgets/waveform/WaveformArea.h"
#include "windows/la/LaSubWindow.h"
#include "engine/scope/DsoStackSettings.h"
#include "engine/scope/StackDso.h"
#include "app/SXAMainWindow.h"
#include "engine/core/DeviceManager.h"
#include "subwindow/LaToolBar.h"
#include "tests/engine/foundation/EnvFixture.h"
#include "tests/engine/la/LaViewKit.h"

#include <QCoreApplication>
#include <QRect>
#include <QToolButton>

#include <memory>

namespace scopetk {

class StackedCaptureFixture : public EnvFixture {
protected:
    void SetUp() override {
        EnvFixture::SetUp();
        ASSERT_TRUE(bindDeviceRuntime());
        main.reset(new SXAMainWindow(StartupOptions{}));
        main->deviceManager()->quietScan();
        main->show();
    }
    void TearDown() override {
        setDsoStackDialogRunner(nullptr);
        main.reset();
        setStackDsoDriver(nullptr);
        QCoreApplication::processEvents();
        unbindDeviceRuntime();
        EnvFixture::TearDown();
    }

    // Stacks `driver` (connected, owned from here on) on a new LA page with
    // `rows` stacked-scope rows, runs one capture and returns the page.
    LaSubWindow* captureStacked(StackDso* driver, int brand, int rows) {
        static StackDso* s_driver;
        static int s_brand;
        s_driver = driver;
        s_brand = brand;
        setDsoStackDialogRunner([](DsoStackSettings* settings, QWidget*) {
            setStackDsoDriver(s_driver);
            QString name;
            s_driver->modelName(&name);
            settings->brand = s_brand;
            settings->modelName = name;
            settings->channelCount = s_driver->channelCount();
            settings->valid = 1;
            settings->connected = 1;
            return 1;
        });
        LaSubWindow* w = latk::addLaPage(*main);
        if (!w)
            return nullptr;
        w->capture()->on_ConnectDSO();
        WaveformArea* v = w->waveform;
        const int logic = v->labelTable().count();
        for (int n = 0; n < rows; ++n) {
            CHINFO row;
            zeroChInfo(row);
            initStackedScopeLabel(row, n, false, 60);
            v->addPendingRow(row, QRect(0, 30 * (logic + n), 100, 60));
            freeChInfo(row);
        }
        v->rebuildLabelWidgets(false);
        auto* start = w->toolBar->findChild<QToolButton*>("bnLaStart");
        if (!start || !start->isEnabled())
            return nullptr;
        start->click();
        if (!sxatest::waitFor([w] { return !w->isCapturing(); }, 30000))
            return nullptr;
        return w;
    }

    std::unique_ptr<SXAMainWindow> main;
};

} // namespace scopetk
