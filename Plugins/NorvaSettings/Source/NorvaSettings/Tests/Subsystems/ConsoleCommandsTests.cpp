// The norva.settings. console commands: what each prints, and which player
// the player= argument names.

#include "Subsystems/SubsystemTestFixture.h"
#include "Subsystems/NorvaSettingsConsoleCommandsPrivate.h"

#include "HAL/IConsoleManager.h"
#include "Misc/OutputDevice.h"
#include "Profiles/NorvaSettingsFirstLaunch.h"
#include "Storage/NorvaSettingsStorage.h"

namespace
{
using NorvaSettingsConsole::EPlayerArgument;

// TakePlayerArgument takes the player= entries out of the argument list, so that commands see only
// their own arguments. It reports one of three results: no such entry, a usable index, or an entry
// it refuses.
TEST(NorvaSettingsConsolePlayerArgument, NamesOnePlayerOrRefusesTheArgument)
{
	struct FCase
	{
		TArray<FString> Args;
		EPlayerArgument Result;
		int32 Index;
		TArray<FString> Left;
	};
	// Numbers are cut at the decimal point, so "1.5" gives 1 and ".5" gives 0, and a lone "-"
	// counts as 0. Values outside int32 are refused rather than wrapped: 2147483647 passes,
	// 2147483648 does not. With player=1 and player=0 both given, the first wins and both are
	// removed, leaving "a" and "b". One bad entry refuses the whole line, even after a good
	// player=0.
	const FCase Cases[] = {
		{{}, EPlayerArgument::None, 0, {}},
		{{"Tag", "1"}, EPlayerArgument::None, 0, {"Tag", "1"}},
		{{"player=1"}, EPlayerArgument::Index, 1, {}},
		{{"PLAYER=2"}, EPlayerArgument::Index, 2, {}},
		{{"player=1.5"}, EPlayerArgument::Index, 1, {}},
		{{"player=-1"}, EPlayerArgument::Index, -1, {}},
		{{"player=+3"}, EPlayerArgument::Index, 3, {}},
		{{"player=-"}, EPlayerArgument::Index, 0, {}},
		{{"player=.5"}, EPlayerArgument::Index, 0, {}},
		{{"player=007"}, EPlayerArgument::Index, 7, {}},
		{{"player=2147483647"}, EPlayerArgument::Index, MAX_int32, {}},
		{{"player=-2147483648"}, EPlayerArgument::Index, MIN_int32, {}},
		{{"a", "player=1", "b", "player=0"}, EPlayerArgument::Index, 1, {"a", "b"}},
		{{"player="}, EPlayerArgument::Bad, 0, {}},
		{{"player=x"}, EPlayerArgument::Bad, 0, {}},
		{{"player=1e3"}, EPlayerArgument::Bad, 0, {}},
		{{"player=1.2.3"}, EPlayerArgument::Bad, 0, {}},
		{{"player= 1"}, EPlayerArgument::Bad, 0, {}},
		{{"player=2147483648"}, EPlayerArgument::Bad, 0, {}},
		{{"player=-2147483649"}, EPlayerArgument::Bad, 0, {}},
		{{"player=99999999999999999999999"}, EPlayerArgument::Bad, 0, {}},
		{{"player=0", "player=x"}, EPlayerArgument::Bad, 0, {"player=0"}},
	};
	for (const FCase& Case : Cases)
	{
		// Names the failing row by its last argument, which is the deciding one in most rows.
		SCOPED_TRACE(Case.Args.IsEmpty() ? FString("(none)") : Case.Args.Last());
		// A copy, because the call removes entries from the array it is given.
		TArray<FString> Args = Case.Args;
		int32 Index = 0;
		FString Bad;
		EXPECT_EQ(NorvaSettingsConsole::TakePlayerArgument(Args, Index, Bad), Case.Result);
		// The index is compared only when a player was named, since it has no meaning for the
		// other two results.
		if (Case.Result == EPlayerArgument::Index)
		{
			EXPECT_EQ(Index, Case.Index);
		}
		if (Case.Result == EPlayerArgument::Bad)
		{
			// A refused argument is handed back whole, prefix included, so that the message can
			// quote what was typed.
			EXPECT_EQ(Bad.StartsWith("player=", ESearchCase::CaseSensitive) || Bad.StartsWith("PLAYER=", ESearchCase::CaseSensitive), true);
		}
		else
		{
			// The remaining arguments are compared only when the command would go on. For a
			// refused line, the Left column is not checked.
			EXPECT_EQ(Args, Case.Left);
		}
	}
}

// Sends whole lines through the console manager, so parsing, command lookup and printing are
// tested together. Engine, world and settings come from the base fixture.
class FConsoleCommandsTest : public FSubsystemTest
{
protected:
	/** The lines one console line printed. */
	TArray<FString> Run(const FString& Line, UWorld* InWorld = nullptr, bool bUseGameWorld = true)
	{
		FRecordingOutputDevice Output;
		// InWorld counts only when bUseGameWorld is false. To run a command without a world, pass
		// nullptr and false together.
		IConsoleManager::Get().ProcessUserConsoleInput(*Line, Output, bUseGameWorld ? World() : InWorld);
		TArray<FString> Lines;
		for (const FRecordingOutputDevice::FLine& Printed : Output.GetLines())
		{
			Lines.Add(Printed.Text);
		}
		return Lines;
	}
	FString RunOne(const FString& Line)
	{
		const TArray<FString> Lines = Run(Line);
		// EXPECT and not ASSERT, because ASSERT works only in functions that return void. The test
		// goes on after a failure, which is why the next line guards against an empty list.
		EXPECT_EQ(Lines.Num(), 1) << Line;
		return Lines.IsEmpty() ? FString() : Lines[0];
	}
};

TEST_F(FConsoleCommandsTest, PlayerArgumentsThatNameNobodyArePrinted)
{
	StartEngine();
	EXPECT_EQ(RunOne("norva.settings.apply player=x"), "norva.settings: 'player=x' is not a player index; write player=0 for the first player.");
	EXPECT_EQ(RunOne("norva.settings.apply player="), "norva.settings: 'player=' is not a player index; write player=0 for the first player.");
	// 4294967296 is 2 to the power of 32 and would become 0 if cut to 32 bits. The command would
	// then quietly act on the first player.
	EXPECT_EQ(RunOne("norva.settings.dump player=4294967296"),
		"norva.settings: 'player=4294967296' is not a player index; write player=0 for the first player.");
	// Well-formed but out of range gets a different message from malformed. Player indices start
	// at 0, so index 1 names nobody when there is one player.
	EXPECT_EQ(RunOne("norva.settings.set Test.Subsystem.Toggle true player=1"), "norva.settings: there is no local player 1 (this game instance has 1).");
	EXPECT_EQ(RunOne("norva.settings.confirm player=-1"), "norva.settings: there is no local player -1 (this game instance has 1).");
	// Index 0 is accepted, so the answer comes from the command itself and not from the argument
	// check.
	EXPECT_EQ(RunOne("norva.settings.revert player=0"), "Nothing waits for confirmation.");

	// No world means there is no game instance to look for players in, so the commands say how to
	// get one.
	const TArray<FString> NoWorld = Run("norva.settings.apply", nullptr, false);
	EXPECT_EQ(NoWorld, (TArray<FString>{"norva.settings: no game runs in this world. Start Play In Editor or the game, then use the game's console."}));
	EXPECT_EQ(Run("norva.settings.firstlaunch.reset", nullptr, false),
		(TArray<FString>{"norva.settings.firstlaunch.reset: no game runs in this world. Start Play In Editor or the game, then use the game's console."}));
}

TEST_F(FConsoleCommandsTest, ANotReadyPlayerIsPrinted)
{
	// Set before StartEngine so that it already holds while the subsystems start.
	UTestGameSharedSubsystem::bSuppressed = true;
	StartEngine();
	EXPECT_EQ(RunOne("norva.settings.dump"), "norva.settings: the settings of local player 0 are not ready.");
	// This command prints the same text as it does without a world, although a world is running
	// here.
	EXPECT_EQ(RunOne("norva.settings.firstlaunch.reset"),
		"norva.settings.firstlaunch.reset: no game runs in this world. Start Play In Editor or the game, then use the game's console.");
}

TEST_F(FConsoleCommandsTest, SetPrintsTheValueItKeptOrWhyNot)
{
	StartEngine();
	EXPECT_EQ(RunOne("norva.settings.set Test.Subsystem.Toggle"), "Usage: norva.settings.set <Tag> <Value> [player=N]");
	EXPECT_EQ(RunOne("norva.settings.set No.Such.Tag 1"), "norva.settings.set: no setting with the tag No.Such.Tag (norva.settings.dump lists them).");
	EXPECT_EQ(RunOne("norva.settings.set Test.Subsystem.Slider loud"), "norva.settings.set: 'loud' is not a valid value for Test.Subsystem.Slider (a Slider).");
	// The value is typed with three spaces but reported with one. Values that need several spaces
	// in a row cannot be entered this way.
	EXPECT_EQ(RunOne("norva.settings.set Test.Subsystem.Choice Low   High"),
		"norva.settings.set: 'Low High' is not a valid value for Test.Subsystem.Choice (a Choice).")
		<< "the console's pieces are joined back with single spaces";
	// The tag is found in any letter case and printed in its own spelling. The value printed is
	// the one kept, so "0.30" comes back as 0.3. The slider applies on request, so its value
	// waits, while the toggle and the choice below take effect at once.
	EXPECT_EQ(RunOne("norva.settings.set test.subsystem.slider 0.30"), "Test.Subsystem.Slider = 0.3 (waits for norva.settings.apply)");
	EXPECT_EQ(RunOne("norva.settings.set Test.Subsystem.Toggle true"), "Test.Subsystem.Toggle = true");
	// player=0 has to be taken out before the rest is joined into the value, or the choice would
	// be asked for "High player=0".
	EXPECT_EQ(RunOne("norva.settings.set Test.Subsystem.Choice High player=0"), "Test.Subsystem.Choice = High");
}

TEST_F(FConsoleCommandsTest, ApplyConfirmAndRevertSayWhatHappened)
{
	Slider->bNeedsConfirmation = true;
	StartEngine();
	// Applying with no pending change still succeeds, and it starts no confirmation, as the next
	// line shows.
	EXPECT_EQ(RunOne("norva.settings.apply"), "Applied.");
	EXPECT_EQ(RunOne("norva.settings.confirm"), "Nothing waits for confirmation.");

	// The slider goes from 0.5 to 0.25 and needs confirmation, so apply opens a 15 second wait.
	// Revert then brings the value back to 0.5.
	RunOne("norva.settings.set Test.Subsystem.Slider 0.25");
	EXPECT_EQ(RunOne("norva.settings.apply"), "Applied. Confirm within 15 s with norva.settings.confirm, or norva.settings.revert.");
	EXPECT_EQ(RunOne("norva.settings.revert"), "Put the previous values back.");
	EXPECT_EQ(Settings()->GetValue(Slider->Tag), "0.5");

	// The same change again, this time confirmed, so that 0.25 stays.
	RunOne("norva.settings.set Test.Subsystem.Slider 0.25");
	RunOne("norva.settings.apply");
	EXPECT_EQ(RunOne("norva.settings.confirm"), "Kept the new values.");
	EXPECT_EQ(Settings()->GetValue(Slider->Tag), "0.25");

	// Changed while the engine runs, and the next apply already goes by the new mode.
	SharedToggle->ApplyMode = ENorvaSettingApplyMode::RequiresRestart;
	RunOne("norva.settings.set Test.Subsystem.Shared false");
	EXPECT_EQ(RunOne("norva.settings.apply"), "Applied. Some values take effect after a restart.");
}

TEST_F(FConsoleCommandsTest, ResetFindsACategoryByTagOrName)
{
	Slider->bNeedsConfirmation = true;
	StartEngine();
	EXPECT_EQ(RunOne("norva.settings.reset Sound"), "norva.settings.reset: no category with the tag or name 'Sound' (norva.settings.dump lists them).");
	RunOne("norva.settings.set Test.Subsystem.Choice High");
	// The tag is matched in any letter case, but the message uses the category's display name.
	EXPECT_EQ(RunOne("norva.settings.reset test.subsystem.category.video"), "Category 'Video' is back to its defaults.");
	EXPECT_EQ(Settings()->GetValue(Choice->Tag), "Off");
	// The first category whose tag or name matches: the display name "Audio" comes before the tag ending in Audio.
	EXPECT_EQ(RunOne("norva.settings.reset audio"), "Category 'Audio' is back to its defaults.");

	// Moves the slider to a confirmed 0.25 first. Without this it would already sit at its default
	// of 0.5, and the full reset would have nothing that needs confirmation.
	RunOne("norva.settings.set Test.Subsystem.Slider 0.25");
	RunOne("norva.settings.apply");
	ASSERT_EQ(RunOne("norva.settings.confirm"), "Kept the new values.");
	// Prints two lines here, so it goes through Run; RunOne would fail on the count.
	EXPECT_EQ(Run("norva.settings.reset"),
		(TArray<FString>{"Every setting is back to its default.", "Confirm within 15 s with norva.settings.confirm, or norva.settings.revert."}));
}

TEST_F(FConsoleCommandsTest, FirstLaunchResetForgetsTheRecord)
{
	StartEngine();
	// Stores a version first, so that the 0 read back at the end shows the record was cleared and
	// not just never written.
	FNorvaSettingsFirstLaunchRecord::WriteVersion(Shared()->GetStorage(), 3);
	EXPECT_EQ(RunOne("norva.settings.firstlaunch.reset"), "norva.settings.firstlaunch.reset: the first-launch screen shows again.");
	EXPECT_EQ(FNorvaSettingsFirstLaunchRecord::ReadVersion(Shared()->GetStorage()), 0);
}

TEST_F(FConsoleCommandsTest, DumpListsEveryRowWithItsValues)
{
	// A null entry in the Video category, which the dump has to print as "(empty row)" and step
	// over.
	Collection.Get()->Categories[1].Settings.Add(nullptr);
	// A toggle without a tag, placed in the third category. It cannot be addressed, so the dump
	// lists it as ignored instead of with values.
	Collection.AddToggle("", ENorvaSettingApplyMode::Immediate, false, ENorvaSettingScope::PerPlayer, 2);
	StartEngine();
	// Leaves the slider pending, so that its row shows value=0.75 beside applied=0.5 and
	// saved=0.5, and the last line reports pending changes.
	RunOne("norva.settings.set Test.Subsystem.Slider 0.75");
	const TArray<FString> Lines = Run("norva.settings.dump");
	// Compared line by line, so order and spacing count. A category without a tag prints just its
	// name, as [Audio] does, and an action row has no values. The slider's display text is asked
	// from the settings, so this test does not depend on how numbers are formatted.
	const TArray<FString> Expected = {
		"Norva Settings of " + Player()->GetName() + " (platform user 0), collection " + Collection.Get()->GetPathName(),
		"[Audio]",
		"  Test.Subsystem.Toggle  Toggle  PerPlayer  Immediate  value=false applied=false saved=false  shows \"Off\"",
		"  Test.Subsystem.Slider  Slider  PerPlayer  OnApply  value=0.75 applied=0.5 saved=0.5  shows \"" +
			Settings()->GetDisplayValue(Slider->Tag).ToString() + "\"",
		"[Video] Test.Subsystem.Category.Video",
		"  Test.Subsystem.Choice  Choice  PerPlayer  Immediate  value=Off applied=Off saved=Off  shows \"Off\"",
		"  Test.Subsystem.Action  Action  PerPlayer  action",
		"  (empty row)",
		"[Game] Test.Subsystem.Category.Audio",
		"  Test.Subsystem.Shared  Toggle  Shared  OnApply  value=true applied=true saved=true  shows \"On\"",
		"  " + Collection.Get()->Categories[2].Settings.Last()->GetDisplayNameOrTag().ToString() +
			"  ignored: no tag, or a tag another setting already uses",
		"Pending changes: yes. Restart required: no. Confirmation: none.",
	};
	EXPECT_EQ(Lines, Expected);
}
} // namespace

