/*
 * Checks what the module reports about the machine, the system and text: each test plants known
 * facts, calls the NorvaSettingsCore function that reads them and compares the answer. The facts
 * live in process-wide places (environment, platform fakes, GConfig, console variables), so
 * FPlatformFactsTest saves or resets those its tests touch. IsSteamDeck keeps its detected answer
 * for the process, which is why the table of detection cases goes through the private
 * DetectSteamDeck instead. The last test follows the module through load and unload and shows
 * which parts outlive it.
 */
#include "NorvaSettingsCorePlatform.h"
#include "PlatformFactsTestTypes.h"
#include "NorvaSettingsCorePlatformPrivate.h"
#include "NorvaSettingsCoreUIPreferences.h"

#include "Framework/Application/SlateApplication.h"
#include "HAL/IConsoleManager.h"
#include "HAL/PlatformAccessibility.h"
#include "HAL/PlatformFacts.h"
#include "HAL/PlatformMisc.h"
#include "Misc/ConfigCacheIni.h"
#include "Misc/Paths.h"
#include "Modules/ModuleManager.h"
#include "PlatformTesting.h"
#include "TestSupport/ScopedTestProject.h"
#include "UObject/Object.h"

#include <gtest/gtest.h>

namespace
{
// Looks the variable up by name at each call, so no pointer to it is kept between tests. The false
// argument turns off the engine's tracking of frequent lookups.
IConsoleVariable& SteamDeckVariable()
{
	IConsoleVariable* Variable = IConsoleManager::Get().FindConsoleVariable(TEXT("norvasettingscore.steamdeck"), false);
	EXPECT_NE(Variable, nullptr);
	return *Variable;
}

/** Puts the machine facts back however a test leaves them. */
class FPlatformFactsTest : public ::testing::Test
{
protected:
	// Reads the real value before the test body can replace it; TearDown writes it back.
	void SetUp() override { EnvironmentBefore = FPlatformMisc::GetEnvironmentVariable(TEXT("SteamDeck")); }
	void TearDown() override
	{
		// Drops just the value set at console priority, so the variable falls back to its default.
		// The override test expects to begin at -1.
		SteamDeckVariable().Unset(ECVF_SetByConsole);
		FPlatformMisc::SetEnvironmentVar(TEXT("SteamDeck"), *EnvironmentBefore);
		FPlatformFacts::ResetToSystemDefaults();
		FPlatformAccessibility::ResetToSystemDefaults();
		// Left on, this switch would make the accessibility queries of later tests fail, whatever
		// answers they plant.
		PlatformTesting::SetAccessibilityQueriesFail(false);
		// Only the touch test creates the application. It has to be gone afterwards, because that
		// test begins by expecting none, also when it is repeated.
		if (FSlateApplication::IsInitialized())
		{
			FSlateApplication::Shutdown();
		}
	}

	// Sets the three inputs of the detection together, so that no case inherits a fact from the
	// case before it. A null Environment stands for a variable that is not set.
	static void SetMachine(const TCHAR* Environment, bool bHandheld, const TCHAR* Brand)
	{
		FPlatformMisc::SetEnvironmentVar(TEXT("SteamDeck"), Environment);
		FPlatformFacts::SetRunningOnHandheld(bHandheld);
		FPlatformFacts::SetCPUBrand(FString(Brand));
	}

	FString EnvironmentBefore;
};
} // namespace

// DetectSteamDeck works its answer out anew at each call, so one process can run the whole table.
TEST_F(FPlatformFactsTest, SteamDeckDetectionPrecedence)
{
	struct FCase
	{
		const TCHAR* Environment; // null: not set
		bool bHandheld;
		const TCHAR* Brand;
		bool bExpected;
	};
	// The order of the checks shows in the rows: a variable of 0 or 1, once surrounding blanks are
	// ignored, settles the answer; otherwise the handheld check or the processor name can say yes.
	// The name matches whatever its case and with text after it, so "amd custom apu 0932 @ 3.5GHz"
	// counts, while 0406 does not. In the last row "2" decides nothing, both checks say no, and
	// the result is false.
	const FCase Cases[] = {
		{TEXT("1"), false, TEXT("Intel(R) Core(TM) i7"), true},
		{TEXT(" 1\t"), false, TEXT(""), true},
		{TEXT("0"), true, TEXT("AMD Custom APU 0405"), false}, // the variable beats both checks
		{TEXT("yes"), true, TEXT(""), true},                   // not 0 or 1: the checks decide
		{nullptr, true, TEXT(""), true},
		{nullptr, false, TEXT("AMD Custom APU 0405"), true},
		{nullptr, false, TEXT("amd custom apu 0932 @ 3.5GHz"), true},
		{nullptr, false, TEXT("AMD Custom APU 0406"), false},
		{nullptr, false, TEXT("AMD Ryzen 7 7840U"), false},
		{TEXT("2"), false, TEXT(""), false},
	};
	for (const FCase& Case : Cases)
	{
		SetMachine(Case.Environment, Case.bHandheld, Case.Brand);
		EXPECT_EQ(NorvaSettingsCore::Private::DetectSteamDeck(), Case.bExpected)
			<< (Case.Environment ? Case.Environment : "(unset)") << " / " << Case.bHandheld << " / " << Case.Brand;
	}
}

