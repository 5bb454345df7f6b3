#pragma once
// One local player's camera settings: the field of view and camera-shake
// strength the camera bindings last applied. The framework's camera
// feature, registered while the settings module runs, makes every player
// camera manager that initialises afterwards create the shake-scale and
// field-of-view modifiers, which read these values every frame; until a
// binding applies a value they leave the camera alone. Game thread only.

#include "Camera/CameraTypes.h"
#include "CoreMinimal.h"
#include "Math/Vector2D.h"
#include "Subsystems/LocalPlayerSubsystem.h"
#include "NorvaSettingsCameraSubsystem.generated.h"

class APlayerCameraManager;
class ULocalPlayer;

/** The player's field of view and how the binding wants it applied. */
struct FNorvaSettingsFieldOfViewRecord
{
	/** The player's choice, degrees, as the binding gave it. */
	float FieldOfView = 90.0f;
	/** The field of view the game's cameras were designed for. */
	float DesignFieldOfView = 90.0f;
	bool bKeepHorizontalOnNarrowViews = true;
	bool bApplyToCameraActors = false;
};

UCLASS()
class UNorvaSettingsCameraSubsystem : public ULocalPlayerSubsystem
{
	GENERATED_BODY()

public:
	/** The player's field of view; 0 until a binding applies one. */
	UFUNCTION(BlueprintPure)
	float GetFieldOfView() const { return FieldOfViewRecord ? FieldOfViewRecord->FieldOfView : 0.0f; }
	/** The player's camera-shake scale; 1 until a binding applies one. */
	UFUNCTION(BlueprintPure)
	float GetCameraShakeScale() const { return ShakeScale.Get(1.0f); }

	/** The local player's camera subsystem; null for no player. */
	static UNorvaSettingsCameraSubsystem* Get(const ULocalPlayer* LocalPlayer);
	/** The subsystem of the local player whose controller owns the camera manager; null when there is none. */
	static UNorvaSettingsCameraSubsystem* GetForController(const APlayerCameraManager* CameraManager);

	void SetFieldOfView(float FieldOfView, float DesignFieldOfView, bool bKeepHorizontalOnNarrowViews, bool bApplyToCameraActors);
	const TOptional<FNorvaSettingsFieldOfViewRecord>& GetFieldOfViewRecord() const { return FieldOfViewRecord; }
	/** Stores max(Scale, 0). */
	void SetCameraShakeScale(float Scale);
	/** The stored scale; empty until a binding applies one. */
	const TOptional<float>& GetStoredShakeScale() const { return ShakeScale; }

	/** The player's view in pixels: the viewport's size times the player's share of it; (0, 0) without a viewport. */
	FVector2D GetViewSize() const;
	/** The local player's aspect-ratio axis constraint; keep vertical when the outer is no local player. */
	EAspectRatioAxisConstraint GetAspectRatioAxisConstraint() const;

	bool ShouldCreateSubsystem(UObject* Outer) const override;

private:
	TOptional<FNorvaSettingsFieldOfViewRecord> FieldOfViewRecord;
	TOptional<float> ShakeScale;
	/** A view size given instead of the viewport's; nothing fills it yet. */
	TOptional<FVector2D> ViewSizeOverride;

	/** The outer as a local player, found once: the modifiers ask for the view every frame. */
	const ULocalPlayer* GetOwningLocalPlayer() const;
	mutable const UObject* CheckedOuter = nullptr;
	mutable const ULocalPlayer* OwningLocalPlayer = nullptr;
};

namespace NorvaSettings
{
/** Registers the camera feature with the engine (once). */
void RegisterCameraFeature();
/** Unregisters it when registered. */
void UnregisterCameraFeature();
} // namespace NorvaSettings
