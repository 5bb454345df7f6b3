// The setting row on the built-in collection: pending dots against the
// applied value (a restart setting that was applied shows its restart
// notice and fact, never a pending change), unavailable reasons, facts,
// committing values, narration, and the live-edit rows of calibration
// screens.

#include "RowTestSupport.h"

#include "Definitions/NorvaSettingsTags.h"
#include "Module/NorvaSettingsProjectSettings.h"
#include "Rows/NorvaSettingsKindRows.h"
#include "Templates/UnrealTemplate.h"
#include "Narration/NorvaSettingsCoreUINarrationPhrases.h"

using namespace NorvaSettingsTags;

TEST_F(FRowTest, AnAppliedRestartSettingShowsItsRestartButIsNotPending)
{
	UNorvaSetting* Bloom = Find(Graphics_Bloom);
	// The built-in restart setting offers the game's cultures, which a test project lacks; Bloom
	// applies after a restart for this test.
	TGuardValue<ENorvaSettingApplyMode> Restart(Bloom->ApplyMode, ENorvaSettingApplyMode::RequiresRestart);
	UNorvaSettingsToggleRow* Row = MakeRow<UNorvaSettingsToggleRow>(Graphics_Bloom);
	const FString Default = Value(Graphics_Bloom);
	const FString Other = Default == "true" ? "false" : "true";

	// Untouched: no dot, no notice; the rule and the default are facts.
	EXPECT_FALSE(Row->IsChanged());
	EXPECT_EQ(Row->GetNotice(), ENorvaSettingsCoreUIRowNotice::None);
	TArray<FString> Facts = FactTexts(Row);
	EXPECT_TRUE(Facts.Contains("Takes effect after a restart."));
	ASSERT_FALSE(Facts.IsEmpty());
	EXPECT_TRUE(Facts.Last().StartsWith("Default: ")) << Facts.Last();

	// Changed, not applied: pending like any On Apply change.
	ASSERT_TRUE(Row->CommitValue(Other));
	EXPECT_TRUE(Row->IsChanged());
	EXPECT_TRUE(View().HasPendingChanges());
	EXPECT_TRUE(FactTexts(Row).Contains("Changed: takes effect when you apply."));

	// Applied: it waits for the restart only. No dot, no pending change for
	// the Apply button, the tab badge or the profiles' question.
	View().ApplySettings();
	Row->Refresh();
	EXPECT_FALSE(Row->IsChanged());
	EXPECT_FALSE(NorvaSettingsUI::HasPendingChange(View(), Bloom));
	EXPECT_FALSE(View().HasPendingChange(Bloom));
	EXPECT_FALSE(View().HasPendingChanges());
	EXPECT_EQ(Settings->CountProfileWaitingChanges(), 0);
	EXPECT_TRUE(NorvaSettingsUI::HasUnconfirmedChange(View(), Bloom));
	EXPECT_EQ(Row->GetNotice(), ENorvaSettingsCoreUIRowNotice::Restart);
	Facts = FactTexts(Row);
	EXPECT_FALSE(Facts.Contains("Changed: takes effect when you apply."));
	EXPECT_FALSE(Facts.Contains("Takes effect after a restart."));
	const FString RestartText = View().GetRestartText(Bloom).ToString();
	EXPECT_TRUE(Facts.Contains(RestartText.IsEmpty() ? FString("Restart the game to use the new value.") : RestartText));
	FNorvaSettingsCoreUINarrationItem Item;
	Row->DescribeForNarration(Item);
	TArray<FString> States;
	for (const FText& State : Item.States)
	{
		States.Add(State.ToString());
	}
	EXPECT_EQ(States, TArray<FString>({NorvaSettingsCoreUINarrationPhrases::RestartNeeded().ToString()}));

	// Back to the value the game started with: nothing waits any more.
	ASSERT_TRUE(Row->CommitValue(Default));
	View().ApplySettings();
	EXPECT_FALSE(Row->IsChanged());
	EXPECT_EQ(Row->GetNotice(), ENorvaSettingsCoreUIRowNotice::None);
}

