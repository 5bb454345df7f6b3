/*
 * Field of view and camera shake values travel from a player's slider to that player's camera
 * subsystem here. Both bindings turn the value text into a finite number first and do nothing if
 * the player's subsystem or the number is missing. The field of view binding also works out, from
 * the view size and the aspect ratio rule, which angles the player will really see and shows them
 * as a fact. Setup checks ask for a per-player slider.
 */
#include "Bindings/NorvaSettingCameraBindings.h"

#include "Camera/NorvaSettingsCameraSubsystem.h"
#include "Camera/PlayerCameraManager.h"
#include "Engine/Engine.h"
#include "GameFramework/PlayerController.h"
#include "Definitions/NorvaSetting.h"
#include "Definitions/NorvaSettingKinds.h"
#include "Definitions/NorvaSettingsValueText.h"

#define LOCTEXT_NAMESPACE "NorvaSettingsCameraBindings"

namespace
{
/** The context's player's camera subsystem and the value as a finite number; false when either is missing. */
bool FindTarget(const FNorvaSettingContext& Context, const FString& Value, UNorvaSettingsCameraSubsystem*& OutSubsystem, double& OutNumber)
{
	OutSubsystem = UNorvaSettingsCameraSubsystem::Get(Context.LocalPlayer);
	// The finite check keeps infinity and NaN away from the camera. OutSubsystem may be set even
	// when the result is false, so callers go by the result.
	return OutSubsystem && NorvaSettings::ParseNumberText(Value, OutNumber) && FMath::IsFinite(OutNumber);
}

/** The two checks of both camera bindings: one player's camera, and a slider. */
void ValidateCameraSetting(const UNorvaSetting* Setting, const FText& SettingName, const FText& TargetName, TArray<FNorvaSettingsCoreSetupProblem>& Problems)
{
	if (!Setting)
	{
		return;
	}
	if (Setting->Scope != ENorvaSettingScope::PerPlayer)
	{
		NorvaSettingsCore::AddSetupError(Problems,
			FText::Format(LOCTEXT("SharedCamera", "{0} uses the {1} binding, which changes one player's camera, but its Scope is Shared, so no camera follows it."),
				SettingName, TargetName),
			LOCTEXT("SharedCameraFix", "Set Scope to Per Player."), Setting);
	}
	// Not an else: a setting with both a wrong scope and a wrong kind gets both messages at once.
	if (!Setting->IsA(UNorvaSettingSlider::StaticClass()))
	{
		NorvaSettingsCore::AddSetupError(Problems,
			FText::Format(LOCTEXT("CameraWrongKind", "{0} is a {1}, but the {2} binding works with a Slider setting."), SettingName, Setting->GetKindName(), TargetName),
			LOCTEXT("CameraWrongKindFix", "Change the setting's kind to Slider, or pick a binding that fits its kind."), Setting);
	}
}

/** Degrees, whole, rounded half away from zero. */
FText WholeDegrees(double Degrees)
{
	return FText::AsNumber(int32(FMath::RoundHalfFromZero(Degrees)));
}
} // namespace

void UNorvaSettingFieldOfViewBinding::ApplyValue(const FNorvaSettingContext& Context, const FString& Value)
{
	UNorvaSettingsCameraSubsystem* Subsystem = nullptr;
	double Number = 0.0;
	if (FindTarget(Context, Value, Subsystem, Number))
	{
		Subsystem->SetFieldOfView(float(Number), DesignFieldOfView, bKeepHorizontalOnNarrowViews, bApplyToCameraActors);
	}
}

bool UNorvaSettingFieldOfViewBinding::IsSupported(const FNorvaSettingContext& Context)
{
	(void)Context;
	// In stereo rendering the headset decides the view angles, so the setting is not offered
	// there.
	return !(GEngine && GEngine->IsStereoscopic3D());
}

