/*
 * Prepares the texts of the dialog that asks whether to keep changed settings or revert them. The
 * general options come first; when a text language is among the changes, PrepareLanguageKeepDialog
 * rewrites them so that the player can read the question in both the new and the previous
 * language.
 */
#include "Dialogs/NorvaSettingsKeepDialog.h"

#include "Bindings/NorvaSettingLanguageBindings.h"
#include "Definitions/NorvaSetting.h"
#include "Language/NorvaSettingsCultures.h"
#include "Model/NorvaSettingsPlayerView.h"
#include "Subsystems/NorvaSettingsSubsystem.h"

namespace NorvaSettingsUI
{
FNorvaSettingsCoreUIDialogOptions MakeKeepDialogOptions()
{
	FNorvaSettingsCoreUIDialogOptions Options;
	Options.Title = NSLOCTEXT("NorvaSettingsUISubsystem", "KeepTitle", "Keep these settings?");
	Options.Message = NSLOCTEXT("NorvaSettingsUISubsystem", "KeepMessageAny", "Some settings changed. Keep them, or go back to the ones you had?");
	Options.ConfirmText = NSLOCTEXT("NorvaSettingsUISubsystem", "Keep", "Keep");
	Options.CancelText = NSLOCTEXT("NorvaSettingsUISubsystem", "Revert", "Revert");
	// Confirm means keep and cancel means revert; the language version relies on this pairing when
	// it names the buttons.
	Options.ConfirmVariant = ENorvaSettingsCoreUIButtonVariant::Secondary;
	Options.CancelVariant = ENorvaSettingsCoreUIButtonVariant::Primary;
	Options.CountdownFormat = NSLOCTEXT("NorvaSettingsUISubsystem", "RevertingIn", "Reverting in {Seconds} s");
	// The plural form follows the number: 1 gives "Reverting in 1 second." and 5 gives "Reverting
	// in 5 seconds."
	Options.CountdownSpokenFormat =
		NSLOCTEXT("NorvaSettingsUISubsystem", "RevertingInSpoken", "Reverting in {Seconds} {Seconds}|plural(one=second,other=seconds).");
	return Options;
}

// Builds the whole sentence in the given culture, whatever language is active. A setting without a
// display name of its own uses the view's name as it is.
FString DescribeOtherSettings(const FNorvaSettingsPlayerView& View, const TArray<const UNorvaSetting*>& Settings, const FString& Culture)
{
	TArray<FString> Names;
	for (const UNorvaSetting* Setting : Settings)
	{
		Names.Add(Setting->DisplayName.IsEmpty() ? View.GetDisplayName(Setting).ToString()
												 : FNorvaSettingsCultures::TranslateText(Setting->DisplayName, Culture).ToString());
	}
	const FString Separator =
		FNorvaSettingsCultures::TranslateText(NSLOCTEXT("NorvaSettingsLanguageDialog", "NameSeparator", ", "), Culture).ToString();
	FFormatNamedArguments Arguments;
	Arguments.Add(TEXT("Settings"), FText::FromString(FString::Join(Names, *Separator)));
	return FText::Format(FNorvaSettingsCultures::TranslateText(
							 NSLOCTEXT("NorvaSettingsLanguageDialog", "AlsoKeptOrReverted", "Also kept or reverted: {Settings}."), Culture),
		Arguments)
		.ToString();
}

// Expects options that already hold the countdown formats, as it translates them in place. On
// false neither output has been touched, so the general options remain usable.
bool PrepareLanguageKeepDialog(const UNorvaSettingsSubsystem& Settings, FNorvaSettingsCoreUIDialogOptions& InOutOptions, FNorvaSettingsLanguageKeepData& OutData)
{
	const FNorvaSettingsPlayerView* View = Settings.GetPlayerView();
	if (!View)
	{
		return false;
	}
	const FNorvaSettingsAwaitingConfirmation* Language = nullptr;
	TArray<const UNorvaSetting*> Others;
	// Language will point into this array, so it has to live until the end of the function.
	const TArray<FNorvaSettingsAwaitingConfirmation> Awaiting = Settings.GetSettingsAwaitingConfirmation();
	for (const FNorvaSettingsAwaitingConfirmation& Entry : Awaiting)
	{
		const UNorvaSetting* Setting = View->FindSetting(Entry.SettingTag);
		if (!Setting)
		{
			continue;
		}
		// Only the first text language setting becomes the subject; a second one would be listed
		// with the others.
		if (!Language && Cast<UNorvaSettingTextLanguageBinding>(Setting->GetBinding()))
		{
			Language = &Entry;
		}
		else
		{
			Others.Add(Setting);
		}
	}
	if (!Language)
	{
		return false;
	}
	const FString& Previous = Language->PreviousValue;
	const FString& New = Language->NewValue;
	OutData = FNorvaSettingsLanguageKeepData();
	OutData.NewCulture = New;
	OutData.PreviousCulture = Previous;

	const FText Question = NSLOCTEXT("NorvaSettingsLanguageDialog", "KeepThisLanguage", "Keep this language?");
	InOutOptions.Title = FNorvaSettingsCultures::TranslateText(Question, New);
	const FText QuestionBefore = FNorvaSettingsCultures::TranslateText(Question, Previous);
	// Adds the question in the previous language only if it reads differently, so identical
	// translations do not repeat it.
	if (!QuestionBefore.ToString().Equals(InOutOptions.Title.ToString(), ESearchCase::CaseSensitive))
	{
		OutData.Lines.Add({QuestionBefore, Previous});
	}
	if (!Others.IsEmpty())
	{
		const FString InNew = DescribeOtherSettings(*View, Others, New);
		const FString InPrevious = DescribeOtherSettings(*View, Others, Previous);
		OutData.Lines.Add({FText::FromString(InNew), New});
		if (!InPrevious.Equals(InNew, ESearchCase::CaseSensitive))
		{
			OutData.Lines.Add({FText::FromString(InPrevious), Previous});
		}
	}
	// The message is the same lines as plain text. With two differing translations and other
	// settings pending, it has three: the previous question, then the others in the new and in the
	// previous language.
	TArray<FString> Texts;
	for (const FNorvaSettingsLanguageLine& Line : OutData.Lines)
	{
		Texts.Add(Line.Text.ToString());
	}
	InOutOptions.Message = FText::FromString(FString::Join(Texts, TEXT("\n")));
	InOutOptions.ConfirmText = FNorvaSettingsCultures::GetLanguageDisplayName(New);
	InOutOptions.CancelText = FNorvaSettingsCultures::GetLanguageDisplayName(Previous);
	// The countdown ends in the previous language, so its texts use that one. The placeholders
	// stay unfilled here.
	InOutOptions.CountdownFormat = FNorvaSettingsCultures::TranslateText(InOutOptions.CountdownFormat, Previous);
	InOutOptions.CountdownSpokenFormat = FNorvaSettingsCultures::TranslateText(InOutOptions.CountdownSpokenFormat, Previous);
	return true;
}
} // namespace NorvaSettingsUI
