/*
 * Keeps a right-aligned, wrapping bar of prompts in step with a list of entries and the player's
 * current input device. SetPrompts matches widgets to entries by Id, RebuildPrompts fills them
 * with keys and labels for the device, and LayoutLines decides which ones fit. The prompt widgets
 * are children of the shelf, while the wrap panel holds portals that target them. Entries,
 * Prompts, PromptIds and PromptPortals are parallel arrays, so after a sync one index means the
 * same entry in all four.
 */
#include "Widgets/NorvaSettingsCoreUIPromptBar.h"

#include "Blueprint/WidgetTree.h"
#include "Components/Panels.h"
#include "Glyphs/NorvaSettingsCoreUIGlyphTypes.h"
#include "NorvaSettingsCoreInputDeviceSubsystem.h"
#include "Widgets/NorvaSettingsCoreUIPortal.h"
#include "Widgets/NorvaSettingsCoreUIPrompt.h"
#include "Widgets/NorvaSettingsCoreUIShelf.h"
#include "Widgets/NorvaSettingsCoreUIWidgetHelpers.h"

namespace
{
/**
 * Lines needed to place the widths in order: the first opens a line; each further one joins
 * the line, after the gap when the line is not empty, unless that would pass the width.
 */
int32 CountGreedyLines(const TArray<float>& Widths, float Gap, float Width)
{
	// An empty list still counts as one line.
	int32 Count = 1;
	float Line = 0.f;
	bool bFirst = true;
	for (const float Each : Widths)
	{
		if (bFirst)
		{
			Line = Each;
			bFirst = false;
			continue;
		}
		// With widths 100, 80 and 60, a gap of 10 and a limit of 200, the second joins at 190, the
		// third would reach 260 and opens line two, so the result is 2.
		const float Joined = Line + (Line > 0.f ? Gap : 0.f) + Each;
		// A line that is still zero wide is not broken, so an item wider than the limit does not
		// leave an empty line before it.
		if (Line > 0.f && Joined > Width)
		{
			++Count;
			Line = Each;
		}
		else
		{
			Line = Joined;
		}
	}
	return Count;
}

/** The prompt's desired width after a layout pass; a collapsed one is shown for the measure and collapsed again. */
float MeasurePrompt(UNorvaSettingsCoreUIPrompt* Prompt)
{
	const ESlateVisibility Was = Prompt->GetVisibility();
	if (Was == ESlateVisibility::Collapsed)
	{
		Prompt->SetVisibility(ESlateVisibility::Visible);
	}
	// Makes sure a Slate widget exists, as the layout pass has nothing to measure without one.
	Prompt->TakeWidget();
	Prompt->ForceLayoutPrepass();
	const float Width = float(Prompt->GetDesiredSize().X);
	if (Was == ESlateVisibility::Collapsed)
	{
		Prompt->SetVisibility(Was);
	}
	return Width;
}
} // namespace

// The bar's own area lets the pointer through to what lies behind it, while the prompts inside can
// still be clicked.
UNorvaSettingsCoreUIPromptBar::UNorvaSettingsCoreUIPromptBar() { Visibility = ESlateVisibility::SelfHitTestInvisible; }

// Lays the wrap panel over the shelf in one overlay. The shelf owns the prompts and the wrap panel
// receives only portals, so prompts can be reordered without being moved to another parent.
void UNorvaSettingsCoreUIPromptBar::BuildDefaultWidgetTree()
{
	UOverlay* Root = WidgetTree->ConstructWidget<UOverlay>(UOverlay::StaticClass(), FName("PromptRoot"));
	Root->SetVisibility(ESlateVisibility::SelfHitTestInvisible);
	PromptShelf = WidgetTree->ConstructWidget<UNorvaSettingsCoreUIShelf>(UNorvaSettingsCoreUIShelf::StaticClass(), FName("PromptShelf"));
	Root->AddChildToOverlay(PromptShelf)->SetPadding(FMargin(0.f));
	UWrapBox* Wrap = WidgetTree->ConstructWidget<UWrapBox>(UWrapBox::StaticClass(), FName("PromptPanel"));
	Wrap->SetHorizontalAlignment(HAlign_Right);
	Wrap->SetVisibility(ESlateVisibility::SelfHitTestInvisible);
	Root->AddChildToOverlay(Wrap)->SetPadding(FMargin(0.f));
	PromptPanel = Wrap;
	WidgetTree->RootWidget = Root;
}

