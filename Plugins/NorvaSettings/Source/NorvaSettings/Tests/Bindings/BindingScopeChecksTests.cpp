/*
 * Checks the set-up problems an engine binding reports when it does not suit the setting it is
 * attached to. Each case builds a setting and a binding with chosen answers, runs the binding's
 * ValidateSetup, and compares the resulting problems in order, with severity, message, fix and
 * context. The reports cover scope first, then kind, then options, and a wrong kind ends the
 * checks before the options. Further tests cover the default binding name, a missing setting and
 * the translation of the texts. The expected texts are English, so the fixture sets that culture
 * around every test.
 */
#include "Bindings/NorvaSettingBindingBases.h"
#include "Bindings/BindingScopeChecksTestTypes.h"
#include "Definitions/NorvaSettingKinds.h"

#include "Internationalization/Internationalization.h"
#include "Internationalization/TextLocalizationManager.h"
#include "UObject/Object.h"

#include <gtest/gtest.h>

// ---------------------------------------------------------------------------
// Test classes

namespace
{
// Plain integers, to match the type of the Severity field they are compared with.
constexpr int32 Error = EMessageSeverity::Error;
constexpr int32 Warning = EMessageSeverity::Warning;

// The expected texts are written out in full. "Speed" is the name Validate passes in and "Vsync"
// the target name MakeBinding uses by default, so changing either there breaks these texts.
const char* PerPlayerEngineValueMessage = "Speed uses the Vsync binding, which changes one engine value for the whole game, but its Scope is Per "
										  "Player, so split-screen players would overwrite each other's choice.";
const char* SharedPlayerValueMessage = "Speed uses the Vsync binding, which works for one player and their controller, but its Scope is "
									   "Shared, so it cannot tell which player it is for.";
const char* OptionsNotFromBindingMessage = "Speed: the Vsync binding supplies the options itself, but Options From Binding is not ticked, so "
										   "the listed options are used and unsupported ones may be offered.";
const char* PerPlayerEngineValueFix = "Set Scope to Shared.";
const char* SharedPlayerValueFix = "Set Scope to Per Player.";
const char* WrongKindFix = "Pick the binding that fits the setting's kind, or change the kind (create the collection from the defaults to see "
						   "each built-in pairing).";
const char* OptionsNotFromBindingFix = "Tick Options From Binding.";

// One problem as the test expects it. The context is not part of it, because it is always the
// setting under test and is passed separately.
struct FExpectedProblem
{
	int32 Severity;
	FString Message;
	FString Fix;
};

// The defaults describe a binding that accepts every kind, supplies no options and changes one
// value for the whole game. Cases written with {} rely on this, and the others depend on the order
// of the fields.
struct FBindingFacts
{
	UClass* RequiredClass = nullptr;
	bool bProvidesOptions = false;
	bool bPerPlayer = false;
};

struct FScopeCase
{
	const char* Name;
	UClass* SettingClass;
	ENorvaSettingScope Scope;
	/** Only for choices. */
	bool bOptionsFromBinding;
	FBindingFacts Binding;
	// Compared by position, so the order matters; an empty list means that the pairing is
	// accepted.
	TArray<FExpectedProblem> Expected;
};

// The class is only known at run time, so the object is created as a plain UObject and cast.
// SettingClass must derive from UNorvaSetting, or the cast gives null and the next line fails.
UNorvaSetting* MakeSetting(UClass* SettingClass, ENorvaSettingScope Scope, bool bOptionsFromBinding)
{
	UNorvaSetting* Setting = Cast<UNorvaSetting>(NewObject<UObject>(GetTransientPackage(), SettingClass));
	Setting->Scope = Scope;
	// Kinds that are not choices have no such flag, and the argument is ignored for them.
	if (UNorvaSettingChoice* Choice = Cast<UNorvaSettingChoice>(Setting))
	{
		Choice->bOptionsFromBinding = bOptionsFromBinding;
	}
	return Setting;
}

// Creates the binding inside its setting and attaches it after its answers are set. An empty
// TargetName makes the test binding give the base class's name instead.
UBindingScopeChecksTestBinding* MakeBinding(UNorvaSetting* Setting, const FBindingFacts& Facts, const char* TargetName = "Vsync")
{
	UBindingScopeChecksTestBinding* Binding = NewObject<UBindingScopeChecksTestBinding>(Setting);
	Binding->TargetName = FText::FromString(TargetName);
	Binding->RequiredClass = Facts.RequiredClass;
	Binding->bProvidesOptions = Facts.bProvidesOptions;
	Binding->bPerPlayer = Facts.bPerPlayer;
	Setting->SetBinding(Binding);
	return Binding;
}

/** Through the engine binding's setup hook, as a collection validation reaches it. */
TArray<FNorvaSettingsCoreSetupProblem> Validate(const UNorvaSetting* Setting)
{
	TArray<FNorvaSettingsCoreSetupProblem> Problems;
	// The display name is passed in and not taken from the object, so the messages do not depend
	// on generated object names.
	Setting->GetBinding()->ValidateSetup(Setting, FText::FromString("Speed"), Problems);
	return Problems;
}

void ExpectProblems(const TArray<FNorvaSettingsCoreSetupProblem>& Actual, const TArray<FExpectedProblem>& Expected, const UObject* Context)
{
	// Stops this helper when the counts differ, which keeps the loop from reading past the end of
	// Actual. The first message is printed to show what was reported instead.
	ASSERT_EQ(Actual.Num(), Expected.Num()) << (Actual.IsEmpty() ? FString("(none)") : Actual[0].Message.ToString());
	for (int32 Index = 0; Index < Expected.Num(); ++Index)
	{
		SCOPED_TRACE(testing::Message() << "problem " << Index);
		EXPECT_EQ(Actual[Index].Severity, Expected[Index].Severity);
		EXPECT_EQ(Actual[Index].Message.ToString(), Expected[Index].Message);
		EXPECT_EQ(Actual[Index].Fix.ToString(), Expected[Index].Fix);
		EXPECT_EQ(Actual[Index].Context.Get(), Context);
	}
}

class FBindingScopeChecksTest : public ::testing::Test
{
protected:
	// The messages are localised texts, so they match the English constants only in this culture.
	// It is set again afterwards in case a test stopped while another culture was active.
	void SetUp() override { FInternationalization::Get().SetCurrentCulture("en"); }
	void TearDown() override { FInternationalization::Get().SetCurrentCulture("en"); }
};
} // namespace

