/*
 * Turns dotted names such as "Row.Volume" into live Slate widgets, and turns a Slate widget back
 * into a readable label. FindNamedWidget answers the Tour, Screen, Panel and Choice kinds from the
 * top screen, the dock and the showpiece, and passes other kinds to FindWidgetPart.
 * LabelSlateWidget goes the other way, climbing from a Slate widget to the UMG widgets that own
 * it. DescribeStepView puts into words where the player's eyes and aim are relative to a guide
 * step's target. Nothing is kept between calls, and a failed lookup yields null, false or an empty
 * string.
 */
#include "PlayAll/NorvaLabPlayAllWidgets.h"

#include "Blueprint/UserWidget.h"
#include "Blueprint/WidgetTree.h"
#include "Components/CameraComponent.h"
#include "Components/Widget.h"
#include "Dock/NorvaLabDock.h"
#include "Dock/NorvaLabDockSubsystem.h"
#include "Engine/LocalPlayer.h"
#include "Game/NorvaLabCharacter.h"
#include "GameFramework/Pawn.h"
#include "GameFramework/PlayerController.h"
#include "Guide/NorvaLabGameConditions.h"
#include "Guide/NorvaLabGuideStep.h"
#include "Guide/NorvaLabGuideStrip.h"
#include "Guide/NorvaLabStepCard.h"
#include "Guide/NorvaLabWidgetPathTarget.h"
#include "Menus/NorvaLabMenuListScreen.h"
#include "Panel/NorvaLabDockPanelScreen.h"
#include "Panel/NorvaLabEventGraph.h"
#include "Panel/NorvaLabPanel.h"
#include "Screens/Category/NorvaSettingsCoreUICategoryScreen.h"
#include "Screens/NorvaSettingsCoreUIScreen.h"
#include "Screens/NorvaSettingsCoreUIStackSubsystem.h"
#include "Showpiece/NorvaLabChangeCard.h"
#include "Showpiece/NorvaLabChangePresenter.h"
#include "Showpiece/NorvaLabShowpieceSubsystem.h"
#include "UObject/UObjectIterator.h"
#include "Widgets/NorvaSettingsCoreUIButton.h"
#include "Widgets/NorvaSettingsCoreUIRow.h"
#include "Widgets/SWidget.h"

