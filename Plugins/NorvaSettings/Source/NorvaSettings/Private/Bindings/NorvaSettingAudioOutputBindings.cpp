/*
 * Connects five audio settings to the audio subsystem found through the call's context: mono,
 * output mode, dynamic range, background volume and output device. Applying a value trims the
 * option Id and compares it with the known ones, or for a device passes it on; without a subsystem
 * nothing is applied. The output mode and device lists are built anew from the current hardware on
 * each request, and both can keep a saved choice that the hardware no longer offers. GetFacts
 * tells the player when a choice has no effect or when its device is missing.
 */
#include "Bindings/NorvaSettingAudioOutputBindings.h"

#include "Audio/NorvaSettingsAudioDevices.h"
#include "Audio/NorvaSettingsAudioSubsystem.h"
#include "CoreGlobals.h"
#include "Misc/StringUtils.h"
#include "Definitions/NorvaSetting.h"
#include "Definitions/NorvaSettingKinds.h"
#include "NorvaSettingsCoreSetupProblem.h"
#include "Definitions/NorvaSettingsValueText.h"

#define LOCTEXT_NAMESPACE "NorvaSettingsAudioOutputBindings"

namespace
{
// These names are compared with saved values, so a renamed Id would no longer match what players
// have stored. FName comparison ignores case: "auto" is the same as "Auto".
const FName AutoId("Auto");
const FName StereoId("Stereo");
const FName HeadphonesId("Headphones");
const FName FullId("Full");
const FName NightModeId("NightMode");
const FName PlayId("Play");
const FName LowerId("Lower");
const FName MuteId("Mute");

FNorvaSettingOption MakeOption(FName Id, const FText& Text)
{
	FNorvaSettingOption Option;
	Option.Id = Id;
	Option.DisplayName = Text;
	return Option;
}

FName AsOptionId(const FString& Value)
{
	// Trimming comes first because spaces are part of an FName: " Stereo " would otherwise match
	// none of the Ids.
	return FName(Value.TrimStartAndEnd());
}

FText LayoutText(int32 Channels)
{
	// The usual layouts get their familiar names, so 6 channels read as "5.1". A count without one
	// is spelled out: 3 gives "3 channels".
	switch (Channels)
	{
	case 1:
		return LOCTEXT("LayoutMono", "mono");
	case 2:
		return LOCTEXT("LayoutStereo", "stereo");
	case 4:
		return LOCTEXT("LayoutQuad", "4.0");
	case 6:
		return LOCTEXT("Layout51", "5.1");
	case 8:
		return LOCTEXT("Layout71", "7.1");
	default:
		return FText::Format(LOCTEXT("LayoutChannels", "{0} channels"), FText::AsNumber(Channels));
	}
}

/** The setting's value in this run, or its current value, names the option. */
bool IsSavedChoice(const FNorvaSettingContext& Context, const UNorvaSetting* Setting, FName Id)
{
	if (!Setting)
	{
		return false;
	}
	FString Value;
	// Both values are asked because they can differ. As long as either one names the option, it
	// must not vanish from the list.
	return (Context.GetSettingValue(Setting->Tag, Value) && AsOptionId(Value) == Id)
		|| (Context.GetRunningSettingValue(Setting->Tag, Value) && AsOptionId(Value) == Id);
}

bool IsSystemDefault(const FString& Id)
{
	// An empty Id counts as the system default. Text made only of spaces fails the first test, so
	// the callers trim before they ask.
	return Id.IsEmpty() || Id.TrimStartAndEnd().Equals(FNorvaSettingsAudioDeviceWatcher::SystemDefaultId, ESearchCase::IgnoreCase);
}

/** The multiplier of "Lower" as it is applied; a value that is no number counts as silence. */
float LowerMultiplier(float LowerVolume)
{
	return FMath::IsFinite(LowerVolume) ? FMath::Clamp(LowerVolume, 0.0f, 1.0f) : 0.0f;
}
} // namespace

// ---------------------------------------------------------------------------
// Mono

FText UNorvaSettingMonoAudioBinding::GetTargetName() const
{
	return LOCTEXT("MonoTarget", "Mono Audio");
}

TSubclassOf<UNorvaSetting> UNorvaSettingMonoAudioBinding::GetRequiredSettingClass() const
{
	return UNorvaSettingToggle::StaticClass();
}

