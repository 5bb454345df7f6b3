#include "Definitions/NorvaSetting.h"
#include "Model/SettingDefinitionTestTypes.h"
#include "Bindings/NorvaSettingBinding.h"
#include "Bindings/NorvaSettingBindingClasses.h"
#include "Definitions/NorvaSettingKinds.h"
#include "Definitions/NorvaSettingsTags.h"

#include "EngineLoop.h"
#include "Misc/CommandLine.h"
#include "Misc/ConfigCacheIni.h"
#include "TestSupport/ScopedTestProject.h"
#include "UObject/Object.h"

#include <gtest/gtest.h>

// ---------------------------------------------------------------------------
// Test bindings

namespace
{
/** A model stand-in that knows one value per tag, and Master volume by the vibration binding's class. */
class FTestValueSource : public INorvaSettingsValueSource
{
public:
	TMap<FGameplayTag, FString> Values;
	int32 Reads = 0;

	bool GetValue(const FGameplayTag& SettingTag, FString& OutValue) override { return Find(SettingTag, OutValue); }
	bool GetValueByBinding(const UClass* BindingClass, FString& OutValue) override
	{
		return BindingClass == UNorvaSettingVibrationBinding::StaticClass() && Find(NorvaSettingsTags::Controls_Vibration, OutValue);
	}
	bool GetRunningValue(const FGameplayTag& SettingTag, FString& OutValue) override { return Find(SettingTag, OutValue); }
	bool GetRunningValueByBinding(const UClass* BindingClass, FString& OutValue) override { return GetValueByBinding(BindingClass, OutValue); }
	bool GetAppliedValue(const FGameplayTag& SettingTag, FString& OutValue) override { return Find(SettingTag, OutValue); }
	bool GetAppliedValueByBinding(const UClass* BindingClass, FString& OutValue) override { return GetValueByBinding(BindingClass, OutValue); }

private:
	bool Find(const FGameplayTag& Tag, FString& OutValue)
	{
		++Reads;
		auto* Found = Values.Find(Tag);
		if (!Found)
		{
			return false;
		}
		OutValue = *Found;
		return true;
	}
};

const TArray<FNorvaSettingOption> NoOptions;

FNorvaSettingOption Option(const char* Id)
{
	FNorvaSettingOption Result;
	Result.Id = FName(Id);
	return Result;
}

FNorvaSettingCondition Condition(ENorvaSettingComparison Comparison, const char* Value)
{
	FNorvaSettingCondition Result;
	Result.SettingTag = NorvaSettingsTags::Audio_Master;
	Result.Comparison = Comparison;
	Result.Value = Value;
	return Result;
}

template <class T>
T* Make()
{
	return NewObject<T>(GetTransientPackage());
}
} // namespace

// ---------------------------------------------------------------------------
// Definition

TEST(NorvaSettingDefinition, FieldsStartWithTheDefinitionDefaults)
{
	const UNorvaSettingToggle* Setting = Make<UNorvaSettingToggle>();
	EXPECT_FALSE(Setting->Tag.IsValid());
	EXPECT_TRUE(Setting->DisplayName.IsEmpty());
	EXPECT_EQ(Setting->Scope, ENorvaSettingScope::Shared);
	EXPECT_EQ(Setting->ApplyMode, ENorvaSettingApplyMode::Immediate);
	EXPECT_EQ(Setting->NetworkShare, ENorvaSettingNetworkShare::Off);
	EXPECT_FALSE(Setting->bNeedsConfirmation);
	EXPECT_FALSE(Setting->Cost.IsSet());
	EXPECT_EQ(Setting->GetBinding(), nullptr);
	EXPECT_TRUE(Setting->HasValue());

	// The binding is an instanced, reflected reference, so the collector keeps it with its setting.
	const FProperty* Binding = UNorvaSetting::StaticClass()->FindPropertyByName(FName("Binding"));
	ASSERT_NE(Binding, nullptr);
	EXPECT_TRUE(Binding->HasAnyPropertyFlags(CPF_InstancedReference));
	EXPECT_NE(UNorvaSetting::StaticClass()->FindFunctionByName(FName("GetPlatformNames")), nullptr);
}

