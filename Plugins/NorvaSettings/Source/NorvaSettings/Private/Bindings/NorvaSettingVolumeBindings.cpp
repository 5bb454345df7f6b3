/*
 * Carries a slider's value, read as a gain, to the audio subsystem for the main volume, a sound
 * class, a submix, a control bus or the project's voice chat class. For the bindings with a
 * target, ValidateSetup tells the designer what is not set, IsSupported hides the setting while
 * the target cannot be resolved, and CollectAudioObjects hands out the target's path. ApplyValue
 * resolves the target again on each call, so no binding here holds on to a loaded object. The
 * channel binding differs: it only checks that its setting is a slider and that the setting is in
 * use.
 */
#include "Bindings/NorvaSettingVolumeBindings.h"

#include "Audio/NorvaSettingsAudioSubsystem.h"
#include "Definitions/NorvaSetting.h"
#include "Definitions/NorvaSettingKinds.h"
#include "NorvaSettingsCoreSetupProblem.h"
#include "Definitions/NorvaSettingsValueText.h"
#include "Sound/AudioSettings.h"
#include "Sound/SoundClass.h"
#include "Sound/SoundSubmix.h"

namespace
{
/** The asset name of a target, or "none" for an empty reference. */
FText TargetAssetName(const FSoftObjectPath& Path)
{
	// Keeps target names readable before a target is picked, as in "Submix Volume (none)".
	return Path.IsNull() ? FText::FromString("none") : FText::FromString(Path.GetAssetName());
}

/** The referenced object, only when it is a T. */
template <class T>
T* ResolveAs(const TSoftObjectPtr<T>& Target)
{
	// An object of another class gives null, just like one that was not found, so callers need a
	// single null check.
	return Cast<T>(NorvaSettings::ResolveSoftObject(Target.ToSoftObjectPath()));
}

/** The value as a gain; false for a negative value or a text that is no number. */
bool ParseGain(const FString& Value, float& OutGain)
{
	// There is no upper limit at this point: 1.5 passes as 1.5, and callers that need at most 1
	// clamp it themselves.
	return NorvaSettings::ParseNonNegativeNumberText(Value, OutGain);
}

/** An empty target: Info while the designer has yet to pick it, else a warning. */
void AddMissingTarget(const UNorvaSetting* Setting, bool bHiddenUntilSet, const FText& NotSetYet, const FText& NotSetYetFix, const FText& Missing,
	const FText& MissingFix, TArray<FNorvaSettingsCoreSetupProblem>& Problems)
{
	// The flag changes both severity and wording. A template that ships with open targets gives a
	// quiet hint, while a binding that was meant to work gives a warning.
	if (bHiddenUntilSet)
	{
		NorvaSettingsCore::AddSetupProblem(Problems, FNorvaSettingsCoreSetupProblem(EMessageSeverity::Info, NotSetYet, NotSetYetFix, Setting));
	}
	else
	{
		NorvaSettingsCore::AddSetupWarning(Problems, Missing, MissingFix, Setting);
	}
}

/** A target's path whenever it is set; the caller's list may already hold it. */
void AppendTargetPath(const FSoftObjectPath& Path, TArray<FSoftObjectPath>& InOutPaths)
{
	if (!Path.IsNull())
	{
		// Plain Add, so two settings with the same target put its path in the list twice.
		InOutPaths.Add(Path);
	}
}
} // namespace

// ---------------------------------------------------------------------------
// Main volume

FText UNorvaSettingMainVolumeBinding::GetTargetName() const
{
	return NSLOCTEXT("NorvaSettingsAudioBindings", "MainVolumeTarget", "Main Volume");
}

TSubclassOf<UNorvaSetting> UNorvaSettingMainVolumeBinding::GetRequiredSettingClass() const
{
	return UNorvaSettingSlider::StaticClass();
}

