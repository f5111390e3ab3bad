/*
 * Keeps the property and reference tables of one component type and searches them by linear scan.
 * The add methods run the same searches before storing, so a name occurs at most once in each
 * table and a lookup has at most one match. The joined name lists and the readable type name are
 * text for messages.
 */
#include "engine/layout/ComponentDescriptor.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <stdexcept>

namespace quendle::engine::layout {

namespace {

template <class Items>
std::string JoinNames(const Items& items) {
    std::string names;
    for (const auto& item : items) {
        // The separator goes before every item but the first: "a" and "b" give "a, b".
        names += names.empty() ? "" : ", ";
        names += item.name;
    }
    return names.empty() ? "none" : names;
}

}  // namespace

const ComponentDescriptor::Property* ComponentDescriptor::FindProperty(
    std::string_view name) const {
    for (const auto& property : _properties) {
        if (property.name == name) {
            return &property;
        }
    }
    return nullptr;
}

const ComponentDescriptor::Reference* ComponentDescriptor::FindReference(
    std::string_view name) const {
    for (const auto& reference : _references) {
        if (reference.name == name) {
            return &reference;
        }
    }
    return nullptr;
}

std::string ComponentDescriptor::ReadableName(const std::type_info& type) {
    int status = 0;
    // __cxa_demangle allocates its result with malloc, so it must be released with std::free and
    // not delete.
    std::unique_ptr<char, void (*)(void*)> demangled(
        abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
    std::string name = status == 0 && demangled ? demangled.get() : type.name();
    // The last part of a qualified name, ignoring "::" inside template arguments.
    int depth = 0;
    std::size_t start = 0;
    for (std::size_t i = 0; i < name.size(); ++i) {
        if (name[i] == '<') {
            ++depth;
        } else if (name[i] == '>') {
            --depth;
        } else if (depth == 0 && name[i] == ':' && i + 1 < name.size() && name[i + 1] == ':') {
            // For "a::B<c::D>" the first "::" sets start to 3 and the one inside the brackets is
            // skipped, which leaves "B<c::D>".
            start = i + 2;
        }
    }
    return name.substr(start);
}

std::string ComponentDescriptor::PropertyNames() const {
    return JoinNames(_properties);
}

std::string ComponentDescriptor::ReferenceNames() const {
    return JoinNames(_references);
}

void ComponentDescriptor::AddProperty(Property property) {
    if (property.name == "type" || property.name == "enabled" || property.name == "refs" ||
        FindProperty(property.name) != nullptr) {
        throw std::invalid_argument("component type \"" + _name + "\": property \"" +
                                    property.name + "\" is declared twice or is reserved");
    }
    // Growing the vector can move its elements, so pointers from FindProperty must not be kept
    // across an addition.
    _properties.push_back(std::move(property));
}

void ComponentDescriptor::AddReference(Reference reference) {
    if (FindReference(reference.name) != nullptr) {
        throw std::invalid_argument("component type \"" + _name + "\": reference \"" +
                                    reference.name + "\" is declared twice");
    }
    _references.push_back(std::move(reference));
}

}  // namespace quendle::engine::layout
