/*
 * Shows short notification messages as a stack of toasts, newest first, over a settings screen.
 * Adding a toast builds its widget, stores it and its remaining seconds at index 0 of two parallel
 * arrays, and gives it a portal in the visible column. A core ticker counts the seconds down while
 * at least one toast is live. An expired toast is marked as leaving, plays its exit and is removed
 * only when that ends. The column's position comes from a calculation over the screen's occupied
 * rectangles, repeated by the ticker, so the stack moves when the screen's parts do.
 */
#include "Screens/NorvaSettingsCoreUIToast.h"

#include "Algo/Sort.h"
#include "Blueprint/WidgetTree.h"
#include "Components/Border.h"
#include "Components/Panels.h"
#include "Components/TextBlock.h"
#include "Icons/NorvaSettingsCoreUIIcon.h"
#include "Misc/StringUtils.h"
#include "NorvaSettingsCoreUISettings.h"
#include "NorvaSettingsCoreUITweens.h"
#include "Screens/NorvaSettingsCoreUIHost.h"
#include "Theme/NorvaSettingsCoreUIThemeLibrary.h"
#include "Widgets/NorvaSettingsCoreUIPortal.h"
#include "Widgets/NorvaSettingsCoreUIShadow.h"
#include "Widgets/NorvaSettingsCoreUIShelf.h"
#include "Widgets/NorvaSettingsCoreUIText.h"
#include "Widgets/NorvaSettingsCoreUIWidgetFunctions.h"

#define LOCTEXT_NAMESPACE "NorvaSettingsCoreUIToastLayer"

// --- Toast ---

UNorvaSettingsCoreUIToast::UNorvaSettingsCoreUIToast() { SetIsFocusable(false); }

// The status icon depends on Options.Kind but is picked in ApplyTheme, so the theme refresh must
// follow the assignment for a new kind to show.
void UNorvaSettingsCoreUIToast::SetOptions(const FNorvaSettingsCoreUIToastOptions& InOptions)
{
	Options = InOptions;
	if (MessageText)
	{
		MessageText->SetText(Options.Message);
	}
	RefreshTheme();
}

// Reading time grows with the message: two seconds plus a fifteenth of a second per code point,
// never below the minimum. With a minimum of 5, a 60-character message gets 2 + 4 = 6 seconds,
// while a 15-character one computes to 3 and is raised to 5.
float UNorvaSettingsCoreUIToast::ComputeDisplaySeconds(const FText& Message, float MinimumSeconds)
{
	const FString Display = Message.ToString();
	const float Characters = float(StringUtils::CodePointCount(*Display));
	return FMath::Max(MinimumSeconds, 2.f + Characters * 0.06666667f);
}

// Uses the same formula and theme minimum as AddToast, so it gives the full duration for the
// current options, not the time left; the layer's GetLifetime gives that.
float UNorvaSettingsCoreUIToast::GetDisplaySeconds() const
{
	return ComputeDisplaySeconds(Options.Message, GetThemeView().GetBehaviour().ToastSeconds);
}

