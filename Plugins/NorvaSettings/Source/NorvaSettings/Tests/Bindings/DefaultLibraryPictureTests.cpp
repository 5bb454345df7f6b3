// The Picture section of the built-in library, through a model and a player
// view on a running engine: the standard-range and HDR rows swapping with the
// HDR output setting, Brightness built around the engine's display gamma
// (2.2 in place of one not above 0), which rows wait for Apply, the shown
// texts of the ends, and a setup every binding accepts.

#include "Library/NorvaSettingsDefaultLibrary.h"

#include "Bindings/NorvaSettingCalibrationBindings.h"
#include "Bindings/NorvaSettingEngineDisplayBindings.h"
#include "Bindings/NorvaSettingHDRBindings.h"
#include "Engine/Engine.h"
#include "Definitions/NorvaSettingKinds.h"
#include "Definitions/NorvaSettingsCollection.h"
#include "Model/NorvaSettingsPlayerView.h"
#include "Definitions/NorvaSettingsTags.h"
#include "RHIFacts.h"
#include "Bindings/GameUserSettingsTestFixture.h"

namespace
{
// These tests change state that outlives them: the display gamma on the engine's default object
// and the HDR facts. The gamma is read while the collection is built, so a test that needs a
// certain gamma must set it first and then build; only then may it call Open.
class FDefaultLibraryPictureTest : public FGameUserSettingsBindingTest
{
protected:
	void SetUp() override
	{
		FGameUserSettingsBindingTest::SetUp();
		// Saved before any test can write it. The default object is shared by the whole process,
		// so a changed gamma would otherwise reach later tests.
		SavedGamma = GetMutableDefault<UEngine>()->DisplayGamma;
		Library.Reset(FNorvaSettingsDefaultLibrary::BuildCollection());
	}

	void TearDown() override
	{
		View.Reset();
		Model.Reset();
		Library.Reset();
		// Runs after a passed or failed test alike, so a failed ASSERT in the middle of a gamma
		// case still leaves the old value behind.
		GetMutableDefault<UEngine>()->DisplayGamma = SavedGamma;
		// NullOpt, unlike true or false, leaves no answer of this test in place.
		FRHIFacts::SetHDRAllowed(NullOpt);
		FGameUserSettingsBindingTest::TearDown();
	}

	/** A running engine, HDR output possible or not, and a loaded shared model of the built-in collection with a view. */
	void Open(bool bHDRPossible)
	{
		StartEngine();
		// Set before the model loads and the view is made, so both start with the wanted HDR
		// state.
		FRHIFacts::SetHDRAllowed(bHDRPossible);
		GRHISupportsHDROutput = bHDRPossible;
		Model = MakeShared<FNorvaSettingsModel>(Library.Get(), &Provider, MakeConfig(MemoryStorage.Get()));
		Model->Load();
		View = MakeUnique<FNorvaSettingsPlayerView>(Model, nullptr, FName("Windows"), NAME_None);
	}

	// Searches the current Library. A test that rebuilds it must call this again, as settings
	// found earlier belong to the old one.
	UNorvaSetting* Find(const FGameplayTag& Tag) const { return Library->FindSetting(Tag); }

	const FNorvaSettingsCategory& Picture() const
	{
		return Library->Categories[Library->FindCategoryIndex(NorvaSettingsTags::Category_Picture)];
	}

	/** The tags of the Picture rows the view shows, in row order. */
	TArray<FGameplayTag> VisibleRows() const
	{
		// Needs Open first, as it asks the view. Row order is kept, so comparing two results also
		// compares the order.
		TArray<FGameplayTag> Tags;
		for (const UNorvaSetting* Setting : Picture().Settings)
		{
			if (View->IsSettingVisible(Setting))
			{
				Tags.Add(Setting->Tag);
			}
		}
		return Tags;
	}

	float SavedGamma = 0.0f;
	TStrongObjectPtr<UNorvaSettingsCollection> Library;
	TSharedPtr<FNorvaSettingsModel> Model;
	TUniquePtr<FNorvaSettingsPlayerView> View;
};
} // namespace

