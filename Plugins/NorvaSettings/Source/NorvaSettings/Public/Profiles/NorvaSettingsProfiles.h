#pragma once
// Profiles let several people share one installation: each profile is a named
// snapshot of one player's values and key mappings, and each local player has
// one active profile. The list of profiles belongs to the game instance
// (FNorvaSettingsProfileNames); each local player's FNorvaSettingsProfileStore
// switches, creates, renames and deletes profiles and copies values between
// the player's own section of the settings file and the profile sections.
// The player's model always works on the player's own section. Game thread
// only.

#include "CoreMinimal.h"
#include "Delegates/Delegate.h"
#include "Storage/NorvaSettingsStorageKey.h"
#include "UObject/Object.h"
#include "UObject/WeakObjectPtr.h"
#include "NorvaSettingsProfiles.generated.h"

class FNorvaSettingsModel;
class FNorvaSettingsPlayerView;
class ULocalPlayer;
class UNorvaSettingsStorage;

/** What happens to a player's pending values when the active profile changes. */
UENUM(BlueprintType)
enum class ENorvaSettingsProfileWaiting : uint8
{
	/** Applied without confirmation, so they stay with the profile being left. */
	Apply = 0,
	/** Discarded before the profile is left. */
	Discard = 1,
};

/** One row per profile; the empty record (Id None) stands for no profile. */
USTRUCT(BlueprintType)
struct FNorvaSettingsProfileInfo
{
	GENERATED_BODY()

	/** The decimal text of a positive number. */
	UPROPERTY(BlueprintReadOnly)
	FName Id;

	UPROPERTY(BlueprintReadOnly)
	FText Name;

	/** The profile is this player's active profile. */
	UPROPERTY(BlueprintReadOnly)
	bool bActive = false;

	/** Another local player's number (its local-player index plus one) when it has this profile active; else 0. */
	UPROPERTY(BlueprintReadOnly)
	int32 InUseByPlayer = 0;
};

namespace NorvaSettings
{
/** A control character or one of [ ] ( ) { } < > " ' and the backtick. */
bool IsForbiddenProfileNameCharacter(char32_t Character);
/**
 * Replaces invalid UTF-8 by U+FFFD, drops the forbidden characters, trims
 * white space at both ends and, when MaxLength is above 0, keeps at most that
 * many code points (never splitting one) and trims the end again. Cleaning a
 * cleaned name changes nothing.
 */
FString CleanProfileName(const FString& Text, int32 MaxLength);
/** Names compare trimmed, ASCII letters ignoring case, everything else exactly. */
bool AreProfileNamesEqual(const FString& A, const FString& B);
} // namespace NorvaSettings

/** The limits of the profile list: the project's MaxProfiles and ProfileNameLength unless given. */
struct FNorvaSettingsProfileLimits
{
	int32 MaxProfiles = 8;
	int32 NameLength = 24;

	static FNorvaSettingsProfileLimits FromProjectSettings();
};

/**
 * The profile list of one game instance and which local player holds which
 * profile. Kept in the "Profiles" section: one key per profile (its Id, value
 * the display name) and "LastId".
 */
class FNorvaSettingsProfileNames
{
public:
	DECLARE_MULTICAST_DELEGATE(FOnNamesChanged);

	struct FRecord
	{
		FName Id;
		FString Name;
	};

	FNorvaSettingsProfileNames(UNorvaSettingsStorage* InStorage, const FNorvaSettingsProfileLimits& InLimits = FNorvaSettingsProfileLimits::FromProjectSettings());
	FNorvaSettingsProfileNames(const FNorvaSettingsProfileNames&) = delete;
	FNorvaSettingsProfileNames& operator=(const FNorvaSettingsProfileNames&) = delete;

	/**
	 * Reads the list: canonical positive number keys with a name that cleans
	 * to something, in ascending order, at most MaxProfiles; a repeated name
	 * gets " 2" (or the next free number) appended.
	 */
	void Load();
	/** Writes the "Profiles" section from the records and LastId, then flushes. */
	void WriteList();

