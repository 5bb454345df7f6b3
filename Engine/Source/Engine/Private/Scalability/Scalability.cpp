/*
 * Manages graphics quality by group. The levels live in console variables such as
 * sg.ShadowQuality: GetQualityLevels reads them into an FQualityLevels, and SetQualityLevels
 * writes one back. A change of such a variable runs a callback that applies the matching section
 * of the scalability ini, which sets further console variables. The Groups table ties each group's
 * name to its struct member, so that the same loop serves the variables, the struct and the saved
 * state. SaveState and LoadState carry the levels to and from an ini file.
 */
#include "Scalability.h"

#include "EngineLogs.h"
#include "EngineTesting.h"
#include "HAL/IConsoleManager.h"
#include "Misc/ConfigCacheIni.h"
#include "Misc/StringUtils.h"

#include <algorithm>
#include <iterator>

namespace Scalability
{
FOnScalabilitySettingsChanged OnScalabilitySettingsChanged;

namespace
{
// Pairs a group's name with the struct member that holds its level. The name also forms the
// console variable's name and the ini section's.
struct FGroupInfo
{
	const char* Name;
	// A pointer to member, so one table works on any FQualityLevels object: Levels.*(Info.Level)
	// is that object's own field.
	int32 FQualityLevels::*Level;
};

// The order gives each group its index, as taken by GetGroupLevel and GetGroupName. NumGroups has
// to grow with the table: a row left out would hold null pointers.
constexpr FGroupInfo Groups[NumGroups] = {
	{"ViewDistanceQuality", &FQualityLevels::ViewDistanceQuality},
	{"AntiAliasingQuality", &FQualityLevels::AntiAliasingQuality},
	{"ShadowQuality", &FQualityLevels::ShadowQuality},
	{"GlobalIlluminationQuality", &FQualityLevels::GlobalIlluminationQuality},
	{"ReflectionQuality", &FQualityLevels::ReflectionQuality},
	{"PostProcessQuality", &FQualityLevels::PostProcessQuality},
	{"TextureQuality", &FQualityLevels::TextureQuality},
	{"EffectsQuality", &FQualityLevels::EffectsQuality},
	{"FoliageQuality", &FQualityLevels::FoliageQuality},
	{"ShadingQuality", &FQualityLevels::ShadingQuality},
	{"LandscapeQuality", &FQualityLevels::LandscapeQuality},
};

constexpr float MinResolutionQuality = 0.0f;
constexpr float MaxResolutionQuality = 100.0f;

FString GroupVariableName(int32 Group) { return FString("sg.") + Groups[Group].Name; }

IConsoleVariable* FindVariable(const FString& Name) { return IConsoleManager::Get().FindConsoleVariable(Name.c_str()); }

// At least 1, so that the top level, the count minus one, is never negative. Gives 5 when the
// count variable is not found.
int32 NumLevelsOf(int32 Group)
{
	const IConsoleVariable* Count = FindVariable(GroupVariableName(Group) + ".NumLevels");
	return Count ? std::max(Count->GetInt(), 1) : 5;
}

/**
 * The console variables of the group's section for that level ("@Cine" for
 * the top one) at the Scalability layer, as the engine applies a group.
 * Variables nobody registered are left out.
 */
void ApplyGroupSection(int32 Group, int32 Level)
{
	if (!GConfig || GScalabilityIni.empty())
	{
		return;
	}
	const int32 NumLevels = NumLevelsOf(Group);
	// With 5 levels, level 4 and above read ShadowQuality@Cine and level 3 reads ShadowQuality@3;
	// with 3 levels, level 2 is already Cine.
	const FString Section = FString(Groups[Group].Name) + "@" + (Level >= NumLevels - 1 ? FString("Cine") : std::to_string(Level));
	TArray<FString> Lines;
	if (!GConfig->GetSection(Section, Lines, GScalabilityIni))
	{
		return;
	}
	for (const FString& Line : Lines)
	{
		const size_t Equals = Line.find('=');
		// Lines without an equals sign are passed over. The others split at the first one, with
		// blanks trimmed off both parts.
		if (Equals == FString::npos)
		{
			continue;
		}
		const FString Name(StringUtils::TrimView(std::string_view(Line).substr(0, Equals)));
		const FString Value(StringUtils::TrimView(std::string_view(Line).substr(Equals + 1)));
		if (IConsoleVariable* Variable = FindVariable(Name))
		{
			Variable->Set(Value.c_str(), ECVF_SetByScalability);
		}
	}
}

// The group variables; a change at any layer applies the group's section, as on the engine.
struct FGroupVariables
{
	// Held by pointer, so that the variables keep their addresses while the arrays grow.
	TArray<std::unique_ptr<TAutoConsoleVariable<int32>>> Levels;
	TArray<std::unique_ptr<TAutoConsoleVariable<int32>>> Counts;
	std::unique_ptr<TAutoConsoleVariable<float>> ResolutionQuality;

