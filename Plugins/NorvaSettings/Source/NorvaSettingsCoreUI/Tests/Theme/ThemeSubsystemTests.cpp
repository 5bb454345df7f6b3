// The theme subsystem: the active theme and the effective layout and
// density, one notification per real change (native listeners before
// Blueprint ones), the shared preferences, previews found through a widget's
// outers, the sound throttle, the generated textures and the key names a
// theme gives.

#include "Theme/ThemeTestSupport.h"
#include "Theme/ThemeTestTypes.h"

#include "Framework/Application/SlateApplication.h"
#include "HAL/PlatformTime.h"
#include "NorvaSettingsCoreKeyNames.h"
#include "Screens/NorvaSettingsCoreUILayouts.h"
#include "Theme/NorvaSettingsCoreUIThemeColors.h"
#include "TextureResource.h"

namespace
{
using namespace ThemeTesting;
using EDensity = ENorvaSettingsCoreUIDensity;
using EKind = ENorvaSettingsCoreUIThemeResolutionKind;

// Adds a listener count to the shared engine fixture. The count is a member because the subscribed
// lambda captures the fixture and goes on writing to it after CountNotifications has returned.
class FThemeSubsystemTest : public FThemeEngineTest
{
protected:
	/** Counts notifications for the rest of the test. */
	int32& CountNotifications(UNorvaSettingsCoreUIThemeSubsystem* Subsystem)
	{
		// Nothing removes this listener, so it counts until the subsystem goes. A second call in
		// one test would subscribe twice and count each change double.
		Subsystem->OnThemeChanged.AddLambda([this] { ++Notifications; });
		return Notifications;
	}
	int32 Notifications = 0;
};

// The path of a compiled class, so a template entry built from it names a class that exists
// without any asset.
FString WidgetClassPath() { return UTestThemedWidget::StaticClass()->GetPathName(); }
} // namespace

