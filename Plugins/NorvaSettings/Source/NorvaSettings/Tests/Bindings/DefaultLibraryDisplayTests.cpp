// The Display section of the built-in library, through a model and a player
// view on a running engine: Resolution hidden in windowed full screen, the
// keep-or-revert confirmation only for window mode, resolution and monitor,
// what applies at once, the platform list and the hand-held default, the
// defaults read from the engine, the "0" texts, and a setup every binding
// accepts.

#include "Library/NorvaSettingsDefaultLibrary.h"

#include "Bindings/NorvaSettingDisplayBindings.h"
#include "Bindings/NorvaSettingEngineDisplayBindings.h"
#include "Bindings/NorvaSettingHDRBindings.h"
#include "Engine/GameInstance.h"
#include "GameFramework/GameUserSettings.h"
#include "Definitions/NorvaSettingKinds.h"
#include "Definitions/NorvaSettingsCollection.h"
#include "Model/NorvaSettingsPlayerView.h"
#include "Definitions/NorvaSettingsTags.h"
#include "Performance/NorvaSettingsPerformanceSubsystem.h"
#include "RHIFacts.h"
#include "Bindings/GameUserSettingsTestFixture.h"

namespace
{
// Rect holds corners on the shared desktop, not a position and a size: (1920, 0, 4480, 1440) is a
// 2560x1440 monitor that starts where a 1920 wide one at the origin ends.
FSimulatedDisplay MakeMonitor(const FString& Name, const FIntRect& Rect, bool bPrimary)
{
	FSimulatedDisplay Display;
	Display.Name = Name;
	Display.DesktopRect = Rect;
	Display.bIsPrimary = bPrimary;
	return Display;
}

// Library exists from SetUp on, so a test that only reads definitions can skip Open. Open adds a
// model and a view over that same Library and may be called several times in a test; each call
// replaces the storage, the model and the view, and keeps the Library.
class FDefaultLibraryDisplayTest : public FGameUserSettingsBindingTest
{
protected:
	// The base fixture is set up first and torn down last, because the model made in Open is
	// handed a pointer to its Provider.
	void SetUp() override
	{
		FGameUserSettingsBindingTest::SetUp();
		Library.Reset(FNorvaSettingsDefaultLibrary::BuildCollection());
	}

	/** A loaded shared model of the built-in collection, with a view for the platform (and device platform) given. */
	void Open(FName Platform = FName("Windows"), FName DevicePlatform = NAME_None)
	{
		// Skipped once Loop is set, so a test can open one platform after another without setting
		// up the engine, the monitors and the presets again.
		if (!Loop)
		{
			StartEngine();
			// The second monitor gives the Monitor setting a value to change to, which OtherValue
			// needs.
			FRHIFacts::SetDisplays(
				{MakeMonitor("Left", FIntRect(0, 0, 1920, 1080), true), MakeMonitor("Right", FIntRect(1920, 0, 4480, 1440), false)});
			// Presets for the resolution scale. "Default" is the one DefaultsAndTheTextsOfZero
			// expects as the setting's default; the others leave OtherValue something else to
			// pick.
			GConfig->SetArray("ResolutionQuality", "ResolutionPresets",
				{"(Name=\"Default\",ResolutionQuality=0)", "(Name=\"Performance\",ResolutionQuality=50)", "(Name=\"Native\",ResolutionQuality=100)"},
				GScalabilityIni);
		}
		// Each model starts unsaved, so its defaults are its platform's.
		MemoryStorage.Reset(NewObject<UNorvaSettingsMemoryStorage>());
		FNorvaSettingsModelConfig Config = MakeConfig(MemoryStorage.Get());
		// The platform names go to both the model and the view: the test reads defaults such as
		// the menu cap from the model and visibility from the view, and the two must speak of the
		// same platform.
		Config.PlatformName = Platform;
		Config.DevicePlatformName = DevicePlatform;
		// The old view goes before the model it was made from is replaced.
		View.Reset();
		Model = MakeShared<FNorvaSettingsModel>(Library.Get(), &Provider, Config);
		Model->Load();
		View = MakeUnique<FNorvaSettingsPlayerView>(Model, nullptr, Platform, DevicePlatform);
	}

