#pragma once
// The camera of a player controller. Spawned for local players. When it
// initialises it creates its modifiers: the default modifier classes, then
// the classes every "Camera" modular feature appends, one modifier per class
// that derives from UCameraModifier, in list order. Each frame (its tick)
// it computes the view of its view target, and of the pending view target
// while there is one, and runs every modifier on each.

#include "Camera/CameraModifier.h"
#include "Camera/CameraTypes.h"
#include "GameFramework/Actor.h"
#include "Templates/SubclassOf.h"
#include "PlayerCameraManager.generated.h"

class APlayerController;

/** A view target and the view computed for it. */
struct FTViewTarget
{
	TWeakObjectPtr<AActor> Target;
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
	/** The view target being blended to; its Target is empty when there is none. */
	FTViewTarget PendingViewTarget;

	APlayerController* GetOwningPlayerController() const { return PCOwner; }
	/** Called by the controller that spawned it: takes the controller as owner and view target, and creates the modifiers. */
	virtual void InitializeFor(APlayerController* PC);
	/** Creates one modifier of the class and appends it; null for a class that is no modifier. */
	UCameraModifier* AddNewCameraModifier(TSubclassOf<UCameraModifier> ModifierClass);
	/** The first modifier of that class (or derived), or null. */
	UCameraModifier* FindCameraModifierByClass(TSubclassOf<UCameraModifier> ModifierClass) const;
	void SetViewTarget(AActor* NewViewTarget);
	/** Starts moving to another view target; it stays pending until FinishViewTargetBlend. */
	void SetPendingViewTarget(AActor* NewViewTarget);
	void FinishViewTargetBlend();
	AActor* GetViewTarget() const { return ViewTarget.Target.Get(); }
	float GetLockedFOV() const { return LockedFOV; }

	/** This frame's views: the base view of each target, then every enabled modifier until one answers true. */
	virtual void UpdateCamera(float DeltaTime);
	/** The view of the current target after the last update. */
	const FMinimalViewInfo& GetCameraCacheView() const { return ViewTarget.POV; }

	void Tick(float DeltaSeconds) override;

protected:
	virtual void ApplyCameraModifiers(float DeltaTime, FMinimalViewInfo& InOutPOV);
	/** The view before the modifiers. */
	virtual FMinimalViewInfo GetBaseView() const;
};