struct FConditionCase
{
	const char* Kind; // "Toggle", "Slider", "Choice"
	const char* Current;
	ENorvaSettingComparison Comparison;
	const char* Value;
	bool bHolds;
};

class FConditionTest : public ::testing::TestWithParam<FConditionCase>
{
};

TEST_P(FConditionTest, HoldsAsTheTargetKindReadsIt)
{
	const FConditionCase& Case = GetParam();
	UNorvaSetting* Target = nullptr;
	if (FString(Case.Kind) == "Toggle")
	{
		Target = Make<UNorvaSettingToggle>();
	}
	else if (FString(Case.Kind) == "Slider")
	{
		Target = Make<UNorvaSettingSlider>();
	}
	else
	{
		UNorvaSettingChoice* Choice = Make<UNorvaSettingChoice>();
		Choice->Options = {Option("Low"), Option("High")};
		Target = Choice;
	}
	EXPECT_EQ(Target->EvaluateCondition(Case.Current, Condition(Case.Comparison, Case.Value), NoOptions), Case.bHolds)
		<< Case.Kind << " '" << Case.Current << "' vs '" << Case.Value << "'";
}

using C = ENorvaSettingComparison;
INSTANTIATE_TEST_SUITE_P(Table, FConditionTest,
	::testing::Values(
		// Thresholds need numbers on both sides; only sliders give numbers.
		FConditionCase{"Toggle", "true", C::Less, "2", false}, FConditionCase{"Toggle", "true", C::Greater, "0", false},
		FConditionCase{"Slider", "0.5", C::Less, "0.75", true}, FConditionCase{"Slider", "0.5", C::GreaterOrEqual, "0.5", true},
		FConditionCase{"Slider", "0.5", C::Greater, "0.5", false}, FConditionCase{"Slider", "0.5", C::LessOrEqual, " 0.5 ", true},
		FConditionCase{"Slider", "0.5", C::Less, "0,75", false}, FConditionCase{"Slider", "0.5", C::Less, "", false},
		FConditionCase{"Slider", "0.5", C::Less, "1e999", false}, FConditionCase{"Slider", "0,5", C::Less, "0.75", false},
		// The current value is read snapped: 0.333 counts as 0.35.
		FConditionCase{"Slider", "0.333", C::Greater, "0.34", true}, FConditionCase{"Choice", "High", C::Greater, "0", false},
		// Equality compares normal forms.
		FConditionCase{"Toggle", "1", C::Equal, "TRUE", true}, FConditionCase{"Toggle", "0", C::Equal, "true", false},
		FConditionCase{"Toggle", "0", C::NotEqual, "true", true}, FConditionCase{"Slider", "0.333", C::Equal, "0.35", true},
		FConditionCase{"Choice", "high", C::Equal, "HIGH", true}, FConditionCase{"Choice", "Low", C::NotEqual, "High", true},
		// A condition value that is no valid value never holds, not even as not-equal.
		FConditionCase{"Choice", "Low", C::NotEqual, "Medium", false}, FConditionCase{"Choice", "Low", C::Equal, "Medium", false},
		FConditionCase{"Toggle", "true", C::NotEqual, "yes", false},
		// A current value that does not normalise is not equal to anything.
		FConditionCase{"Choice", "Ultra", C::NotEqual, "Low", true}, FConditionCase{"Choice", "Ultra", C::Equal, "Low", false},
		// An unknown comparison never holds.
		FConditionCase{"Toggle", "true", ENorvaSettingComparison(99), "true", false}));

TEST(NorvaSettingDefinition, ConditionsUseTheOptionsTheModelResolved)
{
	UNorvaSettingChoice* Choice = Make<UNorvaSettingChoice>();
	Choice->bOptionsFromBinding = true;
	const TArray<FNorvaSettingOption> Resolved = {Option("de"), Option("fr")};
	EXPECT_TRUE(Choice->EvaluateCondition("DE", Condition(C::Equal, "de"), Resolved));
	EXPECT_FALSE(Choice->EvaluateCondition("de", Condition(C::NotEqual, "it"), Resolved));
}

