#pragma once
// The couch hub: a grid of category tiles under the header, then a page
// per category with the switcher at the top right and, on wide areas, a
// preview column beside the list. Made for a gamepad at a distance.

#include "CoreMinimal.h"
#include "Templates/NorvaSettingsCoreUITemplate.h"
#include "NorvaSettingsCoreUIHubTemplate.generated.h"

UCLASS()
class UNorvaSettingsCoreUIHubTemplate : public UNorvaSettingsCoreUITemplate
{
	GENERATED_BODY()

public:
	FName GetLayoutId() const override { return FName("Hub"); }
	ENorvaSettingsCoreUIDensity GetPreferredDensity() const override { return ENorvaSettingsCoreUIDensity::Large; }
	void BuildDefaultWidgetTree() override;
	void PlayEnterAnimation() override;
	void PlayPageChange(int32 Direction) override;

	/** The hub's width: the region less the margins, at most 1656. */
	static float GetHubWidth(const FNorvaSettingsCoreUIArea& Area, const FNorvaSettingsCoreUIThemeView& View);

protected:
	FNorvaSettingsCoreUITemplateTraits MakeDefaultTraits(const FNorvaSettingsCoreUITemplateContext& InContext) const override;
	void ArrangeParts(const FNorvaSettingsCoreUITemplateContext& InContext, const FNorvaSettingsCoreUIThemeView& View) override;

private:
	UPROPERTY(Transient) USizeBox* HubBox = nullptr;
	UPROPERTY(Transient) UHorizontalBox* TopRow = nullptr;
	UPROPERTY(Transient) USizeBox* PageNavigationHolder = nullptr;
	UPROPERTY(Transient) USizeBox* GridHolder = nullptr;
	UPROPERTY(Transient) UHorizontalBox* PageRow = nullptr;
	UPROPERTY(Transient) USizeBox* PreviewHolder = nullptr;
	UPROPERTY(Transient) UNorvaSettingsCoreUIPortal* GridPortal = nullptr;
	UPROPERTY(Transient) UNorvaSettingsCoreUIPortal* PageNavigationPortal = nullptr;
};
