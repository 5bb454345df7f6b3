#pragma once
// What a query skips and returns, and which object types an object query looks for.

#include "CoreMinimal.h"
#include "Engine/EngineTypes.h"

class AActor;
class UPrimitiveComponent;

struct FCollisionQueryParams
{
	/** Names the query in logs and profiles. */
	FName TraceTag;
	FName OwnerTag;
	/** Trace against the primitives' exact shapes (always so here). */
	bool bTraceComplex = false;
	/** Fill FHitResult::PhysMaterial. */
	bool bReturnPhysicalMaterial = false;
	bool bReturnFaceIndex = false;
	/** Hits that start inside a primitive are left out. */
	bool bIgnoreTouches = false;
	bool bIgnoreBlocks = false;
	bool bFindInitialOverlaps = true;

	FCollisionQueryParams() = default;
	FCollisionQueryParams(FName InTraceTag, bool bInTraceComplex = false, const AActor* InIgnoreActor = nullptr)
		: TraceTag(InTraceTag), bTraceComplex(bInTraceComplex)
	{
		AddIgnoredActor(InIgnoreActor);
	}

	static const FCollisionQueryParams DefaultQueryParam;

	void AddIgnoredActor(const AActor* InIgnoreActor);
	void AddIgnoredActors(const TArray<AActor*>& InIgnoreActors);
	void AddIgnoredComponent(const UPrimitiveComponent* InIgnoreComponent);
	bool IsActorIgnored(const AActor* Actor) const;
	bool IsComponentIgnored(const UPrimitiveComponent* Component) const;
	void ClearIgnoredActors() { IgnoreActors.clear(); }
	const TArray<uint32>& GetIgnoredActors() const { return IgnoreActors; }

private:
	// Unique ids, as the engine keeps them: an ignored actor that dies is never mistaken for a new one.
	TArray<uint32> IgnoreActors;
	TArray<uint32> IgnoreComponents;
};

/** The response a query itself has to each channel (all block by default). */
struct FCollisionResponseParams
{
	FCollisionResponseContainer CollisionResponse;

	FCollisionResponseParams() = default;
	explicit FCollisionResponseParams(const FCollisionResponseContainer& InResponses) : CollisionResponse(InResponses) {}

	static const FCollisionResponseParams DefaultResponseParam;
};

/** The object types an object query finds. */
struct FCollisionObjectQueryParams
{
	enum InitType
	{
		AllObjects,
		AllStaticObjects,
		AllDynamicObjects,
	};

	FCollisionObjectQueryParams() = default;
	FCollisionObjectQueryParams(ECollisionChannel QueryChannel) { AddObjectTypesToQuery(QueryChannel); }
	FCollisionObjectQueryParams(std::initializer_list<ECollisionChannel> Channels)
	{
		for (ECollisionChannel Channel : Channels)
		{
			AddObjectTypesToQuery(Channel);
		}
	}
	explicit FCollisionObjectQueryParams(InitType Type)
	{
		if (Type == AllObjects)
		{
			ObjectTypesToQuery = ~0u;
		}
		else if (Type == AllStaticObjects)
		{
			AddObjectTypesToQuery(ECC_WorldStatic);
		}
		else
		{
			AddObjectTypesToQuery(ECC_WorldDynamic);
			AddObjectTypesToQuery(ECC_Pawn);
			AddObjectTypesToQuery(ECC_PhysicsBody);
			AddObjectTypesToQuery(ECC_Vehicle);
			AddObjectTypesToQuery(ECC_Destructible);
		}
	}

	static const FCollisionObjectQueryParams DefaultObjectQueryParam;

	void AddObjectTypesToQuery(ECollisionChannel QueryChannel)
	{
		if (QueryChannel >= 0 && QueryChannel < ECC_MAX)
		{
			ObjectTypesToQuery |= 1u << uint32(QueryChannel);
		}
	}
	void RemoveObjectTypesToQuery(ECollisionChannel QueryChannel)
	{
		if (QueryChannel >= 0 && QueryChannel < ECC_MAX)
		{
			ObjectTypesToQuery &= ~(1u << uint32(QueryChannel));
		}
	}
	bool IsValid() const { return ObjectTypesToQuery != 0; }
	bool HasObjectType(ECollisionChannel Channel) const
	{
		return Channel >= 0 && Channel < ECC_MAX && (ObjectTypesToQuery & (1u << uint32(Channel))) != 0;
	}

	uint32 ObjectTypesToQuery = 0;
};
