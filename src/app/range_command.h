// `shooter range`: runs the firing range headless and prints what happened.
//
//   shooter range [--seed N] [--seconds S] [--log FILE] [--quiet]
//
//   --seed N      seed of the engine's random generator (default 1)
//   --seconds S   simulated seconds to run, above 0 (default 20)
//   --log FILE    write the log lines to FILE instead of the standard output
//   --quiet       leave the log lines out of the standard output
//
// Output: the engine log lines as they are written, then the summary, one
// "name: value" line each:
//
//   summary
//   shots fired: 1121 (simple 561, penetrating 560)
//   hits: 1187
//   hits by tag: Untagged 61, Concrete 310, Wood 220, ...
//   impacts by surface: BODY 40, CONCRETE 200, WOOD 90, METAL 60, GLASS 30, SENTRYGUN 0
//   marks by surface: BODY 38, CONCRETE 260, WOOD 180, METAL 61, GLASS 30, SENTRYGUN 9
//   damage dealt: 23740
//   score: 3150
//   wrecks spawned: 2
//   receivers: Ragdoll enemy 1: 10 hit points; Crate: gone; ...
//   simulated time: 20 s
//   wall time: 0.412 s
//
// Hits count "ApplyDamage" deliveries to the range's targets by the tag a
// target was placed with; impacts are the simple bullets' impact objects,
// marks the penetrating bullets' entry and exit marks. The same seed and
// seconds give the same output byte for byte, except the wall time, which
// is always the last line.
#pragma once

#include <iosfwd>

#include "app/command_line.h"

namespace app {

int runRange(CommandArgs args, std::ostream& out, std::ostream& err);

}  // namespace app
