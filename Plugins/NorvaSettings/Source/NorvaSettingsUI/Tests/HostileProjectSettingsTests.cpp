// Project settings from the game's config that no screen can use as they
// stand: Z orders without room for the offsets the screens, the overlay and
// the viewport add to them, and durations that are not finite or do not fit
// a count of seconds. Each is held at its bound where it is read, reported
// by key, and every screen that reads it opens and draws (in the sanitized
// build, without a report of undefined behaviour).

#include "UITestFixture.h"

#include "Definitions/NorvaSettingsTags.h"
#include "Algo/Count.h"
#include "Engine/LocalPlayer.h"
#include "Misc/ConfigCacheIni.h"
#include "NorvaSettingsCoreSetupProblem.h"
#include "NorvaSettingsCoreUISettings.h"
#include "NorvaSettingsUIProjectSettings.h"
#include "NorvaSettingsUISubsystem.h"
#include "Overlay/NorvaSettingsOverlaySubsystem.h"
#include "Performance/NorvaSettingsPerformanceSubsystem.h"
#include "Rows/NorvaSettingsRow.h"
#include "Screen/NorvaSettingsScreen.h"
#include "Screens/NorvaSettingsCoreUIStackSubsystem.h"
#include "Subtitles/NorvaSettingsSubtitleDisplaySubsystem.h"
#include "Subtitles/NorvaSettingsSubtitleSubsystem.h"

namespace
{
const char* const CoreUISection = "/Script/NorvaSettingsCoreUI.NorvaSettingsCoreUISettings";
const char* const SettingsSection = "/Script/NorvaSettings.NorvaSettingsProjectSettings";
const char* const ScreensSection = "/Script/NorvaSettingsUI.NorvaSettingsUIProjectSettings";

struct FHostileCase
{
	const char* Section;
	const char* Line;
	const char* Key;
	/** What the code uses instead, as the report writes it. */
	const char* Used;
};

/** The values the three settings objects had before the test, put back after it. */
struct FProjectValues
{
	int32 ViewportZOrder = 0;
	int32 AboveGameZOrder = 0;
	ENorvaSettingsCoreUIScreenLayer ScreenLayer = ENorvaSettingsCoreUIScreenLayer::Player;
	float ConfirmationTimeoutSeconds = 0.f;
	int32 SubtitleZOrder = 0;
	float KeyCaptureTimeoutSeconds = 0.f;

	static FProjectValues Take()
	{
		const UNorvaSettingsCoreUISettings* CoreUI = UNorvaSettingsCoreUISettings::Get();
		const UNorvaSettingsProjectSettings* Settings = UNorvaSettingsProjectSettings::Get();
		return {CoreUI->ViewportZOrder, CoreUI->AboveGameZOrder, CoreUI->ScreenLayer, Settings->ConfirmationTimeoutSeconds,
			Settings->SubtitleZOrder, UNorvaSettingsUIProjectSettings::Get()->KeyCaptureTimeoutSeconds};
	}
	void PutBack() const
	{
		UNorvaSettingsCoreUISettings* CoreUI = GetMutableDefault<UNorvaSettingsCoreUISettings>();
		CoreUI->ViewportZOrder = ViewportZOrder;
		CoreUI->AboveGameZOrder = AboveGameZOrder;
		CoreUI->ScreenLayer = ScreenLayer;
		UNorvaSettingsProjectSettings* Settings = GetMutableDefault<UNorvaSettingsProjectSettings>();
		Settings->ConfirmationTimeoutSeconds = ConfirmationTimeoutSeconds;
		Settings->SubtitleZOrder = SubtitleZOrder;
		GetMutableDefault<UNorvaSettingsUIProjectSettings>()->KeyCaptureTimeoutSeconds = KeyCaptureTimeoutSeconds;
	}
};

class FHostileProjectSettingsTest : public FSettingsUITest, public ::testing::WithParamInterface<FHostileCase>
{
protected:
	void SetUp() override
	{
		Before = FProjectValues::Take();
		FSettingsUITest::SetUp();
		Problems.Begin();
	}
	void TearDown() override
	{
		Problems.End();
		FSettingsUITest::TearDown();
		Before.PutBack();
	}
	/** The game's config with the case's line (and screens on the viewport layer, where ViewportZOrder counts), read as the engine reads it. */
	void ReadConfig(const FHostileCase& Case)
	{
		FString Text = FString("[") + CoreUISection + "]\nScreenLayer=Viewport\n";
		Text += FString("[") + Case.Section + "]\n" + Case.Line + "\n";
		ASSERT_TRUE(Project->WriteFile("Project/Config/DefaultGame.ini", Text));
		Project->ReloadConfig();
		GetMutableDefault<UNorvaSettingsCoreUISettings>()->LoadConfig();
		GetMutableDefault<UNorvaSettingsProjectSettings>()->LoadConfig();
		GetMutableDefault<UNorvaSettingsUIProjectSettings>()->LoadConfig();
	}
	TArray<FString> ProblemMessages() const
	{
		TArray<FString> Messages;
		for (const FNorvaSettingsCoreSetupProblem& Problem : Problems.Problems)
		{
			Messages.Add(Problem.Message.ToString());
		}
		return Messages;
	}

