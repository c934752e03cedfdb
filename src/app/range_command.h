// `shooter range`: runs the firing range headless and prints what happened.
//
//   shooter range [--seed N] [--seconds S] [--log FILE] [--quiet] [--content DIR]
//
//   --seed N      seed of the engine's random generator (default 1)
//   --seconds S   simulated seconds to run, above 0 (default 20)
//   --log FILE    write the log lines to FILE instead of the standard output
//   --quiet       leave the log lines out of the standard output
//   --content DIR read the content files from DIR (default: the source tree's
//                 content/); a missing, empty or broken one exits 2
//
// Output: the engine log lines as they are written, then the summary, one
// "name: value" line each:
//
//   summary
//   shots fired: 710 (simple 355, penetrating 355)
//   hits: 746
//   hits by tag: Untagged 47, Concrete 298, Wood 93, Metal 80, Glass 35, SentryGun 55, Enemy 98, Cardboard 40
//   impacts by surface: BODY 54, CONCRETE 164, WOOD 36, METAL 39, GLASS 17, SENTRYGUN 0
//   marks by surface: BODY 44, CONCRETE 201, WOOD 75, METAL 41, GLASS 18, SENTRYGUN 30
//   damage dealt: 14920
//   score: 1990
//   wrecks spawned: 2
//   receivers: Ragdoll enemy 1: 10 hit points; Crate: gone; ...; Health pool: 60 of 60 hit points
//   simulated time: 20 s
//   wall time: 0.018 s
//
// The log lines are the engine's; the range adds one per hit: "hit Crate
// (Wood) for 20 at 1.25 s". Hits count "ApplyDamage" deliveries to what the
// range placed (targets, walls, ground) by the tag it was placed with;
// damage dealt is what the bullets sent; impacts are the simple bullets'
// impact objects, marks the penetrating bullets' entry and exit marks; the
// score is what the score manager reached (the muzzle stops 2 s before the
// end, so no points are still being collected); receivers give each damage
// receiver's state at the end. The same seed and seconds give the same
// output byte for byte, except the wall time, which is always the last line.
// --log and --quiet together: the file gets the lines, the output does not.
// On a terminal, a run longer than two seconds of wall time shows one line
// on the standard error ("simulated 5325 s, 223956 hits"), rewritten in
// place. Exit codes: 0 done; 1 the log file or the output could not be
// written; 2 the command line does not fit (the reason and the usage).
#pragma once

#include <iosfwd>

#include "app/command_line.h"

namespace app {

int runRange(CommandArgs args, std::ostream& out, std::ostream& err);

}  // namespace app
