#pragma once
// Bindings of rendering features: the anti-aliasing method, any console
// variable (with two specialised forms, anisotropic filtering and a
// post-process toggle), an engine show flag, and hardware ray tracing. The
// console-variable bindings write through the framework's own layer, so
// that removing the framework's value lets the engine's or the game's value
// apply again. The anti-aliasing and ray-tracing bindings take part in the
// upscaler step at the end of each batch, because an active vendor upscaler
// and its denoiser depend on them. None reads the engine back; all belong to
// the shared scope. Game thread only.

#include "CoreMinimal.h"
#include "Bindings/NorvaSettingBindingBases.h"
#include "NorvaSettingGraphicsBindings.generated.h"

class UGameInstance;

/** A console variable and the lowest value at which an effect can show. */
USTRUCT(BlueprintType)
struct FNorvaSettingsVariableMinimum
{
	GENERATED_BODY()

	UPROPERTY(EditAnywhere, BlueprintReadOnly)
	FString Variable;
	UPROPERTY(EditAnywhere, BlueprintReadOnly)
	int32 Minimum = 1;
};

/** The engine's anti-aliasing method ("Default", "Off", "FXAA", "TAA", "TSR", "SMAA", "MSAA"). */
UCLASS(EditInlineNew, DefaultToInstanced, CollapseCategories)
class UNorvaSettingAntiAliasingBinding : public UNorvaSettingEngineBinding
{
	GENERATED_BODY()

public:
	FText GetTargetName() const override;
	TSubclassOf<UNorvaSetting> GetRequiredSettingClass() const override;
	bool ProvidesOptions() const override;
	/** TSR and MSAA only where the platform runs them. */
	bool GetOptions(const FNorvaSettingContext& Context, TArray<FNorvaSettingOption>& OutOptions) override;
	/** Locked while a temporal vendor upscaler is the Upscaler. */
	bool GetLockReason(const FNorvaSettingContext& Context, FText& OutReason) override;
	/** The upscaler step applies the method, since a temporal vendor upscaler overrides it. */
	void FinishApplying(const FNorvaSettingContext& Context) override;
};

/** Any console variable; the value text DefaultValue lets the engine's own value apply. */
UCLASS(EditInlineNew, DefaultToInstanced, CollapseCategories)
class UNorvaSettingConsoleVariableBinding : public UNorvaSettingEngineBinding
{
	GENERATED_BODY()

public:
	/** The console variable to set. */
	UPROPERTY(EditAnywhere, BlueprintReadOnly)
	FString VariableName;
	/** The value text (ignoring case) that means the engine's own value applies; empty: every value is written. */
	UPROPERTY(EditAnywhere, BlueprintReadOnly)
	FString DefaultValue = TEXT("Default");

	FText GetTargetName() const override;
	void ValidateSetup(const UNorvaSetting* Setting, const FText& SettingName, TArray<FNorvaSettingsCoreSetupProblem>& Problems) const override;
	/** Releases the variable for DefaultValue; writes "true"/"false" as "1"/"0" and any other text as it stands. */
	void ApplyValue(const FNorvaSettingContext& Context, const FString& Value) override;
	/** The variable exists. */
	bool IsSupported(const FNorvaSettingContext& Context) override;
};

/** Anisotropic filtering (r.MaxAnisotropy). */
UCLASS(EditInlineNew, DefaultToInstanced, CollapseCategories)
class UNorvaSettingAnisotropyBinding : public UNorvaSettingConsoleVariableBinding
{
	GENERATED_BODY()

public:
	UNorvaSettingAnisotropyBinding();

	FText GetTargetName() const override;
	TSubclassOf<UNorvaSetting> GetRequiredSettingClass() const override;
	/** What the texture quality sets while the engine's value applies, and that applying can pause. */
	void GetFacts(const FNorvaSettingContext& Context, const FString& Value, TArray<FNorvaSettingFact>& InOutFacts) override;
};

/** A post-process effect switched by its console variable; on releases the variable. */
UCLASS(EditInlineNew, DefaultToInstanced, CollapseCategories)
class UNorvaSettingPostProcessToggleBinding : public UNorvaSettingConsoleVariableBinding
{
	GENERATED_BODY()

public:
	UNorvaSettingPostProcessToggleBinding();

	/** Further variables that must be at their minimum for the effect to show. */
	UPROPERTY(EditAnywhere, BlueprintReadOnly)
	TArray<FNorvaSettingsVariableMinimum> RequiredVariables;

