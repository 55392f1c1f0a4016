#pragma once

#include <cstdint>
#include <ostream>

#include <gmock/gmock.h>

#include "foundation/Ret.h"

void PrintTo(const Ret& ret, std::ostream* out);

/// A result with this return code, whatever its other words hold.
testing::Matcher<const Ret&> HasCode(std::int32_t code);

/// Return code 0.
testing::Matcher<const Ret&> IsSuccess();

/// Return code -2 with this API code.
testing::Matcher<const Ret&> IsRefusal(std::int32_t apiCode);
