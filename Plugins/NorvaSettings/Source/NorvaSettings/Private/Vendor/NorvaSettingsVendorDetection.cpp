/*
 * Decides which vendor features named in profiles (upscaler, denoiser, frame generation, latency)
 * can be offered on this machine, and words the reasons when they cannot. CheckFeature takes each
 * through the same order: detected, names known, config lines present, then the requirements in
 * EvaluateVendorCheck. The Find functions and TakesSwapChain compare the resulting states with >=,
 * so they depend on the order of the enumerators. The swap chain functions combine those states
 * with the provider registered in the engine, and the report functions turn the findings into
 * setup messages.
 */
#include "Vendor/NorvaSettingsVendorDetection.h"

#include "CoreGlobals.h"
#include "Features/IModularFeatures.h"
#include "HAL/IConsoleManager.h"
#include "IDXGISwapchainProvider.h"
#include "Logging/MessageLog.h"
#include "Misc/ConfigCacheIni.h"
#include "Misc/StringUtils.h"
#include "Definitions/NorvaSetting.h"
#include "Bindings/NorvaSettingBinding.h"
#include "Bindings/NorvaSettingBindingClasses.h"
#include "Definitions/NorvaSettingsCollection.h"
#include "NorvaSettingsCoreSetupProblem.h"
#include "Definitions/NorvaSettingsValueText.h"
#include "Performance/LatencyMarkerModule.h"
#include "Performance/MaxTickRateHandlerModule.h"
#include "RHI.h"

#define LOCTEXT_NAMESPACE "NorvaSettingsVendorDetection"

using FProfiles = TArray<FNorvaSettingsVendorProfile>;
using EState = ENorvaSettingsVendorState;

// ---------------------------------------------------------------------------
// Helpers

namespace
{
// Takes up to three %s; arguments beyond those in Format are empty strings that printf ignores.
FString Printf(const char* Format, const FString& A, const FString& B = FString(), const FString& C = FString())
{
	return FString::Printf(Format, *A, *B, *C);
}

FString Join(const TArray<FString>& Parts, const char* Separator)
{
	FString Result;
	for (const FString& Part : Parts)
	{
		// The separator depends on whether Result is still empty, so an empty first part adds
		// none.
		Result += (Result.IsEmpty() ? "" : Separator) + Part;
	}
	return Result;
}

const char* VendorName(ENorvaSettingsGpuVendor Vendor)
{
	switch (Vendor)
	{
	case ENorvaSettingsGpuVendor::NVIDIA: return "NVIDIA";
	case ENorvaSettingsGpuVendor::AMD: return "AMD";
	case ENorvaSettingsGpuVendor::Intel: return "Intel";
	default: return "any";
	}
}

IConsoleVariable* FindVariable(const FString& Name)
{
	// An empty name gives null, so a feature whose detection variable is left blank counts as not
	// installed.
	return Name.IsEmpty() ? nullptr : IConsoleManager::Get().FindConsoleVariable(*Name);
}
} // namespace

// ---------------------------------------------------------------------------
// Machine facts

ENorvaSettingsGpuVendor FNorvaSettingsVendorFacts::GetGpuVendor()
{
	// An unrecognised card yields Any, which fails each check that asks for a particular vendor.
	return IsRHIDeviceNVIDIA() ? ENorvaSettingsGpuVendor::NVIDIA
		: IsRHIDeviceAMD()     ? ENorvaSettingsGpuVendor::AMD
		: IsRHIDeviceIntel()   ? ENorvaSettingsGpuVendor::Intel
							   : ENorvaSettingsGpuVendor::Any;
}

FString FNorvaSettingsVendorFacts::GetRenderingInterfaceName()
{
	// Empty until the rendering interface is up; a check that lists interfaces then fails.
	return GIsRHIInitialized && GDynamicRHI ? FString(GDynamicRHI->GetName()) : FString();
}

bool FNorvaSettingsVendorFacts::IsRunningInEditor() { return GIsEditor; }

// ---------------------------------------------------------------------------
// Support functions

