#include "package/MediaCatalogue.h"

#include "package/PathResolver.h"
#include "package/SaverPackage.h"
#include "package/SaverSettings.h"
#include "package/StartupState.h"
#include "raster/Random.h"

#include <exception>
#include <string_view>

namespace vantro {

namespace {

// "Intelligent Random": the order is drawn once, at start.
constexpr std::uint8_t kShuffledAtStart = 2;

constexpr std::string_view kDeliveredPrefixes[] = {"(Resource) ", "(External) "};

// A file the saver needs in the work folder before anything runs.
void ExtractDelivered(const std::string& name)
{
    std::string target = name;
    RestoreEquals(target);
    try {
        ExtractBlob(name, target);
    } catch (const std::exception&) {
        // Start-up goes on without it.
    }
}

void ReadSection(const char* section, std::vector<std::string>& list)
{
    list.clear();
    for (const std::string& key : SettingsFile.SectionKeys(section)) {
        if (!SettingsFile.ReadBool(section, key, true))
            continue;
        bool delivered = false;
        for (const std::string_view prefix : kDeliveredPrefixes) {
            if (key.compare(0, prefix.size(), prefix) == 0) {
                delivered = true;
                if (PackageFound)
                    ExtractDelivered(key.substr(prefix.size()));
            }
        }
        if (!delivered)
            list.push_back(key);
    }
}

} // namespace

void BuildMediaCatalogue()
{
    ReadSection("Pictures", SaverSettings.Pictures);
    ReadSection("Music", SaverSettings.Music);
    ReadSection("Flash", SaverSettings.Flash);
    ReadSection("Video", SaverSettings.Video);
    ReadSection("Web", SaverSettings.Web);
    if (SaverSettings.ImageSequence == kShuffledAtStart)
        ShuffleList(SaverSettings.Pictures);
    if (SaverSettings.FlashSequence == kShuffledAtStart)
        ShuffleList(SaverSettings.Flash);
    if (SaverSettings.VideoSequence == kShuffledAtStart)
        ShuffleList(SaverSettings.Video);
    if (SaverSettings.WebSequence == kShuffledAtStart)
        ShuffleList(SaverSettings.Web);
}

void ShuffleList(std::vector<std::string>& list)
{
    Randomize();
    std::vector<std::string> shuffled;
    shuffled.reserve(list.size());
    while (!list.empty()) {
        const auto index = std::size_t(Random(int(list.size())));
        shuffled.push_back(std::move(list[index]));
        list.erase(list.begin() + std::ptrdiff_t(index));
    }
    list = std::move(shuffled);
}

} // namespace vantro
