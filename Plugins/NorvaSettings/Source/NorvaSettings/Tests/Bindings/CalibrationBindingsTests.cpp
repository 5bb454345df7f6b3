// The calibration bindings: which actions lock while an HDR change waits for
// Apply (through a real model), the HDR adjuster's display rule, the stick
// test's controller rule and support, and the setup checks (marks, scope).

#include "Bindings/NorvaSettingCalibrationBindings.h"

#include "Bindings/NorvaSettingHDRBindings.h"
#include "Engine/Engine.h"
#include "GameFramework/GameUserSettings.h"
#include "GameWindowFacts.h"
#include "Input/NorvaSettingsHoldOrToggle.h"
#include "Input/NorvaSettingsModifierSettingReader.h"
#include "Input/NorvaSettingsPlayerSettingsSource.h"
#include "Definitions/NorvaSettingKinds.h"
#include "RHIFacts.h"
#include "Support/SimulatedDisplays.h"
#include "Bindings/GameUserSettingsTestFixture.h"

namespace
{
/** A player's settings whose mapping contexts read what Reader holds. */
class FFakePlayerSettings : public INorvaSettingsPlayerSettingsSource
{
public:
	FNorvaSettingsPlayerView* GetPlayerView() const override { return nullptr; }
	int32 GetSettingsChangeCount() const override { return 0; }
	// A null reader stands for mapping contexts that have not been read yet, which the binding
	// must tell apart from a reader that is there but lists no stick modifier.
	const FNorvaSettingsModifierSettingReader* GetModifierSettingReader() const override { return bHasReader ? &Reader : nullptr; }

	bool bHasReader = true;
	FNorvaSettingsModifierSettingReader Reader;
};

/** The device list of every platform user: the default device, plus a controller when asked. */
void SetController(bool bConnected)
{
	// The lambda is stored and runs after SetController has returned, so it captures the flag by
	// value. It ignores the platform user and gives the same list for any of them.
	NorvaSettings::SetInputDeviceListFunction([bConnected](FPlatformUserId, TArray<FInputDeviceId>& OutDevices, FInputDeviceId& OutDefault) {
		OutDefault = FInputDeviceId::CreateFromInternalId(0);
		OutDevices.Add(OutDefault);
		// The default device, id 0, is listed in both cases. The stick test has to find the second
		// device, id 7, before it unlocks.
		if (bConnected)
		{
			OutDevices.Add(FInputDeviceId::CreateFromInternalId(7));
		}
	});
}

class FCalibrationBindingsTest : public FGameUserSettingsBindingTest
{
protected:
	// The device list function and the HDR permission are set outside the fixture, so they would
	// carry over into later tests. They are cleared before the base fixture tears down the rest.
	void TearDown() override
	{
		NorvaSettings::SetInputDeviceListFunction(nullptr);
		FRHIFacts::SetHDRAllowed(NullOpt);
		FGameUserSettingsBindingTest::TearDown();
	}

	// Puts a new action in the shared collection and binds TBinding to it, so a model built from
	// that collection finds the binding through its owning setting. The scope matters to the setup
	// checks, which accept or refuse a binding by it.
	template <class TBinding>
	TBinding* AddAction(const FString& Tag, ENorvaSettingScope Scope = ENorvaSettingScope::Shared)
	{
		UNorvaSettingAction* Action = Collection.Add<UNorvaSettingAction>(Tag, ENorvaSettingApplyMode::Immediate, Scope, 0, false);
		return Bind<TBinding>(Action);
	}

	/** The lock reason the model gives, or "" when unlocked. */
	static FString LockOf(FNorvaSettingsModel& Model, const UNorvaSettingBinding* Binding)
	{
		// Folding the result and the text into one string lets a test compare both at once. An
		// empty string means unlocked, so a lock that gave no reason would also read as unlocked.
		FText Reason;
		return Model.GetLockReason(Binding->GetOwningSetting(), Reason) ? Reason.ToString() : FString();
	}
};
} // namespace

