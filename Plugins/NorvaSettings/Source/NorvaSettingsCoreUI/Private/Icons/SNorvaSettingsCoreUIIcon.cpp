/*
 * A leaf widget that paints one icon, centred, in a square no larger than its set size. The
 * setters compare with the stored state and ask for a new layout only where the desired size may
 * change, otherwise just for a repaint. Ticking is off, so a visible change has to come through a
 * setter that invalidates.
 */
#include "Icons/SNorvaSettingsCoreUIIcon.h"

#include "Icons/NorvaSettingsCoreUIIconPainter.h"
#include "Styling/WidgetStyle.h"

void SNorvaSettingsCoreUIIcon::Construct(const FArguments& InArgs)
{
	Icon = InArgs._Icon;
	Size = FMath::Max(InArgs._Size, 0.f);
	Color = InArgs._Color;
	SetCanTick(false);
}

void SNorvaSettingsCoreUIIcon::SetIcon(ENorvaSettingsCoreUIIcon InIcon)
{
	if (Icon == InIcon)
	{
		return;
	}
	const bool bShownBefore = Icon != ENorvaSettingsCoreUIIcon::None;
	Icon = InIcon;
	// Desired size depends on the icon only through None, so swapping one real icon for another
	// needs just a repaint.
	Invalidate(bShownBefore != (Icon != ENorvaSettingsCoreUIIcon::None) ? EInvalidateWidgetReason::Layout : EInvalidateWidgetReason::Paint);
}

void SNorvaSettingsCoreUIIcon::SetSize(float InSize)
{
	const float Clamped = FMath::Max(InSize, 0.f);
	if (FMath::Abs(Clamped - Size) > 1e-8f)
	{
		Size = Clamped;
		Invalidate(EInvalidateWidgetReason::Layout);
	}
}

void SNorvaSettingsCoreUIIcon::SetColor(const FLinearColor& InColor)
{
	// Changes below 0.0001 in every channel are skipped. The stored color then stays as it was, so
	// slow drift still adds up and is applied in the end.
	const bool bMoved = FMath::Abs(InColor.R - Color.R) >= 1e-4f || FMath::Abs(InColor.G - Color.G) >= 1e-4f
		|| FMath::Abs(InColor.B - Color.B) >= 1e-4f || FMath::Abs(InColor.A - Color.A) >= 1e-4f;
	if (bMoved)
	{
		Color = InColor;
		Invalidate(EInvalidateWidgetReason::Paint);
	}
}

void SNorvaSettingsCoreUIIcon::SetOverrideBrush(const FSlateBrush* Brush)
{
	if (!Brush && !OverrideBrush.IsSet())
	{
		return;
	}
	if (Brush)
	{
		// The brush is copied, so the caller's pointer need not stay valid until the next paint.
		OverrideBrush = *Brush;
	}
	else
	{
		OverrideBrush.Reset();
	}
	Invalidate(EInvalidateWidgetReason::Paint);
}

FVector2D SNorvaSettingsCoreUIIcon::ComputeDesiredSize(float) const
{
	return Icon == ENorvaSettingsCoreUIIcon::None ? FVector2D::ZeroVector : FVector2D(Size, Size);
}

int32 SNorvaSettingsCoreUIIcon::OnPaint(const FPaintArgs&, const FGeometry& AllottedGeometry, const FSlateRect&,
	FSlateWindowElementList& OutDrawElements, int32 LayerId, const FWidgetStyle& InWidgetStyle, bool bParentEnabled) const
{
	const FVector2D Room = AllottedGeometry.GetLocalSize();
	// The icon shrinks to fit but does not grow past Size: in a 40 by 20 area with a Size of 24,
	// Side is 20 and Origin is (10, 0).
	const float Side = FMath::Min(float(FMath::Min(Room.X, Room.Y)), Size);
	const FVector2D Origin = (Room - FVector2D(Side, Side)) * 0.5;
	const FLinearColor Painted = Color * InWidgetStyle.GetColorAndOpacityTint();
	FNorvaSettingsCoreUIIconPainter::Paint(Icon, AllottedGeometry, Origin, Side, OutDrawElements, LayerId, Painted, GetDrawEffects(bParentEnabled),
		OverrideBrush.IsSet() ? &OverrideBrush.GetValue() : nullptr);
	return LayerId;
}
