#pragma once
// The two camera modifiers the camera feature adds to every player camera
// manager. They find their player's camera subsystem lazily, hold it weakly
// and leave the camera alone until a value is stored there.

#include "Camera/CameraModifier.h"
#include "Camera/CameraModifier_CameraShake.h"
#include "Camera/NorvaSettingsFieldOfView.h"
#include "UObject/WeakObjectPtr.h"
#include "NorvaSettingsCameraModifiers.generated.h"

class IConsoleVariable;
class UNorvaSettingsCameraSubsystem;

/** Scales the game's field of view to the player's choice (not for orthographic, stereo or, by default, camera-actor views). */
UCLASS()
class UNorvaSettingsFieldOfViewModifier : public UCameraModifier
{
	GENERATED_BODY()

public:
	UNorvaSettingsFieldOfViewModifier();
	bool ModifyCamera(float DeltaTime, FMinimalViewInfo& InOutPOV) override;

private:
	TWeakObjectPtr<UNorvaSettingsCameraSubsystem> CameraSubsystem;
	IConsoleVariable* LegacyVerticalMatrix = nullptr;
	bool bLegacyLookedUp = false;

	/** The class of the last view target and whether it is a camera actor: a class never changes, so neither does the answer. */
	const UClass* LastTargetClass = nullptr;
	bool bLastTargetIsCameraActor = false;

	/** The last computation: a camera that holds still asks the same every frame. */
	FNorvaSettingsFieldOfViewRecord LastRecord;
	FNorvaSettingsFieldOfViewInput LastInput;
	FNorvaSettingsFieldOfViewResult LastResult;
	bool bHasLast = false;
};

/** Scales every active camera shake by the player's shake scale, from the scale the game gave it. */
UCLASS()
class UNorvaSettingsShakeScaleModifier : public UCameraModifier
{
	GENERATED_BODY()

public:
	UNorvaSettingsShakeScaleModifier();
	bool ModifyCamera(float DeltaTime, FMinimalViewInfo& InOutPOV) override;

	/** The shakes this modifier is scaling now. */
	int32 GetTrackedShakeCount() const { return Scaled.Num(); }

private:
	struct FScaledShake
	{
		TWeakObjectPtr<UCameraShakeBase> Shake;
		/** The shake's address when recorded: only a shake at that address can still be this one. */
		const UCameraShakeBase* Address = nullptr;
		/** The scale the game gave the shake. */
		float Base = 1.0f;
		/** The scale this modifier last wrote. */
		float Applied = 1.0f;
		/** Among this frame's active shakes. */
		bool bActive = false;
	};

	/** What each entry of the camera's modifier list was when last seen: its class, and whether that is a shake modifier. */
	struct FListedModifier
	{
		const UClass* Class = nullptr;
		bool bShakeModifier = false;
	};

	TWeakObjectPtr<UNorvaSettingsCameraSubsystem> CameraSubsystem;
	TArray<FScaledShake> Scaled;
	TArray<FListedModifier> ListedModifiers;
	/** This frame's active shakes, and one shake modifier's; kept to spare an allocation a frame. */
	TArray<FActiveCameraShakeInfo> ActiveScratch;
	TArray<FActiveCameraShakeInfo> ModifierScratch;
};
