/*
 * Builds a complete settings collection in code: categories in display order, each holding setting
 * objects, and each setting holding a binding object that connects it to the engine or the game.
 * BuildCollection creates the collection and runs a short-lived builder over it, one method per
 * section. New settings go into the category opened last, so the order of the calls decides both
 * the layout and where a row belongs. Rows refer to one another by gameplay tag and by option Id
 * text, which is how conditions, search keywords and performance costs find their targets.
 * Keywords and costs are filled in by a last pass, after the rows exist.
 */
#include "Library/NorvaSettingsDefaultLibrary.h"

#include "Audio/NorvaSettingsAudioSubsystem.h"
#include "Bindings/NorvaSettingAccessibilityBindings.h"
#include "Bindings/NorvaSettingAudioOutputBindings.h"
#include "Bindings/NorvaSettingCalibrationBindings.h"
#include "Bindings/NorvaSettingCameraBindings.h"
#include "Bindings/NorvaSettingControlBindings.h"
#include "Bindings/NorvaSettingDisplayBindings.h"
#include "Bindings/NorvaSettingEngineDisplayBindings.h"
#include "Bindings/NorvaSettingFramePacingBindings.h"
#include "Bindings/NorvaSettingGraphicsBindings.h"
#include "Bindings/NorvaSettingHDRBindings.h"
#include "Bindings/NorvaSettingInputUsageBindings.h"
#include "Bindings/NorvaSettingLanguageBindings.h"
#include "Bindings/NorvaSettingNarrationBinding.h"
#include "Bindings/NorvaSettingQualityBindings.h"
#include "Bindings/NorvaSettingUpscalerBindings.h"
#include "Bindings/NorvaSettingVolumeBindings.h"
#include "GameFramework/GameUserSettings.h"
#include "Bindings/NorvaSettingBindingClasses.h"
#include "Definitions/NorvaSettingKinds.h"
#include "Definitions/NorvaSettingsCollection.h"
#include "Display/NorvaSettingsDisplay.h"
#include "Definitions/NorvaSettingsTags.h"
#include "Definitions/NorvaSettingsValueText.h"
#include "Subtitles/NorvaSettingsSubtitleStyle.h"
#include "Vendor/NorvaSettingsVendorTypes.h"

// Translations are found by this namespace plus the key. A key used twice, such as "Start" or
// "CapOff", must keep the same source text in both places, because both uses share one entry.
#define LOCTEXT_NAMESPACE "NorvaSettingsDefaultLibrary"

namespace
{
// A function rather than a global text, so the text is looked up when a slider is set up and not
// during static initialisation. {Value} is the named argument that the displayed number replaces.
FText PercentFormat()
{
	return LOCTEXT("PercentFormat", "{Value} %");
}

// Writes the whole numeric set-up of a slider at once. Min, Max, Step and Default are in the
// stored unit; Multiplier turns a stored value into the number on screen. With 0 to 1 and a
// multiplier of 100, a stored 0.7 reads 70 %. There is no null test here: the Setup methods that
// accept a null slider test it before they call this.
void SetSliderNumbers(UNorvaSettingSlider* Slider, float Min, float Max, float Step, float Default, float Multiplier)
{
	Slider->MinValue = Min;
	Slider->MaxValue = Max;
	Slider->Step = Step;
	Slider->DefaultValue = Default;
	Slider->DisplayMultiplier = Multiplier;
	// Percent is written on each call, so a slider with another unit must set DisplayFormat after
	// this function has run, as HDR Brightness and Field of View do.
	Slider->DisplayFormat = PercentFormat();
}

/** The first setting with the tag, categories and settings in order. */
UNorvaSetting* FindFirstSetting(UNorvaSettingsCollection* Collection, const FGameplayTag& Tag)
{
	// Two empty tags compare equal, so without this test an empty tag would match the first
	// setting that has no tag.
	if (!Tag.IsValid())
	{
		return nullptr;
	}
	for (FNorvaSettingsCategory& Category : Collection->Categories)
	{
		// Null entries are skipped, so a collection with a gap in its list can still be searched.
		for (UNorvaSetting* Setting : Category.Settings)
		{
			// The tags must be identical: a parent tag does not find a setting tagged with one of
			// its children.
			if (Setting && Setting->Tag == Tag)
			{
				return Setting;
			}
		}
	}
	// No match is a normal result. The keyword and cost passes then leave that table entry out
	// without an error.
	return nullptr;
}

// The three arguments have the same type, so swapping two of them still compiles. The order is
// processor, graphics card, video memory: MakeCost(N, H, H), used for ray tracing, costs nothing
// on the processor and much on the card and its memory.
FNorvaSettingsCost MakeCost(ENorvaSettingsCostLevel Processor, ENorvaSettingsCostLevel GraphicsCard, ENorvaSettingsCostLevel VideoMemory)
{
	FNorvaSettingsCost Cost;
	Cost.Processor = Processor;
	Cost.GraphicsCard = GraphicsCard;
	Cost.VideoMemory = VideoMemory;
	return Cost;
}
} // namespace

// Keeps the target collection and the part of its flags that settings and bindings should share.
// Flags outside the mask stay on the collection: RF_Public | RF_Standalone | RF_Transactional
// becomes RF_Public | RF_Transactional for the sub-objects, so RF_Standalone does not keep them
// alive on their own.
FNorvaSettingsDefaultLibrary::FNorvaSettingsDefaultLibrary(UNorvaSettingsCollection* InCollection, EObjectFlags InFlags)
	: Collection(InCollection), SubObjectFlags(EObjectFlags(InFlags & (RF_Public | RF_Transactional | RF_ArchetypeObject | RF_Transient)))
{
}

// Returns a filled collection and does not return null: a failed first creation is followed by a
// second attempt elsewhere, and the check below stops the program if that fails too. The sections
// then add their rows in the order the player sees them, and the keyword and cost passes finish
// the result.
UNorvaSettingsCollection* FNorvaSettingsDefaultLibrary::BuildCollection(UObject* Outer, FName Name, EObjectFlags Flags)
{
	// Without an outer the collection goes into the transient package, which is not saved to disk.
	if (!Outer)
	{
		Outer = GetTransientPackage();
	}
	// The stem for generated names, used when the caller gives no name and for the fallback below.
	const FName BaseName("NorvaSettingsDefaultLibrary");
	// A name of None gets a generated unique one; a given name is used exactly as it came.
	UNorvaSettingsCollection* Collection = NewObject<UNorvaSettingsCollection>(
		Outer, UNorvaSettingsCollection::StaticClass(), Name.IsNone() ? MakeUniqueObjectName(Outer, UNorvaSettingsCollection::StaticClass(), BaseName) : Name, Flags);
	if (!Collection)
	{
		// A name already taken, or an outer on its way out: callers rely on getting a collection.
		UObject* Fallback = GetTransientPackage();
		// The fallback lives in the transient package under a generated name, so a caller that
		// asked for a certain outer or name must read both from the returned object instead of
		// assuming them.
		Collection = NewObject<UNorvaSettingsCollection>(
			Fallback, UNorvaSettingsCollection::StaticClass(), MakeUniqueObjectName(Fallback, UNorvaSettingsCollection::StaticClass(), BaseName), Flags);
	}
	check(Collection);

	// The builder gets the same flags as the collection and masks them itself before it uses them
	// on sub-objects.
	FNorvaSettingsDefaultLibrary Builder(Collection, Flags);
	Builder.AddDisplaySettings();
	// The Graphics category is opened here because three methods fill it: quality, rendering and
	// camera effects. They have to run after this line and before AddPictureSettings, which opens
	// the next category; moved elsewhere, their rows would land in the wrong one. The returned
	// reference is used at once, before another category can be added.
	Builder.AddCategory(LOCTEXT("GraphicsCategory", "Graphics"), NorvaSettingsTags::Category_Graphics, FName("Graphics")).bShowVideoMemory = true;
	Builder.AddQualitySettings();
	Builder.AddRenderingSettings();
	Builder.AddCameraEffectsSettings();
	Builder.AddPictureSettings();
	Builder.AddAudioSettings();
	Builder.AddLanguageSettings();
	Builder.AddControlsSettings();
	Builder.AddCameraSettings();
	Builder.AddAccessibilitySettings();
	Builder.AddGameplaySettings();
	// Both passes look settings up by tag, so they must come after the sections. Run earlier, they
	// would find nothing and change nothing, without an error.
	ApplyKeywords(Collection);
	AssignCosts(Collection);
	return Collection;
}

// Appends a category and thereby makes it the one AddSetting fills. The reference points into the
// Categories array, and the next AddCategory may move that array in memory, so use the reference
// straight away and don't store it.
FNorvaSettingsCategory& FNorvaSettingsDefaultLibrary::AddCategory(const FText& DisplayName, const FGameplayTag& Tag, FName Icon)
{
	FNorvaSettingsCategory& Category = Collection->Categories.AddDefaulted_GetRef();
	Category.DisplayName = DisplayName;
	Category.Tag = Tag;
	Category.Icon = Icon;
	return Category;
}

// Creates a setting of the kind TKind with a binding of the type TBinding, fills the common fields
// and appends it to the category opened last. Kind-specific fields such as options, ranges and
// defaults are left to the caller through the returned pointer. That pointer stays usable when the
// arrays grow, because the arrays hold pointers to separately allocated objects.
template <class TKind, class TBinding>
TKind* FNorvaSettingsDefaultLibrary::AddSetting(const FString& Name, const FGameplayTag& Tag, const FText& DisplayName, const FText& Description,
	ENorvaSettingApplyMode ApplyMode, ENorvaSettingScope Scope)
{
	// Settings need an open category: Last() below has nothing to return on an empty array.
	check(!Collection->Categories.IsEmpty());
	// The setting's outer is the collection and not its category, so Name must be unique over the
	// whole collection. Two categories cannot both have a row object called "Subtitles".
	TKind* Setting = NewObject<TKind>(Collection, TKind::StaticClass(), FName(Name), SubObjectFlags);
	Setting->Tag = Tag;
	Setting->DisplayName = DisplayName;
	Setting->Description = Description;
	Setting->Scope = Scope;
	Setting->ApplyMode = ApplyMode;
	// Here the setting is the outer, so the fixed name "Binding" can repeat from setting to
	// setting without a clash. The binding is in place before AddSetting returns, which lets
	// callers cast GetBinding() to TBinding right away.
	Setting->SetBinding(NewObject<TBinding>(Setting, TBinding::StaticClass(), FName("Binding"), SubObjectFlags));
	// From here on the row belongs to the collection's order; code that reads Settings.Last()
	// relies on this append.
	Collection->Categories.Last().Settings.Add(Setting);
	return Setting;
}

// ---------------------------------------------------------------------------
// Sections. Each opens its category; the settings of the sections other than
// Gameplay come with their own parts of the library.

namespace
{
/** The Id of the window mode the game user settings start with when a player has chosen none. */
FName GetDefaultWindowModeId()
{
	// The Ids returned here are plain text that other places repeat: the condition on Resolution
	// compares against "WindowedFullscreen", so a renamed Id has to change there too.
	switch (UGameUserSettings::GetDefaultWindowMode())
	{
	case EWindowMode::Fullscreen: return FName("Fullscreen");
	case EWindowMode::Windowed: return FName("Windowed");
	// Takes the borderless mode and any value the two cases above don't name.
	default: return FName("WindowedFullscreen");
	}
}

/** Frame-rate options; "0" reads ZeroText (no limit or no cap), the others share one text per number. */
TArray<FNorvaSettingOption> FramesPerSecondOptions(const FText& ZeroText, const TArray<int32>& Rates)
{
	// The zero entry comes first, then the rates in the order given: {30, 60} gives the Ids "0",
	// "30", "60".
	TArray<FNorvaSettingOption> Options = {{FName("0"), ZeroText}};
	for (const int32 Rate : Rates)
	{
		FText Text;
		// LOCTEXT needs literal arguments, so a key cannot be put together from the number. One
		// case per rate gives 30 the key Fps30 in each list that offers it, and translators see it
		// once.
		switch (Rate)
		{
		case 5: Text = LOCTEXT("Fps5", "5"); break;
		case 10: Text = LOCTEXT("Fps10", "10"); break;
		case 15: Text = LOCTEXT("Fps15", "15"); break;
		case 30: Text = LOCTEXT("Fps30", "30"); break;
		case 60: Text = LOCTEXT("Fps60", "60"); break;
		case 90: Text = LOCTEXT("Fps90", "90"); break;
		case 120: Text = LOCTEXT("Fps120", "120"); break;
		case 144: Text = LOCTEXT("Fps144", "144"); break;
		case 165: Text = LOCTEXT("Fps165", "165"); break;
		case 240: Text = LOCTEXT("Fps240", "240"); break;
		// A rate without its own case still gets readable text. Grouping is off, so 1000 reads
		// 1000 and not 1,000.
		default: Text = FText::AsNumber(Rate, &FNumberFormattingOptions::DefaultNoGrouping()); break;
		}
		// The Id is the rate in decimal digits. DefaultOption and PlatformDefaults must use the
		// same spelling, such as "30".
		Options.Add({FName(FString::FromInt(Rate)), Text});
	}
	return Options;
}
} // namespace

