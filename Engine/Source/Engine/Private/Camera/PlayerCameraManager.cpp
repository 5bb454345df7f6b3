/*
 * Works out the view a player sees each frame and keeps it in CameraCache. UpdateCamera asks the
 * view target for its view, runs the modifiers over it, mixes in a pending target while a blend
 * runs, animates the fade and then fills the cache. Camera shakes hang on one such modifier, which
 * keeps the list of running shakes; each shake scales what its pattern gives and adds it to the
 * view. InitializeFor has to run before shakes are started through the manager, because it creates
 * the modifiers and caches the shake one.
 */
#include "Camera/PlayerCameraManager.h"

#include "Camera/CameraActor.h"
#include "Camera/CameraModifier_CameraShake.h"
#include "Camera/CameraModularFeature.h"
#include "Camera/CameraShakePattern.h"
#include "Engine/World.h"
#include "Features/IModularFeatures.h"
#include "GameFramework/PlayerController.h"
#include "ViewMath.h"

// ---------------------------------------------------------------------------
// Views

void FMinimalViewInfo::BlendViewInfo(const FMinimalViewInfo& OtherInfo, float OtherWeight)
{
	Location = Location + (OtherInfo.Location - Location) * double(OtherWeight);
	// Normalising makes the view turn the short way: from yaw 350 to 10 the raw difference is
	// -340, which becomes 20, so half weight gives 360 and not 180.
	const FRotator DeltaAngle = (OtherInfo.Rotation - Rotation).GetNormalized();
	Rotation = Rotation + DeltaAngle * double(OtherWeight);
	FOV = FMath::Lerp(FOV, OtherInfo.FOV, OtherWeight);
	DesiredFOV = FMath::Lerp(DesiredFOV, OtherInfo.DesiredFOV, OtherWeight);
	OrthoWidth = FMath::Lerp(OrthoWidth, OtherInfo.OrthoWidth, OtherWeight);
	AspectRatio = FMath::Lerp(AspectRatio, OtherInfo.AspectRatio, OtherWeight);
	// A flag cannot be mixed, so a constraint on either side holds throughout the blend.
	bConstrainAspectRatio = bConstrainAspectRatio || OtherInfo.bConstrainAspectRatio;
}

// Maps the elapsed share of a blend, clamped to 0..1, to the weight of the new view. At 0.25 cubic
// gives 0.15625; with BlendExp 2 ease-in gives 0.0625, ease-out 0.5 and ease-in-out 0.125.
float FViewTargetTransitionParams::GetBlendAlpha(const float& TimePct) const
{
	const float T = FMath::Clamp(TimePct, 0.f, 1.f);
	switch (BlendFunction)
	{
	case VTBlend_Linear: return T;
	case VTBlend_Cubic: return T * T * (3.f - 2.f * T);
	case VTBlend_EaseIn: return FMath::Pow(T, BlendExp);
	// An exponent of 0 would divide by zero, so it counts as fully arrived.
	case VTBlend_EaseOut: return BlendExp != 0.f ? FMath::Pow(T, 1.f / BlendExp) : 1.f;
	case VTBlend_EaseInOut:
		return T < 0.5f ? 0.5f * FMath::Pow(2.f * T, BlendExp) : 1.f - 0.5f * FMath::Pow(2.f * (1.f - T), BlendExp);
	// The new view shows in full from the first frame, though the blend still runs out its time.
	case VTBlend_PreBlended:
	default: return 1.f;
	}
}

// ---------------------------------------------------------------------------
// Modifiers

void UCameraModifier::AddedToCamera(APlayerCameraManager* Camera)
{
	CameraOwner = Camera;
}

