// The pages in which the firmware describes itself, its devices and its arrays.

#include "simulator/Sandbox.h"
#include "simulator/devices/Sense.h"
#include "simulator/firmware/Firmware.h"

namespace sim {
namespace {

// Every list begins with a count, and a request picks the portion.
constexpr Field kCount = le16(0), kPortion = u8(3);
// The count takes bytes 0 and 1, the device list describes its records in bytes 2 and 3, and
// entries begin at byte 4.
constexpr std::size_t kListHeaderSize = 4;

// Pairs a field with what goes into it. The templated constructor casts enumerations, booleans and
// signed numbers to 64 bits, so one braced list can mix them without narrowing errors.
struct Value {
    template <typename Number>
    Value(Field field, Number number) : field(field), number(static_cast<std::uint64_t>(number)) {}

    Field field;
    std::uint64_t number;
};

// Works on its own copy of the page and writes the values in order, so a later value replaces an
// earlier one in the same field. Callers that pass an empty page rely on put to lengthen it.
Bytes filled(Bytes page, std::initializer_list<Value> values) {
    for (const Value& value : values) put(page, value.field, value.number);
    return page;
}

namespace unit {

// Every unit takes 108 bytes whatever it describes. In a configuration reply the third unit of a
// portion therefore starts at 4 + 2 * 108 = 220.
constexpr std::size_t kSize = 108, kPath = 4;
constexpr Field kQualifier = le16(0), kUniqueId = le32(0x38);
enum Qualifier { kController = 0, kDevice = 1, kChannel = 2 };

// The part common to all units: the qualifier tells the reader which layout the remaining bytes
// follow.
Bytes blank(Qualifier qualifier, const Path& path) {
    Bytes page(kSize);
    put(page, kQualifier, qualifier);
    putBytes(page, kPath, storePath(path));
    return page;
}

Bytes ofController(const Controller& controller) {
    constexpr Field kPciBus = u8(0x44), kPciDevice = u8(0x45), kReservedAtStart = u8(0x47),
                    kReservedAtEnd = le32(0x50), kVendorId = le16(0x56), kDeviceId = le16(0x58);
    // Adding the host number keeps the ids of several controllers apart: host 2 gives 1002.
    constexpr std::uint32_t kFirstUniqueId = 1000;
    return filled(blank(kController, kRootPath), {{kUniqueId, kFirstUniqueId + controller.host},
                                                  {kPciBus, controller.pci.bus},
                                                  {kPciDevice, controller.pci.device},
                                                  {kReservedAtStart, controller.reservedAtStart},
                                                  {kReservedAtEnd, controller.reservedAtEnd},
                                                  {kVendorId, controller.pci.vendorId},
                                                  {kDeviceId, controller.pci.deviceId}});
}

/// The host takes this page's path as the controller's, and that path twice over as the channel's.
Bytes ofChannel(const Controller& controller) {
    constexpr Field kStatus = u8(0x40), kVendorId = le16(0x48), kDeviceId = le16(0x4A),
                    kFunction = u8(0x4C), kPciBus = u8(0x4E), kPciDevice = u8(0x4F),
                    kPorts = u8(0x51), kSubVendorId = le16(0x52), kSubDeviceId = le16(0x54),
                    kInterface = le16(0x56), kMaxTargets = le32(0x58), kBusSpeed = le32(0x64);
    // The bus speed is a base plus the controller's fast flag: a SCSI bus reads 4, or 5 when fast,
    // and any other reads 0 or 1. A SCSI bus reports 16 targets, where the others report as many
    // as they have ports.
    constexpr int kUltra160 = 4, kWideBusTargets = 16;
    const Pci& pci = controller.pci;
    // A SATA controller can also count as parallel, since that word covers the form of the device
    // list too, so it has to be ruled out by its interface.
    const bool isScsi = controller.isParallel() && controller.interface != Interface::Sata;
    return filled(blank(kChannel, kControllerPath),
                  {{kStatus, controller.adapterStatus},
                   {kVendorId, pci.vendorId},
                   {kDeviceId, pci.deviceId},
                   {kFunction, pci.function},
                   {kPciBus, pci.bus},
                   {kPciDevice, pci.device},
                   {kPorts, controller.ports},
                   {kSubVendorId, pci.subVendorId},
                   {kSubDeviceId, pci.subDeviceId},
                   {kInterface, controller.interface},
                   {kMaxTargets, isScsi ? kWideBusTargets : controller.ports},
                   {kBusSpeed, (isScsi ? kUltra160 : 0) + controller.fast}});
}

// Shared by arrays and devices. Block counts are split, with the low 32 bits in kBlocks and the
// rest in kBlocksHigh: 0x100000010 blocks are stored as 0x10 and 1.
constexpr Field kAccessType = u8(0x3C), kStatus = le16(0x40), kSubStatus = le16(0x42),
                kBlocks = le32(0x54), kBus = le16(0x5A), kId = le16(0x5C), kLun = le16(0x5E),
                kBlocksHigh = le32(0x60);

// The id is counted from the first array unit, so the array at kFirstArrayUnit reads 0.
Bytes ofArray(const Array& array) {
    return filled(blank(kDevice, belowController(array.path())),
                  {{kUniqueId, array.id()},
                   {kAccessType, array.level},
                   {kStatus, array.status()},
                   {kSubStatus, array.subStatus},
                   {kBlocks, array.blocks()},
                   {kBlocksHigh, array.blocks() >> 32},
                   {kId, array.unit - Controller::kFirstArrayUnit}});
}

Bytes ofDevice(const Device& device) {
    constexpr int kPlainDisk = 1, kSpare = 7, kOtherDevice = 8, kEnclosure = 12, kBlocked = 5;
    // Fields that any device has are filled first. A negative reportedId means that none is set,
    // and the device's own id stands in for it.
    const Bytes page =
        filled(blank(kDevice, belowController(device.path())),
               {{kAccessType, device.type == kEnclosureServices ? kEnclosure : kOtherDevice},
                {kBus, device.channel},
                {kId, device.reportedId < 0 ? device.id : device.reportedId},
                {kLun, device.lun}});
    const auto* disk = dynamic_cast<const Disk*>(&device);
    if (!disk) return page;
    // The second pass overwrites the access type of the first, so a disk's 8 becomes 7 for a spare
    // and 1 otherwise. Single drives and free disks both read as 1.
    return filled(page, {{kUniqueId, disk->arrayId},
                         {kAccessType, disk->role == Role::Spare ? kSpare : kPlainDisk},
                         {kStatus, disk->failed},
                         {kSubStatus, disk->blocked ? kBlocked : 0},
                         {kBlocks, disk->blocks},
                         {kBlocksHigh, disk->blocks >> 32}});
}

}  // namespace unit

namespace listed {

// The sizes are those of one record in each form of the list. Only the SAS form is split into
// slices, of 32 devices each.
constexpr std::size_t kParallelSize = 24, kSasSize = 32, kSasPerSlice = 32;

// The defaults are what a device that is not a disk reports: no blocks, no capability and no
// attributes.
struct Traits {
    std::uint64_t blocks = 0;
    std::uint8_t capability = 0;
    std::uint8_t attributes = 0;
};

// Each boolean is multiplied by its bit and the products are combined. A single drive with its
// write cache on and a SATA interface gives 0x01 | 0x04 | 0x08 = 0x0D. The sum is an int, so the
// cast is needed inside the braces.
Traits traitsOf(const Device& device) {
    constexpr std::uint8_t kCanPredictFailure = 0x04;
    constexpr std::uint8_t kSingle = 0x01, kPredictsFailure = 0x02, kWriteCache = 0x04,
                           kSata = 0x08;
    const auto* disk = dynamic_cast<const Disk*>(&device);
    if (!disk) return {};
    return {disk->blocks, kCanPredictFailure,
            static_cast<std::uint8_t>((disk->role == Role::Single) * kSingle |
                                      disk->predictsFailure * kPredictsFailure |
                                      disk->writeCache * kWriteCache | disk->sata * kSata)};
}

Bytes parallelRecord(const Device& device, bool isSata) {
    constexpr Field kId = le16(0), kLun = le16(2), kBlocks = le32(4), kType = le16(8),
                    kCapability = u8(10), kSpeed = le32(12), kCurrentSpeed = le32(16),
                    kWidth = u8(21), kAttributes = u8(22);
    // Speeds are in tenths of a million transfers a second.
    constexpr int kSata150 = 1500, kUltra160 = 800, kNarrow = 8, kWide = 16;
    // The fast flag doubles the base: 1500 becomes 3000 for SATA, and 800 becomes 1600 otherwise.
    // The same figure serves as both the possible and the current speed.
    const int speed = (isSata ? kSata150 : kUltra160) * (device.fast ? 2 : 1);
    const Traits traits = traitsOf(device);
    // This record has only 32 bits for the blocks, so larger disks are capped. One of 0x100000000
    // blocks reads 0xFFFFFFFF, where cutting off the high bits would give 0.
    return filled(Bytes(kParallelSize),
                  {{kId, device.id},
                   {kLun, device.lun},
                   {kBlocks, std::min<std::uint64_t>(traits.blocks, UINT32_MAX)},
                   {kType, device.type},
                   {kCapability, traits.capability},
                   {kSpeed, speed},
                   {kCurrentSpeed, speed},
                   {kWidth, isSata ? kNarrow : kWide},
                   {kAttributes, traits.attributes}});
}

// Unlike the parallel record, this one has 64 bits for the blocks and needs no cap. The address
// alone is big-endian. A negative multiplierPort means the device is not behind a multiplier; it
// is written as port 0, and the flag before it tells that apart from a real port 0.
Bytes sasRecord(const Device& device) {
    constexpr Field kChannel = u8(0), kId = u8(1), kLun = u8(2), kType = u8(3), kCapability = u8(4),
                    kSpeed = u8(6), kCurrentSpeed = u8(7), kAttributes = u8(8), kPort = u8(9),
                    kBehindMultiplier = u8(10), kMultiplierPort = u8(11), kBlocks = le64(16),
                    kAddress = be64(24);
    const Traits traits = traitsOf(device);
    return filled(Bytes(kSasSize), {{kChannel, device.channel},
                                    {kId, device.id},
                                    {kLun, device.lun},
                                    {kType, device.type},
                                    {kCapability, traits.capability},
                                    {kSpeed, device.fast},
                                    {kCurrentSpeed, device.fast},
                                    {kAttributes, traits.attributes},
                                    {kPort, device.port},
                                    {kBehindMultiplier, device.multiplierPort >= 0},
                                    {kMultiplierPort, std::max(device.multiplierPort, 0)},
                                    {kBlocks, traits.blocks},
                                    {kAddress, device.sasAddress}});
}

}  // namespace listed

// The pointers are borrowed from the controller, which keeps ownership. They stay in the order of
// its device list, which lets successive portions of a list fit together while the devices do not
// change.
std::vector<const Device*> presentDevices(const Controller& controller) {
    std::vector<const Device*> present;
    for (const auto& device : controller.devices()) {
        if (device->present) present.push_back(device.get());
    }
    return present;
}

}  // namespace

/// The units are the controller, its channel, the arrays, and every device that is no member.
Reply Firmware::configuration() const {
    const std::vector<Array*> arrays = controller_.arrays();
    std::vector<const Device*> devices = presentDevices(controller_);
    // Devices that are not disks fail the cast and stay in the list.
    std::erase_if(devices, [](const Device* device) {
        const auto* disk = dynamic_cast<const Disk*>(device);
        return disk && disk->role == Role::Member;
    });
    // Units are numbered in one sequence: 0 is the controller, 1 the channel, then the arrays,
    // then the devices. With two arrays and three devices, the devices start at 4 and the total is
    // 7.
    const std::size_t firstArray = 2, firstDevice = firstArray + arrays.size();
    const std::size_t total = firstDevice + devices.size();
    // The ranges are tested from the top down, so each test needs only its lower bound. Units are
    // built when asked for, and those outside the portion are never built.
    const auto pageOf = [&](std::size_t i) {
        if (i >= firstDevice) return unit::ofDevice(*devices[i - firstDevice]);
        if (i >= firstArray) return unit::ofArray(*arrays[i - firstArray]);
        return i == 0 ? unit::ofController(controller_) : unit::ofChannel(controller_);
    };

    // The count is that of the units from this portion on.
    const std::size_t perPage = controller_.capabilities.unitsPerPage;
    // Zero units per page means no paging, so portion 0 then holds everything.
    const std::size_t portion = perPage ? perPage : total;
    // With 7 units and 3 per page, portion 2 starts at 6 and returns one unit with a count of 1.
    // Portion 3 would start at 9 and is held at 7, which gives a count of 0; without the limit,
    // total - first would wrap round.
    const std::size_t first = std::min<std::size_t>(get(request_.cdb, kPortion) * portion, total);
    Bytes reply = filled(Bytes(kListHeaderSize), {{kCount, total - first}});
    for (std::size_t i = first; i < std::min(first + portion, total); ++i) append(reply, pageOf(i));
    return success(std::move(reply));
}

Reply Firmware::capabilities() const {
    // Some of these values also steer the firmware: maxArrays limits defineLogicalDevice,
    // unitsPerPage sets the portions of the configuration and lba64 decides the range in taskPage.
    // Reading them from the same structure keeps the announced limits in step with the behaviour.
    const Capabilities& can = controller_.capabilities;
    return success(filled({}, {{le32(0x04), can.raidLevels},
                               {u8(0x08), can.maxArrays},
                               {u8(0x16), can.quickInit},
                               {u8(0x1D), can.maxSparesPerArray},
                               {u8(0x1E), can.maxGlobalSpares},
                               {u8(0x1F), can.maxRaid0Members},
                               {u8(0x20), can.minRaid0Members},
                               {u8(0x21), can.maxRaid1Members},
                               {u8(0x22), can.minRaid1Members},
                               {u8(0x29), can.maxRaid10Members},
                               {u8(0x2A), can.minRaid10Members},
                               {u8(0x2E), can.maxChannels},
                               {u8(0x35), can.maxRaid10Arrays},
                               {u8(0x3A), can.autoRebuild},
                               {u8(0x3F), can.singleDrives},
                               {u8(0x40), can.cacheSettings},
                               {u8(0x41), can.coercion},
                               {u8(0x44), can.memberSlots},
                               {u8(0x45), can.flashing},
                               {u8(0x46), can.maxMembers},
                               {u8(0x48), can.reactivation},
                               {u8(0x49), can.unitsPerPage},
                               {u8(0x4A), can.maxSingles},
                               {u8(0x4B), can.markBootable},
                               {u8(0x4D), can.lba64}}));
}

Reply Firmware::deviceList() const {
    using namespace listed;
    constexpr Field kIsSasForm = u8(2), kRecordSize = u8(3);
    const std::vector<const Device*> devices = presentDevices(controller_);
    const bool parallel = controller_.isParallel();
    // The parallel form puts all devices in one portion, so any later portion comes back without
    // records.
    const std::size_t perSlice = parallel ? devices.size() : kSasPerSlice;
    // No limit is needed here, because a start beyond the end just keeps the loop from running.
    // The count in the header is that of all present devices, not of those left as in the
    // configuration: with 40 SAS devices, slice 1 holds 8 records and still says 40.
    const std::size_t first = get(request_.cdb, kPortion) * perSlice;

    Bytes reply = filled({}, {{kCount, devices.size()},
                              {kIsSasForm, !parallel},
                              {kRecordSize, parallel ? kParallelSize : kSasSize}});
    for (std::size_t i = first; i < std::min(first + perSlice, devices.size()); ++i) {
        append(reply, parallel
                          ? parallelRecord(*devices[i], controller_.interface == Interface::Sata)
                          : sasRecord(*devices[i]));
    }
    return success(std::move(reply));
}

// The reply is the request's own data with the device's id in the byte that follows the stored
// path.
Reply Firmware::trueId() const {
    const Device* device = deviceAt(0);
    if (!device) return sense::invalidParameter();
    return success(filled(request_.data, {{u8(kStoredPathSize), device->id}}));
}

Reply Firmware::taskPage() const {
    constexpr Field kFunction = u8(0), kPriority = u8(1), kEnd = le32(4), kReached = le32(8),
                    kState = le16(0x0C), kAccessType = le16(0x10), kFirstMember = le16(0x14),
                    kEndHigh = le32(0x20), kReachedHigh = le32(0x24);
    // Six states of two bytes each run from 0x14 up to 0x20, where kEndHigh begins. A seventh
    // would overwrite it, so further members are left out.
    constexpr std::size_t kMemberStates = 6;
    constexpr int kRebuilding = 3;
    const std::optional<Task>& task = array_->task;

    Bytes page = filled({}, {{kState, array_->status()}, {kAccessType, array_->level}});
    for (std::size_t i = 0; i < std::min(array_->members.size(), kMemberStates); ++i) {
        // The member being rebuilt reads as 3 in place of its stored state, as long as the task
        // lasts.
        const bool rebuilding = task && task->kind == TaskKind::Rebuild && task->member == i;
        put(page, kFirstMember.at(i * kFirstMember.size),
            rebuilding ? kRebuilding : static_cast<int>(array_->members[i].state));
    }
    // Without a task the page ends here, with the array's status, level and member states. The
    // progress fields below are all taken from the task.
    if (!task) return success(page);

    // Rounded up, so that a quarter of the time reads as 25 per cent.
    constexpr std::uint64_t kSteps = 10000;
    // If the clock reads earlier than the start, the elapsed time counts as zero instead of going
    // below it.
    const auto elapsed = std::max(sandbox::now(), task->start) - task->start;
    // A controller without 64-bit block addresses reports an end that fits in 32 bits, which
    // leaves both high halves at 0.
    const std::uint64_t end = controller_.capabilities.lba64
                                  ? array_->blocks()
                                  : std::min<std::uint64_t>(array_->blocks(), UINT32_MAX);
    // Progress is first reduced to steps of one ten-thousandth. With an end of 1001 and 15 of 60
    // time units gone, that is 2500 steps, and (1001 * 2500 + 9999) / 10000 gives 251. Rounding
    // down would give 250, which a reader working in whole per cent would show as 24. The duration
    // must not be zero.
    const std::uint64_t reached = (end * (elapsed * kSteps / task->duration) + kSteps - 1) / kSteps;
    return success(filled(page, {{kFunction, task->kind},
                                 {kPriority, array_->priority},
                                 {kEnd, end},
                                 {kEndHigh, end >> 32},
                                 {kReached, reached},
                                 {kReachedHigh, reached >> 32}}));
}

// Reading is destructive: an event leaves the controller's queue once it is in a reply, so it is
// reported once, oldest first.
Reply Firmware::events() {
    constexpr std::size_t kRecordSize = 88;
    auto& waiting = controller_.events;
    Bytes reply(kListHeaderSize);
    std::size_t count = 0;
    // The size of the request's data is the room for the reply. With 200 bytes, the header and two
    // records take 180, a third would need 268, and so it waits for the next request.
    for (; !waiting.empty() && reply.size() + kRecordSize <= request_.data.size(); ++count) {
        append(reply, slice(waiting.front(), 0, kRecordSize));
        waiting.pop_front();
    }
    // Written last, over the space kept at the front, as the number of records is known only after
    // the loop.
    put(reply, kCount, count);
    return success(std::move(reply));
}

// Takes the name instead of reading it from the target, so arrays and single drives share it. The
// name sits at byte 16 in 16 bytes, and a shorter one is filled out with 0xFF, which marks its
// end.
Reply Firmware::diskInfo(const std::string& osName) {
    constexpr std::size_t kName = 16, kNameSize = 16;
    constexpr std::uint8_t kEndOfName = 0xFF;
    Bytes info;
    putBytes(info, kName, padded(osName, kNameSize, kEndOfName));
    return success(info);
}

}  // namespace sim
