#pragma once
// World types, end-play reasons and net roles.

#include "CoreMinimal.h"
#include "Engine/EngineBaseTypes.h"

namespace EWorldType
{
enum Type
{
	/** Not a world in use (being made or torn down). */
	None,
	/** The game's world in a game or standalone run. */
	Game,
	/** The editor's world. */
	Editor,
	/** A play-in-editor world. */
	PIE,
	EditorPreview,
	GamePreview,
	GameRPC,
	/** Loaded but not in use. */
	Inactive,
};

/** "None", "Game", "Editor", "PIE", ... */
const TCHAR* ToString(Type WorldType);
} // namespace EWorldType

namespace EEndPlayReason
{
enum Type
{
	/** The actor was destroyed. */
	Destroyed,
	/** The world is changing to another map. */
	LevelTransition,
	EndPlayInEditor,
	/** The actor's world (or level) was taken out of play. */
	RemovedFromWorld,
	/** The application is shutting down. */
	Quit,
};
} // namespace EEndPlayReason

enum ENetRole
{
	ROLE_None,
	ROLE_SimulatedProxy,
	ROLE_AutonomousProxy,
	ROLE_Authority,
	ROLE_MAX,
};

// Collision ------------------------------------------------------------------

/** What a primitive is (its object type) and what a query asks about (its trace channel). */
enum ECollisionChannel : int
{
	ECC_WorldStatic,
	ECC_WorldDynamic,
	ECC_Pawn,
	ECC_Visibility,
	ECC_Camera,
	ECC_PhysicsBody,
	ECC_Vehicle,
	ECC_Destructible,
	ECC_EngineTraceChannel1,
	ECC_EngineTraceChannel2,
	ECC_EngineTraceChannel3,
	ECC_EngineTraceChannel4,
	ECC_EngineTraceChannel5,
	ECC_EngineTraceChannel6,
	ECC_GameTraceChannel1,
	ECC_GameTraceChannel2,
	ECC_GameTraceChannel3,
	ECC_GameTraceChannel4,
	ECC_GameTraceChannel5,
	ECC_GameTraceChannel6,
	ECC_GameTraceChannel7,
	ECC_GameTraceChannel8,
	ECC_GameTraceChannel9,
	ECC_GameTraceChannel10,
	ECC_GameTraceChannel11,
	ECC_GameTraceChannel12,
	ECC_GameTraceChannel13,
	ECC_GameTraceChannel14,
	ECC_GameTraceChannel15,
	ECC_GameTraceChannel16,
	ECC_GameTraceChannel17,
	ECC_GameTraceChannel18,
	ECC_MAX,
};

/** How a primitive answers a channel: not at all, overlap only, or it stops the query. */
enum ECollisionResponse : int
{
	ECR_Ignore,
	ECR_Overlap,
	ECR_Block,
	ECR_MAX,
};

namespace ECollisionEnabled
{
enum Type
{
	NoCollision,
	/** Traces and overlap tests see it (all there is without physics). */
	QueryOnly,
	PhysicsOnly,
	QueryAndPhysics,
};
}

/** Whether queries see a primitive with that setting. */
inline bool CollisionEnabledHasQuery(ECollisionEnabled::Type Setting)
{
	return Setting == ECollisionEnabled::QueryOnly || Setting == ECollisionEnabled::QueryAndPhysics;
}

/** A response per channel. */
struct FCollisionResponseContainer
{
	FCollisionResponseContainer() { SetAllChannels(ECR_Block); }
	explicit FCollisionResponseContainer(ECollisionResponse DefaultResponse) { SetAllChannels(DefaultResponse); }

	void SetResponse(ECollisionChannel Channel, ECollisionResponse NewResponse)
	{
		if (Channel >= 0 && Channel < ECC_MAX)
		{
			EnumArray[Channel] = uint8(NewResponse);
		}
	}
	void SetAllChannels(ECollisionResponse NewResponse)
	{
		for (uint8& Response : EnumArray)
		{
			Response = uint8(NewResponse);
		}
	}
	ECollisionResponse GetResponse(ECollisionChannel Channel) const
	{
		return Channel >= 0 && Channel < ECC_MAX ? ECollisionResponse(EnumArray[Channel]) : ECR_Ignore;
	}
	bool operator==(const FCollisionResponseContainer& Other) const
	{
		for (int32 I = 0; I < ECC_MAX; ++I)
		{
			if (EnumArray[I] != Other.EnumArray[I])
			{
				return false;
			}
		}
		return true;
	}

