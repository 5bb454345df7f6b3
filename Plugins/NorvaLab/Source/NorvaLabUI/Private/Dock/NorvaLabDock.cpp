/*
 * Lays the guide's widgets, the play hints and the panel over the play view as overlay layers, and
 * shows those a given layout asks for. ApplyLayout stores the layout and the view size, switches
 * and refreshes the layers and then asks for a theme pass, in which ApplyTheme places them from
 * the stored values. The start note is switched by SetStartNoteShown, but it still gives way to
 * the step card and the strip. While constructed, the dock also listens for finished steps and
 * pins the matching event in the panel's graph.
 */
#include "Dock/NorvaLabDock.h"

#include "Blueprint/WidgetTree.h"
#include "Components/Panels.h"
#include "Dock/NorvaLabKeyHint.h"
#include "Dock/NorvaLabPlayHints.h"
#include "Engine/LocalPlayer.h"
#include "Events/NorvaLabEventSubsystem.h"
#include "Guide/NorvaLabGuideChapter.h"
#include "Guide/NorvaLabGuideStep.h"
#include "Guide/NorvaLabGuideStrip.h"
#include "Guide/NorvaLabGuideSubsystem.h"
#include "Guide/NorvaLabStartNote.h"
#include "Guide/NorvaLabStepCard.h"
#include "NorvaSettingsCoreUITweens.h"
#include "Panel/NorvaLabEventGraph.h"
#include "Panel/NorvaLabPanel.h"
#include "Screens/NorvaSettingsCoreUIArea.h"

// The namespace is part of each text's localization key, so changing it would detach existing
// translations of the texts below.
#define LOCTEXT_NAMESPACE "NorvaLabPlayHints"

namespace
{
void Show(UWidget* Widget, bool bShown, ESlateVisibility Shown)
{
	if (Widget)
	{
		Widget->SetVisibility(bShown ? Shown : ESlateVisibility::Collapsed);
	}
}

template <class T>
T* AddLayer(UWidgetTree& Tree, UOverlay& Layers, const TCHAR* Name, EHorizontalAlignment Horizontal, EVerticalAlignment Vertical)
{
	T* Layer = Tree.ConstructWidget<T>(T::StaticClass(), Name);
	UOverlaySlot* Slot = Layers.AddChildToOverlay(Layer);
	Slot->SetPadding(FMargin(0.f));
	Slot->SetHorizontalAlignment(Horizontal);
	Slot->SetVerticalAlignment(Vertical);
	return Layer;
}

void SetOverlayPadding(UWidget* Widget, const FMargin& Padding)
{
	if (UOverlaySlot* Slot = Widget ? Cast<UOverlaySlot>(Widget->Slot) : nullptr)
	{
		Slot->SetPadding(Padding);
	}
}
} // namespace

UNorvaLabDock::~UNorvaLabDock() = default;

void UNorvaLabDock::BuildDefaultWidgetTree()
{
	SetVisibility(ESlateVisibility::SelfHitTestInvisible);
	UOverlay* Layers = WidgetTree->ConstructWidget<UOverlay>(UOverlay::StaticClass(), TEXT("DockLayers"));
	WidgetTree->RootWidget = Layers;
	// The dock lies over the player's screens: only its own parts take the pointer, the rest goes through.
	Layers->SetVisibility(ESlateVisibility::SelfHitTestInvisible);
	// Later layers draw on top.
	PlayStepCard = AddLayer<UNorvaLabStepCard>(*WidgetTree, *Layers, TEXT("PlayStepCard"), HAlign_Left, VAlign_Top);
	StartNote = AddLayer<UNorvaLabStartNote>(*WidgetTree, *Layers, TEXT("StartNote"), HAlign_Center, VAlign_Top);
	Hints = AddLayer<UNorvaLabPlayHints>(*WidgetTree, *Layers, TEXT("PlayHints"), HAlign_Right, VAlign_Bottom);
	Panel = AddLayer<UNorvaLabPanel>(*WidgetTree, *Layers, TEXT("Panel"), HAlign_Fill, VAlign_Bottom);
	Strip = AddLayer<UNorvaLabGuideStrip>(*WidgetTree, *Layers, TEXT("GuideStrip"), HAlign_Fill, VAlign_Bottom);
	for (UWidget* Layer : {static_cast<UWidget*>(PlayStepCard.Get()), static_cast<UWidget*>(StartNote.Get()), static_cast<UWidget*>(Hints.Get()),
			 static_cast<UWidget*>(Panel.Get()), static_cast<UWidget*>(Strip.Get())})
	{
		// No layer shows until ApplyLayout or SetStartNoteShown asks for it.
		Layer->SetVisibility(ESlateVisibility::Collapsed);
	}
}