TEST(NorvaSettingDefinition, ValuesMatchComparesNormalForms)
{
	const UNorvaSettingToggle* Toggle = Make<UNorvaSettingToggle>();
	EXPECT_TRUE(Toggle->ValuesMatch("1", " TRUE", NoOptions));
	EXPECT_FALSE(Toggle->ValuesMatch("1", "0", NoOptions));
	EXPECT_FALSE(Toggle->ValuesMatch("yes", "yes", NoOptions));
	const UNorvaSettingSlider* Slider = Make<UNorvaSettingSlider>();
	EXPECT_TRUE(Slider->ValuesMatch("0.351", "0.35", NoOptions));
	EXPECT_FALSE(Slider->ValuesMatch("0.4", "0.35", NoOptions));
	const UNorvaSettingAction* Action = Make<UNorvaSettingAction>();
	EXPECT_TRUE(Action->ValuesMatch("", " ", NoOptions));
}

struct FDefaultCase
{
	const char* Name;
	const char* DevicePlatform; // "" for None
	const char* BindingDefault; // null: the binding supplies none
	const char* Expected;
};

class FDefaultValueTest : public ::testing::TestWithParam<FDefaultCase>
{
};

TEST_P(FDefaultValueTest, FirstCandidateThatNormalisesWins)
{
	const FDefaultCase& Case = GetParam();
	UNorvaSettingSlider* Slider = Make<UNorvaSettingSlider>();
	Slider->DefaultValue = 0.2f;
	Slider->PlatformDefaults = {{FName("SteamDeck"), "0.9"}, {FName("windows"), "0.7"}, {FName("Linux"), "not a number"}};
	TFunction<bool(FString&)> Binding;
	if (Case.BindingDefault)
	{
		Binding = [Text = FString(Case.BindingDefault)](FString& Out) {
			Out = Text;
			return true;
		};
	}
	const FName Platform(FString(Case.Name).StartsWith(TEXT("Linux"), ESearchCase::CaseSensitive) ? "Linux" : FString(Case.Name).StartsWith(TEXT("Mac"), ESearchCase::CaseSensitive) ? "Mac" : "Windows");
	EXPECT_EQ(Slider->ChooseDefaultValue(Platform, FName(Case.DevicePlatform), NoOptions, Binding), Case.Expected) << Case.Name;
}

INSTANTIATE_TEST_SUITE_P(Table, FDefaultValueTest,
	::testing::Values(FDefaultCase{"WindowsOnSteamDeck", "SteamDeck", "0.1", "0.9"}, FDefaultCase{"WindowsDesktop", "", "0.1", "0.7"},
		FDefaultCase{"LinuxBadPlatformDefault", "", "0.1", "0.1"}, FDefaultCase{"MacBindingDefault", "", "0.43", "0.45"},
		FDefaultCase{"MacBadBindingDefault", "", "loud", "0.2"}, FDefaultCase{"MacNoBinding", "", nullptr, "0.2"}));

TEST(NorvaSettingDefinition, DefaultFallsBackToTheFirstOptionThenToTheKindsText)
{
	UNorvaSettingChoice* Choice = Make<UNorvaSettingChoice>();
	Choice->bOptionsFromBinding = true;
	Choice->DefaultOption = FName("Gone");
	const TArray<FNorvaSettingOption> Resolved = {Option("First"), Option("Second")};
	EXPECT_EQ(Choice->ChooseDefaultValue(FName("Windows"), NAME_None, Resolved, {}), "First");
	// The binding offered nothing: any name is accepted, so the kind's default stands.
	EXPECT_EQ(Choice->ChooseDefaultValue(FName("Windows"), NAME_None, NoOptions, {}), "Gone");
	Choice->DefaultOption = NAME_None;
	EXPECT_EQ(Choice->ChooseDefaultValue(FName("Windows"), NAME_None, NoOptions, {}), "");
}

