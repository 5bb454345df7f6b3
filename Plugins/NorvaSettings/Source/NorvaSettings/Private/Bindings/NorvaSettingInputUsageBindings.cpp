/*
 * Connects player settings to touch controls, input modifiers, hold or toggle modes and controller
 * vibration. The bindings look up the player's live objects through the context's local player
 * when they are called, instead of keeping pointers to them. Touch values are set one at a time in
 * ApplyValue, and FinishApplying then refreshes the touch interface for them together. The input
 * modifier and the hold or toggle bindings share a base that asks the modifier reader whether the
 * setting's tag is in use, and the hold modes come from that same reader.
 */
#include "Bindings/NorvaSettingInputUsageBindings.h"

#include "Controls/NorvaSettingsPlayerInput.h"
#include "GameFramework/PlayerController.h"
#include "Input/NorvaSettingsModifierSettingReader.h"
#include "Input/NorvaSettingsVibrationPreview.h"
#include "Bindings/NorvaSettingBindingClasses.h"
#include "Definitions/NorvaSettingKinds.h"
#include "NorvaSettingsCoreSetupProblem.h"
#include "Definitions/NorvaSettingsValueText.h"

namespace
{
// The string namespace and key together identify a text for translation, so renaming either one
// detaches the translations already made for it. Keys may repeat across the two namespaces, as
// SliderKind does.
#define FEEL_TEXT(Key, Text) NSLOCTEXT("NorvaSettingsFeelBindings", Key, Text)
#define TOUCH_TEXT(Key, Text) NSLOCTEXT("NorvaSettingsTouchBindings", Key, Text)

/** One of the objects the player's settings owner registered for the context's player; null without them. */
template <class T>
T* FindPlayerObject(const FNorvaSettingContext& Context, T* (INorvaSettingsPlayerInput::*Get)() const)
{
	const INorvaSettingsPlayerInput* Objects = NorvaSettings::FindPlayerInput(Context.LocalPlayer.Get());
	// The member pointer picks which registered object is returned. That getter may give null as
	// well, so callers test the result even when the player has registered objects.
	return Objects ? (Objects->*Get)() : nullptr;
}

FNorvaSettingsTouchInterface* FindTouchInterface(const FNorvaSettingContext& Context)
{
	return FindPlayerObject(Context, &INorvaSettingsPlayerInput::GetPlayerTouchInterface);
}

FNorvaSettingsVibrationPreview* FindVibrationPreview(const FNorvaSettingContext& Context)
{
	return FindPlayerObject(Context, &INorvaSettingsPlayerInput::GetPlayerVibrationPreview);
}

const FNorvaSettingsModifierSettingReader* FindModifierReader(const FNorvaSettingContext& Context)
{
	return FindPlayerObject(Context, &INorvaSettingsPlayerInput::GetPlayerModifierReader);
}

/** The pulse felt at the value's strength; nothing for a value that is no number. */
void PlayVibrationPreview(const FNorvaSettingContext& Context, const FString& Value)
{
	FNorvaSettingsVibrationPreview* Preview = FindVibrationPreview(Context);
	double Strength = 0.0;
	// The preview is tested first, so without one the text is not even parsed. A strength of 0
	// still goes to Play; only GetValueTest treats 0 as nothing to feel.
	if (Preview && NorvaSettings::ParseNumberText(Value, Strength))
	{
		Preview->Play(float(Strength));
	}
}

/** A mode's option text and the sentence that describes it. */
struct FHoldModeTexts
{
	FText Name;
	FText Sentence;
};

FHoldModeTexts GetHoldModeTexts(ENorvaSettingsHoldMode Mode)
{
	// A mode without its own case gets the Hold texts, so a new mode needs a case here or the
	// player reads the wrong name and sentence for it.
	switch (Mode)
	{
	case ENorvaSettingsHoldMode::Toggle:
		return {FEEL_TEXT("ToggleMode", "Toggle"), FEEL_TEXT("ToggleSentence", "Toggle: press once to start and again to stop.")};
	case ENorvaSettingsHoldMode::Press:
		return {FEEL_TEXT("PressMode", "Press"), FEEL_TEXT("PressSentence", "Press: one press does it, without holding.")};
	default:
		return {FEEL_TEXT("HoldMode", "Hold"), FEEL_TEXT("HoldSentence", "Hold: keep the button down.")};
	}
}

// Accepts a null reader and a null setting and gives null for both, so callers need just one test
// on the entry.
const FNorvaSettingsHoldModeUser* FindHoldModeEntry(const FNorvaSettingsModifierSettingReader* Reader, const UNorvaSetting* Setting)
{
	return Reader && Setting ? Reader->FindSettingEntry(Setting->Tag) : nullptr;
}
} // namespace

