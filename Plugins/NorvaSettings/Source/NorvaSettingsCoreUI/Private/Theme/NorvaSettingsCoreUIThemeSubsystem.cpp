/*
 * Holds the UI theme in force and hands widgets a ready view of it, with layout, density, contrast
 * and motion already decided. A theme set for the session hides the project's, and the class
 * default stands in when there is neither; previews attached to a widget replace all of this for
 * that widget and what it owns. Most setters compare the effective values before and after and
 * broadcast only on a difference, raising a generation number each time. Initialize resolves the
 * project theme and hooks into the core's events, and Deinitialize undoes both. It also plays
 * sounds by role and draws a few mask textures on first use.
 */
#include "Theme/NorvaSettingsCoreUIThemeSubsystem.h"

#include "Engine/Engine.h"
#include "Framework/Application/SlateApplication.h"
#include "HAL/PlatformTime.h"
#include "NorvaSettingsCoreKeyNames.h"
#include "NorvaSettingsCoreSetupProblem.h"
#include "NorvaSettingsCoreUIPreferences.h"
#include "NorvaSettingsCoreUISettings.h"
#include "Screens/NorvaSettingsCoreUILayouts.h"
#include "Theme/NorvaSettingsCoreUIThemeLibrary.h"
#include "Theme/NorvaSettingsCoreUIThemePresets.h"

#define LOCTEXT_NAMESPACE "NorvaSettingsCoreUIThemeSubsystem"

namespace
{
const FName TabsId("Tabs");

const UNorvaSettingsCoreUITheme* DefaultTheme() { return GetDefault<UNorvaSettingsCoreUITheme>(); }

/** The first of the override, the project's and the theme's layout that names a layout; else Tabs. */
FName EffectiveLayout(FName Override, const UNorvaSettingsCoreUITheme& Theme)
{
	// An id that is not known is passed over instead of ending the search: if the project names an
	// unknown layout and the theme names Rail, the result is Rail.
	for (const FName Candidate : {Override, UNorvaSettingsCoreUISettings::Get()->Layout, Theme.Layout})
	{
		if (NorvaSettingsCoreUI::IsKnownLayout(Candidate))
		{
			return Candidate;
		}
	}
	return TabsId;
}

/** The first of the override, the project's, the theme's, the caller's hint and the layout's density that is not Auto; else Standard. */
ENorvaSettingsCoreUIDensity EffectiveDensity(
	ENorvaSettingsCoreUIDensity Override, const UNorvaSettingsCoreUITheme& Theme, ENorvaSettingsCoreUIDensity Hint, FName Layout)
{
	// Auto means no opinion. With override and project at Auto and a theme at Large, the result is
	// Large and the caller's hint is not reached.
	for (const ENorvaSettingsCoreUIDensity Candidate : {Override, UNorvaSettingsCoreUISettings::Get()->Density, Theme.Density, Hint})
	{
		if (Candidate != ENorvaSettingsCoreUIDensity::Auto)
		{
			return Candidate;
		}
	}
	const ENorvaSettingsCoreUIDensity LayoutDensity = NorvaSettingsCoreUI::GetLayoutDensity(Layout);
	return LayoutDensity != ENorvaSettingsCoreUIDensity::Auto ? LayoutDensity : ENorvaSettingsCoreUIDensity::Standard;
}

// A preference of 0.5 with a theme scale of 0.8 gives 0.4. Reduced motion gives 0, which
// ScaleDuration in the view treats as a cap on durations and not as a multiplier.
float SharedMotionScale(const UNorvaSettingsCoreUITheme& Theme)
{
	return NorvaSettingsCore::IsUIMotionReduced() ? 0.f : NorvaSettingsCore::GetUIMotion() * Theme.Motion.MotionScale;
}

/** An 8-bit alpha from 0..1: half of the nearest integer to 510 v + 0.5. */
uint8 AlphaByte(float Value)
{
	// The input is clamped before scaling and the byte after it. For example 0.25 gives 128,
	// halved to 64, and 1 gives 510.5, which rounds and halves to 255.
	return uint8(FMath::Clamp(FMath::RoundToInt(510.0 * double(FMath::Clamp(Value, 0.f, 1.f)) + 0.5) / 2, 0, 255));
}
} // namespace

