#pragma once
// The guide target of the settings product's tour steps: a path from a pause
// menu entry down to a category tab, a row, a prompt or a named part of the
// framework's screens. It is turned into widget parts each time the tour asks,
// so it follows the player as menus open and close, and a row part follows
// the step's goals as they are met.

#include "CoreMinimal.h"
#include "GameplayTagContainer.h"
#include "Guide/NorvaLabGuideTarget.h"
#include "Guide/NorvaLabWidgetPathTarget.h"
#include "UObject/WeakObjectPtr.h"
#include "NorvaLabSettingsPathTarget.generated.h"

UENUM(BlueprintType)
enum class ENorvaLabSettingsPathPartKind : uint8
{
	PauseEntry = 0,
	Category = 1,
	Row = 2,
	Prompt = 3,
	ScreenPart = 4,
	DialogPart = 5,
	KeyRow = 6,
	Figure = 7,
	ProfilesRow = 8,
	SetupRow = 9,
	SetupPrompt = 10,
};

USTRUCT(BlueprintType)
struct FNorvaLabSettingsPathPart
{
	GENERATED_BODY()

	UPROPERTY(EditAnywhere)
	ENorvaLabSettingsPathPartKind Kind = ENorvaLabSettingsPathPartKind::Row;

	/** The menu entry, prompt, key-mapping row, profile row or widget the part means (not for categories and rows). */
	UPROPERTY(EditAnywhere)
	FName Name;

	/** The settings category (Category parts). */
	UPROPERTY(EditAnywhere)
	FGameplayTag Category;

	/** The settings a row part may point at, in order (Row and SetupRow parts). */
	UPROPERTY(EditAnywhere)
	TArray<FGameplayTag> Rows;

	/** Shown while this part is the deepest one on screen. */
	UPROPERTY(EditAnywhere)
	FText Hint;
};

UCLASS()
class UNorvaLabSettingsPathTarget : public UNorvaLabGuideTarget
{
	GENERATED_BODY()

public:
	UPROPERTY(EditAnywhere)
	TArray<FNorvaLabSettingsPathPart> Parts;

	bool Resolve(const FNorvaLabConditionContext& Context, FNorvaLabTargetPlacement& OutPlacement) const override;

	/** One widget part per path part, in order, for the player's menus as they are now; empty without a player. */
	TArray<FNorvaLabWidgetPart> BuildWidgetParts(const TWeakObjectPtr<ULocalPlayer>& Player) const;
};
