/*
 * Tests a history of fixed-size records that several processes share through a file in /var/lock.
 * When that file cannot be trusted or written, the history moves to a folder of its own there,
 * then to one under /run, and at last into the memory of the process, with a log entry for each
 * place given up. That choice lasts as long as the process, so tests that provoke it mostly run in
 * a child. The parent then checks which files exist, what they hold and whether planted objects
 * were left alone.
 */
#include <sys/random.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <functional>

#include <gtest/gtest.h>

#include "foundation/ShMem.h"
#include "simulator/Sandbox.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/FailingAllocations.h"
#include "tests/support/Files.h"

namespace {

/// As the kernel's generator early at boot: getrandom() answers nothing without waiting.
bool randomIsUnready = false;

}  // namespace

// Defined here, this takes the place of the C library's function for the whole test program. It
// goes to the kernel by system call, since calling getrandom by name would end up here again.
extern "C" ssize_t getrandom(void* buffer, std::size_t length, unsigned flags) {
    if (randomIsUnready && (flags & GRND_NONBLOCK) != 0) {
        errno = EAGAIN;
        return -1;
    }
    return syscall(SYS_getrandom, buffer, length, flags);
}

namespace {

using sim::sandbox::realPath;

constexpr const char* kFile = "/var/lock/MebraShMem-512-0-evt";
// Where no other user can make a name; the tests run as root or as a user whose run-time folder
// the sandbox lacks.
constexpr const char* kSafeFolder = "/run/MebraVelk";
constexpr const char* kSafeFile = "/run/MebraVelk/MebraShMem-512-0-evt";

GenericRecord record(int fill) {
    GenericRecord result;
    std::memset(result.bytes, fill, sizeof result.bytes);
    return result;
}

// The expected content of a file: one record of 520 equal bytes for each value from first to last,
// both included, so records(1, 3) has 1560 bytes.
std::string records(int first, int last) {
    std::string bytes;
    for (int fill = first; fill <= last; ++fill) bytes.append(520, static_cast<char>(fill));
    return bytes;
}

// Gives each test a fresh store on kFile and shorthands for adding and reading records that are
// told apart by their fill byte.
class RecordStore : public testing::Test {
protected:
    void add(int fill) {
        const GenericRecord added = record(fill);
        store.addRecord(&added);
    }

    GenericRecord at(int index) {
        // Starts from 0xFF, so that zeros in the result must come from the store.
        GenericRecord out = record(0xFF);
        store.getRecord(&out, index);
        return out;
    }

