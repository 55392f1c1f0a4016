/*
 * Checks how the library judges whether a drive holds partitions, using tables that the real
 * sfdisk writes. `partition` has sfdisk label an image and copies its first sectors to the
 * simulated disk; a test may then damage the header or mark sectors bad, and `verdict` rebuilds
 * and reads the answer. What cannot be read or believed must come out as Unknown, never as No.
 */
#include <cstdlib>

#include "tests/support/Files.h"
#include "tests/velk/VelkTest.h"
#include "velk/device/VelkHardDrive.h"

namespace {

using namespace sim;
using enum EnumLogicalDriveHasPartition;

constexpr char kEmptyGpt[] = "label: gpt\n";
constexpr char kReserved[] = "size=1MiB, type=E3C9E316-0B5C-4DB8-817D-F92DF00215AE\n";
constexpr char kBasicData[] = "size=1MiB, type=EBD0A0A2-B9E5-4433-87C0-68B6B72699C7\n";

constexpr Field kEntriesLba = le64(72), kEntryCount = le32(80), kEntrySize = le32(84);

class PartitionTable : public VelkTest {
protected:
    /// Gives the disk the first sectors of an image that sfdisk has partitioned by `script`.
    void partition(const std::string& script) {
        writeZeros("/var/log/disk", 8 << 20);
        writeFile("/var/log/script", script);
        const std::string command =
            "cd '" + sandbox::realPath("/var/log") +
            "' && PATH=$PATH:/usr/sbin:/sbin sfdisk --quiet --no-tell-kernel disk <script";
        ASSERT_EQ(std::system(command.c_str()), 0) << script;

        const std::string start = readFile("/var/log/disk").substr(0, 64 * kSectorSize);
        disk.write(0, Bytes(start.begin(), start.end()));
    }

    EnumLogicalDriveHasPartition verdict() {
        rebuild();
        const EnumLogicalDriveHasPartition found = objectOf(disk).getHasPartition();
        // Unknown is shown to the outside as if a partition were there, so that just a certain No
        // leaves the drive at state 0.
        EXPECT_THAT(elementOf(disk),
                    Has(found == No ? "state=0 OSPartition=false" : "state=6 OSPartition=true"));
        return found;
    }

    Bytes& header() { return disk.sectors.at(1); }

    Disk& disk = controller.addDisk();
};

TEST_F(PartitionTable, JudgesWhatSfdiskWrites) {
    const std::string gpt = kEmptyGpt;
    const std::pair<std::string, EnumLogicalDriveHasPartition> cases[] = {
        {"label: dos\n", No},
        {"label: dos\nsize=1MiB, type=7\n", Yes},
        {"label: dos\ndisk4 : size=1MiB, type=83\n", Yes},
        {gpt, No},
        {gpt + kReserved, No},
        {gpt + kReserved + kBasicData, Yes},
        {gpt + "disk128 : " + kBasicData, Yes},
        // The last entry lies in a sector that the table does not fill.
        {gpt + "table-length: 5\ndisk5 : " + kBasicData, Yes},
    };
    EXPECT_EQ(verdict(), No);
    for (const auto& [script, expected] : cases) {
        partition(script);
        EXPECT_EQ(verdict(), expected) << script;
    }
}

TEST_F(PartitionTable, IgnoresEntriesWithoutTheBootSignature) {
    disk.partition();
    disk.sectors.at(0)[511] = 0;
    EXPECT_EQ(verdict(), No);
}

TEST_F(PartitionTable, NeverCallsATableEmptyThatItCouldNotRead) {
    partition(kEmptyGpt);
    // 128 entries of 128 bytes fill 32 sectors, 2 to 33, so a bad sector 34 does not matter.
    for (const std::uint64_t lba : {0, 1, 2, 33}) {
        disk.badSectors = {lba};
        EXPECT_EQ(verdict(), Unknown) << lba;
    }
    disk.badSectors = {34};
    EXPECT_EQ(verdict(), No);
}

TEST_F(PartitionTable, NeverCallsATableEmptyWhoseHeaderItDoesNotTrust) {
    // Sizes with entries of 128 bytes: 8193 make 1,048,704 bytes, just above 1 MiB, and 1 << 25
    // make 2^32, which is 0 in 32 bits. (1 << 32) + 2 cut to 32 bits would be 2, the right sector.
    const struct {
        const char* why;
        Field field;
        std::uint64_t value;
    } cases[] = {
        {"signature", u8(7), 'X'},
        {"revision", le32(8), 0x00010001},
        {"entries of no size", kEntrySize, 0},
        {"short entries", kEntrySize, 127},
        {"above 1 MiB", kEntryCount, 8193},
        {"size wraps round to 0", kEntryCount, 1 << 25},
        {"starts beyond 32 bits", kEntriesLba, (1ull << 32) + 2},
        {"ends beyond 32 bits", kEntriesLba, UINT32_MAX},
    };
    // Large enough to contain the sectors beyond 32 bits, so the size of the drive is no reason to
    // turn them down.
    disk.blocks = 1ull << 33;
    partition(kEmptyGpt);
    const Bytes sound = header();
    for (const auto& c : cases) {
        header() = sound;
        put(header(), c.field, c.value);
        EXPECT_EQ(verdict(), Unknown) << c.why;
        // Sector 0 and the header are read, the entries are not.
        EXPECT_EQ(std::ranges::count(opsOf(earlierRequests), Op::Read), 2) << c.why;
    }

    header() = sound;
    put(header(), kEntryCount, 8192);
    EXPECT_EQ(verdict(), No);
}

}  // namespace
