// Content files: what a template or scene file builds (bases and overrides,
// instances, references into the new copy, enumerations by name, records,
// UI calls), and that the same files build the same objects every time.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>

#include "engine/content/component_registry.h"
#include "engine/content/content_loader.h"
#include "engine/content_dir.h"
#include "engine/physics/physics.h"
#include "engine/scene/engine.h"
#include "engine/ui/ui.h"

using namespace eng;

namespace {

// The numbers behind these enumerators are repeated in the table below, so reordering or adding an
// enumerator means changing both. Files spell the names, as in "pace": "Fast".
enum class Pace { Slow, Fast };
// The unnamed parameter serves only to pick the overload for this enumeration. The table is static
// because the returned span owns nothing: a plain local array would be gone by the time the caller
// read it. An unlisted word such as "Medium" is refused with the names in table order, "wants one
// of Slow, Fast".
std::span<const EnumName> enumNames(Pace) {
    static constexpr EnumName names[] = {{"Slow", 0}, {"Fast", 1}};
    return names;
}

// A record nested in Probe::stages, with a field table of its own. A key the file leaves out keeps
// the default here, so {"count": 2} gives a delay of 0.
struct Stage {
    int count = 0;
    float delay = 0;
    static void fields(FieldTable& t) {
        t.field<&Stage::count>("count");
        // Both the bound and the unit show up in the error text: a delay of -0.5 is reported as
        // "wants at least 0 s, not -0.5". Zero itself is accepted.
        t.field<&Stage::delay>("delay").atLeast(0).unit("s");
    }
};

// The component the tests load into. It has one field of each kind a file can fill: numbers, an
// enumeration, records, references to an object and to a component, a template, a sound and an
// array. The field names and their order are part of the expected error texts, so renaming one
// means updating those too.
class Probe : public Component {
public:
    // Tests rely on this default: the Probe on kGun's Muzzle gives no count, and several
    // expectations of 1 show that nothing else wrote to it.
    int count = 1;
    float rate = 0.5f;
    Pace pace = Pace::Slow;
    std::vector<Stage> stages;
    Handle<SceneObject> target;
    // The handle's class limits what a file may name here: pointing it at a BoxCollider is refused
    // with "wants a Probe, not a BoxCollider".
    Handle<Probe> peer;
    Template shot;
    SoundClipRef sound;
    // Not in the field table, so a file cannot fill it; it changes only when Bump runs. The same
    // goes for heard and Hear, which lets the UI test tell a call from a loaded value.
    int bumped = 0;
    std::string heard;
    std::vector<int> sizes;
    // Listed in the field table but marked as state, so a file that sets it gets an error of its
    // own instead of "has no field".
    bool fired = false;

    void Bump(int by) { bumped += by; }
    void Hear(std::string what) { heard = std::move(what); }
    // The strings are what a button's "call" names. An object none of whose components lists the
    // name is an error at load time, not at the click.
    static void answers(AnswerTable& t) {
        t.on<&Probe::Bump>("Bump");
        t.on<&Probe::Hear>("Hear");
    }
    static void fields(FieldTable& t) {
        t.field<&Probe::count>("count");
        t.field<&Probe::rate>("rate");
        t.field<&Probe::pace>("pace");
        t.field<&Probe::stages>("stages");
        t.field<&Probe::target>("target");
        t.field<&Probe::peer>("peer");
        t.field<&Probe::shot>("shot");
        t.field<&Probe::sound>("sound");
        // The range applies to each element, not to the array's length: [1, 11] is reported at
        // sizes/1 because 11 is past 10, while the 1 at the lower end passes.
        t.field<&Probe::sizes>("sizes").range(1, 10).about("sizes, each 1 to 10");
        t.field<&Probe::fired>("fired").state();
    }
};

// Engine classes such as BoxCollider and UiButton come from registerEngineComponents; Probe is
// added by hand under the name that files put in "class". It returns a new registry on every call,
// so tests share none.
ComponentRegistry registry() {
    ComponentRegistry r;
    registerEngineComponents(r);
    r.add<Probe>("Probe");
    return r;
}

// One load from start to finish. Members are built in the order they are declared, so the
// registry, the directory and the error list exist before the constructor body loads into content,
// and content is destroyed first.
struct Loaded {
    // The files are taken by value, so a caller can load the same map again. The overrides are
    // only viewed, so the caller's array has to live at least through this constructor.
    explicit Loaded(std::map<std::string, std::string> files, std::span<const TemplateOverride> overrides = {})
        : dir(std::move(files)) {
        // Mistakes in the files arrive in errors, and the constructor finishes either way. A test
        // that expects a good load therefore checks errors before it uses content.
        content = Content::load(dir.path(), classes, errors, overrides);
    }
    ComponentRegistry classes = registry();
    ContentDir dir;
    std::vector<ContentError> errors;
    Content content;
};

// Gives an empty string when there are no errors. Comparing the text with "" instead of testing
// for emptiness makes a failing test print every message.
std::string errorsText(const std::vector<ContentError>& errors) {
    std::string out;
    for (const auto& e : errors) out += e.text() + "\n";
    return out;
}

// The names of an object and its subtree, depth first.
std::string tree(Transform& t) {
    // A leaf is its bare name, and children follow in brackets separated by spaces. A Gun holding
    // Muzzle, which holds Flash, reads "Gun(Muzzle(Flash))", so one comparison checks names,
    // nesting and sibling order.
    std::string out = t.object().name();
    if (t.childCount()) {
        out += "(";
        for (std::size_t i = 0; i < t.childCount(); ++i) out += (i ? " " : "") + tree(t.child(i));
        out += ")";
    }
    return out;
}

// Needs company: "shot" names combat/bullet and "sound" names Fire, so a load that includes this
// text must also supply kBullet and kAssets or it fails with unknown names. Paths in references
// start below the template's root, hence "Muzzle/Flash" and not "Gun/Muzzle/Flash".
const char* kGun = R"({"object": {
    "name": "Gun", "tag": "Player", "layer": 8,
    "components": [{"class": "Probe", "count": 30, "rate": 0.1, "pace": "Fast",
                    "target": {"object": "Muzzle/Flash"},
                    "peer": {"component": "Probe", "on": "Muzzle"},
                    "shot": "combat/bullet", "sound": "Fire",
                    "stages": [{"count": 2}, {"count": 3, "delay": 1.5}]},
                   {"class": "BoxCollider", "size": [1, 2, 3], "isTrigger": true}],
    "children": [{"name": "Muzzle", "position": [0, 0, 1], "rotation": [0, 90, 0],
                  "components": [{"class": "Probe", "enabled": false, "target": {"object": "."}}],
                  "children": [{"name": "Flash", "active": false}]}]}})";

