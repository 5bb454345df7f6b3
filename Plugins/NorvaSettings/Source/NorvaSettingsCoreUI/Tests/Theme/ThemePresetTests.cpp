// The theme asset and its presets: a new theme is Ember, applying a preset
// resets every field first, unknown ids change nothing, the palettes'
// hexadecimal colours decode through the sRGB curve.

#include "Theme/ThemeTestSupport.h"
#include "Theme/NorvaSettingsCoreUIThemeColors.h"
#include "Theme/NorvaSettingsCoreUIThemePresets.h"

#include "Theme/ThemeTestTypes.h"

namespace
{
using namespace ThemeTesting;
using ERole = ENorvaSettingsCoreUIColorRole;

// Compares each channel by itself, so a failure names the channel that is off. The tolerance of
// 1e-6 allows for float rounding in the sRGB curve but is far below one 8-bit step.
void ExpectColor(const FLinearColor& Actual, const FLinearColor& Expected, const FString& Context)
{
	EXPECT_NEAR(Actual.R, Expected.R, 1e-6) << *Context;
	EXPECT_NEAR(Actual.G, Expected.G, 1e-6) << *Context;
	EXPECT_NEAR(Actual.B, Expected.B, 1e-6) << *Context;
	EXPECT_NEAR(Actual.A, Expected.A, 1e-6) << *Context;
}
} // namespace

TEST(NorvaSettingsCoreUIThemePresets, ANewThemeAndTheClassDefaultsAreEmberFieldByField)
{
	UNorvaSettingsCoreUITheme* Fresh = NewTheme();
	UNorvaSettingsCoreUITheme* FromPreset = NewTheme();
	// Two fields are changed first, so the equality below shows that the preset puts them back and
	// does not merely leave a new theme alone.
	FromPreset->Layout = FName("Hub");
	FromPreset->Colors.Text = FLinearColor::Red;
	ASSERT_TRUE(NorvaSettingsCoreUI::ApplyPreset(FromPreset, FName("Ember")));

	// DifferingFields gives the names of the fields that differ. Comparing with an empty array
	// makes a failure print those names.
	EXPECT_EQ(DifferingFields(*Fresh, *FromPreset), TArray<FString>());
	EXPECT_EQ(DifferingFields(*Fresh, *GetDefault<UNorvaSettingsCoreUITheme>()), TArray<FString>());
	EXPECT_EQ(Fresh->SourcePreset, FName("Ember"));
	// A few of Ember's values, so that "equal" is not "equally empty".
	EXPECT_EQ(Fresh->Layout, FName("Tabs"));
	EXPECT_EQ(Fresh->TextRoles.Display.Typeface, FName("Black"));
	EXPECT_EQ(Fresh->TextRoles.Display.Case, ENorvaSettingsCoreUITextCase::Upper);
	EXPECT_EQ(Fresh->PlayerColors.Num(), 4);
	ExpectColor(Fresh->Colors.Accent, NorvaSettingsCoreUI::MakeColorFromHex("FF6000"), "Ember accent");
	ExpectColor(Fresh->HighContrastColors.Accent, NorvaSettingsCoreUI::MakeColorFromHex("FFE600"), "high-contrast accent");
	EXPECT_FALSE(Fresh->NeedsLoadForServer());
	// Marked so that the next collection can take the themes this test made.
	Fresh->MarkAsGarbage();
	FromPreset->MarkAsGarbage();
}

