/*
 * Turns each kind of failure into one error entry and the Ret that goes with it. The entry is
 * filed under the library type given at construction and the caller's place, which the defaulted
 * Where argument supplies. Some failures share a code, and then the entry alone tells them apart.
 */
#include "RaidLib/ApiCall.h"

#include "foundation/log/Log.h"

Ret ApiCall::badParameter(const char* what, Where where) const {
    // The printed value is a constant 0, so `what` has to identify the parameter.
    MebraErrorPrintf(type_, where.file, where.line, "*** Bad Parameter: %s, paramValue=%d ***",
                     what, 0);
    return Ret(Ret::kBadParameter);
}

Ret ApiCall::noTree(Where where) const {
    MebraErrorPrintf(type_, where.file, where.line, "*** Bad Parameter: curSystem==NULL ***");
    return Ret(Ret::kBadParameter);
}

Ret ApiCall::notFound(const Addr& addr, Where where) const {
    MebraErrorPrintf(type_, where.file, where.line,
                     "*** Object Not Found (adapterID=0x%08x, channelID=0x%08x, deviceID=0x%08x, "
                     "logicalDriveID=0x%08x, arrayID=0x%08x) ***",
                     addr.getAdapterID(), addr.getChannelID(), addr.getDeviceID(),
                     addr.getLogicalDriveID(), addr.getArrayID());
    return Ret(Ret::kObjectNotFound);
}

Ret ApiCall::noResource(const char* what, Where where) const {
    MebraErrorPrintf(type_, where.file, where.line, "*** Resource Error: %s ***", what);
    return Ret(Ret::kResourceFailure);
}

// guard() comes here for std::bad_alloc; going through noResource() makes that answer -3.
Ret ApiCall::outOfMemory(Where where) const { return noResource("std::bad_alloc", where); }

Ret ApiCall::exceptionCaught(Where where) const {
    MebraErrorPrintf(type_, where.file, where.line, "*** Exception Caught ***");
    return Ret(Ret::kException);
}
