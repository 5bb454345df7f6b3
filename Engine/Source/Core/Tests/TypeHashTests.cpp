#include "Templates/TypeHash.h"

#include <gtest/gtest.h>

namespace
{
TEST(TypeHashTest, StringHashIgnoresTheCaseOfAsciiLettersOnly)
{
	EXPECT_EQ(GetTypeHash(""), 0u);
	EXPECT_EQ(GetTypeHash("Norva.Settings.Display"), GetTypeHash("NORVA.settings.dISPLAY"));
	EXPECT_EQ(GetTypeHash(std::string("abc")), GetTypeHash("ABC"));
	EXPECT_NE(GetTypeHash("abc"), GetTypeHash("abd"));
	// Letters beyond ASCII keep their case, as on the engine.
	EXPECT_NE(GetTypeHash("\xC3\xA9"), GetTypeHash("\xC3\x89")); // é, É
	// Ill-formed text hashes without reading past its end: each bad byte stands for U+FFFD.
	EXPECT_EQ(GetTypeHash("\xC3"), GetTypeHash("\xEF\xBF\xBD"));
	EXPECT_EQ(GetTypeHash("\xF0\x9F"), GetTypeHash("\xEF\xBF\xBD\xEF\xBF\xBD"));
}

TEST(TypeHashTest, HashCombineMixesInOrder)
{
	static_assert(HashCombine(0, 0) == HashCombine(0, 0));
	EXPECT_NE(HashCombine(1, 2), HashCombine(2, 1));
	EXPECT_NE(HashCombine(HashCombine(7, 1), 2), HashCombine(HashCombine(7, 2), 1));
	EXPECT_NE(HashCombine(0, 1), HashCombine(0, 2));
}
} // namespace
