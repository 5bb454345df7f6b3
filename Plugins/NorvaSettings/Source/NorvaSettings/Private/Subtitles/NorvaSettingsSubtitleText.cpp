/*
 * Works out how a subtitle reads and looks: it splits speaker names from lines, translates text,
 * checks colours for contrast and gathers a player's style. The colour functions share one chain,
 * which mixes box and backdrop as the screen would, takes the luminance and compares the contrast
 * with SubtitleMinimumContrast. GetSubtitleStyle starts from a default style and lets each setting
 * that has a value overwrite its part. Settings are recognised by the class of their binding, with
 * a tag lookup only as the fallback for the size.
 */
#include "Subtitles/NorvaSettingsSubtitleText.h"

#include "Misc/StringUtils.h"
#include "Definitions/NorvaSetting.h"
#include "Bindings/NorvaSettingBindingClasses.h"
#include "Language/NorvaSettingsCultures.h"
#include "Model/NorvaSettingsModel.h"
#include "Definitions/NorvaSettingsCollection.h"
#include "Model/NorvaSettingsPlayerView.h"
#include "Definitions/NorvaSettingsTags.h"
#include "Definitions/NorvaSettingsValueText.h"
#include "UObject/Class.h"


namespace
{
/** The longest speaker prefix, in characters, that still reads as a name. */
constexpr int32 MaxSpeakerPrefixIndex = 40;

float Clamp01(float Value)
{
	// NaN clamps to 0.
	return Value > 0.0f ? (Value < 1.0f ? Value : 1.0f) : 0.0f;
}

double Luminance(const FLinearColor& Color)
{
	// Works on linear channels; the weights add up to 1, so clamped channels keep the result
	// between 0 and 1.
	return 0.2126 * Clamp01(Color.R) + 0.7152 * Clamp01(Color.G) + 0.0722 * Clamp01(Color.B);
}

double EncodeSrgb(double Linear)
{
	return Linear <= 0.0031308 ? 12.92 * Linear : 1.055 * FMath::Pow(Linear, 1.0 / 2.4) - 0.055;
}

// Inverse of EncodeSrgb; the two thresholds meet, as 12.92 * 0.0031308 is about 0.04045.
double DecodeSrgb(double Encoded)
{
	return Encoded <= 0.04045 ? Encoded / 12.92 : FMath::Pow((Encoded + 0.055) / 1.055, 2.4);
}

/** A box of opacity T over a backdrop, as the screen shows it. */
FLinearColor BoxOverBackdrop(const FLinearColor& Box, const FLinearColor& Backdrop, float T)
{
	using NorvaSettings::MixInDisplaySpace;
	return FLinearColor(MixInDisplaySpace(T, Box.R, Backdrop.R), MixInDisplaySpace(T, Box.G, Backdrop.G),
		MixInDisplaySpace(T, Box.B, Backdrop.B), 1.0f);
}

const FLinearColor WhiteColor(1.0f, 1.0f, 1.0f, 1.0f);
const FLinearColor BlackColor(0.0f, 0.0f, 0.0f, 1.0f);
} // namespace

