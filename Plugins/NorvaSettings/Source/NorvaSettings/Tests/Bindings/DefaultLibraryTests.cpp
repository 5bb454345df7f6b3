// The built-in library's builder: every setting has its own binding named
// "Binding" inside it and a tag no other setting has, the sub-object flags
// follow the collection's, two builds in one outer share nothing, Game Speed
// has its range and texts, and the keyword and cost passes take the first
// setting of each tag; the slider and touch set-ups.

#include "Library/NorvaSettingsDefaultLibrary.h"

#include "Bindings/NorvaSettingEngineDisplayBindings.h"
#include "Bindings/NorvaSettingInputUsageBindings.h"
#include "Bindings/NorvaSettingBindingClasses.h"
#include "Internationalization/Text.h"
#include "Definitions/NorvaSettingKinds.h"
#include "Definitions/NorvaSettingsCollection.h"
#include "Definitions/NorvaSettingsTags.h"
#include "UObject/Object.h"

#include <gtest/gtest.h>

namespace
{
FString KeyOf(const FText& Text)
{
	return FTextInspector::GetKey(Text).Get("<none>");
}

// Goes by tag, not by name or position. Cast passes a null through, so the result is null both
// when the tag is absent and when the setting under it is not a slider.
UNorvaSettingSlider* FindGameSpeed(UNorvaSettingsCollection* Collection)
{
	return Cast<UNorvaSettingSlider>(Collection->FindSetting(NorvaSettingsTags::Gameplay_GameSpeed));
}
} // namespace

// The collection is built with one flag that sub-objects must take over, RF_Transient, and one
// they must not, RF_Standalone, so the loop can tell passing on the right flags from copying all
// of them.
TEST(NorvaSettingsDefaultLibraryBuilder, EverySettingOwnsItsBindingAndHasItsOwnTag)
{
	// Only an outer is needed here; the toggle is just a concrete class that can be created.
	UObject* Owner = NewObject<UNorvaSettingToggle>(GetTransientPackage());
	UNorvaSettingsCollection* Collection = FNorvaSettingsDefaultLibrary::BuildCollection(Owner, NAME_None, EObjectFlags(RF_Transient | RF_Standalone));
	ASSERT_NE(Collection, nullptr);
	const TArray<UNorvaSetting*> Settings = Collection->GetAllSettings();
	// Without this check an empty collection would skip the loop and the test would pass having
	// looked at nothing.
	ASSERT_FALSE(Settings.IsEmpty());
	TSet<FString> Tags;
	TSet<const UObject*> Bindings;
	for (const UNorvaSetting* Setting : Settings)
	{
		SCOPED_TRACE(Setting->GetName());
		EXPECT_EQ(Setting->GetOuter(), Collection);
		EXPECT_TRUE(Setting->Tag.IsValid());
		// Passing false makes an unregistered name return an empty tag instead of raising an
		// error, so the comparison fails cleanly for a tag that was never registered.
		EXPECT_EQ(FGameplayTag::RequestGameplayTag(Setting->Tag.GetTagName(), false), Setting->Tag) << "a registered native tag";
		bool bTagTaken = false;
		// Add reports through its second argument whether the element was already in the set, so
		// the second setting with the same tag is the one that fails, under its own trace name.
		Tags.Add(Setting->Tag.ToString(), &bTagTaken);
		EXPECT_FALSE(bTagTaken) << "tag used twice";
		EXPECT_EQ(FGameplayTag::RequestGameplayTag(Setting->Tag.GetTagName(), false), Setting->Tag) << "a registered native tag";
		const UNorvaSettingBinding* Binding = Setting->GetBinding();
		ASSERT_NE(Binding, nullptr);
		// An object name has to be unique only within its outer. Since each binding lives inside
		// its own setting, all of them can carry the same name without clashing.
		EXPECT_EQ(Binding->GetFName(), FName("Binding"));
		EXPECT_EQ(Binding->GetOuter(), Setting);
		bool bBindingTaken = false;
		Bindings.Add(Binding, &bBindingTaken);
		EXPECT_FALSE(bBindingTaken) << "binding shared";
		// Only the flags that pass on to sub-objects.
		EXPECT_TRUE(Setting->HasAnyFlags(RF_Transient));
		EXPECT_TRUE(Binding->HasAnyFlags(RF_Transient));
		EXPECT_FALSE(Setting->HasAnyFlags(RF_Standalone));
		EXPECT_FALSE(Binding->HasAnyFlags(RF_Standalone));
	}
}