void UNorvaLabDock::NativeConstruct()
{
	Super::NativeConstruct();
	for (UNorvaSettingsCoreUIUserWidget* Layer : {static_cast<UNorvaSettingsCoreUIUserWidget*>(PlayStepCard.Get()),
			 static_cast<UNorvaSettingsCoreUIUserWidget*>(StartNote.Get()), static_cast<UNorvaSettingsCoreUIUserWidget*>(Hints.Get()),
			 static_cast<UNorvaSettingsCoreUIUserWidget*>(Panel.Get()), static_cast<UNorvaSettingsCoreUIUserWidget*>(Strip.Get())})
	{
		if (Layer)
		{
			Layer->SetOwningPlayerIndex(OwningPlayerIndex);
		}
	}
	// NativeConstruct can run more than once for the same widget, and the valid handle prevents a
	// second binding. If no guide was found, the next construct tries again.
	if (!StepDoneHandle.IsValid())
	{
		if (UNorvaLabGuideSubsystem* Guide = UNorvaLabGuideSubsystem::Get(GetOwningLocalPlayerOfWidget()))
		{
			BoundGuide = Guide;
			StepDoneHandle = Guide->OnStepDone.AddUObject(this, &UNorvaLabDock::HandleStepDone);
		}
	}
}

void UNorvaLabDock::NativeDestruct()
{
	// Unbinds from the subsystem that was bound and does not look it up again, as the player may
	// be gone by now. Resetting the handle lets a later NativeConstruct bind anew.
	if (UNorvaLabGuideSubsystem* Guide = Cast<UNorvaLabGuideSubsystem>(BoundGuide.Get()))
	{
		Guide->OnStepDone.Remove(StepDoneHandle);
	}
	BoundGuide.Reset();
	StepDoneHandle.Reset();
	FNorvaSettingsCoreUITweens::StopAll(this, true);
	Super::NativeDestruct();
}

void UNorvaLabDock::HandleStepDone(UNorvaLabGuideChapter* Chapter, int32 StepIndex)
{
	// The panel shows the event the finished step was about, when the player's records hold it.
	UNorvaLabEventGraph* Graph = Panel ? Panel->Graph.Get() : nullptr;
	const UNorvaLabGuideStep* Step = Chapter && Chapter->Steps.IsValidIndex(StepIndex) ? Chapter->Steps[StepIndex].Get() : nullptr;
	ULocalPlayer* Player = GetOwningLocalPlayerOfWidget();
	const UNorvaLabEventSubsystem* Events = Player ? UNorvaLabEventSubsystem::Get(Player) : nullptr;
	FName Owner;
	FName Member;
	// GetCard comes last because it needs a valid Step, and it fills the Owner and Member compared
	// below.
	if (!Graph || !Step || !Events || !Step->GetCard(Owner, Member))
	{
		return;
	}
	for (const FNorvaLabEventRecord& Record : Events->GetRecords(Player->GetLocalPlayerIndex()))
	{
		if (Record.Owner == Owner && Record.Member == Member)
		{
			// The first match in the order of GetRecords is pinned. Without a match the graph
			// stays as it was.
			Graph->PinRecord(Record.Serial);
			return;
		}
	}
}

void UNorvaLabDock::ApplyLayout(const FNorvaLabDockLayout& InLayout, const FVector2D& InViewSize)
{
	// Both are stored first, since ApplyTheme and SetStartNoteShown work from the stored values.
	Layout = InLayout;
	ViewSize = InViewSize;
	Show(PlayStepCard, Layout.bShowStepCard, ESlateVisibility::SelfHitTestInvisible);
	// HitTestInvisible keeps the hints and their children from taking the pointer. The other
	// layers here let their children take it.
	Show(Hints, Layout.bShowHints, ESlateVisibility::HitTestInvisible);
	Show(Strip, Layout.bShowStrip, ESlateVisibility::SelfHitTestInvisible);
	Show(Panel, Layout.bShowPanel, ESlateVisibility::SelfHitTestInvisible);

	if (UNorvaLabKeyHint* PanelHint = Hints ? Hints->GetPanelHint() : nullptr)
	{
		PanelHint->SetKey(ENorvaLabHintKey::Lab, Layout.bShowPanel ? LOCTEXT("Close", "Close") : LOCTEXT("Panel", "Panel"));
		Show(PanelHint, Layout.bShowPanelHint, ESlateVisibility::HitTestInvisible);
	}
	if (Strip && Layout.bShowStrip)
	{
		// The strip gets all its values first, so the one Refresh at the end sees them together.
		Strip->SetShowPanelHint(Layout.bShowStripPanelHint);
		Strip->SetShowNextChoice(Layout.bShowNextChoice);
		Strip->SetInPlay(Layout.bStripInPlay);
		Strip->SetStripHeight(Layout.StripHeight);
		Strip->Refresh();
	}
	if (Panel && Layout.bShowPanel)
	{
		// The panel's own theme pass runs only when its height has changed, not for each layout.
		if (FMath::Abs(Panel->PanelHeight - Layout.PanelHeight) > 1e-8f)
		{
			Panel->PanelHeight = Layout.PanelHeight;
			Panel->RefreshTheme();
		}
		Panel->UpdateGuideButton();
		Panel->RefreshValueCard();
		if (UNorvaLabEventGraph* Graph = Panel->Graph)
		{
			Graph->Refresh();
		}
	}
	if (PlayStepCard && Layout.bShowStepCard)
	{
		PlayStepCard->Refresh();
	}
	// While the note fades out the flag is already false, so a new layout leaves its visibility to
	// the end of the fade.
	if (StartNote && bStartNoteShown)
	{
		Show(StartNote, Layout.bShowHints && !Layout.bShowStepCard && !Layout.bShowStrip, ESlateVisibility::HitTestInvisible);
	}
	RefreshTheme();
}

