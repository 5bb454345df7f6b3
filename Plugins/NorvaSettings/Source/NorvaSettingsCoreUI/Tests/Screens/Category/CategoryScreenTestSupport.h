#pragma once
// A category screen of the test type on the first player's stack in a
// 1920 x 1080 viewport, set up before it is pushed.

#include "CategoryScreenTestTypes.h"
#include "Screens/ScreenTestSupport.h"
#include "Components/Panels.h"
#include "Navigation/NorvaSettingsCoreUITabStrip.h"
#include "Screens/NorvaSettingsCoreUIDialog.h"
#include "HAL/PlatformTime.h"
#include "Theme/NorvaSettingsCoreUIThemeSubsystem.h"
#include "Theme/ThemeTestTypes.h"

namespace CategoryScreenTesting
{
class FCategoryScreenTest : public ScreenTesting::FScreenTest
{
protected:
	void SetUp() override
	{
		FScreenTest::SetUp();
		Start();
	}
	void TearDown() override
	{
		if (UNorvaSettingsCoreUIThemeSubsystem* Theme = UNorvaSettingsCoreUIThemeSubsystem::Get())
		{
			Theme->SetLayout(NAME_None);
		}
		FScreenTest::TearDown();
	}

	/** A screen not yet pushed: three categories "A", "B", "C" with Ids and the given rows each. */
	UTestCategoryScreen* Make(int32 RowCount = 5, bool bIds = true)
	{
		UTestCategoryScreen* Screen = Cast<UTestCategoryScreen>(Stack->CreateScreen(UTestCategoryScreen::StaticClass()));
		for (const char* Name : {"A", "B", "C"})
		{
			Screen->AddCategory(Name, bIds ? FName(Name) : NAME_None, RowCount);
		}
		return Screen;
	}
	UTestCategoryScreen* Open(UTestCategoryScreen* Screen)
	{
		Stack->PushScreenInstance(Screen);
		Tick();
		return Screen;
	}
	void Tick(int32 Frames = 2)
	{
		for (int32 Frame = 0; Frame < Frames; ++Frame)
		{
			Loop.Tick(0.0);
		}
	}
	static void SetLayout(const char* LayoutId) { UNorvaSettingsCoreUIThemeSubsystem::Get()->SetLayout(FName(LayoutId)); }
	/** The item of the row that has the first player's focus; none when no listed row has it. */
	static FName FocusedItem(const UTestCategoryScreen* Screen)
	{
		for (UNorvaSettingsCoreUIRow* Row : Screen->ListRows)
		{
			if (Row && (Row->HasUserFocus(nullptr) || Row->HasUserFocusedDescendants(nullptr)))
			{
				return Row->GetRowItem();
			}
		}
		return NAME_None;
	}
	static FName FocusedRowItem(const UTestCategoryScreen* Screen)
	{
		return Screen->FocusedRow.IsValid() ? Screen->FocusedRow->GetRowItem() : NAME_None;
	}

	/** A theme with a sound for every role the screen plays, so a test can read which ones played. */
	void UseSounds()
	{
		Clock = MakeUnique<FScopedTestClock>();
		Sounded = ThemeTesting::NewTheme();
		for (FSlateSound* Sound : {&Sounded->Sounds.Navigate, &Sounded->Sounds.Accept, &Sounded->Sounds.Error, &Sounded->Sounds.Back})
		{
			*Sound = FSlateSound(NewObject<UTestSound>());
		}
		UNorvaSettingsCoreUIThemeSubsystem::Get()->SetTheme(Sounded);
	}
	/** The roles played since the last call, in order. */
	TArray<FString> TakeSounds()
	{
		TArray<FString> Roles;
		for (const FSlatePlayedSound& Played : FSlateApplication::Get().GetPlayedSounds())
		{
			Roles.Add(Played.Sound == Sounded->Sounds.Navigate ? "Navigate"
					: Played.Sound == Sounded->Sounds.Accept   ? "Accept"
					: Played.Sound == Sounded->Sounds.Error    ? "Error"
					: Played.Sound == Sounded->Sounds.Back     ? "Back"
															   : "Other");
		}
		FSlateApplication::Get().ClearPlayedSounds();
		return Roles;
	}
	/** A key press (and release) for the first player, with Ctrl held or not. */
	bool Press(const FKey& Key, bool bCtrl = false, bool bRepeat = false)
	{
		if (Clock)
		{
			// The theme drops a sound repeated within a few hundredths of a second.
			Clock->Advance(0.1);
		}
		const FModifierKeysState Modifiers(false, false, bCtrl, false, false, false, false, false, false);
		const bool bHandled = FSlateApplication::Get().ProcessKeyDownEvent(FKeyEvent(Key, Modifiers, 0, bRepeat, 0, 0));
		FSlateApplication::Get().ProcessKeyUpEvent(FKeyEvent(Key, Modifiers, 0, false, 0, 0));
		return bHandled;
	}
	/** Runs frames for the seconds, so that delays end. */
	void Wait(double Seconds)
	{
		for (double Done = 0.0; Done < Seconds; Done += 0.05)
		{
			if (Clock)
			{
				Clock->Advance(0.05);
			}
			Loop.Tick(0.05);
		}
	}
	/** The dialog on top of the stack; none when the top is not a dialog. */
	UNorvaSettingsCoreUIDialog* TopDialog() const
	{
		const TArray<UNorvaSettingsCoreUIScreen*> Screens = Stack->GetScreens();
		return Screens.Num() > 0 ? Cast<UNorvaSettingsCoreUIDialog>(Screens.Last()) : nullptr;
	}

	TUniquePtr<FScopedTestClock> Clock;
	UNorvaSettingsCoreUITheme* Sounded = nullptr;
};
} // namespace CategoryScreenTesting