namespace
{
/** A static bool function of the check's class, with the enumerator value its argument names; null when there is none. */
struct FSupportFunction
{
	UFunction* Function = nullptr;
	UClass* Class = nullptr;
	// Stays null for a function without inputs; CallSupportFunction then has no argument to write.
	const FProperty* Argument = nullptr;
	int64 ArgumentValue = 0;
};

FSupportFunction FindSupportFunction(const FNorvaSettingsVendorCheck& Check)
{
	FSupportFunction Found;
	if (!NorvaSettings::IsObjectPathText(Check.SupportClass) || Check.SupportFunction.IsNone())
	{
		return Found;
	}
	// FindObject does not load anything, so the class of a plugin that is not in memory is
	// reported as missing.
	UClass* Class = FindObject<UClass>(nullptr, Check.SupportClass);
	UFunction* Function = Class ? Class->FindFunctionByName(Check.SupportFunction) : nullptr;
	// Static, because the call runs on the class default object, and bool, because
	// CallSupportFunction reads the return value as one.
	if (!Function || !Function->HasAnyFunctionFlags(FUNC_Static) || !CastField<FBoolProperty>(Function->GetReturnProperty()))
	{
		return Found;
	}
	TArray<const FProperty*> Inputs;
	for (const FProperty* Parameter : Function->GetParameters())
	{
		// Everything except the return value counts as an input, so a function with an extra out
		// parameter is turned down as well.
		if (!Parameter->HasAnyPropertyFlags(CPF_ReturnParm))
		{
			Inputs.Add(Parameter);
		}
	}
	if (Check.SupportArgument.IsEmpty())
	{
		if (!Inputs.IsEmpty())
		{
			return Found;
		}
	}
	else
	{
		if (Inputs.Num() != 1)
		{
			return Found;
		}
		const UEnum* Enum = nullptr;
		// An enum argument may be declared as an enum property or as a byte property with an enum
		// attached. A plain byte has no enum and ends as not found.
		if (const FEnumProperty* AsEnum = CastField<FEnumProperty>(Inputs[0]))
		{
			Enum = AsEnum->GetEnum();
		}
		else if (const FByteProperty* AsByte = CastField<FByteProperty>(Inputs[0]))
		{
			Enum = AsByte->Enum;
		}
		// Only the enumerator names count, not the type-qualified form or the hidden MAX entry.
		const int32 Index = Enum ? Enum->GetIndexByNameString(Check.SupportArgument) : INDEX_NONE;
		// Index is INDEX_NONE whenever Enum is null, so the first test also guards the calls on
		// Enum that follow it.
		if (Index == INDEX_NONE || Enum->IsHiddenByIndex(Index) || !Enum->GetNameStringByIndex(Index).Equals(Check.SupportArgument, ESearchCase::IgnoreCase))
		{
			return Found;
		}
		Found.Argument = Inputs[0];
		Found.ArgumentValue = Enum->GetValueByIndex(Index);
	}
	// Set only after everything has matched, which is why callers need to test nothing but
	// Function.
	Found.Function = Function;
	Found.Class = Class;
	return Found;
}

bool CallSupportFunction(const FSupportFunction& Support)
{
	// ProcessEvent needs an object even for a static function; the class default object serves as
	// one.
	UObject* Default = Support.Class->GetDefaultObject(true);
	if (!Default)
	{
		return false;
	}
	TArray<uint8> Block;
	// One block holds the argument and the return value, laid out by the offsets of the function's
	// properties.
	Block.SetNumZeroed(FMath::Max(Support.Function->ParmsSize, 1));
	// Zeroed bytes are not a valid value for every property type, so each parameter is initialised
	// here and destroyed after the call.
	for (const FProperty* Parameter : Support.Function->GetParameters())
	{
		Parameter->InitializeValue_InContainer(Block.GetData());
	}
	if (Support.Argument)
	{
		void* Value = Support.Argument->ContainerPtrToValuePtr<void>(Block.GetData());
		if (const FEnumProperty* AsEnum = CastField<FEnumProperty>(Support.Argument))
		{
			// An enum property has no integer setter of its own and writes through its underlying
			// number; a byte property is numeric already and takes the other branch.
			AsEnum->GetUnderlyingProperty()->SetIntPropertyValue(Value, Support.ArgumentValue);
		}
		else if (const FNumericProperty* AsNumber = CastField<FNumericProperty>(Support.Argument))
		{
			AsNumber->SetIntPropertyValue(Value, Support.ArgumentValue);
		}
	}
	Default->ProcessEvent(Support.Function, Block.GetData());
	// Copied out before the loop below destroys the values in the block.
	const bool bResult = *Support.Function->GetReturnProperty()->ContainerPtrToValuePtr<bool>(Block.GetData());
	for (const FProperty* Parameter : Support.Function->GetParameters())
	{
		Parameter->DestroyValue_InContainer(Block.GetData());
	}
	return bResult;
}

void AddMissingName(TArray<FString>& Names, const FString& Name)
{
	// One variable can appear in several modes of a profile; ignoring case, it is listed once.
	const bool bListed = Names.ContainsByPredicate([&](const FString& Listed) { return Listed.Equals(Name, ESearchCase::IgnoreCase); });
	if (!bListed)
	{
		Names.Add(Name);
	}
}

/** The names a check refers to that this engine lacks: its support variable, then its support function. */
void AddMissingNamesOfCheck(TArray<FString>& Names, const FNorvaSettingsVendorCheck& Check)
{
	if (!Check.SupportVariable.IsEmpty() && !FindVariable(Check.SupportVariable))
	{
		AddMissingName(Names, Check.SupportVariable);
	}
	// Either field alone is enough to expect a function, so a check that names a class but no
	// function is reported as missing instead of being skipped.
	if ((!Check.SupportClass.IsEmpty() || !Check.SupportFunction.IsNone()) && !FindSupportFunction(Check).Function)
	{
		// Reads as class:function, or class:function(argument) when an argument is named.
		FString Name = Printf("%s:%s", Check.SupportClass, Check.SupportFunction.IsNone() ? FString() : Check.SupportFunction.ToString());
		if (!Check.SupportArgument.IsEmpty())
		{
			Name = Printf("%s(%s)", Name, Check.SupportArgument);
		}
		AddMissingName(Names, Name);
	}
}

bool IsConfigLinePresent(const FNorvaSettingsConfigLine& Line)
{
	// A registered variable is judged by its live value, whatever the ini file says. The engine
	// ini is read only when no such variable exists.
	if (IConsoleVariable* Variable = FindVariable(Line.Key))
	{
		return NorvaSettings::AreValuesEqual(Variable->GetString(), Line.Value);
	}
	FString Stored;
	return GConfig && !Line.Key.IsEmpty() && GConfig->GetString(Line.Section, Line.Key, Stored, GEngineIni) &&
		NorvaSettings::AreValuesEqual(Stored, Line.Value);
}

void AddMissingVariables(TArray<FString>& Names, const TArray<FString>& Variables)
{
	for (const FString& Variable : Variables)
	{
		if (!FindVariable(Variable))
		{
			AddMissingName(Names, Variable);
		}
	}
}

/** The state machine the four feature checks share; Missing holds what the caller found missing so far. */
FNorvaSettingsVendorStatus CheckFeature(
	bool bEnabled, TArray<FString> Missing, const TArray<FNorvaSettingsConfigLine>& Lines, const FNorvaSettingsVendorCheck& Check)
{
	FNorvaSettingsVendorStatus Status;
	// The default status names nothing as missing, so ReportVendorSetupProblems stays quiet about
	// plugins that were not detected.
	if (!bEnabled)
	{
		return Status;
	}
	Status.MissingNames = MoveTemp(Missing);
	AddMissingNamesOfCheck(Status.MissingNames, Check);
	// Comes before the config lines and requirements: a line for a plugin whose names do not match
	// would be misleading advice, and a support function must be resolved before it is called.
	if (!Status.MissingNames.IsEmpty())
	{
		Status.State = EState::MissingPieces;
		Status.Reason = Printf("the profile names %s, which this engine does not have", Join(Status.MissingNames, ", "));
		return Status;
	}
	for (const FNorvaSettingsConfigLine& Line : Lines)
	{
		// Stops at the first absent line; with two missing, the second shows up only once the
		// first has been added.
		if (!IsConfigLinePresent(Line))
		{
			Status.State = EState::MissingConfigLine;
			Status.ConfigSection = Line.Section;
			Status.ConfigKey = Line.Key;
			Status.ConfigValue = Line.Value;
			Status.Reason = Printf("[%s] %s=%s is missing from the engine configuration", Line.Section, Line.Key, Line.Value);
			return Status;
		}
	}
	// Reason is filled in only on failure and stays empty for an available feature.
	Status.State = NorvaSettings::EvaluateVendorCheck(Check, &Status.Reason) ? EState::Available : EState::RequirementNotMet;
	return Status;
}

/** The non-empty variable names of a list of values. */
TArray<FString> VariableNames(const TArray<FNorvaSettingsVariableValue>& Values)
{
	TArray<FString> Names;
	for (const FNorvaSettingsVariableValue& Value : Values)
	{
		// A blank entry would never be found by FindVariable and would be reported as a missing
		// name.
		if (!Value.Variable.IsEmpty())
		{
			Names.Add(Value.Variable);
		}
	}
	return Names;
}
} // namespace

