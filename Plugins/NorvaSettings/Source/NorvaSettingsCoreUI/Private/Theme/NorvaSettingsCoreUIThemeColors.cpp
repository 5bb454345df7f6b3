/*
 * Does the colour arithmetic for themes: parsing hex, blending, lightening and measuring contrast.
 * Blending and luminance work on linear values, while lightening works on sRGB bytes. Translucent
 * colours are flattened onto an opaque ground before their contrast is measured.
 */
#include "Theme/NorvaSettingsCoreUIThemeColors.h"

#include "Theme/NorvaSettingsCoreUITheme.h"

namespace
{
double RelativeLuminance(const FLinearColor& C) { return 0.2126 * double(C.R) + 0.7152 * double(C.G) + 0.0722 * double(C.B); }

/** Over on Base with Over's alpha clamped to 0..1; the result keeps Base's alpha. */
FLinearColor Composite(const FLinearColor& Over, const FLinearColor& Base)
{
	const float T = FMath::Clamp(Over.A, 0.f, 1.f);
	return FLinearColor(Base.R + (Over.R - Base.R) * T, Base.G + (Over.G - Base.G) * T, Base.B + (Over.B - Base.B) * T, Base.A);
}

uint8 LightenChannel(uint8 C, float Amount)
{
	// Twice the value, rounded half up, then halved: C moved toward 255 by the amount, rounded.
	const int32 Doubled = FMath::RoundToInt(2.0 * double(C) + 2.0 * double(255 - C) * double(Amount) + 0.5);
	return uint8(FMath::Clamp(Doubled / 2, 0, 255));
}
} // namespace

namespace NorvaSettingsCoreUI
{
FLinearColor MakeColorFromHex(const FString& Hex, float Alpha)
{
	// Building from FColor converts the sRGB bytes to linear; the alpha is then replaced by the
	// caller's.
	FLinearColor Color(FColor::FromHex(Hex));
	Color.A = Alpha;
	return Color;
}

double ContrastRatio(const FLinearColor& A, const FLinearColor& B)
{
	const double LA = RelativeLuminance(A);
	const double LB = RelativeLuminance(B);
	// The 0.05 terms keep the divisor above zero for black: white on black gives 1.05 / 0.05 = 21.
	return (FMath::Max(LA, LB) + 0.05) / (FMath::Min(LA, LB) + 0.05);
}

double ContrastRatioOver(const FLinearColor& Foreground, const FLinearColor& Background, const FLinearColor& OpaqueBase)
{
	const FLinearColor Ground = Composite(Background, OpaqueBase);
	return ContrastRatio(Composite(Foreground, Ground), Ground);
}

double GetKeyCapContrast(const UNorvaSettingsCoreUITheme* Theme, const FLinearColor& Color)
{
	// With no theme, the class default supplies the colours its constructor set.
	const FNorvaSettingsCoreUIColors& Colors = (Theme ? Theme : GetDefault<UNorvaSettingsCoreUITheme>())->Colors;
	double Lowest = 0.0;
	bool bFirst = true;
	// The game scene behind the menu is unknown, so both extremes are tried and the lower ratio is
	// returned.
	for (const FLinearColor& Scene : {FLinearColor::White, FLinearColor::Black})
	{
		const FLinearColor Ground = Composite(Colors.Surface, Composite(Colors.Backdrop, Scene));
		const double Ratio = ContrastRatioOver(Color, Colors.KeyCap, Ground);
		Lowest = bFirst ? Ratio : FMath::Min(Lowest, Ratio);
		bFirst = false;
	}
	return Lowest;
}

FLinearColor BlendColorOver(const FLinearColor& Over, const FLinearColor& Base)
{
	FLinearColor Result = Composite(Over, Base);
	Result.A = 1.f;
	return Result;
}

FLinearColor LightenColor(const FLinearColor& Color, float Amount)
{
	const float A = FMath::Clamp(Amount, 0.f, 1.f);
	// For example, channel 100 with amount 0.5 gives 200 + 155 + 0.5 = 355.5, rounded to 356 and
	// halved to 178.
	const FColor Encoded = Color.ToFColorSRGB();
	FLinearColor Result(FColor(LightenChannel(Encoded.R, A), LightenChannel(Encoded.G, A), LightenChannel(Encoded.B, A)));
	Result.A = Color.A;
	return Result;
}
} // namespace NorvaSettingsCoreUI