	// The result belongs to Library, not to the model. It stays valid over repeated calls of Open,
	// but not after Library is reset.
	UNorvaSetting* Find(const FGameplayTag& Tag) const { return Library->FindSetting(Tag); }

	/** The Display category's settings in row order. */
	const TArray<TObjectPtr<UNorvaSetting>>& DisplayRows() const { return Library->Categories[0].Settings; }

	/** A value of the setting other than its current one: the toggle flipped, else another option. */
	FString OtherValue(const UNorvaSetting* Setting)
	{
		// The current value comes from the model, so the answer depends on what was set before.
		// With "Windowed" current, it is the first listed window mode that is not "Windowed".
		FString Current;
		Model->GetValue(Setting, Current);
		if (Setting->IsToggle())
		{
			return Current == "true" ? "false" : "true";
		}
		TArray<FNorvaSettingOption> Options;
		Model->GetOptions(Setting, Options);
		for (const FNorvaSettingOption& Option : Options)
		{
			// Case is ignored as it is in FName, so an Id that differs from the current value only
			// in case does not count as another value.
			if (!StringUtils::EqualsIgnoreCase(Option.Id.ToString(), Current))
			{
				return Option.Id.ToString();
			}
		}
		// Empty means that no other option is offered. Callers must check for it, since setting an
		// empty text would test nothing.
		return FString();
	}

	// A strong pointer, because the fixture is no UObject and garbage collection would not see a
	// plain member.
	TStrongObjectPtr<UNorvaSettingsCollection> Library;
	TSharedPtr<FNorvaSettingsModel> Model;
	TUniquePtr<FNorvaSettingsPlayerView> View;

	void TearDown() override
	{
		// Taken down in the reverse order of creation: the view uses the model, the model uses the
		// Library, and the base fixture owns the Provider given to the model.
		View.Reset();
		Model.Reset();
		Library.Reset();
		FGameUserSettingsBindingTest::TearDown();
	}
};
} // namespace

TEST_F(FDefaultLibraryDisplayTest, TenSettingsInTheirOrderWithTheirBindings)
{
	using namespace NorvaSettingsTags;
	const FNorvaSettingsCategory& Display = Library->Categories[0];
	EXPECT_EQ(Display.Tag, FGameplayTag(Category_Display));
	EXPECT_EQ(Display.DisplayName.ToString(), "Display");
	// In row order, as the loop compares by index. Both frame rate caps use the same binding
	// class, so this table cannot tell them apart; the checks of Cap after the loop do.
	const TPair<FGameplayTag, const UClass*> Expected[] = {{Display_WindowMode, UNorvaSettingWindowModeBinding::StaticClass()},
		{Display_Resolution, UNorvaSettingResolutionBinding::StaticClass()}, {Display_Monitor, UNorvaSettingMonitorBinding::StaticClass()},
		{Display_VSync, UNorvaSettingVSyncBinding::StaticClass()}, {Display_FrameRateLimit, UNorvaSettingFrameRateLimitBinding::StaticClass()},
		{Display_MenuFrameRateLimit, UNorvaSettingFrameRateCapBinding::StaticClass()},
		{Display_BackgroundFrameRateLimit, UNorvaSettingFrameRateCapBinding::StaticClass()},
		{Display_ResolutionScale, UNorvaSettingResolutionScaleBinding::StaticClass()}, {Display_HDR, UNorvaSettingHDRBinding::StaticClass()},
		{Display_PerformanceOverlay, UNorvaSettingPerformanceOverlayBinding::StaticClass()}};
	// Must stop the test on a mismatch, as the loop reads Expected at the index of each setting.
	ASSERT_EQ(Display.Settings.Num(), int32(UE_ARRAY_COUNT(Expected)));
	for (int32 Index = 0; Index < Display.Settings.Num(); ++Index)
	{
		const UNorvaSetting* Setting = Display.Settings[Index];
		EXPECT_EQ(Setting->Tag, Expected[Index].Key) << Index;
		// Compares the exact class, so a subclass of the expected binding fails too.
		EXPECT_EQ(Setting->GetBinding()->GetClass(), Expected[Index].Value) << Index;
		EXPECT_EQ(Setting->Scope, ENorvaSettingScope::Shared) << Index;
		EXPECT_TRUE(Setting->Section.IsEmpty()) << Index;

		// Every binding accepts the setting it was given (kind, scope, options from the binding, option Ids).
		TArray<FNorvaSettingsCoreSetupProblem> Problems;
		Setting->GetBinding()->ValidateSetup(Setting, Setting->DisplayName, Problems);
		for (const FNorvaSettingsCoreSetupProblem& Problem : Problems)
		{
			ADD_FAILURE() << Setting->Tag.ToString() << ": " << Problem.Message.ToString();
		}
	}
	EXPECT_EQ(CastChecked<UNorvaSettingFrameRateCapBinding>(Find(Display_MenuFrameRateLimit)->GetBinding())->Cap, ENorvaSettingsFrameRateCap::Menu);
	EXPECT_EQ(CastChecked<UNorvaSettingFrameRateCapBinding>(Find(Display_BackgroundFrameRateLimit)->GetBinding())->Cap,
		ENorvaSettingsFrameRateCap::Background);
	EXPECT_EQ(Find(Display_VSync)->Keywords.ToString(), "vertical sync, tearing");
	EXPECT_TRUE(Find(Display_Resolution)->Cost.IsSet());
}

