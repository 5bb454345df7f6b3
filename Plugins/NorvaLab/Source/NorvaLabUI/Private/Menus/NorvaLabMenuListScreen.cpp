/*
 * Shows a title, a subtitle, a list of entries and a prompt bar, either as a centred panel or
 * spread over the whole screen. The first OnShown collects the entries, makes a button or row for
 * each one and fills in the texts; later showings only compare the entries and rebuild on a
 * difference. A click, or a prompt other than Back, ends in RunEntry, which hands the entry to the
 * menu subsystem. FocusedEntry carries the player's place between the focus handlers, the prompts
 * and a rebuild. Theming must run again after each rebuild, because the entry spacing is set
 * there.
 */
#include "Menus/NorvaLabMenuListScreen.h"

#include "Blueprint/WidgetTree.h"
#include "Components/Border.h"
#include "Components/Overlay.h"
#include "Components/OverlaySlot.h"
#include "Components/ScrollBox.h"
#include "Components/SizeBox.h"
#include "Components/VerticalBox.h"
#include "Components/VerticalBoxSlot.h"
#include "Engine/LocalPlayer.h"
#include "Engine/World.h"
#include "Menus/NorvaLabMenuDefinition.h"
#include "Menus/NorvaLabMenuGradient.h"
#include "Menus/NorvaLabMenuRow.h"
#include "Menus/NorvaLabMenuSubsystem.h"
#include "Products/NorvaLabProduct.h"
#include "Widgets/NorvaSettingsCoreUIButton.h"
#include "Widgets/NorvaSettingsCoreUIPromptBar.h"
#include "Widgets/NorvaSettingsCoreUIText.h"
#include "Templates/NorvaSettingsCoreUITemplate.h"
#include "Widgets/NorvaSettingsCoreUIWidgetFunctions.h"

using ERole = ENorvaSettingsCoreUIColorRole;

namespace
{
// The name matters for PanelBox and EntryBox: ApplyTheme has no member for them and finds them
// again by name.
template <class T>
T* Construct(UWidgetTree* Tree, const TCHAR* Name)
{
	return Tree->ConstructWidget<T>(T::StaticClass(), FName(Name));
}

/** Below this area height the pause menu packs its spacing tighter. */
constexpr float CompactAreaHeight = 800.f;

// Compares what the player reads, so a text that was built anew still counts as unchanged while
// its string is the same.
bool SameText(const FText& A, const FText& B) { return A.ToString().Equals(B.ToString(), ESearchCase::CaseSensitive); }

// Leaves the texts out, so RefreshEntries can recognise an entry whose label or caption has
// changed.
bool SameTarget(const FNorvaLabMenuEntry& A, const FNorvaLabMenuEntry& B) { return A.Action == B.Action && A.Id == B.Id && A.ProductId == B.ProductId; }

/** Same action and target, shown with the same texts. */
bool SameEntry(const FNorvaLabMenuEntry& A, const FNorvaLabMenuEntry& B)
{
	return SameTarget(A, B) && SameText(A.Label, B.Label) && SameText(A.Caption, B.Caption);
}

// Null when the widget has no owning local player, so callers must check the result.
UNorvaLabMenuSubsystem* MenusOf(const UUserWidget& Widget) { return UNorvaLabMenuSubsystem::Get(Widget.GetOwningLocalPlayerOfWidget()); }
} // namespace

// With a local player this is the definition cached by the subsystem; without one the definition
// is looked up on each call.
UNorvaLabMenuDefinition* UNorvaLabMenuListScreen::GetDefinition() const
{
	if (UNorvaLabMenuSubsystem* Menus = MenusOf(*this))
	{
		return Menus->GetMenuDefinition();
	}
	return UNorvaLabMenuSubsystem::LoadMenuDefinition();
}

