#pragma once
// A touch interface asset: the on-screen controls (sticks and buttons) and
// how they fade. Sizes and centres of 1 or less are shares of the screen,
// larger ones pixels. A player controller activates one on its virtual
// joystick.

#include "CoreMinimal.h"
#include "InputCoreTypes.h"
#include "UObject/Object.h"
#include "TouchInterface.generated.h"

class SVirtualJoystick;

USTRUCT(BlueprintType)
struct FTouchInputControl
{
	GENERATED_BODY()

	UPROPERTY(EditAnywhere)
	FVector2D Center;
	UPROPERTY(EditAnywhere)
	FVector2D VisualSize;
	UPROPERTY(EditAnywhere)
	FVector2D ThumbSize;
	UPROPERTY(EditAnywhere)
	FVector2D InteractionSize;
	/** Multiplies the stick's output. */
	UPROPERTY(EditAnywhere)
	FVector2D InputScale = FVector2D(1.0, 1.0);
	/** The key the control's X axis (or the button) sends. */
	UPROPERTY(EditAnywhere)
	FKey MainInputKey;
	/** The key of the Y axis. */
	UPROPERTY(EditAnywhere)
	FKey AltInputKey;
	/** A stick that acts as a button. */
	UPROPERTY(EditAnywhere)
	bool bTreatAsButton = false;
};

UCLASS(BlueprintType)
class UTouchInterface : public UObject
{
	GENERATED_BODY()

public:
	UPROPERTY(EditAnywhere)
	TArray<FTouchInputControl> Controls;
	/** Opacity while a control is touched. */
	UPROPERTY(EditAnywhere)
	float ActiveOpacity = 1.0f;
	/** Opacity after TimeUntilDeactive without a touch. */
	UPROPERTY(EditAnywhere)
	float InactiveOpacity = 0.1f;
	UPROPERTY(EditAnywhere)
	float TimeUntilDeactive = 0.5f;
	UPROPERTY(EditAnywhere)
	float TimeUntilReset = 2.0f;
	UPROPERTY(EditAnywhere)
	float ActivationDelay = 0.0f;
	UPROPERTY(EditAnywhere)
	bool bPreventRecenter = false;
	UPROPERTY(EditAnywhere)
	float StartupDelay = 0.0f;

	/** Hands the controls and opacities to the joystick, replacing what it showed. */
	void Activate(const TSharedPtr<SVirtualJoystick>& VirtualJoystick) const;
};
