#pragma once
// What the engine counts and the facts it takes as given where a real
// machine would measure them, for the test-support library: the product
// never reads or sets these.

#include "CoreMinimal.h"
#include "GameFramework/ForceFeedbackEffect.h"
#include "Scalability.h"
#include "UnrealEngine.h"

class APlayerController;

namespace EngineTesting
{
// System resolution -----------------------------------------------------------
/** What FSystemResolution::RequestResolutionChange was asked. */
using FResolutionRequest = FSystemResolution::FRequest;
/** Requests since the last reset. */
int32 GetResolutionRequestCount();
FResolutionRequest GetLastResolutionRequest();
void ResetResolutionRequests();

// Render state ----------------------------------------------------------------
/** FGlobalComponentRecreateRenderStateContext scopes open now. */
int32 GetActiveRenderStateScopes();
/** Scopes that ended (render state recreated) since the last reset. */
int32 GetRenderStateRecreateCount();
void ResetRenderStateRecreateCount();

// Scalability -----------------------------------------------------------------
/** The hardware benchmark's answer; empty gives back the default (every group High, full resolution). */
void SetBenchmarkResult(const TOptional<Scalability::FQualityLevels>& Result);
/** How often the benchmark ran, and the work scale of the last run. */
int32 GetBenchmarkRunCount();
uint32 GetLastBenchmarkWorkScale();

// Game user settings ----------------------------------------------------------
/** Calls of UGameUserSettings' engine-facing functions, on any object, since the last reset. */
struct FGameUserSettingsCallCounts
{
	int32 ApplySettings = 0;
	int32 ApplyResolutionSettings = 0;
	int32 ApplyNonResolutionSettings = 0;
	int32 SaveSettings = 0;
	int32 LoadSettings = 0;
	int32 ConfirmVideoMode = 0;
	int32 RevertVideoMode = 0;
};
const FGameUserSettingsCallCounts& GetGameUserSettingsCallCounts();
void ResetGameUserSettingsCallCounts();

// Force feedback --------------------------------------------------------------
/** One ClientPlayForceFeedback, with the controller as it stood when the effect started. */
struct FForceFeedbackPlay
{
	TWeakObjectPtr<APlayerController> Controller;
	TWeakObjectPtr<UForceFeedbackEffect> Effect;
	FForceFeedbackParameters Parameters;
	/** FPlatformTime::Seconds at the start. */
	double Seconds = 0.0;
	/**
	 * What the motors get at the start: the effect's strongest value at time 0
	 * times the controller's ForceFeedbackScale, 0 while force feedback is off
	 * or haptics are disabled.
	 */
	float StartIntensity = 0.0f;
};
/** Plays on any controller since the last reset, oldest first. */
const TArray<FForceFeedbackPlay>& GetForceFeedbackPlays();
void ResetForceFeedbackPlays();

// Viewport --------------------------------------------------------------------
/** Whether viewports can take exclusive full screen (true by default). */
void SetExclusiveFullscreenSupported(bool bSupported);

// User interface --------------------------------------------------------------
/** The user-interface settings' default object back to the constructor's values (rule, curve, scale, design size). */
void ResetUserInterfaceSettings();
} // namespace EngineTesting
