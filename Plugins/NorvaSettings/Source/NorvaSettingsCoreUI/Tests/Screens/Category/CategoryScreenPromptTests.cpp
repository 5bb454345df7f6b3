// The category screen's footer and questions: the prompts per state, the
// pending counter, Apply and Revert with nothing pending, the reset
// question and its answer after the categories changed, the discard
// question, and fitting the counter beside the prompts.

#include "CategoryScreenTestSupport.h"

#include "Components/Spacer.h"
#include "Components/TextBlock.h"
#include "Widgets/NorvaSettingsCoreUIPrompt.h"
#include "Widgets/NorvaSettingsCoreUIPromptBar.h"
#include "Widgets/NorvaSettingsCoreUITextField.h"

using namespace CategoryScreenTesting;

namespace
{
class CategoryScreenPromptTest : public FCategoryScreenTest
{
protected:
	void SetUp() override
	{
		FCategoryScreenTest::SetUp();
		UseSounds();
	}
	UTestCategoryScreen* MakeWithApply(int32 Pending)
	{
		UTestCategoryScreen* Screen = Make(25);
		Screen->AddEntriesForRows();
		Screen->SearchMode = ENorvaSettingsCoreUISearchMode::On;
		Screen->Pending = Pending;
		Screen->bApplyStep = true;
		Screen->bCanReset = true;
		return Screen;
	}
	/** "Id:Label" per entry, "-" after a disabled one. */
	static FString Prompts(const UTestCategoryScreen* Screen)
	{
		TArray<FString> Parts;
		for (const FNorvaSettingsCoreUIPromptEntry& Entry : Screen->PromptBar->GetEntries())
		{
			Parts.Add(Entry.Id.ToString() + ":" + Entry.Label.ToString() + (Entry.bEnabled ? "" : "-"));
		}
		return FString::Join(Parts, TEXT(" "));
	}
};
} // namespace

TEST_F(CategoryScreenPromptTest, PromptsPerState)
{
	UTestCategoryScreen* Screen = Open(MakeWithApply(0));
	ASSERT_TRUE(Screen->PromptBar);
	EXPECT_EQ(Prompts(Screen), FString("Accept: Apply:Apply- Revert:Revert Changes- Reset:Reset Tab Back:Back"))
		<< "nothing pending: Apply and Revert shown disabled";
	EXPECT_EQ(Screen->PendingCounter->GetVisibility(), ESlateVisibility::Hidden) << "the counter keeps its space";

	Screen->Pending = 1;
	Screen->RefreshPendingCounter();
	EXPECT_EQ(Prompts(Screen), FString("Accept: Apply:Apply Revert:Revert Changes Reset:Reset Tab Back:Back")) << *Prompts(Screen);
	EXPECT_EQ(Screen->PendingCounterText->GetText().ToString(), FString("1 change to apply"));
	EXPECT_EQ(Screen->PendingCounter->GetVisibility(), ESlateVisibility::HitTestInvisible);

	Screen->OpenSearch();
	Screen->SearchField->SetText(FText::FromString("A.2"));
	Screen->RunSearch();
	EXPECT_EQ(Prompts(Screen), FString("Back:Results")) << "typing without the on-screen keyboard";
	Screen->bKeyboardShown = true;
	Screen->RefreshPendingCounter();
	EXPECT_EQ(Prompts(Screen), FString("Accept:Type Delete:Delete Space:Space Back:Results")) << *Prompts(Screen);
	Screen->bKeyboardShown = false;
	Screen->ShowSearchResults();
	EXPECT_EQ(Prompts(Screen), FString("Accept:Go to Apply:Apply Revert:Revert Changes Back:Close Search"))
		<< "no Reset while a search is open";

	Screen->CloseSearch();
	Screen->Traits.bResetNamesCategory = true;
	Screen->RefreshPendingCounter();
	EXPECT_EQ(Screen->GetPromptLabel(4).ToString(), FString("Reset A")) << "a layout whose reset names the category";

	// A layout with a category prompt: stepping is disabled while a search shows outside the rail.
	Screen->Traits.bCategoryPrompt = true;
	Screen->RefreshPendingCounter();
	EXPECT_EQ(Prompts(Screen), FString("Accept: Category:Category Apply:Apply Revert:Revert Changes Reset:Reset A Back:Back")) << *Prompts(Screen);
	Screen->OpenSearch();
	Screen->ShowSearchResults();
	Screen->Traits.bCategoryPrompt = true;
	Screen->RefreshPendingCounter();
	EXPECT_EQ(Prompts(Screen), FString("Accept:Go to Category:Category- Apply:Apply Revert:Revert Changes Back:Close Search")) << *Prompts(Screen);
}

