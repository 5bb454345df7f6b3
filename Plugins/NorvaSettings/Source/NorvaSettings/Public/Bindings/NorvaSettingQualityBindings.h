#pragma once
// The quality bindings: the overall quality (one level for every scalability
// group), one scalability group, and the auto-detect action that runs the
// engine's hardware benchmark and proposes values for the other quality
// settings. The first two belong to the game-user-settings family: ApplyValue
// edits the batch's copy of the levels and the family's FinishApplying applies
// and saves them once. Values are level names ("Low" ... "Cinematic",
// "Level<N>" above). Game thread only.

#include "CoreMinimal.h"
#include "Bindings/NorvaSettingBindingBases.h"
#include "NorvaSettingQualityBindings.generated.h"

namespace Scalability
{
struct FQualityLevels;
}

/** The scalability groups of the engine's quality levels, in the order of its quality record. */
UENUM(BlueprintType)
enum class ENorvaSettingsScalabilityGroup : uint8
{
	ViewDistance = 0,
	AntiAliasing = 1,
	Shadow = 2,
	GlobalIllumination = 3,
	Reflection = 4,
	PostProcess = 5,
	Texture = 6,
	Effects = 7,
	Foliage = 8,
	Shading = 9,
	Landscape = 10,
};

namespace NorvaSettings
{
/** The ViewDistance level when every group has that level; unset when they differ. */
TOptional<int32> GetCommonScalabilityLevel(const Scalability::FQualityLevels& Levels);
/** Sets one group's level (0 view distance ... 10 landscape); any other number changes nothing. */
void SetScalabilityGroupValue(Scalability::FQualityLevels& Levels, int32 Group, int32 Level);
/** One option per level from 0 to Count - 1: the level name, labelled as the engine labels a level of Count levels. */
void AddQualityLevelOptions(int32 Count, TArray<FNorvaSettingOption>& OutOptions);
} // namespace NorvaSettings

/** One scalability group's level. */
UCLASS(EditInlineNew, DefaultToInstanced, CollapseCategories)
class UNorvaSettingScalabilityGroupBinding : public UNorvaSettingGameUserSettingsBinding
{
	GENERATED_BODY()

public:
	/** The group this binding changes. */
	UPROPERTY(EditAnywhere, BlueprintReadOnly)
	ENorvaSettingsScalabilityGroup Group = ENorvaSettingsScalabilityGroup::Shadow;

	FText GetTargetName() const override;
	TSubclassOf<UNorvaSetting> GetRequiredSettingClass() const override;
	bool ProvidesOptions() const override { return true; }
	/** The group's level in the engine's live levels. */
	bool ReadValue(const FNorvaSettingContext& Context, FString& OutValue) override;
	void ApplyValue(const FNorvaSettingContext& Context, const FString& Value) override;
	bool GetOptions(const FNorvaSettingContext& Context, TArray<FNorvaSettingOption>& OutOptions) override;
	/** Anti-aliasing only: no effect while a vendor upscaler takes the temporal upscaler's place. */
	void GetFacts(const FNorvaSettingContext& Context, const FString& Value, TArray<FNorvaSettingFact>& InOutFacts) override;
};

/** Every group at one level; "Custom" while the groups differ. */
UCLASS(EditInlineNew, DefaultToInstanced, CollapseCategories)
class UNorvaSettingOverallQualityBinding : public UNorvaSettingGameUserSettingsBinding
{
	GENERATED_BODY()

public:
	FText GetTargetName() const override;
	TSubclassOf<UNorvaSetting> GetRequiredSettingClass() const override;
	bool ProvidesOptions() const override { return true; }
	bool ReadValue(const FNorvaSettingContext& Context, FString& OutValue) override;
	void ApplyValue(const FNorvaSettingContext& Context, const FString& Value) override;
	bool GetOptions(const FNorvaSettingContext& Context, TArray<FNorvaSettingOption>& OutOptions) override;
};

/** The action that measures the machine and proposes quality values; changes nothing itself. */
UCLASS(EditInlineNew, DefaultToInstanced, CollapseCategories)
class UNorvaSettingAutoDetectBinding : public UNorvaSettingEngineBinding
{
	GENERATED_BODY()

public:
	/** How much work the benchmark does, used within 1 to 10. */
	UPROPERTY(EditAnywhere, BlueprintReadOnly)
	int32 WorkScale = 10;

	/** Also propose a resolution scale (the nearest preset to the benchmark's resolution quality). */
	UPROPERTY(EditAnywhere, BlueprintReadOnly)
	bool bProposeResolutionScale = true;

	FText GetTargetName() const override;
	TSubclassOf<UNorvaSetting> GetRequiredSettingClass() const override;
	/** Hidden when the engine cannot render (the null graphics interface, or none). */
	bool IsSupported(const FNorvaSettingContext& Context) override;
	void ProposeValues(const FNorvaSettingContext& Context, const TArray<UNorvaSetting*>& Settings, TMap<FGameplayTag, FString>& OutValues) override;
};
