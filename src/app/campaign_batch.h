// `shooter batch campaign`: whole campaigns, one per seed, each as `shooter
// campaign` plays it (levels 0 to 8 from the main menu on a fresh store,
// then the wave level), and how far they got.
//
//   shooter batch campaign [--seed N] [--runs N] [--jobs J] [--gun N] [--seconds S]
//                          [--reward-delay S] [--no-rewards] [--content DIR]
//
//   batch campaign: levels 0 to 9 in order, gun kept, 100 runs, seeds 1 to 100
//   all completed: 97 of 100 = 97.0 % (95 % interval 91.5 % to 99.0 %)
//
//   level  reached  completed (95 % interval of all runs)        level time (s): median   p10   p90  ended there
//   0      100      100 of 100 = 100.0 % (96.3 % to 100.0 %)                       45.5  ...
//
// A level is reached when the one before it was completed; its time is its
// own (from the menu that led to it), over the runs that completed it; "ended
// there" counts the outcomes of the runs that stopped at it. --seconds
// holds for each level. The runs fork as a batch's do (app/batch_runner.h).
#pragma once

#include <iosfwd>

#include "app/command_line.h"

namespace app {

int runCampaignBatch(CommandArgs args, std::ostream& out, std::ostream& err);

}  // namespace app
