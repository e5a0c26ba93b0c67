/*
 * Renders one transition frame from two picture files and writes it to a picture file. RunFrame
 * reads every option first and checks the output extension before loading anything. The old frame
 * is then fitted to the new picture's size, and the random source is seeded. Drawing starts from
 * the old frame's pixels, ComposeFrame draws the given style at the given progress over them, and
 * the result is written out.
 */
#include "Commands.h"
#include "PictureFiles.h"
#include "ToolArgs.h"
#include "effects/Effects.h"
#include "raster/Random.h"
#include "raster/RasterOps.h"
#include "transition/compose/ComposeFrame.h"

#include <climits>

namespace vantro::tool {

namespace {

// The old frame covers exactly the new picture's area, as the control's
// snapshot of what was shown does.
Bitmap FittedOldFrame(Bitmap old, int width, int height)
{
    // A same-sized old frame is returned as passed, with no stretch.
    if (old.Width() == width && old.Height() == height)
        return old;
    Bitmap fitted(width, height);
    // The whole old picture is stretched over the whole new area, so its proportions can change.
    StretchCopy(fitted, fitted.Bounds(), old, old.Bounds());
    return fitted;
}

} // namespace

int RunFrame(const std::vector<std::string>& words)
{
    const ToolArgs args(words, {"old", "new", "style", "progress", "step", "seed", "out"});
    if (!args.Positional().empty())
        throw UsageError("unexpected argument '" + args.Positional().front() + "'");
    const std::string oldPath = args.Required("old");
    const std::string newPath = args.Required("new");
    const std::string outPath = args.Required("out");
    const int style = ToolArgs::ToInt("style", args.Required("style"), 0, kLastStyle);
    // Progress runs from 0 to 100.
    const int progress = ToolArgs::ToInt("progress", args.Required("progress"), 0, 100);
    const int step = ToolArgs::ToInt("step", args.Value("step", "4"), 1, 100);
    const bool seeded = args.Has("seed");
    const int seed = seeded ? ToolArgs::ToInt("seed", args.Required("seed"), 0, INT_MAX) : 0;
    // A bad output name fails before either picture is read.
    CheckPictureExtension("out", outPath);

    // The new picture is read first because its size sets the old frame's size.
    Bitmap picture = ReadPictureFile(newPath);
    const Bitmap oldFrame = FittedOldFrame(ReadPictureFile(oldPath), picture.Width(), picture.Height());
    // A given seed makes random choices in a style repeat from run to run.
    if (seeded)
        SetRandomSeed(std::uint64_t(seed));
    else
        Randomize();

    Bitmap screen = oldFrame.Clone();
    FrameState state{.screen = screen,
                     .oldFrame = oldFrame,
                     .picture = picture,
                     .progress = progress,
                     .step = step,
                     .style = style,
                     .pictureRect = picture.Bounds()};
    // Only the screen bitmap is kept; other frame output is dropped.
    DiscardFrameOutput output;
    ComposeFrame(state, output);
    WritePictureFile(screen, outPath);
    return 0;
}

} // namespace vantro::tool
