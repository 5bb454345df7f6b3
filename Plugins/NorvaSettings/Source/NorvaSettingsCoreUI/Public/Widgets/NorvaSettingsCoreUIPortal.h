#pragma once
// Shows one widget (usually kept on a shelf) in its own place. A widget is
// shown by at most one portal: the last to take it wins, the one before goes
// empty.

#include "Components/Widget.h"
#include "CoreMinimal.h"
#include "NorvaSettingsCoreUIPortal.generated.h"

class SBox;

UCLASS(HideDropdown)
class UNorvaSettingsCoreUIPortal : public UWidget
{
	GENERATED_BODY()

public:
	UNorvaSettingsCoreUIPortal() { Visibility = ESlateVisibility::SelfHitTestInvisible; }

	/** Shows the widget here (none empties the portal), taking it from the portal that showed it. */
	void SetTarget(UWidget* Widget);
	UWidget* GetTarget() const { return Target; }

	/** The portal that shows the widget now; none when none does. */
	static UNorvaSettingsCoreUIPortal* FindPortalOf(const UWidget* Widget);

	void ReleaseSlateResources(bool bReleaseChildren) override;
	void BeginDestroy() override;

protected:
	TSharedRef<SWidget> RebuildWidget() override;

private:
	/** Shows nothing and gives up the target and its registration. */
	void Detach();

	UPROPERTY(Transient)
	UWidget* Target = nullptr;

	TSharedPtr<SBox> Box;
};
