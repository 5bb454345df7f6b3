/*
 * Checks the input device mapper through the one shared instance that Get() returns, so users,
 * devices and delegate bindings made in one test are still there for the next. The first two tests
 * only read: the default device's mapping, the answers for invalid ids, and user indices. The last
 * one allocates its own user, connects two devices to it, and follows them through disconnect,
 * reconnect and a change of user, comparing look-ups with what the delegates recorded.
 */
#include "GenericPlatform/GenericPlatformInputDeviceMapper.h"

#include <gtest/gtest.h>

namespace
{
// One connection announcement, with fields in the order of the delegate's parameters.
struct FConnectionRecord
{
	EInputDeviceConnectionState State;
	FPlatformUserId User;
	FInputDeviceId Device;
};

TEST(InputDeviceMapperTest, DefaultDeviceBelongsToTheFirstUser)
{
	IPlatformInputDeviceMapper& Mapper = IPlatformInputDeviceMapper::Get();
	const FInputDeviceId Default = Mapper.GetDefaultInputDevice();
	EXPECT_EQ(Default.GetId(), 0);
	EXPECT_EQ(Mapper.GetUserForInputDevice(Default), Mapper.GetPrimaryPlatformUser());
	EXPECT_EQ(Mapper.GetPrimaryPlatformUser().GetInternalId(), 0);
	EXPECT_EQ(Mapper.GetPrimaryInputDeviceForUser(Mapper.GetPrimaryPlatformUser()), Default);
	EXPECT_EQ(Mapper.GetInputDeviceConnectionState(Default), EInputDeviceConnectionState::Connected);

	EXPECT_FALSE(PLATFORMUSERID_NONE.IsValid());
	EXPECT_FALSE(INPUTDEVICEID_NONE.IsValid());
	// Invalid ids are legal arguments here: each look-up answers with its own "none" value.
	EXPECT_EQ(Mapper.GetUserForInputDevice(INPUTDEVICEID_NONE), PLATFORMUSERID_NONE);
	EXPECT_EQ(Mapper.GetPrimaryInputDeviceForUser(PLATFORMUSERID_NONE), INPUTDEVICEID_NONE);
	EXPECT_EQ(Mapper.GetInputDeviceConnectionState(INPUTDEVICEID_NONE), EInputDeviceConnectionState::Invalid);
}

TEST(InputDeviceMapperTest, ALocalUserIndexIsThePlatformUserOfTheSameNumber)
{
	const IPlatformInputDeviceMapper& Mapper = IPlatformInputDeviceMapper::Get();
	EXPECT_EQ(Mapper.GetPlatformUserForUserIndex(0), Mapper.GetPrimaryPlatformUser());
	EXPECT_EQ(Mapper.GetPlatformUserForUserIndex(3).GetInternalId(), 3);
	EXPECT_EQ(Mapper.GetPlatformUserForUserIndex(-1), PLATFORMUSERID_NONE);
}

TEST(InputDeviceMapperTest, ConnectAndDisconnectAnnounceAndUpdateLookUps)
{
	IPlatformInputDeviceMapper& Mapper = IPlatformInputDeviceMapper::Get();
	TArray<FConnectionRecord> Records;
	// The lambda holds a reference to the local Records, so the handle is kept to unbind it before
	// the test returns.
	const FDelegateHandle Handle = Mapper.GetOnInputDeviceConnectionChange().AddLambda(
		[&Records](EInputDeviceConnectionState State, FPlatformUserId User, FInputDeviceId Device) {
			Records.push_back({State, User, Device});
		});

	const FPlatformUserId SecondUser = Mapper.AllocateNewUserId();
	ASSERT_EQ(Mapper.GetPrimaryInputDeviceForUser(SecondUser), INPUTDEVICEID_NONE);
	const FHardwareDeviceIdentifier DualSense(FName("GameInputInterface"), FName("DualSense"), EHardwareDevicePrimaryType::Gamepad);
	const FInputDeviceId Pad = Mapper.ConnectInputDevice(SecondUser, DualSense);
	// No hardware is given here, which the hardware look-up further down must report as unknown.
	const FInputDeviceId SecondPad = Mapper.ConnectInputDevice(SecondUser);
	ASSERT_TRUE(Pad.IsValid());
	EXPECT_NE(Pad, SecondPad);
	ASSERT_EQ(Records.size(), 2u);
	EXPECT_EQ(Records[0].State, EInputDeviceConnectionState::Connected);
	EXPECT_EQ(Records[0].User, SecondUser);
	EXPECT_EQ(Records[0].Device, Pad);

	EXPECT_EQ(Mapper.GetUserForInputDevice(Pad), SecondUser);
	EXPECT_EQ(Mapper.GetPrimaryInputDeviceForUser(SecondUser), Pad);
	TArray<FInputDeviceId> Devices;
	EXPECT_EQ(Mapper.GetAllInputDevicesForUser(SecondUser, Devices), 2);
	// Order matters: devices are kept sorted by id, and the first one of a user is its primary
	// device.
	EXPECT_EQ(Devices, (TArray<FInputDeviceId>{Pad, SecondPad}));
	TArray<FPlatformUserId> Users;
	Mapper.GetAllActiveUsers(Users);
	// Searches instead of comparing the whole list, because other users, such as the owner of the
	// default device, can be active too.
	EXPECT_NE(std::find(Users.begin(), Users.end(), SecondUser), Users.end());

	FHardwareDeviceIdentifier Found;
	ASSERT_TRUE(Mapper.GetInputDeviceHardwareIdentifier(Pad, Found));
	EXPECT_EQ(Found, DualSense);
	// Preloaded with a recognisable value to show that a failed look-up leaves the output alone.
	Found = FHardwareDeviceIdentifier::DefaultKeyboardAndMouse;
	EXPECT_FALSE(Mapper.GetInputDeviceHardwareIdentifier(SecondPad, Found));
	EXPECT_EQ(Found, FHardwareDeviceIdentifier::DefaultKeyboardAndMouse); // untouched

	// A disconnected device keeps its user and hardware but is no longer connected.
	EXPECT_TRUE(Mapper.DisconnectInputDevice(Pad));
	ASSERT_EQ(Records.size(), 3u);
	EXPECT_EQ(Records[2].State, EInputDeviceConnectionState::Disconnected);
	EXPECT_EQ(Records[2].User, SecondUser);
	EXPECT_EQ(Mapper.GetInputDeviceConnectionState(Pad), EInputDeviceConnectionState::Disconnected);
	EXPECT_EQ(Mapper.GetUserForInputDevice(Pad), SecondUser);
	// Devices still holds Pad from the earlier query, so the check below also needs this call to
	// replace the old contents.
	Mapper.GetAllConnectedInputDevices(Devices);
	EXPECT_EQ(std::find(Devices.begin(), Devices.end(), Pad), Devices.end());
	EXPECT_TRUE(Mapper.ReconnectInputDevice(Pad));
	EXPECT_EQ(Mapper.GetInputDeviceConnectionState(Pad), EInputDeviceConnectionState::Connected);

	EXPECT_FALSE(Mapper.DisconnectInputDevice(FInputDeviceId::CreateFromInternalId(100000)));
	// Two connects, one disconnect and one reconnect make four; the unknown id announced nothing.
	EXPECT_EQ(Records.size(), 4u);

	// Moving a device between users needs its current user.
	TArray<FInputDeviceId> Paired;
	Mapper.GetOnInputDevicePairingChange().AddLambda(
		[&Paired](FInputDeviceId Device, FPlatformUserId, FPlatformUserId) { Paired.push_back(Device); });
	// Refused because SecondPad belongs to SecondUser, not to the old user named here; Paired
	// later holding one entry shows that no announcement was made.
	EXPECT_FALSE(Mapper.Internal_ChangeInputDeviceUserMapping(SecondPad, Mapper.GetPrimaryPlatformUser(), PLATFORMUSERID_NONE));
	EXPECT_TRUE(Mapper.Internal_ChangeInputDeviceUserMapping(SecondPad, Mapper.GetPrimaryPlatformUser(), SecondUser));
	EXPECT_EQ(Mapper.GetUserForInputDevice(SecondPad), Mapper.GetPrimaryPlatformUser());
	EXPECT_EQ(Paired, (TArray<FInputDeviceId>{SecondPad}));

	Mapper.GetOnInputDeviceConnectionChange().Remove(Handle);
	// Clear drops every binding, including the lambda that refers to the local Paired.
	Mapper.GetOnInputDevicePairingChange().Clear();
}
} // namespace
