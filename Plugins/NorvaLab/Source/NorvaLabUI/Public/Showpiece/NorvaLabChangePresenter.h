#pragma once
// Puts the setting showcase's change on screen: the change card beside the
// open screen or over the game, and the compare toast that stands in for it.

#include "CoreMinimal.h"
#include "Layout/SlateRect.h"
#include "UObject/Object.h"
#include "UObject/WeakObjectPtr.h"
#include "NorvaLabChangePresenter.generated.h"

class ULocalPlayer;
class UNorvaLabChangeCard;
class UNorvaLabCompareToast;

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
	void ShowCard(const FNorvaLabChangeTexts& InTexts, const FNorvaLabSubjectBox& Box, const FNorvaLabPresenterState& State);
	void HideCard();
	void ShowCompareToast(const FNorvaLabPresenterState& State);
	void HideToast(bool bAnimate);
	void Update(const FNorvaLabPresenterState& State);

	UPROPERTY(Transient)
	TObjectPtr<UNorvaLabChangeCard> Card;
	UPROPERTY(Transient)
	TObjectPtr<UNorvaLabCompareToast> Toast;

	TWeakObjectPtr<ULocalPlayer> LocalPlayer;
	/** The texts last shown. */
	FNorvaLabChangeTexts Texts;
	bool bCardShown = false;
	bool bToastShown = false;
};
