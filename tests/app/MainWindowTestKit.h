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
#include <QWidget>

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

// The same, with one simulated instrument that reads as a real one, as the
// pages a user opens have.
class RealDeviceMainWindowFixture : public MainWindowFixture {
protected:
    void SetUp() override {
        qputenv("VQ_SIM_REAL_DEVICES", "1");
        MainWindowFixture::SetUp();
    }
    void TearDown() override {
        MainWindowFixture::TearDown();
        qunsetenv("VQ_SIM_REAL_DEVICES");
    }
};

// The object names from below top down to w, a class name where a widget has none.
inline QString widgetPath(const QWidget* w, const QWidget* top) {
    QStringList names;
    for (; w && w != top; w = w->parentWidget())
        names.prepend(w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className())
                                                : w->objectName());
    return names.join('/');
}
