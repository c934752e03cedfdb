// What would be drawn, kept as state: mesh renderers (shown while enabled,
// with their own material, and the mesh they draw with its shared
// materials), lights and line renderers. Showing and hiding is
// Component::setEnabled.
#pragma once

#include <cstddef>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/core/assets.h"
#include "engine/core/math.h"
#include "engine/scene/component.h"

namespace eng {

// A mesh asset: vertices in the mesh's own space and, per sub-mesh, a
// triangle list of three vertex indices each.
struct Mesh {
    std::string name;
    std::vector<Vec3> vertices;
    std::vector<std::vector<int>> subMeshes;

    std::size_t triangleCount() const;
};
using MeshRef = std::shared_ptr<const Mesh>;
// A material asset that many renderers draw with (and can be grouped by).
using MaterialRef = std::shared_ptr<const Material>;

inline MaterialRef makeMaterial(Material m) { return std::make_shared<const Material>(std::move(m)); }

// One sub-mesh of a mesh, placed by a matrix: what mergeMeshes takes.
struct MeshPart {
    MeshRef mesh;
    Mat4 matrix;
    int subMesh = 0;
};

// One mesh of a single sub-mesh holding every part's triangles, in part
// order. Each part brings the vertices its sub-mesh uses (in their order)
// moved by its matrix; a mirroring matrix has its triangles' winding turned
// back so their fronts stay in front. No parts give a mesh with one empty
// sub-mesh. Throws std::out_of_range, naming the mesh, for a missing mesh
// or sub-mesh, or an index past the vertices.
Mesh mergeMeshes(std::span<const MeshPart> parts, std::string name = {});

class Renderer : public Component {
public:
    static void fields(FieldTable& t);
    explicit Renderer(Material material = {}) : material_(std::move(material)) {}
    // Draws `mesh`, sub-mesh i with `materials[i]`; its own material starts
    // as a copy of the first.
    Renderer(MeshRef mesh, std::vector<MaterialRef> materials);

    // The mesh drawn, and the shared materials of its sub-meshes. Meshes are
    // imported geometry that code hands over; content files set only the own
    // material (`mainTexture`, `color`), like a collider's mesh data.
    MeshRef mesh;
    std::vector<MaterialRef> meshMaterials;
    // The first of meshMaterials; null when there is none.
    MaterialRef firstMaterial() const { return meshMaterials.empty() ? nullptr : meshMaterials.front(); }

    // This renderer's own copy of its material.
    Material& material() { return material_; }
    const Material& material() const { return material_; }
    void setMainTexture(TextureRef texture) { material_.mainTexture = std::move(texture); }
    void setColor(Color color) { material_.color = color; }
    const TextureRef& mainTexture() const { return material_.mainTexture; }
    Color color() const { return material_.color; }

private:
    Material material_;
};

class LightSource : public Component {
public:
    static void fields(FieldTable& t);
    Color color = Color::white();
    float intensity = 1;
    float range = 10;
};

// The level-of-detail switching of a group of renderers. Nothing is drawn,
// so it keeps no levels; it is there to be referred to.
class DetailLevelGroup : public Component {};

class LineRenderer : public Component {
public:
    static void fields(FieldTable& t);
    // Points are in world space, or in the object's space when false.
    bool useWorldSpace = true;
    float startWidth = 1;
    float endWidth = 1;

    // Points keep their values when the count grows (new ones are zero).
    void setPositionCount(std::size_t count) { positions_.resize(count); }
    // All points at once, as a content file gives them.
    void setPositions(std::vector<Vec3> points) { positions_ = std::move(points); }
    std::size_t positionCount() const { return positions_.size(); }
    const std::vector<Vec3>& positions() const { return positions_; }
    // Throws std::out_of_range for an index at or past the count.
    void setPosition(std::size_t index, Vec3 point);
    Vec3 position(std::size_t index) const;

private:
    std::vector<Vec3> positions_;
};

}  // namespace eng
