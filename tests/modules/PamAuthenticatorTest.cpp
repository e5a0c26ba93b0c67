// The PAM conversation of the password modules, against stacks of this build
// tree that permit, deny, or take one exact password.
#include "modules/pam/PamAuthenticator.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>

namespace vantro {
namespace {

// Builds the secret from the string's data and size, so an empty password arrives as a secret of
// size 0.
SecretText Secret(const std::string& text)
{
    return SecretText(text.data(), text.size());
}

// One row: a service of the test stacks, the password offered to it, and whether that stack should
// accept it.
struct StackCase
{
    const char* service;
    const char* password;
    bool accepted;
};

TEST(PamAuthenticator, TheStackDecides)
{
    // The exact stack takes only "correct horse". A trailing space, a prefix or an empty password
    // is refused, and so is an unknown service.
    const StackCase cases[] = {
        {"vantroscreen-permit", "anything", true},
        {"vantroscreen-deny", "anything", false},
        {"vantroscreen-exact", "correct horse", true},
        {"vantroscreen-exact", "correct horse ", false},
        {"vantroscreen-exact", "correct", false},
        {"vantroscreen-exact", "", false},
        {"vantroscreen-no-such-service", "correct horse", false},
    };
    for (const StackCase& c : cases) {
        // The password is quoted in the trace so a trailing space or an empty password shows when
        // a row fails.
        SCOPED_TRACE(std::string(c.service) + " / \"" + c.password + "\"");
        PamAuthenticator authenticator(c.service);
        EXPECT_EQ(authenticator.Authenticate(Secret(c.password)), c.accepted);
    }
}

TEST(PamAuthenticator, AChangeNeedsTheCurrentPasswordFirst)
{
    // ChangePassword succeeds only where the current password passes the stack; every row offers
    // the same new password.
    const StackCase cases[] = {
        {"vantroscreen-permit", "anything", true},
        {"vantroscreen-deny", "anything", false},
        {"vantroscreen-exact", "correct horse", true},
        {"vantroscreen-exact", "wrong horse", false},
    };
    for (const StackCase& c : cases) {
        SCOPED_TRACE(std::string(c.service) + " / \"" + c.password + "\"");
        PamAuthenticator authenticator(c.service);
        EXPECT_EQ(authenticator.ChangePassword(Secret(c.password), Secret("new horse")), c.accepted);
    }
}

TEST(PamAuthenticator, ReportsTheWaitTheStackAsksAfterARefusalWithoutSleeping)
{
    PamAuthenticator slow("vantroscreen-slow");
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(slow.Authenticate(Secret("wrong horse")));
    // The stack asks for 6 s; PAM draws the wait at random, up to half of it either way.
    EXPECT_GE(slow.FailDelay(), 3'000'000u);
    EXPECT_LE(slow.FailDelay(), 9'000'000u);
    // Less than 3 s elapsing proves Authenticate returned without waiting the drawn delay, which
    // is at least 3 s.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(3)) << "the stack slept itself";

    PamAuthenticator deny("vantroscreen-deny");
    EXPECT_FALSE(deny.Authenticate(Secret("wrong horse")));
    // A stack that asks for no delay reports 0.
    EXPECT_EQ(deny.FailDelay(), 0u);
}

TEST(SecretText, IsWipedWhenMovedFromOrWiped)
{
    SecretText secret = Secret("correct horse");
    EXPECT_STREQ(secret.CString(), "correct horse");
    SecretText taken = std::move(secret);
    // The moved-from secret must report size 0 and an empty C string, not keep its bytes.
    EXPECT_EQ(secret.Size(), 0u);
    EXPECT_STREQ(secret.CString(), "");
    EXPECT_TRUE(taken == Secret("correct horse"));
    // The comparison goes by content: changing the case of a single letter makes the secrets
    // unequal.
    EXPECT_FALSE(taken == Secret("correct horsE"));
    taken.Wipe();
    EXPECT_STREQ(taken.CString(), "");
}

} // namespace
} // namespace vantro
