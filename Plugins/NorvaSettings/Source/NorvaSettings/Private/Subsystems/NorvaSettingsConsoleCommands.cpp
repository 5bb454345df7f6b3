// The norva.settings. console commands: one local player's settings driven
// from the game's console through the same operations the screens use.
// Every answer is a line on the output device that ran the command.

#include "Subsystems/NorvaSettingsConsoleCommandsPrivate.h"

#include "Engine/GameInstance.h"
#include "Engine/LocalPlayer.h"
#include "Engine/World.h"
#include "HAL/IConsoleManager.h"
#include "Misc/OutputDevice.h"
#include "Definitions/NorvaSetting.h"
#include "Definitions/NorvaSettingsCollection.h"
#include "Profiles/NorvaSettingsFirstLaunch.h"
#include "Model/NorvaSettingsModel.h"
#include "Model/NorvaSettingsPlayerView.h"
#include "Subsystems/NorvaSettingsSharedSubsystem.h"
#include "Subsystems/NorvaSettingsSubsystem.h"

namespace NorvaSettingsConsole
{
// On Bad, Args has already lost the refused argument and the player arguments behind it, and
// OutIndex may hold the number of one of those, so the caller should use neither. With no player
// argument OutIndex stays as the caller set it.
EPlayerArgument TakePlayerArgument(TArray<FString>& Args, int32& OutIndex, FString& OutBadArgument)
{
	static const FString Prefix = TEXT("player=");
	EPlayerArgument Result = EPlayerArgument::None;
	// Going backwards keeps the indices still to visit valid after RemoveAt, and lets the
	// frontmost argument write OutIndex last: "player=1 x player=2" leaves Args as "x" and
	// OutIndex as 1.
	for (int32 Index = Args.Num() - 1; Index >= 0; --Index)
	{
		// A copy, because RemoveAt destroys the element while the text is still needed for parsing
		// and for OutBadArgument.
		const FString Argument = Args[Index];
		if (!Argument.StartsWith(Prefix, ESearchCase::IgnoreCase))
		{
			continue;
		}
		Args.RemoveAt(Index);
		const FString Text = Argument.RightChop(Prefix.Len());
		// The sign and the leading digits (saturating); a number past int32 names no player and is refused.
		const int64 Value = Text.IsNumeric() ? FCString::Atoi64(*Text) : MAX_int64;
		// Text that is not numeric was mapped to MAX_int64 above, so this one test refuses it
		// together with numbers that are too large. A negative number such as -1 passes here and
		// is turned down by the range check in RunForPlayer.
		if (Value > MAX_int32 || Value < MIN_int32)
		{
			OutBadArgument = Argument;
			return EPlayerArgument::Bad;
		}
		OutIndex = int32(Value);
		Result = EPlayerArgument::Index;
	}
	return Result;
}
} // namespace NorvaSettingsConsole

