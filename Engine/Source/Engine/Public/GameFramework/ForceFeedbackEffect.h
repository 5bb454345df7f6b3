#pragma once
// Force feedback: an effect asset is a set of channels, each an intensity
// curve over time driving some of the four motors; a player controller plays
// effects with parameters and mixes the playing ones each frame into the
// motor values it sends to the player's controller.

#include "Curves/RichCurve.h"
#include "CoreMinimal.h"
#include "UObject/Object.h"
#include "ForceFeedbackEffect.generated.h"

/** Motor intensities, 0 to 1. */
struct FForceFeedbackValues
{
	float LeftLarge = 0.0f;
	float LeftSmall = 0.0f;
	float RightLarge = 0.0f;
	float RightSmall = 0.0f;
};

USTRUCT(BlueprintType)
struct FForceFeedbackChannelDetails
{
	GENERATED_BODY()

	UPROPERTY(EditAnywhere)
	bool bAffectsLeftLarge = true;
	UPROPERTY(EditAnywhere)
	bool bAffectsLeftSmall = true;
	UPROPERTY(EditAnywhere)
	bool bAffectsRightLarge = true;
	UPROPERTY(EditAnywhere)
	bool bAffectsRightSmall = true;
	UPROPERTY(EditAnywhere)
	FRuntimeFloatCurve Curve;
};

/** How one play of an effect runs. A tagged play replaces a playing effect of the same tag. */
USTRUCT(BlueprintType)
struct FForceFeedbackParameters
{
	GENERATED_BODY()

	UPROPERTY(EditAnywhere, BlueprintReadWrite)
	FName Tag;
	UPROPERTY(EditAnywhere, BlueprintReadWrite)
	bool bLooping = false;
	UPROPERTY(EditAnywhere, BlueprintReadWrite)
	bool bIgnoreTimeDilation = false;
	UPROPERTY(EditAnywhere, BlueprintReadWrite)
	bool bPlayWhilePaused = false;
};

UCLASS(BlueprintType)
class UForceFeedbackEffect : public UObject
{
	GENERATED_BODY()

public:
	UPROPERTY(EditAnywhere)
	TArray<FForceFeedbackChannelDetails> ChannelDetails;

	/** The time of the last key of any channel. */
	float GetDuration() const;
	/** Adds each channel's intensity at EvalTime to the motors it drives, keeping the strongest per motor; scaled by ValueMultiplier. */
	void GetValues(float EvalTime, FForceFeedbackValues& Values, float ValueMultiplier = 1.0f) const;
};

/** One effect a controller is playing. */
USTRUCT()
struct FActiveForceFeedbackEffect
{
	GENERATED_BODY()

	UPROPERTY(Transient)
	TObjectPtr<UForceFeedbackEffect> ForceFeedbackEffect;
	UPROPERTY(Transient)
	FForceFeedbackParameters Parameters;
	/** Seconds played so far. */
	UPROPERTY(Transient)
	float PlayTime = 0.0f;

	/** Advances the play time; false once a non-looping effect has run out. */
	bool Update(float DeltaTime, FForceFeedbackValues& Values);
};