TEST_F(FDefaultLibraryDisplayTest, ResolutionIsHiddenInWindowedFullscreen)
{
	Open();
	UNorvaSetting* WindowMode = Find(NorvaSettingsTags::Display_WindowMode);
	UNorvaSetting* Resolution = Find(NorvaSettingsTags::Display_Resolution);
	// The lower-case entry checks that the condition ignores case. It follows "Fullscreen", which
	// shows the row, so the row has to be hidden anew for this case to pass.
	const TPair<const char*, bool> Cases[] = {{"Windowed", true}, {"WindowedFullscreen", false}, {"Fullscreen", true}, {"windowedfullscreen", false}};
	for (const auto& [Mode, bVisible] : Cases)
	{
		ASSERT_TRUE(View->SetValue(WindowMode, Mode)) << Mode;
		EXPECT_EQ(View->IsSettingVisible(Resolution), bVisible) << Mode;
	}
}

TEST_F(FDefaultLibraryDisplayTest, OnlyWindowModeResolutionAndMonitorAskForConfirmation)
{
	using namespace NorvaSettingsTags;
	// Both are set before Open, so the model is loaded with HDR output possible and the HDR row
	// has another value to take.
	FRHIFacts::SetHDRAllowed(true);
	GRHISupportsHDROutput = true;
	const TSet<FGameplayTag> Confirmed = {Display_WindowMode, Display_Resolution, Display_Monitor};
	const TSet<FGameplayTag> Immediate = {Display_MenuFrameRateLimit, Display_BackgroundFrameRateLimit, Display_PerformanceOverlay};
	Open();
	// Windowed, so that Resolution is shown and offers the standard sizes.
	ASSERT_TRUE(Model->SetValue(Find(Display_WindowMode), "Windowed"));
	// Makes Windowed the applied mode before the loop, so the first change in it starts from a
	// settled value.
	Model->Apply({}, nullptr, false);
	for (const UNorvaSetting* Setting : DisplayRows())
	{
		SCOPED_TRACE(Setting->Tag.ToString());
		const FString Value = OtherValue(Setting);
		ASSERT_FALSE(Value.IsEmpty());
		ASSERT_TRUE(Model->SetValue(Setting, Value));
		// Checked before Apply, which would clear the difference between a value that took effect
		// at once and one that waits.
		EXPECT_EQ(Model->HasPendingChange(Setting), !Immediate.Contains(Setting->Tag)) << "applies at once or waits for Apply";
		Model->Apply({}, nullptr, true);
		EXPECT_EQ(Model->IsConfirmationPending(), Confirmed.Contains(Setting->Tag));
		// Called after every row, also where nothing is pending, so that no open confirmation
		// reaches the next row's checks.
		Model->Confirm();
	}
}