// Opens the Display category and adds its rows, shared between players. Most wait for Apply; the
// menu and background limits and the performance overlay act at once. Other sections depend on two
// of these rows: the Picture rows test the HDR switch, and the cost table names Resolution and
// Resolution Scale.
void FNorvaSettingsDefaultLibrary::AddDisplaySettings()
{
	using namespace NorvaSettingsTags;
	constexpr ENorvaSettingScope Shared = ENorvaSettingScope::Shared;
	AddCategory(LOCTEXT("DisplayCategory", "Display"), Category_Display, FName("Display"));

	// The two template arguments pick the kind of row and the object behind it. A later cast of
	// GetBinding() must name the same binding class as here.
	UNorvaSettingChoice* WindowMode = AddSetting<UNorvaSettingChoice, UNorvaSettingWindowModeBinding>("WindowMode", Display_WindowMode,
		LOCTEXT("WindowModeName", "Window Mode"),
		LOCTEXT("WindowModeDescription",
			"How the game fills the screen: in a window, in a borderless window over the whole monitor, or in exclusive fullscreen."),
		ENorvaSettingApplyMode::OnApply, Shared);
	// A wrong window mode, resolution or monitor can leave the player without a usable picture, so
	// these three rows ask for confirmation.
	WindowMode->bNeedsConfirmation = true;
	// The binding supplies the options, so Options stays empty here. The default below has to be
	// an Id that the binding lists.
	WindowMode->bOptionsFromBinding = true;
	// Takes the default from the engine's game user settings, so a reset returns to the mode the
	// game would start in.
	WindowMode->DefaultOption = GetDefaultWindowModeId();

	UNorvaSettingChoice* Resolution = AddSetting<UNorvaSettingChoice, UNorvaSettingResolutionBinding>("Resolution", Display_Resolution,
		LOCTEXT("ResolutionName", "Resolution"),
		LOCTEXT("ResolutionDescription", "The size of the picture in pixels. Windowed Fullscreen always uses the size of the monitor."),
		ENorvaSettingApplyMode::OnApply, Shared);
	Resolution->bNeedsConfirmation = true;
	// This row and Monitor set no DefaultOption and keep what the class starts with: the sizes and
	// monitors on offer differ from one computer to the next.
	Resolution->bOptionsFromBinding = true;
	// Resolution is shown while Window Mode is anything but windowed fullscreen. With "Fullscreen"
	// or "Windowed" the NotEqual test holds and the row is visible; with "WindowedFullscreen" it
	// fails and the row is hidden, since that mode takes the size of the monitor.
	FNorvaSettingCondition NotWindowedFullscreen;
	NotWindowedFullscreen.SettingTag = Display_WindowMode;
	NotWindowedFullscreen.Comparison = ENorvaSettingComparison::NotEqual;
	// Compared with the option Id and not with the translated name, so it works in each language.
	NotWindowedFullscreen.Value = "WindowedFullscreen";
	Resolution->VisibleWhen.Add(NotWindowedFullscreen);

	UNorvaSettingChoice* Monitor = AddSetting<UNorvaSettingChoice, UNorvaSettingMonitorBinding>("Monitor", Display_Monitor,
		LOCTEXT("MonitorName", "Monitor"), LOCTEXT("MonitorDescription", "The monitor the game shows on."), ENorvaSettingApplyMode::OnApply, Shared);
	Monitor->bNeedsConfirmation = true;
	Monitor->bOptionsFromBinding = true;

	// The result is not kept because nothing more is set: the default of this toggle is the one
	// its class starts with.
	AddSetting<UNorvaSettingToggle, UNorvaSettingVSyncBinding>("VSync", Display_VSync, LOCTEXT("VSyncName", "VSync"),
		LOCTEXT("VSyncDescription", "Waits for the monitor before each new picture: no tearing, but a little more input delay."),
		ENorvaSettingApplyMode::OnApply, Shared);

	UNorvaSettingChoice* FrameRateLimit = AddSetting<UNorvaSettingChoice, UNorvaSettingFrameRateLimitBinding>("FrameRateLimit",
		Display_FrameRateLimit, LOCTEXT("FrameRateLimitName", "Frame Rate Limit"),
		LOCTEXT("FrameRateLimitDescription", "The most pictures per second the game draws. A limit saves power and keeps the computer quieter."),
		ENorvaSettingApplyMode::OnApply, Shared);
	// Here the zero entry reads "Unlimited". In the two cap lists below it reads "Off", because
	// there zero leaves this limit in charge.
	FrameRateLimit->Options = FramesPerSecondOptions(LOCTEXT("Unlimited", "Unlimited"), {30, 60, 90, 120, 144, 165, 240});
	// "0" is the first entry that FramesPerSecondOptions adds.
	FrameRateLimit->DefaultOption = FName("0");

	UNorvaSettingChoice* MenuLimit = AddSetting<UNorvaSettingChoice, UNorvaSettingFrameRateCapBinding>("MenuFrameRateLimit",
		Display_MenuFrameRateLimit, LOCTEXT("MenuFrameRateLimitName", "Menu Frame Rate Limit"),
		LOCTEXT("MenuFrameRateLimitDescription",
			"The most pictures per second while a menu is open or the game is paused. Off keeps Frame Rate Limit."),
		ENorvaSettingApplyMode::Immediate, Shared);
	MenuLimit->Options = FramesPerSecondOptions(LOCTEXT("CapOff", "Off"), {30, 60, 90, 120});
	MenuLimit->DefaultOption = FName("0");
	// On the platform named SteamDeck the default is 30 instead of Off. The text must be one of
	// the Ids in the list above, or the default would name an option that does not exist.
	MenuLimit->PlatformDefaults.Add(FName("SteamDeck"), "30");
	// The menu cap and the background cap share one binding class, and Cap tells them apart. Left
	// out, both rows would work on whichever cap the class starts with. CastChecked stops the
	// program at once if the binding type given to AddSetting no longer fits.
	CastChecked<UNorvaSettingFrameRateCapBinding>(MenuLimit->GetBinding())->Cap = ENorvaSettingsFrameRateCap::Menu;

	UNorvaSettingChoice* BackgroundLimit = AddSetting<UNorvaSettingChoice, UNorvaSettingFrameRateCapBinding>("BackgroundFrameRateLimit",
		Display_BackgroundFrameRateLimit, LOCTEXT("BackgroundFrameRateLimitName", "Background Frame Rate Limit"),
		LOCTEXT("BackgroundFrameRateLimitDescription", "The most pictures per second while you use another window. Off keeps Frame Rate Limit."),
		ENorvaSettingApplyMode::Immediate, Shared);
	// This list reaches down to 5, lower than the menu list, since the player is looking at
	// another window. Both lists share the "CapOff" key for their zero entry.
	BackgroundLimit->Options = FramesPerSecondOptions(LOCTEXT("CapOff", "Off"), {5, 10, 15, 30, 60});
	BackgroundLimit->DefaultOption = FName("0");
	// Only desktops have other windows to switch to.
	BackgroundLimit->Platforms = {FName("Windows"), FName("Mac"), FName("Linux")};
	// The same class as the menu row, pointed at the other cap.
	CastChecked<UNorvaSettingFrameRateCapBinding>(BackgroundLimit->GetBinding())->Cap = ENorvaSettingsFrameRateCap::Background;

	UNorvaSettingChoice* ResolutionScale = AddSetting<UNorvaSettingChoice, UNorvaSettingResolutionScaleBinding>("ResolutionScale",
		Display_ResolutionScale, LOCTEXT("ResolutionScaleName", "Resolution Scale"),
		LOCTEXT("ResolutionScaleDescription",
			"Draws the scene at a lower resolution and scales it up: faster, but less sharp. Default uses the game's own setting."),
		ENorvaSettingApplyMode::OnApply, Shared);
	ResolutionScale->bOptionsFromBinding = true;
	// "Default" is an Id from the binding's list and leaves the scale to the game's own setting.
	ResolutionScale->DefaultOption = FName("Default");

	// Its value, written as "true" or "false", decides which rows of the Picture category are
	// visible; see ShowWhenHDRIs.
	AddSetting<UNorvaSettingToggle, UNorvaSettingHDRBinding>("HDR", Display_HDR, LOCTEXT("HDRName", "HDR"),
		LOCTEXT("HDRDescription", "High dynamic range output, for displays that support HDR."), ENorvaSettingApplyMode::OnApply, Shared);

	UNorvaSettingChoice* Overlay = AddSetting<UNorvaSettingChoice, UNorvaSettingPerformanceOverlayBinding>("PerformanceOverlay",
		Display_PerformanceOverlay, LOCTEXT("PerformanceOverlayName", "Performance Overlay"),
		LOCTEXT("PerformanceOverlayDescription",
			"Shows performance numbers in a corner of the screen. Frame Times adds where each frame's time goes; Detailed adds input delay and memory."),
		ENorvaSettingApplyMode::Immediate, Shared);
	// A fixed list, so the default "Off" can be checked against it here. The Ids are the stable
	// part of an option; the texts may be translated or reworded.
	Overlay->Options = {{FName("Off"), LOCTEXT("OverlayOff", "Off")}, {FName("FrameRate"), LOCTEXT("OverlayFrameRate", "Frame Rate")},
		{FName("FrameTimes"), LOCTEXT("OverlayFrameTimes", "Frame Times")}, {FName("Detailed"), LOCTEXT("OverlayDetailed", "Detailed")}};
	Overlay->DefaultOption = FName("Off");
}

namespace
{
/** A choice of the Graphics category whose options its binding lists. */
void SetupBindingChoice(UNorvaSettingChoice* Choice, FName DefaultOption, const FText& Section)
{
	// With this flag the list comes from the binding, so DefaultOption must be an Id the binding
	// offers. Nothing here checks that it is.
	Choice->bOptionsFromBinding = true;
	Choice->DefaultOption = DefaultOption;
	Choice->Section = Section;
}
} // namespace

// Adds the Quality block to the Graphics category, which BuildCollection must have opened just
// before: one row that sets the whole block, a row per scalability group taken from a table, and
// the auto-detect button. The rows wait for Apply, because a change of quality can be costly to
// carry out.
void FNorvaSettingsDefaultLibrary::AddQualitySettings()
{
	using namespace NorvaSettingsTags;
	constexpr ENorvaSettingScope Shared = ENorvaSettingScope::Shared;
	constexpr ENorvaSettingApplyMode OnApply = ENorvaSettingApplyMode::OnApply;
	const FText Section = LOCTEXT("QualitySection", "Quality");
	// Epic: high quality that most machines of the game's time still run well.
	const FName Epic = NorvaSettings::GetScalabilityLevelName(3);

	UNorvaSettingChoice* Overall = AddSetting<UNorvaSettingChoice, UNorvaSettingOverallQualityBinding>("OverallQuality", Graphics_OverallQuality,
		LOCTEXT("OverallName", "Overall Quality"), LOCTEXT("OverallDescription", "Sets every quality below at once. Shows Custom while they differ."),
		OnApply, Shared);
	// Overall Quality and the group rows below get the same default level. If one of them
	// differed, the defaults would already count as mixed and the overall row would show Custom.
	SetupBindingChoice(Overall, Epic, Section);

	// One line of the table below. Tag, texts and Group must describe the same quality: the
	// compiler cannot notice a row that shows the name of one group and changes another.
	struct FGroupRow
	{
		// Becomes the name of the setting object, so it has to be unique in the collection.
		const char* Name;
		FGameplayTag Tag;
		FText DisplayName;
		FText Description;
		// Tells the shared binding class which scalability group the row reads and writes.
		ENorvaSettingsScalabilityGroup Group;
	};
	// The order of the table is the order on screen. To add a group, add a line here; the loop
	// does the rest. A performance cost is a separate entry in AssignCosts, found by the tag.
	const FGroupRow Groups[] = {
		{"ViewDistance", Graphics_ViewDistance, LOCTEXT("ViewDistanceName", "View Distance"),
			LOCTEXT("ViewDistanceDescription", "How far away objects are drawn in detail."), ENorvaSettingsScalabilityGroup::ViewDistance},
		{"AntiAliasingQuality", Graphics_AntiAliasingQuality, LOCTEXT("AntiAliasingQualityName", "Anti-Aliasing Quality"),
			LOCTEXT("AntiAliasingQualityDescription", "How well edges are smoothed."), ENorvaSettingsScalabilityGroup::AntiAliasing},
		{"Shadows", Graphics_Shadows, LOCTEXT("ShadowsName", "Shadows"), LOCTEXT("ShadowsDescription", "Shadow detail and range."),
			ENorvaSettingsScalabilityGroup::Shadow},
		{"GlobalIllumination", Graphics_GlobalIllumination, LOCTEXT("GlobalIlluminationName", "Global Illumination"),
			LOCTEXT("GlobalIlluminationDescription", "Quality of light that bounces off surfaces."), ENorvaSettingsScalabilityGroup::GlobalIllumination},
		{"Reflections", Graphics_Reflections, LOCTEXT("ReflectionsName", "Reflections"), LOCTEXT("ReflectionsDescription", "Quality of reflections."),
			ENorvaSettingsScalabilityGroup::Reflection},
		{"PostProcessing", Graphics_PostProcessing, LOCTEXT("PostProcessingName", "Post Processing"),
			LOCTEXT("PostProcessingDescription", "Quality of effects on the final picture, such as depth of field and bloom."),
			ENorvaSettingsScalabilityGroup::PostProcess},
		{"Textures", Graphics_Textures, LOCTEXT("TexturesName", "Textures"),
			LOCTEXT("TexturesDescription", "Texture detail. Lower it when the graphics card runs out of memory."), ENorvaSettingsScalabilityGroup::Texture},
		{"Effects", Graphics_Effects, LOCTEXT("EffectsName", "Effects"), LOCTEXT("EffectsDescription", "Quality of particles and visual effects."),
			ENorvaSettingsScalabilityGroup::Effects},
		{"Foliage", Graphics_Foliage, LOCTEXT("FoliageName", "Foliage"), LOCTEXT("FoliageDescription", "How much grass and small plants are drawn."),
			ENorvaSettingsScalabilityGroup::Foliage},
		{"Shading", Graphics_Shading, LOCTEXT("ShadingName", "Shading"), LOCTEXT("ShadingDescription", "Detail of materials and surfaces."),
			ENorvaSettingsScalabilityGroup::Shading},
		{"Landscape", Graphics_Landscape, LOCTEXT("LandscapeName", "Landscape"), LOCTEXT("LandscapeDescription", "Detail of the terrain."),
			ENorvaSettingsScalabilityGroup::Landscape},
	};
	// These rows differ in table data alone, so apply mode, scope, default and section are set
	// once for the whole group.
	for (const FGroupRow& Row : Groups)
	{
		UNorvaSettingChoice* Choice =
			AddSetting<UNorvaSettingChoice, UNorvaSettingScalabilityGroupBinding>(Row.Name, Row.Tag, Row.DisplayName, Row.Description, OnApply, Shared);
		SetupBindingChoice(Choice, Epic, Section);
		// Without this line the rows would share the group that the binding class starts with, and
		// moving one would change the same quality as moving another.
		CastChecked<UNorvaSettingScalabilityGroupBinding>(Choice->GetBinding())->Group = Row.Group;
	}

	// An action has a button instead of a value. By its description it proposes settings, which
	// the player still has to apply.
	UNorvaSettingAction* AutoDetect = AddSetting<UNorvaSettingAction, UNorvaSettingAutoDetectBinding>("AutoDetect", Graphics_AutoDetect,
		LOCTEXT("AutoDetectName", "Auto-Detect"),
		LOCTEXT("AutoDetectDescription", "Tests the computer and proposes graphics settings. Apply them to keep them."), OnApply, Shared);
	AutoDetect->ButtonText = LOCTEXT("AutoDetectButton", "Detect");
	AutoDetect->Section = Section;
}