// Layout is taken from the override, then the project, then the theme, and ends at Tabs; a name
// that is no usable layout is passed over. Density takes the same route but ends at the preference
// of the layout that won, so changing the layout alone can change the density too.
TEST_F(FThemeSubsystemTest, EffectiveLayoutAndDensityFollowTheirOrderOfPrecedence)
{
	UNorvaSettingsCoreUIThemeSubsystem* Subsystem = StartEngine();
	ASSERT_NE(Subsystem, nullptr);
	// Custom has a class behind it and counts as a layout. Unset is listed below with an empty
	// class reference and must be passed over just like the unlisted Nowhere.
	Settings->TemplateClasses.Add(FName("Custom"), TSoftClassPtr<UUserWidget>(FSoftObjectPath(WidgetClassPath())));
	Settings->TemplateClasses.Add(FName("Unset"), TSoftClassPtr<UUserWidget>());
	UNorvaSettingsCoreUITheme* Theme = NewTheme();
	Subsystem->SetTheme(Theme);

	// The first three columns are layout inputs, the next three density inputs, the last two the
	// expected result. In the second row the theme's Hub wins and, with each density on Auto,
	// brings its own Large. In the third the project's Rail beats Hub, and the density drops to
	// Standard with it. In the eighth the theme's Compact beats Hub's Large.
	const struct
	{
		const char* LayoutOverride;
		const char* ProjectLayout;
		const char* ThemeLayout;
		EDensity DensityOverride;
		EDensity ProjectDensity;
		EDensity ThemeDensity;
		const char* Layout;
		EDensity Density;
	} Cases[] = {
		{"", "", "", EDensity::Auto, EDensity::Auto, EDensity::Auto, "Tabs", EDensity::Standard},
		{"", "", "Hub", EDensity::Auto, EDensity::Auto, EDensity::Auto, "Hub", EDensity::Large},
		{"", "Rail", "Hub", EDensity::Auto, EDensity::Auto, EDensity::Auto, "Rail", EDensity::Standard},
		{"Drawer", "Rail", "Hub", EDensity::Auto, EDensity::Auto, EDensity::Auto, "Drawer", EDensity::Standard},
		{"", "Nowhere", "Panel", EDensity::Auto, EDensity::Auto, EDensity::Auto, "Panel", EDensity::Standard},
		{"", "Unset", "Nowhere", EDensity::Auto, EDensity::Auto, EDensity::Auto, "Tabs", EDensity::Standard},
		{"", "Custom", "Hub", EDensity::Auto, EDensity::Auto, EDensity::Auto, "Custom", EDensity::Standard},
		{"", "", "Hub", EDensity::Auto, EDensity::Auto, EDensity::Compact, "Hub", EDensity::Compact},
		{"", "", "Hub", EDensity::Auto, EDensity::Large, EDensity::Compact, "Hub", EDensity::Large},
		{"", "", "", EDensity::Compact, EDensity::Large, EDensity::Standard, "Tabs", EDensity::Compact},
	};
	for (const auto& Case : Cases)
	{
		// Each row writes all six inputs, so nothing carries over: the Drawer override of the
		// fourth row is gone in the fifth, which expects Panel.
		Settings->Layout = FName(Case.ProjectLayout);
		Settings->Density = Case.ProjectDensity;
		// The theme that is already active is edited in place, without another SetTheme, so the
		// getters have to read its present fields and not a copy from when it was set.
		Theme->Layout = FName(Case.ThemeLayout);
		Theme->Density = Case.ThemeDensity;
		Subsystem->SetLayout(FName(Case.LayoutOverride));
		Subsystem->SetDensity(Case.DensityOverride);
		const FString Row = FString::Printf("%s / %s / %s", Case.LayoutOverride, Case.ProjectLayout, Case.ThemeLayout);
		EXPECT_EQ(Subsystem->GetLayout(), FName(Case.Layout)) << *Row;
		EXPECT_EQ(Subsystem->GetDensity(), Case.Density) << *Row;
		// Widgets draw from the view while other code asks the getters, so both have to resolve to
		// the same layout and density in each row.
		const FNorvaSettingsCoreUIThemeView View = UNorvaSettingsCoreUIThemeSubsystem::MakeThemeView();
		EXPECT_EQ(View.Layout, FName(Case.Layout)) << *Row;
		EXPECT_FLOAT_EQ(View.DensityScale, NorvaSettingsCoreUI::GetDensityScale(Case.Density)) << *Row;
		EXPECT_EQ(View.Theme, Theme) << *Row;
	}

	// A caller's hint comes after every setting and before the layout's own density.
	Subsystem->SetLayout(FName("Hub"));
	Subsystem->SetDensity(EDensity::Auto);
	Settings->Density = EDensity::Auto;
	Theme->Density = EDensity::Auto;
	// With the override, project and theme all on Auto, the Compact hint gives 0.9. Without a hint
	// the next line gets 1.3, the scale of the Large that Hub prefers.
	EXPECT_FLOAT_EQ(UNorvaSettingsCoreUIThemeSubsystem::MakeThemeView(EDensity::Compact).DensityScale, 0.9f);
	EXPECT_FLOAT_EQ(UNorvaSettingsCoreUIThemeSubsystem::MakeThemeView().DensityScale, 1.3f);
	Theme->MarkAsGarbage();
}