TEST_F(FDefaultLibraryDisplayTest, PerformanceOverlayAppliesAtOnce)
{
	Open();
	// Read from the same game instance the Provider gives the model. No Apply follows the changes
	// below, so the level can only come from SetValue itself.
	UNorvaSettingsPerformanceSubsystem* Performance = UNorvaSettingsPerformanceSubsystem::Get(Provider.GameInstance);
	ASSERT_NE(Performance, nullptr);
	ASSERT_TRUE(Model->SetValue(Find(NorvaSettingsTags::Display_PerformanceOverlay), "FrameTimes"));
	EXPECT_EQ(Performance->GetOverlayLevel(), ENorvaSettingsOverlayLevel::FrameTimes);
	ASSERT_TRUE(Model->SetValue(Find(NorvaSettingsTags::Display_PerformanceOverlay), "Off"));
	EXPECT_EQ(Performance->GetOverlayLevel(), ENorvaSettingsOverlayLevel::Off);
}

TEST_F(FDefaultLibraryDisplayTest, PlatformsAndTheHandHeldDefault)
{
	// Looked up once before the loop, which is sound because Open keeps the Library.
	UNorvaSetting* Menu = Find(NorvaSettingsTags::Display_MenuFrameRateLimit);
	UNorvaSetting* Background = Find(NorvaSettingsTags::Display_BackgroundFrameRateLimit);
	struct FCase
	{
		const char* Platform;
		const char* Device;
		const char* MenuDefault;
		bool bBackgroundShown;
	};
	// Only the Linux row names a device, and only it expects 30. The background cap shows on the
	// three desktop systems and is hidden on Android and PS5, while the menu cap shows on all
	// five.
	const FCase Cases[] = {
		{"Windows", nullptr, "0", true},
		{"Linux", "SteamDeck", "30", true},
		{"Mac", nullptr, "0", true},
		{"Android", nullptr, "0", false},
		{"PS5", nullptr, "0", false},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Platform);
		// A null device becomes NAME_None, the value Open itself uses when no device platform is
		// given.
		Open(FName(Case.Platform), Case.Device ? FName(Case.Device) : NAME_None);
		EXPECT_EQ(Model->GetDefaultValue(Menu), Case.MenuDefault);
		FString Value;
		ASSERT_TRUE(Model->GetValue(Menu, Value));
		EXPECT_EQ(Value, Case.MenuDefault) << "an unsaved setting starts at its default";
		EXPECT_EQ(View->IsSettingVisible(Background), Case.bBackgroundShown);
		EXPECT_TRUE(View->IsSettingVisible(Menu));
	}
}

TEST_F(FDefaultLibraryDisplayTest, DefaultsAndTheTextsOfZero)
{
	using namespace NorvaSettingsTags;
	// The window mode the game user settings start with.
	ASSERT_EQ(UGameUserSettings::GetDefaultWindowMode(), EWindowMode::WindowedFullscreen);
	// Read from the definition, with no model involved yet. The defaults after Open are asked of
	// the model instead.
	EXPECT_EQ(CastChecked<UNorvaSettingChoice>(Find(Display_WindowMode))->DefaultOption, FName("WindowedFullscreen"));
	Open();
	EXPECT_EQ(Model->GetDefaultValue(Find(Display_FrameRateLimit)), "0");
	EXPECT_EQ(Model->GetDefaultValue(Find(Display_ResolutionScale)), "Default");
	EXPECT_EQ(Model->GetDefaultValue(Find(Display_PerformanceOverlay)), "Off");
	EXPECT_EQ(Model->GetDefaultValue(Find(Display_VSync)), "false");
	EXPECT_EQ(Model->GetDefaultValue(Find(Display_HDR)), "false");

	// "0" is no limit: "Unlimited" for the limit, "Off" for the two caps.
	const TPair<FGameplayTag, const char*> Zero[] = {
		{Display_FrameRateLimit, "Unlimited"}, {Display_MenuFrameRateLimit, "Off"}, {Display_BackgroundFrameRateLimit, "Off"}};
	for (const auto& [Tag, Text] : Zero)
	{
		const UNorvaSetting* Setting = Find(Tag);
		EXPECT_EQ(Setting->GetValueDisplayText("0", {}).ToString(), Text) << Tag.ToString();
		// The counterpart to the zero case: another number is shown as it is, so the special text
		// must belong to "0" alone.
		EXPECT_EQ(Setting->GetValueDisplayText("30", {}).ToString(), "30") << Tag.ToString();
	}
}