// Follows one HDR toggle through pending on, applied, pending off and discarded. The lock must
// follow the gap between the pending and the applied value, not whether HDR is on or off.
TEST_F(FCalibrationBindingsTest, HDRChangeLocksTheAdjustersThatDependOnItUntilApplied)
{
	const FString ApplyFirst = "Apply the HDR change first.";
	FRHIFacts::SetHDRAllowed(true);
	GRHISupportsHDROutput = true;
	// OnApply keeps a new value pending after SetValue. That waiting state is what the locks react
	// to.
	UNorvaSettingToggle* HDR = Collection.AddToggle("Test.Calibration.HDR", ENorvaSettingApplyMode::OnApply);
	Bind<UNorvaSettingHDRBinding>(HDR);
	UNorvaSettingCalibrationBinding* Brightness = AddAction<UNorvaSettingBrightnessCalibrationBinding>("Test.Calibration.Brightness");
	UNorvaSettingCalibrationBinding* HDRCalibration = AddAction<UNorvaSettingHDRCalibrationBinding>("Test.Calibration.HDRAdjuster");
	// The margins action is the counterexample: its entry stays empty in both expected lists,
	// because the HDR change does not affect it.
	UNorvaSettingCalibrationBinding* Margins = AddAction<UNorvaSettingScreenMarginsCalibrationBinding>("Test.Calibration.Margins");
	StartEngine();
	// HDR displays everywhere, so only the HDR rule can lock.
	FRHIFacts::SetDisplays({MakeHDRTestDisplay(FIntRect(0, 0, 1920, 1080), true, 0.0f)});
	// The window's 1280x720 area starts at the origin and lies within the single 1920x1080
	// display, so the display rule finds it on an HDR display and stays quiet.
	FGameWindowFacts::Set(FVector2D(0.0, 0.0), FVector2D(1280.0, 720.0));
	TUniquePtr<FNorvaSettingsModel> Model = MakeModel();
	Model->Load();

	// Captures by reference and asks the model again on each call, so the same lambda shows the
	// locks after each step. The order is brightness, HDR adjuster, margins, as in the expected
	// lists.
	auto Locks = [&] { return TArray<FString>{LockOf(*Model, Brightness), LockOf(*Model, HDRCalibration), LockOf(*Model, Margins)}; };
	const TArray<FString> Unlocked = {"", "", ""};
	const TArray<FString> Locked = {ApplyFirst, ApplyFirst, ""};
	EXPECT_EQ(Locks(), Unlocked);

	ASSERT_TRUE(Model->SetValue(HDR, "true"));
	EXPECT_EQ(Locks(), Locked) << "switched on, not applied";
	Model->Apply({}, nullptr, false);
	EXPECT_EQ(Locks(), Unlocked) << "applied";

	// The applied value is now true, so false is the pending change here, the reverse of the first
	// step.
	ASSERT_TRUE(Model->SetValue(HDR, "false"));
	EXPECT_EQ(Locks(), Locked) << "switched off, not applied";
	Model->DiscardPendingChanges();
	EXPECT_EQ(Locks(), Unlocked) << "discarded";

	// Without an HDR output setting in the collection nothing locks.
	TArray<FNorvaSettingsCategory>& Categories = Collection.Get()->Categories;
	// Index 0 is the HDR toggle because it was added to the collection first. Adding another
	// setting before it would make this remove the wrong one.
	Categories[0].Settings.RemoveAt(0);
	TUniquePtr<FNorvaSettingsModel> WithoutHDR = MakeModel();
	WithoutHDR->Load();
	EXPECT_EQ(LockOf(*WithoutHDR, Brightness), "");
}

// Asks the bindings directly, without a model, so no pending change plays a part and the lock can
// come from the display rule alone.
TEST_F(FCalibrationBindingsTest, HDRAdjusterWantsTheWindowOnAnHDRDisplay)
{
	UNorvaSettingHDRCalibrationBinding* HDRCalibration = Loose<UNorvaSettingHDRCalibrationBinding>();
	UNorvaSettingBrightnessCalibrationBinding* Brightness = Loose<UNorvaSettingBrightnessCalibrationBinding>();
	struct FCase
	{
		const char* What;
		bool bAllowed;
		bool bEnabled;
		bool bDisplayInHDR;
		bool bWindow;
		bool bSupported;
		bool bLocked;
	};
	// Of these cases only the first locks: HDR is enabled and the window is known to be on a
	// display without it. With HDR off or the window unknown there is nothing to object to, and
	// with HDR not allowed the row is unsupported instead of locked.
	const FCase Cases[] = {
		{"HDR on, window on an SDR display", true, true, false, true, true, true},
		{"HDR on, window on an HDR display", true, true, true, true, true, false},
		{"HDR off", true, false, false, true, true, false},
		{"window unknown", true, true, false, false, true, false},
		{"HDR not allowed: hidden", false, false, false, true, false, false},
	};
	for (const FCase& Case : Cases)
	{
		FRHIFacts::SetHDRAllowed(Case.bAllowed);
		GRHISupportsHDROutput = true;
		StartEngine();
		FRHIFacts::SetDisplays({MakeHDRTestDisplay(FIntRect(0, 0, 1920, 1080), Case.bDisplayInHDR, 0.0f)});
		Case.bWindow ? FGameWindowFacts::Set(FVector2D(0.0, 0.0), FVector2D(1280.0, 720.0)) : FGameWindowFacts::SetNoWindow();
		UserSettings->EnableHDRDisplayOutput(Case.bEnabled);

		EXPECT_EQ(HDRCalibration->CallIsSupported(Context()), Case.bSupported) << Case.What;
		// Declared inside the loop so that it starts empty for each case. The check below then
		// also shows that an unlocked result leaves the text untouched.
		FText Reason;
		EXPECT_EQ(HDRCalibration->CallGetLockReason(Context(), Reason), Case.bLocked) << Case.What;
		EXPECT_EQ(Reason.ToString(), Case.bLocked ? "Move the game to a display with HDR on." : "") << Case.What;
		EXPECT_FALSE(Brightness->CallGetLockReason(Context(), Reason)) << Case.What << ": the display rule is the HDR adjuster's";
		EXPECT_TRUE(Brightness->CallIsSupported(Context())) << Case.What;
		// Ends this case's engine so that the next one starts its own. After the last case none is
		// left, which the check below the loop relies on.
		Loop.Reset();
	}
	EXPECT_FALSE(Brightness->CallIsSupported(Context())) << "no engine";
}