// The log records who was called, in which order and at which generation, so one comparison covers
// the order, the count and the fact that the generation has already risen when listeners run.
TEST_F(FThemeSubsystemTest, ChangesNotifyOnceNativeListenersFirstAndOnlyWhenSomethingChanged)
{
	UNorvaSettingsCoreUIThemeSubsystem* Subsystem = StartEngine();
	ASSERT_NE(Subsystem, nullptr);
	TArray<FString> Log;
	// Reads the generation inside the callback: "native:2" can only appear if the number was
	// raised before the broadcast.
	Subsystem->OnThemeChanged.AddLambda([&Log, Subsystem] { Log.Add(FString::Printf("native:%d", Subsystem->GetGeneration())); });
	UTestThemeEventListener* Listener = NewObject<UTestThemeEventListener>();
	Subsystem->OnThemeChangedDynamic.AddDynamic(Listener, &UTestThemeEventListener::HandleThemeChanged);
	UTestThemeEventListener::Log = &Log;
	// ReadGeneration is a plain function pointer, so this lambda can capture nothing and has to
	// fetch the subsystem through Get.
	UTestThemeEventListener::ReadGeneration = [] { return UNorvaSettingsCoreUIThemeSubsystem::Get()->GetGeneration(); };
	EXPECT_EQ(Subsystem->GetGeneration(), 1);

	// Tabs already resolves to Standard, so asking for it explicitly and then going back to Auto
	// changes the stored override but not the result, and listeners hear of results.
	Subsystem->SetDensity(EDensity::Standard);
	Subsystem->SetDensity(EDensity::Auto);
	EXPECT_TRUE(Log.IsEmpty()) << "the effective density was Standard throughout";
	Subsystem->SetLayout(FName("Hub"));
	// The call moved the layout from Tabs to Hub and the density from Standard to Large, yet it is
	// one change: one generation step and one entry per listener.
	EXPECT_EQ(Log, TArray<FString>({"native:2", "dynamic:2"}));
	EXPECT_EQ(Subsystem->GetDensity(), EDensity::Large) << "Hub prefers Large";
	// FName comparison ignores case, so this is the value already set.
	Subsystem->SetLayout(FName("hub"));
	EXPECT_EQ(Log.Num(), 2) << "the same layout in another case";
	// None drops the override. The layout and density both return to their earlier values in one
	// change, which adds two entries to the two already logged.
	Subsystem->SetLayout(NAME_None);
	EXPECT_EQ(Subsystem->GetLayout(), FName("Tabs"));
	EXPECT_EQ(Subsystem->GetDensity(), EDensity::Standard);
	EXPECT_EQ(Log.Num(), 4);

	Log.Empty();
	// GetActiveTheme returns a const pointer and SetTheme takes a mutable one. Setting the class
	// default object by hand and then setting null both resolve to that same object, so neither is
	// a change.
	Subsystem->SetTheme(const_cast<UNorvaSettingsCoreUITheme*>(UNorvaSettingsCoreUIThemeSubsystem::GetActiveTheme()));
	Subsystem->SetTheme(nullptr);
	EXPECT_TRUE(Log.IsEmpty()) << "the active theme stayed the same object";
	Subsystem->SetPreset(FName("Tactical"));
	EXPECT_EQ(Subsystem->GetTheme()->SourcePreset, FName("Tactical"));
	// Null also drops the theme that SetPreset put in place. Preset and return are two changes
	// with two log entries each, the four expected below.
	Subsystem->SetTheme(nullptr);
	EXPECT_EQ(Subsystem->GetTheme(), GetDefault<UNorvaSettingsCoreUITheme>());
	EXPECT_EQ(Log.Num(), 4);

	// Capture starts after the valid calls and lasts until the end of the test, around the two
	// refused calls that follow.
	const FProblems Problems;
	Log.Empty();
	// Kept to show that a refused name leaves the generation alone, so widgets have no cause to
	// restyle.
	const int32 Generation = Subsystem->GetGeneration();
	Subsystem->SetLayout(FName("Nowhere"));
	Subsystem->SetPreset(FName("Nope"));
	EXPECT_TRUE(Log.IsEmpty());
	EXPECT_EQ(Subsystem->GetGeneration(), Generation);
	EXPECT_EQ(Subsystem->GetLayout(), FName("Tabs"));
	// An ASSERT, because the checks below index both problems and would read past the array if one
	// were absent.
	ASSERT_EQ(Problems.Num(), 2);
	EXPECT_EQ(Problems.Message(0), "Norva Settings Core UI: Set Layout was given Nowhere, which is not a layout template, so the layout stays as it is.");
	EXPECT_EQ(Problems.Fix(0), "Use Tabs, Rail, Panel, Hub or Drawer, an id you added in Project Settings > Plugins > Norva Settings Core UI > "
							   "Template Classes, or None for the project's layout.");
	EXPECT_EQ(Problems.Message(1), "Norva Settings Core UI: Set Preset was given Nope, which is not a preset, so the theme stays as it is.");
	EXPECT_EQ(Problems.Fix(1), "Use Ember, Paper, Tactical, Neon, Glass or HighContrast.");
	EXPECT_EQ(Problems.Severity(1), EMessageSeverity::Warning);
	// Log points at a local array, while the static pointer outlives this test. Left set, a later
	// event would write to a destroyed array.
	UTestThemeEventListener::Log = nullptr;
}

