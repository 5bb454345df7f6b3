#pragma once
// A category screen of the test type on the first player's stack in a
// 1920 x 1080 viewport, set up before it is pushed.

#include "CategoryScreenTestTypes.h"
#include "Screens/ScreenTestSupport.h"
#include "Components/Panels.h"
#include "Navigation/NorvaSettingsCoreUITabStrip.h"
#include "Theme/NorvaSettingsCoreUIThemeSubsystem.h"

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
};
} // namespace CategoryScreenTesting
