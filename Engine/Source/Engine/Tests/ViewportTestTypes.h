#pragma once
// Reflected types of ViewportTests.cpp.

#include "EngineTestTypes.h"
#include "ViewportTestTypes.generated.h"

/** Records its start, so that a test sees it come before the game viewport. */
UCLASS()
class UTestViewportScenarioSubsystem : public UTestGISubsystemBase
{
	GENERATED_BODY()
public:
	const char* GetScenario() const override { return "Viewport"; }
};
