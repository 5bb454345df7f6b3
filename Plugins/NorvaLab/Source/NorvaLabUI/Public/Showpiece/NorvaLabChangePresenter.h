#pragma once
// Puts the setting showcase's change on screen: the change card beside the
// open screen or over the game, and the compare toast that stands in for it
// when the card does not fit (or is the only widget when the view stays put).
// It shows and hides both on the player's part of the viewport, feeds the
// toast its obstacles and counts its lifetime down. Game thread.

#include "CoreMinimal.h"
#include "Layout/SlateRect.h"
#include "UObject/Object.h"
#include "UObject/WeakObjectPtr.h"
#include "NorvaLabChangePresenter.generated.h"

class APlayerController;
class ULocalPlayer;
class UNorvaLabChangeCard;
class UNorvaLabCompareToast;
class UNorvaLabDockSubsystem;

/** What the showcase hands the presenter every tick. */
struct FNorvaLabPresenterState
{
	double Time = 0.0;
	/** The part of the view the open screen leaves free: left, top, right, bottom, in view units. */
	FSlateRect FreeArea = FSlateRect(0.f, 0.f, 0.f, 0.f);
	FText LookText;
	bool bCanCompare = false;
	bool bComparing = false;
};

/** The card's four texts. */
struct FNorvaLabChangeTexts
{
	FText Name;
	FText Before;
	FText Now;
	FText Look;
};

/** The world box of the object a setting changes. */
struct FNorvaLabSubjectBox
{
	FVector Min = FVector(0.0, 0.0, 0.0);
	FVector Max = FVector(0.0, 0.0, 0.0);
	bool bValid = false;
};

UCLASS()
class UNorvaLabChangePresenter : public UObject
{
	GENERATED_BODY()

public:
	/** Shows the card with the texts (the toast instead while it does not fit); nothing without a player, controller or dock. */
	void ShowCard(const FNorvaLabChangeTexts& InTexts, const FNorvaLabSubjectBox& Box, const FNorvaLabPresenterState& State);
	void HideCard();
	/** Shows the toast with the texts last shown; the enter animation and sound only when it was hidden. */
	void ShowCompareToast(const FNorvaLabPresenterState& State);
	/** Hides the toast, after its exit fade when animated. */
	void HideToast(bool bAnimate);
	/** One tick: the card follows the state, and the toast stands in for it only when the card stops fitting. */
	void Update(const FNorvaLabPresenterState& State);
	/** Hints, look text, view size, obstacles, layout and lifetime of a shown toast. */
	void UpdateToast(const FNorvaLabPresenterState& State);
	/** The card takes the free area and keeps clear of framework toasts and the tour's step card. */
	void PlaceCard(const FSlateRect& Area);
	/** The framework toasts on the player's screen host, as absolute rectangles. */
	TArray<FSlateRect> CollectToastRects() const;
	/** The toast's obstacles: framework toasts, the screens' parts, the focused element and the prompt bar. */
	void CollectObstacles();

	UPROPERTY(Transient)
	TObjectPtr<UNorvaLabChangeCard> Card;
	UPROPERTY(Transient)
	TObjectPtr<UNorvaLabCompareToast> Toast;

	TWeakObjectPtr<ULocalPlayer> LocalPlayer;
	/** The texts last shown. */
	FNorvaLabChangeTexts Texts;
	bool bCardShown = false;
	/** The card fitted on the last update. */
	bool bCardFits = false;
	bool bToastShown = false;
	/** Time of the last update. */
	double LastTime = 0.0;

private:
	UNorvaLabDockSubsystem* GetDock() const;
	/** The player's controller when the player and its dock subsystem exist. */
	APlayerController* GetController() const;
	template <class TWidget>
	TWidget* MakeWidget(APlayerController* Controller);
};
