#pragma once

#include <sys/types.h>

#include <atomic>
#include <mutex>
#include <thread>

#include "simulator/Controller.h"
#include "simulator/Sandbox.h"

/// The simulated machine: a driver with its controllers, and their drives and enclosures.
///
///     sim::Controller& controller = sim::addController();
///     const auto disks = controller.addDisks(3);
///     controller.addArray(sim::Level::Raid1, {disks[0], disks[1]});
///     controller.makeSpare(*disks[2]);
///     controller.fail({sim::Op::WriteMetadata, disks[1]});
///
/// The hardware lives in the process's memory: a forked child goes on with a copy of its own.
namespace sim {

/// Publishes a controller under /proc/scsi and makes its device node. A driver's hosts are listed
/// in the order added, so with one driver the adapter IDs are 0, 1, ... in that order.
Controller& addController(const ControllerSpec& spec = {});
/// Withdraws and destroys it. Its device node stays behind.
void removeController(Controller& controller);
void removeAllControllers();
std::vector<Controller*> controllers();

/// "/dev/pelnor-0"
std::string nodeName(const Controller& controller);
dev_t deviceNumber(const Controller& controller);

/// A recursive lock that the thread which forks holds across fork(), and releases on both sides:
/// a std::recursive_mutex cannot be unlocked in the child, whose thread has another kernel ID.
class MachineLock {
public:
    void lock();
    void unlock();

private:
    std::mutex mutex_;
    std::atomic<std::thread::id> owner_;
    int depth_ = 0;  ///< touched by the owner only
};

/// Requests and the operations of Controller take this lock themselves. Hold it to touch data
/// members while another thread may be sending requests.
[[nodiscard]] std::unique_lock<MachineLock> lock();

/// What the requests asked for, in order.
std::vector<Op> opsOf(const std::vector<Request>& requests);

}  // namespace sim
