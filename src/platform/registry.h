#pragma once
// Component types by name, for the scene loader. Each component's .cpp registers it:
//   FH_COMPONENT(PlantsGrowCtrl)
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

namespace fh {

class Component;
using ComponentFactory = std::function<std::shared_ptr<Component>()>;

bool registerComponent(const std::string& type, std::type_index id, ComponentFactory make);
std::shared_ptr<Component> makeComponent(const std::string& type);  // none when unknown
std::string componentTypeName(std::type_index id);                   // "" when unknown
std::vector<std::string> registeredComponents();
// Every registered component with its fields (kind, required) and operations
// (parameter kinds), for people writing scene files.
std::string describeRegisteredComponents();

}  // namespace fh

#define FH_COMPONENT(Type)                                                                  \
    static const bool fhRegistered_##Type [[maybe_unused]] = ::fh::registerComponent(      \
        #Type, std::type_index(typeid(Type)), [] { return std::make_shared<Type>(); });
