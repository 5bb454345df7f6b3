/*
 * Keeps one on/off byte per show flag for a view and translates between flag names and indices. A
 * constant table supplies the names and the game and editor defaults, and a flag's row number
 * there is also its slot in Bits, so the two are tied together by index alone. The constructor
 * fills Bits from the table; callers then look up an index by name and read or write the flag with
 * it. The name lookups use no instance state.
 */
#include "ShowFlags.h"

#include "Misc/StringUtils.h"

#include <iterator>

namespace
{
struct FShowFlagInfo
{
	// Matched without regard to case; FindNameByIndex returns it in this spelling.
	const char* Name;
	/** On in a game view. */
	bool bGame;
	/** On in an editor view. */
	bool bEditor;
};

// The show flags a game view knows, in index order. Debug views start off.
constexpr FShowFlagInfo ShowFlagTable[] = {
	{"PostProcessing", true, true},
	{"Bloom", true, true},
	{"Tonemapper", true, true},
	{"AntiAliasing", true, true},
	{"TemporalAA", true, true},
	{"AmbientCubemap", true, true},
	{"EyeAdaptation", true, true},
	{"VisualizeHDR", false, false},
	{"LensFlares", true, true},
	{"GlobalIllumination", true, true},
	{"Vignette", true, true},
	{"Grain", true, true},
	{"AmbientOcclusion", true, true},
	{"Decals", true, true},
	{"CameraImperfections", true, true},
	{"OnScreenDebug", true, true},
	{"ColorGrading", true, true},
	{"DepthOfField", true, true},
	{"MotionBlur", true, false},
	{"SceneColorFringe", true, true},
	{"ToneCurve", true, true},
	{"SeparateTranslucency", true, true},
	{"ScreenPercentage", true, true},
	{"ScreenSpaceReflections", true, true},
	{"ScreenSpaceAO", true, true},
	{"ContactShadows", true, true},
	{"LightShafts", true, true},
	{"ReflectionEnvironment", true, true},
	{"Refraction", true, true},
	{"Atmosphere", true, true},
	{"Fog", true, true},
	{"VolumetricFog", true, true},
	{"Cloud", true, true},
	{"Lighting", true, true},
	{"DirectLighting", true, true},
	{"DirectionalLights", true, true},
	{"PointLights", true, true},
	{"SpotLights", true, true},
	{"RectLights", true, true},
	{"DynamicShadows", true, true},
	{"Particles", true, true},
	{"Niagara", true, true},
	{"Translucency", true, true},
	{"SkeletalMeshes", true, true},
	{"StaticMeshes", true, true},
	{"InstancedStaticMeshes", true, true},
	{"Landscape", true, true},
	{"BSP", true, true},
	{"Paper2DSprites", true, true},
	{"Materials", true, true},
	{"Game", true, false},
	{"Editor", false, true},
	{"HUD", true, false},
	{"Widgets", true, true},
	{"Collision", false, false},
	{"Bounds", false, false},
	{"Wireframe", false, false},
	{"Grid", false, true},
	{"TestImage", false, false},
	{"VisualizeBuffer", false, false},
	{"VisualizeMotionBlur", false, false},
	{"VisualizeDOF", false, false},
	{"VertexColors", false, false},
	{"LightingOnlyOverride", false, false},
	{"ReflectionOverride", false, false},
	{"OverrideDiffuseAndSpecular", false, false},
};
// Taken from the table itself, so a new row also grows Bits and the range checks. A row inserted
// in the middle shifts the later indices: one placed before Bloom would move it from 1 to 2.
constexpr uint32 NumShowFlags = uint32(std::size(ShowFlagTable));

int32 FindIndexInTable(std::string_view Name)
{
	for (uint32 Index = 0; Index < NumShowFlags; ++Index)
	{
		if (StringUtils::EqualsIgnoreCase(Name, ShowFlagTable[Index].Name))
		{
			return int32(Index);
		}
	}
	return INDEX_NONE;
}
} // namespace

FEngineShowFlags::FEngineShowFlags(EShowFlagInitMode InitMode) : Bits(NumShowFlags, uint8(0))
{
	for (uint32 Index = 0; Index < NumShowFlags; ++Index)
	{
		const FShowFlagInfo& Info = ShowFlagTable[Index];
		// A mode other than game or editor leaves each flag off. MotionBlur, for example, is on
		// for ESFIM_Game and off for ESFIM_Editor.
		Bits[Index] = InitMode == ESFIM_Game ? Info.bGame : InitMode == ESFIM_Editor ? Info.bEditor : false;
	}
}

// Without a list the result is a table index that SetSingleFlag and GetSingleFlag accept; with a
// list it is only a position in that list. "Fog" gives 30 from the table but 1 from the list
// "Bloom,Fog".
int32 FEngineShowFlags::FindIndexByName(const TCHAR* Name, const TCHAR* CommaSeparatedNames)
{
	if (!Name)
	{
		return INDEX_NONE;
	}
	const std::string_view Wanted = StringUtils::TrimView(Name);
	if (!CommaSeparatedNames)
	{
		return FindIndexInTable(Wanted);
	}
	// A caller's own list of names: the index is the name's position in it.
	int32 Position = 0;
	for (const FString& Entry : StringUtils::ParseIntoArray(CommaSeparatedNames, ",", false))
	{
		if (StringUtils::EqualsIgnoreCase(StringUtils::TrimView(Entry), Wanted))
		{
			return Position;
		}
		++Position;
	}
	return INDEX_NONE;
}

FString FEngineShowFlags::FindNameByIndex(uint32 InIndex) { return InIndex < NumShowFlags ? FString(ShowFlagTable[InIndex].Name) : FString(); }

uint32 FEngineShowFlags::GetNumFlags() { return NumShowFlags; }

// An index out of range is ignored. INDEX_NONE from a failed lookup converts to the largest
// uint32, so passing it on changes nothing.
void FEngineShowFlags::SetSingleFlag(uint32 Index, bool bSet)
{
	if (Index < Bits.size())
	{
		Bits[Index] = bSet ? 1 : 0;
	}
}

// An index out of range reads as off.
bool FEngineShowFlags::GetSingleFlag(uint32 Index) const { return Index < Bits.size() && Bits[Index] != 0; }
