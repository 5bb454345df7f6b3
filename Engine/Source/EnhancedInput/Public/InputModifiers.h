#pragma once
// Modifiers change a raw value before the triggers see it, in list order:
// the mapping's modifiers first, then the action's.

#include "CoreMinimal.h"
#include "InputActionValue.h"
#include "UObject/Object.h"
#include "InputModifiers.generated.h"

class UEnhancedPlayerInput;

UCLASS(Abstract)
class UInputModifier : public UObject
{
	GENERATED_BODY()

public:
	/** The value after this modifier; the base leaves it unchanged. */
	virtual FInputActionValue ModifyRaw(const UEnhancedPlayerInput* PlayerInput, FInputActionValue CurrentValue, float DeltaTime);
};

/** Flips the sign of the chosen axes. */
UCLASS(NotBlueprintable)
class UInputModifierNegate : public UInputModifier
{
	GENERATED_BODY()
public:
	UPROPERTY(EditAnywhere, BlueprintReadWrite)
	bool bX = true;
	UPROPERTY(EditAnywhere, BlueprintReadWrite)
	bool bY = true;
	UPROPERTY(EditAnywhere, BlueprintReadWrite)
	bool bZ = true;

	FInputActionValue ModifyRaw(const UEnhancedPlayerInput* PlayerInput, FInputActionValue CurrentValue, float DeltaTime) override;
};

UENUM(BlueprintType)
enum class EInputAxisSwizzle : uint8
{
	/** X and Y trade places (a key on X drives Y). */
	YXZ,
	ZYX,
	XZY,
	YZX,
	ZXY,
};

/** Reorders the axes: the way one key (W) drives the Y axis of a 2D move. */
UCLASS(NotBlueprintable)
class UInputModifierSwizzleAxis : public UInputModifier
{
	GENERATED_BODY()
public:
	UPROPERTY(EditAnywhere, BlueprintReadWrite)
	EInputAxisSwizzle Order = EInputAxisSwizzle::YXZ;

	FInputActionValue ModifyRaw(const UEnhancedPlayerInput* PlayerInput, FInputActionValue CurrentValue, float DeltaTime) override;
};

UENUM(BlueprintType)
enum class EDeadZoneType : uint8
{
	/** Each axis on its own. */
	Axial,
	/** The length of the vector. */
	Radial,
};

/** Values below LowerThreshold become 0; the rest is rescaled so UpperThreshold and above give 1. */
UCLASS(NotBlueprintable)
class UInputModifierDeadZone : public UInputModifier
{
	GENERATED_BODY()
public:
	UPROPERTY(EditAnywhere, BlueprintReadWrite)
	float LowerThreshold = 0.2f;
	UPROPERTY(EditAnywhere, BlueprintReadWrite)
	float UpperThreshold = 1.0f;
	UPROPERTY(EditAnywhere, BlueprintReadWrite)
	EDeadZoneType Type = EDeadZoneType::Radial;

	FInputActionValue ModifyRaw(const UEnhancedPlayerInput* PlayerInput, FInputActionValue CurrentValue, float DeltaTime) override;
};

/** Multiplies each axis. */
UCLASS(NotBlueprintable)
class UInputModifierScalar : public UInputModifier
{
	GENERATED_BODY()
public:
	UPROPERTY(EditAnywhere, BlueprintReadWrite)
	FVector Scalar = FVector(1.0, 1.0, 1.0);

	FInputActionValue ModifyRaw(const UEnhancedPlayerInput* PlayerInput, FInputActionValue CurrentValue, float DeltaTime) override;
};