void UNorvaLabDock::SetStartNoteShown(bool bShow)
{
	// A repeated call with the same value ends here and does not start the fade over.
	if (!StartNote || bShow == bStartNoteShown)
	{
		return;
	}
	bStartNoteShown = bShow;
	const FName Channel(TEXT("StartNote"));
	if (bShow)
	{
		// A hide still fading out must not collapse the note it gives way to.
		FNorvaSettingsCoreUITweens::Stop(this, Channel, false);
		StartNote->Refresh();
		StartNote->SetRenderOpacity(1.f);
		Show(StartNote, Layout.bShowHints && !Layout.bShowStepCard && !Layout.bShowStrip, ESlateVisibility::HitTestInvisible);
		// The tween list scales its fades by the theme's motion.
		FNorvaSettingsCoreUITweens::TweenOpacity(StartNote, 0.f, 1.f, 0.18f, ENorvaSettingsCoreUIEase::QuadOut);
		return;
	}
	// Starts from the current opacity, so a note hidden halfway through its fade in does not jump
	// to full first.
	FNorvaSettingsCoreUITweens::TweenOpacity(StartNote, StartNote->GetRenderOpacity(), 0.f, 0.3f, ENorvaSettingsCoreUIEase::QuadOut);
	// A delay is not scaled by the list: scale it here so the note goes when the fade ends.
	const float Seconds = GetThemeView().ScaleDuration(0.3f);
	TWeakObjectPtr<UNorvaLabStartNote> WeakNote(StartNote);
	// The note has to stay visible until the fade is over, so collapsing it waits on a named
	// channel, which a new show can stop.
	FNorvaSettingsCoreUITweens::Tween(this, Channel, Seconds, [WeakNote]() {
		if (UNorvaLabStartNote* Note = WeakNote.Get())
		{
			Note->SetVisibility(ESlateVisibility::Collapsed);
		}
	});
}

void UNorvaLabDock::ApplyTheme(const FNorvaSettingsCoreUIThemeView& View)
{
	if (!bTreeBuilt)
	{
		return;
	}
	const FNorvaSettingsCoreUISizes& S = View.GetSizes();
	const float D = View.DensityScale;
	// The layout region is centred, so half of the spare width lies on each side: a view 3440 wide
	// with a region of 2560 gives a Side of 440. An empty view gives 0.
	const FNorvaSettingsCoreUIArea Area = NorvaSettingsCoreUI::MakeArea(ViewSize, S.MaxLayoutAspect, 0.f);
	// On a view wider than the layout region the step card moves in with the region.
	const float Side = Area.Size.X > 0.0 && Area.Size.Y > 0.0 ? FMath::Max(float(ViewSize.X - Area.RegionWidth) * 0.5f, 0.f) : 0.f;
	const bool bNarrow = Area.Width == ENorvaSettingsCoreUIWidthClass::Narrow || Area.Width == ENorvaSettingsCoreUIWidthClass::Tiny;
	// The note is centred by its slot and needs side padding only on narrow views, where its text
	// could otherwise touch the edges.
	const float NoteSide = bNarrow ? S.Space4 * D : 0.f;
	// Lifts the hints above strip and panel: at density 1, heights of 64 and 300 give 364, and
	// with the 48 below that makes 412 from the bottom. The heights are used without asking
	// whether the parts are shown, so a layout has to give zero for a hidden one.
	const float Below = Layout.bShowHints ? Layout.StripHeight + Layout.PanelHeight : 0.f;
	SetOverlayPadding(PlayStepCard, FMargin(Side + S.ScreenMargin.Left, S.ScreenMargin.Top, 0.f, 0.f));
	SetOverlayPadding(StartNote, FMargin(NoteSide, 96.f * D, NoteSide, 0.f));
	SetOverlayPadding(Hints, FMargin(0.f, 0.f, Side + 48.f * D, 48.f * D + Below));
	// The panel sits on top of the strip.
	SetOverlayPadding(Panel, FMargin(0.f, 0.f, 0.f, Layout.StripHeight));
}

#undef LOCTEXT_NAMESPACE