// --- Access without an instance ---

UNorvaSettingsCoreUIThemeSubsystem* UNorvaSettingsCoreUIThemeSubsystem::Get()
{
	// Null until the engine object exists, so callers have to check; the static methods below fall
	// back to defaults when it is.
	return GEngine ? GEngine->GetEngineSubsystem<UNorvaSettingsCoreUIThemeSubsystem>() : nullptr;
}

// Does not return null: without a subsystem it gives the class default object, which is why
// MakeThemeView can dereference the result.
const UNorvaSettingsCoreUITheme* UNorvaSettingsCoreUIThemeSubsystem::GetActiveTheme()
{
	const UNorvaSettingsCoreUIThemeSubsystem* Subsystem = Get();
	const UNorvaSettingsCoreUITheme* Theme = Subsystem ? Subsystem->GetTheme() : nullptr;
	return Theme ? Theme : DefaultTheme();
}

// Ignores previews; ResolveThemeView is the entry point that looks for one first. Hint is what the
// caller would like when neither override, project nor theme has chosen a density.
FNorvaSettingsCoreUIThemeView UNorvaSettingsCoreUIThemeSubsystem::MakeThemeView(ENorvaSettingsCoreUIDensity Hint)
{
	const UNorvaSettingsCoreUIThemeSubsystem* Subsystem = Get();
	const UNorvaSettingsCoreUITheme& Theme = *GetActiveTheme();
	const FName LayoutOverride = Subsystem ? Subsystem->LayoutOverride : NAME_None;
	const ENorvaSettingsCoreUIDensity DensityOverride = Subsystem ? Subsystem->DensityOverride : ENorvaSettingsCoreUIDensity::Auto;
	FNorvaSettingsCoreUIThemeView View;
	View.Theme = &Theme;
	View.Layout = EffectiveLayout(LayoutOverride, Theme);
	// Needs View.Layout to be set already, because the layout's own density is the last choice
	// before Standard.
	View.DensityScale = NorvaSettingsCoreUI::GetDensityScale(EffectiveDensity(DensityOverride, Theme, Hint, View.Layout));
	View.bHighContrast = NorvaSettingsCore::IsUIHighContrast();
	View.MotionScale = SharedMotionScale(Theme);
	return View;
}

// A view under a preview also leaves out the session's layout and density overrides and the
// project settings. What the preview does not state comes from the preview's theme, then from the
// defaults.
FNorvaSettingsCoreUIThemeView UNorvaSettingsCoreUIThemeSubsystem::ResolveThemeView(const UObject* Widget, ENorvaSettingsCoreUIDensity Hint)
{
	const FNorvaSettingsCoreUIThemePreview* Preview = FindPreview(Widget);
	if (!Preview)
	{
		return MakeThemeView(Hint);
	}
	// Inside a preview the shared contrast and motion preferences do not apply.
	const UNorvaSettingsCoreUITheme& Theme = Preview->Theme ? *Preview->Theme : *DefaultTheme();
	FNorvaSettingsCoreUIThemeView View;
	View.Theme = &Theme;
	View.Layout = NorvaSettingsCoreUI::IsKnownLayout(Preview->Layout) ? Preview->Layout
		: NorvaSettingsCoreUI::IsKnownLayout(Theme.Layout)			 ? Theme.Layout
																	 : TabsId;
	ENorvaSettingsCoreUIDensity Density = Preview->Density != ENorvaSettingsCoreUIDensity::Auto ? Preview->Density
		: Theme.Density != ENorvaSettingsCoreUIDensity::Auto										 ? Theme.Density
																									 : Hint;
	if (Density == ENorvaSettingsCoreUIDensity::Auto)
	{
		Density = NorvaSettingsCoreUI::GetLayoutDensity(View.Layout);
	}
	// Density can still be Auto here if the layout has no preference; GetDensityScale gives 1 for
	// that, the same as for Standard.
	View.DensityScale = NorvaSettingsCoreUI::GetDensityScale(Density);
	View.bHighContrast = Preview->bHighContrast;
	View.MotionScale = Preview->bReducedMotion ? 0.f : Theme.Motion.MotionScale;
	return View;
}

