#include "enemies/base_monster.h"

#include "game/damage.h"
#include "engine/engine.h"

eng::Handle<eng::SceneObject> BaseMonster::findPlayer() const { return engine().findWithTag(tag::Player); }
