/*
 * Checks the catalog of cards that AddFrameworkCards writes into an array, each card describing an
 * event or function by its owner and member. The first test compares the whole list with a table,
 * pins included, and then looks closely at single cards. The second calls it on an array that
 * already holds cards, to fix how old and new ones merge. The last switches the culture to see
 * that titles and pin descriptions can be translated. The helpers flatten a card's pins into one
 * line and find a card by its owner and member.
 */
#include "NorvaLabSettingsCardCatalog.h"

#include "Events/NorvaLabCardSource.h"
#include "Internationalization/Internationalization.h"
#include "Internationalization/TextLocalizationManager.h"

#include <gtest/gtest.h>

namespace
{
// Writes the pins as name, family, direction and description, joined by commas, so one string
// comparison covers them all. GetValue gives "SettingTag Struct in Setting Tag, ReturnValue String
// out Return Value", and a card without pins gives an empty string.
FString PinsOf(const FNorvaLabCard& Card)
{
	// Indexed by the number of the pin's family, so the names must stand in the order of that
	// enum, and a new family needs its name here at the same place.
	const TCHAR* Families[] = {TEXT("Exec"), TEXT("Boolean"), TEXT("Integer"), TEXT("Float"), TEXT("String"), TEXT("Text"), TEXT("Name"),
		TEXT("Struct"), TEXT("Object"), TEXT("Delegate")};
	FString Out;
	for (const FNorvaLabCardPin& Pin : Card.Pins)
	{
		Out += FString::Printf(TEXT("%s%s %s %s %s"), Out.IsEmpty() ? TEXT("") : TEXT(", "), *Pin.Name.ToString(), Families[int32(Pin.Family)],
			Pin.bInput ? TEXT("in") : TEXT("out"), *Pin.Description.ToString());
		// Framework pins carry no note. As the check sits in the helper, it runs for each card
		// whose pins are flattened, and the message names the member and the pin.
		EXPECT_TRUE(Pin.Note.IsEmpty()) << *Card.Member.ToString() << "." << *Pin.Name.ToString();
	}
	return Out;
}

// Points into the array, so the result is good only until the array is changed. Null when no card
// has both the owner and the member, which one test relies on.
const FNorvaLabCard* Find(const TArray<FNorvaLabCard>& Cards, FName Owner, FName Member)
{
	return Cards.FindByPredicate([&](const FNorvaLabCard& Card) { return Card.Owner == Owner && Card.Member == Member; });
}
} // namespace

