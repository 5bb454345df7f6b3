#pragma once
// Movement that an agent of the navigation system can have: what the agent can do.

#include "GameFramework/MovementComponent.h"
#include "NavMovementComponent.generated.h"

/** What a moving agent can do and its size. */
struct FNavAgentProperties
{
	float AgentRadius = -1.f;
	float AgentHeight = -1.f;
	bool bCanCrouch = false;
	bool bCanJump = true;
	bool bCanWalk = true;
	bool bCanSwim = false;
	bool bCanFly = false;
};

UCLASS(Abstract)
class UNavMovementComponent : public UMovementComponent
{
	GENERATED_BODY()

public:
	FNavAgentProperties NavAgentProps;
	FNavAgentProperties& GetNavAgentPropertiesRef() { return NavAgentProps; }
	const FNavAgentProperties& GetNavAgentPropertiesRef() const { return NavAgentProps; }

	bool CanEverCrouch() const { return NavAgentProps.bCanCrouch; }
	bool CanEverJump() const { return NavAgentProps.bCanJump; }
	bool CanEverMoveOnGround() const { return NavAgentProps.bCanWalk; }
	virtual bool IsCrouching() const { return false; }
	virtual bool IsFalling() const { return false; }
	virtual bool IsMovingOnGround() const { return false; }
	virtual bool IsSwimming() const { return false; }
	virtual bool IsFlying() const { return false; }
};
