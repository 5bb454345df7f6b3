/*
 * Paints a shadow image behind a single child and picks its look from the theme. The UMG widget
 * holds the elevation; its Restyle turns that into a brush, an offset, a spread and a colour, and
 * hands them to the Slate box through SetShadow. The box keeps copies and reads them in OnPaint,
 * so a new theme or elevation shows only after another Restyle. The Slate box lives from
 * RebuildWidget to ReleaseSlateResources, and the methods that use it outside that span check for
 * it first.
 */
#include "Widgets/NorvaSettingsCoreUIShadow.h"

#include "Components/PanelSlot.h"
#include "Theme/NorvaSettingsCoreUIThemeSubsystem.h"
#include "Widgets/NorvaSettingsCoreUIWidgetHelpers.h"

// --- Slate shadow box ---

void SNorvaSettingsCoreUIShadowBox::Construct(const FArguments& InArgs)
{
	// Paint and layout only: nothing to do per frame.
	SetCanTick(false);
	if (InArgs._Content)
	{
		ChildSlot.AttachWidget(InArgs._Content);
	}
}

void SNorvaSettingsCoreUIShadowBox::SetContent(const TSharedRef<SWidget>& InContent) { ChildSlot.AttachWidget(InContent); }

void SNorvaSettingsCoreUIShadowBox::SetShadow(const FSlateBrush& InBrush, float InOffsetY, float InSpread, const FLinearColor& InColor)
{
	ShadowBrush = InBrush;
	ShadowOffsetY = InOffsetY;
	ShadowSpread = InSpread;
	ShadowColor = InColor;
	Invalidate(EInvalidateWidgetReason::Paint);
}

int32 SNorvaSettingsCoreUIShadowBox::OnPaint(const FPaintArgs& Args, const FGeometry& AllottedGeometry, const FSlateRect& MyCullingRect,
	FSlateWindowElementList& OutDrawElements, int32 LayerId, const FWidgetStyle& InWidgetStyle, bool bParentEnabled) const
{
	// The inherited tint is multiplied in so that the shadow fades together with its surroundings.
	const FLinearColor Color = ShadowColor * InWidgetStyle.GetColorAndOpacityTint();
	if (Color.A > 0.f && ShadowSpread > 0.f && ShadowBrush.HasUObject())
	{
		const FVector2D Size = AllottedGeometry.GetLocalSize();
		// The shadow grows by the spread on each side and then moves down. A 100 by 40 box with
		// spread 24 and offset 8 gives a start of (-24, -16) and a size of 148 by 88, so it shows
		// 16 above and 32 below.
		const FVector2D Offset(-ShadowSpread, ShadowOffsetY - ShadowSpread);
		const FVector2D ShadowSize(Size.X + 2.0 * ShadowSpread, Size.Y + 2.0 * ShadowSpread);
		FSlateDrawElement::MakeBox(
			OutDrawElements, LayerId, AllottedGeometry.ToPaintGeometry(Offset, ShadowSize), &ShadowBrush, GetDrawEffects(bParentEnabled), Color);
	}
	// The child goes one layer up even when no shadow was drawn, which keeps it above the shadow
	// and its layer steady.
	return SCompoundWidget::OnPaint(Args, AllottedGeometry, MyCullingRect, OutDrawElements, LayerId + 1, InWidgetStyle, bParentEnabled);
}

// --- UMG shadow ---

UNorvaSettingsCoreUIShadow::UNorvaSettingsCoreUIShadow() { Visibility = ESlateVisibility::SelfHitTestInvisible; }

TSharedRef<SWidget> UNorvaSettingsCoreUIShadow::RebuildWidget()
{
	ShadowBox = SNew(SNorvaSettingsCoreUIShadowBox);
	if (UWidget* Content = GetContent())
	{
		ShadowBox->SetContent(Content->TakeWidget());
	}
	NorvaSettingsCoreUI::BindRestyle(ThemeBinding, this, &UNorvaSettingsCoreUIShadow::Restyle);
	return TSharedRef<SWidget>(ShadowBox);
}

void UNorvaSettingsCoreUIShadow::OnSlotAdded(UPanelSlot* InSlot)
{
	if (ShadowBox && InSlot && InSlot->Content)
	{
		ShadowBox->SetContent(InSlot->Content->TakeWidget());
	}
}

void UNorvaSettingsCoreUIShadow::OnSlotRemoved(UPanelSlot*)
{
	if (ShadowBox)
	{
		ShadowBox->SetContent(SNullWidget::NullWidget);
	}
}

void UNorvaSettingsCoreUIShadow::SynchronizeProperties()
{
	Super::SynchronizeProperties();
	Restyle();
}

void UNorvaSettingsCoreUIShadow::ReleaseSlateResources(bool bReleaseChildren)
{
	ThemeBinding.Unbind();
	Super::ReleaseSlateResources(bReleaseChildren);
	ShadowBox.Reset();
}

void UNorvaSettingsCoreUIShadow::SetElevation(int32 InElevation)
{
	// Below 1 becomes 0 and above 3 becomes 3, so 7 is stored as 3 and a later call with 5 changes
	// nothing.
	const int32 Clamped = InElevation < 1 ? 0 : FMath::Min(InElevation, 3);
	if (NorvaSettingsCoreUI::SetIfChanged(Elevation, Clamped))
	{
		Restyle();
	}
}

void UNorvaSettingsCoreUIShadow::Restyle()
{
	// An elevation set before the Slate box exists is kept in the field and applied by the Restyle
	// in SynchronizeProperties.
	if (!ShadowBox)
	{
		return;
	}
	const FNorvaSettingsCoreUIThemeView View = UNorvaSettingsCoreUIThemeSubsystem::ResolveThemeView(this);
	UNorvaSettingsCoreUIThemeSubsystem* ThemeSubsystem = UNorvaSettingsCoreUIThemeSubsystem::Get();
	// Elevations 0 and 1 get no texture, which makes the colour below transparent and lets OnPaint
	// skip the shadow.
	UTexture2D* Texture = ThemeSubsystem && Elevation >= 2 ? ThemeSubsystem->GetShadowTexture() : nullptr;
	const float Spread = Elevation < 3 ? 24.f : 32.f;
	const float Offset = Elevation < 3 ? 8.f : 12.f;
	FSlateBrush Brush;
	Brush.DrawAs = ESlateBrushDrawType::Box;
	// Half the image on each side goes to the margins, so the corners keep their shape and only
	// the seams between them stretch.
	Brush.Margin = FMargin(0.5f);
	Brush.ImageSize = FVector2D(2.0 * Spread, 2.0 * Spread);
	Brush.SetResourceObject(Texture);
	const FLinearColor Color = Texture && !View.bHighContrast ? View.Theme->Elevation.ShadowColor : FLinearColor::Transparent;
	ShadowBox->SetShadow(Brush, Offset, Spread, Color);
	ThemeBinding.MarkCurrent();
}
