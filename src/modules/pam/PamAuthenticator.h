#pragma once

#include "modules/pam/SecretText.h"

#include <string>
#include <vector>

struct pam_handle;
struct pam_message;
struct pam_response;

namespace vantro {

// The service the password modules ask; its stack is installed with them
// (it takes the system's common authentication and password stacks).
inline constexpr const char* kPamService = "vantroscreen";

// The password of the user who runs this process, checked and changed through
// PAM. It answers the stack's hidden prompts from the secrets it is given and
// nothing else: a prompt for visible text (a user name) is refused.
class PamAuthenticator
{
public:
    // The PAM service whose stack decides.
    explicit PamAuthenticator(std::string service);

    bool Authenticate(const SecretText& password);
    // Checks the current password first (the stack may not ask for it, for
    // instance when root changes its own), then changes it.
    bool ChangePassword(const SecretText& current, const SecretText& replacement);

    // The errors the stack reported during the last call, lines joined
    // (a new password too short...); empty when it reported none. Never holds
    // a password.
    const std::string& Message() const { return message_; }

    // The wait the stack asked for after the last refusal (a module's
    // pam_fail_delay, in microseconds); 0 when it asked for none. The stack
    // does not sleep itself: the caller makes the next attempt wait, and
    // keeps its window alive meanwhile.
    unsigned FailDelay() const { return failDelay_; }

private:
    // The secrets the hidden prompts get, in order.
    struct Answers
    {
        std::vector<const SecretText*> secrets;
        std::size_t next = 0;
        // A new password is asked twice (and again after a refusal): the last
        // secret answers every further prompt.
        bool repeatLast = false;
        std::string* message = nullptr;
        unsigned* failDelay = nullptr;
    };

    static int Converse(int count, const pam_message** messages, pam_response** responses, void* data);
    static void NoteFailDelay(int status, unsigned microseconds, void* data);
    // The handle of a conversation with the stack for this user; null when
    // none could be started.
    pam_handle* Start(Answers& answers);

    std::string service_;
    std::string message_;
    unsigned failDelay_ = 0;
};

} // namespace vantro