void UNorvaSettingMainVolumeBinding::ApplyValue(const FNorvaSettingContext& Context, const FString& Value)
{
	float Gain = 0.0f;
	UNorvaSettingsAudioSubsystem* Audio = UNorvaSettingsAudioSubsystem::Get(Context);
	// Without an audio subsystem, or with a text that is no valid gain, the volume stays as it
	// was. The zero Gain starts with is never sent as a fallback.
	if (Audio && ParseGain(Value, Gain))
	{
		Audio->SetMainVolume(Gain);
	}
}

// ---------------------------------------------------------------------------
// Targets

TSubclassOf<UNorvaSetting> UNorvaSettingVolumeTargetBinding::GetRequiredSettingClass() const
{
	// ParseGain needs a number as text, which is what a slider stores.
	return UNorvaSettingSlider::StaticClass();
}

FText UNorvaSettingSoundClassVolumeBinding::GetTargetName() const
{
	return FText::Format(
		NSLOCTEXT("NorvaSettingsAudioBindings", "ClassVolumeTarget", "Sound Class Volume ({0})"), TargetAssetName(SoundClass.ToSoftObjectPath()));
}

void UNorvaSettingSoundClassVolumeBinding::ValidateSetup(
	const UNorvaSetting* Setting, const FText& SettingName, TArray<FNorvaSettingsCoreSetupProblem>& Problems) const
{
	ValidateScope(Setting, SettingName, Problems);
	// Only an empty reference is reported. A path that is set but does not resolve passes here,
	// and the setting is then hidden at run time by IsSupported.
	if (!SoundClass.IsNull())
	{
		return;
	}
	AddMissingTarget(Setting, bHiddenUntilSet,
		FText::Format(NSLOCTEXT("NorvaSettingsAudioBindings", "SoundClassNotSetYet", "{0} has no sound class yet, so it stays hidden."), SettingName),
		NSLOCTEXT("NorvaSettingsAudioBindings", "SoundClassNotSetYetFix",
			"Pick the sound class your sounds of this kind use, or bind the setting to a submix or a control bus instead."),
		FText::Format(NSLOCTEXT("NorvaSettingsAudioBindings", "NoSoundClass",
						  "{0} uses a Sound Class Volume binding without a sound class, so it changes nothing and is hidden."),
			SettingName),
		NSLOCTEXT("NorvaSettingsAudioBindings", "NoSoundClassFix",
			"Pick the sound class in the binding (the engine has Music, SFX and Voice under /Engine/EngineSounds)."),
		Problems);
}

void UNorvaSettingSoundClassVolumeBinding::CollectAudioObjects(TArray<FSoftObjectPath>& InOutPaths) const
{
	AppendTargetPath(SoundClass.ToSoftObjectPath(), InOutPaths);
}

void UNorvaSettingSoundClassVolumeBinding::ApplyValue(const FNorvaSettingContext& Context, const FString& Value)
{
	float Gain = 0.0f;
	UNorvaSettingsAudioSubsystem* Audio = UNorvaSettingsAudioSubsystem::Get(Context);
	// The gain is parsed before the sound class is resolved, so a bad value costs no lookup.
	// Unlike the submix and the control bus, a gain above 1 is passed on unclamped.
	if (Audio && ParseGain(Value, Gain))
	{
		Audio->SetClassVolume(ResolveAs(SoundClass), Gain);
	}
}

bool UNorvaSettingSoundClassVolumeBinding::IsSupported(const FNorvaSettingContext&)
{
	// Resolves the object instead of testing the path, so a reference to a deleted asset or one of
	// another class hides the setting as well.
	return ResolveAs(SoundClass) != nullptr;
}

FText UNorvaSettingSubmixVolumeBinding::GetTargetName() const
{
	return FText::Format(
		NSLOCTEXT("NorvaSettingsChannelBindings", "SubmixVolumeTarget", "Submix Volume ({0})"), TargetAssetName(Submix.ToSoftObjectPath()));
}