// Moves Alpha first, so the overload called below works with this frame's weight. Returning false
// lets the modifiers after this one run.
bool UCameraModifier::ModifyCamera(float DeltaTime, FMinimalViewInfo& InOutPOV)
{
	UpdateAlpha(DeltaTime);
	FVector NewLocation = InOutPOV.Location;
	FRotator NewRotation = InOutPOV.Rotation;
	float NewFOV = InOutPOV.FOV;
	ModifyCamera(DeltaTime, InOutPOV.Location, InOutPOV.Rotation, InOutPOV.FOV, NewLocation, NewRotation, NewFOV);
	InOutPOV.Location = NewLocation;
	InOutPOV.Rotation = NewRotation;
	InOutPOV.FOV = NewFOV;
	// A soft disable takes effect only when the weight has faded out; until then the modifier
	// keeps running.
	if (bPendingDisable && Alpha <= 0.f)
	{
		DisableModifier(true);
	}
	return false;
}

// Leaves the view as it is. The caller has already set the outputs to the same values, so an
// implementation needs to write only what it changes.
void UCameraModifier::ModifyCamera(float DeltaTime, FVector ViewLocation, FRotator ViewRotation, float FOV, FVector& NewViewLocation,
	FRotator& NewViewRotation, float& NewFOV)
{
	(void)DeltaTime;
	NewViewLocation = ViewLocation;
	NewViewRotation = ViewRotation;
	NewFOV = FOV;
}

// Moves Alpha in a straight line to its target without overshooting. The blend times are for a
// full sweep from 0 to 1: with AlphaInTime 0.5, a step of 0.1 s adds 0.2. A time of zero or less
// jumps to the target and avoids the division.
void UCameraModifier::UpdateAlpha(float DeltaTime)
{
	const float TargetAlpha = GetTargetAlpha();
	const float BlendTime = TargetAlpha == 0.f ? AlphaOutTime : AlphaInTime;
	if (BlendTime <= 0.f)
	{
		Alpha = TargetAlpha;
	}
	else if (Alpha > TargetAlpha)
	{
		Alpha = FMath::Max(Alpha - DeltaTime / BlendTime, TargetAlpha);
	}
	else
	{
		Alpha = FMath::Min(Alpha + DeltaTime / BlendTime, TargetAlpha);
	}
}

// Also calls off a soft disable in progress. Alpha is not touched, so the weight carries on from
// where the fade had got to.
void UCameraModifier::EnableModifier()
{
	bDisabled = false;
	bPendingDisable = false;
}

void UCameraModifier::DisableModifier(bool bImmediate)
{
	if (bImmediate)
	{
		bDisabled = true;
		bPendingDisable = false;
	}
	else if (!bDisabled)
	{
		// Only a mark, which ModifyCamera acts on. A modifier already disabled is not marked,
		// since it no longer runs and the mark would stay set.
		bPendingDisable = true;
	}
}

AActor* UCameraModifier::GetViewTarget() const
{
	return CameraOwner ? CameraOwner->GetViewTarget() : nullptr;
}

// ---------------------------------------------------------------------------
// Shakes

UCameraShakeBase* UCameraShakePattern::GetShakeInstance() const
{
	// The shake is found as the pattern's outer, so a pattern has to be created inside its shake;
	// any other outer gives null.
	return Cast<UCameraShakeBase>(GetOuter());
}

void UCameraShakeBase::GetShakeInfo(FCameraShakeInfo& OutInfo) const
{
	OutInfo = FCameraShakeInfo();
	if (RootShakePattern)
	{
		RootShakePattern->GetShakePatternInfo(OutInfo);
	}
	else
	{
		// Nothing moves the view: the shake plays until it is stopped.
		OutInfo.Duration = FCameraShakeDuration::Infinite();
	}
}

// Also restarts a shake that is playing: the clock and stop flags are reset, so one fading out
// after a stop plays again from the beginning. ActiveInfo is read before the pattern starts and
// then serves the whole run.
void UCameraShakeBase::StartShake(APlayerCameraManager* Camera, float Scale, ECameraShakePlaySpace InPlaySpace, FRotator UserPlaySpaceRot)
{
	// Read before bIsActive is set below, or a first start would look like a restart.
	const bool bRestarting = bIsActive;
	CameraManager = Camera;
	ShakeScale = Scale;
	PlaySpace = InPlaySpace;
	UserPlaySpaceRotation = UserPlaySpaceRot;
	GetShakeInfo(ActiveInfo);
	ElapsedTime = 0.f;
	StopBlendOutLeft = 0.f;
	bBlendingOutAfterStop = false;
	bStopped = false;
	bIsActive = true;
	if (RootShakePattern)
	{
		FCameraShakePatternStartParams Params;
		Params.bIsRestarting = bRestarting;
		RootShakePattern->StartShakePattern(Params);
	}
}

