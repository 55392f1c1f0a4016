#pragma once

/// The first of these guards in a process calls MebraLib::Init(), and MebraLib::Finish() when it
/// goes. Every later one does nothing.
class MebraLibInit {
public:
    MebraLibInit();
    MebraLibInit(const MebraLibInit&) = delete;
    MebraLibInit& operator=(const MebraLibInit&) = delete;
    ~MebraLibInit();

protected:
    static bool isInstance;
    const bool owner;
};
