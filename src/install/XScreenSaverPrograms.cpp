#include "install/XScreenSaverPrograms.h"

#include "install/SaverName.h"

#include <algorithm>
#include <cassert>
#include <cctype>

namespace vantro {

namespace {

// The key line and the entry layout are xscreensaver's own: it pads the key
// out to the continuation, right-aligns a name so that every command starts
// at column 32 and ends each entry at column 76 with "\n\".
const std::string kKeyLine = "programs:\t\t\t\t\t\t\t\t      \\";
constexpr std::size_t kCommandColumn = 32;
constexpr std::size_t kEndColumn = 72;
// The switch xscreensaver gives its hacks (and writes back for every entry).
constexpr const char* kHackSwitch = "--root";

bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r';
}

std::string_view Trim(std::string_view text)
{
    while (!text.empty() && IsBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back()))
        text.remove_suffix(1);
    return text;
}

bool Continues(const std::string& body)
{
    return !body.empty() && body.back() == '\\';
}

// True when text ends with the escape "\n" (and not with "\\n", an escaped
// backslash followed by an n).
bool EndsWithNewlineEscape(std::string_view text)
{
    if (text.size() < 2 || text.back() != 'n')
        return false;
    std::size_t backslashes = 0;
    for (std::size_t i = text.size() - 1; i > 0 && text[i - 1] == '\\'; --i)
        ++backslashes;
    return backslashes % 2 == 1;
}

// The value as xscreensaver's resource reader gives it: "\n" a line break,
// "\\" a backslash, any other backslash kept.
std::string Unescape(std::string_view text)
{
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\\' && i + 1 < text.size() && (text[i + 1] == 'n' || text[i + 1] == '\\')) {
            out += text[i + 1] == 'n' ? '\n' : '\\';
            ++i;
        } else {
            out += text[i];
        }
    }
    return out;
}

// The first word of an sh command, its quotes undone.
std::string FirstShellWord(std::string_view command)
{
    std::string word;
    std::size_t i = 0;
    while (i < command.size() && !IsBlank(command[i])) {
        const char c = command[i++];
        if (c == '\'') {
            while (i < command.size() && command[i] != '\'')
                word += command[i++];
            ++i;
        } else if (c == '"') {
            while (i < command.size() && command[i] != '"') {
                if (command[i] == '\\' && i + 1 < command.size() &&
                    std::string_view("\"\\$`").find(command[i + 1]) != std::string_view::npos)
                    ++i;
                word += command[i++];
            }
            ++i;
        } else if (c == '\\' && i < command.size()) {
            word += command[i++];
        } else {
            word += c;
        }
    }
    return word;
}

// The program an entry runs: past the "-" that disables it, a visual
// ("GL:") and a quoted name.
std::string ProgramOf(std::string_view entry)
{
    entry = Trim(entry);
    if (!entry.empty() && entry.front() == '-')
        entry = Trim(entry.substr(1));
    std::size_t word = 0;
    while (word < entry.size() && (std::isalnum(static_cast<unsigned char>(entry[word])) ||
                                   entry[word] == '-' || entry[word] == '_'))
        ++word;
    if (word > 0 && word < entry.size() && entry[word] == ':')
        entry = Trim(entry.substr(word + 1));
    if (!entry.empty() && entry.front() == '"') {
        const std::size_t close = entry.find('"', 1);
        entry = close == std::string_view::npos ? std::string_view() : Trim(entry.substr(close + 1));
    }
    return FirstShellWord(entry);
}

// The programs of the entries of a value.
std::vector<std::string> ProgramsOf(std::string_view value)
{
    std::vector<std::string> programs;
    const std::string text = Unescape(value);
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        const std::string_view entry = Trim(std::string_view(text).substr(start, end - start));
        if (!entry.empty())
            programs.push_back(ProgramOf(entry));
        start = end + 1;
    }
    return programs;
}

std::string ShellQuoted(const std::string& word)
{
    if (!word.empty() && std::all_of(word.begin(), word.end(), IsShellWordByte))
        return word;
    // No backslash: xscreensaver's reader would take it as an escape first.
    std::string quoted = "'";
    for (const char c : word)
        quoted += c == '\'' ? std::string("'\"'\"'") : std::string(1, c);
    return quoted + "'";
}

std::size_t AfterTab(std::size_t column)
{
    return (column / 8 + 1) * 8;
}

// An entry as xscreensaver lays it out, without its "\n".
std::string FormatEntry(const std::string& name, const std::string& program)
{
    const std::string quotedName = "\"" + name + "\" ";
    std::string line;
    if (quotedName.size() < kCommandColumn) {
        const std::size_t indent = kCommandColumn - 1 - quotedName.size();
        line.append(indent / 8, '\t');
        line.append(indent % 8, ' ');
    }
    line += quotedName + "\t";
    const std::string command = ShellQuoted(program) + " " + kHackSwitch;
    line += command;
    return line;
}

std::string PaddedEnd(const std::string& entry)
{
    std::size_t column = 0;
    for (const char c : entry)
        column = c == '\t' ? AfterTab(column) : column + 1;
    std::string padding;
    if (column >= kEndColumn)
        return entry + " \\n";
    while (column < kEndColumn) {
        padding += '\t';
        column = AfterTab(column);
    }
    return entry + padding + "    \\n";
}

} // namespace

XScreenSaverPrograms::XScreenSaverPrograms(std::string_view text)
{
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) {
            lines_.push_back({std::string(text.substr(start)), false});
            break;
        }
        lines_.push_back({std::string(text.substr(start, end - start)), true});
        start = end + 1;
    }
}

