#pragma once
// A rail of categories beside the list, the detail part in a side column
// on wide areas; on narrow areas one column with the header and a switcher
// above the list.

#include "CoreMinimal.h"
#include "Templates/NorvaSettingsCoreUITemplate.h"
#include "NorvaSettingsCoreUIRailTemplate.generated.h"

/** The widths of the rail layout's block and columns. */
struct FNorvaSettingsCoreUIRailWidths
{
	float Block = 0.f;
	float Rail = 0.f;
	float List = 0.f;
	float Side = 0.f;
};

UCLASS()
class UNorvaSettingsCoreUIRailTemplate : public UNorvaSettingsCoreUITemplate
{
	GENERATED_BODY()

public:
	FName GetLayoutId() const override { return FName("Rail"); }
	void BuildDefaultWidgetTree() override;
	void PlayEnterAnimation() override;

	static FNorvaSettingsCoreUIRailWidths GetWidths(const FNorvaSettingsCoreUIArea& Area, const FNorvaSettingsCoreUIThemeView& View);

protected:
	FNorvaSettingsCoreUITemplateTraits MakeDefaultTraits(const FNorvaSettingsCoreUITemplateContext& InContext) const override;
	void ArrangeParts(const FNorvaSettingsCoreUITemplateContext& InContext, const FNorvaSettingsCoreUIThemeView& View) override;

private:
	/** The rail is shown: the area is not measured, or Wide or Regular. */
	static bool ShowsRail(const FNorvaSettingsCoreUIArea& Area);

	UPROPERTY(Transient) USizeBox* BlockBox = nullptr;
	UPROPERTY(Transient) USizeBox* RailColumnBox = nullptr;
	UPROPERTY(Transient) USizeBox* ListColumnBox = nullptr;
	UPROPERTY(Transient) USizeBox* RailHeaderHolder = nullptr;
	UPROPERTY(Transient) USizeBox* RailNavigationHolder = nullptr;
	UPROPERTY(Transient) USizeBox* ListHeaderHolder = nullptr;
	UPROPERTY(Transient) USizeBox* ListNavigationHolder = nullptr;
	UPROPERTY(Transient) USizeBox* SideHolder = nullptr;
	UPROPERTY(Transient) USizeBox* StripHolder = nullptr;
	UPROPERTY(Transient) UNorvaSettingsCoreUIPortal* RailHeaderPortal = nullptr;
	UPROPERTY(Transient) UNorvaSettingsCoreUIPortal* RailNavigationPortal = nullptr;
	UPROPERTY(Transient) UNorvaSettingsCoreUIPortal* ListHeaderPortal = nullptr;
	UPROPERTY(Transient) UNorvaSettingsCoreUIPortal* ListNavigationPortal = nullptr;
	UPROPERTY(Transient) UNorvaSettingsCoreUIPortal* SidePortal = nullptr;
	UPROPERTY(Transient) UNorvaSettingsCoreUIPortal* StripPortal = nullptr;
};