void UNorvaSettingSubmixVolumeBinding::ValidateSetup(
	const UNorvaSetting* Setting, const FText& SettingName, TArray<FNorvaSettingsCoreSetupProblem>& Problems) const
{
	ValidateScope(Setting, SettingName, Problems);
	// As with the sound class, a path that is set is accepted without loading the submix.
	if (!Submix.IsNull())
	{
		return;
	}
	AddMissingTarget(Setting, bHiddenUntilSet,
		FText::Format(NSLOCTEXT("NorvaSettingsChannelBindings", "SubmixNotSetYet", "{0} has no submix yet, so it stays hidden."), SettingName),
		NSLOCTEXT("NorvaSettingsChannelBindings", "SubmixNotSetYetFix", "Pick the submix your sounds of this kind are routed to."),
		FText::Format(NSLOCTEXT("NorvaSettingsChannelBindings", "NoSubmix",
						  "{0} uses a Submix Volume binding without a submix, so it changes nothing and is hidden."),
			SettingName),
		NSLOCTEXT("NorvaSettingsChannelBindings", "NoSubmixFix", "Pick the submix in the binding."), Problems);
}

void UNorvaSettingSubmixVolumeBinding::CollectAudioObjects(TArray<FSoftObjectPath>& InOutPaths) const
{
	AppendTargetPath(Submix.ToSoftObjectPath(), InOutPaths);
}

void UNorvaSettingSubmixVolumeBinding::ApplyValue(const FNorvaSettingContext& Context, const FString& Value)
{
	float Gain = 0.0f;
	UNorvaSettingsAudioSubsystem* Audio = UNorvaSettingsAudioSubsystem::Get(Context);
	// Target can be set only if Audio exists and the text parsed, so the one check below covers
	// all three conditions and makes Audio usable there.
	USoundSubmix* Target = Audio && ParseGain(Value, Gain) ? ResolveAs(Submix) : nullptr;
	if (Target)
	{
		// Negative values were already refused by ParseGain, so the clamp only matters at the top:
		// 1.2 becomes 1.
		Audio->SetSubmixVolume(Target, FMath::Clamp(Gain, 0.0f, 1.0f));
	}
}

bool UNorvaSettingSubmixVolumeBinding::IsSupported(const FNorvaSettingContext&)
{
	return ResolveAs(Submix) != nullptr;
}

FText UNorvaSettingControlBusVolumeBinding::GetTargetName() const
{
	return FText::Format(
		NSLOCTEXT("NorvaSettingsChannelBindings", "ControlBusTarget", "Control Bus Volume ({0})"), TargetAssetName(Bus.ToSoftObjectPath()));
}

// Goes from the nearest cause to the farthest and reports just the first: no bus picked, then the
// Audio Modulation plugin not enabled, then its function not usable. Each later check makes sense
// only once the earlier ones pass.
void UNorvaSettingControlBusVolumeBinding::ValidateSetup(
	const UNorvaSetting* Setting, const FText& SettingName, TArray<FNorvaSettingsCoreSetupProblem>& Problems) const
{
	ValidateScope(Setting, SettingName, Problems);
	if (Bus.IsNull())
	{
		AddMissingTarget(Setting, bHiddenUntilSet,
			FText::Format(NSLOCTEXT("NorvaSettingsChannelBindings", "BusNotSetYet", "{0} has no control bus yet, so it stays hidden."), SettingName),
			NSLOCTEXT("NorvaSettingsChannelBindings", "BusNotSetYetFix", "Pick the Audio Modulation control bus your sounds of this kind follow."),
			FText::Format(NSLOCTEXT("NorvaSettingsChannelBindings", "NoBus",
							  "{0} uses a Control Bus Volume binding without a bus, so it changes nothing and is hidden."),
				SettingName),
			NSLOCTEXT("NorvaSettingsChannelBindings", "NoBusFix", "Pick the Sound Control Bus in the binding."), Problems);
		return;
	}
	// The bus class comes from the plugin, so a null class is taken as the plugin being off.
	// Enabling it solves that, hence a warning.
	if (!NorvaSettings::GetSoundControlBusClass())
	{
		NorvaSettingsCore::AddSetupWarning(Problems,
			FText::Format(NSLOCTEXT("NorvaSettingsChannelBindings", "ModulationOff",
							  "{0} uses a Control Bus Volume binding, but the Audio Modulation plugin is not enabled, so the setting is hidden."),
				SettingName),
			NSLOCTEXT("NorvaSettingsChannelBindings", "ModulationOffFix",
				"Enable the Audio Modulation plugin (Edit > Plugins), or bind the setting to a sound class or a submix."),
			Setting);
	}
	else if (!NorvaSettings::FindSetGlobalBusMixValue())
	{
		NorvaSettingsCore::AddSetupError(Problems,
			FText::Format(NSLOCTEXT("NorvaSettingsChannelBindings", "ModulationChanged",
							  "{0} uses a Control Bus Volume binding, but Audio Modulation's Set Global Control Bus Mix Value is missing or takes "
							  "other parameters in this engine, so the setting is hidden."),
				SettingName),
			NSLOCTEXT("NorvaSettingsChannelBindings", "ModulationChangedFix",
				"Bind the setting with a Custom binding whose Apply Value calls Set Global Control Bus Mix Value."),
			Setting);
	}
}

