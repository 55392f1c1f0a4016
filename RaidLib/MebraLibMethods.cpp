#include "RaidLib/MebraLibMethods.h"

#include "RaidModel/Interface/System.h"

namespace {

constexpr const char* pInvalidObjectString = "addrIN identified invalid object type";

}  // namespace

Ret MebraLibPlugin::withObject(const char* scopeName, const Addr& addr,
                               const std::function<Ret(RaidObject&)>& operation, DebugMask mask) {
    const MebraDebugTracer scope(getMebraLibType(), mask, scopeName);
    const ApiCall call(getMebraLibType());
    return call.guard([&] {
        if (!curSystem) return call.noTree();
        RaidObject* object = curSystem->getChild(addr, true);
        return object ? operation(*object) : call.notFound(addr);
    });
}

Ret MebraLibPlugin::wrongClass() const {
    return ApiCall(getMebraLibType()).badParameter(pInvalidObjectString);
}