// Nests size box, shadow, border and row, with the icon and message inside the row. Only the parts
// ApplyTheme has to restyle are kept in members; sizes, paddings and colours are left for it to
// set.
void UNorvaSettingsCoreUIToast::BuildDefaultWidgetTree()
{
	WidthBox = WidgetTree->ConstructWidget<USizeBox>(USizeBox::StaticClass(), FName("WidthBox"));
	WidgetTree->RootWidget = WidthBox;
	UNorvaSettingsCoreUIShadow* Shadow = WidgetTree->ConstructWidget<UNorvaSettingsCoreUIShadow>(UNorvaSettingsCoreUIShadow::StaticClass(), FName("PanelShadow"));
	Shadow->SetElevation(3);
	WidthBox->AddChild(Shadow);
	Panel = WidgetTree->ConstructWidget<UBorder>(UBorder::StaticClass(), FName("Panel"));
	Shadow->SetContent(Panel);
	UHorizontalBox* Row = WidgetTree->ConstructWidget<UHorizontalBox>(UHorizontalBox::StaticClass(), FName("ToastRow"));
	Panel->SetContent(Row);
	StatusIcon = WidgetTree->ConstructWidget<UNorvaSettingsCoreUIIcon>(UNorvaSettingsCoreUIIcon::StaticClass(), FName("StatusIcon"));
	NorvaSettingsCoreUI::AddToHorizontalBox(Row, StatusIcon, FMargin(0.f), ESlateSizeRule::Automatic, HAlign_Left, VAlign_Top);
	MessageBox = WidgetTree->ConstructWidget<USizeBox>(USizeBox::StaticClass(), FName("MessageBox"));
	NorvaSettingsCoreUI::AddToHorizontalBox(Row, MessageBox, FMargin(0.f), ESlateSizeRule::Fill, HAlign_Fill, VAlign_Center);
	UNorvaSettingsCoreUIText* Text = WidgetTree->ConstructWidget<UNorvaSettingsCoreUIText>(UNorvaSettingsCoreUIText::StaticClass(), FName("MessageText"));
	// Wrapping and the multiline ellipsis work together with the maximum height that ApplyTheme
	// puts on MessageBox: text past that height is cut with an ellipsis instead of growing the
	// toast.
	Text->SetAutoWrapText(true);
	Text->SetTextOverflowPolicy(ETextOverflowPolicy::MultilineEllipsis);
	Text->SetClipping(EWidgetClipping::OnDemand);
	MessageBox->AddChild(Text);
	MessageText = Text;
}

void UNorvaSettingsCoreUIToast::ApplyTheme(const FNorvaSettingsCoreUIThemeView& View)
{
	const float D = View.DensityScale;
	const FNorvaSettingsCoreUISizes& Sizes = View.GetSizes();
	if (WidthBox)
	{
		WidthBox->SetWidthOverride(Sizes.ToastWidth * D);
	}
	if (Panel)
	{
		// High contrast replaces the invisible zero-width border with a two-unit outline, so the
		// toast's edge does not depend on its shadow or surface colour.
		const bool bContrast = View.bHighContrast;
		NorvaSettingsCoreUI::StyleBorder(Panel, View, ENorvaSettingsCoreUIRadius::Large, View.GetColor(ENorvaSettingsCoreUIColorRole::SurfaceRaised),
			bContrast ? View.GetColor(ENorvaSettingsCoreUIColorRole::Outline) : FLinearColor::Transparent, bContrast ? 2.f : 0.f);
		Panel->SetPadding(FMargin(20.f * D, 16.f * D));
	}
	if (StatusIcon)
	{
		switch (Options.Kind)
		{
		case ENorvaSettingsCoreUIToastKind::Success:
			StatusIcon->SetIcon(ENorvaSettingsCoreUIIcon::Check);
			StatusIcon->SetColorRole(ENorvaSettingsCoreUIColorRole::Success);
			break;
		case ENorvaSettingsCoreUIToastKind::Warning:
			StatusIcon->SetIcon(ENorvaSettingsCoreUIIcon::Warning);
			StatusIcon->SetColorRole(ENorvaSettingsCoreUIColorRole::Warning);
			break;
		// A kind without its own case falls back to the info look, so a newly added enum value
		// still gets an icon.
		default:
			StatusIcon->SetIcon(ENorvaSettingsCoreUIIcon::Info);
			StatusIcon->SetColorRole(ENorvaSettingsCoreUIColorRole::Accent);
			break;
		}
		if (UHorizontalBoxSlot* IconSlot = Cast<UHorizontalBoxSlot>(StatusIcon->Slot))
		{
			IconSlot->SetPadding(FMargin(0.f, 0.f, Sizes.Space3 * D, 0.f));
		}
	}
	NorvaSettingsCoreUI::StyleText(MessageText, View, ENorvaSettingsCoreUITextRole::Body, ENorvaSettingsCoreUIColorRole::Text);
	if (MessageBox)
	{
		// Caps the message at three lines of the body font, measured with the theme's line height,
		// so the cap follows font and density changes.
		const FSlateFontInfo Body = View.GetFont(ENorvaSettingsCoreUITextRole::Body);
		MessageBox->SetMaxDesiredHeight(NorvaSettingsCoreUI::GetLinesHeight(Body, View.GetTextStyle(ENorvaSettingsCoreUITextRole::Body).LineHeight, 3));
	}
}

