#pragma once

#include <gmock/gmock.h>

#include "simulator/Simulator.h"
#include "tests/support/RetMatchers.h"
#include "tests/velk/Element.h"
#include "velk/VelkLib.h"

class VelkAdapter;
class VelkBasicLogicalDrive;
class VelkHardDrive;

/// The library object on one simulated SAS controller, which starts without devices.
///
///     sim::Array& mirror = controller.addArray(sim::Level::Raid1, controller.addDisks(2));
///     rebuild();
///     EXPECT_THAT(lib.setLogicalDriveName(addrOf(mirror), "Data"), IsSuccess());
///     rebuild();
///     EXPECT_THAT(elementOf(mirror), Has("name=Data state=2"));
///
/// The look-ups go by the last rebuild(), and serve that controller. They throw where the tree has
/// no such object, which ends the test.
class VelkTest : public testing::Test {
protected:
    ~VelkTest() override { sim::removeAllControllers(); }

    /// Builds the tree and reads its document. The requests so far move to `earlierRequests`, so
    /// that the controller's log shows only what follows.
    const Element& rebuild();

    /// Has the replies to those requests carry `value`, until the controller's clearFaults().
    void falsify(const sim::Match& requests, sim::Field field, std::uint64_t value);
    /// The same for a field of a unit page. Unit 0 is the controller and unit 1 its channel; the
    /// arrays follow, and then the devices that are no members.
    void falsifyUnit(std::size_t unit, sim::Field field, std::uint64_t value);

    Addr addrOf(const sim::Device& device) const;
    Addr addrOf(const sim::Array& array) const { return addrOf(array.path()); }
    /// The logical drive of a configured single drive.
    Addr addrOfSingle(const sim::Disk& disk) const { return addrOf(disk.path()); }

    Element controllerElement() const { return document.only("Controller", "controllerID=0"); }
    Element elementOf(const sim::Device& device) const;
    Element elementOf(const sim::Array& array) const { return logicalDriveAt(array.path()); }
    Element elementOfSingle(const sim::Disk& disk) const { return logicalDriveAt(disk.path()); }

    /// As a host that died and was started again: the library object and its tree are replaced
    /// by a new one, which has built nothing yet.
    void restartHost();

    /// These die with the next rebuild().
    VelkAdapter& adapter(unsigned long index = 0) const;
    VelkHardDrive& objectOf(const sim::Disk& disk) const;
    VelkBasicLogicalDrive& objectOf(const sim::Array& array) const;

    sim::Controller& controller = sim::addController();
    const Addr controllerAddr{0};
    VelkLib lib;
    Element document;
    /// What the controller was asked up to the end of the last rebuild(), since the one before.
    std::vector<sim::Request> earlierRequests;

private:
    Addr addrOf(const sim::Path& logicalDrive) const;
    Element logicalDriveAt(const sim::Path& path) const;
};
