/*
 * Merges placed sub-meshes into a single mesh, checks the point indices of line renderers and
 * lists the fields that content files may set. Merging works part by part on a local result, so a
 * bad part throws without leaving a half-built mesh with the caller.
 */
#include "engine/media/render.h"
#include "engine/scene/field_table.h"

#include <stdexcept>
#include <string>

namespace eng {

namespace {
void checkIndex(std::size_t index, std::size_t count) {
    if (index >= count)
        throw std::out_of_range("LineRenderer point " + std::to_string(index) + " of " + std::to_string(count));
}
}  // namespace

void Material::fields(FieldTable& t) {
    t.field<&Material::mainTexture>("mainTexture");
    t.field<&Material::color>("color");
}

// Integer division leaves out one or two trailing indices that form no full triangle, as
// mergeMeshes does.
std::size_t Mesh::triangleCount() const {
    std::size_t n = 0;
    for (const std::vector<int>& triangles : subMeshes) n += triangles.size() / 3;
    return n;
}

Mesh mergeMeshes(std::span<const MeshPart> parts, std::string name) {
    Mesh out;
    out.name = std::move(name);
    std::vector<int>& triangles = out.subMeshes.emplace_back();
    // Maps a part's vertex numbers to those of the merged mesh; -1 marks an unused vertex. It is
    // refilled for each part, so two parts of the same mesh get separate vertices.
    std::vector<int> remap;
    for (const MeshPart& part : parts) {
        if (!part.mesh) throw std::out_of_range("mergeMeshes: a part has no mesh");
        const Mesh& mesh = *part.mesh;
        if (part.subMesh < 0 || static_cast<std::size_t>(part.subMesh) >= mesh.subMeshes.size())
            throw std::out_of_range("mergeMeshes: mesh \"" + mesh.name + "\" has no sub-mesh " +
                                    std::to_string(part.subMesh));
        const std::vector<int>& source = mesh.subMeshes[static_cast<std::size_t>(part.subMesh)];
        // Which vertices the sub-mesh uses, numbered in vertex order.
        remap.assign(mesh.vertices.size(), -1);
        for (int index : source) {
            if (index < 0 || static_cast<std::size_t>(index) >= mesh.vertices.size())
                throw std::out_of_range("mergeMeshes: mesh \"" + mesh.name + "\" has no vertex " +
                                        std::to_string(index));
            // Only a mark for "used"; the loop below puts the real number in.
            remap[static_cast<std::size_t>(index)] = 0;
        }
        // With 10 vertices already merged and a source triangle 3, 1, 2 of a four-vertex mesh, the
        // map becomes -1, 10, 11, 12 and the triangle 12, 10, 11.
        for (std::size_t v = 0; v < remap.size(); ++v) {
            if (remap[v] < 0) continue;
            remap[v] = static_cast<int>(out.vertices.size());
            out.vertices.push_back(part.matrix.applyToPoint(mesh.vertices[v]));
        }
        // A negative determinant means the matrix mirrors, which reverses the winding; swapping
        // the last two corners restores it, so 12, 10, 11 is written as 12, 11, 10.
        const bool mirrored = part.matrix.determinant3() < 0.f;
        for (std::size_t t = 0; t + 2 < source.size(); t += 3) {
            const int a = remap[static_cast<std::size_t>(source[t])];
            const int b = remap[static_cast<std::size_t>(source[t + 1])];
            const int c = remap[static_cast<std::size_t>(source[t + 2])];
            triangles.insert(triangles.end(), {a, mirrored ? c : b, mirrored ? b : c});
        }
    }
    return out;
}

Renderer::Renderer(MeshRef mesh_, std::vector<MaterialRef> materials)
    : mesh(std::move(mesh_)), meshMaterials(std::move(materials)) {
    // Copies the material, so later colour or texture changes stay with this renderer. With no
    // first material, or a null one, the default material remains.
    if (!meshMaterials.empty() && meshMaterials.front()) material_ = *meshMaterials.front();
}

void LineRenderer::setPosition(std::size_t index, Vec3 point) {
    checkIndex(index, positions_.size());
    positions_[index] = point;
}

Vec3 LineRenderer::position(std::size_t index) const {
    checkIndex(index, positions_.size());
    return positions_[index];
}

void Renderer::fields(FieldTable& t) {
    t.property<&Renderer::setMainTexture, &Renderer::mainTexture>("mainTexture");
    t.property<&Renderer::setColor, &Renderer::color>("color");
}

void LightSource::fields(FieldTable& t) {
    t.field<&LightSource::color>("color");
    t.field<&LightSource::intensity>("intensity");
    t.field<&LightSource::range>("range");
}

void LineRenderer::fields(FieldTable& t) {
    t.field<&LineRenderer::useWorldSpace>("useWorldSpace");
    t.field<&LineRenderer::startWidth>("startWidth");
    t.field<&LineRenderer::endWidth>("endWidth");
    t.property<&LineRenderer::setPositions, &LineRenderer::positions>("positions");
}

}  // namespace eng
