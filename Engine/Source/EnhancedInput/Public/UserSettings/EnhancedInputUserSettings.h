#pragma once
// A player's own keys. The user settings hold key profiles; each profile
// has, per player-mappable mapping name, a row of player key mappings (one
// per slot) with the design default key and the player's current key.
// Registering a mapping context fills every profile's rows from the
// context. Changes take effect before the call returns; the user settings
// save themselves as a save game in the player input's slot.

#include "CoreMinimal.h"
#include "Engine/LocalPlayer.h"
#include "GameFramework/SaveGame.h"
#include "InputMappingContext.h"
#include "GameplayTagContainer.h"
#include "InputCoreTypes.h"
#include "Internationalization/Text.h"
#include "UObject/ScriptDelegates.h"
#include "EnhancedInputUserSettings.generated.h"

class UInputAction;
class UInputMappingContext;
class ULocalPlayer;
class UEnhancedInputUserSettings;
class UEnhancedPlayerMappableKeyProfile;

/** Which of a row's keys a player key mapping is. */
UENUM(BlueprintType)
enum class EPlayerMappableKeySlot : uint8
{
	First = 0,
	Second,
	Third,
	Fourth,
	Fifth,
	Sixth,
	Seventh,
	Unspecified,
	Max,
};

/** The player's key for one slot of one mappable mapping. */
USTRUCT(BlueprintType)
struct FPlayerKeyMapping
{
	GENERATED_BODY()

	FPlayerKeyMapping() = default;
	FPlayerKeyMapping(FName InMappingName, const FText& InDisplayName, const FText& InDisplayCategory,
		EPlayerMappableKeySlot InSlot, const FKey& InDefaultKey, const UInputAction* InAction,
		FName InHardwareDeviceId = NAME_None);

	FName GetMappingName() const { return MappingName; }
	const FText& GetDisplayName() const { return DisplayName; }
	const FText& GetDisplayCategory() const { return DisplayCategory; }
	EPlayerMappableKeySlot GetSlot() const { return Slot; }
	FName GetHardwareDeviceId() const { return HardwareDeviceId; }
	const FKey& GetDefaultKey() const { return DefaultKey; }
	/** The player's key; the default key when the player chose none. */
	const FKey& GetCurrentKey() const { return CurrentKey.IsValid() ? CurrentKey : DefaultKey; }
	const UInputAction* GetAssociatedInputAction() const { return AssociatedInputAction.Get(); }
	bool IsCustomized() const { return CurrentKey.IsValid() && CurrentKey != DefaultKey; }
	bool IsDirty() const { return bIsDirty; }

	void SetCurrentKey(const FKey& NewKey);
	void ResetToDefault();
	/** A new design default from a context registered later; a key the player did not choose follows it. */
	void UpdateDefaultKey(const FKey& NewDefault);

	UPROPERTY(VisibleAnywhere, BlueprintReadOnly)
	FName MappingName;
	UPROPERTY(VisibleAnywhere, BlueprintReadOnly)
	FText DisplayName;
	UPROPERTY(VisibleAnywhere, BlueprintReadOnly)
	FText DisplayCategory;
	UPROPERTY(VisibleAnywhere, BlueprintReadOnly)
	EPlayerMappableKeySlot Slot = EPlayerMappableKeySlot::First;
	UPROPERTY(VisibleAnywhere, BlueprintReadOnly)
	FName HardwareDeviceId;
	UPROPERTY(VisibleAnywhere, BlueprintReadOnly)
	FKey DefaultKey;
	/** Invalid while the player has not chosen a key of their own. */
	UPROPERTY(VisibleAnywhere, BlueprintReadOnly)
	FKey CurrentKey;
	UPROPERTY(VisibleAnywhere, BlueprintReadOnly)
	TObjectPtr<UInputAction> AssociatedInputAction;
	bool bIsDirty = false;
};

/** The player key mappings of one mapping name, in slot order of their creation. */
USTRUCT(BlueprintType)
struct FKeyMappingRow
{
	GENERATED_BODY()

	UPROPERTY(VisibleAnywhere, BlueprintReadOnly)
	TArray<FPlayerKeyMapping> Mappings;

	bool HasAnyMappings() const { return !Mappings.empty(); }
};

/** What MapPlayerKey and the resets are asked to do. */
USTRUCT(BlueprintType)
struct FMapPlayerKeyArgs
{
	GENERATED_BODY()

