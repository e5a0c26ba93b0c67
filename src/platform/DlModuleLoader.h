#pragma once

#include "platform/ModuleLoader.h"

namespace vantro {

// Modules through the dynamic linker. It needs no Qt, so it lives beside the
// interfaces and the Qt-free core can load modules too.
class DlModuleLoader : public ModuleLoader
{
public:
    std::unique_ptr<LoadedModule> Load(const std::string& path) const override;
};

} // namespace vantro