// Builds only the structure; the texts come from OnShown, and the colours, padding and height
// limits from ApplyTheme. Overlay children draw in the order they are added, so the backdrop must
// come first, then the shade, then the panel.
void UNorvaLabMenuListScreen::BuildDefaultWidgetTree()
{
	const bool bPanel = IsPanelForm();
	const EHorizontalAlignment H = bPanel ? HAlign_Center : HAlign_Left;
	UOverlay* Root = WidgetTree->ConstructWidget<UOverlay>(UOverlay::StaticClass());
	WidgetTree->RootWidget = Root;

	Backdrop = Construct<UBorder>(WidgetTree, TEXT("Backdrop"));
	// Visible lets the backdrop take pointer hits, so a press beside the entries lands on it
	// instead of passing through to what lies behind.
	Backdrop->SetVisibility(ESlateVisibility::Visible);
	if (UOverlaySlot* Slot = Root->AddChildToOverlay(Backdrop))
	{
		Slot->SetHorizontalAlignment(HAlign_Fill);
		Slot->SetVerticalAlignment(VAlign_Fill);
	}
	if (ShowsSceneShade())
	{
		SceneShade = Construct<UNorvaLabMenuGradient>(WidgetTree, TEXT("SceneShade"));
		if (UOverlaySlot* Slot = Root->AddChildToOverlay(SceneShade))
		{
			Slot->SetHorizontalAlignment(HAlign_Fill);
			Slot->SetVerticalAlignment(VAlign_Fill);
		}
	}

	USizeBox* PanelBox = Construct<USizeBox>(WidgetTree, TEXT("PanelBox"));
	if (UOverlaySlot* Slot = Root->AddChildToOverlay(PanelBox))
	{
		Slot->SetHorizontalAlignment(H);
		Slot->SetVerticalAlignment(bPanel ? VAlign_Center : VAlign_Top);
	}
	Panel = Construct<UBorder>(WidgetTree, TEXT("Panel"));
	PanelBox->SetContent(Panel);
	UVerticalBox* Column = Construct<UVerticalBox>(WidgetTree, TEXT("Column"));
	Panel->SetContent(Column);

	TitleText = Construct<UNorvaSettingsCoreUIText>(WidgetTree, TEXT("TitleText"));
	NorvaSettingsCoreUI::AddToVerticalBox(Column, TitleText, FMargin(0.f), ESlateSizeRule::Automatic, H, VAlign_Fill);
	SubtitleText = Construct<UNorvaSettingsCoreUIText>(WidgetTree, TEXT("SubtitleText"));
	NorvaSettingsCoreUI::AddToVerticalBox(Column, SubtitleText, FMargin(0.f), ESlateSizeRule::Automatic, H, VAlign_Fill);
	USizeBox* EntryBox = Construct<USizeBox>(WidgetTree, TEXT("EntryBox"));
	// Only the width is fixed here. ApplyTheme later changes this slot from Automatic to Fill so
	// that the height follows the space left.
	EntryBox->SetWidthOverride(GetEntryWidth());
	NorvaSettingsCoreUI::AddToVerticalBox(Column, EntryBox, FMargin(0.f), ESlateSizeRule::Automatic, H, VAlign_Fill);
	UScrollBox* EntryScroll = Construct<UScrollBox>(WidgetTree, TEXT("EntryScroll"));
	EntryScroll->SetScrollBarVisibility(ESlateVisibility::Collapsed);
	// Moving focus with keys or a gamepad brings the focused entry into view at once, which
	// matters because the scroll bar is hidden.
	EntryScroll->SetScrollWhenFocusChanges(EScrollWhenFocusChanges::InstantScroll);
	EntryBox->SetContent(EntryScroll);
	EntryList = Construct<UVerticalBox>(WidgetTree, TEXT("EntryList"));
	EntryScroll->AddChild(EntryList);

	PromptBar = Construct<UNorvaSettingsCoreUIPromptBar>(WidgetTree, TEXT("PromptBar"));
	// In the panel form the prompts are the last item of the column and move with it. In the
	// full-screen form they sit in the bottom right corner, independent of the list's length.
	if (bPanel)
	{
		NorvaSettingsCoreUI::AddToVerticalBox(Column, PromptBar, FMargin(0.f), ESlateSizeRule::Automatic, H, VAlign_Fill);
	}
	else if (UOverlaySlot* Slot = Root->AddChildToOverlay(PromptBar))
	{
		Slot->SetHorizontalAlignment(HAlign_Right);
		Slot->SetVerticalAlignment(VAlign_Bottom);
	}
}

