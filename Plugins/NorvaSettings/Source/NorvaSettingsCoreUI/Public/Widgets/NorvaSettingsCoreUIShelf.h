#pragma once
// A panel that owns widgets without showing them: screens keep their parts
// here and show them through portals, so moving a part never rebuilds it.

#include "Components/PanelWidget.h"
#include "CoreMinimal.h"
#include "NorvaSettingsCoreUIShelf.generated.h"

class SSpacer;

UCLASS(HideDropdown)
class UNorvaSettingsCoreUIShelf : public UPanelWidget
{
	GENERATED_BODY()

public:
	UNorvaSettingsCoreUIShelf() { Visibility = ESlateVisibility::HitTestInvisible; }

	void ReleaseSlateResources(bool bReleaseChildren) override;

protected:
	TSharedRef<SWidget> RebuildWidget() override;

	TSharedPtr<SSpacer> Spacer;
};

namespace NorvaSettingsCoreUI
{
/** Adds Widget to Panel unless either is none or Panel already holds it. */
void EnsureChild(UPanelWidget* Panel, UWidget* Widget);
} // namespace NorvaSettingsCoreUI
