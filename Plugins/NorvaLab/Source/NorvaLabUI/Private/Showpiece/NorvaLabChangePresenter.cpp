/*
 * Shows a large change card or a smaller compare toast in the dock's widget host for one local
 * player, and keeps them clear of other UI. ShowCard stores the texts that a later toast reuses,
 * places the card, and falls back to the toast when the card does not fit. Update then places the
 * card again, swaps card and toast as the fit changes, and lets UpdateToast collect obstacles, lay
 * the toast out and run its countdown. Both widgets are created on first use and kept after
 * removal; bCardShown and bToastShown tell whether they are meant to be visible.
 */
#include "Showpiece/NorvaLabChangePresenter.h"

#include "Blueprint/UserWidget.h"
#include "Components/TextBlock.h"
#include "Dock/NorvaLabDock.h"
#include "Dock/NorvaLabDockSubsystem.h"
#include "Dock/NorvaLabKeyHint.h"
#include "Engine/LocalPlayer.h"
#include "Framework/Application/SlateApplication.h"
#include "GameFramework/PlayerController.h"
#include "Guide/NorvaLabStepCard.h"
#include "Narration/NorvaSettingsCoreUINarrationPhrases.h"
#include "Narration/NorvaSettingsCoreUINarrationSubsystem.h"
#include "NorvaLabFunctions.h"
#include "NorvaSettingsCoreInputDeviceSubsystem.h"
#include "NorvaSettingsCoreUITweens.h"
#include "Screens/Category/NorvaSettingsCoreUICategoryScreen.h"
#include "Screens/NorvaSettingsCoreUIHost.h"
#include "Screens/NorvaSettingsCoreUIStackSubsystem.h"
#include "Screens/NorvaSettingsCoreUIToast.h"
#include "Showpiece/NorvaLabChangeCard.h"
#include "Showpiece/NorvaLabCompareToast.h"
#include "Theme/NorvaSettingsCoreUIThemeLibrary.h"
#include "Widgets/NorvaSettingsCoreUIPromptBar.h"
#include "Widgets/NorvaSettingsCoreUIRow.h"

namespace
{
constexpr int32 ShowcaseZOrder = 15;

// Looks at the widget's own visibility, not at that of its parents, and needs a Slate widget to
// have been built.
bool IsOnScreen(const UWidget* Widget)
{
	return Widget && Widget->GetCachedWidget() && Widget->GetVisibility() != ESlateVisibility::Collapsed
		&& Widget->GetVisibility() != ESlateVisibility::Hidden;
}

/** The widget's absolute rectangle; unset while it has no size. */
TOptional<FSlateRect> AbsoluteRect(const FGeometry& Geometry)
{
	const FVector2D Size = Geometry.GetLocalSize();
	if (Size.X <= 0.0 || Size.Y <= 0.0)
	{
		return {};
	}
	// Converting both corners takes in position and scale: a 100 by 40 widget at (300, 50) with
	// scale 2 gives 300, 50, 500, 130.
	return FSlateRect(Geometry.LocalToAbsolute(FVector2D::ZeroVector), Geometry.LocalToAbsolute(Size));
}

TOptional<FSlateRect> AbsoluteRect(const UWidget* Widget)
{
	return IsOnScreen(Widget) ? AbsoluteRect(Widget->GetCachedGeometry()) : TOptional<FSlateRect>();
}

bool SameArea(const FSlateRect& A, const FSlateRect& B) { return A.Left == B.Left && A.Top == B.Top && A.Right == B.Right && A.Bottom == B.Bottom; }

bool LiesInside(const TSharedPtr<SWidget>& Widget, const TSharedPtr<SWidget>& Container)
{
	// The walk starts at the parent, so a widget does not lie inside itself.
	for (TSharedPtr<SWidget> Walk = Widget ? Widget->GetParentWidget() : nullptr; Walk; Walk = Walk->GetParentWidget())
	{
		if (Walk == Container)
		{
			return true;
		}
	}
	return false;
}
} // namespace

UNorvaLabDockSubsystem* UNorvaLabChangePresenter::GetDock() const { return UNorvaLabDockSubsystem::Get(LocalPlayer.Get()); }

