#pragma once
// An engine with the showcase's game mode and player 1, its look loaded by
// the controller's set-up, no screen open, and the look's announcements
// counted; the interface sounds a test changes are put back.

#include "Game/NorvaLabSave.h"
#include "Kismet/GameplayStatics.h"
#include "Look/NorvaLabLookScreen.h"
#include "Look/NorvaLabLookSubsystem.h"
#include "Menus/MenuTestFixture.h"
#include "Events/NorvaLabEventSubsystem.h"
#include "Theme/NorvaSettingsCoreUIThemeSubsystem.h"

class FLookTest : public FMenuTest
{
protected:
	void SetUp() override
	{
		FMenuTest::SetUp();
		SavedSounds = Settings()->InterfaceSounds;
		BeforeStart();
		ASSERT_TRUE(Start());
		Frames(2);
		Stack()->CloseAllScreens();
		ChangedHandle = Look()->OnLookChanged.AddLambda([this]() { ++Announced; });
	}
	void TearDown() override
	{
		Settings()->InterfaceSounds = SavedSounds;
		FMenuTest::TearDown();
	}

	/** Runs before the engine starts (products and chapters are registered here). */
	virtual void BeforeStart() {}

	UNorvaLabLookSubsystem* Look() const { return UNorvaLabLookSubsystem::Get(Player()); }
	static UNorvaSettingsCoreUIThemeSubsystem* Themes() { return UNorvaSettingsCoreUIThemeSubsystem::Get(); }
	UNorvaLabLookScreen* OpenScreen()
	{
		UNorvaLabLookScreen* Screen = Menus()->OpenLook();
		EXPECT_TRUE(Screen);
		Frames(1);
		return Screen;
	}
	static void WriteSave(FName Layout, FName Theme, FName Density, bool bShowcaseView, bool bMenuOpened)
	{
		UNorvaLabSave* Save = NewObject<UNorvaLabSave>();
		Save->Layout = Layout;
		Save->Theme = Theme;
		Save->Density = Density;
		Save->bShowcaseView = bShowcaseView;
		Save->bMenuOpened = bMenuOpened;
		ASSERT_TRUE(UNorvaLabSave::Save(Save));
	}
	static bool SaveExists() { return UGameplayStatics::DoesSaveGameExist(UNorvaLabSave::GetSlotName(), UNorvaLabSave::UserIndex); }
	/** The newest record of player 1 as "Member Pin=Value"; empty without one. */
	FString LatestCall() const
	{
		const FNorvaLabEventRecord* Record = UNorvaLabEventSubsystem::Get(Player())->GetLatestRecord(0);
		if (!Record || Record->Owner != FName("NorvaSettingsCoreUIThemeSubsystem") || Record->Pins.Num() != 1)
		{
			return FString();
		}
		return FString::Printf(TEXT("%s %s=%s"), *Record->Member.ToString(), *Record->Pins[0].Name.ToString(), *Record->Pins[0].Value);
	}

	FNorvaLabInterfaceSounds SavedSounds;
	FDelegateHandle ChangedHandle;
	int32 Announced = 0;
};
