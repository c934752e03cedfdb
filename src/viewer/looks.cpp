/*
 * Chooses flat colours by looking for words in an object's name, its tag or the name of the enemy
 * it belongs to. Each table is searched from the top and the first match wins, so the order of the
 * rows is their priority. Names are matched by a case-sensitive search anywhere in the text, while
 * a tag must equal its word exactly.
 */
#include "viewer/looks.h"

#include <string_view>

#include "engine/scene/scene_object.h"

namespace viewer {

namespace {

struct Look {
    std::string_view word;
    eng::Color colour;
};

constexpr eng::Color kConcrete{0.62f, 0.6f, 0.56f, 1}, kWood{0.56f, 0.38f, 0.2f, 1};
constexpr eng::Color kMetal{0.46f, 0.5f, 0.55f, 1}, kRubber{0.08f, 0.08f, 0.09f, 1};

// Parts stand before the things they belong to: "Buggy Wheel" meets "Wheel" first and gets the
// rubber colour, not the buggy's orange. A new row must go above any more general word its names
// may also contain.
constexpr Look kByName[] = {
    {"Ground", {0.4f, 0.47f, 0.28f, 1}},
    {"Hedge", {0.18f, 0.4f, 0.16f, 1}},
    {"Crate", kWood},
    {"Door", kWood},
    {"Shed", kWood},
    {"Wheel", kRubber},
    {"Blades", kRubber},
    {"Skull", {0.92f, 0.9f, 0.82f, 1}},
    {"Shell", {0.86f, 0.66f, 0.22f, 1}},
    {"Building", {0.68f, 0.52f, 0.42f, 1}},
    {"Wreck", {0.5f, 0.3f, 0.18f, 1}},
    {"Tank", {0.33f, 0.38f, 0.24f, 1}},
    {"Buggy", {0.85f, 0.4f, 0.1f, 1}},
    {"Package Car", {0.75f, 0.7f, 0.2f, 1}},
    {"Body", {0.3f, 0.36f, 0.26f, 1}},
    {"Pickup", {0.14f, 0.14f, 0.16f, 1}},
    {"Lift", kMetal},
    {"Laser Dot", {1, 0.1f, 0.1f, 1}},
    {"Marker", {1, 0.3f, 0.2f, 1}},
};

// Glass is the one look in lookOf's tables with an alpha below 1, which sends its faces to the
// scene batch's see-through list.
constexpr Look kByTag[] = {
    {"Concrete", kConcrete}, {"Wood", kWood}, {"Metal", kMetal}, {"Glass", {0.62f, 0.8f, 0.9f, 0.45f}},
    {"Ladder", kWood},
};

// An enemy's parts: head, arms, legs, the rest.
struct Kind {
    std::string_view word;
    eng::Color head, arms, legs, body;
};
// An enemy whose name holds two of these words takes the upper row, so "Zombie Boss" is coloured
// as a boss.
constexpr Kind kKinds[] = {
    {"Boss", {0.55f, 0.12f, 0.1f, 1}, {0.5f, 0.14f, 0.1f, 1}, {0.25f, 0.08f, 0.08f, 1}, {0.4f, 0.1f, 0.08f, 1}},
    {"Zombie", {0.5f, 0.62f, 0.4f, 1}, {0.48f, 0.6f, 0.38f, 1}, {0.2f, 0.24f, 0.36f, 1}, {0.45f, 0.33f, 0.22f, 1}},
    {"Soldier", {0.85f, 0.66f, 0.52f, 1}, {0.32f, 0.37f, 0.22f, 1}, {0.26f, 0.3f, 0.18f, 1}, {0.32f, 0.37f, 0.22f, 1}},
};

bool has(std::string_view text, std::string_view word) { return text.find(word) != std::string_view::npos; }

// Built on the first call and kept, so the walk up the ancestors does not make a new name at every
// step.
const eng::Name& enemyTag() {
    static const eng::Name tag("Enemy");
    return tag;
}

// The topmost of the object and its ancestors tagged as an enemy.
const eng::SceneObject* enemyOf(const eng::SceneObject& o) {
    // The walk goes on to the root after a match, so a higher enemy replaces a lower one. Stopping
    // early would let a tagged limb give its own name to the search for a kind.
    const eng::SceneObject* enemy = nullptr;
    for (const eng::Transform* t = &o.transform(); t; t = t->parent())
        if (t->object().tag() == enemyTag()) enemy = &t->object();
    return enemy;
}

}  // namespace

eng::Color lookOf(const eng::SceneObject& object, eng::Color material) {
    // One channel below 1 is enough for the material to win, alpha included: white at half alpha
    // comes back unchanged.
    if (material.r < 1 || material.g < 1 || material.b < 1 || material.a < 1) return material;
    const std::string_view name = object.name();
    // An enemy whose name holds none of the kinds falls through to the name and tag tables like
    // any other object.
    if (const eng::SceneObject* enemy = enemyOf(object))
        for (const Kind& k : kKinds)
            if (has(enemy->name(), k.word)) {
                if (has(name, "Head")) return k.head;
                // Case matters here: "LeftArm" matches, but "Forearm" does not and gets the body's
                // colour.
                if (has(name, "Arm") || has(name, "Claw")) return k.arms;
                if (has(name, "Leg")) return k.legs;
                return k.body;
            }
    for (const Look& l : kByName)
        if (has(name, l.word)) return l.colour;
    const std::string& tag = object.tag().str();
    for (const Look& l : kByTag)
        if (tag == l.word) return l.colour;
    return material;
}

eng::Color particleLookOf(const eng::SceneObject& object) {
    // Some words are listed in both cases because the search tells them apart; "park" and "xplo"
    // drop the first letter and so cover "Spark" and "spark", "Explosion" and "explosion" with one
    // row each.
    static constexpr Look kEffects[] = {
        {"Blood", {0.6f, 0.02f, 0.02f, 1}}, {"blood", {0.6f, 0.02f, 0.02f, 1}},   {"Smoke", {0.5f, 0.5f, 0.52f, 1}},
        {"smoke", {0.5f, 0.5f, 0.52f, 1}},  {"park", {1, 0.85f, 0.3f, 1}},        {"Dust", {0.75f, 0.7f, 0.6f, 1}},
        {"dust", {0.75f, 0.7f, 0.6f, 1}},   {"Concrete", {0.75f, 0.7f, 0.6f, 1}}, {"Explosion", {1, 0.5f, 0.1f, 1}},
        {"xplo", {1, 0.5f, 0.1f, 1}},       {"Fire", {1, 0.45f, 0.08f, 1}},       {"fire", {1, 0.45f, 0.08f, 1}},
        {"Wood", {0.5f, 0.35f, 0.2f, 1}},   {"Metal", {1, 0.85f, 0.3f, 1}},
    };
    const std::string_view name = object.name();
    for (const Look& l : kEffects)
        if (has(name, l.word)) return l.colour;
    // An effect with no known word still gets a colour, a warm orange.
    return {1, 0.75f, 0.3f, 1};
}

}  // namespace viewer
