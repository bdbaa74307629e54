// The portal tests' start: a session bus of their own, then the Qt application their waits need.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <optional>

#include "PrivateSessionBus.h"

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    // The bus comes first: Qt connects to the session bus it names once, at first use. Listing
    // the tests needs none.
    std::optional<vantrel::test::PrivateSessionBus> bus;
    if (!testing::GTEST_FLAG(list_tests)) bus.emplace();
    QCoreApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
