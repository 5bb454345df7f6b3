/*
 * Holds one local player's field of view and shake settings, and registers the feature that names
 * the camera modifier classes. The setters only store values; the modifiers fetch the subsystem
 * through their camera's controller and read them during the camera update. The subsystem also
 * supplies the view size and axis constraint that the field of view computation needs.
 * Registration is guarded by a flag in the module state, so repeated calls have no further effect.
 */
#include "Camera/NorvaSettingsCameraSubsystem.h"

#include "Camera/CameraModularFeature.h"
#include "Camera/NorvaSettingsCameraModifiers.h"
#include "Camera/PlayerCameraManager.h"
#include "Engine/GameInstance.h"
#include "Engine/GameViewportClient.h"
#include "Engine/LocalPlayer.h"
#include "Features/IModularFeatures.h"
#include "GameFramework/PlayerController.h"
#include "Module/NorvaSettingsModuleState.h"

namespace
{
/** Adds the framework's modifiers after the game's own: shake scale, then field of view. */
class FNorvaSettingsCameraFeature : public ICameraModularFeature
{
public:
	void GetDefaultModifiers(TArray<TSubclassOf<UCameraModifier>>& ModifierClasses) const override
	{
		ModifierClasses.Add(UNorvaSettingsShakeScaleModifier::StaticClass());
		ModifierClasses.Add(UNorvaSettingsFieldOfViewModifier::StaticClass());
	}
};

// One static instance, because unregistering must pass the same address that was registered.
FNorvaSettingsCameraFeature& CameraFeature()
{
	static FNorvaSettingsCameraFeature Feature;
	return Feature;
}
} // namespace

UNorvaSettingsCameraSubsystem* UNorvaSettingsCameraSubsystem::Get(const ULocalPlayer* LocalPlayer)
{
	return LocalPlayer ? LocalPlayer->GetSubsystem<UNorvaSettingsCameraSubsystem>() : nullptr;
}

// Null at each step gives null, which covers a controller without a local player, such as a remote
// player's on a server.
UNorvaSettingsCameraSubsystem* UNorvaSettingsCameraSubsystem::GetForController(const APlayerCameraManager* CameraManager)
{
	const APlayerController* Controller = CameraManager ? CameraManager->GetOwningPlayerController() : nullptr;
	return Controller ? Get(Controller->GetLocalPlayer()) : nullptr;
}

bool UNorvaSettingsCameraSubsystem::ShouldCreateSubsystem(UObject* Outer) const
{
	const ULocalPlayer* LocalPlayer = Cast<ULocalPlayer>(Outer);
	const UGameInstance* GameInstance = LocalPlayer ? LocalPlayer->GetGameInstance() : nullptr;
	// A missing game instance does not prevent creation; only a known dedicated server does.
	return LocalPlayer && !(GameInstance && GameInstance->IsDedicatedServerInstance());
}

void UNorvaSettingsCameraSubsystem::SetFieldOfView(float FieldOfView, float DesignFieldOfView, bool bKeepHorizontalOnNarrowViews, bool bApplyToCameraActors)
{
	// The four values are replaced together, and from the first call on the record is set, which
	// is what switches the modifier on.
	FieldOfViewRecord = FNorvaSettingsFieldOfViewRecord{FieldOfView, DesignFieldOfView, bKeepHorizontalOnNarrowViews, bApplyToCameraActors};
}

// A stored 0 silences shakes, whereas a scale that was never stored leaves them alone.
void UNorvaSettingsCameraSubsystem::SetCameraShakeScale(float Scale)
{
	// NaN also becomes 0.
	ShakeScale = Scale > 0.0f ? Scale : 0.0f;
}

FVector2D UNorvaSettingsCameraSubsystem::GetViewSize() const
{
	// An override wins even when there is no viewport.
	if (ViewSizeOverride)
	{
		return *ViewSizeOverride;
	}
	const ULocalPlayer* LocalPlayer = GetOwningLocalPlayer();
	if (!LocalPlayer || !LocalPlayer->ViewportClient)
	{
		// A zero size tells the caller that no aspect ratio can be derived.
		return FVector2D(0.0, 0.0);
	}
	FVector2D Viewport;
	LocalPlayer->ViewportClient->GetViewportSize(Viewport);
	// The player's Size is a fraction of the whole viewport: in a side-by-side split, 1920 x 1080
	// with Size 0.5 x 1 gives 960 x 1080.
	return FVector2D(Viewport.X * LocalPlayer->Size.X, Viewport.Y * LocalPlayer->Size.Y);
}

EAspectRatioAxisConstraint UNorvaSettingsCameraSubsystem::GetAspectRatioAxisConstraint() const
{
	const ULocalPlayer* LocalPlayer = GetOwningLocalPlayer();
	return LocalPlayer ? LocalPlayer->AspectRatioAxisConstraint : AspectRatio_MaintainYFOV;
}

const ULocalPlayer* UNorvaSettingsCameraSubsystem::GetOwningLocalPlayer() const
{
	// The outer outlives this subsystem, so the same outer is the same object of the same class.
	const UObject* Outer = GetOuter();
	// Saves repeating the cast on each call, since the getters above run during camera updates.
	if (Outer != CheckedOuter)
	{
		CheckedOuter = Outer;
		OwningLocalPlayer = Cast<ULocalPlayer>(Outer);
	}
	return OwningLocalPlayer;
}

namespace NorvaSettings
{
void RegisterCameraFeature()
{
	// Held by reference, so the assignment at the end updates the module state itself.
	bool& bRegistered = FNorvaSettingsModuleState::Get().bCameraFeatureRegistered;
	if (bRegistered)
	{
		return;
	}
	IModularFeatures::Get().RegisterModularFeature(ICameraModularFeature::GetModularFeatureName(), &CameraFeature());
	bRegistered = true;
}

void UnregisterCameraFeature()
{
	bool& bRegistered = FNorvaSettingsModuleState::Get().bCameraFeatureRegistered;
	if (!bRegistered)
	{
		return;
	}
	// Must happen before the module's code is unloaded, or the engine's feature list would keep a
	// pointer to a destroyed object.
	IModularFeatures::Get().UnregisterModularFeature(ICameraModularFeature::GetModularFeatureName(), &CameraFeature());
	bRegistered = false;
}
} // namespace NorvaSettings
