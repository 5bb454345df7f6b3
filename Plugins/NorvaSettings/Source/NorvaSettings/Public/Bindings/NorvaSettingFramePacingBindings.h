#pragma once
// The frame-generation and latency-reduction bindings over the vendor
// profiles: Frame Generation is "Off" or one mode of one vendor's frame
// generation ("<Profile>_<Mode>"), Latency Reduction "Off", "On" or "Boost".
// Both write console variables (or switch the engine's latency handlers) when
// applied, and write the same values again, forced, once the game instance's
// viewport exists (a plug-in that builds its state with the viewport would
// miss the first write). Game thread only.

#include "CoreMinimal.h"
#include "Bindings/NorvaSettingBindingBases.h"
#include "Vendor/NorvaSettingsVendorTypes.h"
#include "NorvaSettingFramePacingBindings.generated.h"

class UGameInstance;

/** A profile and one of its frame-generation modes, or neither. */
struct FNorvaSettingsFrameGenerationChoice
{
	const FNorvaSettingsVendorProfile* Profile = nullptr;
	const FNorvaSettingsVendorFrameGenerationMode* Mode = nullptr;
};

namespace NorvaSettings
{
/** "<Profile Id>_<Mode Id>" as one name. */
FName MakeFrameGenerationOptionId(const FNorvaSettingsVendorProfile& Profile, const FNorvaSettingsVendorFrameGenerationMode& Mode);
/** The profile and mode whose option Id equals Value (ignoring case); neither for "Off" or a mode no profile has. */
FNorvaSettingsFrameGenerationChoice FindFrameGenerationMode(const TArray<FNorvaSettingsVendorProfile>& Profiles, const FString& Value);
/** Different texts (exact) of which at least one names a mode of a profile that switches only at a restart. */
bool IsFrameGenerationRestartNeeded(const TArray<FNorvaSettingsVendorProfile>& Profiles, const FString& A, const FString& B);
/** "{Label} needs {Requirement}." */
FText MakeNeedsText(const FText& Label, const FText& Requirement);

/**
 * Runs Callback once the game instance's viewport exists. While the game
 * instance has no viewport yet the callback waits (replacing one that waits
 * for the same game instance and binding) on an every-frame core ticker;
 * without a game instance, or once the viewport exists, it is dropped
 * unrun (the caller's own write was the effective one). Waiting callbacks of
 * a game instance that is gone are dropped.
 */
void DeferReapply(UGameInstance* GameInstance, const UNorvaSettingBinding* Binding, TFunction<void()> Callback);
/** Module stop: drops every waiting callback and the ticker. */
void RemoveDeferredReapplies();
} // namespace NorvaSettings

/** "Off" or a frame-generation option Id. */
UCLASS(EditInlineNew, DefaultToInstanced, CollapseCategories)
class UNorvaSettingFrameGenerationBinding : public UNorvaSettingVendorBinding
{
	GENERATED_BODY()

public:
	FText GetTargetName() const override;
	TSubclassOf<UNorvaSetting> GetRequiredSettingClass() const override;
	bool ProvidesOptions() const override { return true; }
	void ValidateSetup(const UNorvaSetting* Setting, const FText& SettingName, TArray<FNorvaSettingsCoreSetupProblem>& Problems) const override;
	/** A saved mode that is not offered here (another card, another swap-chain holder) is applied as "Off". */
	void ApplyValue(const FNorvaSettingContext& Context, const FString& Value) override;
	bool IsSupported(const FNorvaSettingContext& Context) override;
	bool GetOptions(const FNorvaSettingContext& Context, TArray<FNorvaSettingOption>& OutOptions) override;
	void GetFacts(const FNorvaSettingContext& Context, const FString& Value, TArray<FNorvaSettingFact>& InOutFacts) override;
	FText GetRestartText(const FNorvaSettingContext& Context, const FString& Value) override;
	bool IsRestartNeeded(const FNorvaSettingContext& Context) override;
	bool GetLockReason(const FNorvaSettingContext& Context, FText& OutReason) override;
};

/** "Off", "On" or "Boost", through the first available latency profile. */
UCLASS(EditInlineNew, DefaultToInstanced, CollapseCategories)
class UNorvaSettingLatencyReductionBinding : public UNorvaSettingVendorBinding
{
	GENERATED_BODY()

public:
	FText GetTargetName() const override;
	TSubclassOf<UNorvaSetting> GetRequiredSettingClass() const override;
	bool ProvidesOptions() const override { return true; }
	void ValidateSetup(const UNorvaSetting* Setting, const FText& SettingName, TArray<FNorvaSettingsCoreSetupProblem>& Problems) const override;
	void ApplyValue(const FNorvaSettingContext& Context, const FString& Value) override;
	bool IsSupported(const FNorvaSettingContext& Context) override;
	bool GetOptions(const FNorvaSettingContext& Context, TArray<FNorvaSettingOption>& OutOptions) override;
	void GetFacts(const FNorvaSettingContext& Context, const FString& Value, TArray<FNorvaSettingFact>& InOutFacts) override;
};