// The smallest template with a component. Its Probe sets no fields, so a spawned Bullet has the
// class defaults.
const char* kBullet = R"({"object": {"name": "Bullet", "components": [{"class": "Probe"}]}})";
// Fire is what kGun's "sound" refers to. No component here refers to Draw; the counting test looks
// it up to see that animations are loaded with their wrap mode.
const char* kAssets =
    R"({"sounds": {"Fire": {"length": 0.4}}, "animations": {"Draw": {"length": 0.6, "wrap": "Loop"}}})";

// Spawns the template twice, since a single copy could not show whether references point into the
// copy or into something shared by all copies.
TEST(ContentLoader, ATemplateBuildsAFreshCopyWhoseReferencesPointIntoIt) {
    Loaded l(
        {{"assets.json", kAssets}, {"templates/weapons/gun.json", kGun}, {"templates/combat/bullet.json", kBullet}});
    // A fatal check: after a refused load there would be no template to spawn, and the lines below
    // would fail for a reason that hides the real one.
    ASSERT_EQ(errorsText(l.errors), "");
    Engine engine;
    Template gun = l.content.templateNamed("weapons/gun");
    SceneObject& a = engine.spawn(gun, {5, 0, 0}, {});
    SceneObject& b = engine.spawn(gun);

    EXPECT_EQ(tree(a.transform()), "Gun(Muzzle(Flash))");
    EXPECT_EQ(a.tag(), Name("Player"));
    EXPECT_EQ(a.layer(), 8);
    auto* p = a.getComponent<Probe>();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->count, 30);
    EXPECT_FLOAT_EQ(p->rate, 0.1f);
    EXPECT_EQ(p->pace, Pace::Fast);
    ASSERT_EQ(p->stages.size(), 2u);
    EXPECT_EQ(p->stages[0].count, 2);
    // The first stage gives only a count, so this is the record's default, while the second
    // stage's 1.5 comes from the file.
    EXPECT_EQ(p->stages[0].delay, 0);
    EXPECT_EQ(p->stages[1].delay, 1.5f);
    EXPECT_EQ(p->shot.name(), "combat/bullet");
    ASSERT_TRUE(p->sound);
    EXPECT_EQ(p->sound->length, 0.4f);

    SceneObject& muzzle = a.transform().child(0).object();
    SceneObject& flash = muzzle.transform().child(0).object();
    // Compares addresses, not names: the handle has to lead to the Flash of this very copy, and
    // the other copy has a Flash of the same name.
    EXPECT_EQ(p->target.get(), &flash);
    EXPECT_EQ(p->peer.get(), muzzle.getComponent<Probe>());
    EXPECT_EQ(muzzle.getComponent<Probe>()->target.get(), &a) << "\".\" is the root of the copy";
    EXPECT_FALSE(muzzle.getComponent<Probe>()->enabled());
    EXPECT_FALSE(flash.activeSelf());
    EXPECT_TRUE(a.getComponent<BoxCollider>()->isTrigger());
    EXPECT_EQ(a.getComponent<BoxCollider>()->size(), Vec3(1, 2, 3));
    // The file gives degrees, but the angle is read back from the stored rotation, so the
    // conversion there and back needs a tolerance.
    EXPECT_NEAR(muzzle.transform().localRotation().eulerAngles().y, 90, 1e-3);

    auto* q = b.getComponent<Probe>();
    EXPECT_EQ(q->target.get(), &b.transform().child(0).child(0).object()) << "each copy points into itself";
    EXPECT_NE(q->target.get(), p->target.get());
    // The field template builds too.
    EXPECT_EQ(engine.spawn(p->shot).name(), "Bullet");
}

// The inner block ends the life of the registry, and the Content is a temporary that is gone at
// the end of its statement. Only the Template is carried out, so it has to keep alive whatever
// spawning needs, including the means to make a Probe.
TEST(ContentLoader, WhatWasLoadedOutlivesTheRegistryAndTheContent) {
    ContentDir dir(std::map<std::string, std::string>{{"templates/combat/bullet.json", kBullet}});
    Template bullet;
    {
        ComponentRegistry classes = registry();
        std::vector<ContentError> errors;
        bullet = Content::load(dir.path(), classes, errors).templateNamed("combat/bullet");
    }
    Engine engine;
    EXPECT_NE(engine.spawn(bullet).getComponent<Probe>(), nullptr);
}

