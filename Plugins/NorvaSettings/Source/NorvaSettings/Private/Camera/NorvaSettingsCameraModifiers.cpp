/*
 * Two camera modifiers that apply a player's stored camera settings to each camera update. Both
 * find the player's camera subsystem through a weakly held pointer and do nothing until a value
 * has been stored there. The field of view modifier rewrites the view's FOV, and sometimes its
 * axis constraint, from a cached computation. The shake modifier rewrites ShakeScale on the active
 * shakes and remembers each shake's own scale, so repeated updates do not multiply the setting in
 * again. Both return false, so the modifiers after them still run.
 */
#include "Camera/NorvaSettingsCameraModifiers.h"

#include "Camera/CameraActor.h"
#include "Camera/NorvaSettingsCameraSubsystem.h"
#include "Camera/NorvaSettingsFieldOfView.h"
#include "Camera/PlayerCameraManager.h"
#include "Engine/Engine.h"
#include "HAL/IConsoleManager.h"

namespace
{
// A difference within this counts as the value this modifier wrote itself, not as a change by the
// game.
constexpr double ShakeTolerance = 1e-8;

/** The camera subsystem held weakly, found again through the camera's controller when it is gone. */
UNorvaSettingsCameraSubsystem* FindSubsystem(TWeakObjectPtr<UNorvaSettingsCameraSubsystem>& Held, const APlayerCameraManager* Camera)
{
	if (UNorvaSettingsCameraSubsystem* Subsystem = Held.Get())
	{
		return Subsystem;
	}
	UNorvaSettingsCameraSubsystem* Found = UNorvaSettingsCameraSubsystem::GetForController(Camera);
	Held = Found;
	return Found;
}

// Compares the fields that the cached result depends on. A field added to the record must be added
// here too, or changing it would leave a stale result in use.
bool SameRecord(const FNorvaSettingsFieldOfViewRecord& A, const FNorvaSettingsFieldOfViewRecord& B)
{
	return A.FieldOfView == B.FieldOfView && A.DesignFieldOfView == B.DesignFieldOfView &&
		A.bKeepHorizontalOnNarrowViews == B.bKeepHorizontalOnNarrowViews && A.bApplyToCameraActors == B.bApplyToCameraActors;
}

// The same rule holds for the input: a field left out here would not trigger a new computation.
bool SameInput(const FNorvaSettingsFieldOfViewInput& A, const FNorvaSettingsFieldOfViewInput& B)
{
	return A.CameraFieldOfView == B.CameraFieldOfView && A.ViewAspectRatio == B.ViewAspectRatio &&
		A.bConstrainAspectRatio == B.bConstrainAspectRatio && A.ScreenAspectRatio == B.ScreenAspectRatio &&
		A.AxisConstraint == B.AxisConstraint && A.bConstraintOverridden == B.bConstraintOverridden &&
		A.bLegacyVerticalMatrix == B.bLegacyVerticalMatrix;
}
} // namespace

UNorvaSettingsFieldOfViewModifier::UNorvaSettingsFieldOfViewModifier()
{
	// The engine runs modifiers in rising order of this number, so 252 comes near the end and sees
	// the FOV that earlier ones have set.
	Priority = 252;
}

bool UNorvaSettingsFieldOfViewModifier::ModifyCamera(float DeltaTime, FMinimalViewInfo& InOutPOV)
{
	Super::ModifyCamera(DeltaTime, InOutPOV);
	const APlayerCameraManager* Camera = GetCameraOwner();
	const UNorvaSettingsCameraSubsystem* Subsystem = FindSubsystem(CameraSubsystem, Camera);
	if (!Subsystem || !Subsystem->GetFieldOfViewRecord())
	{
		return false;
	}
	// Stereo rendering and orthographic views are left as they are.
	if ((GEngine && GEngine->IsStereoscopic3D()) || InOutPOV.ProjectionMode == ECameraProjectionMode::Orthographic)
	{
		return false;
	}
	const FNorvaSettingsFieldOfViewRecord& Record = *Subsystem->GetFieldOfViewRecord();
	if (!Record.bApplyToCameraActors && Camera)
	{
		// During a blend the camera manager updates two views. The address of the POV tells which
		// one this is, and so which target to test.
		const bool bPending = &InOutPOV == &Camera->PendingViewTarget.POV;
		const AActor* Target = (bPending ? Camera->PendingViewTarget : Camera->ViewTarget).Target.Get();
		const UClass* TargetClass = Target ? Target->GetClass() : nullptr;
		// The cast depends on the class alone, so it is repeated only when the class differs from
		// the last one seen.
		if (TargetClass != LastTargetClass)
		{
			LastTargetClass = TargetClass;
			bLastTargetIsCameraActor = Cast<ACameraActor>(Target) != nullptr;
		}
		if (bLastTargetIsCameraActor)
		{
			return false;
		}
	}
	// The flag is set even if the variable is not found, so the lookup by name happens once per
	// modifier; a null pointer then reads as off.
	if (!bLegacyLookedUp)
	{
		bLegacyLookedUp = true;
		LegacyVerticalMatrix = IConsoleManager::Get().FindConsoleVariable(TEXT("r.UseLegacyMaintainYFOVViewMatrix"));
	}
	const FVector2D ViewSize = Subsystem->GetViewSize();
	FNorvaSettingsFieldOfViewInput Input;
	Input.CameraFieldOfView = InOutPOV.FOV;
	Input.ViewAspectRatio = InOutPOV.AspectRatio;
	Input.bConstrainAspectRatio = InOutPOV.bConstrainAspectRatio;
	// A view of 1920 x 1080 gives about 1.78; 0 stands for an unknown view size.
	Input.ScreenAspectRatio = ViewSize.Y > 0.0 ? float(ViewSize.X / ViewSize.Y) : 0.0f;
	Input.bConstraintOverridden = InOutPOV.AspectRatioAxisConstraint.IsSet();
	// Without an override on the view, the local player's own constraint is used.
	Input.AxisConstraint = InOutPOV.AspectRatioAxisConstraint.Get(Subsystem->GetAspectRatioAxisConstraint());
	Input.bLegacyVerticalMatrix = LegacyVerticalMatrix && LegacyVerticalMatrix->GetInt() != 0;
	// The tangents cost more than the rest of the frame's camera work: reuse the last answer to the same question.
	if (!bHasLast || !SameRecord(Record, LastRecord) || !SameInput(Input, LastInput))
	{
		LastRecord = Record;
		LastInput = Input;
		LastResult = NorvaSettings::ComputeFieldOfView(Record, Input);
		bHasLast = true;
	}
	const FNorvaSettingsFieldOfViewResult& Result = LastResult;
	InOutPOV.FOV = Result.FieldOfView;
	// An unset result leaves the view's constraint alone.
	if (Result.AxisConstraint)
	{
		InOutPOV.AspectRatioAxisConstraint = Result.AxisConstraint;
	}
	return false;
}

