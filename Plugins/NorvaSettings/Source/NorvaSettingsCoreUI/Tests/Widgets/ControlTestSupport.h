#pragma once
// A widget test whose theme has a sound for every role, so that tests can
// read which roles played, and key presses through the Slate application.

#include "Theme/ThemeTestTypes.h"
#include "Widgets/WidgetTestSupport.h"

#include "HAL/PlatformTime.h"
#include "Widgets/SBoxPanel.h"

namespace ControlTesting
{
class FControlTest : public WidgetTesting::FWidgetTest
{
protected:
	void SetUp() override
	{
		FWidgetTest::SetUp();
		Clock = MakeUnique<FScopedTestClock>();
		Asset = ThemeTesting::NewTheme();
		for (FSlateSound* Sound : {&Asset->Sounds.Navigate, &Asset->Sounds.Change, &Asset->Sounds.Accept, &Asset->Sounds.Error})
		{
			*Sound = FSlateSound(NewObject<UTestSound>());
		}
		Theme->SetTheme(Asset);
	}

	/** A widget of the game instance, or of the owner given (a player controller for a player's widget). */
	void TearDown() override
	{
		FWidgetTest::TearDown();
		Clock.Reset();
	}

	template <class T>
	T* Create(UObject* Owner = nullptr)
	{
		T* Widget = CreateWidget<T>(Owner ? Owner : static_cast<UObject*>(Loop.GetGameInstance()));
		Held.Add(TStrongObjectPtr<UObject>(Widget));
		return Widget;
	}

	/** The roles of the sounds played since the last call, in order. */
	TArray<FString> TakeSounds()
	{
		TArray<FString> Roles;
		for (const FSlatePlayedSound& Played : FSlateApplication::Get().GetPlayedSounds())
		{
			Roles.Add(Played.Sound == Asset->Sounds.Navigate ? "Navigate"
					: Played.Sound == Asset->Sounds.Change   ? "Change"
					: Played.Sound == Asset->Sounds.Accept   ? "Accept"
					: Played.Sound == Asset->Sounds.Error    ? "Error"
															 : "Other");
		}
		FSlateApplication::Get().ClearPlayedSounds();
		return Roles;
	}

	/** Time enough that the theme plays a role's sound again (it drops repeats within 0.04 s). */
	void Later() { Clock->Advance(0.1); }
	bool Key(const FKey& Key, bool bRepeat = false)
	{
		Later();
		return FSlateApplication::Get().ProcessKeyDownEvent(FKeyEvent(Key, FModifierKeysState(), 0, bRepeat, 0, 0));
	}
	static TSharedPtr<SWidget> Focused() { return FSlateApplication::Get().GetUserFocusedWidget(0); }

	/** The widgets one under another at the window's top left. */
	void ShowColumn(const TArray<UWidget*>& Widgets, const FVector2D& Size = FVector2D(600.0, 400.0))
	{
		TSharedRef<SVerticalBox> Column = SNew(SVerticalBox);
		for (UWidget* Widget : Widgets)
		{
			SVerticalBox::FSlot& Slot = Column->AddSlot();
			Slot.SetAutoHeight();
			Slot.SetHorizontalAlignment(HAlign_Left);
			Slot[Widget->TakeWidget()];
		}
		Show(SNew(SBox).HAlign(HAlign_Left).VAlign(VAlign_Top)[Column], Size);
	}

	UNorvaSettingsCoreUITheme* Asset = nullptr;
	TUniquePtr<FScopedTestClock> Clock;
};
} // namespace ControlTesting
