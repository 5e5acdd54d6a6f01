/*
 * Checks that the harness gives each test an existing, empty data home.
 */
#include <gtest/gtest.h>
#include <cstdlib>
#include <filesystem>
TEST(Harness, GivesEachTestAFreshDataHome)
{
    const char* home = std::getenv("XDG_DATA_HOME");
    ASSERT_NE(home, nullptr);
    EXPECT_TRUE(std::filesystem::is_empty(home));
}