TEST_F(FPlatformFactsTest, SteamDeckVariableOverridesAndDetectionIsKeptForTheProcess)
{
	IConsoleVariable& Variable = SteamDeckVariable();
	EXPECT_EQ(Variable.GetInt(), -1);

	// Depends on the real machine, or on an answer kept since an earlier test, so the test takes
	// either value as its reference. It must be read before SetMachine changes the facts.
	const bool bDetected = NorvaSettingsCore::IsSteamDeck();
	Variable.Set(TEXT("1"), ECVF_SetByConsole);
	EXPECT_TRUE(NorvaSettingsCore::IsSteamDeck());
	Variable.Set(TEXT("0"), ECVF_SetByConsole);
	EXPECT_FALSE(NorvaSettingsCore::IsSteamDeck());

	// The machine now looks like the opposite of what was detected: the kept answer stays.
	if (bDetected)
	{
		SetMachine(TEXT("0"), false, TEXT(""));
	}
	else
	{
		SetMachine(TEXT("1"), true, TEXT("AMD Custom APU 0405"));
	}
	// Proves that a fresh detection would now give the opposite answer. Without this, the two
	// checks below would pass even if nothing were kept.
	ASSERT_NE(NorvaSettingsCore::Private::DetectSteamDeck(), bDetected);
	Variable.Set(TEXT("2"), ECVF_SetByConsole);
	EXPECT_EQ(NorvaSettingsCore::IsSteamDeck(), bDetected) << "2 behaves like -1";
	Variable.Set(TEXT("-1"), ECVF_SetByConsole);
	EXPECT_EQ(NorvaSettingsCore::IsSteamDeck(), bDetected);
}

// Animation is the inverted one of the three: the system tells whether it is on, the module
// whether it is off.
TEST_F(FPlatformFactsTest, AccessibilityPreferencesFollowTheSystemQueries)
{
	FPlatformAccessibility::SetHighContrastOn(true);
	FPlatformAccessibility::SetClientAreaAnimationOn(false);
	FPlatformAccessibility::SetScreenReaderRunning(true);
	EXPECT_TRUE(NorvaSettingsCore::IsSystemHighContrastOn());
	EXPECT_TRUE(NorvaSettingsCore::IsSystemAnimationOff());
	EXPECT_TRUE(NorvaSettingsCore::IsSystemScreenReaderRunning());

	FPlatformAccessibility::SetHighContrastOn(false);
	FPlatformAccessibility::SetClientAreaAnimationOn(true);
	FPlatformAccessibility::SetScreenReaderRunning(false);
	EXPECT_FALSE(NorvaSettingsCore::IsSystemHighContrastOn());
	EXPECT_FALSE(NorvaSettingsCore::IsSystemAnimationOff());
	EXPECT_FALSE(NorvaSettingsCore::IsSystemScreenReaderRunning());

	// A system that cannot answer asks for nothing, animation included.
	FPlatformAccessibility::SetHighContrastOn(true);
	// The planted answers are those that gave true in all three readers above, so a false can come
	// only from the failing queries.
	FPlatformAccessibility::SetClientAreaAnimationOn(false);
	FPlatformAccessibility::SetScreenReaderRunning(true);
	PlatformTesting::SetAccessibilityQueriesFail(true);
	EXPECT_FALSE(NorvaSettingsCore::IsSystemHighContrastOn());
	EXPECT_FALSE(NorvaSettingsCore::IsSystemAnimationOff());
	EXPECT_FALSE(NorvaSettingsCore::IsSystemScreenReaderRunning());
}

