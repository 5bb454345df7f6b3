/*
 * Turns a recorded call or event of the settings plugin into the texts of a card: what happened,
 * whether and where the result is saved, or how a setting is defined. FindEventNote looks up an
 * owner class and member name in a table built once, and the entry it returns points to the
 * function that writes the notes. Such a function takes values from the pins of the record, asks
 * Context.Tracks what belonged to the record's frame, and uses the player's view for settings,
 * display names and models. Returning false means that it wrote nothing to OutNotes; a true result
 * may still leave some texts empty.
 */
#include "NorvaLabSettingsEventNotes.h"

#include "NorvaLabSettingsCardSource.h"
#include "NorvaLabSettingsNoteContext.h"
#include "NorvaLabSettingsValueNotes.h"

#include "Bindings/NorvaSettingBinding.h"
#include "Bindings/NorvaSettingEngineDisplayBindings.h"
#include "Calibration/NorvaSettingsCalibrationScreen.h"
#include "Definitions/NorvaSetting.h"
#include "Definitions/NorvaSettingsCollection.h"
#include "Events/NorvaLabCardSource.h"
#include "Events/NorvaLabEventRecord.h"
#include "FirstLaunch/NorvaSettingsFirstLaunchSubsystem.h"
#include "Misc/Paths.h"
#include "Model/NorvaSettingsModel.h"
#include "Model/NorvaSettingsPlayerView.h"
#include "Module/NorvaSettingsProjectSettings.h"
#include "Network/NorvaSettingsServerValues.h"
#include "NorvaSettingsCoreKeyNames.h"
#include "NorvaSettingsUISubsystem.h"
#include "Performance/NorvaSettingsPerformanceSubsystem.h"
#include "Profiles/NorvaSettingsFirstLaunch.h"
#include "Profiles/NorvaSettingsProfiles.h"
#include "Screen/NorvaSettingsScreen.h"
#include "Storage/NorvaSettingsStorage.h"
#include "Subsystems/NorvaSettingsSubsystem.h"
#include "Subtitles/NorvaSettingsSubtitleSubsystem.h"

// Every LOCTEXT key below shares this namespace, so a new text needs a key of its own; the same
// key with a different source text would clash in localization.
#define LOCTEXT_NAMESPACE "NorvaLabSettingsNotes"