void UNorvaSettingControlBusVolumeBinding::CollectAudioObjects(TArray<FSoftObjectPath>& InOutPaths) const
{
	AppendTargetPath(Bus.ToSoftObjectPath(), InOutPaths);
}

void UNorvaSettingControlBusVolumeBinding::ApplyValue(const FNorvaSettingContext& Context, const FString& Value)
{
	float Gain = 0.0f;
	UNorvaSettingsAudioSubsystem* Audio = UNorvaSettingsAudioSubsystem::Get(Context);
	// The function is looked up before the bus is resolved, since without it there is no way to
	// pass the volume on.
	if (!Audio || !ParseGain(Value, Gain) || !NorvaSettings::FindSetGlobalBusMixValue())
	{
		return;
	}
	// The bus is handled as a plain UObject, with its class looked up at run time. A bus that does
	// not resolve leaves the mix as it was.
	if (UObject* Target = NorvaSettings::ResolveControlBus(Bus))
	{
		Audio->SetBusVolume(Target, FMath::Clamp(Gain, 0.0f, 1.0f));
	}
}

bool UNorvaSettingControlBusVolumeBinding::IsSupported(const FNorvaSettingContext&)
{
	// These two cases hide the setting without a report. An empty bus and a disabled plugin are
	// already covered by ValidateSetup.
	if (!NorvaSettings::GetSoundControlBusClass() || !NorvaSettings::ResolveControlBus(Bus))
	{
		return false;
	}
	if (NorvaSettings::FindSetGlobalBusMixValue())
	{
		return true;
	}
	// The hub drops repeats, so asking again each time the setting is shown reports it once.
	const UNorvaSetting* Setting = GetOwningSetting();
	// This case is reported at run time as well, since otherwise the setting would vanish from the
	// menu without a word. Setting may be null, so the name falls back to an empty text.
	NorvaSettingsCore::ReportSetupProblem(Setting, EMessageSeverity::Error,
		FText::Format(NSLOCTEXT("NorvaSettingsChannelBindings", "ModulationChangedAtRunTime",
						  "Norva Settings: '{0}' uses a Control Bus Volume binding, but Audio Modulation's Set Global Control Bus Mix Value is "
						  "missing or takes other parameters in this engine, so the setting is hidden."),
			Setting ? Setting->GetDisplayNameOrTag() : FText::GetEmpty()),
		NSLOCTEXT("NorvaSettingsChannelBindings", "ModulationChangedAtRunTimeFix",
			"Bind the setting with a Custom binding whose Apply Value calls Set Global Control Bus Mix Value."));
	return false;
}

// ---------------------------------------------------------------------------
// Voice chat

FText UNorvaSettingVOIPVolumeBinding::GetTargetName() const
{
	return NSLOCTEXT("NorvaSettingsChannelBindings", "VOIPVolumeTarget", "VOIP Volume");
}