TEST_F(FPlatformFactsTest, TouchInterfaceNeedsSlateAndTheInputSettingOrFakedTouch)
{
	const FScopedTestProject Project;
	ASSERT_NE(GConfig, nullptr);
	const FString Section = TEXT("/Script/Engine.InputSettings");
	// The setting is already on while no application exists, so the false below is due to Slate
	// alone.
	GConfig->SetBool(Section, TEXT("bAlwaysShowTouchInterface"), true, GInputIni);
	EXPECT_FALSE(NorvaSettingsCore::IsTouchInterfaceShown()) << "no Slate application";

	FSlateApplication::Create(MakeShared<GenericApplication>());
	EXPECT_TRUE(NorvaSettingsCore::IsTouchInterfaceShown());
	GConfig->SetBool(Section, TEXT("bAlwaysShowTouchInterface"), false, GInputIni);
	EXPECT_FALSE(NorvaSettingsCore::IsTouchInterfaceShown());
	// The setting is off at this point, which shows that faked touch is enough without it.
	FSlateApplication::Get().SetGameIsFakingTouchEvents(true);
	EXPECT_TRUE(NorvaSettingsCore::IsTouchInterfaceShown());
	FSlateApplication::Get().SetGameIsFakingTouchEvents(false);
	EXPECT_FALSE(NorvaSettingsCore::IsTouchInterfaceShown());
}

TEST(NorvaSettingsCoreConcreteSubclass, OnlyClassesThatCanStandInCount)
{
	// No specifier says "replaced": the engine marks a class so when a recompiled Blueprint takes its place.
	UNorvaPlatformTestReplaced::StaticClass()->ClassFlags |= CLASS_NewerVersionExists;
	EXPECT_FALSE(NorvaSettingsCore::HasConcreteSubclass(nullptr));
	// The base is itself concrete, so this also shows that a class does not count as its own
	// subclass. The skeleton and reinstancing classes are declared with a plain UCLASS(), so
	// nothing but their names sets them apart.
	EXPECT_FALSE(NorvaSettingsCore::HasConcreteSubclass(UNorvaPlatformTestBase::StaticClass()))
		<< "abstract, deprecated, replaced, skeleton and reinstancing classes do not count";
	// The direct child is abstract and the concrete class is one level further down, so a search
	// of direct children would miss it.
	EXPECT_TRUE(NorvaSettingsCore::HasConcreteSubclass(UNorvaPlatformTestOtherBase::StaticClass())) << "found below an abstract class";
	EXPECT_FALSE(NorvaSettingsCore::HasConcreteSubclass(UNorvaPlatformTestGameClass::StaticClass())) << "no class below it";
}

TEST(NorvaSettingsCoreCodePoints, CountCutAndMeasureByCodePoint)
{
	const FString Emoji = "\xF0\x9F\x98\x80"; // U+1F600, a surrogate pair in UTF-16
	const FString EmojiA = Emoji + "a";
	const FString LoneLow = "\xED\xB0\x80";  // an unpaired low surrogate as converted text carries it
	const FString LoneHigh = "\xED\xA0\xBD"; // an unpaired high surrogate
	// The halves are U+D83D and U+DE00, each encoded as three bytes. Together they mean U+1F600,
	// so these six bytes must count as one code point, like the four bytes of Emoji.
	const FString EncodedPair = LoneHigh + "\xED\xB8\x80";

	struct FCase
	{
		FString Text;
		int32 Count;
		// Measured in UTF-16 units, not in the bytes of the literals: the emoji has four bytes,
		// one code point and a length of 2.
		int32 LastLength;
	};
	const FCase Cases[] = {
		{"", 0, 0},
		{"a", 1, 1},
		{Emoji, 1, 2},
		{EmojiA, 2, 1},
		{"\xC3\xA9t\xC3\xA9", 3, 1}, // é is one unit in UTF-16
		{LoneLow + "a", 2, 1},
		{"a" + LoneLow, 2, 1},
		{LoneHigh + "a", 2, 1},
		{EncodedPair, 1, 2},
		{LoneLow + LoneHigh, 2, 1}, // a low one before a high one is no pair
	};
	for (const FCase& Case : Cases)
	{
		EXPECT_EQ(NorvaSettingsCore::CountCodePoints(Case.Text), Case.Count) << testing::PrintToString(Case.Text);
		EXPECT_EQ(NorvaSettingsCore::GetLastCodePointLength(Case.Text), Case.LastLength) << testing::PrintToString(Case.Text);
	}

	EXPECT_EQ(NorvaSettingsCore::LeftCodePoints(EmojiA, 1), Emoji);
	EXPECT_EQ(NorvaSettingsCore::LeftCodePoints(EmojiA, 0), "");
	// A negative count cuts like 0, and a count beyond the end, such as 5 for two code points,
	// returns the whole text.
	EXPECT_EQ(NorvaSettingsCore::LeftCodePoints(EmojiA, -3), "");
	EXPECT_EQ(NorvaSettingsCore::LeftCodePoints(EmojiA, 2), EmojiA);
	EXPECT_EQ(NorvaSettingsCore::LeftCodePoints(EmojiA, 5), EmojiA);
	EXPECT_EQ(NorvaSettingsCore::LeftCodePoints(EncodedPair + "b", 1), EncodedPair) << "an encoded pair is never split";
	EXPECT_EQ(NorvaSettingsCore::LeftCodePoints("\xC3\xA9t\xC3\xA9", 1), "\xC3\xA9");
}

