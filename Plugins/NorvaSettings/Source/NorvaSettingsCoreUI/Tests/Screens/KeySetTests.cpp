// The shared key sets: only an unchanged default set follows the keyboard
// layout, and only its keyboard keys move.

#include "Screens/NorvaSettingsCoreUIKeySets.h"

#include "HAL/PlatformKeyboardLayout.h"
#include "Misc/CoreFrame.h"
#include "NorvaSettingsCoreKeyboardLayout.h"

#include <gtest/gtest.h>

namespace
{
class FKeySetTest : public ::testing::Test
{
protected:
	void TearDown() override { UseLayout("us"); }
	static void UseLayout(const char* Name)
	{
		ASSERT_TRUE(IPlatformKeyboardLayout::Get().SetKeyboardLayoutSetting(Name)) << Name;
		// The core reads the layout at most once per frame.
		FCoreFrame::BeginFrame(0.016);
		FCoreFrame::EndFrame();
	}
};
} // namespace

TEST_F(FKeySetTest, OnlyExactDefaultSetsMoveTheirKeyboardKeysOnAzerty)
{
	using namespace NorvaSettingsCoreUI;
	UseLayout("fr");
	ASSERT_FALSE(NorvaSettingsCore::GetKeyboardLayoutId().IsEmpty());

	// Q and E sit where A and E are typed on AZERTY; F and R stay; gamepad keys never move.
	EXPECT_EQ(ResolveKeySet(DefaultPreviousTabKeys()), TArray<FKey>({EKeys::Gamepad_LeftShoulder, EKeys::A}));
	EXPECT_EQ(ResolveKeySet(DefaultNextTabKeys()), TArray<FKey>({EKeys::Gamepad_RightShoulder, EKeys::E}));
	EXPECT_EQ(ResolveKeySet(DefaultApplyKeys()), TArray<FKey>({EKeys::Gamepad_FaceButton_Left, EKeys::F}));
	EXPECT_EQ(ResolveKeySet(DefaultResetKeys()), TArray<FKey>({EKeys::Gamepad_FaceButton_Top, EKeys::R}));

	// A set the game changed is used as given: another order, a third key, or none at all.
	const TArray<FKey> Swapped = {EKeys::Q, EKeys::Gamepad_LeftShoulder};
	const TArray<FKey> Longer = {EKeys::Gamepad_LeftShoulder, EKeys::Q, EKeys::A};
	const TArray<FKey> OwnKeys = {EKeys::Gamepad_LeftShoulder, EKeys::W};
	EXPECT_EQ(ResolveKeySet(Swapped), Swapped);
	EXPECT_EQ(ResolveKeySet(Longer), Longer);
	EXPECT_EQ(ResolveKeySet(OwnKeys), OwnKeys);
	EXPECT_EQ(ResolveKeySet(TArray<FKey>()), TArray<FKey>());

	// Without a known layout the defaults come back as they are.
	EXPECT_EQ(ResolveKeySet(DefaultPreviousTabKeys(), FString()), DefaultPreviousTabKeys());

	// On the US layout every key is already in its place.
	UseLayout("us");
	EXPECT_EQ(ResolveKeySet(DefaultPreviousTabKeys()), DefaultPreviousTabKeys());
}
