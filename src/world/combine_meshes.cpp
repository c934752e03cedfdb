/*
 * Groups the child renderers' meshes by material and builds one merged child object per group. The
 * work runs in three passes: collect the materials, sort the meshes into their lists, then create
 * the children. The renderers are gathered before any child is created, so merged results are not
 * merged again.
 */
#include "world/combine_meshes.h"

#include <utility>
#include <vector>

#include "engine/media/render.h"
#include "engine/scene/engine.h"

namespace {

// Materials in the order first met, each with its combine entries.
class MaterialLists {
public:
    void add(const eng::MaterialRef& m) {
        if (m && !find(m)) lists_.push_back({m, {}});
    }
    // The pointer goes into `lists_`, and a later `add` may invalidate it, so all materials are
    // added before the first lookup.
    std::vector<eng::MeshPart>* find(const eng::MaterialRef& m) {
        for (auto& [material, parts] : lists_)
            if (material == m) return &parts;
        return nullptr;
    }
    const std::vector<std::pair<eng::MaterialRef, std::vector<eng::MeshPart>>>& lists() const { return lists_; }

private:
    std::vector<std::pair<eng::MaterialRef, std::vector<eng::MeshPart>>> lists_;
};

}  // namespace

void CombineMeshes::onFirstFrame() {
    const eng::Mat4 toLocal = transform().inverseWorldMatrix();
    const std::vector<eng::Renderer*> renderers = object().getComponentsInChildren<eng::Renderer>();

    MaterialLists byMaterial;
    for (const eng::Renderer* r : renderers)
        for (const eng::MaterialRef& m : r->meshMaterials) byMaterial.add(m);

    for (eng::Renderer* r : renderers) {
        if (!r->mesh || r->mesh->subMeshes.empty()) continue;
        std::vector<eng::MeshPart>* parts = byMaterial.find(r->firstMaterial());
        if (!parts) continue;
        // Brings the part into this object's space: unrotated and unscaled, a mesh at x = 12 under
        // an object at x = 10 lands at x = 2.
        parts->push_back({r->mesh, toLocal * r->transform().worldMatrix()});
        r->setEnabled(false);
    }

    for (const auto& [material, parts] : byMaterial.lists()) {
        eng::SceneObject& combined = engine().createObject("Combined mesh", &transform());
        // The merged vertices are already in this object's space, so any other local transform
        // would displace them.
        combined.transform().setLocalPosition({});
        combined.transform().setLocalRotation({});
        combined.transform().setLocalScale(eng::Vec3::one());
        auto mesh = std::make_shared<const eng::Mesh>(eng::mergeMeshes(parts, "Combined mesh"));
        combined.addComponent<eng::Renderer>(std::move(mesh), std::vector<eng::MaterialRef>{material});
    }
}
