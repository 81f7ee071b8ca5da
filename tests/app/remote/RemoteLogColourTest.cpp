// The server's logs under Gui: a failed command's row is painted red, as the
// monitor dialog's view reads it.
#include "engine/remote/RemoteLogModel.h"
#include "engine/remote/VqVISA.h"
#include "engine/remote/VqVISAPrivate.h"

#include <gtest/gtest.h>

#include <QBrush>
#include <QColor>

TEST(RemoteLogColour, FailedCommandRowsAreRedInTheForegroundRole) {
    VqVISA visa;
    visa.storeResponse(1, 2, 1009, {});
    visa.storeResponse(2, 0, 0, "ok");
    RemoteLogModel* log = visa.privateData()->commandLogModel();
    ASSERT_EQ(log->rowCount(), 2);
    for (int col = 0; col < 3; ++col) {
        const QVariant red = log->index(0, col).data(Qt::ForegroundRole);
        ASSERT_TRUE(red.canConvert<QBrush>()) << col;
        EXPECT_EQ(qvariant_cast<QBrush>(red).color(), QColor(Qt::red)) << col;
        EXPECT_FALSE(log->index(1, col).data(Qt::ForegroundRole).isValid()) << col;
    }
}
