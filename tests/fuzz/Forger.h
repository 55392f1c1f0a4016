#pragma once

#include <vector>

#include "simulator/Controller.h"

/// For the targets on a controller's replies. The simulator answers as ever, and an input is a list
/// of forgeries: "to this question, put these bytes at that offset of the reply", or "fail it". The
/// mutator makes them from the genuine replies, so the rest of the conversation stays credible.
///
/// Such a target defines kVariants and play(), in place of seeds() and consume().
class Forger {
public:
    virtual ~Forger() = default;

    /// From now on, the replies to these requests are the input's. No list means all requests.
    virtual void takeOver(sim::Controller& controller, std::vector<sim::Op> ops = {}) = 0;
};

/// How many kinds of hardware play() knows.
extern const unsigned kVariants;

/// Sets up that hardware, lets the forger take over, and uses the library.
void play(unsigned variant, Forger& forger);
