/*
 * Centres a single child in the available space, limiting how wide it may get and shrinking it
 * when the space is smaller than a floor size. The UMG widget keeps the clamped settings and
 * forwards them to the Slate widget, which does the work while arranging. Settings made before the
 * Slate widget exists are kept and sent by SynchronizeProperties.
 */
#include "Widgets/NorvaSettingsCoreUIRegion.h"

#include "Components/PanelSlot.h"

// --- Slate region ---

void SNorvaSettingsCoreUIRegion::Construct(const FArguments& InArgs)
{
	// Works in arrangement only.
	SetCanTick(false);
	if (InArgs._Content)
	{
		ChildSlot.AttachWidget(InArgs._Content);
	}
}

void SNorvaSettingsCoreUIRegion::SetContent(const TSharedRef<SWidget>& InContent) { ChildSlot.AttachWidget(InContent); }

void SNorvaSettingsCoreUIRegion::SetMaxAspect(float InMaxAspect)
{
	if (FMath::Abs(InMaxAspect - MaxAspect) > 1e-8f)
	{
		MaxAspect = InMaxAspect;
		Invalidate(EInvalidateWidgetReason::Layout);
	}
}

void SNorvaSettingsCoreUIRegion::SetFloorSize(const FVector2D& InFloorSize)
{
	if (FMath::Abs(InFloorSize.X - FloorSize.X) > 0.0001 || FMath::Abs(InFloorSize.Y - FloorSize.Y) > 0.0001)
	{
		FloorSize = InFloorSize;
		Invalidate(EInvalidateWidgetReason::Layout);
	}
}

void SNorvaSettingsCoreUIRegion::OnArrangeChildren(const FGeometry& AllottedGeometry, FArrangedChildren& ArrangedChildren) const
{
	const TSharedRef<SWidget>& Child = ChildSlot.GetWidget();
	const double W = AllottedGeometry.GetLocalSize().X, H = AllottedGeometry.GetLocalSize().Y;
	FVector2D ChildSize(W, H);
	double Scale = 1.0;
	if (W <= 0.0 || H <= 0.0 || (W >= FloorSize.X && H >= FloorSize.Y))
	{
		if (MaxAspect > 0.f && MaxAspect * H < W)
		{
			// With a limit of 2, a space of 3000 by 1000 gives a child 2000 wide with 500 free on
			// each side. A limit of zero turns this off.
			ChildSize.X = MaxAspect * H;
		}
	}
	else
	{
		// Too small: lay out at the floor size and shrink it to fit; the aspect limit gives way.
		ChildSize = FloorSize;
		// A floor of 1280 by 720 in a space of 640 by 540 gives min(0.75, 0.5) = 0.5: the child is
		// drawn at 640 by 360 with 90 above and below.
		Scale = FMath::Min(H / FloorSize.Y, W / FloorSize.X);
	}
	const FVector2D Offset((W - Scale * ChildSize.X) / 2.0, (H - Scale * ChildSize.Y) / 2.0);
	ArrangedChildren.AddWidget(Child->GetVisibility(), FArrangedWidget(Child, AllottedGeometry.MakeChild(Offset, ChildSize, float(Scale))));
}

// --- UMG region ---

TSharedRef<SWidget> UNorvaSettingsCoreUIRegion::RebuildWidget()
{
	UWidget* Content = GetContent();
	Region = SNew(SNorvaSettingsCoreUIRegion)[Content ? Content->TakeWidget() : SNullWidget::NullWidget];
	return Region.ToSharedRef();
}

void UNorvaSettingsCoreUIRegion::OnSlotAdded(UPanelSlot* InSlot)
{
	if (Region)
	{
		// Content added after the build has to be handed over here, as RebuildWidget reads it
		// once.
		Region->SetContent(InSlot && InSlot->Content ? InSlot->Content->TakeWidget() : SNullWidget::NullWidget);
	}
}

void UNorvaSettingsCoreUIRegion::OnSlotRemoved(UPanelSlot*)
{
	if (Region)
	{
		Region->SetContent(SNullWidget::NullWidget);
	}
}

void UNorvaSettingsCoreUIRegion::SetMaxAspect(float InMaxAspect)
{
	MaxAspect = FMath::Max(InMaxAspect, 0.f);
	if (Region)
	{
		Region->SetMaxAspect(MaxAspect);
	}
}

void UNorvaSettingsCoreUIRegion::SetFloorSize(FVector2D InFloorSize)
{
	FloorSize = FVector2D(FMath::Max(InFloorSize.X, 0.0), FMath::Max(InFloorSize.Y, 0.0));
	if (Region)
	{
		Region->SetFloorSize(FloorSize);
	}
}

void UNorvaSettingsCoreUIRegion::SynchronizeProperties()
{
	Super::SynchronizeProperties();
	// A newly built Slate widget does not have the stored values yet, so both are sent again
	// through the clamping setters.
	SetMaxAspect(MaxAspect);
	SetFloorSize(FloorSize);
}

void UNorvaSettingsCoreUIRegion::ReleaseSlateResources(bool bReleaseChildren)
{
	Super::ReleaseSlateResources(bReleaseChildren);
	// Drops the reference so the Slate widget can be freed; the setters check for this.
	Region.Reset();
}