TEST(NorvaSettingsDefaultLibraryBuilder, GameSpeedIsAPercentSliderThatTheGameMustOffer)
{
	UNorvaSettingsCollection* Collection = FNorvaSettingsDefaultLibrary::BuildCollection();
	UNorvaSettingSlider* GameSpeed = FindGameSpeed(Collection);
	ASSERT_NE(GameSpeed, nullptr);
	EXPECT_EQ(GameSpeed->GetFName(), FName("GameSpeed"));
	// The index counts from 0, so this is the ninth category. Adding, removing or moving a
	// category before it changes the number expected here.
	EXPECT_EQ(Collection->FindCategoryIndexOfSetting(GameSpeed), 8);
	EXPECT_EQ(GameSpeed->DisplayName.ToString(), "Game Speed");
	EXPECT_EQ(KeyOf(GameSpeed->Description), "GameSpeedDescription");
	EXPECT_EQ(GameSpeed->ApplyMode, ENorvaSettingApplyMode::Immediate);
	EXPECT_EQ(GameSpeed->Scope, ENorvaSettingScope::Shared);
	EXPECT_FALSE(GameSpeed->bNeedsConfirmation);
	EXPECT_FALSE(GameSpeed->Cost.IsSet());
	const UNorvaSettingGameSpeedBinding* Binding = Cast<UNorvaSettingGameSpeedBinding>(GameSpeed->GetBinding());
	ASSERT_NE(Binding, nullptr);
	// The switch is read from the binding and not from the setting, so a game that offers the
	// slider has to reach it through GetBinding, as the two-builds test below does.
	EXPECT_FALSE(Binding->bOfferInThisGame) << "the library leaves the switch to the game";

	// The 16 steps 0.25 ... 1, shown as 25 % ... 100 %, starting at 100 %.
	EXPECT_FLOAT_EQ(GameSpeed->MinValue, 0.25f);
	EXPECT_FLOAT_EQ(GameSpeed->MaxValue, 1.0f);
	EXPECT_FLOAT_EQ(GameSpeed->Step, 0.05f);
	// (1 - 0.25) / 0.05 gives 15 intervals, and one more counts both ends: 16 positions. The
	// rounding is needed because the float division can land just beside 15, and a plain cast
	// would turn 14.999 into 14.
	EXPECT_EQ(int32(FMath::RoundHalfFromZero((GameSpeed->MaxValue - GameSpeed->MinValue) / GameSpeed->Step)) + 1, 16);
	// The default is the stored value as text, not a percentage. The display text is what turns a
	// stored "0.25" into "25 %".
	EXPECT_EQ(GameSpeed->GetDefaultValueText(), "1");
	EXPECT_EQ(GameSpeed->GetValueDisplayText("0.25", {}).ToString(), "25 %");
	EXPECT_EQ(GameSpeed->GetValueDisplayText("1", {}).ToString(), "100 %");
	EXPECT_EQ(KeyOf(GameSpeed->DisplayFormat), "PercentFormat");
}

// Compares two collections built in the same outer, then changes one and reads the other. Pointer
// checks alone would cover only the slider and its binding objects; the changed values show that
// the data is separate too.
TEST(NorvaSettingsDefaultLibraryBuilder, TwoBuildsInOneOuterShareNothing)
{
	UObject* Owner = NewObject<UNorvaSettingToggle>(GetTransientPackage());
	UNorvaSettingsCollection* A = FNorvaSettingsDefaultLibrary::BuildCollection(Owner);
	UNorvaSettingsCollection* B = FNorvaSettingsDefaultLibrary::BuildCollection(Owner);
	// Creating an object under a name already used in the same outer would reuse that object, so
	// equal names would mean that B had taken the place of A.
	ASSERT_NE(A->GetFName(), B->GetFName());
	UNorvaSettingSlider* SpeedA = FindGameSpeed(A);
	UNorvaSettingSlider* SpeedB = FindGameSpeed(B);
	ASSERT_NE(SpeedA, SpeedB);
	EXPECT_NE(SpeedA->GetBinding(), SpeedB->GetBinding());
	SpeedA->MinValue = 0.5f;
	// The binding is changed as well as the slider, because a slider of its own could still point
	// at a binding common to both builds.
	Cast<UNorvaSettingGameSpeedBinding>(SpeedA->GetBinding())->bOfferInThisGame = true;
	EXPECT_FLOAT_EQ(SpeedB->MinValue, 0.25f);
	EXPECT_FALSE(Cast<UNorvaSettingGameSpeedBinding>(SpeedB->GetBinding())->bOfferInThisGame);
}

