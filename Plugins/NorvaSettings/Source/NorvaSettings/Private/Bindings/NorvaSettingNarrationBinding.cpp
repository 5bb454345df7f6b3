/*
 * Links the menu narration settings to console variables and to the state the narration backend
 * reports. One binding class serves several settings: its Value member says which, and most
 * methods branch on it. Control runs one way, from ApplyValue into the norva.ui.narration
 * variables, while support, options, lock and facts come from a status queried anew on each call,
 * so no voice list is kept here between calls. The free functions hold the rules for voice Ids and
 * the wording of the facts, and the binding calls them.
 */
#include "Bindings/NorvaSettingNarrationBinding.h"

#include "Bindings/NorvaSettingLanguageBindings.h"
#include "Bindings/NorvaSettingsConsoleVariables.h"
#include "Bindings/NorvaSettingsNarrationBackend.h"
#include "Definitions/NorvaSettingKinds.h"
#include "Definitions/NorvaSettingsTags.h"
#include "Definitions/NorvaSettingsValueText.h"
#include "Internationalization/Culture.h"
#include "Internationalization/Internationalization.h"
#include "NorvaSettingsCorePlatform.h"

#define LOCTEXT_NAMESPACE "NorvaSettingsNarrationBindings"

namespace
{
const FString WindowsVoicePrefix = TEXT("Windows:");

bool IsAuto(const FString& Id)
{
	return Id.Equals(TEXT("Auto"), ESearchCase::IgnoreCase);
}

/** The narration status for the call's game instance; a failed query leaves it empty (no voices, none in use). */
bool QueryStatus(const FNorvaSettingContext& Context, FNorvaSettingsNarrationStatus& OutStatus)
{
	return FNorvaSettingsNarrationBackend::Query(Context.GameInstance, OutStatus);
}

/** The owning setting's current value through the call's model; false outside a setting or without one. */
bool GetOwnValue(const UNorvaSettingBinding& Binding, const FNorvaSettingContext& Context, FString& OutValue)
{
	const UNorvaSetting* Setting = Binding.GetOwningSetting();
	return Setting && Context.GetSettingValue(Setting->Tag, OutValue);
}

/** A number written with at most two decimals, as the shared preferences keep it. */
FString TwoDecimals(double Number)
{
	return NorvaSettings::FormatNumber(Number, 2);
}
} // namespace

// Checks the form of an Id, not whether such a voice exists, so a voice that has been removed
// still counts. ApplyValue relies on this before writing, and IsSupported and GetOptions use it to
// tell a stored voice from unrelated text.
bool NorvaSettings::IsNarrationVoiceId(const FString& Id)
{
	for (const TCHAR* Name : {TEXT("Auto"), TEXT("ScreenReader"), TEXT("Engine"), TEXT("Game")})
	{
		if (Id.Equals(Name, ESearchCase::IgnoreCase))
		{
			return true;
		}
	}
	// The strict length test turns away the bare prefix: "Windows:" has 8 characters and fails,
	// "Windows:X" has 9 and passes.
	return Id.Len() > WindowsVoicePrefix.Len() && Id.StartsWith(WindowsVoicePrefix, ESearchCase::IgnoreCase);
}

// Every Id other than the three names below gets the Windows label, Auto included, so callers must
// check the Id first and handle Auto themselves.
FText NorvaSettings::GetMissingVoiceLabel(const FString& Id)
{
	if (Id.Equals(TEXT("ScreenReader"), ESearchCase::IgnoreCase))
	{
		return LOCTEXT("ScreenReader", "Screen Reader");
	}
	if (Id.Equals(TEXT("Engine"), ESearchCase::IgnoreCase))
	{
		return LOCTEXT("BuiltInVoice", "Built-in Voice");
	}
	if (Id.Equals(TEXT("Game"), ESearchCase::IgnoreCase))
	{
		return LOCTEXT("GameVoice", "Game Voice");
	}
	return LOCTEXT("MissingWindowsVoice", "Windows voice (not installed)");
}

