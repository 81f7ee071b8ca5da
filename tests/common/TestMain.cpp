// Shared main of every test program: a QApplication on the offscreen
// platform, the engine's notices shown as boxes, numbers in the C locale,
// then GoogleTest.
#include "widgets/foundation/vQMessageBox.h"

#include "engine/foundation/ThreadHandover.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QApplication>
#include <clocale>
#include <cstdlib>

int main(int argc, char** argv) {
    if (!std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    installThreadHandoverMarks();
    ::testing::InitGoogleMock(&argc, argv);
    QApplication app(argc, argv);
    vQMessageBox::installUserNotices();
    std::setlocale(LC_NUMERIC, "C");
    return RUN_ALL_TESTS();
}