	uint8 EnumArray[ECC_MAX];
};

// Movement -------------------------------------------------------------------

/** What a character's movement is doing. */
enum EMovementMode : int
{
	MOVE_None,
	MOVE_Walking,
	MOVE_NavWalking,
	MOVE_Falling,
	MOVE_Swimming,
	MOVE_Flying,
	MOVE_Custom,
	MOVE_MAX,
};

/** Whether a move is a teleport (no velocity from it, no sweep). */
enum class ETeleportType : uint8
{
	None,
	TeleportPhysics,
	ResetPhysics,
};

namespace EComponentMobility
{
enum Type
{
	Static,
	Stationary,
	Movable,
};
}

/** What a spawn does when the new actor would stand inside something blocking. */
enum class ESpawnActorCollisionHandlingMethod : uint8
{
	/** The class default (AActor::SpawnCollisionHandlingMethod). */
	Undefined,
	AlwaysSpawn,
	AdjustIfPossibleButAlwaysSpawn,
	AdjustIfPossibleButDontSpawnIfColliding,
	DontSpawnIfColliding,
};

/** How an attachment treats the child's transform. */
enum class EAttachmentRule : uint8
{
	/** The current relative transform is kept (the child moves with the parent's world transform). */
	KeepRelative,
	/** The current world transform is kept. */
	KeepWorld,
	/** Snapped onto the parent (relative transform cleared). */
	SnapToTarget,
};

struct FAttachmentTransformRules
{
	EAttachmentRule LocationRule;
	EAttachmentRule RotationRule;
	EAttachmentRule ScaleRule;
	bool bWeldSimulatedBodies;

	FAttachmentTransformRules(EAttachmentRule InRule, bool bInWeldSimulatedBodies)
		: LocationRule(InRule), RotationRule(InRule), ScaleRule(InRule), bWeldSimulatedBodies(bInWeldSimulatedBodies)
	{
	}
	FAttachmentTransformRules(EAttachmentRule InLocationRule, EAttachmentRule InRotationRule, EAttachmentRule InScaleRule,
		bool bInWeldSimulatedBodies)
		: LocationRule(InLocationRule), RotationRule(InRotationRule), ScaleRule(InScaleRule), bWeldSimulatedBodies(bInWeldSimulatedBodies)
	{
	}

	static const FAttachmentTransformRules KeepRelativeTransform;
	static const FAttachmentTransformRules KeepWorldTransform;
	static const FAttachmentTransformRules SnapToTargetNotIncludingScale;
	static const FAttachmentTransformRules SnapToTargetIncludingScale;
};

inline const FAttachmentTransformRules FAttachmentTransformRules::KeepRelativeTransform(EAttachmentRule::KeepRelative, false);
inline const FAttachmentTransformRules FAttachmentTransformRules::KeepWorldTransform(EAttachmentRule::KeepWorld, false);
inline const FAttachmentTransformRules FAttachmentTransformRules::SnapToTargetNotIncludingScale(
	EAttachmentRule::SnapToTarget, EAttachmentRule::SnapToTarget, EAttachmentRule::KeepWorld, false);
inline const FAttachmentTransformRules FAttachmentTransformRules::SnapToTargetIncludingScale(EAttachmentRule::SnapToTarget, false);

enum class EDetachmentRule : uint8
{
	KeepRelative,
	KeepWorld,
};

struct FDetachmentTransformRules
{
	EDetachmentRule LocationRule;
	EDetachmentRule RotationRule;
	EDetachmentRule ScaleRule;
	bool bCallModify;

	FDetachmentTransformRules(EDetachmentRule InRule, bool bInCallModify)
		: LocationRule(InRule), RotationRule(InRule), ScaleRule(InRule), bCallModify(bInCallModify)
	{
	}

	static const FDetachmentTransformRules KeepRelativeTransform;
	static const FDetachmentTransformRules KeepWorldTransform;
};

inline const FDetachmentTransformRules FDetachmentTransformRules::KeepRelativeTransform(EDetachmentRule::KeepRelative, true);
inline const FDetachmentTransformRules FDetachmentTransformRules::KeepWorldTransform(EDetachmentRule::KeepWorld, true);
