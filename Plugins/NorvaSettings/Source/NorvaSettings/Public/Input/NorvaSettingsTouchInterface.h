#pragma once
// The player's on-screen touch controls under the touch settings (opacity,
// size, left-handed layout, look sensitivity). The game's touch-interface
// asset is never edited: a private copy takes the scaled values and is the
// one activated on the player controller. The controls hide while the player
// uses a gamepad or while the game asks them to. The per-player settings
// owner makes one per local player; game thread only.

#include "CoreMinimal.h"
#include "GameFramework/TouchInterface.h"
#include "UObject/StrongObjectPtr.h"
#include "UObject/WeakObjectPtr.h"
#include "NorvaSettingsTouchInterface.generated.h"

class APlayerController;
class ULocalPlayer;

UENUM(BlueprintType)
enum class ENorvaSettingsTouchValue : uint8
{
	Opacity = 0,
	Size = 1,
	LeftHanded = 2,
	LookSensitivity = 3,
};

/** The touch settings as stored: already clamped (see SetTouchValue). */
USTRUCT(BlueprintType)
struct FNorvaSettingsTouchValues
{
	GENERATED_BODY()

	UPROPERTY(EditAnywhere, BlueprintReadWrite)
	float Opacity = 1.0f;
	UPROPERTY(EditAnywhere, BlueprintReadWrite)
	float Size = 1.0f;
	UPROPERTY(EditAnywhere, BlueprintReadWrite)
	bool bLeftHanded = false;
	UPROPERTY(EditAnywhere, BlueprintReadWrite)
	float LookSensitivity = 1.0f;
};

class FNorvaSettingsTouchInterface
{
public:
	explicit FNorvaSettingsTouchInterface(ULocalPlayer* InLocalPlayer);
	FNorvaSettingsTouchInterface(const FNorvaSettingsTouchInterface&) = delete;
	FNorvaSettingsTouchInterface& operator=(const FNorvaSettingsTouchInterface&) = delete;

	/**
	 * Stores one value in Values: Opacity clamped to 0..1, Size at least
	 * 0.05, LeftHanded true above 0.5, LookSensitivity at least 0.
	 */
	static void SetTouchValue(FNorvaSettingsTouchValues& Values, ENorvaSettingsTouchValue Kind, float Value);
	/** LeftHanded reads a toggle text (1 or 0), the others a number; false when the text does not read. */
	static bool ParseTouchValue(ENorvaSettingsTouchValue Kind, const FString& Text, float& OutValue);
	/** Scales the control's sizes, mirrors it for the left hand and scales a look control's input. */
	static void ApplyTouchValuesToControl(FTouchInputControl& Control, int32 Index, const FNorvaSettingsTouchValues& Values);
	/** Not a button, and a right-stick key, or no key at all on any control but the first. */
	static bool IsLookControl(const FTouchInputControl& Control, int32 Index);

	/** Stores one value (see SetTouchValue); the controls change at the next Refresh. */
	void SetValue(ENorvaSettingsTouchValue Kind, float Value);
	const FNorvaSettingsTouchValues& GetValues() const { return Values; }
	/** A value was stored since the last Refresh (so a batch of values is refreshed once). */
	bool HasValuesToRefresh() const { return bValuesToRefresh; }

	/** Rebuilds the private copy from the source interface with the values and activates it. */
	void Refresh();
	/** The game's own interface, or null to go back to the one the controller shows; then Refresh. */
	void UseTouchInterface(UTouchInterface* Interface);
	/** The game hides (or shows again) the controls. */
	void SetHidden(bool bInHidden);
	bool IsHidden() const { return bHidden; }
	/** Hidden while the player uses a gamepad or the game hid them; nothing before the copy exists. */
	void UpdateVisibility();

	/** The interface in use: the source, else the controller's own unless it is the copy. */
	UTouchInterface* GetTouchInterface() const;
	/** The interface in use has a look control. */
	bool HasLookControl() const;
	/** Touch controls are shown on this platform and some interface is known (the project's default counts). */
	bool IsAvailable() const;
	/** The copy activated on the controller; null before the first Refresh that found a source. */
	UTouchInterface* GetActiveCopy() const { return ActiveCopy.Get(); }

private:
	APlayerController* GetPlayerController() const;
	bool IsHiddenNow() const;

	TWeakObjectPtr<ULocalPlayer> LocalPlayer;
	TStrongObjectPtr<UTouchInterface> SourceInterface;
	TStrongObjectPtr<UTouchInterface> ActiveCopy;
	FNorvaSettingsTouchValues Values;
	bool bGameInterface = false;
	bool bHidden = false;
	bool bValuesToRefresh = false;
};
