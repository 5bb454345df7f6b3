// The settings product's screen, focus, event and controls conditions, each
// with the cases it must tell apart: reached, not yet, never; and the events
// a reached focus step records once.

#include "Conditions/ConditionTestFixture.h"
#include "Conditions/NorvaLabSettingsConditions.h"

#include "Calibration/NorvaSettingsStickTestScreen.h"
#include "Calibration/NorvaSettingsStickViews.h"
#include "FirstLaunch/NorvaSettingsFirstLaunchScreen.h"
#include "FirstLaunch/NorvaSettingsFirstLaunchSubsystem.h"
#include "Profiles/NorvaSettingsFirstLaunch.h"
#include "Profiles/NorvaSettingsProfiles.h"

#include "Controls/NorvaSettingsControls.h"
#include "EnhancedInputDeveloperSettings.h"
#include "InputAction.h"
#include "InputMappingContext.h"
#include "PlayerMappableKeySettings.h"

namespace
{
// The base fixture supplies the player, the event store and the ticking; this one adds what the
// settings product's conditions need on top. The profile and swap fixtures further down derive
// from it, so a change to these helpers reaches their tests as well.
class FLabSettingsConditionTest : public FLabConditionTest
{
protected:
	// Ticks once after opening, so that callers look at rows, categories and focus on a later
	// frame than the opening. The subsystem's result is passed on unchecked, so a test that uses
	// the pointer asserts it first.
	UNorvaSettingsScreen* OpenSettings()
	{
		UNorvaSettingsScreen* Screen = UNorvaSettingsUISubsystem::Get(Player)->OpenSettings();
		Tick();
		return Screen;
	}
	/** How many firings of the member the player's records hold. */
	int32 CountRecords(const char* Member) const
	{
		int32 Count = 0;
		for (const FNorvaLabEventRecord& Made : Events->GetRecords(0))
		{
			// One record can stand for several firings, so the sum is taken over Count and not
			// over the number of records: two records of the member with counts 2 and 1 give 3.
			// FName ignores case in the comparison.
			Count += Made.Member == FName(Member) ? Made.Count : 0;
		}
		return Count;
	}
	/** A choice of the framework tag with the options, in the test's collection. */
	UNorvaSettingChoice* Choice(const char* TagName, std::initializer_list<const char*> Ids) const
	{
		// Null when the tag is not found or its setting is not a choice, since Cast passes null
		// through. A test that relies on the options should assert the result.
		UNorvaSettingChoice* Made = Cast<UNorvaSettingChoice>(View().FindSetting(Tag(TagName)));
		if (Made)
		{
			// The setting is edited in place, so a second call replaces the earlier list. The
			// upscaler test uses this to take the vendor options away again halfway through.
			Made->Options.Empty();
			for (const char* Id : Ids)
			{
				FNorvaSettingOption Option;
				Option.Id = FName(Id);
				// The name differs from the id, so that a line built from the option shows which
				// of the two it used: VendorB reads "VendorB Name".
				Option.DisplayName = FText::FromString(FString(Id) + " Name");
				Made->Options.Add(Option);
			}
		}
		return Made;
	}
};

// The condition begins before there is a screen, so it has to pick up the one opened later. The
// status text tells the two unreached states apart, no screen and the wrong category, which
// bReached alone cannot.
TEST_F(FLabSettingsConditionTest, CategoryIsReachedWhenTheSettingsScreenShowsIt)
{
	UNorvaLabSettingsCategoryCondition* Condition = Make<UNorvaLabSettingsCategoryCondition>();
	Condition->CategoryTag = T("Second");
	Begin(Condition);
	EXPECT_EQ(Condition->GetStatusText(), "no settings screen, waiting for Test.LabCond.Second");
	UNorvaSettingsScreen* Screen = OpenSettings();
	ASSERT_NE(Screen, nullptr);
	EXPECT_FALSE(Condition->bReached) << "another category is shown";
	EXPECT_EQ(Condition->GetStatusText(), "the settings screen shows Test.LabCond.Category, waiting for Test.LabCond.Second");
	// Index 1 is the category tagged Second. The screen opened on the other one, as the status
	// just before shows.
	Screen->SelectCategory(1);
	Tick(1);
	EXPECT_TRUE(Condition->bReached);
}

// The two conditions differ in whether focus got to Volume before End, and the records are
// compared after each. Records are not cleared in between, so the zero after the skipped step is
// what lets the later counts of 1 be put down to the second condition.
TEST_F(FLabSettingsConditionTest, FocusRecordsItsEventsOnceWhenAReachedStepEnds)
{
	UNorvaSettingsScreen* Screen = OpenSettings();
	ASSERT_NE(Screen, nullptr);
	auto Focus = [&](const char* Name) {
		Screen->FocusRow(Screen->FindRow(T(Name).GetTagName()), EFocusCause::SetDirectly);
		Tick();
	};
	// Focus starts on a different row than the one waited for, so that neither Volume condition
	// finds its row focused when it begins.
	Focus("Level");

	// Skipped before it was reached: nothing recorded.
	UNorvaLabSettingsFocusCondition* Skipped = Make<UNorvaLabSettingsFocusCondition>();
	Skipped->SettingTag = T("Volume");
	Skipped->bRecordRead = true;
	Begin(Skipped);
	EXPECT_EQ(Skipped->GetStatusText(), "focus on Test.LabCond.Level, waiting for Test.LabCond.Volume");
	Skipped->End();
	EXPECT_EQ(CountRecords("GetValue"), 0);

	UNorvaLabSettingsFocusCondition* Condition = Make<UNorvaLabSettingsFocusCondition>();
	Condition->SettingTag = T("Volume");
	Condition->bRecordRead = true;
	Condition->bRecordDefinition = true;
	Begin(Condition);
	EXPECT_FALSE(Condition->bReached);
	Focus("Volume");
	EXPECT_TRUE(Condition->bReached);
	Condition->End();
	// The repeated End is deliberate. CountRecords adds up firings, so a second recording would
	// show below as 2, even if it were merged into the same record.
	Condition->End();
	EXPECT_EQ(CountRecords("GetValue"), 1);
	EXPECT_EQ(CountRecords("FindSetting"), 1);
	const TArray<FNorvaLabEventRecord>& Records = Events->GetRecords(0);
	// Points into the array itself, so nothing may be recorded between here and the last check of
	// the pins.
	const FNorvaLabEventRecord* Read = Records.FindByPredicate([](const FNorvaLabEventRecord& Made) { return Made.Member == FName("GetValue"); });
	ASSERT_NE(Read, nullptr);
	EXPECT_EQ(Read->Owner, FName("NorvaSettingsSubsystem"));
	EXPECT_EQ(Read->Kind, ENorvaLabCardKind::Pure);
	// Asserted because the next lines index both pins. The first holds the tag that was read and
	// the second the value, in quotes as a text; 95 is what Volume has without this test setting
	// it.
	ASSERT_EQ(Read->Pins.Num(), 2);
	EXPECT_EQ(Read->Pins[0].Value, "Test.LabCond.Volume");
	EXPECT_EQ(Read->Pins[1].Value, "\"95\"");

	// With the variant toggle on, the variant line and script.
	ASSERT_TRUE(Set("Flag", "true"));
	// The toggle is already on when this condition begins, and Level need not be focused: the line
	// and the script variant are asked for without the step being reached.
	UNorvaLabSettingsFocusCondition* Variant = Make<UNorvaLabSettingsFocusCondition>();
	Variant->SettingTag = T("Level");
	Variant->VariantToggle = T("Flag");
	Variant->VariantLine = INVTEXT("The other way.");
	Begin(Variant);
	EXPECT_EQ(Variant->GetLine().ToString(), "The other way.");
	EXPECT_EQ(Variant->GetScriptVariant(), 1);
}

TEST_F(FLabSettingsConditionTest, EventConditionNeedsItsSettingWithEnoughOptions)
{
	// Reason holds the expected outcome as one text, either "available" or the reason shown.
	// Quality passes with a minimum of 4 and fails with 5, so it has exactly four options and the
	// limit itself counts as enough.
	const struct
	{
		const char* Needed;
		int32 MinOptions;
		bool bToggle;
		const char* VariantNeeded;
		const char* Reason;
	} Cases[] = {
		{"", 0, false, "", "available"},
		{"Quality", 4, false, "", "available"},
		{"Quality", 5, false, "", "Only one language here."},
		{"Hidden", 0, false, "", "Only one language here."},
		// With the toggle on the variant's setting is judged.
		{"Quality", 0, true, "Hidden", "Only one language here."},
		{"Hidden", 0, true, "Quality", "available"},
	};
	for (const auto& Case : Cases)
	{
		// Written in both directions, because the value outlives the round and a row with the
		// toggle off must not inherit it from a row with it on.
		ASSERT_TRUE(Set("Flag", Case.bToggle ? "true" : "false"));
		UNorvaLabSettingsEventCondition* Condition = Make<UNorvaLabSettingsEventCondition>();
		// An empty name becomes an invalid tag without a lookup. The first row expects such a
		// condition to be available, so no tag means no requirement.
		Condition->NeededSetting = *Case.Needed ? T(Case.Needed) : FGameplayTag();
		Condition->MinOptions = Case.MinOptions;
		Condition->UnavailableReason = INVTEXT("Only one language here.");
		// Set for the rows with the toggle off too. They check that a toggle which exists but is
		// off leaves NeededSetting in charge and gives script variant 0.
		Condition->VariantToggle = T("Flag");
		Condition->VariantNeededSetting = *Case.VariantNeeded ? T(Case.VariantNeeded) : FGameplayTag();
		Condition->VariantLine = INVTEXT("Variant.");
		FText Reason;
		// Folding the result and the reason into one text makes a row fail when the step is
		// unavailable for the wrong reason, not just when the answer is wrong.
		EXPECT_EQ(Condition->IsAvailable(Context, Reason) ? FString("available") : Reason.ToString(), Case.Reason)
			<< Case.Needed << " " << Case.MinOptions << " " << Case.bToggle;
		// Begins the unavailable rows as well, since the line and the script variant depend on the
		// toggle alone.
		Begin(Condition);
		EXPECT_EQ(Condition->GetScriptVariant(), Case.bToggle ? 1 : 0);
		EXPECT_EQ(Condition->GetLine().ToString(), Case.bToggle ? "Variant." : "");
		Condition->End();
	}
	// No UnavailableReason is given here, so the condition has to fall back on its own wording.
	UNorvaLabSettingsEventCondition* Plain = Make<UNorvaLabSettingsEventCondition>();
	Plain->NeededSetting = T("Hidden");
	FText Reason;
	EXPECT_FALSE(Plain->IsAvailable(Context, Reason));
	EXPECT_EQ(Reason.ToString(), "not shown on this machine");
}

// Two things must come together: the vendor option as the current value, and the applied event
// heard while it is. The steps below supply one without the other before supplying both. The
// second half takes the vendors away and follows the fallback on the anti-aliasing method.
TEST_F(FLabSettingsConditionTest, UpscalerWaitsForTheVendorOptionToBeApplied)
{
	ASSERT_NE(Choice("Norva.Settings.Graphics.Upscaler", {"Default", "Engine", "VendorA", "VendorB"}), nullptr);
	ASSERT_NE(Choice("Norva.Settings.Graphics.AntiAliasingMethod", {"TAA", "FXAA"}), nullptr);
	// Must come before Begin, which picks the option to ask for by skipping the current one. With
	// VendorA current, the list Default, Engine, VendorA, VendorB leaves VendorB; Default and
	// Engine do not count as vendors.
	ASSERT_TRUE(View().SetValue(View().FindSetting(Tag("Norva.Settings.Graphics.Upscaler")), "VendorA"));
	UNorvaLabSettingsUpscalerCondition* Condition = Make<UNorvaLabSettingsUpscalerCondition>();
	Condition->VendorLine = INVTEXT("Choose {0}.");
	Condition->FallbackLine = INVTEXT("Change the anti-aliasing.");
	FText Reason;
	EXPECT_TRUE(Condition->IsAvailable(Context, Reason));
	Begin(Condition);
	EXPECT_EQ(Condition->VendorOptionId, FName("VendorB")) << "the first vendor option other than the current one";
	// The placeholder is filled with the option's display name, not its id.
	EXPECT_EQ(Condition->GetLine().ToString(), "Choose VendorB Name.");
	EXPECT_EQ(Condition->GetScriptVariant(), 0);
	FName Owner;
	FName Member;
	EXPECT_TRUE(Condition->GetCard(Owner, Member));
	EXPECT_EQ(Member, FName("OnSettingsApplied"));
	// The right event with the wrong value. The next pair turns this round: the right value with
	// the wrong event.
	Record(0, "OnSettingsApplied");
	EXPECT_FALSE(Condition->bReached) << "still VendorA";
	ASSERT_TRUE(View().SetValue(View().FindSetting(Tag("Norva.Settings.Graphics.Upscaler")), "VendorB"));
	Record(0, "OnSettingChanged");
	EXPECT_FALSE(Condition->bReached) << "changed, not applied";
	Record(0, "OnSettingsApplied");
	EXPECT_TRUE(Condition->bReached);
	Condition->End();

	// No vendor option: any record of the player after the anti-aliasing method changed.
	Choice("Norva.Settings.Graphics.Upscaler", {"Default", "Engine"});
	UNorvaLabSettingsUpscalerCondition* Fallback = Make<UNorvaLabSettingsUpscalerCondition>();
	Fallback->FallbackLine = INVTEXT("Change the anti-aliasing.");
	Begin(Fallback);
	// With only Default and Engine left there is nothing to ask for, and script variant 1 marks
	// the fallback.
	EXPECT_EQ(Fallback->VendorOptionId, NAME_None);
	EXPECT_EQ(Fallback->GetLine().ToString(), "Change the anti-aliasing.");
	EXPECT_EQ(Fallback->GetScriptVariant(), 1);
	// The event that completed the vendor step is not enough here, as the method still has the
	// value it had at Begin.
	Record(0, "OnSettingsApplied");
	EXPECT_FALSE(Fallback->bReached);
	ASSERT_TRUE(View().SetValue(View().FindSetting(Tag("Norva.Settings.Graphics.AntiAliasingMethod")), "FXAA"));
	// The member's name plays no part in the fallback, so the player index is the one difference
	// between this record and the next.
	Record(1, "Whatever");
	EXPECT_FALSE(Fallback->bReached) << "another player's record";
	Record(0, "Whatever");
	EXPECT_TRUE(Fallback->bReached);
}

// The condition keeps the largest push of each stick while the screen is open and judges them once
// it has closed. Two openings are used: the first satisfies the movement stick alone, the second
// adds the camera stick, and the step is reached only if the first peak was kept.
TEST_F(FLabSettingsConditionTest, StickTestCountsPeaksOnlyAfterTheScreenCloses)
{
	UNorvaLabSettingsStickTestCondition* Condition = Make<UNorvaLabSettingsStickTestCondition>();
	Condition->Share = 0.5f;
	Begin(Condition);
	auto Open = [this]() {
		// Pushed as it is: the test game has no sticks for the screen's rows, only its two drawings matter here.
		UNorvaSettingsStickTestScreen* Screen =
			Cast<UNorvaSettingsStickTestScreen>(UNorvaSettingsCoreUIStackSubsystem::Get(Player)->PushScreen(UNorvaSettingsStickTestScreen::StaticClass()));
		Tick();
		return Screen;
	};
	UNorvaSettingsStickTestScreen* Screen = Open();
	ASSERT_NE(Screen, nullptr);
	ASSERT_TRUE(Screen->GetMovementView() && Screen->GetCameraView());
	// Written straight into the drawings in place of real sticks. With a share of 0.5, the
	// movement stick is past its goal at 1.0 and the camera stick short of it at 0.4.
	Screen->GetMovementView()->StickInput = FVector2D(1.0, 0.0);
	Screen->GetCameraView()->StickInput = FVector2D(0.0, 0.4);
	// A frame has to pass before the movement stick is lowered to 0.6. The status after closing
	// expects 1.00, the peak, and not the last position.
	Tick();
	EXPECT_FALSE(Condition->bReached) << "never while the screen is open";
	Screen->GetMovementView()->StickInput = FVector2D(0.6, 0.0);
	Tick();
	Screen->CloseScreen();
	Tick();
	EXPECT_FALSE(Condition->bReached) << "the camera stick only reached 0.4";
	EXPECT_EQ(Condition->GetStatusText(),
		"Test Sticks was open, movement stick reached 1.00 and camera stick 0.40, waiting for 0.50 each and the screen to close");

	Screen = Open();
	ASSERT_TRUE(Screen && Screen->GetCameraView());
	// Both axes are past 0.5 and the length is 1. The movement stick is left alone in this
	// opening, so its 1.00 has to come from the first one.
	Screen->GetCameraView()->StickInput = FVector2D(0.6, 0.8);
	Tick();
	EXPECT_FALSE(Condition->bReached);
	Screen->CloseScreen();
	Tick();
	EXPECT_TRUE(Condition->bReached) << "the peaks survive the reopening";
}

// After End, the test does what would otherwise complete both conditions, so a listener left
// behind would show up as a reached step.
TEST_F(FLabSettingsConditionTest, NothingIsReachedAfterEnd)
{
	UNorvaLabSettingsCategoryCondition* Category = Make<UNorvaLabSettingsCategoryCondition>();
	// This is the category the settings screen opens on, so opening it would be enough for a
	// condition that is still running.
	Category->CategoryTag = T("Category");
	UNorvaLabSettingsUpscalerCondition* Upscaler = Make<UNorvaLabSettingsUpscalerCondition>();
	Begin(Category);
	Begin(Upscaler);
	Category->End();
	Upscaler->End();
	OpenSettings();
	// A changed anti-aliasing method followed by a record is what completes the upscaler's
	// fallback.
	ASSERT_TRUE(View().SetValue(View().FindSetting(Tag("Norva.Settings.Graphics.AntiAliasingMethod")), "FXAA"));
	Record();
	Tick();
	EXPECT_FALSE(Category->bReached);
	EXPECT_FALSE(Upscaler->bReached);
}
} // namespace

