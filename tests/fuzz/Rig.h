#pragma once

#include <string>

#include "RaidModel/Interface/device/HardDrive.h"
#include "RaidModel/Interface/logical/LogicalDrive.h"
#include "RaidModel/Interface/query/FilterCollection.h"
#include "simulator/Simulator.h"
#include "velk/VelkLib.h"
#include "velk/controller/VelkAdapter.h"

/// Every kind of controller, for an input to choose from.
constexpr sim::Interface kInterfaces[] = {sim::Interface::Sas, sim::Interface::Scsi,
                                          sim::Interface::Sata, sim::Interface::SataOnSas};

/// The library object on one simulated controller, for the length of one input. When it goes, the
/// library forgets what it remembers from tree to tree, so that a finding needs no earlier input.
class Rig {
public:
    explicit Rig(sim::Interface interface = sim::Interface::Sas);
    ~Rig();

    // Hardware to start from

    /// A mirror with its spare, a single drive, a partitioned disk, a tape and a changer.
    void addHealthyStorage();
    /// A RAID 10 that has lost a member, a global spare, a mirror being rebuilt, and a CD-ROM.
    void addAilingStorage();

    // What a host does. Any answer will do, except that something was thrown.

    /// Builds the tree and returns its document, which must be fit to be read back.
    std::string build();
    /// Asks for the events in every form, late enough for the housekeeping to be due.
    void poll();
    /// Switches on, and off again, the identify light of all that has one.
    void identifyAll();

    /// The addresses of the tree's objects of a class.
    template <typename Node>
    std::vector<Addr> all() const {
        std::vector<Addr> found;
        for (const Node* node : allOf<Node>(adapter())) found.push_back(node->getAddr());
        return found;
    }

    sim::Controller& controller;
    const Addr controllerAddr{0};
    VelkLib lib;

private:
    /// Null if the last build found none.
    VelkAdapter* adapter() const { return objectCast<VelkAdapter>(lib.getAdapter(0)); }
    void forgetController();
};