// Follows one running count through theme, motion and contrast. A value set from the console
// outranks one the subsystem writes, so the order of the steps matters: once the console has set a
// preference, the setter for it could no longer show an effect.
TEST_F(FThemeSubsystemTest, TheSharedPreferencesChangeTheActiveView)
{
	UNorvaSettingsCoreUIThemeSubsystem* Subsystem = StartEngine();
	ASSERT_NE(Subsystem, nullptr);
	int32& Notified = CountNotifications(Subsystem);
	EXPECT_EQ(Subsystem->GetProjectResolution().Kind, EKind::Nothing);

	Preference(TEXT("norva.ui.theme")).Set(TEXT("Paper"), ECVF_SetByConsole);
	EXPECT_EQ(Notified, 1);
	EXPECT_EQ(Subsystem->GetTheme()->SourcePreset, FName("Paper"));
	EXPECT_EQ(Subsystem->GetProjectResolution().Kind, EKind::ConsoleValue);
	const UNorvaSettingsCoreUITheme* Paper = Subsystem->GetTheme();
	// The spelling differs but the preset is the same, so the theme object itself must survive;
	// the pointer comparison below would fail if the preset were built again.
	Preference(TEXT("norva.ui.theme")).Set(TEXT("paper"), ECVF_SetByConsole);
	EXPECT_EQ(Notified, 1) << "the same preset: kept, no change";
	EXPECT_EQ(Subsystem->GetTheme(), Paper);

	// The subsystem writes the shared preferences at the game's layer, which the console's is above.
	Subsystem->SetReducedMotion(true);
	EXPECT_TRUE(Subsystem->IsReducedMotion());
	EXPECT_FLOAT_EQ(Subsystem->GetMotionScale(), 0.f);
	// Takes reduced motion back before the console sets 0.5. On, off and 0.5 are three changes,
	// which bring the count from 1 to 4.
	Subsystem->SetReducedMotion(false);
	Preference(TEXT("norva.ui.motion")).Set(TEXT("0.5"), ECVF_SetByConsole);
	EXPECT_FLOAT_EQ(Subsystem->GetMotionScale(), 0.5f);
	EXPECT_FLOAT_EQ(UNorvaSettingsCoreUIThemeSubsystem::MakeThemeView().MotionScale, 0.5f);
	EXPECT_EQ(Notified, 4);
	Subsystem->SetHighContrast(true);
	EXPECT_TRUE(Subsystem->IsHighContrast());
	// The subsystem's setter has just turned contrast on, but the console's 0 lies above it and
	// wins. On and off again are changes five and six.
	Preference(TEXT("norva.ui.contrast")).Set(TEXT("0"), ECVF_SetByConsole);
	EXPECT_FALSE(UNorvaSettingsCoreUIThemeSubsystem::MakeThemeView().bHighContrast);
	EXPECT_EQ(Notified, 6);
	Preference(TEXT("norva.ui.contrast")).Set(TEXT("1"), ECVF_SetByConsole);
	EXPECT_EQ(Notified, 7);
	const FNorvaSettingsCoreUIThemeView View = UNorvaSettingsCoreUIThemeSubsystem::MakeThemeView();
	EXPECT_TRUE(View.bHighContrast);
	EXPECT_EQ(View.Theme, Paper);
	// High contrast keeps Paper as the theme and takes the colour from its second palette.
	EXPECT_EQ(View.GetColor(ENorvaSettingsCoreUIColorRole::Surface), Paper->HighContrastColors.Surface);

	// An unknown name does not keep Paper: the theme drops to the class defaults and the
	// resolution says Fallback. That still counts as one change, the eighth.
	Preference(TEXT("norva.ui.theme")).Set(TEXT("Bogus"), ECVF_SetByConsole);
	EXPECT_EQ(Subsystem->GetTheme(), GetDefault<UNorvaSettingsCoreUITheme>());
	EXPECT_EQ(Subsystem->GetProjectResolution().Kind, EKind::Fallback);
	EXPECT_EQ(Notified, 8);
}

