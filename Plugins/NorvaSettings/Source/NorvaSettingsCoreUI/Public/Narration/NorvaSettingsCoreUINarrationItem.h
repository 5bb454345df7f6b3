#pragma once
// What a focused element says about itself before narration composes it
// into one spoken line. Widgets and screens fill it; the phrases read it.

#include "CoreMinimal.h"
#include "UObject/Object.h"
#include "NorvaSettingsCoreUINarrationItem.generated.h"

/** Kind of control, spoken as a role word after the name. */
UENUM(BlueprintType)
enum class ENorvaSettingsCoreUINarrationRole : uint8
{
	None = 0,
	Switch = 1,
	Choice = 2,
	Slider = 3,
	Button = 4,
	KeyBinding = 5,
	Tab = 6,
	TextField = 7,
	Heading = 8,
	Dialog = 9,
};

USTRUCT(BlueprintType)
struct FNorvaSettingsCoreUINarrationItem
{
	GENERATED_BODY()

	UPROPERTY(EditAnywhere, BlueprintReadWrite) FText Name;
	UPROPERTY(EditAnywhere, BlueprintReadWrite) ENorvaSettingsCoreUINarrationRole Role = ENorvaSettingsCoreUINarrationRole::None;
	UPROPERTY(EditAnywhere, BlueprintReadWrite) FText Value;
	/** State words in speaking order ("changed", "unavailable" ...). */
	UPROPERTY(EditAnywhere, BlueprintReadWrite) TArray<FText> States;
	UPROPERTY(EditAnywhere, BlueprintReadWrite) FText Caption;
	/** Spoken before the element in the full form. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite) FText Heading;
	/** 1-based place among its siblings; 0 when it has none. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite) int32 PositionIndex = 0;
	UPROPERTY(EditAnywhere, BlueprintReadWrite) int32 PositionCount = 0;
	/** Pending changes shown on a tab. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite) int32 ChangeCount = 0;
	/** Follow-up lines (key hints), queued separately by the screens. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite) TArray<FText> Hints;
};
