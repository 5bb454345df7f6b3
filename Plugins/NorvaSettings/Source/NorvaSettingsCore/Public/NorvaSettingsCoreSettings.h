#pragma once
// The core module's project settings: how a connected gamepad is recognised
// as belonging to a family (which decides button names and glyphs), and how
// far a stick or trigger must move before the player counts as using the
// gamepad. Input-method trackers copy them when they are created.

#include "CoreMinimal.h"
#include "Engine/DeveloperSettings.h"
#include "GenericPlatform/GenericPlatformInputDeviceMapper.h"
#include "UObject/Object.h"
#include "NorvaSettingsCoreSettings.generated.h"

UENUM(BlueprintType)
enum class ENorvaSettingsCoreGamepadFamily : uint8
{
	/** A gamepad of no recognised family. */
	Generic = 0,
	Xbox = 1,
	PlayStation = 2,
	Nintendo = 3,
};

/** One row of the family table. */
USTRUCT(BlueprintType)
struct FNorvaSettingsCoreDeviceFamilyName
{
	GENERATED_BODY()

	FNorvaSettingsCoreDeviceFamilyName() = default;
	FNorvaSettingsCoreDeviceFamilyName(const FString& InName, bool bInMatchPartOfName, ENorvaSettingsCoreGamepadFamily InFamily)
		: Name(InName), bMatchPartOfName(bInMatchPartOfName), Family(InFamily)
	{
	}

	/** Compared with the device's names, ignoring case; an empty name never matches. */
	UPROPERTY(EditAnywhere, BlueprintReadOnly)
	FString Name;

	/** False: a device name must equal Name; true: it must contain it. */
	UPROPERTY(EditAnywhere, BlueprintReadOnly)
	bool bMatchPartOfName = false;

	UPROPERTY(EditAnywhere, BlueprintReadOnly)
	ENorvaSettingsCoreGamepadFamily Family = ENorvaSettingsCoreGamepadFamily::Generic;

	bool operator==(const FNorvaSettingsCoreDeviceFamilyName& Other) const
	{
		return Name == Other.Name && bMatchPartOfName == Other.bMatchPartOfName && Family == Other.Family;
	}
};

UCLASS(Config = Game, DefaultConfig)
class UNorvaSettingsCoreSettings : public UDeveloperSettings
{
	GENERATED_BODY()

public:
	UNorvaSettingsCoreSettings();

	/** More detailed diagnostics of the core module. */
	UPROPERTY(EditAnywhere, Config)
	bool bVerboseLogging = false;

	/** How device names map to gamepad families; every exact row is tried before any part-of-name row. */
	UPROPERTY(EditAnywhere, Config)
	TArray<FNorvaSettingsCoreDeviceFamilyName> DeviceFamilies;

	/** How far (absolute analog value) a gamepad axis must move to switch the input method to Gamepad. */
	UPROPERTY(EditAnywhere, Config)
	float GamepadAnalogSwitchThreshold = 0.5f;

	/** GamepadAnalogSwitchThreshold as trackers use it: at most 1.0, then at least 0.05 (not a number: 1.0). */
	float GetGamepadAnalogSwitchThreshold() const;
};

namespace NorvaSettingsCore
{
/**
 * The family of a device by its input class name and hardware name (the
 * none name counts as empty text): the first exact row matching the
 * hardware name or else the class name, then the first part-of-name row
 * likewise; Generic when none matches. Case is ignored.
 */
ENorvaSettingsCoreGamepadFamily MatchGamepadFamily(
	const FHardwareDeviceIdentifier& DeviceNames, const TArray<FNorvaSettingsCoreDeviceFamilyName>& DeviceFamilies);
} // namespace NorvaSettingsCore
