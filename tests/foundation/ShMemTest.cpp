#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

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

using sim::sandbox::realPath;

constexpr const char* kFile = "/var/lock/MebraShMem-512-0-evt";

GenericRecord record(int fill) {
    GenericRecord result;
    std::memset(result.bytes, fill, sizeof result.bytes);
    return result;
}

std::string records(int first, int last) {
    std::string bytes;
    for (int fill = first; fill <= last; ++fill) bytes.append(520, static_cast<char>(fill));
    return bytes;
}

class RecordStore : public testing::Test {
protected:
    void add(int fill) {
        const GenericRecord added = record(fill);
        store.addRecord(&added);
    }

    GenericRecord at(int index) {
        GenericRecord out = record(0xFF);
        store.getRecord(&out, index);
        return out;
    }

    ShMem store{EnumAdapterType::Velk, "-0-evt"};
};

TEST_F(RecordStore, KeepsTheNewestNinetyNineWholeRecords) {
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
    store.getLastRecord(&last);
    EXPECT_EQ(last, record(0));
    EXPECT_FALSE(fileExists(kFile));
    EXPECT_TRUE(fileExists("/MebraLock512-0-evt"));

    add(1);
    const GenericRecord second = record(2);
    ShMem(kFile).addRecord(&second);
    EXPECT_EQ(at(1), record(0));

    EXPECT_EQ(store.getRecordCount(), 2);
    store.getFirstRecord(&first);
    store.getLastRecord(&last);
    EXPECT_EQ(first, record(1));
    EXPECT_EQ(last, record(2));
    EXPECT_EQ(at(-1), record(0));

    std::remove(kFile);
    add(3);
    EXPECT_TRUE(readFile(kFile) == records(1, 3));
}

TEST_F(RecordStore, AFullDiskLeavesTheHistoryWholeAndNothingBehind) {
    writeFile(kFile, records(1, 3));
    ChildProcess writer([this] {
        const rlimit twoRecords = {1040, 1040};
        std::signal(SIGXFSZ, SIG_IGN);
        setrlimit(RLIMIT_FSIZE, &twoRecords);
        add(4);
    });
    EXPECT_TRUE(writer.succeeds());
    EXPECT_TRUE(readFile(kFile) == records(1, 3));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(realPath("/var/lock")), {}), 1);
}

TEST_F(RecordStore, NeitherReadsNorWritesThroughAPlantedLink) {
    writeFile("/var/log/secret", records(7, 8));
    const std::string temporary = kFile + ("." + std::to_string(getpid()) + ".new");
    for (const std::string& name : {std::string(kFile), temporary}) {
        std::filesystem::create_symlink(realPath("/var/log/secret"), realPath(name));
    }
    add(1);
    EXPECT_TRUE(readFile("/var/log/secret") == records(7, 8));
    EXPECT_TRUE(readFile(kFile) == records(1, 1));
}

// /var/lock is open to every user: a store planted there must not pass for the controller's events.
TEST(PlantedRecordStore, IsTakenAsEmptyLoggedAndReplaced) {
    const std::string path = realPath(kFile);
    const struct {
        const char* why;
        bool onlyRoot;  // may give a file away
        std::function<void()> plant;
    } cases[] = {
        {"writable by the group", false, [&] { chmod(path.c_str(), 0664); }},
        {"writable by everyone", false, [&] { chmod(path.c_str(), 0646); }},
        {"another user's", true, [&] { ASSERT_EQ(chown(path.c_str(), geteuid() + 1, -1), 0); }},
        {"a link to another user's records", false,
         [&] {
             writeFile("/var/lock/elsewhere", records(5, 6));
             std::filesystem::remove(path);
             std::filesystem::create_symlink(realPath("/var/lock/elsewhere"), path);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        if (c.onlyRoot && geteuid() != 0) continue;
        writeFile(kFile, records(1, 2));
        c.plant();
        writeFile("/var/log/krerror.txt");
        ShMem store(EnumAdapterType::Velk, "-0-evt");

        EXPECT_EQ(store.getRecordCount(), 0);
        EXPECT_NE(readFile("/var/log/krerror.txt").find("*** Untrusted Record Store: "),
                  std::string::npos);
        const GenericRecord added = record(9);
        store.addRecord(&added);
        EXPECT_EQ(store.getRecordCount(), 1);
        struct stat status {};
        ASSERT_EQ(lstat(path.c_str(), &status), 0);
        EXPECT_TRUE(S_ISREG(status.st_mode));
        EXPECT_EQ(status.st_uid, geteuid());
        EXPECT_EQ(status.st_mode & (S_IWGRP | S_IWOTH), 0u) << "nobody else may write it";
    }
}

// A poll without room for the history would hand out no events and answer 0.
TEST_F(RecordStore, WithoutMemoryForTheListThrowsAndLeavesTheFileAlone) {
    SKIP_WITHOUT_OWN_HEAP();
    writeFile(kFile, records(1, 3));
    {
        const auto shortage = FailingAllocations::atLeast(99 * sizeof(GenericRecord));
        EXPECT_THROW(store.getRecordCount(), std::bad_alloc);
        EXPECT_THROW(add(4), std::bad_alloc);
    }
    EXPECT_TRUE(readFile(kFile) == records(1, 3));
    EXPECT_EQ(store.getRecordCount(), 3);
}

TEST_F(RecordStore, DoesNotWaitOnAPlantedPipe) {
    ASSERT_EQ(mkfifo(realPath(kFile).c_str(), 0600), 0);
    EXPECT_EQ(store.getRecordCount(), 0);
}

}  // namespace
