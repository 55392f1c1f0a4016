#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <filesystem>
#include <fstream>
#include <list>

#include "tests/support/CapturedStream.h"
#include "tests/transport/TransportTest.h"
#include "transport/config/ZyrControllerFuncPage.h"
#include "transport/identity/ZyrGetDiskInfo.h"

namespace {

using testing::AllOf;
using testing::Each;
using testing::EndsWith;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::SizeIs;
using testing::StartsWith;

/// A request whose fields are the test's.
struct AnyRequest : LinuxZyronaCommand {
    using LinuxZyronaCommand::LinuxZyronaCommand;
    Ret send(const ZyronaRequest::Fields& fields) { return issue(fields, {}); }
};

std::ptrdiff_t openDescriptors() {
    return std::distance(std::filesystem::directory_iterator("/proc/self/fd"), {});
}

struct Command : TransportTest {
    Ret send(int adapter = kAdapter) {
        return ZyrControllerFuncPage(adapter, controllerPath).getRet();
    }

    const std::string node = sim::nodeName(controller);
};

TEST_F(Command, MakesAMissingOrStaleNodeAnew) {
    for (const dev_t stale : {dev_t{0}, makedev(1, 0), makedev(240, 1)}) {
        SCOPED_TRACE(stale);
        ASSERT_EQ(unlink(node.c_str()), 0);
        if (stale != 0) {
            ASSERT_EQ(mknod(node.c_str(), S_IFCHR | 0666, stale), 0);
        }

        EXPECT_THAT(send(), IsSuccess());
        struct stat status;
        ASSERT_EQ(stat(node.c_str(), &status), 0);
        EXPECT_EQ(status.st_rdev, makedev(240, 0));
        EXPECT_EQ(status.st_mode, S_IFCHR | 0600u);
    }
    EXPECT_THAT(controller.log, SizeIs(3));
}

TEST_F(Command, FailsWithoutANodeThatOpens) {
    EXPECT_EQ(send(kAdapter + 1), Ret(-3));
    for (const int error : {EACCES, ENXIO}) {
        controller.openError = error;
        EXPECT_EQ(send(), Ret(-3));
    }
    EXPECT_THAT(controller.log, IsEmpty());
}

TEST_F(Command, AProgramThatTheHostStartsDoesNotInheritTheController) {
    const int next = dup(STDERR_FILENO);
    close(next);
    int flags = -1;
    controller.alter({}, [&](const sim::Request&, sim::Reply&) { flags = fcntl(next, F_GETFD); });
    EXPECT_THAT(send(), IsSuccess());
    EXPECT_EQ(flags, FD_CLOEXEC);
}

TEST_F(Command, TurnsErrorStatusAndSenseIntoTheResult) {
    const sim::Bytes sense = hex("F0 00 25 00 00 00 00 0A 00 00 00 00 24 01");
    const sim::Bytes noKey = hex("70 00 20 00 00 00 00 0A 00 00 00 00 24 01");
    const struct {
        sim::Reply reply;
        std::vector<std::int64_t> words;  // return, API, ioctl; error, key, code, qualifier
    } cases[] = {
        {{.status = 0}, {0, 0, 0, 0, 0, 0, 0}},
        {{.status = 12, .sense = sense}, {0, 12, 0, 0, 0, 0, 0}},
        {{.status = 2, .sense = sense}, {-5, 2, 0, 0x70, 5, 0x24, 1}},
        {{.status = 0x80, .sense = sense}, {-5, 0x80, 0, 0x70, 5, 0x24, 1}},
        {{.status = 2, .sense = noKey}, {-5, 2, 0, 0, 0, 0, 0}},
        {{.status = 4, .sense = sense}, {-5, 4, 0, 0, 0, 0, 0}},
        {{.status = 0xFF00}, {-5, 0xFF00, 0, 0, 0, 0, 0}},
        {{.error = EINVAL}, {-4, 0, 22, 0, 0, 0, 0}},
        {{.error = EIO, .status = 4}, {-5, 4, 5, 0, 0, 0, 0}},
    };
    const std::ptrdiff_t descriptors = openDescriptors();
    for (const auto& c : cases) {
        answerAllWith(c.reply);
        const Ret ret = send();
        EXPECT_EQ(
            (std::vector<std::int64_t>{ret.getReturn(), ret.getAPIReturn(), ret.getIOCTLReturn(),
                                       ret.getSenseDataError(), ret.getSenseKey(),
                                       ret.getSenseCode(), ret.getSenseCodeQualifier()}),
            c.words);
    }
    EXPECT_THAT(controller.log, SizeIs(std::size(cases)));
    EXPECT_EQ(openDescriptors(), descriptors);
}

TEST_F(Command, RefusesWhatDoesNotFitAndSendsNothing) {
    const CommandBlock write = CommandBlock::ten(Opcode::Write10);
    const auto out = ZyronaRequest::Direction::Out;
    const sim::Bytes tooMuch(17), longBlock(13), fullBlock(12);
    const _LDTree longest = pathOf(sim::Path(48, 1));
    _LDTree tooLong = longest;
    tooLong.append(hex("01"));
    const std::pair<const char*, ZyronaRequest::Fields> cases[] = {
        {"data length", {write, out, 17}},
        {"data", {write, out, 16, tooMuch}},
        {"empty command block", {CommandBlock(ByteView()), out}},
        {"long command block", {CommandBlock(longBlock), out}},
        {"path", {.cdb = write, .direction = out, .path = &tooLong}},
    };
    answerAllWith(sim::success());
    AnyRequest request(kAdapter, diskPath, 16);
    for (const auto& [why, fields] : cases) {
        SCOPED_TRACE(why);
        EXPECT_EQ(request.send(fields), Ret(-2));
        EXPECT_EQ(request.sendCommand(), Ret(-2));
        EXPECT_FALSE(request.isCommandOK());
    }
    EXPECT_THAT(controller.log, IsEmpty());

    EXPECT_THAT(
        request.send(
            {.cdb = CommandBlock(fullBlock), .direction = out, .dataLength = 16, .path = &longest}),
        IsSuccess());
}

TEST_F(Command, ABufferThatCannotBeHadIsAResourceFailure) {
    for (const int size : {-1, INT_MAX}) {
        AnyRequest request(kAdapter, diskPath, size);
        EXPECT_EQ(request.send({CommandBlock::six(Opcode::Inquiry), ZyronaRequest::Direction::In}),
                  Ret(-3));
    }
    EXPECT_THAT(controller.log, IsEmpty());
}

TEST_F(Command, BuffersStartZeroedAndTheDriverReachesEachByItsAddress) {
    for (int round = 0; round < 2; ++round) {
        std::list<AnyRequest> alive;
        for (int i = 0; i < 40; ++i) {
            const std::size_t size = i < 38 ? i * 90 : 70000;
            AnyRequest& request = alive.emplace_back(kAdapter, diskPath, size);
            ASSERT_EQ(bytesOf(request.getZyronaData()), sim::Bytes(size));

            answerAllWith(sim::success(sim::Bytes(size, i + 1)));
            ASSERT_THAT(request.send({CommandBlock::ten(Opcode::Read10),
                                      ZyronaRequest::Direction::In, size}),
                        IsSuccess());
        }
        int filling = 0;
        for (const AnyRequest& request : alive) {
            ++filling;
            ASSERT_THAT(bytesOf(request.getZyronaData()), Each(filling));
        }
    }
}

TEST_F(Command, EachDiagnosticBitWritesItsOwnLines) {
    answerAllWith(sim::success(counting(32)));
    const auto ask = [&] { ZyrGetDiskInfo(kAdapter, _LDTree{7}); };

    EXPECT_EQ(diagnosticsOf(0, ask), "");
    EXPECT_EQ(diagnosticsOf(0x30, ask),
              "Constructing LinuxCommand\n"
              "Constructing LinuxZyronaCommand command\n"
              "Constructing ZyrGetDiskInfo command\n"
              "Destructing ZyrGetDiskInfo command\n"
              "Destructing LinuxZyronaCommand command\n"
              "Destructing LinuxCommand\n");
    EXPECT_THAT(diagnosticsOf(0x100, ask), AllOf(StartsWith("\n\nInput buffer\n"
                                                            " 0:  00 00 00 00 01 00 00 00\n"
                                                            " 8:  07 00 00 00 00 00 00 00\n"),
                                                 EndsWith("\n288:  00 00 00 00 00 00 00 00\n")));
    EXPECT_THAT(diagnosticsOf(0x200, ask),
                AllOf(StartsWith("ZyrGetDiskInfo output buffer\n 0: 03020100\n"),
                      EndsWith("\n1c: 1f1e1d1c\n")));

    answerAllWith(sim::firmwareStatus());
    EXPECT_EQ(diagnosticsOf(0x200, ask), "");
}

TEST_F(Command, TheTransportTraceTellsTheNodeTheErrorAndTheBuffer) {
    const std::filesystem::path home = std::filesystem::current_path();
    std::filesystem::current_path(sim::sandbox::realPath("/var/log"));
    const auto trace = [&](int ioctlError, int openError = 0) {
        answerAllWith(sim::ioctlError(ioctlError));
        controller.openError = openError;
        return diagnosticsOf(0x400, [&] {
            AnyRequest(kAdapter, diskPath, 3)
                .send({CommandBlock::ten(Opcode::Write10), ZyronaRequest::Direction::Out, 3,
                       hex("A1 B2 C3")});
        });
    };

    EXPECT_EQ(trace(ENOTTY),
              "node.driverName  = pelnor\n"
              "node.nodeName    = /dev/pelnor-0\n"
              "node.majorNumber = 0xf0\n"
              "node.minorNumber = 0x0\n"
              "node.scsiNumber  = 0x2\n"
              "node.adapterID   = 0x0\n"
              "ENOTTY\n"
              "LinuxCommand: ioctl result = -1\n"
              "Result of page retrieval = 25\n");
    std::ostringstream log;
    log << std::ifstream("ioctl_buffer.log").rdbuf();
    EXPECT_THAT(log.str(), AllOf(StartsWith("\n\nIOCTL buffer (659 bytes)\n 0:  00 00 00 00 03 00"),
                                 EndsWith("\n290:  a1 b2 c3\n")));

    EXPECT_THAT(trace(EBUSY), HasSubstr("\nerrno=0x10\n"));
    EXPECT_THAT(trace(0, EACCES), HasSubstr("Failed to open node: /dev/pelnor-0\n"
                                            "LinuxCommand: failed to open /dev/pelnor-0\n"));
    std::filesystem::current_path(home);
}

TEST(LinuxCommand, RunsAShellWithAnEmptyEnvironment) {
    setenv("VELK_TEST_STATUS", "9", 1);
    EXPECT_EQ(LinuxCommand::my_system("exit ${VELK_TEST_STATUS:-3}"), W_EXITCODE(3, 0));
    EXPECT_EQ(LinuxCommand::my_system(nullptr), 1);
}

TEST(LinuxCommand, SearchesTheModuleList) {
    std::ofstream("/proc/modules") << "loop 1 0\npelnor 2 0\n";
    EXPECT_EQ(LinuxCommand::search_proc_fs("pelnor"), 1);
    EXPECT_EQ(LinuxCommand::search_proc_fs("kastro"), 0);
    unlink("/proc/modules");
    EXPECT_EQ(LinuxCommand::search_proc_fs("pelnor"), -1);
}

}  // namespace
