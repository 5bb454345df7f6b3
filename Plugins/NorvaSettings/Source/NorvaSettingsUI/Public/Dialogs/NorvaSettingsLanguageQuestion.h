#pragma once
// The keep-or-revert dialog shown when the text language itself changed: its
// texts are written in the new and the previous language, so a player who
// cannot read the new one can still answer. It only speaks differently from
// the ordinary dialog: every line in the language it is written in, and the
// focused button in the language of its own label. Without both cultures it
// is the ordinary dialog.

#include "CoreMinimal.h"
#include "Screens/NorvaSettingsCoreUIDialog.h"
#include "NorvaSettingsLanguageQuestion.generated.h"

/** A text and the culture it is written in. */
struct FNorvaSettingsLanguageLine
{
	FText Text;
	FString Culture;
};

UCLASS()
class UNorvaSettingsLanguageQuestion : public UNorvaSettingsCoreUIDialog
{
	GENERATED_BODY()

public:
	void NarrateScreen() override;
	void PrepareNarrationLine(
		ENorvaSettingsCoreUIDialogLine Kind, const FNorvaSettingsCoreUINarrationItem* Item, FNorvaSettingsCoreUINarrationLine& Line) override;

	/** The language being tried. */
	FString NewCulture;
	/** The language in use before. */
	FString PreviousCulture;
	/** Spoken after the title, each in its own culture. */
	TArray<FNorvaSettingsLanguageLine> SpokenLines;

private:
	bool HasCultures() const { return !NewCulture.IsEmpty() && !PreviousCulture.IsEmpty(); }
	/** The culture a button is spoken in: the previous language for Revert, the new one otherwise. */
	const FString& CultureOfButton(const FNorvaSettingsCoreUINarrationItem& Item) const;
	FText DescribeButton(const FNorvaSettingsCoreUINarrationItem& Item, const FString& Culture) const;
};