void UNorvaSettingMonoAudioBinding::ApplyValue(const FNorvaSettingContext& Context, const FString& Value)
{
	bool bMono = false;
	UNorvaSettingsAudioSubsystem* Audio = UNorvaSettingsAudioSubsystem::Get(Context);
	// The subsystem is tested before the text is parsed, and a text that reads as no boolean
	// leaves mono as it is.
	if (Audio && NorvaSettings::ParseBoolText(Value, bMono))
	{
		Audio->SetMonoAudio(bMono);
	}
}

// ---------------------------------------------------------------------------
// Output mode

FText UNorvaSettingOutputModeBinding::GetTargetName() const
{
	return LOCTEXT("OutputModeTarget", "Output Mode");
}

TSubclassOf<UNorvaSetting> UNorvaSettingOutputModeBinding::GetRequiredSettingClass() const
{
	return UNorvaSettingChoice::StaticClass();
}

bool UNorvaSettingOutputModeBinding::ProvidesOptions() const
{
	// Goes with GetOptions below, which makes the list at run time because it depends on the
	// output device.
	return true;
}

void UNorvaSettingOutputModeBinding::ApplyValue(const FNorvaSettingContext& Context, const FString& Value)
{
	UNorvaSettingsAudioSubsystem* Audio = UNorvaSettingsAudioSubsystem::Get(Context);
	if (!Audio)
	{
		return;
	}
	// An Id that matches none of the three branches leaves the mode unchanged; there is no
	// fallback to Auto.
	const FName Id = AsOptionId(Value);
	if (Id == AutoId)
	{
		Audio->SetOutputMode(ENorvaSettingsAudioOutputMode::Auto);
	}
	else if (Id == StereoId)
	{
		Audio->SetOutputMode(ENorvaSettingsAudioOutputMode::Stereo);
	}
	else if (Id == HeadphonesId)
	{
		Audio->SetOutputMode(ENorvaSettingsAudioOutputMode::Headphones);
	}
}

bool UNorvaSettingOutputModeBinding::GetDefaultValue(const FNorvaSettingContext&, FString& OutValue)
{
	// Auto is the one option that GetOptions adds without a condition, so the default can be
	// selected on every device.
	OutValue = AutoId.ToString();
	return true;
}

bool UNorvaSettingOutputModeBinding::IsSupported(const FNorvaSettingContext& Context)
{
	TArray<FNorvaSettingOption> Options;
	GetOptions(Context, Options);
	// Auto is always in the list, so a count of one means there is nothing to choose. A stereo
	// device with no spatialization plugin and no saved Stereo gives just that, and the setting is
	// unsupported.
	return Options.Num() > 1;
}

bool UNorvaSettingOutputModeBinding::GetOptions(const FNorvaSettingContext& Context, TArray<FNorvaSettingOption>& OutOptions)
{
	const UNorvaSettingsAudioSubsystem* Audio = UNorvaSettingsAudioSubsystem::Get(Context);
	const FNorvaSettingsAudioOutputFacts Facts = Audio ? Audio->GetOutputFacts() : FNorvaSettingsAudioOutputFacts();
	// The channel count is used only when the facts are valid; 0 stands for an unknown layout from
	// here on.
	const int32 Channels = Facts.bValid ? Facts.NumChannels : 0;
	// Six channels give "Auto (5.1)"; an unknown layout gives plain "Auto", so that no made-up
	// channel count is shown.
	OutOptions.Add(MakeOption(
		AutoId, Channels < 1 ? LOCTEXT("Auto", "Auto") : FText::Format(LOCTEXT("AutoWithLayout", "Auto ({0})"), LayoutText(Channels))));
	// A saved Stereo stays selectable on a device that does not need it.
	if (Channels > 2 || IsSavedChoice(Context, GetOwningSetting(), StereoId))
	{
		OutOptions.Add(MakeOption(StereoId, LOCTEXT("Stereo", "Stereo")));
	}
	// Headphones depends on the spatialization plugin alone. Unlike Stereo, a saved choice does
	// not keep it in the list.
	if (Facts.bValid && Facts.bSpatializationPlugin)
	{
		OutOptions.Add(MakeOption(HeadphonesId, LOCTEXT("Headphones", "Headphones")));
	}
	return true;
}

// ---------------------------------------------------------------------------
// Dynamic range

FText UNorvaSettingDynamicRangeBinding::GetTargetName() const
{
	return LOCTEXT("DynamicRangeTarget", "Dynamic Range");
}