	/** Some profile other than IgnoredId has the (trimmed) name. */
	bool IsNameTaken(const FString& Name, FName IgnoredId = NAME_None) const;
	/**
	 * The pattern's {0} replaced by FirstNumber (at least 1), then the next
	 * numbers, until the cleaned result is not taken. A result longer than the
	 * name length is shortened before the number, so the number survives when
	 * it fits. Empty (never a taken name) when no number gives a free name.
	 */
	FString MakeUniqueName(const FString& Pattern, int32 FirstNumber) const;

	/** The record with that name; the empty record when none. */
	FRecord FindByName(const FString& Name) const;
	/** The record with that Id; null when none. */
	const FRecord* FindById(FName Id) const;
	/** The first profile in list order that no other live player uses; the empty record when none. */
	FRecord FirstFreeProfile(const ULocalPlayer* Player) const;

	/** Adds a profile with the cleaned name and a new Id (None for a name that cleans to nothing, or no number left). */
	FName Add(const FString& Name);
	/** Drops the profile and its user and empties both its sections; false for an unknown Id. */
	bool Remove(FName Id);
	/** False when another live player uses the profile; true when the player does (or now does). */
	bool SetUser(FName Id, ULocalPlayer* Player);
	/** Forgets the user when it is that player. */
	void ReleaseUser(FName Id, const ULocalPlayer* Player);
	/** The live player other than Player that has the profile active; null when none. */
	ULocalPlayer* GetOtherUser(FName Id, const ULocalPlayer* Player) const;
	/** Renames the profile; false when another live player uses it, the name is empty or taken, or the Id is unknown. */
	bool Rename(FName Id, const FString& Name, const ULocalPlayer* Player);

	const TArray<FRecord>& GetProfiles() const { return Profiles; }
	int32 GetLastId() const { return LastId; }
	const FNorvaSettingsProfileLimits& GetLimits() const { return Limits; }
	UNorvaSettingsStorage* GetStorage() const;
	FString CleanName(const FString& Name) const;

	/** The list, a name or a user changed. */
	FOnNamesChanged OnNamesChanged;

	static FNorvaSettingsStorageKey ListKey();
	static FNorvaSettingsStorageKey ProfileKey(FName Id);

private:
	int32 IndexOf(FName Id) const;
	/** The next free profile number, or 0 when none is left. */
	int32 IssueNumber();

	TWeakObjectPtr<UNorvaSettingsStorage> Storage;
	FNorvaSettingsProfileLimits Limits;
	TArray<FRecord> Profiles;
	/** The largest profile number ever issued. */
	int32 LastId = 0;
	TMap<FName, TWeakObjectPtr<ULocalPlayer>> Users;
};

/**
 * What a profile store needs of the player's controls: it keeps each
 * profile's key mappings in the profile's ".Meta" section. The controls
 * write and apply the stored form; the store decides when.
 */
class INorvaSettingsProfileKeyMappings
{
public:
	virtual ~INorvaSettingsProfileKeyMappings() = default;
	virtual bool AreControlsReady() const = 0;
	/** Writes the current key mappings into the section (other keys stay); false when the controls are not ready. */
	virtual bool WriteMappingsToSection(TMap<FName, FString>& Section) = 0;
	/** Applies the key mappings stored in the section; false when the controls are not ready. */
	virtual bool ApplyMappingsFromSection(const TMap<FName, FString>& Section) = 0;
};

/** One local player's profiles: which one is active and the moves between them. */
class FNorvaSettingsProfileStore
{
public:
	DECLARE_MULTICAST_DELEGATE(FOnProfilesChanged);