// The nearest owner wins, since the walk starts at the widget itself and goes outwards. The result
// points into the Previews map, so use it at once: SetPreview or ClearPreview can move or remove
// the entry. A null widget finds nothing.
const FNorvaSettingsCoreUIThemePreview* UNorvaSettingsCoreUIThemeSubsystem::FindPreview(const UObject* Widget)
{
	const UNorvaSettingsCoreUIThemeSubsystem* Subsystem = Get();
	if (!Subsystem || Subsystem->Previews.IsEmpty())
	{
		return nullptr;
	}
	// A preview on a user widget covers everything it owns.
	for (const UObject* Object = Widget; Object; Object = Object->GetOuter())
	{
		if (const FNorvaSettingsCoreUIThemePreview* Preview = Subsystem->Previews.Find(TWeakObjectPtr<const UObject>(Object)))
		{
			return Preview;
		}
	}
	return nullptr;
}

// Each call makes a new transient object, so asking twice for one preset gives two different
// pointers. The caller must keep a reference or the object can be garbage collected. Returns null
// for an id that is not built in.
UNorvaSettingsCoreUITheme* UNorvaSettingsCoreUIThemeSubsystem::MakePresetTheme(FName PresetId)
{
	if (!NorvaSettingsCoreUI::IsBuiltInPresetId(PresetId))
	{
		return nullptr;
	}
	UNorvaSettingsCoreUITheme* Theme =
		NewObject<UNorvaSettingsCoreUITheme>(GetTransientPackage(), UNorvaSettingsCoreUITheme::StaticClass(), NAME_None, RF_Transient);
	NorvaSettingsCoreUI::ApplyPreset(Theme, PresetId);
	return Theme;
}

// --- Getters ---

UNorvaSettingsCoreUITheme* UNorvaSettingsCoreUIThemeSubsystem::GetTheme() const
{
	if (SessionTheme)
	{
		return SessionTheme;
	}
	return ProjectTheme ? ProjectTheme : GetMutableDefault<UNorvaSettingsCoreUITheme>();
}

FName UNorvaSettingsCoreUIThemeSubsystem::GetLayout() const { return EffectiveLayout(LayoutOverride, *GetTheme()); }

// Passes Auto as the hint, so a view made with another hint can have a different density from the
// one returned here.
ENorvaSettingsCoreUIDensity UNorvaSettingsCoreUIThemeSubsystem::GetDensity() const
{
	return EffectiveDensity(DensityOverride, *GetTheme(), ENorvaSettingsCoreUIDensity::Auto, GetLayout());
}

float UNorvaSettingsCoreUIThemeSubsystem::GetMotionScale() const { return SharedMotionScale(*GetTheme()); }

bool UNorvaSettingsCoreUIThemeSubsystem::IsHighContrast() const { return NorvaSettingsCore::IsUIHighContrast(); }

bool UNorvaSettingsCoreUIThemeSubsystem::IsReducedMotion() const { return NorvaSettingsCore::IsUIMotionReduced(); }

// --- Life ---

