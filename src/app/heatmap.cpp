/*
 * Gathers the level's solid boxes and the spots of a run, passes them through a plain text file,
 * and paints them as a PNG seen from above. groundBoxesOf fills the boxes and writeHeatSpots saves
 * them with the spots. readHeatSpots appends to what it is given, so calling it once per file
 * merges several runs. drawHeatmap then takes its frame from viewOf and paints boxes, heat cells
 * and captions in that order, each over the last. Writer and reader share one table of kind words
 * and must agree on the order of the numbers.
 */
#include "app/heatmap.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <memory>
#include <sstream>

#include "engine/core/math.h"
#include "engine/physics/physics.h"
#include "engine/scene/engine.h"

namespace app {

namespace {

// The image is 900 wide and 940 high: the extra 40 rows hold the captions, and the margins leave a
// plot 800 pixels square.
constexpr int kSize = 900, kMargin = 50;
// The picture is this many cells across; a spot spreads over a couple of metres.
constexpr int kCells = 180;
constexpr double kSpreadMetres = 1.5;
// The boxes drawn around the spots: not the whole ground, and no farther off than this.
constexpr float kGround = 200, kAround = 40;

// writeHeatSpots writes these words and readHeatSpots looks them up, so changing one makes spot
// files already written unreadable.
constexpr std::pair<Spot::Kind, const char*> kKinds[] = {
    {Spot::Kind::Damage, "damage"}, {Spot::Kind::Death, "deaths"}, {Spot::Kind::Kill, "kills"}};

// What the picture shows: the spots with room around them, square.
struct View {
    // The corner of least x and z, and the side of the square, in metres.
    float minX, minZ, span;
};

View viewOf(const HeatSpots& s, Spot::Kind kind) {
    float minX = 0, minZ = 0, maxX = 0, maxZ = 0;
    bool any = false;
    auto take = [&](float x0, float z0, float x1, float z1) {
        minX = any ? std::min(minX, x0) : x0;
        minZ = any ? std::min(minZ, z0) : z0;
        maxX = any ? std::max(maxX, x1) : x1;
        maxZ = any ? std::max(maxZ, z1) : z1;
        any = true;
    };
    for (const Spot& p : s.spots)
        if (p.kind == kind) take(p.x, p.z, p.x, p.z);
    // The level's parts near them too (all of them when there is no spot).
    const bool spots = any;
    // Fixed from the spots alone, before the loop widens the bounds; otherwise each box taken
    // would pull in others farther off.
    const float x0 = minX - kAround, x1 = maxX + kAround, z0 = minZ - kAround, z1 = maxZ + kAround;
    for (const GroundBox& b : s.boxes) {
        const float cx = (b.minX + b.maxX) / 2, cz = (b.minZ + b.maxZ) / 2;
        if (b.maxX - b.minX >= kGround || b.maxZ - b.minZ >= kGround) continue;
        if (!spots || (cx > x0 && cx < x1 && cz > z0 && cz < z1)) take(b.minX, b.minZ, b.maxX, b.maxZ);
    }
    // The longer side counts, at least 20 m, plus room: spots 40 m by 10 m give 40 * 1.15 + 6 = 52
    // m. With nothing to show it is 29 m around the origin, so the span is never zero and can be
    // divided by.
    const float span = std::max({maxX - minX, maxZ - minZ, 20.f}) * 1.15f + 6;
    return {(minX + maxX - span) / 2, (minZ + maxZ - span) / 2, span};
}

}  // namespace

std::optional<Spot::Kind> heatKindNamed(const std::string& word) {
    for (const auto& [kind, name] : kKinds)
        if (word == name) return kind;
    return std::nullopt;
}

const char* heatKindName(Spot::Kind kind) {
    for (const auto& [k, name] : kKinds)
        if (k == kind) return name;
    return "";
}

std::vector<GroundBox> groundBoxesOf(eng::Engine& engine) {
    std::vector<GroundBox> boxes;
    for (eng::Collider* c : engine.findComponents<eng::Collider>()) {
        // A CharacterMover is found as a collider too, so it has to be left out by its type.
        if (c->isTrigger() || !c->enabled() || dynamic_cast<eng::CharacterMover*>(c)) continue;
        // A body that is not kinematic is left out, since its place at this moment is not part of
        // the level; colliders with no body or a kinematic one stay.
        if (const eng::RigidBody* body = c->attachedRigidBody(); body && !body->isKinematic()) continue;
        const eng::Bounds b = c->worldBounds();
        boxes.push_back({b.min.x, b.min.z, b.max.x, b.max.z, b.max.y});
    }
    return boxes;
}

std::optional<std::string> writeHeatSpots(const std::string& path, const HeatSpots& s) {
    std::ofstream f(path, std::ios::out | std::ios::trunc);
    auto n = [](float v) { return eng::formatFloat(v); };
    for (const GroundBox& b : s.boxes)
        f << "box " << n(b.minX) << ' ' << n(b.minZ) << ' ' << n(b.maxX) << ' ' << n(b.maxZ) << ' ' << n(b.top) << '\n';
    for (const Spot& p : s.spots)
        f << "spot " << heatKindName(p.kind) << ' ' << n(p.x) << ' ' << n(p.z) << ' ' << n(p.amount) << '\n';
    // Stream errors stick, so this one test covers a failed open and each write above; the flush
    // brings out errors still held in the buffer.
    if (!f || !f.flush()) return "cannot write '" + path + "'";
    return std::nullopt;
}

std::optional<std::string> readHeatSpots(const std::string& path, HeatSpots& into) {
    std::ifstream f(path);
    // A file that cannot be opened counts as empty, not as an error.
    if (!f) return std::nullopt;
    std::string line;
    for (int n = 1; std::getline(f, line); ++n) {
        std::istringstream in(line);
        std::string what, kind;
        in >> what;
        if (what == "box") {
            GroundBox b;
            if (in >> b.minX >> b.minZ >> b.maxX >> b.maxZ >> b.top) {
                into.boxes.push_back(b);
                continue;
            }
        } else if (what == "spot" && in >> kind && heatKindNamed(kind)) {
            Spot p;
            p.kind = *heatKindNamed(kind);
            if (in >> p.x >> p.z >> p.amount) {
                into.spots.push_back(p);
                continue;
            }
        }
        // Reached by an unknown word, a missing or malformed number, and a blank line too. Entries
        // read before the bad line stay in `into`.
        return path + ": line " + std::to_string(n) + " is neither a box nor a spot";
    }
    return std::nullopt;
}

std::optional<std::string> drawHeatmap(const std::string& path, Spot::Kind kind, const HeatSpots& s,
                                       const std::string& title) {
    std::unique_ptr<cairo_surface_t, void (*)(cairo_surface_t*)> surface(
        cairo_image_surface_create(CAIRO_FORMAT_RGB24, kSize, kSize + 40), cairo_surface_destroy);
    std::unique_ptr<cairo_t, void (*)(cairo_t*)> context(cairo_create(surface.get()), cairo_destroy);
    cairo_t* c = context.get();
    cairo_set_source_rgb(c, 1, 1, 1);
    cairo_paint(c);
    const View v = viewOf(s, kind);
    const double scale = (kSize - 2 * kMargin) / v.span;
    auto px = [&](float x) { return kMargin + (x - v.minX) * scale; };
    // Image rows count downward, so z is subtracted: minZ lands on row 890, the bottom of the
    // plot, and the far edge on row 90.
    auto py = [&](float z) { return kSize + 40 - kMargin - (z - v.minZ) * scale; };
    cairo_rectangle(c, kMargin, 40 + kMargin, kSize - 2 * kMargin, kSize - 2 * kMargin);
    cairo_clip(c);
    cairo_set_source_rgb(c, 0.93, 0.93, 0.9);
    cairo_paint(c);
    // Low boxes first, so what stands higher covers the ground it stands on.
    std::vector<GroundBox> boxes = s.boxes;
    std::sort(boxes.begin(), boxes.end(), [](const GroundBox& a, const GroundBox& b) { return a.top < b.top; });
    for (const GroundBox& b : boxes) {
        // Tops at 0 m or below give 0.85, 6 m gives 0.6, and 12 m or more gives 0.35, the darkest.
        const double shade = 0.85 - 0.5 * std::clamp(static_cast<double>(b.top) / 12.0, 0.0, 1.0);
        cairo_set_source_rgb(c, shade, shade, shade * 1.02);
        cairo_rectangle(c, px(b.minX), py(b.maxZ), (b.maxX - b.minX) * scale, (b.maxZ - b.minZ) * scale);
        cairo_fill_preserve(c);
        cairo_set_source_rgb(c, 0.45, 0.45, 0.45);
        cairo_set_line_width(c, 0.6);
        cairo_stroke(c);
    }
    // The spots in cells, each spread over its neighbours.
    const int cells = kCells;
    const float cell = v.span / kCells;
    // The spread in cells: a 100 m view has cells of 0.56 m, so sigma is 2.7 and the reach, two
    // sigmas rounded up, is 6 cells.
    const double sigma = kSpreadMetres / cell;
    const int reach = std::min(24, static_cast<int>(std::ceil(2 * sigma)));
    std::vector<double> heat(static_cast<std::size_t>(cells * cells), 0);
    for (const Spot& p : s.spots) {
        if (p.kind != kind) continue;
        // viewOf leaves at least 3 m beyond each spot of this kind, so its own cell is inside the
        // grid; only the neighbours need the edge test.
        const int i = static_cast<int>((p.x - v.minX) / cell), j = static_cast<int>((p.z - v.minZ) / cell);
        for (int di = -reach; di <= reach; ++di)
            for (int dj = -reach; dj <= reach; ++dj) {
                const int a = i + di, b = j + dj;
                if (a < 0 || b < 0 || a >= cells || b >= cells) continue;
                heat[static_cast<std::size_t>(b * cells + a)] +=
                    p.amount * std::exp(-(di * di + dj * dj) / (2 * sigma * sigma));
            }
    }
    // The floor keeps the division below from being by zero when no spot adds heat.
    const double top = std::max(1e-9, *std::max_element(heat.begin(), heat.end()));
    for (int j = 0; j < cells; ++j)
        for (int i = 0; i < cells; ++i) {
            const double h = heat[static_cast<std::size_t>(j * cells + i)] / top;
            // Cells under a fiftieth of the peak are left out, or the faint tint's base opacity of
            // 0.35 would cover the whole plot.
            if (h < 0.02) continue;
            cairo_set_source_rgba(c, 0.9 + 0.1 * h, 0.85 * h, 0.1 * h, 0.35 + 0.6 * h);
            // A rectangle starts at its upper edge, hence j + 1. Cells are 4.44 pixels wide, and
            // the extra half pixel overlaps neighbours to hide seams.
            cairo_rectangle(c, px(v.minX + static_cast<float>(i) * cell), py(v.minZ + static_cast<float>(j + 1) * cell),
                            cell * scale + 0.5, cell * scale + 0.5);
            cairo_fill(c);
        }
    // The captions lie above the plot, where the clip would cut them away.
    cairo_reset_clip(c);
    double total = 0;
    // Sums the raw amounts, not the heat, which the spreading has multiplied over many cells.
    for (const Spot& p : s.spots) total += p.kind == kind ? p.amount : 0;
    cairo_set_source_rgb(c, 0.1, 0.1, 0.1);
    cairo_select_font_face(c, "sans-serif", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(c, 16);
    cairo_move_to(c, kMargin, 30);
    cairo_show_text(c, title.c_str());
    cairo_set_font_size(c, 12);
    cairo_move_to(c, kMargin, 56);
    const std::string scaleText = std::string(heatKindName(kind)) + ": " +
                                  eng::formatFixed(static_cast<float>(total), 0) + " in all; the picture is " +
                                  eng::formatFixed(v.span, 0) + " m across (x right, z up)" +
                                  (s.boxes.empty() ? "; the level has no solid colliders to draw" : "");
    cairo_show_text(c, scaleText.c_str());
    cairo_surface_flush(surface.get());
    if (cairo_surface_write_to_png(surface.get(), path.c_str()) != CAIRO_STATUS_SUCCESS)
        return "cannot write the heat map '" + path + "'";
    return std::nullopt;
}

}  // namespace app
