/*
 * Checks that ParseHostWindow reads a window handle as hexadecimal with a 0x or 0X prefix or as
 * plain decimal, and yields 0 for empty, signed, bare-prefix, trailing-text or beyond-32-bit
 * input.
 */
#include "app/HostWindow.h"

#include <gtest/gtest.h>

namespace vantro {
namespace {

TEST(ParseHostWindow, TakesHexadecimalWithItsPrefixOrDecimal)
{
    const std::pair<const char*, WindowHandle> cases[] = {
        {"0x600008", 0x600008},
        {"0X1a", 0x1a},
        {"6291464", 6291464},
        {"0xffffffff", 0xffffffffu},
        {"", 0},
        {"0x", 0},
        {"x600008", 0},
        {"600008 ", 0},
        {"-5", 0},
        {"0x100000000", 0},
        {"12abc", 0},
        {"0x-1", 0},
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(ParseHostWindow(text), expected) << '"' << text << '"';
}

} // namespace
} // namespace vantro