// Runs for theme changes and again after the entries are rebuilt. Colours and text styles come
// first; the measurements below them need the finished widget tree.
void UNorvaLabMenuListScreen::ApplyTheme(const FNorvaSettingsCoreUIThemeView& View)
{
	Super::ApplyTheme(View);
	const bool bPanel = IsPanelForm();
	const FLinearColor None = FLinearColor::Transparent;
	// With the scene shade on, the backdrop stays transparent and leaves the tinting to the
	// gradient. Otherwise the panel form uses the scrim colour and the full-screen form the
	// backdrop colour.
	const FLinearColor BackdropFill =
		ShowsSceneShade() ? None : View.GetColor(bPanel ? ERole::Scrim : ERole::Backdrop);
	NorvaSettingsCoreUI::StyleBorder(Backdrop, View, ENorvaSettingsCoreUIRadius::None, BackdropFill, None, 0.f);
	if (bPanel)
	{
		// The outline appears only in high contrast, two units wide; otherwise the raised surface
		// colour alone sets the panel apart.
		NorvaSettingsCoreUI::StyleBorder(Panel, View, ENorvaSettingsCoreUIRadius::Large, View.GetColor(ERole::SurfaceRaised),
			View.bHighContrast ? View.GetColor(ERole::Outline) : None, View.bHighContrast ? 2.f : 0.f);
	}
	else
	{
		NorvaSettingsCoreUI::StyleBorder(Panel, View, ENorvaSettingsCoreUIRadius::Large, None, None, 0.f);
	}
	NorvaSettingsCoreUI::StyleText(TitleText, View, bPanel ? ENorvaSettingsCoreUITextRole::Title : ENorvaSettingsCoreUITextRole::Display, ERole::Text);
	NorvaSettingsCoreUI::StyleText(SubtitleText, View, ENorvaSettingsCoreUITextRole::Body, ERole::TextMuted);
	// The rest looks up widgets by name and changes their slots, which makes sense only once the
	// tree has been built.
	if (!bTreeBuilt)
	{
		return;
	}

	const FNorvaSettingsCoreUISizes& Sizes = View.GetSizes();
	const float D = View.DensityScale;
	const float AreaHeight = float(AreaSize.Y);
	// A height of zero counts as not yet known and keeps the normal spacing. In the panel form a
	// height of 720 is compact, while exactly 800 is not.
	const bool bCompact = bPanel && AreaHeight > 0.f && AreaHeight < CompactAreaHeight;
	if (Panel)
	{
		Panel->SetPadding(FMargin(bPanel ? (bCompact ? Sizes.Space4 : 40.f) * D : 0.f));
	}
	const FMargin& Margin = Sizes.ScreenMargin;
	if (USizeBox* PanelBox = Cast<USizeBox>(WidgetTree->FindWidget(FName("PanelBox"))))
	{
		// The full-screen form starts its column 310 units down, scaled by the density, and takes
		// its left and bottom distance from the theme's screen margin.
		const FMargin Padding = bPanel ? FMargin(Sizes.Space5 * D) : FMargin(Margin.Left, 310.f * D, Sizes.Space5 * D, Margin.Bottom);
		NorvaSettingsCoreUI::SetSlotPadding(PanelBox, Padding);
		if (AreaHeight > 0.f)
		{
			// Caps the column at the space between its paddings, so a long list scrolls instead of
			// running off the screen. For example, a height of 1080 with 310 above and 60 below
			// leaves 710. The lower bound of zero covers an area smaller than the paddings.
			PanelBox->SetMaxDesiredHeight(FMath::Max(AreaHeight - Padding.Top - Padding.Bottom, 0.f));
		}
		else
		{
			// Without a known height the formula above would give zero and squash the panel, so
			// the limit is removed until a size arrives.
			PanelBox->ClearMaxDesiredHeight();
		}
	}
	UWidget* EntryBox = WidgetTree->FindWidget(FName("EntryBox"));
	if (UVerticalBoxSlot* Slot = EntryBox ? Cast<UVerticalBoxSlot>(EntryBox->Slot) : nullptr)
	{
		// Fill gives the list only the height that the title, the subtitle and a panel's prompts
		// leave over. With Automatic the scroll box would get its full content height and have
		// nothing to scroll.
		Slot->SetSize(FSlateChildSize(ESlateSizeRule::Fill));
		const float Top = bPanel ? (bCompact ? Sizes.Space3 : Sizes.Space6) * D : 36.f * D;
		Slot->SetPadding(FMargin(0.f, Top, 0.f, 0.f));
	}
	if (PromptBar)
	{
		if (bPanel)
		{
			NorvaSettingsCoreUI::SetSlotPadding(PromptBar, FMargin(0.f, (bCompact ? Sizes.Space3 : Sizes.Space6) * D, 0.f, 0.f));
		}
		else
		{
			NorvaSettingsCoreUI::SetSlotPadding(PromptBar, FMargin(0.f, 0.f, Margin.Right, Margin.Bottom));
		}
	}
	NorvaSettingsCoreUI::SetSlotPadding(SubtitleText, FMargin(0.f, Sizes.Space2 * D, 0.f, 0.f));
	// The gap is set on the slot of each entry widget. Widgets that SetEntries has just made have
	// no gap until this runs, so each rebuild is followed by RefreshTheme.
	const float EntryGap = bPanel ? (bCompact ? Sizes.Space1 : Sizes.Space2) * D : 2.f * D;
	for (UWidget* Widget : EntryWidgets)
	{
		NorvaSettingsCoreUI::SetSlotPadding(Widget, FMargin(0.f, 0.f, 0.f, EntryGap));
	}
}

