#include "presentation/music/MpegDecoderLibrary.h"

namespace vantro {

namespace {

template <typename Function> bool Resolve(QLibrary& library, const char* name, Function& function)
{
    function = reinterpret_cast<Function>(library.resolve(name));
    return function != nullptr;
}

} // namespace

bool MpegDecoderLibrary::Load(const QString& pathOrName)
{
    FLibrary.setFileName(pathOrName);
    if (!FLibrary.load())
        return false;
    // mpg123_init has been a no-op since 1.27 and a newer library may drop it.
    using InitFunction = int (*)();
    if (InitFunction init = reinterpret_cast<InitFunction>(FLibrary.resolve("mpg123_init")))
        init();
    return Resolve(FLibrary, "mpg123_new", New) && Resolve(FLibrary, "mpg123_delete", Delete) &&
           Resolve(FLibrary, "mpg123_param", Param) && Resolve(FLibrary, "mpg123_open", Open) &&
           Resolve(FLibrary, "mpg123_close", Close) && Resolve(FLibrary, "mpg123_getformat", GetFormat) &&
           Resolve(FLibrary, "mpg123_format_none", FormatNone) &&
           Resolve(FLibrary, "mpg123_format", Format) && Resolve(FLibrary, "mpg123_read", Read);
}

} // namespace vantro
