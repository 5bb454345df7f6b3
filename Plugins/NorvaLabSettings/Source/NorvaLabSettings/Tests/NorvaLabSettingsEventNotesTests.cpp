// The notes of the recorded framework events, one table per handler, read
// through the card source as the engine panel reads them.

#include "NorvaLabSettingsEventNotes.h"
#include "NorvaLabSettingsGameFixture.h"

#include "Profiles/NorvaSettingsFirstLaunch.h"
#include "Subsystems/NorvaSettingsSharedSubsystem.h"

namespace
{
// Builds the record an event would leave, without firing the event. The frame decides which batch
// or snapshot a note reads, and player 0 decides whose settings it is about. Pin values are plain
// text, as the handlers have to parse them.
FNorvaLabEventRecord MakeRecord(const char* Owner, const char* Member, uint64 Frame, TArray<TPair<const char*, FString>> Pins = {})
{
	FNorvaLabEventRecord Record;
	Record.Owner = Owner;
	Record.Member = Member;
	Record.FrameNumber = Frame;
	Record.PlayerIndex = 0;
	for (const TPair<const char*, FString>& Pin : Pins)
	{
		FNorvaLabPin Made;
		Made.Name = Pin.Key;
		Made.Value = Pin.Value;
		Record.Pins.Add(Made);
	}
	return Record;
}
} // namespace

class NorvaLabSettingsEventNotesTest : public NorvaLabSettingsCardSourceTest
{
protected:
	// Asks the source and not a handler directly, so the table lookup is tested along with the
	// text. The notes come back even when the call was expected to fail, and callers then ignore
	// them.
	FNorvaLabCardNotes Notes(const FNorvaLabEventRecord& Record, bool bExpected = true) const
	{
		FNorvaLabCardNotes Out;
		EXPECT_EQ(Source->GetEventNotes(Record, Out), bExpected) << Record.Member.ToString();
		return Out;
	}
	/** Sets the settings at the frame and applies them there. */
	void ApplyAt(uint64 Frame, const TArray<UNorvaSettingChoice*>& Choices, const char* Value)
	{
		AtFrame(Frame);
		for (UNorvaSettingChoice* Choice : Choices)
		{
			// The choices passed in are the authored ones, so each is turned into the player's
			// live setting first. The value must differ from the present one for the change to
			// count, which is why the tests alternate between Blue and Green.
			ASSERT_TRUE(View().SetValue(Live(Choice), Value));
		}
		// True only when a confirmation started.
		View().ApplySettings();
	}
};

TEST_F(NorvaLabSettingsEventNotesTest, TheTableHasOneEntryPerRecordedMember)
{
	const char* const Members[][2] = {
		{"NorvaSettingsUISubsystem", "OpenSettings"},
		{"NorvaSettingsSubtitleSubsystem", "QueueSubtitle"},
		{"NorvaSettingsSubsystem", "GetValue"},
		{"NorvaSettingsSubsystem", "FindSetting"},
		{"NorvaSettingsSubsystem", "OnSettingChanged"},
		{"NorvaSettingsSubsystem", "OnSettingsApplied"},
		{"NorvaSettingsSubsystem", "OnConfirmationStarted"},
		{"NorvaSettingsSubsystem", "OnConfirmationEnded"},
		{"NorvaSettingsSubsystem", "OnControlsChanged"},
		{"NorvaSettingsSubsystem", "OnInputMethodChanged"},
		{"NorvaSettingsSubsystem", "OnSettingsAvailabilityChanged"},
		{"NorvaSettingsSubsystem", "OnServerValuesChanged"},
		{"NorvaSettingsSubsystem", "OnProfilesChanged"},
		{"NorvaSettingsServerValuesComponent", "OnServerValueChanged"},
		{"NorvaSettingsPerformanceSubsystem", "OnOverlayLevelChanged"},
		{"NorvaSettingsFirstLaunchSubsystem", "OnFirstLaunchDone"},
		{"NorvaSettingsCalibrationScreen", "OnCalibrationEnded"},
	};
	for (const auto& Member : Members)
	{
		// Owner and member form the key together. The checks after the loop show it from both
		// sides: a known owner with an unlisted member finds nothing, and neither does
		// OpenSettings under another owner.
		const FNorvaLabSettingsEventNote* Note = NorvaLabSettings::FindEventNote(Member[0], Member[1]);
		ASSERT_NE(Note, nullptr) << Member[0] << " " << Member[1];
		EXPECT_NE(Note->Handler, nullptr);
	}
	EXPECT_EQ(NorvaLabSettings::FindEventNote("NorvaSettingsSubsystem", "OnActionExecuted"), nullptr);
	EXPECT_EQ(NorvaLabSettings::FindEventNote("NorvaLabSettingsProduct", "OpenSettings"), nullptr);
	// An event without an entry makes the call return false, which differs from an entry whose
	// texts stay empty.
	Notes(MakeRecord("NorvaSettingsSubsystem", "Unknown", F(1)), false);
}

