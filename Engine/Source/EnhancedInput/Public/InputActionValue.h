/*
 * Pairs one vector with a type tag: constructors fill the axes, and the getters read them back
 * without checking the tag. The single-argument constructors zero the spare axes themselves, while
 * the one taking a type relies on ClampToType for that.
 */
#pragma once
// The value of an input action: a bool, or one, two or three axes, kept as a
// vector whatever the type (unused axes are 0).

#include "CoreMinimal.h"
#include "Math/Vector.h"
#include "Math/Vector2D.h"
#include "UObject/Object.h"
#include "InputActionValue.generated.h"

UENUM(BlueprintType)
enum class EInputActionValueType : uint8
{
	Boolean,
	Axis1D,
	Axis2D,
	Axis3D,
};

USTRUCT(BlueprintType)
struct FInputActionValue
{
	GENERATED_BODY()

	FInputActionValue() = default;
	explicit FInputActionValue(bool bIn) : Value(bIn ? 1.0 : 0.0, 0.0, 0.0), ValueType(EInputActionValueType::Boolean) {}
	explicit FInputActionValue(float In) : Value(In, 0.0, 0.0), ValueType(EInputActionValueType::Axis1D) {}
	explicit FInputActionValue(const FVector2D& In) : Value(In.X, In.Y, 0.0), ValueType(EInputActionValueType::Axis2D) {}
	explicit FInputActionValue(const FVector& In) : Value(In), ValueType(EInputActionValueType::Axis3D) {}
	/** A value of a type, with the axes the type does not use cleared. */
	FInputActionValue(EInputActionValueType InType, const FVector& In) : Value(In), ValueType(InType) { ClampToType(); }

	EInputActionValueType GetValueType() const { return ValueType; }
	// Compares squares to avoid a root; lengths from Tolerance up pass, so a Tolerance of 0
	// accepts even a zero vector.
	bool IsNonZero(double Tolerance = 1e-8) const { return Value.SizeSquared() >= Tolerance * Tolerance; }
	double GetMagnitudeSq() const { return Value.SizeSquared(); }
	double GetMagnitude() const { return Value.Size(); }
	bool GetBool() const { return IsNonZero(); }
	// Reads X alone: (0, 1, 0) gives 0 here although GetBool gives true.
	float GetAxis1D() const { return float(Value.X); }
	FVector2D GetAxis2D() const { return FVector2D(Value.X, Value.Y); }
	const FVector& GetAxis3D() const { return Value; }

	// The type counts too: true and 1.0f both hold (1, 0, 0) yet compare unequal.
	bool operator==(const FInputActionValue& Other) const { return ValueType == Other.ValueType && Value == Other.Value; }

private:
	void ClampToType()
	{
		if (ValueType == EInputActionValueType::Boolean)
		{
			// Measures all three axes before dropping them, so (0, -0.3, 0) becomes (1, 0, 0).
			Value = FVector(Value.SizeSquared() > 0.0 ? 1.0 : 0.0, 0.0, 0.0);
		}
		if (ValueType == EInputActionValueType::Axis1D)
		{
			Value.Y = 0.0;
		}
		// Axis3D alone keeps Z; (1, 2, 3) as Axis2D ends as (1, 2, 0).
		if (ValueType == EInputActionValueType::Boolean || ValueType == EInputActionValueType::Axis1D ||
			ValueType == EInputActionValueType::Axis2D)
		{
			Value.Z = 0.0;
		}
	}

	UPROPERTY()
	FVector Value = FVector::ZeroVector;
	UPROPERTY()
	EInputActionValueType ValueType = EInputActionValueType::Boolean;
};
