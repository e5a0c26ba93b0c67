/*
 * Loads libmpg123 through QLibrary and fills the function pointers that the MPEG player calls.
 * Load sets the file name, loads the library, runs the optional init and then resolves each
 * required symbol in turn. The && chain stops at the first missing symbol and returns false,
 * leaving the pointers after it unresolved.
 */
#include "presentation/music/MpegDecoderLibrary.h"

namespace vantro {

namespace {

// Stores the resolved symbol, null included, cast to the pointer type, and reports whether it was
// found.
template <typename Function> bool Resolve(QLibrary& library, const char* name, Function& function)
{
    function = reinterpret_cast<Function>(library.resolve(name));
    return function != nullptr;
}

} // namespace

bool MpegDecoderLibrary::Load(const QString& pathOrName)
{
    library_.setFileName(pathOrName);
    if (!library_.load())
        return false;
    // mpg123_init has been a no-op since 1.27 and a newer library may drop it.
    using InitFunction = int (*)();
    if (InitFunction init = reinterpret_cast<InitFunction>(library_.resolve("mpg123_init")))
        init();
    return Resolve(library_, "mpg123_new", New) && Resolve(library_, "mpg123_delete", Delete) &&
           Resolve(library_, "mpg123_param", Param) && Resolve(library_, "mpg123_open", Open) &&
           Resolve(library_, "mpg123_close", Close) && Resolve(library_, "mpg123_getformat", GetFormat) &&
           Resolve(library_, "mpg123_format_none", FormatNone) &&
           Resolve(library_, "mpg123_format", Format) && Resolve(library_, "mpg123_read", Read);
}

} // namespace vantro
