/*
 * Turns the saved text of the accessibility settings into live state, and leaves that state alone
 * when a text does not parse. Colour vision type and strength are two settings with one effect:
 * each stores its half in the shared module state, then ApplyColorVision sends both to the Slate
 * renderer, so they can be applied in either order. Interface size goes to the engine's UI
 * settings, contrast and motion to console variables. The narration back end sits in the same
 * module state as a replaceable object that Query asks on demand.
 */
#include "Bindings/NorvaSettingAccessibilityBindings.h"

#include "Bindings/NorvaSettingsConsoleVariables.h"
#include "Bindings/NorvaSettingsNarrationBackend.h"
#include "Definitions/NorvaSettingKinds.h"
#include "Definitions/NorvaSettingsValueText.h"
#include "Engine/UserInterfaceSettings.h"
#include "Framework/Application/SlateApplication.h"
#include "Input/NorvaSettingsPlayerSettingsSource.h"
#include "Module/NorvaSettingsModuleState.h"
#include "NorvaSettingsCorePlatform.h"
#include "NorvaSettingsCoreSetupProblem.h"
#include "Profiles/NorvaSettingsFirstLaunch.h"
#include "Rendering/SlateRenderer.h"

#define LOCTEXT_NAMESPACE "NorvaSettingsAccessibilityBindings"

// ---------------------------------------------------------------------------
// Colour vision

bool NorvaSettings::ParseColorVisionOption(const FString& OptionId, EColorVisionDeficiency& OutType)
{
	// The Ids are matched whole and without regard to case, but not trimmed: "tritanope" is found,
	// " Tritanope" is not.
	const TPair<const char*, EColorVisionDeficiency> Names[] = {
		{"NormalVision", EColorVisionDeficiency::NormalVision},
		{"Deuteranope", EColorVisionDeficiency::Deuteranope},
		{"Protanope", EColorVisionDeficiency::Protanope},
		{"Tritanope", EColorVisionDeficiency::Tritanope},
	};
	for (const TPair<const char*, EColorVisionDeficiency>& Name : Names)
	{
		if (OptionId.Equals(Name.Key, ESearchCase::IgnoreCase))
		{
			OutType = Name.Value;
			return true;
		}
	}
	// OutType is not written on a miss. The callers pass an uninitialised variable, so they must
	// test the result before they read it.
	return false;
}

EColorVisionDeficiency NorvaSettings::GetColorVisionType()
{
	// The module state keeps the type as a plain uint8; the setters cast the other way, so this is
	// the one place that turns it back.
	return EColorVisionDeficiency(FNorvaSettingsModuleState::Get().ColorVisionType);
}

float NorvaSettings::GetColorVisionSeverity()
{
	return FNorvaSettingsModuleState::Get().ColorVisionSeverity;
}

void NorvaSettings::ResetColorVision()
{
	// Only the stored values change here. The renderer keeps its last correction until
	// ApplyColorVision runs.
	FNorvaSettingsModuleState::Get().ColorVisionType = uint8(EColorVisionDeficiency::NormalVision);
	FNorvaSettingsModuleState::Get().ColorVisionSeverity = 1.0f;
}

void NorvaSettings::ApplyColorVision()
{
	// A process without Slate or without a renderer has nothing to correct. The values stay in the
	// module state, so a later call can still send them.
	if (!FSlateApplication::IsInitialized() || !FSlateApplication::Get().GetRenderer())
	{
		return;
	}
	// The renderer counts in tenths: the strength rounded to the nearest, halves up.
	const int32 Tenths = FMath::Clamp(FMath::FloorToInt(GetColorVisionSeverity() * 10.0f + 0.5f), 0, 10);
	// A strength of 0.25 becomes 2.5 + 0.5 = 3.0, so 3 tenths; 0.24 becomes 2.9, so 2. The first
	// flag asks the renderer to correct the picture for the deficiency, and the second keeps it
	// from showing how the corrected picture looks to someone who has it.
	FSlateApplication::Get().GetRenderer()->SetColorVisionDeficiencyType(GetColorVisionType(), Tenths, true, false);
}

FText UNorvaSettingColorVisionBinding::GetTargetName() const
{
	return LOCTEXT("ColorVisionTarget", "Colour Vision Deficiency");
}

TSubclassOf<UNorvaSetting> UNorvaSettingColorVisionBinding::GetRequiredSettingClass() const
{
	return UNorvaSettingChoice::StaticClass();
}