// Adds the Rendering block to the Graphics category, after the Quality block. Rows whose options
// depend on the graphics card or on installed upscalers take their list from the binding and go
// through SetupBindingChoice; Anisotropic Filtering has a fixed list and is filled in by hand.
void FNorvaSettingsDefaultLibrary::AddRenderingSettings()
{
	using namespace NorvaSettingsTags;
	constexpr ENorvaSettingScope Shared = ENorvaSettingScope::Shared;
	constexpr ENorvaSettingApplyMode OnApply = ENorvaSettingApplyMode::OnApply;
	const FText Section = LOCTEXT("RenderingSection", "Rendering");

	UNorvaSettingToggle* RayTracing = AddSetting<UNorvaSettingToggle, UNorvaSettingRayTracingBinding>("HardwareRayTracing", Graphics_RayTracing,
		LOCTEXT("RayTracingName", "Hardware Ray Tracing"),
		LOCTEXT("RayTracingDescription",
			"Uses the graphics card's ray tracing hardware for lighting, reflections and shadows. Off runs faster."),
		OnApply, Shared);
	// On by default, so the cost table rates this row for its switched-on state.
	RayTracing->bDefaultValue = true;
	RayTracing->Section = Section;

	UNorvaSettingChoice* Upscaler = AddSetting<UNorvaSettingChoice, UNorvaSettingUpscalerBinding>("Upscaler", Graphics_Upscaler,
		LOCTEXT("UpscalerName", "Upscaler"),
		LOCTEXT("UpscalerDescription",
			"Renders fewer pixels and rebuilds the full picture: faster, and nearly as sharp. Default leaves the choice to the game; Built-in uses the engine's own upscaler."),
		OnApply, Shared);
	// "Default" leaves the choice to the game, so a player who doesn't touch the row keeps what
	// the project configured.
	SetupBindingChoice(Upscaler, FName("Default"), Section);
	// A copy of its own, so a game that edits the built-in setting's profiles changes no other setting.
	CastChecked<UNorvaSettingUpscalerBinding>(Upscaler->GetBinding())->Profiles = NorvaSettings::MakeBuiltInVendorProfiles();

	UNorvaSettingChoice* UpscalingQuality = AddSetting<UNorvaSettingChoice, UNorvaSettingUpscalerQualityBinding>("UpscalingQuality",
		Graphics_UpscalerQuality, LOCTEXT("UpscalingQualityName", "Upscaling Quality"),
		LOCTEXT("UpscalingQualityDescription", "How many pixels are rendered before upscaling: sharper modes render more, faster modes fewer."),
		OnApply, Shared);
	// The Id must match the binding's spelling. AssignCosts uses Ids from the same list, such as
	// "Balanced" and "UltraPerformance", for its per-option costs.
	SetupBindingChoice(UpscalingQuality, FName("Quality"), Section);

	UNorvaSettingToggle* Denoising = AddSetting<UNorvaSettingToggle, UNorvaSettingUpscalerDenoisingBinding>("UpscalerDenoising",
		Graphics_UpscalerDenoising, LOCTEXT("UpscalerDenoisingName", "Upscaler Denoising"),
		LOCTEXT("UpscalerDenoisingDescription",
			"Lets the upscaler also clean up ray-traced lighting and reflections, instead of the game's own denoiser."),
		OnApply, Shared);
	// Off by default, which keeps the game's own denoiser until the player chooses otherwise.
	Denoising->bDefaultValue = false;
	Denoising->Section = Section;

	UNorvaSettingChoice* FrameGeneration = AddSetting<UNorvaSettingChoice, UNorvaSettingFrameGenerationBinding>("FrameGeneration",
		Graphics_FrameGeneration, LOCTEXT("FrameGenerationName", "Frame Generation"),
		LOCTEXT("FrameGenerationDescription",
			"Adds generated pictures between the ones the game renders: smoother motion, with a little more input delay."),
		OnApply, Shared);
	// Off by default, since generated pictures add a little input delay.
	SetupBindingChoice(FrameGeneration, FName("Off"), Section);

	// Unlike the rest of this section, this row takes effect at once and does not wait for Apply.
	UNorvaSettingChoice* Latency = AddSetting<UNorvaSettingChoice, UNorvaSettingLatencyReductionBinding>("LatencyReduction",
		Graphics_LatencyReduction, LOCTEXT("LatencyReductionName", "Latency Reduction"),
		LOCTEXT("LatencyReductionDescription", "Shortens the delay between your input and what you see."), ENorvaSettingApplyMode::Immediate, Shared);
	// On by default, in contrast to Frame Generation above, which has to be chosen.
	SetupBindingChoice(Latency, FName("On"), Section);

	UNorvaSettingChoice* AntiAliasing = AddSetting<UNorvaSettingChoice, UNorvaSettingAntiAliasingBinding>("AntiAliasingMethod",
		Graphics_AntiAliasingMethod, LOCTEXT("AntiAliasingMethodName", "Anti-Aliasing Method"),
		LOCTEXT("AntiAliasingMethodDescription", "How edges are smoothed. Default uses the game's own choice."), OnApply, Shared);
	SetupBindingChoice(AntiAliasing, FName("Default"), Section);

	UNorvaSettingChoice* Anisotropy = AddSetting<UNorvaSettingChoice, UNorvaSettingAnisotropyBinding>("AnisotropicFiltering", Graphics_Anisotropy,
		LOCTEXT("AnisotropyName", "Anisotropic Filtering"),
		LOCTEXT("AnisotropyDescription",
			"Keeps textures sharp on surfaces seen at an angle, such as floors and roads. Default follows Textures."),
		OnApply, Shared);
	// The numeric Ids are the filtering levels. Level 1 means plain filtering without anisotropy,
	// so it reads "Off" on screen while its Id stays "1". The cost table looks for that "1" and
	// not for "Off".
	Anisotropy->Options = {{FName("Default"), LOCTEXT("AnisotropyDefault", "Default")}, {FName("1"), LOCTEXT("AnisotropyOff", "Off")},
		{FName("2"), LOCTEXT("Anisotropy2", "2x")}, {FName("4"), LOCTEXT("Anisotropy4", "4x")}, {FName("8"), LOCTEXT("Anisotropy8", "8x")},
		{FName("16"), LOCTEXT("Anisotropy16", "16x")}};
	// "Default" lets the Textures quality decide the level, so the two rows don't compete until
	// the player picks a number.
	Anisotropy->DefaultOption = FName("Default");
	Anisotropy->Section = Section;
}

namespace
{
// Pairs a console variable with the lowest value at which an effect that depends on it can still
// be drawn. The caller hands the pair to a binding as a requirement.
FNorvaSettingsVariableMinimum MakeMinimum(const char* Variable, int32 Minimum)
{
	FNorvaSettingsVariableMinimum Entry;
	Entry.Variable = Variable;
	Entry.Minimum = Minimum;
	return Entry;
}
} // namespace

// Adds the Camera Effects block, the last one in the Graphics category. AddEffect creates the
// toggle and returns its binding; AddPostProcess builds on it for effects that a console variable
// switches, while Vignette calls AddEffect directly because it uses a show flag. These toggles
// start on and act at once.
void FNorvaSettingsDefaultLibrary::AddCameraEffectsSettings()
{
	using namespace NorvaSettingsTags;
	const FText Section = LOCTEXT("CameraEffectsSection", "Camera Effects");

	// On leaves the effect as the game sets it; off forces it off.
	auto AddEffect = [&]<class TBinding>(const char* Name, const FGameplayTag& Tag, const FText& DisplayName, const FText& Description,
						 const FNorvaSettingsVariableMinimum* Required) -> TBinding* {
		// TBinding can be any binding class with a RequiredVariables list; the two classes used
		// below both have one.
		UNorvaSettingToggle* Toggle =
			AddSetting<UNorvaSettingToggle, TBinding>(Name, Tag, DisplayName, Description, ENorvaSettingApplyMode::Immediate, ENorvaSettingScope::Shared);
		Toggle->bDefaultValue = true;
		Toggle->Section = Section;
		// Returned to the caller, because the field that names the effect differs by class:
		// VariableName in one, ShowFlagName in the other.
		TBinding* Binding = CastChecked<TBinding>(Toggle->GetBinding());
		// A null requirement means that the effect depends on no other variable.
		if (Required)
		{
			// Stores a copy, so the pointer may refer to a local variable of this method.
			Binding->RequiredVariables.Add(*Required);
		}
		return Binding;
	};
	// Required defaults to null, so simple effects leave out the last argument.
	auto AddPostProcess = [&](const char* Name, const FGameplayTag& Tag, const FText& DisplayName, const FText& Description, const char* Variable,
							  const FNorvaSettingsVariableMinimum* Required = nullptr) {
		// The binding type appears in no parameter, so the compiler cannot deduce it and it has to
		// be written out. The returned binding then gets the variable it switches.
		AddEffect.template operator()<UNorvaSettingPostProcessToggleBinding>(Name, Tag, DisplayName, Description, Required)->VariableName = Variable;
	};

	// The last argument is the exact name of an engine console variable. It is plain text, so a
	// typing error compiles and shows up at run time.
	AddPostProcess("MotionBlur", Graphics_MotionBlur, LOCTEXT("MotionBlurName", "Motion Blur"),
		LOCTEXT("MotionBlurDescription", "Blurs the picture when the camera or objects move fast. Turning it off can help with motion sickness."),
		"r.MotionBlurQuality");
	AddPostProcess("DepthOfField", Graphics_DepthOfField, LOCTEXT("DepthOfFieldName", "Depth of Field"),
		LOCTEXT("DepthOfFieldDescription", "Blurs what is nearer or farther than the point in focus."), "r.DepthOfFieldQuality");
	AddPostProcess("Bloom", Graphics_Bloom, LOCTEXT("BloomName", "Bloom"), LOCTEXT("BloomDescription", "Adds a glow around bright lights."),
		"r.BloomQuality");

	// Lens flares are drawn by the bloom pass: while bloom is off there is nothing left to switch.
	const FNorvaSettingsVariableMinimum NeedsBloom = MakeMinimum("r.BloomQuality", 1);
	// Passes NeedsBloom, which asks for r.BloomQuality of at least 1. At 0 the bloom pass doesn't
	// run and the flares have nowhere to be drawn.
	AddPostProcess("LensFlares", Graphics_LensFlares, LOCTEXT("LensFlaresName", "Lens Flares"),
		LOCTEXT("LensFlaresDescription", "Adds streaks and rings around bright lights, as a camera lens does."), "r.LensFlareQuality", &NeedsBloom);
	// This complements the requirement above: the requirement looks at the engine variable, the
	// condition at the player's own Bloom row. With Bloom at "true" the row can be changed; at
	// "false" it stays visible but disabled, because it is an EnabledWhen condition and not a
	// VisibleWhen one.
	FNorvaSettingCondition BloomOn;
	BloomOn.SettingTag = Graphics_Bloom;
	BloomOn.Comparison = ENorvaSettingComparison::Equal;
	BloomOn.Value = "true";
	// AddPostProcess returns nothing, so the row is fetched as the last setting of the last
	// category. This line must stay behind the LensFlares call with no other row added in between,
	// or the condition would land on the wrong effect.
	Collection->Categories.Last().Settings.Last()->EnabledWhen.Add(BloomOn);

	AddPostProcess("ChromaticAberration", Graphics_ChromaticAberration, LOCTEXT("ChromaticAberrationName", "Chromatic Aberration"),
		LOCTEXT("ChromaticAberrationDescription", "Adds coloured fringes near the edges of the picture, as a camera lens does."),
		"r.SceneColorFringeQuality");
	// Film grain and vignette both depend on r.Tonemapper.Quality, but from different levels.
	// Grain needs 4 and vignette needs 2, so at a quality of 3 the vignette's minimum is met and
	// the grain's is not.
	const FNorvaSettingsVariableMinimum GrainTonemapper = MakeMinimum("r.Tonemapper.Quality", 4);
	AddPostProcess("FilmGrain", Graphics_FilmGrain, LOCTEXT("FilmGrainName", "Film Grain"),
		LOCTEXT("FilmGrainDescription", "Adds a grainy texture, like film."), "r.FilmGrain", &GrainTonemapper);
	// The lower of the two tonemapper minimums: values from 2 upward meet it.
	const FNorvaSettingsVariableMinimum VignetteTonemapper = MakeMinimum("r.Tonemapper.Quality", 2);
	// The vignette is switched through an engine show flag and not a console variable, so this
	// call goes to AddEffect with the other binding class and sets ShowFlagName on the result.
	AddEffect.template operator()<UNorvaSettingShowFlagBinding>("Vignette", Graphics_Vignette, LOCTEXT("VignetteName", "Vignette"),
				LOCTEXT("VignetteDescription", "Darkens the corners of the picture."), &VignetteTonemapper)
		->ShowFlagName = "Vignette";
}

