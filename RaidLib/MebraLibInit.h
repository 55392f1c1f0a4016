#pragma once

#include <atomic>

/// The first of these guards in a process calls MebraLib::Init(), and MebraLib::Finish() when it
/// goes. Every later one does nothing, also when two threads make their guards at once.
class MebraLibInit {
public:
    MebraLibInit();
    MebraLibInit(const MebraLibInit&) = delete;
    MebraLibInit& operator=(const MebraLibInit&) = delete;
    ~MebraLibInit();

protected:
    static std::atomic<bool> isInstance;
    const bool owner;
};