// Without an entry the modes are worked out from a hold time of 0 and no toggle, so callers still
// get an answer when the player has no reader yet. GetOptions and GetFallbackDescription both go
// through here, which keeps the listed modes and the described ones the same.
TArray<ENorvaSettingsHoldMode> NorvaSettings::GetHoldModesForSetting(const FNorvaSettingsModifierSettingReader* Reader, const UNorvaSetting* Setting)
{
	const FNorvaSettingsHoldModeUser* Entry = FindHoldModeEntry(Reader, Setting);
	return NorvaSettings::GetAllowedHoldModes(Entry ? Entry->HoldTime : 0.0f, Entry && Entry->bAllowToggle);
}

// Touch -------------------------------------------------------------------------

void UNorvaSettingTouchBinding::ValidateSetup(
	const UNorvaSetting* Setting, const FText& SettingName, TArray<FNorvaSettingsCoreSetupProblem>& Problems) const
{
	if (!Setting)
	{
		return;
	}
	const FText Target = TOUCH_TEXT("TouchTarget", "Touch Controls");
	// Left-handed is the one on/off touch value; the other touch values are amounts and need a
	// Slider.
	if (Value == ENorvaSettingsTouchValue::LeftHanded)
	{
		Setting->CheckBindingKind(SettingName, UNorvaSettingToggle::StaticClass(), TOUCH_TEXT("ToggleKind", "Toggle"), Target, Problems);
	}
	else
	{
		Setting->CheckBindingKind(SettingName, UNorvaSettingSlider::StaticClass(), TOUCH_TEXT("SliderKind", "Slider"), Target, Problems);
	}
	Setting->CheckPerPlayerScope(SettingName, Target, Problems);
}

void UNorvaSettingTouchBinding::ApplyValue(const FNorvaSettingContext& Context, const FString& ValueText)
{
	FNorvaSettingsTouchInterface* Touch = FindTouchInterface(Context);
	float Number = 0.0f;
	// Value is the binding's own choice of touch control and ValueText is the setting's stored
	// text. The parser gets both because the meaning of the text depends on the control. Text it
	// rejects leaves the touch interface as it was.
	if (Touch && FNorvaSettingsTouchInterface::ParseTouchValue(Value, ValueText, Number))
	{
		Touch->SetValue(Value, Number);
	}
}

// Runs after ApplyValue. Keeping the refresh out of ApplyValue lets several touch settings be set
// first and refreshed together, and the check skips the work when no value is waiting.
void UNorvaSettingTouchBinding::FinishApplying(const FNorvaSettingContext& Context)
{
	FNorvaSettingsTouchInterface* Touch = FindTouchInterface(Context);
	if (Touch && Touch->HasValuesToRefresh())
	{
		Touch->Refresh();
	}
}

bool UNorvaSettingTouchBinding::IsSupported(const FNorvaSettingContext& Context)
{
	const FNorvaSettingsTouchInterface* Touch = FindTouchInterface(Context);
	// Look sensitivity asks for one thing more than the rest. On an available touch interface
	// without a look control, that setting is unsupported while the other touch settings stay
	// supported.
	return Touch && Touch->IsAvailable() && (Value != ENorvaSettingsTouchValue::LookSensitivity || Touch->HasLookControl());
}

// Input usage base ----------------------------------------------------------------

bool UNorvaSettingInputUsageBinding::IsSupported(const FNorvaSettingContext& Context)
{
	const UNorvaSetting* Setting = GetOwningSetting();
	const FNorvaSettingsModifierSettingReader* Reader = FindModifierReader(Context);
	// The tag is the link between setting and input: a setting whose tag the reader does not find
	// in use would change nothing, so it counts as unsupported.
	return Setting && Reader && Reader->IsTagUsed(Setting->Tag);
}

void UNorvaSettingInputUsageBinding::ValidateSetup(
	const UNorvaSetting* Setting, const FText& SettingName, TArray<FNorvaSettingsCoreSetupProblem>& Problems) const
{
	if (Setting)
	{
		// GetTargetName is answered by the derived binding, so this shared check names the right
		// binding in its message.
		Setting->CheckPerPlayerScope(SettingName, GetTargetName(), Problems);
	}
}

// Input modifier -------------------------------------------------------------------

FText UNorvaSettingInputModifierBinding::GetTargetName() const { return FEEL_TEXT("InputModifierTarget", "Input Modifier"); }