namespace
{
class FLabProfileConditionTest : public FLabSettingsConditionTest
{
protected:
	// Set in the constructor because googletest runs it before SetUp; in the test body the flag
	// would come after the fixture has been set up.
	FLabProfileConditionTest() { bWithProfiles = true; }
};

// The condition compares the number of profiles with the number at Begin, not which profiles they
// are. If there is 1 at Begin, the count goes to 0, back to 1 and then to 2, and only the last one
// is enough.
TEST_F(FLabProfileConditionTest, ProfileNeedsOneMoreThanAtBegin)
{
	UNorvaLabSettingsProfileCondition* Condition = Make<UNorvaLabSettingsProfileCondition>();
	FText Reason;
	ASSERT_TRUE(Condition->IsAvailable(Context, Reason));
	// Made before Begin, so that it belongs to the starting count and there is one to delete
	// afterwards.
	const FName First = Settings->CreateProfile("First", ENorvaSettingsProfileWaiting::Apply);
	ASSERT_NE(First, NAME_None);
	Begin(Condition);
	const int32 AtBegin = Settings->GetProfiles().Num();

	// One deleted and one made: the same count.
	ASSERT_TRUE(Settings->DeleteProfile(First));
	ASSERT_NE(Settings->CreateProfile("Second", ENorvaSettingsProfileWaiting::Apply), NAME_None);
	ASSERT_EQ(Settings->GetProfiles().Num(), AtBegin);
	// The right event is sent although the count is unchanged, so that the count is what holds the
	// step back.
	Record(0, "OnProfilesChanged");
	EXPECT_FALSE(Condition->bReached);
	EXPECT_EQ(Condition->GetStatusText(), FString::Printf(TEXT("%d profiles (started with %d), waiting for a new one"), AtBegin, AtBegin));

	ASSERT_NE(Settings->CreateProfile("Third", ENorvaSettingsProfileWaiting::Apply), NAME_None);
	Record(0, "OnSettingChanged");
	EXPECT_FALSE(Condition->bReached) << "only the profiles event is heard";
	Record(0, "OnProfilesChanged");
	EXPECT_TRUE(Condition->bReached);
}

// Uses the plain settings fixture, which does not turn bWithProfiles on.
TEST_F(FLabSettingsConditionTest, ProfilesOffMakeTheProfileStepUnavailable)
{
	UNorvaLabSettingsProfileCondition* Condition = Make<UNorvaLabSettingsProfileCondition>();
	FText Reason;
	EXPECT_FALSE(Condition->IsAvailable(Context, Reason));
	EXPECT_EQ(Reason.ToString(), "profiles are off in this game");
}
} // namespace