// Support and lock are separate questions here: support depends on the player's mapping contexts,
// the lock on the connected devices. Support is built up one condition at a time until a single
// stick entry turns it on.
TEST_F(FCalibrationBindingsTest, StickTestNeedsAStickModifierAndAController)
{
	StartEngine();
	UNorvaSettingStickTestBinding* Sticks = Loose<UNorvaSettingStickTestBinding>();
	FNorvaSettingContext ForPlayer = Context();
	ForPlayer.LocalPlayer = Loop->GetFirstLocalPlayer();
	ASSERT_NE(ForPlayer.LocalPlayer, nullptr);

	// Support: the player's mapping contexts use the framework's stick modifier.
	EXPECT_FALSE(Sticks->CallIsSupported(ForPlayer)) << "no player settings";
	const TSharedPtr<FFakePlayerSettings> PlayerSettings = MakeShared<FFakePlayerSettings>();
	UTestGamePlayerSettingsSubsystem::SetTestPlayerSettings(ForPlayer.LocalPlayer, PlayerSettings);
	PlayerSettings->bHasReader = false;
	EXPECT_FALSE(Sticks->CallIsSupported(ForPlayer)) << "contexts not read yet";
	PlayerSettings->bHasReader = true;
	EXPECT_FALSE(Sticks->CallIsSupported(ForPlayer)) << "no stick modifier";
	PlayerSettings->Reader.StickEntries.AddDefaulted();
	EXPECT_TRUE(Sticks->CallIsSupported(ForPlayer));
	EXPECT_FALSE(Sticks->CallIsSupported(Context())) << "a shared context has no player";
	// With the player settings gone, the lock checks below show that the lock depends on the
	// player's devices and not on the stick modifier.
	UTestGamePlayerSettingsSubsystem::SetTestPlayerSettings(ForPlayer.LocalPlayer, nullptr);

	// Lock: a controller for this player.
	FText Reason;
	SetController(false);
	EXPECT_TRUE(Sticks->CallGetLockReason(ForPlayer, Reason));
	EXPECT_EQ(Reason.ToString(), "Connect a controller to test the sticks.");
	SetController(true);
	EXPECT_FALSE(Sticks->CallGetLockReason(ForPlayer, Reason));
	// The device list still offers the controller to any user, so this lock comes from the context
	// having no player.
	EXPECT_TRUE(Sticks->CallGetLockReason(Context(), Reason)) << "no player, no controller";
}

TEST_F(FCalibrationBindingsTest, StickTestIsNeverLockedByHDR)
{
	FRHIFacts::SetHDRAllowed(true);
	GRHISupportsHDROutput = true;
	// A controller is present, so the stick test's own rule cannot lock and a lock seen below
	// would have to come from the HDR change.
	SetController(true);
	UNorvaSettingToggle* HDR = Collection.AddToggle("Test.Calibration.HDR", ENorvaSettingApplyMode::OnApply);
	Bind<UNorvaSettingHDRBinding>(HDR);
	UNorvaSettingStickTestBinding* Sticks = AddAction<UNorvaSettingStickTestBinding>("Test.Calibration.Sticks");
	StartEngine();
	TUniquePtr<FNorvaSettingsModel> Model = MakeModel();
	Model->Load();
	ASSERT_TRUE(Model->SetValue(HDR, "true"));
	// The context comes from the model that holds the unapplied HDR change, and gets the player by
	// hand because the controller rule needs one.
	FNorvaSettingContext ForPlayer = Model->MakeContext();
	ForPlayer.LocalPlayer = Loop->GetFirstLocalPlayer();
	FText Reason;
	EXPECT_FALSE(Sticks->CallGetLockReason(ForPlayer, Reason)) << Reason.ToString();
}