namespace
{
/** Splits "<kind>.<id>" at its first dot; false without one. */
bool SplitTargetName(FName Name, FString& OutKind, FString& OutId)
{
	// "Row.Audio.Volume" gives "Row" and "Audio.Volume". "Row." also succeeds, with an empty id,
	// so callers that need an id must test for it.
	return Name.ToString().Split(TEXT("."), &OutKind, &OutId);
}

// Returns the Slate widget that already exists, hidden or not, and never builds one. Use
// ShownSlateOf where the result must be on show.
TSharedPtr<SWidget> SlateOf(const UWidget* Widget)
{
	return Widget ? Widget->GetCachedWidget() : TSharedPtr<SWidget>();
}

/** A button only while it and everything above it show, up through the user widgets that hold it. */
TSharedPtr<SWidget> ShownSlateOf(const UWidget* Widget)
{
	if (!Widget || !Widget->GetCachedWidget())
	{
		return nullptr;
	}
	for (const UWidget* Current = Widget; Current; Current = GetParentAcrossUserWidgets(Current))
	{
		const TSharedPtr<SWidget> Live = Current->GetCachedWidget();
		// IsVisible fails only for Collapsed and Hidden, so a container that merely ignores hits
		// does not rule its children out. An ancestor without a Slate widget does.
		if (!Live || !Live->GetVisibility().IsVisible())
		{
			return nullptr;
		}
	}
	return SlateOf(Widget);
}

/** The strip's button for the id: Skip Step, Chapters or one of its choices. */
UNorvaSettingsCoreUIButton* FindStripButton(const UNorvaLabGuideStrip& Strip, FName Id)
{
	if (Id == FName(TEXT("SkipStep")))
	{
		return Strip.SkipButton;
	}
	if (Id == FName(TEXT("Chapters")))
	{
		return Strip.ChaptersButton;
	}
	// ChoiceIds and ChoiceButtons run in parallel: an id at index 2 belongs to the button at index
	// 2. An unknown id gives INDEX_NONE, which IsValidIndex rejects.
	const int32 Index = Strip.ChoiceIds.IndexOfByKey(Id);
	return Strip.ChoiceButtons.IsValidIndex(Index) ? Strip.ChoiceButtons[Index].Get() : nullptr;
}

// Looks in the panel screen, then the strip, then the step card. The dock's parts count only while
// the layout shows them.
TSharedPtr<SWidget> FindChoice(const UNorvaLabDockSubsystem& Dock, UNorvaSettingsCoreUIScreen* Top, FName Id)
{
	// The panel screen covers the dock: only its title buttons can be pressed.
	if (const UNorvaLabDockPanelScreen* PanelScreen = Cast<UNorvaLabDockPanelScreen>(Top))
	{
		return ShownSlateOf(PanelScreen->FindTitleButton(Id));
	}
	const UNorvaLabDock* DockWidget = Dock.DockWidget;
	if (DockWidget && Dock.Layout.bShowStrip && DockWidget->Strip)
	{
		if (const UNorvaSettingsCoreUIButton* Button = FindStripButton(*DockWidget->Strip, Id))
		{
			// A match on the strip settles the search: if that button is hidden the result is
			// null, and the card is not tried.
			return ShownSlateOf(Button);
		}
	}
	if (DockWidget && Dock.Layout.bShowStepCard && DockWidget->PlayStepCard)
	{
		const UNorvaLabStepCard& Card = *DockWidget->PlayStepCard;
		// As on the strip, ids and buttons are matched by index, so the card must keep both arrays
		// in the same order.
		const int32 Index = Card.GetButtonIds().IndexOfByKey(Id);
		if (Card.GetButtons().IsValidIndex(Index))
		{
			return ShownSlateOf(Card.GetButtons()[Index]);
		}
	}
	return nullptr;
}

// An open panel screen takes precedence over the panel in the dock. If that screen has no graph
// the result is null, with no fallback to the dock.
TSharedPtr<SWidget> FindCopyButton(const UNorvaLabDockSubsystem& Dock, UNorvaSettingsCoreUIScreen* Top)
{
	const UNorvaLabEventGraph* Graph = nullptr;
	if (const UNorvaLabDockPanelScreen* PanelScreen = Cast<UNorvaLabDockPanelScreen>(Top))
	{
		Graph = PanelScreen->GetGraph();
	}
	else if (Dock.DockWidget && Dock.Layout.bShowPanel && Dock.DockWidget->Panel)
	{
		Graph = Dock.DockWidget->Panel->Graph;
	}
	return Graph ? ShownSlateOf(Graph->CopyButton) : nullptr;
}

/** The user widget whose tree holds the widget; null for a widget outside any tree. */
UUserWidget* FindContainingUserWidget(const UWidget& Widget)
{
	// The walk starts at the outer, so a user widget passed in yields the one that holds it, not
	// itself.
	for (UObject* Outer = Widget.GetOuter(); Outer; Outer = Outer->GetOuter())
	{
		if (UUserWidget* User = Cast<UUserWidget>(Outer))
		{
			return User;
		}
	}
	return nullptr;
}

/** "Entry.<id>" when the widget is one of the entry widgets of the menu list that holds it. */
bool DescribeMenuEntry(const UWidget& Widget, FString& OutLabel)
{
	for (UObject* Outer = Widget.GetOuter(); Outer; Outer = Outer->GetOuter())
	{
		if (const UNorvaLabMenuListScreen* Menu = Cast<UNorvaLabMenuListScreen>(Outer))
		{
			// The cast only lets the pointer be compared with the array's non-const elements; the
			// widget is not changed.
			const int32 Index = Menu->GetEntryWidgets().IndexOfByKey(const_cast<UWidget*>(&Widget));
			if (Menu->GetEntries().IsValidIndex(Index))
			{
				OutLabel = FString::Printf(TEXT("Entry.%s"), *Menu->GetEntries()[Index].Id.ToString());
				return true;
			}
			// The nearest menu list decides; lists further out are not asked.
			return false;
		}
	}
	return false;
}
} // namespace