bool NorvaSettings::IsObjectPathText(const FString& Text)
{
	// Quotes, spaces and colons appear in other ways of writing an object, not in a plain path.
	const auto IsForbidden = [](TCHAR Char) { return Char == '\'' || Char == '"' || Char == ' ' || Char == ':'; };
	if (!Text.StartsWith(TEXT("/"), ESearchCase::CaseSensitive) || Text.FindLastCharByPredicate(IsForbidden) != INDEX_NONE)
	{
		return false;
	}
	int32 LastSlash = INDEX_NONE;
	Text.FindLastChar('/', LastSlash);
	// Searched from the last slash, so a dot in an earlier folder does not count. In
	// "/Script/DLSSBlueprint.DLSSLibrary" the last slash is at 7 and the dot at 21, which leaves
	// text on both sides. "/Script/.Name" fails because nothing stands between slash and dot.
	const int32 Dot = Text.Find(TEXT("."), ESearchCase::CaseSensitive, ESearchDir::FromStart, LastSlash);
	return LastSlash > 0 && Dot != INDEX_NONE && Dot > LastSlash + 1 && Dot + 1 < Text.Len();
}

bool NorvaSettings::EvaluateVendorCheck(const FNorvaSettingsVendorCheck& Check, FString* OutReason)
{
	// Writes the reason when the caller wants one and returns false, so each failed test is a
	// single return. OutReason is left alone on success.
	auto Fail = [OutReason](FString Reason) {
		if (OutReason)
		{
			*OutReason = MoveTemp(Reason);
		}
		return false;
	};
	// Tested ahead of the editor shortcut, so a card of another vendor fails in the editor too.
	if (Check.GpuVendor != ENorvaSettingsGpuVendor::Any && FNorvaSettingsVendorFacts::GetGpuVendor() != Check.GpuVendor)
	{
		return Fail(Printf("the graphics card is not %s", VendorName(Check.GpuVendor)));
	}
	// The editor then passes without asking for the interface, variable or function.
	// CheckVendorLatency repeats this condition for its own queries, so change both together.
	if (!Check.bRunsInEditor && FNorvaSettingsVendorFacts::IsRunningInEditor())
	{
		return true;
	}
	if (!Check.RenderingInterfaces.IsEmpty())
	{
		const FString Running = FNorvaSettingsVendorFacts::GetRenderingInterfaceName();
		// An unknown interface never matches, not even a blank entry in the list.
		const bool bListed = !Running.IsEmpty() &&
			Check.RenderingInterfaces.ContainsByPredicate([&](const FString& Name) { return Name.Equals(Running, ESearchCase::IgnoreCase); });
		if (!bListed)
		{
			return Fail(Printf("it runs on %s, not on %s", Join(Check.RenderingInterfaces, " or "), Running.IsEmpty() ? FString("no rendering interface") : Running));
		}
	}
	if (!Check.SupportVariable.IsEmpty())
	{
		IConsoleVariable* Variable = FindVariable(Check.SupportVariable);
		// A minimum below 1 is raised to 1: with SupportMinimum 0 the value 0 still fails and 1
		// passes, and with 2 the value 1 fails.
		if (!Variable || Variable->GetInt() < FMath::Max(Check.SupportMinimum, 1))
		{
			return Fail(Printf("%s is %s", Check.SupportVariable, Variable ? Variable->GetString() : FString("missing")));
		}
	}
	if (Check.SupportClass.IsEmpty() && Check.SupportFunction.IsNone())
	{
		return true;
	}
	// Looked up again on each evaluation, as this function can be called without CheckFeature
	// having resolved the names first.
	const FSupportFunction Support = FindSupportFunction(Check);
	if (Support.Function && CallSupportFunction(Support))
	{
		return true;
	}
	const FString Function = Check.SupportFunction.IsNone() ? FString() : Check.SupportFunction.ToString();
	return Fail(Check.SupportArgument.IsEmpty() ? Printf("%s returned false", Function) : Printf("%s(%s) returned false", Function, Check.SupportArgument));
}