// Uses a small hand-made collection instead of the built one, so that it can hold what the passes
// must cope with: a null entry, a repeated tag, a setting of another kind than the tag suggests,
// and option costs that are already filled in.
TEST(NorvaSettingsDefaultLibraryBuilder, KeywordAndCostPassesTakeTheFirstSettingOfEachTag)
{
	UNorvaSettingsCollection* Collection = NewObject<UNorvaSettingsCollection>(GetTransientPackage());
	// Returns the setting as the base class, so a caller that needs members of the kind, such as
	// OptionCosts, has to cast it back.
	auto Add = [Collection](FNorvaSettingsCategory& Category, UNorvaSetting* Setting, const FGameplayTag& Tag) {
		Setting->Tag = Tag;
		Category.Settings.Add(Setting);
		return Setting;
	};
	// Both categories are added before the references below are taken. Adding to the array can
	// move its elements, so a reference to the first taken in between could be left dangling.
	Collection->Categories.AddDefaulted();
	Collection->Categories.AddDefaulted();
	FNorvaSettingsCategory& First = Collection->Categories[0];
	FNorvaSettingsCategory& Second = Collection->Categories[1];
	// The passes must step over an empty slot and still reach the settings behind it.
	First.Settings.Add(nullptr);
	UNorvaSetting* Master = Add(First, NewObject<UNorvaSettingSlider>(Collection), NorvaSettingsTags::Audio_Master);
	// Same tag, later category: the search stops at Master, so this one must end up without
	// keywords.
	UNorvaSetting* MasterAgain = Add(Second, NewObject<UNorvaSettingSlider>(Collection), NorvaSettingsTags::Audio_Master);
	UNorvaSettingChoice* AntiAliasing =
		Cast<UNorvaSettingChoice>(Add(Second, NewObject<UNorvaSettingChoice>(Collection), NorvaSettingsTags::Graphics_AntiAliasingMethod));
	// A toggle under a tag that has option costs gets the setting cost only.
	UNorvaSetting* Anisotropy = Add(Second, NewObject<UNorvaSettingToggle>(Collection), NorvaSettingsTags::Graphics_Anisotropy);
	// Both options start at High. The cost pass has its own entry for FXAA and must overwrite it
	// with Low, while TSR must come through unchanged.
	AntiAliasing->OptionCosts.FindOrAdd(FName("FXAA")).GraphicsCard = ENorvaSettingsCostLevel::High;
	AntiAliasing->OptionCosts.FindOrAdd(FName("TSR")).GraphicsCard = ENorvaSettingsCostLevel::High;

	FNorvaSettingsDefaultLibrary::ApplyKeywords(Collection);
	FNorvaSettingsDefaultLibrary::AssignCosts(Collection);

	EXPECT_EQ(Master->Keywords.ToString(), "sound");
	EXPECT_EQ(KeyOf(Master->Keywords), "MasterVolumeKeywords");
	EXPECT_TRUE(MasterAgain->Keywords.IsEmpty());
	EXPECT_EQ(AntiAliasing->Keywords.ToString(), "aa, jaggies");
	EXPECT_EQ(AntiAliasing->Cost.GraphicsCard, ENorvaSettingsCostLevel::Medium);
	EXPECT_EQ(AntiAliasing->Cost.Processor, ENorvaSettingsCostLevel::None);
	// Three entries are the two seeded ones plus "Off". The count has to be checked before the
	// lines below: FindOrAdd creates a missing entry, and a new one is unset, so the "Off" check
	// would pass even if the pass had never added it.
	ASSERT_EQ(AntiAliasing->OptionCosts.Num(), 3u);
	EXPECT_EQ(AntiAliasing->OptionCosts.FindOrAdd(FName("FXAA")).GraphicsCard, ENorvaSettingsCostLevel::Low) << "replaced";
	EXPECT_FALSE(AntiAliasing->OptionCosts.FindOrAdd(FName("Off")).IsSet()) << "an explicit no-cost entry";
	EXPECT_EQ(AntiAliasing->OptionCosts.FindOrAdd(FName("TSR")).GraphicsCard, ENorvaSettingsCostLevel::High) << "kept";
	EXPECT_EQ(Anisotropy->Cost.GraphicsCard, ENorvaSettingsCostLevel::Low);
	EXPECT_FALSE(Master->Cost.IsSet());
}