TEST_F(FDefaultLibraryPictureTest, SevenSettingsInTheirOrderWithTheirBindings)
{
	using namespace NorvaSettingsTags;
	const FNorvaSettingsCategory& Category = Picture();
	EXPECT_EQ(Library->FindCategoryIndex(Category_Picture), 2) << "after Display and Graphics";
	EXPECT_EQ(Category.DisplayName.ToString(), "Picture");
	EXPECT_EQ(Category.Icon, FName("Picture"));
	// Rows belong here by their place in the category and not by their tag: HDR brightness has a
	// Display tag and still is the third Picture row.
	const TPair<FGameplayTag, const UClass*> Expected[] = {
		{Picture_Brightness, UNorvaSettingDisplayGammaBinding::StaticClass()},
		{Picture_CalibrateBrightness, UNorvaSettingBrightnessCalibrationBinding::StaticClass()},
		{Display_HDRBrightness, UNorvaSettingHDRBrightnessBinding::StaticClass()},
		{Picture_HDRPeakBrightness, UNorvaSettingHDRPeakBrightnessBinding::StaticClass()},
		{Picture_CalibrateHDR, UNorvaSettingHDRCalibrationBinding::StaticClass()},
		{Picture_ScreenMargins, UNorvaSettingScreenMarginsBinding::StaticClass()},
		{Picture_AdjustScreenMargins, UNorvaSettingScreenMarginsCalibrationBinding::StaticClass()},
	};
	// Guards the indexing of Expected in the loop.
	ASSERT_EQ(Category.Settings.Num(), int32(UE_ARRAY_COUNT(Expected)));
	for (int32 Index = 0; Index < Category.Settings.Num(); ++Index)
	{
		const UNorvaSetting* Setting = Category.Settings[Index];
		SCOPED_TRACE(Setting->GetName());
		EXPECT_EQ(Setting->Tag, Expected[Index].Key);
		EXPECT_EQ(Setting->GetBinding()->GetClass(), Expected[Index].Value);
		EXPECT_EQ(Setting->Scope, ENorvaSettingScope::Shared);
		EXPECT_FALSE(Setting->bNeedsConfirmation);
		EXPECT_TRUE(Setting->Section.IsEmpty());
		if (const UNorvaSettingAction* Action = Cast<UNorvaSettingAction>(Setting))
		{
			EXPECT_EQ(Action->ButtonText.ToString(), "Start");
		}

		// Every binding accepts the setting it was given (kind, scope, range, options from the binding).
		TArray<FNorvaSettingsCoreSetupProblem> Problems;
		Setting->GetBinding()->ValidateSetup(Setting, Setting->DisplayName, Problems);
		Setting->ValidateDefinition(Setting->DisplayName, Problems);
		for (const FNorvaSettingsCoreSetupProblem& Problem : Problems)
		{
			// Any problem fails here, a warning included, while the Graphics test lets warnings
			// pass.
			ADD_FAILURE() << Problem.Message.ToString();
		}
	}
	EXPECT_EQ(Find(Picture_Brightness)->Keywords.ToString(), "gamma");
	EXPECT_EQ(Find(Picture_ScreenMargins)->Keywords.ToString(), "safe zone, overscan");
}

TEST_F(FDefaultLibraryPictureTest, PictureRowsSwapWithHDR)
{
	using namespace NorvaSettingsTags;
	// The two screen margin rows stand in both lists: they do not depend on HDR, and only the rows
	// before them swap.
	const TArray<FGameplayTag> StandardRange = {Picture_Brightness, Picture_CalibrateBrightness, Picture_ScreenMargins, Picture_AdjustScreenMargins};
	const TArray<FGameplayTag> HDRRows = {
		Display_HDRBrightness, Picture_HDRPeakBrightness, Picture_CalibrateHDR, Picture_ScreenMargins, Picture_AdjustScreenMargins};
	UNorvaSetting* HDR = Find(Display_HDR);
	// HDR is possible but not switched on, so the first check shows that the rows follow the
	// setting and not the mere ability.
	Open(true);
	EXPECT_EQ(VisibleRows(), StandardRange) << "HDR starts off";
	// The rows follow the value the player picks, before it is applied, and back.
	ASSERT_TRUE(View->SetValue(HDR, "true"));
	EXPECT_EQ(VisibleRows(), HDRRows);
	// Applying must change nothing in the rows, since they already followed the picked value.
	Model->Apply({}, nullptr, false);
	EXPECT_EQ(VisibleRows(), HDRRows);
	ASSERT_TRUE(View->SetValue(HDR, "false"));
	EXPECT_EQ(VisibleRows(), StandardRange);
}