    ShMem store{EnumAdapterType::Velk, "-0-evt"};
};

TEST_F(RecordStore, KeepsTheNewestNinetyNineWholeRecords) {
    // The limit is 99 records: with 101 to 199 in the file, adding 200 drops 101. A file of 150 is
    // read as its newest 99, and the five bytes of a torn record at the end are neither counted
    // nor kept.
    const struct {
        std::string before;
        int count;
        std::string after;
    } cases[] = {
        {"", 0, records(200, 200)},
        {records(198, 199) + "torn!", 2, records(198, 200)},
        {records(102, 199), 98, records(102, 200)},
        {records(101, 199), 99, records(102, 200)},
        {records(50, 199) + "torn!", 99, records(102, 200)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.before.size());
        writeFile(kFile, c.before);
        EXPECT_EQ(store.getRecordCount(), c.count);
        add(200);
        EXPECT_TRUE(readFile(kFile) == c.after);
    }
}

TEST_F(RecordStore, ServesTheListAsLastReadAndZerosBeyondIt) {
    GenericRecord first = record(9), last = record(9);
    // Reading an empty store yields zeros and creates the lock file but not the store.
    store.getLastRecord(&last);
    EXPECT_EQ(last, record(0));
    EXPECT_FALSE(fileExists(kFile));
    EXPECT_TRUE(fileExists("/MebraLock512-0-evt"));

    add(1);
    const GenericRecord second = record(2);
    // A second store adds behind the first one's back. The first goes on serving its old list
    // until the count below reads the file again.
    ShMem(kFile).addRecord(&second);
    EXPECT_EQ(at(1), record(0));

    EXPECT_EQ(store.getRecordCount(), 2);
    store.getFirstRecord(&first);
    store.getLastRecord(&last);
    EXPECT_EQ(first, record(1));
    EXPECT_EQ(last, record(2));
    EXPECT_EQ(at(-1), record(0));

    // The list in memory outlives the file, so the next record is written together with the two
    // before it.
    std::remove(kFile);
    add(3);
    EXPECT_TRUE(readFile(kFile) == records(1, 3));
}

constexpr const char* kOwnFile = "/var/lock/MebraVelk-0/MebraShMem-512-0-evt";
constexpr const char* kErrorLog = "/var/log/krerror.txt";

std::size_t entriesIn(const std::string& log) {
    std::size_t count = 0;
    for (auto at = log.find("*** Untrusted Record Store: "); at != std::string::npos;
         at = log.find("*** Untrusted Record Store: ", at + 1)) {
        ++count;
    }
    return count;
}

// The process keeps the history once a file has failed it, so each case runs in a child.
TEST_F(RecordStore, AFullDiskLeavesTheHistoryWholeAndKeepsItInTheProcess) {
    writeFile(kFile, records(1, 3));
    ChildProcess writer([this] {
        // Two records of 520 bytes are the most that a file may now hold, which stands in for a
        // full disk. With the signal ignored, a write beyond that fails with an error instead of
        // ending the process.
        const rlimit twoRecords = {1040, 1040};
        std::signal(SIGXFSZ, SIG_IGN);
        setrlimit(RLIMIT_FSIZE, &twoRecords);
        add(4);
        add(5);
        // Another store object in the same process sees both new records, so the history in memory
        // belongs to the process and not to one object. The three log entries are for the shared
        // file and the two folders.
        EXPECT_EQ(ShMem(kFile).getRecordCount(), 5);
        EXPECT_EQ(entriesIn(readFile(kErrorLog)), 3u) << readFile(kErrorLog);
        EXPECT_NE(readFile(kErrorLog).find("the history is kept in this process"),
                  std::string::npos);
    });
    EXPECT_TRUE(writer.succeeds());
    EXPECT_TRUE(readFile(kFile) == records(1, 3));
    // The store and the history's own folder are all that is left here, and both folders are
    // empty, so no temporary file was left behind.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(realPath("/var/lock")), {}), 2);
    for (const char* folder : {"/var/lock/MebraVelk-0", kSafeFolder}) {
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(realPath(folder)), {}), 0);
        std::filesystem::remove_all(realPath(folder));
    }
}

// Once a file has been touched, a failed allocation would lose the record that was being added.
TEST_F(RecordStore, MovesIntoTheProcessWithoutAllocating) {
    SKIP_WITHOUT_OWN_HEAP();
    writeFile(kFile, records(1, 3));
    ChildProcess writer([this] {
        // Reads the list while memory is still available. After that, every allocation fails
        // during the add, which has to manage with what the store already holds.
        EXPECT_EQ(store.getRecordCount(), 3);
        const rlimit twoRecords = {1040, 1040};
        std::signal(SIGXFSZ, SIG_IGN);
        setrlimit(RLIMIT_FSIZE, &twoRecords);
        {
            const auto shortage = FailingAllocations::atLeast(0);
            EXPECT_NO_THROW(add(4));
        }
        EXPECT_EQ(ShMem(kFile).getRecordCount(), 4);
    });
    EXPECT_TRUE(writer.succeeds());
    EXPECT_TRUE(readFile(kFile) == records(1, 3));
    for (const char* folder : {"/var/lock/MebraVelk-0", kSafeFolder}) {
        std::filesystem::remove_all(realPath(folder));
    }
}

TEST_F(RecordStore, NeitherReadsNorWritesThroughAPlantedLink) {
    writeFile("/var/log/secret", records(7, 8));
    const std::string temporary = kFile + ("." + std::to_string(getpid()) + ".new");
    // Both the store's name and a temporary name made of the process ID lead to the secret.
    // Following either one would show its records or overwrite them.
    for (const std::string& name : {std::string(kFile), temporary}) {
        std::filesystem::create_symlink(realPath("/var/log/secret"), realPath(name));
    }
    add(1);
    EXPECT_TRUE(readFile("/var/log/secret") == records(7, 8));
    EXPECT_TRUE(readFile(kOwnFile) == records(1, 1));
}

