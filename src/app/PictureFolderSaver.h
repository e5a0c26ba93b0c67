#pragma once

#include <optional>
#include <string>
#include <vector>

namespace vantro {

struct RunContext;

// The engine alone, run by xscreensaver, is a saver of a folder of pictures:
// these are the choices its settings page there puts on the command line
// after -root. Each one absent keeps the engine's default.
struct FolderSaverOptions
{
    std::optional<int> interval;         // seconds per picture, 1 to 1000
    std::optional<int> speed;            // 1 fastest to 5 slowest
    std::optional<int> order;            // 0 in order, 1 shuffle, 2 intelligent random
    std::optional<std::string> captions; // "none", "name" or "date"
};

// The options among arguments (those after the switch); anything else, or a
// value out of range, is passed over: a saver never refuses to start.
FolderSaverOptions ParseFolderSaverOptions(const std::vector<std::string>& arguments);

// The folder that `imageDirectory:` names in xscreensaver's settings text;
// empty when there is none.
std::string ImageDirectoryOf(const std::string& xscreensaverText);

// Makes the run a show of folder (and its subfolders) with those options.
void ShowPictureFolder(RunContext& context, const std::string& folder, const FolderSaverOptions& options);

// For the engine without a package, run full screen by xscreensaver with no
// pictures of its own: the folder xscreensaver's settings name for image
// hacks, else the user's pictures folder, with the options of arguments.
void ShowHostsPictureFolder(RunContext& context, const std::vector<std::string>& arguments);

} // namespace vantro