namespace
{
namespace Notes = NorvaLabSettingsValueNotes;

// The result is null without a settings subsystem and may be null with one, so each caller tests
// it before dereferencing.
FNorvaSettingsPlayerView* GetView(const FNorvaLabSettingsNoteContext& Context)
{
	return Context.SettingsSubsystem ? Context.SettingsSubsystem->GetPlayerView() : nullptr;
}

UNorvaSetting* FindSettingOfText(const FNorvaSettingsPlayerView& View, const FString& TagText)
{
	// The false argument keeps an unregistered tag from being reported as an error. Text that
	// names no registered tag, or is empty, then gives an invalid tag and so a null setting.
	const FGameplayTag Tag = FGameplayTag::RequestGameplayTag(FName(TagText), false);
	return Tag.IsValid() ? View.FindSetting(Tag) : nullptr;
}

// Gathers what the save texts need to know about one setting. Key points into the config of the
// model that holds the setting and is null if no model does, so use the result at once and don't
// keep it beyond the model's lifetime.
FNorvaLabSettingsSaveContext SaveContextOf(const FNorvaSettingsPlayerView& View, const UNorvaSetting* Setting, const FNorvaLabSettingsNoteContext& Context)
{
	FNorvaLabSettingsSaveContext Save;
	Save.Storage = Context.Storage;
	const FNorvaSettingsModel* Model = View.FindModelForSetting(Setting);
	Save.Key = Model ? &Model->GetConfig().StorageKey : nullptr;
	Save.LocalPlayer = Context.LocalPlayer;
	return Save;
}

FText PlayerNameOf(const FNorvaLabEventRecord& Record) { return Notes::GetPlayerName(Record.PlayerIndex); }

// Gives the file name without its folders, and an empty text for null or for a storage that isn't
// an ini storage.
FText IniFileName(UNorvaSettingsStorage* Storage)
{
	UNorvaSettingsIniStorage* Ini = Cast<UNorvaSettingsIniStorage>(Storage);
	return Ini ? FText::FromString(FPaths::GetCleanFilename(Ini->GetFilePath())) : FText();
}

/** The view's known settings of the tags, in order. */
TArray<UNorvaSetting*> KnownSettings(const FNorvaSettingsPlayerView& View, const TArray<FGameplayTag>& Tags)
{
	TArray<UNorvaSetting*> Settings;
	for (const FGameplayTag& Tag : Tags)
	{
		// Tags the view doesn't know are dropped, so the result can be shorter than Tags and its
		// indices need not match.
		if (UNorvaSetting* Setting = View.FindSetting(Tag))
		{
			Settings.Add(Setting);
		}
	}
	return Settings;
}

// Tells project classes from the plugin's own by the package name. The prefix has no closing
// delimiter, so it covers each module whose name starts with NorvaSettings:
// "/Script/NorvaSettingsUI" is not custom, while "/Script/MyGame" or a Blueprint under "/Game" is.
// A null class counts as not custom.
bool IsCustomPackage(const UClass* Class)
{
	return Class && !Class->GetOutermost()->GetName().StartsWith(TEXT("/Script/NorvaSettings"), ESearchCase::IgnoreCase);
}

// 1
bool NoteOpenSettings(const FNorvaLabEventRecord& Record, const FNorvaLabSettingsNoteContext&, FNorvaLabCardNotes& OutNotes)
{
	OutNotes.WhatHappened = FText::Format(LOCTEXT("SettingsOpened", "{0}'s settings screen opened."), PlayerNameOf(Record));
	return true;
}

// 2
bool NoteQueueSubtitle(const FNorvaLabEventRecord& Record, const FNorvaLabSettingsNoteContext&, FNorvaLabCardNotes& OutNotes)
{
	// The pin holds text, and Atof gives 0 for text that isn't a number. With at most one
	// fractional digit, 2.54 reads as 2.5 and 3.0 as 3.
	const double Duration = FCString::Atof(*Notes::GetPinValue(Record, "Duration"));
	FNumberFormattingOptions Options;
	Options.SetMaximumFractionalDigits(1);
	OutNotes.WhatHappened = FText::Format(LOCTEXT("SubtitleQueued", "Norva's subtitle display shows \"{0}\" for {1} s."),
		FText::FromString(Notes::GetPinValue(Record, "Cue")), FText::AsNumber(Duration, &Options));
	return true;
}

// 3
bool NoteGetValue(const FNorvaLabEventRecord& Record, const FNorvaLabSettingsNoteContext& Context, FNorvaLabCardNotes& OutNotes)
{
	const FNorvaSettingsPlayerView* View = GetView(Context);
	const UNorvaSetting* Setting = View ? FindSettingOfText(*View, Notes::GetPinValue(Record, "SettingTag")) : nullptr;
	// Without a view or a known setting there is nothing to describe, so OutNotes stays untouched.
	if (!Setting)
	{
		return false;
	}
	// The value comes from the ReturnValue pin, so the note tells what this call returned even if
	// the setting has changed since.
	OutNotes.Saved = Notes::DescribeLoaded(*View, Setting, Notes::GetPinValue(Record, "ReturnValue"), SaveContextOf(*View, Setting, Context));
	return true;
}

// 4
bool NoteFindSetting(const FNorvaLabEventRecord& Record, const FNorvaLabSettingsNoteContext& Context, FNorvaLabCardNotes& OutNotes)
{
	const FNorvaSettingsPlayerView* View = GetView(Context);
	const UNorvaSetting* Setting = View ? FindSettingOfText(*View, Notes::GetPinValue(Record, "SettingTag")) : nullptr;
	if (!Setting)
	{
		return false;
	}
	// Fills the definition only; looking a setting up neither changes nor saves a value, so the
	// other texts stay empty.
	Notes::AddDefinitionLines(*View, Setting, OutNotes.Definition);
	return true;
}

// 5
bool NoteSettingChanged(const FNorvaLabEventRecord& Record, const FNorvaLabSettingsNoteContext& Context, FNorvaLabCardNotes& OutNotes)
{
	const FNorvaSettingsPlayerView* View = GetView(Context);
	const UNorvaSetting* Setting = View ? FindSettingOfText(*View, Notes::GetPinValue(Record, "SettingTag")) : nullptr;
	if (!Setting)
	{
		return false;
	}
	// The value of the change itself, taken from the pin. The view might already hold a later one.
	const FString Value = Notes::GetPinValue(Record, "Value");
	const UClass* BindingClass = Setting->GetBinding() ? Setting->GetBinding()->GetClass() : nullptr;
	// Asks the class default object which row class the setting gets, so no screen has to be open.
	const UClass* RowClass = GetDefault<UNorvaSettingsScreen>()->GetRowClassFor(Setting);
	// One custom class is enough for the longer text, which names both the binding that applied
	// the value and the row that draws it. If the plugin supplies both, the text describes the
	// value instead.
	if (IsCustomPackage(BindingClass) || IsCustomPackage(RowClass))
	{
		OutNotes.WhatHappened = FText::Format(LOCTEXT("CustomChange", "{0} is {1}: {2} applied it, and {3} draws its row."), View->GetDisplayName(Setting),
			Notes::GetValueDisplay(*View, Setting, Value), FText::FromString(Notes::GetClassDisplayName(BindingClass)),
			FText::FromString(Notes::GetClassDisplayName(RowClass)));
	}
	else
	{
		OutNotes.WhatHappened = Notes::DescribeValue(*View, Setting, Value, Record.PlayerIndex);
	}
	OutNotes.Saved = Notes::DescribeSaved(*View, Setting, Value, SaveContextOf(*View, Setting, Context));
	return true;
}

// 6
bool NoteSettingsApplied(const FNorvaLabEventRecord& Record, const FNorvaLabSettingsNoteContext& Context, FNorvaLabCardNotes& OutNotes)
{
	const FNorvaSettingsPlayerView* View = GetView(Context);
	if (!View)
	{
		return false;
	}
	// The tags are found by frame number, so the notes stay tied to this apply even when others
	// follow. Without tracks the list is empty.
	const TArray<FGameplayTag> Tags = Context.Tracks ? Context.Tracks->GetAppliedTags(Context.SettingsSubsystem, Record.FrameNumber) : TArray<FGameplayTag>();
	const TArray<UNorvaSetting*> Settings = KnownSettings(*View, Tags);
	// True with no text: the event is handled, but no known setting can be named for it. A missing
	// view above returns false instead.
	if (Settings.IsEmpty())
	{
		return true;
	}
	if (Settings.Num() == 1)
	{
		UNorvaSetting* Setting = Settings[0];
		FString Value;
		// No pin of this event is read for a value, so it comes from the view and is the one in
		// effect when the notes are made.
		View->GetValue(Setting, Value);
		OutNotes.WhatHappened = FText::Format(
			LOCTEXT("AppliedOne", "Applied 1 change: {0}. {1}"), View->GetDisplayName(Setting), Notes::DescribeEffect(*View, Setting, Value));
		OutNotes.Saved = Notes::DescribeSaved(*View, Setting, Value, SaveContextOf(*View, Setting, Context));
		return true;
	}
	OutNotes.WhatHappened =
		FText::Format(LOCTEXT("AppliedMany", "Applied {0} changes: {1}."), FText::AsNumber(Settings.Num()), NorvaLabSettings::JoinSettingNames(*View, Settings));
	// What this apply left awaiting the answer, as it was then: the confirmation may have ended since.
	const TArray<FNorvaSettingsAwaitingConfirmation> Entries =
		Context.Tracks ? Context.Tracks->GetAwaitingStartedAt(Context.SettingsSubsystem, Record.FrameNumber) : TArray<FNorvaSettingsAwaitingConfirmation>();
	TArray<UNorvaSetting*> Awaiting;
	// Keeps the settings that this apply changed and that also await an answer, matched by tag and
	// in the order of Settings. If A, B and C were applied and only B has an entry, Awaiting holds
	// just B.
	for (UNorvaSetting* Setting : Settings)
	{
		if (Entries.ContainsByPredicate([Setting](const FNorvaSettingsAwaitingConfirmation& Entry) { return Entry.SettingTag == Setting->Tag; }))
		{
			Awaiting.Add(Setting);
		}
	}
	if (!Awaiting.IsEmpty())
	{
		// The plural argument only picks words and prints no number: one setting gives "B waits
		// for the player to keep it", two give "A, B wait for the player to keep them".
		OutNotes.Saved = FText::Format(LOCTEXT("SavedAfterAnswer",
										   "Not saved yet: {0} {1}|plural(one=waits,other=wait) for the player to keep {1}|plural(one=it,other=them)."),
			NorvaLabSettings::JoinSettingNames(*View, Awaiting), Awaiting.Num());
	}
	else
	{
		OutNotes.Saved = Notes::DescribeSavedFirstAndMore(*View, Settings, Context);
	}
	return true;
}

// 7
bool NoteConfirmationStarted(const FNorvaLabEventRecord& Record, const FNorvaLabSettingsNoteContext& Context, FNorvaLabCardNotes& OutNotes)
{
	const FNorvaSettingsPlayerView* View = GetView(Context);
	if (!View)
	{
		return false;
	}
	// The snapshot of this confirmation's start, not the list as it is by the time the notes are read.
	const TArray<FNorvaSettingsAwaitingConfirmation> Entries =
		Context.Tracks ? Context.Tracks->GetAwaitingStartedAt(Context.SettingsSubsystem, Record.FrameNumber) : TArray<FNorvaSettingsAwaitingConfirmation>();
	TArray<UNorvaSetting*> Settings;
	// Runs parallel to Settings: index i in both arrays is the same setting, so add to both or to
	// neither. The pointers refer to elements of Entries, which must stay unchanged while they are
	// in use.
	TArray<const FNorvaSettingsAwaitingConfirmation*> SettingEntries;
	for (const FNorvaSettingsAwaitingConfirmation& Entry : Entries)
	{
		if (UNorvaSetting* Setting = View->FindSetting(Entry.SettingTag))
		{
			Settings.Add(Setting);
			SettingEntries.Add(&Entry);
		}
	}
	if (Settings.Num() == 1)
	{
		// Both values come from the snapshot entry. For a change from 60 to 120 the text says that
		// the setting is set to 120 and that 60 comes back unless the player keeps it.
		OutNotes.WhatHappened = FText::Format(LOCTEXT("ConfirmOne", "{0} set to {1}; {2} comes back unless the player keeps it."),
			View->GetDisplayName(Settings[0]), Notes::GetValueDisplay(*View, Settings[0], SettingEntries[0]->NewValue),
			Notes::GetValueDisplay(*View, Settings[0], SettingEntries[0]->PreviousValue));
	}
	else if (Settings.IsEmpty())
	{
		// Reached without tracks, without entries for the frame, or when the view knows none of
		// their tags.
		OutNotes.WhatHappened = LOCTEXT("ConfirmNone", "New values wait for the player's answer.");
	}
	else
	{
		OutNotes.WhatHappened = FText::Format(LOCTEXT("ConfirmMany", "{0} took effect; their values from before come back unless the player keeps them."),
			NorvaLabSettings::JoinSettingNames(*View, Settings));
	}
	UNorvaSettingsIniStorage* Ini = Cast<UNorvaSettingsIniStorage>(Context.Storage);
	// Looks for the first entry whose binding reports that its value is saved elsewhere. Only with
	// an ini storage can the note quote a section and line, and the return after the first match
	// keeps it to one line.
	for (const FNorvaSettingsAwaitingConfirmation& Entry : Entries)
	{
		const UNorvaSetting* Setting = View->FindSetting(Entry.SettingTag);
		const FNorvaSettingsModel* Model = Setting ? View->FindModelForSetting(Setting) : nullptr;
		const UNorvaSettingBinding* Binding = Setting ? Setting->GetBinding() : nullptr;
		if (Ini && Model && Binding && Binding->IsSavedElsewhere())
		{
			// The quoted line holds the previous value, not the new one, and its section is the
			// unconfirmed form of the model's storage key. For a change from 60 to 120 it ends in
			// "=60".
			OutNotes.Saved = FText::Format(LOCTEXT("SavedUnconfirmed", "Saved to {0}: [{1}] {2}={3}"), IniFileName(Ini),
				FText::FromString(Model->GetConfig().StorageKey.ToUnconfirmed().GetSectionName()), FText::FromString(Entry.SettingTag.ToString()),
				FText::FromString(Entry.PreviousValue));
			return true;
		}
	}
	OutNotes.Saved = LOCTEXT("ConfirmNotSaved", "Not saved yet: the new values wait for the player's answer.");
	return true;
}

// 8
bool NoteConfirmationEnded(const FNorvaLabEventRecord& Record, const FNorvaLabSettingsNoteContext& Context, FNorvaLabCardNotes& OutNotes)
{
	const FString Result = Notes::GetEnumValueName(Notes::GetPinValue(Record, "Result"));
	auto Is = [&Result](const TCHAR* Name) { return Result.Equals(Name, ESearchCase::IgnoreCase); };
	// Handled before the other results because its texts need neither the view nor the entries:
	// the values are still undecided.
	if (Is(TEXT("Superseded")))
	{
		OutNotes.WhatHappened =
			LOCTEXT("EndSuperseded", "Another player applied Shared changes first; that player's answer now decides these values too.");
		OutNotes.Saved = LOCTEXT("EndSavedSuperseded", "Not saved yet: the other player's answer decides.");
		return true;
	}
	// Any other result name, an empty one included, is refused before a text is written. The final
	// else branches below rely on this filter.
	if (!Is(TEXT("Confirmed")) && !Is(TEXT("Reverted")) && !Is(TEXT("TimedOut")) && !Is(TEXT("Cancelled")))
	{
		return false;
	}
	const FNorvaSettingsPlayerView* View = GetView(Context);
	// Asks for what was awaiting at the frame of the end event. The start frame, which
	// GetAwaitingStartedAt takes, isn't known from this record.
	const TArray<FNorvaSettingsAwaitingConfirmation> Entries =
		Context.Tracks ? Context.Tracks->GetAwaitingAt(Context.SettingsSubsystem, Record.FrameNumber) : TArray<FNorvaSettingsAwaitingConfirmation>();
	TArray<UNorvaSetting*> Settings;
	TArray<const FNorvaSettingsAwaitingConfirmation*> SettingEntries;
	for (const FNorvaSettingsAwaitingConfirmation& Entry : Entries)
	{
		// The view may be null here, and then nothing is added. A non-empty Settings therefore
		// proves that View is valid, which the code after the empty case depends on.
		if (UNorvaSetting* Setting = View ? View->FindSetting(Entry.SettingTag) : nullptr)
		{
			Settings.Add(Setting);
			SettingEntries.Add(&Entry);
		}
	}
	const FText SavedBack = LOCTEXT("EndSavedBack", "Saved: the values from before are the ones the next start uses.");
	// With no setting to name, each result gets a general text that needs no view.
	if (Settings.IsEmpty())
	{
		if (Is(TEXT("Confirmed")))
		{
			OutNotes.WhatHappened = LOCTEXT("EndConfirmed", "The player kept the new values.");
			OutNotes.Saved = LOCTEXT("EndSavedKept", "Saved: the kept values are the ones the next start uses.");
		}
		else if (Is(TEXT("Reverted")))
		{
			OutNotes.WhatHappened = LOCTEXT("EndReverted", "The player went back: the values from before are in effect again.");
			OutNotes.Saved = SavedBack;
		}
		else if (Is(TEXT("TimedOut")))
		{
			OutNotes.WhatHappened = LOCTEXT("EndTimedOut", "No answer in time: the values from before are in effect again.");
			OutNotes.Saved = SavedBack;
		}
		else
		{
			OutNotes.WhatHappened =
				LOCTEXT("EndCancelled", "The player or the game went away before an answer: the values from before are in effect again.");
			OutNotes.Saved = SavedBack;
		}
		return true;
	}
	if (Is(TEXT("Confirmed")))
	{
		// A kept setting shows NewValue, while one that goes back shows PreviousValue further
		// down. After a change from 60 to 120 that is "kept: 120" here and "set back to 60" there.
		OutNotes.WhatHappened = Settings.Num() == 1
									? FText::Format(LOCTEXT("KeptOne", "{0} kept: {1}."), View->GetDisplayName(Settings[0]),
										  Notes::GetValueDisplay(*View, Settings[0], SettingEntries[0]->NewValue))
									: FText::Format(LOCTEXT("KeptMany", "Kept: {0}."), NorvaLabSettings::JoinSettingNames(*View, Settings));
		OutNotes.Saved = Notes::DescribeSavedFirstAndMore(*View, Settings, Context);
		return true;
	}
	// Confirmed has returned by now, so the three remaining results share this sentence and differ
	// only in the reason put before it and in the saved text.
	const FText Back = Settings.Num() == 1 ? FText::Format(LOCTEXT("BackOne", "{0} set back to {1}."), View->GetDisplayName(Settings[0]),
												 Notes::GetValueDisplay(*View, Settings[0], SettingEntries[0]->PreviousValue))
										   : FText::Format(LOCTEXT("BackMany", "Set back: {0}."), NorvaLabSettings::JoinSettingNames(*View, Settings));
	if (Is(TEXT("TimedOut")))
	{
		OutNotes.WhatHappened = FText::Format(LOCTEXT("BackTimedOut", "No answer in time. {0}"), Back);
		OutNotes.Saved = LOCTEXT("NotSavedTimedOut", "Not saved: no answer in time; the previous value stays.");
	}
	else if (Is(TEXT("Cancelled")))
	{
		OutNotes.WhatHappened = FText::Format(LOCTEXT("BackCancelled", "The player or the game went away before an answer. {0}"), Back);
		OutNotes.Saved = LOCTEXT("NotSavedCancelled", "Not saved: cancelled; the previous value stays.");
	}
	else
	{
		// Only Reverted gets here. The player chose it, so the sentence needs no reason in front.
		OutNotes.WhatHappened = Back;
		OutNotes.Saved = LOCTEXT("NotSavedReverted", "Not saved: reverted; the previous value stays.");
	}
	return true;
}

// 9
bool NoteControlsChanged(const FNorvaLabEventRecord& Record, const FNorvaLabSettingsNoteContext& Context, FNorvaLabCardNotes& OutNotes)
{
	const TArray<FNorvaLabSettingsKeyChange> Changes =
		Context.Tracks ? Context.Tracks->GetKeyChanges(Context.SettingsSubsystem, Record.FrameNumber) : TArray<FNorvaLabSettingsKeyChange>();
	// No recorded key change for this frame means there is no action to name, so the note only
	// says that the keys are ready and leaves Saved empty.
	if (Changes.IsEmpty())
	{
		OutNotes.WhatHappened = FText::Format(LOCTEXT("KeysReady", "{0}'s keys are ready."), PlayerNameOf(Record));
		return true;
	}
	// The spoken name of a gamepad key depends on the controller family; Generic stands in when
	// there is no subsystem to ask.
	const ENorvaSettingsCoreGamepadFamily Family =
		Context.SettingsSubsystem ? Context.SettingsSubsystem->GetGamepadFamily() : ENorvaSettingsCoreGamepadFamily::Generic;
	const FString Separator = LOCTEXT("KeySeparator", ", ").ToString();
	FString Lines;
	for (int32 Index = 0; Index < Changes.Num(); ++Index)
	{
		const FText KeyName = NorvaSettingsCore::GetSpokenKeyName(Changes[Index].Key, Family);
		if (Index > 0)
		{
			Lines += Separator;
		}
		// Only the first part says "now", so that the parts read as one sentence: "Jump now uses
		// Space Bar, Crouch uses C". The KeysChanged format adds the full stop.
		Lines += (Index == 0 ? FText::Format(LOCTEXT("KeyNow", "{0} now uses {1}"), Changes[Index].DisplayName, KeyName)
							 : FText::Format(LOCTEXT("KeyAlso", "{0} uses {1}"), Changes[Index].DisplayName, KeyName))
					 .ToString();
	}
	OutNotes.WhatHappened = FText::Format(LOCTEXT("KeysChanged", "{0}."), FText::FromString(Lines));
	OutNotes.Saved = Notes::DescribeKeysSaved(Context.LocalPlayer);
	return true;
}

// 10
bool NoteInputMethodChanged(const FNorvaLabEventRecord& Record, const FNorvaLabSettingsNoteContext&, FNorvaLabCardNotes& OutNotes)
{
	const FString Method = Notes::GetPinValue(Record, "InputMethod");
	// Keyboard and mouse is the default, so an empty or unfamiliar method name ends up here too.
	FText Device = LOCTEXT("DeviceKeyboard", "keyboard and mouse");
	// Testing the end of the text accepts both a bare "Gamepad" and one with an enum name and "::"
	// in front.
	if (Method.EndsWith(TEXT("Gamepad"), ESearchCase::IgnoreCase))
	{
		Device = FText::Format(LOCTEXT("DevicePad", "a {0} controller"), FText::FromString(Notes::GetPinValue(Record, "GamepadFamily")));
	}
	else if (Method.EndsWith(TEXT("Touch"), ESearchCase::IgnoreCase))
	{
		Device = LOCTEXT("DeviceTouch", "touch");
	}
	// Device is a phrase that fits into the sentence, article included, so a new device text must
	// read well after "follow".
	OutNotes.WhatHappened = FText::Format(LOCTEXT("InputMethod", "Prompts follow {0} now."), Device);
	OutNotes.Saved = LOCTEXT("InputMethodSaved", "Not saved: prompts follow the device used last.");
	return true;
}

// 11
bool NoteAvailability(const FNorvaLabEventRecord&, const FNorvaLabSettingsNoteContext&, FNorvaLabCardNotes& OutNotes)
{
	OutNotes.WhatHappened = LOCTEXT("Availability", "Settings, their options or their facts may have changed; no value did.");
	return true;
}

// 12
bool NoteServerValues(const FNorvaLabEventRecord& Record, const FNorvaLabSettingsNoteContext&, FNorvaLabCardNotes& OutNotes)
{
	OutNotes.WhatHappened =
		FText::Format(LOCTEXT("ServerValues", "The server sent new values for {0}; rows the server decides now show them."), PlayerNameOf(Record));
	OutNotes.Saved = LOCTEXT("ServerValuesSaved", "Not saved: they live on the server and replicate.");
	return true;
}

// 13
bool NoteProfilesChanged(const FNorvaLabEventRecord& Record, const FNorvaLabSettingsNoteContext& Context, FNorvaLabCardNotes& OutNotes)
{
	const UNorvaSettingsSubsystem* Settings = Context.SettingsSubsystem;
	const FNorvaSettingsModel* PlayerModel = Settings ? Settings->GetPlayerModel() : nullptr;
	// The player model is required as well as enabled profiles, because its storage key is needed
	// for the saved text below.
	if (!Settings || !Settings->AreProfilesEnabled() || !PlayerModel)
	{
		OutNotes.WhatHappened = FText::Format(LOCTEXT("ProfilesOff", "Profiles are off: {0} keeps one set of values."), PlayerNameOf(Record));
		return true;
	}
	const FNorvaSettingsProfileInfo Active = Settings->GetActiveProfile();
	const int32 Changed = Context.Tracks ? Context.Tracks->CountChangedAt(Settings, Record.FrameNumber) : 0;
	// The first {1} prints the number and the second only picks the word: 1 gives "1 setting
	// changed", 3 gives "3 settings changed".
	OutNotes.WhatHappened =
		Changed > 0 ? FText::Format(LOCTEXT("ProfileSwitched", "Profile \"{0}\" is active; {1} {1}|plural(one=setting,other=settings) changed."),
						  Active.Name, Changed)
					: FText::Format(LOCTEXT("ProfileActive", "Profile \"{0}\" is active; no value changed."), Active.Name);
	// The active profile's id is described under the meta form of the player's storage key, not
	// under the key that holds the setting values.
	OutNotes.Saved = Notes::DescribeStorage(Context.Storage, PlayerModel->GetConfig().StorageKey.ToMeta(), TEXT("Profile"), Active.Id.ToString());
	return true;
}

// 14
bool NoteServerValueChanged(const FNorvaLabEventRecord& Record, const FNorvaLabSettingsNoteContext& Context, FNorvaLabCardNotes& OutNotes)
{
	const FNorvaSettingsPlayerView* View = GetView(Context);
	const UNorvaSetting* Setting = View ? FindSettingOfText(*View, Notes::GetPinValue(Record, "SettingTag")) : nullptr;
	// Unlike in NoteSettingChanged, an unknown setting doesn't end the note: that the server
	// checked a value can be told without its name.
	OutNotes.WhatHappened = Setting ? FText::Format(LOCTEXT("ServerValue", "The server checked {0} ({1}) and keeps it on {2}'s player state."),
										  View->GetDisplayName(Setting), Notes::GetValueDisplay(*View, Setting, Notes::GetPinValue(Record, "Value")),
										  PlayerNameOf(Record))
									: FText::Format(LOCTEXT("ServerValueUnknown", "The server checked a shared value and keeps it on {0}'s player state."),
										  PlayerNameOf(Record));
	// The file can be named only for an ini storage. IniFileName gives an empty text for others,
	// which would leave a gap in the sentence.
	OutNotes.Saved = Context.Storage && Context.Storage->IsA<UNorvaSettingsIniStorage>()
						 ? FText::Format(LOCTEXT("ServerValueSavedIni", "Not saved: the player state replicates it; the player's own value stays in {0}."),
							   IniFileName(Context.Storage))
						 : LOCTEXT("ServerValueSaved", "Not saved: the player state replicates it; the player's own value stays where Norva Settings keeps it.");
	return true;
}

// 15
bool NoteOverlayLevel(const FNorvaLabEventRecord& Record, const FNorvaLabSettingsNoteContext& Context, FNorvaLabCardNotes& OutNotes)
{
	const FString Level = Notes::GetEnumValueName(Notes::GetPinValue(Record, "Level"));
	const FNorvaSettingsPlayerView* View = GetView(Context);
	const UNorvaSettingsCollection* Collection = View ? View->GetCollection() : nullptr;
	UNorvaSetting* Overlay = nullptr;
	// Finds the overlay setting by the type of its binding, derived types included, so the note
	// doesn't depend on a tag. The first match wins, and without a collection the loop runs over
	// an empty array.
	for (UNorvaSetting* Setting : Collection ? Collection->GetAllSettings() : TArray<UNorvaSetting*>())
	{
		if (Setting->GetBinding() && Setting->GetBinding()->IsA<UNorvaSettingPerformanceOverlayBinding>())
		{
			Overlay = Setting;
			break;
		}
	}
	// Without such a setting there are no option names to show, so the level's own name is split
	// into words: "FrameTime" becomes "Frame Time".
	const FText LevelText = Overlay ? Notes::GetValueDisplay(*View, Overlay, Level) : FText::FromString(FName::NameToDisplayString(Level, false));
	// Compares the raw level name, not LevelText, because the display text can be translated or
	// worded differently.
	OutNotes.WhatHappened = Level.Equals(TEXT("Off"), ESearchCase::IgnoreCase)
								? LOCTEXT("OverlayOff", "The performance overlay is off.")
								: FText::Format(LOCTEXT("OverlayShows", "The performance overlay now shows {0}."), LevelText);
	// Overlay can only be set when View is valid, so dereferencing the view here needs no further
	// test.
	OutNotes.Saved = Overlay ? Notes::DescribeSaved(*View, Overlay, Level, SaveContextOf(*View, Overlay, Context))
							 : LOCTEXT("OverlayNotSaved", "Not saved: no setting of the collection keeps the overlay level.");
	return true;
}

// 16
bool NoteFirstLaunchDone(const FNorvaLabEventRecord&, const FNorvaLabSettingsNoteContext& Context, FNorvaLabCardNotes& OutNotes)
{
	OutNotes.WhatHappened = LOCTEXT("FirstLaunchDone", "The first-launch screen closed; it shows again only when First Launch Version rises.");
	const int32 Version = Context.Storage ? FNorvaSettingsFirstLaunchRecord::ReadVersion(Context.Storage) : 0;
	// A stored version below the project's means that this finish was not stored. With a project
	// version of 2, a stored 1 takes this branch, while a stored 2 goes on to the text below.
	// Without a storage the test is skipped.
	if (Context.Storage && Version < UNorvaSettingsProjectSettings::Get()->FirstLaunchVersion)
	{
		// Only an editor build plays in the editor; a game that did not store the version says just that.
#if WITH_EDITOR
		OutNotes.Saved = LOCTEXT("FirstLaunchNotSaved", "Not saved: Play In Editor keeps no finished version, so First Launch In Editor decides when the screen opens.");
#else
		OutNotes.Saved = LOCTEXT("FirstLaunchVersionNotStored", "Not saved: the finished first-launch version was not stored.");
#endif
		return true;
	}
	// Uses the meta form of a default-constructed key, not that of the player model's key as
	// NoteProfilesChanged does.
	OutNotes.Saved = Notes::DescribeStorage(Context.Storage, FNorvaSettingsStorageKey().ToMeta(), TEXT("FirstLaunchVersion"), FString::FromInt(Version));
	return true;
}

// 17
bool NoteCalibrationEnded(const FNorvaLabEventRecord& Record, const FNorvaLabSettingsNoteContext& Context, FNorvaLabCardNotes& OutNotes)
{
	// The entry is looked up by the object that raised the event and supplies the screen's title
	// and the tags of its settings. It may be missing, so both uses below have a fallback.
	const FNorvaLabSettingsCalibrationEntry* Entry = Context.Tracks ? Context.Tracks->FindCalibrationEntry(Record.Source.Get()) : nullptr;
	const FText Title = Entry && !Entry->Title.IsEmpty() ? Entry->Title : LOCTEXT("CalibrationScreen", "The calibration screen");
	// Anything but "true" counts as cancelled, including a missing or empty pin text.
	if (!Notes::GetPinValue(Record, "bDone").Equals(TEXT("true"), ESearchCase::IgnoreCase))
	{
		OutNotes.WhatHappened = FText::Format(LOCTEXT("CalibrationCancelled", "{0} was cancelled; the values from when it opened are back."), Title);
		OutNotes.Saved = LOCTEXT("CalibrationNotSaved", "Not saved: cancelled.");
		return true;
	}
	OutNotes.WhatHappened = FText::Format(LOCTEXT("CalibrationDone", "{0} kept its values and applied them."), Title);
	const FNorvaSettingsPlayerView* View = GetView(Context);
	// Needs both the view and the entry. A non-empty list therefore proves that View is valid for
	// the call below.
	const TArray<UNorvaSetting*> Settings = View && Entry ? KnownSettings(*View, Entry->Tags) : TArray<UNorvaSetting*>();
	OutNotes.Saved = !Settings.IsEmpty() ? Notes::DescribeSavedFirstAndMore(*View, Settings, Context)
										 : LOCTEXT("CalibrationSaved", "Saved: the screen saves the values it sets.");
	return true;
}

// Ties each owner class and member name to its function. The class names come from StaticClass, so
// a renamed class fails to compile here, but the member names are plain strings: after renaming a
// function or delegate, change its row too, or the lookup no longer finds it. A new note function
// has no effect until it has a row.
TArray<FNorvaLabSettingsEventNote> BuildTable()
{
	const FName Settings = UNorvaSettingsSubsystem::StaticClass()->GetFName();
	return {
		{UNorvaSettingsUISubsystem::StaticClass()->GetFName(), "OpenSettings", &NoteOpenSettings},
		{UNorvaSettingsSubtitleSubsystem::StaticClass()->GetFName(), "QueueSubtitle", &NoteQueueSubtitle},
		{Settings, "GetValue", &NoteGetValue},
		{Settings, "FindSetting", &NoteFindSetting},
		{Settings, "OnSettingChanged", &NoteSettingChanged},
		{Settings, "OnSettingsApplied", &NoteSettingsApplied},
		{Settings, "OnConfirmationStarted", &NoteConfirmationStarted},
		{Settings, "OnConfirmationEnded", &NoteConfirmationEnded},
		{Settings, "OnControlsChanged", &NoteControlsChanged},
		{Settings, "OnInputMethodChanged", &NoteInputMethodChanged},
		{Settings, "OnSettingsAvailabilityChanged", &NoteAvailability},
		{Settings, "OnServerValuesChanged", &NoteServerValues},
		{Settings, "OnProfilesChanged", &NoteProfilesChanged},
		{UNorvaSettingsServerValuesComponent::StaticClass()->GetFName(), "OnServerValueChanged", &NoteServerValueChanged},
		{UNorvaSettingsPerformanceSubsystem::StaticClass()->GetFName(), "OnOverlayLevelChanged", &NoteOverlayLevel},
		{UNorvaSettingsFirstLaunchSubsystem::StaticClass()->GetFName(), "OnFirstLaunchDone", &NoteFirstLaunchDone},
		{UNorvaSettingsCalibrationScreen::StaticClass()->GetFName(), "OnCalibrationEnded", &NoteCalibrationEnded},
	};
}
} // namespace

