#include "modules/pam/SecretText.h"

#include <cstdlib>
#include <cstring>
#include <string.h>

namespace vantro {

SecretText::SecretText(const char* text, std::size_t size) : FText(new char[size + 1]), FSize(size)
{
    std::memcpy(FText.get(), text, size);
    FText[size] = '\0';
}

SecretText::SecretText(SecretText&& other) noexcept : FText(std::move(other.FText)), FSize(other.FSize)
{
    other.FSize = 0;
}

SecretText& SecretText::operator=(SecretText&& other) noexcept
{
    if (this != &other) {
        Wipe();
        FText = std::move(other.FText);
        FSize = other.FSize;
        other.FSize = 0;
    }
    return *this;
}

SecretText::~SecretText()
{
    Wipe();
}

bool SecretText::operator==(const SecretText& other) const
{
    return FSize == other.FSize && std::memcmp(CString(), other.CString(), FSize) == 0;
}

char* SecretText::MallocCopy() const
{
    auto* copy = static_cast<char*>(std::malloc(FSize + 1));
    if (copy != nullptr)
        std::memcpy(copy, CString(), FSize + 1);
    return copy;
}

void SecretText::Wipe()
{
    // explicit_bzero: a plain memset before the free may be left out by the
    // compiler.
    if (FText)
        ::explicit_bzero(FText.get(), FSize + 1);
    FText.reset();
    FSize = 0;
}

} // namespace vantro
