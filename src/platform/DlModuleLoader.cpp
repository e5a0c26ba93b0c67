#include "platform/DlModuleLoader.h"

#include <dlfcn.h>

namespace vantro {

namespace {

class DlModule : public LoadedModule
{
public:
    explicit DlModule(void* handle) : handle_(handle) {}
    DlModule(const DlModule&) = delete;
    DlModule& operator=(const DlModule&) = delete;
    ~DlModule() override { ::dlclose(handle_); }

    void* Function(const char* name) const override { return ::dlsym(handle_, name); }

private:
    void* handle_;
};

} // namespace

std::unique_ptr<LoadedModule> DlModuleLoader::Load(const std::string& path) const
{
    // Only a full path: a bare name would send the dynamic linker searching
    // its own folders (and LD_LIBRARY_PATH) for a module of that name.
    if (path.empty() || path.front() != '/')
        return nullptr;
    // Local symbols: one module's names never stand in for another's.
    void* handle = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr)
        return nullptr;
    return std::make_unique<DlModule>(handle);
}

} // namespace vantro