// Stacks three layers: the gun, a pistol derived from it, and two pistols placed in a scene, one
// with overrides of its own. The second instance is the control, showing that what Left changes
// does not leak into Right.
TEST(ContentLoader, DerivedTemplatesAndInstancesOverrideTheirBase) {
    // Keys under "overrides" are paths from the template's root, and the empty key is the root
    // itself. Left's override uses "Stand/Right", which starts at a root object of the scene,
    // because a reference is read in terms of the file that writes it.
    Loaded l({{"assets.json", kAssets},
              {"templates/weapons/gun.json", kGun},
              {"templates/combat/bullet.json", kBullet},
              {"templates/weapons/pistol.json", R"({"base": "weapons/gun", "name": "Pistol",
                  "overrides": {"": {"Probe": {"count": 12}}, "Muzzle/Flash": {"active": true}}})"},
              {"scenes/range.json", R"({"name": "Range", "index": 3, "objects": [
                  {"name": "Stand", "children": [
                      {"template": "weapons/pistol", "name": "Left", "position": [1, 0, 0],
                       "overrides": {"Muzzle": {"Probe": {"count": 7, "enabled": true,
                                                          "target": {"object": "Stand/Right"}}}},
                       "children": [{"name": "Sight"}]},
                      {"template": "weapons/pistol", "name": "Right"}]}]})"}});
    ASSERT_EQ(errorsText(l.errors), "");
    Engine engine;
    l.content.registerScenes(engine);
    // The argument is the "index" in the scene file, not a position in a list: this is the only
    // scene and its index is 3.
    engine.loadSceneNow(3);

    SceneObject* stand = engine.findObject("Stand");
    ASSERT_NE(stand, nullptr);
    // A child added by the instance comes after those the template brought, so Sight follows
    // Muzzle. Code that reaches children by position depends on this.
    EXPECT_EQ(tree(stand->transform()), "Stand(Left(Muzzle(Flash) Sight) Right(Muzzle(Flash)))");
    SceneObject& left = stand->transform().child(0).object();
    SceneObject& right = stand->transform().child(1).object();
    EXPECT_EQ(left.transform().localPosition(), Vec3(1, 0, 0));
    // The gun says 30 and the pistol replaces it with 12. Left's own override touches only Muzzle,
    // so 12 stands on its root.
    EXPECT_EQ(left.getComponent<Probe>()->count, 12) << "the derived template's override";
    EXPECT_EQ(left.getComponent<Probe>()->rate, 0.1f) << "the base's value";
    // The gun file makes Flash inactive and the pistol turns it back on, so overrides reach an
    // object's own settings as well as its components' fields.
    EXPECT_TRUE(left.transform().find("Muzzle/Flash")->object().activeSelf());
    Probe* leftMuzzle = left.transform().find("Muzzle")->object().getComponent<Probe>();
    EXPECT_EQ(leftMuzzle->count, 7);
    EXPECT_TRUE(leftMuzzle->enabled());
    EXPECT_EQ(leftMuzzle->target.get(), &right) << "an override's reference is a path of the scene";
    Probe* rightMuzzle = right.transform().find("Muzzle")->object().getComponent<Probe>();
    EXPECT_EQ(rightMuzzle->count, 1);
    EXPECT_EQ(rightMuzzle->target.get(), &right) << "the template's own references stay inside each instance";
    EXPECT_EQ(right.getComponent<Probe>()->target.get(), &right.transform().find("Muzzle/Flash")->object());
}

// Anchors name one object of their file: a reference "@name" (or
// "@name/child") reaches it however deep, a derived template shares its
// base's, and an instance's are reached through the instance ("Player/@gun").
TEST(ContentLoader, AnchorsNameAnObjectOfTheirFileAtAnyDepth) {
    // The pistol gives no name of its own, so its instance is still called Gun, which is why the
    // paths below read "Arms/Gun". The Muzzle's count passes through three files: the default 1,
    // then 4 from the pistol, then 9 from the scene, where the outermost wins.
    Loaded l({{"templates/weapons/gun.json", R"({"object": {"name": "Gun", "children": [
                  {"name": "Kick", "children": [{"name": "Muzzle", "anchor": "muzzle", "components": [{"class": "Probe"}],
                                                 "children": [{"name": "Flash"}]}]}],
                  "components": [{"class": "Probe", "target": {"object": "@muzzle/Flash"},
                                  "peer": {"component": "Probe", "on": "@muzzle"}}]}})"},
              {"templates/weapons/pistol.json", R"({"base": "weapons/gun",
                  "overrides": {"@muzzle": {"Probe": {"count": 4}}}})"},
              {"templates/player/player.json", R"({"object": {"name": "Player", "children": [
                  {"name": "Arms", "children": [{"template": "weapons/pistol", "anchor": "pistol"}]}],
                  "components": [{"class": "Probe", "target": {"object": "@pistol/@muzzle"}}]}})"},
              {"scenes/s.json", R"({"name": "S", "index": 0, "objects": [
                  {"template": "player/player", "anchor": "player",
                   "overrides": {"@pistol/@muzzle": {"Probe": {"count": 9}}}},
                  {"name": "Watcher", "components": [{"class": "Probe", "target": {"object": "@player/@pistol"}}]}]})"}});
    ASSERT_EQ(errorsText(l.errors), "");
    Engine engine;
    l.content.registerScenes(engine);
    engine.loadSceneNow(0);
    SceneObject* player = engine.findObject("Player");
    ASSERT_NE(player, nullptr);
    // Found by plain names on purpose: the anchors are then checked against an object that was
    // reached without them.
    Transform* muzzle = player->transform().find("Arms/Gun/Kick/Muzzle");
    ASSERT_NE(muzzle, nullptr);
    EXPECT_EQ(player->getComponent<Probe>()->target.get(), &muzzle->object());
    EXPECT_EQ(muzzle->object().getComponent<Probe>()->count, 9) << "the scene's override through two anchors";
    Probe* gun = player->transform().find("Arms/Gun")->object().getComponent<Probe>();
    EXPECT_EQ(gun->target.get(), &muzzle->child(0).object());
    EXPECT_EQ(gun->peer.get(), muzzle->object().getComponent<Probe>()) << "the derived template's component";
    // A different root object reaches into the player's instance through two anchors, and gets the
    // pistol's root, not the Muzzle inside it.
    EXPECT_EQ(engine.findObject("Watcher")->getComponent<Probe>()->target.get(),
              &player->transform().find("Arms/Gun")->object());
}