namespace NorvaSettings
{
FText FormatSpeakerLead(const FText& Speaker)
{
	return FText::Format(NSLOCTEXT("NorvaSettingsSubtitleStyles", "SpeakerLead", "{0}: "), Speaker);
}

bool SplitSpeakerPrefix(const FString& Line, FString& OutSpeaker, FString& OutBody)
{
	// Splits at the first colon followed by a space: "Anna: Wait: stop" gives "Anna" and "Wait:
	// stop", while "12:30" has no separator.
	const int32 Separator = Line.Find(TEXT(": "), ESearchCase::CaseSensitive);
	if (Separator == INDEX_NONE)
	{
		return false;
	}
	const FString Prefix = Line.Left(Separator);
	// Counted in code points before trimming, so a surrogate pair is one character and outer
	// spaces count towards the limit.
	const int32 Index = int32(StringUtils::CodePointCount(Prefix));
	if (Index < 1 || Index > MaxSpeakerPrefixIndex)
	{
		return false;
	}
	FString Speaker = Prefix.TrimStartAndEnd();
	if (Speaker.IsEmpty() || Speaker.Contains(TEXT("\n"), ESearchCase::CaseSensitive))
	{
		return false;
	}
	OutSpeaker = MoveTemp(Speaker);
	// Both outputs are already written when an empty body makes the result false, so they mean
	// something only after true.
	OutBody = Line.Mid(Separator + 2).TrimStart();
	return !OutBody.IsEmpty();
}

FNorvaSettingsSubtitleColorPair MakeColorPair(const FNorvaSettingsSubtitleStyle& Style)
{
	FNorvaSettingsSubtitleColorPair Pair;
	Pair.Option = NAME_None;
	Pair.Text = Style.TextColor;
	Pair.Box = Style.BoxColor;
	return Pair;
}

double GetContrastRatio(const FLinearColor& A, const FLinearColor& B)
{
	const double LA = Luminance(A);
	const double LB = Luminance(B);
	// The order of the colours does not matter. Black and white give 1.05 / 0.05 = 21, equal
	// colours give 1.
	return (FMath::Max(LA, LB) + 0.05) / (FMath::Min(LA, LB) + 0.05);
}

float MixInDisplaySpace(float T, float Target, float From)
{
	const double TargetEncoded = EncodeSrgb(Clamp01(Target));
	const double FromEncoded = EncodeSrgb(Clamp01(From));
	// Mixed in encoded values: half white over black is 0.5 encoded, which decodes to about 0.214
	// linear rather than 0.5.
	const double Mixed = (1.0 - double(T)) * FromEncoded + double(T) * TargetEncoded;
	return float(DecodeSrgb(FMath::Min(FMath::Max(Mixed, 0.0), 1.0)));
}

FLinearColor PickWorstBackdrop(const FNorvaSettingsSubtitleStyle& Style)
{
	// Shifts the box halfway to each extreme and keeps the one that costs more contrast. White
	// text on a black box drops to about 4 towards white but stays at 21 towards black, so white
	// is the worst. A tie also picks white.
	const FLinearColor TowardsWhite = BoxOverBackdrop(WhiteColor, Style.BoxColor, 0.5f);
	const FLinearColor TowardsBlack = BoxOverBackdrop(BlackColor, Style.BoxColor, 0.5f);
	return GetContrastRatio(Style.TextColor, TowardsWhite) <= GetContrastRatio(Style.TextColor, TowardsBlack) ? WhiteColor : BlackColor;
}

double FindMinimumBoxOpacity(const FNorvaSettingsSubtitleStyle& Style, double Step)
{
	// Used for a zero, negative or NaN step. Otherwise the step becomes a whole number of equal
	// parts: 0.25 tries 0.25, 0.5, 0.75 and 1, while 0.3 becomes thirds.
	int32 Steps = 10;
	if (Step > 0.0)
	{
		// Halves round up; a tiny step cannot make the loop endless or overflow.
		const double Nearest = FMath::RoundToDouble(1.0 / Step);
		Steps = int32(FMath::Min(FMath::Max(Nearest, 1.0), 1000000.0));
	}
	const FLinearColor Backdrop = PickWorstBackdrop(Style);
	for (int32 Index = 1; Index <= Steps; ++Index)
	{
		const double T = double(Index) / double(Steps);
		if (GetContrastRatio(Style.TextColor, BoxOverBackdrop(Style.BoxColor, Backdrop, float(T))) >= SubtitleMinimumContrast)
		{
			return T;
		}
	}
	// Reached when even the opaque box misses the minimum contrast; no higher opacity is left to
	// try.
	return 1.0;
}

FLinearColor AdjustSpeakerColor(const FLinearColor& SpeakerColor, const FNorvaSettingsSubtitleStyle& Style, float Opacity)
{
	// A speaker colour with zero or NaN alpha counts as unset.
	if (!(SpeakerColor.A > 0.0f))
	{
		return Style.TextColor;
	}
	const FLinearColor Box = BoxOverBackdrop(Style.BoxColor, PickWorstBackdrop(Style), Clamp01(Opacity));
	if (GetContrastRatio(SpeakerColor, Box) >= SubtitleMinimumContrast)
	{
		// The contrast test ignores alpha, so the colour is returned opaque to match what was
		// measured.
		return FLinearColor(SpeakerColor.R, SpeakerColor.G, SpeakerColor.B, 1.0f);
	}
	return Style.TextColor;
}

FText ResolveSubtitleText(const FNorvaSettingsPlayerView& View, const FText& Text)
{
	FString Culture;
	bool bFound = false;
	// The player's own model comes first; the shared one is asked only when the player's gives no
	// applied value.
	for (FNorvaSettingsModel* Model : {View.GetPlayerModel(), View.GetSharedModel()})
	{
		const UNorvaSetting* Setting = Model ? Model->FindSettingByBindingClass(UNorvaSettingSubtitleLanguageBinding::StaticClass()) : nullptr;
		if (Setting && Model->GetAppliedValue(Setting, Culture))
		{
			bFound = true;
			break;
		}
	}
	// FName comparison ignores case, so "matchtext" also leaves the text as it is.
	if (!bFound || Culture.IsEmpty() || FName(Culture) == FName("MatchText"))
	{
		return Text;
	}
	return FNorvaSettingsCultures::TranslateText(Text, Culture);
}
} // namespace NorvaSettings

