#include "Camera/PlayerCameraManager.h"

#include "Camera/CameraActor.h"
#include "Camera/CameraModifier_CameraShake.h"
#include "Camera/CameraModularFeature.h"
#include "Features/IModularFeatures.h"
#include "GameFramework/PlayerController.h"

// ---------------------------------------------------------------------------
// Modifiers

void UCameraModifier::AddedToCamera(APlayerCameraManager* Camera)
{
	CameraOwner = Camera;
}

bool UCameraModifier::ModifyCamera(float DeltaTime, FMinimalViewInfo& InOutPOV)
{
	(void)InOutPOV;
	UpdateAlpha(DeltaTime);
	return false;
}

void UCameraModifier::UpdateAlpha(float DeltaTime)
{
	(void)DeltaTime;
	Alpha = IsDisabled() ? 0.0f : 1.0f;
}

AActor* UCameraModifier::GetViewTarget() const
{
	return CameraOwner ? CameraOwner->GetViewTarget() : nullptr;
}

UCameraShakeBase* UCameraModifier_CameraShake::AddCameraShake(TSubclassOf<UCameraShakeBase> ShakeClass, float Scale)
{
	UClass* Class = ShakeClass.Get();
	if (!Class || Class->HasAnyClassFlags(CLASS_Abstract))
	{
		return nullptr;
	}
	UCameraShakeBase* Shake = NewObject<UCameraShakeBase>(this, Class);
	if (Shake)
	{
		Shake->ShakeScale = Scale;
		ActiveShakes.push_back(FActiveCameraShakeInfo{Shake});
	}
	return Shake;
}

void UCameraModifier_CameraShake::RemoveAllCameraShakes()
{
	ActiveShakes.clear();
}

bool UCameraModifier_CameraShake::ModifyCamera(float DeltaTime, FMinimalViewInfo& InOutPOV)
{
	Super::ModifyCamera(DeltaTime, InOutPOV);
	std::erase_if(ActiveShakes, [](const FActiveCameraShakeInfo& Info) { return !Info.ShakeInstance || Info.ShakeInstance->IsFinished(); });
	return false;
}

// ---------------------------------------------------------------------------
// Camera manager

APlayerCameraManager::APlayerCameraManager()
{
	PrimaryActorTick.bCanEverTick = true;
	DefaultModifiers.push_back(UCameraModifier_CameraShake::StaticClass());
}

void APlayerCameraManager::InitializeFor(APlayerController* PC)
{
	PCOwner = PC;
	SetOwner(PC);
	ViewTarget.Target = PC;
	TArray<TSubclassOf<UCameraModifier>> Classes = DefaultModifiers;
	{
		TArray<ICameraModularFeature*> Features;
		{
			FScopedLockModularFeatureList Lock;
			Features = IModularFeatures::Get().GetModularFeatureImplementations<ICameraModularFeature>(ICameraModularFeature::GetModularFeatureName());
		}
		for (const ICameraModularFeature* Feature : Features)
		{
			Feature->GetDefaultModifiers(Classes);
		}
	}
	for (const TSubclassOf<UCameraModifier>& Class : Classes)
	{
		AddNewCameraModifier(Class);
	}
}

UCameraModifier* APlayerCameraManager::AddNewCameraModifier(TSubclassOf<UCameraModifier> ModifierClass)
{
	UClass* Class = ModifierClass.Get();
	if (!Class || !Class->IsChildOf(UCameraModifier::StaticClass()) || Class->HasAnyClassFlags(CLASS_Abstract))
	{
		return nullptr;
	}
	UCameraModifier* Modifier = NewObject<UCameraModifier>(this, Class);
	if (Modifier)
	{
		Modifier->AddedToCamera(this);
		ModifierList.push_back(Modifier);
	}
	return Modifier;
}

UCameraModifier* APlayerCameraManager::FindCameraModifierByClass(TSubclassOf<UCameraModifier> ModifierClass) const
{
	for (UCameraModifier* Modifier : ModifierList)
	{
		if (Modifier && ModifierClass.Get() && Modifier->IsA(ModifierClass.Get()))
		{
			return Modifier;
		}
	}
	return nullptr;
}

void APlayerCameraManager::SetViewTarget(AActor* NewViewTarget)
{
	ViewTarget.Target = NewViewTarget ? NewViewTarget : static_cast<AActor*>(PCOwner.Get());
	PendingViewTarget = FTViewTarget();
}

void APlayerCameraManager::SetPendingViewTarget(AActor* NewViewTarget)
{
	PendingViewTarget.Target = NewViewTarget;
}

void APlayerCameraManager::FinishViewTargetBlend()
{
	if (AActor* Pending = PendingViewTarget.Target.Get())
	{
		ViewTarget = PendingViewTarget;
		ViewTarget.Target = Pending;
	}
	PendingViewTarget = FTViewTarget();
}

FMinimalViewInfo APlayerCameraManager::GetBaseView() const
{
	FMinimalViewInfo View;
	View.FOV = LockedFOV > 0.0f ? LockedFOV : DefaultFOV;
	View.DesiredFOV = View.FOV;
	View.AspectRatio = DefaultAspectRatio;
	View.bConstrainAspectRatio = bDefaultConstrainAspectRatio;
	return View;
}

void APlayerCameraManager::ApplyCameraModifiers(float DeltaTime, FMinimalViewInfo& InOutPOV)
{
	// A modifier may add others while it runs; they wait for the next frame.
	const TArray<TObjectPtr<UCameraModifier>> Modifiers = ModifierList;
	for (UCameraModifier* Modifier : Modifiers)
	{
		if (Modifier && !Modifier->IsDisabled() && Modifier->ModifyCamera(DeltaTime, InOutPOV))
		{
			break;
		}
	}
}

void APlayerCameraManager::UpdateCamera(float DeltaTime)
{
	ViewTarget.POV = GetBaseView();
	ApplyCameraModifiers(DeltaTime, ViewTarget.POV);
	if (PendingViewTarget.Target.IsValid())
	{
		PendingViewTarget.POV = GetBaseView();
		ApplyCameraModifiers(DeltaTime, PendingViewTarget.POV);
	}
}

void APlayerCameraManager::Tick(float DeltaSeconds)
{
	Super::Tick(DeltaSeconds);
	UpdateCamera(DeltaSeconds);
}