void UNorvaSettingColorVisionBinding::ValidateSetup(
	const UNorvaSetting* Setting, const FText& SettingName, TArray<FNorvaSettingsCoreSetupProblem>& Problems) const
{
	// The scope check comes before the null test, so it is made even without a setting; only the
	// option check needs one.
	ValidateScope(Setting, SettingName, Problems);
	if (!Setting)
	{
		return;
	}
	for (const FNorvaSettingOption& Option : Setting->GetOwnOptions())
	{
		// Only the success of the parse matters, not the type. Using the parser that ApplyValue
		// uses means an Id accepted here is also accepted when a player picks it.
		EColorVisionDeficiency Type;
		if (NorvaSettings::ParseColorVisionOption(Option.Id.ToString(), Type))
		{
			continue;
		}
		NorvaSettingsCore::AddSetupError(Problems,
			FText::Format(LOCTEXT("BadColorVisionOption", "{0}: the option Id {1} is not a colour vision deficiency."), SettingName,
				FText::FromName(Option.Id)),
			LOCTEXT("BadColorVisionOptionFix",
				"Use the Ids NormalVision, Deuteranope, Protanope and Tritanope; the Display Name is what players read."),
			Setting);
	}
}

void UNorvaSettingColorVisionBinding::ApplyValue(const FNorvaSettingContext&, const FString& Value)
{
	EColorVisionDeficiency Type;
	if (!NorvaSettings::ParseColorVisionOption(Value, Type))
	{
		return;
	}
	// The type has to be stored first, because ApplyColorVision takes no arguments and reads both
	// halves from the module state. The strength stays as it was last set.
	FNorvaSettingsModuleState::Get().ColorVisionType = uint8(Type);
	NorvaSettings::ApplyColorVision();
}

FText UNorvaSettingColorVisionSeverityBinding::GetTargetName() const
{
	return LOCTEXT("ColorVisionSeverityTarget", "Colour Vision Deficiency Severity");
}

TSubclassOf<UNorvaSetting> UNorvaSettingColorVisionSeverityBinding::GetRequiredSettingClass() const
{
	return UNorvaSettingSlider::StaticClass();
}

void UNorvaSettingColorVisionSeverityBinding::ApplyValue(const FNorvaSettingContext&, const FString& Value)
{
	double Severity = 0.0;
	if (!NorvaSettings::ParseNumberText(Value, Severity))
	{
		return;
	}
	// Out-of-range numbers are pulled to the nearest end: 1.7 becomes 1.0 and -0.2 becomes 0.0.
	// The value is kept unrounded; the step to tenths happens only on the way to the renderer.
	FNorvaSettingsModuleState::Get().ColorVisionSeverity = float(FMath::Clamp(Severity, 0.0, 1.0));
	NorvaSettings::ApplyColorVision();
}

// ---------------------------------------------------------------------------
// Interface size

FText UNorvaSettingUIScaleBinding::GetTargetName() const
{
	return LOCTEXT("UIScaleTarget", "UI Scale");
}

TSubclassOf<UNorvaSetting> UNorvaSettingUIScaleBinding::GetRequiredSettingClass() const
{
	return UNorvaSettingSlider::StaticClass();
}

void UNorvaSettingUIScaleBinding::ApplyValue(const FNorvaSettingContext&, const FString& Value)
{
	double Scale = 0.0;
	// A scale of zero or less would leave no usable interface in which to change it back, so it is
	// refused like a text that is no number.
	if (!NorvaSettings::ParseNumberText(Value, Scale) || Scale <= 0.0)
	{
		return;
	}
	// The game viewport reads the scale every frame, so the whole layout follows at the next one.
	GetMutableDefault<UUserInterfaceSettings>()->ApplicationScale = float(Scale);
}

// ---------------------------------------------------------------------------
// High contrast and reduced motion

namespace
{
/** Writes a shared preference from a toggle's value; a text that reads as no boolean changes nothing. */
void SetPreferenceFromToggle(const FString& Value, const TCHAR* VariableName, const TCHAR* WhenOn, const TCHAR* WhenOff)
{
	bool bOn = false;
	if (NorvaSettings::ParseBoolText(Value, bOn))
	{
		// The caller chooses the direction: switching high contrast on writes "1", while switching
		// reduced motion on writes "0".
		NorvaSettings::SetConsoleVariable(VariableName, bOn ? WhenOn : WhenOff);
	}
}
} // namespace

FText UNorvaSettingHighContrastBinding::GetTargetName() const
{
	return LOCTEXT("HighContrastTarget", "High Contrast Interface");
}

TSubclassOf<UNorvaSetting> UNorvaSettingHighContrastBinding::GetRequiredSettingClass() const
{
	return UNorvaSettingToggle::StaticClass();
}

void UNorvaSettingHighContrastBinding::ApplyValue(const FNorvaSettingContext&, const FString& Value)
{
	SetPreferenceFromToggle(Value, TEXT("norva.ui.contrast"), TEXT("1"), TEXT("0"));
}

