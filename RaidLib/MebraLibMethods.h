#pragma once

// What the operations of MebraLibPlugin, in methods/, are made of. Not for hosts.

#include <optional>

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

/// Calls `operation` with the object as the first of the classes that it is an instance of. Nothing
/// if it is none of them, or null.
template <typename Node, typename... Others, typename Operation>
std::optional<Ret> tryAs(RaidObject* object, Operation operation) {
    if (Node* node = objectCast<Node>(object)) return operation(*node);
    if constexpr (sizeof...(Others) > 0) return tryAs<Others...>(object, operation);
    return std::nullopt;
}

/// The same, with the library's logged refusal for an object of another class.
template <typename... Nodes, typename Operation>
Ret MebraLibPlugin::callAs(RaidObject& object, Operation operation) {
    const std::optional<Ret> ret = tryAs<Nodes...>(&object, operation);
    return ret ? *ret : wrongClass();
}

/// An ordinary operation: scope, lookup, class test, call and exception handler.
template <typename... Nodes, typename Operation>
Ret MebraLibPlugin::forwardTo(const char* scope, const Addr& addr, Operation operation,
                              DebugMask mask) {
    return withObject(
        scope, addr, [&](RaidObject& object) { return callAs<Nodes...>(object, operation); }, mask);
}
