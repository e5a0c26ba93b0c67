/*
 * Holds a password in a heap buffer with one extra byte for the terminator. A move hands that
 * buffer over and leaves the source empty. The buffer is wiped before it is released, both on
 * destruction and when another secret is moved in.
 */
#include "modules/pam/SecretText.h"

#include <cstdlib>
#include <cstring>
#include <string.h>

namespace vantro {

SecretText::SecretText(const char* text, std::size_t size) : text_(new char[size + 1]), size_(size)
{
    std::memcpy(text_.get(), text, size);
    text_[size] = '\0';
}

SecretText::SecretText(SecretText&& other) noexcept : text_(std::move(other.text_)), size_(other.size_)
{
    other.size_ = 0;
}

SecretText& SecretText::operator=(SecretText&& other) noexcept
{
    if (this != &other) {
        Wipe();
        text_ = std::move(other.text_);
        size_ = other.size_;
        other.size_ = 0;
    }
    return *this;
}

SecretText::~SecretText()
{
    Wipe();
}

bool SecretText::operator==(const SecretText& other) const
{
    // Sizes are compared first, so memcmp never reads past the shorter buffer.
    return size_ == other.size_ && std::memcmp(CString(), other.CString(), size_) == 0;
}

char* SecretText::MallocCopy() const
{
    // Copying size_ + 1 bytes takes the terminator too, because the library reads the answer as a
    // C string.
    auto* copy = static_cast<char*>(std::malloc(size_ + 1));
    if (copy != nullptr)
        std::memcpy(copy, CString(), size_ + 1);
    return copy;
}

void SecretText::Wipe()
{
    // explicit_bzero: a plain memset before the free may be left out by the
    // compiler.
    if (text_)
        ::explicit_bzero(text_.get(), size_ + 1);
    text_.reset();
    size_ = 0;
}

} // namespace vantro
