/*
 * Bindings for action settings that open a calibration or a test decide here whether the action is
 * offered and whether it is locked for now. IsSupported answers the first question from the
 * engine, the display or the player's input, and GetLockReason answers the second with a text for
 * the player. The shared base locks a calibration that depends on HDR while an HDR change is
 * chosen but not applied, and the HDR calibration adds its own display check after that.
 */
#include "Bindings/NorvaSettingCalibrationBindings.h"

#include "Bindings/NorvaSettingHDRBindings.h"
#include "Input/NorvaSettingsHoldOrToggle.h"
#include "Input/NorvaSettingsModifierSettingReader.h"
#include "Input/NorvaSettingsPlayerSettingsSource.h"
#include "Definitions/NorvaSetting.h"
#include "Definitions/NorvaSettingKinds.h"
#include "NorvaSettingsCoreSetupProblem.h"
#include "Display/NorvaSettingsDisplay.h"

#define LOCTEXT_NAMESPACE "NorvaSettingsCalibrationBindings"

// ---------------------------------------------------------------------------
// Base

ENorvaSettingsCalibration UNorvaSettingCalibrationBinding::GetCalibration() const
{
	// The base answers Brightness, so a binding for another calibration has to override this.
	return ENorvaSettingsCalibration::Brightness;
}

bool UNorvaSettingCalibrationBinding::DependsOnHDR() const
{
	return false;
}

TSubclassOf<UNorvaSetting> UNorvaSettingCalibrationBinding::GetRequiredSettingClass() const
{
	return UNorvaSettingAction::StaticClass();
}

// The lock compares the chosen HDR value with the applied one. If either cannot be read, as when
// no setting uses the HDR binding, there is nothing to wait for and the action stays unlocked.
bool UNorvaSettingCalibrationBinding::GetLockReason(const FNorvaSettingContext& Context, FText& OutReason)
{
	if (!DependsOnHDR())
	{
		return false;
	}
	FString Chosen;
	FString Applied;
	if (!Context.GetSettingValueByBinding(UNorvaSettingHDRBinding::StaticClass(), Chosen)
		|| !Context.GetAppliedSettingValueByBinding(UNorvaSettingHDRBinding::StaticClass(), Applied) || Chosen == Applied)
	{
		return false;
	}
	OutReason = LOCTEXT("ApplyHDRFirst", "Apply the HDR change first.");
	return true;
}

// ---------------------------------------------------------------------------
// Brightness

FText UNorvaSettingBrightnessCalibrationBinding::GetTargetName() const
{
	return LOCTEXT("BrightnessTarget", "Calibrate Brightness");
}

bool UNorvaSettingBrightnessCalibrationBinding::IsSupported(const FNorvaSettingContext&)
{
	return NorvaSettings::HasEngine();
}

void UNorvaSettingBrightnessCalibrationBinding::ValidateSetup(
	const UNorvaSetting* Setting, const FText& SettingName, TArray<FNorvaSettingsCoreSetupProblem>& Problems) const
{
	ValidateScope(Setting, SettingName, Problems);
	// Both steps must strictly rise: 2, 6 and 12 pass, while 6, 6 and 12 are reported because two
	// marks would share one grey.
	if (NotVisibleLevel < BarelyVisibleLevel && BarelyVisibleLevel < VisibleLevel)
	{
		return;
	}
	// Without grouping, so the message shows the levels as plain digits.
	const FNumberFormattingOptions& Plain = FNumberFormattingOptions::DefaultNoGrouping();
	NorvaSettingsCore::AddSetupProblem(Problems,
		FNorvaSettingsCoreSetupProblem(EMessageSeverity::Error,
			FText::Format(LOCTEXT("MarksOutOfOrder",
							  "{0}: the marks' levels are {1}, {2} and {3}, so they do not rise from Not Visible to Visible and the words under "
							  "them would be wrong."),
				SettingName, FText::AsNumber(NotVisibleLevel, &Plain), FText::AsNumber(BarelyVisibleLevel, &Plain),
				FText::AsNumber(VisibleLevel, &Plain)),
			LOCTEXT("MarksOutOfOrderFix",
				"Give Not Visible Level the lowest grey, Barely Visible Level a higher one and Visible Level the highest (the defaults are 2, 6 "
				"and 12)."),
			Setting));
}

// ---------------------------------------------------------------------------
// HDR

FText UNorvaSettingHDRCalibrationBinding::GetTargetName() const
{
	return LOCTEXT("HDRTarget", "Calibrate HDR");
}

bool UNorvaSettingHDRCalibrationBinding::IsSupported(const FNorvaSettingContext&)
{
	return NorvaSettings::IsHDRSupported();
}

bool UNorvaSettingHDRCalibrationBinding::GetLockReason(const FNorvaSettingContext& Context, FText& OutReason)
{
	// The pending HDR change comes first, because the display check below looks at the present
	// state, which applying that change may alter.
	if (Super::GetLockReason(Context, OutReason))
	{
		return true;
	}
	if (NorvaSettings::IsHDROnNonHDRDisplay())
	{
		OutReason = LOCTEXT("MoveToHDRDisplay", "Move the game to a display with HDR on.");
		return true;
	}
	return false;
}

// ---------------------------------------------------------------------------
// Screen margins

FText UNorvaSettingScreenMarginsCalibrationBinding::GetTargetName() const
{
	return LOCTEXT("MarginsTarget", "Adjust Screen Margins");
}

// ---------------------------------------------------------------------------
// Stick test

FText UNorvaSettingStickTestBinding::GetTargetName() const
{
	return LOCTEXT("SticksTarget", "Test Sticks");
}

bool UNorvaSettingStickTestBinding::IsSupported(const FNorvaSettingContext& Context)
{
	// The shared pointer stays in scope until the return, since Reader is a raw pointer obtained
	// from it. Without a local player the result is null and the test is unsupported.
	const TSharedPtr<INorvaSettingsPlayerSettingsSource> PlayerSettings =
		Context.LocalPlayer ? NorvaSettingsInput::FindPlayerSettings(Context.LocalPlayer) : nullptr;
	const FNorvaSettingsModifierSettingReader* Reader = PlayerSettings ? PlayerSettings->GetModifierSettingReader() : nullptr;
	// A reader alone is not enough: with no stick entries there would be nothing to test.
	return Reader && !Reader->StickEntries.IsEmpty();
}

bool UNorvaSettingStickTestBinding::GetLockReason(const FNorvaSettingContext& Context, FText& OutReason)
{
	// A missing controller locks the action instead of hiding it, so the player can read what to
	// do and the lock goes once one is connected.
	if (NorvaSettings::HasControllerForPlayer(Context.LocalPlayer))
	{
		return false;
	}
	OutReason = LOCTEXT("ConnectController", "Connect a controller to test the sticks.");
	return true;
}

#undef LOCTEXT_NAMESPACE
