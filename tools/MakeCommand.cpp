// vantro-tool make: a saver from pictures and folders, without a settings file.
#include "Commands.h"
#include "ToolArgs.h"

#include "builder/NearestName.h"
#include "builder/SaverDocument.h"
#include "builder/SaverWriter.h"
#include "live/FolderWalk.h"
#include "package/AsciiCase.h"
#include "package/FileNameChecks.h"
#include "package/SettingValues.h"
#include "package/StartupPaths.h"
#include "package/TextFile.h"
#include "transition/loading/LoaderPictureChecker.h"

#include <QColor>
#include <QCoreApplication>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <map>
#include <ranges>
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

constexpr std::pair<std::string_view, CaptionSource> kCaptionWords[] = {
    {"none", CaptionSource::None}, {"name", CaptionSource::FileName}, {"date", CaptionSource::PhotoDate}};

// What --captions names: one of its words, else a file of captions. A value
// that is no file but near one of the words is a slip of that word: reading
// it as a file would only say that "names" cannot be read.
CaptionSource CaptionsOf(const std::string& value)
{
    std::vector<std::string_view> words;
    for (const auto& [word, source] : kCaptionWords) {
        if (value == word)
            return source;
        words.push_back(word);
    }
    std::error_code error;
    if (!std::filesystem::exists(value, error))
        if (const std::string meant = LikelyMeant(value, words); !meant.empty())
            throw MisspeltWord("--captions " + value + ": no such word or file; did you mean " + meant + "?");
    return CaptionSource::PerPicture;
}

// The saver file: what --out names, with ".scr" added when it has not that
// extension, as the desktop's screen savers know savers by it.
std::string SaverPathOf(const std::string& out)
{
    constexpr std::string_view kExtension = ".scr";
    const bool hasExtension =
        out.size() > kExtension.size() &&
        AsciiEqualNoCase(std::string_view(out).substr(out.size() - kExtension.size()), kExtension);
    return hasExtension ? out : out + std::string(kExtension);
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

// Inserts each live folder where it was named among the pictures, and says
// how many pictures it holds now.
void AddLiveFolders(SaverDocument& document, const std::vector<std::pair<std::size_t, std::string>>& folders,
                    const std::vector<std::string>& named, const PictureChecker& checker)
{
    // With --live every folder is live: each other path named is one picture
    // (or none, when it was skipped). A folder goes after the pictures of the
    // paths named before it.
    std::size_t at = 0, path = 0;
    for (const auto& [before, folder] : folders) {
        for (; path < before; ++path)
            if (at < document.Pictures().size() && document.Pictures()[at].source.path == named[path])
                ++at;
        const std::string absolute = std::filesystem::absolute(folder).lexically_normal().string();
        std::size_t count = 0;
        const std::atomic<bool> stop{false};
        WalkPictureFolder(
            MediaSource::Folder(absolute).path,
            [&](std::string_view name) { return checker.IsPictureName(std::string(name)); },
            [&](std::vector<std::string>&& found) {
                count += found.size();
                return true;
            },
            stop);
        std::printf("%s: live folder, %s now\n", absolute.c_str(),
                    (std::to_string(count) + (count == 1 ? " picture" : " pictures")).c_str());
        document.InsertPicture(at++, DocumentPicture{MediaSource::Folder(absolute), {}, true});
    }
}

} // namespace

int RunMake(const std::vector<std::string>& words)
{
    const ToolArgs args(words,
                        {"out", "title", "music", "interval", "speed", "order", "size", "styles", "captions",
                         "caption-position", "background", "splash", "readme", "engine"},
                        {"strict", "live"});
    if (args.Positional().empty())
        throw UsageError("name at least one PICTURE-OR-FOLDER");
    const std::string out = SaverPathOf(args.Required("out"));
    const std::string engine = args.Value("engine", EngineBesideTool());

    // Every choice is read before any picture is looked at: a mistake in the
    // command line costs no time.
    SaverDocument document;
    const std::string captions = args.Value("captions", "none");
    const CaptionSource captionSource = CaptionsOf(captions);
    document.ChangeSettings([&](SettingsRecord& s) {
        s.ScrName = args.Value("title", SaverNameFromPath(out));
        s.ImageInterval = ToolArgs::ToInt("interval", args.Value("interval", "3"), 1, 1000);
        s.EffectSpeed2 = ToolArgs::ToInt("speed", args.Value("speed", "3"), 1, 5);
        // Each list of choices in the order of the values it stands for
        // (Sequence, ImageSizeMode).
        s.ImageSequence =
            std::uint8_t(args.Choice("order", {"in-order", "shuffle", "random"}, s.ImageSequence));
        s.ImageSize = std::uint8_t(args.Choice("size", {"fit", "original", "stretch"}, s.ImageSize));
        if (args.Has("styles"))
            s.useeffects = StylesOf(args.Required("styles"));
        if (args.Has("caption-position"))
            s.Position = std::uint8_t(ToolArgs::ToInt("caption-position", args.Required("caption-position"),
                                                      Stored(CaptionPosition::BelowPicture),
                                                      Stored(CaptionPosition::AtXY)));
        if (args.Has("background"))
            s.BackgroundColor = ColorOf(args.Required("background"));
    });
    document.SetCaptions(captionSource);
    std::map<std::string, std::string> captionTexts;
    if (captionSource == CaptionSource::PerPicture)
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

    // With --live the folders stay where they are, in their places among
    // the pictures named; they are counted, not read.
    std::vector<std::string> named;
    std::vector<std::pair<std::size_t, std::string>> liveFolders; // before the named picture at
    for (const std::string& path : args.Positional()) {
        std::error_code error;
        if (args.Has("live") && std::filesystem::is_directory(path, error))
            liveFolders.emplace_back(named.size(), path);
        else
            named.push_back(path);
    }
    std::vector<std::string> files = FindPictureFiles(named, checker);
    if (files.empty() && liveFolders.empty())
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
    for (const auto& problem : std::views::reverse(problems)) {
        std::fprintf(stderr, "vantro-tool make: skipped %s: %s\n", files[problem.index].c_str(),
                     problem.message.c_str());
        document.RemovePicture(problem.index);
    }
    if (document.Pictures().empty() && liveFolders.empty())
        throw ToolFailure("none of the pictures can be shown");
    AddLiveFolders(document, liveFolders, named, checker);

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
