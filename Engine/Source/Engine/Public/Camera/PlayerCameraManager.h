#pragma once
// The camera of a player controller. Spawned for local players. When it
// initialises it creates its modifiers: the default modifier classes, then
// the classes every "Camera" modular feature appends, one modifier per class
// that derives from UCameraModifier, in list order. Each frame (after the
// world's actors and timers) its controller updates it: the view of its view
// target, and of the pending view target while a blend runs, each through
// every modifier, blended by the transition's function; then the fade. The
// result is the camera cache: the final point of view of the frame.

#include "Camera/CameraModifier.h"
#include "Camera/CameraShakeBase.h"
#include "Camera/CameraTypes.h"
#include "GameFramework/Actor.h"
#include "Math/Color.h"
#include "Templates/SubclassOf.h"
#include "PlayerCameraManager.generated.h"

class APlayerController;
class UCameraModifier_CameraShake;

/** How a view-target blend moves from the old view to the new one over its time. */
UENUM()
enum EViewTargetBlendFunction : uint8
{
	VTBlend_Linear,
	/** Slow at both ends (3t² − 2t³). */
	VTBlend_Cubic,
	/** Slow at the start, by the exponent. */
	VTBlend_EaseIn,
	/** Slow at the end, by the exponent. */
	VTBlend_EaseOut,
	/** Slow at both ends, by the exponent. */
	VTBlend_EaseInOut,
	/** The new target is already blended; the weight stays 1. */
	VTBlend_PreBlended,
	VTBlend_MAX UMETA(Hidden),
};

/** A view-target change: a blend time of 0 or less cuts at once. */
struct FViewTargetTransitionParams
{
	float BlendTime = 0.f;
	EViewTargetBlendFunction BlendFunction = VTBlend_Cubic;
	float BlendExp = 2.f;
	/** The outgoing view stays as it was when the blend began. */
	bool bLockOutgoing = false;

	/** The weight of the new view at that share (0..1) of the blend time. */
	float GetBlendAlpha(const float& TimePct) const;
};

/** A view target and the view computed for it. */
struct FTViewTarget
{
	TWeakObjectPtr<AActor> Target;
	FMinimalViewInfo POV;
};

/** The final point of view of a frame. */
struct FCameraCacheEntry
{
	/** World time of the update that made it. */
	float TimeStamp = 0.f;
	FMinimalViewInfo POV;
};

UCLASS()
class APlayerCameraManager : public AActor
{
	GENERATED_BODY()

public:
	APlayerCameraManager();

	/** The controller whose view this is. */
	UPROPERTY(Transient)
	TObjectPtr<APlayerController> PCOwner;

	/** Modifier classes every camera of this class starts with (the shake modifier by default). */
	UPROPERTY(EditAnywhere)
	TArray<TSubclassOf<UCameraModifier>> DefaultModifiers;
	/** The live modifiers, in the order they run. */
	UPROPERTY(Transient)
	TArray<TObjectPtr<UCameraModifier>> ModifierList;
	/** The shake modifier, when the modifiers include one. */
	UPROPERTY(Transient)
	TObjectPtr<UCameraModifier_CameraShake> CachedCameraShakeMod;

	UPROPERTY(EditAnywhere)
	float DefaultFOV = 90.0f;
	UPROPERTY(EditAnywhere)
	float DefaultAspectRatio = 1.77777779f;
	UPROPERTY(EditAnywhere)
	bool bDefaultConstrainAspectRatio = false;
	/** Above 0: the game fixes the field of view to this. */
	UPROPERTY(Transient)
	float LockedFOV = 0.0f;

	FTViewTarget ViewTarget;
	/** The view target being blended to; its Target is empty when no blend runs. */
	FTViewTarget PendingViewTarget;
	/** Seconds left of the running blend. */
	float BlendTimeToGo = 0.f;
	/** The running (or last) blend's transition. */
	FViewTargetTransitionParams BlendParams;

	// Fades ---------------------------------------------------------------------
	/** The colour the view fades to. */
	FLinearColor FadeColor = FLinearColor::Black;
	/** 0 clear .. 1 fully the fade colour. */
	float FadeAmount = 0.f;
	/** The running fade's start and end amounts. */
	FVector2D FadeAlpha = FVector2D(0.0, 0.0);
	float FadeTime = 0.f;
	float FadeTimeRemaining = 0.f;
	bool bEnableFading = false;
	bool bFadeAudio = false;
	bool bHoldFadeWhenFinished = false;
	bool bAutoAnimateFade = false;

	/** The view jumped this frame (no motion blur, no temporal history); cleared once the frame is drawn. */
	bool bGameCameraCutThisFrame = false;

