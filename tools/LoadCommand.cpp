// vantro-tool load: one picture file through the control's loading steps.
#include "Commands.h"
#include "PictureFiles.h"
#include "ToolArgs.h"

#include "transition/loading/PictureHolder.h"
#include "transition/loading/PictureLoader.h"

#include <QFont>

#include <cstdio>

namespace vantro::tool {

int RunLoad(const std::vector<std::string>& words)
{
    const ToolArgs args(words, {"size", "mode", "color", "previous", "caption", "caption-position", "out"},
                        {"random-position", "preview"});
    if (args.Positional().size() != 1)
        throw UsageError("expected exactly one picture FILE");
    const std::string& file = args.Positional().front();
    const auto [width, height] = ToolArgs::ToSize("size", args.Required("size"));
    const std::string out = args.Required("out");
    CheckPictureExtension("out", out);

    // A control of the given size that keeps its size, with the settings'
    // defaults where the command line says nothing: a black background and
    // the caption font of a new saver.
    LoadTarget target;
    target.size = [size = PictureSize{width, height}] { return size; };
    target.color = Color(ToolArgs::ToInt("color", args.Value("color", "0"), 0, 0xFFFFFF));
    LoadOptions options;
    options.imageSizeMode = ToolArgs::ToInt("mode", args.Value("mode", "0"), 0, 255);
    options.randomPosition = args.Has("random-position");
    options.previewMode = args.Has("preview");
    options.caption.text = QString::fromStdString(args.Value("caption", ""));
    options.caption.position =
        ToolArgs::ToInt("caption-position", args.Value("caption-position", "0"), 0, 255);
    options.caption.font = QFont(QStringLiteral("MS Sans Serif"));
    options.caption.font.setPointSize(9);
    options.caption.color = kWhite;

    PictureLoader loader;
    if (args.Has("previous")) {
        const auto [previousWidth, previousHeight] = ToolArgs::ToSize("previous", args.Required("previous"));
        loader.SetPreviousPicture(PictureSize{previousWidth, previousHeight});
    }
    PictureHolder picture;
    loader.LoadPicture(picture, QString::fromStdString(file), target, options);
    // The control would keep showing what it had; here there is nothing.
    if (!picture.HasGraphic())
        throw ToolFailure("cannot load picture '" + file + "'");

    WritePictureFile(picture.AsBitmap(), out);
    std::printf("%dx%d\n", picture.Width(), picture.Height());
    if (std::fflush(stdout) != 0)
        throw ToolFailure("cannot write the output");
    return 0;
}

} // namespace vantro::tool