TEST(NorvaSettingsCoreUIThemePresets, APresetResetsEveryFieldBeforeWritingItsOwn)
{
	// Everything up to the preset call puts a value into a different part of the theme: sounds,
	// overrides, font, density, sizes and player colours. Each must be gone afterwards, though a
	// palette alone would touch none of them.
	UNorvaSettingsCoreUITheme* Theme = NewTheme();
	UTestSound* Click = NewObject<UTestSound>();
	Theme->Sounds.Accept = FSlateSound(Click);
	Theme->GlyphOverrides.AddDefaulted_GetRef().Label = FText::FromString("Jump");
	Theme->IconOverrides.Add(ENorvaSettingsCoreUIIcon::Check, FSlateBrush());
	Theme->PrimaryFont = NewObject<UFont>();
	Theme->Density = ENorvaSettingsCoreUIDensity::Large;
	// Far from the default, so the 56 expected below can only come from the reset.
	Theme->Sizes.RowHeight = 90.f;
	Theme->PlayerColors.Empty();

	ASSERT_TRUE(NorvaSettingsCoreUI::ApplyPreset(Theme, FName("Paper")));
	EXPECT_EQ(Theme->Sounds.Accept.GetResourceObject(), nullptr) << "a preset discards the theme's sounds";
	EXPECT_TRUE(Theme->GlyphOverrides.IsEmpty());
	EXPECT_TRUE(Theme->IconOverrides.IsEmpty());
	EXPECT_EQ(Theme->PrimaryFont, nullptr);
	EXPECT_EQ(Theme->Density, ENorvaSettingsCoreUIDensity::Auto);
	EXPECT_FLOAT_EQ(Theme->Sizes.RowHeight, 56.f);
	// The player colours were emptied above; four entries show that the reset refills a list as
	// well as clearing others.
	EXPECT_EQ(Theme->PlayerColors.Num(), 4);
	EXPECT_EQ(Theme->SourcePreset, FName("Paper"));
	// Paper's rewritten Display style replaces all six fields, not only those that differ from Ember.
	EXPECT_EQ(Theme->TextRoles.Display.Tracking, 0);
	EXPECT_EQ(Theme->TextRoles.Display.Case, ENorvaSettingsCoreUITextCase::AsWritten);
	EXPECT_EQ(Theme->TextRoles.Display.Typeface, FName("Bold"));
	EXPECT_EQ(Theme->TextRoles.Title.Typeface, FName("Bold")) << "a role Paper does not rewrite keeps Ember's";
	EXPECT_EQ(Theme->Shape.FocusStyle, ENorvaSettingsCoreUIFocusStyle::Bar);
	EXPECT_TRUE(Theme->bGlyphTints);

	// And back: exactly Ember again.
	ASSERT_TRUE(NorvaSettingsCoreUI::ApplyPreset(Theme, FName("ember")));
	// The id was given in lower case, which FName treats as equal. Coming from Paper, this
	// comparison would name any field that Paper writes and the reset forgets.
	EXPECT_EQ(DifferingFields(*Theme, *GetDefault<UNorvaSettingsCoreUITheme>()), TArray<FString>());
	Theme->MarkAsGarbage();
}

TEST(NorvaSettingsCoreUIThemePresets, AnIdThatIsNoPresetChangesNothing)
{
	UNorvaSettingsCoreUITheme* Theme = NewTheme();
	// Neon with a changed surface colour equals neither a new theme nor a preset. A call that
	// reset the theme before checking the id would therefore alter the snapshot.
	NorvaSettingsCoreUI::ApplyPreset(Theme, FName("Neon"));
	Theme->Colors.Surface = FLinearColor::Green;
	const FString Before = Snapshot(*Theme);
	// The ids cover a valid name with something appended, a display name in place of the id, and
	// the two spellings that both make the empty FName.
	for (const char* Id : {"Neon2", "High Contrast", "None", ""})
	{
		// The three entry points must agree on what a preset is: applying, asking and making a
		// theme each refuse the same ids.
		EXPECT_FALSE(NorvaSettingsCoreUI::ApplyPreset(Theme, FName(Id))) << Id;
		EXPECT_FALSE(NorvaSettingsCoreUI::IsBuiltInPresetId(FName(Id))) << Id;
		EXPECT_EQ(UNorvaSettingsCoreUIThemeSubsystem::MakePresetTheme(FName(Id)), nullptr) << Id;
	}
	EXPECT_EQ(Snapshot(*Theme), Before) << "SourcePreset included";
	// A valid id does not help without a theme to write to; the call returns false and does not
	// crash.
	EXPECT_FALSE(NorvaSettingsCoreUI::ApplyPreset(nullptr, FName("Ember")));
	Theme->MarkAsGarbage();
}