// --- Placement ---

FNorvaSettingsCoreUIToastPlacement FNorvaSettingsCoreUIToastPlacement::Compute(
	const TArray<FNorvaSettingsCoreUIScreenPartRect>& Rects, float Width, float ColumnHeight, float A, float ToastWidth, float Density)
{
	FNorvaSettingsCoreUIToastPlacement Result;
	// The default position is the top right corner, inset by A. It is also the answer when the
	// width is not yet known or no rectangles were reported.
	Result.Margin = FMargin(0.f, A, A, 0.f);
	if (Width <= 0.f || Rects.Num() == 0)
	{
		return Result;
	}
	const float H = ColumnHeight;
	// G is the left edge of the default toast column, with a spare A on its left. With Width 1920,
	// A 20 and ToastWidth 400, G is 1480, so a part ending at 1480 or further left does not
	// collide.
	const float G = Width - 2.f * A - ToastWidth;
	// The band is the vertical strip the stack occupies, from A down to H. The comparisons are
	// strict, so parts that merely touch an edge do not count.
	const auto InBand = [H, A](const FSlateRect& R) { return R.Top < H && R.Bottom > A; };
	const auto InColumn = [Width, G](const FSlateRect& R) { return R.Left < Width && R.Right > G; };
	if (!Rects.ContainsByPredicate([&](const FNorvaSettingsCoreUIScreenPartRect& Part) { return InColumn(Part.Rect) && InBand(Part.Rect); }))
	{
		return Result;
	}

	// The default spot is blocked, so look for the widest free horizontal gap. Parts crossing the
	// band are reduced to left and right ends, clamped to the width so that off-screen portions
	// cannot distort the gaps.
	TArray<TPair<float, float>> Spans;
	for (const FNorvaSettingsCoreUIScreenPartRect& Part : Rects)
	{
		if (InBand(Part.Rect))
		{
			Spans.Add(TPair<float, float>(FMath::Clamp(float(Part.Rect.Left), 0.f, Width), FMath::Clamp(float(Part.Rect.Right), 0.f, Width)));
		}
	}
	// The sweep below needs the spans ordered by left end; otherwise a later span could cover
	// space already taken for a gap.
	Algo::Sort(Spans, [](const TPair<float, float>& X, const TPair<float, float>& Y) { return X.Key < Y.Key; });
	float CoveredEnd = 0.f;
	float BestStart = 0.f;
	float BestEnd = 0.f;
	for (const TPair<float, float>& Span : Spans)
	{
		// CoveredEnd is the furthest right end seen so far, so overlapping or nested spans give a
		// negative difference and are ignored. Spans 0–600 and 1400–1920 leave the gap 600–1400.
		// Equal gaps keep the leftmost, because the comparison is strict.
		if (Span.Key - CoveredEnd > BestEnd - BestStart)
		{
			BestStart = CoveredEnd;
			BestEnd = Span.Key;
		}
		CoveredEnd = FMath::Max(CoveredEnd, Span.Value);
	}
	// The space right of the last covered point is a gap too, and the loop cannot see it because
	// no span starts after it.
	if (Width - CoveredEnd > BestEnd - BestStart)
	{
		BestStart = CoveredEnd;
		BestEnd = Width;
	}
	// A gap is used only if 240 density-scaled units remain after an inset of A on both sides. For
	// the gap 600–1400 with A 20, 760 units remain, and the margins become 620 on the left and 540
	// on the right.
	if (BestEnd - BestStart - 2.f * A >= 240.f * Density)
	{
		Result.Margin = FMargin(BestStart + A, A, Width - BestEnd + A, 0.f);
		Result.bInGap = true;
		return Result;
	}

	// No gap is wide enough, so the stack stays on the right and moves below the lowest
	// header-flagged part in its column. A header ending at 90 with A 20 gives a top margin of
	// 110. Other parts may then be overlapped.
	float LowestFlagged = 0.f;
	for (const FNorvaSettingsCoreUIScreenPartRect& Part : Rects)
	{
		if ((Part.Flags & FNorvaSettingsCoreUIScreenPartRect::HeaderFlag) != 0 && InColumn(Part.Rect))
		{
			LowestFlagged = FMath::Max(LowestFlagged, float(Part.Rect.Bottom));
		}
	}
	Result.Margin = FMargin(0.f, FMath::Max(LowestFlagged + A, A), A, 0.f);
	return Result;
}

