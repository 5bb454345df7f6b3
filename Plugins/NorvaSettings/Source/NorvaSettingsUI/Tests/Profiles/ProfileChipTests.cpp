// The profile chip: its two forms, the hint glyph per input method, its
// click and how it speaks.

#include "ProfilesTestFixture.h"

#include "Components/SizeBox.h"
#include "Components/TextBlock.h"
#include "Glyphs/NorvaSettingsCoreUIGlyph.h"
#include "Icons/NorvaSettingsCoreUIIcon.h"
#include "GameFramework/PlayerController.h"
#include "Profiles/NorvaSettingsProfileChip.h"

namespace
{
// The fixture puts one chip on screen for each test, with "Racing" as its name and a different
// hint key for the gamepad (the top face button) and the keyboard (P), so a test can tell from the
// key alone which method the chip follows. The keys are set before AddToViewport because a plain
// assignment tells the widget nothing.
class FProfileChipTest : public FProfilesUITest
{
protected:
	void SetUp() override
	{
		FProfilesUITest::SetUp();
		ASSERT_TRUE(StartUI());
		Chip = CreateWidget<UNorvaSettingsProfileChip>(Player()->GetPlayerController(nullptr));
		ASSERT_NE(Chip, nullptr);
		// The chip member is a raw pointer that garbage collection cannot see. This strong
		// reference keeps the widget alive, above all in the test that takes it off the viewport
		// and adds it again.
		Held.Reset(Chip);
		Chip->ProfileName = FText::FromString("Racing");
		Chip->NameText->SetText(Chip->ProfileName);
		Chip->GamepadHintKey = EKeys::Gamepad_FaceButton_Top;
		Chip->KeyboardHintKey = EKeys::P;
		Chip->AddToViewport();
		Frames(1);
	}
	void TearDown() override
	{
		Held.Reset();
		FProfilesUITest::TearDown();
	}
	UNorvaSettingsCoreInputDeviceSubsystem* Devices() const { return UNorvaSettingsCoreInputDeviceSubsystem::Get(Player()); }
	// HitTestInvisible means drawn but not catching the pointer, so a glyph shown in any other
	// state counts as not shown here.
	bool GlyphShown() const { return Chip->KeyGlyph->GetVisibility() == ESlateVisibility::HitTestInvisible; }

	UNorvaSettingsProfileChip* Chip = nullptr;
	TStrongObjectPtr<UNorvaSettingsProfileChip> Held;
};
} // namespace

TEST_F(FProfileChipTest, TheGlyphFollowsTheInputMethod)
{
	struct FCase
	{
		ENorvaSettingsCoreInputMethod Method;
		bool bPointer;
		FKey Shown;
	};
	// The cases run in order on one chip, so each row also tests the change from the row before
	// it. An empty FKey means no hint: with the pointer in use and on touch there is nothing to
	// press. The last row repeats the first to show that the glyph comes back after being hidden.
	const FCase Cases[] = {
		{ENorvaSettingsCoreInputMethod::KeyboardMouse, false, EKeys::P},
		{ENorvaSettingsCoreInputMethod::KeyboardMouse, true, FKey()},
		{ENorvaSettingsCoreInputMethod::Gamepad, false, EKeys::Gamepad_FaceButton_Top},
		{ENorvaSettingsCoreInputMethod::Touch, false, FKey()},
		{ENorvaSettingsCoreInputMethod::KeyboardMouse, false, EKeys::P},
	};
	for (const FCase& Case : Cases)
	{
		SetInputMethod(Case.Method, Case.bPointer);
		EXPECT_EQ(Chip->GetShownKey(), Case.Shown) << int32(Case.Method) << " pointer " << Case.bPointer;
		EXPECT_EQ(Chip->KeyGlyph->Key, Case.Shown) << "the chip follows the subsystem's event by itself";
		EXPECT_EQ(GlyphShown(), Case.Shown.IsValid());
	}

	// A pad's glyph is drawn in its family's style.
	Devices()->SetGamepadFamilyOverride(ENorvaSettingsCoreGamepadFamily::PlayStation);
	// The loop ended on the keyboard, so this is a real change of method, and the chip picks up
	// the family set just above.
	SetInputMethod(ENorvaSettingsCoreInputMethod::Gamepad);
	EXPECT_EQ(Chip->KeyGlyph->Family, ENorvaSettingsCoreUIGlyphFamily::PlayStation);

	// A hint key the host left empty hides the glyph for that method.
	Chip->GamepadHintKey = FKey();
	// Writing the property raises no event, so the refresh is asked for by hand.
	Chip->RefreshKey();
	EXPECT_FALSE(GlyphShown());
	SetInputMethod(ENorvaSettingsCoreInputMethod::KeyboardMouse);
	EXPECT_TRUE(GlyphShown());
}

