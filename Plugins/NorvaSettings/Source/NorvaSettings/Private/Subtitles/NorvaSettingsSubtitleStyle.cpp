/*
 * Turns the option names stored for subtitle size and colours into values that can be drawn. Both
 * bindings scan their rows for the name and fall back to a default when none matches, while the
 * free functions supply rows and keep sizes, scales and outlines in range. A row's size is limited
 * when it is looked up, not when the row is built.
 */
#include "Subtitles/NorvaSettingsSubtitleStyle.h"

#include "Engine/Engine.h"


UNorvaSettingSubtitleSizeBinding::UNorvaSettingSubtitleSizeBinding()
	: Sizes(NorvaSettings::BuildSubtitleSizeOptions())
{
}

float UNorvaSettingSubtitleSizeBinding::FindSize(FName OptionId) const
{
	for (const FNorvaSettingsSubtitleSize& Row : Sizes)
	{
		if (Row.Option == OptionId)
		{
			// Only the first row of an Id counts, usable or not.
			return NorvaSettings::ClampSubtitleSize(Row.Size);
		}
	}
	return NorvaSettings::FallbackSubtitleSize;
}

UNorvaSettingSubtitleColorsBinding::UNorvaSettingSubtitleColorsBinding()
	: Pairs({
		  NorvaSettings::MakeSubtitleColorPair(TEXT("WhiteOnBlack"), TEXT("FFFFFF"), TEXT("000000")),
		  NorvaSettings::MakeSubtitleColorPair(TEXT("YellowOnBlack"), TEXT("FFE600"), TEXT("000000")),
		  NorvaSettings::MakeSubtitleColorPair(TEXT("BlackOnWhite"), TEXT("000000"), TEXT("FFFFFF")),
	  })
{
}

// The row comes back as stored; colours get no counterpart to the clamping in FindSize.
FNorvaSettingsSubtitleColorPair UNorvaSettingSubtitleColorsBinding::FindPair(FName OptionId) const
{
	for (const FNorvaSettingsSubtitleColorPair& Row : Pairs)
	{
		if (Row.Option == OptionId)
		{
			return Row;
		}
	}
	// No Id, white letters on an opaque black box.
	return FNorvaSettingsSubtitleColorPair();
}

namespace NorvaSettings
{
TArray<FNorvaSettingsSubtitleSize> BuildSubtitleSizeOptions()
{
	TArray<FNorvaSettingsSubtitleSize> Sizes;
	const TPair<const TCHAR*, float> Defaults[] = {{TEXT("Small"), 22.0f}, {TEXT("Medium"), 26.0f}, {TEXT("Large"), 32.0f}, {TEXT("ExtraLarge"), 41.0f}};
	Sizes.Reserve(UE_ARRAY_COUNT(Defaults));
	for (const TPair<const TCHAR*, float>& Default : Defaults)
	{
		FNorvaSettingsSubtitleSize Row;
		Row.Option = FName(Default.Key);
		Row.Size = Default.Value;
		Sizes.Add(Row);
	}
	return Sizes;
}

FNorvaSettingsSubtitleColorPair MakeSubtitleColorPair(const FString& OptionId, const FString& TextHex, const FString& BoxHex)
{
	// Six hex digits carry no alpha, which FromHex reads as 255, so both colours come out opaque.
	FNorvaSettingsSubtitleColorPair Pair;
	Pair.Option = FName(OptionId);
	// The engine's sRGB table for the colour channels, alpha / 255.
	Pair.Text = FLinearColor(FColor::FromHex(TextHex));
	Pair.Box = FLinearColor(FColor::FromHex(BoxHex));
	return Pair;
}

float ClampSubtitleSize(float Size)
{
	// NaN fails the comparison and takes the fallback together with zero and negative sizes.
	return Size > 0.0f ? FMath::Min(Size, MaxSubtitleSize) : FallbackSubtitleSize;
}

float ClampSubtitleScale(float Scale)
{
	// NaN is tested first because it compares false with both limits, so a clamp cannot be relied
	// on to bound it.
	return FMath::IsNaN(Scale) ? 1.0f : FMath::Clamp(Scale, MinSubtitleScale, MaxSubtitleScale);
}

int32 GetSubtitleOutlineSize(double FontSize)
{
	// One unit of outline for each 16 of font size: 22 gives 1.375 and rounds to 1, 26 gives 1.625
	// and rounds to 2, 41 gives 2.56 and rounds to 3.
	const double Rounded = FMath::RoundToDouble(FontSize / 16.0);
	// Also keeps a NaN or a huge size from reaching the integer conversion.
	if (!(Rounded >= 1.0))
	{
		return 1;
	}
	if (Rounded >= double(MAX_int32))
	{
		return MAX_int32;
	}
	return int32(Rounded);
}

bool AreSubtitlesForcedOff()
{
	return GEngine && GEngine->bSubtitlesForcedOff;
}
} // namespace NorvaSettings