void UNorvaSettingInputModifierBinding::ValidateSetup(
	const UNorvaSetting* Setting, const FText& SettingName, TArray<FNorvaSettingsCoreSetupProblem>& Problems) const
{
	if (!Setting)
	{
		return;
	}
	Super::ValidateSetup(Setting, SettingName, Problems);
	// IsA also accepts classes derived from these three kinds. The scope check in Super has
	// already run, so one setting can report both problems.
	if (!Setting->IsA<UNorvaSettingSlider>() && !Setting->IsA<UNorvaSettingToggle>() && !Setting->IsA<UNorvaSettingChoice>())
	{
		NorvaSettingsCore::AddSetupError(Problems,
			FText::Format(FEEL_TEXT("InputModifierKind",
							  "{0} is a {1}, but the Input Modifier binding works with a Slider, a Toggle or a Choice that a modifier reads."),
				SettingName, Setting->GetKindName()),
			FEEL_TEXT("InputModifierKindFix", "Make the setting a Slider (a sensitivity, a dead zone), a Toggle (an invert switch) or a "
											  "Choice (a response curve), or pick another binding."),
			Setting);
	}
}

// Hold or toggle --------------------------------------------------------------------

FText UNorvaSettingHoldOrToggleBinding::GetTargetName() const { return FEEL_TEXT("HoldOrToggleTarget", "Hold or Toggle"); }

void UNorvaSettingHoldOrToggleBinding::ValidateSetup(
	const UNorvaSetting* Setting, const FText& SettingName, TArray<FNorvaSettingsCoreSetupProblem>& Problems) const
{
	if (!Setting)
	{
		return;
	}
	Super::ValidateSetup(Setting, SettingName, Problems);
	// The result guards the next check: a setting of the wrong kind gets the kind problem alone,
	// without advice about an option that only matters for a Choice.
	const bool bChoice = Setting->CheckBindingKind(SettingName, UNorvaSettingChoice::StaticClass(), FEEL_TEXT("ChoiceKind", "Choice"), GetTargetName(), Problems);
	if (bChoice && !Setting->UsesBindingOptions())
	{
		NorvaSettingsCore::AddSetupWarning(Problems,
			FText::Format(FEEL_TEXT("ModesNotFromBinding", "{0}: the Hold or Toggle binding offers the modes the action's trigger allows, but "
														   "Options From Binding is not ticked, so the listed options are used."),
				SettingName),
			FEEL_TEXT("ModesNotFromBindingFix", "Tick Options From Binding."), Setting);
	}
}

bool UNorvaSettingHoldOrToggleBinding::GetOptions(const FNorvaSettingContext& Context, TArray<FNorvaSettingOption>& OutOptions)
{
	for (ENorvaSettingsHoldMode Mode : NorvaSettings::GetHoldModesForSetting(FindModifierReader(Context), GetOwningSetting()))
	{
		FNorvaSettingOption& Option = OutOptions.AddDefaulted_GetRef();
		// The id comes from the mode's fixed text and not from the translated name, so a stored
		// choice does not depend on the language it was made in.
		Option.Id = FName(NorvaSettings::HoldModeToText(Mode));
		Option.DisplayName = GetHoldModeTexts(Mode).Name;
	}
	return true;
}

FText UNorvaSettingHoldOrToggleBinding::GetFallbackDisplayName(const FNorvaSettingContext& Context)
{
	const UNorvaSetting* Setting = GetOwningSetting();
	const FNorvaSettingsHoldModeUser* Entry = FindHoldModeEntry(FindModifierReader(Context), Setting);
	// An entry exists only for a non-null setting, because FindHoldModeEntry checks that, so
	// Setting can be used freely below. Without an entry the name stays empty and no problem is
	// reported.
	if (!Entry)
	{
		return FText();
	}
	if (Entry->DisplayName.IsEmpty())
	{
		// The problem hub drops the repeats of this report.
		NorvaSettingsCore::ReportSetupProblem(Setting, EMessageSeverity::Warning,
			FText::Format(FEEL_TEXT("NoActionName", "Norva Settings: the Hold or Toggle setting {0} has no Display Name, and its action has no "
													"Display Name or description to name the row after, so it is called Hold or Toggle."),
				FText::FromString(Setting->Tag.ToString())),
			FEEL_TEXT("NoActionNameFix", "Fill in the setting's Display Name, or give the action Player Mappable Key Settings with a Display "
										 "Name (or an Action Description)."));
		return GetTargetName();
	}
	// An action with the display name Sprint gives the row name "Sprint Mode".
	return FText::Format(FEEL_TEXT("ModeRowName", "{0} Mode"), Entry->DisplayName);
}