// Null without a player, dock or widget host. A caller that gets a controller may therefore use
// GetDock()->WidgetHost without testing it again.
APlayerController* UNorvaLabChangePresenter::GetController() const
{
	ULocalPlayer* Player = LocalPlayer.Get();
	const UNorvaLabDockSubsystem* Dock = GetDock();
	return Player && Dock && Dock->WidgetHost ? Player->GetPlayerController(nullptr) : nullptr;
}

template <class TWidget>
TWidget* UNorvaLabChangePresenter::MakeWidget(APlayerController* Controller)
{
	TWidget* Widget = CreateWidget<TWidget>(Controller);
	if (Widget)
	{
		const UNorvaSettingsCoreUIStackSubsystem* Stack = UNorvaSettingsCoreUIStackSubsystem::Get(LocalPlayer.Get());
		Widget->SetOwningPlayerIndex(Stack ? Stack->GetUserIndex() : 0);
	}
	return Widget;
}

void UNorvaLabChangePresenter::ShowCard(const FNorvaLabChangeTexts& InTexts, const FNorvaLabSubjectBox& Box, const FNorvaLabPresenterState& State)
{
	APlayerController* Controller = GetController();
	if (!Controller)
	{
		return;
	}
	if (!Card)
	{
		Card = MakeWidget<UNorvaLabChangeCard>(Controller);
		if (!Card)
		{
			return;
		}
	}
	Texts = InTexts;
	Card->Texts = InTexts;
	Card->Mode = ENorvaLabCardMode::Change;
	Card->Refresh();
	bCardShown = true;
	Card->bCanCompare = State.bCanCompare;
	Card->RefreshPrompts();
	Card->SubjectBox = Box;
	Card->ShownAt = State.Time;
	Card->LastTime = State.Time;
	PlaceCard(State.FreeArea);
	GetDock()->WidgetHost->AddWidget(Card, LocalPlayer.Get(), ShowcaseZOrder);
	// Remembered so that Update reacts to a later change of fit; a card that does not fit from the
	// start brings its toast right here.
	bCardFits = Card->bFits;
	if (!Card->bFits)
	{
		ShowCompareToast(State);
	}
}

void UNorvaLabChangePresenter::HideCard()
{
	if (!bCardShown)
	{
		return;
	}
	// Cleared before the dock is checked, so the card counts as hidden even when the host is gone.
	bCardShown = false;
	const UNorvaLabDockSubsystem* Dock = GetDock();
	if (Card && Dock && Dock->WidgetHost)
	{
		Dock->WidgetHost->RemoveWidget(Card);
	}
}

// Shows the toast or renews it: a call while it is up restarts texts and countdown and narrates
// again, but skips the entrance and the sound.
void UNorvaLabChangePresenter::ShowCompareToast(const FNorvaLabPresenterState& State)
{
	APlayerController* Controller = GetController();
	if (!Controller)
	{
		return;
	}
	if (!Toast)
	{
		Toast = MakeWidget<UNorvaLabCompareToast>(Controller);
		if (!Toast)
		{
			return;
		}
	}
	const bool bWasShown = bToastShown;
	Toast->SetTexts(Texts);
	bToastShown = true;
	// Set before UpdateToast, which charges the time since LastTime. If that were still 10 from an
	// earlier toast and the time now 60, 50 seconds would go at once.
	LastTime = State.Time;
	// Needs bToastShown to be set already, and runs before AddWidget so that the toast enters with
	// its obstacles and layout in place.
	UpdateToast(State);
	GetDock()->WidgetHost->AddWidget(Toast, LocalPlayer.Get(), ShowcaseZOrder);
	if (!bWasShown)
	{
		// A fade-out still running from the last time would hide it again.
		FNorvaSettingsCoreUITweens::StopAll(Toast, false);
		NorvaSettingsCoreUI::PlayEnterFromAbove(Toast);
		Toast->PlayThemeSound(ENorvaSettingsCoreUISoundRole::Notify);
	}
	ULocalPlayer* Player = LocalPlayer.Get();
	UNorvaSettingsCoreUINarrationSubsystem* Narration = UNorvaSettingsCoreUINarrationSubsystem::Get(Player);
	if (Narration && Narration->IsNarrating())
	{
		const int32 PlayerIndex = NorvaLab::GetLocalPlayerIndex(LocalPlayer);
		Narration->Speak(Narration->AddPlayerPrefix(NorvaSettingsCoreUINarrationPhrases::Sentence(Toast->GetOptions().Message), PlayerIndex),
			ENorvaSettingsCoreUINarrationClass::Notice, PlayerIndex);
	}
}