// The first showing fills the screen; a later one, such as after a screen above it has closed,
// only refreshes the entries and prompts. Title and subtitle are therefore read once and do not
// follow later changes.
void UNorvaLabMenuListScreen::OnShown()
{
	Super::OnShown();
	if (bBuilt)
	{
		RefreshEntries();
	}
	else
	{
		// RefreshEntries does nothing until this flag is set, so the first collection always
		// happens below.
		bBuilt = true;
		if (TitleText)
		{
			TitleText->SetText(GetMenuTitle());
		}
		if (SubtitleText)
		{
			const FText Subtitle = GetMenuSubtitle();
			SubtitleText->SetText(Subtitle);
			// An empty subtitle is collapsed so that it takes no height in the column.
			SubtitleText->SetVisibility(Subtitle.IsEmpty() ? ESlateVisibility::Collapsed : ESlateVisibility::SelfHitTestInvisible);
		}
		SetEntries(CollectEntries());
		if (PromptBar)
		{
			PromptBar->SetOwningPlayerIndex(OwningPlayerIndex);
			// Bound only in this first-showing branch: a second binding would handle one click
			// twice. The weak lambda stops firing once the screen is gone.
			PromptBar->OnPromptClickedNative.AddWeakLambda(this, [this](FName PromptId) { HandlePrompt(PromptId); });
		}
		RefreshTheme();
	}
	// The prompts are set on each showing, so the Back label is asked for again each time.
	SetPrompts();
}

// The ids given here come back through HandlePrompt, which singles out "Back" and treats any other
// id as a request to run the focused entry.
void UNorvaLabMenuListScreen::SetPrompts()
{
	if (!PromptBar)
	{
		return;
	}
	TArray<FNorvaSettingsCoreUIPromptEntry> Prompts;
	FNorvaSettingsCoreUIPromptEntry& Select = Prompts.AddDefaulted_GetRef();
	Select.Id = FName("Select");
	Select.GamepadKey = EKeys::Virtual_Gamepad_Accept;
	Select.KeyboardKey = EKeys::Enter;
	Select.Label = NSLOCTEXT("NorvaLabMenuListScreen", "Select", "Select");
	Select.bEnabled = true;
	// Select must be filled in completely before this second add: growing the array may move its
	// elements and leave the Select reference dangling.
	FNorvaSettingsCoreUIPromptEntry& Back = Prompts.AddDefaulted_GetRef();
	Back.Id = FName("Back");
	Back.GamepadKey = EKeys::Virtual_Gamepad_Back;
	Back.KeyboardKey = EKeys::Escape;
	Back.Label = GetBackLabel();
	Back.bEnabled = true;
	PromptBar->SetPrompts(Prompts);
}