// One mistake is one line: the references that fail only because of it
// are counted under it.
TEST(ContentLoader, ReferencesThatFailOfAnEarlierErrorAreFoldedUnderIt) {
    // There are two root mistakes, "cuont" in the gun and "clas" on Aim, and references in the
    // player and the scene that lead to those broken parts. "Crate" was never defined anywhere, so
    // no earlier error explains it and it keeps a line of its own.
    Loaded l({{"templates/weapons/gun.json",
               R"({"object": {"name": "Gun", "components": [{"class": "Probe", "cuont": 3}]}})"},
              {"templates/player/player.json", R"({"object": {"name": "Player", "children": [
                  {"name": "Arms", "children": [{"template": "weapons/gun"}, {"name": "Aim", "components": [{"clas": "Probe"}]}]}],
                  "components": [{"class": "Probe", "target": {"object": "Arms/Gun"}, "peer": {"component": "Probe", "on": "Arms/Gun"}},
                                 {"class": "Probe", "peer": {"component": "Probe", "on": "Arms/Aim"}}]}})"},
              {"scenes/s.json", R"({"name": "S", "index": 0, "objects": [
                  {"template": "player/player", "overrides": {"Arms/Gun": {"Probe": {"count": 1}}}},
                  {"name": "Watcher", "components": [{"class": "Probe", "target": {"object": "Player/Arms"}},
                                                      {"class": "Probe", "target": {"object": "Crate"}}]}]})"}});
    std::vector<std::string> texts;
    for (const auto& e : l.errors) texts.push_back(e.text());
    // The whole list is compared, so order counts too. The gun's error comes before the player's
    // although "player" sorts before "weapons": the order is not simply that of the file names.
    EXPECT_EQ(texts,
              (std::vector<std::string>{
                  "templates/weapons/gun.json: /object/components/0/cuont: Probe has no field \"cuont\" (and 3 "
                  "references that depend on it)",
                  "templates/player/player.json: /object/children/0/children/1/components/0: a component wants a "
                  "\"class\" (and 1 reference that depends on it)",
                  "scenes/s.json: /objects/1/components/1/target/object: \"Crate\" names nothing: no root object "
                  "\"Crate\""}));
}

TEST(ContentLoader, APointerShowsAKeyWithASlashAsWritten) {
    // Override keys are paths and may hold "/", which a JSON pointer uses as its separator and has
    // to write as "~1". The second key holds "~", which needs escaping as well. The empty override
    // on "B/D~" sets nothing, yet its path must still lead somewhere.
    Loaded l({{"templates/t/a.json",
               R"({"object": {"name": "A", "children": [{"name": "B", "children": [{"name": "C"}]}]}})"},
              {"templates/t/b.json", R"({"base": "t/a", "overrides": {"B/C": {"Probe": {"count": 1}}, "B/D~": {}}})"}});
    std::vector<std::string> texts;
    for (const auto& e : l.errors) texts.push_back(e.text());
    EXPECT_EQ(texts,
              (std::vector<std::string>{
                  "templates/t/b.json: /overrides/\"B/C\"/Probe/component: \"C\" has no Probe",
                  "templates/t/b.json: /overrides/\"B/D~\": \"B/D~\" names nothing: \"B\" has no child \"D~\""}));
    ASSERT_FALSE(l.errors.empty());
    // The two forms serve different readers: text() shows the key in quotes as it stands in the
    // file, while pointer keeps the escaped form that JSON tools can resolve.
    EXPECT_EQ(l.errors[0].pointer, "/overrides/B~1C/Probe/component") << "the pointer itself stays a JSON pointer";
}

