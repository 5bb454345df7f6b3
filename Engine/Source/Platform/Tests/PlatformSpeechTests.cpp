// The Windows speech seam on this machine's espeak-ng voices, and the
// Windows locale conversions it needs.

#include "HAL/PlatformSpeech.h"

#include <gtest/gtest.h>

// Language ids are Windows LCIDs: the low ten bits name the language and the bits above them the
// region, so 0x409 and 0x407 differ only in language.
TEST(PlatformSpeech, LanguageIdsAndLocaleNamesConvertBothWays)
{
	EXPECT_EQ(PlatformLocale::LCIDToLocaleName(0x409), "en-US");
	EXPECT_EQ(PlatformLocale::LCIDToLocaleName(0x407), "de-DE");
	// Zero and the empty name stand for no locale in both directions.
	EXPECT_EQ(PlatformLocale::LCIDToLocaleName(0), "");
	// Names are matched without regard to case, though the other direction gives the usual casing,
	// "en-US".
	EXPECT_EQ(PlatformLocale::LocaleNameToLCID("en-us"), 0x409u);
	// A language without a region gives the bare language id, 0x0C, with no region bits set.
	EXPECT_EQ(PlatformLocale::LocaleNameToLCID("fr"), 0x0Cu);
	EXPECT_EQ(PlatformLocale::LocaleNameToLCID(""), 0u);
}

TEST(PlatformSpeech, TheMachinesVoicesAreTokensThatSpeakPlainText)
{
	IPlatformSpeech& Speech = IPlatformSpeech::Get();
	TArray<FPlatformSpeechVoiceToken> Tokens;
	ASSERT_TRUE(Speech.EnumerateVoiceTokens([&Tokens](const FPlatformSpeechVoiceToken& Token) {
		Tokens.Add(Token);
		return true;
	})) << "espeak-ng-data is missing";
	ASSERT_GT(Tokens.Num(), 10);
	// A token holds its language as hexadecimal text without a prefix, so "409" is the id 0x409
	// from the test above.
	const FPlatformSpeechVoiceToken* American = Tokens.FindByPredicate([](const FPlatformSpeechVoiceToken& Token) {
		return Token.Language.IsSet() && Token.Language.GetValue() == "409";
	});
	ASSERT_NE(American, nullptr);
	EXPECT_TRUE(American->Id.StartsWith("HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Speech\\Voices\\Tokens\\"));
	int32 Visited = 0;
	// Returning false ends the enumeration: the visitor answers true at 1 and 2 and false at 3.
	// More than ten tokens exist, so a count of 3 cannot be the natural end of the list.
	Speech.EnumerateVoiceTokens([&Visited](const FPlatformSpeechVoiceToken&) { return ++Visited < 3; });
	EXPECT_EQ(Visited, 3);

	// "Tokens\\" is seven characters long, so this keeps what follows it in the id.
	const FString Name = American->Id.Mid(American->Id.Find("Tokens\\") + 7);
	TArray<uint8> Normal, Fast, Markup;
	ASSERT_TRUE(Speech.Synthesize("Settings saved", Name, 0, 22050, Normal));
	ASSERT_TRUE(Speech.Synthesize("Settings saved", Name, 10, 22050, Fast));
	// Samples are two bytes each, hence an even size; 22050 of them take 44100 bytes.
	EXPECT_EQ(Normal.Num() % 2, 0);
	// About a second at the normal pace; three times faster at the top rate.
	EXPECT_GT(Normal.Num(), 22050);
	EXPECT_LT(Normal.Num(), 22050 * 2 * 3);
	EXPECT_LT(Fast.Num() * 2, Normal.Num());
	// Markup is read as text, not obeyed: the break makes no silence of its own.
	ASSERT_TRUE(Speech.Synthesize("<break time=\"3s\"/>", Name, 0, 22050, Markup));
	// A silence of three seconds alone would fill these 132300 bytes.
	EXPECT_LT(Markup.Num(), 22050 * 2 * 3);
	// Filled beforehand so that the check below proves a failed call empties the array.
	TArray<uint8> Nothing = {1, 2};
	EXPECT_FALSE(Speech.Synthesize("", Name, 0, 22050, Nothing));
	EXPECT_EQ(Nothing.Num(), 0);
}

TEST(PlatformSpeech, ASynthesisAskedToStopEndsEarlyWithNothingAndTheNextOneSpeaks)
{
	IPlatformSpeech& Speech = IPlatformSpeech::Get();
	const FString Long = "Menu narration is off. To turn it on, press the left stick, or Control and Space. "
						 "Every setting you change shows up somewhere in here. Follow the floor marks to find it.";
	int32 Asked = 0;
	TArray<uint8> Stopped = {1, 2};
	// The callback answers false the first time and true the second, which asks the synthesis to
	// stop.
	EXPECT_FALSE(Speech.SynthesizeUnlessStopped(Long, FString(), 0, 22050, Stopped, [&Asked] { return ++Asked > 1; }));
	EXPECT_EQ(Stopped.Num(), 0);
	EXPECT_EQ(Asked, 2) << "stopped at the second piece of speech, not asked again";

	TArray<uint8> Whole;
	int32 AskedWhole = 0;
	// The count is never below zero, so this callback only counts and never stops the speech.
	ASSERT_TRUE(Speech.SynthesizeUnlessStopped(Long, FString(), 0, 22050, Whole, [&AskedWhole] { return ++AskedWhole < 0; }));
	// More than two questions here show that the stopped run above really left speech unspoken.
	EXPECT_GT(AskedWhole, 2);
	TArray<uint8> Plain;
	ASSERT_TRUE(Speech.Synthesize(Long, FString(), 0, 22050, Plain));
	// The same speech, give or take a few samples of the synthesiser's own.
	EXPECT_NEAR(Whole.Num(), Plain.Num(), Plain.Num() / 100);
	EXPECT_GT(Plain.Num(), 22050 * 2 * 5);
}