FNorvaSettingsSubtitleStyle FNorvaSettingsPlayerView::GetSubtitleStyle() const
{
	FNorvaSettingsSubtitleStyle Style;
	const UNorvaSettingsCollection* Collection = GetCollection();
	if (Collection == nullptr)
	{
		return Style;
	}
	bool bSizeFound = false;
	for (const UNorvaSetting* Setting : Collection->GetAllSettings())
	{
		const UNorvaSettingBinding* Binding = Setting->GetBinding();
		FString Value;
		if (Binding == nullptr || !GetValue(Setting, Value))
		{
			continue;
		}
		if (Cast<UNorvaSettingSubtitlesBinding>(Binding))
		{
			NorvaSettings::ParseBoolText(Value, Style.bEnabled);
		}
		else if (const UNorvaSettingSubtitleSizeBinding* Size = Cast<UNorvaSettingSubtitleSizeBinding>(Binding))
		{
			Style.Size = Size->FindSize(FName(Value));
			bSizeFound = true;
		}
		else if (const UNorvaSettingSubtitleColorsBinding* Colors = Cast<UNorvaSettingSubtitleColorsBinding>(Binding))
		{
			// An unknown option yields the default pair, so text and box colours always change
			// together.
			const FNorvaSettingsSubtitleColorPair Pair = Colors->FindPair(FName(Value));
			Style.TextColor = Pair.Text;
			Style.BoxColor = Pair.Box;
		}
		else if (Cast<UNorvaSettingSubtitleBackgroundBinding>(Binding))
		{
			double Opacity = Style.BoxOpacity;
			NorvaSettings::ParseNumberText(Value, Opacity);
			Style.BoxOpacity = float(FMath::Min(FMath::Max(Opacity, 0.0), 1.0));
		}
		else if (Cast<UNorvaSettingSpeakerNamesBinding>(Binding))
		{
			NorvaSettings::ParseBoolText(Value, Style.bSpeakerNames);
		}
		else if (Cast<UNorvaSettingSubtitleFontBinding>(Binding))
		{
			Style.bPlainFont = FName(Value) == FName("Plain");
		}
	}
	// Applied after the loop, so that a player's own setting cannot turn subtitles back on.
	if (NorvaSettings::AreSubtitlesForcedOff())
	{
		Style.bEnabled = false;
	}
	if (!bSizeFound)
	{
		// A size setting bound to something else still names one of the default sizes.
		FString Value;
		const UNorvaSetting* SizeSetting = FindSetting(NorvaSettingsTags::Accessibility_SubtitleSize);
		if (SizeSetting && GetValue(SizeSetting, Value))
		{
			// The class default object supplies the rows, since this setting has no size binding
			// of its own.
			Style.Size = GetDefault<UNorvaSettingSubtitleSizeBinding>()->FindSize(FName(Value));
		}
	}
	return Style;
}

void UNorvaSettingsCollection::GetSubtitleSettings(bool bIncludeFont, TArray<UNorvaSetting*>& OutSettings) const
{
	for (UNorvaSetting* Setting : GetAllSettings())
	{
		const UNorvaSettingBinding* Binding = Setting->GetBinding();
		if (Binding == nullptr)
		{
			continue;
		}
		// The font is decided apart from the rest: with bIncludeFont false it stays out even where
		// its class also counts as a style binding. Matches are appended to OutSettings, which is
		// not emptied first.
		const bool bFont = Cast<UNorvaSettingSubtitleFontBinding>(Binding) != nullptr;
		if ((bFont && bIncludeFont) ||
			(!bFont && (Cast<UNorvaSettingSubtitleStyleBinding>(Binding) || Cast<UNorvaSettingSubtitleLanguageBinding>(Binding))))
		{
			OutSettings.Add(Setting);
		}
	}
}
