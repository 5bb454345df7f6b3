/*
 * Ties graphics quality settings to the engine's scalability levels, one group at a time or all
 * groups together, and can propose values from a benchmark. Reads take the engine's current
 * levels, whereas writes change the pending set, so a read straight after a write need not show
 * the new level. Levels travel between methods as the names from GetScalabilityLevelName, which
 * also serve as option Ids, so reading, listing and proposing must keep using the same names.
 * Auto-detect changes no level itself; it only fills a map of proposed values for the settings it
 * is given.
 */
#include "Bindings/NorvaSettingQualityBindings.h"

#include "Bindings/NorvaSettingDisplayBindings.h"
#include "Definitions/NorvaSetting.h"
#include "Definitions/NorvaSettingKinds.h"
#include "Display/NorvaSettingsDisplay.h"
#include "Bindings/NorvaSettingsEngineServices.h"
#include "Vendor/NorvaSettingsVendorTypes.h"
#include "RHI.h"
#include "Scalability.h"
#include "Vendor/NorvaSettingsVendorDetection.h"

#define LOCTEXT_NAMESPACE "NorvaSettingsGraphicsBindings"

namespace
{
// Serves both as the option Id and as the text CommonLevelText returns, so a mixed state finds its
// row in the list.
const FName CustomQualityOption("Custom");

// Groups may differ in how many levels they have: counts of 4, 4 and 5 give 5. Starting at 1 keeps
// the list from ever being empty.
int32 GetLargestScalabilityLevelCount()
{
	int32 Count = 1;
	for (int32 Group = 0; Group < Scalability::NumGroups; ++Group)
	{
		Count = FMath::Max(Count, NorvaSettings::GetScalabilityLevelCount(Group));
	}
	return Count;
}

FString CommonLevelText(const Scalability::FQualityLevels& Levels)
{
	const TOptional<int32> Common = NorvaSettings::GetCommonScalabilityLevel(Levels);
	return Common ? NorvaSettings::GetScalabilityLevelName(*Common).ToString() : CustomQualityOption.ToString();
}
} // namespace

namespace NorvaSettings
{
// Compares each group with group 0 and stops at the first difference: 3, 3, 3 gives 3, while 3, 2,
// 3 gives an empty result. Callers must test the optional, not the number, because level 0 is a
// real level.
TOptional<int32> GetCommonScalabilityLevel(const Scalability::FQualityLevels& Levels)
{
	const int32 First = GetScalabilityGroupValue(Levels, 0);
	for (int32 Group = 1; Group < Scalability::NumGroups; ++Group)
	{
		if (GetScalabilityGroupValue(Levels, Group) != First)
		{
			return {};
		}
	}
	return First;
}

// A group without a level pointer is skipped silently, and the level is stored without a range
// check.
void SetScalabilityGroupValue(Scalability::FQualityLevels& Levels, int32 Group, int32 Level)
{
	if (int32* GroupLevel = Scalability::GetGroupLevel(Levels, Group))
	{
		*GroupLevel = Level;
	}
}

void AddQualityLevelOptions(int32 Count, TArray<FNorvaSettingOption>& OutOptions)
{
	for (int32 Level = 0; Level < Count; ++Level)
	{
		// Count goes along with the level because the engine picks the display name from both.
		OutOptions.Add({GetScalabilityLevelName(Level), Scalability::GetScalabilityNameFromQualityLevel(Level, Count)});
	}
}
} // namespace NorvaSettings

// ---------------------------------------------------------------------------
// UNorvaSettingScalabilityGroupBinding

FText UNorvaSettingScalabilityGroupBinding::GetTargetName() const
{
	return FText::Format(LOCTEXT("GroupTarget", "Scalability Group ({0})"), UEnum::GetDisplayValueAsText(Group));
}

TSubclassOf<UNorvaSetting> UNorvaSettingScalabilityGroupBinding::GetRequiredSettingClass() const
{
	return UNorvaSettingChoice::StaticClass();
}

bool UNorvaSettingScalabilityGroupBinding::ReadValue(const FNorvaSettingContext&, FString& OutValue)
{
	OutValue = NorvaSettings::GetScalabilityLevelName(NorvaSettings::GetScalabilityGroupValue(Scalability::GetQualityLevels(), int32(Group))).ToString();
	return true;
}

// Changes only this binding's group in the pending set; a value that does not parse leaves the set
// alone.
void UNorvaSettingScalabilityGroupBinding::ApplyValue(const FNorvaSettingContext&, const FString& Value)
{
	int32 Level = 0;
	if (NorvaSettings::ParseQualityLevel(Value, Level))
	{
		NorvaSettings::SetScalabilityGroupValue(NorvaSettings::GetPendingQualityLevels(), int32(Group), Level);
	}
}

bool UNorvaSettingScalabilityGroupBinding::GetOptions(const FNorvaSettingContext&, TArray<FNorvaSettingOption>& OutOptions)
{
	NorvaSettings::AddQualityLevelOptions(NorvaSettings::GetScalabilityLevelCount(int32(Group)), OutOptions);
	return true;
}

void UNorvaSettingScalabilityGroupBinding::GetFacts(const FNorvaSettingContext& Context, const FString&, TArray<FNorvaSettingFact>& InOutFacts)
{
	// Only the anti-aliasing group has a fact, since an upscaler that needs temporal AA overrides
	// that choice.
	if (Group != ENorvaSettingsScalabilityGroup::AntiAliasing)
	{
		return;
	}
	const FNorvaSettingsVendorProfile* Upscaler = NorvaSettings::FindActiveUpscalerProfile(this, Context);
	if (Upscaler && Upscaler->Upscaler.bNeedsTemporalAA)
	{
		InOutFacts.Add({ENorvaSettingFactStyle::Plain,
			FText::Format(LOCTEXT("NoEffectWithUpscaler", "No effect while {0} is the Upscaler."), Upscaler->Name)});
	}
}

