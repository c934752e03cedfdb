// What would be drawn, kept as state: mesh renderers (shown while enabled,
// with their own material), lights and line renderers. Showing and hiding
// is Component::setEnabled.
#pragma once

#include <cstddef>
#include <vector>

#include "engine/assets.h"
#include "engine/component.h"
#include "engine/math.h"

namespace eng {

class Renderer : public Component {
public:
    static void fields(FieldTable& t);
    explicit Renderer(Material material = {}) : material_(std::move(material)) {}

    // This renderer's own copy of its material.
    Material& material() { return material_; }
    const Material& material() const { return material_; }
    void setMainTexture(TextureRef texture) { material_.mainTexture = std::move(texture); }
    void setColor(Color color) { material_.color = color; }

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
    // Throws std::out_of_range for an index at or past the count.
    void setPosition(std::size_t index, Vec3 point);
    Vec3 position(std::size_t index) const;

private:
    std::vector<Vec3> positions_;
};

}  // namespace eng