// Walks through the pairings of setting and binding, from fitting ones to those with two problems
// at once.
TEST_F(FBindingScopeChecksTest, ScopeKindAndOptionPairings)
{
	UClass* Slider = UNorvaSettingSlider::StaticClass();
	UClass* Toggle = UNorvaSettingToggle::StaticClass();
	UClass* Choice = UNorvaSettingChoice::StaticClass();
	constexpr ENorvaSettingScope Shared = ENorvaSettingScope::Shared;
	constexpr ENorvaSettingScope PerPlayer = ENorvaSettingScope::PerPlayer;
	// A Slider per player with {Toggle, false, false} breaks two rules: the binding changes a
	// whole-game value, giving the scope warning, and it requires a Toggle, giving the kind error.
	// The scope warning does not stop the later checks. A shared Slider with {Choice, true, false}
	// gives only the kind error, as the options are no longer looked at.
	const TArray<FScopeCase> Cases = {
		{"whole-game binding on a shared setting", Toggle, Shared, false, {}, {}},
		{"per-player binding on a per-player setting", Toggle, PerPlayer, false, {nullptr, false, true}, {}},
		{"whole-game binding on a per-player setting", Toggle, PerPlayer, false, {},
			{{Warning, PerPlayerEngineValueMessage, PerPlayerEngineValueFix}}},
		{"per-player binding on a shared setting", Toggle, Shared, false, {nullptr, false, true},
			{{Warning, SharedPlayerValueMessage, SharedPlayerValueFix}}},
		{"scope and kind both wrong: the warning, then the error", Slider, PerPlayer, false, {Toggle, false, false},
			{{Warning, PerPlayerEngineValueMessage, PerPlayerEngineValueFix},
				{Error, "Speed is a Slider, but the Vsync binding works with a Toggle setting.", WrongKindFix}}},
		{"the kind is checked before the options and stops them", Slider, Shared, false, {Choice, true, false},
			{{Error, "Speed is a Slider, but the Vsync binding works with a Choice setting.", WrongKindFix}}},
		{"a subclass of the required kind fits", UBindingScopeChecksTestChoice::StaticClass(), Shared, true, {Choice, true, false}, {}},
		{"a required kind without a kind name is named by its class", Slider, Shared, false,
			{UBindingScopeChecksTestUnnamedKind::StaticClass(), false, false},
			{{Error, "Speed is a Slider, but the Vsync binding works with a BindingScopeChecksTestUnnamedKind setting.", WrongKindFix}}},
		{"no required kind accepts every kind", Slider, Shared, false, {nullptr, true, false}, {}},
		{"options supplied but not taken", Choice, Shared, false, {nullptr, true, false},
			{{Warning, OptionsNotFromBindingMessage, OptionsNotFromBindingFix}}},
		{"options supplied and taken", Choice, Shared, true, {Choice, true, false}, {}},
		{"options supplied to a matching kind that is no choice", Toggle, Shared, false, {Toggle, true, false}, {}},
		{"a choice that lists its own options on a binding that supplies none", Choice, Shared, false, {Choice, false, false}, {}},
		{"scope and options warnings together", Choice, PerPlayer, false, {nullptr, true, false},
			{{Warning, PerPlayerEngineValueMessage, PerPlayerEngineValueFix}, {Warning, OptionsNotFromBindingMessage, OptionsNotFromBindingFix}}},
	};
	for (const FScopeCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		UNorvaSetting* Setting = MakeSetting(Case.SettingClass, Case.Scope, Case.bOptionsFromBinding);
		MakeBinding(Setting, Case.Binding);
		// The setting is also the expected context, so each problem must point at the object the
		// user has to change.
		ExpectProblems(Validate(Setting), Case.Expected, Setting);
		// The checks only report.
		EXPECT_EQ(Setting->Scope, Case.Scope);
	}
}