	/**
	 * Starts listening to the shared list. Nothing is owned: the list and the
	 * model are held weakly (a store outliving them refuses everything), the
	 * key-mapping hook (may be null: no controls) must outlive the store.
	 */
	FNorvaSettingsProfileStore(ULocalPlayer* InOwner, const TSharedPtr<FNorvaSettingsProfileNames>& InNames,
		const TSharedPtr<FNorvaSettingsModel>& InPlayerModel, INorvaSettingsProfileKeyMappings* InControls, UNorvaSettingsStorage* InStorage);
	~FNorvaSettingsProfileStore();
	FNorvaSettingsProfileStore(const FNorvaSettingsProfileStore&) = delete;
	FNorvaSettingsProfileStore& operator=(const FNorvaSettingsProfileStore&) = delete;

	/** Chooses the start profile (after the player model is loaded). */
	void Start();
	/** With an active profile: saves it, flushes and gives it back. */
	void Stop();

	/** Adds a profile and switches to it; None when refused or when the switch failed. */
	FName Create(const FString& Name, ENorvaSettingsProfileWaiting Waiting);
	bool Switch(FName Id, ENorvaSettingsProfileWaiting Waiting);
	bool Rename(FName Id, const FString& Name);
	bool CanDelete(FName Id) const;
	/** Deletes the profile, switching away first (discarding waiting changes) when it is active. */
	bool Delete(FName Id);
	/** The player's section becomes the active profile's, with the current key mappings. */
	void SaveCurrentProfile();
	/** Emptied, then one row per profile in list order. */
	void GetProfiles(TArray<FNorvaSettingsProfileInfo>& OutProfiles) const;
	/** The active row, or the empty record. */
	FNorvaSettingsProfileInfo GetActiveProfile() const;
	/** The first profile that is neither Id nor the active one and that no other live player uses; None otherwise. */
	FName PickOtherProfile(FName Id) const;
	/** Settings of the player model whose value differs from the one in effect. */
	int32 CountWaitingChanges() const;

	/** Applies the profile's stored key mappings now, or once the controls are ready. */
	void LoadStoredMappings(FName Id);
	/** Records the current key mappings in the active profile (not while a load waits or the controls are not ready). */
	void SaveStoredMappings();
	/** The controls became ready for the first time. */
	void SyncStoredMappings();

	// The per-player subsystem's entry points: refused while the player's view
	// reports a confirmation pending (a null view reports none).
	FName CreateProfile(const FNorvaSettingsPlayerView* View, const FString& Name, ENorvaSettingsProfileWaiting Waiting);
	bool SwitchProfile(const FNorvaSettingsPlayerView* View, FName Id, ENorvaSettingsProfileWaiting Waiting);
	bool DeleteProfile(const FNorvaSettingsPlayerView* View, FName Id);

	FName GetActiveProfileId() const { return ActiveProfileId; }
	bool IsMappingsPending() const { return bMappingsPending; }
	const FNorvaSettingsStorageKey& GetPlayerKey() const { return PlayerKey; }

	/** After every switch and whenever the shared list changes. */
	FOnProfilesChanged OnProfilesChanged;

private:
	/** The player model has a confirmation pending (true once the model is gone: nothing may move then). */
	bool IsModelBusy() const;
	/** Values and key mappings of the profile into the player (steps 4 and 5 of a switch). */
	void LoadProfile(FName Id);
	void WritePlayerProfileKey();
	bool ReadSection(const FNorvaSettingsStorageKey& Key, TMap<FName, FString>& OutValues) const;
	void FlushStorage();

	TWeakObjectPtr<ULocalPlayer> Owner;
	TWeakPtr<FNorvaSettingsProfileNames> Names;
	TWeakPtr<FNorvaSettingsModel> PlayerModel;
	INorvaSettingsProfileKeyMappings* Controls = nullptr;
	TWeakObjectPtr<UNorvaSettingsStorage> Storage;
	FNorvaSettingsStorageKey PlayerKey;
	FName ActiveProfileId;
	bool bMappingsPending = false;
	FDelegateHandle NamesChangedHandle;
};
