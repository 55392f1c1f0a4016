#pragma once

#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>

/// What `print` writes to the stream it is given.
std::string printedBy(const std::function<void(FILE*)>& print);

/// What `action` writes to standard error while `universalDebugFlag` holds `flags`.
std::string diagnosticsOf(std::uint32_t flags, const std::function<void()>& action);