// Two widgets of the same class, one with a preview and one without, show that a preview reaches
// just the widget it was set on and what lies inside it.
TEST_F(FThemeSubsystemTest, APreviewIsFoundThroughTheWidgetsOutersAndOverridesTheSharedPreferences)
{
	UNorvaSettingsCoreUIThemeSubsystem* Subsystem = StartEngine();
	ASSERT_NE(Subsystem, nullptr);
	UTestThemedWidget* Widget = CreateWidget<UTestThemedWidget>(Loop.GetGameInstance());
	UTestThemedWidget* Outside = CreateWidget<UTestThemedWidget>(Loop.GetGameInstance());
	ASSERT_NE(Widget, nullptr);
	// The label stands for content deep in a preview. Its outer is the widget tree, whose outer is
	// the user widget, and that chain is what FindPreview has to climb.
	ASSERT_NE(Widget->Label, nullptr);
	int32& Notified = CountNotifications(Subsystem);

	Subsystem->ClearPreview(Widget);
	EXPECT_EQ(Notified, 0) << "clearing a preview that was never set";
	EXPECT_EQ(UNorvaSettingsCoreUIThemeSubsystem::FindPreview(Widget->Label), nullptr);

	// Turned on for the whole game so that the preview, which leaves its own contrast off, has
	// something to differ from.
	Preference(TEXT("norva.ui.contrast")).Set(TEXT("1"), ECVF_SetByConsole);
	UNorvaSettingsCoreUITheme* Neon = UNorvaSettingsCoreUIThemeSubsystem::MakePresetTheme(FName("Neon"));
	Neon->Layout = FName("Rail");
	FNorvaSettingsCoreUIThemePreview Preview;
	Preview.Theme = Neon;
	Preview.bReducedMotion = true;
	// Not a layout, so the view has to pass it over and use the Rail given to the theme above.
	Preview.Layout = FName("Nowhere");
	Preview.InputMethod = ENorvaSettingsCoreInputMethod::Gamepad;
	// Notified refers to the fixture's counter, so this discards the notification caused by the
	// contrast change and counting starts at the preview.
	Notified = 0;
	Subsystem->SetPreview(Widget, Preview);
	EXPECT_EQ(Notified, 1);

	const FNorvaSettingsCoreUIThemePreview* Found = UNorvaSettingsCoreUIThemeSubsystem::FindPreview(Widget->Label);
	ASSERT_NE(Found, nullptr) << "the text block's outers lead to the widget";
	EXPECT_EQ(Found->InputMethod, ENorvaSettingsCoreInputMethod::Gamepad);
	EXPECT_EQ(UNorvaSettingsCoreUIThemeSubsystem::FindPreview(Outside->Label), nullptr);
	const FNorvaSettingsCoreUIThemeView Inside = UNorvaSettingsCoreUIThemeSubsystem::ResolveThemeView(Widget->Label);
	EXPECT_EQ(Inside.Theme, Neon);
	EXPECT_FALSE(Inside.bHighContrast) << "the preview's own contrast, not the shared preference";
	EXPECT_FLOAT_EQ(Inside.MotionScale, 0.f);
	EXPECT_EQ(Inside.Layout, FName("Rail")) << "an unknown preview layout falls back to the theme's";
	const FNorvaSettingsCoreUIThemeView Elsewhere = UNorvaSettingsCoreUIThemeSubsystem::ResolveThemeView(Outside->Label);
	EXPECT_TRUE(Elsewhere.bHighContrast);
	EXPECT_EQ(Elsewhere.Theme, GetDefault<UNorvaSettingsCoreUITheme>());

	// Neon gets an unusable layout and the preview then lets go of it, so the Tabs expected below
	// cannot come from Neon.
	Neon->Layout = FName("Nowhere");
	Preview.Layout = NAME_None;
	Preview.Theme = nullptr;
	Preview.Density = EDensity::Large;
	// Setting a preview on a widget that has one replaces it and notifies again. With the final
	// ClearPreview that makes the three counted at the end.
	Subsystem->SetPreview(Widget, Preview);
	const FNorvaSettingsCoreUIThemeView Defaults = UNorvaSettingsCoreUIThemeSubsystem::ResolveThemeView(Widget);
	EXPECT_EQ(Defaults.Theme, GetDefault<UNorvaSettingsCoreUITheme>()) << "no theme: the class defaults";
	EXPECT_EQ(Defaults.Layout, FName("Tabs"));
	EXPECT_FLOAT_EQ(Defaults.DensityScale, 1.3f);

	Subsystem->ClearPreview(Widget);
	EXPECT_EQ(Notified, 3);
	EXPECT_EQ(UNorvaSettingsCoreUIThemeSubsystem::FindPreview(Widget->Label), nullptr);
}