void NorvaSettings::AddNarrationFacts(const FNorvaSettingContext& Context, const FNorvaSettingsNarrationStatus& Status, TArray<FNorvaSettingFact>& InOutFacts)
{
	// This reference points into the array's own storage, which a later Add may move. Its text is
	// therefore finished before the volume fact is added.
	FNorvaSettingFact& Repeat = InOutFacts.AddDefaulted_GetRef();
	Repeat.Style = ENorvaSettingFactStyle::Info;
	switch (Status.InputMethod)
	{
	case ENorvaSettingsCoreInputMethod::Gamepad:
		Repeat.Text = LOCTEXT("RepeatPad", "Press the left stick button to hear the focused item again, or to stop the voice.");
		break;
	case ENorvaSettingsCoreInputMethod::Touch:
		Repeat.Text = LOCTEXT("RepeatTouch", "Tap with two fingers to hear the focused item again, or to stop the voice.");
		break;
	default: Repeat.Text = LOCTEXT("RepeatKeyboard", "Press Ctrl+Space to hear the focused item again, or to stop the voice."); break;
	}

	FString VolumeValue;
	const FGameplayTag VolumeTag = NorvaSettingsTags::Audio_MenuNarration;
	const bool bVoiceHasVolume = Status.VoiceInUse.IsSet() && Status.VoiceInUse.GetValue().bHasVolume;
	// Only the success of the read matters; the value itself is not used. Without a volume setting
	// that has a value, the hint would send players to a row that is not there.
	if (Context.GetSettingValue(VolumeTag, VolumeValue) && (bVoiceHasVolume || Context.IsSettingInUse(VolumeTag)))
	{
		InOutFacts.Add({ENorvaSettingFactStyle::Info, LOCTEXT("VolumeInAudio", "Set its volume in Audio.")});
	}
}

// Adds at most two facts: one on which voice speaks, for Auto or for a screen reader that is not
// running, then one on the language of the chosen voice.
void NorvaSettings::AddNarrationVoiceFacts(const FNorvaSettingsNarrationStatus& Status, const FString& Value, TArray<FNorvaSettingFact>& InOutFacts)
{
	const FNorvaSettingsCoreUINarrationVoice* InUse = Status.VoiceInUse.IsSet() ? &Status.VoiceInUse.GetValue() : nullptr;
	if (IsAuto(Value) && InUse && !InUse->Name.IsEmpty())
	{
		InOutFacts.Add({ENorvaSettingFactStyle::Info, FText::Format(LOCTEXT("InUse", "In use: {0}."), InUse->Name)});
	}
	if (Value.Equals(TEXT("ScreenReader"), ESearchCase::IgnoreCase) && !Status.bScreenReaderRunning)
	{
		// The voice in use decides the wording: with one, the warning names the voice that steps
		// in; with none, it says menus stay silent.
		InOutFacts.Add({ENorvaSettingFactStyle::Warning,
			InUse ? FText::Format(LOCTEXT("NoScreenReader", "No screen reader is running, so {0} reads menus."), InUse->Name)
				  : LOCTEXT("NoScreenReaderSilent", "No screen reader is running, so menus are not read aloud.")});
	}

	const FNorvaSettingsCoreUINarrationVoice* Chosen = Status.FindVoice(Value);
	// A voice that is not listed, or that reports no culture, leaves nothing to compare, so no
	// language fact follows.
	if (!Chosen || Chosen->Culture.IsEmpty())
	{
		return;
	}
	const FString VoiceLanguage = GetLanguagePart(Chosen->Culture);
	// The Engine voice leaves here in either case: English gets its own short note whatever the
	// menu language, and another language gets none. The comparison with the menu language is for
	// the other voices.
	if (Chosen->Id.Equals(TEXT("Engine"), ESearchCase::IgnoreCase))
	{
		if (VoiceLanguage.Equals(TEXT("en"), ESearchCase::IgnoreCase))
		{
			InOutFacts.Add({ENorvaSettingFactStyle::Plain, LOCTEXT("EnglishOnly", "Speaks English only.")});
		}
		return;
	}
	const FString MenuCulture = FInternationalization::Get().GetCurrentLanguage()->GetName();
	if (!VoiceLanguage.Equals(GetLanguagePart(MenuCulture), ESearchCase::IgnoreCase))
	{
		InOutFacts.Add({ENorvaSettingFactStyle::Plain, FText::Format(LOCTEXT("OtherLanguage", "{0} speaks {1}; menus are in {2}."), Chosen->Name,
														   GetCultureDisplayName(Chosen->Culture), GetCultureDisplayName(MenuCulture))});
	}
}

FText UNorvaSettingNarrationBinding::GetTargetName() const
{
	return LOCTEXT("Target", "Menu Narration");
}