namespace
{
// Describes a test on another setting: the setting with SettingTag is compared with Value. Value
// is text for each kind of setting, so a toggle is tested against "true" or "false" and a choice
// against an option Id. Whether the result hides or disables a row depends on the list the caller
// adds it to.
FNorvaSettingCondition MakeCondition(const FGameplayTag& SettingTag, ENorvaSettingComparison Comparison, const char* Value)
{
	FNorvaSettingCondition Condition;
	Condition.SettingTag = SettingTag;
	Condition.Comparison = Comparison;
	Condition.Value = Value;
	return Condition;
}

/** Shown only while the HDR output setting holds Value ("true" or "false"). */
void ShowWhenHDRIs(UNorvaSetting* Setting, const char* Value)
{
	// Rows given "false" and rows given "true" exclude each other, so a change of the HDR switch
	// swaps one set for the other and does not show both.
	Setting->VisibleWhen.Add(MakeCondition(NorvaSettingsTags::Display_HDR, ENorvaSettingComparison::Equal, Value));
}
} // namespace

// Opens the Picture category with two alternative groups, one for standard range and one for HDR,
// followed by the screen margins, which carry no condition. A value row and the calibration button
// that sets it must have the same HDR condition, or a player could start a calibration for a value
// that is hidden.
void FNorvaSettingsDefaultLibrary::AddPictureSettings()
{
	using namespace NorvaSettingsTags;
	constexpr ENorvaSettingScope Shared = ENorvaSettingScope::Shared;
	constexpr ENorvaSettingApplyMode Immediate = ENorvaSettingApplyMode::Immediate;
	AddCategory(LOCTEXT("PictureCategory", "Picture"), Category_Picture, FName("Picture"));
	// Shared by the calibration buttons in this category.
	const FText StartText = LOCTEXT("Start", "Start");

	// The standard-range pair, shown while HDR is off. Brightness is a display
	// gamma shown relative to the engine's own, so the row reads 100 % there.
	UNorvaSettingSlider* Brightness = AddSetting<UNorvaSettingSlider, UNorvaSettingDisplayGammaBinding>("Brightness", Picture_Brightness,
		LOCTEXT("BrightnessName", "Brightness"),
		LOCTEXT("BrightnessDescription", "Brightens or darkens the picture. In HDR, use HDR Brightness instead."), Immediate, Shared);
	// The range follows from the engine's gamma. For a gamma of 2.2 the slider runs from 1.54 to
	// 3.3 in steps of 0.11 with a multiplier of about 45.45, so 2.2 reads 100 % and the ends read
	// 70 % and 150 %.
	SetupRelativeSlider(Brightness, NorvaSettings::GetDisplayGamma(), 70.0f, 150.0f);
	ShowWhenHDRIs(Brightness, "false");

	UNorvaSettingAction* CalibrateBrightness = AddSetting<UNorvaSettingAction, UNorvaSettingBrightnessCalibrationBinding>("CalibrateBrightness",
		Picture_CalibrateBrightness, LOCTEXT("CalibrateBrightnessName", "Calibrate Brightness"),
		LOCTEXT("CalibrateBrightnessDescription", "Sets Brightness with a test pattern, so dark scenes show detail without looking grey."),
		Immediate, Shared);
	CalibrateBrightness->ButtonText = StartText;
	// Goes with Brightness: both rows disappear when HDR is switched on.
	ShowWhenHDRIs(CalibrateBrightness, "false");

	// The HDR trio, shown while HDR is on; the two values wait for Apply like HDR output itself.
	UNorvaSettingSlider* HDRBrightness = AddSetting<UNorvaSettingSlider, UNorvaSettingHDRBrightnessBinding>("HDRBrightness",
		Display_HDRBrightness, LOCTEXT("HDRBrightnessName", "HDR Brightness"),
		LOCTEXT("HDRBrightnessDescription", "How bright white paper and the interface look in HDR, in nits. 203 is the standard."),
		ENorvaSettingApplyMode::OnApply, Shared);
	// The stored value is already in nits, so the multiplier is 1: a stored 203 reads 203. The
	// range is 80 to 400 in whole nits.
	SetSliderNumbers(HDRBrightness, 80.0f, 400.0f, 1.0f, 203.0f, 1.0f);
	// Must come after SetSliderNumbers, which has just written the percent format.
	HDRBrightness->DisplayFormat = LOCTEXT("NitsFormat", "{Value} nits");
	ShowWhenHDRIs(HDRBrightness, "true");

	UNorvaSettingChoice* HDRPeakBrightness = AddSetting<UNorvaSettingChoice, UNorvaSettingHDRPeakBrightnessBinding>("HDRPeakBrightness",
		Picture_HDRPeakBrightness, LOCTEXT("HDRPeakBrightnessName", "HDR Peak Brightness"),
		LOCTEXT("HDRPeakBrightnessDescription",
			"The brightest highlights your display can show, in nits. System uses the value your display reports."),
		ENorvaSettingApplyMode::OnApply, Shared);
	HDRPeakBrightness->bOptionsFromBinding = true;
	// "System" leaves the peak to what the display reports, so a sensible value exists before the
	// player has calibrated anything.
	HDRPeakBrightness->DefaultOption = FName("System");
	ShowWhenHDRIs(HDRPeakBrightness, "true");

	UNorvaSettingAction* CalibrateHDR = AddSetting<UNorvaSettingAction, UNorvaSettingHDRCalibrationBinding>("CalibrateHDR", Picture_CalibrateHDR,
		LOCTEXT("CalibrateHDRName", "Calibrate HDR"),
		LOCTEXT("CalibrateHDRDescription",
			"Sets HDR Peak Brightness and HDR Brightness with test patterns, so highlights keep their detail on your display."),
		Immediate, Shared);
	// The button acts at once, although the two values it calibrates belong to rows that wait for
	// Apply.
	CalibrateHDR->ButtonText = StartText;
	ShowWhenHDRIs(CalibrateHDR, "true");

	// The margins matter in both picture modes.
	UNorvaSettingSlider* ScreenMargins = AddSetting<UNorvaSettingSlider, UNorvaSettingScreenMarginsBinding>("ScreenMargins", Picture_ScreenMargins,
		LOCTEXT("ScreenMarginsName", "Screen Margins"),
		LOCTEXT("ScreenMarginsDescription", "Moves the interface in from the edges of the screen, for TVs that cut off the edges of the picture."),
		Immediate, Shared);
	// Stores a fraction of the screen and shows it as a percentage: 0.05 reads 5 %. The range is 0
	// to 10 % and one step of 0.005 is half a point.
	SetSliderNumbers(ScreenMargins, 0.0f, 0.1f, 0.005f, 0.0f, 100.0f);

	UNorvaSettingAction* AdjustScreenMargins = AddSetting<UNorvaSettingAction, UNorvaSettingScreenMarginsCalibrationBinding>("AdjustScreenMargins",
		Picture_AdjustScreenMargins, LOCTEXT("AdjustScreenMarginsName", "Adjust Screen Margins"),
		LOCTEXT("AdjustScreenMarginsDescription", "Sets Screen Margins with a frame you fit to the edges of your screen."), Immediate, Shared);
	AdjustScreenMargins->ButtonText = StartText;
}

// Opens the Audio category: first the volume sliders, which share one set-up, then the rows for
// the device, the mix and the behaviour in the background. The rows for single sound classes come
// from a table; the others have binding classes of their own and are written out.
void FNorvaSettingsDefaultLibrary::AddAudioSettings()
{
	using namespace NorvaSettingsTags;
	constexpr ENorvaSettingScope Shared = ENorvaSettingScope::Shared;
	constexpr ENorvaSettingApplyMode Immediate = ENorvaSettingApplyMode::Immediate;
	AddCategory(LOCTEXT("AudioCategory", "Audio"), Category_Audio, FName("Audio"));

	// AddSetting returns the new slider, so it can go straight into the set-up method without a
	// variable.
	SetupVolumeSlider(AddSetting<UNorvaSettingSlider, UNorvaSettingMainVolumeBinding>("MasterVolume", Audio_Master, LOCTEXT("MasterName", "Master Volume"),
		LOCTEXT("MasterDescription", "The volume of everything the game plays."), Immediate, Shared));

	// The engine's own sound classes; the two groups it has none for stay hidden until a game names one.
	struct FSoundClassRow
	{
		const char* Name;
		FGameplayTag Tag;
		// Object path of the sound class, or null when the engine brings no class for the group.
		// Null is a valid value here and decides how the loop treats the row.
		const char* SoundClass;
		FText DisplayName;
		FText Description;
	};
	// A path has the form package.object, which is why the last name appears twice, as in
	// Music.Music.
	const FSoundClassRow SoundClassRows[] = {
		{"MusicVolume", Audio_Music, "/Engine/EngineSounds/Music.Music", LOCTEXT("MusicName", "Music Volume"),
			LOCTEXT("MusicDescription", "The volume of the music.")},
		{"EffectsVolume", Audio_Effects, "/Engine/EngineSounds/SFX.SFX", LOCTEXT("EffectsVolumeName", "Effects Volume"),
			LOCTEXT("EffectsVolumeDescription", "The volume of sound effects.")},
		{"VoiceVolume", Audio_Voice, "/Engine/EngineSounds/Voice.Voice", LOCTEXT("DialogueName", "Dialogue Volume"),
			LOCTEXT("DialogueDescription", "The volume of characters speaking.")},
		{"AmbientVolume", Audio_Ambient, nullptr, LOCTEXT("AmbientName", "Ambient Volume"),
			LOCTEXT("AmbientDescription", "The volume of surrounding sounds such as wind, rain and crowds.")},
		{"InterfaceVolume", Audio_Interface, nullptr, LOCTEXT("InterfaceName", "Interface Volume"),
			LOCTEXT("InterfaceDescription", "The volume of menu sounds and on-screen alerts.")},
	};
	// Each row gets the same range and default; the sound class is the part that differs.
	for (const FSoundClassRow& Row : SoundClassRows)
	{
		UNorvaSettingSlider* Volume =
			AddSetting<UNorvaSettingSlider, UNorvaSettingSoundClassVolumeBinding>(Row.Name, Row.Tag, Row.DisplayName, Row.Description, Immediate, Shared);
		SetupVolumeSlider(Volume);
		UNorvaSettingSoundClassVolumeBinding* Binding = CastChecked<UNorvaSettingSoundClassVolumeBinding>(Volume->GetBinding());
		if (Row.SoundClass)
		{
			// A soft pointer made from the path: the reference is stored here without loading the
			// sound class.
			Binding->SoundClass = TSoftObjectPtr<USoundClass>(FSoftObjectPath(Row.SoundClass));
		}
		else
		{
			// The row is still created, so its tag exists and a game can find the binding and give
			// it a sound class.
			Binding->bHiddenUntilSet = true;
		}
	}

	SetupVolumeSlider(AddSetting<UNorvaSettingSlider, UNorvaSettingVOIPVolumeBinding>("VoiceChatVolume", Audio_VoiceChat,
		LOCTEXT("VoiceChatName", "Voice Chat Volume"), LOCTEXT("VoiceChatDescription", "The volume of other players talking."), Immediate, Shared));
	UNorvaSettingSlider* NarrationVolume = AddSetting<UNorvaSettingSlider, UNorvaSettingNarrationBinding>("MenuNarrationVolume", Audio_MenuNarration,
		LOCTEXT("MenuNarrationName", "Menu Narration Volume"), LOCTEXT("MenuNarrationDescription", "The volume of the voice that reads menus aloud."),
		Immediate, Shared);
	SetupVolumeSlider(NarrationVolume);
	// The narration binding serves several rows, and Value picks the one meant. The Accessibility
	// section sets the same field through SetNarrationValue, which also ties its rows to the
	// narration switch. No such condition is added here, so the volume can be set while narration
	// is off.
	CastChecked<UNorvaSettingNarrationBinding>(NarrationVolume->GetBinding())->Value = ENorvaSettingsNarrationValue::Volume;
	// Uses the channel binding and sets nothing on it but the usual volume numbers on the slider.
	SetupVolumeSlider(AddSetting<UNorvaSettingSlider, UNorvaSettingChannelBinding>("AccessibilityCuesVolume", Audio_AccessibilityCues,
		LOCTEXT("AccessibilityCuesName", "Accessibility Cues Volume"),
		LOCTEXT("AccessibilityCuesDescription", "The volume of extra sounds that point out events, such as danger nearby."), Immediate, Shared));

	UNorvaSettingChoice* OutputDevice = AddSetting<UNorvaSettingChoice, UNorvaSettingOutputDeviceBinding>("OutputDevice", Audio_OutputDevice,
		LOCTEXT("OutputDeviceName", "Output Device"), LOCTEXT("OutputDeviceDescription", "The speakers or headphones the game plays through."),
		ENorvaSettingApplyMode::OnApply, Shared);
	OutputDevice->bOptionsFromBinding = true;
	// The Id of the entry that follows the device chosen in the system, so the row does not depend
	// on one particular device being plugged in.
	OutputDevice->DefaultOption = FName("SystemDefault");
	// On platforms other than those listed the row is left out.
	OutputDevice->Platforms = {FName("Windows")};

	// The Output Mode row below reads this toggle by its tag.
	AddSetting<UNorvaSettingToggle, UNorvaSettingMonoAudioBinding>("MonoAudio", Audio_Mono, LOCTEXT("MonoName", "Mono Audio"),
		LOCTEXT("MonoDescription",
			"Plays the same sound from every speaker and both sides of headphones. Helps if you hear better with one ear or use one earbud."),
		Immediate, Shared);

	UNorvaSettingChoice* OutputMode = AddSetting<UNorvaSettingChoice, UNorvaSettingOutputModeBinding>("OutputMode", Audio_OutputMode,
		LOCTEXT("OutputModeName", "Output Mode"),
		LOCTEXT("OutputModeDescription",
			"How sound is mixed for your speakers or headphones. For surround sound, set your system's audio device to 5.1 or 7.1."),
		Immediate, Shared);
	OutputMode->bOptionsFromBinding = true;
	// "Auto" is one of the binding's Ids and the starting choice.
	OutputMode->DefaultOption = FName("Auto");
	// With mono on, each speaker plays the same signal, so the mode would make no difference. The
	// row can be changed while Mono Audio is "false" and is disabled while it is "true".
	OutputMode->EnabledWhen.Add(MakeCondition(Audio_Mono, ENorvaSettingComparison::Equal, "false"));

	UNorvaSettingChoice* DynamicRange = AddSetting<UNorvaSettingChoice, UNorvaSettingDynamicRangeBinding>("DynamicRange", Audio_DynamicRange,
		LOCTEXT("DynamicRangeName", "Dynamic Range"),
		LOCTEXT("DynamicRangeDescription", "Night Mode makes quiet sounds louder and loud sounds quieter, for playing at low volume."), Immediate, Shared);
	// "Full" leaves the sound as mixed and is the default, so Night Mode has to be chosen.
	DynamicRange->Options = {{FName("Full"), LOCTEXT("RangeFull", "Full")}, {FName("NightMode"), LOCTEXT("RangeNightMode", "Night Mode")}};
	DynamicRange->DefaultOption = FName("Full");

	UNorvaSettingChoice* BackgroundAudio = AddSetting<UNorvaSettingChoice, UNorvaSettingBackgroundAudioBinding>("BackgroundAudio",
		Audio_BackgroundAudio, LOCTEXT("BackgroundAudioName", "Background Audio"),
		LOCTEXT("BackgroundAudioDescription", "What the game's sound does while you use another window."), Immediate, Shared);
	BackgroundAudio->bOptionsFromBinding = true;
	// The same desktop list as for the background frame rate limit: both rows need other windows
	// to switch to.
	BackgroundAudio->Platforms = {FName("Windows"), FName("Mac"), FName("Linux")};
	// The engine's own volume for a window in the background picks the default, and how low Lower goes.
	const float Unfocused = FMath::Clamp(NorvaSettings::GetBaseVolumeMultiplier(), 0.0f, 1.0f);
	// Exactly 0 and exactly 1 mean silence and full volume. They say nothing about how low Lower
	// should go, so in those cases the binding keeps its own LowerVolume.
	if (Unfocused > 0.0f && Unfocused < 1.0f)
	{
		// Keeps Lower clearly apart from silent and from full. An engine value of 0.3 stays 0.3,
		// while 0.98 becomes 0.95 and 0.02 becomes 0.05.
		CastChecked<UNorvaSettingBackgroundAudioBinding>(BackgroundAudio->GetBinding())->LowerVolume = FMath::Max(FMath::Min(Unfocused, 0.95f), 0.05f);
	}
	// Uses the engine value clamped to 0 to 1, not the narrower 0.05 to 0.95 from above, so 0 and
	// 1 are still recognised as such when the option is picked.
	BackgroundAudio->DefaultOption = NorvaSettings::GetBackgroundAudioOption(Unfocused);
}

