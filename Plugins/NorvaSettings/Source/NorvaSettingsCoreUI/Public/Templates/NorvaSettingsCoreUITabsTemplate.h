#pragma once
// The default layout: header, tab strip and one centred column of rows,
// the detail part beside the list on wide areas and under it elsewhere.

#include "CoreMinimal.h"
#include "Templates/NorvaSettingsCoreUITemplate.h"
#include "NorvaSettingsCoreUITabsTemplate.generated.h"

class UBorder;

UCLASS()
class UNorvaSettingsCoreUITabsTemplate : public UNorvaSettingsCoreUITemplate
{
	GENERATED_BODY()

public:
	FName GetLayoutId() const override { return FName("Tabs"); }
	void BuildDefaultWidgetTree() override;

protected:
	FNorvaSettingsCoreUITemplateTraits MakeDefaultTraits(const FNorvaSettingsCoreUITemplateContext& InContext) const override;
	void ArrangeParts(const FNorvaSettingsCoreUITemplateContext& InContext, const FNorvaSettingsCoreUIThemeView& View) override;

private:
	UPROPERTY(Transient) USizeBox* ColumnBox = nullptr;
	UPROPERTY(Transient) UHorizontalBox* BodyRow = nullptr;
	UPROPERTY(Transient) USizeBox* SideHolder = nullptr;
	UPROPERTY(Transient) USizeBox* StripHolder = nullptr;
	UPROPERTY(Transient) UNorvaSettingsCoreUIPortal* SidePortal = nullptr;
	UPROPERTY(Transient) UNorvaSettingsCoreUIPortal* StripPortal = nullptr;
	UPROPERTY(Transient) UBorder* TabDivider = nullptr;
};