TEST_F(FBindingScopeChecksTest, TheDefaultTargetNameIsTheBindingClassName)
{
	UNorvaSetting* Setting = MakeSetting(UNorvaSettingToggle::StaticClass(), ENorvaSettingScope::PerPlayer, false);
	// With an empty target name, the message has to name the binding by its class, without the "U"
	// prefix. The per-player scope is there only to provoke a message that contains the name.
	MakeBinding(Setting, {}, "");
	const TArray<FNorvaSettingsCoreSetupProblem> Problems = Validate(Setting);
	// Must stop the test on a wrong count, since the next line reads the first entry.
	ASSERT_EQ(Problems.Num(), 1);
	EXPECT_EQ(Problems[0].Message.ToString(),
		"Speed uses the BindingScopeChecksTestBinding binding, which changes one engine value for the whole game, but its Scope is Per "
		"Player, so split-screen players would overwrite each other's choice.");
}

TEST_F(FBindingScopeChecksTest, ABindingOutsideASettingHasNothingToCheck)
{
	UBindingScopeChecksTestBinding* Binding = NewObject<UBindingScopeChecksTestBinding>(GetTransientPackage());
	// Both answers would conflict with a shared setting that is no toggle, so the empty result
	// comes from the missing setting and not from a pairing that happens to fit.
	Binding->RequiredClass = UNorvaSettingToggle::StaticClass();
	Binding->bPerPlayer = true;
	TArray<FNorvaSettingsCoreSetupProblem> Problems;
	// Called directly, since Validate reaches the binding through its setting and there is none
	// here.
	Binding->ValidateScope(nullptr, FText::FromString("Speed"), Problems);
	EXPECT_TRUE(Problems.IsEmpty());
}