TEST(NorvaLabSettingsCardCatalog, TheFrameworkCardsInCatalogOrder)
{
	// One row per card, in the order the catalog must produce. Within an owner the members are
	// sorted by name, whatever their kind. An event's parameters are outputs, while a function's
	// parameters are inputs and its ReturnValue an output. Titles are mostly the member's name
	// split into words, but some are set by hand: GetValue is titled Get Setting Value. Pin names
	// keep their b prefix and descriptions drop it, so bDone reads Done. A card added to the
	// catalog needs a row here and a new count below.
	const struct
	{
		const char* Owner;
		const char* Member;
		ENorvaLabCardKind Kind;
		const char* Title;
		const char* Category;
		const char* Pins;
	} Expected[] = {
		{"NorvaSettingsCoreUIThemeSubsystem", "OnThemeChangedDynamic", ENorvaLabCardKind::Event, "On Theme Changed Dynamic", "Norva Settings Core | UI", ""},
		{"NorvaSettingsCoreUIThemeSubsystem", "SetDensity", ENorvaLabCardKind::Call, "Set Density", "Norva Settings Core | UI", "InDensity Integer in In Density"},
		{"NorvaSettingsCoreUIThemeSubsystem", "SetLayout", ENorvaLabCardKind::Call, "Set Layout", "Norva Settings Core | UI", "LayoutId Name in Layout Id"},
		{"NorvaSettingsCoreUIThemeSubsystem", "SetTheme", ENorvaLabCardKind::Call, "Set Theme", "Norva Settings Core | UI", "NewTheme Object in New Theme"},
		{"NorvaSettingsCalibrationScreen", "OnCalibrationEnded", ENorvaLabCardKind::Event, "On Calibration Ended", "Norva | Settings | Screen", "bDone Boolean out Done"},
		{"NorvaSettingsFirstLaunchSubsystem", "OnFirstLaunchDone", ENorvaLabCardKind::Event, "On First Launch Done", "Norva | Settings | First Launch", ""},
		{"NorvaSettingsPerformanceSubsystem", "OnOverlayLevelChanged", ENorvaLabCardKind::Event, "On Overlay Level Changed", "Norva | Settings", "Level Integer out Level"},
		{"NorvaSettingsServerValuesComponent", "OnOwnerValuesArrived", ENorvaLabCardKind::Event, "On Owner Values Arrived", "Norva | Settings | Network", ""},
		{"NorvaSettingsServerValuesComponent", "OnServerValueChanged", ENorvaLabCardKind::Event, "On Server Value Changed", "Norva | Settings | Network", "SettingTag Struct out Setting Tag, Value String out Value"},
		{"NorvaSettingsSubsystem", "ApplySettings", ENorvaLabCardKind::Call, "Apply Settings", "Norva | Settings", "ReturnValue Boolean out Return Value"},
		{"NorvaSettingsSubsystem", "FindSetting", ENorvaLabCardKind::Pure, "Find Setting", "Norva | Settings", "SettingTag Struct in Setting Tag, ReturnValue Object out Return Value"},
		{"NorvaSettingsSubsystem", "GetValue", ENorvaLabCardKind::Pure, "Get Setting Value", "Norva | Settings", "SettingTag Struct in Setting Tag, ReturnValue String out Return Value"},
		{"NorvaSettingsSubsystem", "OnConfirmationEnded", ENorvaLabCardKind::Event, "On Confirmation Ended", "Norva | Settings", "Result Integer out Result"},
		{"NorvaSettingsSubsystem", "OnConfirmationStarted", ENorvaLabCardKind::Event, "On Confirmation Started", "Norva | Settings", "TimeoutSeconds Float out Timeout Seconds"},
		{"NorvaSettingsSubsystem", "OnControlsChanged", ENorvaLabCardKind::Event, "On Controls Changed", "Norva | Settings | Controls", ""},
		{"NorvaSettingsSubsystem", "OnInputMethodChanged", ENorvaLabCardKind::Event, "On Input Method Changed", "Norva | Settings | Controls", "InputMethod Integer out Input Method, GamepadFamily Integer out Gamepad Family"},
		{"NorvaSettingsSubsystem", "OnProfilesChanged", ENorvaLabCardKind::Event, "On Profiles Changed", "Norva | Settings | Profiles", ""},
		{"NorvaSettingsSubsystem", "OnServerValuesChanged", ENorvaLabCardKind::Event, "On Server Values Changed", "Norva | Settings | Network", ""},
		{"NorvaSettingsSubsystem", "OnSettingChanged", ENorvaLabCardKind::Event, "On Setting Changed", "Norva | Settings", "SettingTag Struct out Setting Tag, Value String out Value"},
		{"NorvaSettingsSubsystem", "OnSettingsApplied", ENorvaLabCardKind::Event, "On Settings Applied", "Norva | Settings", "bRestartRequired Boolean out Restart Required"},
		{"NorvaSettingsSubsystem", "OnSettingsAvailabilityChanged", ENorvaLabCardKind::Event, "On Settings Availability Changed", "Norva | Settings", ""},
		{"NorvaSettingsSubsystem", "SetValue", ENorvaLabCardKind::Call, "Set Setting Value", "Norva | Settings", "SettingTag Struct in Setting Tag, Value String in Value, ReturnValue Boolean out Return Value"},
		{"NorvaSettingsSubtitleSubsystem", "QueueSubtitle", ENorvaLabCardKind::Call, "Queue Norva Subtitle", "Norva | Settings | Subtitles", "Cue Struct in Cue, Duration Float in Duration, ReturnValue Integer out Return Value"},
		{"NorvaSettingsUISubsystem", "OpenSettings", ENorvaLabCardKind::Call, "Open Settings", "Norva | Settings | Screen", "ReturnValue Object out Return Value"},
	};
	TArray<FNorvaLabCard> Cards;
	NorvaLabSettings::AddFrameworkCards(Cards);
	// Fatal on purpose, as the loop reads both arrays up to index 23.
	ASSERT_EQ(Cards.Num(), 24);
	for (int32 Index = 0; Index < 24; ++Index)
	{
		const FNorvaLabCard& Card = Cards[Index];
		const auto& Row = Expected[Index];
		EXPECT_EQ(Card.Owner, FName(Row.Owner)) << Index;
		EXPECT_EQ(Card.Member, FName(Row.Member)) << Index;
		EXPECT_EQ(Card.Kind, Row.Kind) << Row.Member;
		EXPECT_EQ(Card.Title.ToString(), Row.Title) << Row.Member;
		EXPECT_EQ(Card.Category.ToString(), Row.Category) << Row.Member;
		EXPECT_EQ(PinsOf(Card), Row.Pins) << Row.Member;
		// For most cards it is enough that these three texts are there; the exact wording is
		// checked below on a few examples.
		EXPECT_FALSE(Card.Tooltip.IsEmpty() || Card.Way.IsEmpty() || Card.CppLine.IsEmpty()) << Row.Member;
	}

	const FNorvaLabCard* GetValue = Find(Cards, "NorvaSettingsSubsystem", "GetValue");
	ASSERT_TRUE(GetValue);
	EXPECT_EQ(GetValue->Tooltip.ToString(), "The value of a setting in its text form (true, 0.5, an option Id). Empty for an unknown tag.");
	EXPECT_EQ(GetValue->Way.ToString(), "Get Norva Settings Subsystem, then Get Setting Value");
	// The line declares a result of the function's return type and passes the input pins by name.
	// OpenSettings, checked further down, has no input and returns an object, so its line has
	// empty brackets and a pointer type.
	EXPECT_EQ(GetValue->CppLine, "const FString Result = Settings->GetValue(SettingTag);");
	ASSERT_TRUE(GetValue->FindPin("ReturnValue"));
	EXPECT_EQ(GetValue->FindPin("ReturnValue")->Description.ToString(), "Return Value");
	EXPECT_EQ(Find(Cards, "NorvaSettingsUISubsystem", "OpenSettings")->CppLine, "const UNorvaSettingsScreen* Result = SettingsUI->OpenSettings();");
	EXPECT_FALSE(Find(Cards, "NorvaSettingsSubsystem", "ResetToDefaults")) << "a member that is not listed has no card";
}

