#pragma once
// A curve of float keys over time, evaluated with linear interpolation
// between keys and held flat before the first and after the last. The
// engine's tangents and interpolation modes are not modelled.

#include "CoreMinimal.h"
#include "UObject/Object.h"
#include "RichCurve.generated.h"

USTRUCT(BlueprintType)
struct FRichCurveKey
{
	GENERATED_BODY()

	UPROPERTY(EditAnywhere)
	float Time = 0.0f;
	UPROPERTY(EditAnywhere)
	float Value = 0.0f;
};

USTRUCT(BlueprintType)
struct FRichCurve
{
	GENERATED_BODY()

	/** Sorted by time. */
	UPROPERTY(EditAnywhere)
	TArray<FRichCurveKey> Keys;

	/** Adds a key in time order; a key at the same time is replaced. Returns its index. */
	int32 AddKey(float InTime, float InValue);
	/** Sets the value of the key at that time (adding one when there is none). */
	void UpdateOrAddKey(float InTime, float InValue) { AddKey(InTime, InValue); }
	void Reset() { Keys.clear(); }
	int32 GetNumKeys() const { return int32(Keys.size()); }
	/** DefaultValue without keys. */
	float Eval(float InTime, float DefaultValue = 0.0f) const;
	/** First and last key times; both 0 without keys. */
	void GetTimeRange(float& MinTime, float& MaxTime) const;
};

/** A curve held by value inside an asset. */
USTRUCT(BlueprintType)
struct FRuntimeFloatCurve
{
	GENERATED_BODY()

	UPROPERTY(EditAnywhere)
	FRichCurve EditorCurveData;

	FRichCurve* GetRichCurve() { return &EditorCurveData; }
	const FRichCurve* GetRichCurveConst() const { return &EditorCurveData; }
};
