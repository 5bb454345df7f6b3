/*
 * Runs one screen's side of the stack: leaving it, passing focus to the right child, reacting to
 * Back and speaking its title and focused control. The stack is held weakly, and the methods that
 * need it cope with its absence. Closing goes through the stack, which takes the screen off its
 * list and then calls MarkClosed. Focus and narration both start from GetFocusTarget, so what is
 * spoken is the control that focus is sent to.
 */
#include "Screens/NorvaSettingsCoreUIScreen.h"

#include "Engine/GameInstance.h"
#include "Engine/LocalPlayer.h"
#include "Framework/Application/SlateApplication.h"
#include "Narration/NorvaSettingsCoreUINarrationPhrases.h"
#include "Narration/NorvaSettingsCoreUINarrationSubsystem.h"
#include "NorvaSettingsCoreUITweens.h"
#include "Screens/NorvaSettingsCoreUIFocusScope.h"
#include "Screens/NorvaSettingsCoreUIStackSubsystem.h"
#include "Widgets/NorvaSettingsCoreUIWidgetFunctions.h"

// The screen must be focusable because GetFocusTarget falls back to the screen itself when no
// child is wanted.
UNorvaSettingsCoreUIScreen::UNorvaSettingsCoreUIScreen() { SetIsFocusable(true); }

UNorvaSettingsCoreUIStackSubsystem* UNorvaSettingsCoreUIScreen::GetStack() const { return Stack.Get(); }

bool UNorvaSettingsCoreUIScreen::IsTopScreen() const
{
	const UNorvaSettingsCoreUIStackSubsystem* Owner = Stack.Get();
	return Owner && Owner->GetTopScreen() == this;
}

void UNorvaSettingsCoreUIScreen::CloseScreen() { LeaveStack(true); }

void UNorvaSettingsCoreUIScreen::RemoveFromStack() { LeaveStack(false); }

// Closes this screen together with every screen above it, since the stack closes from the top down
// to the index. A screen without a stack is just taken off its parent, and MarkClosed is not
// called from here.
void UNorvaSettingsCoreUIScreen::LeaveStack(bool bPlaySound)
{
	if (bPlaySound)
	{
		PlayThemeSound(ENorvaSettingsCoreUISoundRole::Close);
	}
	UNorvaSettingsCoreUIStackSubsystem* Owner = Stack.Get();
	if (!Owner)
	{
		RemoveFromParent();
		return;
	}
	// A stack that no longer holds the screen leaves it alone.
	const int32 Index = Owner->GetScreenIndex(this);
	if (Index != INDEX_NONE)
	{
		Owner->CloseScreensDownTo(Index);
	}
}

void UNorvaSettingsCoreUIScreen::FocusDesiredTarget() { FocusForPlayer(GetFocusTarget(), EFocusCause::SetDirectly); }

TOptional<FSlateRect> UNorvaSettingsCoreUIScreen::FindContentRectBelow() const
{
	const UNorvaSettingsCoreUIStackSubsystem* Owner = Stack.Get();
	if (!Owner)
	{
		return {};
	}
	const TArray<UNorvaSettingsCoreUIScreen*> Screens = Owner->GetScreens();
	// Starts one place below this screen and walks down to the first set rectangle. If this screen
	// is not on the stack, Find gives -1, the loop starts at -2 and nothing is searched.
	for (int32 Index = Screens.Find(const_cast<UNorvaSettingsCoreUIScreen*>(this)) - 1; Index >= 0; --Index)
	{
		if (TOptional<FSlateRect> Rect = Screens[Index]->GetContentRect(); Rect.IsSet())
		{
			return Rect;
		}
	}
	return {};
}

void UNorvaSettingsCoreUIScreen::MarkClosed()
{
	if (bClosed)
	{
		return;
	}
	// Set before the callbacks, so a nested call returns early and they run once per closing.
	// PrepareForStack clears the flag when the screen is used again.
	bClosed = true;
	FNorvaSettingsCoreUITweens::StopAll(this, true);
	// Lets the entrance play again if this instance is pushed a second time.
	bEnterAnimationStarted = false;
	OnClosed();
	ReceiveClosed();
}

bool UNorvaSettingsCoreUIScreen::HandleBack()
{
	if (!ReceiveBack())
	{
		// The Back sound replaces the Close sound, which is why the silent RemoveFromStack follows
		// and not CloseScreen. A true result from ReceiveBack skips both.
		PlayThemeSound(ENorvaSettingsCoreUISoundRole::Back);
		RemoveFromStack();
	}
	return true;
}

UWidget* UNorvaSettingsCoreUIScreen::GetFocusTarget() const
{
	UWidget* Desired = GetDesiredFocusWidget();
	return Desired ? Desired : const_cast<UNorvaSettingsCoreUIScreen*>(this);
}

bool UNorvaSettingsCoreUIScreen::DescribeFocus(FNorvaSettingsCoreUINarrationItem& OutItem) const
{
	const UNorvaSettingsCoreUIUserWidget* Target = Cast<UNorvaSettingsCoreUIUserWidget>(GetFocusTarget());
	// When the target is the screen itself there is no control to describe; callers then use the
	// title or stay silent.
	if (!Target || Target == this)
	{
		return false;
	}
	Target->DescribeForNarration(OutItem);
	return !OutItem.Name.IsEmpty();
}