// Replaces the entries and all their widgets, so earlier indices and widget pointers no longer
// apply. The caller runs RefreshTheme afterwards to give the new widgets their spacing.
void UNorvaLabMenuListScreen::SetEntries(TArray<FNorvaLabMenuEntry> InEntries)
{
	Entries = MoveTemp(InEntries);
	EntryWidgets.Empty();
	if (!EntryList)
	{
		return;
	}
	EntryList->ClearChildren();
	TArray<UNorvaSettingsCoreUIButton*> Buttons;
	for (int32 Index = 0; Index < Entries.Num(); ++Index)
	{
		UWidget* Widget = MakeEntryWidget(Index, Entries[Index]);
		if (!Widget)
		{
			continue;
		}
		EntryList->AddChild(Widget);
		EntryWidgets.Add(Widget);
		// Only the panel form makes buttons, so an empty Buttons array after the loop means that
		// the list holds rows, or nothing.
		if (UNorvaSettingsCoreUIButton* Button = Cast<UNorvaSettingsCoreUIButton>(Widget))
		{
			Buttons.Add(Button);
		}
	}
	UNorvaSettingsCoreUIButton::LinkNavigation(Buttons, 1);
	if (Buttons.IsEmpty())
	{
		// The rows stop at both ends instead of leaving the list.
		const int32 Count = EntryWidgets.Num();
		for (int32 Index = 0; Index < Count; ++Index)
		{
			// Clamping points the end rows at themselves. With three rows, Up from row 0 gives
			// max(-1, 0) = 0 and Down from row 2 gives min(3, 2) = 2.
			EntryWidgets[Index]->SetNavigationRuleExplicit(EUINavigation::Up, EntryWidgets[FMath::Max(Index - 1, 0)]);
			EntryWidgets[Index]->SetNavigationRuleExplicit(EUINavigation::Down, EntryWidgets[FMath::Min(Index + 1, Count - 1)]);
		}
	}
}

// Makes a button in the panel form and a row otherwise, and returns null if the widget cannot be
// created. The handlers keep the index rather than the entry, which holds because SetEntries makes
// new widgets whenever it replaces the entries.
UWidget* UNorvaLabMenuListScreen::MakeEntryWidget(int32 Index, const FNorvaLabMenuEntry& Entry)
{
	// The plain lambdas below are not tied to the screen's lifetime, so each one checks this weak
	// pointer before using the screen.
	TWeakObjectPtr<UNorvaLabMenuListScreen> WeakThis(this);
	if (IsPanelForm())
	{
		UNorvaSettingsCoreUIButton* Button = CreateWidget<UNorvaSettingsCoreUIButton>(WidgetTree, UNorvaSettingsCoreUIButton::StaticClass());
		if (!Button)
		{
			return nullptr;
		}
		Button->SetOwningPlayerIndex(OwningPlayerIndex);
		Button->SetVariant(ENorvaSettingsCoreUIButtonVariant::Secondary);
		Button->SetLabel(Entry.Label);
		Button->OnClickedNative.AddLambda([WeakThis, Index]() {
			if (UNorvaLabMenuListScreen* Screen = WeakThis.Get())
			{
				Screen->RunEntry(Index);
			}
		});
		TWeakObjectPtr<UWidget> WeakButton(Button);
		// Remembers the last focused entry for the Select prompt, for GetFocusTarget and for
		// restoring the place after a rebuild.
		Button->OnFocusedNative.AddLambda([WeakThis, WeakButton]() {
			if (UNorvaLabMenuListScreen* Screen = WeakThis.Get())
			{
				Screen->FocusedEntry = WeakButton;
			}
		});
		return Button;
	}
	UNorvaLabMenuRow* Row = CreateWidget<UNorvaLabMenuRow>(WidgetTree, UNorvaLabMenuRow::StaticClass());
	if (!Row)
	{
		return nullptr;
	}
	Row->SetOwningPlayerIndex(OwningPlayerIndex);
	// The row id comes from the position ("Entry0" for the first), so two entries with the same
	// target still get different ids.
	Row->SetEntry(FName(FString::Printf(TEXT("Entry%d"), Index)), Entry);
	// SetEntry takes over only the label, so the caption has to be passed separately.
	Row->SetCaption(Entry.Caption);
	Row->OnActivate.BindLambda([WeakThis, Index]() {
		if (UNorvaLabMenuListScreen* Screen = WeakThis.Get())
		{
			Screen->RunEntry(Index);
		}
	});
	Row->OnRowFocusedNative.AddLambda([WeakThis](UNorvaSettingsCoreUIRow* Focused) {
		if (UNorvaLabMenuListScreen* Screen = WeakThis.Get())
		{
			Screen->FocusedEntry = Focused;
		}
	});
	return Row;
}