// Room is kept only for labels a prompt can take without the bar being rebuilt: outside a search Back
// keeps none for the search's labels (opening one passes through typing, which rebuilds the bar), so no
// hole stands before "Esc Back"; inside one it keeps the room of every label the search gives it.
TEST_F(CategoryScreenPromptTest, BackKeepsRoomOnlyForTheLabelsOfItsSearchState)
{
	UTestCategoryScreen* Screen = Open(MakeWithApply(1));
	const auto Reserved = [Screen](FName Id)
	{
		TArray<FString> Labels;
		for (const FNorvaSettingsCoreUIPromptEntry& Entry : Screen->PromptBar->GetEntries())
		{
			if (Entry.Id == Id)
			{
				for (const FText& Label : Entry.ReservedLabels)
				{
					Labels.Add(Label.ToString());
				}
			}
		}
		return FString::Join(Labels, TEXT("|"));
	};
	const auto Spare = [Screen]() { return Screen->PromptBar->FindPrompt(FName("Back"))->LeadSpace->Size.X; };

	EXPECT_EQ(Reserved(FName("Back")), FString("Back"));
	EXPECT_FALSE(Reserved(FName("Accept")).Contains(TEXT("Go to"))) << *Reserved(FName("Accept"));
	EXPECT_EQ(Spare(), 0.0) << "no room before the glyph of a Back that keeps its label";

	Screen->OpenSearch();
	Screen->SearchField->SetText(FText::FromString("A.2"));
	Screen->RunSearch();
	EXPECT_EQ(Reserved(FName("Back")), FString("Back|Results|Close Search"));
	EXPECT_GT(Spare(), 0.0) << "\"Results\" keeps the room of \"Close Search\"";
	Screen->ShowSearchResults();
	EXPECT_EQ(Reserved(FName("Back")), FString("Back|Results|Close Search"));
	EXPECT_TRUE(Reserved(FName("Accept")).Contains(TEXT("Go to"))) << *Reserved(FName("Accept"));

	Screen->CloseSearch();
	EXPECT_EQ(Reserved(FName("Back")), FString("Back"));
	EXPECT_EQ(Spare(), 0.0);
}

TEST_F(CategoryScreenPromptTest, GamepadPromptsShowThePlatformsFaceButtons)
{
	struct FRestore
	{
		~FRestore() { EKeys::SetGamepadAcceptAndBackSwapped(false); }
	} Restore;
	for (const bool bSwapped : {false, true})
	{
		SCOPED_TRACE(bSwapped ? "accept on the right face button" : "accept on the bottom face button");
		EKeys::SetGamepadAcceptAndBackSwapped(bSwapped);
		UTestCategoryScreen* Screen = Open(MakeWithApply(1));
		ASSERT_TRUE(Screen->PromptBar);
		TMap<FName, FKey> Keys;
		for (const FNorvaSettingsCoreUIPromptEntry& Entry : Screen->PromptBar->GetEntries())
		{
			EXPECT_FALSE(Entry.GamepadKey.IsVirtual()) << Entry.Id.ToString();
			Keys.Add(Entry.Id, Entry.GamepadKey);
		}
		EXPECT_EQ(Keys.FindRef(FName("Accept")), EKeys::GetGamepadAcceptKey());
		EXPECT_EQ(Keys.FindRef(FName("Back")), EKeys::GetGamepadBackKey());
		Screen->RemoveFromStack();
	}
}

