// What the main window carries so far besides its start-up: the device-change
// flags and the wiring to the remote-control server.
#include "platform/sys/SysNotifier.h"
#include "engine/remote/VqVISA.h"
#include "engine/remote/VqVISAPrivate.h"
#include "app/SXAMainWindow.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QImage>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>

namespace {

using namespace vqsys;

TEST(MainWindow, DeviceChangeFlags) {
    struct Case {
        const char* name;
        // Pairs of event and device type, passed on in this order. The order matters: arrival then
        // nodes ends with no flag set, while nodes then arrival ends with the arrival flag.
        std::vector<std::pair<quint32, quint32>> events;
        // The expected flags after the last event. A removal that is not of a handle sets no
        // removal flag; it shows only as the nodes flag when a node change follows it.
        bool arrived, nodes, removed, handle;
    } cases[] = {
        {"arrival", {{DBT_DEVICEARRIVAL, 5}}, true, false, false, false},
        {"arrival then nodes",
         {{DBT_DEVICEARRIVAL, 5}, {DBT_DEVNODES_CHANGED, 0}},
         false,
         false,
         false,
         false},
        {"nodes then arrival",
         {{DBT_DEVNODES_CHANGED, 0}, {DBT_DEVICEARRIVAL, 5}},
         true,
         false,
         false,
         false},
        {"removal of a handle", {{DBT_DEVICEREMOVECOMPLETE, DBT_DEVTYP_HANDLE}}, false, false, true, true},
        {"removal then nodes",
         {{DBT_DEVICEREMOVECOMPLETE, 5}, {DBT_DEVNODES_CHANGED, 0}},
         false,
         true,
         false,
         false},
        {"nodes then removal",
         {{DBT_DEVNODES_CHANGED, 0}, {DBT_DEVICEREMOVECOMPLETE, 5}},
         false,
         false,
         false,
         false},
        {"other event", {{0x18, 0}}, false, false, false, false},
    };
    for (const Case& c : cases) {
        // A new window for each case, so no flag is carried over from the case before.
        SXAMainWindow w(StartupOptions{});
        // The call returns true for each event in the table, also for the one that changes no
        // flag.
        for (const auto& e : c.events)
            EXPECT_TRUE(w.noteDeviceChange(e.first, e.second)) << c.name;
        EXPECT_EQ(w.deviceArrived, c.arrived) << c.name;
        EXPECT_EQ(w.devNodesChanged, c.nodes) << c.name;
        EXPECT_EQ(w.deviceRemoved, c.removed) << c.name;
        EXPECT_EQ(w.removedWasHandle, c.handle) << c.name;
    }

    // The system's notices reach the window.
    SXAMainWindow w(StartupOptions{});
    SysNotifier::instance()->raiseDeviceChange(DBT_DEVICEARRIVAL);
    // Lets a notice that was queued, and not delivered at once, reach the window before the flag
    // is read.
    QCoreApplication::processEvents();
    EXPECT_TRUE(w.deviceArrived);
}

TEST(MainWindow, WiredToTheRemoteControlServer) {
    StartupOptions options;
    options.hostType = "tcp";
    options.port = 5025;
    SXAMainWindow w(options);
    EXPECT_EQ(w.startupOptions().hostType, "tcp");
    EXPECT_EQ(w.startupOptions().port, 5025);
    VqVISA visa;
    wireMainWindow(w, visa, *QCoreApplication::instance());

    // Each of these connections exists (disconnecting finds it).
    EXPECT_TRUE(QObject::disconnect(&visa, &VqVISA::receivedCommand, &w, &SXAMainWindow::receivedCommand));
    EXPECT_TRUE(QObject::disconnect(&visa, &VqVISA::receivedJSONFile, &w, &SXAMainWindow::receivedJSONFile));
    EXPECT_TRUE(QObject::disconnect(&visa, &VqVISA::requestJSONFile, &w, &SXAMainWindow::requestJSONFile));
    // A null method matches whichever slot of the application is connected to the signal, so this
    // finds the connection without naming the slot.
    EXPECT_TRUE(QObject::disconnect(&w, &SXAMainWindow::exited, QCoreApplication::instance(), nullptr));

    // The connections removed above were for other signals, so this one still carries the response
    // into the server's current record.
    emit w.storeResponse(7, 1, 0, "OK");
    EXPECT_EQ(visa.privateData()->currentRecord().response, "OK");
    emit w.storeJSONResponse(8, 2, 9995, "LA", "{}");
    EXPECT_EQ(visa.privateData()->currentRecord().response, "{}");
    // A JSON response has no command text of its own, so the record gets a fixed prefix followed
    // by the name that was passed, here "LA".
    EXPECT_EQ(visa.privateData()->currentRecord().command, "JSON configuration: LA");
}

// Under the main window's colour scheme a radio button still reads as one:
// its indicator is round (the corners of its box show the background, as an
// unchecked one's do) and the checked one has a mark the unchecked lacks.
TEST(MainWindow, RadioButtonsKeepTheirRoundIndicator) {
    SXAMainWindow main(StartupOptions{});
    // Both buttons are children of the main window, so its colour scheme applies to them.
    QRadioButton on(QStringLiteral("on"), &main), off(QStringLiteral("off"), &main);
    // Radio buttons with the same parent exclude each other, so checking one leaves the other
    // unchecked.
    on.setChecked(true);
    for (QRadioButton* b : {&on, &off}) {
        // The buttons are not shown, so the style is applied by hand; it has to come before the
        // size hint, which depends on it.
        b->ensurePolished();
        b->resize(b->sizeHint());
    }
    QStyleOptionButton opt;
    opt.initFrom(&on);
    // Measured on the checked button only and used for both images, so the same points are
    // compared in each.
    const QRect box = on.style()->subElementRect(QStyle::SE_RadioButtonIndicator, &opt, &on);
    // A very small or empty box would put the corner and the centre so close together that the two
    // comparisons below would say little.
    ASSERT_GT(box.width(), 6);
    // grab draws a widget into an image without it being visible on the screen.
    const QImage a = on.grab().toImage(), b = off.grab().toImage();
    EXPECT_EQ(a.pixel(box.topLeft()), b.pixel(box.topLeft())) << "a square checked indicator";
    EXPECT_NE(a.pixel(box.center()), b.pixel(box.center())) << "no mark in the checked indicator";
}

} // namespace