// bToastShown drops at once, which stops layout and countdown, while an animated toast stays in
// the host until its exit has played.
void UNorvaLabChangePresenter::HideToast(bool bAnimate)
{
	if (!bToastShown)
	{
		return;
	}
	bToastShown = false;
	const UNorvaLabDockSubsystem* Dock = GetDock();
	if (!Toast || !Dock || !Dock->WidgetHost)
	{
		return;
	}
	if (!bAnimate)
	{
		FNorvaSettingsCoreUITweens::StopAll(Toast, false);
		Dock->WidgetHost->RemoveWidget(Toast);
		return;
	}
	// The callback can run after either object is gone, so it holds both weakly.
	const TWeakObjectPtr<UNorvaLabChangePresenter> WeakThis(this);
	const TWeakObjectPtr<UNorvaLabCompareToast> WeakToast(Toast);
	NorvaSettingsCoreUI::PlayExitThen(Toast, [WeakThis, WeakToast]() {
		UNorvaLabChangePresenter* Self = WeakThis.Get();
		UNorvaLabCompareToast* Faded = WeakToast.Get();
		// Shown again while it faded: it stays.
		if (!Self || !Faded || Self->bToastShown || Self->Toast != Faded)
		{
			return;
		}
		if (const UNorvaLabDockSubsystem* Owner = Self->GetDock(); Owner && Owner->WidgetHost)
		{
			Owner->WidgetHost->RemoveWidget(Faded);
		}
	});
}

void UNorvaLabChangePresenter::Update(const FNorvaLabPresenterState& State)
{
	if (Card)
	{
		Card->LastTime = State.Time;
	}
	if (bCardShown && Card)
	{
		// During a comparison the prompts and the look text keep their last values.
		if (!State.bComparing)
		{
			Card->bCanCompare = State.bCanCompare;
			Card->RefreshPrompts();
			if (!State.LookText.IdenticalTo(Card->Texts.Look))
			{
				Card->Texts.Look = State.LookText;
				if (Card->LookText)
				{
					Card->LookText->SetText(State.LookText);
				}
				// The presenter's copy follows too, so a toast brought up later starts with the
				// current look.
				Texts.Look = State.LookText;
			}
		}
		PlaceCard(State.FreeArea);
		if (Card->bFits)
		{
			HideToast(true);
		}
		else if (bCardFits)
		{
			// Only the change from fitting to not fitting brings the toast: once gone, it stays gone.
			ShowCompareToast(State);
		}
		bCardFits = Card->bFits;
	}
	UpdateToast(State);
}

void UNorvaLabChangePresenter::UpdateToast(const FNorvaLabPresenterState& State)
{
	if (!bToastShown || !Toast)
	{
		return;
	}
	ULocalPlayer* Player = LocalPlayer.Get();
	const UNorvaSettingsCoreInputDeviceSubsystem* Devices = UNorvaSettingsCoreInputDeviceSubsystem::Get(Player);
	const bool bTouch = Devices && Devices->GetInputMethod() == ENorvaSettingsCoreInputMethod::Touch;
	Toast->bShowHint = State.bCanCompare && !bTouch;
	// Layout uses bShowHint for widths but leaves visibility alone, so the hints of both forms are
	// switched here.
	for (UWidget* Hint : {static_cast<UWidget*>(Toast->CompareHint.Get()), static_cast<UWidget*>(Toast->CompactHint.Get())})
	{
		if (Hint)
		{
			Hint->SetVisibility(Toast->bShowHint ? ESlateVisibility::SelfHitTestInvisible : ESlateVisibility::Collapsed);
		}
	}
	if (bCardShown && !State.bComparing && !State.LookText.IdenticalTo(Toast->Texts.Look))
	{
		Toast->Texts.Look = State.LookText;
		Toast->FitLook(Toast->GetThemeView());
	}
	const UNorvaLabDockSubsystem* Dock = GetDock();
	const FVector2D ViewSize = Dock && Dock->WidgetHost ? Dock->WidgetHost->GetViewSize(Player) : FVector2D::ZeroVector;
	if (ViewSize != Toast->ViewSize)
	{
		Toast->ViewSize = ViewSize;
		Toast->Layout();
	}
	// Other UI can move while the view size stays the same, so obstacles are read again before
	// this layout.
	CollectObstacles();
	Toast->Layout();
	if (!Toast->bHovered)
	{
		Toast->RemainingSeconds -= float(FMath::Max(State.Time - LastTime, 0.0));
	}
	// Moves on even while hovered, so the pause is not charged later: after a hover from 12 to 20,
	// counting resumes from 20.
	LastTime = State.Time;
	if (Toast->RemainingSeconds <= 0.f)
	{
		HideToast(true);
	}
}