TEST_F(CategoryScreenPromptTest, ApplyAndRevertWithNothingPendingPlayError)
{
	UTestCategoryScreen* Screen = Open(MakeWithApply(0));
	TakeSounds();
	Screen->ApplyChanges();
	Clock->Advance(0.1);
	Screen->RevertChanges();
	EXPECT_EQ(TakeSounds(), TArray<FString>({"Error", "Error"}));
	EXPECT_EQ(Screen->Applied + Screen->Reverted, 0);

	Screen->Pending = 2;
	Screen->RevertChanges();
	EXPECT_EQ(TakeSounds(), TArray<FString>({"Back"}));
	EXPECT_EQ(Screen->Reverted, 1);
	EXPECT_EQ(Screen->Spoken, TArray<FString>({"Changes reverted."}));
}

TEST_F(CategoryScreenPromptTest, ResetAsksWithTheCategorysNameAndResetsByIdAfterTheCategoriesChanged)
{
	UTestCategoryScreen* Screen = Open(MakeWithApply(0));
	Screen->SelectCategory(1);
	Screen->RequestReset();
	Tick();
	UNorvaSettingsCoreUIDialog* Dialog = TopDialog();
	ASSERT_TRUE(Dialog);
	const FNorvaSettingsCoreUIDialogOptions& Options = Dialog->GetOptions();
	EXPECT_EQ(Options.Title.ToString(), FString("Reset B?"));
	EXPECT_EQ(Options.Message.ToString(), FString("Every setting on this tab goes back to its default value."));
	EXPECT_EQ(Options.ConfirmText.ToString(), FString("Reset"));
	EXPECT_EQ(Options.ConfirmVariant, ENorvaSettingsCoreUIButtonVariant::Danger);
	EXPECT_EQ(Options.CancelText.ToString(), FString("Cancel"));
	EXPECT_EQ(Options.CancelVariant, ENorvaSettingsCoreUIButtonVariant::Secondary);
	EXPECT_FALSE(Options.bFocusConfirm);

	// A category goes in front of B while the question is open: B is reset where it is now.
	FNorvaSettingsCoreUICategory New;
	New.Name = FText::FromString("New");
	New.Id = FName("New");
	Screen->Given.Insert(New, 0);
	Screen->RefreshAll();
	Screen->Pending = 1;
	Dialog->Answer(ENorvaSettingsCoreUIDialogResult::Confirmed);
	Tick();
	EXPECT_EQ(Screen->ResetIds, TArray<FName>({FName("B")}));
	EXPECT_EQ(Screen->Spoken, TArray<FString>({"B reset.", "1 change to apply."}));

	// B is gone by the time the player confirms: nothing is reset.
	Screen->RequestReset();
	Tick();
	ASSERT_TRUE(TopDialog());
	Screen->Given.RemoveAt(2);
	Screen->RefreshAll();
	TopDialog()->Answer(ENorvaSettingsCoreUIDialogResult::Confirmed);
	Tick();
	EXPECT_EQ(Screen->ResetIds.Num(), 1);

	// Cancel resets nothing.
	Screen->RequestReset();
	Tick();
	TopDialog()->Answer(ENorvaSettingsCoreUIDialogResult::Cancelled);
	Tick();
	EXPECT_EQ(Screen->ResetIds.Num(), 1);
}

