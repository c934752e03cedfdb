/*
 * Uses a copy's active state as the only record of whether it is free, so nothing has to be
 * reported back to the pool.
 */
#include "world/pool_manager.h"

#include "engine/scene/engine.h"
#include "engine/scene/field_table.h"

eng::Handle<PoolManager> PoolManager::current;

void PoolManager::onCreate() { current = this; }

void PoolManager::onFirstFrame() {
    pooledObjects.clear();
    if (!pooledObject) return;
    for (std::int32_t i = 0; i < pooledAmount; ++i) {
        eng::SceneObject& copy = engine().spawn(pooledObject);
        // Marks the copy as free for GetPooledObject.
        copy.setActive(false);
        pooledObjects.emplace_back(copy);
    }
}

eng::SceneObject* PoolManager::GetPooledObject() {
    // The copy is returned still inactive. The caller must activate it before the next request, or
    // the same copy is handed out twice.
    for (const eng::Handle<eng::SceneObject>& entry : pooledObjects)
        if (eng::SceneObject* copy = entry.get(); copy && !copy->activeInHierarchy()) return copy;
    if (!canGrow || !pooledObject) return nullptr;
    eng::SceneObject& copy = engine().spawn(pooledObject);
    // Kept in the list, so the pool stays larger and the copy can be reused once deactivated.
    pooledObjects.emplace_back(copy);
    return &copy;
}

void PoolManager::fields(eng::FieldTable& t) {
    t.field<&PoolManager::pooledObject>("pooledObject");
    t.field<&PoolManager::pooledAmount>("pooledAmount").atLeast(0);
    t.field<&PoolManager::canGrow>("canGrow");
    t.field<&PoolManager::pooledObjects>("pooledObjects");
}
