// `batch --heatmap FILE.png`: where things happened over a batch's runs,
// drawn on the level seen from above. The level is its colliders' boxes on
// the ground (x across, z up the picture), shaded by how high they reach;
// over them, the spots of one kind (app/run_record.h's Spot) summed over
// the runs into cells, each spread over a metre and a half around it, from
// transparent through red to yellow at the most. The picture frames the
// spots and the level's parts within 40 m of them.
//
// The runs are children of the batch (app/batch_runner.h), so each writes
// its spots to a file of its own, and the first also the level's boxes:
//
//   box MINX MINZ MAXX MAXZ TOP        (one per solid collider)
//   spot damage|death|kill X Z AMOUNT  (one per spot)
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "app/run_record.h"

namespace eng {
class Engine;
}

namespace app {

// The box of a collider on the ground, and the height its top reaches.
struct GroundBox {
    float minX = 0, minZ = 0, maxX = 0, maxZ = 0, top = 0;
};

struct HeatSpots {
    std::vector<GroundBox> boxes;
    std::vector<Spot> spots;
};

// "damage", "deaths", "kills" to a kind; empty for another word.
std::optional<Spot::Kind> heatKindNamed(const std::string& word);
const char* heatKindName(Spot::Kind kind);

// The solid colliders of the scene as it is (not triggers, not the moving
// bodies of enemies, cars and the player).
std::vector<GroundBox> groundBoxesOf(eng::Engine& engine);

// The file a run writes, and all those of a batch read back together (a
// missing file adds nothing); the reason when one cannot be written or read.
std::optional<std::string> writeHeatSpots(const std::string& path, const HeatSpots& spots);
std::optional<std::string> readHeatSpots(const std::string& path, HeatSpots& into);

// Draws the spots of `kind` on the boxes; `title` tops the picture.
std::optional<std::string> drawHeatmap(const std::string& path, Spot::Kind kind, const HeatSpots& spots,
                                       const std::string& title);

}  // namespace app
