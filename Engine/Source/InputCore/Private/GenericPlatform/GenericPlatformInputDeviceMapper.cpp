/*
 * Tracks which platform user owns each input device and whether that device is connected, in one
 * table shared by the whole process. Ids come from two counters, and a device's owner or
 * connection state changes through the two mapping calls, which update the table first and then
 * notify listeners. Connecting, disconnecting and reconnecting are thin steps on top of the first
 * of these. The queries copy their answers out while holding the mutex that guards table and
 * counters, so a result is a snapshot and can be outdated once the call returns.
 */
#include "GenericPlatform/GenericPlatformInputDeviceMapper.h"

#include <algorithm>

IPlatformInputDeviceMapper& IPlatformInputDeviceMapper::Get()
{
	// Never destroyed: engine objects torn down while the program's statics go may still reach it.
	static IPlatformInputDeviceMapper* const Instance = new IPlatformInputDeviceMapper();
	return *Instance;
}

IPlatformInputDeviceMapper::IPlatformInputDeviceMapper()
{
	// The keyboard and mouse are there from the start, for the first user.
	FDeviceState& Default = Devices[GetDefaultInputDevice()];
	Default.User = GetPrimaryPlatformUser();
	Default.ConnectionState = EInputDeviceConnectionState::Connected;
}

int32 IPlatformInputDeviceMapper::GetAllInputDevicesForUser(const FPlatformUserId UserId, TArray<FInputDeviceId>& OutInputDevices) const
{
	std::lock_guard Lock(Mutex);
	OutInputDevices.clear();
	for (const auto& [Id, State] : Devices)
	{
		if (State.User == UserId)
		{
			OutInputDevices.push_back(Id);
		}
	}
	return int32(OutInputDevices.size());
}

int32 IPlatformInputDeviceMapper::GetAllInputDevices(TArray<FInputDeviceId>& OutInputDevices) const
{
	std::lock_guard Lock(Mutex);
	OutInputDevices.clear();
	for (const auto& [Id, State] : Devices)
	{
		OutInputDevices.push_back(Id);
	}
	return int32(OutInputDevices.size());
}

int32 IPlatformInputDeviceMapper::GetAllConnectedInputDevices(TArray<FInputDeviceId>& OutInputDevices) const
{
	std::lock_guard Lock(Mutex);
	OutInputDevices.clear();
	for (const auto& [Id, State] : Devices)
	{
		if (State.ConnectionState == EInputDeviceConnectionState::Connected)
		{
			OutInputDevices.push_back(Id);
		}
	}
	return int32(OutInputDevices.size());
}

int32 IPlatformInputDeviceMapper::GetAllActiveUsers(TArray<FPlatformUserId>& OutUsers) const
{
	std::lock_guard Lock(Mutex);
	OutUsers.clear();
	for (const auto& [Id, State] : Devices)
	{
		// A user with several connected devices is listed once: owners 1, 0, 1 become 0, 1 after
		// the sort below, whatever order the table is walked in.
		if (State.ConnectionState == EInputDeviceConnectionState::Connected && State.User.IsValid()
			&& std::find(OutUsers.begin(), OutUsers.end(), State.User) == OutUsers.end())
		{
			OutUsers.push_back(State.User);
		}
	}
	std::sort(OutUsers.begin(), OutUsers.end());
	return int32(OutUsers.size());
}

FPlatformUserId IPlatformInputDeviceMapper::GetUserForInputDevice(FInputDeviceId DeviceId) const
{
	std::lock_guard Lock(Mutex);
	auto It = Devices.find(DeviceId);
	return It == Devices.end() ? PLATFORMUSERID_NONE : It->second.User;
}

FInputDeviceId IPlatformInputDeviceMapper::GetPrimaryInputDeviceForUser(FPlatformUserId UserId) const
{
	std::lock_guard Lock(Mutex);
	// Devices without an owner hold an invalid user id, so without this test a search for no user
	// would match one of them.
	if (!UserId.IsValid())
	{
		return INPUTDEVICEID_NONE;
	}
	for (const auto& [Id, State] : Devices)
	{
		// The first match in table order wins, and a disconnected device counts too.
		if (State.User == UserId)
		{
			return Id;
		}
	}
	return INPUTDEVICEID_NONE;
}

EInputDeviceConnectionState IPlatformInputDeviceMapper::GetInputDeviceConnectionState(const FInputDeviceId DeviceId) const
{
	std::lock_guard Lock(Mutex);
	auto It = Devices.find(DeviceId);
	return It == Devices.end() ? EInputDeviceConnectionState::Invalid : It->second.ConnectionState;
}

FInputDeviceId IPlatformInputDeviceMapper::AllocateNewInputDeviceId()
{
	std::lock_guard Lock(Mutex);
	// Only the number is reserved here. The device stays unknown to the queries until it is mapped
	// or given a hardware identifier.
	return FInputDeviceId::CreateFromInternalId(NextDeviceId++);
}