FNorvaSettingsVendorStatus NorvaSettings::CheckVendorUpscaler(const FNorvaSettingsVendorProfile& Profile)
{
	const FNorvaSettingsVendorUpscaler& Upscaler = Profile.Upscaler;
	TArray<FString> Missing;
	// The quality variable is optional, so a blank one is not reported; the enable variable
	// doubles as the sign that the plugin is there.
	if (!Upscaler.QualityVariable.IsEmpty())
	{
		AddMissingVariables(Missing, {Upscaler.QualityVariable});
	}
	return CheckFeature(FindVariable(Upscaler.EnableVariable) != nullptr, Missing, {}, Upscaler.Check);
}

FNorvaSettingsVendorStatus NorvaSettings::CheckVendorDenoiser(const FNorvaSettingsVendorProfile& Profile)
{
	return CheckFeature(FindVariable(Profile.Denoiser.Variable) != nullptr, {}, {}, Profile.Denoiser.Check);
}

FNorvaSettingsVendorStatus NorvaSettings::CheckVendorFrameGeneration(const FNorvaSettingsVendorProfile& Profile)
{
	const FNorvaSettingsVendorFrameGeneration& FrameGeneration = Profile.FrameGeneration;
	// Leaves before any names are gathered, so the work below is done only for a plugin that is
	// present.
	if (!FindVariable(FrameGeneration.DetectVariable))
	{
		return FNorvaSettingsVendorStatus();
	}
	// Names in the order they are met: the off values, then each mode's values and its check's own names.
	TArray<FString> Missing;
	AddMissingVariables(Missing, VariableNames(FrameGeneration.OffVariables));
	for (const FNorvaSettingsVendorFrameGenerationMode& Mode : FrameGeneration.Modes)
	{
		AddMissingVariables(Missing, VariableNames(Mode.Variables));
		// Only the names of a mode's check are tested here, not its requirements. A single mode
		// with an unknown name makes the whole feature MissingPieces.
		AddMissingNamesOfCheck(Missing, Mode.Check);
	}
	return CheckFeature(true, Missing, FrameGeneration.ConfigLines, FrameGeneration.Check);
}