	UPROPERTY(EditAnywhere, BlueprintReadWrite)
	FName MappingName;
	UPROPERTY(EditAnywhere, BlueprintReadWrite)
	EPlayerMappableKeySlot Slot = EPlayerMappableKeySlot::First;
	UPROPERTY(EditAnywhere, BlueprintReadWrite)
	FKey NewKey;
	UPROPERTY(EditAnywhere, BlueprintReadWrite)
	FName HardwareDeviceId;
	/** The key profile to change; empty for the active one. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite)
	FString ProfileIdString;
	/** Make a mapping for the slot when the row has none. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite)
	bool bCreateMatchingSlotIfNeeded = false;
	/** Leave OnSettingsChanged to the caller. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite)
	bool bDeferOnSettingsChangedBroadcast = false;
};

USTRUCT(BlueprintType)
struct FPlayerMappableKeyProfileCreationArgs
{
	GENERATED_BODY()

	UPROPERTY(EditAnywhere, BlueprintReadWrite, SaveGame)
	FString ProfileIdentifier;
	UPROPERTY(EditAnywhere, BlueprintReadWrite, SaveGame)
	FText DisplayName;
	UPROPERTY(EditAnywhere, BlueprintReadWrite)
	bool bSetAsCurrentProfile = true;
};

/** A player's key chosen in a profile, as the save game keeps it. */
USTRUCT()
struct FEnhancedInputSavedKey
{
	GENERATED_BODY()

	UPROPERTY(SaveGame)
	FString ProfileId;
	UPROPERTY(SaveGame)
	FName MappingName;
	UPROPERTY(SaveGame)
	EPlayerMappableKeySlot Slot = EPlayerMappableKeySlot::First;
	UPROPERTY(SaveGame)
	FName HardwareDeviceId;
	UPROPERTY(SaveGame)
	FKey Key;
};

/** One key profile: an id, a name and the rows of player key mappings. */
UCLASS(BlueprintType)
class UEnhancedPlayerMappableKeyProfile : public UObject
{
	GENERATED_BODY()

public:
	UPROPERTY(VisibleAnywhere, BlueprintReadOnly)
	FString ProfileIdentifier;

	UPROPERTY(VisibleAnywhere, BlueprintReadOnly)
	FText DisplayName;

	const FString& GetProfileIdString() const { return ProfileIdentifier; }
	const FText& GetProfileDisplayName() const { return DisplayName; }
	/** Rows by mapping name. */
	const TMap<FName, FKeyMappingRow>& GetPlayerMappingRows() const { return PlayerMappedKeys; }
	TMap<FName, FKeyMappingRow>& GetPlayerMappingRows() { return PlayerMappedKeys; }
	const FKeyMappingRow* FindKeyMappingRow(FName MappingName) const;
	FKeyMappingRow* FindKeyMappingRow(FName MappingName);

	/** Every key of the row back to its default. */
	void ResetMappingToDefault(FName MappingName);
	/** Every key of every row back to its default. */
	void ResetToDefault();

protected:
	UPROPERTY(VisibleAnywhere, BlueprintReadOnly)
	TMap<FName, FKeyMappingRow> PlayerMappedKeys;
};

DECLARE_DYNAMIC_MULTICAST_DELEGATE_OneParam(FMappableKeysChanged, UEnhancedInputUserSettings*, Settings);
DECLARE_DYNAMIC_MULTICAST_DELEGATE_OneParam(FMappableKeyProfileChanged, UEnhancedPlayerMappableKeyProfile*, NewProfile);
DECLARE_DYNAMIC_MULTICAST_DELEGATE_OneParam(FMappingContextRegisteredWithSettings, UInputMappingContext*, IMC);

UCLASS(Config = Input, BlueprintType)
class UEnhancedInputUserSettings : public USaveGame
{
	GENERATED_BODY()

public:
	/** The id under which the profile every player starts with is kept. */
	static const FString& GetDefaultProfileId();

	/** The player's saved settings from the player input's save slot, else new ones; null without a local player. */
	static UEnhancedInputUserSettings* LoadOrCreateSettings(ULocalPlayer* LocalPlayer);

	/** Binds to the player and makes the default key profile when there is none. */
	virtual void Initialize(ULocalPlayer* InLocalPlayer);
	ULocalPlayer* GetLocalPlayer() const { return OwningLocalPlayer.Get(); }

	// Mapping contexts -----------------------------------------------------
	/** Adds the context's player-mappable mappings to every key profile; false for null or one already registered. */
	UFUNCTION(BlueprintCallable)
	virtual bool RegisterInputMappingContext(const UInputMappingContext* IMC);
	UFUNCTION(BlueprintCallable)
	virtual bool UnregisterInputMappingContext(const UInputMappingContext* IMC);
	UFUNCTION(BlueprintCallable)
	bool IsMappingContextRegistered(const UInputMappingContext* IMC) const;
	/** In the order they were registered. */
	const TArray<TObjectPtr<UInputMappingContext>>& GetRegisteredInputMappingContexts() const { return RegisteredMappingContexts; }

