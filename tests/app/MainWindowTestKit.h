#pragma once
// A main window on the simulated instrument in a document folder of the
// test's own; message boxes are answered from `answers` (Ok when empty) and
// their titles kept in `titles`.
#include "engine/foundation/DeviceRuntime.h"
#include "engine/core/DeviceManager.h"
#include "app/SXAMainWindow.h"
#include "tests/engine/foundation/EnvFixture.h"

#include <QCoreApplication>
#include <QList>
#include <QStringList>

#include <memory>

class MainWindowFixture : public EnvFixture {
protected:
    void SetUp() override {
        EnvFixture::SetUp();
        boxAnswer = [this](QMessageBox& box) {
            titles << box.windowTitle();
            if (!answers.isEmpty())
                return vQMessageBox::answer(box, answers.takeFirst());
            return int(QMessageBox::Ok);
        };
        ASSERT_TRUE(bindDeviceRuntime());
        main.reset(new SXAMainWindow(StartupOptions{}));
        main->deviceManager()->quietScan();
    }
    void TearDown() override {
        main.reset();
        QCoreApplication::processEvents();
        unbindDeviceRuntime();
        EnvFixture::TearDown();
    }

    std::unique_ptr<SXAMainWindow> main;
    QStringList titles;
    QList<int> answers;
};
