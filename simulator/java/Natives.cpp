// The native methods of the Java package `sim`. To add one, declare it there and give it a row
// here.

#include <sstream>

#include "simulator/java/Binding.h"

namespace sim::java {

template <>
constexpr const char* kClassOf<Array> = "sim/Array";
template <>
constexpr const char* kClassOf<Controller> = "sim/Controller";
template <>
constexpr const char* kClassOf<Disk> = "sim/Disk";

namespace {

/// The same in every run, so that runs can be compared.
constexpr std::chrono::seconds kFrozenTime{1'700'000'000};

std::string nameOf(Op op) {
    std::ostringstream name;
    name << op;
    return name.str();
}

Op opNamed(const std::string& name) {
    for (int i = 0; i <= static_cast<int>(Op::Rescan); ++i) {
        if (nameOf(Op{i}) == name) return Op{i};
    }
    throw std::invalid_argument("no request is called " + name);
}

std::string namesOf(const std::vector<Request>& requests) {
    std::string names;
    for (const Op op : opsOf(requests)) names += (names.empty() ? "" : " ") + nameOf(op);
    return names;
}

// clang-format off

void bindSimulator(JNIEnv* env) {
    bind(env, "sim/Simulator", {
        {"addController", [](Static, Interface kind) { return &addController({.interface = kind}); }},
        {"freezeClock", [](Static) { sandbox::freezeClock(kFrozenTime); sandbox::skipSleeps(); }},
        {"advanceClock", [](Static, int by) { sandbox::advanceClock(std::chrono::seconds(by)); }},
        {"realPath", [](Static, std::string name) { return sandbox::realPath(name); }},
        {"semaphoreValue", [](Static) { return sandbox::semaphoreValue(); }},
    });
}

void bindController(JNIEnv* env) {
    bind(env, kClassOf<Controller>, {
        {"addDisks", [](Controller& c, int count) { return c.addDisks(count); }},
        {"addDisk", [](Controller& c, std::int64_t blocks) {
            return &c.addDisk({.blocks = static_cast<std::uint64_t>(blocks)});
        }},
        {"addArray", [](Controller& c, Level level, std::string name, std::vector<Disk*> members) {
            return &c.addArray(level, members, {.name = name});
        }},
        {"addSafte", [](Controller& c, std::vector<Disk*> slots) { return c.addSafte(slots).id; }},
        {"addSes", [](Controller& c, std::vector<Disk*> slots) { return c.addSes(slots).id; }},
        {"makeSingle", [](Controller& c, Disk& disk) { c.makeSingle(disk); }},
        {"makeSpare", [](Controller& c, Disk& disk, Array* array) { c.makeSpare(disk, array); }},
        {"setAutoRebuild", [](Controller& c, bool on) { c.capabilities.autoRebuild = on; }},
        {"setPciDevice", [](Controller& c, int id) { c.pci.deviceId = id; }},

        {"pull", [](Controller& c, Disk& disk) { c.pull(disk); }},
        {"insert", [](Controller& c, Disk& disk) { c.insert(disk); }},
        {"failDisk", [](Controller& c, Disk& disk) { c.failDisk(disk); }},
        {"startTask", [](Controller& c, Array& array, TaskKind kind, int member) {
            c.startTask(array, kind, member);
        }},

        {"fail", [](Controller& c, std::string op, int nth) {
            c.fail({.op = opNamed(op), .nth = nth});
        }},
        {"stickFlashByte", [](Controller& c, int offset) {
            c.alter({Op::WriteSegment}, [&c, offset, kept = c.flash.firmware.at(offset)](auto&&...) {
                c.flash.firmware[offset] = kept;
            });
        }},
        {"clearFaults", [](Controller& c) { c.clearFaults(); }},

        {"requests", [](Controller& c) { return namesOf(c.log); }},
        {"writes", [](Controller& c) { return namesOf(c.writes()); }},
        {"clearLog", [](Controller& c) { c.clearLog(); }},
        {"arrays", [](Controller& c) { return c.arrays(); }},
        {"flash", [](Controller& c) { return c.flash.firmware; }},
    });
}

void bindDisk(JNIEnv* env) {
    bind(env, kClassOf<Disk>, {
        {"channel", [](Disk& disk) { return disk.channel; }},
        {"id", [](Disk& disk) { return disk.id; }},
        {"metadata", [](Disk& disk) { return disk.metadata; }},
        {"sector", [](Disk& disk, std::int64_t lba) { return disk.sector(lba); }},
        {"partition", [](Disk& disk) { disk.partition(); }},
        {"setSerial", [](Disk& disk, Bytes text) { disk.serial.assign(text.begin(), text.end()); }},
    });
}

void bindArray(JNIEnv* env) {
    bind(env, kClassOf<Array>, {
        {"name", [](Array& array) { return array.name(); }},
        {"isBlocked", [](Array& array) { return array.blocked; }},
    });
}

// clang-format on

}  // namespace
}  // namespace sim::java

extern "C" JNIEXPORT jint JNI_OnLoad(JavaVM* vm, void*) {
    JNIEnv* env = nullptr;
    if (vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_8) != JNI_OK) return JNI_ERR;
    sim::java::bindSimulator(env);
    sim::java::bindController(env);
    sim::java::bindDisk(env);
    sim::java::bindArray(env);
    return JNI_VERSION_1_8;
}
