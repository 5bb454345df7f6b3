/*
 * Checks that clipboard text is replaced by a copy, survives a paste and is shared between
 * threads. The fixture saves the text before each test and copies it back afterwards, since the
 * clipboard belongs to the whole process.
 */
#include "HAL/PlatformApplicationMisc.h"

#include <gtest/gtest.h>

#include <thread>

// The clipboard is process-wide: each case leaves it as it found it.
class PlatformClipboardTest : public ::testing::Test
{
protected:
	void SetUp() override { FPlatformApplicationMisc::ClipboardPaste(Saved); }
	void TearDown() override { FPlatformApplicationMisc::ClipboardCopy(*Saved); }

	static FString Paste()
	{
		// The starting text shows up in a failure if a paste leaves its destination untouched,
		// which an empty string could hide.
		FString Text = TEXT("not pasted");
		FPlatformApplicationMisc::ClipboardPaste(Text);
		return Text;
	}

	FString Saved;
};

TEST_F(PlatformClipboardTest, ACopyReplacesTheTextAndPastingLeavesIt)
{
	FPlatformApplicationMisc::ClipboardCopy(TEXT("Settings->Apply();"));
	EXPECT_EQ(Paste(), FString(TEXT("Settings->Apply();")));
	EXPECT_EQ(Paste(), FString(TEXT("Settings->Apply();"))) << "a paste does not take the text away";
	// The escapes are the UTF-8 bytes of a middle dot and an ellipsis, so multi-byte characters
	// are covered along with the line break.
	FPlatformApplicationMisc::ClipboardCopy(TEXT("line one\nline two \xC2\xB7 \xE2\x80\xA6"));
	EXPECT_EQ(Paste(), FString(TEXT("line one\nline two \xC2\xB7 \xE2\x80\xA6"))) << "line breaks and any character kept";
	FPlatformApplicationMisc::ClipboardCopy(nullptr);
	EXPECT_EQ(Paste(), FString()) << "null copies an empty text, and a paste overwrites what the string held";
}

TEST_F(PlatformClipboardTest, AnotherThreadSeesWhatWasCopied)
{
	FPlatformApplicationMisc::ClipboardCopy(TEXT("from the game thread"));
	FString Seen;
	// The join comes before any check, so the worker's write to Seen is complete when it is read,
	// and the worker's copy is on the clipboard before the last paste.
	std::thread([&Seen] {
		FPlatformApplicationMisc::ClipboardPaste(Seen);
		FPlatformApplicationMisc::ClipboardCopy(TEXT("from a worker"));
	}).join();
	EXPECT_EQ(Seen, FString(TEXT("from the game thread")));
	EXPECT_EQ(Paste(), FString(TEXT("from a worker")));
}