	APlayerController* GetOwningPlayerController() const { return PCOwner; }
	/** Called by the controller that spawned it: takes the controller as owner and view target, and creates the modifiers. */
	virtual void InitializeFor(APlayerController* PC);
	/** Creates one modifier of the class and appends it; null for a class that is no modifier. */
	UCameraModifier* AddNewCameraModifier(TSubclassOf<UCameraModifier> ModifierClass);
	/** The first modifier of that class (or derived), or null. */
	UCameraModifier* FindCameraModifierByClass(TSubclassOf<UCameraModifier> ModifierClass) const;
	/** Takes the modifier out of the list; false when it was not in it. */
	bool RemoveCameraModifier(UCameraModifier* ModifierToRemove);

	/**
	 * Views NewViewTarget (the controller when null). A blend time above 0
	 * blends from the current view; a new blend replaces a running one (its
	 * completion never comes) and starts from the view last shown. A cut
	 * (blend time 0 or less) takes the target at once and ends any blend
	 * without its completion notice.
	 */
	virtual void SetViewTarget(AActor* NewViewTarget, FViewTargetTransitionParams TransitionParams = FViewTargetTransitionParams());
	AActor* GetViewTarget() const { return ViewTarget.Target.Get(); }
	float GetLockedFOV() const { return LockedFOV; }

	/** Fires when a blend reaches its new view target (after the target became the view target). */
	DECLARE_MULTICAST_DELEGATE(FOnBlendComplete);
	FOnBlendComplete& OnBlendComplete() const { return OnBlendCompleteEvent; }

	/** Fades from one amount to another over Duration (0: at once); ends at ToAlpha, or stays there with bHoldWhenFinished. */
	virtual void StartCameraFade(float FromAlpha, float ToAlpha, float Duration, FLinearColor Color, bool bShouldFadeAudio = false,
		bool bHoldWhenFinished = false);
	/** Ends a fade at its end amount. */
	virtual void StopCameraFade();
	/** Holds the fade at that amount until changed. */
	virtual void SetManualCameraFade(float InFadeAmount, FLinearColor Color, bool bInFadeAudio);

	/** Marks this frame's view as a cut. */
	virtual void SetGameCameraCutThisFrame() { bGameCameraCutThisFrame = true; }
	bool GetGameCameraCutThisFrame() const { return bGameCameraCutThisFrame; }

	/** Starts a shake through the shake modifier; null without one or for an abstract class. */
	virtual UCameraShakeBase* StartCameraShake(TSubclassOf<UCameraShakeBase> ShakeClass, float Scale = 1.f,
		ECameraShakePlaySpace PlaySpace = ECameraShakePlaySpace::CameraLocal, FRotator UserPlaySpaceRot = FRotator::ZeroRotator);
	virtual void StopCameraShake(UCameraShakeBase* ShakeInstance, bool bImmediately = true);
	virtual void StopAllInstancesOfCameraShake(TSubclassOf<UCameraShakeBase> Shake, bool bImmediately = true);
	virtual void StopAllCameraShakes(bool bImmediately = true);

	/** This frame's views: each target's own view, then every enabled modifier until one answers true; blend; fade. */
	virtual void UpdateCamera(float DeltaTime);
	/** The final point of view of the last update. */
	const FMinimalViewInfo& GetCameraCacheView() const { return CameraCache.POV; }
	const FCameraCacheEntry& GetCameraCache() const { return CameraCache; }
	FVector GetCameraLocation() const { return CameraCache.POV.Location; }
	FRotator GetCameraRotation() const { return CameraCache.POV.Rotation; }
	float GetFOVAngle() const { return LockedFOV > 0.0f ? LockedFOV : CameraCache.POV.FOV; }
	void GetCameraViewPoint(FVector& OutCamLoc, FRotator& OutCamRot) const
	{
		OutCamLoc = GetCameraLocation();
		OutCamRot = GetCameraRotation();
	}

protected:
	/** The target's own view (AActor::CalcCamera) from the manager's defaults, then the modifiers. */
	virtual void UpdateViewTarget(FTViewTarget& OutVT, float DeltaTime);
	virtual void ApplyCameraModifiers(float DeltaTime, FMinimalViewInfo& InOutPOV);
	/** The view before the target and the modifiers: the manager's field of view and aspect settings. */
	virtual FMinimalViewInfo GetBaseView() const;
	void FillCameraCache(const FMinimalViewInfo& NewInfo);

private:
	/** A view target that went away falls back to the controller. */
	void CheckViewTarget(FTViewTarget& VT);
	mutable FOnBlendComplete OnBlendCompleteEvent;
	FCameraCacheEntry CameraCache;
};
