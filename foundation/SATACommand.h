#pragma once

/// The argument of sataPassThruCommand(). No controller family takes one, so it has no contents.
class SATACommand {};
