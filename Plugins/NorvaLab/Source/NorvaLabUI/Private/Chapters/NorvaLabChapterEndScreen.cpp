/*
 * Fills the card shown when a guide chapter ends: summary lines above a wrapping row of buttons
 * that start the next chapter, restore the default look, open the chapter list or just close the
 * card. BuildPanelContent adds the buttons in order, and each click comes back through a weak
 * pointer to one of the Handle methods. Buttons holds the same widgets in the same order as the
 * row, so focus and navigation both follow it. Summary and Lines must be filled before the content
 * is built, since the choice of buttons is made then.
 */
#include "Chapters/NorvaLabChapterEndScreen.h"

#include "Blueprint/WidgetTree.h"
#include "Chapters/NorvaLabChaptersScreen.h"
#include "Components/WrapBox.h"
#include "Components/VerticalBox.h"
#include "Engine/LocalPlayer.h"
#include "Guide/NorvaLabGuideChapter.h"
#include "Guide/NorvaLabGuideSubsystem.h"
#include "Look/NorvaLabLookSubsystem.h"
#include "Screens/NorvaSettingsCoreUIStackSubsystem.h"
#include "Widgets/NorvaSettingsCoreUIButton.h"
#include "Widgets/NorvaSettingsCoreUIText.h"
#include "Widgets/NorvaSettingsCoreUIWidgetFunctions.h"

#define LOCTEXT_NAMESPACE "NorvaLabChapterEndScreen"

namespace
{
const FName DefaultLayout("Drawer");
const FName DefaultTheme("Ember");
/** Between buttons, beside and above (fixed, not scaled by density). */
constexpr float ButtonGap = 8.f;

// All three parts must match, so a player who changed only the density still has a changed look.
bool IsDefaultLook(const UNorvaLabLookSubsystem& Look)
{
	return Look.Layout == DefaultLayout && Look.Theme == DefaultTheme && Look.Density == ENorvaSettingsCoreUIDensity::Auto;
}
} // namespace

UNorvaLabChapterEndScreen::UNorvaLabChapterEndScreen() { bKeepScreenBelowVisible = true; }

FText UNorvaLabChapterEndScreen::GetPanelTitle() const
{
	// Having no next chapter is what marks the end of the whole guide. Otherwise a chapter titled
	// Menus gives "Menus done".
	if (Summary.NextChapterId.IsNone())
	{
		return LOCTEXT("AllDone", "All chapters done");
	}
	return FText::Format(LOCTEXT("Done", "{0} done"), Summary.Title);
}

UWidget* UNorvaLabChapterEndScreen::GetFocusTarget() const
{
	// The first button is Next when there is a next chapter, otherwise Back to Defaults if it is
	// offered, otherwise Chapters.
	return Buttons.Num() > 0 && Buttons[0] ? Buttons[0] : Super::GetFocusTarget();
}

bool UNorvaLabChapterEndScreen::HandleBack()
{
	PlayThemeSound(ENorvaSettingsCoreUISoundRole::Back);
	RemoveFromStack();
	return true;
}

void UNorvaLabChapterEndScreen::AddSummaryLines(UVerticalBox* InContent)
{
	if (!InContent)
	{
		return;
	}
	for (const FText& Line : Lines)
	{
		UNorvaSettingsCoreUIText* Text = WidgetTree->ConstructWidget<UNorvaSettingsCoreUIText>(UNorvaSettingsCoreUIText::StaticClass());
		Text->SetRoles(ENorvaSettingsCoreUITextRole::Body, ENorvaSettingsCoreUIColorRole::Text);
		Text->SetAutoWrapText(true);
		Text->SetText(Line);
		NorvaSettingsCoreUI::AddToVerticalBox(InContent, Text, FMargin(0.f, 0.f, 0.f, 8.f), ESlateSizeRule::Automatic, HAlign_Fill, VAlign_Fill);
	}
}

bool UNorvaLabChapterEndScreen::ShouldOfferDefaults() const
{
	// A chapter that cannot be found or a missing subsystem counts as no offer. So does a look
	// that already equals the defaults, as there would be nothing to change.
	UNorvaLabGuideSubsystem* Guide = UNorvaLabGuideSubsystem::Get(GetOwningLocalPlayer());
	const UNorvaLabGuideChapter* Chapter = Guide ? Guide->FindChapter(Summary.ChapterId) : nullptr;
	const UNorvaLabLookSubsystem* Look = UNorvaLabLookSubsystem::Get(GetOwningLocalPlayer());
	return Chapter && Chapter->bOffersLookDefaults && Look && !IsDefaultLook(*Look);
}

