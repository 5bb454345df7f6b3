#include "Showpiece/NorvaLabChangePresenter.h"

#include "Showpiece/NorvaLabChangeCard.h"

// The least of the presenter: it keeps what shows, so the showcase can be driven without widgets.

void UNorvaLabChangePresenter::ShowCard(const FNorvaLabChangeTexts& InTexts, const FNorvaLabSubjectBox& Box, const FNorvaLabPresenterState& State)
{
	if (!LocalPlayer.IsValid())
	{
		return;
	}
	Texts = InTexts;
	bCardShown = true;
}

void UNorvaLabChangePresenter::HideCard() { bCardShown = false; }

void UNorvaLabChangePresenter::ShowCompareToast(const FNorvaLabPresenterState& State)
{
	if (LocalPlayer.IsValid())
	{
		bToastShown = true;
	}
}

void UNorvaLabChangePresenter::HideToast(bool bAnimate) { bToastShown = false; }

void UNorvaLabChangePresenter::Update(const FNorvaLabPresenterState& State) {}