// Joins one sentence per offered mode, in the order the options are listed. With Hold and Toggle
// the text reads "Hold: keep the button down. Toggle: press once to start and again to stop." The
// result is a plain string in the language of the moment, so it has to be built again after a
// language change.
FText UNorvaSettingHoldOrToggleBinding::GetFallbackDescription(const FNorvaSettingContext& Context)
{
	FString Description;
	for (ENorvaSettingsHoldMode Mode : NorvaSettings::GetHoldModesForSetting(FindModifierReader(Context), GetOwningSetting()))
	{
		if (!Description.IsEmpty())
		{
			// The separator is a translatable text too, so a language that puts no space between
			// sentences can leave it out.
			Description += FEEL_TEXT("SentenceSeparator", " ").ToString();
		}
		Description += GetHoldModeTexts(Mode).Sentence.ToString();
	}
	return FText::FromString(Description);
}

// Vibration ---------------------------------------------------------------------

void UNorvaSettingVibrationBinding::ValidateSetup(
	const UNorvaSetting* Setting, const FText& SettingName, TArray<FNorvaSettingsCoreSetupProblem>& Problems) const
{
	if (!Setting)
	{
		return;
	}
	const FText Target = FEEL_TEXT("VibrationTarget", "Vibration");
	Setting->CheckBindingKind(SettingName, UNorvaSettingSlider::StaticClass(), FEEL_TEXT("SliderKind", "Slider"), Target, Problems);
	Setting->CheckPerPlayerScope(SettingName, Target, Problems);
	// The negated comparison also catches a maximum that is not a number, which a plain "greater
	// than 1" would let through. A slider from 0 to 100 gets the warning; one from 0 to 0.8 does
	// not. The apply mode check below is separate, so both warnings can appear.
	if (const UNorvaSettingSlider* Slider = Cast<UNorvaSettingSlider>(Setting); Slider && (Slider->MinValue < 0.0f || !(Slider->MaxValue <= 1.0f)))
	{
		NorvaSettingsCore::AddSetupWarning(Problems,
			FText::Format(FEEL_TEXT("VibrationRange", "{0} goes from {1} to {2}, but a vibration strength is 0 (off) to 1 (the controller's "
													  "full strength), so values outside are clamped."),
				SettingName, FText::AsNumber(double(Slider->MinValue)), FText::AsNumber(double(Slider->MaxValue))),
			FEEL_TEXT("VibrationRangeFix", "Set Min Value to 0 and Max Value to 1."), Setting);
	}
	if (Setting->ApplyMode != ENorvaSettingApplyMode::Immediate)
	{
		NorvaSettingsCore::AddSetupWarning(Problems,
			FText::Format(FEEL_TEXT("VibrationNotImmediate", "{0} does not apply at once, so the pulse each change plays has the strength "
															 "from before the change."),
				SettingName),
			FEEL_TEXT("VibrationNotImmediateFix", "Set Apply Mode to Immediate."), Setting);
	}
}

void UNorvaSettingVibrationBinding::ApplyValue(const FNorvaSettingContext& Context, const FString& Value)
{
	double Strength = 0.0;
	// The preview object only serves as a sign that the player's input objects are registered; the
	// strength itself goes to the player controller through a static function. Without a
	// controller, or with text that is no number, the strength stays unchanged.
	if (FindVibrationPreview(Context) && Context.PlayerController && NorvaSettings::ParseNumberText(Value, Strength))
	{
		FNorvaSettingsVibrationPreview::ApplyStrength(Context.PlayerController.Get(), float(Strength));
	}
}

// Needs less than ApplyValue does: a local player is enough for support, even while there is no
// controller to receive the strength.
bool UNorvaSettingVibrationBinding::IsSupported(const FNorvaSettingContext& Context) { return Context.LocalPlayer != nullptr; }

void UNorvaSettingVibrationBinding::GetValueTest(const FNorvaSettingContext&, const FString& Value, FText& OutLabel, bool& bOutAvailable)
{
	OutLabel = FEEL_TEXT("TestAction", "Test");
	double Strength = 0.0;
	// Text "0.5" makes the test available, while "0" and text that is no number do not. The label
	// is filled in either way.
	bOutAvailable = NorvaSettings::ParseNumberText(Value, Strength) && Strength > 0.0;
}

void UNorvaSettingVibrationBinding::PlayValuePreview(const FNorvaSettingContext& Context, const FString& Value)
{
	PlayVibrationPreview(Context, Value);
}

// Plays the same pulse as PlayValuePreview, at the strength passed in. Neither of them calls
// ApplyStrength, so a pending value can be felt without being applied.
void UNorvaSettingVibrationBinding::PreviewPendingValue(const FNorvaSettingContext& Context, const FString& Value)
{
	PlayVibrationPreview(Context, Value);
}