// Sliders store the engine's own value and show a percentage, so each case checks the range in
// stored units together with the multiplier that turns it into percent.
TEST(NorvaSettingsDefaultLibraryBuilder, SliderSetupsShowPercentages)
{
	struct FCase
	{
		const char* Name;
		// Lambdas without a capture convert to a plain function pointer, so setups with extra
		// arguments and those that take only the slider fit the same field.
		void (*Setup)(UNorvaSettingSlider*);
		float Min, Max, Step, Default, Multiplier;
		bool bLogarithmic;
	};
	// The relative cases scale everything by the default. For 1.5: 75 % is 1.125, 200 % is 3.0, a
	// step of 5 % is 0.075, and the multiplier 100 / 1.5 shows 1.5 as 100. For 2.2, 70 % is 1.54,
	// 150 % is 3.3 and 5 % is 0.11.
	const TArray<FCase> Cases = {
		{"relative to an application scale of 1.5, 75 to 200 %",
			[](UNorvaSettingSlider* S) { FNorvaSettingsDefaultLibrary::SetupRelativeSlider(S, 1.5f, 75.0f, 200.0f); }, 1.125f, 3.0f, 0.075f,
			1.5f, 100.0f / 1.5f, false},
		{"relative to a gamma of 2.2, 70 to 150 %",
			[](UNorvaSettingSlider* S) { FNorvaSettingsDefaultLibrary::SetupRelativeSlider(S, 2.2f, 70.0f, 150.0f); }, 1.54f, 3.3f, 0.11f, 2.2f,
			100.0f / 2.2f, false},
		{"dead zone", [](UNorvaSettingSlider* S) { FNorvaSettingsDefaultLibrary::SetupDeadZoneSlider(S, 0.2f); }, 0.0f, 0.4f, 0.01f, 0.2f, 100.0f,
			false},
		{"sensitivity", &FNorvaSettingsDefaultLibrary::SetupSensitivitySlider, 0.1f, 5.0f, 0.05f, 1.0f, 100.0f, true},
		{"share", &FNorvaSettingsDefaultLibrary::SetupShareSlider, 0.25f, 2.0f, 0.05f, 1.0f, 100.0f, false},
		{"volume", &FNorvaSettingsDefaultLibrary::SetupVolumeSlider, 0.0f, 1.0f, 0.05f, 1.0f, 100.0f, false},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		// A new slider for each case, so a property that one setup leaves alone cannot pass with
		// the value of the case before.
		UNorvaSettingSlider* Slider = NewObject<UNorvaSettingSlider>(GetTransientPackage());
		Case.Setup(Slider);
		EXPECT_FLOAT_EQ(Slider->MinValue, Case.Min);
		EXPECT_FLOAT_EQ(Slider->MaxValue, Case.Max);
		EXPECT_FLOAT_EQ(Slider->Step, Case.Step);
		EXPECT_FLOAT_EQ(Slider->DefaultValue, Case.Default);
		EXPECT_FLOAT_EQ(Slider->DisplayMultiplier, Case.Multiplier);
		EXPECT_EQ(Slider->bLogarithmicScale, Case.bLogarithmic);
		EXPECT_EQ(Slider->DisplayFormat.ToString(), "{Value} %");
	}
}

TEST(NorvaSettingsDefaultLibraryBuilder, TouchSetupSetsTheSectionTheTouchValueAndThePreview)
{
	struct FCase
	{
		ENorvaSettingsTouchValue Value;
		bool bWithPreview;
		bool bToggle;
	};
	const FCase Cases[] = {
		{ENorvaSettingsTouchValue::Opacity, true, false},
		{ENorvaSettingsTouchValue::Size, true, false},
		{ENorvaSettingsTouchValue::LeftHanded, true, true},
		{ENorvaSettingsTouchValue::LookSensitivity, false, false},
	};
	for (const FCase& Case : Cases)
	{
		// The cast gives both branches of the conditional a common type; a toggle pointer and a
		// slider pointer have none by themselves.
		UNorvaSetting* Setting = Case.bToggle ? static_cast<UNorvaSetting*>(NewObject<UNorvaSettingToggle>(GetTransientPackage()))
											  : NewObject<UNorvaSettingSlider>(GetTransientPackage());
		// The binding has to be in place before the setup runs, because the setup writes the touch
		// value into the binding it finds on the setting.
		UNorvaSettingTouchBinding* Binding = NewObject<UNorvaSettingTouchBinding>(Setting, UNorvaSettingTouchBinding::StaticClass(), FName("Binding"));
		Setting->SetBinding(Binding);
		FNorvaSettingsDefaultLibrary::SetupTouchSetting(Setting, Case.Value, Case.bWithPreview);
		EXPECT_EQ(Setting->Section.ToString(), "Touch");
		EXPECT_EQ(Binding->Value, Case.Value);
		// The widget is compared as a path text, so the test does not have to include the widget's
		// class.
		EXPECT_EQ(Setting->PreviewWidget.ToString(), Case.bWithPreview ? "/Script/NorvaSettingsUI.NorvaSettingsTouchPreview" : "");
	}

	// Another binding keeps its properties; no setting is no work.
	UNorvaSettingSlider* Other = NewObject<UNorvaSettingSlider>(GetTransientPackage());
	Other->SetBinding(NewObject<UNorvaSettingVibrationBinding>(Other));
	FNorvaSettingsDefaultLibrary::SetupTouchSetting(Other, ENorvaSettingsTouchValue::Size, false);
	EXPECT_EQ(Other->Section.ToString(), "Touch");
	// There is nothing to compare here; the check is that the call returns.
	FNorvaSettingsDefaultLibrary::SetupTouchSetting(nullptr, ENorvaSettingsTouchValue::Size, true);
}
