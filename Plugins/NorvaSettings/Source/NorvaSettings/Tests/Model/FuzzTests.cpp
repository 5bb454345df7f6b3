// Random input for the value-text readers and for the settings file reader:
// nothing may crash (the sanitizers watch), every reader must answer
// consistently, and a flush must never lose a value it did not change.
// Fixed seeds and bounded rounds keep the run deterministic and short.

#include "Bindings/NorvaSettingsEngineServices.h"
#include "Storage/NorvaSettingsStorage.h"
#include "Definitions/NorvaSettingsValueText.h"

#include "HAL/FileManager.h"
#include "Misc/CommandLine.h"
#include "Misc/FileHelper.h"
#include "Misc/ConfigCacheIni.h"
#include "Misc/Paths.h"
#include "NorvaSettingsCoreSetupProblem.h"
#include "TestSupport/ScopedTestProject.h"
#include "UObject/StrongObjectPtr.h"

#include <gtest/gtest.h>

#include <random>

namespace
{
/** Texts built from the pieces the readers look for, with now and then a random byte. */
class FTextGenerator
{
public:
	// The whole run depends on this seed and on the order of the draws. One more call to Pick
	// changes every text that follows it.
	explicit FTextGenerator(uint32 Seed) : Random(Seed) {}

	FString Next(size_t MaxPieces)
	{
		// Besides valid fragments the list has a number too large for a double (1e999), a complete
		// two-byte UTF-8 letter, and \xff and \x80, which are not valid UTF-8 on their own.
		static const char* const Pieces[] = {"0", "1", "7", "42", "-", "+", ".", ",", "e", "E", "x", "X", " ", "\t", "true",
			"FALSE", "on", "Off", "yes", "no", "None", "Level", "Epic", "low", "SpaceBar", "Gamepad_FaceButton_Bottom", "Xbox",
			"tsr", "inf", "nan", "0x", "1e999", "\xc3\xa9", "\xff", "\x80", "=", "[", "]", "\"", "\\", ";", "\n", "\r"};
		// The + 1 makes MaxPieces itself possible, and 0 pieces as well, so an empty text is among
		// the inputs.
		const size_t Count = Pick(MaxPieces + 1);
		FString Text;
		for (size_t Index = 0; Index < Count; ++Index)
		{
			if (Pick(10) == 0)
			{
				Text += char(Pick(256));
			}
			else
			{
				Text += Pieces[Pick(UE_ARRAY_COUNT(Pieces))];
			}
		}
		return Text;
	}