TEST_F(FThemeSubsystemTest, TheSameSoundRoleWithinFortyMillisecondsPlaysOnce)
{
	FScopedTestClock Clock;
	// Lives in the test body and so is destroyed before TearDown runs, which is why the test ends
	// the engine itself on its last line.
	const FScopedSlate Slate;
	UNorvaSettingsCoreUIThemeSubsystem* Subsystem = StartEngine();
	ASSERT_NE(Subsystem, nullptr);
	UNorvaSettingsCoreUITheme* Theme = NewTheme();
	// Two separate sound objects, so that a played sound can be matched to its role.
	Theme->Sounds.Navigate = FSlateSound(NewObject<UTestSound>());
	Theme->Sounds.Accept = FSlateSound(NewObject<UTestSound>());
	Subsystem->SetTheme(Theme);
	// A reference to Slate's own list, not a copy, so its length grows as sounds play.
	const TArray<FSlatePlayedSound>& Played = FSlateApplication::Get().GetPlayedSounds();
	using ESound = ENorvaSettingsCoreUISoundRole;

	Subsystem->PlayRoleSound(ESound::Navigate, 1, nullptr);
	ASSERT_EQ(Played.Num(), 1);
	EXPECT_EQ(Played[0].Sound, Theme->Sounds.Navigate);
	EXPECT_EQ(Played[0].UserIndex, 1);
	Clock.Advance(0.03);
	Subsystem->PlayRoleSound(ESound::Navigate, 1, nullptr);
	EXPECT_EQ(Played.Num(), 1) << "0.03 s after the last Navigate";
	Subsystem->PlayRoleSound(ESound::Accept, 0, nullptr);
	EXPECT_EQ(Played.Num(), 2) << "roles are independent";
	// Brings the time to 0.04 s after the first Navigate but just 0.01 s after the refused one.
	// The sound plays, so a refused call does not restart the wait.
	Clock.Advance(0.01);
	Subsystem->PlayRoleSound(ESound::Navigate, 0, nullptr);
	EXPECT_EQ(Played.Num(), 3) << "0.04 s after the last Navigate that played";
	Subsystem->PlayRoleSound(ESound::Back, 0, nullptr);
	EXPECT_EQ(Played.Num(), 3) << "a role without a sound is silent";

	// Inside a preview: its own theme's sounds, none while it is not interactive.
	UTestThemedWidget* Widget = CreateWidget<UTestThemedWidget>(Loop.GetGameInstance());
	FNorvaSettingsCoreUIThemePreview Preview;
	Preview.Theme = Theme;
	Subsystem->SetPreview(Widget, Preview);
	// A full second rules out the throttle as the cause of the silence; what remains is that the
	// preview is not interactive.
	Clock.Advance(1.0);
	Subsystem->PlayRoleSound(ESound::Navigate, 0, Widget->Label);
	EXPECT_EQ(Played.Num(), 3);
	Preview.bInteractive = true;
	Preview.Theme = nullptr;
	Subsystem->SetPreview(Widget, Preview);
	Subsystem->PlayRoleSound(ESound::Navigate, 0, Widget->Label);
	EXPECT_EQ(Played.Num(), 3) << "the class defaults have no sounds";
	Preview.Theme = Theme;
	Subsystem->SetPreview(Widget, Preview);
	// The clock has not moved since the two silent attempts, so a call that plays nothing must not
	// start the 40 ms wait either.
	Subsystem->PlayRoleSound(ESound::Navigate, 0, Widget->Label);
	EXPECT_EQ(Played.Num(), 4);
	// Ends the engine while Slate still exists. TearDown calls Exit once more, so a second call
	// has to be harmless.
	Loop.Exit();
}