TSubclassOf<UNorvaSetting> UNorvaSettingDynamicRangeBinding::GetRequiredSettingClass() const
{
	return UNorvaSettingChoice::StaticClass();
}

void UNorvaSettingDynamicRangeBinding::ValidateSetup(
	const UNorvaSetting* Setting, const FText& SettingName, TArray<FNorvaSettingsCoreSetupProblem>& Problems) const
{
	ValidateScope(Setting, SettingName, Problems);
	if (Setting == nullptr)
	{
		return;
	}
	for (const FNorvaSettingOption& Option : Setting->GetOwnOptions())
	{
		// These are the two Ids that ApplyValue accepts. The lists must stay in step, or an option
		// could pass this check and then do nothing.
		if (Option.Id != FullId && Option.Id != NightModeId)
		{
			NorvaSettingsCore::AddSetupError(Problems,
				FText::Format(LOCTEXT("BadDynamicRangeOption", "{0}: the option Id {1} is not a dynamic range."), SettingName, FText::FromName(Option.Id)),
				LOCTEXT("BadDynamicRangeOptionFix", "Use the Ids Full and NightMode; the Display Name is what players read."), Setting);
		}
	}
}

void UNorvaSettingDynamicRangeBinding::ApplyValue(const FNorvaSettingContext& Context, const FString& Value)
{
	UNorvaSettingsAudioSubsystem* Audio = UNorvaSettingsAudioSubsystem::Get(Context);
	const FName Id = AsOptionId(Value);
	// Both Ids are tested before the call because the argument is a plain comparison with
	// NightMode: without the test, an unknown value would switch night mode off.
	if (Audio && (Id == FullId || Id == NightModeId))
	{
		Audio->SetNightMode(Id == NightModeId);
	}
}

// ---------------------------------------------------------------------------
// Background audio

FText UNorvaSettingBackgroundAudioBinding::GetTargetName() const
{
	return LOCTEXT("BackgroundAudioTarget", "Background Audio");
}

TSubclassOf<UNorvaSetting> UNorvaSettingBackgroundAudioBinding::GetRequiredSettingClass() const
{
	return UNorvaSettingChoice::StaticClass();
}

bool UNorvaSettingBackgroundAudioBinding::ProvidesOptions() const
{
	return true;
}

void UNorvaSettingBackgroundAudioBinding::ApplyValue(const FNorvaSettingContext& Context, const FString& Value)
{
	// In the editor its own background-audio preference decides.
	UNorvaSettingsAudioSubsystem* Audio = UNorvaSettingsAudioSubsystem::Get(Context);
	// GIsEditor is also true during Play in Editor, so no background volume is set there either.
	if (!Audio || GIsEditor)
	{
		return;
	}
	const FName Id = AsOptionId(Value);
	if (Id == PlayId)
	{
		NorvaSettings::SetBackgroundVolume(Audio, 1.0f);
	}
	else if (Id == LowerId)
	{
		// The volume comes from the binding's own LowerVolume, limited to 0 to 1: 0.3 is passed as
		// it is and 1.5 as 1.0.
		NorvaSettings::SetBackgroundVolume(Audio, LowerMultiplier(LowerVolume));
	}
	else if (Id == MuteId)
	{
		NorvaSettings::SetBackgroundVolume(Audio, 0.0f);
	}
}

bool UNorvaSettingBackgroundAudioBinding::GetDefaultValue(const FNorvaSettingContext&, FString& OutValue)
{
	// The default is not fixed: the base volume multiplier is turned into an option Id, which is
	// then returned as text.
	OutValue = NorvaSettings::GetBackgroundAudioOption(NorvaSettings::GetBaseVolumeMultiplier()).ToString();
	return true;
}

bool UNorvaSettingBackgroundAudioBinding::GetOptions(const FNorvaSettingContext&, TArray<FNorvaSettingOption>& OutOptions)
{
	// Rounding removes the remainder of the float: 0.3 times 100 is slightly more than 30 in
	// double precision and would otherwise not be a whole percentage. A value that is no number
	// shows 0, in line with the silence that LowerMultiplier applies.
	const double Percent = FMath::IsFinite(LowerVolume) ? FMath::RoundToDouble(double(LowerVolume) * 100.0) : 0.0;
	OutOptions.Add(MakeOption(PlayId, LOCTEXT("KeepPlaying", "Keep Playing")));
	OutOptions.Add(MakeOption(LowerId, FText::Format(LOCTEXT("LowerTo", "Lower to {0} %"), FText::AsNumber(Percent))));
	OutOptions.Add(MakeOption(MuteId, LOCTEXT("Mute", "Mute")));
	return true;
}