TEST(NorvaSettingsCoreUIThemePresets, HexColoursDecodeThroughTheSRGBCurve)
{
	const struct
	{
		const char* Hex;
		float Alpha;
		FLinearColor Expected;
	} Cases[] = {
		{"000000", 1.f, FLinearColor(0.f, 0.f, 0.f, 1.f)},
		{"FFFFFF", 0.5f, FLinearColor(1.f, 1.f, 1.f, 0.5f)},
		// 128: ((128/255 + 0.055) / 1.055)^2.4.
		{"808080", 1.f, FLinearColor(0.2158605f, 0.2158605f, 0.2158605f, 1.f)},
		// 10 lies on the linear segment (10/255 / 12.92); 15 just above it.
		{"0A0F00", 1.f, FLinearColor(0.0030353f, 0.0047769f, 0.f, 1.f)},
		{"FF6000", 0.97f, FLinearColor(1.f, 0.1169707f, 0.f, 0.97f)},
		{"not a colour", 1.f, FLinearColor(0.f, 0.f, 0.f, 1.f)},
	};
	// For FF6000 the green byte is 0x60 = 96, and ((96/255 + 0.055) / 1.055)^2.4 = 0.1169707.
	// Alpha is passed on as given, without the curve, and a text that is no colour gives opaque
	// black.
	for (const auto& Case : Cases)
	{
		ExpectColor(NorvaSettingsCoreUI::MakeColorFromHex(Case.Hex, Case.Alpha), Case.Expected, Case.Hex);
	}
}

TEST(NorvaSettingsCoreUIThemePresets, EachPresetWritesItsPaletteAndHighContrastStaysOneSet)
{
	// Arrays compare element by element, so the order counts too. The project settings must offer
	// the same list in the same order.
	const TArray<FName> Expected = {FName("Ember"), FName("Paper"), FName("Tactical"), FName("Neon"), FName("Glass"), FName("HighContrast")};
	EXPECT_EQ(NorvaSettingsCoreUI::GetBuiltInPresetIds(), Expected);
	EXPECT_EQ(UNorvaSettingsCoreUISettings::GetPresetOptions(), Expected);

	const struct
	{
		const char* Id;
		ERole Role;
		const char* Hex;
		float Alpha;
	} Samples[] = {
		{"Paper", ERole::Backdrop, "F3EFE6", 0.97f},
		{"Tactical", ERole::Accent, "C8F03C", 1.f},
		{"Neon", ERole::Focus, "3DE8FF", 1.f},
		{"Glass", ERole::KeyCap, "FFFFFF", 0.08f},
		{"HighContrast", ERole::Scrim, "000000", 0.85f},
	};
	for (const auto& Sample : Samples)
	{
		const UNorvaSettingsCoreUITheme* Theme = UNorvaSettingsCoreUIThemeSubsystem::MakePresetTheme(FName(Sample.Id));
		// An assertion and not an expectation, because the theme is dereferenced on the next line.
		ASSERT_NE(Theme, nullptr) << Sample.Id;
		ExpectColor(Theme->Colors.GetColor(Sample.Role), NorvaSettingsCoreUI::MakeColorFromHex(Sample.Hex, Sample.Alpha), Sample.Id);
		EXPECT_EQ(Theme->GetOuter(), GetTransientPackage());
		// Each call makes a theme of its own with the same values.
		const UNorvaSettingsCoreUITheme* Again = UNorvaSettingsCoreUIThemeSubsystem::MakePresetTheme(FName(Sample.Id));
		ASSERT_NE(Again, nullptr) << Sample.Id;
		// Equal values in separate objects: changing one made theme must not change another
		// caller's.
		EXPECT_NE(Again, Theme) << Sample.Id;
		EXPECT_EQ(DifferingFields(*Theme, *Again), TArray<FString>()) << Sample.Id;
		EXPECT_NE(DifferingFields(*Theme, *UNorvaSettingsCoreUIThemeSubsystem::MakePresetTheme(FName("Ember"))), TArray<FString>())
			<< Sample.Id << " is a preset of its own";
	}
	const UNorvaSettingsCoreUITheme* HighContrast = UNorvaSettingsCoreUIThemeSubsystem::MakePresetTheme(FName("HighContrast"));
	const UNorvaSettingsCoreUITheme* Neon = UNorvaSettingsCoreUIThemeSubsystem::MakePresetTheme(FName("Neon"));
	// Roles run from 0 to 21; ERole(22) is used further down as the first value that is no role.
	// Both numbers have to move when a role is added, or the new one goes unchecked here.
	for (int32 Role = 0; Role < 22; ++Role)
	{
		const ERole R = ERole(Role);
		// In the HighContrast preset the ordinary palette is the high-contrast one, so switching
		// high contrast on changes no colour. The next line checks that Neon carries that same
		// set.
		ExpectColor(HighContrast->Colors.GetColor(R), HighContrast->HighContrastColors.GetColor(R), FString::Printf("role %d", Role));
		ExpectColor(Neon->HighContrastColors.GetColor(R), HighContrast->HighContrastColors.GetColor(R), FString::Printf("role %d", Role));
	}
	const UNorvaSettingsCoreUITheme* Tactical = UNorvaSettingsCoreUIThemeSubsystem::MakePresetTheme(FName("Tactical"));
	// Samples from outside the palette, since a preset also writes shape, text and motion fields.
	EXPECT_FLOAT_EQ(Tactical->Shape.RadiusLarge, 0.f);
	EXPECT_EQ(Tactical->TextRoles.Value.Slot, ENorvaSettingsCoreUIFontSlot::Mono);
	EXPECT_FLOAT_EQ(Neon->Shape.FocusGlow, 0.4f);
	EXPECT_TRUE(Neon->Motion.bOvershoot);

	// A built-in id has a display name of its own; an id that is no preset comes back as its own
	// text.
	EXPECT_EQ(NorvaSettingsCoreUI::GetPresetDisplayName(FName("HighContrast")).ToString(), "High Contrast");
	EXPECT_EQ(NorvaSettingsCoreUI::GetPresetDisplayName(FName("Custom")).ToString(), "Custom");
}