TEST_F(FThemeSubsystemTest, GeneratedTexturesAreWhiteWithTheShapeInAlpha)
{
	UNorvaSettingsCoreUIThemeSubsystem* Subsystem = StartEngine();
	ASSERT_NE(Subsystem, nullptr);
	// Reads one pixel of the top mip, four bytes each in the order blue, green, red, alpha. In a
	// 128 wide texture (127, 127) starts at byte (127 * 128 + 127) * 4 = 65532, the last pixel.
	// The three colour bytes combined with & give 255 only if each is 255. Alpha is copied before
	// Unlock, after which the pointer must not be used.
	const auto AlphaAt = [](UTexture2D* Texture, int32 Column, int32 Row) {
		const uint8* Pixels = static_cast<const uint8*>(Texture->GetPlatformData()->Mips[0].BulkData.LockReadOnly());
		const uint8* Pixel = Pixels + (Row * Texture->GetSizeX() + Column) * 4;
		EXPECT_EQ(Pixel[0] & Pixel[1] & Pixel[2], 255);
		const uint8 Alpha = Pixel[3];
		Texture->GetPlatformData()->Mips[0].BulkData.Unlock();
		return int32(Alpha);
	};
	const struct
	{
		UTexture2D* (UNorvaSettingsCoreUIThemeSubsystem::*Get)();
		int32 Size;
		int32 Column, Row, Alpha;
	} Cases[] = {
		// Opaque far from the corner (1, 1), transparent at it.
		{&UNorvaSettingsCoreUIThemeSubsystem::GetCornerMaskTexture, 128, 0, 0, 255},
		{&UNorvaSettingsCoreUIThemeSubsystem::GetCornerMaskTexture, 128, 127, 127, 0},
		{&UNorvaSettingsCoreUIThemeSubsystem::GetGlowTexture, 128, 63, 63, 255},
		{&UNorvaSettingsCoreUIThemeSubsystem::GetGlowTexture, 128, 0, 0, 0},
		{&UNorvaSettingsCoreUIThemeSubsystem::GetShadowTexture, 64, 31, 31, 254},
		{&UNorvaSettingsCoreUIThemeSubsystem::GetShadowTexture, 64, 0, 0, 0},
	};
	for (const auto& Case : Cases)
	{
		// The getter is called through a member pointer and again two lines below; the same
		// pointer both times means the texture is kept, not generated per call.
		UTexture2D* Texture = (Subsystem->*Case.Get)();
		ASSERT_NE(Texture, nullptr);
		EXPECT_EQ(Texture, (Subsystem->*Case.Get)()) << "made once";
		EXPECT_EQ(Texture->GetSizeX(), Case.Size);
		// AlphaAt relies on this format for its four bytes per pixel and for alpha being the last
		// of them.
		EXPECT_EQ(Texture->GetPixelFormat(), PF_B8G8R8A8);
		EXPECT_FALSE(Texture->SRGB);
		EXPECT_EQ(Texture->Filter, TF_Bilinear);
		// With bilinear filtering a wrapping texture would blend the opposite edge into the
		// border; clamping keeps the edges to themselves.
		EXPECT_EQ(Texture->AddressX, TA_Clamp);
		EXPECT_EQ(Texture->AddressY, TA_Clamp);
		EXPECT_NE(Texture->GetResource(), nullptr);
		// One step of tolerance leaves room for rounding: the shadow's 254 passes as 253 to 255.
		EXPECT_NEAR(AlphaAt(Texture, Case.Column, Case.Row), Case.Alpha, 1) << Case.Column << "," << Case.Row;
	}
}