TEST_F(FDefaultLibraryPictureTest, WithoutHDROutputOnlyTheStandardRangeRowsShow)
{
	using namespace NorvaSettingsTags;
	Open(false);
	// The switch itself is hidden too, so a player on this view has no way to bring up the HDR
	// rows.
	EXPECT_FALSE(View->IsSettingVisible(Find(Display_HDR)));
	EXPECT_EQ(VisibleRows(), (TArray<FGameplayTag>{Picture_Brightness, Picture_CalibrateBrightness, Picture_ScreenMargins, Picture_AdjustScreenMargins}));
}

TEST_F(FDefaultLibraryPictureTest, BrightnessIsBuiltAroundTheEnginesDisplayGamma)
{
	struct FCase
	{
		float Configured;
		float Used;
	};
	// Not above 0 means the engine has no gamma of its own: the standard 2.2 is used.
	const FCase Cases[] = {{2.2f, 2.2f}, {1.8f, 1.8f}, {0.0f, 2.2f}, {-1.0f, 2.2f}};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Configured);
		// Has to come before the build in the next step, which takes its range from this value.
		// For the same reason each case builds a collection of its own instead of using Library.
		GetMutableDefault<UEngine>()->DisplayGamma = Case.Configured;
		TStrongObjectPtr<UNorvaSettingsCollection> Built(FNorvaSettingsDefaultLibrary::BuildCollection());
		const UNorvaSettingSlider* Brightness = CastChecked<UNorvaSettingSlider>(Built->FindSetting(NorvaSettingsTags::Picture_Brightness));
		EXPECT_FLOAT_EQ(Brightness->DefaultValue, Case.Used);
		// All four numbers scale with the gamma used. For 1.8 the range is 1.26 to 2.7 with a step
		// of 0.09; for 0 and -1 it is the range of 2.2.
		EXPECT_FLOAT_EQ(Brightness->MinValue, Case.Used * 0.7f);
		EXPECT_FLOAT_EQ(Brightness->MaxValue, Case.Used * 1.5f);
		EXPECT_FLOAT_EQ(Brightness->Step, Case.Used * 0.05f);
		// Shown as a percentage of that gamma: 100 % at it, 70 % and 150 % at the ends, 5 % a step.
		const TPair<float, const char*> Shown[] = {{1.0f, "100 %"}, {0.7f, "70 %"}, {1.5f, "150 %"}, {1.05f, "105 %"}};
		for (const auto& [Share, Text] : Shown)
		{
			// The value takes the way of a stored one: snapped to a step, then turned into text.
			// For gamma 1.8 and a share of 1.05 that is 1.89, seven steps of 0.09 above 1.26,
			// shown as "105 %".
			const FString Value = Brightness->FormatValue(Brightness->SnapValue(double(Case.Used) * Share));
			EXPECT_EQ(Brightness->GetValueDisplayText(Value, {}).ToString(), Text) << Value;
		}
	}
}

TEST_F(FDefaultLibraryPictureTest, BrightnessDefaultsToTheGammaAndAppliesAtOnce)
{
	GetMutableDefault<UEngine>()->DisplayGamma = 2.2f;
	// Built again because SetUp used whatever gamma the engine had then. It must happen before
	// Open, which makes the model from Library.
	Library.Reset(FNorvaSettingsDefaultLibrary::BuildCollection());
	Open(true);
	UNorvaSetting* Brightness = Find(NorvaSettingsTags::Picture_Brightness);
	EXPECT_EQ(Model->GetDefaultValue(Brightness), "2.2");
	FString Value;
	ASSERT_TRUE(Model->GetValue(Brightness, Value));
	EXPECT_EQ(Brightness->GetValueDisplayText(Value, {}).ToString(), "100 %");
	// The stored range for 2.2 runs from 1.54 to 3.3 in steps of 0.11.
	ASSERT_TRUE(Model->SetValue(Brightness, "9"));
	ASSERT_TRUE(Model->GetValue(Brightness, Value));
	// 9 lies above the range and is brought down to its upper end, 2.2 * 1.5, instead of being
	// refused.
	EXPECT_EQ(Value, "3.3");
	// The engine has the value without any Apply.
	EXPECT_FLOAT_EQ(GEngine->DisplayGamma, 3.3f);
	ASSERT_TRUE(Model->SetValue(Brightness, "1.6"));
	ASSERT_TRUE(Model->GetValue(Brightness, Value));
	// 1.6 is 0.06 above the lower end of 1.54, a little over half a step of 0.11, so it goes up to
	// the first step: 1.54 + 0.11 = 1.65.
	EXPECT_EQ(Value, "1.65");
	EXPECT_FALSE(Model->HasPendingChange(Brightness));
}