// --- Layer ---

void UNorvaSettingsCoreUIToastLayer::BuildDefaultWidgetTree()
{
	UOverlay* Root = WidgetTree->ConstructWidget<UOverlay>(UOverlay::StaticClass(), FName("ToastRoot"));
	// The full-size containers are transparent to hit testing while their children are not, so
	// input outside the toasts reaches the screen beneath.
	Root->SetVisibility(ESlateVisibility::SelfHitTestInvisible);
	WidgetTree->RootWidget = Root;
	// The shelf is the actual parent of the toast widgets; ToastBox holds only portals that target
	// them. Reordering the stack therefore means retargeting portals, without reparenting a toast.
	ToastShelf = WidgetTree->ConstructWidget<UNorvaSettingsCoreUIShelf>(UNorvaSettingsCoreUIShelf::StaticClass(), FName("ToastShelf"));
	UOverlaySlot* ShelfSlot = Root->AddChildToOverlay(ToastShelf);
	ShelfSlot->SetHorizontalAlignment(HAlign_Fill);
	ShelfSlot->SetVerticalAlignment(VAlign_Fill);
	USafeZone* SafeZone = WidgetTree->ConstructWidget<USafeZone>(USafeZone::StaticClass(), FName("ToastSafeZone"));
	SafeZone->SetVisibility(ESlateVisibility::SelfHitTestInvisible);
	UOverlaySlot* ZoneSlot = Root->AddChildToOverlay(SafeZone);
	ZoneSlot->SetHorizontalAlignment(HAlign_Fill);
	ZoneSlot->SetVerticalAlignment(VAlign_Fill);
	UOverlay* Area = WidgetTree->ConstructWidget<UOverlay>(UOverlay::StaticClass(), FName("ToastArea"));
	Area->SetVisibility(ESlateVisibility::SelfHitTestInvisible);
	SafeZone->AddChild(Area);
	if (USafeZoneSlot* AreaSlot = Cast<USafeZoneSlot>(Area->Slot))
	{
		AreaSlot->SetHorizontalAlignment(HAlign_Fill);
		AreaSlot->SetVerticalAlignment(VAlign_Fill);
	}
	ToastBox = WidgetTree->ConstructWidget<UVerticalBox>(UVerticalBox::StaticClass(), FName("ToastBox"));
	ToastBox->SetVisibility(ESlateVisibility::SelfHitTestInvisible);
	UOverlaySlot* BoxSlot = Area->AddChildToOverlay(ToastBox);
	BoxSlot->SetHorizontalAlignment(HAlign_Fill);
	// Top alignment makes the column grow downwards from the margin. The padding stays zero until
	// Layout applies the computed placement.
	BoxSlot->SetVerticalAlignment(VAlign_Top);
	BoxSlot->SetPadding(FMargin(0.f));
}

// Margins and spacing are derived from theme sizes and density, so a theme change means computing
// the placement again.
void UNorvaSettingsCoreUIToastLayer::ApplyTheme(const FNorvaSettingsCoreUIThemeView& /*View*/) { Layout(); }

void UNorvaSettingsCoreUIToastLayer::NativeConstruct()
{
	Super::NativeConstruct();
	// Set before UpdateTicker, which refuses to start a ticker for a layer that is not
	// constructed. Toasts added earlier begin counting down here.
	bLayerConstructed = true;
	UpdateTicker();
}

void UNorvaSettingsCoreUIToastLayer::NativeDestruct()
{
	// Cleared first so that nothing called during teardown can start the ticker again. Toasts and
	// Lifetimes are kept, so a later construct resumes the countdown.
	bLayerConstructed = false;
	FTSTicker::RemoveTicker(ToastTicker);
	ToastTicker.Reset();
	Super::NativeDestruct();
}