void UNorvaSettingsCoreUIThemeSubsystem::Initialize(FSubsystemCollectionBase& Collection)
{
	Super::Initialize(Collection);
	// Stored directly, without the comparison and broadcast of ApplyProjectResolution, because
	// this is the starting state and not a change.
	StoreProjectResolution(ResolveProject());
	// Contrast and motion are read from the core each time a view is made, so there is nothing to
	// update here; listeners only need to be told to make new views.
	MotionOrContrastHandle = NorvaSettingsCore::OnUIMotionOrContrastChanged().AddUObject(this, &ThisClass::NotifyThemeChanged);
	// The weak binding ties the lambda to this object's life, so it is not run once the object is
	// gone.
	SharedThemeHandle = NorvaSettingsCore::OnUIThemeChanged().AddWeakLambda(this, [this] { ApplyProjectResolution(ResolveProject()); });
	// A theme's glyph overrides name keys everywhere the core services name them.
	NorvaSettingsCore::SetKeyDisplayNameProvider([](const FKey& Key, ENorvaSettingsCoreGamepadFamily Family) {
		// The lambda captures nothing and asks for the active theme on each call, so labels follow
		// a theme change without setting the provider again.
		return NorvaSettingsCoreUI::FindGlyphOverrideLabel(Key, Family, GetActiveTheme());
	});
}

void UNorvaSettingsCoreUIThemeSubsystem::Deinitialize()
{
	// The provider and both handlers are taken out of the core before any state is cleared, so
	// that no core event arrives at a half-emptied subsystem.
	NorvaSettingsCore::SetKeyDisplayNameProvider(FNorvaSettingsCoreKeyDisplayNameProvider());
	NorvaSettingsCore::OnUIMotionOrContrastChanged().Remove(MotionOrContrastHandle);
	NorvaSettingsCore::OnUIThemeChanged().Remove(SharedThemeHandle);
	MotionOrContrastHandle.Reset();
	SharedThemeHandle.Reset();
	SessionTheme = nullptr;
	// An empty resolution also clears ProjectTheme and BridgedSource, after which GetTheme returns
	// the class default object.
	StoreProjectResolution(FNorvaSettingsCoreUIThemeResolution());
	Previews.Empty();
	PreviewThemes.Empty();
	OnThemeChanged.Clear();
	Super::Deinitialize();
}

// --- Changes ---

void UNorvaSettingsCoreUIThemeSubsystem::NotifyThemeChanged()
{
	// Raised before the broadcasts, so a listener that reads the generation in its callback, as
	// MarkCurrent does, records the new number.
	++Generation;
	OnThemeChanged.Broadcast();
	OnThemeChangedDynamic.Broadcast();
}

FNorvaSettingsCoreUIThemeResolution UNorvaSettingsCoreUIThemeSubsystem::ResolveProject() const
{
	// The last result is offered for reuse only if it holds a theme, which it does not on the
	// first call from Initialize.
	const bool bHasPrevious = ProjectResolution.Theme != nullptr;
	return NorvaSettingsCoreUI::ResolveProjectTheme(*UNorvaSettingsCoreUISettings::Get(), NorvaSettingsCore::GetUITheme(),
		NorvaSettingsCore::GetProjectTheme(), bHasPrevious ? &ProjectResolution : nullptr);
}

// The one place where these three members are written, which keeps them in step with one another.
void UNorvaSettingsCoreUIThemeSubsystem::StoreProjectResolution(const FNorvaSettingsCoreUIThemeResolution& Resolution)
{
	ProjectResolution = Resolution;
	ProjectTheme = Resolution.Theme;
	BridgedSource = Resolution.Source;
}

// Compares what is in force, not the resolutions. With a session theme set, a new project theme is
// stored but leaves GetTheme unchanged, so the swap alone tells nobody.
void UNorvaSettingsCoreUIThemeSubsystem::ApplyProjectResolution(const FNorvaSettingsCoreUIThemeResolution& Resolution)
{
	const UNorvaSettingsCoreUITheme* ThemeBefore = GetTheme();
	const FName LayoutBefore = GetLayout();
	const ENorvaSettingsCoreUIDensity DensityBefore = GetDensity();
	StoreProjectResolution(Resolution);
	if (GetTheme() != ThemeBefore || GetLayout() != LayoutBefore || GetDensity() != DensityBefore)
	{
		NotifyThemeChanged();
	}
}

