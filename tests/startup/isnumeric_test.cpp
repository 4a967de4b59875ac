/*
 * Checks which texts basCommon::is_numeric takes as a number, blanks around it allowed.
 */
#include "startup/basCommon.h"
#include <gtest/gtest.h>

TEST(IsNumeric, ReadsSignsPointsAndExponentsAndNothingElse) {
    struct Case {
        const char* text;
        bool numeric;
    };
    // A point needs a digit on at least one side and an exponent needs digits of its own, so "5."
    // passes while "." and "1e+" fail. Arabic-Indic digits are refused.
    const Case cases[] = {
        {"12345", true},    {"007", true},    {" 42 ", true},   {"-5", true},    {"+5", true},
        {"1.5", true},      {".5", true},     {"5.", true},     {"1e5", true},   {"1E-3", true},
        {"-2.5e+10", true}, {"", false},      {"   ", false},   {"+", false},    {".", false},
        {"-.", false},      {"1.2.3", false}, {"12a", false},   {"1e", false},   {"1e+", false},
        {"e5", false},      {"1 2", false},   {"--1", false},   {"0x1F", false}, {"1;", false},
        {"'1'", false},     {"١٢", false},    {"1,000", false}, {"&H10", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(basCommon::is_numeric(QString::fromUtf8(c.text)), c.numeric) << c.text;
}
