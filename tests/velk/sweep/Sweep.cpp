/*
 * Runs sweep cases in forked children and checks what each case left behind. SetUp() arranges the
 * row's hardware, builds the tree and records the lock files; inCase() puts those files back
 * before it forks, so a case starts from the same memory and the same files. A record from
 * before() is the base that the checks for stray writes and blocked I/O compare against. The child
 * reports through a pipe and its exit status, which inChild() turns into an Outcome.
 */
#include "tests/velk/sweep/Sweep.h"

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <future>

#include <gtest/gtest-spi.h>

#include "RaidModel/Interface/RaidObject.h"
#include "foundation/Buffer.h"
#include "simulator/Sandbox.h"
#include "tests/support/CapturedStream.h"
#include "tests/velk/Element.h"
#include "velk/controller/VelkAdapter.h"

#ifdef __SANITIZE_ADDRESS__
#include <sanitizer/lsan_interface.h>
#endif

namespace sweep {

using namespace std::chrono_literals;

namespace {

// The alarm covers the child's whole run: the work, printing its results and sending its answer.
constexpr unsigned kCaseSeconds = 60;

}  // namespace

bool noLeaks() {
#ifdef __SANITIZE_ADDRESS__
    // The recoverable check returns nonzero on a leak instead of ending the process, so the caller
    // can report it as an expectation.
    return __lsan_do_recoverable_leak_check() == 0;
#else
    return true;
#endif
}

Outcome inChild(const std::function<std::string()>& work) {
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) return {.how = "no pipe"};
    // Text still in the stdio buffers would be copied by the fork and printed twice, since the
    // child flushes too.
    std::fflush(nullptr);
    const pid_t child = fork();
    if (child < 0) return {.how = "no fork"};
    if (child == 0) {
        close(pipeEnds[0]);
        alarm(kCaseSeconds);
        // Its own results, apart from those the parent had before the fork.
        TestPartResultArray results;
        bool failed = false;
        std::string said;
        {
            // The inner block ends the interception before the results are read. Failures from
            // other threads are collected as well.
            const ScopedFakeTestPartResultReporter reporter(
                ScopedFakeTestPartResultReporter::INTERCEPT_ALL_THREADS, &results);
            said = work();
        }
        for (int i = 0; i < results.size(); ++i) {
            const TestPartResult& result = results.GetTestPartResult(i);
            failed = failed || result.failed();
            std::printf("%s:%d: %s\n", result.file_name() ? result.file_name() : "?",
                        result.line_number(), result.message());
        }
        // A pipe may take only part of the data, so the loop goes on from what was sent.
        for (std::size_t sent = 0; sent < said.size();) {
            const ssize_t written = write(pipeEnds[1], said.data() + sent, said.size() - sent);
            if (written <= 0) _exit(2);
            sent += static_cast<std::size_t>(written);
        }
        // _exit() flushes no stdio buffers and runs no exit handlers or destructors of state
        // inherited from the parent, so the printed results must be flushed here.
        std::fflush(nullptr);
        _exit(failed ? 1 : 0);
    }
    // While the parent holds a write end open, the read loop below never meets the end of the
    // stream.
    close(pipeEnds[1]);
    Outcome outcome;
    char chunk[4096];
    // Reading comes before waitpid(): a child whose answer overfills the pipe would block in
    // write() while the parent waited for its exit.
    for (ssize_t got; (got = read(pipeEnds[0], chunk, sizeof chunk)) > 0;) {
        outcome.said.append(chunk, static_cast<std::size_t>(got));
    }
    close(pipeEnds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    outcome.passed = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    if (WIFSIGNALED(status)) {
        // An overrun case ends by SIGALRM and reads "hung", an abort reads "ended by a signal",
        // and exit status 1 or 2 falls to the branch below. After status 0, how stays empty.
        outcome.how = WTERMSIG(status) == SIGALRM ? "hung" : "ended by a signal";
    } else if (!outcome.passed) {
        outcome.how = "failed an expectation or crashed";
    }
    return outcome;
}

Sweep::Sweep() {
    controller.makeSpare(*d[2], &mirror);
    controller.makeSpare(*d[7]);
    controller.makeSingle(*d[8]);
    shelf.product = "618KQT";
}

void RowSweep::SetUp() {
    operation().arrange(*this);
    rebuild();
    if (operation().builds) {
        build();
        cleanDocument = built;
        // The log then starts empty for the cases, without the requests of the clean build.
        controller.clearLog();
    }
    // Read after the build, so that the record includes whatever the build itself wrote there.
    for (const auto& entry : std::filesystem::directory_iterator(sandbox::realPath("/var/lock"))) {
        if (entry.is_regular_file()) {
            std::ifstream file(entry.path(), std::ios::binary);
            stores_[entry.path()] = {std::istreambuf_iterator<char>(file), {}};
        }
    }
}

Outcome RowSweep::inCase(const std::function<std::string()>& work) {
    for (const auto& entry : std::filesystem::directory_iterator(sandbox::realPath("/var/lock"))) {
        if (!stores_.contains(entry.path())) std::filesystem::remove(entry.path());
    }
    for (const auto& [path, contents] : stores_) {
        // The temporary stream is closed at the end of the statement, so the contents are written
        // out before the fork.
        std::ofstream(path, std::ios::binary | std::ios::trunc) << contents;
    }
    return inChild(work);
}

Sweep::Place Sweep::placeOf(const Device& device) const {
    const auto kept = places_.find(&device);
    return kept != places_.end() ? kept->second : Place(device.channel, device.id);
}

Addr Sweep::at(const Device& device) const {
    const auto [channel, id] = placeOf(device);
    return Addr::ofDevice(0, channel, id);
}

void Sweep::keepPlaces() {
    // emplace() keeps an existing entry, so without the clearing a moved drive would keep its old
    // place.
    places_.clear();
    for (const auto& device : controller.devices()) {
        places_.emplace(device.get(), Place(device->channel, device->id));
    }
}

Bytes Sweep::snapshot() {
    rebuild();
    Buffer buffer(0x4000);
    EXPECT_THAT(lib.getControllerConfiguration(controllerAddr, buffer), IsSuccess());
    const ByteView view = buffer.view();
    // The snapshot gives its own length as a little-endian 32-bit value at offset 16; a value of
    // 0x200 keeps the first 512 bytes of the 0x4000 in the buffer.
    return slice({view.begin(), view.end()}, 0, view.le32(16));
}

void Sweep::save() { saved = Buffer(ByteView(snapshot())); }

Ret Sweep::restore() {
    return lib.setControllerConfiguration(controllerAddr, EnumConfigurationSource::Snapshot, saved);
}

Ret Sweep::upgrade(const Addr& addr) {
    Ret ret;
    diagnosticsOf(0, [&] { ret = lib.upgradeControllerFirmware(addr, imagePath.c_str(), false); });
    return ret;
}

Ret Sweep::poll() {
    char* text = nullptr;
    const Ret ret = lib.getEvents(controllerAddr, 0, &text);
    // A call that hands out no text leaves an empty string here, so polled has a value after every
    // poll.
    polled = text ? text : "";
    lib.freeBuffer(text);
    return ret;
}

Ret Sweep::build() {
    char* text = nullptr;
    const Ret ret = lib.getSystemConfig(&text);
    // Copied before the buffer is freed, because the check below parses the copy.
    built = text ? text : "";
    lib.freeBuffer(text);
    if (succeeded(ret)) {
        EXPECT_NO_THROW(Element::parse(built)) << "the document can be read back";
    } else {
        EXPECT_TRUE(text == nullptr) << "a failed build hands out no document";
    }
    return ret;
}

Sweep::Before Sweep::before() const {
    Before before;
    for (const auto& device : controller.devices()) {
        if (const auto* disk = dynamic_cast<const Disk*>(device.get())) {
            // The pair holds copies, so later writes to the disk do not change the record.
            before.disks.emplace(disk, std::pair(disk->metadata, disk->sectors));
        }
    }
    for (const sim::Array* array : controller.arrays()) before.arrays.insert(array);
    before.blocked = blocked();
    before.objects = globalRaidObjectCounter;
    return before;
}

void RowSweep::expectNoStrayWrite(const Before& before, bool beforeDefinition) const {
    const Own own = operation().own(*this);
    const auto owns = [](const auto& list, const auto* item) {
        return std::find(list.begin(), list.end(), item) != list.end();
    };
    for (const Request& request : controller.writes()) {
        if (request.device) {
            EXPECT_TRUE(owns(own.devices, request.device)) << "a stray write: " << request;
        } else if (request.array && before.arrays.contains(request.array)) {
            // An array missing from the earlier record was made by the operation and may be
            // written.
            EXPECT_TRUE(owns(own.arrays, request.array)) << "a stray write: " << request;
        }
    }
    for (const auto& [disk, was] : before.disks) {
        // With beforeDefinition false, the operation's own disks are skipped; with true, they too
        // must match. This compares final contents only, so a foreign disk written and then put
        // back is caught by the log check above.
        if (!beforeDefinition && owns(own.devices, disk)) continue;
        EXPECT_TRUE(disk->metadata == was.first && disk->sectors == was.second)
            << "disk " << disk->channel << ":" << disk->id << " was written"
            << (beforeDefinition ? " and not given back what it held" : "");
    }
}

Sweep::Blocks Sweep::blocked() const {
    Blocks found;
    for (const auto& device : controller.devices()) {
        const auto* disk = dynamic_cast<const Disk*>(device.get());
        if (disk && disk->blocked) found.emplace(disk, "disk " + PrintToString(disk->path()));
    }
    for (const sim::Array* array : controller.arrays()) {
        if (array->blocked) found.emplace(array, "array " + PrintToString(array->path()));
    }
    return found;
}

// The host's I/O stays blocked while an initialisation runs, and the poll that sees it end lifts
// the block.
void Sweep::expectNoBlockLeft(const Blocks& before, const void* kept) {
    // A fault still set could make the polls below fail, and the block would then stay for that
    // reason.
    controller.clearFaults();
    // The first poll can end one task and start another, which the second round gives its time to
    // finish.
    for (int round = 0; round < 2; ++round) {
        sandbox::advanceClock(controller.taskDuration);
        poll();
    }
    for (const auto& [object, name] : blocked()) {
        if (before.contains(object) || object == kept) continue;
        ADD_FAILURE() << "host I/O is left blocked on " << name;
    }
}

void Sweep::expectLocksFree() {
    EXPECT_EQ(sandbox::semaphoreValue(), 1) << "the semaphore is free";
    // A lock of this process that was left held would stop another thread.
    auto other = std::async(std::launch::async, [this] {
        unsigned long count = 0;
        return lib.getControllerCount(count);
    });
    if (other.wait_for(10s) != std::future_status::ready) {
        ADD_FAILURE() << "another thread cannot get in";
        std::fflush(nullptr);
        // The future's destructor would wait for the stuck thread, so returning would hang the
        // case. Exit status 1 makes inChild() count it as failed.
        _exit(1);
    }
}

// The member pointer picks which division applies. A row with 3 shares yields shares 0, 1 and 2,
// each with of = 3; a row with 0 yields none. The pointers kept here need rows that outlive the
// tests.
std::vector<Share> everyShare(int Operation::*shares) {
    std::vector<Share> all;
    for (const Operation& operation : operations()) {
        const int of = operation.*shares;
        for (int share = 0; share < of; ++share) all.push_back({&operation, share, of});
    }
    return all;
}

std::string nameOf(const TestParamInfo<Share>& info) {
    const Operation& operation = *info.param.operation;
    if (info.param.of == 1) return operation.name;
    // Numbers start at 1: share 0 of 3 gets the suffix "_1".
    return std::string(operation.name) + "_" + std::to_string(info.param.share + 1);
}

}  // namespace sweep
