#include "modules/pam/PamAuthenticator.h"

#include <security/pam_appl.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <pwd.h>
#include <string.h>
#include <unistd.h>

namespace vantro {

namespace {

// The user who runs this process, from the password database (not from the
// environment, which whoever started the process chose).
std::string CurrentUser()
{
    std::vector<char> buffer(16384);
    passwd entry{};
    passwd* found = nullptr;
    if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) != 0 || found == nullptr)
        return {};
    return found->pw_name;
}

void FreeResponses(pam_response* responses, int count)
{
    for (int i = 0; i < count; ++i) {
        if (responses[i].resp != nullptr) {
            ::explicit_bzero(responses[i].resp, std::strlen(responses[i].resp));
            std::free(responses[i].resp);
        }
    }
    std::free(responses);
}

} // namespace

PamAuthenticator::PamAuthenticator(std::string service) : service_(std::move(service)) {}

int PamAuthenticator::Converse(int count, const pam_message** messages, pam_response** responses, void* data)
{
    if (count <= 0 || responses == nullptr || data == nullptr)
        return PAM_CONV_ERR;
    auto& answers = *static_cast<Answers*>(data);
    auto* replies =
        static_cast<pam_response*>(std::calloc(static_cast<std::size_t>(count), sizeof(pam_response)));
    if (replies == nullptr)
        return PAM_BUF_ERR;
    for (int i = 0; i < count; ++i) {
        const pam_message& message = *messages[i];
        switch (message.msg_style) {
        case PAM_PROMPT_ECHO_OFF: {
            if (answers.next >= answers.secrets.size() && !(answers.repeatLast && !answers.secrets.empty())) {
                FreeResponses(replies, count);
                return PAM_CONV_ERR;
            }
            const std::size_t index = std::min(answers.next, answers.secrets.size() - 1);
            ++answers.next;
            replies[i].resp = answers.secrets[index]->MallocCopy();
            if (replies[i].resp == nullptr) {
                FreeResponses(replies, count);
                return PAM_BUF_ERR;
            }
            break;
        }
        case PAM_TEXT_INFO:
            // Running commentary ("Changing password for ..."): nothing the
            // user has to act on.
            break;
        case PAM_ERROR_MSG:
            if (message.msg != nullptr && answers.message != nullptr) {
                if (!answers.message->empty())
                    *answers.message += '\n';
                *answers.message += message.msg;
            }
            break;
        default:
            // Visible prompts ask for things this dialog does not have.
            FreeResponses(replies, count);
            return PAM_CONV_ERR;
        }
    }
    *responses = replies;
    return PAM_SUCCESS;
}

void PamAuthenticator::NoteFailDelay(int status, unsigned microseconds, void* data)
{
    if (status != PAM_SUCCESS && data != nullptr)
        *static_cast<Answers*>(data)->failDelay = microseconds;
}

pam_handle* PamAuthenticator::Start(Answers& answers)
{
    message_.clear();
    failDelay_ = 0;
    answers.message = &message_;
    answers.failDelay = &failDelay_;
    const std::string user = CurrentUser();
    if (user.empty())
        return nullptr;
    const pam_conv conversation{&PamAuthenticator::Converse, &answers};
    pam_handle* handle = nullptr;
#ifdef VANTRO_PAM_TEST_CONFDIR
    // Test builds only: their stacks come from a folder in the build tree,
    // fixed when they are built.
    const int status =
        ::pam_start_confdir(service_.c_str(), user.c_str(), &conversation, VANTRO_PAM_TEST_CONFDIR, &handle);
#else
    const int status = ::pam_start(service_.c_str(), user.c_str(), &conversation, &handle);
#endif
    if (status != PAM_SUCCESS)
        return nullptr;
    // The stack's delay after a failure comes here instead of a sleep that
    // would freeze the dialog (and the lock's screen) meanwhile.
    void (*noteFailDelay)(int, unsigned, void*) = &PamAuthenticator::NoteFailDelay;
    ::pam_set_item(handle, PAM_FAIL_DELAY, reinterpret_cast<const void*>(noteFailDelay));
    return handle;
}

bool PamAuthenticator::Authenticate(const SecretText& password)
{
    Answers answers{{&password}};
    pam_handle* handle = Start(answers);
    if (handle == nullptr)
        return false;
    const int status = ::pam_authenticate(handle, PAM_DISALLOW_NULL_AUTHTOK);
    ::pam_end(handle, status);
    return status == PAM_SUCCESS;
}

bool PamAuthenticator::ChangePassword(const SecretText& current, const SecretText& replacement)
{
    Answers answers{{&current}};
    pam_handle* handle = Start(answers);
    if (handle == nullptr)
        return false;
    int status = ::pam_authenticate(handle, PAM_DISALLOW_NULL_AUTHTOK);
    if (status == PAM_SUCCESS) {
        // Only root may change its password without giving the current one
        // again; the stack then asks for the new one straight away.
        answers.secrets = ::getuid() == 0 ? std::vector<const SecretText*>{&replacement}
                                          : std::vector<const SecretText*>{&current, &replacement};
        answers.next = 0;
        answers.repeatLast = true;
        status = ::pam_chauthtok(handle, 0);
    }
    ::pam_end(handle, status);
    return status == PAM_SUCCESS;
}

} // namespace vantro
