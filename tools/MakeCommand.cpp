// vantro-tool make: a saver from pictures and folders, without a settings file.
#include "Commands.h"
#include "ToolArgs.h"

#include "builder/SaverDocument.h"
#include "builder/SaverWriter.h"
#include "package/FileNameChecks.h"
#include "package/StartupPaths.h"
#include "package/TextFile.h"
#include "transition/loading/LoaderPictureChecker.h"

#include <QColor>
#include <QCoreApplication>

#include <chrono>
#include <cstdio>
#include <map>
#include <set>

namespace vantro::tool {

namespace {

// Reports how far a long step has come on standard error, once it has taken
// more than a moment and then about once a second.
class ProgressLine
{
public:
    bool operator()(const char* what, std::size_t done, std::size_t total)
    {
        const auto now = std::chrono::steady_clock::now();
        if (now - start_ < std::chrono::seconds(1) ||
            (now - shown_ < std::chrono::seconds(1) && done < total))
            return true;
        shown_ = now;
        std::fprintf(stderr, "vantro-tool make: %s %zu of %zu\n", what, done, total);
        return true;
    }

private:
    std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
    std::chrono::steady_clock::time_point shown_;
};

std::uint8_t ChoiceOf(const ToolArgs& args, const std::string& option,
                      const std::vector<std::string>& choices, std::uint8_t fallback)
{
    if (!args.Has(option))
        return fallback;
    const std::string value = args.Required(option);
    for (std::size_t i = 0; i < choices.size(); ++i)
        if (choices[i] == value)
            return std::uint8_t(i);
    std::string list;
    for (const std::string& choice : choices)
        list += (list.empty() ? "" : ", ") + choice;
    throw UsageError("--" + option + " must be one of " + list + ", not '" + value + "'");
}

// "all", or numbers and ranges of styles: "1-20,118".
EffectSet StylesOf(const std::string& text)
{
    if (text == "all")
        return AllStyles();
    EffectSet styles;
    std::size_t start = 0;
    while (start <= text.size()) {
        const std::size_t comma = std::min(text.find(',', start), text.size());
        const std::string item = text.substr(start, comma - start);
        const std::size_t dash = item.find('-');
        const int first = ToolArgs::ToInt("styles", item.substr(0, dash), 1, 150);
        const int last =
            dash == std::string::npos ? first : ToolArgs::ToInt("styles", item.substr(dash + 1), 1, 150);
        if (last < first)
            throw UsageError("--styles range '" + item + "' runs backwards");
        for (int style = first; style <= last; ++style)
            styles.set(std::size_t(style));
        start = comma + 1;
    }
    return styles;
}

Color ColorOf(const std::string& text)
{
    const QColor color = QColor::fromString(QString::fromStdString(text));
    if (!color.isValid())
        throw UsageError("--background must be #RRGGBB or a colour name, not '" + text + "'");
    return MakeColor(std::uint8_t(color.red()), std::uint8_t(color.green()), std::uint8_t(color.blue()));
}

std::string ReadText(const std::string& path)
{
    std::string bytes;
    if (const std::error_code error = ReadFileBytes(path, bytes))
        throw ToolFailure("cannot read " + path + ": " + error.message());
    return bytes;
}

// Lines "NAME<TAB>CAPTION": NAME is a picture's file name, or its path as
// given on the command line (joined with its path in a folder named there).
std::map<std::string, std::string> ReadCaptionFile(const std::string& path)
{
    std::string text = ReadText(path);
    if (text.compare(0, 3, "\xEF\xBB\xBF") == 0)
        text.erase(0, 3);
    std::map<std::string, std::string> captions;
    std::size_t number = 0;
    for (const std::string& line : SplitLines(text)) {
        ++number;
        if (line.empty() || line[0] == '#')
            continue;
        const std::size_t tab = line.find('\t');
        if (tab == std::string::npos)
            throw ToolFailure(path + ":" + std::to_string(number) + ": expected NAME<TAB>CAPTION");
        captions[line.substr(0, tab)] = line.substr(tab + 1);
    }
    return captions;
}

void RequireFile(const std::string& option, const std::string& path)
{
    std::string bytes;
    if (const std::error_code error = ReadFileBytes(path, bytes))
        throw ToolFailure("--" + option + " " + path + ": " + error.message());
}

std::string EngineBesideTool()
{
    return QCoreApplication::applicationDirPath().toStdString() + "/vantroscreen";
}

std::string SizeText(std::uint64_t bytes)
{
    char text[32];
    if (bytes >= 1024 * 1024)
        std::snprintf(text, sizeof text, "%.1f MB", double(bytes) / (1024.0 * 1024.0));
    else
        std::snprintf(text, sizeof text, "%.1f KB", double(bytes) / 1024.0);
    return text;
}

} // namespace

int RunMake(const std::vector<std::string>& words)
{
    const ToolArgs args(words,
                        {"out", "title", "music", "interval", "speed", "order", "size", "styles", "captions",
                         "caption-position", "background", "splash", "readme", "engine"},
                        {"strict"});
    if (args.Positional().empty())
        throw UsageError("name at least one PICTURE-OR-FOLDER");
    const std::string out = args.Required("out");
    const std::string engine = args.Value("engine", EngineBesideTool());

    // Every choice is read before any picture is looked at: a mistake in the
    // command line costs no time.
    SaverDocument document;
    const std::string captions = args.Value("captions", "none");
    const bool captionFile = captions != "none" && captions != "name" && captions != "date";
    document.ChangeSettings([&](SettingsRecord& s) {
        s.ScrName = args.Value("title", SaverNameFromPath(out));
        s.ImageInterval = ToolArgs::ToInt("interval", args.Value("interval", "3"), 1, 1000);
        s.EffectSpeed2 = ToolArgs::ToInt("speed", args.Value("speed", "3"), 1, 5);
        s.ImageSequence = ChoiceOf(args, "order", {"in-order", "shuffle", "random"}, s.ImageSequence);
        s.ImageSize = ChoiceOf(args, "size", {"fit", "original", "stretch"}, s.ImageSize);
        if (args.Has("styles"))
            s.useeffects = StylesOf(args.Required("styles"));
        if (args.Has("caption-position"))
            s.Position =
                std::uint8_t(ToolArgs::ToInt("caption-position", args.Required("caption-position"), 1, 5));
        if (args.Has("background"))
            s.BackgroundColor = ColorOf(args.Required("background"));
    });
    document.SetCaptions(captions == "none"   ? CaptionSource::None
                         : captions == "name" ? CaptionSource::FileName
                         : captions == "date" ? CaptionSource::PhotoDate
                                              : CaptionSource::PerPicture);
    std::map<std::string, std::string> captionTexts;
    if (captionFile)
        captionTexts = ReadCaptionFile(captions);
    for (const std::string& track : args.All("music")) {
        RequireFile("music", track);
        document.AddTrack(MediaSource::File(track));
    }
    const LoaderPictureChecker checker;
    if (args.Has("splash")) {
        const std::string splash = args.Required("splash");
        if (const std::string problem = checker.Problem(splash); !problem.empty())
            throw ToolFailure("--splash " + splash + ": " + problem);
        document.SetSplash(MediaSource::File(splash));
    }
    if (args.Has("readme"))
        document.SetReadme(ReadText(args.Required("readme")));
    RequireFile("engine", engine);

    const std::vector<std::string> files = FindPictureFiles(args.Positional(), checker);
    if (files.empty())
        throw ToolFailure("no pictures found in what was named");
    std::set<std::string> captioned;
    for (const std::string& file : files) {
        const std::string name(BaseName(file));
        std::string caption;
        for (const std::string& key : {file, name})
            if (const auto found = captionTexts.find(key); found != captionTexts.end() && caption.empty()) {
                caption = found->second;
                captioned.insert(key);
            }
        document.AddPicture(MediaSource::File(file), std::move(caption));
    }
    for (const auto& [key, caption] : captionTexts)
        if (!captioned.count(key))
            std::fprintf(stderr, "vantro-tool make: %s: no picture named %s\n", captions.c_str(),
                         key.c_str());

    ProgressLine progress;
    const auto problems = CheckPictures(document, checker, [&](std::size_t done, std::size_t total) {
        return progress("checking pictures:", done, total);
    });
    if (!problems.empty() && args.Has("strict"))
        throw ToolFailure(files[problems.front().index] + ": " + problems.front().message + " (--strict)");
    for (auto it = problems.rbegin(); it != problems.rend(); ++it) {
        std::fprintf(stderr, "vantro-tool make: skipped %s: %s\n", files[it->index].c_str(),
                     it->message.c_str());
        document.RemovePicture(it->index);
    }
    if (document.Pictures().empty())
        throw ToolFailure("none of the pictures can be shown");

    BuildRequest request;
    request.enginePath = engine;
    request.outPath = out;
    request.progress = [&](BuildStage stage, std::size_t done, std::size_t total) {
        return progress(stage == BuildStage::ReadingDates ? "reading dates:" : "packing:", done, total);
    };
    const BuildSummary summary = BuildSaver(document, request);
    std::printf("%s: %s, %s\n", out.c_str(), CountsText(summary).c_str(), SizeText(summary.bytes).c_str());
    if (std::fflush(stdout) != 0)
        throw ToolFailure("cannot write the output");
    return 0;
}

} // namespace vantro::tool