TEST(ContentLoader, ATemplateOverrideReachesEveryCopyUnlessACopySetsTheFieldItself) {
    // Each entry is template, class, field and value, with the value as text that is read
    // according to the field: "99" as a whole number, "Slow" as an enumeration name without JSON
    // quotes. All three differ from what kGun says (30, 0.1 and Fast), so a lost override would
    // show.
    const std::vector<TemplateOverride> overrides{{"weapons/gun", "Probe", "count", "99"},
                                                  {"weapons/gun", "Probe", "rate", "0.75"},
                                                  {"weapons/gun", "Probe", "pace", "Slow"}};
    Loaded l({{"assets.json", kAssets},
              {"templates/weapons/gun.json", kGun},
              {"templates/combat/bullet.json", kBullet},
              {"templates/weapons/pistol.json", R"({"base": "weapons/gun", "name": "Pistol",
                  "overrides": {"": {"Probe": {"count": 12}}}})"},
              {"scenes/range.json", R"({"name": "Range", "index": 3, "objects": [
                  {"template": "weapons/gun", "name": "A"},
                  {"template": "weapons/gun", "name": "B", "overrides": {"": {"Probe": {"count": 5}}}},
                  {"template": "weapons/pistol", "name": "C"}]})"}},
             overrides);
    ASSERT_EQ(errorsText(l.errors), "");
    Engine engine;
    l.content.registerScenes(engine);
    engine.loadSceneNow(3);
    struct Copy {
        const char* name;
        int count;
    };
    // A sets nothing and gets 99. B's own 5 and the 12 that C inherits from the pistol are set on
    // top of the gun, so they win. No copy sets rate or pace, so the overridden values reach all
    // three.
    for (const Copy c : {Copy{"A", 99}, Copy{"B", 5}, Copy{"C", 12}}) {
        const Probe* p = engine.findObject(c.name)->getComponent<Probe>();
        EXPECT_EQ(p->count, c.count) << c.name;
        EXPECT_EQ(p->rate, 0.75f) << c.name;
        EXPECT_EQ(p->pace, Pace::Slow) << c.name << ": a bare enumeration name";
    }
    // Muzzle has a Probe too, but an entry names a class and no path, so the one on the root takes
    // the value and this one keeps its default.
    EXPECT_EQ(engine.findObject("A")->transform().find("Muzzle")->object().getComponent<Probe>()->count, 1)
        << "the first object holding the class gets it";
    Probe& built = engine.spawn(l.content.templateNamed("weapons/gun")).requireComponent<Probe>();
    EXPECT_EQ(built.count, 99) << "a template built from code too";

    // Three ways to be refused: a template that does not exist, text that is no number, and a
    // number where a true or false is wanted. The first belongs to no file, so its error carries
    // "--set" in place of a file name and an empty pointer.
    const std::vector<TemplateOverride> bad{{"weapons/gnu", "Probe", "count", "1"},
                                            {"weapons/gun", "Probe", "count", "lots"},
                                            {"weapons/gun", "BoxCollider", "isTrigger", "2"}};
    Loaded refused(
        {{"templates/weapons/gun.json", kGun}, {"templates/combat/bullet.json", kBullet}, {"assets.json", kAssets}},
        bad);
    std::vector<std::string> texts;
    for (const auto& e : refused.errors) texts.push_back(e.text());
    EXPECT_EQ(texts, (std::vector<std::string>{
                         "--set: : unknown template \"weapons/gnu\"",
                         "templates/weapons/gun.json: /--set//Probe/count: wants a whole number, not \"lots\"",
                         "templates/weapons/gun.json: /--set//BoxCollider/isTrigger: wants true or false, not 2"}));
    // A bad override refuses the load just as a bad file does: the gun's own file is fine, and
    // still it cannot be found.
    EXPECT_FALSE(refused.content.findTemplate("weapons/gun"));
}

TEST(ContentLoader, UiCallsReachTheNamedOperationWithTheirValue) {
    // The target is an object, not a component, and Creator's first component is a BoxCollider
    // that does not answer Bump. The call has to find the component that does.
    Loaded l(std::map<std::string, std::string>{{"scenes/menu.json", R"({"name": "Menu", "index": 0, "objects": [
        {"name": "Creator", "components": [{"class": "BoxCollider"}, {"class": "Probe"}]},
        {"name": "Start", "components": [{"class": "UiButton", "onClick": [
            {"target": {"object": "Creator"}, "call": "Bump", "value": 3},
            {"target": {"object": "Creator"}, "call": "Hear", "value": "go"},
            {"target": {"object": "Creator"}, "call": "Bump", "value": 2}]}]}]})"}});
    ASSERT_EQ(errorsText(l.errors), "");
    Engine engine;
    l.content.buildScene(engine, "Menu");
    engine.findObject("Start")->getComponent<UiButton>()->click();
    Probe* p = engine.findObject("Creator")->getComponent<Probe>();
    // Bump adds, so 5 is 3 + 2: both calls ran, each with its own value, and the Hear between them
    // did not stop the second.
    EXPECT_EQ(p->bumped, 5);
    EXPECT_EQ(p->heard, "go");
}

TEST(ContentLoader, TheSameFilesBuildTheSameObjectsInTheSameOrder) {
    std::map<std::string, std::string> files{{"assets.json", kAssets},
                                             {"templates/weapons/gun.json", kGun},
                                             {"templates/combat/bullet.json", kBullet},
                                             {"scenes/a.json", R"({"name": "A", "index": 0, "objects": [
                                                 {"template": "weapons/gun"}, {"name": "B"},
                                                 {"template": "combat/bullet", "name": "C"}]})"}};
    // Each call loads from the files again and builds into a new engine, so nothing carries over
    // from the first run that could make the second agree with it.
    auto built = [&] {
        Loaded l(files);
        Engine engine;
        l.content.buildScene(engine, "A");
        std::string out;
        for (const auto& o : engine.allObjects()) {
            out += o->name() + ":";
            for (const auto& c : o->components()) out += std::string(c->className()) + ",";
            out += " ";
        }
        return out;
    };
    const std::string first = built();
    // Pins the order itself, not just that two runs agree: an object comes before its children,
    // and a whole instance before the next root, so Gun, Muzzle and Flash precede B. Flash and the
    // disabled Probe on Muzzle are listed like the rest.
    EXPECT_EQ(first, "Gun:Probe,BoxCollider, Muzzle:Probe, Flash: B: C:Probe, ");
    EXPECT_EQ(built(), first);
}