// /var/lock is open to every user: a store planted there must not pass for the controller's
// events, nor keep them from the host.
TEST(PlantedRecordStore, IsLeftAloneAndTheHistoryKeptInAFolderOfItsOwn) {
    const std::string path = realPath(kFile);
    // Wraps those cases that put something else in the file's place, while the others alter the
    // file itself. The inner function is captured by value because the parameter is gone by the
    // time the wrapper runs.
    const auto replace = [&](const std::function<void()>& plant) {
        return [&, plant] {
            std::filesystem::remove(path);
            plant();
        };
    };
    const struct {
        const char* why;
        std::function<void()> plant;
    } cases[] = {
        {"writable by the group", [&] { chmod(path.c_str(), 0664); }},
        {"writable by everyone", [&] { chmod(path.c_str(), 0646); }},
        {"another user's", [&] { ASSERT_EQ(chown(path.c_str(), geteuid() + 1, -1), 0); }},
        {"a hard link to another file",
         [&] { ASSERT_EQ(link(path.c_str(), realPath("/var/lock/elsewhere").c_str()), 0); }},
        {"a link to another file", replace([&] {
             writeFile("/var/lock/elsewhere", records(5, 6));
             std::filesystem::create_symlink(realPath("/var/lock/elsewhere"), path);
         })},
        {"a folder", replace([&] { std::filesystem::create_directory(path); })},
        {"a pipe", replace([&] { ASSERT_EQ(mkfifo(path.c_str(), 0600), 0); })},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        std::filesystem::remove_all(realPath("/var/lock/MebraVelk-0"));
        writeFile(kFile, records(1, 2));
        c.plant();
        struct stat planted {};
        // Looks at the planted object itself, not at what a link leads to. The same inode number
        // afterwards shows that it was neither replaced nor made anew.
        ASSERT_EQ(lstat(path.c_str(), &planted), 0);

        ChildProcess child([&] {
            // Empties the log, so that the entries counted below come from this case alone.
            writeFile(kErrorLog);
            ShMem store(EnumAdapterType::Velk, "-0-evt");
            EXPECT_EQ(store.getRecordCount(), 0);
            const GenericRecord added = record(9);
            store.addRecord(&added);
            // A later store in the same process finds the record in the new place and does not log
            // the move again.
            EXPECT_EQ(ShMem(EnumAdapterType::Velk, "-0-evt").getRecordCount(), 1);
            EXPECT_EQ(entriesIn(readFile(kErrorLog)), 1u) << readFile(kErrorLog);
        });
        EXPECT_TRUE(child.succeeds());

        struct stat status {};
        ASSERT_EQ(lstat(path.c_str(), &status), 0);
        EXPECT_EQ(status.st_ino, planted.st_ino) << "left alone";
        EXPECT_TRUE(readFile(kOwnFile) == records(9, 9));
        ASSERT_EQ(lstat(realPath(kOwnFile).c_str(), &status), 0);
        EXPECT_EQ(status.st_mode & (S_IWGRP | S_IWOTH), 0u) << "nobody else may write it";
        ASSERT_EQ(lstat(realPath("/var/lock/MebraVelk-0").c_str(), &status), 0);
        EXPECT_EQ(status.st_uid, geteuid());
        EXPECT_EQ(status.st_mode & 0777, 0700u) << "nobody else may enter it";
        std::filesystem::remove_all(path);
        std::filesystem::remove(realPath("/var/lock/elsewhere"));
    }
}