TEST_F(NorvaLabSettingsEventNotesTest, AppliesNameTheirSettingsAndWhatAwaitsTheAnswerAsItWasThen)
{
	// The count in the sentence comes from the batch of the record's frame: one setting at 10, two
	// at 20. Neither of these settings asks for a confirmation, so the saved text has no reason to
	// say that something waits.
	ApplyAt(10, {Later}, "Blue");
	FNorvaLabCardNotes One = Notes(MakeRecord("NorvaSettingsSubsystem", "OnSettingsApplied", F(10)));
	EXPECT_TRUE(One.WhatHappened.ToString().StartsWith("Applied 1 change: Later. ")) << One.WhatHappened.ToString();
	EXPECT_FALSE(One.Saved.IsEmpty());

	ApplyAt(20, {Later, Now}, "Green");
	FNorvaLabCardNotes Two = Notes(MakeRecord("NorvaSettingsSubsystem", "OnSettingsApplied", F(20)));
	EXPECT_TRUE(Two.WhatHappened.ToString().StartsWith("Applied 2 changes: ")) << Two.WhatHappened.ToString();
	EXPECT_FALSE(Two.Saved.ToString().StartsWith("Not saved yet")) << "nothing awaits an answer";

	struct FCase
	{
		const char* Name;
		TArray<UNorvaSettingChoice*> Choices;
		const char* Value;
		const char* Saved;
	};
	// The saved text names just the settings that wait for an answer. In the first case Later was
	// applied too, but only Asked is named; with two names the sentence changes from "waits" and
	// "it" to "wait" and "them".
	const FCase Cases[] = {
		{"one of two awaits", {Later, Asked}, "Blue", "Not saved yet: Asked waits for the player to keep it."},
		{"two await", {Asked, Checked}, "Green", "Not saved yet: Asked, Checked wait for the player to keep them."},
	};
	uint64 Frame = 30;
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		// Frame grows before it is used, so the cases run at 40 and 50, each with its answer one
		// frame later. The check after the loop depends on the 40.
		Frame += 10;
		ApplyAt(Frame, Case.Choices, Case.Value);
		const FNorvaLabEventRecord Applied = MakeRecord("NorvaSettingsSubsystem", "OnSettingsApplied", F(Frame));
		const FNorvaLabEventRecord Started = MakeRecord("NorvaSettingsSubsystem", "OnConfirmationStarted", F(Frame));
		// Answered before the notes are read: they still tell the state at the record's frame.
		AtFrame(Frame + 1);
		ASSERT_TRUE(View().ConfirmSettings());
		EXPECT_EQ(Notes(Applied).Saved.ToString(), Case.Saved);
		const FString StartedText = Notes(Started).WhatHappened.ToString();
		EXPECT_FALSE(StartedText.StartsWith("New values wait")) << StartedText;
	}
	// By now Asked has moved on to Green at frame 50. The note still says Blue with Red to come
	// back, because it reads the snapshot of frame 40.
	const FNorvaLabCardNotes OneStarted = Notes(MakeRecord("NorvaSettingsSubsystem", "OnConfirmationStarted", F(40)));
	EXPECT_EQ(OneStarted.WhatHappened.ToString(), "Asked set to Blue Colour; Red Colour comes back unless the player keeps it.");

	// No known setting in the batch: both texts stay empty and the call still succeeds.
	const FNorvaLabCardNotes Empty = Notes(MakeRecord("NorvaSettingsSubsystem", "OnSettingsApplied", F(5)));
	EXPECT_TRUE(Empty.WhatHappened.IsEmpty());
	EXPECT_TRUE(Empty.Saved.IsEmpty());
}