// Returns null if the column has not been built or the widget cannot be created; callers must
// handle that.
UNorvaSettingsCoreUIToast* UNorvaSettingsCoreUIToastLayer::AddToast(const FNorvaSettingsCoreUIToastOptions& Options)
{
	if (!ToastBox)
	{
		return nullptr;
	}
	UClass* ToastClass = UNorvaSettingsCoreUIToast::StaticClass();
	const TSoftClassPtr<UNorvaSettingsCoreUIToast>& Configured = UNorvaSettingsCoreUISettings::Get()->ToastClass;
	if (!Configured.IsNull())
	{
		UClass* Loaded = Configured.LoadSynchronous();
		// A configured class that fails to load or is not a toast class is reported, and the
		// built-in class is used, so a bad setting does not suppress the message.
		if (Loaded && Loaded->IsChildOf(UNorvaSettingsCoreUIToast::StaticClass()))
		{
			ToastClass = Loaded;
		}
		else
		{
			NorvaSettingsCoreUI::ReportMissingClass(UNorvaSettingsCoreUISettings::Get(), Configured.ToString(),
				LOCTEXT("ToastClassField", "Plugins > Norva Settings Core UI > Toast Class"));
		}
	}
	UNorvaSettingsCoreUIToast* Toast = CreateWidget<UNorvaSettingsCoreUIToast>(WidgetTree, ToastClass);
	if (!Toast)
	{
		return nullptr;
	}
	Toast->SetOwningPlayerIndex(OwningPlayerIndex);
	Toast->SetOptions(Options);
	NorvaSettingsCoreUI::EnsureChild(ToastShelf, Toast);
	// Toasts and Lifetimes share indices and must always change together. SyncPortals follows at
	// once, because portals are matched to toasts by position.
	Toasts.Insert(Toast, 0);
	Lifetimes.Insert(UNorvaSettingsCoreUIToast::ComputeDisplaySeconds(Options.Message, GetThemeView().GetBehaviour().ToastSeconds), 0);
	SyncPortals();

	// At most three live toasts: the oldest live ones beyond that start leaving. Collected first,
	// because a fade that ends at once (no motion) removes its toast from the list.
	TArray<UNorvaSettingsCoreUIToast*> Surplus;
	int32 Live = 0;
	for (int32 Index = 0; Index < Toasts.Num(); ++Index)
	{
		// Leaving toasts hold a negative lifetime and are not counted. Since the newest comes
		// first, the fourth live entry and those after it are the oldest.
		if (Lifetimes[Index] > 0.f && ++Live > 3)
		{
			Surplus.Add(Toasts[Index]);
		}
	}
	for (UNorvaSettingsCoreUIToast* Old : Surplus)
	{
		DismissToast(Old);
	}

	Layout();
	NorvaSettingsCoreUI::PlayEnterFromAbove(Toast);
	PlayThemeSound(ENorvaSettingsCoreUISoundRole::Notify);
	UpdateTicker();
	return Toast;
}

// Starts the exit but leaves the entry in the arrays, so the toast keeps its place in the column
// until the animation finishes. An unknown toast is ignored.
void UNorvaSettingsCoreUIToastLayer::DismissToast(UNorvaSettingsCoreUIToast* Toast)
{
	const int32 Index = Toasts.Find(Toast);
	if (Index == INDEX_NONE)
	{
		return;
	}
	// A negative lifetime marks the toast as leaving: it drops out of the live count and the
	// countdown, and no longer keeps the ticker running.
	Lifetimes[Index] = -1.f;
	// The exit may finish after the layer or toast has been destroyed, so the callback holds weak
	// pointers and does nothing if either is gone.
	TWeakObjectPtr<UNorvaSettingsCoreUIToastLayer> WeakLayer(this);
	TWeakObjectPtr<UNorvaSettingsCoreUIToast> WeakToast(Toast);
	NorvaSettingsCoreUI::PlayExitThen(Toast, [WeakLayer, WeakToast]() {
		UNorvaSettingsCoreUIToastLayer* Layer = WeakLayer.Get();
		UNorvaSettingsCoreUIToast* Leaving = WeakToast.Get();
		if (Layer && Leaving)
		{
			Layer->RemoveToast(Leaving);
		}
	});
}

