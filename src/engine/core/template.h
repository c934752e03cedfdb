// Template objects: factories for fresh object hierarchies.
//
// A template's build function creates the hierarchy with its components and
// editor values; references it sets point into the new copy. Engine::spawn
// runs the build with hooks held back, places the root, then runs the new
// objects' creation and enable hooks before it returns.
#pragma once

#include <functional>
#include <memory>
#include <string>

namespace eng {

class Engine;
class SceneObject;

class Template {
public:
    using Build = std::function<SceneObject&(Engine&)>;

    Template() = default;
    Template(std::string name, Build build);

    explicit operator bool() const { return data_ != nullptr; }
    const std::string& name() const;

private:
    friend class Engine;
    struct Data {
        std::string name;
        Build build;
    };
    std::shared_ptr<const Data> data_;
};

}  // namespace eng
