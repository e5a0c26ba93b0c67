#include "LoaderPictureChecker.h"

#include "PictureFiles.h"

#include <QImageReader>

namespace vantro::tool {

bool LoaderPictureChecker::IsPictureName(const std::string& fileName) const
{
    const std::size_t dot = fileName.find_last_of('.');
    if (dot == std::string::npos)
        return false;
    QByteArray extension = QByteArray::fromStdString(fileName.substr(dot + 1)).toLower();
    // The loader reads JPEG itself and every other format by Qt's reader for
    // the extension, never by the content.
    static const QList<QByteArray> formats = QImageReader::supportedImageFormats();
    return extension == "jpg" || extension == "jpeg" || formats.contains(extension);
}

std::string LoaderPictureChecker::Problem(const std::string& path) const
{
    try {
        ReadPictureFile(path);
        return {};
    } catch (const std::exception& e) {
        return e.what();
    }
}

} // namespace vantro::tool
