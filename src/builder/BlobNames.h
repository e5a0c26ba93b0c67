#pragma once

#include <set>
#include <string>
#include <string_view>

// Names of the files a saver carries. A blob's name is its key in the
// settings file ("**" standing for each "="), its file name in the work
// folder and, for a picture, the key of its caption: so it must survive all
// three, and no two blobs may share one.
namespace vantro {

// The key a file name takes in the settings file: "**" for each "=".
std::string EncodeEntryName(std::string_view name);

// Why the engine cannot carry a file of this name (a ':' or '\' cuts the name
// short, "**" or a '*' beside '=' comes back as another name, a leading ';'
// makes its line a comment...); empty when it can.
std::string CarryProblem(std::string_view name);

// Hands out names unique in one package. The settings file matches names
// without regard to ASCII letter case, and the engine keeps a copy of each
// blob under its name + "~" beside the file itself, so both count as taken.
class BlobNamer
{
public:
    // Takes the name as it is; false when it is taken already.
    bool Reserve(const std::string& name);
    // The wanted name when it is free, else "stem-2.ext", "stem-3.ext"... With
    // withoutEquals, each "=" becomes "-" first (for a picture whose caption
    // needs a key, which cannot hold "=").
    std::string Claim(const std::string& wanted, bool withoutEquals = false);
    bool Free(const std::string& name) const;

private:
    std::set<std::string> taken_;
};

} // namespace vantro