bool UNorvaSettingHighContrastBinding::GetDefaultValue(const FNorvaSettingContext&, FString& OutValue)
{
	// With no value chosen by the player, the toggle follows the operating system's own high
	// contrast state at the time of the call.
	OutValue = NorvaSettings::BoolToText(NorvaSettingsCore::IsSystemHighContrastOn());
	return true;
}

FText UNorvaSettingReduceMotionBinding::GetTargetName() const
{
	return LOCTEXT("ReduceMotionTarget", "Reduce Motion");
}

TSubclassOf<UNorvaSetting> UNorvaSettingReduceMotionBinding::GetRequiredSettingClass() const
{
	return UNorvaSettingToggle::StaticClass();
}

void UNorvaSettingReduceMotionBinding::ApplyValue(const FNorvaSettingContext&, const FString& Value)
{
	// Reduced motion is no motion: the preference is the share of the theme's motion that plays.
	SetPreferenceFromToggle(Value, TEXT("norva.ui.motion"), TEXT("0"), TEXT("1"));
}

bool UNorvaSettingReduceMotionBinding::GetDefaultValue(const FNorvaSettingContext&, FString& OutValue)
{
	// The toggle runs opposite to the system's animation: animation off gives a default of on,
	// which ApplyValue then writes as a motion share of "0".
	OutValue = NorvaSettings::BoolToText(NorvaSettingsCore::IsSystemAnimationOff());
	return true;
}

// ---------------------------------------------------------------------------
// Accessibility setup

FText UNorvaSettingAccessibilitySetupBinding::GetTargetName() const
{
	return NSLOCTEXT("NorvaSettingsAccessibilitySetupBinding", "SetupTarget", "Accessibility Setup");
}

TSubclassOf<UNorvaSetting> UNorvaSettingAccessibilitySetupBinding::GetRequiredSettingClass() const
{
	return UNorvaSettingAction::StaticClass();
}

bool UNorvaSettingAccessibilitySetupBinding::IsSupported(const FNorvaSettingContext& Context)
{
	// The shared pointer is held until the function returns, so the source cannot go away while
	// its raw view pointer is in use. Without a local player it stays null, and so does the view.
	const TSharedPtr<INorvaSettingsPlayerSettingsSource> PlayerSettings =
		Context.LocalPlayer ? NorvaSettingsInput::FindPlayerSettings(Context.LocalPlayer) : nullptr;
	const FNorvaSettingsPlayerView* View = PlayerSettings ? PlayerSettings->GetPlayerView() : nullptr;
	// The action is offered only while there is at least one first-launch step to show; without a
	// player view the answer is no.
	return View && !NorvaSettings::GetFirstLaunchStepsToShow(*View).IsEmpty();
}

// ---------------------------------------------------------------------------
// Narration back end

const FNorvaSettingsCoreUINarrationVoice* FNorvaSettingsNarrationStatus::FindVoice(const FString& Id) const
{
	// The result points into Voices, so it is valid only as long as that array is not changed. It
	// is null when no voice has the Id.
	return Voices.FindByPredicate([&Id](const FNorvaSettingsCoreUINarrationVoice& Voice) { return Voice.Id.Equals(Id, ESearchCase::IgnoreCase); });
}

void FNorvaSettingsNarrationBackend::Set(FNorvaSettingsNarrationBackend&& Backend)
{
	// A new shared object replaces the old one instead of being written over it. That is what lets
	// a Query already under way finish on the back end it started with.
	FNorvaSettingsModuleState::Get().NarrationBackend = MakeShared<FNorvaSettingsNarrationBackend>(MoveTemp(Backend));
}

bool FNorvaSettingsNarrationBackend::Query(UGameInstance* GameInstance, FNorvaSettingsNarrationStatus& OutStatus)
{
	// Cleared before any test, so an early false never leaves the caller with the status of a
	// previous query.
	OutStatus = FNorvaSettingsNarrationStatus();
	// Held for the call, so a back end replaced while it answers stays alive until it returns.
	const TSharedPtr<FNorvaSettingsNarrationBackend> Backend = FNorvaSettingsModuleState::Get().NarrationBackend;
	if (!GameInstance || !Backend || Backend->IsEmpty())
	{
		return false;
	}
	if (!Backend->QueryFunction(GameInstance, OutStatus))
	{
		// The query function may have filled in part of the status before it gave up; a failed
		// query must look as empty as one that was never made.
		OutStatus = FNorvaSettingsNarrationStatus();
		return false;
	}
	return true;
}

#undef LOCTEXT_NAMESPACE
