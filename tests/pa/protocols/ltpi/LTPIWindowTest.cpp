// A PA window that selects LTPI shows two reports: the frames of both lanes
// and the tunnelled traffic, each under its own columns.
#include "../../window/PAWindowKit.h"
#include "pa/protocols/ltpi/LTPINames.h"
#include "pa/protocols/ltpi/LTPIOpsRow.h"
#include "pa/protocols/ltpi/cLTPIParam.h"

namespace {

class LTPIWindow : public pawindowkit::Fixture {};

TEST_F(LTPIWindow, SelectingLTPIShowsBothReports) {
    registerLTPIOps();
    window = new PASubWindow(main.get());
    PAProtocolInstance* instance = window->protocolInstance();
    ASSERT_TRUE(window->setWindowProtocol(instance, kLTPIProtocolCode));
    window->SetCurrProtocolFieldInfo();
    EXPECT_FALSE(window->isSingleList());

    PADataModel* frames = window->reportModel(0);
    PADataModel* tunnels = window->reportModel(1);
    ASSERT_TRUE(frames && tunnels);
    EXPECT_EQ(frames->headerData(2, Qt::Horizontal).toString(), "Frame");
    EXPECT_EQ(tunnels->headerData(1, Qt::Horizontal).toString(), "Channel");

    EXPECT_EQ(frames->headerData(6, Qt::Horizontal).toString(), "Information");
    EXPECT_EQ(tunnels->headerData(6, Qt::Horizontal).toString(), "RAW(h)");
    EXPECT_EQ(instance->recordTypeName(0x01BC00 | kLtpiCodeSubtype), "Link Speed (01)");
}

} // namespace
