#pragma once
// A guide target that points at a widget of an open screen, described by a
// path from the general to the specific: the last part is the real target,
// earlier parts are where the player goes first (the pause-menu entry that
// leads to the screen of the last part).

#include "CoreMinimal.h"
#include "Blueprint/UserWidget.h"
#include "Guide/NorvaLabGuideTarget.h"
#include "UObject/SoftObjectPtr.h"
#include "UObject/WeakObjectPtr.h"
#include "NorvaLabWidgetPathTarget.generated.h"

class UNorvaSettingsCoreUIScreen;
class UWidget;

/** How a widget part's Name is looked up on its screen. */
UENUM(BlueprintType)
enum class ENorvaLabWidgetPartKind : uint8
{
	/** A widget name in the screen's tree. */
	Part = 0,
	/** The Id of a menu list screen's entry. */
	MenuEntry = 1,
	/** The Id of a category screen's category. */
	Category = 2,
	/** A row id (a setting tag on a category screen). */
	Row = 3,
	/** A prompt id of a prompt bar. */
	Prompt = 4,
};

USTRUCT(BlueprintType)
struct FNorvaLabWidgetPart
{
	GENERATED_BODY()

	/** The class of the screen that holds the part. */
	UPROPERTY(EditAnywhere)
	TSoftClassPtr<UUserWidget> Screen;

	UPROPERTY(EditAnywhere)
	ENorvaLabWidgetPartKind Kind = ENorvaLabWidgetPartKind::Part;

	UPROPERTY(EditAnywhere)
	FName Name;

	/** Shown with the highlight; empty takes the widget's own label. */
	UPROPERTY(EditAnywhere)
	FText Label;

	/** Shown while this part is found but a later part of the path is not. */
	UPROPERTY(EditAnywhere)
	FText Hint;

	/** Dims the screen around the part. */
	UPROPERTY(EditAnywhere)
	bool bDim = false;
};

UCLASS()
class UNorvaLabWidgetPathTarget : public UNorvaLabGuideTarget
{
	GENERATED_BODY()

public:
	UPROPERTY(EditAnywhere)
	TArray<FNorvaLabWidgetPart> Parts;

	bool Resolve(const FNorvaLabConditionContext& Context, FNorvaLabTargetPlacement& OutPlacement) const override;

	/**
	 * Finds the deepest part of the path that is on screen now and describes it in the placement.
	 * False with the first part's hint when none is; false and the placement untouched without
	 * a player or parts.
	 */
	static bool ResolveParts(const TArray<FNorvaLabWidgetPart>& InParts, const TWeakObjectPtr<ULocalPlayer>& Player,
		FNorvaLabTargetPlacement& OutPlacement);
};

/** The top-most visible screen of the part's class (only a class already loaded); null when none. */
UNorvaSettingsCoreUIScreen* FindOpenScreen(const FNorvaLabWidgetPart& Part, const ULocalPlayer* Player);
/** The part's widget on its open screen, only when it is shown. */
UWidget* FindPartWidget(const FNorvaLabWidgetPart& Part, const ULocalPlayer* Player);
/** The widget and every panel above it are visible, and it has a live widget. */
bool IsWidgetShown(const UWidget* Widget);
/** Places the widget: its rectangle, or where it is scrolled out of view. False when it has no size. */
bool DescribeWidget(const UWidget* Widget, FNorvaLabTargetPlacement& OutPlacement);
/** The region to dim around the part: the layout's parts of a category screen, else the screen. Never for a dialog. */
bool GetPartDimRect(const FNorvaLabWidgetPart& Part, const ULocalPlayer* Player, FSlateRect& OutRect);
/** A label taken from the widget: a row's name, a menu entry's or a category's; else empty. */
FText GetPartLabel(const FNorvaLabWidgetPart& Part, const ULocalPlayer* Player, const UWidget* Widget);
/** The widget's absolute rectangle from its last paint; false while it has no size. */
bool GetAbsoluteRect(const UWidget* Widget, FSlateRect& OutRect);
/** Its parent panel, else the user widget whose tree holds it. */
UWidget* GetParentAcrossUserWidgets(const UWidget* Widget);
