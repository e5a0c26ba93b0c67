#pragma once

#include <cstddef>
#include <memory>

namespace vantro {

// A password in memory: one buffer, never copied, wiped when it goes. Moving
// hands the buffer over; the text is only ever read in place.
class SecretText
{
public:
    SecretText() = default;
    // Copies size bytes of text; the caller wipes its own copy.
    SecretText(const char* text, std::size_t size);
    SecretText(SecretText&& other) noexcept;
    SecretText& operator=(SecretText&& other) noexcept;
    SecretText(const SecretText&) = delete;
    SecretText& operator=(const SecretText&) = delete;
    ~SecretText();

    // Zero-terminated.
    const char* CString() const { return text_ ? text_.get() : ""; }
    std::size_t Size() const { return size_; }
    bool operator==(const SecretText& other) const;

    // A copy in memory from malloc, for a library that takes it over (PAM
    // wipes and frees the answers it is given). Null when memory runs out.
    char* MallocCopy() const;

    void Wipe();

private:
    std::unique_ptr<char[]> text_;
    std::size_t size_ = 0;
};

} // namespace vantro
