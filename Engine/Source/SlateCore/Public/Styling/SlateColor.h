/*
 * Pairs a linear colour with a rule saying whether that colour or the inherited foreground
 * applies. Construction from a colour selects the specified rule; default construction and the Use
 * functions select a foreground rule, leaving GetColor to resolve it against a widget style.
 */
#pragma once
// A colour given outright, or "use the foreground colour" that the parent
// passes down (FWidgetStyle). Specified colours are linear.

#include "CoreMinimal.h"
#include "SlateColor.generated.h"

UENUM()
enum class ESlateColorStylingMode : uint8
{
	UseColor_Specified,
	UseColor_Foreground,
	UseColor_Foreground_Subdued,
};

USTRUCT()
struct FSlateColor
{
	GENERATED_BODY()

	FSlateColor() = default;
	// Implicit, so a plain FLinearColor can be passed or assigned wherever an FSlateColor is
	// expected.
	FSlateColor(const FLinearColor& InColor) : SpecifiedColor(InColor), ColorUseRule(ESlateColorStylingMode::UseColor_Specified) {}
	FSlateColor(const FColor& InColor) : FSlateColor(FLinearColor(InColor)) {}

	static FSlateColor UseForeground() { return FSlateColor(ESlateColorStylingMode::UseColor_Foreground); }
	static FSlateColor UseSubduedForeground() { return FSlateColor(ESlateColorStylingMode::UseColor_Foreground_Subdued); }

	/** The colour for a widget whose inherited foreground is InForeground. */
	FLinearColor GetColor(const class FWidgetStyle& InWidgetStyle) const;
	const FLinearColor& GetSpecifiedColor() const { return SpecifiedColor; }
	bool IsColorSpecified() const { return ColorUseRule == ESlateColorStylingMode::UseColor_Specified; }
	ESlateColorStylingMode GetColorUseRule() const { return ColorUseRule; }

	// Compares the stored colour even under a foreground rule; two UseForeground values match
	// because both keep the default magenta.
	bool operator==(const FSlateColor& O) const { return ColorUseRule == O.ColorUseRule && SpecifiedColor == O.SpecifiedColor; }
	bool operator!=(const FSlateColor& O) const { return !(*this == O); }

private:
	// Leaves SpecifiedColor at its magenta default, so check IsColorSpecified before relying on
	// GetSpecifiedColor.
	explicit FSlateColor(ESlateColorStylingMode Rule) : ColorUseRule(Rule) {}
	UPROPERTY(EditAnywhere)
	FLinearColor SpecifiedColor = FLinearColor(1.f, 0.f, 1.f);
	UPROPERTY(EditAnywhere)
	ESlateColorStylingMode ColorUseRule = ESlateColorStylingMode::UseColor_Foreground;
};
