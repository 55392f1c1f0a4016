// A controller's devices, and what happens to them.

#include <algorithm>
#include <cstdio>
#include <stdexcept>

#include "simulator/Simulator.h"
#include "simulator/firmware/Record.h"

namespace sim {

// Fills a controller with devices and plays out hot plugging, failure and re-cabling on them.
// Every add method ends in attach, which settles what the spec left open and appends to devices_;
// nothing here removes an entry, so references stay valid and a unit stays its index plus one.
// Methods that change a device's state or place call settle first, so that a task whose time is up
// still ends by the old state. They call one another with the lock held, so it has to be
// re-entrant.
template <typename Kind>
Kind& Controller::attach(std::unique_ptr<Kind> device, const char* product) {
    const auto held = lock();
    Kind& added = *device;
    // Units run from 1 to 0xBF, which makes 191 devices, because resolve reads 0xC0 and up as
    // arrays. Pulled and replaced devices keep theirs and count too.
    if (devices_.size() + 1 == kFirstArrayUnit) throw std::logic_error("too many devices");
    if (isParallel() && added.channel != 0) throw std::logic_error("there is only channel 0");

    added.unit = devices_.size() + 1;
    char serial[sizeof "SN0000"];
    std::snprintf(serial, sizeof serial, "SN%04d", added.unit);

    // A negative ID asks for the lowest free one on the channel: with 0, 1 and 3 taken it becomes
    // 2. Pulled devices still hold theirs. A given ID is not checked, which lets replaceDisk reuse
    // the old one.
    if (added.id < 0) {
        for (added.id = 0; findDevice(added.channel, added.id);) ++added.id;
    }
    if (added.port < 0) added.port = added.id;
    if (added.product.empty()) added.product = product;
    if (added.serial.empty()) added.serial = serial;
    // The unit goes into bits 8 to 15, which sasAddress leaves zero: host 2 and unit 3 give
    // 0x5000000000020300.
    if (added.sasAddress == 0) added.sasAddress = sasAddress() | added.unit << 8;
    added.attachedAddress = sasAddress();
    devices_.push_back(std::move(device));
    return added;
}

Disk& Controller::addDisk(const DeviceSpec& spec) {
    return attach(std::make_unique<Disk>(spec), "Heron 73");
}

std::vector<Disk*> Controller::addDisks(int count, const DeviceSpec& spec) {
    std::vector<Disk*> disks;
    while (count-- > 0) disks.push_back(&addDisk(spec));
    return disks;
}

Device& Controller::addDevice(std::uint8_t type, const DeviceSpec& spec) {
    return attach(std::make_unique<Device>(spec, type), "Plover 1");
}

SafteEnclosure& Controller::addSafte(const std::vector<Disk*>& slots, const DeviceSpec& spec) {
    return attach(std::make_unique<SafteEnclosure>(spec, slots), "Rookery S6");
}

SesEnclosure& Controller::addSes(const std::vector<Disk*>& slots, const DeviceSpec& spec) {
    return attach(std::make_unique<SesEnclosure>(spec, slots), "Rookery E12");
}

void Controller::pull(Device& device) {
    const auto held = lock();
    settle();
    device.present = false;
    // The disk already counts as absent, so saveRecord passes it over and it keeps the record it
    // had when it left.
    if (auto* disk = dynamic_cast<Disk*>(&device)) setMemberState(*disk, MemberState::Missing);
    raiseHotPlug(device, Event::kDeviceRemoved);
    // Has to come last: by now the array's status reflects the loss, and a pulled spare can no
    // longer be picked.
    rebuildOnSpares();
}

void Controller::insert(Device& device) {
    const auto held = lock();
    settle();
    device.present = true;
    // Going from Missing to OutOfService raises no failure event. If a spare took the place
    // meanwhile, the disk is Free and this does nothing.
    if (auto* disk = dynamic_cast<Disk*>(&device)) setMemberState(*disk, MemberState::OutOfService);
    raiseHotPlug(device, Event::kDeviceAdded);
}

Disk& Controller::replaceDisk(Disk& disk, DeviceSpec spec) {
    const auto held = lock();
    if (disk.present) pull(disk);
    spec.channel = disk.channel;
    spec.id = disk.id;
    spec.port = disk.port;
    Disk& added = addDisk(spec);
    forEachSlot([&](Disk*& slot) {
        if (slot == &disk) slot = &added;
    });
    // attach raises no event, so the new disk is marked absent and then comes in through insert,
    // which does.
    added.present = false;
    insert(added);
    return added;
}

void Controller::failDisk(Disk& disk) {
    const auto held = lock();
    settle();
    disk.failed = true;
    if (disk.role == Role::Member) {
        setMemberState(disk, MemberState::OutOfService);
        rebuildOnSpares();
        return;
    }
    // spareFor checks role and presence but not the failed flag, so a failed spare has to lose its
    // role here.
    if (disk.role == Role::Spare) assign(disk, Role::Free, 0);
    queueEvent({disk.path(), Event::kDevice, Event::kDeviceFailed});
}

void Controller::tradePlaces(Disk& a, Disk& b) {
    const auto held = lock();
    if (&a == &b) throw std::logic_error("a disk cannot trade places with itself");
    settle();
    std::swap(a.channel, b.channel);
    std::swap(a.id, b.id);
    std::swap(a.port, b.port);
    std::swap(a.multiplierPort, b.multiplierPort);
    for (const Disk* disk : {&a, &b}) {
        if (disk->role != Role::Member) continue;
        const Array& array = *findArray(disk->arrayId);
        const auto member = std::ranges::find(array.members, disk, &Member::disk);
        queueEvent({array.path() / static_cast<std::uint8_t>(member - array.members.begin()),
                    Event::kDevice, Event::kMovedMember});
    }
    if (interface == Interface::SataOnSas) swapSlots(a, b);
}

void Controller::tradeSlots(Disk& a, Disk& b) {
    const auto held = lock();
    if (&a == &b) throw std::logic_error("a disk cannot trade slots with itself");
    swapSlots(a, b);
}

// Both directions are handled in one pass. Turning a into b and then b into a in two passes would
// leave a in both slots.
void Controller::swapSlots(Disk& a, Disk& b) {
    forEachSlot([&](Disk*& slot) {
        if (slot == &a) {
            slot = &b;
        } else if (slot == &b) {
            slot = &a;
        }
    });
}

void Controller::forEachSlot(const std::function<void(Disk*&)>& visit) {
    for (const auto& device : devices_) {
        if (auto* ses = dynamic_cast<SesEnclosure*>(device.get())) {
            for (SesEnclosure::Group& group : ses->groups) {
                for (SesEnclosure::Element& element : group.elements) visit(element.disk);
            }
        } else if (auto* safte = dynamic_cast<SafteEnclosure*>(device.get())) {
            for (Disk*& slot : safte->slots) visit(slot);
        }
    }
}

void Controller::raiseHotPlug(const Device& device, Event::Code code) {
    // These events name a device by channel and ID, for it may have no unit.
    queueEvent({kChannelPath / device.channel / device.id, Event::kDevice, code});
}

void Controller::queueEvent(const Event& event) {
    const auto held = lock();
    events.push_back(event.record());
}

Device* Controller::findDevice(int channel, int id) const {
    const auto held = lock();
    Device* found = nullptr;
    for (const auto& device : devices_) {
        if (device->channel != channel || device->id != id) continue;
        // The first present match wins, or else the last one added. So a replacement hides the
        // pulled disk before it, even when it has been pulled itself.
        if (!found || !found->present) found = device.get();  // a replacement has the same ID
    }
    return found;
}

std::uint64_t Controller::sasAddress() const { return 0x5000000000000000 | host << 16; }

std::size_t Controller::recordSize() const {
    return record::entry(capabilities.slotCount()) + record::kTrailerSize +
           (capabilities.lba64 ? record::kBlocksHigh.size : 0);
}

bool Controller::isParallel() const {
    return interface != Interface::Sas && interface != Interface::SataOnSas;
}

}  // namespace sim