// Advances the clock, works out the blend weight and adds the pattern's scaled result to the view.
// The modifier's Alpha and the blend weight reach the pattern together as DynamicScale.
void UCameraShakeBase::UpdateAndApplyCameraShake(float DeltaTime, float Alpha, FMinimalViewInfo& InOutPOV)
{
	if (!bIsActive || IsFinished())
	{
		return;
	}
	ElapsedTime += DeltaTime;
	if (bBlendingOutAfterStop)
	{
		StopBlendOutLeft -= DeltaTime;
	}
	// Blend weight: in at the start, out before a fixed end or after a stop.
	float Blend = 1.f;
	if (ActiveInfo.BlendIn > 0.f && ElapsedTime < ActiveInfo.BlendIn)
	{
		// With BlendIn 0.2 the weight at 0.05 s is 0.25.
		Blend *= ElapsedTime / ActiveInfo.BlendIn;
	}
	if (ActiveInfo.BlendOut > 0.f)
	{
		if (ActiveInfo.Duration.IsFixed())
		{
			// A 1 s shake with BlendOut 0.2 has 0.1 s left at 0.9 s, so its weight is 0.5.
			const float Left = ActiveInfo.Duration.Get() - ElapsedTime;
			if (Left < ActiveInfo.BlendOut)
			{
				Blend *= FMath::Max(Left, 0.f) / ActiveInfo.BlendOut;
			}
		}
		if (bBlendingOutAfterStop)
		{
			// Multiplies with the fade above, so a shake stopped close to its fixed end fades by
			// both.
			Blend *= FMath::Max(StopBlendOutLeft, 0.f) / ActiveInfo.BlendOut;
		}
	}
	// The clock has moved since the first check, so the shake may have ended in this very frame;
	// then the view is left alone.
	if (IsFinished() || !RootShakePattern)
	{
		return;
	}
	FCameraShakePatternUpdateParams Params;
	Params.DeltaTime = DeltaTime;
	Params.ShakeScale = ShakeScale;
	Params.DynamicScale = Alpha * Blend;
	Params.POV = InOutPOV;
	FCameraShakePatternUpdateResult Result;
	RootShakePattern->UpdateShakePattern(Params, Result);

	const double Scale = double(Params.GetTotalScale());
	const FVector Offset = Result.Location * Scale;
	const FRotator Turn = Result.Rotation * Scale;
	InOutPOV.FOV += Result.FOV * float(Scale);
	switch (PlaySpace)
	{
	case ECameraShakePlaySpace::CameraLocal:
		// The offset follows the view's axes before the turn, so the location has to change before
		// the rotation does.
		InOutPOV.Location += NorvaViewMath::ToWorld(NorvaViewMath::AxesOf(InOutPOV.Rotation), Offset);
		InOutPOV.Rotation = NorvaViewMath::Compose(Turn, InOutPOV.Rotation);
		break;
	case ECameraShakePlaySpace::World:
		InOutPOV.Location += Offset;
		// Pitch, yaw and roll are added one by one, whichever way the view faces.
		InOutPOV.Rotation = InOutPOV.Rotation + Turn;
		break;
	case ECameraShakePlaySpace::UserDefined:
		// Offsets along the given rotation's axes; turns as in world space.
		InOutPOV.Location += NorvaViewMath::ToWorld(NorvaViewMath::AxesOf(UserPlaySpaceRotation), Offset);
		InOutPOV.Rotation = InOutPOV.Rotation + Turn;
		break;
	}
}