void UNorvaSettingsCoreUIScreen::NarrateScreen()
{
	UNorvaSettingsCoreUINarrationSubsystem* Narration = UNorvaSettingsCoreUINarrationSubsystem::GetForWidget(this);
	if (!Narration || !Narration->IsNarrating())
	{
		return;
	}
	FNorvaSettingsCoreUINarrationItem Item;
	const FText FocusLine = DescribeFocus(Item) ? NorvaSettingsCoreUINarrationPhrases::ComposeLine(Item, Narration->IsBrief()) : FText::GetEmpty();
	// FocusLine is empty when no control could be described, which leaves the title as the only
	// content.
	const FText Line = NorvaSettingsCoreUINarrationPhrases::JoinSentences({GetScreenTitle(), FocusLine});
	int32 PlayerIndex = INDEX_NONE;
	if (const ULocalPlayer* Player = GetOwningLocalPlayer(); Player && Player->GetGameInstance())
	{
		// The index is the player's place in the game instance's list, not a controller id. It
		// stays INDEX_NONE when there is no player or game instance.
		PlayerIndex = Player->GetGameInstance()->GetLocalPlayers().Find(const_cast<ULocalPlayer*>(Player));
	}
	Narration->Speak(Narration->AddPlayerPrefix(Line, PlayerIndex), ENorvaSettingsCoreUINarrationClass::Interrupt, PlayerIndex);
}

void UNorvaSettingsCoreUIScreen::NarrateFocus()
{
	if (!UNorvaSettingsCoreUINarrationSubsystem::IsNarratingFor(this))
	{
		return;
	}
	FNorvaSettingsCoreUINarrationItem Item;
	if (DescribeFocus(Item))
	{
		const FText Line = NorvaSettingsCoreUINarrationPhrases::ComposeLine(Item, UNorvaSettingsCoreUINarrationSubsystem::IsBriefFor(this));
		UNorvaSettingsCoreUINarrationSubsystem::SpeakForWidget(this, Line, ENorvaSettingsCoreUINarrationClass::Interrupt);
	}
}

void UNorvaSettingsCoreUIScreen::NarrateFocusFull()
{
	if (!UNorvaSettingsCoreUINarrationSubsystem::IsNarratingFor(this))
	{
		return;
	}
	FNorvaSettingsCoreUINarrationItem Item;
	if (!DescribeFocus(Item))
	{
		UNorvaSettingsCoreUINarrationSubsystem::SpeakForWidget(this, GetScreenTitle(), ENorvaSettingsCoreUINarrationClass::Interrupt);
		return;
	}
	// Passing false asks for the full line even when the player has chosen brief narration.
	UNorvaSettingsCoreUINarrationSubsystem::SpeakForWidget(this, NorvaSettingsCoreUINarrationPhrases::ComposeLine(Item, false), ENorvaSettingsCoreUINarrationClass::Interrupt);
	for (const FText& Extra : Item.Hints)
	{
		// Hints are queued so they follow the main line; with Interrupt each one would cut off the
		// speech before it.
		UNorvaSettingsCoreUINarrationSubsystem::SpeakForWidget(this, NorvaSettingsCoreUINarrationPhrases::Sentence(Extra), ENorvaSettingsCoreUINarrationClass::Queue);
	}
}

void UNorvaSettingsCoreUIScreen::PlayEnterAnimation()
{
	const FNorvaSettingsCoreUIThemeView View = GetThemeView();
	const FNorvaSettingsCoreUIMotion& Motion = View.GetMotion();
	FNorvaSettingsCoreUITweens::TweenOpacity(this, 0.f, 1.f, Motion.DurationStandard, Motion.EaseEnter);
	// Slate's Y axis points down, so the screen rises into place. With an EnterDistance of 24 and
	// a density of 1.5 it starts 36 units low.
	FNorvaSettingsCoreUITweens::TweenTranslation(this, FVector2D(0.0, Motion.EnterDistance * View.DensityScale), FVector2D::ZeroVector,
		Motion.DurationStandard, Motion.EaseEnter);
}

TSharedRef<SWidget> UNorvaSettingsCoreUIScreen::RebuildWidget()
{
	const TSharedRef<SWidget> Built = Super::RebuildWidget();
	NorvaSettingsCoreUI::WrapContentInFocusScope(Built);
	return Built;
}

FReply UNorvaSettingsCoreUIScreen::NativeOnFocusReceived(const FGeometry& InGeometry, const FFocusEvent& InFocusEvent)
{
	UWidget* Target = GetFocusTarget();
	// Focus landing on the screen is passed to the wanted child with the same cause. The check
	// against this keeps the screen from sending focus to itself again, and a target without a
	// Slate widget yet falls through to the base class.
	if (Target && Target != this)
	{
		if (const TSharedPtr<SWidget> TargetSlate = Target->GetCachedWidget())
		{
			return FReply::Handled().SetUserFocus(TargetSlate.ToSharedRef(), InFocusEvent.GetCause());
		}
	}
	return Super::NativeOnFocusReceived(InGeometry, InFocusEvent);
}

FReply UNorvaSettingsCoreUIScreen::NativeOnKeyDown(const FGeometry& InGeometry, const FKeyEvent& InKeyEvent)
{
	// Key repeats are ignored so that holding Back does not close one screen after another. A
	// screen that is not on top leaves the key to the base class.
	if (!InKeyEvent.IsRepeat() && NorvaSettingsCoreUI::GetNavigationAction(InKeyEvent) == EUINavigationAction::Back && IsTopScreen())
	{
		HandleBack();
		return FReply::Handled();
	}
	return Super::NativeOnKeyDown(InGeometry, InKeyEvent);
}
