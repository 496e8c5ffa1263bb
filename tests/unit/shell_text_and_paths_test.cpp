// Number text in the stream's default format, and names in the data directory.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "shell/common/data_path.h"
#include "shell/common/number_to_string.h"

TEST(NumberToString, IntsArePlainDecimal)
{
    const std::pair<int, const char*> cases[] = {
        {0, "0"}, {60, "60"}, {-100, "-100"}, {2147483647, "2147483647"}, {-2147483647 - 1, "-2147483648"},
    };
    for (auto [value, text] : cases) EXPECT_EQ(number_to_string(value), text) << value;
}

TEST(NumberToString, FloatsUseSixSignificantDigits)
{
    const std::pair<float, const char*> cases[] = {
        {2.5f, "2.5"},          {100.0f, "100"},         {0.1f, "0.1"},   {4.25f, "4.25"},
        {1.0f / 3, "0.333333"}, {1234.5678f, "1234.57"}, {-0.5f, "-0.5"}, {0.0f, "0"},
        {1.0000001f, "1"},      {0.0001f, "0.0001"},     {3.5f, "3.5"},   {999999.0f, "999999"},
    };
    for (auto [value, text] : cases) EXPECT_EQ(number_to_string(value), text) << value;
}

TEST(NumberToString, TinyAndLargeFloatsTakeTheExponentForm)
{
    // 0.00001 is below 1e-4 and 1000000 needs seven digits, so both switch to exponent form.
    EXPECT_EQ(number_to_string(0.00001f), "1e-05");
    EXPECT_EQ(number_to_string(1000000.0f), "1e+06");
}

TEST(DataPath, JoinsTheDirectoryAndTheNameAsTheyAre)
{
    EXPECT_EQ(data_directory, "./data/");
    // The name is appended to the directory as it is: an empty name gives the directory itself,
    // and a leading slash gives a double slash.
    EXPECT_EQ(data_path(""), "./data/");
    EXPECT_EQ(data_path("highscores"), "./data/highscores");
    EXPECT_EQ(data_path(std::string("text/word_time.png")), "./data/text/word_time.png");
    EXPECT_EQ(data_path("/abs"), "./data//abs");
}