// Runs when the exit has ended, and a second call for the same toast returns early. OnToastsEmpty
// is broadcast last, once arrays, portals, layout and ticker all reflect the removal.
void UNorvaSettingsCoreUIToastLayer::RemoveToast(UNorvaSettingsCoreUIToast* Toast)
{
	const int32 Index = Toasts.Find(Toast);
	if (Index == INDEX_NONE)
	{
		return;
	}
	Toasts.RemoveAt(Index);
	Lifetimes.RemoveAt(Index);
	SyncPortals();
	if (ToastShelf && Toast->GetParent() == ToastShelf)
	{
		ToastShelf->RemoveChild(Toast);
	}
	Layout();
	UpdateTicker();
	if (Toasts.Num() == 0)
	{
		OnToastsEmpty.Broadcast();
	}
}

// Positive means seconds left, negative means leaving, and zero is returned for a toast the layer
// does not hold.
float UNorvaSettingsCoreUIToastLayer::GetLifetime(const UNorvaSettingsCoreUIToast* Toast) const
{
	const int32 Index = Toasts.Find(const_cast<UNorvaSettingsCoreUIToast*>(Toast));
	return Index == INDEX_NONE ? 0.f : Lifetimes[Index];
}

// Keeps one portal per toast, with portal i targeting toast i. Adding a toast at the front appends
// a portal at the end and shifts the targets by one; surplus portals are dropped from the end
// after their target is cleared.
void UNorvaSettingsCoreUIToastLayer::SyncPortals()
{
	while (ToastPortals.Num() < Toasts.Num())
	{
		UNorvaSettingsCoreUIPortal* Portal = WidgetTree->ConstructWidget<UNorvaSettingsCoreUIPortal>(UNorvaSettingsCoreUIPortal::StaticClass());
		ToastPortals.Add(Portal);
	}
	while (ToastPortals.Num() > Toasts.Num())
	{
		UNorvaSettingsCoreUIPortal* Surplus = ToastPortals.Last();
		ToastPortals.RemoveAt(ToastPortals.Num() - 1);
		Surplus->SetTarget(nullptr);
		Surplus->RemoveFromParent();
	}
	for (int32 Index = 0; Index < Toasts.Num(); ++Index)
	{
		if (ToastPortals[Index]->GetTarget() != Toasts[Index])
		{
			ToastPortals[Index]->SetTarget(Toasts[Index]);
		}
		NorvaSettingsCoreUI::EnsureChild(ToastBox, ToastPortals[Index]);
	}
}

void UNorvaSettingsCoreUIToastLayer::TickToasts(float DeltaSeconds)
{
	const float Step = FMath::Max(DeltaSeconds, 0.f);
	// Iterates over a copy because DismissToast can remove a toast immediately when there is no
	// motion. The index is looked up anew for each toast for the same reason.
	const TArray<TObjectPtr<UNorvaSettingsCoreUIToast>> Snapshot = Toasts;
	for (UNorvaSettingsCoreUIToast* Toast : Snapshot)
	{
		const int32 Index = Toasts.Find(Toast);
		// Hovering pauses the countdown, so a message does not vanish while the pointer is on it.
		if (Index == INDEX_NONE || Lifetimes[Index] <= 0.f || Toast->bHovered)
		{
			continue;
		}
		Lifetimes[Index] -= Step;
		if (Lifetimes[Index] <= 0.f)
		{
			DismissToast(Toast);
		}
	}
	// Screen parts can move without notifying this layer, so the placement is recomputed on each
	// tick, but the slots are touched only if it changed.
	if (Toasts.Num() > 0 && ComputePlacement() != Placement)
	{
		Layout();
	}
	UpdateTicker();
}