	FProjectValues Before;
	FNorvaSettingsCoreSetupProblemCapture Problems;
};
} // namespace

TEST_P(FHostileProjectSettingsTest, IsHeldAtItsBoundReportedByKeyAndEveryScreenReadingItWorks)
{
	const FHostileCase& Case = GetParam();
	ReadConfig(Case);
	ASSERT_TRUE(Start());
	Frames(1);
	ULocalPlayer* Player = GameInstance()->GetFirstGamePlayer();
	UNorvaSettingsUISubsystem* UI = UNorvaSettingsUISubsystem::Get(Player);
	UNorvaSettingsCoreUIStackSubsystem* Stack = UNorvaSettingsCoreUIStackSubsystem::Get(Player);
	ASSERT_TRUE(UI && Stack);

	// The screen host on the viewport layer, the overlay above the screens, the margins frame (which hides the overlay).
	ASSERT_NE(UI->OpenSettings(), nullptr);
	Frames(2);
	UNorvaSettingsPerformanceSubsystem::Get(GameInstance())->SetOverlayLevel(ENorvaSettingsOverlayLevel::FrameRate);
	Frames(2);
	EXPECT_TRUE(UNorvaSettingsOverlaySubsystem::Get(GameInstance())->IsOverlayShown());
	EXPECT_NE(UI->OpenScreenMargins(), nullptr);
	Frames(2);
	// A subtitle line in its layer.
	FNorvaSettingsSubtitleCue Cue;
	Cue.Text = FText::FromString("Keep your head down.");
	GameInstance()->GetSubsystem<UNorvaSettingsSubtitleSubsystem>()->QueueSubtitle(Cue, 2.f);
	Frames(2);
	EXPECT_TRUE(GameInstance()->GetSubsystem<UNorvaSettingsSubtitleDisplaySubsystem>()->IsDisplayShown());
	// Key capture with its time-out.
	EXPECT_NE(UI->OpenKeyCaptureForSetting(NorvaSettingsTags::Controls_AimMode, ENorvaSettingsKeyColumn::KeyboardMouse, FText::FromString("Aim")), nullptr);
	Frames(2);

	// The settings above the game, with the facts of the display rows (the time to keep a new value among them).
	Stack->CloseAllScreens();
	Frames(1);
	UNorvaSettingsScreen* Screen = UI->OpenSettingsAboveGame(NorvaSettingsTags::Category_Display);
	ASSERT_NE(Screen, nullptr);
	Frames(2);
	int32 CountdownFacts = 0;
	for (const UNorvaSettingsRow* Row : Screen->GetSettingsRows())
	{
		TArray<FNorvaSettingsCoreUIFact> Facts;
		Row->CollectFacts(Facts);
		CountdownFacts += Algo::CountIf(Facts, [](const FNorvaSettingsCoreUIFact& Fact) {
			return Fact.Text.ToString().Contains(TEXT(" seconds to keep the new value."), ESearchCase::CaseSensitive);
		});
	}
	EXPECT_GT(CountdownFacts, 0);

	// What the code used, and one report that names the key.
	const FString Expected = FString("the project setting ") + Case.Key + " is ";
	const TArray<FString> Messages = ProblemMessages();
	const int32 Reports = Algo::CountIf(Messages, [&](const FString& Message) { return Message.Contains(Expected, ESearchCase::CaseSensitive); });
	EXPECT_EQ(Reports, 1) << FString::Join(Messages, TEXT("\n"));
	for (const FString& Message : Messages)
	{
		if (Message.Contains(Expected, ESearchCase::CaseSensitive))
		{
			EXPECT_TRUE(Message.EndsWith(FString("so ") + Case.Used + " is used.", ESearchCase::CaseSensitive)) << Message;
		}
	}
}

INSTANTIATE_TEST_SUITE_P(ProjectValues, FHostileProjectSettingsTest,
	::testing::Values(FHostileCase{CoreUISection, "ViewportZOrder=2147483647", "ViewportZOrder", "1000000"},
		FHostileCase{CoreUISection, "ViewportZOrder=-2147483648", "ViewportZOrder", "-1000000"},
		FHostileCase{CoreUISection, "AboveGameZOrder=2147483647", "AboveGameZOrder", "1000000"},
		FHostileCase{SettingsSection, "SubtitleZOrder=2147483647", "SubtitleZOrder", "1000000"},
		FHostileCase{SettingsSection, "ConfirmationTimeoutSeconds=1e10", "ConfirmationTimeoutSeconds", "3600.0"},
		FHostileCase{SettingsSection, "ConfirmationTimeoutSeconds=inf", "ConfirmationTimeoutSeconds", "3600.0"},
		FHostileCase{SettingsSection, "ConfirmationTimeoutSeconds=nan", "ConfirmationTimeoutSeconds", "15.0"},
		FHostileCase{SettingsSection, "ConfirmationTimeoutSeconds=-3", "ConfirmationTimeoutSeconds", "0.0"},
		FHostileCase{ScreensSection, "KeyCaptureTimeoutSeconds=inf", "KeyCaptureTimeoutSeconds", "3600.0"}));