namespace
{
using namespace NorvaSettingsConsole;

// Puts the arguments from First onwards back together with single spaces, so a value or name of
// several words needs no quotes: {"Tag", "A", "B"} from 1 gives "A B". A First at or past the end
// gives an empty text.
FString JoinArguments(const TArray<FString>& Args, int32 First)
{
	FString Joined;
	for (int32 Index = First; Index < Args.Num(); ++Index)
	{
		Joined += (Index > First ? " " : "") + Args[Index];
	}
	return Joined;
}

const char* ApplyModeName(ENorvaSettingApplyMode Mode)
{
	switch (Mode)
	{
	case ENorvaSettingApplyMode::Immediate: return "Immediate";
	case ENorvaSettingApplyMode::OnApply: return "OnApply";
	case ENorvaSettingApplyMode::RequiresRestart: return "RequiresRestart";
	}
	// Reached only by a value outside the three enumerators, since each case above returns.
	return "Immediate";
}

const char* ScopeName(ENorvaSettingScope Scope) { return Scope == ENorvaSettingScope::PerPlayer ? "PerPlayer" : "Shared"; }

FString ConfirmWithin(float Seconds)
{
	return FString::Printf(TEXT("Confirm within %.0f s with norva.settings.confirm, or norva.settings.revert."), double(Seconds));
}

using FPlayerCommand = void (*)(UNorvaSettingsSubsystem& Subsystem, FNorvaSettingsPlayerView& View, const TArray<FString>& Args, FOutputDevice& Ar);

/** Finds the player the arguments name and runs the command for it, or prints why not. */
void RunForPlayer(const TArray<FString>& InArgs, UWorld* World, FOutputDevice& Ar, FPlayerCommand Command)
{
	// Works on a copy because the player argument has to be gone before the command runs: the
	// commands read their own arguments by position, and ResetCommand takes all that is left as a
	// category name.
	TArray<FString> Args = InArgs;
	// Stays 0, the first player, when no player argument is given.
	int32 PlayerIndex = 0;
	FString Bad;
	if (TakePlayerArgument(Args, PlayerIndex, Bad) == EPlayerArgument::Bad)
	{
		Ar.Log("norva.settings: '" + Bad + "' is not a player index; write player=0 for the first player.");
		return;
	}
	// The world can be null, and a world without a game instance has no local players, so both end
	// in the same message.
	UGameInstance* GameInstance = World ? World->GetGameInstance() : nullptr;
	if (!GameInstance)
	{
		Ar.Log("norva.settings: no game runs in this world. Start Play In Editor or the game, then use the game's console.");
		return;
	}
	// The range is checked before the lookup, so a negative index or one past the last player gets
	// the message below. With two players, 0 and 1 pass and 2 is refused.
	ULocalPlayer* Player = PlayerIndex >= 0 && PlayerIndex < GameInstance->GetNumLocalPlayers() ? GameInstance->GetLocalPlayerByIndex(PlayerIndex) : nullptr;
	if (!Player)
	{
		Ar.Log(FString::Printf(TEXT("norva.settings: there is no local player %d (this game instance has %d)."), PlayerIndex,
			GameInstance->GetNumLocalPlayers()));
		return;
	}
	UNorvaSettingsSubsystem* Subsystem = UNorvaSettingsSubsystem::Get(Player);
	// A missing subsystem also leaves View null, so the single test below covers both cases and
	// makes the two dereferences in the command call valid.
	FNorvaSettingsPlayerView* View = Subsystem ? Subsystem->GetPlayerView() : nullptr;
	if (!View)
	{
		Ar.Log(FString::Printf(TEXT("norva.settings: the settings of local player %d are not ready."), PlayerIndex));
		return;
	}
	Command(*Subsystem, *View, Args, Ar);
}

void SetCommand(UNorvaSettingsSubsystem& Subsystem, FNorvaSettingsPlayerView& View, const TArray<FString>& Args, FOutputDevice& Ar)
{
	if (Args.Num() < 2)
	{
		Ar.Log("Usage: norva.settings.set <Tag> <Value> [player=N]");
		return;
	}
	// The false argument makes an unknown tag name come back as an invalid tag instead of an
	// error, so a typing mistake in the console ends in the message below.
	const FGameplayTag Tag = FGameplayTag::RequestGameplayTag(FName(*Args[0]), false);
	const UNorvaSetting* Setting = Tag.IsValid() ? View.FindSetting(Tag) : nullptr;
	if (!Setting)
	{
		Ar.Log("norva.settings.set: no setting with the tag " + Args[0] + " (norva.settings.dump lists them).");
		return;
	}
	// All that follows the tag is the value, so option text with spaces arrives whole.
	const FString Value = JoinArguments(Args, 1);
	if (!View.SetValue(Setting, Value))
	{
		Ar.Log("norva.settings.set: '" + Value + "' is not a valid value for " + Args[0] + " (a " + Setting->GetKindName().ToString() + ").");
		return;
	}
	// Shows the value read back through the subsystem, not the text that was typed. The note about
	// apply is added for OnApply and RequiresRestart alike, as both differ from Immediate.
	Ar.Log(Tag.GetTagName().ToString() + " = " + Subsystem.GetValue(Tag) +
		   (Setting->ApplyMode != ENorvaSettingApplyMode::Immediate ? " (waits for norva.settings.apply)" : ""));
}

void ApplyCommand(UNorvaSettingsSubsystem&, FNorvaSettingsPlayerView& View, const TArray<FString>&, FOutputDevice& Ar)
{
	// True means that a confirmation countdown has started, so its remaining time can be read
	// straight away. False is not handled as a failure: the answer is still "Applied.", with the
	// restart note if one is required after the call.
	if (View.ApplySettings())
	{
		Ar.Log(FString::Printf(TEXT("Applied. Confirm within %.0f s with norva.settings.confirm, or norva.settings.revert."), View.GetConfirmationSecondsRemaining()));
		return;
	}
	Ar.Log(View.IsRestartRequired() ? "Applied. Some values take effect after a restart." : "Applied.");
}

void ConfirmCommand(UNorvaSettingsSubsystem&, FNorvaSettingsPlayerView& View, const TArray<FString>&, FOutputDevice& Ar)
{
	// The call does the work and also reports whether anything was waiting, so no separate
	// IsConfirmationPending test is made first. RevertCommand follows the same pattern.
	Ar.Log(View.ConfirmSettings() ? "Kept the new values." : "Nothing waits for confirmation.");
}

void RevertCommand(UNorvaSettingsSubsystem&, FNorvaSettingsPlayerView& View, const TArray<FString>&, FOutputDevice& Ar)
{
	Ar.Log(View.RevertSettings() ? "Put the previous values back." : "Nothing waits for confirmation.");
}

// Without arguments it resets every setting, otherwise the one category whose tag or display name
// matches. Both paths report in bStarted whether the reset opened a confirmation countdown, and
// the hint about confirming is printed once for both.
void ResetCommand(UNorvaSettingsSubsystem&, FNorvaSettingsPlayerView& View, const TArray<FString>& Args, FOutputDevice& Ar)
{
	const FString Text = JoinArguments(Args, 0);
	bool bStarted = false;
	if (!Text.IsEmpty())
	{
		const UNorvaSettingsCollection* Collection = View.GetCollection();
		int32 Found = INDEX_NONE;
		// A null collection skips the loop and leaves Found at INDEX_NONE, which returns below.
		// Collection is therefore not null wherever it is dereferenced after that check.
		for (int32 Index = 0; Collection && Index < Collection->Categories.Num(); ++Index)
		{
			const FNorvaSettingsCategory& Category = Collection->Categories[Index];
			// Tag and name are compared for one category before the next is looked at, so the
			// earliest match wins: if the first category is named like the tag of the third, the
			// first is reset. The tag is tested for validity so that an unset one cannot match by
			// its placeholder text.
			if ((Category.Tag.IsValid() && Category.Tag.GetTagName().ToString().Equals(Text, ESearchCase::IgnoreCase)) ||
				Category.DisplayName.ToString().Equals(Text, ESearchCase::IgnoreCase))
			{
				Found = Index;
				break;
			}
		}
		if (Found == INDEX_NONE)
		{
			Ar.Log("norva.settings.reset: no category with the tag or name '" + Text + "' (norva.settings.dump lists them).");
			return;
		}
		// Copied before the reset, so the message does not depend on what the collection holds
		// afterwards.
		const FString Name = Collection->Categories[Found].DisplayName.ToString();
		bStarted = View.ResetCategoryToDefaults(Found);
		Ar.Log("Category '" + Name + "' is back to its defaults.");
	}
	else
	{
		bStarted = View.ResetAllToDefaults();
		Ar.Log("Every setting is back to its default.");
	}
	// The remaining time is read only here, after the reset has started the countdown.
	if (bStarted)
	{
		Ar.Log(ConfirmWithin(View.GetConfirmationSecondsRemaining()));
	}
}

// Walks the collection in its own order and prints one line per row, including rows that cannot be
// used, so that the output can be compared with the asset row by row. A closing line gives the
// state of the whole view.
void DumpCommand(UNorvaSettingsSubsystem& Subsystem, FNorvaSettingsPlayerView& View, const TArray<FString>&, FOutputDevice& Ar)
{
	const UNorvaSettingsCollection* Collection = View.GetCollection();
	if (!Collection)
	{
		Ar.Log("norva.settings.dump: the collection in use was deleted while the game runs.");
		return;
	}
	// Can be null, in which case the heading shows None and -1.
	const ULocalPlayer* Player = Subsystem.GetLocalPlayer();
	Ar.Log("Norva Settings of " + (Player ? Player->GetName() : FString("None")) + " (platform user " +
		   FString::FromInt(Player ? Player->GetControllerId() : -1) + "), collection " + Collection->GetPathName());
	for (const FNorvaSettingsCategory& Category : Collection->Categories)
	{
		Ar.Log("[" + Category.DisplayName.ToString() + "]" + (Category.Tag.IsValid() ? " " + Category.Tag.GetTagName().ToString() : FString()));
		for (const UNorvaSetting* Setting : Category.Settings)
		{
			if (!Setting)
			{
				Ar.Log("  (empty row)");
				continue;
			}
			// A setting without a model has no values to read, so the row is listed with the
			// reason and the getters below are not reached.
			FNorvaSettingsModel* Model = View.FindModelForSetting(Setting);
			if (!Model)
			{
				Ar.Log("  " + Setting->GetDisplayNameOrTag().ToString() + "  ignored: no tag, or a tag another setting already uses");
				continue;
			}
			const FString Prefix =
				"  " + Setting->Tag.GetTagName().ToString() + "  " + Setting->GetKindName().ToString() + "  " + ScopeName(Setting->Scope);
			// Empty for a setting that is both visible and enabled, so only the exceptions stand
			// out in the list.
			const FString Marks = FString(View.IsSettingVisible(Setting) ? "" : "  hidden") + (View.IsSettingEnabled(Setting) ? "" : "  disabled");
			// Rows without a value are actions. They end here because value, applied and saved
			// mean nothing for them.
			if (!Setting->HasValue())
			{
				Ar.Log(Prefix + "  action" + Marks);
				continue;
			}
			// Three stages of the same setting: the current value, the applied one, and the
			// running one, which is printed as saved. An OnApply setting changed from 1 to 2 but
			// not yet applied would read value=2 applied=1. The strings are declared inside the
			// loop, so nothing carries over from the previous row.
			FString Value, Applied, Running;
			Model->GetValue(Setting, Value);
			Model->GetAppliedValue(Setting, Applied);
			Model->GetRunningValue(Setting, Running);
			Ar.Log(Prefix + "  " + ApplyModeName(Setting->ApplyMode) + "  value=" + Value + " applied=" + Applied + " saved=" + Running + "  shows \"" +
				   View.GetDisplayValue(Setting).ToString() + "\"" + Marks);
		}
	}
	const FString Confirmation =
		View.IsConfirmationPending() ? FString::Printf(TEXT("pending, %.1f s left"), View.GetConfirmationSecondsRemaining()) : FString("none");
	Ar.Log(FString("Pending changes: ") + (View.HasPendingChanges() ? "yes" : "no") + ". Restart required: " + (View.IsRestartRequired() ? "yes" : "no") +
		   ". Confirmation: " + Confirmation + ".");
}

// Adapts a plain function to the console's delegate type. The lambda captures the function pointer
// by value and no object, so it stays valid for as long as the command is registered, across
// worlds and game instances.
FConsoleCommandWithWorldArgsAndOutputDeviceDelegate ForPlayer(FPlayerCommand Command)
{
	return FConsoleCommandWithWorldArgsAndOutputDeviceDelegate::CreateLambda(
		[Command](const TArray<FString>& Args, UWorld* World, FOutputDevice& Ar) { RunForPlayer(Args, World, Ar, Command); });
}

// These objects register their commands when they are constructed, during static initialisation,
// and unregister them when destroyed. ForPlayer may run that early because it only wraps a
// pointer. The player and settings are looked up anew each time a command runs.
FAutoConsoleCommandWithWorldArgsAndOutputDevice SetSettingCommand(TEXT("norva.settings.set"),
	TEXT("Changes a Norva setting. Usage: norva.settings.set <Tag> <Value> [player=N]. Value in text form: true, 0.5, an option Id."),
	ForPlayer(&SetCommand));
FAutoConsoleCommandWithWorldArgsAndOutputDevice ApplySettingsCommand(TEXT("norva.settings.apply"),
	TEXT("Applies the Norva settings that wait for Apply. Usage: norva.settings.apply [player=N]"), ForPlayer(&ApplyCommand));
FAutoConsoleCommandWithWorldArgsAndOutputDevice ConfirmSettingsCommand(TEXT("norva.settings.confirm"),
	TEXT("Keeps Norva settings that wait for confirmation. Usage: norva.settings.confirm [player=N]"), ForPlayer(&ConfirmCommand));
FAutoConsoleCommandWithWorldArgsAndOutputDevice RevertSettingsCommand(TEXT("norva.settings.revert"),
	TEXT("Puts back Norva settings that wait for confirmation. Usage: norva.settings.revert [player=N]"), ForPlayer(&RevertCommand));
FAutoConsoleCommandWithWorldArgsAndOutputDevice ResetSettingsCommand(TEXT("norva.settings.reset"),
	TEXT("Resets every Norva setting, or one category (by tag or name), and applies. Usage: norva.settings.reset [Category] [player=N]"),
	ForPlayer(&ResetCommand));
FAutoConsoleCommandWithWorldArgsAndOutputDevice DumpSettingsCommand(TEXT("norva.settings.dump"),
	TEXT("Lists every Norva setting of a local player: value, applied and saved value. Usage: norva.settings.dump [player=N]"), ForPlayer(&DumpCommand));
// Does not go through RunForPlayer: the record lies in the shared storage, so there is no player
// to choose and the arguments are ignored.
FAutoConsoleCommandWithWorldArgsAndOutputDevice FirstLaunchResetCommand(TEXT("norva.settings.firstlaunch.reset"),
	TEXT("Forgets that the first-launch accessibility screen was finished, so it shows again (in Automatic mode, when player 1 next gets a "
		 "controller). Usage: norva.settings.firstlaunch.reset"),
	FConsoleCommandWithWorldArgsAndOutputDeviceDelegate::CreateLambda([](const TArray<FString>&, UWorld* World, FOutputDevice& Ar) {
		// Get accepts a null game instance and returns null for it, so a missing world, game
		// instance or subsystem all reach the same message.
		const UNorvaSettingsSharedSubsystem* Shared = UNorvaSettingsSharedSubsystem::Get(World ? World->GetGameInstance() : nullptr);
		// The storage is tested separately because the subsystem clears it in Deinitialize.
		if (!Shared || !Shared->GetStorage())
		{
			Ar.Log("norva.settings.firstlaunch.reset: no game runs in this world. Start Play In Editor or the game, then use the game's console.");
			return;
		}
		FNorvaSettingsFirstLaunchRecord::Reset(Shared->GetStorage());
		Ar.Log("norva.settings.firstlaunch.reset: the first-launch screen shows again.");
	}));
} // namespace
