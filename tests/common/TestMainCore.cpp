// Shared main of the engine's test programs: no widgets, so a
// QCoreApplication, numbers in the C locale, then GoogleTest.
#include "engine/foundation/ThreadHandover.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <clocale>

int main(int argc, char** argv) {
    installThreadHandoverMarks();
    ::testing::InitGoogleMock(&argc, argv);
    QCoreApplication app(argc, argv);
    std::setlocale(LC_NUMERIC, "C");
    return RUN_ALL_TESTS();
}