UNorvaSettingsShakeScaleModifier::UNorvaSettingsShakeScaleModifier()
{
	// Below the field of view modifier's 252, so this one runs first, and ahead of a shake
	// modifier with a higher number, which then plays with the new scale.
	Priority = 120;
}

bool UNorvaSettingsShakeScaleModifier::ModifyCamera(float DeltaTime, FMinimalViewInfo& InOutPOV)
{
	Super::ModifyCamera(DeltaTime, InOutPOV);
	const APlayerCameraManager* Camera = GetCameraOwner();
	const UNorvaSettingsCameraSubsystem* Subsystem = FindSubsystem(CameraSubsystem, Camera);
	// No stored scale differs from a scale of 1: shakes are then not touched or tracked at all.
	if (!Subsystem || !Subsystem->GetStoredShakeScale() || !Camera)
	{
		return false;
	}
	const float Scale = *Subsystem->GetStoredShakeScale();
	ActiveScratch.Reset();
	// Whether an entry is a shake modifier follows from its class alone; the list seldom changes.
	const TArray<TObjectPtr<UCameraModifier>>& List = Camera->ModifierList;
	// This cache runs parallel to the camera's list by index. Inserting a modifier shifts the
	// entries, which the class comparison below picks up.
	if (ListedModifiers.Num() != List.Num())
	{
		ListedModifiers.SetNum(List.Num(), false);
	}
	bool bGathered = false;
	for (int32 Index = 0; Index < List.Num(); ++Index)
	{
		UCameraModifier* Modifier = List[Index];
		const UClass* Class = Modifier ? Modifier->GetClass() : nullptr;
		FListedModifier& Listed = ListedModifiers[Index];
		if (Listed.Class != Class)
		{
			Listed.Class = Class;
			Listed.bShakeModifier = Cast<UCameraModifier_CameraShake>(Modifier) != nullptr;
		}
		if (!Listed.bShakeModifier)
		{
			continue;
		}
		const auto* ShakeModifier = static_cast<const UCameraModifier_CameraShake*>(Modifier);
		if (!bGathered)
		{
			// The first shake modifier's list goes straight into the gathered one.
			ShakeModifier->GetActiveCameraShakes(ActiveScratch);
			bGathered = true;
		}
		else
		{
			ShakeModifier->GetActiveCameraShakes(ModifierScratch);
			ActiveScratch.Append(ModifierScratch);
		}
	}
	// Mark and sweep: clear the marks, set them again for the shakes found active, then remove
	// entries still unmarked.
	for (FScaledShake& Known : Scaled)
	{
		Known.bActive = false;
	}
	for (const FActiveCameraShakeInfo& Info : ActiveScratch)
	{
		UCameraShakeBase* Shake = Info.ShakeInstance;
		if (!Shake)
		{
			continue;
		}
		// The address alone could match a new shake placed where a destroyed one was; the weak
		// pointer no longer resolves to the old one, so its base is not inherited.
		FScaledShake* Entry = Scaled.FindByPredicate([Shake](const FScaledShake& Known) { return Known.Address == Shake && Known.Shake.Get() == Shake; });
		if (!Entry)
		{
			Entry = &Scaled.Add_GetRef(FScaledShake{Shake, Shake, Shake->ShakeScale, Shake->ShakeScale});
		}
		else if (FMath::Abs(double(Shake->ShakeScale) - double(Entry->Applied)) > ShakeTolerance)
		{
			// The game changed the shake's scale: that is the new base.
			Entry->Base = Entry->Applied = Shake->ShakeScale;
		}
		// Computed from Base, not from the current scale. With Scale 0.5 and Base 2 this writes 1;
		// the next update finds 1, equal to Applied, and writes 1 again. If the game sets 3, Base
		// becomes 3 and 1.5 is written. A Scale of 0 also keeps Base, so the shake can recover.
		Entry->Applied = Scale * Entry->Base;
		Entry->bActive = true;
		Shake->ShakeScale = Entry->Applied;
	}
	// Only a shake matched above is still live and active.
	const int32 Removed = Scaled.RemoveAll([](const FScaledShake& Known) { return !Known.bActive; });
	if (Removed > 0)
	{
		Scaled.Shrink();
	}
	// Keeps the allocation for the next update but holds no shake pointers in between.
	ActiveScratch.Reset();
	return false;
}