FNorvaSettingsVendorStatus NorvaSettings::CheckVendorLatency(const FNorvaSettingsVendorProfile& Profile)
{
	const FNorvaSettingsVendorLatency& Latency = Profile.Latency;
	if (Latency.Driver == ENorvaSettingsLatencyDriver::EngineInterfaces)
	{
		IModularFeatures& Features = IModularFeatures::Get();
		TArray<IMaxTickRateHandlerModule*> Handlers;
		TArray<ILatencyMarkerModule*> Markers;
		{
			// The lock covers just the copying of both lists; the modules are queried after it has
			// been released.
			FScopedLockModularFeatureList Lock;
			Handlers = Features.GetModularFeatureImplementations<IMaxTickRateHandlerModule>(IMaxTickRateHandlerModule::GetModularFeatureName());
			Markers = Features.GetModularFeatureImplementations<ILatencyMarkerModule>(ILatencyMarkerModule::GetModularFeatureName());
		}
		// A registered tick rate handler takes the place of a detection variable here.
		FNorvaSettingsVendorStatus Status = CheckFeature(!Handlers.IsEmpty(), {}, {}, Latency.Check);
		// In this case EvaluateVendorCheck has passed without asking the machine, so the modules
		// are not asked either.
		const bool bSkipsQueries = !Latency.Check.bRunsInEditor && FNorvaSettingsVendorFacts::IsRunningInEditor();
		if (Status.State == EState::Available && !bSkipsQueries)
		{
			// One willing handler and one willing marker module are enough, and they need not
			// belong together. An empty marker list finds none and so fails the requirement.
			const bool bHandler = Handlers.ContainsByPredicate([](IMaxTickRateHandlerModule* H) { return H->GetAvailable(); });
			const bool bMarker = Markers.ContainsByPredicate([](ILatencyMarkerModule* M) { return M->GetAvailable(); });
			if (!bHandler || !bMarker)
			{
				Status.State = EState::RequirementNotMet;
				Status.Reason = TEXT("the engine's latency interfaces report that they cannot run here");
			}
		}
		return Status;
	}
	TArray<FString> Missing;
	// All three lists must be known to the engine: one missing boost variable rules out the
	// feature, even for a player who would only switch it on.
	for (const TArray<FNorvaSettingsVariableValue>* Values : {&Latency.OffVariables, &Latency.OnVariables, &Latency.BoostVariables})
	{
		AddMissingVariables(Missing, VariableNames(*Values));
	}
	return CheckFeature(FindVariable(Latency.DetectVariable) != nullptr, Missing, {}, Latency.Check);
}

// ---------------------------------------------------------------------------
// Profile lists

const TArray<FNorvaSettingsVendorProfile>& NorvaSettings::GetBuiltInVendorProfiles()
{
	// A function-local static: its one-time construction is guarded, so two first users build it once.
	static const FProfiles Table = MakeBuiltInVendorProfiles();
	return Table;
}

namespace
{
const UNorvaSettingUpscalerBinding* FindProfileSource(const UNorvaSettingBinding* Binding)
{
	// A binding's own non-empty profiles win. Otherwise the first upscaler binding with profiles
	// in the same collection is used, which lets the other vendor settings share one list.
	if (const UNorvaSettingUpscalerBinding* Own = Cast<UNorvaSettingUpscalerBinding>(Binding); Own && !Own->Profiles.IsEmpty())
	{
		return Own;
	}
	const UNorvaSetting* Setting = Binding ? Binding->GetOwningSetting() : nullptr;
	const UNorvaSettingsCollection* Collection = Setting ? Setting->GetTypedOuter<UNorvaSettingsCollection>() : nullptr;
	if (!Collection)
	{
		return nullptr;
	}
	for (const UNorvaSetting* Other : Collection->GetAllSettings())
	{
		const UNorvaSettingUpscalerBinding* Upscaler = Other ? Cast<UNorvaSettingUpscalerBinding>(Other->GetBinding()) : nullptr;
		if (Upscaler && !Upscaler->Profiles.IsEmpty())
		{
			return Upscaler;
		}
	}
	return nullptr;
}

using FStatusCheck = FNorvaSettingsVendorStatus (*)(const FNorvaSettingsVendorProfile&);

// List order decides between several matches. The result points into Profiles, so it is valid only
// while that array stays unchanged.
const FNorvaSettingsVendorProfile* FindFirst(const FProfiles& Profiles, FStatusCheck Check, EState Lowest)
{
	for (const FNorvaSettingsVendorProfile& Profile : Profiles)
	{
		if (Check(Profile).State >= Lowest)
		{
			return &Profile;
		}
	}
	return nullptr;
}
} // namespace

// The reference belongs to the binding that was found or to the built-in table; callers hold no
// copy.
const TArray<FNorvaSettingsVendorProfile>& NorvaSettings::GetVendorProfiles(const UNorvaSettingBinding* Binding)
{
	const UNorvaSettingUpscalerBinding* Source = FindProfileSource(Binding);
	return Source ? Source->Profiles : GetBuiltInVendorProfiles();
}

