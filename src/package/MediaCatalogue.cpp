/*
 * Reads the five media sections of the settings file into the run's lists, keeping "(Resource) "
 * and "(External) " keys out of them and extracting their blobs when a package is present, then
 * shuffles each list whose order setting asks for it. BuildMediaCatalogue reads every section
 * before shuffling any, so each extraction happens before an order is drawn.
 */
#include "package/MediaCatalogue.h"

#include "package/PathResolver.h"
#include "package/RunContext.h"
#include "package/SaverPackage.h"
#include "package/SettingValues.h"
#include "raster/Random.h"

#include <exception>
#include <string_view>

namespace vantro {

namespace {

// "Intelligent Random": the order is drawn once, at start.
constexpr std::uint8_t kShuffledAtStart = Stored(Sequence::IntelligentRandom);

constexpr std::string_view kDeliveredPrefixes[] = {"(Resource) ", "(External) "};

// A file the saver needs in the work folder before anything runs.
void ExtractDelivered(const RunContext& context, const std::string& name)
{
    std::string target = name;
    RestoreEquals(target);
    try {
        ExtractBlob(context, name, target);
    } catch (const std::exception&) {
        // Start-up goes on without it.
    }
}

void ReadSection(const RunContext& context, const char* section, std::vector<std::string>& list)
{
    list.clear();
    for (const std::string& key : context.settingsFile.SectionKeys(section)) {
        // The fallback true keeps a key whose value is no integer; only a value reading as 0 drops
        // it.
        if (!context.settingsFile.ReadBool(section, key, true))
            continue;
        bool delivered = false;
        for (const std::string_view prefix : kDeliveredPrefixes) {
            if (key.compare(0, prefix.size(), prefix) == 0) {
                delivered = true;
                if (context.packageFound)
                    ExtractDelivered(context, key.substr(prefix.size()));
            }
        }
        if (!delivered)
            list.push_back(key);
    }
}

} // namespace

void BuildMediaCatalogue(RunContext& context)
{
    SettingsRecord& settings = context.settings;
    ReadSection(context, "Pictures", settings.Pictures);
    ReadSection(context, "Music", settings.Music);
    ReadSection(context, "Flash", settings.Flash);
    ReadSection(context, "Video", settings.Video);
    ReadSection(context, "Web", settings.Web);
    if (settings.ImageSequence == kShuffledAtStart)
        ShuffleList(settings.Pictures);
    if (settings.FlashSequence == kShuffledAtStart)
        ShuffleList(settings.Flash);
    if (settings.VideoSequence == kShuffledAtStart)
        ShuffleList(settings.Video);
    if (settings.WebSequence == kShuffledAtStart)
        ShuffleList(settings.Web);
}

void ShuffleList(std::vector<std::string>& list)
{
    Randomize();
    std::vector<std::string> shuffled;
    shuffled.reserve(list.size());
    while (!list.empty()) {
        // Each step moves one entry, picked by Random over the current length, to the end of
        // shuffled and erases it, so n names take n draws; each erase shifts the rest, making the
        // shuffle quadratic in n.
        const auto index = std::size_t(Random(int(list.size())));
        shuffled.push_back(std::move(list[index]));
        list.erase(list.begin() + std::ptrdiff_t(index));
    }
    list = std::move(shuffled);
}

} // namespace vantro
