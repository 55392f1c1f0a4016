#pragma once

#include <dlfcn.h>

namespace sim {

/// The C library's own version of a function that the simulator stands in front of.
template <auto Function>
auto next(const char* name) {
    static const auto real = reinterpret_cast<decltype(Function)>(dlsym(RTLD_NEXT, name));
    return real;
}

}  // namespace sim

#define NEXT(function) sim::next<&::function>(#function)