// Null ends the session theme. Only the pointer is compared, so passing the current theme again
// after editing its values sends no notification.
void UNorvaSettingsCoreUIThemeSubsystem::SetTheme(UNorvaSettingsCoreUITheme* NewTheme)
{
	const UNorvaSettingsCoreUITheme* ThemeBefore = GetTheme();
	SessionTheme = NewTheme;
	if (!NewTheme)
	{
		// Resolved again so that the project theme that now shows through follows the settings as
		// they are at this moment.
		StoreProjectResolution(ResolveProject());
	}
	if (GetTheme() != ThemeBefore)
	{
		NotifyThemeChanged();
	}
}

// Since MakePresetTheme builds a new object, choosing the preset already in use still counts as a
// change and notifies. An unknown id changes nothing.
void UNorvaSettingsCoreUIThemeSubsystem::SetPreset(FName PresetId)
{
	if (UNorvaSettingsCoreUITheme* Theme = MakePresetTheme(PresetId))
	{
		SetTheme(Theme);
		return;
	}
	NorvaSettingsCore::ReportSetupProblem(this, EMessageSeverity::Warning,
		FText::Format(LOCTEXT("UnknownPreset", "Norva Settings Core UI: Set Preset was given {0}, which is not a preset, so the theme stays as it is."),
			FText::FromName(PresetId)),
		LOCTEXT("UnknownPresetFix", "Use Ember, Paper, Tactical, Neon, Glass or HighContrast."));
}

// None removes the override. Any other id is checked before the state is touched, so a rejected
// call leaves the old override in place.
void UNorvaSettingsCoreUIThemeSubsystem::SetLayout(FName LayoutId)
{
	if (!LayoutId.IsNone() && !NorvaSettingsCoreUI::IsKnownLayout(LayoutId))
	{
		NorvaSettingsCore::ReportSetupProblem(this, EMessageSeverity::Warning,
			FText::Format(LOCTEXT("UnknownLayout",
							  "Norva Settings Core UI: Set Layout was given {0}, which is not a layout template, so the layout stays as it is."),
				FText::FromName(LayoutId)),
			LOCTEXT("UnknownLayoutFix",
				"Use Tabs, Rail, Panel, Hub or Drawer, an id you added in Project Settings > Plugins > Norva Settings Core UI > Template Classes, or None for the project's layout."));
		return;
	}
	// A layout brings its preferred density, so either may change.
	const FName LayoutBefore = GetLayout();
	const ENorvaSettingsCoreUIDensity DensityBefore = GetDensity();
	LayoutOverride = LayoutId;
	if (GetLayout() != LayoutBefore || GetDensity() != DensityBefore)
	{
		NotifyThemeChanged();
	}
}

// Auto removes the override. If the theme already gives Large, setting Large stores the override
// but sends no notification, as the effective density is the same.
void UNorvaSettingsCoreUIThemeSubsystem::SetDensity(ENorvaSettingsCoreUIDensity InDensity)
{
	const ENorvaSettingsCoreUIDensity DensityBefore = GetDensity();
	DensityOverride = InDensity;
	if (GetDensity() != DensityBefore)
	{
		NotifyThemeChanged();
	}
}

// Changes the preference in the core, not a member of this class, and sends no notification
// itself; that comes from the handler bound in Initialize.
void UNorvaSettingsCoreUIThemeSubsystem::SetHighContrast(bool bInHighContrast) { NorvaSettingsCore::SetUIHighContrast(bInHighContrast); }