// Opens the Language category. The text language is the base; voice and subtitles start by
// following it, so a player who changes the first row alone gets a consistent game.
void FNorvaSettingsDefaultLibrary::AddLanguageSettings()
{
	AddCategory(LOCTEXT("LanguageCategory", "Language"), NorvaSettingsTags::Category_Language, FName("Language"));

	// The options are the cultures the game offers, listed by the bindings at run time.
	UNorvaSettingChoice* Text = AddSetting<UNorvaSettingChoice, UNorvaSettingTextLanguageBinding>("TextLanguage", NorvaSettingsTags::Language_Text,
		LOCTEXT("TextLanguageName", "Text Language"), LOCTEXT("TextLanguageDescription", "The language of menus and all other text."),
		ENorvaSettingApplyMode::OnApply, ENorvaSettingScope::Shared);
	Text->bOptionsFromBinding = true;
	// A player who picks a language by mistake may not be able to read the menu to change it back,
	// so the change has to be confirmed.
	Text->bNeedsConfirmation = true;

	// The one row of this category that needs a restart; text and subtitles change on Apply.
	UNorvaSettingChoice* Voice = AddSetting<UNorvaSettingChoice, UNorvaSettingVoiceLanguageBinding>("VoiceLanguage", NorvaSettingsTags::Language_Voice,
		LOCTEXT("VoiceLanguageName", "Voice Language"), LOCTEXT("VoiceLanguageDescription", "The language characters speak."),
		ENorvaSettingApplyMode::RequiresRestart, ENorvaSettingScope::Shared);
	Voice->bOptionsFromBinding = true;
	// The same constant is the default for the subtitles below. It is one of the options and
	// stands for "follow the text language", so it is not a culture itself.
	Voice->DefaultOption = NorvaSettings::MatchTextOption;

	UNorvaSettingChoice* Subtitles = AddSetting<UNorvaSettingChoice, UNorvaSettingSubtitleLanguageBinding>("SubtitleLanguage",
		NorvaSettingsTags::Language_Subtitles, LOCTEXT("SubtitleLanguageName", "Subtitle Language"),
		LOCTEXT("SubtitleLanguageDescription", "The language of subtitles."), ENorvaSettingApplyMode::OnApply, ENorvaSettingScope::Shared);
	Subtitles->bOptionsFromBinding = true;
	Subtitles->DefaultOption = NorvaSettings::MatchTextOption;
}