// Ends the shake at once or starts its fade-out; a soft stop without a BlendOut also ends at once.
// Removal from the list is left to the modifier, which goes by IsFinished.
void UCameraShakeBase::StopShake(bool bImmediately)
{
	if (!bIsActive)
	{
		bStopped = true;
		return;
	}
	if (bImmediately || ActiveInfo.BlendOut <= 0.f)
	{
		bStopped = true;
	}
	else if (!bBlendingOutAfterStop)
	{
		// A second soft stop does not restart the countdown.
		bBlendingOutAfterStop = true;
		StopBlendOutLeft = ActiveInfo.BlendOut;
	}
	if (RootShakePattern)
	{
		FCameraShakePatternStopParams Params;
		Params.bImmediately = bImmediately;
		RootShakePattern->StopShakePattern(Params);
	}
}

void UCameraShakeBase::TeardownShake()
{
	if (RootShakePattern)
	{
		RootShakePattern->TeardownShakePattern();
	}
	bIsActive = false;
}

// The stop flags come first so that they count for an inactive shake too; otherwise one that is
// not active is not finished. A fixed duration ends by the clock, a custom one when the pattern
// says so or is absent, and any other runs until it is stopped.
bool UCameraShakeBase::IsFinished() const
{
	if (bStopped || (bBlendingOutAfterStop && StopBlendOutLeft <= 0.f))
	{
		return true;
	}
	if (!bIsActive)
	{
		return false;
	}
	if (ActiveInfo.Duration.IsFixed())
	{
		return ElapsedTime >= ActiveInfo.Duration.Get();
	}
	if (ActiveInfo.Duration.IsCustom())
	{
		return !RootShakePattern || RootShakePattern->IsFinished();
	}
	return false;
}

// Starts a shake and returns it, or null for a missing or abstract class. For a single-instance
// class, one still running is restarted with the new parameters and no second is added; one fading
// out after a stop still counts as running.
UCameraShakeBase* UCameraModifier_CameraShake::AddCameraShake(TSubclassOf<UCameraShakeBase> ShakeClass, const FAddCameraShakeParams& Params)
{
	UClass* Class = ShakeClass.Get();
	if (!Class || Class->HasAnyClassFlags(CLASS_Abstract))
	{
		return nullptr;
	}
	if (const UCameraShakeBase* Defaults = Cast<UCameraShakeBase>(Class->GetDefaultObject()); Defaults && Defaults->bSingleInstance)
	{
		for (const FActiveCameraShakeInfo& Info : ActiveShakes)
		{
			if (Info.ShakeInstance && Info.ShakeInstance->GetClass() == Class && !Info.ShakeInstance->IsFinished())
			{
				Info.ShakeInstance->StartShake(CameraOwner, Params.Scale, Params.PlaySpace, Params.UserPlaySpaceRot);
				return Info.ShakeInstance;
			}
		}
	}
	UCameraShakeBase* Shake = NewObject<UCameraShakeBase>(this, Class);
	if (Shake)
	{
		Shake->StartShake(CameraOwner, Params.Scale, Params.PlaySpace, Params.UserPlaySpaceRot);
		ActiveShakes.push_back(FActiveCameraShakeInfo{Shake});
	}
	return Shake;
}

// A soft stop leaves the shake in the list so that ModifyCamera can play its fade and then tear it
// down; an immediate one does the teardown and removal here. A shake that is not in the list is
// ignored.
void UCameraModifier_CameraShake::RemoveCameraShake(UCameraShakeBase* ShakeInst, bool bImmediately)
{
	for (int32 Index = 0; Index < ActiveShakes.Num(); ++Index)
	{
		if (ActiveShakes[Index].ShakeInstance == ShakeInst)
		{
			ShakeInst->StopShake(bImmediately);
			if (bImmediately)
			{
				ShakeInst->TeardownShake();
				ActiveShakes.RemoveAt(Index);
			}
			return;
		}
	}
}

void UCameraModifier_CameraShake::RemoveAllCameraShakesOfClass(TSubclassOf<UCameraShakeBase> ShakeClass, bool bImmediately)
{
	// Walks a copy, because an immediate removal takes entries out of ActiveShakes.
	const TArray<FActiveCameraShakeInfo> Shakes = ActiveShakes;
	for (const FActiveCameraShakeInfo& Info : Shakes)
	{
		if (Info.ShakeInstance && ShakeClass.Get() && Info.ShakeInstance->IsA(ShakeClass.Get()))
		{
			RemoveCameraShake(Info.ShakeInstance, bImmediately);
		}
	}
}

