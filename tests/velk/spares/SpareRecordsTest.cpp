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
    Disk& ofSecond = controller.addDisk({.blocks = 0x200000});
    Disk& blank = controller.addDisk({.blocks = 0x200000});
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

// Spare creations of both kinds, retries, deletions and activations in a random order. After each
// step, every array's record and its members' name exactly the spares whose records name it.
TEST_F(SpareRecords, EachArrayNamesExactlyTheSparesThatNameIt) {
    controller.addDisks(1, {.blocks = 0x200000});
    std::mt19937 random(20261229);
    const auto pick = [&](auto& list) -> auto& { return list[random() % list.size()]; };
    std::function<Ret()> last = [] { return Ret(); };
    std::string lastCall = "nothing";

    for (int step = 0; step < 200; ++step) {
        const unsigned choice = random() % 6;
        // A retry comes without a build, as a host's would.
        if (choice != 4) rebuild();
        // Mostly a drive that the step can take: a spare to delete, another drive to make one.
        std::vector<Disk*> spares, others;
        for (const auto& device : controller.devices()) {
            auto* disk = dynamic_cast<Disk*>(device.get());
            if (!disk || !disk->present || disk->role == Role::Member) continue;
            (disk->role == Role::Spare ? spares : others).push_back(disk);
        }
        const bool deletes = choice == 2 || choice == 3;
        const bool likely = random() % 4 != 0;
        std::vector<Disk*>& from = (deletes == likely ? spares : others).empty()
                                       ? (deletes == likely ? others : spares)
                                       : (deletes == likely ? spares : others);
        Disk& drive = *pick(from);
        std::vector<sim::Array*> arrays = controller.arrays();
        sim::Array& array = *pick(arrays);
        const Addr at = addrOf(drive);
        const Addr arrayAt = choice == 4 ? Addr() : addrOf(array);

        std::ostringstream named;
        named << " of drive " << drive.id << " for array " << std::hex << array.id();
        std::string done;
        switch (choice) {
            case 0:
                done = "global spare" + named.str();
                last = [&, at] { return lib.createGlobalHotSpare(at); };
                break;
            case 1:
                done = "dedicated spare" + named.str();
                last = [&, at, arrayAt] { return lib.createDedicatedSpare(at, {arrayAt}); };
                break;
            case 2:
                done = "deletion" + named.str();
                last = [&, at] { return lib.deleteHotSpare(at); };
                break;
            case 3:
                done = "deletion by state" + named.str();
                last = [&, at] { return lib.deleteSpare(at); };
                break;
            case 4: done = "again: " + lastCall; break;
            default: {
                const auto takes = [&](const Disk* spare) {
                    return spare->arrayId == array.id() || spare->arrayId == 0xFFFFFFFF;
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
                controller.replaceDisk(lost, {.blocks = 0x200000});
                last = [] { return Ret(); };
            }
        }
        const Ret answer = last();
        if (choice != 4) lastCall = done;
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
