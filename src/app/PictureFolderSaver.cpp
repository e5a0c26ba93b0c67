/*
 * Turns the bare engine, started full screen by xscreensaver, into a slide show of a picture
 * folder. It finds the folder in xscreensaver's settings text or the user's pictures folder. It
 * reads the command-line options that follow the switch and writes them into the run's settings,
 * with a captions choice also written to the settings file.
 */
#include "app/PictureFolderSaver.h"

#include "app/HostWindow.h"
#include "package/IniDocument.h"
#include "package/LiveSettings.h"
#include "package/RunContext.h"
#include "package/SettingValues.h"
#include "package/TextFile.h"

#include <QDir>
#include <QStandardPaths>

#include <array>

namespace vantro {

namespace {

// Captions near the bottom of the screen, as the builder puts them.
constexpr std::uint8_t kCaptionsAtTheBottom = Stored(CaptionPosition::ScreenBottom);

// Both bounds are inclusive. For --interval, "0" or "1001" gives nothing, so the engine's default
// stays.
std::optional<int> IntegerIn(const std::string& text, int low, int high)
{
    const std::optional<std::int32_t> value = ParseDecimalInteger(text);
    if (!value || *value < low || *value > high)
        return std::nullopt;
    return *value;
}

// Only spaces, tabs and carriage returns are stripped, from both ends.
std::string Trimmed(std::string text)
{
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
    while (!text.empty() && blank(text.back()))
        text.pop_back();
    std::size_t start = 0;
    while (start < text.size() && blank(text[start]))
        ++start;
    return text.substr(start);
}

} // namespace

FolderSaverOptions ParseFolderSaverOptions(const std::vector<std::string>& arguments)
{
    static constexpr std::array kOrders = {"in-order", "shuffle", "random"};
    FolderSaverOptions options;
    // Options are read as pairs of an argument and the one after it, so a last option with no
    // value is passed over. A repeated option ends with its last valid value.
    for (std::size_t i = 0; i + 1 < arguments.size(); ++i) {
        const std::string& option = arguments[i];
        const std::string& value = arguments[i + 1];
        if (option == "--interval")
            options.interval = IntegerIn(value, 1, 1000);
        else if (option == "--speed")
            options.speed = IntegerIn(value, 1, 5);
        else if (option == "--order")
            for (std::size_t k = 0; k < kOrders.size(); ++k)
                if (value == kOrders[k])
                    options.order = int(k);
        // This is a separate if, but an argument can equal only one option name, so it never
        // clashes with the chain above.
        if (option == "--captions" && (value == "none" || value == "name" || value == "date"))
            options.captions = value;
    }
    return options;
}

std::string ImageDirectoryOf(const std::string& xscreensaverText)
{
    static constexpr std::string_view kKey = "imageDirectory:";
    for (const std::string& line : SplitLines(xscreensaverText)) {
        const std::string trimmed = Trimmed(line);
        // The key must start the trimmed line, and the first such line wins. "imageDirectory:
        // /srv/pics " gives "/srv/pics".
        if (trimmed.compare(0, kKey.size(), kKey) == 0)
            return Trimmed(trimmed.substr(kKey.size()));
    }
    return {};
}

void ShowPictureFolder(RunContext& context, const std::string& folder, const FolderSaverOptions& options)
{
    SettingsRecord& settings = context.settings;
    // A slash is added so the entry names a folder: "/home/a/Pics" becomes "/home/a/Pics/". An
    // empty folder stays empty.
    settings.Pictures = {folder.empty() || folder.back() == '/' ? folder : folder + '/'};
    if (options.interval)
        settings.ImageInterval = *options.interval;
    if (options.speed)
        settings.EffectSpeed2 = *options.speed;
    if (options.order)
        settings.ImageSequence = std::uint8_t(*options.order);
    // "none" and an absent choice both leave the caption settings as they were.
    if (options.captions && *options.captions != "none") {
        settings.ForceHide = false;
        settings.Position = kCaptionsAtTheBottom;
        context.settingsFile.WriteString(kLiveSection, kLiveCaptionsKey, *options.captions);
    }
}

void ShowHostsPictureFolder(RunContext& context, const std::vector<std::string>& arguments)
{
    // This only acts when the engine runs without a package, full screen under an xscreensaver
    // host, with no pictures set already.
    if (context.packageFound || context.runMode != rmFullScreen || XScreenSaverHostWindow() == 0 ||
        !context.settings.Pictures.empty())
        return;
    std::string folder;
    std::string text;
    if (!ReadFileBytes(QDir::home().filePath(".xscreensaver").toStdString(), text))
        folder = ImageDirectoryOf(text);
    // This fallback is used when no imageDirectory line gave a folder.
    if (folder.empty())
        folder = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation).toStdString();
    ShowPictureFolder(context, folder, ParseFolderSaverOptions(arguments));
}

} // namespace vantro
