/*
 * Registers the subtitle style types and bindings and supplies the built-in sizes and colour
 * pairs. The size and colour bindings fill their tables on construction from the helpers at the
 * end, and later look up an option Id in them, falling back to a default when it is not found.
 * Further helpers derive the outline width from the font size and read the engine's switch that
 * forces subtitles off.
 */
#include "NorvaSettingsSubtitleStyle.h"

#include "Engine/Engine.h"

#include <cmath>
#include <limits>
#include <utility>

namespace
{
constexpr EPropertyFlags EditReadOnly = CPF_Edit | CPF_BlueprintVisible | CPF_BlueprintReadOnly;
// Unlike EditReadOnly this leaves out CPF_Edit, so the style can be read from Blueprints but not
// edited in a details panel.
constexpr EPropertyFlags ReadOnly = CPF_BlueprintVisible | CPF_BlueprintReadOnly;
constexpr EClassFlags BindingFlags = CLASS_EditInlineNew | CLASS_DefaultToInstanced | CLASS_CollapseCategories;
} // namespace

IMPLEMENT_STRUCT(FNorvaSettingsSubtitleSize)
{
	UPROPERTY_REG(Option, EditReadOnly);
	UPROPERTY_REG(Size, EditReadOnly);
}

IMPLEMENT_STRUCT(FNorvaSettingsSubtitleColorPair)
{
	UPROPERTY_REG(Option, EditReadOnly);
	UPROPERTY_REG(Text, EditReadOnly);
	UPROPERTY_REG(Box, EditReadOnly);
}

IMPLEMENT_STRUCT(FNorvaSettingsSubtitleStyle)
{
	UPROPERTY_REG(bEnabled, ReadOnly);
	UPROPERTY_REG(Size, ReadOnly);
	UPROPERTY_REG(TextColor, ReadOnly);
	UPROPERTY_REG(BoxColor, ReadOnly);
	UPROPERTY_REG(BoxOpacity, ReadOnly);
	UPROPERTY_REG(bSpeakerNames, ReadOnly);
	UPROPERTY_REG(bPlainFont, ReadOnly);
}

IMPLEMENT_CLASS(UNorvaSettingSubtitleStyleBinding, CLASS_Abstract | BindingFlags)
{
}

IMPLEMENT_CLASS(UNorvaSettingSubtitleSizeBinding, BindingFlags)
{
	UPROPERTY_REG(Sizes, CPF_Edit);
}

IMPLEMENT_CLASS(UNorvaSettingSubtitleColorsBinding, BindingFlags)
{
	UPROPERTY_REG(Pairs, CPF_Edit);
}

IMPLEMENT_CLASS(UNorvaSettingSubtitlesBinding, BindingFlags)
{
}

IMPLEMENT_CLASS(UNorvaSettingSubtitleBackgroundBinding, BindingFlags)
{
}

IMPLEMENT_CLASS(UNorvaSettingSpeakerNamesBinding, BindingFlags)
{
}

IMPLEMENT_CLASS(UNorvaSettingSubtitleFontBinding, BindingFlags)
{
}

UNorvaSettingSubtitleSizeBinding::UNorvaSettingSubtitleSizeBinding()
	: Sizes(NorvaSettings::BuildSubtitleSizeOptions())
{
}

// Gives a positive size for any Id: an unknown Id, or a row whose size is zero, negative or NaN,
// yields the fallback size.
float UNorvaSettingSubtitleSizeBinding::FindSize(FName OptionId) const
{
	for (const FNorvaSettingsSubtitleSize& Row : Sizes)
	{
		if (Row.Option == OptionId)
		{
			// Only the first row of an Id counts, usable or not.
			return Row.Size > 0.0f ? Row.Size : NorvaSettings::FallbackSubtitleSize;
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

// Returns a copy of the first row with this Id, so the result stays valid if Pairs is edited
// later.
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
	Sizes.reserve(4);
	// The first entry names std::pair so that the list's element type can be deduced; the braced
	// entries after it convert to that type.
	for (const auto& [Option, Size] : {std::pair{"Small", 22.0f}, {"Medium", 26.0f}, {"Large", 32.0f}, {"ExtraLarge", 41.0f}})
	{
		FNorvaSettingsSubtitleSize Row;
		Row.Option = FName(Option);
		Row.Size = Size;
		Sizes.push_back(Row);
	}
	return Sizes;
}

// Six hex digits carry no alpha, which FromHex reads as fully opaque.
FNorvaSettingsSubtitleColorPair MakeSubtitleColorPair(const FString& OptionId, const FString& TextHex, const FString& BoxHex)
{
	FNorvaSettingsSubtitleColorPair Pair;
	Pair.Option = FName(OptionId);
	// The engine's sRGB table for the colour channels, alpha / 255.
	Pair.Text = FLinearColor(FColor::FromHex(TextHex));
	Pair.Box = FLinearColor(FColor::FromHex(BoxHex));
	return Pair;
}

// Gives one unit of outline per 16 units of font size, rounded to the nearest whole number and
// never below 1.
int32 GetSubtitleOutlineSize(double FontSize)
{
	// Adding 0.5 before the floor rounds halves up: size 22 gives floor(1.875) = 1, 26 gives
	// floor(2.125) = 2 and 41 gives floor(3.0625) = 3.
	const double Rounded = std::floor(FontSize / 16.0 + 0.5);
	// Also keeps a NaN or a huge size from reaching the integer conversion.
	if (!(Rounded >= 1.0))
	{
		return 1;
	}
	// Infinity passes the check above and is caught here, since converting a value beyond the
	// int32 range is undefined.
	if (Rounded >= double(std::numeric_limits<int32>::max()))
	{
		return std::numeric_limits<int32>::max();
	}
	return int32(Rounded);
}

// Without an engine object, as early in startup, the answer is false.
bool AreSubtitlesForcedOff()
{
	return GEngine && GEngine->bSubtitlesForcedOff;
}
} // namespace NorvaSettings