FPlatformUserId IPlatformInputDeviceMapper::AllocateNewUserId()
{
	std::lock_guard Lock(Mutex);
	return FPlatformUserId::CreateFromInternalId(NextUserId++);
}

bool IPlatformInputDeviceMapper::Internal_MapInputDeviceToUser(
	FInputDeviceId DeviceId, FPlatformUserId UserId, EInputDeviceConnectionState ConnectionState)
{
	if (!DeviceId.IsValid() || ConnectionState == EInputDeviceConnectionState::Invalid)
	{
		return false;
	}
	{
		std::lock_guard Lock(Mutex);
		// Adds the device if it is new. For a known one only the owner and the state are written,
		// so its hardware identifier survives a disconnect.
		FDeviceState& State = Devices[DeviceId];
		State.User = UserId;
		State.ConnectionState = ConnectionState;
		// Callers may bring ids of their own, so the counters move past them: mapping device 7
		// while the next id is 3 makes the next id 8.
		NextDeviceId = std::max(NextDeviceId, DeviceId.GetId() + 1);
		NextUserId = std::max(NextUserId, UserId.GetInternalId() + 1);
	}
	// Outside the lock: listeners ask the mapper at once.
	OnInputDeviceConnectionChange.Broadcast(ConnectionState, UserId, DeviceId);
	return true;
}

bool IPlatformInputDeviceMapper::Internal_ChangeInputDeviceUserMapping(
	FInputDeviceId DeviceId, FPlatformUserId NewUserId, FPlatformUserId OldUserId)
{
	{
		std::lock_guard Lock(Mutex);
		auto It = Devices.find(DeviceId);
		// OldUserId must match the current owner, so a request based on an outdated owner changes
		// nothing and notifies nobody.
		if (It == Devices.end() || It->second.User != OldUserId)
		{
			return false;
		}
		It->second.User = NewUserId;
	}
	OnInputDevicePairingChange.Broadcast(DeviceId, NewUserId, OldUserId);
	return true;
}

bool IPlatformInputDeviceMapper::GetInputDeviceHardwareIdentifier(FInputDeviceId DeviceId, FHardwareDeviceIdentifier& OutIdentifier) const
{
	std::lock_guard Lock(Mutex);
	auto It = Devices.find(DeviceId);
	if (It == Devices.end() || !It->second.Hardware)
	{
		return false;
	}
	OutIdentifier = *It->second.Hardware;
	return true;
}

void IPlatformInputDeviceMapper::SetInputDeviceHardwareIdentifier(FInputDeviceId DeviceId, const FHardwareDeviceIdentifier& Identifier)
{
	if (!DeviceId.IsValid())
	{
		return;
	}
	std::lock_guard Lock(Mutex);
	auto It = Devices.find(DeviceId);
	if (It == Devices.end())
	{
		// A device first seen here gets no owner and the state Unknown. That is not Invalid, so
		// DisconnectInputDevice will accept it. No listener is told.
		It = Devices.emplace(DeviceId, FDeviceState{PLATFORMUSERID_NONE, EInputDeviceConnectionState::Unknown, {}}).first;
		NextDeviceId = std::max(NextDeviceId, DeviceId.GetId() + 1);
	}
	It->second.Hardware = Identifier;
}

FInputDeviceId IPlatformInputDeviceMapper::ConnectInputDevice(FPlatformUserId UserId, const FHardwareDeviceIdentifier& Identifier)
{
	const FInputDeviceId DeviceId = AllocateNewInputDeviceId();
	if (Identifier.IsValid())
	{
		// Stored before the mapping step, whose broadcast lets listeners ask for the identifier at
		// once.
		SetInputDeviceHardwareIdentifier(DeviceId, Identifier);
	}
	Internal_MapInputDeviceToUser(DeviceId, UserId, EInputDeviceConnectionState::Connected);
	return DeviceId;
}

bool IPlatformInputDeviceMapper::DisconnectInputDevice(FInputDeviceId DeviceId)
{
	const FPlatformUserId User = GetUserForInputDevice(DeviceId);
	// An unlisted device reads as Invalid. Without this test the mapping call would add it to the
	// table.
	if (GetInputDeviceConnectionState(DeviceId) == EInputDeviceConnectionState::Invalid)
	{
		return false;
	}
	// The entry and its owner stay in the table, which is how ReconnectInputDevice can return the
	// device to the same user.
	return Internal_MapInputDeviceToUser(DeviceId, User, EInputDeviceConnectionState::Disconnected);
}

bool IPlatformInputDeviceMapper::ReconnectInputDevice(FInputDeviceId DeviceId)
{
	const FPlatformUserId User = GetUserForInputDevice(DeviceId);
	if (GetInputDeviceConnectionState(DeviceId) == EInputDeviceConnectionState::Invalid)
	{
		return false;
	}
	return Internal_MapInputDeviceToUser(DeviceId, User, EInputDeviceConnectionState::Connected);
}
