#include "RaidModel/Interface/RefSystem.h"

#include <utility>

#include "RaidModel/Interface/System.h"
#include "foundation/log/Log.h"

namespace {

MebraDebugTracer traceScope(const char* name) {
    return MebraDebugTracer(EnumMebraLibType::None, MEBRA_DEBUG_TRACE_CORE_CONSTRUCT, name);
}

}  // namespace

RefSystem::RefSystem() { const auto scope = traceScope("RefSystem::RefSystem()"); }

RefSystem::RefSystem(System* system) {
    const auto scope = traceScope("RefSystem::RefSystem(System * pSystemIN)");
    Set(system);
}

RefSystem::RefSystem(const RefSystem& other) {
    const auto scope = traceScope("RefSystem::RefSystem(const RefSystem &right)");
    Set(other);
}

RefSystem::~RefSystem() {
    const auto scope = traceScope("RefSystem::~RefSystem()");
    DecrementRefCount();
    MebraTracePrintf(EnumMebraLibType::None, MEBRA_DEBUG_TRACE_CORE_CONSTRUCT, "# RaidObjects = %u",
                     globalRaidObjectCounter);
}

RefSystem& RefSystem::operator=(System* system) {
    Set(system);
    return *this;
}

RefSystem& RefSystem::operator=(const RefSystem& other) {
    Set(other);
    return *this;
}

void RefSystem::Set(System* system) {
    const auto scope = traceScope("RefSystem::Set(System * pSystemIN)");
    if (system == system_) return;
    DecrementRefCount();
    if (!system) return;

    const osThreadLockerGrabber locked(system->lock_);
    ++system->references_;
    system_ = system;
}

void RefSystem::Set(const RefSystem& other) {
    const auto scope = traceScope("RefSystem::Set(const RefSystem &right)");
    Set(other.system_);
}

void RefSystem::Release() {
    const auto scope = traceScope("RefSystem::Release()");
    DecrementRefCount();
}

void RefSystem::DecrementRefCount() {
    const auto scope = traceScope("RefSystem::DecrementRefCount()");
    System* system = std::exchange(system_, nullptr);
    if (!system) return;
    {
        const osThreadLockerGrabber locked(system->lock_);
        if (system->references_ == 0 || --system->references_ > 0) return;
        system->deleteAllChildren();
    }
    delete system;  // the lock is part of it, so only now
}