namespace
{
// Shows that values under confirmation do not survive a crash, since a bad one could otherwise
// lock the player out at the next start.
TEST_F(FConsoleCommandsTest, ARunKilledDuringAConfirmationStartsWithThePreviousValues)
{
	Slider->bNeedsConfirmation = true;
	StartEngine();
	RunOne("norva.settings.set Test.Subsystem.Slider 0.75");
	RunOne("norva.settings.apply");
	// Confirms 0.75 so that the value to fall back to differs from the default of 0.5. Otherwise a
	// plain reset to defaults would pass the test as well.
	ASSERT_EQ(RunOne("norva.settings.confirm"), "Kept the new values.");
	RunOne("norva.settings.set Test.Subsystem.Slider 0.25");
	ASSERT_EQ(RunOne("norva.settings.apply"), "Applied. Confirm within 15 s with norva.settings.confirm, or norva.settings.revert.");
	// What a process killed now leaves on disk.
	const FString Left = SettingsFile();
	ASSERT_FALSE(Left.IsEmpty());
	// The file text was read before this, because an orderly stop may write the file again, which
	// a killed process never gets to do. The saved text is then put back over whatever the stop
	// left.
	StopEngine();
	ASSERT_TRUE(Project->WriteFile("Saved/Config/Windows/NorvaSettings.ini", Left));

	StartEngine();
	// The start goes back to the confirmed 0.75 and not to the unconfirmed 0.25, and no
	// confirmation carries over for the player to answer.
	EXPECT_EQ(Settings()->GetValue(Slider->Tag), "0.75");
	EXPECT_FALSE(Settings()->IsConfirmationPending());
}
} // namespace