// Registers a recognisable German text for each message and fix, collects all the problems under
// English, and reads them under German. This shows that the problems keep localisable texts and
// not finished strings.
TEST_F(FBindingScopeChecksTest, MessagesAndFixesAreLocalisedByTheirKeys)
{
	struct FEntry
	{
		const char* Key;
		const char* Message;
		const char* Translation;
		const char* Fix;
	};
	// Each translation starts with its own key and lists the arguments between bars, so the result
	// shows both which entry was used and which argument landed in which place.
	const TArray<FEntry> Entries = {
		{"PerPlayerEngineValue",
			"{0} uses the {1} binding, which changes one engine value for the whole game, but its Scope is Per Player, so split-screen "
			"players would overwrite each other's choice.",
			"PerPlayerEngineValue|{0}|{1}", PerPlayerEngineValueFix},
		{"SharedPlayerValue",
			"{0} uses the {1} binding, which works for one player and their controller, but its Scope is Shared, so it cannot tell which "
			"player it is for.",
			"SharedPlayerValue|{0}|{1}", SharedPlayerValueFix},
		{"WrongKind", "{0} is a {1}, but the {2} binding works with a {3} setting.", "WrongKind|{0}|{1}|{2}|{3}", WrongKindFix},
		{"OptionsNotFromBinding",
			"{0}: the {1} binding supplies the options itself, but Options From Binding is not ticked, so the listed options are used and "
			"unsupported ones may be offered.",
			"OptionsNotFromBinding|{0}|{1}", OptionsNotFromBindingFix},
	};
	FTextLocalizationManager& Manager = FTextLocalizationManager::Get();
	for (const FEntry& Entry : Entries)
	{
		ASSERT_TRUE(Manager.AddDisplayString("de", "NorvaSettingsEngineBinding", Entry.Key, Entry.Message, Entry.Translation));
		// The fix is stored under the message's key with "Fix" added, and its translation is that
		// same key: "WrongKind" gives "WrongKindFix".
		ASSERT_TRUE(Manager.AddDisplayString("de", "NorvaSettingsEngineBinding", FString(Entry.Key) + "Fix", Entry.Fix, FString(Entry.Key) + "Fix"));
	}
	// The kind names are localised too: the message follows them.
	ASSERT_TRUE(Manager.AddDisplayString("de", "NorvaSettingsSlider", "KindName", "Slider", "Schieberegler"));
	ASSERT_TRUE(Manager.AddDisplayString("de", "NorvaSettingsToggle", "KindName", "Toggle", "Schalter"));

	TArray<FNorvaSettingsCoreSetupProblem> Problems;
	// Gathers the problems of several settings into one list, in the order of the calls, which the
	// expected list follows.
	auto Collect = [&Problems](UClass* SettingClass, ENorvaSettingScope Scope, const FBindingFacts& Facts) {
		UNorvaSetting* Setting = MakeSetting(SettingClass, Scope, false);
		MakeBinding(Setting, Facts);
		for (FNorvaSettingsCoreSetupProblem& Problem : Validate(Setting))
		{
			Problems.Add(MoveTemp(Problem));
		}
	};
	// These two settings together give every message once: the first has the wrong scope and the
	// wrong kind, the second the opposite scope mistake and options that are not taken.
	Collect(UNorvaSettingSlider::StaticClass(), ENorvaSettingScope::PerPlayer, {UNorvaSettingToggle::StaticClass(), false, false});
	Collect(UNorvaSettingChoice::StaticClass(), ENorvaSettingScope::Shared, {nullptr, true, true});

	// Switched only after the problems exist. Their texts, and the kind names inside them, must be
	// looked up again when converted to strings, or they would still be English.
	FInternationalization::Get().SetCurrentCulture("de");
	TArray<FString> German;
	for (const FNorvaSettingsCoreSetupProblem& Problem : Problems)
	{
		German.Add(Problem.Message.ToString() + " / " + Problem.Fix.ToString());
	}
	// Back to English before the comparison, and the translations are removed because the manager
	// is shared by the whole process and other tests would see them.
	FInternationalization::Get().SetCurrentCulture("en");
	Manager.ClearDisplayStrings("de");

	const TArray<FString> Expected = {
		"PerPlayerEngineValue|Speed|Vsync / PerPlayerEngineValueFix",
		"WrongKind|Speed|Schieberegler|Vsync|Schalter / WrongKindFix",
		"SharedPlayerValue|Speed|Vsync / SharedPlayerValueFix",
		"OptionsNotFromBinding|Speed|Vsync / OptionsNotFromBindingFix",
	};
	// Compares the whole arrays, so a missing, extra or misplaced problem fails as well as a wrong
	// text.
	EXPECT_EQ(German, Expected);
}