	FText GetTargetName() const override;
	TSubclassOf<UNorvaSetting> GetRequiredSettingClass() const override;
	/** While on: what holds the effect off. */
	void GetFacts(const FNorvaSettingContext& Context, const FString& Value, TArray<FNorvaSettingFact>& InOutFacts) override;
};

/** An engine show flag of the game view; off hides it, on gives back what the view had. */
UCLASS(EditInlineNew, DefaultToInstanced, CollapseCategories)
class UNorvaSettingShowFlagBinding : public UNorvaSettingEngineBinding
{
	GENERATED_BODY()

public:
	/** The flag as the engine names it ("Vignette", "MotionBlur" ...). */
	UPROPERTY(EditAnywhere, BlueprintReadOnly)
	FString ShowFlagName = TEXT("Vignette");
	/** Variables that must be at their minimum for the effect to show. */
	UPROPERTY(EditAnywhere, BlueprintReadOnly)
	TArray<FNorvaSettingsVariableMinimum> RequiredVariables;

	FText GetTargetName() const override;
	TSubclassOf<UNorvaSetting> GetRequiredSettingClass() const override;
	void ValidateSetup(const UNorvaSetting* Setting, const FText& SettingName, TArray<FNorvaSettingsCoreSetupProblem>& Problems) const override;
	void ApplyValue(const FNorvaSettingContext& Context, const FString& Value) override;
	/** The engine knows the flag. */
	bool IsSupported(const FNorvaSettingContext& Context) override;
	void GetFacts(const FNorvaSettingContext& Context, const FString& Value, TArray<FNorvaSettingFact>& InOutFacts) override;

	/** The engine's index of the flag; none for an empty or unknown name. */
	TOptional<uint32> GetShowFlagIndex() const;
};

/** Hardware ray tracing on or off: switched at run time where the engine allows it, else at the next start. */
UCLASS(EditInlineNew, DefaultToInstanced, CollapseCategories)
class UNorvaSettingRayTracingBinding : public UNorvaSettingEngineBinding
{
	GENERATED_BODY()

public:
	FText GetTargetName() const override;
	TSubclassOf<UNorvaSetting> GetRequiredSettingClass() const override;
	/** Switches r.RayTracing.Enable when ray tracing runs on demand. */
	void ApplyValue(const FNorvaSettingContext& Context, const FString& Value) override;
	/** Ray tracing is on in this run. */
	bool IsSupported(const FNorvaSettingContext& Context) override;
	/** The upscaler step, whose denoiser may need ray tracing. */
	void FinishApplying(const FNorvaSettingContext& Context) override;
	/** Without on-demand switching the choice goes to the engine configuration, for the next start. */
	void ValueSaved(const FNorvaSettingContext& Context, const FString& Value) override;
	void GetFacts(const FNorvaSettingContext& Context, const FString& Value, TArray<FNorvaSettingFact>& InOutFacts) override;
	FText GetRestartText(const FNorvaSettingContext& Context, const FString& Value) override;
	bool IsRestartNeeded(const FNorvaSettingContext& Context) override;
};

namespace NorvaSettings
{
/**
 * Ray tracing is on in this run: the back end supports it and the engine
 * allows it, or the project asks for it (r.RayTracing) without on-demand
 * switching and the back end can run its shaders.
 */
bool IsHardwareRayTracingOn();
/** Ray tracing runs on demand, so r.RayTracing.Enable switches it while the game runs. */
bool IsHardwareRayTracingSwitchable();
/** Ray tracing can be had in this run: it is on, or it can be switched on. */
bool CanUseHardwareRayTracing();

/**
 * At most one Plain fact: the first variable of the list that exists, is
 * below its minimum and is not held by the framework, told by who holds it
 * (the scalability layer: the Post Processing quality; anyone else: the game).
 */
void AddRequiredVariableFact(const TArray<FNorvaSettingsVariableMinimum>& Variables, TArray<FNorvaSettingFact>& InOutFacts);

/**
 * Off: the flag is turned off in the owner's game view now, or as soon as
 * its viewport is created; the view's earlier state is remembered once per
 * view. On: the override ends and the remembered state goes back to that view.
 */
void SetShowFlagOverride(UGameInstance* Owner, uint32 FlagIndex, bool bOff);
/** The framework holds the flag off for that owner. */
bool HasShowFlagOverride(const UGameInstance* Owner, uint32 FlagIndex);
/** Some owner's flags wait for its viewport. */
bool IsShowFlagOverrideWaiting();
/** Module stop: stops waiting for viewports and forgets every override without giving flags back. */
void ShutdownShowFlagOverrides();
} // namespace NorvaSettings
