#pragma once
// The small records the guide hands to conditions, targets and the user
// interface: the condition context, choices, step states, progress, the
// chapter summary and the placement a target resolves to.

#include "CoreMinimal.h"
#include "Engine/LocalPlayer.h"
#include "Layout/SlateRect.h"
#include "Math/UnrealMath.h"
#include "UObject/Object.h"
#include "UObject/WeakObjectPtr.h"
#include "NorvaLabGuideTypes.generated.h"


UENUM(BlueprintType)
enum class ENorvaLabTargetKind : uint8
{
	None = 0,
	Interface = 1,
	World = 2,
};

UENUM(BlueprintType)
enum class ENorvaLabStepState : uint8
{
	ToDo = 0,
	Current = 1,
	Done = 2,
	Skipped = 3,
};

/** What a condition reports about itself for the step card and the guide strip. */
UENUM(BlueprintType)
enum class ENorvaLabConditionStatus : uint8
{
	None = 0,
	Checking = 1,
	Passed = 2,
	Failed = 3,
	NotAvailable = 4,
};

/** Built by the guide for every call of a condition or target. */
struct FNorvaLabConditionContext
{
	TWeakObjectPtr<ULocalPlayer> Player;
	/** Only while the guide resumes a step that waits for the program to be started again. */
	bool bRelaunched = false;
};

/**
 * The screen-space part of a placement, filled by the widget targets of the menus.
 * Rectangles are in absolute desktop coordinates; -1 everywhere means none.
 */
struct FNorvaLabInterfacePlacement
{
	/** The target widget's rectangle, while it is in view. */
	FSlateRect Rect;
	/** Measured from the left edge of Rect; the highlight draws it as its corner radius. */
	float AnchorOffset = 0.f;
	/** Dim DimRect around Rect. */
	bool bDim = false;
	FSlateRect DimRect;
	/** The target is scrolled out of view inside ScrollRect. */
	bool bClipped = false;
	/** With bClipped: it lies below the visible part (above otherwise). */
	bool bBelow = false;
	FSlateRect ScrollRect;
	/** With bClipped: a focused row in that scroll box, which the scroll pointer keeps off. */
	bool bHasFocusedRow = false;
	FSlateRect FocusedRowRect;
	/** The rectangles of that row's visible icons and texts. */
	TArray<FSlateRect> ContentRects;
};

/** Where a step's target is now; the out-parameter of UNorvaLabGuideTarget::Resolve. */
struct FNorvaLabTargetPlacement
{
	ENorvaLabTargetKind Kind = ENorvaLabTargetKind::None;
	FNorvaLabInterfacePlacement InterfacePlacement;
	FBox WorldBox;
	FText Label;
	/** Replaces the step's hint on the step card when not empty. */
	FText Hint;
};

USTRUCT(BlueprintType)
struct FNorvaLabGuideChoice
{
	GENERATED_BODY()

	/** What HandleChoice receives. */
	UPROPERTY(BlueprintReadOnly)
	FName Id;

	UPROPERTY(BlueprintReadOnly)
	FText Label;

	UPROPERTY(BlueprintReadOnly)
	bool bPrimary = false;
};

/** One chapter a player has touched. */
USTRUCT(BlueprintType)
struct FNorvaLabChapterProgress
{
	GENERATED_BODY()

	UPROPERTY(BlueprintReadOnly, SaveGame)
	FName ChapterId;

	/** One state per step of the chapter. */
	UPROPERTY(BlueprintReadOnly, SaveGame)
	TArray<ENorvaLabStepState> Steps;

	/** The chapter was finished or skipped. */
	UPROPERTY(BlueprintReadOnly, SaveGame)
	bool bDone = false;

	/** Time spent in the chapter, added up across runs of the program. */
	UPROPERTY(BlueprintReadOnly, SaveGame)
	float Seconds = 0.f;
};

/** What a finished chapter did, for the chapter end screen. */
USTRUCT(BlueprintType)
struct FNorvaLabChapterSummary
{
	GENERATED_BODY()

	UPROPERTY(BlueprintReadOnly)
	FName ChapterId;

	UPROPERTY(BlueprintReadOnly)
	FText Title;

	/** Titles of the engine events the player caused, without repeats. */
	UPROPERTY(BlueprintReadOnly)
	TArray<FText> Events;

	/** What the chapter changed, as its product reports it. */
	UPROPERTY(BlueprintReadOnly)
	TArray<FText> Changes;

	/** One line per skipped step, with the reason when the step was unavailable. */
	UPROPERTY(BlueprintReadOnly)
	TArray<FText> Skipped;

	UPROPERTY(BlueprintReadOnly)
	FName NextChapterId;

	UPROPERTY(BlueprintReadOnly)
	FText NextTitle;

	/** Up to three lines, events, changes and skipped steps, each only when its list is not empty. */
	TArray<FText> MakeLines() const;
};
