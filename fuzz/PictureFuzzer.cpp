// A picture file as a saver or a user's folder delivers it. The first byte
// picks the file's extension (which picks the reader) and how it is fitted;
// the rest is the file. JPEG files also go straight through the decoder, at
// full size and reduced, as the background and the show use it.
#include "FuzzCheck.h"

#include "package/TestFiles.h"
#include "picture/JpegDecoder.h"
#include "picture/PictureError.h"
#include "transition/loading/PictureHolder.h"
#include "transition/loading/PictureLoader.h"

#include <QFile>
#include <QGuiApplication>

#include <array>
#include <memory>

namespace {

using namespace vantro;

constexpr std::array<const char*, 16> kExtensions = {
    ".jpg", ".jpeg", ".png", ".gif", ".bmp", ".tif", ".tiff", ".webp",
    ".ico", ".ppm",  ".pgm", ".pbm", ".xpm", ".xbm", ".tga",  ".wbmp",
};
// A small screen: most pictures are shrunk, so JPEG files decode reduced.
constexpr PictureSize kScreen{64, 48};

struct Fixture
{
    test::ScratchFolder folder;
    // One loader and decoder for every picture, as the show keeps them.
    PictureLoader loader;
    JpegDecoder decoder;
};

// Never destroyed: at static destruction Qt's own globals are already gone.
QGuiApplication* app = nullptr;
std::unique_ptr<Fixture> fixture;

void DecodeDirectly(const QString& fileName)
{
    const std::string path = QFile::encodeName(fileName).toStdString();
    try {
        if (const auto full = fixture->decoder.Decode(path))
            fuzz::Require(!full->reduced && full->bitmap.Width() == full->size.width &&
                              full->bitmap.Height() == full->size.height,
                          "a full decode gives the picture at its own size");
        const auto fit = [](PictureSize) { return std::optional<PictureSize>(kScreen); };
        // Only a reduced picture's pixels are placed by `area`.
        if (const auto reduced = fixture->decoder.Decode(path, fit); reduced && reduced->reduced) {
            const Rect bounds = fixture->decoder.ReducedPixels().Bounds();
            fuzz::Require(!reduced->area.IsEmpty() && bounds.Intersect(reduced->area) == reduced->area,
                          "the reduced pixels lie within the decoder's buffer");
        }
    } catch (const PictureError&) {
        // A broken file is refused; that is all it may do.
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    app = new QGuiApplication(*argc, *argv);
    // Qt's readers complain about every broken file; at thousands of files a
    // second that is all the fuzzer would do.
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
    fixture = std::make_unique<Fixture>();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    const std::string extension = kExtensions[data[0] % kExtensions.size()];
    const std::string path = fixture->folder / ("picture" + extension);
    test::WriteBytes(path, std::string(fuzz::AsText(data + 1, size - 1)));
    const QString fileName = QString::fromStdString(path);

    if (extension == ".jpg" || extension == ".jpeg")
        DecodeDirectly(fileName);

    LoadTarget target;
    target.size = [] { return kScreen; };
    LoadOptions options;
    options.imageSizeMode = (data[0] / kExtensions.size()) % 3;
    options.previewMode = (data[0] & 0x80) != 0;
    PictureHolder picture;
    fixture->loader.LoadPicture(picture, fileName, target, options);
    return 0;
}
