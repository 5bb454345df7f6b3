#pragma once
// The sentences the engine panel tells about one setting's value: what it is,
// what the change did, and where the value is saved or was loaded from (the
// settings file with its section and key, the engine's user-settings file,
// Enhanced Input's key file, a storage in memory, or the game's own storage).

#include "CoreMinimal.h"
#include "Bindings/NorvaSettingQualityBindings.h"

class FNorvaSettingsPlayerView;
class UClass;
class ULocalPlayer;
class UNorvaSetting;
class UNorvaSettingsStorage;
struct FNorvaLabEventRecord;
struct FNorvaLabNoteLine;
struct FNorvaLabSettingsNoteContext;
struct FNorvaSettingsStorageKey;

/** Where one setting's value goes, as the caller found it. */
struct FNorvaLabSettingsSaveContext
{
	/** The storage in use; null when there is none. */
	UNorvaSettingsStorage* Storage = nullptr;
	/** The section key of the model that holds the setting; null when no model holds it. */
	const FNorvaSettingsStorageKey* Key = nullptr;
	ULocalPlayer* LocalPlayer = nullptr;
};

namespace NorvaLabSettingsValueNotes
{
/** "Player 1" for index 0 and below, "Player 2" for index 1. */
FText GetPlayerName(int32 PlayerIndex);
/** The record's pin value with one pair of enclosing double quotes removed; empty without the pin. */
FString GetPinValue(const FNorvaLabEventRecord& Record, FName PinName);
/** The part after the last "::", or the whole text. */
FString GetEnumValueName(const FString& Text);
/** The display form of a value text, with the options the view gives for the setting. */
FText GetValueDisplay(const FNorvaSettingsPlayerView& View, const UNorvaSetting* Setting, const FString& ValueText);
/** "UNorvaSettingStoredBinding", "AActor": the class with its prefix; empty for none. */
FString GetClassDisplayName(const UClass* Class);
bool IsAwaitingConfirmation(const FNorvaSettingsPlayerView& View, const UNorvaSetting* Setting);
/** The file name of the engine's user-settings file ("GameUserSettings.ini"). */
FText GetEngineSettingsFileName();
/** The player's Enhanced Input key file ("<slot>.sav"); empty when the player has no player input. */
FText GetKeyFileName(const ULocalPlayer* LocalPlayer);
/** The console variable of a scalability group ("sg.ShadowQuality"). */
FString GetScalabilityVariable(ENorvaSettingsScalabilityGroup Group);

/** What the setting is now, and what that did. */
FText DescribeValue(const FNorvaSettingsPlayerView& View, const UNorvaSetting* Setting, const FString& ValueText, int32 PlayerIndex);
/** What the change did. */
FText DescribeEffect(const FNorvaSettingsPlayerView& View, const UNorvaSetting* Setting, const FString& ValueText);
/** Where the value is saved, or why it is not. */
FText DescribeSaved(const FNorvaSettingsPlayerView& View, const UNorvaSetting* Setting, const FString& ValueText,
	const FNorvaLabSettingsSaveContext& SaveContext);
/** The framework storage's part of DescribeSaved. */
FText DescribeStoredValue(const FNorvaSettingsPlayerView& View, const UNorvaSetting* Setting, const FString& ValueText,
	const FNorvaLabSettingsSaveContext& SaveContext);
/** One entry name=value in a storage section. */
FText DescribeStorage(UNorvaSettingsStorage* Storage, const FNorvaSettingsStorageKey& Key, const FString& EntryName, const FString& EntryValue);
/** Where Enhanced Input saves the player's keys. */
FText DescribeKeysSaved(const ULocalPlayer* LocalPlayer);
/** Where a value read at start came from. */
FText DescribeLoaded(const FNorvaSettingsPlayerView& View, const UNorvaSetting* Setting, const FString& ValueText,
	const FNorvaLabSettingsSaveContext& SaveContext);
/** The saved sentence of the first setting, with the count of the others ("... and 2 more"); empty for no settings. */
FText DescribeSavedFirstAndMore(const FNorvaSettingsPlayerView& View, const TArray<UNorvaSetting*>& Settings,
	const FNorvaLabSettingsNoteContext& NoteContext);
/** "Per player · on Apply": the value node's scope line. */
FText GetScopeLine(const UNorvaSetting* Setting);
/** Appends the definition lines of a setting: tag, name, description, kind, options, default, scope, apply mode, binding, row class. */
void AddDefinitionLines(const FNorvaSettingsPlayerView& View, const UNorvaSetting* Setting, TArray<FNorvaLabNoteLine>& InOutLines);
} // namespace NorvaLabSettingsValueNotes