// Translates the name into a part kind and the screen class that goes with it, then leaves the
// search to FindPartWidget. Kinds compare without regard to case, and an unknown kind or an empty
// id gives null.
UWidget* FindWidgetPart(FName Name, const ULocalPlayer* Player)
{
	FString Kind;
	FString Id;
	if (!Player || !SplitTargetName(Name, Kind, Id) || Id.IsEmpty())
	{
		return nullptr;
	}
	FNorvaLabWidgetPart Part;
	Part.Name = FName(*Id);
	if (Kind.Equals(TEXT("Entry"), ESearchCase::IgnoreCase))
	{
		Part.Kind = ENorvaLabWidgetPartKind::MenuEntry;
		Part.Screen = UNorvaLabMenuListScreen::StaticClass();
	}
	else if (Kind.Equals(TEXT("Category"), ESearchCase::IgnoreCase))
	{
		Part.Kind = ENorvaLabWidgetPartKind::Category;
		Part.Screen = UNorvaSettingsCoreUICategoryScreen::StaticClass();
	}
	else if (Kind.Equals(TEXT("Prompt"), ESearchCase::IgnoreCase))
	{
		Part.Kind = ENorvaLabWidgetPartKind::Prompt;
		Part.Screen = UNorvaSettingsCoreUICategoryScreen::StaticClass();
	}
	else if (Kind.Equals(TEXT("Row"), ESearchCase::IgnoreCase))
	{
		Part.Kind = ENorvaLabWidgetPartKind::Row;
		Part.Screen = UNorvaSettingsCoreUIScreen::StaticClass();
	}
	else if (Kind.Equals(TEXT("Part"), ESearchCase::IgnoreCase))
	{
		Part.Kind = ENorvaLabWidgetPartKind::Part;
		Part.Screen = UNorvaSettingsCoreUIScreen::StaticClass();
	}
	else
	{
		return nullptr;
	}
	return FindPartWidget(Part, Player);
}

TSharedPtr<SWidget> FindNamedWidget(const TWeakObjectPtr<ULocalPlayer>& Player, FName Name)
{
	ULocalPlayer* LocalPlayer = Player.Get();
	const UNorvaLabDockSubsystem* Dock = LocalPlayer ? UNorvaLabDockSubsystem::Get(LocalPlayer) : nullptr;
	FString Kind;
	FString Id;
	// The dock subsystem is required for every kind, even those that do not read it.
	if (!Dock || !SplitTargetName(Name, Kind, Id))
	{
		return nullptr;
	}
	UNorvaSettingsCoreUIStackSubsystem* Stack = UNorvaSettingsCoreUIStackSubsystem::Get(LocalPlayer);
	UNorvaSettingsCoreUIScreen* Top = Stack ? Stack->GetTopScreen() : nullptr;
	if (Kind.Equals(TEXT("Tour"), ESearchCase::IgnoreCase))
	{
		const UNorvaLabShowpieceSubsystem* Showpiece = UNorvaLabShowpieceSubsystem::Get(LocalPlayer);
		// "Tour.Card" resolves only while a tour is active and its presenter exists.
		if (!Id.Equals(TEXT("Card"), ESearchCase::IgnoreCase) || !Showpiece || !Showpiece->IsTourActive() || !Showpiece->Presenter)
		{
			return nullptr;
		}
		return SlateOf(Showpiece->Presenter->Card);
	}
	if (Kind.Equals(TEXT("Screen"), ESearchCase::IgnoreCase))
	{
		return Id.Equals(TEXT("Top"), ESearchCase::IgnoreCase) ? SlateOf(Top) : nullptr;
	}
	if (Kind.Equals(TEXT("Panel"), ESearchCase::IgnoreCase))
	{
		return Id.Equals(TEXT("Copy"), ESearchCase::IgnoreCase) ? FindCopyButton(*Dock, Top) : nullptr;
	}
	if (Kind.Equals(TEXT("Choice"), ESearchCase::IgnoreCase))
	{
		// An empty id would become the None name, so "Choice." is turned away before the search.
		return Id.IsEmpty() ? nullptr : FindChoice(*Dock, Top, FName(*Id));
	}
	// The whole name is passed on because FindWidgetPart splits it again. SlateOf adds no
	// visibility test here, unlike the Choice and Panel kinds.
	return SlateOf(FindWidgetPart(Name, LocalPlayer));
}

