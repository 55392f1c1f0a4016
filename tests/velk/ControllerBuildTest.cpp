#include "tests/velk/VelkTest.h"

namespace {

using ControllerBuild = VelkTest;

TEST_F(ControllerBuild, FindsTheController) {
    EXPECT_THAT(rebuild().only("Controller"), Has("controllerStatus=0"));
}

}  // namespace
