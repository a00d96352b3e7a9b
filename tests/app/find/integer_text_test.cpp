// Integers typed into the dialogs.
#include "app/find/integer_text.h"

#include <gtest/gtest.h>

#include <optional>

// The cases cover decimal with an optional sign, surrounding spaces, and hex after "$", "0x" or
// "0X". Values must fit int32, so "$80000000" is refused even though it fits 32 unsigned bits.
// Empty text, bare signs or prefixes, inner spaces and trailing letters give nullopt.
TEST(IntegerText, ReadsDecimalAndBothHexPrefixes) {
    struct Case {
        const char* text;
        std::optional<int32_t> value;
    };
    const Case cases[] = {
        {"0", 0},
        {"16", 16},
        {" 42 ", 42},
        {"-1", -1},
        {"+7", 7},
        {"$10", 16},
        {"0x10", 16},
        {"0XfF", 255},
        {"-$10", -16},
        {"2147483647", 2147483647},
        {"-2147483648", INT32_MIN},
        {"2147483648", std::nullopt},
        {"$80000000", std::nullopt},
        {"abc", std::nullopt},
        {"", std::nullopt},
        {"-", std::nullopt},
        {"$", std::nullopt},
        {"0x", std::nullopt},
        {"12a", std::nullopt},
        {"1 2", std::nullopt},
        {"99999999999999999999", std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(korvane::ParseInteger(c.text), c.value) << c.text;
    }
    // IntegerOr returns the second argument when the text does not parse, and the parsed value
    // otherwise.
    EXPECT_EQ(korvane::IntegerOr("abc", 16), 16);
    EXPECT_EQ(korvane::IntegerOr("24", 16), 24);
}