TEST(NorvaSettingDefinition, PlatformsLimitWhereASettingExists)
{
	UNorvaSettingToggle* Setting = Make<UNorvaSettingToggle>();
	EXPECT_TRUE(Setting->ExistsOnPlatform(FName("Windows"), NAME_None));
	Setting->Platforms = {FName("SteamDeck")};
	EXPECT_FALSE(Setting->ExistsOnPlatform(FName("Windows"), NAME_None));
	EXPECT_TRUE(Setting->ExistsOnPlatform(FName("Windows"), FName("steamdeck")));
	Setting->Platforms = {FName("windows")};
	EXPECT_TRUE(Setting->ExistsOnPlatform(FName("Windows"), FName("SteamDeck")));
	EXPECT_FALSE(Setting->ExistsOnPlatform(FName("Linux"), NAME_None));

	const TArray<FName> Names = Setting->GetPlatformNames();
	ASSERT_FALSE(Names.IsEmpty());
	EXPECT_EQ(Names.Last(), FName("SteamDeck"));
	EXPECT_TRUE(Names.Contains(FName("Windows")));
}

TEST(NorvaSettingDefinition, KeywordListSplitsAtEveryKindOfComma)
{
	UNorvaSettingToggle* Setting = Make<UNorvaSettingToggle>();
	Setting->Keywords = FText::FromString("fps, frame rate\xEF\xBC\x8C" "vsync\xE3\x80\x81 ");
	TArray<FString> Words;
	for (const FText& Word : Setting->GetKeywordList())
	{
		Words.Add(Word.ToString());
	}
	EXPECT_EQ(Words, (TArray<FString>{"fps", "frame rate", "vsync"}));

	Setting->Keywords = FText::FromString("\xE3\x80\x80" "gamma\xD8\x8C,, \t ,contrast\xC2\xA0");
	Words.Reset();
	for (const FText& Word : Setting->GetKeywordList())
	{
		Words.Add(Word.ToString());
	}
	EXPECT_EQ(Words, (TArray<FString>{"gamma", "contrast"}));
	Setting->Keywords = FText::GetEmpty();
	EXPECT_TRUE(Setting->GetKeywordList().IsEmpty());
}

TEST(NorvaSettingDefinition, DisplayNameOrTagFallsBackToTheTagThenTheObjectName)
{
	UNorvaSettingToggle* Setting = NewObject<UNorvaSettingToggle>(GetTransientPackage(), FName("LabelProbe"));
	EXPECT_EQ(Setting->GetDisplayNameOrTag().ToString(), "LabelProbe");
	Setting->Tag = NorvaSettingsTags::Audio_Mono;
	EXPECT_EQ(Setting->GetDisplayNameOrTag().ToString(), "Norva.Settings.Audio.Mono");
	Setting->DisplayName = FText::FromString("Mono Audio");
	EXPECT_EQ(Setting->GetDisplayNameOrTag().ToString(), "Mono Audio");
	EXPECT_TRUE(Setting->IsToggle());
	EXPECT_FALSE(Make<UNorvaSettingSlider>()->IsToggle());
}

TEST(NorvaSettingDefinition, OnlyTaggedTogglesSlidersAndOwnChoicesGoOverTheNetwork)
{
	UNorvaSettingToggle* Toggle = Make<UNorvaSettingToggle>();
	EXPECT_FALSE(Toggle->CanShareOverNetwork()); // no tag
	Toggle->Tag = NorvaSettingsTags::Audio_Mono;
	EXPECT_TRUE(Toggle->CanShareOverNetwork());
	EXPECT_FALSE(Toggle->IsNetworkShared());
	Toggle->NetworkShare = ENorvaSettingNetworkShare::Server;
	EXPECT_TRUE(Toggle->IsNetworkShared());

	FString Normal;
	EXPECT_TRUE(Toggle->NormalizeSharedValue("1", Normal));
	EXPECT_EQ(Normal, "true");
	// 65 characters are refused even though the toggle would read them.
	EXPECT_FALSE(Toggle->NormalizeSharedValue(FString(64, ' ') + "1", Normal));
	EXPECT_TRUE(Toggle->NormalizeSharedValue(FString(63, ' ') + "1", Normal));

	UNorvaSettingChoice* Choice = Make<UNorvaSettingChoice>();
	Choice->Tag = NorvaSettingsTags::Audio_OutputMode;
	Choice->Options = {Option("Auto"), Option("Stereo")};
	EXPECT_TRUE(Choice->NormalizeSharedValue("stereo", Normal));
	EXPECT_EQ(Normal, "Stereo");
	Choice->bOptionsFromBinding = true;
	Choice->NetworkShare = ENorvaSettingNetworkShare::AllPlayers;
	EXPECT_FALSE(Choice->CanShareOverNetwork());
	EXPECT_FALSE(Choice->IsNetworkShared());
	EXPECT_FALSE(Choice->NormalizeSharedValue("Stereo", Normal));

	UNorvaSettingKeyBinding* Key = Make<UNorvaSettingKeyBinding>();
	Key->Tag = NorvaSettingsTags::Controls_KeyMappings;
	EXPECT_FALSE(Key->CanShareOverNetwork());
	UNorvaSettingAction* Action = Make<UNorvaSettingAction>();
	Action->Tag = NorvaSettingsTags::Graphics_AutoDetect;
	EXPECT_FALSE(Action->CanShareOverNetwork());
}

