#pragma once
// Subtitles a sound carries: each entry with its text, timing and kind.

#include "CoreMinimal.h"
#include "Engine/AssetUserData.h"
#include "SubtitleAssetUserData.generated.h"

UENUM(BlueprintType)
enum class ESubtitleDurationType : uint8
{
	UseSoundDuration = 0,
	UseDurationProperty = 1,
};

UENUM(BlueprintType)
enum class ESubtitleType : uint8
{
	Subtitle = 0,
	ClosedCaption = 1,
	AudioDescription = 2,
};

USTRUCT(BlueprintType)
struct FSubtitleAssetData
{
	GENERATED_BODY()

	UPROPERTY(EditAnywhere, BlueprintReadWrite)
	FText Text;

	UPROPERTY(EditAnywhere, BlueprintReadWrite)
	ESubtitleDurationType DurationType = ESubtitleDurationType::UseSoundDuration;

	/** Seconds, used when DurationType is UseDurationProperty. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite)
	float Duration = 3.0f;

	/** Seconds after the sound starts. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite)
	float StartOffset = 0.0f;

	UPROPERTY(EditAnywhere, BlueprintReadWrite)
	float Priority = 1.0f;

	UPROPERTY(EditAnywhere, BlueprintReadWrite)
	ESubtitleType SubtitleType = ESubtitleType::Subtitle;
};

UCLASS()
class USubtitleAssetUserData : public UAssetUserData
{
	GENERATED_BODY()

public:
	UPROPERTY(EditAnywhere)
	TArray<FSubtitleAssetData> Subtitles;
};