// The array starts with a card of an owner the catalog does not know and an outdated card for
// GetValue. A card is the same one when owner and member match, even if kind and title differ.
TEST(NorvaLabSettingsCardCatalog, ASecondCallReplacesInPlaceAndKeepsForeignCards)
{
	TArray<FNorvaLabCard> Cards;
	Cards.Add(FNorvaLabCard("Lamp", "OnSwitched", ENorvaLabCardKind::Event, INVTEXT("Lamp"), FText(), FText(), FText(), TEXT("Lamp();"), {}));
	Cards.Add(FNorvaLabCard("NorvaSettingsSubsystem", "GetValue", ENorvaLabCardKind::Call, INVTEXT("Old"), FText(), FText(), FText(), TEXT("Old();"), {}));
	NorvaLabSettings::AddFrameworkCards(Cards);
	// Two cards were there and 24 come in, one of them onto its twin: 2 + 24 - 1 = 25.
	ASSERT_EQ(Cards.Num(), 25) << "the older twin was replaced, the other 23 appended";
	EXPECT_EQ(Cards[0].Owner, FName("Lamp"));
	EXPECT_EQ(Cards[0].CppLine, "Lamp();");
	EXPECT_EQ(Cards[1].Member, FName("GetValue")) << "replaced where it was";
	// The old card was a Call titled Old without pins. Kind, title and pins have all changed, so
	// the card is replaced as a whole and not merged field by field.
	EXPECT_EQ(Cards[1].Kind, ENorvaLabCardKind::Pure);
	EXPECT_EQ(Cards[1].Title.ToString(), "Get Setting Value");
	EXPECT_EQ(Cards[1].Pins.Num(), 2);
	EXPECT_EQ(Cards[2].Member, FName("OnThemeChangedDynamic")) << "the first catalog card follows what was there";

	// Owner and member of each card in order, taken before the next call, so that a reordering
	// shows up even when the count stays the same.
	TArray<FString> Before;
	for (const FNorvaLabCard& Card : Cards)
	{
		Before.Add(Card.Owner.ToString() + "." + Card.Member.ToString());
	}
	NorvaLabSettings::AddFrameworkCards(Cards);
	ASSERT_EQ(Cards.Num(), 25) << "a second call adds nothing";
	for (int32 Index = 0; Index < Cards.Num(); ++Index)
	{
		EXPECT_EQ(Cards[Index].Owner.ToString() + "." + Cards[Index].Member.ToString(), Before[Index]) << Index;
	}
}

TEST(NorvaLabSettingsCardCatalog, TextsAreBuiltInTheCurrentCulture)
{
	FTextLocalizationManager& Manager = FTextLocalizationManager::Get();
	// The title's key is owner and member joined by a point, and a pin's description adds the
	// pin's name to it. Changing either form would cut existing translations off from their texts.
	ASSERT_TRUE(Manager.AddDisplayString("de", "NorvaLabSettingsCardText", "NorvaSettingsSubsystem.GetValue", "Get Setting Value", "Einstellungswert lesen"));
	ASSERT_TRUE(Manager.AddDisplayString("de", "NorvaLabSettingsCardText", "NorvaSettingsSubsystem.GetValue.ReturnValue", "Return Value", "Rückgabewert"));
	FInternationalization::Get().SetCurrentCulture("de");
	// The cards are made after the switch to German, so their texts are built while that culture
	// is current.
	TArray<FNorvaLabCard> Cards;
	NorvaLabSettings::AddFrameworkCards(Cards);
	const FNorvaLabCard* GetValue = Find(Cards, "NorvaSettingsSubsystem", "GetValue");
	// The texts are copied into plain strings while German is still current. A missing card gives
	// empty strings, so the test still reaches the clean-up and fails at the comparisons.
	const FString Title = GetValue ? GetValue->Title.ToString() : FString();
	const FString Pin = GetValue ? GetValue->FindPin("ReturnValue")->Description.ToString() : FString();
	const FString Category = GetValue ? GetValue->Category.ToString() : FString();
	// English comes back and the German strings go before anything is compared, so a failed check
	// leaves no trace for the tests that follow.
	FInternationalization::Get().SetCurrentCulture("en");
	Manager.ClearDisplayStrings("de");
	EXPECT_EQ(Title, "Einstellungswert lesen") << "the texts carry their namespace and keys";
	EXPECT_EQ(Pin, "Rückgabewert");
	// No German text was added for the category, so it shows the fallback in the same run in which
	// title and pin are translated.
	EXPECT_EQ(Category, "Norva | Settings") << "untranslated texts keep their source";
}
