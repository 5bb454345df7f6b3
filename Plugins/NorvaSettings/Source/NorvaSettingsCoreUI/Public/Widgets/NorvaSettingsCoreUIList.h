#pragma once
// A scroll box whose ends fade into the background and which keeps the
// focused row away from the fades, scrolling it into view itself.

#include "Components/ScrollBox.h"
#include "CoreMinimal.h"
#include "Theme/NorvaSettingsCoreUIThemeView.h"
#include "NorvaSettingsCoreUIList.generated.h"

class SNorvaSettingsCoreUIEdgeFade;

UCLASS()
class UNorvaSettingsCoreUIList : public UScrollBox
{
	GENERATED_BODY()

public:
	UNorvaSettingsCoreUIList();

	/** The list's outer Slate widget, around the engine's scroll box. */
	TSharedPtr<SNorvaSettingsCoreUIEdgeFade> GetEdgeFade() const { return EdgeFade; }
	TSharedPtr<SScrollBox> GetSlateScrollBox() const { return MyScrollBox; }

	void Restyle();

	void SynchronizeProperties() override;
	void ReleaseSlateResources(bool bReleaseChildren) override;

	/** The colour the ends fade into. */
	UPROPERTY(EditAnywhere, BlueprintReadOnly)
	ENorvaSettingsCoreUIColorRole FadeRole = ENorvaSettingsCoreUIColorRole::Surface;

protected:
	TSharedRef<SWidget> RebuildWidget() override;

	TSharedPtr<SNorvaSettingsCoreUIEdgeFade> EdgeFade;
	FNorvaSettingsCoreUIThemeBinding ThemeBinding;
};
