#include "Definitions/NorvaSettingsValueText.h"

#include "Misc/StringUtils.h"
#include "Bindings/NorvaSettingsEngineServices.h"
#include "Bindings/NorvaSettingsRendererFacts.h"
#include "Display/NorvaSettingsDisplay.h"
#include "Vendor/NorvaSettingsVendorTypes.h"

namespace
{
// Key names of the engine are short; a text of this many characters is no
// key and not worth an entry in the name table.
constexpr int32 MaxKeyNameLength = 1024;

constexpr double NumberTolerance = 1e-8;

/** Optional sign, digits, optionally '.' and digits: the whole text. */
bool IsInvariantNumberGrammar(const FString& Text)
{
	int32 Pos = 0;
	if (Pos < Text.Len() && (Text[Pos] == '+' || Text[Pos] == '-'))
	{
		++Pos;
	}
	const int32 IntegerStart = Pos;
	while (Pos < Text.Len() && FChar::IsDigit(Text[Pos]))
	{
		++Pos;
	}
	if (Pos == IntegerStart)
	{
		return false;
	}
	if (Pos < Text.Len() && Text[Pos] == '.')
	{
		++Pos;
		const int32 FractionStart = Pos;
		while (Pos < Text.Len() && FChar::IsDigit(Text[Pos]))
		{
			++Pos;
		}
		if (Pos == FractionStart)
		{
			return false;
		}
	}
	return Pos == Text.Len();
}

/**
 * The engine's numeric test, read as a double. A sign or a point alone
 * passes that test but holds no number, so it is not taken as one here
 * (otherwise "-" would equal "0"); nor is a number beyond double's range.
 */
bool ReadEngineNumeric(const FString& Text, double& OutValue)
{
	if (!Text.IsNumeric())
	{
		return false;
	}
	double Value = 0.0;
	if (!StringUtils::ParseNumber(Text, Value) || !FMath::IsFinite(Value))
	{
		return false;
	}
	OutValue = Value;
	return true;
}
} // namespace

