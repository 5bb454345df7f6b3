#pragma once
// Layouts that put the whole category screen on one card over the game:
// the centered panel (the game dimmed and paused behind it) and the side
// drawer (a card along one side, the game visible and running).

#include "CoreMinimal.h"
#include "Templates/NorvaSettingsCoreUITemplate.h"
#include "NorvaSettingsCoreUICardTemplates.generated.h"

class UBorder;
class UNorvaSettingsCoreUIShadow;
class UOverlay;

UCLASS(Abstract)
class UNorvaSettingsCoreUICardTemplate : public UNorvaSettingsCoreUITemplate
{
	GENERATED_BODY()

public:
	void BuildDefaultWidgetTree() override;
	void CollectPartWidgets(TArray<UWidget*>& OutWidgets) const override;

protected:
	/** Puts the card's box into the body. */
	virtual void PlaceCard(UOverlay* /*Body*/, USizeBox* /*Box*/) {}
	/** Styles the card for the context; Opacity scales the card's fill. */
	void ArrangeCard(const FNorvaSettingsCoreUITemplateContext& InContext, const FNorvaSettingsCoreUIThemeView& View, float Opacity);
	/** The traits both cards share, for a card of the width. */
	FNorvaSettingsCoreUITemplateTraits MakeCardTraits(const FNorvaSettingsCoreUITemplateContext& InContext, float Width) const;

	UPROPERTY(Transient) USizeBox* CardBox = nullptr;
	UPROPERTY(Transient) UNorvaSettingsCoreUIShadow* CardShadow = nullptr;
	UPROPERTY(Transient) UBorder* Card = nullptr;
	UPROPERTY(Transient) UBorder* CardDivider = nullptr;
};

UCLASS()
class UNorvaSettingsCoreUIPanelTemplate : public UNorvaSettingsCoreUICardTemplate
{
	GENERATED_BODY()

public:
	FName GetLayoutId() const override { return FName("Panel"); }
	void PlayEnterAnimation() override;
	/** The card's width: the theme's card width, within the region. */
	static float GetPanelWidth(const FNorvaSettingsCoreUIArea& Area, const FNorvaSettingsCoreUIThemeView& View);

protected:
	void PlaceCard(UOverlay* Body, USizeBox* Box) override;
	FNorvaSettingsCoreUITemplateTraits MakeDefaultTraits(const FNorvaSettingsCoreUITemplateContext& InContext) const override;
	void ArrangeParts(const FNorvaSettingsCoreUITemplateContext& InContext, const FNorvaSettingsCoreUIThemeView& View) override;
};

UCLASS()
class UNorvaSettingsCoreUIDrawerTemplate : public UNorvaSettingsCoreUICardTemplate
{
	GENERATED_BODY()

public:
	FName GetLayoutId() const override { return FName("Drawer"); }
	/** The drawer in layout units, so a dialog over it can sit over the drawer; unset before the area is measured or below scale 1. */
	TOptional<FSlateRect> GetContentRect() const override;
	void PlayEnterAnimation() override;
	static float GetDrawerWidth(const FNorvaSettingsCoreUIArea& Area, const FNorvaSettingsCoreUIThemeView& View);

protected:
	void PlaceCard(UOverlay* Body, USizeBox* Box) override;
	FNorvaSettingsCoreUITemplateTraits MakeDefaultTraits(const FNorvaSettingsCoreUITemplateContext& InContext) const override;
	void ArrangeParts(const FNorvaSettingsCoreUITemplateContext& InContext, const FNorvaSettingsCoreUIThemeView& View) override;
};