TEST(ContentLoader, AddedPartsAreCreatedAfterTheBaseInFileOrder) {
    // The rig adds parts in three places: under "Arm", under the root's empty key, and in its
    // top-level "components". The empty key is written after "Arm" although it would sort first,
    // so reading the keys in sorted order would give a different result.
    Loaded l({{"templates/t/base.json", R"({"object": {"name": "Root", "components": [{"class": "Probe"}],
                                                       "children": [{"name": "Arm"}]}})"},
              {"templates/t/rig.json", R"({"base": "t/base",
                  "overrides": {"Arm": {"components": [{"class": "Probe", "target": {"object": "Arm/Hand"}}],
                                        "children": [{"name": "Hand"}]},
                                "": {"children": [{"name": "Extra", "components": [{"class": "Probe"}]}]}},
                  "components": [{"class": "BoxCollider"}]})"}});
    ASSERT_EQ(errorsText(l.errors), "");
    Engine engine;
    SceneObject& root = engine.spawn(l.content.templateNamed("t/rig"));
    EXPECT_EQ(tree(root.transform()), "Root(Arm(Hand) Extra)");
    std::string order;
    std::vector<std::pair<std::uint64_t, std::string>> made;
    for (const auto& o : engine.allObjects()) {
        order += o->name() + " ";
        // The creation number comes first in the pair, so the sort below puts components in the
        // order they were made, whatever object they sit on.
        for (const auto& c : o->components()) made.emplace_back(c->creationOrder(), o->name() + ":" + c->className());
    }
    EXPECT_EQ(order, "Root Arm Hand Extra ");
    std::sort(made.begin(), made.end());
    std::string components;
    for (const auto& [n, what] : made) components += what + " ";
    // The base's Probe comes first, then the additions as the file lists them. The BoxCollider is
    // last although it sits on the same object as the first, because "components" follows
    // "overrides" in the file.
    EXPECT_EQ(components, "Root:Probe Arm:Probe Extra:Probe Root:BoxCollider ");
    SceneObject& arm = root.transform().child(0).object();
    // The reference stands in the file before Hand, the child it names, and still resolves, so
    // references have to be settled after all the parts are added.
    EXPECT_EQ(arm.getComponent<Probe>()->target.get(), &arm.transform().child(0).object());
}

TEST(ContentLoader, CountsWhatItLoaded) {
    Loaded l(
        {{"assets.json", kAssets},
         {"templates/weapons/gun.json", kGun},
         {"templates/combat/bullet.json", kBullet},
         {"scenes/a.json", R"({"name": "A", "index": 0, "objects": [{"template": "weapons/gun"}, {"name": "B"}]})"}});
    ASSERT_EQ(errorsText(l.errors), "");
    const Content::Counts c = l.content.counts();
    EXPECT_EQ(c.scenes, 1);
    EXPECT_EQ(c.templates, 2);
    // Templates and scenes both count, with instances expanded: 3 objects in the gun, 1 in the
    // bullet, and 4 in the scene, which are the gun's 3 again plus B.
    EXPECT_EQ(c.objects, 3 + 1 + 4);
    EXPECT_EQ(l.content.findAnimation("Draw")->wrap, Wrap::Loop);
}

// One set of files that must be refused, with the full list of messages in order. The description
// becomes the test's name, so two cases must not share one. Leaving assets.json out of the files
// is not the same as ContentDir::kAbsent: only the latter is reported as a missing file.
struct BrokenCase {
    const char* what;
    std::map<std::string, std::string> files;
    std::vector<std::string> errors;
};

class ContentErrors : public testing::TestWithParam<BrokenCase> {};

// Besides the messages, it checks that loading is all or nothing: several cases include a correct
// t/ok beside the broken file, and even that one must be neither counted nor found.
TEST_P(ContentErrors, NameFilePointerAndReasonAndBuildNothing) {
    Loaded l(GetParam().files);
    std::vector<std::string> texts;
    for (const auto& e : l.errors) texts.push_back(e.text());
    EXPECT_EQ(texts, GetParam().errors);
    EXPECT_EQ(l.content.counts().templates, 0);
    EXPECT_EQ(l.content.counts().scenes, 0);
    EXPECT_FALSE(l.content.findTemplate("t/ok"));
}

const char* kOk = R"({"object": {"name": "Ok"}})";

// An object `levels` deep: each level one child of the one above, the last holding `inner`.
std::string nested(int levels, const std::string& inner) {
    // For example, nested(2, "") gives {"name": "L", "children": [{"name": "L", "children": []}]}.
    // The first loop opens the levels and the last closes as many, so both must use the same
    // count.
    std::string out;
    for (int i = 0; i < levels; ++i) out += R"({"name": "L", "children": [)";
    out += inner;
    for (int i = 0; i < levels; ++i) out += "]}";
    return out;
}

// Templates t/a to t/e, each holding `copies` instances of the next.
std::map<std::string, std::string> fanOut(int copies) {
    std::map<std::string, std::string> files;
    const std::string names = "abcde";
    for (std::size_t i = 0; i < names.size(); ++i) {
        std::string children;
        // The test on i leaves the last template, t/e, without children, which ends the chain.
        // With 12 copies, t/e expands to 1 object, t/d to 1 + 12 * 1 = 13, t/c to 157, t/b to 1885
        // and t/a to 22621, past the limit of 20000 though each file is tiny.
        for (int c = 0; i + 1 < names.size() && c < copies; ++c)
            children += std::string(c ? ", " : "") + R"({"template": "t/)" + names[i + 1] + "\"}";
        files["templates/t/" + std::string(1, names[i]) + ".json"] =
            R"({"object": {"name": "N", "children": [)" + children + "]}}";
    }
    return files;
}

// Templates t/c0 to t/c39, each an instance of the next.
std::map<std::string, std::string> chainOfTemplates() {
    std::map<std::string, std::string> files;
    // Only t/c39 holds an object; the other 39 hold nothing but a base. The chain is longer than
    // the 32 allowed, so the loader has to stop before it reaches the end.
    for (int i = 0; i < 40; ++i)
        files["templates/t/c" + std::to_string(i) + ".json"] =
            i == 39 ? std::string(kOk) : R"({"base": "t/c)" + std::to_string(i + 1) + "\"}";
    return files;
}