TEST(NorvaSettingsCoreUIThemePresets, RecordsMadeWithoutAPresetAreWhiteOnBlack)
{
	// The records are built directly, without a theme around them, so these are the defaults of
	// the structures themselves and not Ember's values.
	const FNorvaSettingsCoreUIColors Colors;
	ExpectColor(Colors.Text, FLinearColor::White, "text");
	ExpectColor(Colors.Surface, FLinearColor::Black, "surface");
	ExpectColor(Colors.GetColor(ERole(22)), Colors.Text, "a value that is no role gives Text");
	const FNorvaSettingsCoreUITextRoles Roles;
	EXPECT_EQ(Roles.Label.Typeface, FName("Regular"));
	EXPECT_FLOAT_EQ(Roles.Label.Size, 18.f);
	EXPECT_EQ(Roles.Label.Slot, ENorvaSettingsCoreUIFontSlot::Primary);
	// Addresses are compared, not values: an unknown role must return the Body member itself, and
	// an equal copy would not pass. 10 is just past the last text role, as 8 is past the last
	// sound role below.
	EXPECT_EQ(&Roles.GetStyle(ENorvaSettingsCoreUITextRole(10)), &Roles.Body);
	EXPECT_FLOAT_EQ(FNorvaSettingsCoreUISizes().RowHeight, 56.f);
	EXPECT_EQ(FNorvaSettingsCoreUIShape().FocusStyle, ENorvaSettingsCoreUIFocusStyle::Ring);
	EXPECT_FLOAT_EQ(FNorvaSettingsCoreUIShape().FocusWidth, 2.f);
	const FNorvaSettingsCoreUISounds Sounds;
	EXPECT_EQ(&Sounds.GetSound(ENorvaSettingsCoreUISoundRole(8)), &Sounds.Notify);
}