TEST_F(FCalibrationBindingsTest, SetupChecks)
{
	UNorvaSettingBrightnessCalibrationBinding* Brightness = AddAction<UNorvaSettingBrightnessCalibrationBinding>("Test.Calibration.Brightness");
	UNorvaSetting* Setting = Brightness->GetOwningSetting();
	// The setting is passed apart from the binding, so the kind check below can hand the
	// brightness binding a toggle it does not belong to.
	auto Messages = [](const UNorvaSettingBinding* Binding, const UNorvaSetting* ForSetting) {
		TArray<FNorvaSettingsCoreSetupProblem> Problems;
		Binding->ValidateSetup(ForSetting, FText::FromString("Calibrate"), Problems);
		return MessagesOf(Problems);
	};

	// The marks must rise strictly.
	struct FCase
	{
		int32 NotVisible;
		int32 Barely;
		int32 Visible;
		bool bReports;
	};
	// Equal neighbours are refused as well as falling ones: 6, 6, 12 fails on the first pair and
	// 2, 12, 12 on the second. The last case rises from 2 to 1200 and then falls to 1000, and its
	// four digits also require the message to print numbers without a thousands separator.
	const FCase Cases[] = {{2, 6, 12, false}, {0, 1, 255, false}, {6, 6, 12, true}, {12, 6, 2, true}, {2, 12, 12, true}, {2, 1200, 1000, true}};
	for (const FCase& Case : Cases)
	{
		Brightness->NotVisibleLevel = Case.NotVisible;
		Brightness->BarelyVisibleLevel = Case.Barely;
		Brightness->VisibleLevel = Case.Visible;
		const TArray<FString> Found = Messages(Brightness, Setting);
		const FString Expected = FString::Printf(
			TEXT("Calibrate: the marks' levels are %d, %d and %d, so they do not rise from Not Visible to Visible and the words under them would be wrong."),
			Case.NotVisible, Case.Barely, Case.Visible);
		EXPECT_EQ(Found, Case.bReports ? TArray<FString>{Expected} : TArray<FString>{}) << Case.NotVisible << "," << Case.Barely << "," << Case.Visible;
	}
	// Rising levels are put back so that the kind check at the end does not also report the marks.
	Brightness->NotVisibleLevel = 2;
	Brightness->BarelyVisibleLevel = 6;
	Brightness->VisibleLevel = 12;

	// Scope: the stick test is for one player, the other three for the whole game.
	UNorvaSettingStickTestBinding* SharedSticks = AddAction<UNorvaSettingStickTestBinding>("Test.Calibration.Sticks");
	UNorvaSettingStickTestBinding* PlayerSticks =
		AddAction<UNorvaSettingStickTestBinding>("Test.Calibration.PlayerSticks", ENorvaSettingScope::PerPlayer);
	UNorvaSettingScreenMarginsCalibrationBinding* PlayerMargins =
		AddAction<UNorvaSettingScreenMarginsCalibrationBinding>("Test.Calibration.Margins", ENorvaSettingScope::PerPlayer);
	const TArray<FString> SharedSticksProblems = Messages(SharedSticks, SharedSticks->GetOwningSetting());
	ASSERT_EQ(SharedSticksProblems.Num(), 1);
	EXPECT_TRUE(SharedSticksProblems[0].Contains("Test Sticks binding, which works for one player", ESearchCase::CaseSensitive)) << SharedSticksProblems[0];
	EXPECT_TRUE(Messages(PlayerSticks, PlayerSticks->GetOwningSetting()).IsEmpty());
	const TArray<FString> PlayerMarginsProblems = Messages(PlayerMargins, PlayerMargins->GetOwningSetting());
	ASSERT_EQ(PlayerMarginsProblems.Num(), 1);
	EXPECT_TRUE(PlayerMarginsProblems[0].Contains("Adjust Screen Margins binding, which changes one engine value", ESearchCase::CaseSensitive)) << PlayerMarginsProblems[0];

	// Kind: an action only.
	UNorvaSettingToggle* Toggle = Collection.AddToggle("Test.Calibration.Toggle");
	// The kind problem must come first in the list. Others may follow it, so the count is not
	// checked.
	const TArray<FString> WrongKind = Messages(Brightness, Toggle);
	ASSERT_FALSE(WrongKind.IsEmpty());
	EXPECT_TRUE(WrongKind[0].Contains("Calibrate Brightness binding works with", ESearchCase::CaseSensitive)) << WrongKind[0];
}