std::string XScreenSaverPrograms::NewFileText()
{
    return "# XScreenSaver settings, begun by vantro-tool install for a saver of its own.\n"
           "# Any setting missing here takes xscreensaver's default.\n";
}

std::string XScreenSaverPrograms::Text() const
{
    std::string text;
    for (const Line& line : lines_)
        text += line.body + (line.newline ? "\n" : "");
    return text;
}

std::optional<std::pair<std::size_t, std::size_t>> XScreenSaverPrograms::FindList() const
{
    std::optional<std::pair<std::size_t, std::size_t>> found;
    for (std::size_t first = 0; first < lines_.size();) {
        std::size_t last = first;
        while (Continues(lines_[last].body) && last + 1 < lines_.size())
            ++last;
        const std::string_view body = Trim(lines_[first].body);
        const std::size_t colon = body.find(':');
        if (!body.empty() && body.front() != '#' && body.front() != '!' && colon != std::string_view::npos &&
            Trim(body.substr(0, colon)) == "programs")
            found = std::make_pair(first, last); // a later setting wins, as in xscreensaver
        first = last + 1;
    }
    return found;
}

std::string XScreenSaverPrograms::Joined(std::size_t first, std::size_t last) const
{
    std::string text;
    for (std::size_t i = first; i <= last; ++i) {
        const std::string& body = lines_[i].body;
        text += Continues(body) ? std::string_view(body).substr(0, body.size() - 1) : std::string_view(body);
    }
    return text;
}

std::vector<std::pair<std::size_t, std::size_t>> XScreenSaverPrograms::EntryRuns(std::size_t key,
                                                                                 std::size_t last) const
{
    std::vector<std::pair<std::size_t, std::size_t>> runs;
    for (std::size_t first = key + 1; first <= last;) {
        std::size_t end = first;
        while (end < last && !EndsWithNewlineEscape(Trim(Joined(end, end))))
            ++end;
        runs.emplace_back(first, end);
        first = end + 1;
    }
    return runs;
}

bool XScreenSaverPrograms::Contains(const std::string& program) const
{
    const auto list = FindList();
    if (!list)
        return false;
    const std::string value = Joined(list->first, list->second);
    for (const std::string& each : ProgramsOf(std::string_view(value).substr(value.find(':') + 1)))
        if (each == program)
            return true;
    return false;
}

void XScreenSaverPrograms::Add(const std::string& name, const std::string& program)
{
    const std::string entry = FormatEntry(name, program);
    const auto list = FindList();
    if (!list) {
        // "\n" first: it ends a last line that has no line break, or leaves a
        // blank line before the list; Remove takes it away again.
        *this = XScreenSaverPrograms(Text() + "\n" + kKeyLine + "\n" + PaddedEnd(entry) + "\\\n\n");
        return;
    }
    const auto [key, last] = *list;
    if (last > key) {
        // Before the list's last line: in xscreensaver's own layout a blank
        // one that ends the list, else the last entry's, which goes on to ours.
        lines_.insert(lines_.begin() + std::ptrdiff_t(last), Line{PaddedEnd(entry) + "\\", true});
        return;
    }
    // The whole list on the key's line: that line goes on to ours, and ours
    // ends the list as that line did (with or without "\n", and a line break).
    Line& keyLine = lines_[key];
    const std::string_view value = Trim(std::string_view(keyLine.body).substr(keyLine.body.find(':') + 1));
    Line added{entry, keyLine.newline};
    if (value.empty() || EndsWithNewlineEscape(value)) {
        keyLine.body += "\\";
        added.body = PaddedEnd(entry);
    } else {
        keyLine.body += " \\n\\";
    }
    keyLine.newline = true;
    lines_.insert(lines_.begin() + std::ptrdiff_t(key + 1), added);
}

bool XScreenSaverPrograms::Remove(const std::string& program)
{
    bool removed = false;
    for (;;) {
        const auto list = FindList();
        if (!list)
            break;
        const auto [key, last] = *list;
        bool found = false;
        for (const auto& [first, end] : EntryRuns(key, last)) {
            const std::vector<std::string> programs = ProgramsOf(Joined(first, end));
            if (programs.size() != 1 || programs.front() != program)
                continue;
            if (end == last && !Continues(lines_[end].body)) {
                // The entry ended the list: the line before it ends it again
                // as it did before Add.
                Line& before = lines_[first - 1];
                assert(Continues(before.body) && "a line inside the list goes on");
                const bool hadNewlineEscape = EndsWithNewlineEscape(Trim(lines_[end].body));
                before.body.pop_back();
                if (!hadNewlineEscape && before.body.size() >= 3 &&
                    before.body.compare(before.body.size() - 3, 3, " \\n") == 0)
                    before.body.resize(before.body.size() - 3);
                before.newline = lines_[end].newline;
            }
            lines_.erase(lines_.begin() + std::ptrdiff_t(first), lines_.begin() + std::ptrdiff_t(end + 1));
            found = removed = true;
            break;
        }
        if (!found)
            break;
    }
    if (removed)
        RemoveListAddMade();
    return removed;
}

void XScreenSaverPrograms::RemoveListAddMade()
{
    const auto list = FindList();
    if (!list)
        return;
    const auto [key, last] = *list;
    if (lines_[key].body != kKeyLine || last != key + 1 || !lines_[last].body.empty() ||
        !lines_[last].newline)
        return;
    lines_.erase(lines_.begin() + std::ptrdiff_t(key), lines_.begin() + std::ptrdiff_t(last + 1));
    if (key == 0)
        return;
    // The "\n" Add put before the list.
    Line& before = lines_[key - 1];
    before.newline = false;
    if (before.body.empty())
        lines_.erase(lines_.begin() + std::ptrdiff_t(key - 1));
}

} // namespace vantro