// Prefers a name that FindNamedWidget understands: the first menu entry or named row met on the
// way up wins, so text inside the row "Volume" is labelled "Row.Volume". Otherwise the innermost
// UMG widget is described by class and name.
FString LabelSlateWidget(const TSharedRef<SWidget>& Widget)
{
	// Slate widgets do not know their UMG widget: map the live ones once for this walk.
	TMap<const SWidget*, UWidget*> Owners;
	// This visits every live UWidget, so the cost of one label grows with all the UI in memory,
	// not with the depth of the climb.
	for (TObjectIterator<UWidget> It; It; ++It)
	{
		if (const TSharedPtr<SWidget> Slate = It->GetCachedWidget())
		{
			Owners.Add(Slate.Get(), *It);
		}
	}

	UWidget* Innermost = nullptr;
	for (TSharedPtr<SWidget> Current = Widget; Current; Current = Current->GetParentWidget())
	{
		UWidget* const* Found = Owners.Find(Current.Get());
		if (!Found || !*Found)
		{
			// Slate widgets without a UMG owner are stepped over; the climb goes on with their
			// parent.
			continue;
		}
		UWidget* Owner = *Found;
		FString Label;
		if (DescribeMenuEntry(*Owner, Label))
		{
			return Label;
		}
		if (const UNorvaSettingsCoreUIRow* Row = Cast<UNorvaSettingsCoreUIRow>(Owner))
		{
			// A row whose item is None cannot be named this way, but it can still serve as the
			// innermost widget.
			if (!Row->GetRowItem().IsNone())
			{
				return FString::Printf(TEXT("Row.%s"), *Row->GetRowItem().ToString());
			}
		}
		if (!Innermost)
		{
			Innermost = Owner;
		}
	}
	if (!Innermost)
	{
		// With no UMG owner anywhere above, the Slate type name is all there is to report.
		return Widget->GetTypeAsString();
	}
	if (const UUserWidget* Container = FindContainingUserWidget(*Innermost))
	{
		return FString::Printf(TEXT("%s %s on %s"), *Innermost->GetClass()->GetName(), *Innermost->GetName(), *Container->GetClass()->GetName());
	}
	return FString::Printf(TEXT("%s %s"), *Innermost->GetClass()->GetName(), *Innermost->GetName());
}

// Handles actor targets only. The outputs are written only on success, so on false the caller's
// values stand.
bool ResolveTargetBox(const UNorvaLabGuideStep* Step, const ULocalPlayer* Player, FBox& OutBox, FText& OutLabel)
{
	const UNorvaLabActorTarget* Target = Step ? Cast<UNorvaLabActorTarget>(Step->Target.Get()) : nullptr;
	if (!Target || !Player)
	{
		return false;
	}
	FNorvaLabConditionContext Context;
	Context.Player = const_cast<ULocalPlayer*>(Player);
	FNorvaLabTargetPlacement Placement;
	// A target can resolve and still have an empty box, whose centre would mean nothing.
	if (!Target->Resolve(Context, Placement) || !Placement.WorldBox.IsValid)
	{
		return false;
	}
	OutBox = Placement.WorldBox;
	OutLabel = Target->Label;
	return true;
}

FString DescribeTargetName(const FText& Label)
{
	return Label.IsEmpty() ? FString(TEXT("the step's object")) : Label.ToString();
}

// Returns an empty string when there is no pawn or the step's target has no box.
FString DescribeStepView(const UNorvaLabGuideStep* Step, const ULocalPlayer* Player)
{
	const APlayerController* Controller = Player ? Player->GetPlayerController(nullptr) : nullptr;
	const APawn* Pawn = Controller ? Controller->GetPawn() : nullptr;
	FBox Box(ForceInit);
	FText Label;
	if (!Pawn || !ResolveTargetBox(Step, Player, Box, Label))
	{
		return FString();
	}
	const FVector Eyes = Pawn->GetPawnViewLocation();
	// Measured to the centre of the box, which need not be the actor's origin.
	const FVector ToTarget = Box.GetCenter() - Eyes;
	const FRotator Direction = ToTarget.Rotation();
	const FRotator Aim = Controller->GetControlRotation();
	// Unreal units are centimetres, so 250 units print as 2.5 m. Angles are printed as stored: an
	// aim yaw of 350 and a target yaw of -10 are the same direction.
	FString Text = FString::Printf(TEXT("the eyes %.1f m from %s, which lies at pitch %.0f yaw %.0f; the aim at pitch %.0f yaw %.0f"),
		ToTarget.Size() * 0.01, *DescribeTargetName(Label), Direction.Pitch, Direction.Yaw, Aim.Pitch, Aim.Yaw);
	if (const ANorvaLabCharacter* Character = Cast<ANorvaLabCharacter>(Pawn))
	{
		// Without a camera component the text reads pitch 0 yaw 0.
		const FRotator Camera = Character->Camera ? Character->Camera->GetComponentRotation() : FRotator::ZeroRotator;
		const AActor* InReach = Character->GetFocusedInteractable();
		Text += FString::Printf(TEXT(", the camera at pitch %.0f yaw %.0f; in reach: %s"), Camera.Pitch, Camera.Yaw,
			InReach ? *InReach->GetName() : TEXT("nothing"));
	}
	// The view target is named separately because it can be an actor other than the pawn.
	const AActor* ViewTarget = Controller->GetViewTarget();
	Text += FString::Printf(TEXT("; the view on %s"), ViewTarget ? *ViewTarget->GetName() : TEXT("nothing"));
	return Text;
}
