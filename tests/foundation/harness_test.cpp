/*
 * Checks that the harness gives every test an empty XDG_DATA_HOME folder.
 */
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
TEST(Harness, GivesEachTestAFreshDataHome)
{
    const char* home = std::getenv("XDG_DATA_HOME");
    ASSERT_NE(home, nullptr);
    EXPECT_TRUE(std::filesystem::is_empty(home));
}