TEST(NorvaSettingDefinition, SettingCostFollowsOptionCostsThenTheSettingsCost)
{
	FNorvaSettingsCost High;
	High.GraphicsCard = ENorvaSettingsCostLevel::High;
	FNorvaSettingsCost Low;
	Low.Processor = ENorvaSettingsCostLevel::Low;

	UNorvaSettingChoice* Choice = Make<UNorvaSettingChoice>();
	Choice->OptionCosts = {{FName("Epic"), High}};
	TOptional<FNorvaSettingCostInfo> Info = NorvaSettings::GetSettingCost(Choice, "epic", FText::FromString("Epic label"));
	ASSERT_TRUE(Info.IsSet());
	EXPECT_EQ(Info->Kind, ENorvaSettingCostKind::Option);
	EXPECT_EQ(Info->Label.ToString(), "Epic label");
	EXPECT_EQ(Info->Cost, High);
	// A value without an entry still gives an Option cost: the setting's own, even when none is set.
	Info = NorvaSettings::GetSettingCost(Choice, "Low", FText::GetEmpty());
	ASSERT_TRUE(Info.IsSet());
	EXPECT_EQ(Info->Kind, ENorvaSettingCostKind::Option);
	EXPECT_FALSE(Info->Cost.IsSet());

	UNorvaSettingToggle* Toggle = Make<UNorvaSettingToggle>();
	EXPECT_FALSE(NorvaSettings::GetSettingCost(Toggle, "true", FText::GetEmpty()).IsSet());
	Toggle->Cost = Low;
	Info = NorvaSettings::GetSettingCost(Toggle, "true", FText::FromString("ignored"));
	ASSERT_TRUE(Info.IsSet());
	EXPECT_EQ(Info->Kind, ENorvaSettingCostKind::Toggle);
	EXPECT_TRUE(Info->Label.IsEmpty());
	EXPECT_EQ(Info->Cost, Low);

	UNorvaSettingSlider* Slider = Make<UNorvaSettingSlider>();
	Slider->Cost = High;
	EXPECT_EQ(NorvaSettings::GetSettingCost(Slider, "0.5", FText::GetEmpty())->Kind, ENorvaSettingCostKind::Slider);
	UNorvaSettingChoice* Plain = Make<UNorvaSettingChoice>();
	Plain->Cost = High;
	EXPECT_EQ(NorvaSettings::GetSettingCost(Plain, "Low", FText::GetEmpty())->Kind, ENorvaSettingCostKind::Other);
	EXPECT_FALSE(NorvaSettings::GetSettingCost(nullptr, "", FText::GetEmpty()).IsSet());
}

// ---------------------------------------------------------------------------
// Binding interface

