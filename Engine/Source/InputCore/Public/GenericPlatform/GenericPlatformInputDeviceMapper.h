#pragma once
// Platform users and input devices, and the mapper that tells which user
// each device belongs to. The default input device (id 0) belongs to the
// first platform user (id 0) from the start; other devices are connected
// and disconnected as they appear (tests and the demo do it with
// ConnectInputDevice / DisconnectInputDevice).

#include "CoreMinimal.h"

#include <mutex>

struct FPlatformUserId
{
	static constexpr FPlatformUserId CreateFromInternalId(int32 InInternalId) { return FPlatformUserId(InInternalId); }
	constexpr FPlatformUserId() = default;
	constexpr int32 GetInternalId() const { return InternalId; }
	constexpr bool IsValid() const { return InternalId != INDEX_NONE; }
	constexpr bool operator==(const FPlatformUserId& Other) const { return InternalId == Other.InternalId; }
	constexpr bool operator!=(const FPlatformUserId& Other) const { return InternalId != Other.InternalId; }
	constexpr bool operator<(const FPlatformUserId& Other) const { return InternalId < Other.InternalId; }
	friend uint32 GetTypeHash(const FPlatformUserId& Id) { return uint32(Id.InternalId); }

private:
	constexpr explicit FPlatformUserId(int32 InInternalId) : InternalId(InInternalId) {}
	int32 InternalId = INDEX_NONE;
};

struct FInputDeviceId
{
	static constexpr FInputDeviceId CreateFromInternalId(int32 InInternalId) { return FInputDeviceId(InInternalId); }
	constexpr FInputDeviceId() = default;
	constexpr int32 GetId() const { return InternalId; }
	constexpr bool IsValid() const { return InternalId >= 0; }
	constexpr bool operator==(const FInputDeviceId& Other) const { return InternalId == Other.InternalId; }
	constexpr bool operator!=(const FInputDeviceId& Other) const { return InternalId != Other.InternalId; }
	constexpr bool operator<(const FInputDeviceId& Other) const { return InternalId < Other.InternalId; }
	friend uint32 GetTypeHash(const FInputDeviceId& Id) { return uint32(Id.InternalId); }

private:
	constexpr explicit FInputDeviceId(int32 InInternalId) : InternalId(InInternalId) {}
	int32 InternalId = INDEX_NONE;
};

inline constexpr FPlatformUserId PLATFORMUSERID_NONE = FPlatformUserId::CreateFromInternalId(INDEX_NONE);
inline constexpr FInputDeviceId INPUTDEVICEID_NONE = FInputDeviceId::CreateFromInternalId(INDEX_NONE);

template <>
struct std::hash<FPlatformUserId>
{
	size_t operator()(const FPlatformUserId& Id) const noexcept { return GetTypeHash(Id); }
};
template <>
struct std::hash<FInputDeviceId>
{
	size_t operator()(const FInputDeviceId& Id) const noexcept { return GetTypeHash(Id); }
};

enum class EInputDeviceConnectionState : uint8
{
	Invalid,
	Unknown,
	Disconnected,
	Connected,
};

enum class EHardwareDevicePrimaryType : uint8
{
	Unspecified,
	KeyboardAndMouse,
	Gamepad,
	Touch,
	MotionTracking,
	RacingWheel,
	FlightStick,
	Camera,
	Instrument,
};

/** What kind of hardware an input device is: the input class and the device's own name. */
struct FHardwareDeviceIdentifier
{
	FHardwareDeviceIdentifier() = default;
	FHardwareDeviceIdentifier(FName InInputClassName, FName InHardwareDeviceIdentifier,
		EHardwareDevicePrimaryType InPrimaryType = EHardwareDevicePrimaryType::Unspecified)
		: InputClassName(InInputClassName), HardwareDeviceIdentifier(InHardwareDeviceIdentifier), PrimaryDeviceType(InPrimaryType)
	{
	}

	/** Name of the input class that reads the device, e.g. "XInputInterface". */
	FName InputClassName;
	/** Name of the hardware, e.g. "XboxOneController" or "DualSense". */
	FName HardwareDeviceIdentifier;
	EHardwareDevicePrimaryType PrimaryDeviceType = EHardwareDevicePrimaryType::Unspecified;

	bool IsValid() const { return !InputClassName.IsNone() && !HardwareDeviceIdentifier.IsNone(); }
	bool operator==(const FHardwareDeviceIdentifier& Other) const
	{
		return InputClassName == Other.InputClassName && HardwareDeviceIdentifier == Other.HardwareDeviceIdentifier
			&& PrimaryDeviceType == Other.PrimaryDeviceType;
	}
	bool operator!=(const FHardwareDeviceIdentifier& Other) const { return !(*this == Other); }

	static const FHardwareDeviceIdentifier Invalid;
	/** The keyboard and mouse, named "KBM" by both names. */
	static const FHardwareDeviceIdentifier DefaultKeyboardAndMouse;
};
inline const FHardwareDeviceIdentifier FHardwareDeviceIdentifier::Invalid;
inline const FHardwareDeviceIdentifier FHardwareDeviceIdentifier::DefaultKeyboardAndMouse(
	FName("KBM"), FName("KBM"), EHardwareDevicePrimaryType::KeyboardAndMouse);

