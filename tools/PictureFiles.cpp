/*
 * Reads and writes picture files for the tool's commands. Reading goes through the engine's
 * PictureLoader into a PictureHolder and returns a Clone of its bitmap. Writing wraps the bitmap
 * for Qt and saves it. FormatFor maps a path's extension to a Qt format name, and both
 * CheckPictureExtension and WritePictureFile use it, so they accept the same three extensions. A
 * command can call CheckPictureExtension first to reject an output path before doing any work.
 */
#include "PictureFiles.h"

#include "ToolArgs.h"
#include "picture/PictureError.h"
#include "transition/loading/BitmapImage.h"
#include "transition/loading/PictureHolder.h"
#include "transition/loading/PictureLoader.h"

#include <QFileInfo>
#include <QImage>

namespace vantro::tool {

namespace {

// The Qt format name for the extension of path, or null when the tool does
// not write that kind of file.
const char* FormatFor(const std::string& path)
{
    // suffix() is the text after the last dot, lowercased, so 'Shot.PNG' gives PNG, and a name
    // without a dot gives an empty suffix and so null.
    const QString suffix = QFileInfo(QString::fromStdString(path)).suffix().toLower();
    if (suffix == QLatin1String("png"))
        return "PNG";
    if (suffix == QLatin1String("bmp"))
        return "BMP";
    if (suffix == QLatin1String("ppm"))
        return "PPM";
    return nullptr;
}

} // namespace

Bitmap ReadPictureFile(const std::string& path)
{
    // The engine's own decoders, transparent parts over black.
    PictureLoader loader;
    PictureHolder picture;
    try {
        // A PictureError from the loader becomes a ToolFailure with a "cannot read picture"
        // prefix, so main reports it with status 1.
        loader.LoadPictureFile(picture, QString::fromStdString(path), kBlack);
    } catch (const PictureError& e) {
        throw ToolFailure(std::string("cannot read picture: ") + e.what());
    }
    // A load that throws nothing but leaves the holder without a graphic is reported as a missing
    // file.
    if (!picture.HasGraphic())
        throw ToolFailure("cannot read picture '" + path + "': no such file");
    return picture.AsBitmap().Clone();
}

void CheckPictureExtension(const std::string& option, const std::string& path)
{
    if (!FormatFor(path))
        throw UsageError("--" + option + " must end in .png, .bmp or .ppm, not '" + path + "'");
}

void WritePictureFile(const Bitmap& bitmap, const std::string& path)
{
    const char* format = FormatFor(path);
    if (!format)
        throw UsageError("cannot write '" + path + "': the extension must be .png, .bmp or .ppm");
    // A false result from save is a ToolFailure (status 1), while a bad extension above is a
    // UsageError (status 2).
    if (!WrapBitmap(bitmap).save(QString::fromStdString(path), format))
        throw ToolFailure("cannot write picture '" + path + "'");
}

} // namespace vantro::tool