TEST_F(NorvaLabSettingsEventNotesTest, ConfirmationEndsByResultAndByWhatTheSnapshotHolds)
{
	// This leaves one snapshot, at frame 10, with Asked going from Red to Blue. A record at 11
	// falls back to it and can name the setting, while a record at 5 lies before it and gets the
	// general sentence.
	ApplyAt(10, {Asked}, "Blue");
	AtFrame(11);
	ASSERT_TRUE(View().RevertSettings());
	struct FCase
	{
		const char* Result;
		uint64 Frame;
		bool bHandled;
		const char* WhatHappened;
		const char* Saved;
	};
	// The result is read from the pin, with or without the enum's name in front and in any letter
	// case; an unknown word makes the call fail. The sentence follows the pin and not what the
	// player did: Confirmed at 11 says the value was kept although this test reverted it.
	// Superseded reads the same with and without a snapshot.
	const FCase Cases[] = {
		{"ENorvaSettingsConfirmationResult::Superseded", 11, true,
			"Another player applied Shared changes first; that player's answer now decides these values too.",
			"Not saved yet: the other player's answer decides."},
		{"Superseded", 5, true, "Another player applied Shared changes first; that player's answer now decides these values too.",
			"Not saved yet: the other player's answer decides."},
		{"Exploded", 11, false, "", ""},
		{"ENorvaSettingsConfirmationResult::Reverted", 11, true, "Asked set back to Red Colour.", "Not saved: reverted; the previous value stays."},
		{"TimedOut", 11, true, "No answer in time. Asked set back to Red Colour.", "Not saved: no answer in time; the previous value stays."},
		{"cancelled", 11, true, "The player or the game went away before an answer. Asked set back to Red Colour.",
			"Not saved: cancelled; the previous value stays."},
		{"Confirmed", 11, true, "Asked kept: Blue Colour.", nullptr},
		// Before any snapshot, as one that dropped out of the history: the generic pair of the result.
		{"Confirmed", 5, true, "The player kept the new values.", "Saved: the kept values are the ones the next start uses."},
		{"Reverted", 5, true, "The player went back: the values from before are in effect again.",
			"Saved: the values from before are the ones the next start uses."},
		{"TimedOut", 5, true, "No answer in time: the values from before are in effect again.",
			"Saved: the values from before are the ones the next start uses."},
		{"Cancelled", 5, true, "The player or the game went away before an answer: the values from before are in effect again.",
			"Saved: the values from before are the ones the next start uses."},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(FString::Printf(TEXT("%s at %d"), Case.Result, int32(Case.Frame)));
		const FNorvaLabCardNotes Got =
			Notes(MakeRecord("NorvaSettingsSubsystem", "OnConfirmationEnded", F(Case.Frame), {{"Result", Case.Result}}), Case.bHandled);
		if (!Case.bHandled)
		{
			continue;
		}
		EXPECT_EQ(Got.WhatHappened.ToString(), Case.WhatHappened);
		// A null Saved leaves that text unchecked, while an empty string in a table demands that
		// it is empty. The two must not be swapped when a case is added.
		if (Case.Saved)
		{
			EXPECT_EQ(Got.Saved.ToString(), Case.Saved);
		}
	}
}

