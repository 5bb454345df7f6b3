/*
 * Narrates a dialog in two cultures: the title and the confirming side use NewCulture, while the
 * countdown and the cancel button use PreviousCulture. NarrateScreen queues the whole dialog in
 * reading order, and PrepareNarrationLine adjusts single lines such as a countdown reminder or a
 * newly focused button. Both rely on CultureOfButton and DescribeButton, so a button sounds the
 * same on either path, and both keep the base behaviour when HasCultures is false.
 */
#include "Dialogs/NorvaSettingsLanguageQuestion.h"

#include "Language/NorvaSettingsCultures.h"
#include "Narration/NorvaSettingsCoreUINarrationSubsystem.h"

#define LOCTEXT_NAMESPACE "NorvaSettingsLanguageDialog"

const FString& UNorvaSettingsLanguageQuestion::CultureOfButton(const FNorvaSettingsCoreUINarrationItem& Item) const
{
	// The button is recognised by its text alone: a name equal to the cancel text gives
	// PreviousCulture, and any other name gives NewCulture.
	return Item.Name.EqualTo(GetOptions().CancelText) ? PreviousCulture : NewCulture;
}

FText UNorvaSettingsLanguageQuestion::DescribeButton(const FNorvaSettingsCoreUINarrationItem& Item, const FString& Culture) const
{
	if (UNorvaSettingsCoreUINarrationSubsystem::IsBriefFor(this))
	{
		return FText::Format(FNorvaSettingsCultures::TranslateText(LOCTEXT("SpokenButtonBrief", "{0}."), Culture), Item.Name);
	}
	return FText::Format(FNorvaSettingsCultures::TranslateText(LOCTEXT("SpokenButton", "{0}, button, {1} of {2}."), Culture), Item.Name,
		FText::AsNumber(Item.PositionIndex), FText::AsNumber(Item.PositionCount));
}

void UNorvaSettingsLanguageQuestion::NarrateScreen()
{
	UNorvaSettingsCoreUINarrationSubsystem* Narration = UNorvaSettingsCoreUINarrationSubsystem::GetForWidget(this);
	if (!Narration || !Narration->IsNarrating() || !HasCultures())
	{
		Super::NarrateScreen();
		return;
	}
	const int32 PlayerIndex = GetLocalPlayerIndex();
	auto Queue = [&](const FText& Text, const FString& Culture, ENorvaSettingsCoreUINarrationClass Class) {
		FNorvaSettingsCoreUINarrationLine Line;
		Line.Text = Text;
		Line.Culture = Culture;
		Line.Class = Class;
		Line.PlayerIndex = PlayerIndex;
		Narration->SpeakLine(Line);
	};
	const FText Title = FText::Format(FNorvaSettingsCultures::TranslateText(LOCTEXT("SpokenTitle", "{0}, dialog."), NewCulture), GetOptions().Title);
	// Only the title interrupts current speech. The lines after it are queued, so the order of
	// these calls is the order in which they are heard.
	Queue(Narration->AddPlayerPrefix(Title, PlayerIndex), NewCulture, ENorvaSettingsCoreUINarrationClass::Interrupt);
	for (const FNorvaSettingsLanguageLine& Line : SpokenLines)
	{
		Queue(Line.Text, Line.Culture, ENorvaSettingsCoreUINarrationClass::Queue);
	}
	const float Seconds = GetSecondsRemaining();
	if (Seconds > 0.f && !GetOptions().CountdownSpokenFormat.IsEmpty())
	{
		FFormatNamedArguments Arguments;
		// Rounded up, so 9.2 seconds left is spoken as 10, and 0 is not announced while time
		// remains.
		Arguments.Add(TEXT("Seconds"), FMath::CeilToInt(Seconds));
		Queue(FText::Format(GetOptions().CountdownSpokenFormat, Arguments), PreviousCulture, ENorvaSettingsCoreUINarrationClass::Queue);
	}
	FNorvaSettingsCoreUINarrationItem Item;
	if (DescribeFocus(Item))
	{
		const FString& Culture = CultureOfButton(Item);
		Queue(DescribeButton(Item, Culture), Culture, ENorvaSettingsCoreUINarrationClass::Queue);
	}
}

void UNorvaSettingsLanguageQuestion::PrepareNarrationLine(
	ENorvaSettingsCoreUIDialogLine Kind, const FNorvaSettingsCoreUINarrationItem* Item, FNorvaSettingsCoreUINarrationLine& Line)
{
	if (!HasCultures())
	{
		return;
	}
	if (Kind == ENorvaSettingsCoreUIDialogLine::CountdownReminder)
	{
		Line.Culture = PreviousCulture;
		return;
	}
	if (Item)
	{
		Line.Culture = CultureOfButton(*Item);
		// Line.Culture must be set first, because the text is translated into that culture.
		Line.Text = DescribeButton(*Item, Line.Culture);
	}
}

#undef LOCTEXT_NAMESPACE
