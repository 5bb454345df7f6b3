#pragma once
// A camera on an actor: where a view target looks from when it has one.

#include "Components/SceneComponent.h"
#include "Camera/CameraTypes.h"
#include "CameraComponent.generated.h"

UCLASS()
class UCameraComponent : public USceneComponent
{
	GENERATED_BODY()

public:
	UCameraComponent();

	/** Horizontal field of view, degrees. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite)
	float FieldOfView = 90.f;
	UPROPERTY(EditAnywhere, BlueprintReadWrite)
	float AspectRatio = 1.777778f;
	UPROPERTY(EditAnywhere, BlueprintReadWrite)
	bool bConstrainAspectRatio = false;
	/** Turns with the owning pawn's control rotation (GetCameraView). */
	UPROPERTY(EditAnywhere, BlueprintReadWrite)
	bool bUsePawnControlRotation = false;

	void SetFieldOfView(float InFieldOfView) { FieldOfView = InFieldOfView; }
	void SetAspectRatio(float InAspectRatio) { AspectRatio = InAspectRatio; }
	void SetConstraintAspectRatio(bool bInConstrainAspectRatio) { bConstrainAspectRatio = bInConstrainAspectRatio; }

	/** The view from this camera; first turns it to the pawn's control rotation when it follows it. */
	virtual void GetCameraView(float DeltaTime, FMinimalViewInfo& DesiredView);
};
