#pragma once

#include <cstdint>

/// Byte 1 of Opcode::Service.
enum ServiceFunction : std::uint8_t { kDeleteArray = 2, kRecreateDevice = 4, kVerifyDevice = 5 };

/// Byte 1 of Opcode::ManageDrive.
enum ManageDriveFunction : std::uint8_t { kChangeDrive = 0, kCreateSpare = 1, kDeleteSpare = 2 };
