#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace vantro {

// The `programs:` list of an xscreensaver settings file (~/.xscreensaver),
// edited line by line: an entry added is a line of its own, in the layout
// xscreensaver writes, and taking it out again gives back the file's bytes.
// The file is read as xscreensaver reads it: a line ending in '\' goes on on
// the next, "\n" inside the value ends an entry, an entry is
// `[-] [VISUAL:] ["NAME"] COMMAND` with COMMAND in sh syntax.
class XScreenSaverPrograms
{
public:
    explicit XScreenSaverPrograms(std::string_view text);

    // A settings file for a user who has none: a comment and, once an entry
    // is added, the list. xscreensaver takes every other setting from its
    // defaults.
    static std::string NewFileText();

    // True when an entry of the list runs program (its command's first word).
    bool Contains(const std::string& program) const;
    // Adds `"name" program --root` at the end of the list (before its last
    // line when that line holds an entry), making the list when there is none.
    // name and program must pass SaverNameProblem and InstallPathProblem.
    void Add(const std::string& name, const std::string& program);
    // Takes out each entry, on lines of its own, that runs program, with the
    // list itself when Add made it; false when there was none.
    bool Remove(const std::string& program);

    std::string Text() const;

private:
    struct Line
    {
        std::string body; // without the line break
        bool newline = true;
    };

    // The first and last line of the last `programs:` setting.
    std::optional<std::pair<std::size_t, std::size_t>> FindList() const;
    // The lines of the list's entries, from the line after the key on: runs
    // of lines that end where an entry ends.
    std::vector<std::pair<std::size_t, std::size_t>> EntryRuns(std::size_t key, std::size_t last) const;
    // The text the lines first..last hold once joined, continuations undone.
    std::string Joined(std::size_t first, std::size_t last) const;
    void RemoveListAddMade();

    std::vector<Line> lines_;
};

} // namespace vantro
