/*
 * Puts one simulated controller behind a library object, drives the library as a host would, and
 * wipes what would otherwise carry over to the next input. The add functions shape the hardware,
 * and build() then makes the tree that the later steps work on. poll() and identifyAll() use that
 * tree through the adapter or its addresses. The destructor undoes it all while the library object
 * and the controller both still exist.
 */
#include "tests/fuzz/Rig.h"

#include <unistd.h>

#include <filesystem>

#include "foundation/xml/SimpleXmlException.h"
#include "tests/RaidModel/Rebuilt.h"
#include "tests/fuzz/Target.h"
#include "velk/enclosure/VelkSES2Manager.h"
#include "velk/enclosure/VelkSESManager.h"
#include "velk/enclosure/VelkSafteManager.h"

using namespace sim;
using namespace std::chrono_literals;

// These suppress implicit instantiation here, so the definitions have to come from an explicit
// instantiation elsewhere in the program.
extern template class EnclosureManager<VelkSafteManager, VelkEnclosure>;
extern template class EnclosureManager<VelkSESManager, VelkSESEnclosureDevice>;
extern template class EnclosureManager<VelkSES2Manager, VelkSESEnclosureDevice>;

namespace {

constexpr std::size_t kFlashSize = 0x4000;

// The header goes to block 1 and the entry table to block 2, where kEntriesLba points. Four
// entries of 128 bytes make 512 bytes, one sector's worth. Only the first entry gets a type, and a
// type that is not zero is what marks an entry as used.
void giveGuidPartition(Disk& disk) {
    constexpr std::uint8_t kProtective = 0xEE;
    constexpr Field kRevision = le32(8), kEntriesLba = le64(72), kEntryCount = le32(80),
                    kEntrySize = le32(84);
    Bytes header = padded("EFI PART", 8);
    put(header, kRevision, 0x10000);
    put(header, kEntriesLba, 2);
    put(header, kEntryCount, 4);
    put(header, kEntrySize, 128);

    disk.partition(kProtective);
    disk.write(1, header);
    disk.write(2, padded("a partition type", 16));
}

// Only a SimpleXmlException counts as unreadable; anything else that is thrown passes through to
// the caller.
bool canBeReadBack(const std::string& document) {
    try {
        const Rebuilt tree(document);
        return true;
    } catch (const SimpleXmlException&) {
        return false;
    }
}

// Derives from a manager just to reach its static members; no object of it is ever made.
template <typename Manager>
struct Memory : Manager {
    static void erase() {
        Manager::identifyTimers.clear();
        Manager::slotHash.clear();
    }
};

}  // namespace

Rig::Rig(Interface interface)
    : controller(
          addController({.interface = interface, .flash = {.firmware = Bytes(kFlashSize)}})) {}

// The body runs before the members are destroyed, so adapter() still finds the tree.
// forgetController() must precede removeAllControllers(), because it reads the controller's record
// of requests.
Rig::~Rig() {
    require(sandbox::semaphoreValue() != 0, "the semaphore is free between operations");
    forgetController();
    Memory<VelkSafteManager>::erase();
    Memory<VelkSESManager>::erase();
    Memory<VelkSES2Manager>::erase();

    removeAllControllers();
    unlink("/proc/modules");
    for (const auto& file : std::filesystem::directory_iterator(sandbox::realPath("/var/lock"))) {
        if (file.path().string().ends_with("-evt")) std::filesystem::remove(file);
    }
}

// Unregisters the path of each VPD request that the controller has recorded, so it need not know
// which of them failed.
void Rig::forgetController() {
    if (!adapter()) return;
    for (const Request& request : controller.requests(Op::Vpd)) {
        _LDTree path;
        path.append({request.path.data(), request.path.size()});
        adapter()->unregisterInquiryVPDFailure(path);
    }
    adapter()->deleteAllChildren();
    adapter()->unregisterAbsentLogicalDrives();
}

// Disk 2 becomes a spare of the mirror because the array is passed along; makeSpare() without one,
// as below, gives a global spare.
void Rig::addHealthyStorage() {
    const std::vector<Disk*> disks = controller.addDisks(5);
    controller.makeSpare(*disks[2], &controller.addArray(Level::Raid1, {disks[0], disks[1]}));
    controller.makeSingle(*disks[3]);
    giveGuidPartition(*disks[4]);
    controller.addDevice(kTape);
    controller.addDevice(kChanger);
}

void Rig::addAilingStorage() {
    const std::vector<Disk*> members = controller.addDisks(4);
    controller.addArray(Level::Raid10, members);
    // Pulled only once the array exists, so that the array has a member to lose.
    controller.pull(*members[1]);
    controller.makeSpare(controller.addDisk());
    sim::Array& mirror = controller.addArray(Level::Raid1, controller.addDisks(2, {.sata = true}));
    controller.startTask(mirror, TaskKind::Rebuild, 1);
    controller.addDevice(kCdRom);
}

// Error codes other than kException are accepted. The text is copied before the library frees it,
// and a null text is checked as an empty document.
std::string Rig::build() {
    char* text = nullptr;
    const Ret ret = lib.getSystemConfig(&text);
    require(ret.getReturn() != Ret::kException, "a build throws nothing");
    const std::string document = text ? text : "";
    lib.freeBuffer(text);
    require(canBeReadBack(document), "the configuration document can be read back");
    return document;
}

// Each call moves the clock on by a minute. Unlike in build(), a null text passes unchecked.
void Rig::poll() {
    sandbox::advanceClock(1min);
    char* text = nullptr;
    lib.getEvents(controllerAddr, 0, &text);
    require(!text || canBeReadBack(text), "the event log can be read back");
    lib.freeBuffer(text);

    // Not through the library object, which would go on from where the last input left off.
    MebraEventCollection events(0, 16, 0);
    if (adapter()) adapter()->getEvents(0, events);
}

void Rig::identifyAll() {
    for (const EnumIdentifyOption option : {EnumIdentifyOption::On, EnumIdentifyOption::Off}) {
        lib.identifyDevice(controllerAddr, option);
        for (const Addr& device : all<PhysicalDevice>()) lib.identifyDevice(device, option);
        for (const Addr& drive : all<LogicalDrive>()) lib.identifyDevice(drive, option);
    }
}
