#pragma once

#include <chrono>
#include <string>

/// Keeps a process that has libVelkSim.so loaded away from the machine it runs on.
///
/// /proc/scsi, /proc/modules, the controllers' device nodes, /run, /var/log, /var/lock and
/// /MebraLock* lead to a private folder, and the library's semaphore key to a private key. Use
/// those names as they are, with the C library or file streams: every call that names a path,
/// its *at and 64-bit forms too, is led, but a name relative to a folder's descriptor stays under
/// that folder. Children share both, also across exec, and the process that made them removes
/// them when it exits.
namespace sim::sandbox {

/// Where a name really is, for programs that run outside the sandbox. Other names stay as they are.
std::string realPath(const std::string& name);

/// The library's semaphore: 1 free, 0 held, -1 not there.
int semaphoreValue();
/// How many threads of all processes are waiting for it.
int semaphoreWaiters();
void removeSemaphore();
/// Removes it, and gives the next one the ID 0, as a machine does that has just started.
void numberSemaphoreZero();

// The clock is what time() and gettimeofday() answer. A forked child goes on with a copy of it.
// The clocks and sleeps of std::chrono and std::this_thread stay real.

/// The time since 1970.
std::chrono::microseconds now();
void advanceClock(std::chrono::microseconds by);
/// Sets the clock, which from then on moves only by advanceClock() and skipped sleeps.
void freezeClock(std::chrono::microseconds at = now());

/// Makes sleep(), usleep() and a select() on no descriptors advance the clock and return at once.
void skipSleeps(bool skip = true);
/// The sum of the sleeps skipped so far.
std::chrono::microseconds skippedSleep();

}  // namespace sim::sandbox