TEST(NorvaSettingsCoreModule, LoadRegistersTheVariablesStartBindsThePreferencesStopUnbindsThem)
{
	// Registered when the program loads, before the module starts.
	IConsoleVariable* OnScreen = IConsoleManager::Get().FindConsoleVariable(TEXT("norvasettingscore.setuperrors.onscreen"), false);
	ASSERT_NE(OnScreen, nullptr);
	EXPECT_EQ(OnScreen->GetInt(), 1);
	// Compared word for word, so a change to the help text has to be made here too.
	EXPECT_STREQ(OnScreen->GetHelp(),
		"1: show Norva setup errors and warnings on screen (not in Shipping or Test builds). 0: Output Log and Message Log only.");
	IConsoleVariable* SteamDeck = IConsoleManager::Get().FindConsoleVariable(TEXT("norvasettingscore.steamdeck"), false);
	ASSERT_NE(SteamDeck, nullptr);
	EXPECT_STREQ(SteamDeck->GetHelp(),
		"Whether Norva products treat this computer as a Steam Deck, for testing: 1 yes, 0 no, -1 detect (the SteamDeck environment "
		"variable, the engine's handheld check, the processor's name).");

	FModuleManager& Modules = FModuleManager::Get();
	ASSERT_TRUE(Modules.ModuleExists(TEXT("NorvaSettingsCore")));
	ASSERT_NE(Modules.LoadModule(FName(TEXT("NorvaSettingsCore"))), nullptr);
	IConsoleVariable* Contrast = IConsoleManager::Get().FindConsoleVariable(TEXT("norva.ui.contrast"), false);
	ASSERT_NE(Contrast, nullptr);
	int32 Changes = 0;
	// From here on each change notice adds one, which lets the test tell a bound variable from an
	// unbound one.
	const FDelegateHandle Handle = NorvaSettingsCore::OnUIMotionOrContrastChanged().AddLambda([&Changes] { ++Changes; });
	Contrast->Set(TEXT("1"), ECVF_SetByConsole);
	EXPECT_TRUE(NorvaSettingsCore::IsUIHighContrast());
	EXPECT_EQ(Changes, 1);

	EXPECT_TRUE(Modules.UnloadModule(FName(TEXT("NorvaSettingsCore"))));
	// The variable still holds 1 here, so the false comes from the readers having let go of it.
	EXPECT_FALSE(NorvaSettingsCore::IsUIHighContrast()) << "stopped: the readers answer as if the variables were missing";
	EXPECT_EQ(IConsoleManager::Get().FindConsoleVariable(TEXT("norva.ui.contrast"), false), Contrast) << "the variables stay";
	// A real change from 1 to 0, yet the count stays at 1: after the unload the variable no longer
	// raises the delegate.
	Contrast->Set(TEXT("0"), ECVF_SetByConsole);
	EXPECT_EQ(Changes, 1);

	// The lambda refers to the local Changes, so it must be removed before the test returns.
	NorvaSettingsCore::OnUIMotionOrContrastChanged().Remove(Handle);
	Contrast->Unset(ECVF_SetByConsole);
}
