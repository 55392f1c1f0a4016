/*
 * Traces construction, copying and destruction of the tree's root, and leaves both filling it and
 * counting controllers to LinuxVelkConfigBuilder.
 */
#include "velk/VelkSystem.h"

#include "transport/LinuxVelkConfigBuilder.h"

namespace {

void traceLife(const char* name) {
    const MebraDebugTracer scope(EnumMebraLibType::Velk, MEBRA_DEBUG_TRACE_IMPL_CONSTRUCT, name);
}

}  // namespace

VelkSystem::VelkSystem() : System(EnumMebraLibType::Velk) { traceLife("VelkSystem::VelkSystem()"); }

// The parameter has no name because the base is built from the library type alone, just as in the
// default constructor.
VelkSystem::VelkSystem(const VelkSystem&) : System(EnumMebraLibType::Velk) {
    traceLife("VelkSystem::VelkSystem(const VelkSystem &)");
}

VelkSystem::~VelkSystem() { traceLife("VelkSystem::~VelkSystem()"); }

void VelkSystem::buildChildren(MebraLib*, Ret&) { LinuxVelkConfigBuilder::buildSystem(this); }

std::uint32_t VelkSystem::getControllerCount(MebraLib*, Ret&) {
    return LinuxVelkConfigBuilder::getControllerCount();
}
