#pragma once

#include <QLibrary>
#include <QString>

#include <cstddef>

namespace vantro {

// libmpg123, loaded at run time: the saver starts and shows its pictures on a
// system that lacks it, and a package may carry its own copy. Only the few
// functions the player uses are declared here, with the library's own C ABI.
class MpegDecoderLibrary
{
public:
    struct Handle; // mpg123_handle

    // The library's codes and flags that the player needs.
    static constexpr int kOk = 0;
    static constexpr int kDone = -12;
    static constexpr int kNewFormat = -11;
    static constexpr int kAddFlags = 2;     // MPG123_ADD_FLAGS
    static constexpr long kQuiet = 0x20;    // MPG123_QUIET: nothing on standard error
    static constexpr int kResyncLimit = 14; // MPG123_RESYNC_LIMIT
    static constexpr int kSigned16 = 0xD0;

    using NewFunction = Handle* (*)(const char* decoder, int* error);
    using DeleteFunction = void (*)(Handle*);
    using ParamFunction = int (*)(Handle*, int type, long value, double floatValue);
    using OpenFunction = int (*)(Handle*, const char* path);
    using CloseFunction = int (*)(Handle*);
    using GetFormatFunction = int (*)(Handle*, long* rate, int* channels, int* encoding);
    using FormatNoneFunction = int (*)(Handle*);
    using FormatFunction = int (*)(Handle*, long rate, int channels, int encodings);
    using ReadFunction = int (*)(Handle*, void* out, std::size_t size, std::size_t* done);

    // Loads the library from pathOrName (a bare soname goes through the
    // system's library search); false when it or one of the functions is
    // missing.
    bool Load(const QString& pathOrName);

    NewFunction New = nullptr;
    DeleteFunction Delete = nullptr;
    ParamFunction Param = nullptr;
    OpenFunction Open = nullptr;
    CloseFunction Close = nullptr;
    GetFormatFunction GetFormat = nullptr;
    FormatNoneFunction FormatNone = nullptr;
    FormatFunction Format = nullptr;
    ReadFunction Read = nullptr;

private:
    QLibrary library_;
};

} // namespace vantro