void UNorvaSettingsCoreUIPromptBar::NativeConstruct()
{
	Super::NativeConstruct();
	Subscribe();
	// The device may have changed while the bar was not listening, so the keys are worked out
	// again.
	RebuildPrompts();
}

void UNorvaSettingsCoreUIPromptBar::NativeDestruct()
{
	Unsubscribe();
	Super::NativeDestruct();
}

void UNorvaSettingsCoreUIPromptBar::Subscribe()
{
	UNorvaSettingsCoreInputDeviceSubsystem* Now = UNorvaSettingsCoreInputDeviceSubsystem::Get(GetOwningLocalPlayerOfWidget());
	// Already bound to this subsystem: binding again would run RebuildPrompts twice per change.
	if (Now == Devices.Get() && DevicesHandle.IsValid())
	{
		return;
	}
	Unsubscribe();
	if (Now)
	{
		Devices = Now;
		// The weak binding does not run after the bar is destroyed; the handle is kept so that
		// Unsubscribe can remove exactly this one.
		DevicesHandle = Now->OnInputStateChanged.AddWeakLambda(this, [this] { RebuildPrompts(); });
	}
}

void UNorvaSettingsCoreUIPromptBar::Unsubscribe()
{
	// The subsystem may already be gone, in which case there is nothing to unbind and just the
	// stored state is cleared.
	if (UNorvaSettingsCoreInputDeviceSubsystem* Old = Devices.Get())
	{
		Old->OnInputStateChanged.Remove(DevicesHandle);
	}
	Devices.Reset();
	DevicesHandle.Reset();
}

void UNorvaSettingsCoreUIPromptBar::SetPrompts(const TArray<FNorvaSettingsCoreUIPromptEntry>& InPrompts)
{
	Entries = InPrompts;
	// Widgets have to match the new entries first, because RebuildPrompts pairs the two by index.
	SyncPromptWidgets();
	RebuildPrompts();
}