namespace NorvaSettings
{
bool ParseBoolText(const FString& Text, bool& OutValue)
{
	const FString Trimmed = Text.TrimStartAndEnd();
	if (Trimmed == TEXT("1") || Trimmed.Equals(TEXT("true"), ESearchCase::IgnoreCase))
	{
		OutValue = true;
		return true;
	}
	if (Trimmed == TEXT("0") || Trimmed.Equals(TEXT("false"), ESearchCase::IgnoreCase))
	{
		OutValue = false;
		return true;
	}
	return false;
}

bool ParseNumberText(const FString& Text, double& OutValue)
{
	const FString Trimmed = Text.TrimStartAndEnd();
	if (!IsInvariantNumberGrammar(Trimmed))
	{
		return false;
	}
	double Value = 0.0;
	if (!StringUtils::ParseNumber(Trimmed, Value) || !FMath::IsFinite(Value))
	{
		return false;
	}
	OutValue = Value;
	return true;
}

bool ParseNonNegativeNumberText(const FString& Text, float& OutValue)
{
	double Value = 0.0;
	if (!ParseNumberText(Text, Value) || !(Value >= 0.0))
	{
		return false;
	}
	OutValue = float(Value);
	return true;
}

bool ParseKeyText(const FString& Text, FKey& OutKey)
{
	const FString Trimmed = Text.TrimStartAndEnd();
	if (Trimmed.IsEmpty() || Trimmed.Equals(TEXT("None"), ESearchCase::IgnoreCase))
	{
		OutKey = FKey();
		return true;
	}
	if (int32(StringUtils::CodePointCount(Trimmed)) >= MaxKeyNameLength)
	{
		return false;
	}
	const FKey Key{FName(Trimmed)};
	if (!Key.IsValid())
	{
		return false;
	}
	OutKey = Key;
	return true;
}

bool ParseResolution(const FString& Text, int32& OutWidth, int32& OutHeight)
{
	FString WidthText;
	FString HeightText;
	if (!Text.TrimStartAndEnd().Split(TEXT("x"), &WidthText, &HeightText, ESearchCase::IgnoreCase))
	{
		return false;
	}
	// A whole number (an optional '+', then digits) no larger than the largest mode a monitor offers: a
	// fraction or an overflowing size read as something else would ask the engine for a window nobody chose.
	const FIntPoint Largest = GetLargestDisplayMode();
	const auto ReadSide = [](const FString& Side, int32 Limit, int32& OutSide) {
		const FString Digits = Side.StartsWith(TEXT("+"), ESearchCase::CaseSensitive) ? Side.RightChop(1) : Side;
		int64 Value = 0;
		for (const TCHAR Char : Digits)
		{
			if (!FChar::IsDigit(Char))
			{
				return false;
			}
			Value = Value * 10 + FChar::ConvertCharDigitToInt(Char);
			if (Value > Limit)
			{
				return false;
			}
		}
		if (Digits.IsEmpty() || Value < 1)
		{
			return false;
		}
		OutSide = int32(Value);
		return true;
	};
	// Each side is trimmed too, so "1920 X 1080" reads as well as "1920x1080".
	int32 Width = 0;
	int32 Height = 0;
	if (!ReadSide(WidthText.TrimStartAndEnd(), Largest.X, Width) || !ReadSide(HeightText.TrimStartAndEnd(), Largest.Y, Height))
	{
		return false;
	}
	OutWidth = Width;
	OutHeight = Height;
	return true;
}

bool ParseAntiAliasingMethod(FName OptionId, int32& OutMethod)
{
	static const struct
	{
		const char* Id;
		int32 Method;
	} Methods[] = {{"Off", 0}, {"FXAA", 1}, {"TAA", 2}, {"MSAA", 3}, {"TSR", 4}, {"SMAA", 5}};
	for (const auto& Entry : Methods)
	{
		if (OptionId == FName(Entry.Id))
		{
			OutMethod = Entry.Method;
			return true;
		}
	}
	return false;
}

FString GetAntiAliasingVariableName()
{
	return Private::IsRendererAtMobileFeatureLevel() ? TEXT("r.Mobile.AntiAliasing") : TEXT("r.AntiAliasingMethod");
}

bool ParseGamepadFamily(const FString& Text, ENorvaSettingsCoreGamepadFamily& OutFamily)
{
	static const struct
	{
		const char* Id;
		ENorvaSettingsCoreGamepadFamily Family;
	} Families[] = {
		{"Xbox", ENorvaSettingsCoreGamepadFamily::Xbox},
		{"PlayStation", ENorvaSettingsCoreGamepadFamily::PlayStation},
		{"Nintendo", ENorvaSettingsCoreGamepadFamily::Nintendo},
		{"Generic", ENorvaSettingsCoreGamepadFamily::Generic},
	};
	const FString Trimmed = Text.TrimStartAndEnd();
	for (const auto& Entry : Families)
	{
		if (Trimmed.Equals(Entry.Id, ESearchCase::IgnoreCase))
		{
			OutFamily = Entry.Family;
			return true;
		}
	}
	return false;
}

FName GetBackgroundAudioOption(float VolumeFactor)
{
	if (VolumeFactor <= 0.0f)
	{
		return FName("Mute");
	}
	if (VolumeFactor >= 1.0f)
	{
		return FName("Play");
	}
	return FName("Lower");
}

bool AreValuesEqual(const FString& A, const FString& B)
{
	const FString NormalA = NormalizeBoolText(A);
	const FString NormalB = NormalizeBoolText(B);
	double NumberA = 0.0;
	double NumberB = 0.0;
	if (ReadEngineNumeric(NormalA, NumberA) && ReadEngineNumeric(NormalB, NumberB))
	{
		return FMath::Abs(NumberA - NumberB) <= NumberTolerance;
	}
	return NormalA.Equals(NormalB, ESearchCase::IgnoreCase);
}

FString KeyToText(const FKey& Key)
{
	return Key.IsValid() ? Key.ToString() : FString();
}

const FNorvaSettingsVendorProfile* FindVendorProfile(const TArray<FNorvaSettingsVendorProfile>& Profiles, FName ProfileId)
{
	if (ProfileId.IsNone())
	{
		return nullptr;
	}
	for (const FNorvaSettingsVendorProfile& Profile : Profiles)
	{
		if (Profile.Id == ProfileId)
		{
			return &Profile;
		}
	}
	return nullptr;
}
} // namespace NorvaSettings