TEST(NorvaSettingBindingInterface, ABindingThatOverridesNothingIsNeutral)
{
	UNorvaSettingBinding* Binding = Make<UNorvaSettingsTestNeutralBinding>();
	FNorvaSettingContext Context;
	FString Value = "kept";
	EXPECT_FALSE(Binding->IsKeptOnReset());
	EXPECT_FALSE(Binding->IsHoldOrToggle());
	EXPECT_FALSE(Binding->IsSavedElsewhere());
	EXPECT_TRUE(Binding->CanKeepValueForNextStart());
	EXPECT_FALSE(Binding->CallReadValue(Context, Value));
	EXPECT_FALSE(Binding->CallGetDefaultValue(Context, Value));
	EXPECT_EQ(Value, "kept");
	Binding->CallApplyValue(Context, "x");
	EXPECT_TRUE(Binding->CallIsSupported(Context));
	TArray<FNorvaSettingOption> Options;
	EXPECT_FALSE(Binding->CallGetOptions(Context, Options));
	EXPECT_FALSE(Binding->CallStoreValueForNextStart(Context, "x"));
	EXPECT_TRUE(Binding->CallHasSavedValue(Context));
	TArray<FNorvaSettingFact> Facts;
	Binding->CallGetFacts(Context, "x", Facts);
	EXPECT_TRUE(Facts.IsEmpty());
	EXPECT_TRUE(Binding->CallGetRestartText(Context, "x").IsEmpty());
	EXPECT_FALSE(Binding->CallIsRestartNeeded(Context));
	FText Reason = FText::FromString("stale");
	EXPECT_FALSE(Binding->CallGetLockReason(Context, Reason));
	EXPECT_TRUE(Reason.IsEmpty());
	EXPECT_TRUE(Binding->CallGetFallbackDisplayName(Context).IsEmpty());
	EXPECT_TRUE(Binding->CallGetFallbackDescription(Context).IsEmpty());
	FText Label = FText::FromString("stale");
	bool bAvailable = true;
	Binding->CallGetValueTest(Context, "x", Label, bAvailable);
	EXPECT_TRUE(Label.IsEmpty());
	EXPECT_FALSE(bAvailable);
	EXPECT_TRUE(Binding->CallGetActionStatusText(Context).IsEmpty());
	TMap<FGameplayTag, FString> Proposed;
	Binding->CallProposeValues(Context, {}, Proposed);
	EXPECT_TRUE(Proposed.IsEmpty());
	TArray<FNorvaSettingsCoreSetupProblem> Problems;
	Binding->ValidateSetup(nullptr, FText::GetEmpty(), Problems);
	EXPECT_TRUE(Problems.IsEmpty());
	TArray<FSoftObjectPath> Audio;
	Binding->CollectAudioObjects(Audio);
	EXPECT_TRUE(Audio.IsEmpty());
	EXPECT_TRUE(UNorvaSettingBinding::StaticClass()->HasAnyClassFlags(CLASS_Abstract));
}

TEST(NorvaSettingBindingInterface, WrappersSetTheContextForOneCallAndRestoreTheOuterOne)
{
	UNorvaSettingsTestProbeBinding* Binding = Make<UNorvaSettingsTestProbeBinding>();
	FNorvaSettingContext Outer;
	FNorvaSettingContext Inner;
	Binding->Inner = &Inner;
	FString Value;
	EXPECT_TRUE(Binding->CallReadValue(Outer, Value));
	EXPECT_EQ(Value, "read");
	// Outer call, nested call, back in the outer call.
	ASSERT_EQ(Binding->Seen.Num(), 3);
	EXPECT_EQ(Binding->Seen[0], &Outer);
	EXPECT_EQ(Binding->Seen[1], &Inner);
	EXPECT_EQ(Binding->Seen[2], &Outer);

	// The two clearing wrappers clear their outputs before the call; the others leave them.
	Binding->Seen.Reset();
	FText Label = FText::FromString("stale");
	bool bAvailable = true;
	Binding->CallGetValueTest(Outer, "0.5", Label, bAvailable);
	ASSERT_EQ(Binding->Seen.Num(), 1);
	EXPECT_EQ(Binding->Seen[0], &Outer);
	FText Reason = FText::FromString("stale");
	EXPECT_FALSE(Binding->CallGetLockReason(Outer, Reason));
	TArray<FNorvaSettingFact> Facts(1);
	Binding->CallGetFacts(Outer, "0.5", Facts);
	ASSERT_EQ(Facts.Num(), 2);
	EXPECT_EQ(Facts[1].Text.ToString(), "0.5");
}