// Opens the Controls category and fills it block by block: presets and keys, hold or toggle, look,
// sticks, controller and touch. Small lambdas create rows of the same type, and the Setup methods
// give sliders their ranges. The lambdas capture by reference and are used within this method, so
// the captured section texts and constants outlive them.
void FNorvaSettingsDefaultLibrary::AddControlsSettings()
{
	using namespace NorvaSettingsTags;
	// Each player has their own hands and controller: every row is the player's and takes effect at once.
	constexpr ENorvaSettingApplyMode Now = ENorvaSettingApplyMode::Immediate;
	constexpr ENorvaSettingScope PerPlayer = ENorvaSettingScope::PerPlayer;
	AddCategory(LOCTEXT("ControlsCategory", "Controls"), Category_Controls, FName("Controls"));

	UNorvaSettingChoice* ControlPreset = AddSetting<UNorvaSettingChoice, UNorvaSettingControlPresetBinding>("ControlPreset", Controls_ControlPreset,
		LOCTEXT("ControlPresetName", "Control Preset"),
		LOCTEXT("ControlPresetDescription", "Sets every key and button at once. Each preset keeps the keys you change in it."), Now, PerPlayer);
	// The presets come from the binding. No DefaultOption is named here, because the library does
	// not know which presets a game has.
	ControlPreset->bOptionsFromBinding = true;

	UNorvaSettingAction* MatchKeyboard = AddSetting<UNorvaSettingAction, UNorvaSettingMatchKeyboardBinding>("MatchKeyboard", Controls_MatchKeyboard,
		LOCTEXT("MatchKeyboardName", "Match Keys to Keyboard"),
		LOCTEXT("MatchKeyboardDescription", "Moves the keys you have not changed to the same places on this keyboard."), Now, PerPlayer);
	// The text on the button, separate from the longer name of the row.
	MatchKeyboard->ButtonText = LOCTEXT("MatchKeyboardButton", "Match");
	// Keyboard layouts are only read on Windows.
	MatchKeyboard->Platforms = {FName("Windows")};

	// A kind of its own: one row that stands for the whole list of actions and their keys. It
	// needs no further set-up here.
	AddSetting<UNorvaSettingKeyMappings, UNorvaSettingKeyMappingsBinding>("KeyMappings", Controls_KeyMappings, LOCTEXT("KeyMappingsName", "Key Bindings"),
		LOCTEXT("KeyMappingsDescription", "The keys and buttons of every action. Pick one to change it."), Now, PerPlayer);

	const FText HoldOrToggle = LOCTEXT("HoldOrToggleSection", "Hold or Toggle");
	// Creates one hold-or-toggle row. The three rows use the same binding class and have no field
	// that tells them apart, so tag and name are what distinguishes them.
	const auto AddHoldMode = [&](const FString& Name, const FGameplayTag& Tag, const FText& DisplayName, const FText& Description)
	{
		UNorvaSettingChoice* Mode = AddSetting<UNorvaSettingChoice, UNorvaSettingHoldOrToggleBinding>(Name, Tag, DisplayName, Description, Now, PerPlayer);
		Mode->Section = HoldOrToggle;
		Mode->bOptionsFromBinding = true;
		// "Hold" is the usual behaviour of a button and must be among the Ids that the binding
		// lists.
		Mode->DefaultOption = FName("Hold");
	};
	// The tag carries the meaning here: with another tag, the row would stand for a different
	// action although it still read Sprint Mode.
	AddHoldMode("SprintMode", Controls_SprintMode, LOCTEXT("SprintModeName", "Sprint Mode"),
		LOCTEXT("SprintModeDescription", "Hold sprints while the button is down. Toggle starts sprinting with one press and stops with the next."));
	AddHoldMode("CrouchMode", Controls_CrouchMode, LOCTEXT("CrouchModeName", "Crouch Mode"),
		LOCTEXT("CrouchModeDescription", "Hold crouches while the button is down. Toggle crouches with one press and stands up with the next."));
	AddHoldMode("AimMode", Controls_AimMode, LOCTEXT("AimModeName", "Aim Mode"),
		LOCTEXT("AimModeDescription", "Hold aims while the button is down. Toggle aims with one press and stops with the next."));

	// The rows the framework's input modifiers read by tag.
	const auto AddModifierSlider = [&](const FString& Name, const FGameplayTag& Tag, const FText& DisplayName, const FText& Description, const FText& Section)
	{
		// The binding gets no further data, so the tag is the link between the row and the code
		// that reads it. Changing a tag cuts that link without a compile error.
		UNorvaSettingSlider* Slider = AddSetting<UNorvaSettingSlider, UNorvaSettingInputModifierBinding>(Name, Tag, DisplayName, Description, Now, PerPlayer);
		Slider->Section = Section;
		// Returned so that the caller can pass it on to the Setup method with the right range.
		return Slider;
	};
	// Like AddModifierSlider, but with nothing to return: these toggles keep the default of their
	// class.
	const auto AddModifierToggle = [&](const FString& Name, const FGameplayTag& Tag, const FText& DisplayName, const FText& Description, const FText& Section)
	{
		UNorvaSettingToggle* Toggle = AddSetting<UNorvaSettingToggle, UNorvaSettingInputModifierBinding>(Name, Tag, DisplayName, Description, Now, PerPlayer);
		Toggle->Section = Section;
	};

	const FText Look = LOCTEXT("LookSection", "Look");
	// A main sensitivity: 1.0 reads 100 %, and the range runs from 10 % to 500 %.
	SetupSensitivitySlider(AddModifierSlider("MouseSensitivity", Controls_MouseSensitivity, LOCTEXT("MouseSensitivityName", "Mouse Sensitivity"),
		LOCTEXT("MouseSensitivityDescription", "How fast the camera turns when you move the mouse."), Look));
	// This row and the aim row hold a share of the main sensitivity, not a speed. 0.5 reads 50 %
	// and means half of Mouse Sensitivity, so raising the main row raises these in proportion.
	SetupShareSlider(AddModifierSlider("MouseVerticalSensitivity", Controls_MouseVerticalSensitivity,
		LOCTEXT("MouseVerticalSensitivityName", "Mouse Vertical Sensitivity"),
		LOCTEXT("MouseVerticalSensitivityDescription", "How fast the camera turns up and down with the mouse, as a share of Mouse Sensitivity."), Look));
	SetupShareSlider(AddModifierSlider("MouseAimSensitivity", Controls_MouseAimSensitivity, LOCTEXT("MouseAimSensitivityName", "Mouse Aim Sensitivity"),
		LOCTEXT("MouseAimSensitivityDescription", "How fast the camera turns with the mouse while you aim, as a share of Mouse Sensitivity."), Look));
	// The gamepad has its own set of three rows with the same ranges, so mouse and stick can be
	// tuned apart.
	SetupSensitivitySlider(AddModifierSlider("GamepadSensitivity", Controls_GamepadSensitivity, LOCTEXT("GamepadSensitivityName", "Gamepad Sensitivity"),
		LOCTEXT("GamepadSensitivityDescription", "How fast the camera turns when you move the stick."), Look));
	SetupShareSlider(AddModifierSlider("GamepadVerticalSensitivity", Controls_GamepadVerticalSensitivity,
		LOCTEXT("GamepadVerticalSensitivityName", "Gamepad Vertical Sensitivity"),
		LOCTEXT("GamepadVerticalSensitivityDescription", "How fast the camera turns up and down with the stick, as a share of Gamepad Sensitivity."), Look));
	SetupShareSlider(AddModifierSlider("GamepadAimSensitivity", Controls_GamepadAimSensitivity,
		LOCTEXT("GamepadAimSensitivityName", "Gamepad Aim Sensitivity"),
		LOCTEXT("GamepadAimSensitivityDescription", "How fast the camera turns with the stick while you aim, as a share of Gamepad Sensitivity."), Look));
	AddModifierToggle("InvertLookY", Controls_InvertLookY, LOCTEXT("InvertLookYName", "Invert Vertical Look"),
		LOCTEXT("InvertLookYDescription", "Moving up looks down, as in a flight game."), Look);
	AddModifierToggle("InvertLookX", Controls_InvertLookX, LOCTEXT("InvertLookXName", "Invert Horizontal Look"),
		LOCTEXT("InvertLookXDescription", "Moving right looks left."), Look);

	const FText Sticks = LOCTEXT("SticksSection", "Sticks");
	// The inner dead zone starts at 20 % of the stick's travel, enough to hide slight drift.
	SetupDeadZoneSlider(AddModifierSlider("MoveDeadZone", Controls_MoveDeadZone, LOCTEXT("MoveDeadZoneName", "Movement Stick Dead Zone"),
		LOCTEXT("MoveDeadZoneDescription", "How far the movement stick moves before you do. Raise it if you move without touching the stick."), Sticks), 0.2f);
	// The outer zone starts at 0, so full speed needs the full travel. Both zones stop at 40 %:
	// even with both at their highest, 20 % of the travel is left to steer with.
	SetupDeadZoneSlider(AddModifierSlider("MoveOuterDeadZone", Controls_MoveOuterDeadZone,
		LOCTEXT("MoveOuterDeadZoneName", "Movement Stick Outer Dead Zone"),
		LOCTEXT("MoveOuterDeadZoneDescription",
			"How much of the movement stick's outer edge already counts as full speed. Raise it if you never seem to reach full speed."), Sticks), 0.0f);
	SetupDeadZoneSlider(AddModifierSlider("CameraDeadZone", Controls_CameraDeadZone, LOCTEXT("CameraDeadZoneName", "Camera Stick Dead Zone"),
		LOCTEXT("CameraDeadZoneDescription",
			"How far the camera stick moves before the camera turns. Raise it if the camera turns without touching the stick."), Sticks), 0.2f);
	SetupDeadZoneSlider(AddModifierSlider("CameraOuterDeadZone", Controls_CameraOuterDeadZone,
		LOCTEXT("CameraOuterDeadZoneName", "Camera Stick Outer Dead Zone"),
		LOCTEXT("CameraOuterDeadZoneDescription",
			"How much of the camera stick's outer edge already counts as full speed. Raise it if you never seem to reach full speed."), Sticks), 0.0f);

	UNorvaSettingChoice* ResponseCurve = AddSetting<UNorvaSettingChoice, UNorvaSettingInputModifierBinding>("CameraResponseCurve",
		Controls_CameraResponseCurve, LOCTEXT("CameraResponseCurveName", "Camera Stick Response Curve"),
		LOCTEXT("CameraResponseCurveDescription",
			"Linear turns in step with the stick. Higher curves turn slower for small movements, for fine aiming, and still reach full speed."),
		Now, PerPlayer);
	// These Ids are read through the tag, as with the sliders of this block, so renaming one
	// affects the code that reads it.
	ResponseCurve->Options = {{FName("Linear"), LOCTEXT("CurveLinear", "Linear")}, {FName("Low"), LOCTEXT("CurveLow", "Low")},
		{FName("Medium"), LOCTEXT("CurveMedium", "Medium")}, {FName("High"), LOCTEXT("CurveHigh", "High")}};
	// Linear passes the stick through unchanged, which makes it the neutral start.
	ResponseCurve->DefaultOption = FName("Linear");
	ResponseCurve->Section = Sticks;

	AddModifierToggle("InvertMoveY", Controls_InvertMoveY, LOCTEXT("InvertMoveYName", "Invert Vertical Movement"),
		LOCTEXT("InvertMoveYDescription", "Pushing the movement stick up moves you backward."), Sticks);
	AddModifierToggle("InvertMoveX", Controls_InvertMoveX, LOCTEXT("InvertMoveXName", "Invert Horizontal Movement"),
		LOCTEXT("InvertMoveXDescription", "Pushing the movement stick right moves you left."), Sticks);

	// Creates a toggle that swaps a group of keys or sticks. One binding class serves the swaps,
	// and Swap says which pair is meant.
	const auto AddKeySwap = [&](const FString& Name, const FGameplayTag& Tag, const FText& DisplayName, const FText& Description, const FText& Section,
								ENorvaSettingsKeySwap Swap)
	{
		UNorvaSettingToggle* Toggle = AddSetting<UNorvaSettingToggle, UNorvaSettingKeySwapBinding>(Name, Tag, DisplayName, Description, Now, PerPlayer);
		Toggle->Section = Section;
		// Without it the two swap rows would both act on the value the class starts with.
		CastChecked<UNorvaSettingKeySwapBinding>(Toggle->GetBinding())->Swap = Swap;
	};
	// Belongs to the Sticks block, while the other swap goes under Controller; that is why the
	// section is a parameter.
	AddKeySwap("SwapSticks", Controls_SwapSticks, LOCTEXT("SwapSticksName", "Swap Sticks"),
		LOCTEXT("SwapSticksDescription", "Moves with the right stick and turns the camera with the left."), Sticks, ENorvaSettingsKeySwap::Sticks);

	// By its description it shows the dead zones and the response curve, so it stands in the same
	// block as the rows it helps to check.
	UNorvaSettingAction* TestSticks = AddSetting<UNorvaSettingAction, UNorvaSettingStickTestBinding>("TestSticks", Controls_TestSticks,
		LOCTEXT("TestSticksName", "Test Sticks"),
		LOCTEXT("TestSticksDescription", "Shows both sticks live with their dead zones and the response curve, to find drift and check the stick settings."),
		Now, PerPlayer);
	TestSticks->ButtonText = LOCTEXT("TestSticksButton", "Start");
	TestSticks->Section = Sticks;

	const FText Controller = LOCTEXT("ControllerSection", "Controller");
	// Its section is Controller and its Swap value selects the shoulder buttons.
	AddKeySwap("SwapShoulders", Controls_SwapShoulders, LOCTEXT("SwapShouldersName", "Swap Shoulder Buttons"),
		LOCTEXT("SwapShouldersDescription", "Swaps the left and right shoulder buttons and triggers, for playing left-handed."), Controller,
		ENorvaSettingsKeySwap::ShoulderButtons);

	UNorvaSettingSlider* Vibration = AddSetting<UNorvaSettingSlider, UNorvaSettingVibrationBinding>("Vibration", Controls_Vibration,
		LOCTEXT("VibrationName", "Vibration"), LOCTEXT("VibrationDescription", "How strongly the controller vibrates. Changing it plays a short vibration."),
		Now, PerPlayer);
	// Runs from 0 to 1 in steps of 0.1, shown as 0 % to 100 % in steps of ten, and starts at full
	// strength.
	SetSliderNumbers(Vibration, 0.0f, 1.0f, 0.1f, 1.0f, 100.0f);
	// The lowest position reads "Off" instead of 0 %.
	Vibration->MinValueText = LOCTEXT("VibrationOff", "Off");
	Vibration->Section = Controller;

	UNorvaSettingChoice* Prompts = AddSetting<UNorvaSettingChoice, UNorvaSettingControllerPromptsBinding>("ControllerPrompts", Controls_ControllerPrompts,
		LOCTEXT("ControllerPromptsName", "Controller Prompts"),
		LOCTEXT("ControllerPromptsDescription", "Which gamepad buttons the game shows. Auto follows the gamepad in use."), Now, PerPlayer);
	Prompts->bOptionsFromBinding = true;
	// "Auto" follows the gamepad in use. The other Ids come from the binding.
	Prompts->DefaultOption = FName("Auto");
	Prompts->Section = Controller;

	// SetupTouchSetting gives each touch row its section.
	UNorvaSettingSlider* TouchOpacity = AddSetting<UNorvaSettingSlider, UNorvaSettingTouchBinding>("TouchOpacity", Controls_TouchOpacity,
		LOCTEXT("TouchOpacityName", "Touch Control Opacity"),
		LOCTEXT("TouchOpacityDescription", "How solid the on-screen controls look. Lower shows more of the game."), Now, PerPlayer);
	// The lowest value is 0.1 and not 0, so the on-screen controls cannot be made fully invisible
	// and remain findable.
	SetSliderNumbers(TouchOpacity, 0.1f, 1.0f, 0.1f, 1.0f, 100.0f);
	// Each touch row uses the same binding class, so the call has to name the value the row stands
	// for. The last argument asks for the live preview.
	SetupTouchSetting(TouchOpacity, ENorvaSettingsTouchValue::Opacity, true);

	UNorvaSettingSlider* TouchSize = AddSetting<UNorvaSettingSlider, UNorvaSettingTouchBinding>("TouchSize", Controls_TouchSize,
		LOCTEXT("TouchSizeName", "Touch Control Size"),
		LOCTEXT("TouchSizeDescription", "The size of the on-screen controls and of the area that reacts to your thumbs."), Now, PerPlayer);
	// Half to one and a half times the designed size: 0.5 reads 50 % and 1.5 reads 150 %.
	SetSliderNumbers(TouchSize, 0.5f, 1.5f, 0.1f, 1.0f, 100.0f);
	SetupTouchSetting(TouchSize, ENorvaSettingsTouchValue::Size, true);

	UNorvaSettingToggle* TouchLeftHanded = AddSetting<UNorvaSettingToggle, UNorvaSettingTouchBinding>("TouchLeftHanded", Controls_TouchLeftHanded,
		LOCTEXT("TouchLeftHandedName", "Left-Handed Touch Controls"),
		LOCTEXT("TouchLeftHandedDescription", "Puts the joystick on the right and the buttons on the left."), Now, PerPlayer);
	// A toggle goes through the same method as the sliders, because SetupTouchSetting takes the
	// common base class.
	SetupTouchSetting(TouchLeftHanded, ENorvaSettingsTouchValue::LeftHanded, true);

	UNorvaSettingSlider* TouchLook = AddSetting<UNorvaSettingSlider, UNorvaSettingTouchBinding>("TouchLookSensitivity", Controls_TouchLookSensitivity,
		LOCTEXT("TouchLookSensitivityName", "Touch Look Sensitivity"),
		LOCTEXT("TouchLookSensitivityDescription", "How fast the camera turns with the on-screen camera stick."), Now, PerPlayer);
	// Gives the same range and scale as the mouse and gamepad sensitivities. The touch set-up that
	// follows writes other fields, so the order of these two calls doesn't matter.
	SetupSensitivitySlider(TouchLook);
	// No preview here: the value changes how fast the camera turns, which a still picture of the
	// controls would not show.
	SetupTouchSetting(TouchLook, ENorvaSettingsTouchValue::LookSensitivity, false);
}

// Opens the Camera category with two per-player rows that act at once. Code that looks for the
// field of view must use its Gameplay tag although the row stands here; the keyword and cost
// tables do so.
void FNorvaSettingsDefaultLibrary::AddCameraSettings()
{
	AddCategory(LOCTEXT("CameraCategory", "Camera"), NorvaSettingsTags::Category_Camera, FName("Camera"));

	// The field of view keeps its Gameplay tag: stored files and the console know it by that name.
	UNorvaSettingSlider* FieldOfView = AddSetting<UNorvaSettingSlider, UNorvaSettingFieldOfViewBinding>("FieldOfView", NorvaSettingsTags::Gameplay_FieldOfView,
		LOCTEXT("FieldOfViewName", "Field of View"),
		LOCTEXT("FieldOfViewDescription",
			"How wide the camera sees, in degrees across a 16:9 picture. A view that suits your screen and how far you sit can ease motion sickness."),
		ENorvaSettingApplyMode::Immediate, ENorvaSettingScope::PerPlayer);
	// Stored in degrees, so the multiplier is 1: 90 reads 90. The range is 60 to 120 in whole
	// degrees.
	SetSliderNumbers(FieldOfView, 60.0f, 120.0f, 1.0f, 90.0f, 1.0f);
	// Set after SetSliderNumbers, which would otherwise replace it with the percent format.
	FieldOfView->DisplayFormat = LOCTEXT("FieldOfViewFormat", "{Value}°");

	UNorvaSettingSlider* Shake = AddSetting<UNorvaSettingSlider, UNorvaSettingCameraShakeBinding>("CameraShake", NorvaSettingsTags::Camera_Shake,
		LOCTEXT("CameraShakeName", "Camera Shake"),
		LOCTEXT("CameraShakeDescription", "How strongly the camera shakes from hits, explosions and other effects. 0 % turns it off."),
		ENorvaSettingApplyMode::Immediate, ENorvaSettingScope::PerPlayer);
	// A factor on the strength of the shake, from 0 for none to 1 for the designed strength. It
	// can weaken the effect but not exaggerate it.
	SetSliderNumbers(Shake, 0.0f, 1.0f, 0.1f, 1.0f, 100.0f);
}

