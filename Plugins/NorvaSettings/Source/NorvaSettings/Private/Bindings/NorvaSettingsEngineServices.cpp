#include "Bindings/NorvaSettingsEngineServices.h"

#include "Features/IModularFeatures.h"
#include "Misc/StringUtils.h"
#include "Performance/LatencyMarkerModule.h"
#include "Performance/MaxTickRateHandlerModule.h"
#include "Scalability.h"

#include <iterator>
#include <limits>

namespace NorvaSettings
{
FString NormalizeBoolText(const FString& Text)
{
	const std::string_view Trimmed = StringUtils::TrimView(Text);
	for (const char* Word : {"true", "on", "yes"})
	{
		if (StringUtils::EqualsIgnoreCase(Trimmed, Word))
		{
			return TEXT("1");
		}
	}
	for (const char* Word : {"false", "off", "no"})
	{
		if (StringUtils::EqualsIgnoreCase(Trimmed, Word))
		{
			return TEXT("0");
		}
	}
	return FString(Trimmed);
}

bool ParseQualityLevel(const FString& OptionId, int32& OutLevel)
{
	static const char* const Names[] = {"Low", "Medium", "High", "Epic", "Cinematic"};
	for (int32 Level = 0; Level < int32(std::size(Names)); ++Level)
	{
		if (StringUtils::EqualsIgnoreCase(OptionId, Names[Level]))
		{
			OutLevel = Level;
			return true;
		}
	}

	static constexpr std::string_view Prefix = "Level";
	if (!StringUtils::StartsWithIgnoreCase(OptionId, Prefix))
	{
		return false;
	}
	// A decimal number only: an optional sign, then digits, nothing after.
	const std::string_view Number = std::string_view(OptionId).substr(Prefix.size());
	size_t Pos = 0;
	bool bNegative = false;
	if (Pos < Number.size() && (Number[Pos] == '+' || Number[Pos] == '-'))
	{
		bNegative = Number[Pos] == '-';
		++Pos;
	}
	if (Pos == Number.size())
	{
		return false;
	}
	int64 Value = 0;
	for (; Pos < Number.size(); ++Pos)
	{
		if (!StringUtils::IsAsciiDigit(Number[Pos]))
		{
			return false;
		}
		Value = Value * 10 + (Number[Pos] - '0');
		if (Value > std::numeric_limits<int32>::max())
		{
			return false;
		}
	}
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
			Handler->SetFlags(Mode == 2 ? 3 : 1);
		}
	}
	for (ILatencyMarkerModule* Marker : Markers)
	{
		Marker->SetEnabled(true);
	}
}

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