// Finds a widget for each Id among the current prompts, then among the parked ones, and builds one
// as a last resort. Going from A, B to B, C keeps B, builds C and parks A; a later list with A
// gets the parked widget back.
void UNorvaSettingsCoreUIPromptBar::SyncPromptWidgets()
{
	if (!PromptPanel)
	{
		return;
	}
	TArray<FName> Ids;
	for (const FNorvaSettingsCoreUIPromptEntry& Entry : Entries)
	{
		Ids.Add(Entry.Id);
	}
	// Same Ids in the same order: labels, keys or states may differ, but RebuildPrompts applies
	// those without touching the widgets.
	if (Ids == PromptIds && Prompts.Num() == Ids.Num() && PromptPortals.Num() == Prompts.Num())
	{
		return;
	}
	// Working copies: a widget that is reused is cleared from them, so what remains after the loop
	// is no longer needed.
	TArray<UNorvaSettingsCoreUIPrompt*> Kept = Prompts;
	TArray<FName> KeptIds = PromptIds;
	TArray<UNorvaSettingsCoreUIPrompt*> Next;
	for (const FName& Id : Ids)
	{
		const int32 Found = KeptIds.Find(Id);
		// The null check also covers an entry whose Id is None, which could otherwise match a
		// place already marked as used.
		if (Found != INDEX_NONE && Kept[Found])
		{
			Next.Add(Kept[Found]);
			// Each widget serves one entry; a repeated Id gets a widget of its own.
			KeptIds[Found] = NAME_None;
			Kept[Found] = nullptr;
			continue;
		}
		const int32 Parked = ParkedIds.Find(Id);
		if (Parked != INDEX_NONE)
		{
			UNorvaSettingsCoreUIPrompt* Back = ParkedPrompts[Parked];
			ParkedIds.RemoveAt(Parked);
			ParkedPrompts.RemoveAt(Parked);
			NorvaSettingsCoreUI::EnsureChild(PromptShelf, Back);
			Next.Add(Back);
			continue;
		}
		UClass* Class = PromptClass.Get() ? PromptClass.Get() : UNorvaSettingsCoreUIPrompt::StaticClass();
		UNorvaSettingsCoreUIPrompt* Prompt = WidgetTree->ConstructWidget<UNorvaSettingsCoreUIPrompt>(Class);
		if (!Prompt)
		{
			Prompt = WidgetTree->ConstructWidget<UNorvaSettingsCoreUIPrompt>(UNorvaSettingsCoreUIPrompt::StaticClass());
		}
		// The Id is captured once for the widget's whole life. That is why widgets are reused for
		// the same Id alone: with another Id, a click would report the wrong prompt.
		Prompt->OnPromptClickedNative.AddWeakLambda(this, [this, Id] { HandlePromptClicked(Id); });
		NorvaSettingsCoreUI::EnsureChild(PromptShelf, Prompt);
		Next.Add(Prompt);
	}
	// Prompts of Ids that went away leave the shelf with their glyphs' bindings and listeners;
	// one per Id waits for the Id to come back, so the shelf holds only live prompts.
	for (int32 Index = 0; Index < Kept.Num(); ++Index)
	{
		UNorvaSettingsCoreUIPrompt* Orphan = Kept[Index];
		if (!Orphan)
		{
			continue;
		}
		Orphan->RemoveFromParent();
		Orphan->ReleaseSlateResources(true);
		// Going from A, A to A leaves one spare widget, which is not parked because A is still in
		// use.
		if (!ParkedIds.Contains(KeptIds[Index]) && !Ids.Contains(KeptIds[Index]))
		{
			ParkedIds.Add(KeptIds[Index]);
			ParkedPrompts.Add(Orphan);
		}
	}
	Prompts = Next;
	PromptIds = Ids;

	// Portals carry no Id, so the panel just needs the right number of them; spare ones are let go
	// from the end.
	while (PromptPortals.Num() < Prompts.Num())
	{
		UNorvaSettingsCoreUIPortal* Portal = WidgetTree->ConstructWidget<UNorvaSettingsCoreUIPortal>(UNorvaSettingsCoreUIPortal::StaticClass());
		PromptPanel->AddChild(Portal);
		PromptPortals.Add(Portal);
	}
	while (PromptPortals.Num() > Prompts.Num())
	{
		UNorvaSettingsCoreUIPortal* Portal = PromptPortals.Pop();
		Portal->SetTarget(nullptr);
		Portal->RemoveFromParent();
	}
	for (int32 Index = 0; Index < Prompts.Num(); ++Index)
	{
		// Reordering entries comes down to retargeting, as the portal at each place stays where it
		// is.
		PromptPortals[Index]->SetTarget(Prompts[Index]);
	}
}

