#pragma once
// The binding classes that the settings runtime tests by class: the key
// mappings list and one Enhanced Input key (with the other control
// bindings in their own header), the subtitle language, the
// accessibility-setup action (in the accessibility header), controller vibration, and the quality and
// upscaler bindings (in their own headers). The runtime relies only on their
// identity (and on the scalability group's Group); what each one does comes
// with the engine-feature bindings.

#include "CoreMinimal.h"
#include "Bindings/NorvaSettingBinding.h"
#include "Bindings/NorvaSettingAccessibilityBindings.h"
#include "Bindings/NorvaSettingBindingBases.h"
#include "Bindings/NorvaSettingControlBindings.h"
#include "Bindings/NorvaSettingQualityBindings.h"
#include "Bindings/NorvaSettingUpscalerBindings.h"
#include "Vendor/NorvaSettingsVendorTypes.h"
#include "NorvaSettingBindingClasses.generated.h"

/** Binding of the subtitle-language setting (a culture, or "MatchText"). */
UCLASS(EditInlineNew, DefaultToInstanced, CollapseCategories)
class UNorvaSettingSubtitleLanguageBinding : public UNorvaSettingBinding
{
	GENERATED_BODY()

public:
	/** The setting must be a Choice that takes its options from the binding. */
	void ValidateSetup(const UNorvaSetting* Setting, const FText& SettingName, TArray<FNorvaSettingsCoreSetupProblem>& Problems) const override;
	/** Loads the culture's texts ahead of use; subtitles are translated when shown. */
	void ApplyValue(const FNorvaSettingContext& Context, const FString& Value) override;
	/** "MatchText": subtitles follow the text language. */
	bool GetDefaultValue(const FNorvaSettingContext& Context, FString& OutValue) override;
	/** Offered with more than one culture and while something uses the setting. */
	bool IsSupported(const FNorvaSettingContext& Context) override;
	/** "MatchText", then the cultures with game texts by display name. */
	bool GetOptions(const FNorvaSettingContext& Context, TArray<FNorvaSettingOption>& OutOptions) override;
	void GetFacts(const FNorvaSettingContext& Context, const FString& Value, TArray<FNorvaSettingFact>& InOutFacts) override;
};

/** Binding of the controller-vibration strength, 0 (off) to 1 (the controller's full strength). */
UCLASS(EditInlineNew, DefaultToInstanced, CollapseCategories)
class UNorvaSettingVibrationBinding : public UNorvaSettingBinding
{
	GENERATED_BODY()

public:
	/** Kind Slider, per player; warns of a range beyond 0..1 and of a setting that does not apply at once. */
	void ValidateSetup(const UNorvaSetting* Setting, const FText& SettingName, TArray<FNorvaSettingsCoreSetupProblem>& Problems) const override;
	/** Sets the controller's force-feedback strength (see FNorvaSettingsVibrationPreview::ApplyStrength). */
	void ApplyValue(const FNorvaSettingContext& Context, const FString& Value) override;
	/** Offered to every local player. */
	bool IsSupported(const FNorvaSettingContext& Context) override;
	/** "Test", available while the value reads as a number above 0. */
	void GetValueTest(const FNorvaSettingContext& Context, const FString& Value, FText& OutLabel, bool& bOutAvailable) override;
	/** A pulse at the value's strength through the player's vibration preview. */
	void PlayValuePreview(const FNorvaSettingContext& Context, const FString& Value) override;
	void PreviewPendingValue(const FNorvaSettingContext& Context, const FString& Value) override;
};