// ---------------------------------------------------------------------------
// UNorvaSettingOverallQualityBinding

FText UNorvaSettingOverallQualityBinding::GetTargetName() const
{
	return LOCTEXT("OverallTarget", "Overall Graphics Quality");
}

TSubclassOf<UNorvaSetting> UNorvaSettingOverallQualityBinding::GetRequiredSettingClass() const
{
	return UNorvaSettingChoice::StaticClass();
}

bool UNorvaSettingOverallQualityBinding::ReadValue(const FNorvaSettingContext&, FString& OutValue)
{
	OutValue = CommonLevelText(Scalability::GetQualityLevels());
	return true;
}

void UNorvaSettingOverallQualityBinding::ApplyValue(const FNorvaSettingContext&, const FString& Value)
{
	int32 Level = 0;
	if (!NorvaSettings::ParseQualityLevel(Value, Level))
	{
		return;
	}
	// Every group, the resolution quality left as it is; a level beyond a group's count is kept as chosen.
	Scalability::FQualityLevels& Levels = NorvaSettings::GetPendingQualityLevels();
	for (int32 Group = 0; Group < Scalability::NumGroups; ++Group)
	{
		NorvaSettings::SetScalabilityGroupValue(Levels, Group, Level);
	}
}

bool UNorvaSettingOverallQualityBinding::GetOptions(const FNorvaSettingContext&, TArray<FNorvaSettingOption>& OutOptions)
{
	NorvaSettings::AddQualityLevelOptions(GetLargestScalabilityLevelCount(), OutOptions);
	// Custom is offered only while the current levels differ from one another, so the row can show
	// that state but a uniform one does not list it.
	if (!NorvaSettings::GetCommonScalabilityLevel(Scalability::GetQualityLevels()))
	{
		OutOptions.Add({CustomQualityOption, LOCTEXT("CustomQuality", "Custom")});
	}
	return true;
}

// ---------------------------------------------------------------------------
// UNorvaSettingAutoDetectBinding

FText UNorvaSettingAutoDetectBinding::GetTargetName() const
{
	return LOCTEXT("AutoDetectTarget", "Graphics Auto-Detect");
}

TSubclassOf<UNorvaSetting> UNorvaSettingAutoDetectBinding::GetRequiredSettingClass() const
{
	return UNorvaSettingAction::StaticClass();
}

// The Null interface draws nothing, so a benchmark there would have no graphics work to measure.
bool UNorvaSettingAutoDetectBinding::IsSupported(const FNorvaSettingContext&)
{
	const ERHIInterfaceType Interface = RHIGetInterfaceType();
	return Interface != ERHIInterfaceType::Null && Interface != ERHIInterfaceType::Hidden;
}

// Runs one benchmark and shares its result among the settings according to the class of their
// binding; settings with other bindings get no entry.
void UNorvaSettingAutoDetectBinding::ProposeValues(
	const FNorvaSettingContext&, const TArray<UNorvaSetting*>& Settings, TMap<FGameplayTag, FString>& OutValues)
{
	// Clamping before the cast matters: a negative scale becomes 1 instead of wrapping to a huge
	// unsigned number, and 50 becomes 10. The two factors of 1 leave the CPU and GPU results
	// unscaled.
	const Scalability::FQualityLevels Measured = Scalability::BenchmarkQualityLevels(uint32(FMath::Clamp(WorkScale, 1, 10)), 1.0f, 1.0f);

	FString ResolutionPreset;
	if (bProposeResolutionScale && Measured.ResolutionQuality > 0.0f)
	{
		const TArray<FNorvaSettingsResolutionPreset> Presets = NorvaSettings::GetResolutionPresets();
		const int32 Found = NorvaSettings::FindResolutionPreset(Presets, Measured.ResolutionQuality, true);
		// A negative index means no preset was found. The name then stays empty, and the loop
		// below proposes nothing for resolution scale.
		if (Found >= 0)
		{
			ResolutionPreset = Presets[size_t(Found)].Name.ToString();
		}
	}

	for (const UNorvaSetting* Setting : Settings)
	{
		// A null setting gives a null binding, and each cast then fails, so Setting->Tag is
		// reached only for a real setting.
		const UNorvaSettingBinding* Binding = Setting ? Setting->GetBinding() : nullptr;
		if (const UNorvaSettingScalabilityGroupBinding* GroupBinding = Cast<UNorvaSettingScalabilityGroupBinding>(Binding))
		{
			OutValues.FindOrAdd(Setting->Tag) =
				NorvaSettings::GetScalabilityLevelName(NorvaSettings::GetScalabilityGroupValue(Measured, int32(GroupBinding->Group))).ToString();
		}
		else if (Cast<UNorvaSettingOverallQualityBinding>(Binding))
		{
			// If the measured groups differ, the proposed text is Custom rather than a level.
			OutValues.Add(Setting->Tag, CommonLevelText(Measured));
		}
		else if (Cast<UNorvaSettingResolutionScaleBinding>(Binding) && !ResolutionPreset.IsEmpty())
		{
			OutValues.Add(Setting->Tag, ResolutionPreset);
		}
	}
}

#undef LOCTEXT_NAMESPACE