// True means that the entry was handed to the subsystem, not that its action succeeded. An index
// outside the list, including INDEX_NONE, returns false.
bool UNorvaLabMenuListScreen::RunEntry(int32 Index)
{
	UNorvaLabMenuSubsystem* Menus = MenusOf(*this);
	if (!Menus || !Entries.IsValidIndex(Index))
	{
		return false;
	}
	// A copy: running the entry may rebuild this list.
	const FNorvaLabMenuEntry Entry = Entries[Index];
	Menus->RunMenuEntry(Entry);
	return true;
}

// The derived menu supplies the raw entries, the placement and the product filter; the subsystem
// turns them into the list to show. Without a subsystem the list is empty.
TArray<FNorvaLabMenuEntry> UNorvaLabMenuListScreen::CollectEntries() const
{
	UNorvaLabMenuSubsystem* Menus = MenusOf(*this);
	return Menus ? Menus->BuildMenuEntries(GetSourceEntries(), GetMenuPlacement(), GetProductFilter()) : TArray<FNorvaLabMenuEntry>();
}

// Returns true only when the widgets were rebuilt. The caller must then set the focus again,
// because the widget that held it has been replaced.
bool UNorvaLabMenuListScreen::RefreshEntries()
{
	const UWorld* World = GetWorld();
	// No new widgets are made before the first showing or while the world is being torn down.
	if (!bBuilt || (World && World->IsTearingDown()))
	{
		return false;
	}
	TArray<FNorvaLabMenuEntry> Collected = CollectEntries();
	// Entries are compared position by position, so a changed order also rebuilds. When nothing
	// differs, the widgets stay and keep their focus.
	if (Collected.Num() == Entries.Num())
	{
		bool bSame = true;
		for (int32 Index = 0; Index < Entries.Num() && bSame; ++Index)
		{
			bSame = SameEntry(Collected[Index], Entries[Index]);
		}
		if (bSame)
		{
			return false;
		}
	}
	// The focused entry is copied before SetEntries, which throws away both the entries and the
	// widgets needed to find it.
	TOptional<FNorvaLabMenuEntry> Remembered;
	const int32 FocusedIndex = EntryWidgets.Find(FocusedEntry.Get());
	if (FocusedEntry.IsValid() && Entries.IsValidIndex(FocusedIndex))
	{
		Remembered = Entries[FocusedIndex];
	}
	SetEntries(MoveTemp(Collected));
	// The old widget may live on until garbage collection. Without this reset GetFocusTarget could
	// return a widget that is no longer in the list.
	FocusedEntry.Reset();
	if (Remembered)
	{
		// An exact match goes first, so that of two entries with the same target the one with the
		// same texts wins. The second search catches an entry that was only relabelled, say from
		// "Start" to "Continue".
		int32 Found = Entries.IndexOfByPredicate([&Remembered](const FNorvaLabMenuEntry& Entry) { return SameEntry(Entry, *Remembered); });
		if (Found == INDEX_NONE)
		{
			Found = Entries.IndexOfByPredicate([&Remembered](const FNorvaLabMenuEntry& Entry) { return SameTarget(Entry, *Remembered); });
		}
		if (EntryWidgets.IsValidIndex(Found))
		{
			FocusedEntry = EntryWidgets[Found];
		}
	}
	RefreshTheme();
	return true;
}