// Opens the Accessibility category: setup, narration, subtitles, colour vision and interface. The
// subtitle switch is shared while the look of subtitles is stored per player, so two players on
// one screen can read in different styles. Rows that depend on another row of the category refer
// to it by tag.
void FNorvaSettingsDefaultLibrary::AddAccessibilitySettings()
{
	using namespace NorvaSettingsTags;
	constexpr ENorvaSettingScope Shared = ENorvaSettingScope::Shared;
	constexpr ENorvaSettingScope PerPlayer = ENorvaSettingScope::PerPlayer;
	constexpr ENorvaSettingApplyMode Immediate = ENorvaSettingApplyMode::Immediate;
	// The settings screens' subtitle sample, named by path: the library never links the UI.
	const FSoftClassPath SubtitlePreview(TEXT("/Script/NorvaSettingsUI.NorvaSettingsSubtitlePreview"));
	AddCategory(LOCTEXT("AccessibilityCategory", "Accessibility"), Category_Accessibility, FName("Accessibility"));

	UNorvaSettingAction* Setup = AddSetting<UNorvaSettingAction, UNorvaSettingAccessibilitySetupBinding>("AccessibilitySetup", Accessibility_Setup,
		LOCTEXT("SetupName", "Accessibility Setup"),
		LOCTEXT("SetupDescription", "Goes through text, contrast, subtitles and sound again, as at the first start."), Immediate, PerPlayer);
	// The same key and text as StartText in the Picture section, so both share one translation.
	Setup->ButtonText = LOCTEXT("Start", "Start");

	UNorvaSettingToggle* MenuNarration = AddSetting<UNorvaSettingToggle, UNorvaSettingNarrationBinding>("MenuNarration", Accessibility_MenuNarration,
		LOCTEXT("MenuNarrationSwitchName", "Menu Narration"),
		LOCTEXT("MenuNarrationSwitchDescription", "Reads menus aloud: the item in focus, its value and messages."), Immediate, Shared);
	// Off by default. This row leaves Value on its binding at what the class starts with, unlike
	// the narration rows below.
	MenuNarration->bDefaultValue = false;

	// Voice, speed and detail only mean something while narration is on.
	const FNorvaSettingCondition NarrationOn = MakeCondition(Accessibility_MenuNarration, ENorvaSettingComparison::Equal, "true");
	// Turns a row into one part of the narration settings: it picks the value that the shared
	// binding handles and disables the row while narration is off. The switch itself doesn't go
	// through here, since it would then depend on its own value and could not be turned on.
	const auto SetNarrationValue = [&NarrationOn](UNorvaSetting* Setting, ENorvaSettingsNarrationValue Value)
	{
		// The setting must have been created with the narration binding; CastChecked stops the
		// program if it was not.
		CastChecked<UNorvaSettingNarrationBinding>(Setting->GetBinding())->Value = Value;
		Setting->EnabledWhen.Add(NarrationOn);
	};

	UNorvaSettingChoice* Voice = AddSetting<UNorvaSettingChoice, UNorvaSettingNarrationBinding>("NarrationVoice", Accessibility_NarrationVoice,
		LOCTEXT("NarrationVoiceName", "Narration Voice"),
		LOCTEXT("NarrationVoiceDescription", "The voice that reads menus. Screen Reader uses the screen reader you run, with its voice and speed."),
		Immediate, Shared);
	SetNarrationValue(Voice, ENorvaSettingsNarrationValue::Voice);
	// The voices depend on the computer, so the binding lists them; "Auto" below is the entry that
	// needs no particular voice.
	Voice->bOptionsFromBinding = true;
	Voice->DefaultOption = FName("Auto");

	UNorvaSettingSlider* Speed = AddSetting<UNorvaSettingSlider, UNorvaSettingNarrationBinding>("NarrationSpeed", Accessibility_NarrationSpeed,
		LOCTEXT("NarrationSpeedName", "Narration Speed"), LOCTEXT("NarrationSpeedDescription", "How fast menus are read."), Immediate, Shared);
	SetNarrationValue(Speed, ENorvaSettingsNarrationValue::Speed);
	// From half to three times the normal speed: 0.5 reads 50 %, 1.0 reads 100 % and 3.0 reads 300
	// %.
	SetSliderNumbers(Speed, 0.5f, 3.0f, 0.1f, 1.0f, 100.0f);

	UNorvaSettingChoice* Detail = AddSetting<UNorvaSettingChoice, UNorvaSettingNarrationBinding>("NarrationDetail", Accessibility_NarrationDetail,
		LOCTEXT("NarrationDetailName", "Narration Detail"),
		LOCTEXT("NarrationDetailDescription",
			"Full also reads each item's type, its place in the list, its description and the buttons to use. Brief reads names and values."),
		Immediate, Shared);
	SetNarrationValue(Detail, ENorvaSettingsNarrationValue::Detail);
	Detail->Options = {{FName("Full"), LOCTEXT("DetailFull", "Full")}, {FName("Brief"), LOCTEXT("DetailBrief", "Brief")}};
	// Full is the default, so a player who has just turned narration on also hears which buttons
	// to use.
	Detail->DefaultOption = FName("Full");

	UNorvaSettingToggle* Subtitles = AddSetting<UNorvaSettingToggle, UNorvaSettingSubtitlesBinding>("Subtitles", Accessibility_Subtitles,
		LOCTEXT("SubtitlesName", "Subtitles"), LOCTEXT("SubtitlesDescription", "Shows the words that are spoken."), Immediate, Shared);
	// Takes the engine's own default instead of a fixed one, so a project that starts with
	// subtitles on keeps them on.
	Subtitles->bDefaultValue = NorvaSettings::GetDefaultSubtitlesEnabled();
	// The same sample is attached to each subtitle row, so a change of size, colour, box, name or
	// font can be seen in the menu.
	Subtitles->PreviewWidget = SubtitlePreview;

	UNorvaSettingChoice* Size = AddSetting<UNorvaSettingChoice, UNorvaSettingSubtitleSizeBinding>("SubtitleSize", Accessibility_SubtitleSize,
		LOCTEXT("SubtitleSizeName", "Subtitle Size"), LOCTEXT("SubtitleSizeDescription", "The size of subtitles."), Immediate, PerPlayer);
	Size->Options = {{FName("Small"), LOCTEXT("SizeSmall", "Small")}, {FName("Medium"), LOCTEXT("SizeMedium", "Medium")},
		{FName("Large"), LOCTEXT("SizeLarge", "Large")}, {FName("ExtraLarge"), LOCTEXT("SizeExtraLarge", "Extra Large")}};
	// An Id from the list above. It is text, so a default that matches no option would compile all
	// the same.
	Size->DefaultOption = FName("Medium");
	Size->PreviewWidget = SubtitlePreview;

	UNorvaSettingChoice* Colors = AddSetting<UNorvaSettingChoice, UNorvaSettingSubtitleColorsBinding>("SubtitleColors", Accessibility_SubtitleColors,
		LOCTEXT("SubtitleColorsName", "Subtitle Colours"), LOCTEXT("SubtitleColorsDescription", "The colour of the letters and of the box behind them."),
		Immediate, PerPlayer);
	// An option sets the letters and the box together, so a player cannot pick two colours that
	// make the text unreadable.
	Colors->Options = {{FName("WhiteOnBlack"), LOCTEXT("WhiteOnBlack", "White on Black")},
		{FName("YellowOnBlack"), LOCTEXT("YellowOnBlack", "Yellow on Black")}, {FName("BlackOnWhite"), LOCTEXT("BlackOnWhite", "Black on White")}};
	Colors->DefaultOption = FName("WhiteOnBlack");
	Colors->PreviewWidget = SubtitlePreview;

	UNorvaSettingSlider* Background = AddSetting<UNorvaSettingSlider, UNorvaSettingSubtitleBackgroundBinding>("SubtitleBackground",
		Accessibility_SubtitleBackground, LOCTEXT("SubtitleBackgroundName", "Subtitle Background"),
		LOCTEXT("SubtitleBackgroundDescription", "The box behind subtitles, from Off (letters with an outline) to Solid."), Immediate, PerPlayer);
	// Starts at 0.75, shown as 75 %, and moves in steps of 0.05, which is five points.
	SetSliderNumbers(Background, 0.0f, 1.0f, 0.05f, 0.75f, 100.0f);
	// Both ends read as words. Off at 0 removes the box and leaves outlined letters; Solid at 1
	// makes the box opaque. The values in between stay percentages.
	Background->MinValueText = LOCTEXT("BackgroundOff", "Off");
	Background->MaxValueText = LOCTEXT("BackgroundSolid", "Solid");
	Background->PreviewWidget = SubtitlePreview;

	UNorvaSettingToggle* SpeakerNames = AddSetting<UNorvaSettingToggle, UNorvaSettingSpeakerNamesBinding>("SpeakerNames", Accessibility_SpeakerNames,
		LOCTEXT("SpeakerNamesName", "Speaker Names"), LOCTEXT("SpeakerNamesDescription", "Shows who is speaking at the start of each line."), Immediate,
		PerPlayer);
	// On by default, so a line can be matched to its speaker without finding this row first.
	SpeakerNames->bDefaultValue = true;
	SpeakerNames->PreviewWidget = SubtitlePreview;

	UNorvaSettingChoice* Font = AddSetting<UNorvaSettingChoice, UNorvaSettingSubtitleFontBinding>("SubtitleFont", Accessibility_SubtitleFont,
		LOCTEXT("SubtitleFontName", "Subtitle Font"),
		LOCTEXT("SubtitleFontDescription", "Plain Font draws subtitles in a simple font instead of the game's own."), Immediate, PerPlayer);
	Font->Options = {{FName("Game"), LOCTEXT("GameFont", "Game Font")}, {FName("Plain"), LOCTEXT("PlainFont", "Plain Font")}};
	// "Game" keeps the project's own font until the player asks for the plain one.
	Font->DefaultOption = FName("Game");
	Font->PreviewWidget = SubtitlePreview;

	UNorvaSettingChoice* ColorVision = AddSetting<UNorvaSettingChoice, UNorvaSettingColorVisionBinding>("ColorVisionDeficiency",
		Accessibility_ColorVisionDeficiency, LOCTEXT("ColorVisionName", "Colour Vision Deficiency"),
		LOCTEXT("ColorVisionDescription", "Adjusts the colours of the whole picture for a colour vision deficiency."), Immediate, Shared);
	// "NormalVision" reads "Off" on screen. The strength row below tests for this Id, so the two
	// spellings must stay the same.
	ColorVision->Options = {{FName("NormalVision"), LOCTEXT("VisionOff", "Off")},
		{FName("Deuteranope"), LOCTEXT("VisionDeuteranope", "Deuteranopia (green-weak)")},
		{FName("Protanope"), LOCTEXT("VisionProtanope", "Protanopia (red-weak)")},
		{FName("Tritanope"), LOCTEXT("VisionTritanope", "Tritanopia (blue-weak)")}};
	ColorVision->DefaultOption = FName("NormalVision");

	UNorvaSettingSlider* Severity = AddSetting<UNorvaSettingSlider, UNorvaSettingColorVisionSeverityBinding>("ColorVisionSeverity",
		Accessibility_ColorVisionSeverity, LOCTEXT("SeverityName", "Correction Strength"),
		LOCTEXT("SeverityDescription", "How strongly the colours are adjusted."), Immediate, Shared);
	// Starts at full strength, so choosing a deficiency has its complete effect straight away and
	// can then be reduced.
	SetSliderNumbers(Severity, 0.0f, 1.0f, 0.1f, 1.0f, 100.0f);
	// Hidden while no correction is chosen: with "NormalVision" the NotEqual test fails, with
	// "Protanope" it holds and the row appears.
	Severity->VisibleWhen.Add(MakeCondition(Accessibility_ColorVisionDeficiency, ENorvaSettingComparison::NotEqual, "NormalVision"));

	// Relative to the scale the project configures, so 100 % is always the designed size.
	UNorvaSettingSlider* UIScale = AddSetting<UNorvaSettingSlider, UNorvaSettingUIScaleBinding>("UIScale", Accessibility_UIScale,
		LOCTEXT("UIScaleName", "Interface Size"), LOCTEXT("UIScaleDescription", "The size of menus, text and other interface elements."),
		ENorvaSettingApplyMode::OnApply, Shared);
	// For a configured scale of 1.2 the slider runs from 0.9 to 2.4 in steps of 0.06, and 1.2
	// reads 100 %. The stored value is the real scale and not the percentage, so a later change of
	// the configured scale changes what an old stored value reads as.
	SetupRelativeSlider(UIScale, NorvaSettings::GetConfiguredApplicationScale(), 75.0f, 200.0f);

	UNorvaSettingToggle* HighContrast = AddSetting<UNorvaSettingToggle, UNorvaSettingHighContrastBinding>("HighContrastInterface",
		Accessibility_HighContrast, LOCTEXT("HighContrastName", "High Contrast Interface"),
		LOCTEXT("HighContrastDescription", "Shows menus in strongly contrasting colours with a thicker focus outline."), Immediate, Shared);
	HighContrast->bDefaultValue = false;

	UNorvaSettingToggle* ReduceMotion = AddSetting<UNorvaSettingToggle, UNorvaSettingReduceMotionBinding>("ReduceMotion", Accessibility_ReduceMotion,
		LOCTEXT("ReduceMotionName", "Reduce Motion"),
		LOCTEXT("ReduceMotionDescription", "Stops menus from moving and sliding; changes appear at once."), Immediate, Shared);
	// Off by default, like High Contrast Interface: both change the look of the menus and are left
	// for the player to choose.
	ReduceMotion->bDefaultValue = false;
}