TEST_F(FRowTest, PendingDotsFollowTheAppliedValueAndCommitsCompareIgnoringCase)
{
	UNorvaSettingsChoiceRow* Shadows = MakeRow<UNorvaSettingsChoiceRow>(Graphics_Shadows);
	UNorvaSettingsToggleRow* Subtitles = MakeRow<UNorvaSettingsToggleRow>(Accessibility_Subtitles);
	TakeSounds();

	// An On Apply change is pending until Apply; an Immediate one never is.
	ASSERT_TRUE(Shadows->StepOption(1, true));
	EXPECT_EQ(TakeSounds(), TArray<FString>({"Change"}));
	EXPECT_TRUE(Shadows->IsChanged());
	ASSERT_TRUE(Subtitles->CommitValue(Subtitles->IsOn() ? "false" : "true"));
	EXPECT_FALSE(Subtitles->IsChanged());
	View().ApplySettings();
	EXPECT_FALSE(Shadows->IsChanged());

	// The same value in another letter case is no change: nothing written, no sound.
	const FString Current = Value(Accessibility_Subtitles);
	EXPECT_FALSE(Subtitles->CommitValue(Current.ToUpper()));
	TakeSounds();
	EXPECT_TRUE(TakeSounds().IsEmpty());
	EXPECT_TRUE(NorvaSettingsUI::AreValueTextsEqual("", FString("\0", 1)));
	EXPECT_FALSE(NorvaSettingsUI::AreValueTextsEqual("", "false"));

	// A value the setting refuses changes nothing.
	EXPECT_FALSE(Shadows->CommitValue("NoSuchOption"));
	EXPECT_FALSE(Shadows->IsChanged());
}

TEST_F(FRowTest, AnUnavailableRowNamesWhatItDependsOnOnce)
{
	UNorvaSettingsToggleRow* LensFlares = MakeRow<UNorvaSettingsToggleRow>(Graphics_LensFlares);
	UNorvaSetting* Setting = LensFlares->GetShownSetting();
	// A second condition on the same setting must not name it twice.
	const TArray<FNorvaSettingCondition> Before = Setting->EnabledWhen;
	TGuardValue<TArray<FNorvaSettingCondition>> Restore(Setting->EnabledWhen, Before);
	ASSERT_FALSE(Before.IsEmpty());
	Setting->EnabledWhen.Add(Before[0]);

	ASSERT_TRUE(View().SetValue(Find(Graphics_Bloom), "false"));
	View().ApplySettings();
	LensFlares->Refresh();
	EXPECT_FALSE(LensFlares->IsInteractive());
	const FString Bloom = View().GetDisplayName(Find(Graphics_Bloom)).ToString();
	EXPECT_EQ(LensFlares->GetUnavailableReason().ToString(), "Not available with the current " + Bloom + ".");
	const TArray<FString> Facts = FactTexts(LensFlares);
	ASSERT_FALSE(Facts.IsEmpty());
	EXPECT_EQ(Facts[0], LensFlares->GetUnavailableReason().ToString());

	// Input on it plays Error and changes nothing.
	TakeSounds();
	EXPECT_TRUE(LensFlares->TryStep(1));
	EXPECT_EQ(TakeSounds(), TArray<FString>({"Error"}));
	LensFlares->TryActivate();
	EXPECT_EQ(TakeSounds(), TArray<FString>({"Error"}));

	// A condition on a setting that is not there leaves the plain reason.
	Setting->EnabledWhen.Reset();
	FNorvaSettingCondition Missing;
	Missing.SettingTag = FGameplayTag();
	Missing.Value = "true";
	Setting->EnabledWhen.Add(Missing);
	EXPECT_EQ(LensFlares->GetUnavailableReason().ToString(), "Not available right now.");
}

