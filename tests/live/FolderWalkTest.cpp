// The walk of a picture folder: path order, what it passes over, and folders
// that would trip a simpler walk (loops, unreadable folders, odd names).
#include "live/FolderWalk.h"
#include "package/TestFiles.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include <sys/wait.h>
#include <unistd.h>

namespace {

using namespace vantro;
using vantro::test::ScratchFolder;
using vantro::test::WriteBytes;
namespace fs = std::filesystem;

// The walk's filter: it gets a file name and chooses which files count as pictures.
bool IsJpegOrPng(std::string_view name)
{
    return name.ends_with(".jpg") || name.ends_with(".png");
}

// The pictures found under root, as paths relative to it.
std::vector<std::string> Walk(const std::string& root)
{
    // The walk reports absolute paths beginning with root plus "/"; the substr strips that prefix.
    std::vector<std::string> found;
    // Never set, so the walk runs to its end.
    const std::atomic<bool> stop{false};
    WalkPictureFolder(
        root + "/", IsJpegOrPng,
        [&](std::vector<std::string>&& paths) {
            for (std::string& path : paths)
                found.push_back(path.substr(root.size() + 1));
            // Returning true asks the walk to go on.
            return true;
        },
        stop);
    return found;
}

// The walk as a person without special rights makes it: root reads any
// folder, whatever its permissions say.
std::vector<std::string> WalkUnprivileged(const std::string& root)
{
    // Only root needs to drop its rights; any other user already walks as an unprivileged one.
    if (::geteuid() != 0)
        return Walk(root);
    int pipe[2];
    if (::pipe(pipe) != 0)
        return {"(no pipe)"};
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(pipe[0]);
        // The group is changed first, because once the user id is no longer root the group can no
        // longer be changed; exit code 2 marks that failure.
        if (::setgid(65534) != 0 || ::setuid(65534) != 0)
            ::_exit(2);
        std::string text;
        for (const std::string& path : Walk(root))
            text += path + '\n';
        // _exit skips the exit handlers and stdio buffers the child inherited from the test
        // process; exit code 3 marks a short write.
        const bool written = ::write(pipe[1], text.data(), text.size()) == ssize_t(text.size());
        ::_exit(written ? 0 : 3);
    }
    ::close(pipe[1]);
    std::string text;
    char buffer[4096];
    // Reads until end of file, which comes when the child exits, because the parent already closed
    // its own copy of the write end.
    for (ssize_t got; (got = ::read(pipe[0], buffer, sizeof buffer)) > 0;)
        text.append(buffer, std::size_t(got));
    ::close(pipe[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    // A failed child yields a one-line marker, so the EXPECT_EQ prints why instead of an empty
    // list.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return {"(the walk failed)"};
    std::vector<std::string> found;
    // Each path ends in a line break, so the text splits back into the child's list.
    for (std::size_t start = 0, end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
        found.push_back(text.substr(start, end - start));
    return found;
}

TEST(FolderWalk, FindsPicturesInTheOrderOfTheirPathsPassingOverHiddenOnesAndOtherFiles)
{
    ScratchFolder folder;
    for (const char* sub : {"a/b", ".hidden", "empty"})
        fs::create_directories(folder / sub);
    for (const char* name : {"a/b.jpg", "a/b/c.jpg", "a/b2.jpg", "a/B.png", "z.jpg", "a/.secret.jpg",
                             ".hidden/x.jpg", "a/notes.txt", "a/b/README"})
        WriteBytes(folder / name, "x");
    // Byte order of paths: "B" comes before "b", and "a/b.jpg" < "a/b/c.jpg" < "a/b2.jpg" because
    // '.' < '/' < '2'; hidden names, other files and empty folders are skipped.
    EXPECT_EQ(Walk(folder.Path()),
              (std::vector<std::string>{"a/B.png", "a/b.jpg", "a/b/c.jpg", "a/b2.jpg", "z.jpg"}));
}

// Folders that a walk meets in real photo collections.
TEST(FolderWalk, OddFoldersEndTheWalkOrAreWalkedAsTheyShould)
{
    struct Case
    {
        const char* what;
        std::function<void(const ScratchFolder&)> make;
        std::vector<std::string> found;
    };
    const std::vector<Case> cases = {
        {"an empty folder", [](const ScratchFolder&) {}, {}},
        {"a link back to the folder above: each picture once",
         [](const ScratchFolder& f) {
             fs::create_directories(f / "p/sub");
             WriteBytes(f / "p/sub/one.jpg", "x");
             // "up" points at p, so following it would lead into sub again without end; one.jpg
             // must come once.
             fs::create_directory_symlink("..", f / "p/sub/up");
         },
         {"p/sub/one.jpg"}},
        {"a link to itself and a dangling link",
         [](const ScratchFolder& f) {
             fs::create_directory_symlink("self", f / "self");
             // The dangling link has a picture's name but nothing to read, so it is not listed.
             fs::create_symlink("gone.jpg", f / "link.jpg");
             WriteBytes(f / "real.jpg", "x");
         },
         {"real.jpg"}},
        {"a link to a picture and one to a folder elsewhere",
         [](const ScratchFolder& f) {
             fs::create_directories(f / "elsewhere");
             WriteBytes(f / "elsewhere/far.jpg", "x");
             fs::create_directories(f / "shown");
             fs::create_symlink("../elsewhere/far.jpg", f / "shown/near.jpg");
             fs::create_directory_symlink("../elsewhere", f / "shown/there");
         },
         {"elsewhere/far.jpg", "shown/near.jpg"}},
        {"a folder named like a picture",
         [](const ScratchFolder& f) {
             // The filter is applied only to files, so a folder named like a picture is walked
             // into.
             fs::create_directories(f / "album.jpg");
             WriteBytes(f / "album.jpg/inside.png", "x");
         },
         {"album.jpg/inside.png"}},
        {"names that are not UTF-8",
         [](const ScratchFolder& f) {
             // Names that are not valid UTF-8 come back byte for byte.
             fs::create_directories(f / "Caf\xE9");
             WriteBytes(f / "Caf\xE9/\xFF\xFE.jpg", "x");
         },
         {"Caf\xE9/\xFF\xFE.jpg"}},
        {"a folder that cannot be read",
         [](const ScratchFolder& f) {
             fs::create_directories(f / "closed");
             WriteBytes(f / "closed/private.jpg", "x");
             WriteBytes(f / "open.jpg", "x");
             // Root would read this folder anyway, so only the unprivileged walk shows it being
             // passed over.
             fs::permissions(f / "closed", fs::perms::none);
         },
         {"open.jpg"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScratchFolder folder;
        // Group and others need read and execute so the child without rights can enter the scratch
        // folder at all.
        fs::permissions(folder.Path(), fs::perms::owner_all | fs::perms::group_exec | fs::perms::others_exec |
                                           fs::perms::group_read | fs::perms::others_read);
        c.make(folder);
        EXPECT_EQ(WalkUnprivileged(folder.Path()), c.found);
        std::error_code ignored;
        // Gives the owner back its rights so the scratch folder can be deleted; the error is
        // ignored in the cases with no "closed" folder.
        fs::permissions(folder / "closed", fs::perms::owner_all, ignored);
    }
}

// The first picture is told at once, and a stop ends the walk.
TEST(FolderWalk, TellsTheFirstPictureAtOnceAndEndsWhenStopped)
{
    ScratchFolder folder;
    for (int i = 0; i < 1000; ++i)
        WriteBytes(folder / ("p" + std::to_string(1000 + i) + ".jpg"), "x");
    std::vector<std::size_t> batches;
    std::atomic<bool> stop{false};
    // Returns false when a stop ended the walk rather than its end.
    const bool ended = WalkPictureFolder(
        folder.Path().string() + "/", IsJpegOrPng,
        [&](std::vector<std::string>&& paths) {
            batches.push_back(paths.size());
            // The stop is set during the second batch, so no third batch may come.
            if (batches.size() == 2)
                stop = true;
            return true;
        },
        stop);
    EXPECT_FALSE(ended);
    ASSERT_EQ(batches.size(), 2u);
    // The first batch holds a single path so the first picture is told at once; later batch sizes
    // are not checked.
    EXPECT_EQ(batches[0], 1u);
}

} // namespace
