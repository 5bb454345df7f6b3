#pragma once
// The reflected types of the controls: one row per player-mappable mapping
// name with a keyboard-and-mouse and a gamepad slot, and the key swaps.

#include "CoreMinimal.h"
#include "InputCoreTypes.h"
#include "Internationalization/Text.h"
#include "UObject/Object.h"
#include "NorvaSettingsControlTypes.generated.h"

class UInputAction;

UENUM(BlueprintType)
enum class ENorvaSettingsKeyColumn : uint8
{
	KeyboardMouse = 0,
	Gamepad = 1,
};

/** Why a slot's key differs from its design default although the player did not choose it. */
UENUM(BlueprintType)
enum class ENorvaSettingsKeyMove : uint8
{
	None = 0,
	SwapSticks = 1,
	SwapShoulderButtons = 2,
	KeyboardLayout = 3,
};

UENUM(BlueprintType)
enum class ENorvaSettingsKeySwap : uint8
{
	Sticks = 0,
	ShoulderButtons = 1,
};

/** One column of a control row. */
USTRUCT(BlueprintType)
struct FNorvaSettingsKeySlot
{
	GENERATED_BODY()

	/** The row has a key in this column in some mapping context. */
	UPROPERTY(VisibleAnywhere, BlueprintReadOnly)
	bool bAvailable = false;
	/** The key exists but may not be changed. */
	UPROPERTY(VisibleAnywhere, BlueprintReadOnly)
	bool bReadOnly = false;
	UPROPERTY(VisibleAnywhere, BlueprintReadOnly)
	FKey CurrentKey;
	/** The design default; for the keyboard as moved to the stored keyboard layout. */
	UPROPERTY(VisibleAnywhere, BlueprintReadOnly)
	FKey DefaultKey;
	/** The player chose the current key (it is not what the defaults, swaps and layout give). */
	UPROPERTY(VisibleAnywhere, BlueprintReadOnly)
	bool bCustomized = false;
	UPROPERTY(VisibleAnywhere, BlueprintReadOnly)
	ENorvaSettingsKeyMove MovedBy = ENorvaSettingsKeyMove::None;
	/** Other rows and fixed actions that use the current key in this column and conflict group. */
	UPROPERTY(VisibleAnywhere, BlueprintReadOnly)
	TArray<FText> SharedWith;
	/** Keyboard only: the current key is not on the player's current keyboard layout. */
	UPROPERTY(VisibleAnywhere, BlueprintReadOnly)
	bool bNotOnKeyboard = false;
};

/** One rebindable mapping of a player. */
USTRUCT(BlueprintType)
struct FNorvaSettingsControlRow
{
	GENERATED_BODY()

	/** The player-mappable mapping name; the row's identity. */
	UPROPERTY(VisibleAnywhere, BlueprintReadOnly)
	FName MappingName;
	UPROPERTY(VisibleAnywhere, BlueprintReadOnly)
	FText DisplayName;
	/** The group heading; never empty. */
	UPROPERTY(VisibleAnywhere, BlueprintReadOnly)
	FText DisplayCategory;
	/** The action of the row's first mapping. */
	UPROPERTY(VisibleAnywhere, BlueprintReadOnly, Transient)
	TObjectPtr<UInputAction> Action;
	UPROPERTY(VisibleAnywhere, BlueprintReadOnly)
	FNorvaSettingsKeySlot KeyboardMouse;
	UPROPERTY(VisibleAnywhere, BlueprintReadOnly)
	FNorvaSettingsKeySlot Gamepad;

	const FNorvaSettingsKeySlot& GetSlot(ENorvaSettingsKeyColumn Column) const
	{
		return Column == ENorvaSettingsKeyColumn::Gamepad ? Gamepad : KeyboardMouse;
	}
};

/** The answer of a key check; the order of the checks is fixed (see FNorvaSettingsControls::CheckKey). */
UENUM(BlueprintType)
enum class ENorvaSettingsKeyCheck : uint8
{
	Accepted = 0,
	/** The row already has this key. */
	Unchanged = 1,
	/** Other rows that share a conflict group use the key. */
	Conflict = 2,
	Reserved = 3,
	/** A mapping players cannot change uses the key. */
	TakenByFixedMapping = 4,
	/** The key belongs to an action that reserves all its mappings. */
	TakenByReservedAction = 5,
	/** The key belongs to the other column. */
	WrongColumn = 6,
	NotBindable = 7,
	/** The row's column cannot be changed. */
	NotRebindable = 8,
	NotReady = 9,
};

USTRUCT(BlueprintType)
struct FNorvaSettingsKeyCheckResult
{
	GENERATED_BODY()

	UPROPERTY(VisibleAnywhere, BlueprintReadOnly)
	ENorvaSettingsKeyCheck Result = ENorvaSettingsKeyCheck::NotReady;
	/** Conflict: the rows using the key, in row order; TakenByReservedAction by a row: that row. */
	UPROPERTY(VisibleAnywhere, BlueprintReadOnly)
	TArray<FName> ConflictingRows;
	/** Conflict with one row: the two rows can exchange keys. */
	UPROPERTY(VisibleAnywhere, BlueprintReadOnly)
	bool bCanSwap = false;
	/** For the player; empty for Accepted and Unchanged. */
	UPROPERTY(VisibleAnywhere, BlueprintReadOnly)
	FText Reason;
};

/** One key used by several rows. */
USTRUCT(BlueprintType)
struct FNorvaSettingsKeyConflict
{
	GENERATED_BODY()

	UPROPERTY(VisibleAnywhere, BlueprintReadOnly)
	FKey Key;
	UPROPERTY(VisibleAnywhere, BlueprintReadOnly)
	ENorvaSettingsKeyColumn Column = ENorvaSettingsKeyColumn::KeyboardMouse;
	/** The rows using it, the first row first. */
	UPROPERTY(VisibleAnywhere, BlueprintReadOnly)
	TArray<FName> Rows;
};

/** A gamepad key that a swap would put on a row while other rows or actions use it. */
struct FNorvaSettingsSwapConflict
{
	FKey Key;
	/** The row's display name, then those it shares the key with. */
	TArray<FText> Names;
};

/** The swaps applied to one key profile. */
struct FNorvaSettingsProfileSwapState
{
	/** Bit 0 Sticks, bit 1 ShoulderButtons. */
	uint8 SwapMask = 0;
	/** Mapping names that existed when the swaps were applied; others still have them to come. */
	TSet<FName> CoveredMappings;
};

namespace NorvaSettings
{
/** The column a key belongs to: Gamepad exactly for gamepad keys. */
inline ENorvaSettingsKeyColumn GetKeyColumn(const FKey& Key)
{
	return Key.IsGamepadKey() ? ENorvaSettingsKeyColumn::Gamepad : ENorvaSettingsKeyColumn::KeyboardMouse;
}

/** Valid, not AnyKey, not virtual, bindable to actions, not deprecated, not touch or gesture, not analog. */
bool IsBindableKey(const FKey& Key);
/** Valid, neither touch nor gesture, and of the column (gamepad keys for Gamepad). */
bool IsKeyForColumn(const FKey& Key, ENorvaSettingsKeyColumn Column);
/** Gamepad_Right2D, Gamepad_RightX and Gamepad_RightY. */
bool IsRightStickKey(const FKey& Key);
/** "A", "A and B", "A, B and C". */
FText FormatNameList(const TArray<FText>& Names);

/** The key's partner in the first pair of the swap that holds it; the key itself when no pair does. */
FKey SwapKey(ENorvaSettingsKeySwap Swap, const FKey& Key);
} // namespace NorvaSettings