void UNorvaSettingBackgroundAudioBinding::GetFacts(const FNorvaSettingContext&, const FString&, TArray<FNorvaSettingFact>& InOutFacts)
{
	// The same test as in ApplyValue, so the notice appears exactly where the value is ignored.
	if (GIsEditor)
	{
		InOutFacts.Add({ENorvaSettingFactStyle::Info,
			LOCTEXT("BackgroundInEditor",
				"In the editor this has no effect: the editor's Allow Background Audio preference decides. Test it in a Standalone Game.")});
	}
}

// ---------------------------------------------------------------------------
// Output device

FText UNorvaSettingOutputDeviceBinding::GetTargetName() const
{
	return LOCTEXT("OutputDeviceTarget", "Output Device");
}

TSubclassOf<UNorvaSetting> UNorvaSettingOutputDeviceBinding::GetRequiredSettingClass() const
{
	return UNorvaSettingChoice::StaticClass();
}

bool UNorvaSettingOutputDeviceBinding::ProvidesOptions() const
{
	return true;
}

void UNorvaSettingOutputDeviceBinding::ApplyValue(const FNorvaSettingContext& Context, const FString& Value)
{
	UNorvaSettingsAudioSubsystem* Audio = UNorvaSettingsAudioSubsystem::Get(Context);
	// An empty text is not taken as the system default here; it makes no request, and an earlier
	// one stays in force.
	const FString Id = Value.TrimStartAndEnd();
	// The watcher takes "SystemDefault" for the system default; a device not connected stays requested.
	if (Audio && Audio->GetDeviceWatcher() && !Id.IsEmpty())
	{
		Audio->RequestOutputDevice(Id);
	}
}

bool UNorvaSettingOutputDeviceBinding::GetDefaultValue(const FNorvaSettingContext&, FString& OutValue)
{
	OutValue = FNorvaSettingsAudioDeviceWatcher::SystemDefaultId;
	return true;
}

bool UNorvaSettingOutputDeviceBinding::IsSupported(const FNorvaSettingContext& Context)
{
	const UNorvaSettingsAudioSubsystem* Audio = UNorvaSettingsAudioSubsystem::Get(Context);
	// Without a subsystem, or when it has no device list to offer, the setting is unsupported.
	return Audio && Audio->HasOutputDeviceList();
}

bool UNorvaSettingOutputDeviceBinding::GetOptions(const FNorvaSettingContext& Context, TArray<FNorvaSettingOption>& OutOptions)
{
	const UNorvaSettingsAudioSubsystem* Audio = UNorvaSettingsAudioSubsystem::Get(Context);
	OutOptions.Add(MakeOption(FName(FNorvaSettingsAudioDeviceWatcher::SystemDefaultId), LOCTEXT("SystemDefault", "System Default")));

	// The devices go into a local array, so sorting them does not reorder the subsystem's own
	// list.
	TArray<FNorvaSettingsAudioDevice> Devices = Audio ? Audio->GetOutputDevices().Devices : TArray<FNorvaSettingsAudioDevice>();
	// The sort is stable, so devices with equal names keep their reported order, and that order
	// decides which of them gets a number. Case is ignored here and in the run test below; if the
	// two differed, equal names might not be recognised as neighbours.
	Devices.StableSort([](const FNorvaSettingsAudioDevice& A, const FNorvaSettingsAudioDevice& B) { return A.Name.Compare(B.Name, ESearchCase::IgnoreCase) < 0; });
	// Equal names sit side by side after the sort: the second of a run gets " (2)", the third " (3)".
	int32 RunLength = 0;
	for (int32 Index = 0; Index < Devices.Num(); ++Index)
	{
		const FNorvaSettingsAudioDevice& Device = Devices[Index];
		// Sorted names "Speakers", "speakers", "TV" give run lengths 1, 2, 1 and the texts
		// "Speakers", "speakers (2)", "TV". The index test comes first because the first device
		// has no neighbour to compare with.
		RunLength = Index > 0 && Devices[Index - 1].Name.Equals(Device.Name, ESearchCase::IgnoreCase) ? RunLength + 1 : 1;
		FString Text = Device.Name;
		if (RunLength > 1)
		{
			Text += FString::Printf(TEXT(" (%d)"), RunLength);
		}
		// The device Id, not the numbered text, is what gets saved. A suffix can therefore change
		// when devices come and go without moving the player's choice to another device.
		OutOptions.Add(MakeOption(FName(Device.Id), FText::FromString(Text)));
	}

	// A saved device that is not connected stays selectable, once, at the end.
	if (const UNorvaSetting* Setting = GetOwningSetting())
	{
		FString Saved[2];
		// The value in this run and the current value are looked up separately and can name two
		// different missing devices, in which case both are added.
		const bool bHas[2] = {Context.GetRunningSettingValue(Setting->Tag, Saved[0]), Context.GetSettingValue(Setting->Tag, Saved[1])};
		for (int32 Which = 0; Which < 2; ++Which)
		{
			const FString Id = Saved[Which].TrimStartAndEnd();
			// The system default is already the first option and must not come back as a missing
			// device.
			if (!bHas[Which] || IsSystemDefault(Id))
			{
				continue;
			}
			const FName OptionId(Id);
			// This search covers the connected devices and also an entry added in the first round,
			// so two values naming the same missing device give one option.
			if (OutOptions.ContainsByPredicate([&OptionId](const FNorvaSettingOption& Option) { return Option.Id == OptionId; }))
			{
				continue;
			}
			// The subsystem may still have a name for a device that is gone. If not, the option
			// reads "Saved device (not connected)".
			const FString Name = Audio ? Audio->GetOutputDeviceName(Id) : FString();
			OutOptions.Add(MakeOption(OptionId, FText::Format(LOCTEXT("NotConnected", "{0} (not connected)"),
														   Name.IsEmpty() ? LOCTEXT("SavedDevice", "Saved device") : FText::FromString(Name))));
		}
	}
	return true;
}