void UNorvaLabChapterEndScreen::BuildPanelContent(UVerticalBox* InContent)
{
	if (!InContent)
	{
		return;
	}
	AddSummaryLines(InContent);
	// A row that wraps: a long next title or a small area never pushes buttons past the card.
	UWrapBox* Row = WidgetTree->ConstructWidget<UWrapBox>(UWrapBox::StaticClass(), FName("Buttons"));
	Row->SetInnerSlotPadding(FVector2D(ButtonGap, ButtonGap));
	NorvaSettingsCoreUI::AddToVerticalBox(InContent, Row, FMargin(0.f, 16.f, 0.f, 0.f), ESlateSizeRule::Automatic, HAlign_Fill, VAlign_Fill);
	using EVariant = ENorvaSettingsCoreUIButtonVariant;
	if (!Summary.NextChapterId.IsNone())
	{
		AddButton(Row, FText::Format(LOCTEXT("Next", "Next: {0}"), Summary.NextTitle), EVariant::Primary,
			[](UNorvaLabChapterEndScreen& Screen) { Screen.HandleNext(); });
	}
	if (ShouldOfferDefaults())
	{
		// Kept in its own field as well, so that HandleDefaults can take this one button out of
		// the row later.
		DefaultsButton = AddButton(Row, LOCTEXT("BackToDefaults", "Back to Defaults"), EVariant::Secondary,
			[](UNorvaLabChapterEndScreen& Screen) { Screen.HandleDefaults(); });
	}
	AddButton(Row, LOCTEXT("Chapters", "Chapters"), EVariant::Secondary, [](UNorvaLabChapterEndScreen& Screen) { Screen.HandleChapters(); });
	AddButton(Row, LOCTEXT("Explore", "Explore"), EVariant::Quiet, [](UNorvaLabChapterEndScreen& Screen) { Screen.HandleExplore(); });
	// Runs last because the links are made over the finished Buttons array.
	UNorvaSettingsCoreUIButton::LinkNavigation(Buttons, 0);
}

UNorvaSettingsCoreUIButton* UNorvaLabChapterEndScreen::AddButton(
	UPanelWidget* Box, const FText& Label, ENorvaSettingsCoreUIButtonVariant Variant, TFunction<void(UNorvaLabChapterEndScreen&)> Handler)
{
	UNorvaSettingsCoreUIButton* Button = CreateWidget<UNorvaSettingsCoreUIButton>(WidgetTree, UNorvaSettingsCoreUIButton::StaticClass());
	if (!Button)
	{
		return nullptr;
	}
	Button->SetOwningPlayerIndex(OwningPlayerIndex);
	Button->SetVariant(Variant);
	Button->SetLabel(Label);
	// A click may arrive after the screen is gone, and the weak pointer then turns it into
	// nothing. The handler gets the screen as an argument, so the callers' lambdas need no
	// capture.
	TWeakObjectPtr<UNorvaLabChapterEndScreen> WeakThis(this);
	Button->OnClickedNative.AddLambda([WeakThis, Handler]() {
		if (UNorvaLabChapterEndScreen* Screen = WeakThis.Get())
		{
			Handler(*Screen);
		}
	});
	Box->AddChild(Button);
	Buttons.Add(Button);
	return Button;
}

void UNorvaLabChapterEndScreen::HandleNext()
{
	// Read before the screens close: this screen's stay on the stack ends there.
	ULocalPlayer* Player = GetOwningLocalPlayer();
	const FName NextChapterId = Summary.NextChapterId;
	if (UNorvaSettingsCoreUIStackSubsystem* OwnStack = GetStack())
	{
		OwnStack->CloseAllScreens();
	}
	UNorvaLabGuideSubsystem* Guide = UNorvaLabGuideSubsystem::Get(Player);
	// Without a next chapter the screens still close, but nothing is started.
	if (Guide && Player && !NextChapterId.IsNone())
	{
		Guide->StartChapter(NextChapterId, Player, false);
	}
}

void UNorvaLabChapterEndScreen::HandleDefaults()
{
	UNorvaLabLookSubsystem* Look = UNorvaLabLookSubsystem::Get(GetOwningLocalPlayer());
	if (Look && !IsDefaultLook(*Look))
	{
		// All three fields are set before ApplyLook, so it works on the complete default look and
		// not on a mix of old and new.
		Look->Layout = DefaultLayout;
		Look->Theme = DefaultTheme;
		Look->Density = ENorvaSettingsCoreUIDensity::Auto;
		Look->ApplyLook();
		Look->SaveLook();
		Look->OnLookChanged.Broadcast();
	}
	if (!DefaultsButton)
	{
		return;
	}
	DefaultsButton->SetVisibility(ESlateVisibility::Collapsed);
	// The hidden button must leave the array before the links are made again, or navigation would
	// still lead to it. Focus then moves to the first remaining button, because a collapsed widget
	// cannot keep it.
	Buttons.Remove(DefaultsButton);
	DefaultsButton = nullptr;
	if (Buttons.Num() > 0)
	{
		UNorvaSettingsCoreUIButton::LinkNavigation(Buttons, 0);
		FocusForPlayer(Buttons[0]);
	}
}

void UNorvaLabChapterEndScreen::HandleChapters()
{
	if (UNorvaSettingsCoreUIStackSubsystem* OwnStack = GetStack())
	{
		// Swaps this card for the list, so that going back from the list does not return to the
		// card.
		OwnStack->ReplaceTopScreen(UNorvaLabChaptersScreen::StaticClass());
	}
}

void UNorvaLabChapterEndScreen::HandleExplore() { RemoveFromStack(); }

#undef LOCTEXT_NAMESPACE