// Finds the object to name in messages about the profiles: the setting that holds them, else the
// collection around the binding's setting, else that setting itself.
const UObject* NorvaSettings::GetVendorProfileOwner(const UNorvaSettingBinding* Binding)
{
	if (!Binding)
	{
		return nullptr;
	}
	if (const UNorvaSettingUpscalerBinding* Source = FindProfileSource(Binding))
	{
		if (const UNorvaSetting* SourceSetting = Source->GetOwningSetting())
		{
			return SourceSetting;
		}
	}
	const UNorvaSetting* Setting = Binding->GetOwningSetting();
	if (const UNorvaSettingsCollection* Collection = Setting ? Setting->GetTypedOuter<UNorvaSettingsCollection>() : nullptr)
	{
		return Collection;
	}
	return Setting;
}

const FNorvaSettingsVendorProfile* NorvaSettings::FindActiveUpscalerProfile(const UNorvaSettingBinding* Binding, const FNorvaSettingContext& Context)
{
	FString Value;
	if (!Context.GetSettingValueByBinding(UNorvaSettingUpscalerBinding::StaticClass(), Value) || Value.IsEmpty())
	{
		return nullptr;
	}
	// The stored value can name an upscaler this machine cannot run, so the profile is checked
	// again before it counts as active.
	const FNorvaSettingsVendorProfile* Profile = FindVendorProfile(GetVendorProfiles(Binding), FName(Value));
	return Profile && CheckVendorUpscaler(*Profile).State == EState::Available ? Profile : nullptr;
}

const FNorvaSettingsVendorProfile* NorvaSettings::FindAvailableUpscalerProfile(const FProfiles& Profiles)
{
	return FindFirst(Profiles, &CheckVendorUpscaler, EState::Available);
}

// The lower bound is RequirementNotMet, so a detected plugin that this machine cannot run still
// counts, unlike in FindAvailableUpscalerProfile.
const FNorvaSettingsVendorProfile* NorvaSettings::FindInstalledUpscalerProfile(const FProfiles& Profiles)
{
	return FindFirst(Profiles, &CheckVendorUpscaler, EState::RequirementNotMet);
}

const FNorvaSettingsVendorProfile* NorvaSettings::FindInstalledDenoiserProfile(const FProfiles& Profiles)
{
	return FindFirst(Profiles, &CheckVendorDenoiser, EState::RequirementNotMet);
}

const FNorvaSettingsVendorProfile* NorvaSettings::FindAvailableLatencyProfile(const FProfiles& Profiles)
{
	return FindFirst(Profiles, &CheckVendorLatency, EState::Available);
}

const FNorvaSettingsVendorProfile* NorvaSettings::FindInstalledLatencyProfile(const FProfiles& Profiles)
{
	return FindFirst(Profiles, &CheckVendorLatency, EState::RequirementNotMet);
}

// ---------------------------------------------------------------------------
// Swap chain

bool FNorvaSettingsVendorProfile::IsOwnSwapChainOn() const
{
	if (!FrameGeneration.bUsesOwnSwapChain)
	{
		return false;
	}
	IConsoleVariable* Variable = FindVariable(FrameGeneration.SwapChainVariable);
	// Without a switch to read, the plugin's swap chain counts as on; only an existing variable at
	// 0 turns it off.
	return !Variable || Variable->GetInt() != 0;
}

bool FNorvaSettingsVendorProfile::TakesSwapChain() const
{
	// MissingConfigLine is enough because the question is who takes the swap chain, not whose
	// frame generation is offered. A plugin lacking its config line or failing a requirement can
	// still take it.
	return NorvaSettings::CheckVendorFrameGeneration(*this).State >= EState::MissingConfigLine && IsOwnSwapChainOn();
}

FString NorvaSettings::GetSwapChainProviderName()
{
	TArray<IDXGISwapchainProvider*> Providers;
	{
		FScopedLockModularFeatureList Lock;
		Providers = IModularFeatures::Get().GetModularFeatureImplementations<IDXGISwapchainProvider>(IDXGISwapchainProvider::GetModularFeatureName());
	}
	for (IDXGISwapchainProvider* Provider : Providers)
	{
		// The first registered provider that supports D3D12 decides; if it has no name, the search
		// ends with an empty string.
		if (Provider && Provider->SupportsRHI(ERHIInterfaceType::D3D12))
		{
			const TCHAR* Name = Provider->GetProviderName();
			return Name ? FString(Name) : FString();
		}
	}
	return FString();
}

FNorvaSettingsSwapChainHolder NorvaSettings::DetectSwapChainHolder(const FProfiles& Profiles)
{
	FNorvaSettingsSwapChainHolder Holder;
	// There are three outcomes: no name means no provider was found, a name without a profile
	// means that no profile lists it, and both together identify the holder.
	Holder.ProviderName = GetSwapChainProviderName();
	if (Holder.ProviderName.IsEmpty())
	{
		return Holder;
	}
	for (const FNorvaSettingsVendorProfile& Profile : Profiles)
	{
		const TArray<FString>& Names = Profile.FrameGeneration.SwapChainProviders;
		if (Names.ContainsByPredicate([&](const FString& Name) { return Name.Equals(Holder.ProviderName, ESearchCase::IgnoreCase); }))
		{
			// Points into Profiles, so the holder must not outlive that array.
			Holder.Profile = &Profile;
			break;
		}
	}
	return Holder;
}