namespace
{
// Three things must hold together: the setup was opened from the settings screen, the setting
// rose, and the screen closed with Done. The first three rows each leave out one of them, and the
// last has them all.
TEST_F(FLabSettingsConditionTest, SetupNeedsDoneFromTheSettingsScreenAfterARise)
{
	UNorvaSettingsProjectSettings* Project = GetMutableDefault<UNorvaSettingsProjectSettings>();
	FNorvaSettingsFirstLaunchStep Step;
	Step.Title = INVTEXT("Sound");
	Step.Rows.Add(FNorvaSettingsFirstLaunchRow(T("Volume"), 0.f));
	// The project settings object is shared by the whole process, so the guard puts the old steps
	// back when the test ends, also when an ASSERT returns early. With a single step, one NextStep
	// is already Done.
	const TGuardValue<TArray<FNorvaSettingsFirstLaunchStep>> OneStep(Project->FirstLaunchSteps, TArray<FNorvaSettingsFirstLaunchStep>({Step}));
	UNorvaSettingsFirstLaunchSubsystem* FirstLaunch = UNorvaSettingsFirstLaunchSubsystem::Get(Loop.GetGameInstance());
	ASSERT_NE(FirstLaunch, nullptr);

	const struct
	{
		bool bFromSettings;
		bool bRaise;
		bool bDone;
		bool bReached;
	} Cases[] = {
		{true, true, false, false},
		{true, false, true, false},
		{false, true, true, false},
		{true, true, true, true},
	};
	for (const auto& Case : Cases)
	{
		// Comes before Begin, which remembers the starting value, and undoes the 60 that a row
		// with a raise leaves behind.
		ASSERT_TRUE(Set("Volume", "50"));
		UNorvaLabSettingsSetupCondition* Condition = Make<UNorvaLabSettingsSetupCondition>();
		Condition->RaisedSetting = T("Volume");
		Begin(Condition);
		UNorvaSettingsFirstLaunchScreen* Screen = FirstLaunch->ShowScreen(Player, Case.bFromSettings);
		ASSERT_NE(Screen, nullptr);
		Tick();
		if (Case.bRaise)
		{
			ASSERT_TRUE(Set("Volume", "60"));
		}
		EXPECT_EQ(Condition->GetStatusText(), FString::Printf(TEXT("Test.LabCond.Volume is %s (was 50), waiting for Accessibility Setup to close with Done after it rose"),
												   Case.bRaise ? TEXT("60") : TEXT("50")));
		if (Case.bDone)
		{
			Screen->NextStep();
		}
		else
		{
			// Skip for the first launch; the setup opened from the settings screen only goes Back.
			Screen->Skip();
			Screen->HandleBack();
		}
		Wait(1.0);
		// Without this check, an unreached step could simply mean that the screen had not finished
		// closing.
		ASSERT_TRUE(Screen->bClosed);
		EXPECT_EQ(Condition->bReached, Case.bReached) << Case.bFromSettings << Case.bRaise << Case.bDone;
		Condition->End();
		// Leaves no screen on the stack for the next row.
		UNorvaSettingsCoreUIStackSubsystem::Get(Player)->CloseAllScreens();
		Tick();
	}
}
} // namespace