TEST(NorvaSettingBindingInterface, OtherSettingValuesAreReadableOnlyDuringACall)
{
	UNorvaSettingsTestProbeBinding* Binding = Make<UNorvaSettingsTestProbeBinding>();
	FTestValueSource Source;
	Source.Values.Add(NorvaSettingsTags::Audio_Master, "0.8");
	Source.Values.Add(NorvaSettingsTags::Controls_Vibration, "0.3");

	FString Value = "untouched";
	EXPECT_FALSE(Binding->GetOtherSettingValue(NorvaSettingsTags::Audio_Master, Value));
	EXPECT_EQ(Value, "untouched");

	FNorvaSettingContext Context;
	Context.ValueSource = &Source;
	EXPECT_TRUE(Binding->CallGetDefaultValue(Context, Value));
	EXPECT_EQ(Value, "0.8");

	// Without a value source the read fails even during a call.
	FNorvaSettingContext NoSource;
	Binding->bDefaultFound = true;
	EXPECT_FALSE(Binding->CallGetDefaultValue(NoSource, Value));
	EXPECT_FALSE(Binding->bDefaultFound);

	// The context's own lookups forward to the source; a null class is refused before it.
	FString Read;
	EXPECT_TRUE(Context.GetSettingValueByBinding(UNorvaSettingVibrationBinding::StaticClass(), Read));
	EXPECT_EQ(Read, "0.3");
	const int32 ReadsBefore = Source.Reads;
	EXPECT_FALSE(Context.GetAppliedSettingValueByBinding(nullptr, Read));
	EXPECT_FALSE(Context.GetRunningSettingValueByBinding(nullptr, Read));
	EXPECT_EQ(Source.Reads, ReadsBefore);
	EXPECT_TRUE(Context.GetRunningSettingValue(NorvaSettingsTags::Audio_Master, Read));
	EXPECT_FALSE(NoSource.GetSettingValue(NorvaSettingsTags::Audio_Master, Read));
}

TEST(NorvaSettingBindingInterface, OwningSettingIsTheNearestSettingOuter)
{
	UNorvaSettingsTestProbeBinding* Loose = Make<UNorvaSettingsTestProbeBinding>();
	EXPECT_EQ(Loose->GetOwningSetting(), nullptr);

	UNorvaSettingSlider* Setting = Make<UNorvaSettingSlider>();
	UNorvaSettingsTestProbeBinding* Owned = NewObject<UNorvaSettingsTestProbeBinding>(Setting, FName("Binding"));
	Setting->SetBinding(Owned);
	EXPECT_EQ(Owned->GetOwningSetting(), Setting);
	EXPECT_EQ(Setting->GetBinding(), Owned);
}

TEST(NorvaSettingBindingInterface, ABindingHasAWorldOnlyDuringACallWithAGameInstance)
{
	const FScopedTestProject Project;
	FEngineLoop Loop;
	FEngineLoop::FInitOptions Options;
	Options.bCreateInitialPlayer = false;
	ASSERT_TRUE(Loop.Init(Options));
	ASSERT_NE(Loop.GetWorld(), nullptr);

	UNorvaSettingsTestProbeBinding* Binding = Make<UNorvaSettingsTestProbeBinding>();
	EXPECT_EQ(Binding->GetWorld(), nullptr);
	FNorvaSettingContext Context;
	Context.GameInstance = Loop.GetGameInstance();
	Binding->CallApplyValue(Context, "0.5");
	EXPECT_EQ(Binding->WorldDuringCall, Loop.GetWorld());
	EXPECT_EQ(Binding->GetWorld(), nullptr);

	// A context without a game instance gives no world, even during a call.
	Binding->CallApplyValue(FNorvaSettingContext(), "0.5");
	EXPECT_EQ(Binding->WorldDuringCall, nullptr);

	// Nor does the class default object.
	UNorvaSettingsTestProbeBinding* Default = GetMutableDefault<UNorvaSettingsTestProbeBinding>();
	Default->CallApplyValue(Context, "0.5");
	EXPECT_EQ(Default->WorldDuringCall, nullptr);

	Loop.Exit();
}

// ---------------------------------------------------------------------------
// Binding classes the runtime tests by class

