#include "RaidModel/Interface/System.h"

#include <algorithm>

#include "RaidModel/Interface/controller/Adapter.h"

System::System(EnumMebraLibType libType) : family_(libType) {
    const auto scope = traceScope("System::System()");
}

System::~System() {
    const auto scope = traceScope("System::~System()");
    deleteAllChildren();
}

void System::addChild(RaidObject* child) {
    const osThreadLockerGrabber locked(lock_);
    if (proxy_) return proxy_->addChild(child);
    RaidObject::addChild(child);
}

void System::addChild(RaidObject* child, std::uint32_t index) {
    const osThreadLockerGrabber locked(lock_);
    if (proxy_) return proxy_->addChild(child, index);
    RaidObject::addChild(child, index);
}

void System::descendantAdded(RaidObject* descendant) {
    Adapter* adapter = objectCast<Adapter>(descendant);
    if (!adapter) return;
    const auto firstOfLaterType = std::ranges::find_if(adapters_, [&](const Adapter* filed) {
        return filed->getMebraLibType() > adapter->getMebraLibType();
    });
    adapters_.insert(firstOfLaterType, adapter);
}

void System::buildChildrenForSingleAdapter(MebraLib*, std::uint32_t, Ret& ret) {
    ret.setReturn(Ret::kNotSupported);
}

std::uint32_t System::getControllerCount(MebraLib*, Ret& ret) {
    ret.setReturn(Ret::kNotSupported);
    return 0;
}

void System::DeleteAdapters(EnumMebraLibType libType) {
    const osThreadLockerGrabber locked(lock_);
    std::erase_if(adapters_, [&](Adapter* adapter) {
        if (adapter->getMebraLibType() != libType) return false;
        deleteChild(adapter);
        return true;
    });
}
