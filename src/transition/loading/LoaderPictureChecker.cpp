#include "transition/loading/LoaderPictureChecker.h"

#include "package/FileNameChecks.h"
#include "picture/PictureError.h"
#include "text/SettingText.h"
#include "transition/loading/PictureHolder.h"
#include "transition/loading/PictureLoader.h"

#include <QImageReader>

namespace vantro {

bool LoaderPictureChecker::IsPictureName(const std::string& fileName) const
{
    const std::string_view dotted = Extension(fileName);
    if (dotted.empty())
        return false;
    const QByteArray extension = QByteArray::fromStdString(std::string(dotted.substr(1))).toLower();
    // The loader reads JPEG itself and every other format by Qt's reader for
    // the extension, never by the content.
    static const QList<QByteArray> formats = QImageReader::supportedImageFormats();
    return extension == "jpg" || extension == "jpeg" || formats.contains(extension);
}

std::string LoaderPictureChecker::Problem(const std::string& path) const
{
    // The engine's own decoders, transparent parts over black.
    PictureLoader loader;
    PictureHolder picture;
    try {
        loader.LoadPictureFile(picture, FromSettingText(path), kBlack);
    } catch (const PictureError& e) {
        return std::string("cannot read picture: ") + e.what();
    }
    if (!picture.HasGraphic())
        return "cannot read picture '" + path + "': no such file";
    return {};
}

} // namespace vantro
