#include "RaidLib/MebraLib.h"

#include <memory>

#include "RaidLib/ApiCall.h"
#include "RaidModel/Interface/System.h"
#include "RaidModel/Interface/xml/XMLWriter.h"
#include "foundation/HandedTexts.h"
#include "foundation/log/DebugStates.h"
#include "foundation/log/LibTypeLock.h"
#include "foundation/log/Log.h"

MebraLib::MebraLib(EnumMebraLibType type) : type_(type) {
    try {
        doMebraDebugInitialization(type_);
    } catch (...) {
        MebraErrorPrintf(type_, __FILE__, __LINE__,
                         "*** Exception Caught: MebraLib::MebraLib() ***");
    }
}

MebraLib::~MebraLib() {
    try {
        doMebraDebugCleanup(type_);
    } catch (...) {
        MebraErrorPrintf(type_, __FILE__, __LINE__,
                         "*** Exception Caught: MebraLib::~MebraLib() ***");
    }
}

Ret MebraLib::getSystemConfig() {
    const MebraDebugTracer scope(type_, MEBRA_DEBUG_TRACE, "MebraLib::getSystemConfig()");
    return ApiCall(type_).guard([&] {
        Ret ret;
        rebuildAll(ret);
        return ret;
    });
}

Ret MebraLib::getSystemConfigForSingleAdapter(unsigned long adapterID) {
    const MebraDebugTracer scope(type_, MEBRA_DEBUG_TRACE,
                                 "MebraLib::getSystemConfigForSingleAdapter()");
    const auto buildOne = [&](System& system, Ret& ret) {
        system.buildChildrenForSingleAdapter(this, adapterID, ret);
        return ret.getReturn() != Ret::kNotSupported;
    };
    return ApiCall(type_).guard([&] {
        Ret ret;
        rebuild(buildOne, ret);
        return ret;
    });
}

Ret MebraLib::getSystemConfig(char** pXmlOUT) {
    return handOutConfig("MebraLib::getSystemConfig(char** pXmlOUT)", Source::Controllers, pXmlOUT);
}

Ret MebraLib::getCachedSystemConfig(char** pXmlOUT) {
    return handOutConfig("MebraLib::getCachedSystemConfig(char** pXmlOUT)", Source::Cache, pXmlOUT);
}

Ret MebraLib::handOutConfig(const char* scopeName, Source source, char** pXmlOUT) {
    const MebraDebugTracer scope(type_, MEBRA_DEBUG_TRACE, scopeName);
    const ApiCall call(type_);
    return call.guard([&] {
        if (!pXmlOUT) return call.badParameter("pXmlOUT==NULL");

        Ret ret;
        const bool cached = source == Source::Cache && curSystem && curSystem->getChildCount() > 0;
        if (!cached && !rebuildAll(ret)) return ret;

        XMLWriter writer;
        writer.writeTree(curSystem.GetSystem());
        if (!writer.handOver(pXmlOUT)) return call.noResource("*pXmlOUT = new char[buffSize]");
        if (source == Source::Controllers) MebraConfigPrintf(type_, *pXmlOUT);
        return ret;
    });
}

bool MebraLib::rebuildAll(Ret& ret) {
    const auto buildAll = [this](System& system, Ret& outcome) {
        system.buildChildren(this, outcome);
        return true;
    };
    return rebuild(buildAll, ret);
}

bool MebraLib::rebuild(const Build& build, Ret& ret) {
    std::unique_ptr<System> system(tryNewSystem());
    if (!system) {
        ret = ApiCall(type_).noResource("pNewSystem = newSystem()");
        return false;
    }
    if (!build(*system, ret)) return false;
    curSystem = system.release();
    return true;
}

System* MebraLib::tryNewSystem() noexcept {
    try {
        return newSystem();
    } catch (...) {
        return nullptr;
    }
}

Ret MebraLib::getControllerCount(unsigned long& countOUT) {
    const LibTypeLock locked(type_);
    const ApiCall call(type_);
    return call.guard([&] {
        if (!curSystem) return call.badParameter("curSystem==NULL");
        Ret ret;
        countOUT = curSystem->getControllerCount(this, ret);
        return ret;
    });
}

Adapter* MebraLib::getAdapter(unsigned long index) const {
    const LibTypeLock locked(type_);
    return curSystem ? curSystem->getAdapter(index) : nullptr;
}

unsigned long MebraLib::getNumAdapters() const {
    const LibTypeLock locked(type_);
    return curSystem ? curSystem->getNumAdapters() : 0;
}

Ret MebraLib::freeBuffer(void* buffer) {
    HandedTexts::release(static_cast<char*>(buffer), "MebraLib::freeBuffer()");
    return Ret();
}

void MebraLib::Init() { startDebugging(); }

void MebraLib::Finish() { stopDebugging(); }
