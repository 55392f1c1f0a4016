#pragma once

// What the operations of MebraLibPlugin, in methods/, are made of. Not for hosts.

#include "RaidLib/ApiCall.h"
#include "RaidLib/MebraLibPlugin.h"
#include "RaidModel/Interface/RaidObject.h"

/// One operation made of a lambda for each class.
template <typename... Lambdas>
struct ByClass : Lambdas... {
    using Lambdas::operator()...;
};

template <typename... Lambdas>
ByClass(Lambdas...) -> ByClass<Lambdas...>;

/// Calls `operation` with the object as the first of the classes that it is an instance of.
template <typename Node, typename... Others, typename Operation>
Ret MebraLibPlugin::callAs(RaidObject& object, Operation operation) {
    if (Node* node = objectCast<Node>(&object)) return operation(*node);
    if constexpr (sizeof...(Others) > 0) {
        return callAs<Others...>(object, operation);
    } else {
        return wrongClass();
    }
}

/// An ordinary operation: scope, lookup, class test, call and exception handler.
template <typename... Nodes, typename Operation>
Ret MebraLibPlugin::forwardTo(const char* scope, const Addr& addr, Operation operation,
                              DebugMask mask) {
    return withObject(
        scope, addr, [&](RaidObject& object) { return callAs<Nodes...>(object, operation); }, mask);
}