void UNorvaSettingOutputDeviceBinding::GetFacts(const FNorvaSettingContext& Context, const FString& Value, TArray<FNorvaSettingFact>& InOutFacts)
{
	const UNorvaSettingsAudioSubsystem* Audio = UNorvaSettingsAudioSubsystem::Get(Context);
	if (!Audio)
	{
		return;
	}
	// With a shared device the player's choice does not decide what is heard, so only the
	// explanation is given and the facts about the device in use are left out.
	if (Audio->IsDeviceShared())
	{
		InOutFacts.Add({ENorvaSettingFactStyle::Info,
			LOCTEXT("DeviceInEditor",
				"In the editor this has no effect while Play in Editor uses the editor's audio device. Turn on Create New Audio Device for Play "
				"in Editor (Editor Preferences > Level Editor > Miscellaneous), or test it in a Standalone Game.")});
		return;
	}
	const FNorvaSettingsAudioDeviceList Devices = Audio->GetOutputDevices();
	// The mixer may give the device in use no name: a name seen for its id, else the system default when it is
	// that, else no fact (which would read "Playing through: .").
	const auto IsBlank = [](const FString& Name) { return Name.TrimStartAndEnd().IsEmpty(); };
	FString InUseName = Devices.CurrentName;
	if (IsBlank(InUseName) && !Devices.CurrentId.IsEmpty())
	{
		InUseName = Audio->GetOutputDeviceName(Devices.CurrentId);
	}
	if (IsBlank(InUseName) && !Devices.bCurrentIsSystemDefault)
	{
		return;
	}
	// Uses the same text key as the first option in GetOptions, so the fact and the list call the
	// system default by the same name.
	const FText InUse = IsBlank(InUseName) ? LOCTEXT("SystemDefault", "System Default") : FText::FromString(InUseName);
	const FString Id = Value.TrimStartAndEnd();
	if (IsSystemDefault(Id))
	{
		InOutFacts.Add({ENorvaSettingFactStyle::Info, FText::Format(LOCTEXT("PlayingThrough", "Playing through: {0}."), InUse)});
	}
	else if (!Audio->GetDeviceWatcher() || !Audio->GetDeviceWatcher()->FindDevice(Id))
	{
		// A missing watcher counts as a missing device. A chosen device that the watcher finds
		// gets no fact at all, since the selection already says what is in use.
		InOutFacts.Add(
			{ENorvaSettingFactStyle::Warning, FText::Format(LOCTEXT("DeviceMissing", "Not connected. Playing through {0} until it is back."), InUse)});
	}
}

#undef LOCTEXT_NAMESPACE
