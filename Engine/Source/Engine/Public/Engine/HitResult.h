#pragma once
// What a trace or a sweep hit.

#include "CoreMinimal.h"
#include "UObject/Object.h"

class AActor;
class UPrimitiveComponent;
class UPhysicalMaterial;

struct FHitResult
{
	/** Share of the way from TraceStart to TraceEnd where the hit happened (1 without a hit). */
	float Time = 1.f;
	/** Distance from TraceStart to Location. */
	float Distance = 0.f;
	/** Where the query's shape stood at the hit (the hit point itself for a line). */
	FVector Location;
	/** The point of contact on the surface that was hit. */
	FVector ImpactPoint;
	/** The shape's normal at the hit (the surface's for a line). */
	FVector Normal;
	/** The normal of the surface that was hit. */
	FVector ImpactNormal;
	FVector TraceStart;
	FVector TraceEnd;
	/** How far the shape was inside the surface when it started inside it. */
	float PenetrationDepth = 0.f;
	/** The hit stops the query (a blocking response). */
	bool bBlockingHit = false;
	/** The query started inside what it hit. */
	bool bStartPenetrating = false;
	/** The surface's material, when the query asked for it (bReturnPhysicalMaterial). */
	TWeakObjectPtr<UPhysicalMaterial> PhysMaterial;
	TWeakObjectPtr<UPrimitiveComponent> Component;
	FName BoneName;
	int32 Item = INDEX_NONE;
	int32 FaceIndex = INDEX_NONE;

	FHitResult() = default;
	FHitResult(const FVector& Start, const FVector& End) : Location(End), ImpactPoint(End), TraceStart(Start), TraceEnd(End) {}

	AActor* GetActor() const;
	UPrimitiveComponent* GetComponent() const;
	bool IsValidBlockingHit() const { return bBlockingHit && !bStartPenetrating; }
	void Reset(float InTime = 1.f, bool bPreserveTraceData = true)
	{
		const FVector SavedStart = TraceStart;
		const FVector SavedEnd = TraceEnd;
		*this = FHitResult();
		Time = InTime;
		if (bPreserveTraceData)
		{
			TraceStart = SavedStart;
			TraceEnd = SavedEnd;
		}
	}
};