TEST(NorvaSettingBindingClasses, DeriveFromTheirBasesUnderTheSettingsModule)
{
	struct FCase
	{
		UClass* Class;
		UClass* Base;
		const char* Path;
	};
	for (const FCase& Case :
		{FCase{UNorvaSettingKeyMappingsBinding::StaticClass(), UNorvaSettingBinding::StaticClass(), "/Script/NorvaSettings.NorvaSettingKeyMappingsBinding"},
			FCase{UNorvaSettingEnhancedInputKeyBinding::StaticClass(), UNorvaSettingBinding::StaticClass(),
				"/Script/NorvaSettings.NorvaSettingEnhancedInputKeyBinding"},
			FCase{UNorvaSettingSubtitleLanguageBinding::StaticClass(), UNorvaSettingBinding::StaticClass(),
				"/Script/NorvaSettings.NorvaSettingSubtitleLanguageBinding"},
			FCase{UNorvaSettingAccessibilitySetupBinding::StaticClass(), UNorvaSettingEngineBinding::StaticClass(),
				"/Script/NorvaSettings.NorvaSettingAccessibilitySetupBinding"},
			FCase{UNorvaSettingVibrationBinding::StaticClass(), UNorvaSettingBinding::StaticClass(), "/Script/NorvaSettings.NorvaSettingVibrationBinding"},
			FCase{UNorvaSettingScalabilityGroupBinding::StaticClass(), UNorvaSettingGameUserSettingsBinding::StaticClass(),
				"/Script/NorvaSettings.NorvaSettingScalabilityGroupBinding"},
			FCase{UNorvaSettingOverallQualityBinding::StaticClass(), UNorvaSettingGameUserSettingsBinding::StaticClass(),
				"/Script/NorvaSettings.NorvaSettingOverallQualityBinding"},
			FCase{UNorvaSettingGameUserSettingsBinding::StaticClass(), UNorvaSettingEngineBinding::StaticClass(),
				"/Script/NorvaSettings.NorvaSettingGameUserSettingsBinding"}})
	{
		EXPECT_EQ(Case.Class->GetSuperClass(), Case.Base) << Case.Path;
		EXPECT_EQ(Case.Class->GetPathName(), Case.Path);
		EXPECT_EQ(FindObject<UClass>(nullptr, Case.Path), Case.Class);
		EXPECT_TRUE(Case.Class->IsChildOf(UNorvaSettingBinding::StaticClass()));
	}
	EXPECT_TRUE(UNorvaSettingEngineBinding::StaticClass()->HasAnyClassFlags(CLASS_Abstract));
	EXPECT_TRUE(UNorvaSettingGameUserSettingsBinding::StaticClass()->HasAnyClassFlags(CLASS_Abstract));
	EXPECT_FALSE(UNorvaSettingVibrationBinding::StaticClass()->HasAnyClassFlags(CLASS_Abstract));
	// A setting holding a vibration binding is found by class, as the runtime asks.
	EXPECT_FALSE(Make<UNorvaSettingOverallQualityBinding>()->IsA(UNorvaSettingScalabilityGroupBinding::StaticClass()));
}

TEST(NorvaSettingBindingClasses, ScalabilityGroupIsAReflectedByteEnumDefaultingToShadow)
{
	UNorvaSettingScalabilityGroupBinding* Binding = Make<UNorvaSettingScalabilityGroupBinding>();
	EXPECT_EQ(Binding->Group, ENorvaSettingsScalabilityGroup::Shadow);
	EXPECT_EQ(uint8(ENorvaSettingsScalabilityGroup::Texture), 6);
	EXPECT_EQ(sizeof(ENorvaSettingsScalabilityGroup), 1u);

	const FProperty* Group = UNorvaSettingScalabilityGroupBinding::StaticClass()->FindPropertyByName(FName("Group"));
	ASSERT_NE(Group, nullptr);
	Binding->Group = ENorvaSettingsScalabilityGroup::Texture;
	FString Text;
	Group->ExportTextItem_Direct(Text, Group->ContainerPtrToValuePtr<void>(Binding), nullptr, Binding, PPF_None);
	EXPECT_EQ(Text, "Texture");

	const UEnum* Enum = StaticEnum<ENorvaSettingsScalabilityGroup>();
	ASSERT_NE(Enum, nullptr);
	EXPECT_EQ(Enum->GetPathName(), "/Script/NorvaSettings.ENorvaSettingsScalabilityGroup");
	EXPECT_EQ(Enum->GetValueByNameString("Landscape"), 10);
}
