#pragma once
// An upright capsule: a radius and a half height measured from the centre to
// the tip (radius included). Scaled sizes use the smallest axis of the
// component's world scale, as the engine's shapes do.

#include "Components/ShapeComponent.h"
#include "CapsuleComponent.generated.h"

UCLASS()
class UCapsuleComponent : public UShapeComponent
{
	GENERATED_BODY()

public:
	UCapsuleComponent();

	/** For constructors: sets the size before the component is registered. */
	void InitCapsuleSize(float InRadius, float InHalfHeight);
	void SetCapsuleSize(float InRadius, float InHalfHeight, bool bUpdateOverlaps = true);
	void SetCapsuleRadius(float InRadius, bool bUpdateOverlaps = true) { SetCapsuleSize(InRadius, CapsuleHalfHeight, bUpdateOverlaps); }
	void SetCapsuleHalfHeight(float InHalfHeight, bool bUpdateOverlaps = true) { SetCapsuleSize(CapsuleRadius, InHalfHeight, bUpdateOverlaps); }

	float GetUnscaledCapsuleRadius() const { return CapsuleRadius; }
	float GetUnscaledCapsuleHalfHeight() const { return CapsuleHalfHeight; }
	float GetShapeScale() const;
	float GetScaledCapsuleRadius() const { return CapsuleRadius * GetShapeScale(); }
	float GetScaledCapsuleHalfHeight() const { return CapsuleHalfHeight * GetShapeScale(); }
	void GetScaledCapsuleSize(float& OutRadius, float& OutHalfHeight) const
	{
		OutRadius = GetScaledCapsuleRadius();
		OutHalfHeight = GetScaledCapsuleHalfHeight();
	}
	void GetUnscaledCapsuleSize(float& OutRadius, float& OutHalfHeight) const
	{
		OutRadius = CapsuleRadius;
		OutHalfHeight = CapsuleHalfHeight;
	}

	FCollisionShape GetCollisionShape(float Inflation = 0.0f) const override;

protected:
	FBoxSphereBounds CalcBounds(const FTransform& LocalToWorld) const override;

private:
	UPROPERTY(EditAnywhere)
	float CapsuleHalfHeight = 44.f;
	UPROPERTY(EditAnywhere)
	float CapsuleRadius = 22.f;
};