TEST_F(FRowTest, RowsWithoutAViewOrSettingAnswerEmpty)
{
	UNorvaSettingsChoiceRow* Row = CreateWidget<UNorvaSettingsChoiceRow>(GameInstance(), UNorvaSettingsChoiceRow::StaticClass());
	Held.Add(TStrongObjectPtr<UObject>(Row));
	Row->Refresh();
	EXPECT_EQ(Row->GetRowItem(), NAME_None);
	EXPECT_TRUE(Row->GetRowName().IsEmpty());
	EXPECT_FALSE(Row->IsInteractive());
	EXPECT_FALSE(Row->IsRowVisible());
	EXPECT_EQ(Row->GetNotice(), ENorvaSettingsCoreUIRowNotice::None);
	EXPECT_FALSE(Row->CommitValue("High"));
	EXPECT_TRUE(FactTexts(Row).IsEmpty());
	EXPECT_TRUE(Row->Step(1)) << "handled, though there is nothing to step";

	// With a setting but no subsystem the definition's own texts show.
	Row->SetShownSetting(Find(Graphics_Shadows));
	EXPECT_EQ(Row->GetRowName().ToString(), Find(Graphics_Shadows)->DisplayName.ToString());
	EXPECT_TRUE(Row->GetValueString().IsEmpty());
}

TEST_F(FRowTest, NarrationSpeaksTheChoicePlaceTheHeadingAndTheFacts)
{
	UNorvaSettingsChoiceRow* Shadows = MakeRow<UNorvaSettingsChoiceRow>(Graphics_Shadows);
	Shadows->SectionText = FText::FromString("Quality");
	TArray<FNorvaSettingOption> Options;
	const int32 Index = Shadows->FindCurrentOption(Options);
	ASSERT_NE(Index, INDEX_NONE);
	EXPECT_EQ(Shadows->GetSpokenValue().ToString(),
		Shadows->GetValueText().ToString() + ", " + NorvaSettingsCoreUINarrationPhrases::Position(Index + 1, Options.Num()).ToString());

	FNorvaSettingsCoreUINarrationItem Item;
	Shadows->DescribeForNarration(Item);
	EXPECT_EQ(Item.Heading.ToString(), "Quality");
	EXPECT_EQ(Item.Role, ENorvaSettingsCoreUINarrationRole::Choice);
	TArray<FString> Hints;
	for (const FText& Hint : Item.Hints)
	{
		Hints.Add(Hint.ToString());
	}
	ASSERT_GE(Hints.Num(), 2);
	EXPECT_EQ(Hints[0], Shadows->GetRowHint().ToString());
	EXPECT_TRUE(Hints.Last().StartsWith("Default: ")) << "the setting facts end the hints";

	// The screen's extra hints come right after the description.
	Shadows->ExtraHints.BindLambda([](const UNorvaSettingsRow*) { return TArray<FText>({FText::FromString("Preview shows soft shadows.")}); });
	Item = FNorvaSettingsCoreUINarrationItem();
	Shadows->DescribeForNarration(Item);
	ASSERT_GE(Item.Hints.Num(), 2);
	EXPECT_EQ(Item.Hints[1].ToString(), "Preview shows soft shadows.");

	// A value that is none of the options is spoken without a place.
	Shadows->SetShownSetting(nullptr);
	EXPECT_TRUE(Shadows->GetSpokenValue().IsEmpty());
}

