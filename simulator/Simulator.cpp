/*
 * Keeps the process's list of controllers and the files that announce them. Adding a controller
 * fills in its open numbers, writes its host file, extends /proc/modules and makes a device node;
 * removing it deletes the host file and destroys the object. The public functions that use the
 * list take the machine lock, which is recursive, so they can call one another. Node names and
 * device numbers are not stored but worked out from a controller's place in the list.
 */
#include "simulator/Simulator.h"

#include <pthread.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <fstream>

namespace sim {
namespace {

constexpr int kFirstHost = 2, kFirstMajor = 240, kFirstBus = 3;

struct Machine {
    MachineLock mutex;
    std::vector<std::unique_ptr<Controller>> controllers;

    /// Never destroyed: other threads and unload routines may outlast ours.
    static Machine& instance() {
        static Machine& machine = *new Machine;
        return machine;
    }

    // The first handler runs before the fork, the other two after it, one in the parent and one in
    // the child.
    Machine() {
        // A child gets the hardware between two requests.
        pthread_atfork([] { instance().mutex.lock(); }, [] { instance().mutex.unlock(); },
                       [] { instance().mutex.unlock(); });
    }
};

auto& installed() { return Machine::instance().controllers; }

// Counts the controllers of the same driver that come earlier: drivers a, b, a get the minors 0,
// 0, 1. A controller not yet in the list gets the number it will have once appended, which is why
// publish() can run first. Removing an earlier one lowers the minors behind it.
int minorOf(const Controller& controller) {
    int minor = 0;
    for (const auto& other : installed()) {
        if (other.get() == &controller) break;
        minor += other->driver == controller.driver;
    }
    return minor;
}

// Picks one above the highest number in use and leaves gaps alone: after hosts 2 and 5 comes 6.
void fillIn(Controller& controller) {
    int host = kFirstHost, major = kFirstMajor, bus = kFirstBus;
    for (const auto& other : installed()) {
        host = std::max(host, other->host + 1);
        major = std::max(major, other->major + 1);
        bus = std::max(bus, other->pci.bus + 1);
        // Controllers of one driver share its major, so a peer's number wins even over one given
        // in the spec.
        if (other->driver == controller.driver) controller.major = other->major;
    }
    if (controller.host < 0) controller.host = host;
    if (controller.major < 0) controller.major = major;
    if (controller.pci.bus < 0) controller.pci.bus = bus;
}

std::string driverFolder(const Controller& controller) { return "/proc/scsi/" + controller.driver; }

std::string hostFile(const Controller& controller) {
    return driverFolder(controller) + "/" + std::to_string(controller.host);
}

void publish(const Controller& controller) {
    // Another process that shares the sandbox may be reading the same file.
    const std::string draft = driverFolder(controller) + "/draft" + std::to_string(getpid());
    mkdir(driverFolder(controller).c_str(), S_IRWXU);
    // The temporary stream is closed at the end of this statement, so the draft is complete before
    // the rename puts it in place in one step.
    std::ofstream(draft) << "Korrid simulated RAID controller\nMajor:" << controller.major << '\n';
    std::rename(draft.c_str(), hostFile(controller).c_str());

    std::ofstream("/proc/modules", std::ios::app) << controller.driver << " 65536 0 - Live\n";
    mknod(nodeName(controller).c_str(), S_IFCHR | S_IRUSR | S_IWUSR, deviceNumber(controller));
}

}  // namespace

void MachineLock::lock() {
    // Only this thread can have stored its own ID, so a stale read cannot match.
    if (owner_.load(std::memory_order_relaxed) == std::this_thread::get_id()) {
        ++depth_;
        return;
    }
    mutex_.lock();
    owner_.store(std::this_thread::get_id(), std::memory_order_relaxed);
    depth_ = 1;
}

void MachineLock::unlock() {
    if (--depth_ > 0) return;
    // Must happen while the mutex is still held; afterwards it could wipe out the ID of the next
    // owner.
    owner_.store(std::thread::id(), std::memory_order_relaxed);
    mutex_.unlock();
}

std::unique_lock<MachineLock> lock() { return std::unique_lock(Machine::instance().mutex); }

Controller& addController(const ControllerSpec& spec) {
    const auto held = lock();
    auto controller = std::make_unique<Controller>(spec);
    fillIn(*controller);
    publish(*controller);
    return *installed().emplace_back(std::move(controller));
}

void removeController(Controller& controller) {
    const auto held = lock();
    // The file name is built from the controller, so this has to come before the object is
    // destroyed.
    unlink(hostFile(controller).c_str());
    std::erase_if(installed(), [&](const auto& other) { return other.get() == &controller; });
}

void removeAllControllers() {
    // Walks over a copy of the list, which the removals therefore do not disturb.
    for (Controller* controller : controllers()) removeController(*controller);
}

std::vector<Controller*> controllers() {
    const auto held = lock();
    std::vector<Controller*> all;
    for (const auto& controller : installed()) all.push_back(controller.get());
    return all;
}

std::string nodeName(const Controller& controller) {
    const auto held = lock();
    return "/dev/" + controller.driver + "-" + std::to_string(minorOf(controller));
}

dev_t deviceNumber(const Controller& controller) {
    const auto held = lock();
    return makedev(controller.major, minorOf(controller));
}

std::vector<Op> opsOf(const std::vector<Request>& requests) {
    std::vector<Op> ops;
    for (const Request& request : requests) ops.push_back(request.op);
    return ops;
}

}  // namespace sim
