// The whole road of a MIPI DSI row: the simulated instrument plays a DSI
// scene on the LP lines, an LA capture takes it, the row bound to the plug-in
// decodes it with its default settings and the decode report gives the
// fixture's rows for every whole period.
#include "tests/plugins/dsi_lp/DphyRoad.h"

namespace {

class DsiDecodeRoad : public dphytest::RoadTest {
protected:
    DsiDecodeRoad()
        : RoadTest("plugins/dsi_lp/dsi_scene.vcd", "MIPI DSI", "DSI", "plugins/dsi_lp/dsi_report.txt") {}
};

} // namespace

TEST_F(DsiDecodeRoad, SceneDecodesIntoTheFixtureReport) {
    sceneDecodesIntoTheFixtureReport(3);
}