void UNorvaSettingsCoreUIPromptBar::RebuildPrompts()
{
	const ENorvaSettingsCoreInputMethod Method = GetInputMethod();
	const bool bGamepad = Method == ENorvaSettingsCoreInputMethod::Gamepad;
	const ENorvaSettingsCoreUIGlyphFamily Family = NorvaSettingsCoreUI::ToGlyphFamily(GetGamepadFamily());
	for (int32 Index = 0; Index < Entries.Num() && Index < Prompts.Num(); ++Index)
	{
		const FNorvaSettingsCoreUIPromptEntry& Entry = Entries[Index];
		UNorvaSettingsCoreUIPrompt* Prompt = Prompts[Index];
		Prompt->SetOwningPlayerIndex(OwningPlayerIndex);
		// Must come before SetPrompt, which passes the stored second key on to its glyph.
		Prompt->SetSecondKey(bGamepad ? Entry.SecondGamepadKey : Entry.SecondKeyboardKey);
		// An empty list releases room that was reserved earlier.
		Prompt->SetReservedLabels(bReservePlaces ? Entry.ReservedLabels : TArray<FText>());
		Prompt->SetPrompt(bGamepad ? Entry.GamepadKey : Entry.KeyboardKey, Entry.Label, Family);
		Prompt->SetPromptEnabled(Entry.bEnabled);
		Prompt->SetTouchLayout(Method == ENorvaSettingsCoreInputMethod::Touch);
	}
	// Comes last because it measures the prompts, whose labels and layout have just changed.
	LayoutLines();
}

// An entry without a label still counts when it keeps its place; LayoutLines then hides it but
// leaves its room.
bool UNorvaSettingsCoreUIPromptBar::IsEntryShown(int32 Index) const
{
	return Entries.IsValidIndex(Index) && (!Entries[Index].Label.IsEmpty() || (bReservePlaces && Entries[Index].bKeepPlace));
}

float UNorvaSettingsCoreUIPromptBar::GetPromptGap(const FNorvaSettingsCoreUIThemeView& View) const
{
	const bool bTouch = GetInputMethod() == ENorvaSettingsCoreInputMethod::Touch;
	// The prompts' own padding already separates their contents, so the gap supplies the rest.
	// With Space5 at 24 and padding of 20 it is 4; in touch the padding is twice Space5, so the
	// gap falls to 0.
	return FMath::Max(View.GetSizes().Space5 * View.DensityScale - UNorvaSettingsCoreUIPrompt::GetBackgroundPadding(View, bTouch), 0.f);
}

// Shows all eligible prompts, drops the least important until the rest fit into MaxLines, then
// applies the final visibility to prompts and portals together.
void UNorvaSettingsCoreUIPromptBar::LayoutLines()
{
	HiddenPromptIds.Empty();
	TArray<int32> Shown;
	for (int32 Index = 0; Index < Prompts.Num() && Index < Entries.Num(); ++Index)
	{
		if (IsEntryShown(Index))
		{
			Shown.Add(Index);
			Prompts[Index]->SetVisibility(ESlateVisibility::Visible);
			if (PromptPortals.IsValidIndex(Index))
			{
				PromptPortals[Index]->SetVisibility(ESlateVisibility::SelfHitTestInvisible);
			}
		}
	}
	const FNorvaSettingsCoreUIThemeView View = GetThemeView();
	const float Gap = GetPromptGap(View);
	UWrapBox* Wrap = Cast<UWrapBox>(PromptPanel);
	if (Wrap)
	{
		Wrap->SetInnerSlotPadding(FVector2D(Gap, View.GetSizes().Space2 * View.DensityScale));
		// A width of zero means no limit is known: no explicit wrap size is set and no prompt is
		// dropped.
		Wrap->SetExplicitWrapSize(AvailableWidth > 0.f);
		if (AvailableWidth > 0.f)
		{
			Wrap->SetWrapSize(AvailableWidth);
		}
	}
	if (Wrap && AvailableWidth > 0.f)
	{
		// Runs parallel to Shown, so both lose the same place when a prompt is dropped.
		TArray<float> Widths;
		for (const int32 Index : Shown)
		{
			Widths.Add(MeasurePrompt(Prompts[Index]));
		}
		while (Shown.Num() > 0 && CountGreedyLines(Widths, Gap, AvailableWidth) > MaxLines)
		{
			// The least important goes first; of equals, the later one.
			int32 Drop = INDEX_NONE;
			for (int32 Place = 0; Place < Shown.Num(); ++Place)
			{
				const FNorvaSettingsCoreUIPromptEntry& Entry = Entries[Shown[Place]];
				// Drop is a place in Shown, not an entry index. For priorities 5, 2, 2 it moves
				// from place 0 to 1 to 2, so the last one goes.
				if (!Entry.bAlwaysShown && (Drop == INDEX_NONE || Entry.Priority <= Entries[Shown[Drop]].Priority))
				{
					Drop = Place;
				}
			}
			// Only prompts marked as always shown remain, so the bar accepts more lines than
			// MaxLines.
			if (Drop == INDEX_NONE)
			{
				break;
			}
			HiddenPromptIds.Add(Entries[Shown[Drop]].Id);
			Shown.RemoveAt(Drop);
			Widths.RemoveAt(Drop);
		}
	}
	for (int32 Index = 0; Index < Prompts.Num(); ++Index)
	{
		const bool bShown = Shown.Contains(Index);
		// Shown holds valid entry indices, so testing bShown first also keeps this read in range.
		const bool bKeptPlace = bShown && Entries[Index].Label.IsEmpty();
		Prompts[Index]->SetVisibility(!bShown ? ESlateVisibility::Collapsed : bKeptPlace ? ESlateVisibility::Hidden : ESlateVisibility::Visible);
		if (PromptPortals.IsValidIndex(Index))
		{
			PromptPortals[Index]->SetVisibility(bShown ? ESlateVisibility::SelfHitTestInvisible : ESlateVisibility::Collapsed);
		}
	}
}