// The card is laid out again when its area changes, but the obstacles are passed on with each call
// because toasts and the step card come and go.
void UNorvaLabChangePresenter::PlaceCard(const FSlateRect& Area)
{
	if (!Card)
	{
		return;
	}
	if (!SameArea(Area, Card->FreeArea))
	{
		Card->FreeArea = Area;
		Card->Layout();
	}
	TArray<FSlateRect> Obstacles = CollectToastRects();
	const UNorvaLabDockSubsystem* Dock = GetDock();
	// AbsoluteRect tests the step card alone, so whether the dock itself is shown has to be asked
	// here.
	if (Dock && Dock->DockWidget && Dock->WidgetHost && Dock->WidgetHost->IsWidgetShown(Dock->DockWidget))
	{
		if (const TOptional<FSlateRect> StepCard = AbsoluteRect(Dock->DockWidget->PlayStepCard.Get()))
		{
			Obstacles.Add(StepCard.GetValue());
		}
	}
	Card->UpdateAvoid(Obstacles);
}

// Absolute rectangles of the framework's own toasts, which both the card and the compare toast
// avoid. Empty without a host or toast layer.
TArray<FSlateRect> UNorvaLabChangePresenter::CollectToastRects() const
{
	TArray<FSlateRect> Rects;
	const UNorvaSettingsCoreUIStackSubsystem* Stack = UNorvaSettingsCoreUIStackSubsystem::Get(LocalPlayer.Get());
	const UNorvaSettingsCoreUIHost* Host = Stack ? Stack->GetHost() : nullptr;
	const UNorvaSettingsCoreUIToastLayer* Layer = Host ? Host->GetToastLayer() : nullptr;
	if (!Layer)
	{
		return Rects;
	}
	for (const UNorvaSettingsCoreUIToast* Framework : Layer->GetToasts())
	{
		if (const TOptional<FSlateRect> Rect = AbsoluteRect(Framework))
		{
			Rects.Add(Rect.GetValue());
		}
	}
	return Rects;
}

// Refills the toast's obstacles in absolute coordinates. The old ones are cleared first, so an
// early return or a missing part leaves none behind from the last pass.
void UNorvaLabChangePresenter::CollectObstacles()
{
	if (!Toast)
	{
		return;
	}
	Toast->ToastRects = CollectToastRects();
	Toast->ScreenParts.Reset();
	Toast->FocusRect.Reset();
	Toast->PromptRect.Reset();
	const UNorvaSettingsCoreUIStackSubsystem* Stack = UNorvaSettingsCoreUIStackSubsystem::Get(LocalPlayer.Get());
	if (!Stack)
	{
		return;
	}
	if (const UNorvaSettingsCoreUIHost* Host = Stack->GetHost())
	{
		Host->CollectScreenRects(Toast->ScreenParts);
	}
	const UNorvaSettingsCoreUIScreen* Top = Stack->GetTopScreen();
	if (const UNorvaSettingsCoreUICategoryScreen* Category = Cast<UNorvaSettingsCoreUICategoryScreen>(Top))
	{
		Toast->FocusRect = AbsoluteRect(Category->FocusedRow.Get());
		Toast->PromptRect = AbsoluteRect(Category->PromptBar);
	}
	else if (Top && FSlateApplication::IsInitialized())
	{
		// Other screens offer no focused row, so the Slate focus of this user stands in;
		// PromptRect stays unset.
		const TSharedPtr<SWidget> Focused = FSlateApplication::Get().GetUserFocusedWidget(Stack->GetUserIndex());
		const TSharedPtr<SWidget> Screen = Top->GetCachedWidget();
		// Focus on the screen widget itself does not count: a rectangle that large could leave the
		// toast nowhere to go. Focus outside the top screen is ignored as well.
		if (Focused && Screen && Focused != Screen && LiesInside(Focused, Screen))
		{
			Toast->FocusRect = AbsoluteRect(Focused->GetCachedGeometry());
		}
	}
}