	// Returns 0 to Bound - 1. A Bound of 0 is handled first because Bound - 1 would wrap around to
	// the largest size_t.
	size_t Pick(size_t Bound) { return Bound == 0 ? 0 : std::uniform_int_distribution<size_t>(0, Bound - 1)(Random); }

private:
	std::mt19937 Random;
};

// A reader may refuse any text. Only when it accepts one is its result checked, against its range
// or against another function that must agree.
TEST(NorvaSettingsFuzz, ValueTextReadersAnswerConsistently)
{
	FTextGenerator Generator(20240611u);
	for (int32 Round = 0; Round < 20000; ++Round)
	{
		const FString Text = Generator.Next(8);
		const FString Other = Generator.Next(4);

		double Number = 0.0;
		if (NorvaSettings::ParseNumberText(Text, Number))
		{
			EXPECT_TRUE(FMath::IsFinite(Number)) << Text;
			// A number in the value-text form compares equal to itself written again.
			EXPECT_TRUE(NorvaSettings::AreValuesEqual(Text, StringUtils::SanitizeFloat(Number))) << Text;
			float NonNegative = 0.0f;
			// Both number readers must agree: "-7" is a number but has to be refused here, while
			// "-0" passes because -0.0 >= 0.0 is true.
			EXPECT_EQ(NorvaSettings::ParseNonNegativeNumberText(Text, NonNegative), Number >= 0.0) << Text;
		}

		bool Bool = false;
		if (NorvaSettings::ParseBoolText(Text, Bool))
		{
			EXPECT_EQ(NorvaSettings::NormalizeBoolText(Text), Bool ? "1" : "0") << Text;
		}

		int32 Width = 0;
		int32 Height = 0;
		if (NorvaSettings::ParseResolution(Text, Width, Height))
		{
			EXPECT_GE(Width, 1) << Text;
			EXPECT_GE(Height, 1) << Text;
		}

		FKey Key;
		if (NorvaSettings::ParseKeyText(Text, Key))
		{
			const FString Written = NorvaSettings::KeyToText(Key);
			// Starts on a real key that is not among the generator's pieces, so a reader that
			// returns true without writing the result is noticed. Level below starts at -1 for the
			// same reason.
			FKey Again = EKeys::Escape;
			EXPECT_TRUE(NorvaSettings::ParseKeyText(Written, Again)) << Text;
			EXPECT_EQ(Again, Key) << Text;
		}

		int32 Level = -1;
		if (NorvaSettings::ParseQualityLevel(Text, Level))
		{
			EXPECT_GE(Level, 0) << Text;
		}

		int32 Method = -1;
		// The answers of these two readers are not compared with anything; the calls only have to
		// survive the input.
		NorvaSettings::ParseAntiAliasingMethod(FName(Text), Method);
		ENorvaSettingsCoreGamepadFamily Family;
		NorvaSettings::ParseGamepadFamily(Text, Family);

		EXPECT_TRUE(NorvaSettings::AreValuesEqual(Text, Text)) << Text;
		EXPECT_EQ(NorvaSettings::AreValuesEqual(Text, Other), NorvaSettings::AreValuesEqual(Other, Text)) << Text << " / " << Other;
		// Normalising twice must give the same as once, or a stored value would change each time
		// it is rewritten.
		EXPECT_EQ(NorvaSettings::NormalizeBoolText(NorvaSettings::NormalizeBoolText(Text)), NorvaSettings::NormalizeBoolText(Text));
	}
}

// Each round writes a random file, changes only the player section through one storage, flushes,
// and reads the file back through a second storage.
TEST(NorvaSettingsFuzz, RandomSettingsFilesLoseNothingAtAFlush)
{
	const FScopedTestProject Project;
	const FString Path = FConfigCacheIni::GetDestIniFilename(TEXT("NorvaSettings"));
	IFileManager::Get().MakeDirectory(FPaths::GetPath(Path), true);

	FNorvaSettingsCoreSetupProblemCapture Capture;
	Capture.Begin();
	FTextGenerator Generator(77u);
	int32 RoundsWithSharedValues = 0;
	static const char* const SectionNames[] = {"NorvaSettings.Shared", "NorvaSettings.Player.0", "NorvaSettings.Profiles",
		"norvasettings.Shared", "NorvaSettings", "Other", "NorvaSettings.Shared.Meta"};
	for (int32 Round = 0; Round < 300; ++Round)
	{
		// Mostly well-formed lines with random keys and values, some pure noise.
		FString Text;
		const size_t Lines = Generator.Pick(30);
		for (size_t Line = 0; Line < Lines; ++Line)
		{
			// Of five equally likely results, 2 and 3 both reach the default branch, so about two
			// lines in five are key and value pairs. With only six keys and up to 29 lines,
			// repeated keys are common.
			switch (Generator.Pick(5))
			{
			case 4:
				Text += "FormatVersion=" + Generator.Next(2) + "\n";
				break;
			case 0:
				Text += FString("[") + SectionNames[Generator.Pick(UE_ARRAY_COUNT(SectionNames))] + "]\n";
				break;
			case 1:
				Text += Generator.Next(6) + "\n";
				break;
			default:
				Text += FString::Printf(TEXT("Norva.Settings.%d="), int32(Generator.Pick(6))) + Generator.Next(6) + "\n";
				break;
			}
		}
		ASSERT_TRUE(FFileHelper::SaveStringToFile(Text, Path));

		TStrongObjectPtr<UNorvaSettingsIniStorage> Storage(NewObject<UNorvaSettingsIniStorage>());
		FNorvaSettingsStorageKey Player;
		Player.bPerPlayer = true;
		TMap<FName, FString> SharedBefore;
		// A default key stands for the shared section, Player for the per-player one. The shared
		// values are read before the write, so they are what the file held at the start.
		Storage->ReadSection(FNorvaSettingsStorageKey(), SharedBefore);
		RoundsWithSharedValues += SharedBefore.IsEmpty() ? 0 : 1;

		Storage->WriteSection(Player, {{FName("Norva.Settings.Written"), Generator.Next(4)}});
		Storage->Flush();
		// A read-only storage is not expected to have put the new value on disk, so the comparison
		// is skipped for this round.
		if (Storage->IsReadOnly())
		{
			continue;
		}

		// A new object has to read the file itself; asking Storage again would show only what it
		// holds in memory.
		TStrongObjectPtr<UNorvaSettingsIniStorage> Reloaded(NewObject<UNorvaSettingsIniStorage>());
		TMap<FName, FString> SharedAfter;
		Reloaded->ReadSection(FNorvaSettingsStorageKey(), SharedAfter);
		EXPECT_EQ(SharedAfter, SharedBefore) << Text;
		TMap<FName, FString> PlayerBefore;
		// Read after the write, so it contains the new value together with what the storage had
		// found for the player.
		Storage->ReadSection(Player, PlayerBefore);
		TMap<FName, FString> PlayerAfter;
		EXPECT_TRUE(Reloaded->ReadSection(Player, PlayerAfter)) << Text;
		EXPECT_EQ(PlayerAfter, PlayerBefore) << Text;
	}
	// The generator must reach files with data in them, or the test proves nothing.
	EXPECT_GT(RoundsWithSharedValues, 50);
	Capture.End();
}
} // namespace