TEST_F(FRowTest, LiveRowsCommitThroughTheLivePathAndLeaveLeftAndRightToTheScreen)
{
	// Both flags only together: a context with only the apply flag edits the ordinary way.
	UNorvaSettingsChoiceRow* Ordinary = MakeRow<UNorvaSettingsChoiceRow>(Graphics_Shadows, false, true);
	EXPECT_FALSE(Ordinary->bEditLive);
	EXPECT_FALSE(Ordinary->bApplyLive);

	UNorvaSettingsChoiceRow* Live = MakeRow<UNorvaSettingsChoiceRow>(Graphics_Shadows, true, false);
	ASSERT_TRUE(Live->StepOption(1, true));
	EXPECT_TRUE(View().HasPendingChange(Live->GetShownSetting())) << "the value stays pending until the screen applies it";
	EXPECT_FALSE(Live->IsChanged()) << "but a live row shows no dot";
	EXPECT_FALSE(FactTexts(Live).Contains("Changed: takes effect when you apply."));
	View().DiscardPendingChanges();

	// Without the apply flag an Immediate setting takes the ordinary road: applied and saved at once.
	UNorvaSettingsSliderRow* Volume = MakeRow<UNorvaSettingsSliderRow>(Audio_Master, true, false);
	ASSERT_TRUE(Volume->CommitValue("0.3"));
	EXPECT_FALSE(View().HasPendingChange(Volume->GetShownSetting()));
	// With it the value reaches the engine and waits for the screen.
	UNorvaSettingsSliderRow* Applying = MakeRow<UNorvaSettingsSliderRow>(Audio_Master, true, true);
	ASSERT_TRUE(Applying->CommitValue("0.6"));
	EXPECT_TRUE(View().HasPendingChange(Applying->GetShownSetting()));
	View().DiscardPendingChanges();

	// Right on a focused live row neither steps it nor plays a sound.
	ShowColumn({Live});
	Live->FocusForPlayer();
	const FString Before = Value(Graphics_Shadows);
	TakeSounds();
	FSlateApplication::Get().ProcessKeyDownEvent(FKeyEvent(EKeys::Right, FModifierKeysState(), 0, false, 0, 0));
	EXPECT_EQ(Value(Graphics_Shadows), Before);
	EXPECT_TRUE(TakeSounds().IsEmpty());
	// The same key on an ordinary row steps it.
	ShowColumn({Ordinary});
	Ordinary->FocusForPlayer();
	FSlateApplication::Get().ProcessKeyDownEvent(FKeyEvent(EKeys::Right, FModifierKeysState(), 0, false, 0, 0));
	EXPECT_NE(Value(Graphics_Shadows), Before);
}

namespace
{
/** Rows of a game with profiles, whose switch asks first about changes that wait for Apply. */
class FProfileRowTest : public FRowTest
{
protected:
	void SetUp() override
	{
		GetMutableDefault<UNorvaSettingsProjectSettings>()->bEnableProfiles = true;
		FRowTest::SetUp();
	}
	void TearDown() override
	{
		FRowTest::TearDown();
		GetMutableDefault<UNorvaSettingsProjectSettings>()->bEnableProfiles = false;
	}
};
} // namespace

TEST_F(FProfileRowTest, TheProfilesQuestionDoesNotCountAnAppliedRestartSetting)
{
	ASSERT_NE(Settings->GetProfileStore(), nullptr);
	// Speaker Names is the player's own; it applies after a restart for this test.
	UNorvaSetting* SpeakerNames = Find(Accessibility_SpeakerNames);
	TGuardValue<ENorvaSettingApplyMode> Restart(SpeakerNames->ApplyMode, ENorvaSettingApplyMode::RequiresRestart);
	UNorvaSettingsToggleRow* Row = MakeRow<UNorvaSettingsToggleRow>(Accessibility_SpeakerNames);
	ASSERT_TRUE(Row->CommitValue(Row->IsOn() ? "false" : "true"));
	EXPECT_EQ(Settings->CountProfileWaitingChanges(), 1);
	EXPECT_TRUE(Row->IsChanged());
	View().ApplySettings();
	EXPECT_EQ(Settings->CountProfileWaitingChanges(), 0);
	EXPECT_FALSE(Row->IsChanged());
	EXPECT_EQ(Row->GetNotice(), ENorvaSettingsCoreUIRowNotice::Restart);
}
