#pragma once
// The Slate leaf that paints one framework icon in a centred square: the
// smaller of its size and the room it is given.

#include "CoreMinimal.h"
#include "Misc/Optional.h"
#include "Styling/SlateBrush.h"
#include "Theme/NorvaSettingsCoreUIThemeTypes.h"
#include "Widgets/SWidget.h"

class SNorvaSettingsCoreUIIcon : public SLeafWidget
{
public:
	SLATE_BEGIN_ARGS(SNorvaSettingsCoreUIIcon) : _Icon(ENorvaSettingsCoreUIIcon::None), _Size(24.f), _Color(FLinearColor::White) {}
		SLATE_ARGUMENT(ENorvaSettingsCoreUIIcon, Icon)
		SLATE_ARGUMENT(float, Size)
		SLATE_ARGUMENT(FLinearColor, Color)
	SLATE_END_ARGS()

	void Construct(const FArguments& InArgs);
	FName GetType() const override { return FName("SNorvaSettingsCoreUIIcon"); }

	/** Repaints when it changed (the desired size too when it turns None or back). */
	void SetIcon(ENorvaSettingsCoreUIIcon InIcon);
	/** At least 0; a new layout only when it moved by more than 1e-8. */
	void SetSize(float InSize);
	/** Repaints only when a channel moved by 1e-4 or more. */
	void SetColor(const FLinearColor& InColor);
	/** The theme's picture drawn in place of the vector icon; null for none. */
	void SetOverrideBrush(const FSlateBrush* Brush);

	ENorvaSettingsCoreUIIcon GetIcon() const { return Icon; }
	float GetSize() const { return Size; }
	const FLinearColor& GetColor() const { return Color; }
	bool HasOverrideBrush() const { return OverrideBrush.IsSet(); }

protected:
	FVector2D ComputeDesiredSize(float LayoutScaleMultiplier) const override;
	int32 OnPaint(const FPaintArgs& Args, const FGeometry& AllottedGeometry, const FSlateRect& MyCullingRect,
		FSlateWindowElementList& OutDrawElements, int32 LayerId, const FWidgetStyle& InWidgetStyle, bool bParentEnabled) const override;

private:
	ENorvaSettingsCoreUIIcon Icon = ENorvaSettingsCoreUIIcon::None;
	float Size = 24.f;
	FLinearColor Color = FLinearColor::White;
	TOptional<FSlateBrush> OverrideBrush;
};
