#pragma once
// The upscaler settings: which upscaler runs (the game's default, the
// engine's own or a vendor's), the active vendor upscaler's quality mode and
// its denoiser for ray-traced lighting. The three values act on one shared
// set of console variables, so none of them writes anything when its own
// value is applied: each one's FinishApplying runs the whole upscaler
// application, which reads the applied values of all of them (and of the
// anti-aliasing and ray-tracing settings) and writes only what changed, so
// the later runs of a batch write nothing. Game thread only.

#include "CoreMinimal.h"
#include "Math/IntPoint.h"
#include "Bindings/NorvaSettingBindingBases.h"
#include "Vendor/NorvaSettingsVendorTypes.h"
#include "NorvaSettingUpscalerBindings.generated.h"

/** Binding of the upscaler choice ("Default", "Engine" or a vendor profile's Id); a game may list its own vendor profiles here. */
UCLASS(EditInlineNew, DefaultToInstanced, CollapseCategories)
class UNorvaSettingUpscalerBinding : public UNorvaSettingVendorBinding
{
	GENERATED_BODY()

public:
	/** The game's own profiles; empty means the built-in table. */
	UPROPERTY(EditAnywhere, BlueprintReadOnly)
	TArray<FNorvaSettingsVendorProfile> Profiles;

	FText GetTargetName() const override;
	TSubclassOf<UNorvaSetting> GetRequiredSettingClass() const override;
	bool ProvidesOptions() const override;
	void ValidateSetup(const UNorvaSetting* Setting, const FText& SettingName, TArray<FNorvaSettingsCoreSetupProblem>& Problems) const override;
	/** An upscaler of the profiles in use can run here (the profiles' setup problems are reported again first). */
	bool IsSupported(const FNorvaSettingContext& Context) override;
	/** "Default", "Engine" ("Built-in"), then each available vendor in profile order. */
	bool GetOptions(const FNorvaSettingContext& Context, TArray<FNorvaSettingOption>& OutOptions) override;
	/** The upscaler application; then the first value applied in this process is recorded. */
	void FinishApplying(const FNorvaSettingContext& Context) override;
	void GetFacts(const FNorvaSettingContext& Context, const FString& Value, TArray<FNorvaSettingFact>& InOutFacts) override;
	FText GetRestartText(const FNorvaSettingContext& Context, const FString& Value) override;
	/** Switching from the first value applied in this process to the applied one needs a restart for either vendor. */
	bool IsRestartNeeded(const FNorvaSettingContext& Context) override;
};

/** Binding of the active vendor upscaler's quality mode (a quality Id of its profile). */
UCLASS(EditInlineNew, DefaultToInstanced, CollapseCategories)
class UNorvaSettingUpscalerQualityBinding : public UNorvaSettingVendorBinding
{
	GENERATED_BODY()

public:
	FText GetTargetName() const override;
	TSubclassOf<UNorvaSetting> GetRequiredSettingClass() const override;
	bool ProvidesOptions() const override;
	void ValidateSetup(const UNorvaSetting* Setting, const FText& SettingName, TArray<FNorvaSettingsCoreSetupProblem>& Problems) const override;
	bool IsSupported(const FNorvaSettingContext& Context) override;
	bool GetOptions(const FNorvaSettingContext& Context, TArray<FNorvaSettingOption>& OutOptions) override;
	void FinishApplying(const FNorvaSettingContext& Context) override;
	/** The render size against the output size. */
	void GetFacts(const FNorvaSettingContext& Context, const FString& Value, TArray<FNorvaSettingFact>& InOutFacts) override;
};

/** Binding of the active vendor upscaler's denoiser for ray-traced lighting (a toggle). */
UCLASS(EditInlineNew, DefaultToInstanced, CollapseCategories)
class UNorvaSettingUpscalerDenoisingBinding : public UNorvaSettingVendorBinding
{
	GENERATED_BODY()

public:
	FText GetTargetName() const override;
	TSubclassOf<UNorvaSetting> GetRequiredSettingClass() const override;
	void ValidateSetup(const UNorvaSetting* Setting, const FText& SettingName, TArray<FNorvaSettingsCoreSetupProblem>& Problems) const override;
	bool IsSupported(const FNorvaSettingContext& Context) override;
	void FinishApplying(const FNorvaSettingContext& Context) override;
	void GetFacts(const FNorvaSettingContext& Context, const FString& Value, TArray<FNorvaSettingFact>& InOutFacts) override;
	/** A denoiser that needs ray tracing is locked while ray tracing is off or cannot run. */
	bool GetLockReason(const FNorvaSettingContext& Context, FText& OutReason) override;
};

namespace NorvaSettings
{
/**
 * Writes the upscaler state for the applied values of the upscaler, quality,
 * denoising, anti-aliasing and ray-tracing settings: the profiles' extra
 * variables, enable and quality variables, denoisers, r.TemporalAA.Upscaler,
 * r.ScreenPercentage and the anti-aliasing method. Only changed variables
 * are written; a variable the framework does not hold is never released.
 */
void ApplyUpscalerSettings(const FNorvaSettingContext& Context, const TArray<FNorvaSettingsVendorProfile>& Profiles);
/** The anti-aliasing method for the chosen profile (null: none) and the anti-aliasing setting's applied value. */
void ApplyAntiAliasingForUpscaler(const FNorvaSettingContext& Context, const FNorvaSettingsVendorProfile* Profile);
/** The name of the upscaler that runs now: an available vendor whose enable variable is on, else the built-in one, else none. */
FText GetUpscalerInUseText(const TArray<FNorvaSettingsVendorProfile>& Profiles);
/** Switching between the two Upscaler values needs a restart: they differ and either names a profile that restarts to switch. */
bool IsUpscalerRestartNeeded(const TArray<FNorvaSettingsVendorProfile>& Profiles, const FString& A, const FString& B);
/**
 * The output resolution the scene is upscaled to: the Resolution setting's
 * value unless the window mode is windowed full screen, else the game
 * window's size (the size of its display in windowed full screen); zero
 * when none is known.
 */
FIntPoint GetRenderTargetResolution(const FNorvaSettingContext& Context);
} // namespace NorvaSettings
