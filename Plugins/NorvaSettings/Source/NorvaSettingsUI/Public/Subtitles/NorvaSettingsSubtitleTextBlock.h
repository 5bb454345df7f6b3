#pragma once
// Subtitle look for the game's own widgets: a text block that shows any text
// in the player's subtitle font, size and colour, translated into the
// subtitle language with the speaker prefix reformatted, and follows later
// changes of the player's settings; and a border in the subtitle box's
// colour, opacity and corner radius. Game thread.

#include "CoreMinimal.h"
#include "Components/Border.h"
#include "Components/TextBlock.h"
#include "UObject/WeakObjectPtr.h"
#include "NorvaSettingsSubtitleTextBlock.generated.h"

class UNorvaSettingsSubsystem;

UCLASS()
class UNorvaSettingsSubtitleTextBlock : public UTextBlock
{
	GENERATED_BODY()

public:
	/** Keeps the text, then shows it translated, reformatted and styled. */
	void SetText(FText InText) override;
	void ApplySubtitleTextStyle();
	const FText& GetSourceText() const { return SourceText; }
	bool IsLive() const { return bLive; }

	void SynchronizeProperties() override;
	void ReleaseSlateResources(bool bReleaseChildren) override;

protected:
	TSharedRef<SWidget> RebuildWidget() override;

private:
	/** Counts as a user of the subtitle settings and follows the player's changes while live. */
	void SetLive(bool bInLive);

	FText SourceText;
	TWeakObjectPtr<UNorvaSettingsSubsystem> PlayerSettings;
	FDelegateHandle SettingChangedHandle;
	bool bLive = false;
};

UCLASS()
class UNorvaSettingsSubtitleBorder : public UBorder
{
	GENERATED_BODY()

public:
	void ApplySubtitleBoxStyle();
	void SynchronizeProperties() override;
};