	// Key profiles ---------------------------------------------------------
	UFUNCTION(BlueprintCallable)
	const FString& GetActiveKeyProfileId() const { return CurrentProfileIdentifier; }
	UEnhancedPlayerMappableKeyProfile* GetActiveKeyProfile() const { return GetKeyProfileWithId(CurrentProfileIdentifier); }
	/** Ids compare ignoring case; null when there is none. */
	UEnhancedPlayerMappableKeyProfile* GetKeyProfileWithId(const FString& ProfileId) const;
	const TMap<FString, TObjectPtr<UEnhancedPlayerMappableKeyProfile>>& GetAllSavedKeyProfiles() const { return SavedKeyProfiles; }
	/** A new profile with the rows of every registered context; an existing id answers that profile. */
	UFUNCTION(BlueprintCallable)
	virtual UEnhancedPlayerMappableKeyProfile* CreateNewKeyProfile(const FPlayerMappableKeyProfileCreationArgs& InArgs);
	/** False when no profile has the id; broadcasts OnKeyProfileChanged when the active one changed. */
	UFUNCTION(BlueprintCallable)
	virtual bool SetActiveKeyProfile(const FString& InProfileId);

	// Keys -----------------------------------------------------------------
	/**
	 * Sets the player's key of the mapping in the slot (and hardware device)
	 * of the profile. Failure reasons (tags under
	 * "InputUserSettings.FailureReasons.") say why nothing changed.
	 */
	UFUNCTION(BlueprintCallable)
	virtual void MapPlayerKey(const FMapPlayerKeyArgs& InArgs, FGameplayTagContainer& FailureReason);
	/** Sets the slot's key back to its default. */
	UFUNCTION(BlueprintCallable)
	virtual void UnMapPlayerKey(const FMapPlayerKeyArgs& InArgs, FGameplayTagContainer& FailureReason);
	/** Every slot of the mapping name back to its default. */
	UFUNCTION(BlueprintCallable)
	virtual void ResetAllPlayerKeysInRow(const FMapPlayerKeyArgs& InArgs, FGameplayTagContainer& FailureReason);
	/** Every key of the profile back to its default. */
	UFUNCTION(BlueprintCallable)
	virtual void ResetKeyProfileIdToDefault(const FString& ProfileId, FGameplayTagContainer& FailureReason);

	/** Writes the settings to the player input's save slot; nothing without a player input. */
	UFUNCTION(BlueprintCallable)
	virtual void SaveSettings();
	/** The slot the settings are saved in; empty without a player input. */
	FString GetSaveSlotName() const;
	/** The save games' user index: the player's platform user. */
	int32 GetSaveUserIndex() const;

	/** Keys or profiles changed. */
	UPROPERTY(BlueprintAssignable)
	FMappableKeysChanged OnSettingsChanged;
	/** Another key profile became the active one. */
	UPROPERTY(BlueprintAssignable)
	FMappableKeyProfileChanged OnKeyProfileChanged;
	/** A mapping context was registered. */
	UPROPERTY(BlueprintAssignable)
	FMappingContextRegisteredWithSettings OnMappingContextRegistered;

protected:
	void AddContextMappingsToProfile(const UInputMappingContext* IMC, UEnhancedPlayerMappableKeyProfile* Profile);
	/** The row the arguments name in their profile (empty: the active one); null with the failure reason added. */
	FKeyMappingRow* FindRowForArgs(const FMapPlayerKeyArgs& InArgs, FGameplayTagContainer& FailureReason) const;
	void BroadcastChangeUnlessDeferred(const FMapPlayerKeyArgs& InArgs);

	UPROPERTY(SaveGame)
	FString CurrentProfileIdentifier;
	/** The profiles besides the default one, so loading makes them again. */
	UPROPERTY(SaveGame)
	TArray<FPlayerMappableKeyProfileCreationArgs> SavedProfiles;
	/** Every key a player chose, applied as the rows appear (contexts register after loading). */
	UPROPERTY(SaveGame)
	TArray<FEnhancedInputSavedKey> SavedKeys;

	UPROPERTY(Transient)
	TMap<FString, TObjectPtr<UEnhancedPlayerMappableKeyProfile>> SavedKeyProfiles;
	UPROPERTY(Transient)
	TArray<TObjectPtr<UInputMappingContext>> RegisteredMappingContexts;
	TWeakObjectPtr<ULocalPlayer> OwningLocalPlayer;
};