// Runs the ticker exactly while a live toast exists and the layer is constructed. Call it after
// changes to Lifetimes; repeated calls do not add a second ticker.
void UNorvaSettingsCoreUIToastLayer::UpdateTicker()
{
	const bool bLive = Lifetimes.ContainsByPredicate([](float Lifetime) { return Lifetime > 0.f; });
	if (bLive && !ToastTicker.IsValid() && bLayerConstructed)
	{
		TWeakObjectPtr<UNorvaSettingsCoreUIToastLayer> WeakThis(this);
		ToastTicker = FTSTicker::GetCoreTicker().AddTicker(TEXT("NorvaSettingsCoreUIToasts"), 0.f, [WeakThis](float DeltaSeconds) {
			if (UNorvaSettingsCoreUIToastLayer* Layer = WeakThis.Get())
			{
				Layer->TickToasts(DeltaSeconds);
				// TickToasts may have reset the handle through UpdateTicker. Returning its
				// validity then ends this callback instead of letting it run on without an owner.
				return Layer->ToastTicker.IsValid();
			}
			return false;
		});
	}
	else if (!bLive && ToastTicker.IsValid())
	{
		FTSTicker::RemoveTicker(ToastTicker);
		ToastTicker.Reset();
	}
}

FNorvaSettingsCoreUIToastPlacement UNorvaSettingsCoreUIToastLayer::ComputePlacement() const
{
	const FNorvaSettingsCoreUIThemeView View = GetThemeView();
	const float D = View.DensityScale;
	const float A = View.GetSizes().Space5 * D;
	UNorvaSettingsCoreUIHost* Host = GetTypedOuter<UNorvaSettingsCoreUIHost>();
	UPanelWidget* Parent = ToastBox ? ToastBox->GetParent() : nullptr;
	// Without a host, a parent or an overlay slot there is nothing to measure against, so the
	// plain top right margin is used.
	if (!Host || !Parent || !Cast<UOverlaySlot>(ToastBox->Slot))
	{
		FNorvaSettingsCoreUIToastPlacement Default;
		Default.Margin = FMargin(0.f, A, A, 0.f);
		return Default;
	}
	TArray<FNorvaSettingsCoreUIScreenPartRect> Rects;
	Host->CollectScreenRects(Rects);
	// Host rectangles arrive in absolute coordinates, while the margin applies within the column's
	// parent, so both corners are converted to that parent's local space.
	const FGeometry& Geometry = Parent->GetCachedGeometry();
	for (FNorvaSettingsCoreUIScreenPartRect& Part : Rects)
	{
		const FVector2D TopLeft = Geometry.AbsoluteToLocal(FVector2D(Part.Rect.Left, Part.Rect.Top));
		const FVector2D BottomRight = Geometry.AbsoluteToLocal(FVector2D(Part.Rect.Right, Part.Rect.Bottom));
		Part.Rect = FSlateRect(TopLeft.X, TopLeft.Y, BottomRight.X, BottomRight.Y);
	}
	// The stack starts at A, so its lower edge is its desired height plus A: a 120-unit column
	// with A 20 occupies 20 to 140. The minimum of 1 keeps the band non-empty before the column
	// has been measured.
	const float ColumnHeight = FMath::Max(float(ToastBox->GetDesiredSize().Y), 1.f) + A;
	return FNorvaSettingsCoreUIToastPlacement::Compute(Rects, float(Geometry.GetLocalSize().X), ColumnHeight, A, View.GetSizes().ToastWidth * D, D);
}

void UNorvaSettingsCoreUIToastLayer::Layout()
{
	if (!ToastBox)
	{
		return;
	}
	Placement = ComputePlacement();
	const float D = GetThemeView().DensityScale;
	// Edge is the fallback inset carried by the portals themselves. When the column sits in an
	// overlay slot, its padding already holds the margin, and Edge becomes zero so the inset is
	// not applied twice.
	float Edge = GetThemeView().GetSizes().Space5 * D;
	if (UOverlaySlot* BoxSlot = Cast<UOverlaySlot>(ToastBox->Slot))
	{
		BoxSlot->SetPadding(Placement.Margin);
		Edge = 0.f;
	}
	for (int32 Index = 0; Index < ToastPortals.Num(); ++Index)
	{
		if (UVerticalBoxSlot* PortalSlot = Cast<UVerticalBoxSlot>(ToastPortals[Index]->Slot))
		{
			PortalSlot->SetPadding(FMargin(0.f, Index == 0 ? Edge : 8.f * D, Edge, 0.f));
			// In a gap the toasts are centred between the neighbouring parts; otherwise they hug
			// the right edge.
			PortalSlot->SetHorizontalAlignment(Placement.bInGap ? HAlign_Center : HAlign_Right);
		}
	}
}

#undef LOCTEXT_NAMESPACE
