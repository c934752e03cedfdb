/*
 * Keeps name and build function in one shared constant block; a default-constructed template has
 * none and reads as unnamed.
 */
#include "engine/core/template.h"

namespace eng {

Template::Template(std::string name, Build build)
    : data_(std::make_shared<const Data>(Data{std::move(name), std::move(build)})) {}

const std::string& Template::name() const {
    static const std::string none;
    return data_ ? data_->name : none;
}

}  // namespace eng
