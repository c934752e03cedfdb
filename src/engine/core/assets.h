// Assets: the shared, immutable values content code makes once and
// components point at (sounds, textures, animation clips) and the material
// value a renderer owns.
//
// Assets are referenced through shared pointers to const; an empty reference
// means "not set", which the behaviours test before use.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/math.h"

namespace eng {

class FieldTable;

// What a clip does when its position reaches the end of its length.
enum class Wrap : std::uint8_t {
    Once,          // stops and rewinds
    Loop,          // starts over
    ClampForever,  // keeps playing, holding the last pose
};

struct SoundClip {
    std::string name;
    float length = 0;  // seconds at pitch 1
};

struct Texture {
    std::string name;
    int width = 0;  // pixels, where a behaviour reads them
    int height = 0;
};

struct AnimationClip {
    std::string name;
    float length = 0;  // seconds at speed 1
    Wrap wrap = Wrap::Once;
};

using SoundClipRef = std::shared_ptr<const SoundClip>;
using TextureRef = std::shared_ptr<const Texture>;
using AnimationClipRef = std::shared_ptr<const AnimationClip>;

// A renderer's surface: a copy per renderer, so tinting one leaves the others alone.
struct Material {
    static void fields(FieldTable& t);
    TextureRef mainTexture;
    Color color = Color::white();
};

inline SoundClipRef makeSound(std::string name, float length) {
    return std::make_shared<const SoundClip>(SoundClip{std::move(name), length});
}
inline TextureRef makeTexture(std::string name) {
    Texture t;
    t.name = std::move(name);
    return std::make_shared<const Texture>(std::move(t));
}
inline AnimationClipRef makeAnimation(std::string name, float length, Wrap wrap = Wrap::Once) {
    return std::make_shared<const AnimationClip>(AnimationClip{std::move(name), length, wrap});
}

}  // namespace eng