void UCameraModifier_CameraShake::RemoveAllCameraShakes(bool bImmediately)
{
	const TArray<FActiveCameraShakeInfo> Shakes = ActiveShakes;
	for (const FActiveCameraShakeInfo& Info : Shakes)
	{
		if (Info.ShakeInstance)
		{
			RemoveCameraShake(Info.ShakeInstance, bImmediately);
		}
	}
	if (bImmediately)
	{
		// Also drops entries without an instance, which the loop skips.
		ActiveShakes.clear();
	}
}

// The base call updates Alpha, which scales the shakes below. They apply in list order, each
// building on the view the one before left.
bool UCameraModifier_CameraShake::ModifyCamera(float DeltaTime, FMinimalViewInfo& InOutPOV)
{
	Super::ModifyCamera(DeltaTime, InOutPOV);
	// A shake may start another while it plays; that one runs from the next frame.
	const TArray<FActiveCameraShakeInfo> Shakes = ActiveShakes;
	for (const FActiveCameraShakeInfo& Info : Shakes)
	{
		if (Info.ShakeInstance)
		{
			Info.ShakeInstance->UpdateAndApplyCameraShake(DeltaTime, Alpha, InOutPOV);
		}
	}
	ActiveShakes.RemoveAll([](const FActiveCameraShakeInfo& Info) {
		if (!Info.ShakeInstance)
		{
			return true;
		}
		if (Info.ShakeInstance->IsFinished())
		{
			// Shakes that ran out or finished a soft stop get their teardown here; an immediate
			// removal has done its own.
			Info.ShakeInstance->TeardownShake();
			return true;
		}
		return false;
	});
	return false;
}

// ---------------------------------------------------------------------------
// Camera manager

APlayerCameraManager::APlayerCameraManager()
{
	DefaultModifiers.push_back(UCameraModifier_CameraShake::StaticClass());
}

// Ties the manager to its controller, which is also the first view target, and creates the
// modifiers: the default classes first, then those the modular features add.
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
			// The lock covers only the copying of the feature list; the features are called after
			// its release.
			Features = IModularFeatures::Get().GetModularFeatureImplementations<ICameraModularFeature>(ICameraModularFeature::GetModularFeatureName());
		}
		for (const ICameraModularFeature* Feature : Features)
		{
			Feature->GetDefaultModifiers(Classes);
		}
	}
	for (const TSubclassOf<UCameraModifier>& Class : Classes)
	{
		UCameraModifier* Modifier = AddNewCameraModifier(Class);
		// The first shake modifier created is the one the shake functions use.
		if (!CachedCameraShakeMod)
		{
			CachedCameraShakeMod = Cast<UCameraModifier_CameraShake>(Modifier);
		}
	}
	// The first view is the controller's own, before any frame ran.
	UpdateViewTarget(ViewTarget, 0.f);
	FillCameraCache(ViewTarget.POV);
}

// Returns null for a null, abstract or unrelated class. The owner is set before the modifier joins
// the list, because GetViewTarget and new shakes go through it.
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

// Subclasses match too, and the first match in list order is returned.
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

bool APlayerCameraManager::RemoveCameraModifier(UCameraModifier* ModifierToRemove)
{
	const int32 Index = ModifierList.Find(ModifierToRemove);
	if (!ModifierToRemove || Index == INDEX_NONE)
	{
		return false;
	}
	ModifierList.RemoveAt(Index);
	// Drops the pointer to the removed modifier; while it is null the shake functions do nothing.
	if (CachedCameraShakeMod == ModifierToRemove)
	{
		CachedCameraShakeMod = nullptr;
	}
	return true;
}

// Falls back to the owning controller when the target is gone or being destroyed.
void APlayerCameraManager::CheckViewTarget(FTViewTarget& VT)
{
	AActor* Target = VT.Target.Get();
	if (!Target || Target->IsActorBeingDestroyed())
	{
		VT.Target = PCOwner.Get();
	}
}