namespace
{
/** Two player-mappable actions, Jump (Space, A) and Crouch (C, B), with Enhanced Input's user settings on. */
class FLabSwapConditionTest : public FLabSettingsConditionTest
{
protected:
	// Enhanced Input's settings and the mapping contexts live in default objects that outlast the
	// test, so they are changed here, ahead of the game's start, and put back in TearDown.
	void BeforeStart() override
	{
		Project->WriteFile("Project/Config/DefaultInput.ini",
			"[/Script/Engine.InputSettings]\n"
			"DefaultPlayerInputClass=/Script/EnhancedInput.EnhancedPlayerInput\n"
			"[/Script/EnhancedInput.EnhancedInputDeveloperSettings]\n"
			"bEnableUserSettings=True\n");
		Project->ReloadConfig();
		// The default object may already hold values read from an earlier config, so it has to
		// read again to see the file just written.
		GetMutableDefault<UEnhancedInputDeveloperSettings>()->LoadConfig();
		UNorvaSettingsProjectSettings* Runtime = GetMutableDefault<UNorvaSettingsProjectSettings>();
		SavedContexts = Runtime->MappingContexts;
		UInputMappingContext* Context = NewObject<UInputMappingContext>(GetTransientPackage());
		// Nothing else is sure to hold the new context against garbage collection, and the strong
		// pointer does so until TearDown.
		Kept.Emplace(Context);
		// Action returns the same object for the same name, so the keyboard and the gamepad key
		// become two mappings of one action.
		Context->MapKey(Action("IA_LabJump", "Jump"), EKeys::SpaceBar);
		Context->MapKey(Action("IA_LabJump", "Jump"), EKeys::Gamepad_FaceButton_Bottom);
		Context->MapKey(Action("IA_LabCrouch", "Crouch"), EKeys::C);
		Context->MapKey(Action("IA_LabCrouch", "Crouch"), EKeys::Gamepad_FaceButton_Right);
		FNorvaSettingsMappingContextEntry Entry;
		Entry.Context = Context;
		Runtime->MappingContexts = {Entry};
	}
	void TearDown() override
	{
		// The base goes first, so that the contexts and actions are still alive while it tears
		// down. Kept is emptied last for the same reason.
		FLabSettingsConditionTest::TearDown();
		GetMutableDefault<UNorvaSettingsProjectSettings>()->MappingContexts = SavedContexts;
		GetMutableDefault<UEnhancedInputDeveloperSettings>()->LoadConfig();
		Kept.Empty();
	}
	// Finds or makes the action by its name. Mapping is used on the first call only; a later call
	// with another mapping name gets the action as it was made.
	UInputAction* Action(const char* Name, const char* Mapping)
	{
		if (UInputAction** Found = Actions.Find(Name))
		{
			return *Found;
		}
		UInputAction* Made = NewObject<UInputAction>(GetTransientPackage());
		Kept.Emplace(Made);
		Actions.Add(Name, Made);
		// Kept holds the action, not these settings; they stay alive through the action's property
		// set below.
		UPlayerMappableKeySettings* KeySettings = NewObject<UPlayerMappableKeySettings>(Made);
		KeySettings->Name = FName(Mapping);
		KeySettings->DisplayName = FText::FromString(Mapping);
		Made->PlayerMappableKeySettings = KeySettings;
		return Made;
	}
	void Rebind(const char* Mapping, const FKey& Key, bool bSwap) const
	{
		// The result is not checked here, so a refused rebind shows only in the expectations that
		// follow. The event is then recorded by hand, as it is what makes the condition look at
		// the keys again.
		Settings->GetControls()->RebindKey(FName(Mapping), ENorvaSettingsKeyColumn::KeyboardMouse, Key, bSwap);
		Record(0, "OnControlsChanged");
	}