// Speed and Volume take the default branch, so a new value of the enum becomes a slider unless it
// gets its own case.
TSubclassOf<UNorvaSetting> UNorvaSettingNarrationBinding::GetRequiredSettingClass() const
{
	switch (Value)
	{
	case ENorvaSettingsNarrationValue::Narration: return UNorvaSettingToggle::StaticClass();
	case ENorvaSettingsNarrationValue::Voice:
	case ENorvaSettingsNarrationValue::Detail: return UNorvaSettingChoice::StaticClass();
	default: return UNorvaSettingSlider::StaticClass();
	}
}

bool UNorvaSettingNarrationBinding::ProvidesOptions() const
{
	return Value == ENorvaSettingsNarrationValue::Voice;
}

// Text that does not parse, or is not a voice Id, leaves the console variable as it was. Detail is
// the exception and writes on each call.
void UNorvaSettingNarrationBinding::ApplyValue(const FNorvaSettingContext&, const FString& InValue)
{
	switch (Value)
	{
	case ENorvaSettingsNarrationValue::Narration:
	{
		bool bOn = false;
		if (NorvaSettings::ParseBoolText(InValue, bOn))
		{
			NorvaSettings::SetConsoleVariable(TEXT("norva.ui.narration"), bOn ? TEXT("1") : TEXT("0"));
		}
		break;
	}
	case ENorvaSettingsNarrationValue::Voice:
		if (NorvaSettings::IsNarrationVoiceId(InValue))
		{
			NorvaSettings::SetConsoleVariable(TEXT("norva.ui.narration.voice"), InValue);
		}
		break;
	case ENorvaSettingsNarrationValue::Speed:
	{
		double Speed = 0.0;
		if (NorvaSettings::ParseNumberText(InValue, Speed))
		{
			// Clamped before it is formatted, so 0.2 is written as 0.5 and 5 as 3.
			NorvaSettings::SetConsoleVariable(TEXT("norva.ui.narration.rate"), TwoDecimals(FMath::Clamp(Speed, 0.5, 3.0)));
		}
		break;
	}
	case ENorvaSettingsNarrationValue::Detail:
		// Anything but Brief is the full form, so the preference is always written.
		NorvaSettings::SetConsoleVariable(
			TEXT("norva.ui.narration.detail"), InValue.TrimStartAndEnd().Equals(TEXT("Brief"), ESearchCase::IgnoreCase) ? TEXT("1") : TEXT("0"));
		break;
	case ENorvaSettingsNarrationValue::Volume:
	{
		float Volume = 0.0f;
		if (NorvaSettings::ParseNonNegativeNumberText(InValue, Volume))
		{
			NorvaSettings::SetConsoleVariable(TEXT("norva.ui.narration.volume"), TwoDecimals(Volume));
		}
		break;
	}
	}
}

// Only the on/off setting has a default worked out here: on when a system screen reader runs at
// the moment of the call. For the rest, false is returned and OutValue stays untouched.
bool UNorvaSettingNarrationBinding::GetDefaultValue(const FNorvaSettingContext&, FString& OutValue)
{
	if (Value != ENorvaSettingsNarrationValue::Narration)
	{
		return false;
	}
	OutValue = NorvaSettings::BoolToText(NorvaSettingsCore::IsSystemScreenReaderRunning());
	return true;
}

bool UNorvaSettingNarrationBinding::IsSupported(const FNorvaSettingContext& Context)
{
	FNorvaSettingsNarrationStatus Status;
	// The result is ignored on purpose: after a failed query the status is empty, and the checks
	// below then treat it as no voices and none in use.
	QueryStatus(Context, Status);
	const FNorvaSettingsCoreUINarrationVoice* InUse = Status.VoiceInUse.IsSet() ? &Status.VoiceInUse.GetValue() : nullptr;
	switch (Value)
	{
	case ENorvaSettingsNarrationValue::Voice:
	{
		if (Status.Voices.IsEmpty() && !InUse)
		{
			return false;
		}
		if (Status.Voices.Num() >= 2)
		{
			return true;
		}
		// Nothing to choose between, unless the player's voice is gone and they must be able to leave it.
		FString Current;
		// With one offered voice, Engine, a stored "Windows:X" is not found and keeps the row,
		// while a stored Auto or Engine drops it.
		return GetOwnValue(*this, Context, Current) && NorvaSettings::IsNarrationVoiceId(Current) && !IsAuto(Current) && !Status.FindVoice(Current);
	}
	case ENorvaSettingsNarrationValue::Speed:
		// One offered voice with a rate is enough, even if the voice in use has none.
		return (InUse && InUse->bHasRate) || Status.Voices.ContainsByPredicate([](const FNorvaSettingsCoreUINarrationVoice& Voice) { return Voice.bHasRate; });
	case ENorvaSettingsNarrationValue::Volume:
	{
		const UNorvaSetting* Setting = GetOwningSetting();
		// Either reason is enough: something uses the setting, or the voice now speaking can
		// change its volume.
		return (Setting && Context.IsSettingInUse(Setting->Tag)) || (InUse && InUse->bHasVolume);
	}
	default: return InUse || !Status.Voices.IsEmpty();
	}
}