	FGroupVariables()
	{
		ResolutionQuality = std::make_unique<TAutoConsoleVariable<float>>(TEXT("sg.ResolutionQuality"), 100.0f,
			TEXT("Scalability: percent of the output resolution the scene renders at (r.ScreenPercentage), 0..100."),
			FConsoleVariableDelegate::CreateLambda([](IConsoleVariable* Variable) {
				const float Quality = Variable->GetFloat();
				// Zero leaves r.ScreenPercentage as it is. Higher values are passed on up to 100,
				// so 150 sets 100.
				if (Quality > 0.0f)
				{
					if (IConsoleVariable* ScreenPercentage = FindVariable("r.ScreenPercentage"))
					{
						ScreenPercentage->Set(std::min(Quality, MaxResolutionQuality), ECVF_SetByScalability);
					}
				}
			}),
			ECVF_ScalabilityGroup);
		for (int32 Group = 0; Group < NumGroups; ++Group)
		{
			const FString Name = GroupVariableName(Group);
			// The callback captures Group by value, because it runs long after the loop variable
			// is gone.
			Levels.push_back(std::make_unique<TAutoConsoleVariable<int32>>(Name.c_str(), 3,
				TEXT("Scalability group level: 0 low, 1 medium, 2 high, 3 epic, 4 cinematic."),
				FConsoleVariableDelegate::CreateLambda([Group](IConsoleVariable* Variable) { ApplyGroupSection(Group, Variable->GetInt()); }),
				ECVF_ScalabilityGroup));
			Counts.push_back(std::make_unique<TAutoConsoleVariable<int32>>((Name + ".NumLevels").c_str(), 5,
				TEXT("The number of levels of this scalability group."), ECVF_ReadOnly));
		}
	}
};

FGroupVariables& GroupVariables()
{
	// Never destroyed: engine objects torn down while the program's statics go may still reach it.
	static FGroupVariables* const Instance = new FGroupVariables();
	return *Instance;
}

// Registered with the other engine variables, before main.
const bool bGroupVariablesRegistered = (GroupVariables(), true);

// The answer the benchmark is to give and a record of its calls, set and read through
// EngineTesting.
struct FBenchmarkState
{
	// While empty, the benchmark answers with its fixed default.
	TOptional<FQualityLevels> Result;
	int32 Runs = 0;
	uint32 LastWorkScale = 0;
};

FBenchmarkState& Benchmark()
{
	// Never destroyed: engine objects torn down while the program's statics go may still reach it.
	static FBenchmarkState* const Instance = new FBenchmarkState();
	return *Instance;
}
} // namespace

// Null for an index outside 0 to NumGroups - 1. The pointer leads into Levels and is good only as
// long as that object lives.
int32* GetGroupLevel(FQualityLevels& Levels, int32 Group)
{
	return Group >= 0 && Group < NumGroups ? &(Levels.*(Groups[Group].Level)) : nullptr;
}

const int32* GetGroupLevel(const FQualityLevels& Levels, int32 Group)
{
	return Group >= 0 && Group < NumGroups ? &(Levels.*(Groups[Group].Level)) : nullptr;
}

const TCHAR* GetGroupName(int32 Group) { return Group >= 0 && Group < NumGroups ? Groups[Group].Name : TEXT(""); }

// Resolution is compared exactly, without a tolerance. SetQualityLevels uses this to spot a
// request that changes nothing.
bool FQualityLevels::operator==(const FQualityLevels& Other) const
{
	if (ResolutionQuality != Other.ResolutionQuality)
	{
		return false;
	}
	for (const FGroupInfo& Info : Groups)
	{
		if (this->*(Info.Level) != Other.*(Info.Level))
		{
			return false;
		}
	}
	return true;
}

// Each group is capped at its own top: a Value of 4 becomes 2 in a group with 3 levels.
// ResolutionQuality is left alone.
void FQualityLevels::SetFromSingleQualityLevel(int32 Value)
{
	for (int32 Group = 0; Group < NumGroups; ++Group)
	{
		this->*(Groups[Group].Level) = std::clamp(Value, 0, NumLevelsOf(Group) - 1);
	}
}

// Counts down from each group's top: with 5 levels, 0 gives 4, 1 gives 3 and 7 ends at 0. Groups
// with different counts can so end at different levels.
void FQualityLevels::SetFromSingleQualityLevelRelativeToMax(int32 Value)
{
	for (int32 Group = 0; Group < NumGroups; ++Group)
	{
		const int32 Top = NumLevelsOf(Group) - 1;
		this->*(Groups[Group].Level) = std::clamp(Top - Value, 0, Top);
	}
}

// The level shared by the groups, or -1 when they differ. ResolutionQuality plays no part.
int32 FQualityLevels::GetSingleQualityLevel() const
{
	const int32 First = ViewDistanceQuality;
	for (const FGroupInfo& Info : Groups)
	{
		if (this->*(Info.Level) != First)
		{
			return -1;
		}
	}
	return First;
}

int32 FQualityLevels::GetMinQualityLevel() const
{
	int32 Min = ViewDistanceQuality;
	for (const FGroupInfo& Info : Groups)
	{
		Min = std::min(Min, this->*(Info.Level));
	}
	return Min;
}

void FQualityLevels::SetDefaults() { *this = FQualityLevels(); }

// A variable that is not found leaves that field at the struct's default.
FQualityLevels GetQualityLevels()
{
	FQualityLevels Levels;
	if (const IConsoleVariable* Resolution = FindVariable("sg.ResolutionQuality"))
	{
		Levels.ResolutionQuality = Resolution->GetFloat();
	}
	for (int32 Group = 0; Group < NumGroups; ++Group)
	{
		if (const IConsoleVariable* Variable = FindVariable(GroupVariableName(Group)))
		{
			Levels.*(Groups[Group].Level) = Variable->GetInt();
		}
	}
	return Levels;
}

void SetQualityLevels(const FQualityLevels& QualityLevels, bool bForce)
{
	FQualityLevels Clamped = QualityLevels;
	// Clamping comes before the comparison below, which has to see the values that would really be
	// written.
	Clamped.ResolutionQuality = std::clamp(QualityLevels.ResolutionQuality, MinResolutionQuality, MaxResolutionQuality);
	for (int32 Group = 0; Group < NumGroups; ++Group)
	{
		int32& Level = Clamped.*(Groups[Group].Level);
		Level = std::clamp(Level, 0, NumLevelsOf(Group) - 1);
	}
	// With 5 levels, asking for 9 while 4 is set ends here if the rest matches too, and listeners
	// hear nothing. bForce writes and broadcasts even then.
	if (!bForce && Clamped == GetQualityLevels())
	{
		return;
	}
	if (IConsoleVariable* Resolution = FindVariable("sg.ResolutionQuality"))
	{
		Resolution->Set(Clamped.ResolutionQuality, ECVF_SetByScalability);
	}
	for (int32 Group = 0; Group < NumGroups; ++Group)
	{
		if (IConsoleVariable* Variable = FindVariable(GroupVariableName(Group)))
		{
			// The group's ini section is not applied here but by the variable's own callback.
			Variable->Set(Clamped.*(Groups[Group].Level), ECVF_SetByScalability);
		}
	}
	// Comes after the variables are written and carries the clamped levels, not those passed in.
	OnScalabilitySettingsChanged.Broadcast(Clamped);
}

// These are counts, not top levels: a group with levels 0 to 4 gives 5. For the resolution it is
// the highest percentage, 100.
FQualityLevels GetQualityLevelCounts()
{
	FQualityLevels Counts;
	Counts.ResolutionQuality = MaxResolutionQuality;
	for (int32 Group = 0; Group < NumGroups; ++Group)
	{
		Counts.*(Groups[Group].Level) = NumLevelsOf(Group);
	}
	return Counts;
}

// The full set of names fits only a group of 5 levels. Otherwise the top level is still called
// Cinematic and the rest are numbered: with 3 levels, 2 is Cinematic and 1 is Level 1.
FText GetScalabilityNameFromQualityLevel(int32 QualityLevel, int32 NumLevels)
{
	static const FText FiveNames[] = {
		NSLOCTEXT("EngineScalabilitySettings", "QualityLowLabel", "Low"),
		NSLOCTEXT("EngineScalabilitySettings", "QualityMediumLabel", "Medium"),
		NSLOCTEXT("EngineScalabilitySettings", "QualityHighLabel", "High"),
		NSLOCTEXT("EngineScalabilitySettings", "QualityEpicLabel", "Epic"),
		NSLOCTEXT("EngineScalabilitySettings", "QualityCineLabel", "Cinematic"),
	};
	if (NumLevels == 5 && QualityLevel >= 0 && QualityLevel < 5)
	{
		return FiveNames[QualityLevel];
	}
	if (NumLevels > 0 && QualityLevel == NumLevels - 1)
	{
		return FiveNames[4];
	}
	return FText::Format(NSLOCTEXT("EngineScalabilitySettings", "QualityLevelLabel", "Level {0}"), FText::AsNumber(QualityLevel));
}

// The keys are the console variables' names, which LoadState builds in the same way to find them
// again. Does nothing without a config or a file name.
void SaveState(const FString& IniName)
{
	if (!GConfig || IniName.empty())
	{
		return;
	}
	const FQualityLevels Levels = GetQualityLevels();
	static const char* const Section = "ScalabilityGroups";
	GConfig->SetString(Section, "sg.ResolutionQuality", StringUtils::SanitizeFloat(Levels.ResolutionQuality, 0), IniName);
	for (int32 Group = 0; Group < NumGroups; ++Group)
	{
		GConfig->SetInt(Section, GroupVariableName(Group), Levels.*(Groups[Group].Level), IniName);
	}
}

// A key missing from the ini leaves its variable as it is. Levels are clamped, so a 9 in the file
// becomes 4 in a group of 5 levels. Unlike SetQualityLevels, this does not broadcast
// OnScalabilitySettingsChanged.
void LoadState(const FString& IniName)
{
	if (!GConfig || IniName.empty())
	{
		return;
	}
	static const char* const Section = "ScalabilityGroups";
	float ResolutionQuality = 0.0f;
	if (GConfig->GetFloat(Section, "sg.ResolutionQuality", ResolutionQuality, IniName))
	{
		if (IConsoleVariable* Variable = FindVariable("sg.ResolutionQuality"))
		{
			Variable->Set(std::clamp(ResolutionQuality, MinResolutionQuality, MaxResolutionQuality), ECVF_SetByScalability);
		}
	}
	for (int32 Group = 0; Group < NumGroups; ++Group)
	{
		int32 Level = 0;
		if (GConfig->GetInt(Section, GroupVariableName(Group), Level, IniName))
		{
			if (IConsoleVariable* Variable = FindVariable(GroupVariableName(Group)))
			{
				Variable->Set(std::clamp(Level, 0, NumLevelsOf(Group) - 1), ECVF_SetByScalability);
			}
		}
	}
}

// Measures nothing: returns the result set through EngineTesting, or else level 2 at full
// resolution. The call is counted and its work scale kept in both cases.
FQualityLevels BenchmarkQualityLevels(uint32 WorkScale, float, float)
{
	FBenchmarkState& State = Benchmark();
	++State.Runs;
	State.LastWorkScale = WorkScale;
	if (State.Result)
	{
		return *State.Result;
	}
	FQualityLevels High;
	// Capped for each group, so one with only 2 levels gets 1.
	High.SetFromSingleQualityLevel(2);
	High.ResolutionQuality = 100.0f;
	return High;
}

} // namespace Scalability

// An empty Result brings the fixed default back. The run count and the last work scale stay as
// they are.
void EngineTesting::SetBenchmarkResult(const TOptional<Scalability::FQualityLevels>& Result) { Scalability::Benchmark().Result = Result; }
int32 EngineTesting::GetBenchmarkRunCount() { return Scalability::Benchmark().Runs; }
uint32 EngineTesting::GetLastBenchmarkWorkScale() { return Scalability::Benchmark().LastWorkScale; }