// Lines needed at a given width if no prompt were dropped. MaxLines plays no part and the set of
// shown prompts stays as it is.
int32 UNorvaSettingsCoreUIPromptBar::CountLines(float Width)
{
	if (Width <= 0.f)
	{
		return 1;
	}
	TArray<float> Widths;
	for (int32 Index = 0; Index < Prompts.Num(); ++Index)
	{
		if (IsEntryShown(Index))
		{
			Widths.Add(MeasurePrompt(Prompts[Index]));
		}
	}
	return CountGreedyLines(Widths, GetPromptGap(GetThemeView()), Width);
}

void UNorvaSettingsCoreUIPromptBar::SetMaxLines(int32 InMaxLines)
{
	if (NorvaSettingsCoreUI::SetIfChanged(MaxLines, FMath::Max(InMaxLines, 1)))
	{
		LayoutLines();
	}
}

void UNorvaSettingsCoreUIPromptBar::SetAvailableWidth(float InWidth)
{
	const float Width = FMath::Max(InWidth, 0.f);
	// Changes of up to half a unit are ignored, which avoids measuring all prompts again for
	// rounding differences.
	if (FMath::Abs(Width - AvailableWidth) > 0.5f)
	{
		AvailableWidth = Width;
		LayoutLines();
	}
}

UNorvaSettingsCoreUIPrompt* UNorvaSettingsCoreUIPromptBar::FindPrompt(FName PromptId) const
{
	const int32 Index = PromptIds.Find(PromptId);
	return Index != INDEX_NONE && Index < Prompts.Num() ? Prompts[Index] : nullptr;
}

// Stricter than IsEntryShown: a place kept for an empty label does not count, nor does a prompt
// dropped for lack of room.
bool UNorvaSettingsCoreUIPromptBar::IsPromptShown(FName PromptId) const
{
	const int32 Index = PromptIds.Find(PromptId);
	return Index != INDEX_NONE && Index < Entries.Num() && !Entries[Index].Label.IsEmpty() && !HiddenPromptIds.Contains(PromptId);
}

void UNorvaSettingsCoreUIPromptBar::HandlePromptClicked(FName PromptId)
{
	OnPromptClickedNative.Broadcast(PromptId);
	OnPromptClickedDynamic.Broadcast(PromptId);
}