void UNorvaSettingsCoreUIThemeSubsystem::SetReducedMotion(bool bInReducedMotion) { NorvaSettingsCore::SetUIReduceMotion(bInReducedMotion); }

// --- Previews ---

void UNorvaSettingsCoreUIThemeSubsystem::SetPreview(const UObject* Widget, const FNorvaSettingsCoreUIThemePreview& Preview)
{
	if (!Widget)
	{
		return;
	}
	// A second preview for the same widget replaces the first. The key is weak, so a preview does
	// not keep its widget alive.
	Previews.Add(TWeakObjectPtr<const UObject>(Widget), Preview);
	RebuildPreviewThemes();
	NotifyThemeChanged();
}

// Notifies only if an entry was removed, so clearing a widget that has no preview is silent.
void UNorvaSettingsCoreUIThemeSubsystem::ClearPreview(const UObject* Widget)
{
	if (Previews.Remove(TWeakObjectPtr<const UObject>(Widget)) > 0)
	{
		RebuildPreviewThemes();
		NotifyThemeChanged();
	}
}

// PreviewThemes is derived from Previews and has to be rebuilt after each change to that map. A
// theme used by several previews is listed once.
void UNorvaSettingsCoreUIThemeSubsystem::RebuildPreviewThemes()
{
	PreviewThemes.Empty();
	for (const auto& Entry : Previews)
	{
		if (Entry.Value.Theme)
		{
			PreviewThemes.AddUnique(const_cast<UNorvaSettingsCoreUITheme*>(Entry.Value.Theme));
		}
	}
}

// --- Sounds ---

void UNorvaSettingsCoreUIThemeSubsystem::PlayRoleSound(ENorvaSettingsCoreUISoundRole Role, int32 UserIndex, const UObject* Widget)
{
	const UNorvaSettingsCoreUITheme* Theme = GetTheme();
	// A preview that is not interactive is silent, and one without a theme uses the default
	// theme's sounds, not those of the theme in force.
	if (const FNorvaSettingsCoreUIThemePreview* Preview = FindPreview(Widget))
	{
		if (!Preview->bInteractive)
		{
			return;
		}
		Theme = Preview->Theme ? Preview->Theme : DefaultTheme();
	}
	const FSlateSound& Sound = Theme->Sounds.GetSound(Role);
	// A role without a sound leaves before the clock is read, so it leaves no entry in
	// LastSoundTimes.
	if (!Sound.GetResourceObject())
	{
		return;
	}
	// The same role twice within 0.04 s plays once; roles are independent. Clock readings 0.04 s
	// apart may differ by a rounding step less, which still counts as 0.04.
	const double Now = FPlatformTime::Seconds();
	// A dropped sound does not move the stored time: calls at 0, 0.03 and 0.06 s play, drop and
	// play. The time is kept per role alone, so two users or widgets triggering one role together
	// share one sound.
	if (const double* LastPlayed = LastSoundTimes.Find(Role); LastPlayed && Now - *LastPlayed < 0.04 - 1e-9)
	{
		return;
	}
	LastSoundTimes.Add(Role, Now);
	// Slate does not run in every kind of process, a dedicated server for instance.
	if (FSlateApplication::IsInitialized())
	{
		FSlateApplication::Get().PlaySound(Sound, UserIndex);
	}
}

// --- Generated textures ---