bool NorvaSettings::IsSwapChainUsable(const FNorvaSettingsVendorProfile& Profile, const FNorvaSettingsSwapChainHolder& Holder)
{
	// Ids are compared as well as addresses, so a copy of the holder's profile from another list
	// is not taken for a rival. A holder without a profile blocks nobody.
	const bool bHeldByOther = Holder.Profile && Holder.Profile != &Profile && Holder.Profile->Id != Profile.Id;
	// A profile whose own swap chain is off does not compete for it and stays usable whoever holds
	// it.
	return !(bHeldByOther && Profile.IsOwnSwapChainOn());
}

TArray<const FNorvaSettingsVendorProfile*> NorvaSettings::FindSwapChainTakers(const FProfiles& Profiles, const FNorvaSettingsVendorProfile* Excluded)
{
	TArray<const FNorvaSettingsVendorProfile*> Takers;
	const FNorvaSettingsSwapChainHolder Holder = DetectSwapChainHolder(Profiles);
	// A known holder settles the question, and the list is empty when that holder is the excluded
	// profile. Only without one are all profiles that would take the swap chain returned.
	if (Holder.Profile)
	{
		if (Holder.Profile != Excluded)
		{
			Takers.Add(Holder.Profile);
		}
		return Takers;
	}
	for (const FNorvaSettingsVendorProfile& Profile : Profiles)
	{
		if (&Profile != Excluded && Profile.TakesSwapChain())
		{
			Takers.Add(&Profile);
		}
	}
	return Takers;
}

// ---------------------------------------------------------------------------
// Setup problems

FText NorvaSettings::JoinVendorProfileNames(const TArray<const FNorvaSettingsVendorProfile*>& Profiles)
{
	FString Joined;
	const FString Separator = LOCTEXT("NameSeparator", ", ").ToString();
	for (const FNorvaSettingsVendorProfile* Profile : Profiles)
	{
		Joined += (Joined.IsEmpty() ? FString() : Separator) + Profile->Name.ToString();
	}
	return FText::FromString(Joined);
}

bool NorvaSettings::DescribeFrameGenerationConfigProblem(
	const FProfiles& Profiles, const FNorvaSettingsVendorProfile& Profile, FNorvaSettingsCoreSetupProblem& OutProblem)
{
	const FNorvaSettingsVendorStatus Status = CheckVendorFrameGeneration(Profile);
	// Other states are no concern here; missing names are reported by ReportVendorSetupProblems.
	if (Status.State != EState::MissingConfigLine)
	{
		return false;
	}
	const FText Section = FText::FromString(Status.ConfigSection);
	const FText Key = FText::FromString(Status.ConfigKey);
	const FText Value = FText::FromString(Status.ConfigValue);
	const FNorvaSettingsVendorFrameGeneration& FrameGeneration = Profile.FrameGeneration;
	// True when the absent line is the very switch for the plugin's own swap chain, the one case
	// that can be a deliberate hand-over.
	const bool bOwnSwapChainLine = FrameGeneration.bUsesOwnSwapChain && !FrameGeneration.SwapChainVariable.IsEmpty() &&
		FrameGeneration.SwapChainVariable.Equals(Status.ConfigKey, ESearchCase::IgnoreCase);
	// Say the line wants the switch at 1, it stands at 0 and another profile takes the swap chain:
	// the outcome is an Info message. With no taker, or with a different line missing, it is a
	// Warning.
	const TArray<const FNorvaSettingsVendorProfile*> Takers =
		bOwnSwapChainLine && !Profile.IsOwnSwapChainOn() ? FindSwapChainTakers(Profiles, &Profile) : TArray<const FNorvaSettingsVendorProfile*>();
	if (!Takers.IsEmpty())
	{
		OutProblem = FNorvaSettingsCoreSetupProblem(EMessageSeverity::Info,
			FText::Format(LOCTEXT("SwapChainHandedOver",
							  "{0} frame generation is not offered: its own swap chain is off, which leaves the game's swap chain to {1}."),
				Profile.Name, JoinVendorProfileNames(Takers)),
			FText::Format(LOCTEXT("SwapChainHandedOverFix",
							  "Nothing to do while that is intended. To offer {0} frame generation instead, add [{1}] {2}={3} to "
							  "Config/DefaultEngine.ini, and remove the other frame generation plugins or turn their own swap chains off."),
				Profile.Name, Section, Key, Value));
		return true;
	}
	OutProblem = FNorvaSettingsCoreSetupProblem(EMessageSeverity::Warning,
		FText::Format(LOCTEXT("ConfigLineMissing", "{0} frame generation needs [{1}] {2}={3} in Config/DefaultEngine.ini; until then it is not offered."),
			Profile.Name, Section, Key, Value),
		LOCTEXT("ConfigLineMissingFix", "Add the line and restart the editor."));
	return true;
}