// Null stands for the owning controller. A blend time of zero or less cuts at once; otherwise the
// target becomes pending and UpdateCamera moves the view there. Asking again for the pending
// target changes nothing, not even the blend parameters.
void APlayerCameraManager::SetViewTarget(AActor* NewViewTarget, FViewTargetTransitionParams TransitionParams)
{
	if (!NewViewTarget)
	{
		NewViewTarget = PCOwner.Get();
	}
	CheckViewTarget(ViewTarget);
	if (TransitionParams.BlendTime <= 0.f)
	{
		// A cut: the new target at once; a running blend ends without reaching its target.
		ViewTarget.Target = NewViewTarget;
		PendingViewTarget = FTViewTarget();
		BlendTimeToGo = 0.f;
		BlendParams = TransitionParams;
		return;
	}
	if (NewViewTarget == PendingViewTarget.Target.Get())
	{
		return; // already on its way there
	}
	if (PendingViewTarget.Target.IsValid())
	{
		// Blending again mid-blend: the new blend leaves from what was last shown, held still.
		ViewTarget.POV = CameraCache.POV;
		// Without the lock UpdateCamera would compute the outgoing view afresh and lose the one
		// held here, and the picture would jump.
		TransitionParams.bLockOutgoing = true;
	}
	else if (NewViewTarget == ViewTarget.Target.Get())
	{
		return;
	}
	PendingViewTarget = FTViewTarget();
	PendingViewTarget.Target = NewViewTarget;
	BlendParams = TransitionParams;
	BlendTimeToGo = TransitionParams.BlendTime;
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

// Builds one target's view from scratch: base values, then the target's own camera, then the
// modifiers. Starting afresh keeps last frame's shake offsets from piling up.
void APlayerCameraManager::UpdateViewTarget(FTViewTarget& OutVT, float DeltaTime)
{
	CheckViewTarget(OutVT);
	OutVT.POV = GetBaseView();
	if (AActor* Target = OutVT.Target.Get())
	{
		Target->CalcCamera(DeltaTime, OutVT.POV);
		if (LockedFOV > 0.0f)
		{
			// Set again because CalcCamera may have written its own field of view; the modifiers
			// run later and can still change it.
			OutVT.POV.FOV = LockedFOV;
		}
	}
	ApplyCameraModifiers(DeltaTime, OutVT.POV);
}

void APlayerCameraManager::ApplyCameraModifiers(float DeltaTime, FMinimalViewInfo& InOutPOV)
{
	// A modifier may add others while it runs; they wait for the next frame.
	const TArray<TObjectPtr<UCameraModifier>> Modifiers = ModifierList;
	for (UCameraModifier* Modifier : Modifiers)
	{
		// A modifier that returns true ends the chain for this view.
		if (Modifier && !Modifier->IsDisabled() && Modifier->ModifyCamera(DeltaTime, InOutPOV))
		{
			break;
		}
	}
}

void APlayerCameraManager::UpdateCamera(float DeltaTime)
{
	// The outgoing view holds still during a blend that locks it.
	if (!PendingViewTarget.Target.IsValid() || !BlendParams.bLockOutgoing)
	{
		UpdateViewTarget(ViewTarget, DeltaTime);
	}
	// The blend works on a copy, so ViewTarget.POV stays the unmixed outgoing view that a locked
	// blend needs again next frame.
	FMinimalViewInfo NewPOV = ViewTarget.POV;
	bool bBlendCompleted = false;
	if (PendingViewTarget.Target.IsValid())
	{
		BlendTimeToGo -= DeltaTime;
		UpdateViewTarget(PendingViewTarget, DeltaTime);
		if (BlendTimeToGo > 0.f && BlendParams.BlendTime > 0.f)
		{
			// With BlendTime 2 and 0.5 s to go the share is 0.75, which the cubic function turns
			// into a weight of 0.84375.
			const float DurationPct = (BlendParams.BlendTime - BlendTimeToGo) / BlendParams.BlendTime;
			NewPOV.BlendViewInfo(PendingViewTarget.POV, BlendParams.GetBlendAlpha(DurationPct));
		}
		else
		{
			ViewTarget = PendingViewTarget;
			PendingViewTarget = FTViewTarget();
			BlendTimeToGo = 0.f;
			NewPOV = ViewTarget.POV;
			bBlendCompleted = true;
		}
	}

	if (bEnableFading && bAutoAnimateFade)
	{
		FadeTimeRemaining = FMath::Max(FadeTimeRemaining - DeltaTime, 0.0f);
		if (FadeTime > 0.0f)
		{
			// A fade from 0 to 1 over 2 s gives 0.75 with 0.5 s left.
			FadeAmount = float(FadeAlpha.X + (1.0 - FadeTimeRemaining / FadeTime) * (FadeAlpha.Y - FadeAlpha.X));
		}
		if (!bHoldFadeWhenFinished && FadeTimeRemaining <= 0.0f)
		{
			StopCameraFade();
		}
	}

	FillCameraCache(NewPOV);
	if (bBlendCompleted)
	{
		// Sent last, so listeners find the finished view in the cache.
		OnBlendCompleteEvent.Broadcast();
	}
}

void APlayerCameraManager::FillCameraCache(const FMinimalViewInfo& NewInfo)
{
	const UWorld* World = GetWorld();
	CameraCache.TimeStamp = World ? float(World->GetTimeSeconds()) : 0.f;
	CameraCache.POV = NewInfo;
}

void APlayerCameraManager::StartCameraFade(float FromAlpha, float ToAlpha, float Duration, FLinearColor Color, bool bShouldFadeAudio,
	bool bHoldWhenFinished)
{
	bEnableFading = true;
	FadeColor = Color;
	FadeAlpha = FVector2D(FromAlpha, ToAlpha);
	FadeTime = Duration;
	FadeTimeRemaining = Duration;
	// Shows the start value at once, before the next UpdateCamera moves it.
	FadeAmount = FromAlpha;
	bFadeAudio = bShouldFadeAudio;
	bAutoAnimateFade = true;
	bHoldFadeWhenFinished = bHoldWhenFinished;
}

void APlayerCameraManager::StopCameraFade()
{
	if (bEnableFading)
	{
		FadeAmount = float(FadeAlpha.Y);
		bEnableFading = false;
	}
}

void APlayerCameraManager::SetManualCameraFade(float InFadeAmount, FLinearColor Color, bool bInFadeAudio)
{
	FadeAmount = InFadeAmount;
	FadeColor = Color;
	bFadeAudio = bInFadeAudio;
	bEnableFading = true;
	// Keeps UpdateCamera from animating or ending a fade whose amount the caller sets.
	bAutoAnimateFade = false;
}

// Returns null without a class or a shake modifier. A new shake first moves the view when the
// modifiers next run.
UCameraShakeBase* APlayerCameraManager::StartCameraShake(TSubclassOf<UCameraShakeBase> ShakeClass, float Scale, ECameraShakePlaySpace PlaySpace,
	FRotator UserPlaySpaceRot)
{
	if (!ShakeClass.Get() || !CachedCameraShakeMod)
	{
		return nullptr;
	}
	return CachedCameraShakeMod->AddCameraShake(ShakeClass, FAddCameraShakeParams(Scale, PlaySpace, UserPlaySpaceRot));
}

void APlayerCameraManager::StopCameraShake(UCameraShakeBase* ShakeInstance, bool bImmediately)
{
	if (ShakeInstance && CachedCameraShakeMod)
	{
		CachedCameraShakeMod->RemoveCameraShake(ShakeInstance, bImmediately);
	}
}

void APlayerCameraManager::StopAllInstancesOfCameraShake(TSubclassOf<UCameraShakeBase> Shake, bool bImmediately)
{
	if (CachedCameraShakeMod)
	{
		CachedCameraShakeMod->RemoveAllCameraShakesOfClass(Shake, bImmediately);
	}
}

void APlayerCameraManager::StopAllCameraShakes(bool bImmediately)
{
	if (CachedCameraShakeMod)
	{
		CachedCameraShakeMod->RemoveAllCameraShakes(bImmediately);
	}
}