TEST_F(FProfileChipTest, TheCompactFormKeepsOnlyTheIconAndTheGlyph)
{
	EXPECT_EQ(Chip->NameBox->GetVisibility(), ESlateVisibility::SelfHitTestInvisible);
	EXPECT_FLOAT_EQ(Chip->HeightBox->HeightOverride, 48.f);
	Chip->bCompact = true;
	Chip->RefreshTheme();
	EXPECT_EQ(Chip->NameBox->GetVisibility(), ESlateVisibility::Collapsed);
	EXPECT_NE(Chip->ProfileIcon->GetVisibility(), ESlateVisibility::Collapsed);
	EXPECT_TRUE(GlyphShown());
}

TEST_F(FProfileChipTest, ItSpeaksAsAButtonAndAClickSoundsBeforeItsEvent)
{
	FNorvaSettingsCoreUINarrationItem Item;
	Chip->DescribeForNarration(Item);
	EXPECT_EQ(Item.Name.ToString(), "Profiles, Racing");
	EXPECT_EQ(Item.Role, ENorvaSettingsCoreUINarrationRole::Button);

	int32 Clicks = 0;
	// -1 can never be a count of sounds, so it tells a handler that did not run from one that ran
	// before any sound. The handler reads the count while the event is being sent: 1 there proves
	// that the sound came first.
	int32 AcceptsAtClick = -1;
	Chip->OnClicked.AddLambda([&] {
		++Clicks;
		AcceptsAtClick = Played(ENorvaSettingsCoreUISoundRole::Accept);
	});
	Chip->HandleClicked();
	EXPECT_EQ(Clicks, 1);
	EXPECT_EQ(AcceptsAtClick, 1);
}

TEST_F(FProfileChipTest, TheChipListensWhileOnScreenAndStopsWhenItLeaves)
{
	EXPECT_TRUE(Devices()->OnInputStateChanged.IsBoundToObject(Chip));
	Chip->RemoveFromParent();
	EXPECT_FALSE(Devices()->OnInputStateChanged.IsBoundToObject(Chip));
	EXPECT_FALSE(Chip->InputDevices.IsValid());
	SetInputMethod(ENorvaSettingsCoreInputMethod::Gamepad);
	// P is the key from before the chip left the screen; the change to gamepad passed it by.
	EXPECT_EQ(Chip->KeyGlyph->Key, EKeys::P) << "off screen the chip does not follow";

	Chip->AddToViewport();
	Frames(1);
	EXPECT_TRUE(Devices()->OnInputStateChanged.IsBoundToObject(Chip));
	// The change of method happened while nothing was bound, so this key can only come from
	// reading the current method when the chip is added again.
	EXPECT_EQ(Chip->KeyGlyph->Key, EKeys::Gamepad_FaceButton_Top) << "built again, it shows the key of now";
	SetInputMethod(ENorvaSettingsCoreInputMethod::KeyboardMouse);
	EXPECT_EQ(Chip->KeyGlyph->Key, EKeys::P);
}