class IPlatformInputDeviceMapper
{
public:
	static IPlatformInputDeviceMapper& Get();

	IPlatformInputDeviceMapper();
	virtual ~IPlatformInputDeviceMapper() = default;
	IPlatformInputDeviceMapper(const IPlatformInputDeviceMapper&) = delete;
	IPlatformInputDeviceMapper& operator=(const IPlatformInputDeviceMapper&) = delete;

	DECLARE_MULTICAST_DELEGATE_ThreeParams(FOnUserInputDeviceConnectionChange, EInputDeviceConnectionState, FPlatformUserId, FInputDeviceId);
	DECLARE_MULTICAST_DELEGATE_ThreeParams(FOnUserInputDevicePairingChange, FInputDeviceId, FPlatformUserId /*NewUser*/, FPlatformUserId /*OldUser*/);

	/** Devices mapped to the user, connected or not; returns their number. */
	int32 GetAllInputDevicesForUser(const FPlatformUserId UserId, TArray<FInputDeviceId>& OutInputDevices) const;
	int32 GetAllInputDevices(TArray<FInputDeviceId>& OutInputDevices) const;
	int32 GetAllConnectedInputDevices(TArray<FInputDeviceId>& OutInputDevices) const;
	/** Users that have at least one connected device. */
	int32 GetAllActiveUsers(TArray<FPlatformUserId>& OutUsers) const;

	FPlatformUserId GetPrimaryPlatformUser() const { return FPlatformUserId::CreateFromInternalId(0); }
	/** The platform user of a local user index (a local player's controller id): the same number; none for a negative index. */
	FPlatformUserId GetPlatformUserForUserIndex(int32 LocalUserIndex) const
	{
		return LocalUserIndex >= 0 ? FPlatformUserId::CreateFromInternalId(LocalUserIndex) : FPlatformUserId();
	}
	FPlatformUserId GetUserForUnpairedInputDevices() const { return GetPrimaryPlatformUser(); }
	FInputDeviceId GetDefaultInputDevice() const { return FInputDeviceId::CreateFromInternalId(0); }

	/** The user a device is mapped to; PLATFORMUSERID_NONE for an unknown device. */
	FPlatformUserId GetUserForInputDevice(FInputDeviceId DeviceId) const;
	/** The first device mapped to the user; INPUTDEVICEID_NONE when it has none. */
	FInputDeviceId GetPrimaryInputDeviceForUser(FPlatformUserId UserId) const;
	EInputDeviceConnectionState GetInputDeviceConnectionState(const FInputDeviceId DeviceId) const;

	FOnUserInputDeviceConnectionChange& GetOnInputDeviceConnectionChange() { return OnInputDeviceConnectionChange; }
	FOnUserInputDevicePairingChange& GetOnInputDevicePairingChange() { return OnInputDevicePairingChange; }

	FInputDeviceId AllocateNewInputDeviceId();
	/** A platform user id that no device has been mapped to yet. */
	FPlatformUserId AllocateNewUserId();

	/** Maps a device to a user with a connection state, and announces it. False for an invalid device. */
	bool Internal_MapInputDeviceToUser(FInputDeviceId DeviceId, FPlatformUserId UserId, EInputDeviceConnectionState ConnectionState);
	/** Moves a device from one user to another, and announces it. False when the device is not the old user's. */
	bool Internal_ChangeInputDeviceUserMapping(FInputDeviceId DeviceId, FPlatformUserId NewUserId, FPlatformUserId OldUserId);

	/** What hardware a device is; false (out untouched) when nothing is known of it. */
	bool GetInputDeviceHardwareIdentifier(FInputDeviceId DeviceId, FHardwareDeviceIdentifier& OutIdentifier) const;
	void SetInputDeviceHardwareIdentifier(FInputDeviceId DeviceId, const FHardwareDeviceIdentifier& Identifier);

	/** A new device of the given hardware for the user, connected; returns its id. */
	FInputDeviceId ConnectInputDevice(FPlatformUserId UserId, const FHardwareDeviceIdentifier& Identifier = FHardwareDeviceIdentifier());
	/** Marks a device disconnected (it stays mapped to its user); false for an unknown device. */
	bool DisconnectInputDevice(FInputDeviceId DeviceId);
	/** Marks a known device connected again; false for an unknown device. */
	bool ReconnectInputDevice(FInputDeviceId DeviceId);

private:
	struct FDeviceState
	{
		FPlatformUserId User;
		EInputDeviceConnectionState ConnectionState = EInputDeviceConnectionState::Unknown;
		TOptional<FHardwareDeviceIdentifier> Hardware;
	};

	mutable std::mutex Mutex;
	std::map<FInputDeviceId, FDeviceState> Devices; // ordered: the first device of a user is its primary one
	int32 NextDeviceId = 1;
	int32 NextUserId = 1;
	FOnUserInputDeviceConnectionChange OnInputDeviceConnectionChange;
	FOnUserInputDevicePairingChange OnInputDevicePairingChange;
};