UTexture2D* UNorvaSettingsCoreUIThemeSubsystem::MakeAlphaTexture(int32 Size, const TFunction<float(int32 Column, int32 Row)>& Alpha) const
{
	// The format has four bytes to a pixel, which the offsets in the loop below rely on.
	UTexture2D* Texture = UTexture2D::CreateTransient(Size, Size, PF_B8G8R8A8);
	if (!Texture)
	{
		return nullptr;
	}
	Texture->SRGB = false;
	Texture->Filter = TF_Bilinear;
	// Clamping keeps filtering at an edge from mixing in pixels of the opposite edge.
	Texture->AddressX = TA_Clamp;
	Texture->AddressY = TA_Clamp;
	FByteBulkData& Pixels = Texture->GetPlatformData()->Mips[0].BulkData;
	uint8* Data = static_cast<uint8*>(Pixels.Lock(LOCK_READ_WRITE));
	for (int32 Row = 0; Row < Size; ++Row)
	{
		for (int32 Column = 0; Column < Size; ++Column)
		{
			// White everywhere, the shape in alpha (blue, green, red, alpha).
			uint8* Pixel = Data + (Row * Size + Column) * 4;
			// In a texture of size 64, row 1 and column 2 start at byte (64 + 2) * 4 = 264.
			Pixel[0] = Pixel[1] = Pixel[2] = 255;
			Pixel[3] = AlphaByte(Alpha(Column, Row));
		}
	}
	Pixels.Unlock();
	// Must come after Unlock and after the settings above, because it builds the render resource
	// from them.
	Texture->UpdateResource();
	return Texture;
}

// Built on the first call and then shared. If creation failed, the member stays null and the next
// call tries again.
UTexture2D* UNorvaSettingsCoreUIThemeSubsystem::GetShadowTexture()
{
	if (!ShadowTexture)
	{
		ShadowTexture = MakeAlphaTexture(64, [](int32 Column, int32 Row) {
			const double DX = Column - 31.5, DY = Row - 31.5;
			// Distance from the centre, where 1 is 32 pixels (1024 is 32 squared); clamping makes
			// the corners beyond that circle fully transparent.
			const double D = FMath::Clamp(FMath::Sqrt((DX * DX + DY * DY) / 1024.0), 0.0, 1.0);
			const double Smooth = D * D * (3.0 - 2.0 * D);
			// The power makes the falloff steeper: halfway out Smooth is 0.5, and 0.5 to the power
			// 1.6 is about 0.33, an alpha byte of 84.
			return float(FMath::Pow(1.0 - Smooth, 1.6));
		});
	}
	return ShadowTexture;
}

UTexture2D* UNorvaSettingsCoreUIThemeSubsystem::GetGlowTexture()
{
	if (!GlowTexture)
	{
		GlowTexture = MakeAlphaTexture(128, [](int32 Column, int32 Row) {
			// Pixel centres mapped to the range -1 to 1: column 0 gives about -0.992 and column
			// 127 about 0.992, so the shape is symmetrical.
			const double X = 2.0 * (Column + 0.5) / 128.0 - 1.0, Y = 2.0 * (Row + 0.5) / 128.0 - 1.0;
			const double D = FMath::Clamp(FMath::Sqrt(X * X + Y * Y), 0.0, 1.0);
			// The cube keeps the middle bright and drops late: halfway out the alpha is still 1 -
			// 0.125 = 0.875.
			return float(1.0 - D * D * D);
		});
	}
	return GlowTexture;
}

UTexture2D* UNorvaSettingsCoreUIThemeSubsystem::GetCornerMaskTexture()
{
	if (!CornerMaskTexture)
	{
		CornerMaskTexture = MakeAlphaTexture(128, [](int32 Column, int32 Row) {
			// Distances from the bottom right corner, in units of the texture's width, so the arc
			// of radius 1 runs from the bottom left to the top right.
			const double DX = 1.0 - (Column + 0.5) / 128.0, DY = 1.0 - (Row + 0.5) / 128.0;
			const double D = FMath::Sqrt(DX * DX + DY * DY);
			// Opaque outside the arc and transparent inside it, which covers the top left corner.
			// The edge is one pixel wide: exactly on the arc the alpha is 0.5, half a pixel
			// inwards 0 and half a pixel outwards 1.
			return float(FMath::Clamp((D - 1.0) * 128.0 + 0.5, 0.0, 1.0));
		});
	}
	return CornerMaskTexture;
}

#undef LOCTEXT_NAMESPACE
