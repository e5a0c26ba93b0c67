// The screen-saver password check and change, against stand-in modules that
// answer fixed values and record what they were given.
#include "fake-modules/FakeModuleCall.h"
#include "support/FakePlatform.h"
#include "support/FakeRegistry.h"

#include "platform/ScreenSaverPassword.h"
#include "platform/DlModuleLoader.h"

#include <gtest/gtest.h>

#include <dlfcn.h>

namespace vantro::test {
namespace {

// The registry key and value the password check reads. Only a nonzero integer here puts a password
// in force: 1 and 7 do, while 0, a missing value and the text "1" do not.
constexpr const char* kDesktop = "Control Panel\\desktop";
constexpr const char* kUsePassword = "ScreenSaveUsePassword";

std::string FakeFolder(const char* variant)
{
    // The compiled-in VANTRO_FAKE_MODULES prefix, then the variant, then a slash. "refusing" gives
    // prefix + "refusing/", and the engine appends "password.so" or "mpr.so" to that, as the
    // expected load paths below show.
    return std::string(VANTRO_FAKE_MODULES) + variant + "/";
}

// The real loader, noting every path it is asked for.
class RecordingLoader : public ModuleLoader
{
public:
    // The path is recorded before the load is attempted, so a path whose load fails (the "missing"
    // variant) still appears in loaded.
    std::unique_ptr<LoadedModule> Load(const std::string& path) const override
    {
        loaded.push_back(path);
        return DlModuleLoader().Load(path);
    }

    // Mutable because Load is const in the ModuleLoader interface. Tests clear it between cases.
    mutable std::vector<std::string> loaded;
};

// Holds a stand-in module open for the test so that its record of the last
// call outlives the engine's use of it.
class FakeModule
{
public:
    // Opens the same path the engine loads. dlopen then refers to the one loaded object, so the
    // record the engine's call fills in is the one read here.
    explicit FakeModule(const std::string& path) : handle_(::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL))
    {
        EXPECT_NE(handle_, nullptr) << path;
        if (handle_ != nullptr)
            call_ = static_cast<FakeModuleCall*>(::dlsym(handle_, kFakeModuleCallName));
        // Zeroes the record so count starts at 0 for this case, whatever earlier loads in the
        // process left in it.
        if (call_ != nullptr)
            *call_ = {};
    }
    ~FakeModule()
    {
        if (handle_ != nullptr)
            ::dlclose(handle_);
    }
    FakeModule(const FakeModule&) = delete;
    FakeModule& operator=(const FakeModule&) = delete;

    // Dereferences call_ unchecked, so it is meaningful only when both the open and the symbol
    // lookup succeeded.
    const FakeModuleCall& Call() const { return *call_; }

private:
    void* handle_;
    FakeModuleCall* call_ = nullptr;
};

class Password : public testing::Test
{
protected:
    void UsePassword(std::int32_t value) { registry.WriteInteger(kDesktop, kUsePassword, value); }