TEST_F(NorvaLabSettingsEventNotesTest, EventsWithoutHistoryTellTheirFixedSentences)
{
	struct FCase
	{
		const char* Owner;
		const char* Member;
		TArray<TPair<const char*, FString>> Pins;
		const char* WhatHappened;
		const char* Saved;
	};
	// These rows also fix how odd pins are read. A cue gets one pair of quotes whether or not it
	// came with them, 2.25 is shown with one decimal as 2.2, and a duration that is no number
	// becomes 0. An unknown input method falls back to keyboard and mouse, and an unknown setting
	// tag to "a shared value". The calibration records carry no screen, so the general name
	// replaces a title.
	const FCase Cases[] = {
		{"NorvaSettingsUISubsystem", "OpenSettings", {}, "Player 1's settings screen opened.", ""},
		{"NorvaSettingsSubtitleSubsystem", "QueueSubtitle", {{"Cue", "\"Hello\""}, {"Duration", "2.25"}},
			"Norva's subtitle display shows \"Hello\" for 2.2 s.", ""},
		{"NorvaSettingsSubtitleSubsystem", "QueueSubtitle", {{"Cue", "Hi"}, {"Duration", "soon"}}, "Norva's subtitle display shows \"Hi\" for 0 s.", ""},
		{"NorvaSettingsSubsystem", "OnInputMethodChanged", {{"InputMethod", "ENorvaSettingsCoreInputMethod::Gamepad"}, {"GamepadFamily", "Xbox"}},
			"Prompts follow a Xbox controller now.", "Not saved: prompts follow the device used last."},
		{"NorvaSettingsSubsystem", "OnInputMethodChanged", {{"InputMethod", "touch"}}, "Prompts follow touch now.",
			"Not saved: prompts follow the device used last."},
		{"NorvaSettingsSubsystem", "OnInputMethodChanged", {{"InputMethod", "KeyboardMouse"}}, "Prompts follow keyboard and mouse now.",
			"Not saved: prompts follow the device used last."},
		{"NorvaSettingsSubsystem", "OnInputMethodChanged", {{"InputMethod", "Pen"}}, "Prompts follow keyboard and mouse now.",
			"Not saved: prompts follow the device used last."},
		{"NorvaSettingsSubsystem", "OnSettingsAvailabilityChanged", {}, "Settings, their options or their facts may have changed; no value did.", ""},
		{"NorvaSettingsSubsystem", "OnServerValuesChanged", {}, "The server sent new values for Player 1; rows the server decides now show them.",
			"Not saved: they live on the server and replicate."},
		{"NorvaSettingsSubsystem", "OnProfilesChanged", {}, "Profiles are off: Player 1 keeps one set of values.", ""},
		{"NorvaSettingsSubsystem", "OnControlsChanged", {}, "Player 1's keys are ready.", ""},
		{"NorvaSettingsServerValuesComponent", "OnServerValueChanged", {{"SettingTag", "Test.LabSource.Now"}, {"Value", "Blue"}},
			"The server checked Now (Blue Colour) and keeps it on Player 1's player state.", nullptr},
		{"NorvaSettingsServerValuesComponent", "OnServerValueChanged", {{"SettingTag", "No.Such.Tag"}},
			"The server checked a shared value and keeps it on Player 1's player state.", nullptr},
		{"NorvaSettingsCalibrationScreen", "OnCalibrationEnded", {{"bDone", "TRUE"}}, "The calibration screen kept its values and applied them.",
			"Saved: the screen saves the values it sets."},
		{"NorvaSettingsCalibrationScreen", "OnCalibrationEnded", {{"bDone", "false"}},
			"The calibration screen was cancelled; the values from when it opened are back.", "Not saved: cancelled."},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(FString::Printf(TEXT("%s %s"), Case.Owner, Case.WhatHappened));
		// No change, apply or key batch exists at frame 1. OnControlsChanged therefore tells that
		// the keys are ready instead of listing keys.
		const FNorvaLabCardNotes Got = Notes(MakeRecord(Case.Owner, Case.Member, F(1), Case.Pins));
		EXPECT_EQ(Got.WhatHappened.ToString(), Case.WhatHappened);
		if (Case.Saved)
		{
			EXPECT_EQ(Got.Saved.ToString(), Case.Saved);
		}
	}
	// A record for every player is explained with player 0's subsystem.
	FNorvaLabEventRecord Every = MakeRecord("NorvaSettingsSubsystem", "OnServerValuesChanged", F(1));
	Every.PlayerIndex = INDEX_NONE;
	EXPECT_FALSE(Notes(Every).WhatHappened.IsEmpty());
	// The calls about one setting need a known setting.
	Notes(MakeRecord("NorvaSettingsSubsystem", "GetValue", F(1), {{"SettingTag", "No.Such.Tag"}}), false);
	FNorvaLabCardNotes Definition = Notes(MakeRecord("NorvaSettingsSubsystem", "FindSetting", F(1), {{"SettingTag", "Test.LabSource.Later"}}));
	EXPECT_FALSE(Definition.Definition.IsEmpty());
}