TEST_F(CategoryScreenPromptTest, LeavingWithChangesAsksFirst)
{
	UTestCategoryScreen* Screen = Open(MakeWithApply(2));
	Screen->HandleBack();
	Tick();
	UNorvaSettingsCoreUIDialog* Dialog = TopDialog();
	ASSERT_TRUE(Dialog);
	EXPECT_EQ(Dialog->GetOptions().Title.ToString(), FString("Discard your changes?"));
	EXPECT_EQ(Dialog->GetOptions().Message.ToString(), FString("Some changes are not applied yet. Leaving now drops them."));
	EXPECT_EQ(Dialog->GetOptions().ConfirmText.ToString(), FString("Discard"));
	EXPECT_EQ(Dialog->GetOptions().CancelText.ToString(), FString("Keep Editing"));
	Dialog->Answer(ENorvaSettingsCoreUIDialogResult::Cancelled);
	Tick();
	EXPECT_TRUE(Stack->GetScreens().Contains(Screen));
	EXPECT_EQ(Screen->Discarded, 0);
	EXPECT_EQ(Screen->Pending, 2);

	Screen->HandleBack();
	Tick();
	ASSERT_TRUE(TopDialog());
	TopDialog()->Answer(ENorvaSettingsCoreUIDialogResult::Confirmed);
	Tick();
	EXPECT_EQ(Screen->Discarded, 1);
	EXPECT_FALSE(Stack->GetScreens().Contains(Screen));

	// Not asking: it closes without discarding through the hook.
	UTestCategoryScreen* Plain = MakeWithApply(2);
	Plain->bAskBeforeDiscarding = false;
	Open(Plain);
	Plain->HandleBack();
	Tick();
	EXPECT_FALSE(Stack->GetScreens().Contains(Plain));
	EXPECT_EQ(Plain->Discarded, 0);
}

TEST_F(CategoryScreenPromptTest, TheCounterGivesWayWhenItWouldPushAPromptOntoAnotherLine)
{
	UTestCategoryScreen* Screen = MakeWithApply(1);
	Screen->bRealFit = true;
	Open(Screen);
	UNorvaSettingsCoreUIPromptBar* Bar = Screen->PromptBar;

	// No width limit: nothing is measured, the counter shows.
	Screen->Traits.FooterWidth = 0.f;
	Screen->bCounterHasRoom = true;
	Screen->RefreshPendingCounter();
	EXPECT_FLOAT_EQ(Bar->GetAvailableWidth(), 0.f);
	EXPECT_EQ(Screen->PendingCounter->GetVisibility(), ESlateVisibility::HitTestInvisible);

	// One line that the prompts just fill: the counter would push one onto a second line.
	Screen->Traits.FooterLines = 1;
	float Full = 0.f;
	for (float Width = 200.f; Width < 3000.f; Width += 10.f)
	{
		if (Bar->CountLines(Width) == 1)
		{
			Full = Width;
			break;
		}
	}
	ASSERT_GT(Full, 0.f);
	Screen->Traits.FooterWidth = Full;
	Screen->RefreshPendingCounter();
	EXPECT_FALSE(Screen->bCounterHasRoom);
	EXPECT_EQ(Screen->PendingCounter->GetVisibility(), ESlateVisibility::Collapsed);
	EXPECT_FLOAT_EQ(Bar->GetAvailableWidth(), Full) << "the prompts keep the whole width";
	EXPECT_EQ(Bar->GetMaxLines(), 1);

	// Room to spare: the counter keeps its place and the bar gets the rest.
	Screen->Traits.FooterWidth = Full + 800.f;
	Screen->RefreshPendingCounter();
	EXPECT_TRUE(Screen->bCounterHasRoom);
	EXPECT_EQ(Screen->PendingCounter->GetVisibility(), ESlateVisibility::HitTestInvisible);
	EXPECT_LT(Bar->GetAvailableWidth(), Full + 800.f);

	// Two lines: the counter stays as long as no prompt is dropped.
	Screen->Traits.FooterLines = 2;
	Screen->Traits.FooterWidth = Full;
	Screen->RefreshPendingCounter();
	EXPECT_TRUE(Screen->bCounterHasRoom);
}