bool NorvaSettings::DescribeSwapChainContest(const FProfiles& Profiles, FText& OutMessage, FText& OutFix)
{
	// Gathered directly rather than through FindSwapChainTakers, which returns at most the holder
	// once that is known and would hide the contest.
	TArray<const FNorvaSettingsVendorProfile*> Takers;
	for (const FNorvaSettingsVendorProfile& Profile : Profiles)
	{
		if (Profile.TakesSwapChain())
		{
			Takers.Add(&Profile);
		}
	}
	if (Takers.Num() < 2)
	{
		return false;
	}
	FString HandOver;
	const FString HandOverSeparator = LOCTEXT("HandOverSeparator", "; ").ToString();
	for (const FNorvaSettingsVendorProfile* Taker : Takers)
	{
		// A plugin without a switch has no line to suggest. If that is true of all takers,
		// HandOver stays empty and the general advice is used below.
		if (!Taker->FrameGeneration.SwapChainVariable.IsEmpty())
		{
			const FText Entry = FText::Format(LOCTEXT("SwapChainHandOver", "{0}: [SystemSettings] {1}=0"), Taker->Name,
				FText::FromString(Taker->FrameGeneration.SwapChainVariable));
			HandOver += (HandOver.IsEmpty() ? FString() : HandOverSeparator) + Entry.ToString();
		}
	}
	// The contest is reported whether or not the holder is known; this only selects the sentence
	// that says whose frame generation runs.
	const FNorvaSettingsSwapChainHolder Holder = DetectSwapChainHolder(Profiles);
	const FText HolderText = Holder.Profile
		? FText::Format(LOCTEXT("SwapChainHolder", "{0} holds it in this game, so only its frame generation is offered."), Holder.Profile->Name)
		: LOCTEXT("SwapChainHolderUnknown",
			  "Only that plugin's frame generation runs, although all of them are offered: no vendor profile names the plugin that holds it.");
	OutMessage = FText::Format(LOCTEXT("SwapChainContest",
								   "Norva Settings: {0} each bring a frame generation with a swap chain of its own, and the engine gives the "
								   "game's swap chain to only one of them. {1}"),
		JoinVendorProfileNames(Takers), HolderText);
	OutFix = HandOver.IsEmpty()
		? LOCTEXT("SwapChainContestFix",
			  "Ship one of these plugins, or turn the others' own swap chains off as their guides describe. The engine log names the plugin "
			  "that holds the swap chain (\"Found a custom swapchain provider\").")
		: FText::Format(LOCTEXT("SwapChainContestFixHandOver",
							"Ship one of these plugins, or turn the others' own swap chains off ({0}). The engine log names the plugin that "
							"holds the swap chain (\"Found a custom swapchain provider\")."),
			  FText::FromString(HandOver));
	return true;
}

void NorvaSettings::ReportVendorSetupProblems(const FProfiles& Profiles, const UObject* Owner)
{
	// Filled in only when DescribeSwapChainContest returns true.
	FText Message;
	FText Fix;
	if (DescribeSwapChainContest(Profiles, Message, Fix))
	{
		NorvaSettingsCore::ReportSetupProblem(Owner, EMessageSeverity::Warning, Message, Fix);
	}
	for (const FNorvaSettingsVendorProfile& Profile : Profiles)
	{
		// Duplicates are removed within one status only, so a name missing from two features is
		// passed on once for each.
		for (FStatusCheck Check : {&CheckVendorUpscaler, &CheckVendorDenoiser, &CheckVendorFrameGeneration, &CheckVendorLatency})
		{
			for (const FString& Name : Check(Profile).MissingNames)
			{
				NorvaSettingsCore::ReportSetupProblem(Owner, EMessageSeverity::Warning,
					FText::Format(LOCTEXT("ProfileNameMissing", "Norva Settings: the {0} profile names {1}, which this engine does not have."), Profile.Name,
						FText::FromString(Name)),
					LOCTEXT("ProfileNameMissingFix",
						"Update the profile in your settings collection to match the installed plugin. Write a support class as its full path, such as "
						"/Script/DLSSBlueprint.DLSSLibrary."));
			}
		}
		FNorvaSettingsCoreSetupProblem Problem(EMessageSeverity::Warning, FText(), FText(), Owner);
		// An Info result is an intended hand-over, so it is left out of the reported problems;
		// callers of DescribeFrameGenerationConfigProblem still get its text.
		if (DescribeFrameGenerationConfigProblem(Profiles, Profile, Problem) && Problem.Severity != EMessageSeverity::Info)
		{
			NorvaSettingsCore::ReportSetupProblem(Owner, Problem.Severity, Problem.Message, Problem.Fix);
		}
	}
}

#undef LOCTEXT_NAMESPACE
