#pragma once

#include <memory>
#include <string>

namespace vantro {

// A module loaded at run time; unloaded when this object goes.
class LoadedModule
{
public:
    virtual ~LoadedModule() = default;

    // The address of the exported function of that name; null when the
    // module has none.
    virtual void* Function(const char* name) const = 0;
};

// Loads the engine's platform modules by path.
class ModuleLoader
{
public:
    virtual ~ModuleLoader() = default;

    // Null when the module cannot be loaded.
    virtual std::unique_ptr<LoadedModule> Load(const std::string& path) const = 0;
};

} // namespace vantro
