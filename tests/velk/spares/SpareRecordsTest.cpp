// A spare's own record and its array's must agree whatever a host asks: a drive is the spare of one
// array, or global, or no spare at all.

#include <random>
#include <set>
#include <sstream>

#include "tests/velk/spares/SpareTest.h"

namespace {

using sim::Disk;
using sim::Role;
using testing::UnorderedElementsAreArray;

/// The size of the drives that the tests add, which any of the mirrors' spares may take.
constexpr std::uint64_t kSpareBlocks = 0x200000;
/// What a global spare's record names as its array.
constexpr std::uint32_t kAnyArray = 0xFFFFFFFF;

/// Beside the mirror: a second mirror, a dedicated spare of each, a global spare, and two free
/// drives, one with a partition table.
class SpareRecords : public SpareTest {
protected:
    SpareRecords() {
        controller.makeSpare(dedicated, &mirror);
        controller.makeSpare(ofSecond, &second);
        controller.makeSpare(global);
        free.partition();
    }

    sim::Array& second = addMirror();
    Disk& dedicated = *disks[2];
    Disk& free = *disks[3];
    Disk& global = *disks[4];
    Disk& ofSecond = controller.addDisk({.blocks = kSpareBlocks});
    Disk& blank = controller.addDisk({.blocks = kSpareBlocks});
};

TEST_F(SpareRecords, ADriveThatIsAlreadyASpareIsRefusedWithoutWriting) {
    const struct {
        const char* why;
        std::function<Ret()> call;
        int apiCode;
    } cases[] = {
        {"dedicated once more", [&] { return dedicate(dedicated, mirror); }, 6},
        {"dedicated to another array", [&] { return dedicate(dedicated, second); }, 6},
        {"global, dedicated", [&] { return dedicate(global, mirror); }, 6},
        {"dedicated, made global", [&] { return lib.createGlobalHotSpare(addrOf(dedicated)); }, 6},
        {"global once more", [&] { return lib.createGlobalHotSpare(addrOf(global)); }, 6},
        // A drive's record names one array.
        {"dedicated to two arrays",
         [&] {
             return lib.createDedicatedSpare(addrOf(blank), {addrOf(mirror), addrOf(second)});
         },
         5},
        {"no spare given up", [&] { return lib.deleteHotSpare(addrOf(blank)); }, 6},
        {"no spare given up, partitioned", [&] { return lib.deleteHotSpare(addrOf(free)); }, 6},
        {"a member given up", [&] { return lib.deleteHotSpare(addrOf(*disks[0])); }, 6},
    };
    rebuild();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        EXPECT_THAT(c.call(), IsRefusal(c.apiCode));
        EXPECT_THAT(written(), IsEmpty());
        startAfresh();
    }
    EXPECT_EQ(mirror.record[kSpareCount], 1);
    EXPECT_EQ(second.record[kSpareCount], 1);
}

/// The drives whose own record is that of a spare of `array`, by place.
std::set<std::pair<int, int>> sparesNamingIt(const sim::Controller& controller,
                                             const sim::Array& array) {
    std::set<std::pair<int, int>> found;
    for (const auto& device : controller.devices()) {
        const auto* disk = dynamic_cast<const Disk*>(device.get());
        if (disk && disk->present && disk->metadata[kSpareFlag] == 1 &&
            get(disk->metadata, sim::le32(kArrayID)) == array.id()) {
            found.emplace(disk->channel, disk->id);
        }
    }
    return found;
}

/// The spares' slots of an array's record, by place.
std::vector<std::pair<int, int>> slotsOf(const sim::Array& array, const sim::Bytes& record) {
    constexpr std::size_t kEntrySize = kEntry1 - kEntry0;
    std::vector<std::pair<int, int>> slots;
    for (std::size_t i = 0; i < record[kSpareCount]; ++i) {
        const std::size_t at = kEntry0 + kEntrySize * (array.members.size() + i);
        slots.emplace_back(get(record, sim::le16(at + kChannel)),
                           get(record, sim::le16(at + kDevice)));
    }
    return slots;
}

/// The requests of a host that the property test picks from, each on a drive and an array.
struct SpareCall {
    const char* name;
    /// Whether it takes a spare; the others take a drive to make one.
    bool takesSpare;
    Ret (*call)(VelkLib& lib, const Addr& drive, const Addr& array);
};

