#pragma once
// What a camera shake does to the view over its life: a shake asks its root
// pattern for its duration when it starts, lets it add offsets every frame
// and stops it. A pattern subclass overrides the *Impl functions.

#include "Camera/CameraTypes.h"
#include "UObject/Object.h"
#include "CameraShakePattern.generated.h"

class UCameraShakeBase;

/** How long a shake lasts: a fixed time, for ever, or as long as its pattern says (IsFinished). */
enum class ECameraShakeDurationType : uint8
{
	Fixed,
	Infinite,
	Custom,
};

struct FCameraShakeDuration
{
	FCameraShakeDuration() = default;
	FCameraShakeDuration(float InDuration, ECameraShakeDurationType InType = ECameraShakeDurationType::Fixed) : Duration(InDuration), Type(InType) {}
	static FCameraShakeDuration Infinite() { return FCameraShakeDuration(0.f, ECameraShakeDurationType::Infinite); }
	static FCameraShakeDuration Custom() { return FCameraShakeDuration(0.f, ECameraShakeDurationType::Custom); }

	bool IsFixed() const { return Type == ECameraShakeDurationType::Fixed; }
	bool IsInfinite() const { return Type == ECameraShakeDurationType::Infinite; }
	bool IsCustom() const { return Type == ECameraShakeDurationType::Custom; }
	/** Seconds of a fixed duration. */
	float Get() const { return Duration; }

private:
	float Duration = 0.f;
	ECameraShakeDurationType Type = ECameraShakeDurationType::Fixed;
};

struct FCameraShakeInfo
{
	FCameraShakeDuration Duration;
	/** Seconds the shake takes to come in and to fade out (0: at once). */
	float BlendIn = 0.f;
	float BlendOut = 0.f;
};

struct FCameraShakePatternStartParams
{
	/** A single-instance shake started again while it played. */
	bool bIsRestarting = false;
};

struct FCameraShakePatternUpdateParams
{
	float DeltaTime = 0.f;
	/** The shake's own scale. */
	float ShakeScale = 1.f;
	/** The camera's weight for the shake (its modifier's alpha times the shake's blend in and out). */
	float DynamicScale = 1.f;
	/** The view before this shake. */
	FMinimalViewInfo POV;
	float GetTotalScale() const { return ShakeScale * DynamicScale; }
};

/** Offsets a pattern gives for one frame; the shake scales them and applies them in its play space. */
struct FCameraShakePatternUpdateResult
{
	FVector Location = FVector::ZeroVector;
	FRotator Rotation = FRotator::ZeroRotator;
	float FOV = 0.f;
};

struct FCameraShakePatternStopParams
{
	bool bImmediately = false;
};

UCLASS(Abstract, EditInlineNew)
class UCameraShakePattern : public UObject
{
	GENERATED_BODY()

public:
	void GetShakePatternInfo(FCameraShakeInfo& OutInfo) const { GetShakePatternInfoImpl(OutInfo); }
	void StartShakePattern(const FCameraShakePatternStartParams& Params) { StartShakePatternImpl(Params); }
	void UpdateShakePattern(const FCameraShakePatternUpdateParams& Params, FCameraShakePatternUpdateResult& OutResult)
	{
		UpdateShakePatternImpl(Params, OutResult);
	}
	bool IsFinished() const { return IsFinishedImpl(); }
	void StopShakePattern(const FCameraShakePatternStopParams& Params) { StopShakePatternImpl(Params); }
	void TeardownShakePattern() { TeardownShakePatternImpl(); }

	/** The shake this pattern belongs to (its outer). */
	UCameraShakeBase* GetShakeInstance() const;

private:
	virtual void GetShakePatternInfoImpl(FCameraShakeInfo& OutInfo) const { (void)OutInfo; }
	virtual void StartShakePatternImpl(const FCameraShakePatternStartParams& Params) { (void)Params; }
	virtual void UpdateShakePatternImpl(const FCameraShakePatternUpdateParams& Params, FCameraShakePatternUpdateResult& OutResult)
	{
		(void)Params;
		(void)OutResult;
	}
	virtual bool IsFinishedImpl() const { return true; }
	virtual void StopShakePatternImpl(const FCameraShakePatternStopParams& Params) { (void)Params; }
	virtual void TeardownShakePatternImpl() {}
};