// Lists Auto first, then the offered voices, then chosen voices that are missing from both. Even a
// failed query returns true, with Auto as the first entry.
bool UNorvaSettingNarrationBinding::GetOptions(const FNorvaSettingContext& Context, TArray<FNorvaSettingOption>& OutOptions)
{
	if (Value != ENorvaSettingsNarrationValue::Voice)
	{
		return false;
	}
	FNorvaSettingsNarrationStatus Status;
	QueryStatus(Context, Status);
	OutOptions.Add({FName("Auto"), LOCTEXT("Auto", "Auto")});
	for (const FNorvaSettingsCoreUINarrationVoice& Voice : Status.Voices)
	{
		OutOptions.Add({FName(Voice.Id), Voice.Name});
	}
	// A voice the player chose that is no longer offered stays listed, so the row can show it and leave it.
	const UNorvaSetting* Setting = GetOwningSetting();
	FString Running;
	FString Current;
	const bool bHasRunning = Setting && Context.GetRunningSettingValue(Setting->Tag, Running);
	const bool bHasCurrent = Setting && Context.GetSettingValue(Setting->Tag, Current);
	// The running and the current value can name different voices, and each must stay listed. If
	// both are the same missing voice, the first pass adds it and the second finds it already
	// there.
	for (const TPair<bool, FString>& Chosen : {TPair<bool, FString>{bHasRunning, Running}, TPair<bool, FString>{bHasCurrent, Current}})
	{
		// FName comparison ignores case, so a stored "engine" matches an offered "Engine" and is
		// not listed twice.
		const FName Id(Chosen.Value);
		if (Chosen.Key && NorvaSettings::IsNarrationVoiceId(Chosen.Value)
			&& !OutOptions.ContainsByPredicate([&Id](const FNorvaSettingOption& Option) { return Option.Id == Id; }))
		{
			OutOptions.Add({Id, NorvaSettings::GetMissingVoiceLabel(Chosen.Value)});
		}
	}
	return true;
}

bool UNorvaSettingNarrationBinding::GetLockReason(const FNorvaSettingContext& Context, FText& OutReason)
{
	FNorvaSettingsNarrationStatus Status;
	// The order matters: IsSet must pass before GetValue is called, because reading an unset
	// optional is a fatal check. A failed query or no voice in use means no lock.
	if (Value != ENorvaSettingsNarrationValue::Speed || !QueryStatus(Context, Status) || !Status.VoiceInUse.IsSet()
		|| Status.VoiceInUse.GetValue().bOwnVoice)
	{
		return false;
	}
	OutReason = LOCTEXT("ScreenReaderSpeed", "Your screen reader sets its own speed.");
	return true;
}

void UNorvaSettingNarrationBinding::GetFacts(const FNorvaSettingContext& Context, const FString& InValue, TArray<FNorvaSettingFact>& InOutFacts)
{
	if (Value != ENorvaSettingsNarrationValue::Narration && Value != ENorvaSettingsNarrationValue::Voice)
	{
		return;
	}
	FNorvaSettingsNarrationStatus Status;
	// Unlike IsSupported, this stops on a failed query, since an empty status could otherwise lead
	// to a claim that no screen reader is running.
	if (!QueryStatus(Context, Status))
	{
		return;
	}
	if (Value == ENorvaSettingsNarrationValue::Narration)
	{
		NorvaSettings::AddNarrationFacts(Context, Status, InOutFacts);
	}
	else
	{
		NorvaSettings::AddNarrationVoiceFacts(Status, InValue, InOutFacts);
	}
}

#undef LOCTEXT_NAMESPACE
