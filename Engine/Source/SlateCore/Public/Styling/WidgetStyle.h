#pragma once
// What a parent passes down while painting: the tint multiplied into
// everything drawn (colour and opacity) and the foreground colour for
// UseForeground colours.

#include "CoreMinimal.h"
#include "Styling/SlateColor.h"

class FWidgetStyle
{
public:
	FWidgetStyle& BlendColorAndOpacityTint(const FLinearColor& InTint)
	{
		ColorAndOpacityTint *= InTint;
		return *this;
	}
	FWidgetStyle& SetForegroundColor(const FLinearColor& InForeground)
	{
		ForegroundColor = InForeground;
		SubduedForeground = InForeground.CopyWithNewOpacity(InForeground.A * 0.6f);
		return *this;
	}
	FWidgetStyle& SetForegroundColor(const FSlateColor& InForeground)
	{
		return SetForegroundColor(InForeground.GetColor(*this));
	}
	FWidgetStyle& BlendOpacity(float Opacity)
	{
		ColorAndOpacityTint.A *= Opacity;
		return *this;
	}

	const FLinearColor& GetColorAndOpacityTint() const { return ColorAndOpacityTint; }
	const FLinearColor& GetForegroundColor() const { return ForegroundColor; }
	const FLinearColor& GetSubduedForegroundColor() const { return SubduedForeground; }

private:
	FLinearColor ColorAndOpacityTint = FLinearColor::White;
	FLinearColor ForegroundColor = FLinearColor::White;
	FLinearColor SubduedForeground = FLinearColor(1.f, 1.f, 1.f, 0.6f);
};
