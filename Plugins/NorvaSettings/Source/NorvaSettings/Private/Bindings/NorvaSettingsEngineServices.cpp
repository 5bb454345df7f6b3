/*
 * Helpers between setting texts and engine services: they normalise boolean words, turn option Ids
 * into quality levels, drive the latency modular features and read one scalability group by
 * number. The parsers work on text alone, while SetEngineLatencyMode changes whichever handlers
 * and markers are registered at the time of the call, so one registered later needs another call.
 */
#include "Bindings/NorvaSettingsEngineServices.h"

#include "Features/IModularFeatures.h"
#include "Misc/StringUtils.h"
#include "Performance/LatencyMarkerModule.h"
#include "Performance/MaxTickRateHandlerModule.h"
#include "Scalability.h"


namespace NorvaSettings
{
FString NormalizeBoolText(const FString& Text)
{
	const FString Trimmed = Text.TrimStartAndEnd();
	for (const TCHAR* Word : {TEXT("true"), TEXT("on"), TEXT("yes")})
	{
		if (Trimmed.Equals(Word, ESearchCase::IgnoreCase))
		{
			return TEXT("1");
		}
	}
	for (const TCHAR* Word : {TEXT("false"), TEXT("off"), TEXT("no")})
	{
		if (Trimmed.Equals(Word, ESearchCase::IgnoreCase))
		{
			return TEXT("0");
		}
	}
	// Text that is no boolean word keeps its own spelling, only trimmed.
	return Trimmed;
}

// Accepts a level name in any case (Epic gives 3) or Level plus a number (Level7 gives 7).
// OutLevel is written only on success.
bool ParseQualityLevel(const FString& OptionId, int32& OutLevel)
{
	static const TCHAR* const Names[] = {TEXT("Low"), TEXT("Medium"), TEXT("High"), TEXT("Epic"), TEXT("Cinematic")};
	for (int32 Level = 0; Level < int32(UE_ARRAY_COUNT(Names)); ++Level)
	{
		if (OptionId.Equals(Names[Level], ESearchCase::IgnoreCase))
		{
			OutLevel = Level;
			return true;
		}
	}

	const TCHAR* const Prefix = TEXT("Level");
	if (!OptionId.StartsWith(Prefix, ESearchCase::IgnoreCase))
	{
		return false;
	}
	// A decimal number only: an optional sign, then digits, nothing after.
	const FString Number = OptionId.RightChop(FCString::Strlen(Prefix));
	int32 Pos = 0;
	bool bNegative = false;
	if (Pos < Number.Len() && (Number[Pos] == '+' || Number[Pos] == '-'))
	{
		bNegative = Number[Pos] == '-';
		++Pos;
	}
	if (Pos == Number.Len())
	{
		return false;
	}
	int64 Value = 0;
	for (; Pos < Number.Len(); ++Pos)
	{
		if (!FChar::IsDigit(Number[Pos]))
		{
			return false;
		}
		Value = Value * 10 + (Number[Pos] - '0');
		// Checked after each digit, so a long number is rejected before the int64 could overflow.
		if (Value > MAX_int32)
		{
			return false;
		}
	}
	// Level-0 passes as 0, while Level-1 is refused.
	if (bNegative && Value != 0)
	{
		return false;
	}
	OutLevel = int32(Value);
	return true;
}

void SetEngineLatencyMode(int32 Mode)
{
	TArray<IMaxTickRateHandlerModule*> Handlers;
	TArray<ILatencyMarkerModule*> Markers;
	{
		// Collected under the list lock, used after it: a handler may register features itself.
		FScopedLockModularFeatureList Lock;
		Handlers = IModularFeatures::Get().GetModularFeatureImplementations<IMaxTickRateHandlerModule>(
			IMaxTickRateHandlerModule::GetModularFeatureName());
		Markers = IModularFeatures::Get().GetModularFeatureImplementations<ILatencyMarkerModule>(
			ILatencyMarkerModule::GetModularFeatureName());
	}
	for (IMaxTickRateHandlerModule* Handler : Handlers)
	{
		if (Mode == 0)
		{
			Handler->SetEnabled(false);
			Handler->SetFlags(0);
		}
		else
		{
			Handler->SetEnabled(true);
			// Mode 2 adds a flag to the one that other non-zero modes set.
			Handler->SetFlags(Mode == 2 ? 3 : 1);
		}
	}
	for (ILatencyMarkerModule* Marker : Markers)
	{
		// Markers are enabled in each mode, 0 included; only the handlers follow the mode.
		Marker->SetEnabled(true);
	}
}

// The case order fixes the meaning of a group number for callers. An unknown group gives 0, which
// looks the same as a group at level 0.
int32 GetScalabilityGroupValue(const Scalability::FQualityLevels& Levels, int32 Group)
{
	switch (Group)
	{
	case 0: return Levels.ViewDistanceQuality;
	case 1: return Levels.AntiAliasingQuality;
	case 2: return Levels.ShadowQuality;
	case 3: return Levels.GlobalIlluminationQuality;
	case 4: return Levels.ReflectionQuality;
	case 5: return Levels.PostProcessQuality;
	case 6: return Levels.TextureQuality;
	case 7: return Levels.EffectsQuality;
	case 8: return Levels.FoliageQuality;
	case 9: return Levels.ShadingQuality;
	case 10: return Levels.LandscapeQuality;
	default: return 0;
	}
}
} // namespace NorvaSettings
