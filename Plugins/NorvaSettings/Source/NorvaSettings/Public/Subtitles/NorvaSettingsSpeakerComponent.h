#pragma once
// Names the speaker of every subtitle that comes from a sound its actor owns.

#include "Components/ActorComponent.h"
#include "CoreMinimal.h"
#include "Math/Color.h"
#include "NorvaSettingsSpeakerComponent.generated.h"

UCLASS(BlueprintType)
class UNorvaSettingsSpeakerComponent : public UActorComponent
{
	GENERATED_BODY()

public:
	UPROPERTY(EditAnywhere, BlueprintReadWrite)
	FText SpeakerName;

	/** Alpha 0 or less: no colour of its own. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite)
	FLinearColor SpeakerColor = FLinearColor(0.0f, 0.0f, 0.0f, 0.0f);
};