const SpareCall kSpareCalls[] = {
    {"global spare", false,
     [](VelkLib& lib, const Addr& drive, const Addr&) { return lib.createGlobalHotSpare(drive); }},
    {"dedicated spare", false,
     [](VelkLib& lib, const Addr& drive, const Addr& array) {
         return lib.createDedicatedSpare(drive, {array});
     }},
    {"deletion", true,
     [](VelkLib& lib, const Addr& drive, const Addr&) { return lib.deleteHotSpare(drive); }},
    {"deletion by state", true,
     [](VelkLib& lib, const Addr& drive, const Addr&) { return lib.deleteSpare(drive); }},
};

// Spare creations of both kinds, retries, deletions and activations in a random order. After each
// step, every array's record and its members' name exactly the spares whose records name it.
TEST_F(SpareRecords, EachArrayNamesExactlyTheSparesThatNameIt) {
    controller.addDisks(1, {.blocks = kSpareBlocks});
    std::mt19937 random(20261229);
    const auto pick = [&](auto& list) -> auto& { return list[random() % list.size()]; };
    // The calls, then a retry of the last one and an activation.
    constexpr unsigned kRetry = std::size(kSpareCalls), kActivation = kRetry + 1;
    std::function<Ret()> last = [] { return Ret(); };
    std::string lastCall = "nothing";

    for (int step = 0; step < 200; ++step) {
        const unsigned choice = random() % (kActivation + 1);
        // A retry comes without a build, as a host's would.
        if (choice != kRetry) rebuild();
        // Mostly a drive that the step can take: a spare to delete, another drive to make one.
        std::vector<Disk*> spares, others;
        for (const auto& device : controller.devices()) {
            auto* disk = dynamic_cast<Disk*>(device.get());
            if (!disk || !disk->present || disk->role == Role::Member) continue;
            (disk->role == Role::Spare ? spares : others).push_back(disk);
        }
        const bool takesSpare = choice < kRetry && kSpareCalls[choice].takesSpare;
        const bool likely = random() % 4 != 0;
        std::vector<Disk*>& fitting = takesSpare == likely ? spares : others;
        Disk& drive = *pick(fitting.empty() ? (takesSpare == likely ? others : spares) : fitting);
        std::vector<sim::Array*> arrays = controller.arrays();
        sim::Array& array = *pick(arrays);

        std::ostringstream named;
        named << " of drive " << drive.id << " for array " << std::hex << array.id();
        std::string done;
        if (choice < kRetry) {
            const SpareCall& request = kSpareCalls[choice];
            done = request.name + named.str();
            last = [&, request, at = addrOf(drive), arrayAt = addrOf(array)] {
                return request.call(lib, at, arrayAt);
            };
        } else if (choice == kRetry) {
            done = "again: " + lastCall;
        } else {
            const auto takes = [&](const Disk* spare) {
                return spare->arrayId == array.id() || spare->arrayId == kAnyArray;
            };
            if (array.status() != sim::ArrayStatus::Optimal ||
                std::ranges::none_of(spares, takes)) {
                continue;
            }
            done = "activation" + named.str();
            Disk& lost = *pick(array.members).disk;
            controller.pull(lost);
            for (int poll = 0; poll < 2; ++poll) {
                sim::sandbox::advanceClock(controller.taskDuration);
                char* text = nullptr;
                lib.getEvents(controllerAddr, 0, &text);
                lib.freeBuffer(text);
            }
            controller.replaceDisk(lost, {.blocks = kSpareBlocks});
            last = [] { return Ret(); };
        }
        const Ret answer = last();
        if (choice != kRetry) lastCall = done;
        SCOPED_TRACE("step " + std::to_string(step) + ", " + done + ": " +
                     testing::PrintToString(answer));
        for (const sim::Array* each : controller.arrays()) {
            const auto named = sparesNamingIt(controller, *each);
            ASSERT_THAT(slotsOf(*each, each->record), UnorderedElementsAreArray(named))
                << "the record of array " << std::hex << each->id();
            for (const sim::Member& member : each->members) {
                if (!member.disk || !member.disk->present) continue;
                ASSERT_THAT(slotsOf(*each, member.disk->metadata), UnorderedElementsAreArray(named))
                    << "the record of member " << member.disk->id;
            }
        }
    }
}

}  // namespace