TEST_F(FThemeSubsystemTest, TheActiveThemesGlyphOverridesNameKeysWhileTheSubsystemRuns)
{
	UNorvaSettingsCoreUIThemeSubsystem* Subsystem = StartEngine();
	ASSERT_NE(Subsystem, nullptr);
	using EFamily = ENorvaSettingsCoreGamepadFamily;
	const FKey FaceBottom("Gamepad_FaceButton_Bottom");
	const FKey Space("SpaceBar");
	// Read before a theme with overrides is active, since afterwards the same call would return
	// the override. The last line compares with it.
	const FText BuiltIn = NorvaSettingsCore::GetKeyDisplayName(FaceBottom, EFamily::Xbox);
	UNorvaSettingsCoreUITheme* Theme = NewTheme();
	// The reference returned by AddDefaulted_GetRef holds only until the array grows again, so
	// each entry is filled before the next is added.
	const auto AddOverride = [Theme](ENorvaSettingsCoreUIGlyphFamily Family, const FKey& Key, const char* Label) {
		FNorvaSettingsCoreUIGlyphOverride& Override = Theme->GlyphOverrides.AddDefaulted_GetRef();
		Override.Family = Family;
		Override.Key = Key;
		Override.Label = FText::FromString(Label);
	};
	AddOverride(ENorvaSettingsCoreUIGlyphFamily::Xbox, FaceBottom, "Jump");
	// Same family and key as the entry above, so the position in the list has to decide.
	AddOverride(ENorvaSettingsCoreUIGlyphFamily::Xbox, FaceBottom, "Second");
	AddOverride(ENorvaSettingsCoreUIGlyphFamily::Generic, FaceBottom, "Confirm");
	AddOverride(ENorvaSettingsCoreUIGlyphFamily::KeyboardMouse, Space, "Leap");
	Subsystem->SetTheme(Theme);

	EXPECT_EQ(NorvaSettingsCore::GetKeyDisplayName(FaceBottom, EFamily::Xbox).ToString(), "Jump") << "the first override wins";
	EXPECT_EQ(NorvaSettingsCore::GetKeyDisplayName(FaceBottom, EFamily::Generic).ToString(), "Confirm");
	// The theme names this key for Xbox and Generic but not for PlayStation. The built-in name is
	// expected, so a Generic override does not stand in for other families.
	EXPECT_EQ(NorvaSettingsCore::GetKeyDisplayName(FaceBottom, EFamily::PlayStation).ToString(),
		NorvaSettingsCore::GetDefaultKeyDisplayName(FaceBottom, EFamily::PlayStation).ToString());
	EXPECT_EQ(NorvaSettingsCore::GetKeyDisplayName(Space, EFamily::PlayStation).ToString(), "Leap") << "keyboard keys: KeyboardMouse";
	// Exits early to see the overrides disappear with the subsystem.
	Loop.Exit();
	EXPECT_EQ(NorvaSettingsCore::GetKeyDisplayName(FaceBottom, EFamily::Xbox).ToString(), BuiltIn.ToString()) << "gone with the subsystem";
}

// Asking for a layout's density and making a view are done on each restyle, so a class that cannot
// load must not be tried, or reported, each time.
TEST_F(FThemeSubsystemTest, AnExtraLayoutsClassIsLoadedOncePerThemeGeneration)
{
	UNorvaSettingsCoreUIThemeSubsystem* Subsystem = StartEngine();
	ASSERT_NE(Subsystem, nullptr);
	int32 Loads = 0;
	// A loader that counts its calls and returns null, which makes the load fail.
	ASSERT_TRUE(FAssetStore::Get().Register("/Game/UI/BrokenTemplate", [&Loads](UPackage*, FName) -> UObject* {
		++Loads;
		return nullptr;
	}));
	Settings->TemplateClasses.Add(FName("Broken"), TSoftClassPtr<UUserWidget>(FSoftObjectPath("/Game/UI/BrokenTemplate.BrokenTemplate_C")));
	const FProblems Problems;
	Subsystem->SetLayout(FName("Broken"));
	for (int32 Restyle = 0; Restyle < 5; ++Restyle)
	{
		EXPECT_EQ(NorvaSettingsCoreUI::GetLayoutDensity(FName("Broken")), EDensity::Standard);
		UNorvaSettingsCoreUIThemeSubsystem::MakeThemeView();
	}
	// The id stays selected although its class failed to load: being listed in the project
	// settings is enough, and the failure is reported separately.
	EXPECT_EQ(Subsystem->GetLayout(), FName("Broken"));
	EXPECT_EQ(Loads, 1);
	ASSERT_EQ(Problems.Num(), 1);
	EXPECT_EQ(Problems.Message(0), "The class /Game/UI/BrokenTemplate.BrokenTemplate_C in Project Settings > Plugins > Norva Settings Core UI > "
								   "Template Classes > Broken cannot be loaded, so the built-in one is used.");
	EXPECT_EQ(Problems.Fix(0), "Pick the class again (the Blueprint may have been renamed or deleted), or clear the field.");
	// Broken counted as Standard, so Large is a real change and raises the generation. The two
	// queries below then cost one more load between them, 2 in total.
	Subsystem->SetDensity(EDensity::Large);
	NorvaSettingsCoreUI::GetLayoutDensity(FName("Broken"));
	NorvaSettingsCoreUI::GetLayoutDensity(FName("Broken"));
	EXPECT_EQ(Loads, 2) << "a new generation asks again, once";
	// The loader refers to the local Loads, so it has to be removed before the test returns.
	FAssetStore::Get().Unregister("/Game/UI/BrokenTemplate");
}
