// Texts made while the program's statics are torn down: an object destroyed
// after the first empty text and the first formatted number were made still
// makes and reads empty texts and formats numbers.
// The program's exit is part of this test: under the sanitizers a use after
// free there fails the run.

#include "Internationalization/Text.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace
{
struct FMakesTextsAtExit
{
	~FMakesTextsAtExit()
	{
		const FText Empty;
		if (!Empty.IsEmpty() || FText::AsNumber(1234).ToString().IsEmpty())
		{
			std::abort();
		}
	}
};

// At namespace scope, so made before the first empty text and destroyed after it would be.
FMakesTextsAtExit GMakesTextsAtExit;
} // namespace

TEST(TextAtExit, AnEmptyTextMadeAfterTheFirstStillWorksAtExit)
{
	const FText First;
	EXPECT_TRUE(First.IsEmpty());
	EXPECT_FALSE(FText::AsNumber(5678).ToString().IsEmpty());
}