void UNorvaSettingFieldOfViewBinding::GetFacts(const FNorvaSettingContext& Context, const FString& Value, TArray<FNorvaSettingFact>& InOutFacts)
{
	UNorvaSettingsCameraSubsystem* Subsystem = nullptr;
	double FieldOfView = 0.0;
	if (!FindTarget(Context, Value, Subsystem, FieldOfView))
	{
		return;
	}
	const APlayerCameraManager* CameraManager = Context.PlayerController ? Context.PlayerController->PlayerCameraManager.Get() : nullptr;
	// A locked angle above zero overrides the player's value. The angles below are still added, as
	// they describe the chosen value.
	if (CameraManager && CameraManager->GetLockedFOV() > 0.0f)
	{
		InOutFacts.Add({ENorvaSettingFactStyle::Info, LOCTEXT("FieldOfViewLocked", "The game sets the field of view itself right now.")});
	}
	const FVector2D Size = Subsystem->GetViewSize();
	// Without a real view size there is no aspect ratio to divide by, so the angles are left out.
	// Written this way the test also catches NaN.
	if (!(Size.X > 0.0) || !(Size.Y > 0.0))
	{
		return;
	}
	const EAspectRatioAxisConstraint Axis = Subsystem->GetAspectRatioAxisConstraint();
	const float Ratio = float(Size.X / Size.Y);
	const float Aspect = Ratio > 0.0f ? Ratio : 16.0f / 9.0f;
	// The factor is pi / 360, which halves the angle and turns degrees into radians in one step.
	// Clamping to 1 to 170 degrees keeps the tangent positive and finite; 90 degrees gives 1.
	const double Tangent = FMath::Tan(FMath::Max(FMath::Min(FieldOfView, 170.0), 1.0) * 0.008726646259971648);
	double Across = 0.0;
	double Up = 0.0;
	// The horizontal angle is kept when the axis rule says so, when the major axis is the width,
	// or when narrow views are asked to keep it. The last limit lies just under 16:9, so a 16:9
	// view with rounding in its ratio does not count as narrow.
	const bool bKeepHorizontal = Axis == AspectRatio_MaintainXFOV || (Axis == AspectRatio_MajorAxisFOV && !(Aspect > 0.0f && Aspect <= 1.0f)) ||
								 (bKeepHorizontalOnNarrowViews && Axis == AspectRatio_MaintainYFOV && Aspect > 0.0f && Aspect < 1.777677777780304);
	if (bKeepHorizontal)
	{
		Across = Tangent;
		// At 4:3 a value of 90 keeps 90 across, and Up becomes 0.75, which is shown as 74 degrees.
		Up = Tangent / Aspect;
	}
	else
	{
		// The value is read as the horizontal angle of a 16:9 view, and 0.5625 is 9 / 16. For 90,
		// Up is 0.5625, or 59 degrees. A 21:9 view then has Across at 1.3125, or 105 degrees,
		// while 16:9 gets its 90 back.
		Up = Tangent * 0.5625;
		Across = Up * Aspect;
	}
	// The factor is 360 / pi, the reverse of the one above: it doubles the half angle and returns
	// to degrees.
	const double AcrossDegrees = FMath::Clamp(FMath::Atan(Across) * 114.59155902616465, 1.0, 170.0);
	const double UpDegrees = FMath::Clamp(FMath::Atan(Up) * 114.59155902616465, 1.0, 170.0);
	FFormatNamedArguments Arguments;
	Arguments.Emplace("Across", WholeDegrees(AcrossDegrees));
	Arguments.Emplace("Up", WholeDegrees(UpDegrees));
	InOutFacts.Add({ENorvaSettingFactStyle::Plain, FText::Format(LOCTEXT("ScreenAngles", "On this screen: {Across}° across, {Up}° up and down."), Arguments)});
}

FText UNorvaSettingFieldOfViewBinding::GetTargetName() const
{
	return LOCTEXT("FieldOfViewTarget", "Field of View");
}

void UNorvaSettingFieldOfViewBinding::ValidateSetup(const UNorvaSetting* Setting, const FText& SettingName, TArray<FNorvaSettingsCoreSetupProblem>& Problems) const
{
	ValidateCameraSetting(Setting, SettingName, GetTargetName(), Problems);
}

void UNorvaSettingCameraShakeBinding::ApplyValue(const FNorvaSettingContext& Context, const FString& Value)
{
	UNorvaSettingsCameraSubsystem* Subsystem = nullptr;
	double Number = 0.0;
	if (FindTarget(Context, Value, Subsystem, Number))
	{
		// Negative numbers become zero, so a bad value can switch the shake off but not turn it
		// around.
		Subsystem->SetCameraShakeScale(Number > 0.0 ? float(Number) : 0.0f);
	}
}

FText UNorvaSettingCameraShakeBinding::GetTargetName() const
{
	return LOCTEXT("CameraShakeTarget", "Camera Shake");
}

void UNorvaSettingCameraShakeBinding::ValidateSetup(const UNorvaSetting* Setting, const FText& SettingName, TArray<FNorvaSettingsCoreSetupProblem>& Problems) const
{
	ValidateCameraSetting(Setting, SettingName, GetTargetName(), Problems);
}

#undef LOCTEXT_NAMESPACE