// Opens the Gameplay category, the last one, with a single shared row. The speed belongs to the
// game world, which players on one screen have in common, so it cannot be set per player.
void FNorvaSettingsDefaultLibrary::AddGameplaySettings()
{
	AddCategory(LOCTEXT("GameplayCategory", "Gameplay"), NorvaSettingsTags::Category_Gameplay, FName("Gameplay"));
	UNorvaSettingSlider* GameSpeed = AddSetting<UNorvaSettingSlider, UNorvaSettingGameSpeedBinding>("GameSpeed", NorvaSettingsTags::Gameplay_GameSpeed,
		LOCTEXT("GameSpeedName", "Game Speed"),
		LOCTEXT("GameSpeedDescription", "Slows everything in the game world, so you have more time to react. Sounds and menus keep their normal speed."),
		ENorvaSettingApplyMode::Immediate, ENorvaSettingScope::Shared);
	// 0.25 to 1 in steps of 0.05, shown as 25 % to 100 %. The upper end is the normal speed, so
	// the row can slow the game but not speed it up.
	SetSliderNumbers(GameSpeed, 0.25f, 1.0f, 0.05f, 1.0f, 100.0f);
}

// ---------------------------------------------------------------------------
// Keywords and costs

void FNorvaSettingsDefaultLibrary::ApplyKeywords(UNorvaSettingsCollection* InCollection)
{
	// Works on the collection passed in and not on the builder's own, so it can also be used on a
	// collection that was not built here. Null is accepted and does nothing.
	if (!InCollection)
	{
		return;
	}
	using namespace NorvaSettingsTags;
	// Search words that a row's own name lacks: other common names, abbreviations and terms from
	// other games. Each entry is one text with commas between the words, so translators can
	// replace the whole list with words that suit their language.
	const TPair<FGameplayTag, FText> Keywords[] = {
		{Display_ResolutionScale, LOCTEXT("ResolutionScaleKeywords", "render scale, render resolution")},
		{Display_FrameRateLimit, LOCTEXT("FrameRateLimitKeywords", "fps, frame cap")},
		{Display_VSync, LOCTEXT("VSyncKeywords", "vertical sync, tearing")},
		{Graphics_OverallQuality, LOCTEXT("OverallQualityKeywords", "preset, graphics quality")},
		{Graphics_Upscaler, LOCTEXT("UpscalerKeywords", "dlss, fsr, xess, super resolution")},
		{Graphics_LatencyReduction, LOCTEXT("LatencyReductionKeywords", "reflex, anti-lag, input lag")},
		{Graphics_AntiAliasingMethod, LOCTEXT("AntiAliasingMethodKeywords", "aa, jaggies")},
		{Graphics_RayTracing, LOCTEXT("RayTracingKeywords", "rtx, rt")},
		{Picture_Brightness, LOCTEXT("BrightnessKeywords", "gamma")},
		{Picture_ScreenMargins, LOCTEXT("ScreenMarginsKeywords", "safe zone, overscan")},
		{Audio_Master, LOCTEXT("MasterVolumeKeywords", "sound")},
		{Audio_DynamicRange, LOCTEXT("DynamicRangeKeywords", "compression")},
		{Gameplay_FieldOfView, LOCTEXT("FieldOfViewKeywords", "fov")},
		{Controls_MouseSensitivity, LOCTEXT("MouseSensitivityKeywords", "aim speed, look speed")},
		{Controls_GamepadSensitivity, LOCTEXT("GamepadSensitivityKeywords", "aim speed, look speed")},
		{Controls_Vibration, LOCTEXT("VibrationKeywords", "rumble, haptics")},
		{Accessibility_Subtitles, LOCTEXT("SubtitlesKeywords", "captions")},
		{Accessibility_ColorVisionDeficiency, LOCTEXT("ColorVisionKeywords", "color blind, colorblind")},
		{Accessibility_UIScale, LOCTEXT("UIScaleKeywords", "ui scale, text size, font size")},
		{Accessibility_HighContrast, LOCTEXT("HighContrastKeywords", "contrast")},
		{Accessibility_ReduceMotion, LOCTEXT("ReduceMotionKeywords", "animations")},
		{Accessibility_MenuNarration, LOCTEXT("MenuNarrationKeywords", "screen reader, text to speech, tts")},
	};
	for (const TPair<FGameplayTag, FText>& Entry : Keywords)
	{
		// A tag the collection lacks is skipped, so a collection from which rows were removed can
		// go through the table unharmed. If two settings share a tag, the first one gets the
		// words.
		if (UNorvaSetting* Setting = FindFirstSetting(InCollection, Entry.Key))
		{
			// Replaces earlier keywords and does not add to them, so running the pass twice gives
			// the same result.
			Setting->Keywords = Entry.Value;
		}
	}
}

void FNorvaSettingsDefaultLibrary::AssignCosts(UNorvaSettingsCollection* InCollection)
{
	// As in ApplyKeywords: null does nothing, and the collection may come from elsewhere.
	if (!InCollection)
	{
		return;
	}
	using namespace NorvaSettingsTags;
	// Short names keep the tables below readable as columns.
	constexpr ENorvaSettingsCostLevel N = ENorvaSettingsCostLevel::None;
	constexpr ENorvaSettingsCostLevel L = ENorvaSettingsCostLevel::Low;
	constexpr ENorvaSettingsCostLevel M = ENorvaSettingsCostLevel::Medium;
	constexpr ENorvaSettingsCostLevel H = ENorvaSettingsCostLevel::High;
	// Processor, graphics card, video memory.
	const TPair<FGameplayTag, FNorvaSettingsCost> SettingCosts[] = {
		{Graphics_OverallQuality, MakeCost(H, H, H)},
		{Display_Resolution, MakeCost(N, H, N)},
		{Display_ResolutionScale, MakeCost(N, H, N)},
		{Graphics_Shadows, MakeCost(H, H, N)},
		{Graphics_GlobalIllumination, MakeCost(N, H, N)},
		{Graphics_Reflections, MakeCost(N, H, N)},
		{Graphics_Textures, MakeCost(N, N, H)},
		{Graphics_ViewDistance, MakeCost(M, M, N)},
		{Graphics_Effects, MakeCost(M, M, N)},
		{Graphics_AntiAliasingQuality, MakeCost(N, M, N)},
		{Graphics_PostProcessing, MakeCost(N, M, N)},
		{Graphics_Foliage, MakeCost(N, M, N)},
		{Graphics_Shading, MakeCost(N, M, N)},
		{Graphics_AntiAliasingMethod, MakeCost(N, M, N)},
		{Graphics_RayTracing, MakeCost(N, H, H)},
		{Graphics_UpscalerQuality, MakeCost(N, M, N)},
		{Graphics_Anisotropy, MakeCost(N, L, N)},
		{Graphics_DepthOfField, MakeCost(N, L, N)},
		{Graphics_MotionBlur, MakeCost(N, L, N)},
		{Gameplay_FieldOfView, MakeCost(L, L, N)},
	};
	// First pass: one cost for the setting as a whole. A setting that the table leaves out, such
	// as Landscape, keeps the cost its class starts with.
	for (const TPair<FGameplayTag, FNorvaSettingsCost>& Entry : SettingCosts)
	{
		if (UNorvaSetting* Setting = FindFirstSetting(InCollection, Entry.Key))
		{
			// Overwrites the whole cost, with its three parts.
			Setting->Cost = Entry.Value;
		}
	}

	// A cost for one option of a choice, for options that differ from the cost of their setting as
	// a whole.
	struct FOptionCost
	{
		FGameplayTag Tag;
		// Must be spelled like the Id in the choice's options. The Ids are not checked against the
		// list, so a wrong one is stored but matches no option.
		const char* OptionId;
		FNorvaSettingsCost Cost;
	};
	// Anti-Aliasing Method is rated medium on the graphics card as a whole, yet "Off" costs
	// nothing and "FXAA" little. In the same way "NativeAA" is rated high for Upscaling Quality,
	// since it renders at full resolution, while the faster modes are rated low. "1" is the
	// anisotropy option that reads "Off".
	const FOptionCost OptionCosts[] = {
		{Graphics_AntiAliasingMethod, "Off", MakeCost(N, N, N)},
		{Graphics_AntiAliasingMethod, "FXAA", MakeCost(N, L, N)},
		{Graphics_UpscalerQuality, "NativeAA", MakeCost(N, H, N)},
		{Graphics_UpscalerQuality, "Balanced", MakeCost(N, L, N)},
		{Graphics_UpscalerQuality, "Performance", MakeCost(N, L, N)},
		{Graphics_UpscalerQuality, "UltraPerformance", MakeCost(N, L, N)},
		{Graphics_Anisotropy, "1", MakeCost(N, N, N)},
	};
	for (const FOptionCost& Entry : OptionCosts)
	{
		// Cast gives null both for a missing setting and for one that is not a choice, so either
		// case is skipped. A game may have replaced the row with another kind.
		if (UNorvaSettingChoice* Choice = Cast<UNorvaSettingChoice>(FindFirstSetting(InCollection, Entry.Tag)))
		{
			// Adding an Id that is already present replaces its cost, so a second run leaves no
			// duplicates.
			Choice->OptionCosts.Add(FName(Entry.OptionId), Entry.Cost);
		}
	}
}

// ---------------------------------------------------------------------------
// Slider set-ups

void FNorvaSettingsDefaultLibrary::SetupRelativeSlider(UNorvaSettingSlider* Slider, float Default, float LowPercent, float HighPercent)
{
	// For sliders whose 100 % is a value found at run time. A default of zero would divide by zero
	// in the multiplier, and a negative one would turn the range upside down. In both cases, and
	// for a null slider, nothing is changed and the slider keeps the numbers of its class.
	if (Slider && Default > 0.0f)
	{
		// The percentages become stored values through the factor 0.01. With a default of 2 and
		// limits of 50 and 150 the range is 1 to 3, a step is 0.1 and the multiplier is 50, so 2
		// reads 100 % and each step is worth five points.
		SetSliderNumbers(Slider, Default * LowPercent * 0.01f, Default * HighPercent * 0.01f, Default * 0.05f, Default, 100.0f / Default);
	}
}

// Used for inner and outer dead zones, which share the range 0 to 0.4 and differ in their default.
// One step of 0.01 is one percent of the stick's travel.
void FNorvaSettingsDefaultLibrary::SetupDeadZoneSlider(UNorvaSettingSlider* Slider, float Default)
{
	if (Slider)
	{
		SetSliderNumbers(Slider, 0.0f, 0.4f, 0.01f, Default, 100.0f);
	}
}

// Shared by mouse, gamepad and touch, so 100 % is the neutral factor 1.0 on each of them.
void FNorvaSettingsDefaultLibrary::SetupSensitivitySlider(UNorvaSettingSlider* Slider)
{
	if (Slider)
	{
		// The lowest value is 0.1: a sensitivity of zero would stop the camera, and a logarithmic
		// scale needs a minimum above zero.
		SetSliderNumbers(Slider, 0.1f, 5.0f, 0.05f, 1.0f, 100.0f);
		// Gives the small values more room. On an even scale from 0.1 to 5, the default 1.0 would
		// sit at about 18 % of the track; spaced by logarithm it sits at about 59 %, so slow
		// speeds can be set finely.
		Slider->bLogarithmicScale = true;
	}
}

// For a sensitivity that multiplies another one. The range is narrower than that of the main rows,
// 25 % to 200 %, and the scale stays even. 100 % leaves the main sensitivity as it is.
void FNorvaSettingsDefaultLibrary::SetupShareSlider(UNorvaSettingSlider* Slider)
{
	if (Slider)
	{
		SetSliderNumbers(Slider, 0.25f, 2.0f, 0.05f, 1.0f, 100.0f);
	}
}

// Gives the volume rows one common range: 0 to 1 in steps of 0.05, shown as 0 % to 100 % in steps
// of five, starting at full volume. A volume above 100 % is not offered.
void FNorvaSettingsDefaultLibrary::SetupVolumeSlider(UNorvaSettingSlider* Slider)
{
	if (Slider)
	{
		SetSliderNumbers(Slider, 0.0f, 1.0f, 0.05f, 1.0f, 100.0f);
	}
}

// ---------------------------------------------------------------------------
// Touch set-up

void FNorvaSettingsDefaultLibrary::SetupTouchSetting(UNorvaSetting* Setting, ENorvaSettingsTouchValue Value, bool bWithPreview)
{
	// Null is accepted and ignored, as in the slider set-ups.
	if (!Setting)
	{
		return;
	}
	Setting->Section = LOCTEXT("TouchSection", "Touch");
	// An unchecked cast: a setting with a different binding still gets its section and preview,
	// and just the touch value is left out.
	if (UNorvaSettingTouchBinding* Binding = Cast<UNorvaSettingTouchBinding>(Setting->GetBinding()))
	{
		Binding->Value = Value;
	}
	// Without the flag PreviewWidget is left as it was and is not cleared.
	if (bWithPreview)
	{
		// The widget is named by its path, so this module needs no link to the UI module and loads
		// nothing here. The compiler cannot check the text: a renamed widget class has to be
		// changed here by hand.
		Setting->PreviewWidget = FSoftClassPath(TEXT("/Script/NorvaSettingsUI.NorvaSettingsTouchPreview"));
	}
}

#undef LOCTEXT_NAMESPACE