// Anyone can make the folder's name in /var/lock too. The history then moves to where no other
// user can make names, if there is such a place, and otherwise lives on in the process.
TEST(PlantedRecordStore, APlantedFolderOfOnesOwnSendsTheHistoryWhereNobodyElseCanMakeNames) {
    if (geteuid() != 0) GTEST_SKIP() << "the safe folder of a user is in a run-time folder";
    const std::string folder = realPath("/var/lock/MebraVelk-0");
    const struct {
        const char* why;
        std::function<void()> plant;
    } cases[] = {
        {"a file", [&] { writeFile("/var/lock/MebraVelk-0"); }},
        {"a link",
         [&] { std::filesystem::create_directory_symlink(realPath("/var/log"), folder); }},
        {"open to others",
         [&] {
             std::filesystem::create_directory(folder);
             chmod(folder.c_str(), 0777);
         }},
        {"another user's",
         [&] {
             std::filesystem::create_directory(folder);
             chmod(folder.c_str(), 0700);
             ASSERT_EQ(chown(folder.c_str(), geteuid() + 1, -1), 0);
         }},
    };
    for (const bool safePlace : {true, false}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.why) + (safePlace ? "" : ", and /run open to others"));
            std::filesystem::remove_all(folder);
            std::filesystem::remove_all(realPath(kSafeFolder));
            // A folder in the store's place rules out the shared file, and the case below spoils
            // the second place. What remains is /run, if only its owner can make names there, or
            // else the process.
            std::filesystem::create_directory(realPath(kFile));
            chmod(realPath("/run").c_str(), safePlace ? 0700 : 0777);
            c.plant();
            ChildProcess child([&] {
                writeFile(kErrorLog);
                for (int fill = 1; fill <= 3; ++fill) {
                    // A new store for each record, so the history has to last between objects,
                    // wherever it is kept.
                    ShMem store(EnumAdapterType::Velk, "-0-evt");
                    const GenericRecord added = record(fill);
                    store.addRecord(&added);
                }
                ShMem store(EnumAdapterType::Velk, "-0-evt");
                ASSERT_EQ(store.getRecordCount(), 3);
                EXPECT_EQ(store.readRecords().back(), record(3));
                // Two entries for the two places that were spoiled, and a third when /run is
                // refused as well.
                EXPECT_EQ(entriesIn(readFile(kErrorLog)), safePlace ? 2u : 3u)
                    << readFile(kErrorLog);
            });
            EXPECT_TRUE(child.succeeds());
            EXPECT_EQ(readFile(kSafeFile) == records(1, 3), safePlace);
            std::filesystem::remove(realPath(kFile));
        }
    }
    // Puts back what the last round changed, since later tests use the same folders.
    chmod(realPath("/run").c_str(), 0700);
    std::filesystem::remove_all(realPath(kSafeFolder));
}

// A temporary name that another user could guess, such as one made of the process ID, would let
// them plant it first and send this process's history away from the others'.
TEST_F(RecordStore, ReplacesTheFileThroughANameThatNobodyCanPlantFirst) {
    ChildProcess child([this] {
        writeFile(kErrorLog);
        const std::string guess = realPath(kFile) + "." + std::to_string(getpid()) + ".new";
        // A folder under the guessed name would defeat any attempt to create a file there. Both
        // records still reach the shared file and nothing is logged, so the name was not used.
        std::filesystem::create_directory(guess);
        add(1);
        add(2);
        EXPECT_TRUE(readFile(kFile) == records(1, 2));
        EXPECT_EQ(entriesIn(readFile(kErrorLog)), 0u) << readFile(kErrorLog);
        std::filesystem::remove(guess);
    });
    EXPECT_TRUE(child.succeeds());
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(realPath("/var/lock")), {}), 1)
        << "the store, and no temporary file";
}

// A history that left the shared file for want of a temporary name would part from the others'.
TEST_F(RecordStore, ReplacesTheFileBeforeTheKernelsGeneratorIsReady) {
    ChildProcess child([this] {
        writeFile(kErrorLog);
        // The flag changes in the child's memory alone. A request that refuses to wait now fails
        // with EAGAIN, and the store must find a temporary name all the same.
        randomIsUnready = true;
        add(1);
        add(2);
        randomIsUnready = false;
        EXPECT_TRUE(readFile(kFile) == records(1, 2));
        EXPECT_EQ(entriesIn(readFile(kErrorLog)), 0u) << readFile(kErrorLog);
    });
    EXPECT_TRUE(child.succeeds());
}

// A poll without room for the history would hand out no events and answer 0.
TEST_F(RecordStore, WithoutMemoryForTheListThrowsAndLeavesTheFileAlone) {
    SKIP_WITHOUT_OWN_HEAP();
    writeFile(kFile, records(1, 3));
    {
        // Fails just those requests that are as large as a full list of 99 records, while smaller
        // ones succeed.
        const auto shortage = FailingAllocations::atLeast(99 * sizeof(GenericRecord));
        EXPECT_THROW(store.getRecordCount(), std::bad_alloc);
        // Has to fail before the file is touched: writing without the old records in hand would
        // lose them. Once memory is back, the same store reads all three again.
        EXPECT_THROW(add(4), std::bad_alloc);
    }
    EXPECT_TRUE(readFile(kFile) == records(1, 3));
    EXPECT_EQ(store.getRecordCount(), 3);
}

TEST_F(RecordStore, DoesNotWaitOnAPlantedPipe) {
    // Opening a pipe for reading normally blocks until somebody opens it for writing. Nobody does
    // here, so a store that waited would hang the test.
    ASSERT_EQ(mkfifo(realPath(kFile).c_str(), 0600), 0);
    EXPECT_EQ(store.getRecordCount(), 0);
}

}  // namespace