    FakeRegistry registry;
    FakePlatform platform;
    RecordingLoader loader;
    // Built with parent window 0, the run in which the check actually consults the registry and
    // the module. ForParent gives a nonzero parent instead.
    ScreenSaverPassword password{registry, platform, loader, 0};
    // The same, for a run that the command line gave a parent window.
    ScreenSaverPassword ForParent(WindowHandle parentWindow)
    {
        return ScreenSaverPassword(registry, platform, loader, parentWindow);
    }
};

TEST_F(Password, WithoutAPasswordInForceTheRunEndsAndNothingIsLoadedOrShown)
{
    platform.systemFolder = FakeFolder("refusing");
    struct Case
    {
        const char* what;
        std::function<void(FakeRegistry&)> store;
    };
    const Case cases[] = {
        {"no key", [](FakeRegistry&) {}},
        {"no value", [](FakeRegistry& r) { r.CreateKey(kDesktop); }},
        {"value 0", [](FakeRegistry& r) { r.WriteInteger(kDesktop, kUsePassword, 0); }},
        {"value stored as text", [](FakeRegistry& r) { r.WriteString(kDesktop, kUsePassword, "1"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Clearing the keys first makes each case see only what its own store lambda wrote.
        registry.keys.clear();
        c.store(registry);
        EXPECT_FALSE(password.InForce());
        // True means the run may end. The folder holds the refusing module, so a true result,
        // together with the empty load list, shows the module was never reached.
        EXPECT_TRUE(password.VerifyScreenSaverPassword(4242, true));
        EXPECT_TRUE(loader.loaded.empty());
        EXPECT_TRUE(platform.calls.empty()) << "the cursor was touched";
    }
}

TEST_F(Password, WithoutAModuleOrItsFunctionTheRunEndsWithTheCursorShownMeanwhile)
{
    UsePassword(1);
    for (const char* variant : {"missing", "empty"}) {
        SCOPED_TRACE(variant);
        platform.systemFolder = FakeFolder(variant);
        platform.calls.clear();
        loader.loaded.clear();
        // Without a loadable module or function, the check lets the run end. The cursor is still
        // shown before the attempt and hidden after it, in that order.
        EXPECT_TRUE(password.VerifyScreenSaverPassword(4242, true));
        EXPECT_EQ(loader.loaded, std::vector<std::string>{FakeFolder(variant) + "password.so"});
        EXPECT_EQ(platform.calls, (std::vector<std::string>{"ShowCursor(1)", "ShowCursor(0)"}));
    }
}

TEST_F(Password, TheModuleDecidesAndIsGivenTheWindow)
{
    UsePassword(1);
    struct Case
    {
        const char* variant;
        bool mayEnd;
    };
    // mayEnd is the module's own verdict passed straight through: refusing gives false, accepting
    // gives true.
    for (const Case c : {Case{"refusing", false}, Case{"accepting", true}}) {
        SCOPED_TRACE(c.variant);
        platform.systemFolder = FakeFolder(c.variant);
        platform.calls.clear();
        const FakeModule module(platform.systemFolder + "password.so");
        EXPECT_EQ(password.VerifyScreenSaverPassword(4242, true), c.mayEnd);
        EXPECT_EQ(module.Call().count, 1);
        // The module gets the window handed to VerifyScreenSaverPassword (4242), not the parent
        // window, which is 0 here.
        EXPECT_EQ(module.Call().window, 4242u);
        EXPECT_EQ(platform.calls, (std::vector<std::string>{"ShowCursor(1)", "ShowCursor(0)"}));
    }
}

TEST_F(Password, WithoutToggleCursorTheCursorIsLeftAlone)
{
    UsePassword(7);
    platform.systemFolder = FakeFolder("refusing");
    // Value 7 puts the password in force and the refusing module answers false. With toggleCursor
    // false, no ShowCursor call is made around it.
    EXPECT_FALSE(password.VerifyScreenSaverPassword(1, false));
    EXPECT_TRUE(platform.calls.empty());
}

TEST_F(Password, ARunStartedForAHostWindowNeverEndsThroughTheCheck)
{
    ScreenSaverPassword hosted = ForParent(99);
    platform.systemFolder = FakeFolder("accepting");
    for (const std::int32_t use : {0, 1}) {
        UsePassword(use);
        // Even with the accepting module and either registry value, a run with a parent window
        // answers false without loading anything or touching the cursor.
        EXPECT_FALSE(hosted.VerifyScreenSaverPassword(4242, true));
    }
    EXPECT_TRUE(loader.loaded.empty());
    EXPECT_TRUE(platform.calls.empty());
}

TEST_F(Password, TheChangeWithoutAModuleOrItsFunctionReportsMinusOne)
{
    ScreenSaverPassword hosted = ForParent(5150);
    for (const char* variant : {"missing", "empty"}) {
        SCOPED_TRACE(variant);
        platform.systemFolder = FakeFolder(variant);
        // -1 is the result when neither mpr.so nor its function is available.
        EXPECT_EQ(hosted.ChangeScreenSaverPassword(), -1);
    }
}

TEST_F(Password, TheChangeHandsTheModuleItsArgumentsAndReportsItsAnswer)
{
    ScreenSaverPassword hosted = ForParent(5150);
    platform.systemFolder = FakeFolder("accepting");
    const FakeModule module(platform.systemFolder + "mpr.so");
    // 1234 is the fixed answer of the accepting mpr.so, returned unchanged.
    EXPECT_EQ(hosted.ChangeScreenSaverPassword(), 1234);
    EXPECT_EQ(loader.loaded, std::vector<std::string>{platform.systemFolder + "mpr.so"});
    EXPECT_EQ(module.Call().count, 1);
    // The change names the provider "SCRSAVE", passes the parent window 5150 and zero for both
    // reserved arguments.
    EXPECT_STREQ(module.Call().provider, "SCRSAVE");
    EXPECT_EQ(module.Call().window, 5150u);
    EXPECT_EQ(module.Call().reserved1, 0u);
    EXPECT_EQ(module.Call().reserved2, 0u);
    // The change needs no password in force and shows no cursor of its own.
    EXPECT_TRUE(platform.calls.empty());
}

} // namespace
} // namespace vantro::test