TEST_F(FDefaultLibraryPictureTest, OnlyTheHDRValuesWaitForApply)
{
	using namespace NorvaSettingsTags;
	Open(true);
	struct FCase
	{
		FGameplayTag Tag;
		const char* Value;
		bool bWaits;
	};
	// An empty Value means that the loop picks one from the options, as the peak brightness values
	// on offer are not fixed here.
	const FCase Cases[] = {
		{Picture_Brightness, "2.42", false},
		{Display_HDRBrightness, "250", true},
		{Picture_HDRPeakBrightness, "", true},
		{Picture_ScreenMargins, "0.05", false},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Tag.ToString());
		UNorvaSetting* Setting = Find(Case.Tag);
		FString Value = Case.Value;
		if (Value.IsEmpty())
		{
			// A calibrated peak, whichever the binding offers after System.
			TArray<FNorvaSettingOption> Options;
			Model->GetOptions(Setting, Options);
			// With only one option the last would be System itself, the default, and setting it
			// would leave nothing to wait for Apply.
			ASSERT_GE(Options.Num(), 2);
			EXPECT_EQ(Model->GetDefaultValue(Setting), "System");
			Value = Options.Last().Id.ToString();
		}
		// Set through the model and not the view: HDR is still off here, so the view hides the two
		// HDR rows, yet their values can be changed.
		ASSERT_TRUE(Model->SetValue(Setting, Value));
		EXPECT_EQ(Model->HasPendingChange(Setting), Case.bWaits);
	}
	// Read before Apply, so the margin can only have come from SetValue.
	EXPECT_FLOAT_EQ(UNorvaSettingScreenMarginsBinding::GetCurrentMargin(), 0.05f);
	Model->Apply({}, nullptr, false);
	// Both HDR values were waiting after the loop; one Apply settles them together.
	EXPECT_FALSE(Model->HasPendingChange(Find(Display_HDRBrightness)));
	EXPECT_FALSE(Model->HasPendingChange(Find(Picture_HDRPeakBrightness)));
}

TEST_F(FDefaultLibraryPictureTest, MarginsAndNitsAreShownInTheirUnits)
{
	const UNorvaSetting* Margins = Find(NorvaSettingsTags::Picture_ScreenMargins);
	const UNorvaSetting* Nits = Find(NorvaSettingsTags::Display_HDRBrightness);
	// Each entry is a setting with a stored text and the text shown for it. Margins are stored as
	// a share and shown times 100, so 0.005 reads "0.5 %" and must not be rounded to a whole
	// percent. Nits are shown as stored, with the unit added.
	const TPair<const UNorvaSetting*, TPair<const char*, const char*>> Cases[] = {
		{Margins, {"0", "0 %"}},
		{Margins, {"0.005", "0.5 %"}},
		{Margins, {"0.1", "10 %"}},
		{Nits, {"80", "80 nits"}},
		{Nits, {"203", "203 nits"}},
		{Nits, {"400", "400 nits"}},
	};
	for (const auto& [Setting, Entry] : Cases)
	{
		EXPECT_EQ(Setting->GetValueDisplayText(Entry.Key, {}).ToString(), Entry.Value) << Entry.Key;
	}
	// The defaults are read from the sliders themselves, so this test needs neither an engine nor
	// a model.
	EXPECT_FLOAT_EQ(CastChecked<UNorvaSettingSlider>(Nits)->DefaultValue, 203.0f);
	EXPECT_FLOAT_EQ(CastChecked<UNorvaSettingSlider>(Margins)->DefaultValue, 0.0f);
}
