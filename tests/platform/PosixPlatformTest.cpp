/*
 * Exercises PosixPlatform's temp and system folders, single-instance lock, cursor counter, monitor
 * list, tick count and foreground window without a display. Temp-folder tests point
 * XDG_RUNTIME_DIR through ScopedEnv at folders made in a ScratchFolder, and check which ones
 * TempFolder accepts, creates, or refuses with an empty string. Single-instance tests keep their
 * lock in that runtime folder and use fork and posix_spawnp to show a name has one holder, freed
 * when the holding object is destroyed or its process killed, and not kept by programs it starts.
 * The cursor and monitor tests rely on a running QGuiApplication.
 */
#include "platform/posix/PosixPlatform.h"
#include "platform/ScopedEnv.h"

#include <QCursor>
#include <QGuiApplication>
#include <QScreen>

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <memory>
#include <spawn.h>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace vantro {
namespace {

namespace fs = std::filesystem;

// A scratch folder of the test's own (mkdtemp makes it 0700), removed at the end.
class ScratchFolder
{
public:
    ScratchFolder()
    {
        std::string pattern = (fs::temp_directory_path() / "vantro-platform-XXXXXX").string();
        path_ = ::mkdtemp(pattern.data());
    }
    ~ScratchFolder()
    {
        std::error_code ignored;
        // Gives the owner full rights on the top folder again so remove_all can enter and empty
        // it.
        fs::permissions(path_, fs::perms::owner_all, ignored);
        fs::remove_all(path_, ignored);
    }
    // Joins a name onto the scratch path with one slash, e.g. scratch / "good" gives <path>/good.
    std::string operator/(const std::string& name) const { return path_ + "/" + name; }
    const std::string& Path() const { return path_; }

private:
    std::string path_;
};

mode_t ModeOf(const std::string& path)
{
    struct stat status = {};
    // lstat reports a link's own mode rather than its target's; the mask keeps the permission,
    // setuid, setgid and sticky bits.
    EXPECT_EQ(::lstat(path.c_str(), &status), 0) << path;
    return status.st_mode & 07777;
}

TEST(PosixPlatformTempFolder, UsesAPrivateRuntimeFolder)
{
    ScratchFolder scratch;
    ScopedEnv runtime("XDG_RUNTIME_DIR", scratch.Path().c_str());
    // The result is the runtime folder itself with a trailing slash added.
    EXPECT_EQ(PosixPlatform().TempFolder(), scratch.Path() + "/");
}

TEST(PosixPlatformTempFolder, CreatesAMissingFolderForTheOwnerEvenUnderAHarshUmask)
{
    ScratchFolder scratch;
    const std::string folder = scratch / "runtime";
    // Given with a trailing slash, the folder still comes back with exactly one.
    ScopedEnv runtime("XDG_RUNTIME_DIR", (folder + "/").c_str());
    // A 0777 umask would strip every bit from a mode passed to mkdir, so the 0700 checked below
    // shows the mode is set regardless of the umask.
    const mode_t oldMask = ::umask(0777);
    const std::string result = PosixPlatform().TempFolder();
    ::umask(oldMask);
    EXPECT_EQ(result, folder + "/");
    EXPECT_EQ(ModeOf(folder), 0700u);
}

TEST(PosixPlatformTempFolder, RefusesFoldersOthersCouldReachOrReplace)
{
    ScratchFolder scratch;
    const std::string good = scratch / "good";
    ASSERT_EQ(::mkdir(good.c_str(), 0700), 0);

    const std::string link = scratch / "link";
    ASSERT_EQ(::symlink(good.c_str(), link.c_str()), 0);
    const std::string open = scratch / "open";
    ASSERT_EQ(::mkdir(open.c_str(), 0700), 0);
    ASSERT_EQ(::chmod(open.c_str(), 0755), 0);
    const std::string groupWritable = scratch / "group";
    ASSERT_EQ(::mkdir(groupWritable.c_str(), 0700), 0);
    ASSERT_EQ(::chmod(groupWritable.c_str(), 0770), 0);
    const std::string file = scratch / "file";
    ::close(::open(file.c_str(), O_CREAT | O_WRONLY, 0600));

    // Refused in turn: a link to a good folder, with and without a trailing slash, a 0755 folder,
    // a group-writable 0770 folder and a regular file.
    for (const std::string& path : {link, link + "/", open, groupWritable, file}) {
        ScopedEnv runtime("XDG_RUNTIME_DIR", path.c_str());
        EXPECT_EQ(PosixPlatform().TempFolder(), "") << path;
    }
    // A folder found in place is refused, never repaired.
    EXPECT_EQ(ModeOf(open), 0755u);
}

TEST(PosixPlatformTempFolder, RefusesAFolderOfAnotherUser)
{
    // Handing a folder to uid 65534 needs chown, which only root may do.
    if (::geteuid() != 0)
        GTEST_SKIP() << "giving a folder to another user needs root";
    ScratchFolder scratch;
    const std::string theirs = scratch / "theirs";
    ASSERT_EQ(::mkdir(theirs.c_str(), 0700), 0);
    ASSERT_EQ(::chown(theirs.c_str(), 65534, 65534), 0);
    ScopedEnv runtime("XDG_RUNTIME_DIR", theirs.c_str());
    EXPECT_EQ(PosixPlatform().TempFolder(), "");
}

TEST(PosixPlatformTempFolder, FallsBackToAPerUserFolderInTmp)
{
    // A relative runtime folder is not a runtime folder.
    for (const char* value : {static_cast<const char*>(nullptr), "relative/runtime"}) {
        ScopedEnv runtime("XDG_RUNTIME_DIR", value);
        const std::string expected = "/tmp/vantroscreen-" + std::to_string(::geteuid()) + "/";
        EXPECT_EQ(PosixPlatform().TempFolder(), expected);
        // The trailing slash is cut off so lstat looks at the folder; group and other bits must
        // all be clear.
        EXPECT_EQ(ModeOf(expected.substr(0, expected.size() - 1)) & 077, 0u);
    }
}

TEST(PosixPlatformFolders, SystemFolderAndExecutable)
{
    const std::string system = PosixPlatform().SystemFolder();
    ASSERT_FALSE(system.empty());
    EXPECT_EQ(system.back(), '/');
    // Compared after canonical so the result matches the resolved /proc/self/exe link.
    EXPECT_EQ(fs::path(PosixPlatform().ExecutablePath()), fs::canonical("/proc/self/exe"));
}

// Runs f in a child process; its result is the child's exit status.
int InChild(const std::function<bool()>& f)
{
    const pid_t child = ::fork();
    // _exit leaves at once, so the child runs none of the parent's exit handlers or static
    // destructors.
    if (child == 0)
        ::_exit(f() ? 0 : 1);
    int status = 0;
    ::waitpid(child, &status, 0);
    // A child killed by a signal yields -1, so it cannot pass as success 0 or refusal 1.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(PosixPlatformSingleInstance, OneHolderPerNameAcrossProcesses)
{
    ScratchFolder scratch;
    ScopedEnv runtime("XDG_RUNTIME_DIR", scratch.Path().c_str());
    auto holder = std::make_unique<PosixPlatform>();
    // The holder's object is kept alive in holder until the reset below.
    ASSERT_TRUE(holder->AcquireSingleInstance("guard"));
    EXPECT_TRUE(holder->AcquireSingleInstance("guard")) << "the holder asking again keeps it";

    // Another process is refused while the holder lives: exit status 1.
    EXPECT_EQ(InChild([] { return PosixPlatform().AcquireSingleInstance("guard"); }), 1);
    // A second object in the same process is refused too, so the lock belongs to the holding
    // object, not to the process.
    EXPECT_FALSE(PosixPlatform().AcquireSingleInstance("guard"));
    // Locks are per name: a different name is free.
    EXPECT_TRUE(PosixPlatform().AcquireSingleInstance("other"));

    holder.reset();
    // Once the holding object is destroyed, a new process gets the lock.
    EXPECT_EQ(InChild([] { return PosixPlatform().AcquireSingleInstance("guard"); }), 0);
}

TEST(PosixPlatformSingleInstance, TheKernelReleasesTheLockOfADeadHolder)
{
    ScratchFolder scratch;
    ScopedEnv runtime("XDG_RUNTIME_DIR", scratch.Path().c_str());
    int ready[2];
    // The pipe makes the parent wait until the child has tried for the lock.
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t holder = ::fork();
    if (holder == 0) {
        PosixPlatform platform;
        const char answer = platform.AcquireSingleInstance("guard") ? 'y' : 'n';
        (void)!::write(ready[1], &answer, 1);
        // The child waits for the kill with its platform still alive, so no destructor gives the
        // lock back.
        for (;;)
            ::pause();
    }
    ::close(ready[1]);
    char answer = 0;
    ASSERT_EQ(::read(ready[0], &answer, 1), 1);
    ::close(ready[0]);
    EXPECT_EQ(answer, 'y');
    // Refused while the child process is alive.
    EXPECT_FALSE(PosixPlatform().AcquireSingleInstance("guard"));

    ::kill(holder, SIGKILL);
    ::waitpid(holder, nullptr, 0);
    // After SIGKILL and reaping, the lock is free again although nothing released it.
    EXPECT_TRUE(PosixPlatform().AcquireSingleInstance("guard"));
}

TEST(PosixPlatformSingleInstance, ProgramsStartedByTheHolderDoNotKeepTheLock)
{
    ScratchFolder scratch;
    ScopedEnv runtime("XDG_RUNTIME_DIR", scratch.Path().c_str());
    auto holder = std::make_unique<PosixPlatform>();
    ASSERT_TRUE(holder->AcquireSingleInstance("guard"));
    pid_t sleeper = 0;
    char sleepName[] = "sleep";
    char seconds[] = "30";
    char* sleepArgs[] = {sleepName, seconds, nullptr};
    // sleep inherits every descriptor of this process that lacks close-on-exec.
    ASSERT_EQ(::posix_spawnp(&sleeper, "sleep", nullptr, nullptr, sleepArgs, environ), 0);

    holder.reset();
    // The spawned program may still be on its way through exec, when the
    // kernel closes what it must not inherit; it will not get there without
    // the close-on-exec flag.
    bool acquired = false;
    // Up to 500 tries 10 ms apart, about 5 seconds, allow for exec still being under way.
    for (int attempt = 0; attempt < 500 && !acquired; ++attempt) {
        acquired = PosixPlatform().AcquireSingleInstance("guard");
        if (!acquired)
            ::usleep(10000);
    }
    EXPECT_TRUE(acquired);
    ::kill(sleeper, SIGKILL);
    ::waitpid(sleeper, nullptr, 0);
}

TEST(PosixPlatformSingleInstance, RunsUnguardedWithoutAPrivateFolder)
{
    ScratchFolder scratch;
    const std::string open = scratch / "open";
    ASSERT_EQ(::mkdir(open.c_str(), 0700), 0);
    // 0777 makes the runtime folder reachable by others, so TempFolder refuses it.
    ASSERT_EQ(::chmod(open.c_str(), 0777), 0);
    ScopedEnv runtime("XDG_RUNTIME_DIR", open.c_str());
    PosixPlatform first;
    // Without a private folder both objects are told they hold the lock: the program runs
    // unguarded.
    EXPECT_TRUE(first.AcquireSingleInstance("guard"));
    EXPECT_TRUE(PosixPlatform().AcquireSingleInstance("guard"));
    EXPECT_FALSE(fs::exists(open + "/guard.lock")) << "nothing is written into a folder others can reach";
}

TEST(PosixPlatformCursor, HiddenWhileTheCounterIsBelowZero)
{
    ASSERT_NE(qGuiApp, nullptr);
    PosixPlatform platform;
    const auto blank = [] {
        const QCursor* cursor = QGuiApplication::overrideCursor();
        return cursor != nullptr && cursor->shape() == Qt::BlankCursor;
    };
    struct Step
    {
        bool show;
        int counter;
        bool hidden;
    };
    // Starting from 0, true adds one and false takes one away: 1, 0, -1, -2, back to -1, 0, 1,
    // with the cursor blank only at -1 and -2.
    const Step steps[] = {
        {true, 1, false}, {false, 0, false}, {false, -1, true}, {false, -2, true},
        {true, -1, true}, {true, 0, false},  {true, 1, false},
    };
    for (const Step& step : steps) {
        EXPECT_EQ(platform.ShowCursor(step.show), step.counter);
        EXPECT_EQ(blank(), step.hidden) << "counter " << step.counter;
    }
    // Each blank override cursor pushed was popped again, leaving Qt's override stack empty.
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr) << "every blank cursor set was taken back";
}

TEST(PosixPlatformMonitors, PrimaryFirst)
{
    const std::vector<Monitor> monitors = PosixPlatform().Monitors();
    // One Monitor per Qt screen, in some order with the primary first.
    ASSERT_EQ(monitors.size(), static_cast<std::size_t>(QGuiApplication::screens().size()));
    const QRect primary = QGuiApplication::primaryScreen()->geometry();
    // Rect holds left, top, right and bottom, so a 1920x1080 screen at 0,0 becomes {0, 0, 1920,
    // 1080}.
    EXPECT_EQ(monitors.front().bounds, (Rect{primary.x(), primary.y(), primary.x() + primary.width(),
                                             primary.y() + primary.height()}));
}

TEST(PosixPlatformTicks, MonotonicMilliseconds)
{
    PosixPlatform platform;
    const std::uint32_t before = platform.TickCount();
    ::usleep(20000);
    // Unsigned 32-bit subtraction gives the right difference even if the counter wraps between the
    // two reads.
    const std::uint32_t elapsed = platform.TickCount() - before;
    EXPECT_GE(elapsed, 20u);
}

TEST(PosixPlatformForeground, NothingWithoutADisplay)
{
    // No DISPLAY, so there is no X server to ask.
    ScopedEnv display("DISPLAY", nullptr);
    PosixPlatform platform;
    EXPECT_EQ(platform.ForegroundWindow(), 0u);
    platform.SetForegroundWindow(1234); // nothing to tell, nothing breaks
}

} // namespace
} // namespace vantro
