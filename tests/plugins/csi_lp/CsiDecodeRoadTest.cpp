// The whole road of a MIPI CSI row: the simulated instrument plays a CSI-2
// scene on the LP lines, an LA capture takes it, the row bound to the plug-in
// (by its display name) decodes it with its default settings and the decode
// report gives the fixture's rows for every whole period.
#include "tests/plugins/dsi_lp/DphyRoad.h"

namespace {

class CsiDecodeRoad : public dphytest::RoadTest {
protected:
    CsiDecodeRoad()
        : RoadTest("plugins/csi_lp/csi_scene.vcd", "MIPI CSI(C/D-PHY LP)", "CSI",
                   "plugins/csi_lp/csi_report.txt") {}
};

} // namespace

TEST_F(CsiDecodeRoad, SceneDecodesIntoTheFixtureReport) {
    sceneDecodesIntoTheFixtureReport(7);
}