// Back goes to the virtual HandleBack. For other ids a focused widget that is no longer in the
// list gives INDEX_NONE, which RunEntry turns down.
bool UNorvaLabMenuListScreen::HandlePrompt(FName Action)
{
	if (Action == FName("Back"))
	{
		return HandleBack();
	}
	UWidget* Focused = FocusedEntry.Get();
	if (!Focused)
	{
		return false;
	}
	return RunEntry(EntryWidgets.Find(Focused));
}

// Prefers the entry focused last, so a returning player finds the same place, then the first
// entry, then the base class's choice.
UWidget* UNorvaLabMenuListScreen::GetFocusTarget() const
{
	if (UWidget* Focused = FocusedEntry.Get())
	{
		return Focused;
	}
	if (!EntryWidgets.IsEmpty())
	{
		return EntryWidgets[0];
	}
	return Super::GetFocusTarget();
}

TArray<FNorvaLabMenuEntry> UNorvaLabMainMenu::GetSourceEntries() const
{
	const UNorvaLabMenuDefinition* Definition = GetDefinition();
	return Definition ? Definition->MainMenuEntries : TArray<FNorvaLabMenuEntry>();
}

UNorvaLabProduct* UNorvaLabMainMenu::GetProductFilter() const { return Product.Get(); }

// A menu opened for one product carries that product's name; without a live product the
// definition's title is used.
FText UNorvaLabMainMenu::GetMenuTitle() const
{
	if (const UNorvaLabProduct* Alive = Product.Get())
	{
		return Alive->GetDisplayName();
	}
	const UNorvaLabMenuDefinition* Definition = GetDefinition();
	return Definition ? Definition->GetTitle() : FText::GetEmpty();
}

FText UNorvaLabMainMenu::GetMenuSubtitle() const
{
	const UNorvaLabMenuDefinition* Definition = GetDefinition();
	return Definition ? Definition->Subtitle : FText::GetEmpty();
}

// Must agree with HandleBack, which tests the same flags in the same order. The label is empty
// when Back would do nothing.
FText UNorvaLabMainMenu::GetBackLabel() const
{
	if (bFromHub)
	{
		return NSLOCTEXT("NorvaLabMainMenu", "AllProducts", "All Products");
	}
	if (bBackExplores)
	{
		return NSLOCTEXT("NorvaLabMainMenu", "Back", "Back");
	}
	return FText::GetEmpty();
}

// Coming from the hub, Back is left to the base class. In the other cases it counts as handled,
// whether it starts exploring or does nothing.
bool UNorvaLabMainMenu::HandleBack()
{
	if (bFromHub)
	{
		return Super::HandleBack();
	}
	if (bBackExplores)
	{
		if (UNorvaLabMenuSubsystem* Menus = MenusOf(*this))
		{
			Menus->Explore();
		}
	}
	// The general main menu cannot be closed by Back.
	return true;
}

TArray<FNorvaLabMenuEntry> UNorvaLabPauseMenu::GetSourceEntries() const
{
	const UNorvaLabMenuDefinition* Definition = GetDefinition();
	return Definition ? Definition->PauseMenuEntries : TArray<FNorvaLabMenuEntry>();
}

FText UNorvaLabPauseMenu::GetMenuTitle() const
{
	const UNorvaLabMenuDefinition* Definition = GetDefinition();
	return Definition ? Definition->PauseTitle : FText::GetEmpty();
}

FText UNorvaLabPauseMenu::GetBackLabel() const { return NSLOCTEXT("NorvaLabPauseMenu", "Resume", "Resume"); }

// Lets this gamepad key close the menu as well. Repeats are ignored so that holding the key down
// does not close it, and a menu covered by another screen leaves the key to the base class.
FReply UNorvaLabPauseMenu::NativeOnKeyDown(const FGeometry& InGeometry, const FKeyEvent& InKeyEvent)
{
	if (!InKeyEvent.IsRepeat() && InKeyEvent.GetKey() == EKeys::Gamepad_Special_Right && IsTopScreen())
	{
		PlayThemeSound(ENorvaSettingsCoreUISoundRole::Back);
		RemoveFromStack();
		return FReply::Handled();
	}
	return Super::NativeOnKeyDown(InGeometry, InKeyEvent);
}