TSubclassOf<UNorvaSetting> UNorvaSettingVOIPVolumeBinding::GetRequiredSettingClass() const
{
	return UNorvaSettingSlider::StaticClass();
}

void UNorvaSettingVOIPVolumeBinding::ValidateSetup(
	const UNorvaSetting* Setting, const FText& SettingName, TArray<FNorvaSettingsCoreSetupProblem>& Problems) const
{
	ValidateScope(Setting, SettingName, Problems);
	// The target is the project's audio setting and not a field of this binding, so all VOIP
	// volume settings follow the same sound class.
	const UAudioSettings* Settings = GetDefault<UAudioSettings>();
	// Only an empty path: an unloadable one may load in the packaged game.
	if (Settings && Settings->VoiPSoundClass.IsNull())
	{
		NorvaSettingsCore::AddSetupProblem(Problems,
			FNorvaSettingsCoreSetupProblem(EMessageSeverity::Info,
				FText::Format(NSLOCTEXT("NorvaSettingsChannelBindings", "NoVOIPSoundClass",
								  "{0} follows the project's VOIP Sound Class, which is empty, so it stays hidden."),
					SettingName),
				NSLOCTEXT("NorvaSettingsChannelBindings", "NoVOIPSoundClassFix",
					"Pick a VOIP Sound Class in Project Settings > Audio for the engine's voice chat, or bind the setting to the volume your voice "
					"chat uses."),
				Setting));
	}
}

void UNorvaSettingVOIPVolumeBinding::CollectAudioObjects(TArray<FSoftObjectPath>& InOutPaths) const
{
	const UAudioSettings* Settings = GetDefault<UAudioSettings>();
	if (Settings && !Settings->VoiPSoundClass.IsNull())
	{
		// AddUnique and not Add, because every VOIP volume setting would contribute this same
		// project-wide path.
		InOutPaths.AddUnique(Settings->VoiPSoundClass);
	}
}

void UNorvaSettingVOIPVolumeBinding::ApplyValue(const FNorvaSettingContext& Context, const FString& Value)
{
	float Gain = 0.0f;
	UNorvaSettingsAudioSubsystem* Audio = UNorvaSettingsAudioSubsystem::Get(Context);
	if (Audio && ParseGain(Value, Gain))
	{
		// Goes through the same class volume call as a Sound Class Volume binding. If one of those
		// targets the VOIP sound class too, both settings steer the same class.
		Audio->SetClassVolume(NorvaSettings::GetVoiceChatSoundClass(), Gain);
	}
}

bool UNorvaSettingVOIPVolumeBinding::IsSupported(const FNorvaSettingContext&)
{
	// Hides the setting when the project has no voice chat sound class to act on.
	return NorvaSettings::GetVoiceChatSoundClass() != nullptr;
}

// ---------------------------------------------------------------------------
// Channel

void UNorvaSettingChannelBinding::ValidateSetup(
	const UNorvaSetting* Setting, const FText& SettingName, TArray<FNorvaSettingsCoreSetupProblem>& Problems) const
{
	// A null Setting is passed over without a report, as there is no kind to check. The test uses
	// IsA, so classes derived from the slider are accepted too.
	if (Setting && !Setting->IsA(UNorvaSettingSlider::StaticClass()))
	{
		NorvaSettingsCore::AddSetupError(Problems,
			FText::Format(NSLOCTEXT("NorvaSettingsChannelBindings", "ChannelKind", "{0} is a {1}, but the Channel binding works with a Slider setting."),
				SettingName, Setting->GetKindName()),
			NSLOCTEXT("NorvaSettingsChannelBindings", "ChannelKindFix", "Make the setting a Slider from 0 to 1, or pick another binding."), Setting);
	}
}

bool UNorvaSettingChannelBinding::IsSupported(const FNorvaSettingContext& Context)
{
	const UNorvaSetting* Setting = GetOwningSetting();
	// Without an owning setting there is no tag to ask about, so the binding counts as not
	// supported. Otherwise the context decides on each call, and the answer can change during
	// play.
	return Setting && Context.IsSettingInUse(Setting->Tag);
}