TEST_F(NorvaLabSettingsEventNotesTest, FirstLaunchNotesTellWhetherTheFinishedVersionWasStored)
{
	UNorvaSettingsStorage* Storage = UNorvaSettingsSharedSubsystem::Get(Loop.GetGameInstance())->GetStorage();
	ASSERT_NE(Storage, nullptr);
	const int32 Required = Defaults->Settings->FirstLaunchVersion;
	// The record is made once and read twice. The note looks at the storage when it is asked, so
	// the same record gives different saved texts before and after the version is written.
	const FNorvaLabEventRecord Done = MakeRecord("NorvaSettingsFirstLaunchSubsystem", "OnFirstLaunchDone", F(1));

	// Clearing first makes the missing case independent of what the start of the game stored. The
	// same call at the end removes the version this test wrote.
	FNorvaSettingsFirstLaunchRecord::Reset(Storage);
	FNorvaLabCardNotes Missing = Notes(Done);
	EXPECT_EQ(Missing.WhatHappened.ToString(), "The first-launch screen closed; it shows again only when First Launch Version rises.");
#if WITH_EDITOR
	EXPECT_TRUE(Missing.Saved.ToString().Contains("Play In Editor"));
#else
	EXPECT_EQ(Missing.Saved.ToString(), "Not saved: the finished first-launch version was not stored.") << "no editor in this build";
#endif

	// The stored version equals the required one, and the saved text must name both the key and
	// that number.
	FNorvaSettingsFirstLaunchRecord::WriteVersion(Storage, Required);
	const FString Stored = Notes(Done).Saved.ToString();
	EXPECT_TRUE(Stored.Contains("FirstLaunchVersion")) << Stored;
	EXPECT_TRUE(Stored.Contains(FString::FromInt(Required))) << Stored;
	FNorvaSettingsFirstLaunchRecord::Reset(Storage);
}

TEST_F(NorvaLabSettingsEventNotesTest, ARecordForEveryPlayerIsExplainedForThePlayerWhosePanelShowsIt)
{
	FString Error;
	ULocalPlayer* Second = Loop.GetGameInstance()->CreateLocalPlayer(-1, Error, false);
	ASSERT_NE(Second, nullptr) << *Error;
	FNorvaLabEventRecord Record = MakeRecord("NorvaSettingsUISubsystem", "OpenSettings", 0);
	// INDEX_NONE marks the record as meant for every player, and one call to RecordEvent puts it
	// into the lists of both. Notes gets nothing but the record, so the copy in a list has to
	// carry that player's index for the sentence to say Player 2 in the second round.
	Record.PlayerIndex = INDEX_NONE;
	Events->RecordEvent(Record);
	for (const int32 Index : {0, 1})
	{
		// As the panel of that player asks: with the record from the player's own list.
		const TArray<FNorvaLabEventRecord>& Records = Events->GetRecords(Index);
		ASSERT_EQ(Records.Num(), 1);
		// Indexes start at 0 and the sentence counts players from 1, so index 1 reads as Player 2.
		EXPECT_EQ(Notes(Records[0]).WhatHappened.ToString(), FString::Printf(TEXT("Player %d's settings screen opened."), Index + 1));
	}
}