namespace NorvaLabSettings
{
// Returns null for a pair without a row. Both names must match, since a member name alone doesn't
// say which class it belongs to.
const FNorvaLabSettingsEventNote* FindEventNote(FName Owner, FName Member)
{
	// Built on the first call, not at program start, because BuildTable needs the classes'
	// StaticClass. The table is never changed afterwards, so the returned pointers stay valid for
	// as long as it lives.
	static const TArray<FNorvaLabSettingsEventNote> Table = BuildTable();
	return Table.FindByPredicate([Owner, Member](const FNorvaLabSettingsEventNote& Entry) { return Entry.Owner == Owner && Entry.Member == Member; });
}

// Lists the display names in the order given, such as "Brightness, Contrast". An empty array gives
// an empty text, so callers check for that case before they build a sentence around the result.
FText JoinSettingNames(const FNorvaSettingsPlayerView& View, const TArray<UNorvaSetting*>& Settings)
{
	const FString Separator = LOCTEXT("ListSeparator", ", ").ToString();
	FString Joined;
	for (const UNorvaSetting* Setting : Settings)
	{
		// Tests the text so far, not an index, so no separator comes first even if the leading
		// names are empty.
		if (!Joined.IsEmpty())
		{
			Joined += Separator;
		}
		Joined += View.GetDisplayName(Setting).ToString();
	}
	return FText::FromString(Joined);
}
} // namespace NorvaLabSettings

#undef LOCTEXT_NAMESPACE
