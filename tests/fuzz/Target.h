#pragma once

// What the fuzz targets share. Each defines seeds() and consume(), or leaves both to the Forger.
//
// With no argument, or with corpus folders, a target's program fuzzes from its seeds on. Given
// files, such as the input that a finding leaves behind, it runs just those.

#include <string>
#include <vector>

#include "simulator/Bytes.h"

/// Valid inputs to start from.
std::vector<sim::Bytes> seeds();

/// Puts one input through the library.
void consume(sim::Bytes input);

/// Reports a finding unless the promise holds.
void require(bool holds, const char* promise);

/// Creates or replaces a file in the sandbox, and returns its path.
std::string scratchFile(const std::string& name, const sim::Bytes& contents);

/// libFuzzer's own mutations, for a mutator to build on. Returns the new size.
extern "C" std::size_t LLVMFuzzerMutate(std::uint8_t* data, std::size_t size, std::size_t room);