// The messages are compared word for word as file, pointer and reason, so a change to the loader's
// wording has to be repeated here. Cases about limits build their long pointers in small lambdas,
// whose loop counts follow from the limits and change with them.
INSTANTIATE_TEST_SUITE_P(
    EachKind, ContentErrors,
    testing::Values(
        BrokenCase{"unknown class",
                   {{"templates/t/ok.json", kOk},
                    {"templates/t/a.json", R"({"object": {"name": "A", "components": [{"class": "Nope"}]}})"}},
                   {"templates/t/a.json: /object/components/0/class: unknown class \"Nope\""}},
        BrokenCase{
            "unknown field",
            {{"templates/t/a.json", R"({"object": {"name": "A", "components": [{"class": "Probe", "cuont": 1}]}})"}},
            {"templates/t/a.json: /object/components/0/cuont: Probe has no field \"cuont\""}},
        BrokenCase{"wrong kinds, every one reported",
                   {{"templates/t/a.json", R"({"object": {"name": "A", "components": [
                       {"class": "Probe", "count": "x", "rate": true, "pace": "Medium", "stages": [{"count": 1.5}, {"count": 1e300}]}]}})"}},
                   {"templates/t/a.json: /object/components/0/count: wants a whole number, not \"x\"",
                    "templates/t/a.json: /object/components/0/rate: wants a number, not true",
                    "templates/t/a.json: /object/components/0/pace: wants one of Slow, Fast, not \"Medium\"",
                    "templates/t/a.json: /object/components/0/stages/0/count: wants a whole number, not 1.5",
                    "templates/t/a.json: /object/components/0/stages/1/count: wants a whole number from -2147483648 "
                    "to 2147483647, not 1e+300"}},
        BrokenCase{"a reference that names nothing",
                   {{"templates/t/a.json", R"({"object": {"name": "A", "components": [
                       {"class": "Probe", "target": {"object": "Barrel"}}]}})"}},
                   {"templates/t/a.json: /object/components/0/target/object: \"Barrel\" names nothing: \"A\" has no "
                    "child \"Barrel\""}},
        BrokenCase{"a component reference of the wrong class",
                   {{"templates/t/a.json", R"({"object": {"name": "A", "components": [{"class": "BoxCollider"},
                       {"class": "Probe", "peer": {"component": "BoxCollider"}}]}})"}},
                   {"templates/t/a.json: /object/components/1/peer: wants a Probe, not a BoxCollider"}},
        BrokenCase{"two siblings of the same name on a path",
                   {{"scenes/s.json", R"({"name": "S", "index": 0, "objects": [
                       {"name": "A", "children": [{"name": "Twin"}, {"name": "Twin"}],
                        "components": [{"class": "Probe", "target": {"object": "A/Twin"}}]}]})"}},
                   {"scenes/s.json: /objects/0/components/0/target/object: \"A/Twin\" is ambiguous: \"A\" has more "
                    "than one child \"Twin\""}},
        BrokenCase{"a cycle of bases",
                   {{"templates/t/a.json", R"({"base": "t/b"})"}, {"templates/t/b.json", R"({"base": "t/a"})"}},
                   {"templates/t/b.json: /base: a cycle of templates: t/a -> t/b -> t/a"}},
        BrokenCase{"unknown template and asset names",
                   {{"templates/t/a.json", R"({"object": {"name": "A", "components": [
                       {"class": "Probe", "shot": "t/none", "sound": "Bang"}]}, "children": []})"},
                    {"scenes/s.json", R"({"name": "S", "index": 0, "objects": [{"template": "t/gone"}]})"}},
                   {"templates/t/a.json: /children: unknown key \"children\"",
                    "templates/t/a.json: /object/components/0/shot: unknown template \"t/none\"",
                    "templates/t/a.json: /object/components/0/sound: unknown sound \"Bang\"",
                    "scenes/s.json: /objects/0/template: unknown template \"t/gone\""}},
        BrokenCase{"malformed JSON, with line and column",
                   {{"templates/t/ok.json", kOk}, {"templates/t/a.json", "{\"object\": {\n  \"name\": \"A\",,\n}}"}},
                   {"templates/t/a.json: : malformed JSON at line 2, column 15: syntax error while parsing object "
                    "key - unexpected ','; expected string literal"}},
        BrokenCase{"a missing assets file",
                   {{"assets.json", ContentDir::kAbsent}, {"templates/t/ok.json", kOk}},
                   {"assets.json: : missing file"}},
        BrokenCase{"a UI call nothing answers",
                   {{"scenes/s.json", R"({"name": "S", "index": 0, "objects": [{"name": "B", "components": [
                       {"class": "UiButton", "onClick": [{"target": {"object": "B"}, "call": "Bump"}]}]}]})"}},
                   {"scenes/s.json: /objects/0/components/0/onClick/0/call: no component of \"B\" answers \"Bump\""}},
        BrokenCase{
            "values out of their field's range, in a record and an array",
            {{"templates/t/a.json", R"({"object": {"name": "A", "components": [
                       {"class": "Probe", "stages": [{"delay": -0.5}], "sizes": [1, 11]}]}})"}},
            {"templates/t/a.json: /object/components/0/stages/0/delay: out of range: wants at least 0 s, not -0.5",
             "templates/t/a.json: /object/components/0/sizes/1: out of range: wants 1 to 10, not 11"}},
        BrokenCase{
            "anchors taken twice or naming nothing",
            {{"templates/t/a.json", R"({"object": {"name": "A", "children": [
                       {"name": "B", "anchor": "b"}, {"name": "C", "anchor": "b"}, {"name": "D", "anchor": "x/y"}],
                       "components": [{"class": "Probe", "target": {"object": "@c"}}]}})"},
             {"templates/t/b.json", R"({"object": {"name": "B", "children": [{"template": "t/c"}],
                       "components": [{"class": "Probe", "target": {"object": "@deep"}}]}})"},
             {"templates/t/c.json", R"({"object": {"name": "C", "children": [{"name": "Deep", "anchor": "deep"}]}})"}},
            {"templates/t/a.json: /object/children/1/anchor: anchor \"b\" is taken by \"B\": an anchor names "
             "one object of its file",
             "templates/t/a.json: /object/children/2/anchor: an anchor wants a name without \"/\" and not "
             "starting with \"@\", not \"x/y\"",
             "templates/t/a.json: /object/components/0/target/object: \"@c\" names nothing: the file has no "
             "anchor \"c\"",
             "templates/t/b.json: /object/components/0/target/object: \"@deep\" names nothing: the file has no "
             "anchor \"deep\""}},
        BrokenCase{
            "runtime state set by a file",
            {{"templates/t/a.json", R"({"object": {"name": "A", "components": [{"class": "Probe", "fired": true}]}})"}},
            {"templates/t/a.json: /object/components/0/fired: Probe.fired is state the class keeps while it "
             "runs: a file may not set it"}},
        BrokenCase{"arrays nested past the parser's limit",
                   {{"templates/t/a.json", R"({"object": {"name": "A", "components": [{"class": "Probe", "stages": )" +
                                               std::string(50000, '[') + std::string(50000, ']') + "}]}}"}},
                   {"templates/t/a.json: /object/components/0/stages" +
                    [] {
                        std::string p;
                        // Counting the file's outer braces as level 1, the "stages" array is level
                        // 5. Each "/0" goes one deeper, so 124 of them reach level 129, the first
                        // past 128. The pointer names that place and not the end of the 50000
                        // brackets.
                        for (int i = 0; i < 124; ++i) p += "/0";
                        return p;
                    }() +
                    ": too deeply nested: more than 128 levels"}},
        BrokenCase{"objects nested past the parser's limit",
                   {{"scenes/s.json", R"({"name": "S", "index": 0, "objects": [)" + nested(20000, "") + "]}"}},
                   {"scenes/s.json: /objects" +
                    [] {
                        // The outer braces are level 1, "objects" is level 2 and its first element
                        // level 3. Every "/children/0" adds two levels, an array and an object, so
                        // 63 of them give 3 + 126 = 129, again the first past 128.
                        std::string p = "/0";
                        for (int i = 0; i < 63; ++i) p += "/children/0";
                        return p;
                    }() +
                    ": too deeply nested: more than 128 levels"}},
        BrokenCase{"objects nested past the loader's limit through instances",
                   {{"templates/t/a.json", "{\"object\": " + nested(40, R"({"template": "t/b"})") + "}"},
                    {"templates/t/b.json", "{\"object\": " + nested(40, "") + "}"}},
                   {"templates/t/a.json: /object" +
                    [] {
                        std::string p;
                        // Each file alone is 40 objects deep and passes. The instance of t/b sits
                        // below the 40 of t/a, at level 41, and would run on to level 80, past 64.
                        // The error points at that instance, since that is where the depths add
                        // up.
                        for (int i = 0; i < 40; ++i) p += "/children/0";
                        return p;
                    }() +
                    ": too deeply nested: objects more than 64 levels deep (t/a -> t/b)"}},
        BrokenCase{"templates in templates past the loader's limit",
                   chainOfTemplates(),
                   {"templates/t/c31.json: /base: too deeply nested: templates in templates more than 32 deep (" +
                    [] {
                        std::string chain;
                        // Writes t/c0 to t/c31, each with an arrow, which are the 32 allowed; the
                        // t/c32 added after the loop is the one too many. The error is placed at
                        // the base of t/c31 because that is the line asking for it.
                        for (int i = 0; i < 32; ++i) chain += "t/c" + std::to_string(i) + " -> ";
                        return chain;
                    }() +
                    "t/c32)"}},
        BrokenCase{"a template that expands past the object limit, with the chain that made it",
                   fanOut(12),
                   {"templates/t/a.json: /object/children/10: too many objects: the template expands to more than "
                    "20000 (t/a -> t/b -> t/c -> t/d -> t/e)"}},
        BrokenCase{
            "a number too large for a double",
            {{"templates/t/a.json", R"({"object": {"name": "A", "components": [{"class": "Probe", "rate": 1e400}]}})"}},
            {"templates/t/a.json: /object/components/0/rate: number out of range: 1e400 is past the largest "
             "number a file may hold"}},
        BrokenCase{"a key given twice in one object",
                   {{"templates/t/a.json",
                     "{\"object\": {\"name\": \"A\",\n  \"components\": [{\"class\": \"Probe\", "
                     "\"count\": 1,\n    \"count\": 2}]}}"}},
                   {"templates/t/a.json: /object/components/0/count: duplicate key \"count\": at line 2, column 37 "
                    "and again at line 3, column 5"}}),
    [](const testing::TestParamInfo<BrokenCase>& info) {
        // GoogleTest accepts only letters, digits and underscores in a parameterized test's name,
        // so everything else becomes "_": "unknown class" turns into "unknown_class". Descriptions
        // that differ only in punctuation would therefore collide.
        std::string name;
        // The cast matters because isalnum is undefined for negative values other than EOF, which
        // a plain char may hold for characters outside ASCII.
        for (const char* c = info.param.what; *c; ++c) name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
        return name;
    });

}  // namespace
