#include "RaidLib/MebraLibPlugin.h"

#include "RaidLib/ApiCall.h"
#include "RaidModel/Interface/System.h"

MebraLibPlugin::MebraLibPlugin(EnumMebraLibType type) : MebraLib(type) {
    const MebraDebugTracer scope(type, MEBRA_DEBUG_TRACE_CORE_CONSTRUCT,
                                 "MebraLibPlugin::MebraLibPlugin()");
}

MebraLibPlugin::~MebraLibPlugin() {
    const MebraDebugTracer scope(getMebraLibType(), MEBRA_DEBUG_TRACE_CORE_CONSTRUCT,
                                 "MebraLibPlugin::~MebraLibPlugin()");
}

Ret MebraLibPlugin::getSystemConfigWithProxy(System* proxy, MebraLib* lib) {
    const MebraDebugTracer scope(getMebraLibType(), MEBRA_DEBUG_TRACE,
                                 "MebraLibPlugin::getSystemConfigWithProxy()");
    const auto buildIntoProxy = [&](System& system, Ret& ret) {
        system.setProxy(proxy);
        system.buildChildren(lib, ret);
        return true;
    };
    return ApiCall(getMebraLibType()).guard([&] {
        Ret ret;
        rebuild(buildIntoProxy, ret);
        return ret;
    });
}