	TArray<FNorvaSettingsMappingContextEntry> SavedContexts;
	// Plain pointers for the lookup by name; Kept is what keeps the objects alive.
	TMap<FString, UInputAction*> Actions;
	TArray<TStrongObjectPtr<UObject>> Kept;
};

// The goal is both keys exchanged: starting from SpaceBar and C, Jump must have C and Crouch
// SpaceBar. Changing one of them does not count, whatever the new key is.
TEST_F(FLabSwapConditionTest, SwapNeedsTheExactExchangeOfBothKeys)
{
	Tick();
	ASSERT_TRUE(Settings->AreControlsReady());
	UNorvaLabSettingsSwapCondition* Missing = Make<UNorvaLabSettingsSwapCondition>();
	Missing->MappingName = FName("Jump");
	// The context maps Jump and Crouch alone, so one side of this pair has no keys.
	Missing->OtherMappingName = FName("Fly");
	FText Reason;
	EXPECT_FALSE(Missing->IsAvailable(Context, Reason));
	EXPECT_EQ(Reason.ToString(), "no keys to swap here");

	UNorvaLabSettingsSwapCondition* Condition = Make<UNorvaLabSettingsSwapCondition>();
	Condition->MappingName = FName("Jump");
	Condition->OtherMappingName = FName("Crouch");
	ASSERT_TRUE(Condition->IsAvailable(Context, Reason)) << Reason.ToString();
	Begin(Condition);
	// Both actions also have a gamepad key, but the start keys are taken from the keyboard and
	// mouse column, the same one Rebind changes.
	EXPECT_EQ(Condition->StartKey, EKeys::SpaceBar);
	EXPECT_EQ(Condition->StartOtherKey, EKeys::C);

	// One key changed: not a swap.
	Rebind("Jump", EKeys::X, false);
	EXPECT_FALSE(Condition->bReached);
	EXPECT_EQ(Condition->GetStatusText(), "Jump has X and Crouch has C (keyboard and mouse), waiting for C and SpaceBar");
	// Puts Jump back first, so that the swap below exchanges the two starting keys and not X and
	// C.
	Rebind("Jump", EKeys::SpaceBar, false);

	// Exchanged: heard only through the controls event.
	Settings->GetControls()->RebindKey(FName("Jump"), ENorvaSettingsKeyColumn::KeyboardMouse, EKeys::C, true);
	// The keys are already exchanged here, so the event's name is the one thing missing.
	Record(0, "OnSettingChanged");
	EXPECT_FALSE(Condition->bReached);
	Record(0, "OnControlsChanged");
	EXPECT_TRUE(Condition->bReached);
}
} // namespace
