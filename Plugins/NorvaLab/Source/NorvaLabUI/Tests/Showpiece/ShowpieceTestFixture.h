#pragma once
// The showcase in play (the dock's fixture) with the player's showpiece
// subsystem idle, and helpers that put a change on the presenter the way the
// showcase does: the texts, a free area, the time.

#include "Components/Panels.h"
#include "Components/TextBlock.h"
#include "Dock/DockTestFixture.h"
#include "Dock/NorvaLabKeyHint.h"
#include "Products/NorvaLabProductSubsystem.h"
#include "Showpiece/NorvaLabChangeCard.h"
#include "Showpiece/NorvaLabChangePresenter.h"
#include "Showpiece/NorvaLabCompareToast.h"
#include "Showpiece/NorvaLabShowpieceSubsystem.h"

class FShowpieceTest : public FDockTest
{
protected:
	void StartShowcase()
	{
		StartInPlay();
		// Lets the showcase notice that no screen is open any more and go idle.
		Frames(2);
		ASSERT_NE(Showpiece(), nullptr);
		ASSERT_NE(Presenter(), nullptr);
	}

	UNorvaLabShowpieceSubsystem* Showpiece() const { return UNorvaLabShowpieceSubsystem::Get(Player()); }
	UNorvaLabChangePresenter* Presenter() const { return Showpiece() ? Showpiece()->Presenter.Get() : nullptr; }
	UNorvaLabChangeCard* Card() const { return Presenter()->Card; }
	UNorvaLabCompareToast* Toast() const { return Presenter()->Toast; }

	static FNorvaLabChangeTexts ShadowTexts()
	{
		FNorvaLabChangeTexts Texts;
		Texts.Name = INVTEXT("Shadow Quality");
		Texts.Before = INVTEXT("Low");
		Texts.Now = INVTEXT("Epic");
		Texts.Look = INVTEXT("Watch the edges of the crate's shadow on the floor.");
		return Texts;
	}
	static FNorvaLabPresenterState State(double Time, const FSlateRect& FreeArea, bool bCanCompare = false)
	{
		FNorvaLabPresenterState Made;
		Made.Time = Time;
		Made.FreeArea = FreeArea;
		Made.LookText = ShadowTexts().Look;
		Made.bCanCompare = bCanCompare;
		return Made;
	}
	/** The free area beside a drawer on the left of a 1920 x 1080 view, the given width wide. */
	static FSlateRect BesideDrawer(float Width) { return FSlateRect(1920.f - Width, 0.f, 1920.f, 1080.f); }

	/** What the showcase holds while a change that can be compared is on show. */
	void MakeComparable()
	{
		Showpiece()->FocusedProduct = Products()->GetProducts()[0];
		Showpiece()->Current.Name = ShadowTexts().Name;
		Showpiece()->Current.Value = TEXT("Epic");
		Showpiece()->Current.bCanCompare = true;
		Showpiece()->BeforeValue = TEXT("Low");
	}

	static bool Shown(const UWidget* Widget) { return Widget && Widget->GetVisibility() != ESlateVisibility::Collapsed; }
};
