#pragma once
// Whether each feature of a vendor profile (upscaler, denoiser, frame
// generation, latency reduction) can be offered on this machine and in this
// build, and why not; the list of profiles in use; who holds the game's swap
// chain; and the setup problems about the profiles. Everything reads the
// engine anew at each call (console variables, engine configuration, modular
// features, the graphics card, the rendering interface, reflected classes),
// so a plug-in loaded later is seen at the next call. Game thread only,
// except the built-in table, which any thread may ask for first.

#include "CoreMinimal.h"
#include "Vendor/NorvaSettingsVendorTypes.h"
#include "NorvaSettingsVendorDetection.generated.h"

class UNorvaSettingBinding;
struct FNorvaSettingContext;
struct FNorvaSettingsCoreSetupProblem;

/** How far a feature got; compared by number. */
UENUM(BlueprintType)
enum class ENorvaSettingsVendorState : uint8
{
	/** The enable or detect variable does not exist (plug-in not loaded, or the profile leaves it empty). */
	MissingPlugin = 0,
	/** Loaded, but a variable or support function the profile names does not exist. */
	MissingPieces = 1,
	/** A required engine configuration line is absent. */
	MissingConfigLine = 2,
	/** The requirement check failed on this machine. */
	RequirementNotMet = 3,
	Available = 4,
};

/** The result of checking one feature of one profile. */
USTRUCT(BlueprintType)
struct FNorvaSettingsVendorStatus
{
	GENERATED_BODY()

	UPROPERTY(BlueprintReadOnly)
	ENorvaSettingsVendorState State = ENorvaSettingsVendorState::MissingPlugin;
	/** Why the state is not Available, in English for the developer; empty for MissingPlugin. */
	UPROPERTY(BlueprintReadOnly)
	FString Reason;
	/** Variables and support functions the profile names and this engine lacks. */
	UPROPERTY(BlueprintReadOnly)
	TArray<FString> MissingNames;
	UPROPERTY(BlueprintReadOnly)
	FString ConfigSection = TEXT("SystemSettings");
	UPROPERTY(BlueprintReadOnly)
	FString ConfigKey;
	UPROPERTY(BlueprintReadOnly)
	FString ConfigValue = TEXT("1");
};

/** The swap-chain provider the engine uses and the profile (of the list given) that names it. */
struct FNorvaSettingsSwapChainHolder
{
	FString ProviderName;
	const FNorvaSettingsVendorProfile* Profile = nullptr;
};

/** The machine facts the checks read, as the engine reports them at the time of the call. */
struct FNorvaSettingsVendorFacts
{
	/** The adapter's vendor; Any when it is none of the three. */
	static ENorvaSettingsGpuVendor GetGpuVendor();
	/** The running rendering interface's name ("D3D11", "D3D12", "Vulkan" ...); empty when none runs. */
	static FString GetRenderingInterfaceName();
	/** False in a game build. */
	static bool IsRunningInEditor();
};

namespace NorvaSettings
{
// Profile lists ------------------------------------------------------------------

/** The built-in table, built once per process on first use (from any thread) and kept to the end. */
const TArray<FNorvaSettingsVendorProfile>& GetBuiltInVendorProfiles();
/**
 * The profiles in use for a binding: the binding's own when it is an
 * upscaler binding with a non-empty list; else those of the first upscaler
 * binding with a non-empty list in the collection that owns the binding's
 * setting; else the built-in table.
 */
const TArray<FNorvaSettingsVendorProfile>& GetVendorProfiles(const UNorvaSettingBinding* Binding);
/** What problems about the profiles are reported against: the profile source's setting, else the collection, else the binding's setting. */
const UObject* GetVendorProfileOwner(const UNorvaSettingBinding* Binding);
/** The profile named by the upscaler setting's current value, when its upscaler is Available; else null. */
const FNorvaSettingsVendorProfile* FindActiveUpscalerProfile(const UNorvaSettingBinding* Binding, const FNorvaSettingContext& Context);

/** First matches in list order: Available, or installed (RequirementNotMet or Available). */
const FNorvaSettingsVendorProfile* FindAvailableUpscalerProfile(const TArray<FNorvaSettingsVendorProfile>& Profiles);
const FNorvaSettingsVendorProfile* FindInstalledUpscalerProfile(const TArray<FNorvaSettingsVendorProfile>& Profiles);
const FNorvaSettingsVendorProfile* FindInstalledDenoiserProfile(const TArray<FNorvaSettingsVendorProfile>& Profiles);
const FNorvaSettingsVendorProfile* FindAvailableLatencyProfile(const TArray<FNorvaSettingsVendorProfile>& Profiles);
const FNorvaSettingsVendorProfile* FindInstalledLatencyProfile(const TArray<FNorvaSettingsVendorProfile>& Profiles);

// Feature checks -----------------------------------------------------------------

FNorvaSettingsVendorStatus CheckVendorUpscaler(const FNorvaSettingsVendorProfile& Profile);
FNorvaSettingsVendorStatus CheckVendorDenoiser(const FNorvaSettingsVendorProfile& Profile);
FNorvaSettingsVendorStatus CheckVendorFrameGeneration(const FNorvaSettingsVendorProfile& Profile);
FNorvaSettingsVendorStatus CheckVendorLatency(const FNorvaSettingsVendorProfile& Profile);
/** True when the requirement is met; otherwise false and, when OutReason is given, why. */
bool EvaluateVendorCheck(const FNorvaSettingsVendorCheck& Check, FString* OutReason = nullptr);
/** "/Path/To.Object": starts with "/", a "." after the last "/" with text on both sides; no quote, apostrophe, space or colon. */
bool IsObjectPathText(const FString& Text);

// Swap chain ---------------------------------------------------------------------

/** The first "DXGISwapchainProvider" feature that supports Direct3D 12; empty when none. */
FString GetSwapChainProviderName();
FNorvaSettingsSwapChainHolder DetectSwapChainHolder(const TArray<FNorvaSettingsVendorProfile>& Profiles);
/** False when another profile holds the swap chain while this one's own swap chain is on. */
bool IsSwapChainUsable(const FNorvaSettingsVendorProfile& Profile, const FNorvaSettingsSwapChainHolder& Holder);
/** The provider's profile alone when a profile names it; else every profile that takes the swap chain. Excluded never counts. */
TArray<const FNorvaSettingsVendorProfile*> FindSwapChainTakers(
	const TArray<FNorvaSettingsVendorProfile>& Profiles, const FNorvaSettingsVendorProfile* Excluded);

// Setup problems -----------------------------------------------------------------

/** Profile names joined with ", ". */
FText JoinVendorProfileNames(const TArray<const FNorvaSettingsVendorProfile*>& Profiles);
/** Reports (through the setup-problem reporter, which drops repeats) what is wrong with the profiles. */
void ReportVendorSetupProblems(const TArray<FNorvaSettingsVendorProfile>& Profiles, const UObject* Owner);
/** The problem of a frame generation whose configuration line is missing; false when its state is another. */
bool DescribeFrameGenerationConfigProblem(
	const TArray<FNorvaSettingsVendorProfile>& Profiles, const FNorvaSettingsVendorProfile& Profile, FNorvaSettingsCoreSetupProblem& OutProblem);
/** The warning when several profiles take the swap chain; false when fewer than two do. */
bool DescribeSwapChainContest(const TArray<FNorvaSettingsVendorProfile>& Profiles, FText& OutMessage, FText& OutFix);
} // namespace NorvaSettings
